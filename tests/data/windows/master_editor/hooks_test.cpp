// The hooks a window adds beyond checks and writes: rows refused without a
// word, work after the committed write or delete, the list report's own
// bands, filter texts and the steps around a print.

#include "data/import_running.h"
#include "items/mennyisegi_egyseg_form.h"
#include "master_fixture.h"
#include "platform/ui/action_boundary.h"
#include "platform/report/report.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Each test fills a MasterHooks and builds an editor on the mennyisegi_egyseg table with it, so
// that what differs from the plain window comes from the hook under test.
class HooksTest : public MasterFixture {
protected:
    std::unique_ptr<master::MasterEditor> make(master::MasterHooks hooks)
    {
        auto ed = std::make_unique<master::MasterEditor>(dm(), TMennyisegi_egysegForm::Profile(), std::move(hooks));
        ed->show();
        return ed;
    }
    // ASSERT_TRUE returns from the function it stands in, so a row that is not found ends this
    // helper and not the calling test.
    static void at(master::MasterEditor& ed, int kod) { ASSERT_TRUE(ed.query().locate("kod", kod)); }
    int units() { return count("SELECT count(*) FROM mennyisegi_egyseg"); }
};

TEST_F(HooksTest, ASilentlyProtectedRowIsNeitherEditedNorDeletedWithoutABox)
{
    master::MasterHooks h;
    // The hook answers yes or no and has no text to give, which is why its refusal shows no box;
    // protectedRow and undeletableRow return the message instead.
    h.silentlyProtected = [](master::MasterEditor& ed) { return ed.query().fieldByName("kod").asInteger() == 2; };
    auto ed = make(h);
    at(*ed, 2);
    const int before = units();
    // Through runAction a refusal ends the action quietly, and the test can go on to look at the
    // state. A direct call would let the exception out.
    platform::ui::runAction([&] { ed->Modositas(); });
    EXPECT_EQ(ed->query().state(), DatasetState::Browse);
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(units(), before);
    // The delete is refused before the right is asked: no box even without it.
    setRight("mee", "d", 0);
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(units(), before);
    // Covers all three refusals so far, and has to come before the next step, which does bring up
    // a box.
    EXPECT_TRUE(dialogs->shown().empty());
    // The edit is refused after the right: without it the user is told.
    setRight("mee", "e", 0);
    expect("Nincs jogosultsága ehhez a művelethez!");
    platform::ui::runAction([&] { ed->Modositas(); });
    EXPECT_EQ(ed->query().state(), DatasetState::Browse);
    // Other rows and new rows are not concerned.
    setRight("mee", "e", 1);
    at(*ed, 3);
    platform::ui::runAction([&] { ed->Modositas(); });
    EXPECT_EQ(ed->query().state(), DatasetState::Edit);
    platform::ui::runAction([&] { ed->Visszavonas(); });
    platform::ui::runAction([&] { ed->Ujtetel(); });
    EXPECT_EQ(ed->query().state(), DatasetState::Insert);
    platform::ui::runAction([&] { ed->Visszavonas(); });
}

// While an import runs its rows one after another, each right is read once
// for the run; the next run, and every insert outside one, reads it again.
TEST_F(HooksTest, AnImportRunReadsEachRightOnce)
{
    auto ed = make({});
    {
        const importing::Scope run;
        EXPECT_TRUE(ed->hasRight(master::Right::Insert));
        // The right goes after the run has read it, so the run keeps its first answer until the
        // scope closes.
        setRight("mee", "i", 0);
        EXPECT_TRUE(ed->hasRight(master::Right::Insert));
        EXPECT_TRUE(ed->hasRight(master::Right::Edit));
    }
    EXPECT_FALSE(ed->hasRight(master::Right::Insert));
    {
        const importing::Scope next;
        EXPECT_FALSE(ed->hasRight(master::Right::Insert));
        // The kept answer may be a refusal too: the right given back during this run counts only
        // after it.
        setRight("mee", "i", 1);
        EXPECT_FALSE(ed->hasRight(master::Right::Insert));
    }
    EXPECT_TRUE(ed->hasRight(master::Right::Insert));
}

