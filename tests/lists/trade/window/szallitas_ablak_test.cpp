// The shipping organiser window driven by keys and clicks: the filters
// mark the list stale and Enter lists, a number search takes its year, a
// title click sorts and a computed column does not, the previews go out
// as main or stock-movement documents, the printed list groups by currency
// and gives the grid its order back, and a user bound to a warehouse keeps
// it when the filters are cleared.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>

#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/rules/master_editor.h"
#include "lists/trade/window/kod_valaszto.h"
#include "lists/trade/window/szallitas_szervezo_form.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"
#include "support/recorded_prints.h"

namespace {

using namespace lists;
using IniFunct::PrintKind;
using IniFunct::PrintRole;

// Seeds four documents, then drives the shipping organiser window with synthetic key and mouse
// events and reads the outcome back from the grid. marcius() brings the window to a common
// starting state, a fresh listing of March 2021, and sorok() returns the document numbers as the
// grid shows them. A picker and the list report runner are replaced for the whole program while a
// test uses them, so TearDown and a scope guard take them out again.
class SzallitasAblakTest : public testsupport::FirmTest {
protected:
    SzallitasAblakTest() : FirmTest("lists_trade_szallitas_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró')");
        // The upsert gives codes 1 and 2 these names even where the rows exist already, since the
        // tests look for the text Posta.
        exec("INSERT INTO szallitasmod (kod, lang_0000040e) VALUES (1, 'Futár'), (2, 'Posta') ON CONFLICT (kod) DO UPDATE "
             "SET lang_0000040e = excluded.lang_0000040e");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (12, 'Bolt', 1, 1)");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Alfa Kft')");
        // Each document has its part: 1 has a remark and a stock-movement number, 2 has a number
        // that also contains the digits 12, 3 must stay out of the list, and 4 brings a second
        // currency and a lower-case remark. Changing one shifts the expected lists in several
        // tests.
        fej(1, "SZ2021/0000012", "2021-03-01", 1, "HUF", "Hívjon előtte", 1000, "R2021/0000001");
        fej(2, "SZ2021/0000120", "2021-03-02", 2, "HUF", "", 2000, "");
        fej(3, "SZ2021/0000013", "2021-03-03", 0, "HUF", "", 4000, ""); // no shipping method
        fej(4, "SZ2021/0000014", "2021-03-04", 1, "EUR", "hívjon", 500, "");
    }
    void TearDown() override
    {
        // The picker registry is not part of the fixture, so a fixed picker left in it would
        // answer in later tests too.
        app::services().pickers.erase(pick::SzallitasmodPicker::key());
        FirmTest::TearDown();
    }
    // Inserts one document head for partner 100. The one date fills both kelte and datum, and the
    // one amount fills both the total and its HUF column, so an EUR document carries the same
    // figure in both. Only the remark is read as UTF-8, because it may hold accented letters.
    void fej(int kod, const char* szam, const char* kelte, int szallitasmod, const char* deviza, const char* megj, int brutto,
             const char* rm)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, datum, partner_kod, "
                            "szallitasmod_kod, deviza_nev, megjegyzes, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, "
                            "raktar_mozgas_bizonylat, c_userid) VALUES ($1, 5, $2, $3::date, $3::date, 100, $4, $5, $6, $7, $7, "
                            "$8, 'teszt')"),
             {kod, QString::fromLatin1(szam), QString::fromLatin1(kelte), szallitasmod, QString::fromLatin1(deviza),
              QString::fromUtf8(megj), brutto, QString::fromLatin1(rm)});
    }
    // The document numbers in the grid's order.
    static QStringList sorok(Tszallitas_szervezo_Form& f)
    {
        // The column is found by its title, so a change in the column order does not disturb the
        // tests. The values come from the grid's model, which makes the result the order the user
        // sees.
        QStringList out;
        QAbstractItemModel* m = f.DBGridMAIN->model();
        int oszlop = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Bizonylatszám")) oszlop = c;
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, oszlop).data().toString();
        return out;
    }
    // Returns -1 when no column has the title; cimKattintas() checks for that before it works out
    // a position.
    static int oszlopa(Tszallitas_szervezo_Form& f, const QString& cim)
    {
        QAbstractItemModel* m = f.DBGridMAIN->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == cim) return c;
        return -1;
    }
    static void cimKattintas(Tszallitas_szervezo_Form& f, const QString& cim)
    {
        QHeaderView* h = f.DBGridMAIN->horizontalHeader();
        const int c = oszlopa(f, cim);
        // A fatal check leaves only this helper, not the test that called it, so the caller goes
        // on with the order unchanged.
        ASSERT_GE(c, 0) << cim.toStdString();
        // The middle of the title, in viewport coordinates: a section at 100 that is 80 wide is
        // clicked at x = 140. Staying off the edges matters because a press there would take hold
        // of the resize handle.
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    // Shows the window on the documents of March 2021.
    static void marcius(Tszallitas_szervezo_Form& f)
    {
        f.show();
        f.DateTimePicker1->setDate(QDate(2021, 3, 1));
        f.DateTimePicker2->setDate(QDate(2021, 3, 31));
        // Changing a date does not list anything by itself. It only marks the list stale and
        // switches the button's picture from 7 to 22, and Enter in the field runs the query and
        // switches it back.
        EXPECT_TRUE(f.Elavult());
        EXPECT_EQ(f.Frissit->property("ImageIndex").toInt(), 22);
        f.DateTimePicker2->setFocus();
        QTest::keyClick(f.DateTimePicker2, Qt::Key_Return);
        EXPECT_FALSE(f.Elavult());
        EXPECT_EQ(f.Frissit->property("ImageIndex").toInt(), 7);
    }
};

