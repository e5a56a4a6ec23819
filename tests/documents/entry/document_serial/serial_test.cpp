// The serial/lot split of document lines: the split dialog's rules and
// window, the automatic split, the identifier pick and the unit row of a
// line post.

#include <memory>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include "data/egyed_valaszto.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/window/tetel_egyedi_bevet_dlg_form.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

using documents::entry::DocumentSession;
using documents::entry::EgyedFelosztas;
using documents::entry::TTetel_Egyedi_bevet_dlgForm;
using platform::Decimal;
using Match = platform::ui::ScriptedDialogService::Match;

// The parse result is dereferenced at once, so the text must be a well-formed decimal with a
// point, as in "2.5".
Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Items: 200 with units A-1 (5) and B-1 (2.5) in warehouse 1 and C-1 in
// warehouse 2 only; 201 with the single unit D-1 (3 free); 202 with the
// single unit E-1 (1 free); 203 kept without units.
enum Tetel { Ketegyedes = 200, Egyegyedes = 201, Kevesegyedes = 202, Sima = 203 };

// The partial split test expects this box with an exact match, so a changed wording in the dialog
// has to be repeated here letter for letter.
const QString kReszleges = QStringLiteral(
    "Az egyed felosztása csak részlegesen/hiányosan történt meg, a bizonylat lezárása előtt el kell végezni a "
    "felosztást!");

// Each test posts lines into a session from session(), then hangs a callback on egyediDialogus
// that plays the user's part in the split dialog. An expected message box has to be announced on
// m_boxes before the step that brings it up. The results are read back from the session's memory
// tables with rows() and egyedMennyiseg().
class SerialTest : public testsupport::FirmSuiteTest {
protected:
    // Runs once for the whole suite, so all tests share these rows. The tests split lines in
    // memory tables and do not save a document, which keeps the unit stocks as seeded.
    static void SetUpTestSuite()
    {
        // The item stock of 50 is far above the unit stocks, so when a split is cut, the limit
        // comes from the unit's own row: B-1 allows 2.5 although item 200 has 50 free. Codes 71 to
        // 75 tie each identifier to its stock row and must stay in step between the two inserts.
        openDatabase("document_serial", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Telep', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   min_ert_egyseg, egyedi)
  VALUES (200, 'Gép', 1, 1, 1, 1, 2, 0, 1), (201, 'Motor', 1, 1, 1, 1, 2, 0, 1),
         (202, 'Szivattyú', 1, 1, 1, 1, 2, 0, 1), (203, 'Csavar', 1, 1, 1, 1, 2, 0, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (200, 1, 100, 127, 1), (201, 1, 100, 127, 1), (202, 1, 100, 127, 1), (203, 1, 10, 12.7, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO NOTHING;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (200, 1, 50, 0, 50), (201, 1, 50, 0, 50), (202, 1, 50, 0, 50), (203, 1, 50, 0, 50), (200, 2, 1, 0, 1)
  ON CONFLICT (tetel_kod, raktar_kod) DO NOTHING;
INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (71, 'A-1'), (72, 'B-1'), (73, 'C-1'), (74, 'D-1'), (75, 'E-1');
INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, foglalt, szabad)
  VALUES (200, 1, 71, 5, 0, 5), (200, 1, 72, 2.5, 0, 2.5), (200, 2, 73, 1, 0, 1), (201, 1, 74, 3, 0, 3),
         (202, 1, 75, 1, 0, 1);
)SQL"));
    }

    // The settings are written again before every test because the database outlives a single one.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, minusz_keszlet = 0, "
                                                        "egyedazonosito_megjegyzes = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
    }

