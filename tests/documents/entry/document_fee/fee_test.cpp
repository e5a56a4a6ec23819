/*
 * Checks how product fee rows follow from document lines and how the fee dialog changes them. A
 * line is posted to the lines table, TermekdijAktualizalas then builds or recounts its fee rows,
 * and those point back to the line through rm_kod. The fee quantity is the line's weight or its
 * piece count, depending on the unit of the rate, and the amount is that quantity times the rate.
 * The dialog tests plug a function into termekdijDialogus, which TermekdijAdatlapExecute runs on
 * the dialog's own copy of the rows; only OK brings that copy back.
 */
#include <memory>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/window/raktarmozgas_termekdij_form.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using documents::entry::DocumentSession;
using platform::Decimal;

namespace {

// For literals that are valid decimals: the parse result is dereferenced without a check. Going
// through text keeps values such as 0.08 exact, which a double would not.
Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Items: 200 weighs 0.25 kg and pays 57 Ft per kg, 201 pays 12 Ft per piece,
// 202 has no product fee.
class ProductFee : public testsupport::FirmSuiteTest {
protected:
    // Runs once per suite, not per test. ProductFeeDialog inherits it and is a suite of its own,
    // so it opens the database again for itself.
    static void SetUpTestSuite()
    {
        // Weights and rates here are the source of the numbers expected below. Keys 71 and 72 of
        // the fee data come back as kod in the rows built from them, and item 202 has no entry
        // there, so it gets no row. Price and stock rows that already exist are kept.
        openDatabase("document_fee", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   min_ert_egyseg, egy_egyseg_sulya)
  VALUES (200, 'Doboz', 1, 1, 1, 1, 2, 0, 0.25), (201, 'Flakon', 1, 1, 1, 1, 2, 0, 0.25),
         (202, 'Csavar', 1, 1, 1, 1, 2, 0, 0.01);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (200, 1, 100, 127, 1), (201, 1, 100, 127, 1), (202, 1, 100, 127, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO NOTHING;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (200, 1, 100, 0, 100), (201, 1, 100, 0, 100), (202, 1, 100, 0, 100)
  ON CONFLICT (tetel_kod, raktar_kod) DO NOTHING;
INSERT INTO tetel_termekdij (kod, tetel_kod, termek_kod_kategoria, termekdij_kod, dijtetel_egysege, termekdij_dijtetele)
  VALUES (71, 200, 'Kt', 'KT1511', 'kg', 57), (72, 201, 'Csk', 'CS4819', 'db', 12);
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The settings are written before the session is constructed, so it can't start from older
        // values.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, minusz_keszlet = 0"));
        m_s = std::make_unique<DocumentSession>(dm());
        // There is no window in these tests, so the steps of its opening are called by hand in
        // their order: the kind, the showing, then the deferred preparation that a timer would
        // start.
        m_s->pressTypeButton(5);
        m_s->FormShow();
        m_s->Timer5Timer();
        // Only the first element spells out std::pair. The list's element type is deduced from it,
        // and the braced ones after it are converted to that type.
        for (auto [field, v] : {std::pair{"partner_kod", 504}, {"mozgasnem_kod", 6}, {"forras_raktar_kod", 1},
                                {"fizetesmod_kod", 1}}) {
            m_s->headerEdit();
            m_s->model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
        }
        m_s->model().FejMemoryTable.post();
    }

    void TearDown() override
    {
        // A box that a test expected but never saw counts as a failure.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    DocumentSession& s() { return *m_s; }

    // Refers to the current line, so its meaning changes when the table moves. Tests call goToLine
    // first when another line may be current.
    platform::db::Field& line(const char* f) { return s().model().MemoryTable.fieldByName(QString::fromLatin1(f)); }

    // A line of `tetel` posted, then its fee rows refreshed as the line post does; its key.
    int addLine(int tetel, const char* mennyiseg)
    {
        // The order matters: the code goes in first, GetTetelData fills the line from the item,
        // and only then is the quantity set and the line posted. The fee rows are computed from
        // the posted line. The key is read last, so the refresh has to leave the table on this
        // line.
        s().model().MemoryTable.append();
        line("tetel_kod").setValue(tetel);
        QString progress;
        s().lines().GetTetelData(tetel, progress);
        EXPECT_TRUE(progress.isEmpty());
        line("mennyiseg").setAsDecimal(D(mennyiseg));
        s().model().MemoryTable.post();
        s().TermekdijAktualizalas();
        return int(line("kod").asInteger());
    }

    // A copy of one fee row's values, which stays valid after the table has moved on or the row is
    // changed.
    struct Row {
        int kod;
        QString kategoria, dijkod, egyseg;
        Decimal mennyiseg, dijtetel, osszeg;
    };
    // The fee rows of line `rmKod`, in table order.
    QList<Row> rows(int rmKod)
    {
        // Walks the whole fee table and keeps the rows whose rm_kod matches. It leaves that table
        // at its end, but does not touch the current line of the document.
        QList<Row> out;
        auto& t = s().model().TermekdijMemoryTable;
        for (t.first(); !t.eof(); t.next()) {
            auto f = [&](const char* n) -> platform::db::Field& { return t.fieldByName(QString::fromLatin1(n)); };
            if (f("rm_kod").asInteger() != rmKod) continue;
            out.append({int(f("kod").asInteger()), f("termek_kod_kategoria").asString(), f("termekdij_kod").asString(),
                        f("dijtetel_egysege").asString(), f("mennyiseg").asDecimal(), f("termekdij_dijtetele").asDecimal(),
                        f("termekdij_osszege").asDecimal()});
        }
        return out;
    }
    bool goToLine(int kod) { return s().model().MemoryTable.locate(QStringLiteral("kod"), kod); }

    std::unique_ptr<DocumentSession> m_s;
};

TEST_F(ProductFee, RowsFromTheItemsFeeData)
{
    struct Case {
        const char* what;
        int tetel;
        const char* mennyiseg;
        int rowCount;
        Row expected;
        int aktiv;
    };
    // By weight: 8 pieces × 0.25 kg = 2 kg, and 2 × 57 = 114 Ft. By piece: the weight plays no
    // part, so 8 × 12 = 96 Ft. The last case expects no row, so its Row stays empty and is not
    // compared.
    const QList<Case> cases = {
        {"57 Ft per kg, 0.25 kg, 8 pieces", 200, "8", 1, {71, "Kt", "KT1511", "kg", D("2"), D("57"), D("114")}, 1},
        {"12 Ft per piece", 201, "8", 1, {72, "Csk", "CS4819", "db", D("8"), D("12"), D("96")}, 1},
        {"no product fee", 202, "8", 0, {}, 0},
    };
    // The cases share one document, so its lines add up from case to case. Filtering by the new
    // line's key keeps the earlier rows out of the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int kod = addLine(c.tetel, c.mennyiseg);
        const QList<Row> r = rows(kod);
        ASSERT_EQ(r.size(), c.rowCount);
        if (c.rowCount) {
            EXPECT_EQ(r[0].kod, c.expected.kod);
            EXPECT_EQ(r[0].kategoria, c.expected.kategoria);
            EXPECT_EQ(r[0].dijkod, c.expected.dijkod);
            EXPECT_EQ(r[0].egyseg, c.expected.egyseg);
            EXPECT_EQ(r[0].mennyiseg, c.expected.mennyiseg);
            EXPECT_EQ(r[0].dijtetel, c.expected.dijtetel);
            EXPECT_EQ(r[0].osszeg, c.expected.osszeg);
        }
        ASSERT_TRUE(goToLine(kod));
        EXPECT_EQ(line("termekdij_aktiv").asInteger(), c.aktiv);
    }
}

TEST_F(ProductFee, NewQuantityRecountsTheRowsAgainAndAgain)
{
    const int kod = addLine(200, "8");
    ASSERT_TRUE(goToLine(kod));
    s().model().MemoryTable.edit();
    // Half the quantity: 4 × 0.25 = 1 kg, so 57 Ft instead of 114.
    line("mennyiseg").setAsDecimal(D("4"));
    s().model().MemoryTable.post();
    s().TermekdijAktualizalas();
    // The second call must find the row it already made and recount it, neither adding another nor
    // counting on from the last result.
    s().TermekdijAktualizalas();
    const QList<Row> r = rows(kod);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mennyiseg, D("1"));
    EXPECT_EQ(r[0].osszeg, D("57"));
}

TEST_F(ProductFee, TwoLinesOfOneItemEachHaveTheirRows)
{
    // Both lines get a row from the same fee entry, so kod is the same in each and only rm_kod
    // tells them apart. A search by item would mix 114 Ft with 57 Ft.
    const int first = addLine(200, "8");
    const int second = addLine(200, "4");
    ASSERT_NE(first, second);
    const QList<Row> a = rows(first);
    const QList<Row> b = rows(second);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a[0].osszeg, D("114"));
    EXPECT_EQ(b[0].mennyiseg, D("1"));
    EXPECT_EQ(b[0].osszeg, D("57"));
    // Counted without the filter, so a stray row tied to neither line would show here.
    EXPECT_EQ(s().model().TermekdijMemoryTable.recordCount(), 2);
    for (int kod : {first, second}) {
        ASSERT_TRUE(goToLine(kod));
        EXPECT_EQ(line("termekdij_aktiv").asInteger(), 1);
    }
}

