// The renewal from the uninvoiced delivery-notes window, driven by clicks:
// the two questions with each answer, the progress window over the run (its
// headings as painted, hidden before any box and around the print), and no
// box while a group's transaction is open.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "analyses/uninvoiced/szallito_megujito.h"
#include "analyses/uninvoiced/window/nemszlaszall_lista_form.h"
#include "data/document_builder.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/services.h"
#include "data/windows/progress_form.h"
#include "documents/entry/session/document_builder.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;
using platform::ui::DialogButton;

// The headings the progress window painted, in order.
class FestettFejlec : public QObject {
public:
    // A heading is added only when it differs from the last one, so repeated paints of one text
    // count once, while a text that returns after another is listed again.
    QStringList szovegek;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Reacting to paint events, not to text changes, means a heading that is set but replaced
        // before it reaches the screen is missing from the list.
        if (event->type() == QEvent::Paint) {
            // The static cast relies on the filter being installed on a QLabel only; SetUp puts it
            // on Label_Fejresz and nowhere else.
            const QString t = static_cast<QLabel*>(watched)->text();
            if (szovegek.isEmpty() || szovegek.last() != t) szovegek << t;
        }
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }
};

// Every box, with whether the progress window stood over it.
class ProgressFigyeloDobozok : public testsupport::DialogScript {
public:
    // One entry per box in the order shown, questions and messages alike, so its length also tells
    // how many boxes came up.
    QList<bool> lathato;
    DialogButton show(const platform::ui::DialogRequest& request) override
    {
        // Visibility is read before the base class answers, which gives the state at the moment
        // the box opens.
        lathato << Progress_Form().isVisible();
        return DialogScript::show(request);
    }
};

// Records the prints with whether the progress window stood over them.
class FigyeloNyomtato : public IniFunct::DocumentPrinter {
public:
    QList<int> kodok;
    // Runs parallel to kodok: entry i tells the window's state when document kodok[i] was printed.
    QList<bool> lathato;
    void print(const IniFunct::PrintRequest& request) override
    {
        kodok << request.kod;
        lathato << Progress_Form().isVisible();
    }
};