// The steps build on one another: each starts from the filters and the order the one before left,
// so a step cannot be moved or dropped alone.
TEST_F(SzallitasAblakTest, FiltersByKeysAndSortsByTitleClicks)
{
    Tszallitas_szervezo_Form f(dm());
    marcius(f);
    // Descending document numbers; no document without a shipping method.
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000120", "SZ2021/0000014", "SZ2021/0000012"}));
    // The remark: contained, any case.
    f.Edit_megjegyzes->setFocus();
    QTest::keyClicks(f.Edit_megjegyzes, QStringLiteral("HÍVJON"));
    EXPECT_TRUE(f.Elavult());
    QTest::keyClick(f.Edit_megjegyzes, Qt::Key_Return);
    // Documents 1 and 4 match, one written with a capital and one without; 2 has an empty remark.
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000014", "SZ2021/0000012"}));
    // Nothing is listed here. The emptied remark takes effect at the next Enter, together with the
    // shipping method.
    f.Edit_megjegyzes->clear();
    // The shipping method by its picker (F2), cleared by Delete.
    app::services().picker<pick::SzallitasmodPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("2"));
    f.Edit_szallitasmod->setFocus();
    // F2 asks the registered picker, which answers with code 2, and the field then shows that
    // method's name instead of the code.
    QTest::keyClick(f.Edit_szallitasmod, Qt::Key_F2);
    EXPECT_EQ(f.Edit_szallitasmod->text(), QStringLiteral("Posta"));
    QTest::keyClick(f.Edit_szallitasmod, Qt::Key_Return);
    EXPECT_EQ(sorok(f), QStringList{"SZ2021/0000120"});
    QTest::keyClick(f.Edit_szallitasmod, Qt::Key_Delete);
    // Both the code and the text must go: a code left behind would still filter although the field
    // looks empty.
    EXPECT_EQ(f.SzallitasmodKod, 0);
    EXPECT_TRUE(f.Edit_szallitasmod->text().isEmpty());
    // Number 12 with no prefix in 2021: the whole year, the period shown.
    f.SpinEdit_ev->setValue(2021);
    f.Edit_bizonylatszam->setFocus();
    QTest::keyClicks(f.Edit_bizonylatszam, QStringLiteral("12"));
    QTest::keyClick(f.Edit_bizonylatszam, Qt::Key_Return);
    // The digits are compared as a whole number, so 12 finds 0000012 but not 0000120, which a
    // search for contained text would bring as well.
    EXPECT_EQ(sorok(f), QStringList{"SZ2021/0000012"});
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(2021, 1, 1));
    EXPECT_EQ(f.DateTimePicker2->date(), QDate(2021, 12, 31));
    f.Edit_bizonylatszam->clear();
    QTest::keyClick(f.Edit_bizonylatszam, Qt::Key_Return);
    // The period stays the whole of 2021 after the number is cleared, and the three documents with
    // a shipping method all fall in it.
    EXPECT_EQ(sorok(f).size(), 3);

    // A title click sorts by its column; the second click turns the order.
    cimKattintas(f, QStringLiteral("Biz. kelte"));
    // The first click puts the latest date first: 4, 2 and 1 March.
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000014", "SZ2021/0000120", "SZ2021/0000012"}));
    EXPECT_EQ(f.DBGridMAIN->horizontalHeader()->sortIndicatorSection(), oszlopa(f, QStringLiteral("Biz. kelte")));
    cimKattintas(f, QStringLiteral("Biz. kelte"));
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000012", "SZ2021/0000120", "SZ2021/0000014"}));
    EXPECT_EQ(f.DBGridMAIN->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // A computed column has nothing to sort by: the order stays.
    cimKattintas(f, QStringLiteral("Sztornó info"));
    // This is compared with the ascending order left by the second click, which differs from the
    // order at opening, so a silent reset would show up.
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000012", "SZ2021/0000120", "SZ2021/0000014"}));
    // Showing again starts from descending document numbers.
    f.reject();
    f.show();
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000120", "SZ2021/0000014", "SZ2021/0000012"}));
}

