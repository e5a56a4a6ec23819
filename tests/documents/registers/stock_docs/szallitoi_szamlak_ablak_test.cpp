/*
 * Runs the supplier invoice window as a user would, through its actions, fields and buttons, and
 * compares what it shows with what is stored. Each script is queued with a zero timer and runs
 * inside the window's exec(), sets a flag or records results, and leaves through Kilepes, while
 * GiveUp ends a window whose script stopped. Invoices needed beforehand are saved through
 * SzallitoiSzamlak without the window. The second fixture adds helpers for the VAT lines, where
 * the header must always agree with the sum of its lines.
 */
#include <functional>

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "data/dm_connection.h"
#include "data/windows/master_editor.h"
#include "documents/registers/szallitoi_szamlak_form.h"
#include "masters/memo_editor_form.h"
#include "platform/decimal/decimal.h"
#include "platform/report/report.h"
#include "stock_docs_fixture.h"

using namespace stockdocs;
using namespace documents::registers;
using platform::Decimal;

namespace {

class SzallitoiSzamlakAblakTest : public StockDocsTest {
protected:
    // The base SetUp clears stock documents but not supplier invoices, so these are removed here;
    // otherwise invoices of an earlier test would show up in the window's list.
    void SetUp() override
    {
        StockDocsTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "DELETE FROM penzeszkoz_iktato; DELETE FROM szallitoi_szamlak_tetel; DELETE FROM szallitoi_szamlak;"));
    }
    // A saved cash invoice of partner 602, numbered `szam`, dated today.
    static void rogzitett(const QString& szam)
    {
        SzallitoiSzamlak r(dm());
        SzallitoiSzamla szamla;
        r.UjFejlec(szamla);
        szamla.bizonylatszam = szam;
        szamla.partner_kod = 602;
        szamla.kelte = szamla.telj_datum = szamla.fiz_hatarido = QDate::currentDate();
        szamla.fizetesmod_kod = 2;
        ASSERT_TRUE(r.Rogzites(szamla, true));
    }
};

TEST_F(SzallitoiSzamlakAblakTest, NewInvoiceTypedGrossStaysAndComesWithItsLineListedAlone)
{
    rogzitett(QStringLiteral("R-0"));

    TSzallitoi_szamlakForm w(dm());
    // Set near the end of the script. An ASSERT that fails in the lambda returns from the lambda
    // alone, so without the flag the test body would not know the script was cut short.
    bool kesz = false;
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        auto& q = w.editor().query();
        w.Ujtetel->trigger();
        ASSERT_EQ(q.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(q.fieldByName(QStringLiteral("deviza_nev")).asString(), QStringLiteral("HUF"));
        q.fieldByName(QStringLiteral("bizonylatszam")).setAsString(QStringLiteral("SZ-77"));
        q.fieldByName(QStringLiteral("partner_kod")).setAsInteger(601);
        EXPECT_EQ(q.fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Szállító Kft"));
        q.fieldByName(QStringLiteral("kelte")).setAsDate(QDate::currentDate());
        // the other two dates follow
        EXPECT_EQ(q.fieldByName(QStringLiteral("fiz_hatarido")).asDate(), QDate::currentDate());
        // The rate must be set before the gross, because the split is worked out when the gross
        // changes.
        q.fieldByName(QStringLiteral("afakulcs_kod")).setAsInteger(1);
        q.fieldByName(QStringLiteral("brutto_vegosszeg")).setAsDecimal(Decimal(1000));
        // 1000 × 27 / 127 = 212.6, rounded to 213, which leaves 787 net. Working back from that
        // net would give 787 × 0.27 = 212 and a gross of 999, so the check on 1000 shows that the
        // typed amount is not recalculated.
        EXPECT_EQ(q.fieldByName(QStringLiteral("afa_vegosszeg")).asDecimal(), Decimal(213));
        EXPECT_EQ(q.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal(), Decimal(787));
        EXPECT_EQ(q.fieldByName(QStringLiteral("brutto_vegosszeg")).asDecimal(), Decimal(1000));
        EXPECT_EQ(q.fieldByName(QStringLiteral("fizetendo")).asDecimal(), Decimal(1000));
        w.Rogzites->trigger();
        EXPECT_EQ(q.state(), platform::db::DatasetState::Browse);
        // R-0 is in the table as well, yet after the save the list holds just the new invoice.
        EXPECT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName(QStringLiteral("bizonylatszam")).asString(), QStringLiteral("SZ-77"));
        kesz = true;
        w.Kilepes->trigger();
    });
    w.exec();
    EXPECT_TRUE(kesz);
    const QString kod = ertek(QStringLiteral("SELECT kod FROM szallitoi_szamlak WHERE bizonylatszam = 'SZ-77'"));
    // The window was given no line; saving the header has to create one that carries the header's
    // own totals.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) || '|' || sum(netto_vegosszeg)::numeric(18,0) || '|' || "
                                   "sum(brutto_vegosszeg)::numeric(18,0) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                    {kod.toInt()}),
              QStringLiteral("1|787|1000"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT fizetendo_huf::numeric(18,0) FROM szallitoi_szamlak WHERE kod = $1"),
                    {kod.toInt()}),
              QStringLiteral("1000"));
}