// Fixture with two delivery notes of one partner and three recorders: painted headings, boxes and
// prints. The recorders sit in shared places (the progress window's label, the dialog service, the
// application's printer), so TearDown takes the label filter and the printer out again before the
// base class tears down.
class RenewalWindowTest : public testsupport::FirmTest {
protected:
    RenewalWindowTest() : FirmTest("analyses_renewal_window") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that temporary files made from then on, by the fixture or
        // by the code under test, land under this test's own root.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // The base fixture's dialog script is destroyed before its replacement is built, so the
        // two do not exist side by side. The unique_ptr owns the new script; doboz is a second,
        // plain pointer to it, kept for reading lathato.
        dialogs.reset();
        auto d = std::make_unique<ProgressFigyeloDobozok>();
        doboz = d.get();
        dialogs = std::move(d);
        // The renewal button is enabled for superusers only, so without this the clicks below
        // would do nothing.
        IniFunct::MainTable.UserSuperuser = 1;
        documents::entry::installDocumentBuilder(dm());
        // Kept so that TearDown can put the former printer back; the services object is shared
        // beyond this test.
        m_elozoNyomtato = app::services().printer;
        app::services().printer = nyomtato;
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központi', 1, 1)");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Alfa Kft')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy) VALUES "
             "(200, 'Csavar', 1, 1, 1, 1, 2)");
        // After this the next generated key is 101. The seeded notes keep keys 1 and 2, and
        // whatever the renewal creates lies above 100, which elo() and uj() depend on.
        exec("SELECT setval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'), 100)");
        // The two notes differ only in key and number, so they fall into one group. Each has 5
        // pieces with 2 invoiced, which leaves 3 open, and the renewed note must carry 3 + 3 = 6.
        for (int kod : {1, 2}) {
            exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                                "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, deviza_arfolyam, "
                                "forras_raktar_kod, c_userid) VALUES ($1, 4, 'SZ' || $1, '2024-03-01', '2024-03-01', "
                                "'2024-03-01', '2024-03-01', 100, 5, 'HUF', 1, 1, 'teszt')"),
                 {kod});
            exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                                "forras_raktar_kod, cel_raktar_kod, afakulcs, netto_egysegar, brutto_egysegar, "
                                "netto_egysegar_huf, brutto_egysegar_huf) VALUES ($1, 200, 1, 5, 2, 1, 0, 1, 100, 127, 100, 127)"),
                 {kod});
        }
        Progress_Form().Label_Fejresz->installEventFilter(&festett);
    }
    void TearDown() override
    {
        // The label belongs to the progress window, not to this fixture, so the filter is taken
        // off while festett still exists.
        Progress_Form().Label_Fejresz->removeEventFilter(&festett);
        Progress_Form().hide();
        app::services().printer = m_elozoNyomtato;
        // Takes out the builder that SetUp installed, by leaving an empty factory in its place.
        docbuild::setFactory({});
        FirmTest::TearDown();
    }

    // The window on its document list with the warehouse ticked, shown.
    std::unique_ptr<TNemszlaszall_listaForm> ablak()
    {
        auto f = std::make_unique<TNemszlaszall_listaForm>(dm(), nullptr, &conn());
        f->show(); // fills the lists
        // Ticking has to follow show(), which fills the list. A run with no warehouse ticked is
        // refused.
        f->CheckListBox_raktar_kod->item(0)->setCheckState(Qt::Checked);
        return f;
    }
    // Queues one expected question with its answer. Text must match exactly, the caption is given
    // too, and the call has to come before the click that raises the question.
    void kerdes(const QString& szoveg, DialogButton valasz)
    {
        dialogs->expect({szoveg, valasz, platform::ui::ScriptedDialogService::Match::Exact, IniFunct::DialogCaption()});
    }
    // Counts the seeded notes still live: a cancelled note holds its storno's key in
    // sztornozo_bizonylat_kod, a live one holds 0.
    int elo() { return count("SELECT count(*) FROM raktar_mozgas_fej WHERE kod IN (1, 2) AND sztornozo_bizonylat_kod = 0"); }
    // Stornos get keys above 100 as well, but they point at the note they cancel through
    // sztornozott_bizonylat_kod. The zero test leaves only real new notes.
    int uj() { return count("SELECT count(*) FROM raktar_mozgas_fej WHERE kod > 100 AND sztornozott_bizonylat_kod = 0"); }

    ProgressFigyeloDobozok* doboz = nullptr;
    FestettFejlec festett;
    std::shared_ptr<FigyeloNyomtato> nyomtato = std::make_shared<FigyeloNyomtato>();

private:
    std::shared_ptr<IniFunct::DocumentPrinter> m_elozoNyomtato;
};

// Plays both ways of declining against the same two notes. The notes are not seeded again between
// the cases, which works because a declined run must leave them as they were.
TEST_F(RenewalWindowTest, ANoToEitherQuestionChangesNothing)
{
    // Declared first and so destroyed last: it watches the connection the window works on for the
    // whole test, clicks included.
    const testsupport::TransactionWatch figyel(conn());
    const struct Case {
        const char* name;
        QList<DialogButton> valaszok;
    } cases[] = {
        {"no to the first", {DialogButton::No}},
        {"yes, then no", {DialogButton::Yes, DialogButton::No}},
    };
    for (const Case& c : cases) {
        auto f = ablak();
        kerdes(SzallitoMegujito::elsoKerdes(), c.valaszok[0]);
        // The second question is queued only where a yes leads to it. In the first case a second
        // question would meet no prepared answer.
        if (c.valaszok.size() > 1) kerdes(SzallitoMegujito::masodikKerdes(), c.valaszok[1]);
        QPushButton* gomb = f->findChild<QPushButton*>(QStringLiteral("SzallitoMegujitoButton"));
        ASSERT_TRUE(gomb && gomb->isEnabled()) << c.name;
        QTest::mouseClick(gomb, Qt::LeftButton);
        EXPECT_TRUE(dialogs->unanswered().isEmpty()) << c.name;
        EXPECT_EQ(elo(), 2) << c.name;
        EXPECT_EQ(uj(), 0) << c.name;
        EXPECT_TRUE(festett.szovegek.isEmpty()) << c.name; // the progress window never came up
        EXPECT_TRUE(nyomtato->kodok.isEmpty()) << c.name;
        EXPECT_TRUE(gomb->isEnabled()) << c.name; // enabled again after the run
    }
}