TEST_F(SzallitasAblakTest, PreviewsGoOutAsMainAndStockMovementDocuments)
{
    // Collects the print requests the window sends, so the test can compare them one by one.
    testsupport::RecordedPrints nyomtatasok(dm());
    Tszallitas_szervezo_Form f(dm());
    marcius(f);
    // The row without a stock-movement number offers only the main document.
    f.DBGridMAIN->setFocus();
    const QModelIndex elso = f.DBGridMAIN->model()->index(0, 0);
    QTest::mouseClick(f.DBGridMAIN->viewport(), Qt::LeftButton, {}, f.DBGridMAIN->visualRect(elso).center());
    // Row 0 is document 2. The double click itself asks for a preview of the main document, which
    // becomes the first recorded request.
    QTest::mouseDClick(f.DBGridMAIN->viewport(), Qt::LeftButton, {}, f.DBGridMAIN->visualRect(elso).center());
    EXPECT_FALSE(f.Raktarbizonylat->isEnabled());
    // The row with one offers both.
    const QModelIndex utolso = f.DBGridMAIN->model()->index(2, 0);
    QTest::mouseClick(f.DBGridMAIN->viewport(), Qt::LeftButton, {}, f.DBGridMAIN->visualRect(utolso).center());
    EXPECT_TRUE(f.Raktarbizonylat->isEnabled());
    f.Raktarbizonylat->trigger();
    f.Fobizonylat->trigger();
    // Fatal, because the lines below index the list: one request from the double click and one
    // from each of the two actions, in that order.
    ASSERT_EQ(nyomtatasok.requests().size(), 3);
    EXPECT_EQ(nyomtatasok.requests()[0], (IniFunct::PrintRequest{.kod = 2, .kind = PrintKind::Preview, .role = PrintRole::Document}));
    EXPECT_EQ(nyomtatasok.requests()[1],
              (IniFunct::PrintRequest{.kod = 1, .kind = PrintKind::Preview, .role = PrintRole::StockMovement}));
    EXPECT_EQ(nyomtatasok.requests()[2], (IniFunct::PrintRequest{.kod = 1, .kind = PrintKind::Preview, .role = PrintRole::Document}));
}

