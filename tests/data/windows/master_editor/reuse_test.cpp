// The editor instantiated for another table by a profile and hooks alone:
// price kinds with one default per currency, a protected row and a
// row-limited list with a filter panel.

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "data/windows/kereses_form.h"
#include "master_fixture.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include <QtCore/QTimer>

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

const QString kProtected = QStringLiteral("A kiskereskedelmi ár nem módosítható.");

master::MasterProfile priceKinds()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("ArfajtaProbaForm");
    p.caption = QStringLiteral("Árfajták");
    p.queryName = QStringLiteral("EgysegarakZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from egysegarak"),
             QStringLiteral("  where lang_0000040e ilike :nev"), QStringLiteral("  order by lang_0000040e")};
    // Zero-based, so 3 points at the "order by" line of sql.
    p.orderLine = 3;
    p.table = QStringLiteral("egysegarak");
    p.rightsKey = QStringLiteral("egysar");
    p.logCategory = QStringLiteral("EGYSÉGÁRAK");
    // The order here is the order in the audit text: name first, then key, as in "Új tétel
    // rögzítve: Viszonteladói ár; " followed by the kod.
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("Az egységár neve nem maradhat üresen!")}};
    // The default mark is unique within one value of defaultGroupField, not in the whole table. A
    // forint row and a euro row can both be default at the same time.
    p.defaultRow = master::DefaultRowKind::PerGroup;
    p.defaultGroupField = QStringLiteral("deviza_nev");
    p.rowLimit = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Név: ")}};
    p.reportNumber = 10;
    p.lookupTable = QStringLiteral("egysegarak");
    p.columns = master::gridColumns(
        {{QStringLiteral("lang_0000040e"), {}}, {QStringLiteral("deviza_nev"), {}}, {QStringLiteral("alapertelmezett"), {}}});
    return p;
}

// The hooks keep the raw trail pointer, so the list must outlive the form that owns them.
// ReuseTest declares trail before form and also resets the form in TearDown.
master::MasterHooks priceKindHooks(QStringList* trail)
{
    master::MasterHooks h;
    // An empty string means the row may be changed. Other text blocks the edit or delete and is
    // shown in the box as the reason.
    h.protectedRow = [](master::MasterEditor& ed) {
        return ed.query().fieldByName("kod").asInteger() == 1 ? kProtected : QString();
    };
    // Fills the currency of a new row, so a test that sets only a name and the default mark lands
    // in the HUF group.
    h.newRecord = [](master::MasterEditor& ed) { ed.query().fieldByName("deviza_nev").setValue("HUF"); };
    // Notes whether a transaction is open on the connection; "before:1" means the hook ran inside
    // it.
    h.beforeWrite = [trail](master::MasterEditor&, platform::db::Connection& c) {
        *trail << QStringLiteral("before:%1").arg(int(c.inTransaction()));
    };
    // The second number is 0 once the row has its key, so "after:1:0" means that the transaction
    // was still open and the generated kod was already readable.
    h.afterWrite = [trail](master::MasterEditor& ed, platform::db::Connection& c) {
        *trail << QStringLiteral("after:%1:%2").arg(int(c.inTransaction())).arg(int(ed.rowValue("kod").toString().isEmpty()));
    };
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{{QStringLiteral("nev"), ed.query().fieldByName("lang_0000040e").asString()}};
    };
    return h;
}

class ReuseTest : public MasterFixture {
protected:
    // The currency goes in before the price kinds that name it. The rows use fixed keys, so the
    // sequence is moved to 4 and the next generated kod is 5 instead of a duplicate. With the rows
    // the base fixture brings, the table then holds four.
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró')");
        exec("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) "
             "VALUES (3, 'Euró lista', 'EUR', 1), (4, 'Euró akció', 'EUR', 0)");
        exec("SELECT setval(pg_get_serial_sequence('egysegarak', 'kod'), 4)");
        form = std::make_unique<master::MasterForm>(dm(), priceKinds(), priceKindHooks(&trail));
    }
    // The form works on the base fixture's data module, so it has to go before that is torn down.
    void TearDown() override
    {
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    static void act(const std::function<void()>& f) { platform::ui::runAction(f); }
    // Names of all default rows joined by commas in key order, so one comparison shows both which
    // marks were set and which were cleared.
    QString defaults()
    {
        return scalar("SELECT string_agg(lang_0000040e, ',' ORDER BY kod) FROM egysegarak WHERE alapertelmezett = 1");
    }

    QStringList trail;
    std::unique_ptr<master::MasterForm> form;
};