    // The picker sits in the application-wide services and may hold references to a finished
    // test's locals, so it is emptied before the next test can reach it. The joined texts in the
    // failure message show which boxes were left over.
    void TearDown() override
    {
        app::services().unitPicker = {};
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // An invoice issuing from warehouse 1 to the customer.
    std::unique_ptr<DocumentSession> session(bool interactive = true)
    {
        // The order follows the opening of a window: interactive flag and type button first, then
        // FormShow, then the timer's handler called by hand instead of waiting for it. The header
        // is filled only after these and is posted, so a test starts adding lines to a settled
        // header.
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(5);
        s->FormShow();
        s->Timer5Timer();
        s->model().FejMemoryTable.edit();
        s->model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setValue(504);
        s->model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(6);
        s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(1);
        s->model().FejMemoryTable.fieldByName(QStringLiteral("fizetesmod_kod")).setValue(1);
        s->model().FejMemoryTable.post();
        return s;
    }

    // A posted line of `tetel` with quantity `q`; its key.
    static int line(DocumentSession& s, int tetel, const char* q)
    {
        // The item is looked up before the quantity is set, so the quantity the test asked for is
        // the last value written before the post.
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(D(q)));
        s.model().MemoryTable.post();
        // After the post the cursor is still on the new line, so this reads that line's key.
        return int(s.model().MemoryTable.fieldByName(QStringLiteral("kod")).asInteger());
    }

    // The unit rows of a line as "identifier:quantity", in table order.
    static QStringList rows(DocumentSession& s, int rmKod)
    {
        // The unit table holds the rows of all lines together, so they are filtered by rm_kod. A
        // row with no identifier yet comes out with an empty first part, such as ":5". The walk
        // leaves the table's cursor at its end.
        QStringList out;
        auto& e = s.model().EgyediMemoryTable;
        // Settles an edit still open on the table before the cursor starts to move.
        e.checkBrowseMode();
        for (e.first(); !e.eof(); e.next())
            if (e.fieldByName(QStringLiteral("rm_kod")).asInteger() == rmKod)
                out << e.fieldByName(QStringLiteral("egyedi_azonosito")).asString() + u':' +
                           e.fieldByName(QStringLiteral("Mennyiseg")).asDecimal().toString();
        return out;
    }

    static Decimal egyedMennyiseg(DocumentSession& s, int rmKod)
    {
        // Moves the line table's cursor to the line asked for, so afterwards that line is the
        // current one for whatever the test does next.
        s.model().MemoryTable.locate(QStringLiteral("kod"), rmKod);
        return s.model().MemoryTable.fieldByName(QStringLiteral("egyed_mennyiseg")).asDecimal();
    }

    // Opens an edit only from Browse. A row just proposed by the dialog is in Insert state and has
    // to be filled as it is. The field's checks run inside setValue, so a refused identifier
    // throws from here.
    static void setId(EgyedFelosztas& d, const QString& id)
    {
        if (d.Tabla.state() == platform::db::DatasetState::Browse) d.Tabla.edit();
        d.Tabla.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(id);
    }
    // Works like setId(). The value may be cut while it is being set, so a test reads it back with
    // currentQ() instead of assuming it was taken.
    static void setQ(EgyedFelosztas& d, const char* q)
    {
        if (d.Tabla.state() == platform::db::DatasetState::Browse) d.Tabla.edit();
        d.Tabla.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D(q)));
    }
    static QString currentId(EgyedFelosztas& d) { return d.Tabla.fieldByName(QStringLiteral("egyedi_azonosito")).asString(); }
    static Decimal currentQ(EgyedFelosztas& d) { return d.Tabla.fieldByName(QStringLiteral("Mennyiseg")).asDecimal(); }
};

} // namespace

// The three halves tell the rounding rule apart from plain rounding up: 2.5 gives 2, 3.5 gives 4
// and 6.5 gives 6. Rounding half up would give 3, 4 and 7.
TEST_F(SerialTest, EveryLinePostKeepsOneUnitRowWithTheQuantityRoundedHalfToEven)
{
    auto s = session();
    const int a = line(*s, Sima, "2.5");
    const int b = line(*s, Sima, "3.5");
    EXPECT_EQ(rows(*s, a), QStringList{":2"});
    EXPECT_EQ(rows(*s, b), QStringList{":4"});
    // The cursor stands on the second line after its post, so the first has to be found again
    // before it is edited. The second line's ":4" is checked afterwards to show that the edit
    // reached only its own unit row.
    s->model().MemoryTable.locate(QStringLiteral("kod"), a);
    s->model().MemoryTable.edit();
    s->model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(D("6.5")));
    s->model().MemoryTable.post();
    EXPECT_EQ(rows(*s, a), QStringList{":6"});
    EXPECT_EQ(rows(*s, b), QStringList{":4"});
}