// Adds nothing to the fixture, but gives the dialog tests a suite name of their own.
class ProductFeeDialog : public ProductFee {};

TEST_F(ProductFeeDialog, OkCopiesTheRowsAndTheTakeOverBack)
{
    // A line of another item with one fee row, there to show that OK replaces only the rows of the
    // line being edited.
    const int other = addLine(201, "3");
    const int kod = addLine(202, "8");
    // The dialog works on the current line, so it is selected explicitly before the call.
    ASSERT_TRUE(goToLine(kod));
    QString leiras;
    // Called while TermekdijAdatlapExecute runs, so capturing locals by reference is fine as long
    // as the call stays in this scope. The cast is unchecked and relies on the hook being given
    // this dialog type. A failing ASSERT inside leaves only the lambda.
    s().termekdijDialogus = [&](QWidget& w) {
        auto& d = static_cast<Traktarmozgas_termekdijForm&>(w);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Copied out because the text is compared after the dialog is finished.
        leiras = d.Edit_bizonylat_sor->text();
        EXPECT_EQ(d.TermekdijMemoryTable.recordCount(), 0);
        EXPECT_EQ(d.DBComboBox_atvallalas->currentText(), QStringLiteral("-"));
        // A row by hand: quantity 1 to start with, then 3 kg at 19 Ft.
        d.Ujsor->trigger();
        EXPECT_EQ(d.TermekdijMemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), D("1"));
        auto& t = d.TermekdijMemoryTable;
        t.fieldByName(QStringLiteral("termek_kod_kategoria")).setValue(QStringLiteral("Kt"));
        t.fieldByName(QStringLiteral("termekdij_kod")).setValue(QStringLiteral("KT7000"));
        t.fieldByName(QStringLiteral("dijtetel_egysege")).setValue(QStringLiteral("kg"));
        t.fieldByName(QStringLiteral("termekdij_dijtetele")).setAsDecimal(D("19"));
        t.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(D("3"));
        // The amount follows the typed values before the row is posted: 3 × 19 = 57.
        EXPECT_EQ(t.fieldByName(QStringLiteral("termekdij_osszege")).asDecimal(), D("57"));
        // The buyer takes the fee over ("01").
        d.DBComboBox_atvallalas->setFocus();
        // One step down from "-" selects the first real entry, which is stored on the line as 01.
        QTest::keyClick(d.DBComboBox_atvallalas, Qt::Key_Down);
        // F10 stands for OK here: it closes the dialog and lets the copy be taken back.
        QTest::keyClick(&d, Qt::Key_F10);
        EXPECT_FALSE(d.isVisible());
    };
    s().TermekdijAdatlapExecute();
    ASSERT_TRUE(goToLine(kod));
    EXPECT_TRUE(line("Nev_teljes").asString().startsWith(QStringLiteral("Csavar")));
    EXPECT_EQ(leiras, line("Nev_teljes").asString() + QStringLiteral(" (mennyiség: 8)"));
    const QList<Row> r = rows(kod);
    ASSERT_EQ(r.size(), 1);
    // A row added by hand has no entry in the item's fee data behind it, so its kod is 0 and not a
    // key like 71.
    EXPECT_EQ(r[0].kod, 0);
    EXPECT_EQ(r[0].dijkod, QStringLiteral("KT7000"));
    ASSERT_EQ(rows(other).size(), 1); // another line's rows stay
    ASSERT_TRUE(goToLine(kod));
    EXPECT_EQ(line("atvallalas_kod").asString(), QStringLiteral("01"));
    // The line's post after OK finds it fee-liable and recounts the hand row
    // from the line: 8 × 0.01 kg at 19 Ft.
    EXPECT_EQ(line("termekdij_aktiv").asInteger(), 1);
    // The 3 kg typed in the dialog do not survive: 0.08 kg × 19 Ft gives 1.52 Ft in place of 57.
    EXPECT_EQ(r[0].mennyiseg, D("0.08"));
    EXPECT_EQ(r[0].osszeg, D("1.52"));
}