TEST_F(HooksTest, AnUndeletableRowIsEditedButItsDeleteRefusedAfterTheRightBeforeTheQuestion)
{
    master::MasterHooks h;
    // A text refuses the delete and is shown in the box; an empty string lets the delete go on to
    // its question.
    h.undeletableRow = [](master::MasterEditor& ed) {
        return ed.query().fieldByName("kod").asInteger() == 2 ? QStringLiteral("Ez nem törölhető.") : QString();
    };
    auto ed = make(h);
    at(*ed, 2);
    const int before = units();
    dialogs->expect({QStringLiteral("Ez nem törölhető."), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, platform::ui::dialogCaption()});
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(units(), before);
    // Without the right, the same row brings the message about the right and not the hook's text,
    // which shows that the right is checked first.
    setRight("mee", "d", 0);
    expect("Nincs jogosultsága ehhez a művelethez!");
    platform::ui::runAction([&] { ed->Torles(); });
    // The hook and the missing delete right concern deletes only; the same row still opens for
    // editing.
    platform::ui::runAction([&] { ed->Modositas(); });
    EXPECT_EQ(ed->query().state(), DatasetState::Edit);
    platform::ui::runAction([&] { ed->Visszavonas(); });
    setRight("mee", "d", 1);
    at(*ed, 3);
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(units(), before - 1);
}

// A right taken away, or a row protected, while the edit is open is refused
// where the row is written, and its box comes before the write's
// transaction opens, never inside it.
TEST_F(HooksTest, AWriteRefusedAtTheLastMomentShowsItsBoxOutsideTheTransaction)
{
    const QString kHeld = QStringLiteral("Ezt a sort épp más kezeli.");
    struct Case {
        const char* name;
        bool protect; // true: the row turns protected; false: the edit right goes
        QString box;
    };
    // Both cases open the edit while it is still allowed and take the permission away afterwards,
    // so the refusal can only come from the check made at the write.
    for (const Case& c : {Case{"right", false, QStringLiteral("Nincs jogosultsága ehhez a művelethez!")},
                          Case{"protected", true, kHeld}}) {
        SCOPED_TRACE(c.name);
        testsupport::TransactionWatch watch(conn());
        bool held = false;
        master::MasterHooks h;
        // held is captured by reference: the hook lets Modositas through while it is false and
        // refuses the write once the test has turned it on, although make() got its own copy of
        // the hooks.
        h.protectedRow = [&](master::MasterEditor&) { return held ? kHeld : QString(); };
        auto ed = make(h);
        at(*ed, 3);
        const QString before = scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 3");
        ed->Modositas();
        ASSERT_EQ(ed->query().state(), DatasetState::Edit);
        ed->query().fieldByName("lang_0000040e").setValue("későn tiltva");
        if (c.protect)
            held = true;
        else
            setRight("mee", "e", 0);
        expect(c.box);
        // Called without runAction so that the SilentAbort itself can be seen.
        EXPECT_THROW(ed->Rogzites(), platform::db::SilentAbort);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(scalar("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 3"), before);
        // The refused write leaves the edit open, so it is undone here. The right is then given
        // back, because the next case needs it to open its own edit.
        ed->Visszavonas();
        setRight("mee", "e", 1);
    }
}

TEST_F(HooksTest, ARefusedWriteKeepsTheTypedValuesWhenTheProfileSaysSo)
{
    // The same failing insert runs under both settings of keepEditOnPostError; only the state left
    // behind may differ.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        master::MasterProfile p = TMennyisegi_egysegForm::Profile();
        p.laterForm = true;
        p.keepEditOnPostError = keep;
        master::MasterEditor ed(dm(), p);
        ed.setInteractive(false);
        ed.show();
        ed.Ujtetel();
        ed.query().fieldByName("lang_0000040e").setValue("rekesz");
        // Key 1 already belongs to a row, so it is the database that refuses the insert when
        // post() runs.
        ed.query().fieldByName("kod").setValue(1); // taken
        EXPECT_ANY_THROW(ed.query().post());
        // With keep the dataset stays in Insert with the typed name still in it; without it the
        // failed post falls back to Browse and the typed row is gone.
        EXPECT_EQ(ed.query().state(), keep ? DatasetState::Insert : DatasetState::Browse);
        if (keep) {
            EXPECT_EQ(ed.query().fieldByName("lang_0000040e").asString(), "rekesz");
        }
        ed.Visszavonas();
    }
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE lang_0000040e = 'rekesz'"), 0);
}