TEST_F(SerialTest, TeljesProposesTheWholeQuantityAndEnterClosesTheWindow)
{
    auto s = session();
    const int rm = line(*s, Ketegyedes, "5");
    // Neither Accepted nor Rejected has the value -1, so a callback that never ran shows up in the
    // check below.
    int result = -1;
    // The session calls this in place of showing its dialog, and the returned bool says whether
    // the split is taken over into the line.
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        TTetel_Egyedi_bevet_dlgForm w(d);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Lets the events that follow the exposure run before the window's contents are read.
        QTest::qWait(80);
        EXPECT_EQ(w.windowTitle(), "Egyed karbantartó");
        EXPECT_EQ(w.Edit_OsszesMennyiseg->text(), "5");
        EXPECT_TRUE(w.teljesGomb()->isChecked());
        EXPECT_EQ(currentQ(d), D("5"));
        // The identifier typed into the first column, then Enter.
        auto* model = static_cast<platform::ui::DatasetModel*>(w.grid()->model());
        // Writing through the model takes the path of a typed cell, so the identifier's checks
        // run. A-1 has 5 in stock and the row proposes 5, so nothing is left to split and the
        // Enter that follows accepts the window.
        EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("A-1")));
        w.grid()->setCurrentIndex(model->index(0, 0));
        QTest::keyClick(w.grid(), Qt::Key_Return);
        result = w.result();
        return result == QDialog::Accepted;
    };
    s->TetelEgyediKarbantartasExecute();
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(rows(*s, rm), QStringList{"A-1:5"});
    EXPECT_EQ(egyedMennyiseg(*s, rm), D("5"));
    EXPECT_EQ(s->EgyediDialogusSzoveg, "A-1");
}

TEST_F(SerialTest, EgyenkentiProposesOnesAndRefusesAFourthRowOfThree)
{
    auto s = session();
    const int rm = line(*s, Ketegyedes, "3");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        // There is no window in this test, so the show handler that prepares the first row is
        // called by hand.
        d.FormShow();
        d.setMod(EgyedFelosztas::Mod::Egyenkenti);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(currentQ(d), D("1"));
            setId(d, i == 2 ? QStringLiteral("B-1") : QStringLiteral("A-1"));
            // Enter gives true only when nothing is left to split. Of 3, the first row leaves 2
            // and the second leaves 1, and each opens a new row of 1; the third leaves 0.
            EXPECT_EQ(d.Enter(0), i == 2);
        }
        EXPECT_TRUE(d.felosztatlan().isZero());
        // With the quantity used up a new row is refused, and the count of 3 shows that no empty
        // row was left behind.
        EXPECT_FALSE(d.Ujsor());
        EXPECT_EQ(d.Tabla.recordCount(), 3);
        d.OkBezaras();
        return true;
    };
    s->TetelEgyediKarbantartasExecute();
    // The row entered last comes first. The two rows of A-1 stay separate and are not added up
    // into one of 2.
    EXPECT_EQ(rows(*s, rm), (QStringList{"B-1:1", "A-1:1", "A-1:1"}));
    EXPECT_EQ(egyedMennyiseg(*s, rm), D("3"));
}

TEST_F(SerialTest, ARowIsCutToTheUnitsStock)
{
    auto s = session();
    line(*s, Ketegyedes, "5");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        d.FormShow();
        // Quantity first, then the unit with 2.5 in stock.
        setQ(d, "4");
        // Setting the identifier is what brings up the box: a quantity of 4 was fine without a
        // unit but is over the 2.5 of B-1. The message writes the number with a decimal comma.
        m_boxes.expect(QStringLiteral("Egyed maximális készlete: 2,5"));
        setId(d, QStringLiteral("B-1"));
        EXPECT_EQ(currentQ(d), D("2.5"));
        // The quantity raised again on the same unit.
        m_boxes.expect(QStringLiteral("Egyed maximális készlete: 2,5"));
        setQ(d, "4");
        EXPECT_EQ(currentQ(d), D("2.5"));
        // Enter: 2.5 split, a new row proposes the 2.5 left.
        EXPECT_FALSE(d.Enter(0));
        EXPECT_EQ(currentQ(d), D("2.5"));
        EXPECT_EQ(d.felosztatlan(), D("2.5"));
        return false;
    };
    s->TetelEgyediKarbantartasExecute();
}