TEST_F(ReuseTest, SameRulesOnAnotherTable)
{
    showForm(*form);
    // Mandatory field.
    ed().setInteractive(true);
    // The refused save leaves the record in Insert, and the steps below complete that same record
    // instead of starting another.
    ed().Ujtetel();
    expect("Az egységár neve nem maradhat üresen!");
    act([&] { ed().Rogzites(); });
    EXPECT_EQ(ed().query().state(), DatasetState::Insert);

    // One default per currency: a new forint default leaves the euro one.
    ed().query().fieldByName("lang_0000040e").setValue("Viszonteladói ár");
    ed().query().fieldByName("alapertelmezett").setValue(1);
    ed().Rogzites();
    // The retail price was the forint default until now. The new row got HUF from the newRecord
    // hook, so it takes that place, while the euro default stays. The two adjacent literals join
    // into one string.
    EXPECT_EQ(defaults(), "Euró lista," "Viszonteladói ár");
    // One pair only, although Rogzites ran twice: the save refused for the missing name never
    // reached the write hooks.
    EXPECT_EQ(trail, QStringList({"before:1", "after:1:0"}));
    const QString kod = scalar("SELECT kod FROM egysegarak WHERE lang_0000040e = 'Viszonteladói ár'");
    EXPECT_EQ(audit("EGYSÉGÁRAK"), QStringList({"Új tétel rögzítve: Viszonteladói ár; " + kod}));

    // A protected row refuses edit and delete, with its reason.
    ASSERT_TRUE(ed().query().locate("kod", 1));
    expect(kProtected);
    act([&] { ed().Modositas(); });
    EXPECT_EQ(ed().query().state(), DatasetState::Browse);
    expect(kProtected);
    act([&] { ed().Torles(); });
    EXPECT_EQ(count("SELECT count(*) FROM egysegarak WHERE kod = 1"), 1);

    // Rights are checked where the row is written: taken away while the
    // edit is open, the write is refused.
    ASSERT_TRUE(ed().query().locate("kod", 4));
    // The edit has to open while the right is still there; otherwise the refusal would come from
    // Modositas and the check at write time would go untested.
    ed().Modositas();
    ed().query().fieldByName("lang_0000040e").setValue("Euró akció 2");
    setRight("egysar", "e", 0);
    expect("Nincs jogosultsága ehhez a művelethez!");
    // Called without runAction so that the exception itself can be seen. The box has been shown by
    // then, and SilentAbort only unwinds the action.
    EXPECT_THROW(ed().Rogzites(), platform::db::SilentAbort);
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM egysegarak WHERE kod = 4"), "Euró akció");
    EXPECT_FALSE(conn().inTransaction());
    ed().Visszavonas();
    // Still only the insert from above: neither the protected row nor the refused write left an
    // audit row.
    EXPECT_EQ(audit("EGYSÉGÁRAK").size(), 1);
}

TEST_F(ReuseTest, ADefaultWriteThatFailsLeavesTheOldDefault)
{
    showForm(*form);
    ASSERT_TRUE(ed().query().locate("kod", 4));
    ed().Modositas();
    ed().query().fieldByName("alapertelmezett").setValue(1);
    ed().query().fieldByName("deviza_nev").setValue("XXX"); // no such currency: the write fails
    expectContaining("[DbError]");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Both earlier defaults are still marked, and "Euró akció", which asked for the mark in the
    // failed write, is not among them.
    EXPECT_EQ(defaults(), "Kiskereskedelmi ár,Euró lista");
}

TEST_F(ReuseTest, HundredTwentyRowsAtLimitFiftyMakeThreePages)
{
    // 116 new rows and the four already there make 120, which at 50 a page gives pages of 50, 50
    // and 20.
    exec("INSERT INTO egysegarak (lang_0000040e, deviza_nev) "
         "SELECT 'Ár ' || to_char(i, 'FM000'), 'HUF' FROM generate_series(1, 116) i");
    ASSERT_EQ(count("SELECT count(*) FROM egysegarak"), 120);
    showForm(*form);
    EXPECT_EQ(form->Label_limit->text(), "max. 50 tétel!");
    EXPECT_EQ(ed().OsszesSor, 120);
    EXPECT_EQ(ed().pageCount(), 3);
    EXPECT_EQ(form->model()->rowCount(), 50);
    EXPECT_FALSE(form->ElsoLap->isEnabled());
    EXPECT_FALSE(form->ElozoLap->isEnabled());
    EXPECT_TRUE(form->KovetkezoLap->isEnabled());
    QTest::mouseClick(form->KovetkezoLap, Qt::LeftButton);
    EXPECT_EQ(form->Label_Of_No->text(), "2");
    EXPECT_EQ(form->model()->rowCount(), 50);
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(form->model()->rowCount(), 20);
    EXPECT_FALSE(form->UtolsoLap->isEnabled());
    EXPECT_TRUE(form->ElozoLap->isEnabled());

    // Switching the limit off lists everything on one page.
    dialogs->expect({QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?"), DialogButton::Yes,
                     platform::ui::ScriptedDialogService::Match::Contains, QStringLiteral("Limit felügyelés")});
    QTest::mouseClick(form->Label_limit, Qt::LeftButton);
    EXPECT_EQ(form->model()->rowCount(), 120);
    EXPECT_EQ(form->Label_limit->text(), "limit kikapcsolva.");
    // The window stood on page 3, which no longer exists once all rows are on one page, so the
    // page number has to go back to 1.
    EXPECT_EQ(ed().Lap, 1);
}