// A double-click on the remark opens the larger memo editor under its
// heading; what it hands back is the remark, saved with the invoice.
TEST_F(SzallitoiSzamlakAblakTest, ADoubleClickOnTheRemarkEditsItInTheMemoEditor)
{
    rogzitett(QStringLiteral("M-1"));

    QStringList headings, given;
    // Takes the place of the modal editor: the lines go in and out through the reference, and true
    // means the user accepted them. The function refers to local variables, so the guard below has
    // to remove it before they are gone.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& heading) {
        headings << heading;
        given = lines;
        lines = QStringList{QStringLiteral("első sor"), QStringLiteral("második sor")};
        return true;
    });
    const auto reset = qScopeGuard([] { TMemo_editorForm::setRunner({}); });
    TSzallitoi_szamlakForm w(dm());
    bool kesz = false;
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        auto& q = w.editor().query();
        ASSERT_TRUE(q.locate(QStringLiteral("bizonylatszam"), QStringLiteral("M-1")));
        // The click goes to the viewport, because a QPlainTextEdit gets its mouse events there and
        // not on the widget itself.
        QTest::mouseDClick(w.DBMemo_megjegyzes->viewport(), Qt::LeftButton);
        EXPECT_EQ(q.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("első sor\nmásodik sor"));
        w.Rogzites->trigger();
        kesz = true;
        w.Kilepes->trigger();
    });
    w.exec();
    EXPECT_TRUE(kesz);
    EXPECT_EQ(headings, QStringList{QStringLiteral("Szállítói számla megjegyzés")});
    EXPECT_EQ(ertek(QStringLiteral("SELECT megjegyzes FROM szallitoi_szamlak WHERE bizonylatszam = 'M-1'")),
              QStringLiteral("első sor\nmásodik sor"));
}

TEST_F(SzallitoiSzamlakAblakTest, PrintGroupsByCurrencyOnlyWhenCurrenciesMix)
{
    SzallitoiSzamlak r(dm());
    // Saves a 100 net invoice in the given currency. It is called again while the window is open,
    // to add the second currency behind its back.
    const auto szamla = [&](const char* szam, const char* deviza) {
        SzallitoiSzamla sz;
        r.UjFejlec(sz);
        sz.bizonylatszam = QLatin1String(szam);
        sz.partner_kod = 601;
        sz.kelte = sz.telj_datum = sz.fiz_hatarido = QDate::currentDate();
        sz.fizetesmod_kod = 2;
        sz.deviza_nev = QLatin1String(deviza);
        sz.osszeg.netto = Decimal(100);
        SzsNettoValtozott(sz.osszeg, Decimal(27), false, sz.deviza_nev);
        ASSERT_TRUE(r.Rogzites(sz, true));
    };
    szamla("H-1", "HUF");
    TSzallitoi_szamlakForm w(dm());
    QList<bool> csoportok;
    QStringList sorrendek;
    // The current runner is kept by value and put back by the guard, which is declared after the
    // window and so runs before the window that the new runner refers to is destroyed.
    const auto regi = master::listReportRunner();
    master::setListReportRunner([&](const master::ListReportRequest& req) {
        // A report without this band counts as not grouped, the same as one whose band is
        // disabled.
        const platform::report::Band* f = req.report->band(QStringLiteral("QRBand_DevizaFooter"));
        csoportok << (f && f->enabled);
        // Index 20, counted from zero, is the line of the window's SQL that holds the sort order.
        // If lines are added to or taken from that query above it, this index and the one in the
        // last check must move too.
        sorrendek << w.editor().query().sql().lines().value(20);
    });
    const auto vissza = qScopeGuard([regi] { master::setListReportRunner(regi); });
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        w.Nyomtatas->trigger();
        szamla("E-1", "EUR");
        // The list has to be read again, or the second print would still see forint invoices only.
        w.Frissit->trigger();
        w.Nyomtatas->trigger();
        w.Kilepes->trigger();
    });
    w.exec();
    EXPECT_EQ(csoportok, (QList<bool>{false, true}));
    // Must stop the test on a wrong size, since at(1) below needs two entries.
    ASSERT_EQ(sorrendek.size(), 2);
    EXPECT_TRUE(sorrendek.at(1).contains(QStringLiteral("deviza_nev, "))) << sorrendek.at(1).toStdString();
    // the list's own order is back after the print
    EXPECT_FALSE(w.editor().query().sql().lines().value(20).contains(QStringLiteral("deviza_nev, ")));
}

} // namespace