TEST_F(SerialTest, IdentifiersOfAnotherWarehouseOrUnknownAreRefused)
{
    auto s = session();
    line(*s, Ketegyedes, "1");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        d.FormShow();
        setId(d, QStringLiteral("A-1"));
        m_boxes.expect(QStringLiteral("Ebben a raktárban nincs készleten ilyen egyedazonosítójú tétel!"));
        // C-1 is a known identifier but is stocked only in warehouse 2, while X-9 is in no table,
        // hence the two different messages. In both cases the box comes first, then the exception,
        // and the field keeps the earlier A-1.
        EXPECT_THROW(setId(d, QStringLiteral("C-1")), platform::db::SilentAbort);
        EXPECT_EQ(currentId(d), "A-1");
        m_boxes.expect(QStringLiteral("Ismeretlen egyedazonosító!"));
        EXPECT_THROW(setId(d, QStringLiteral("X-9")), platform::db::SilentAbort);
        EXPECT_EQ(currentId(d), "A-1");
        return false;
    };
    s->TetelEgyediKarbantartasExecute();
}

TEST_F(SerialTest, APartialSplitWarnsAndIsKept)
{
    auto s = session();
    const int rm = line(*s, Ketegyedes, "5");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        TTetel_Egyedi_bevet_dlgForm w(d);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        setId(d, QStringLiteral("A-1"));
        setQ(d, "4");
        // Of 5 only 4 is given to A-1, so 1 stays open and closing brings up the warning. It does
        // not block: the window still ends as accepted.
        m_boxes.expect({kReszleges, platform::ui::DialogButton::Ok, Match::Exact,
                        QStringLiteral("Részleges egyedfelosztás.")});
        QPushButton* rogzites = nullptr;
        // The button is found by its caption, so the caption here must match the form's. The click
        // is guarded by an if because a fatal assertion cannot be used in a lambda that returns a
        // value.
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Ablak rögzítés (F10)")) rogzites = b;
        EXPECT_NE(rogzites, nullptr);
        if (rogzites) QTest::mouseClick(rogzites, Qt::LeftButton);
        return w.result() == QDialog::Accepted;
    };
    s->TetelEgyediKarbantartasExecute();
    // Only the split row is kept, with no blank row for the missing 1; the shortfall shows as
    // egyed_mennyiseg 4 against the line's 5.
    EXPECT_EQ(rows(*s, rm), QStringList{"A-1:4"});
    EXPECT_EQ(egyedMennyiseg(*s, rm), D("4"));
}

TEST_F(SerialTest, CancelLeavesTheLineAsItWas)
{
    auto s = session();
    const int rm = line(*s, Ketegyedes, "5");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        d.FormShow();
        EXPECT_EQ(d.Tabla.recordCount(), 1); // the unit row of the line post
        setId(d, QStringLiteral("A-1"));
        // The whole 5 is entered for A-1 before leaving, so the false returned next has to throw
        // away a finished split, not just an open edit.
        d.Enter(0);
        return false;
    };
    s->TetelEgyediKarbantartasExecute();
    EXPECT_EQ(rows(*s, rm), QStringList{":5"});
    EXPECT_TRUE(egyedMennyiseg(*s, rm).isZero());
}

TEST_F(SerialTest, TheAutomaticSplitTakesOnlyASingleUnitWithEnoughStock)
{
    auto s = session();
    const int ket = line(*s, Ketegyedes, "2");
    const int egy = line(*s, Egyegyedes, "2");
    const int keves = line(*s, Kevesegyedes, "2");
    const int sima = line(*s, Sima, "2");
    // One call goes through all four lines. Item 200 has two units in the warehouse, so the choice
    // is not clear; 201 has one with 3 free for the 2 needed; 202 has one with only 1 free; 203
    // has none. Lines passed over keep their blank unit row and a zero egyed_mennyiseg.
    s->Egyedfelosztsautomatikusan1Click();
    EXPECT_EQ(rows(*s, ket), QStringList{":2"});
    EXPECT_EQ(rows(*s, egy), QStringList{"D-1:2"});
    EXPECT_EQ(egyedMennyiseg(*s, egy), D("2"));
    EXPECT_EQ(rows(*s, keves), QStringList{":2"});
    EXPECT_TRUE(egyedMennyiseg(*s, keves).isZero());
    EXPECT_EQ(rows(*s, sima), QStringList{":2"});
}