TEST_F(ProductFeeDialog, LeavingWithoutOkChangesNothingAndBadCodesAreRefusedSilently)
{
    const int kod = addLine(200, "8");
    ASSERT_TRUE(goToLine(kod));
    s().termekdijDialogus = [&](QWidget& w) {
        auto& d = static_cast<Traktarmozgas_termekdijForm&>(w);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The line already has a fee row, so the dialog opens with a copy of it, unlike the empty
        // start for item 202.
        ASSERT_EQ(d.TermekdijMemoryTable.recordCount(), 1);
        EXPECT_EQ(d.DBEdit_termekdij_kod->text(), QStringLiteral("KT1511"));
        auto& kodMezo = d.TermekdijMemoryTable.fieldByName(QStringLiteral("termekdij_kod"));
        // Just outside both ends of the accepted length: 1 character is too short and 21 too long.
        // Each must put the old code back in both the field and the editor.
        for (const QString& rossz : {QStringLiteral("K"), QString(21, u'K')}) {
            d.DBEdit_termekdij_kod->selectAll();
            QTest::keyClicks(d.DBEdit_termekdij_kod, rossz);
            QTest::keyClick(d.DBEdit_termekdij_kod, Qt::Key_Return);
            EXPECT_EQ(kodMezo.asString(), QStringLiteral("KT1511")) << rossz.toStdString();
            EXPECT_EQ(d.DBEdit_termekdij_kod->text(), QStringLiteral("KT1511"));
        }
        // The longest code accepted, one character under the refused one.
        const QString husz(20, u'K');
        d.DBEdit_termekdij_kod->selectAll();
        QTest::keyClicks(d.DBEdit_termekdij_kod, husz);
        QTest::keyClick(d.DBEdit_termekdij_kod, Qt::Key_Return);
        EXPECT_EQ(kodMezo.asString(), husz);
        // Together with the new code this leaves two changes in the dialog's copy, both of which
        // have to be lost on leaving.
        d.TetelTorles->trigger();
        d.Kilepes->trigger();
    };
    s().TermekdijAdatlapExecute();
    // No box at all may have been shown, neither for the refused codes nor for the changes dropped
    // on leaving.
    EXPECT_TRUE(m_boxes.shown().empty());
    const QList<Row> r = rows(kod);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].dijkod, QStringLiteral("KT1511"));
    EXPECT_EQ(r[0].osszeg, D("114"));
    EXPECT_TRUE(line("atvallalas_kod").asString().isEmpty());
}

} // namespace