TEST_F(ReuseTest, FilterPanelStaleMarkBlinkAndFilterLine)
{
    showForm(*form);
    EXPECT_FALSE(form->isFilterPanelOpen());
    QTest::mouseClick(form->Panel_SzuresSav, Qt::LeftButton);
    EXPECT_TRUE(form->isFilterPanelOpen());
    QLineEdit* nev = form->filterEdit("nev");
    ASSERT_NE(nev, nullptr);
    QTest::keyClicks(nev, "eur");
    // Typing alone does not read the list again; it only changes the image on the refresh button.
    // Return runs the query and the image goes back to 7.
    EXPECT_EQ(form->frissitImageIndex(), 22);
    QTest::keyClick(nev, Qt::Key_Return);
    EXPECT_EQ(form->frissitImageIndex(), 7);
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Euró akció", "Euró lista"}));
    EXPECT_EQ(ed().filterLine(), "Szűrő: [max. 50 tétel!]  *  Név: eur");

    // A set filter hidden in the collapsed panel blinks; an open one does not.
    form->blinkStep();
    EXPECT_FALSE(form->isBarHighlighted());
    QTest::mouseClick(form->Panel_SzuresSav, Qt::LeftButton);
    form->blinkStep();
    EXPECT_TRUE(form->isBarHighlighted());
    form->blinkStep();
    EXPECT_FALSE(form->isBarHighlighted());

    // A LIKE wildcard typed by the user matches itself only.
    nev->setText("%");
    ed().Frissit();
    EXPECT_EQ(form->model()->rowCount(), 0);

    QTest::mouseClick(form->SzuresTorles, Qt::LeftButton);
    // The clear button reads the list again by itself; there is no call to Frissit here.
    EXPECT_EQ(form->model()->rowCount(), 4);
    EXPECT_FALSE(ed().filterIsSet());
}

TEST_F(ReuseTest, PickReturnsTheExtrasAndSearchFollowsTheSortField)
{
    // pickRow does not return until the window closes, so the user's steps are queued first and
    // run inside its event loop. The inner timer is set before the key press for the same reason:
    // the popup holds up keyClicks until it is accepted.
    QTimer::singleShot(0, form.get(), [&] {
        // The search popup opens with the typed letter; the user goes on typing.
        QTimer::singleShot(0, &KeresesForm(), [] {
            EXPECT_EQ(KeresesForm().Edit_kereses->text(), "e");
            // "euró l" is the shortest text that tells "Euró lista" from "Euró akció", so the grid
            // must end on kod 3.
            KeresesForm().Edit_kereses->setText("euró l");
            KeresesForm().accept();
        });
        QTest::keyClicks(form->DBGridMAIN, "e");
        EXPECT_EQ(ed().query().fieldByName("kod").asInteger(), 3);
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    const pick::PickResult r = form->pickRow({});
    EXPECT_EQ(r.KivalasztottKod, "3");
    EXPECT_EQ(r.extras.value("nev").toString(), "Euró lista");
}

TEST_F(ReuseTest, ExportHandsOverTheStatementOfEveryPage)
{
    // 60 new rows and the four already there exceed the page of 50, so an export of the visible
    // page alone would give 50 and not 64.
    exec("INSERT INTO egysegarak (lang_0000040e, deviza_nev) "
         "SELECT 'Ár ' || i, 'HUF' FROM generate_series(1, 60) i");
    showForm(*form);
    ASSERT_EQ(form->model()->rowCount(), 50);
    // Starts as true, the failing value, so the test also fails if the runner is never called.
    bool inTransaction = true;
    int rows = 0;
    QString first;
    // The runner captures locals by reference, so it is removed right after the export, before
    // they go out of scope.
    master::setExportRunner([&](const master::ExportRequest& r) {
        // No transaction is open when the export window gets the statement.
        inTransaction = conn().inTransaction();
        EXPECT_EQ(r.title, "Árfajták");
        // Without the page's LIMIT line: every row of the filters.
        platform::db::Query q(&conn());
        q.sql().setLines(r.sqlLines);
        // The statement still has its named placeholders, so their values travel beside it and
        // must be bound before opening.
        for (auto it = r.params.begin(); it != r.params.end(); ++it) q.setParam(it.key(), it.value());
        q.open();
        rows = q.recordCount();
        first = q.fieldByName("lang_0000040e").asString();
        q.close();
    });
    form->Export->trigger();
    master::setExportRunner({});
    EXPECT_FALSE(inTransaction);
    EXPECT_EQ(rows, 64);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(conn().inTransaction());
}

} // namespace