TEST_F(SerialTest, TheRegisterPickFillsTheLinesUnitRow)
{
    auto s = session();
    const int rm = line(*s, Ketegyedes, "2");
    QStringList listed;
    // The picker answers with an index into the list it was given, so 1 means B-1. A negative
    // answer means that nothing was chosen.
    app::services().unitPicker = [&](const QList<egyedvalaszto::EgyedSor>& egyedek, int tetel, int raktar, int sor) {
        EXPECT_EQ(tetel, int(Ketegyedes));
        EXPECT_EQ(raktar, 1);
        EXPECT_EQ(sor, 0);
        for (const auto& e : egyedek) listed << e.egyedi_azonosito + u':' + e.szabad.toString();
        return 1;
    };
    EXPECT_TRUE(s->DBEdit_egyedi_azonositoKeyDown(Qt::Key_F2));
    // C-1 is not offered, because its stock is in warehouse 2 and the document issues from
    // warehouse 1.
    EXPECT_EQ(listed, (QStringList{"A-1:5", "B-1:2.5"}));
    s->model().EgyediMemoryTable.post();
    // The pick replaces only the identifier; the quantity of 2 is still the one the line post put
    // there.
    EXPECT_EQ(rows(*s, rm), QStringList{"B-1:2"});

    // Left without a choice: nothing changes.
    app::services().unitPicker = [](const QList<egyedvalaszto::EgyedSor>&, int, int, int) { return -1; };
    s->DBEdit_egyedi_azonositoButtonClick();
    EXPECT_EQ(rows(*s, rm), QStringList{"B-1:2"});
}

TEST_F(SerialTest, TheDialogsRegisterPickGoesToTheDeliveryLineWhenThereIsOne)
{
    auto s = session();
    line(*s, Ketegyedes, "2");
    // Both start at -1 because 0 is a value the checks below expect, so an uncalled picker cannot
    // pass for a correct one.
    int kertSor = -1, kertRaktar = -1;
    app::services().unitPicker = [&](const QList<egyedvalaszto::EgyedSor>& egyedek, int, int raktar, int sor) {
        kertSor = sor;
        kertRaktar = raktar;
        return egyedek.isEmpty() ? -1 : 0;
    };
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        d.FormShow();
        d.EgyediNyilvantarto();
        EXPECT_EQ(currentId(d), "A-1");
        EXPECT_EQ(kertRaktar, 1);
        EXPECT_EQ(kertSor, 0);
        d.szallitosTetelKod = 999;
        d.EgyediNyilvantarto();
        EXPECT_EQ(kertSor, 999);
        EXPECT_EQ(kertRaktar, 0);
        return false;
    };
    s->TetelEgyediKarbantartasExecute();
}

TEST_F(SerialTest, TheModeButtonsStartTheSplitAgain)
{
    auto s = session();
    line(*s, Ketegyedes, "3");
    s->egyediDialogus = [&](EgyedFelosztas& d) {
        TTetel_Egyedi_bevet_dlgForm w(d);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        setId(d, QStringLiteral("A-1"));
        // Posts the row so that there is a recorded split for the mode change to discard. After
        // the click the count is 0 and the state Insert: the proposed row does not count until it
        // is posted.
        d.Rogzites();
        QTest::mouseClick(w.egyenkentiGomb(), Qt::LeftButton);
        EXPECT_EQ(d.mod(), EgyedFelosztas::Mod::Egyenkenti);
        EXPECT_EQ(d.Tabla.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(d.Tabla.recordCount(), 0);
        EXPECT_EQ(currentQ(d), D("1"));
        QTest::mouseClick(w.teljesGomb(), Qt::LeftButton);
        EXPECT_EQ(d.mod(), EgyedFelosztas::Mod::Teljes);
        // The full 3 is proposed again, since switching modes starts from the line's whole
        // quantity.
        EXPECT_EQ(currentQ(d), D("3"));
        w.reject();
        return false;
    };
    s->TetelEgyediKarbantartasExecute();
}