// The order of the locals matters here: the runner keeps references to the three declared first,
// and the guard, declared after them, is destroyed before them.
TEST_F(SzallitasAblakTest, TheListGroupsByCurrencyAndGivesTheGridItsOrderBack)
{
    Tszallitas_szervezo_Form f(dm());
    marcius(f);
    QHash<QString, bool> savok;
    int szam = 0;
    QStringList reszosszegek;
    const auto regi = master::listReportRunner();
    // Puts the earlier runner back on every way out, including a failed fatal check.
    const auto vissza = qScopeGuard([regi] { master::setListReportRunner(regi); });
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        szam = r.reportNumber;
        for (const char* b : {"QRGroup_deviza", "QRBand_deviza_lab"})
            savok[QLatin1String(b)] = r.report->band(QLatin1String(b))->enabled;
        // The layout is made inside the runner, while the request's report is at hand; only the
        // flags and texts copied out are used afterwards.
        const platform::report::Document doc = r.report->layout();
        for (const auto& p : doc.pages)
            for (const auto& it : p.items)
                if (it.control == QLatin1String("QRExpr_GF6")) reszosszegek << it.text;
    });
    // The current row and the grid's order stay what they were.
    const QModelIndex masodik = f.DBGridMAIN->model()->index(1, 0);
    // Makes document 4 the current row, one that is neither first nor last, so a cursor merely
    // sent to either end would be noticed.
    QTest::mouseClick(f.DBGridMAIN->viewport(), Qt::LeftButton, {}, f.DBGridMAIN->visualRect(masodik).center());
    f.Listazas->trigger();
    EXPECT_EQ(szam, 90);
    EXPECT_TRUE(savok.value(QStringLiteral("QRGroup_deviza")));
    EXPECT_TRUE(savok.value(QStringLiteral("QRBand_deviza_lab")));
    // One subtotal for each currency: HUF with documents 1 and 2, and EUR with document 4.
    EXPECT_EQ(reszosszegek.size(), 2) << reszosszegek.join(u'|').toStdString();
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000120", "SZ2021/0000014", "SZ2021/0000012"}));
    EXPECT_EQ(f.lista().query().fieldByName(QStringLiteral("bizonylatszam")).asString(), QStringLiteral("SZ2021/0000014"));

    // Forint only: no groups.
    f.DateTimePicker2->setDate(QDate(2021, 3, 2));
    f.Listazas->trigger(); // stale: listed afresh first
    EXPECT_FALSE(savok.value(QStringLiteral("QRGroup_deviza")));
    EXPECT_EQ(sorok(f), (QStringList{"SZ2021/0000120", "SZ2021/0000012"}));

    // Nothing listed: the box, no report.
    szam = 0;
    f.Edit_megjegyzes->setText(QStringLiteral("nincs ilyen"));
    // The box has to be announced before the action that raises it.
    dialogs->expect({QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"), platform::ui::DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Bizonylat megjelenítési hiba")});
    f.Listazas->trigger();
    EXPECT_EQ(szam, 0);
    EXPECT_FALSE(f.Listazas->isEnabled());
}

// Clearing is checked with one filter that must go, the remark, beside one that must stay, the
// source warehouse.
TEST_F(SzallitasAblakTest, AUserBoundToAWarehouseKeepsItWhenTheFiltersAreCleared)
{
    // Written before the window is built, so the binding is in place when it is first shown.
    exec("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 12 WHERE userid = 'teszt'");
    Tszallitas_szervezo_Form f(dm());
    f.show();
    EXPECT_EQ(f.ForrasRaktarKod, 12);
    EXPECT_EQ(f.Edit_forras_raktar->text(), QStringLiteral("Bolt"));
    EXPECT_FALSE(f.SpeedButton_forras_raktar->isEnabled());
    EXPECT_FALSE(f.SpeedButton_cel_raktar->isEnabled());
    f.Edit_megjegyzes->setText(QStringLiteral("x"));
    QTest::mouseClick(f.SpeedButton_torles, Qt::LeftButton);
    EXPECT_TRUE(f.Edit_megjegyzes->text().isEmpty());
    EXPECT_EQ(f.ForrasRaktarKod, 12);
    EXPECT_EQ(f.Edit_forras_raktar->text(), QStringLiteral("Bolt"));
    // No Enter follows the click, so the clearing itself has to leave the list up to date.
    EXPECT_FALSE(f.Elavult());
}

} // namespace