namespace {

class SzallitoiSzamlakSorokTest : public SzallitoiSzamlakAblakTest {
protected:
    // A stored invoice of today: 1000 net at 27 %, with its one VAT line.
    SzallitoiSzamla szamla(const QString& szam)
    {
        SzallitoiSzamlak r(dm());
        SzallitoiSzamla sz;
        r.UjFejlec(sz);
        sz.bizonylatszam = szam;
        sz.partner_kod = 601;
        sz.kelte = sz.telj_datum = sz.fiz_hatarido = QDate::currentDate();
        sz.fizetesmod_kod = 2;
        sz.afakulcs_kod = 1;
        sz.osszeg.netto = Decimal(1000);
        SzsNettoValtozott(sz.osszeg, Decimal(27), false, sz.deviza_nev);
        EXPECT_TRUE(r.Rogzites(sz, true));
        return sz;
    }
    static void gepel(QLineEdit* e, const QString& szoveg)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, szoveg);
    }
    // Gives the lines in the order of their keys, separated by spaces, each as rate code, net, VAT
    // and gross: 800 net at 27 % reads 1/800/216/1016.
    static QString sorok(int kod)
    {
        return ertek(QStringLiteral("SELECT string_agg(concat_ws('/', afakulcs_kod, netto_vegosszeg::numeric(18,0), "
                                    "afa_vegosszeg::numeric(18,0), brutto_vegosszeg::numeric(18,0)), ' ' ORDER BY kod) "
                                    "FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                     {kod});
    }
    // Shows the window, runs `lepesek` in it (active, so that leaving an
    // edit finishes it as it does on screen) and leaves it; a script that
    // stopped half-way fails.
    static void ablakban(TSzallitoi_szamlakForm& w, const std::function<void()>& lepesek)
    {
        bool kesz = false;
        GiveUp giveUp(w);
        QTimer::singleShot(0, [&] {
            QApplication::setActiveWindow(&w);
            lepesek();
            kesz = true;
            w.Kilepes->trigger();
        });
        w.exec();
        EXPECT_TRUE(kesz);
    }
    // Gives remark, net, VAT, gross, payable and payable in forints. concat_ws skips nulls, so a
    // result that starts with | means an empty remark, while a null one would leave the bar out.
    // The name hides the fixture's fej(const Fej&) within this class.
    static QString fej(int kod)
    {
        return ertek(QStringLiteral("SELECT concat_ws('|', megjegyzes, netto_vegosszeg::numeric(18,0), "
                                    "afa_vegosszeg::numeric(18,0), brutto_vegosszeg::numeric(18,0), "
                                    "fizetendo::numeric(18,0), fizetendo_huf::numeric(18,0)) FROM szallitoi_szamlak "
                                    "WHERE kod = $1"),
                     {kod});
    }
};

TEST_F(SzallitoiSzamlakSorokTest, TheLineButtonsSplitAnInvoiceAcrossTwoRates)
{
    const SzallitoiSzamla sz = szamla(QStringLiteral("SPLIT-1"));
    TSzallitoi_szamlakForm w(dm());
    ablakban(w, [&] {
        auto& q = w.editor().query();
        ASSERT_EQ(q.fieldByName(QStringLiteral("kod")).asInteger(), sz.kod);
        // With a single line the header totals can still be typed; this is the state that changes
        // once a second line exists.
        EXPECT_TRUE(w.DBEdit_netto->isEnabled());
        // the one line is in the editor: 800 of it stays at 27 %
        EXPECT_FALSE(w.Button_tetel_rogzites->isEnabled());
        // 800 × 0.27 = 216, so the line becomes 1016 gross. The save button wakes up only through
        // this change.
        gepel(w.DBEdit_tetel_netto, QStringLiteral("800"));
        EXPECT_TRUE(w.Button_tetel_rogzites->isEnabled());
        QTest::mouseClick(w.Button_tetel_rogzites, Qt::LeftButton);
        EXPECT_EQ(sorok(sz.kod), QStringLiteral("1/800/216/1016"));
        // a new line at 5 % for the rest
        QTest::mouseClick(w.Button_tetel_uj, Qt::LeftButton);
        EXPECT_EQ(w.DBLookup_tetel_afakulcs->currentText(), QStringLiteral("27%"));
        w.DBLookup_tetel_afakulcs->setFocus();
        // A new line starts at 27 %, and 5 % is two steps further down the list. The steps depend
        // on the order of the rates, which is why the text is checked before going on.
        QTest::keyClick(w.DBLookup_tetel_afakulcs, Qt::Key_Down);
        QTest::keyClick(w.DBLookup_tetel_afakulcs, Qt::Key_Down);
        EXPECT_EQ(w.DBLookup_tetel_afakulcs->currentText(), QStringLiteral("5%"));
        gepel(w.DBEdit_tetel_netto, QStringLiteral("200"));
        QTest::mouseClick(w.Button_tetel_rogzites, Qt::LeftButton);
        EXPECT_EQ(sorok(sz.kod), QStringLiteral("1/800/216/1016 3/200/10/210"));
        // the header shows the lines' totals and no longer takes typed ones
        EXPECT_EQ(q.fieldByName(QStringLiteral("brutto_vegosszeg")).asDecimal(), Decimal(1226));
        EXPECT_FALSE(w.DBEdit_netto->isEnabled());
        EXPECT_FALSE(w.DBLookup_afakulcs->isVisible());

        // a line whose gross is not its net and VAT stays as typed, unwritten
        QTest::mouseClick(w.Button_tetel_uj, Qt::LeftButton);
        gepel(w.DBEdit_tetel_netto, QStringLiteral("100"));
        // 100 net at 27 % makes 127, so a typed gross of 200 contradicts the line. The box must
        // name all three figures, and the stored lines must stay at two.
        gepel(w.DBEdit_tetel_brutto, QStringLiteral("200"));
        m_boxes.expect({QStringLiteral("Az áfa bontás sorának bruttó összege (200) nem egyezik a nettó (100) és az áfa (27) "
                                       "összegével!"),
                        platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Tétel felviteli hiba")});
        QTest::mouseClick(w.Button_tetel_rogzites, Qt::LeftButton);
        EXPECT_EQ(sorok(sz.kod), QStringLiteral("1/800/216/1016 3/200/10/210"));
        EXPECT_EQ(w.DBEdit_tetel_brutto->text(), QStringLiteral("200"));
        // Drops the refused line, so that the window is not left with an unsaved one.
        QTest::mouseClick(w.Button_tetel_visszavonas, Qt::LeftButton);
    });
    // The refused line left no trace: net 800 + 200, VAT 216 + 10, and the payable amounts follow
    // the gross.
    EXPECT_EQ(fej(sz.kod), QStringLiteral("|1000|226|1226|1226|1226"));
}

TEST_F(SzallitoiSzamlakSorokTest, AHeaderWhoseTotalsAreNotItsLinesIsRefusedWithNothingWritten)
{
    const SzallitoiSzamla sz = szamla(QStringLiteral("SPLIT-2"));
    SzallitoiSzamlak r(dm());
    // A line key of 0 adds a new line, here with rate code 3. The header is brought up to the new
    // sum at the same time, so the window opens with 1200 net.
    r.TetelRogzites(sz.kod, 0, 3, SzsOsszegek{Decimal(200), Decimal(10), Decimal(210), {}});
    TSzallitoi_szamlakForm w(dm());
    ablakban(w, [&] {
        auto& q = w.editor().query();
        ASSERT_EQ(q.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal(), Decimal(1200));
        // The user edits the remark; meanwhile another workstation splits
        // the invoice further.
        w.DBMemo_megjegyzes->setFocus();
        QTest::keyClicks(w.DBMemo_megjegyzes, QStringLiteral("rendben"));
        // The stored lines now add up to 1300 net, 285 VAT and 1585 gross, while the window still
        // holds the 1200 it read earlier. Saving that header would break the match with the lines.
        r.TetelRogzites(sz.kod, 0, 3, SzsOsszegek{Decimal(100), Decimal(5), Decimal(105), {}});
        m_boxes.expect({QStringLiteral("A számla végösszegei nem egyeznek az áfa bontás sorainak összegével!"),
                        platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains,
                        QStringLiteral("Tétel felviteli hiba")});
        w.Rogzites->trigger();
        // The refused save must leave the edit open, so that the user's text is not lost.
        EXPECT_NE(q.state(), platform::db::DatasetState::Browse);
        // The stored header has the other workstation's totals and still no remark, so nothing of
        // the refused save was written.
        EXPECT_EQ(fej(sz.kod), QStringLiteral("|1300|285|1585|1585|1585"));
        // Given up and read again, the header carries the lines' totals and
        // saves.
        w.Visszavonas->trigger();
        w.Frissit->trigger();
        w.DBMemo_megjegyzes->setFocus();
        QTest::keyClicks(w.DBMemo_megjegyzes, QStringLiteral("rendben"));
        w.Rogzites->trigger();
        EXPECT_EQ(q.state(), platform::db::DatasetState::Browse);
    });
    EXPECT_EQ(fej(sz.kod), QStringLiteral("rendben|1300|285|1585|1585|1585"));
    // Saving the header adds, merges or rewrites no line: the three stand as they were entered,
    // the two at 5 % still apart.
    EXPECT_EQ(sorok(sz.kod), QStringLiteral("1/1000/270/1270 3/200/10/210 3/100/5/105"));
}

} // namespace