TEST_F(HooksTest, CommittedHooksRunAfterTheCommitAndTheAuditRow)
{
    QStringList trail;
    master::MasterHooks h;
    // Builds a hook that notes its name, whether a transaction is open and how many audit rows
    // there are. what is copied because the parameter is gone by the time the hook runs, while
    // trail is shared by reference.
    auto note = [&](const char* what) {
        return [&, what](master::MasterEditor& ed) {
            trail << QStringLiteral("%1:tx%2:log%3")
                         .arg(QLatin1String(what))
                         .arg(int(ed.connection().inTransaction()))
                         .arg(audit("MENNYISÉGI EGYSÉG").size());
        };
    };
    h.afterPostCommitted = note("post");
    h.afterDeleteCommitted = note("delete");
    auto ed = make(h);
    platform::ui::runAction([&] { ed->Ujtetel(); });
    ed->query().fieldByName("lang_0000040e").setValue("rekesz");
    platform::ui::runAction([&] { ed->Rogzites(); });
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    // No row is looked up first: the delete acts on the row just written, where the cursor still
    // stands.
    platform::ui::runAction([&] { ed->Torles(); });
    // tx0 means that the transaction was already closed. log1 and log2 mean that the insert's and
    // then the delete's audit row was there before its hook ran.
    EXPECT_EQ(trail, QStringList({"post:tx0:log1", "delete:tx0:log2"}));

    // A refused write reaches neither.
    trail.clear();
    platform::ui::runAction([&] { ed->Ujtetel(); });
    expect("A mennyiségi egység mező nem maradhat üresen!");
    platform::ui::runAction([&] { ed->Rogzites(); });
    platform::ui::runAction([&] { ed->Visszavonas(); });
    EXPECT_TRUE(trail.isEmpty());
}

TEST_F(HooksTest, ReportLayoutFilterTextsAndTheStepsAroundAPrint)
{
    QStringList trail;
    master::MasterHooks h;
    // The extra band hangs below the detail band as its child, and the report already has it once
    // the editor is built, before any print.
    h.reportLayout = [](master::MasterEditor&, platform::report::Report& r) {
        r.addChild(*r.band("QRBand_Detail"), QStringLiteral("ChildBand_Sajat"), 5);
    };
    h.filterLabels = [](const master::MasterEditor&) { return QStringList({"Raktár = Bolt", "Tipus = Bevét"}); };
    h.beforePrint = [&](master::MasterEditor&) { trail << "before"; };
    h.afterPrint = [&](master::MasterEditor&) { trail << "after"; };
    auto ed = make(h);
    EXPECT_NE(ed->report().band("ChildBand_Sajat"), nullptr);
    EXPECT_EQ(ed->report().band("QRBand_Detail")->child(), ed->report().band("ChildBand_Sajat"));
    // The hook gives only the single texts; the editor puts the "Szűrő: " in front and joins them
    // with a star.
    EXPECT_EQ(ed->filterLine(), "Szűrő: Raktár = Bolt  *  Tipus = Bevét");

    QString printedFilter;
    // The runner takes the place of the real printing and gets the finished report, so the caption
    // it reads is the one that would be printed.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        trail << "run";
        printedFilter = r.report->control("QRLabel_szuro")->caption;
    });
    ed->print();
    EXPECT_EQ(trail, QStringList({"before", "run", "after"}));
    EXPECT_EQ(printedFilter, "Szűrő: Raktár = Bolt  *  Tipus = Bevét");

    // A print that fails on the way still runs the step after it.
    trail.clear();
    // This runner throws and notes nothing, so "run" is missing from the trail while "after" is
    // still there.
    master::setListReportRunner([](const master::ListReportRequest&) { throw std::runtime_error("printer gone"); });
    EXPECT_THROW(ed->print(), std::runtime_error);
    // The runner is set by a free function and not on the editor, so it would stay in force for
    // later prints if it were not cleared here.
    master::setListReportRunner({});
    EXPECT_EQ(trail, QStringList({"before", "after"}));
}

TEST_F(HooksTest, AFilterCanMatchAnywhereInTheTextWithItsWildcardsLiteral)
{
    exec("INSERT INTO mennyisegi_egyseg (lang_0000040e) VALUES ('nagy_doboz'), ('nagydoboz'), ('kis doboz')");
    master::MasterProfile p = TMennyisegi_egysegForm::Profile();
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from mennyisegi_egyseg"),
             QStringLiteral("  where lang_0000040e like :nev"), QStringLiteral("  order by lang_0000040e")};
    p.orderLine = 3;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Név:"), true, true}};
    master::MasterEditor ed(dm(), p);
    ed.show();
    // Reads the whole result from the first row and sorts it here, so the comparison does not
    // depend on the order the database gives.
    auto names = [&] {
        QStringList out;
        for (ed.query().first(); !ed.query().eof(); ed.query().next())
            out << ed.query().fieldByName("lang_0000040e").asString();
        out.sort();
        return out;
    };
    ed.setFilterValue("nev", "doboz");
    ed.Frissit();
    EXPECT_EQ(names(), QStringList({"kis doboz", "nagy_doboz", "nagydoboz"}));
    // The underscore is searched for as itself: of the three names only nagy_doboz has y, _ and d
    // in a row.
    ed.setFilterValue("nev", "y_d");
    ed.Frissit();
    EXPECT_EQ(names(), QStringList({"nagy_doboz"}));
}

} // namespace