// Follows one successful run from click to print: both old notes are cancelled, one new note holds
// the open pieces, and the recorders show what was on screen at each stage.
TEST_F(RenewalWindowTest, TwoYesesRenewUnderTheProgressWindowAndPrintAfterIt)
{
    const testsupport::TransactionWatch figyel(conn());
    auto f = ablak();
    kerdes(SzallitoMegujito::elsoKerdes(), DialogButton::Yes);
    kerdes(SzallitoMegujito::masodikKerdes(), DialogButton::Yes);
    QPushButton* gomb = f->findChild<QPushButton*>(QStringLiteral("SzallitoMegujitoButton"));
    ASSERT_TRUE(gomb);
    QTest::mouseClick(gomb, Qt::LeftButton);
    EXPECT_EQ(elo(), 0);
    ASSERT_EQ(uj(), 1);
    const int kod = count("SELECT kod FROM raktar_mozgas_fej WHERE kod > 100 AND sztornozott_bizonylat_kod = 0");
    // Each note gives 5 - 2 = 3 open pieces, so the new note's lines add up to 6, whether or not
    // equal lines are merged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(mennyiseg) FROM raktar_mozgas WHERE fej_kod = $1"), {kod}).toDouble(), 6.0);
    // The questions came before the window; the window hid for the print.
    EXPECT_EQ(doboz->lathato, (QList<bool>{false, false}));
    EXPECT_EQ(nyomtato->kodok, QList<int>{kod});
    EXPECT_EQ(nyomtato->lathato, QList<bool>{false});
    // The whole sequence is compared, so a missing, extra or reordered heading fails. The part
    // after the carriage return moves with the work: the notes collected, the count of stornos,
    // then the progress of the new note.
    EXPECT_EQ(festett.szovegek, (QStringList{QStringLiteral("Szállítólevelek gyűjtése folyamatban.\r"),
                                             QStringLiteral("Szállítólevelek gyűjtése folyamatban.\rSZ1, SZ2"),
                                             QStringLiteral("Szállítólevelek sztornózása folyamatban.\r1"),
                                             QStringLiteral("Szállítólevelek sztornózása folyamatban.\r2"),
                                             QStringLiteral("Új szállítólevél létrehozása.\r1/2"),
                                             QStringLiteral("Új szállítólevél létrehozása.\r2/2")}));
    EXPECT_FALSE(Progress_Form().isVisible());
    EXPECT_TRUE(gomb->isEnabled());
}

// The trigger lets the first storno through and refuses the second, so the group fails half done.
// Both notes must be live again afterwards, with the progress window hidden before the messages
// appear.
TEST_F(RenewalWindowTest, AFailedGroupIsToldWithTheProgressWindowGone)
{
    const testsupport::TransactionWatch figyel(conn());
    // A storno row carries the key of the note it cancels, so this condition hits the storno of
    // note 2 alone. By then note 1 has already been cancelled in the same group, and the rollback
    // has to undo that too.
    exec("CREATE FUNCTION teszt_tilt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "IF NEW.sztornozott_bizonylat_kod = 2 THEN RAISE EXCEPTION 'tiltva'; END IF; RETURN NEW; END $$");
    exec("CREATE TRIGGER teszt_tilt BEFORE INSERT ON raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION teszt_tilt()");
    auto f = ablak();
    kerdes(SzallitoMegujito::elsoKerdes(), DialogButton::Yes);
    kerdes(SzallitoMegujito::masodikKerdes(), DialogButton::Yes);
    // The refused storno's own box after the rollback, then why the run stopped.
    dialogs->expect(QStringLiteral("tiltva"), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    // The closing message has to name both notes of the group, not only the one whose storno was
    // refused.
    dialogs->expect(QStringLiteral("SZ1, SZ2"), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("SzallitoMegujitoButton")), Qt::LeftButton);
    EXPECT_TRUE(dialogs->unanswered().isEmpty());
    EXPECT_EQ(elo(), 2);
    EXPECT_EQ(uj(), 0);
    EXPECT_TRUE(nyomtato->kodok.isEmpty());
    // Four boxes in all: the two questions before the run and the two messages after it, none of
    // them with the progress window showing.
    EXPECT_EQ(doboz->lathato, (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(Progress_Form().isVisible());
}

} // namespace
