// The turnover closing window offscreen: its defaults and the warehouses of
// the user's own, the options that follow the list kind and the order, the
// refusal of an empty warehouse list, and the documents' and items' lists
// handed to the list-report engine with their subtotals.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "settings/maintenance/window/forgalom_zaras_form.h"
#include "support/document_headers.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

// Drives the turnover closing window against a firm database seeded with three warehouses and five
// documents. Where a list is previewed, a recording runner stands in for the list-report engine:
// it lays the report out, counts the run and keeps the printed texts, so the tests compare what
// would reach paper. The user's own warehouse is written to the setup row before a window is
// built, and the expected sums follow from the seeded net amounts, so changing a document there
// changes the totals below.
class TurnoverClosingWindow : public testsupport::FirmTest {
protected:
    TurnoverClosingWindow() : FirmTest("turnover_window") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // Warehouse 1 is written as an upsert, so the seeding works whether or not the firm
        // already has that row. Bolt is linked to Központ and Telep to none, which is what tells
        // the two default selections of warehouses apart. Movement 901 likewise carries a linked
        // movement, 902.
        conn().execScript(QStringLiteral(
            "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1) "
            "ON CONFLICT (kod) DO UPDATE SET lang_0000040e = 'Központ', hasznalatban = 1;\n"
            "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, kapcsolt_raktar) VALUES "
            "(2, 'Bolt', 2, 1, 1), (3, 'Telep', 3, 1, 0);\n"
            "INSERT INTO mozgasnem (kod, lang_0000040e, tipus, hasznalatban, kapcsolt_mozgas) VALUES "
            "(902, 'Kapcsolt', 2, 1, 0), (901, 'Eladás', 2, 1, 902);\n"));
        struct Doc {
            int kod, fajta, raktar, fizmod;
            const char* deviza;
            int netto;
        };
        // One date for all five documents, today, keeps them inside the daily period the window
        // starts with.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Documents 1, 2 and 4 are of kind 5 in warehouse 1 and net 100 + 200 + 400 = 700.
        // Document 3 is of kind 3 and adds 10. Document 5 lies in warehouse 3, and its 1000 would
        // show at once in a total that let it in.
        for (const Doc& d : {Doc{1, 5, 1, 1, "HUF", 100}, Doc{2, 5, 1, 3, "HUF", 200}, Doc{3, 3, 1, 1, "HUF", 10},
                             Doc{4, 5, 1, 1, "EUR", 400}, Doc{5, 5, 3, 1, "HUF", 1000}})
            testsupport::insertDocumentHeader(
                dm(), d.kod, d.fajta, QStringLiteral("'%1'").arg(today),
                QStringLiteral("forras_raktar_kod = %1, fizetesmod_kod = %2, mozgasnem_kod = 901, deviza_nev = '%3', "
                               "datum = kelte, netto_arbevetel_vegosszeg_huf = %4, brutto_arbevetel_vegosszeg_huf = %4 * 1.27, "
                               "afa_arbevetel_vegosszeg_huf = %4 * 0.27, netto_arbevetel_vegosszeg = %4")
                    .arg(d.raktar)
                    .arg(d.fizmod)
                    .arg(QString::fromLatin1(d.deviza))
                    .arg(d.netto));
        // There is no WHERE, so every document text header gets the movement name that the kind
        // subtotal's caption is later expected to contain.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET mozgasnem_nev = 'Eladás'"));
        // The runner captures the fixture, so it must not outlive the test; TearDown takes it out
        // again. The texts are cleared on each run and hold the latest report only, while the run
        // counter keeps growing.
        master::setListReportRunner([this](const master::ListReportRequest& r) {
            ++runs;
            number = r.reportNumber;
            const platform::report::Document doc = r.report->layout();
            texts.clear();
            for (const platform::report::Page& p : doc.pages)
                for (const platform::report::PageItem& it : p.items)
                    if (!it.text.isEmpty()) texts << it.text;
        });
    }
    void TearDown() override
    {
        master::setListReportRunner(nullptr);
        FirmTest::TearDown();
    }
    // Writes the warehouse binding of the logged-in user: the first argument is the flag that
    // binds, the second the warehouse code. Each test calls it before it builds the window whose
    // defaults it checks.
    void own(int kotott, int kod)
    {
        exec(QStringLiteral("UPDATE _setup SET kizarolagos_raktar = %1, kizarolagos_raktar_kod = %2 WHERE userid = $1")
                 .arg(kotott)
                 .arg(kod),
             {IniFunct::MainTable.UserId});
    }
    // Reads the tick of each row in list order, so an expected value is a pattern by position, not
    // by warehouse or kind code.
    static QList<bool> ticks(const QListWidget* l)
    {
        QList<bool> out;
        for (int i = 0; i < l->count(); ++i) out << (l->item(i)->checkState() == Qt::Checked);
        return out;
    }
    // Sets the whole list: rows that are not named are unticked, so an empty argument clears every
    // tick. The numbers are positions from zero.
    static void tick(QListWidget* l, const QList<int>& rows)
    {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(rows.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    void preview(TForgalom_zarasForm& f)
    {
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("NyomtatasButton")), Qt::LeftButton);
    }
    // Matches the complete text of one printed item. A caption that is only partly known has to be
    // looked for with a filter on the texts instead.
    bool printed(const QString& t) const { return texts.contains(t); }

    int runs = 0;
    int number = 0;
    QStringList texts;
};

TEST_F(TurnoverClosingWindow, DefaultsOwnWarehouseWithItsLinkedOnesAndTheOptionsThatFollow)
{
    // Binds the user to Központ, so the window has to tick that warehouse and the one linked to
    // it.
    own(1, 1);
    TForgalom_zarasForm f(dm());
    f.show();
    EXPECT_EQ(f.windowTitle(), "Forgalom zárás");
    EXPECT_TRUE(f.RadioButton_napi->isChecked());
    EXPECT_TRUE(f.RadioButton_kelte->isChecked());
    EXPECT_EQ(ticks(f.CheckListBox_biz), (QList<bool>{false, false, true, false, true, false, false, true}));
    // Központ, Bolt (linked to it), Telep; the bound user may not change them.
    EXPECT_EQ(ticks(f.CheckListBox_raktar), (QList<bool>{true, true, false}));
    EXPECT_FALSE(f.CheckListBox_raktar->isEnabled());
    EXPECT_FALSE(ticks(f.CheckListBox_mozgasnem).contains(false));
    // Changing a control chooses its period.
    f.SpinEdit_ev->setValue(2023);
    EXPECT_TRUE(f.RadioButton_eves->isChecked());
    // Steps to a different month that stays within 1 to 12: 5 becomes 6 and 12 becomes 1. A spin
    // box signals only a real change, so setting the current month again would not switch the
    // period.
    f.SpinEdit_honap->setValue(f.SpinEdit_honap->value() % 12 + 1);
    EXPECT_TRUE(f.RadioButton_havi->isChecked());
    f.DateEdit_ig->setDate(QDate(2024, 1, 31));
    EXPECT_TRUE(f.RadioButton_szabad->isChecked());
    // The partner subtotal only with the partner order, the print options
    // only for the documents list.
    EXPECT_FALSE(f.CheckBox_partner_reszosszeg->isEnabled());
    QTest::mouseClick(f.RadioButton_partner, Qt::LeftButton);
    EXPECT_TRUE(f.CheckBox_partner_reszosszeg->isEnabled());
    // This option and the sums-only one are ticked here so that switching to the items list has
    // something to clear.
    QTest::mouseClick(f.CheckBox_partner_reszosszeg, Qt::LeftButton);
    QTest::mouseClick(f.CheckBox_csak_osszegek, Qt::LeftButton);
    EXPECT_TRUE(f.CheckBox_csak_osszegek->isChecked());
    QTest::mouseClick(f.RadioButton_tetelek, Qt::LeftButton);
    EXPECT_FALSE(f.CheckBox_csak_osszegek->isEnabled());
    EXPECT_FALSE(f.CheckBox_csak_osszegek->isChecked());
    EXPECT_FALSE(f.CheckBox_partner_reszosszeg->isChecked());
    // The partner order itself is closed as well, although it was the chosen one a moment ago.
    EXPECT_FALSE(f.RadioButton_partner->isEnabled());
    f.close();

    // Without an own warehouse: every warehouse linked to none.
    own(0, 0);
    TForgalom_zarasForm g(dm());
    g.show();
    // Központ and Telep are ticked, and Bolt is left out because its link points to warehouse 1.
    EXPECT_EQ(ticks(g.CheckListBox_raktar), (QList<bool>{true, false, true}));
    EXPECT_TRUE(g.CheckListBox_raktar->isEnabled());
}

TEST_F(TurnoverClosingWindow, AnEmptyWarehouseListIsRefusedBeforeAnythingRuns)
{
    TForgalom_zarasForm f(dm());
    f.show();
    tick(f.CheckListBox_raktar, {});
    // The expected box is queued before the click, because the refusal comes while the click is
    // being handled.
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    preview(f);
    // A count of zero shows that the refusal came before the report engine was reached.
    EXPECT_EQ(runs, 0);
}

TEST_F(TurnoverClosingWindow, DocumentsWithTheirSubtotalsAndTheItemsList)
{
    own(0, 1);
    TForgalom_zarasForm f(dm());
    f.show();
    // Row 0 is Központ, and row 4 of the kinds below selects the documents of kind 5. Both lists
    // are set outright, so the window's defaults play no part in the sums.
    tick(f.CheckListBox_raktar, {0});
    tick(f.CheckListBox_biz, {4});
    preview(f);
    // The run is asserted before the texts are read, since without a run there would be nothing to
    // compare.
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(number, 19);
    EXPECT_TRUE(printed("Bizonylatok listája"));
    EXPECT_TRUE(printed("Központ raktár / telephely részösszeg:"));
    EXPECT_TRUE(printed("- ebből azonnali fizetésű bizonylatok összege (kp):"));
    EXPECT_TRUE(printed("- Ebből bankkártyával fizetett bizonylatok összege:"));
    // The euro invoice switches the currency subtotals on; one kind: no kind
    // subtotal; the other warehouse's document is not listed.
    EXPECT_TRUE(printed("EUR részösszeg:"));
    EXPECT_TRUE(printed("HUF részösszeg:"));
    // The caption would be part of a longer text, so the search is for a fragment and not for a
    // whole item.
    EXPECT_FALSE(texts.filter(QStringLiteral("mn.:Eladás")).size() > 0);
    EXPECT_TRUE(printed("B1"));
    EXPECT_FALSE(printed("B5"));
    // The three listed invoices give 100 + 200 + 400 = 700, the euro one counted by its forint
    // value. With document 5 the sum would be 1700. A failure prints all the texts of the report.
    EXPECT_TRUE(printed("700,00")) << texts.join(QLatin1Char('|')).toStdString();

    // Receipts ticked too: kind subtotals; receipts count in the totals but
    // print no row of their own.
    tick(f.CheckListBox_biz, {2, 4});
    preview(f);
    EXPECT_TRUE(printed("Számlás eladás - mn.:Eladás (Készpénz) részösszeg:"));
    EXPECT_FALSE(printed("B3"));
    // The receipt's 10 joins the 700 although its row is not printed.
    EXPECT_TRUE(printed("710,00"));
    QTest::mouseClick(f.CheckBox_nyugtak, Qt::LeftButton);
    preview(f);
    EXPECT_TRUE(printed("B3"));

    // Only the sums.
    QTest::mouseClick(f.CheckBox_csak_osszegek, Qt::LeftButton);
    preview(f);
    // The rows are gone while the total of 710 stays, so this option changes what is printed and
    // not what is counted.
    EXPECT_FALSE(printed("B1"));
    EXPECT_TRUE(printed("710,00"));

    // The items list under its own layout number.
    QTest::mouseClick(f.RadioButton_tetelek, Qt::LeftButton);
    preview(f);
    // Five previews in this test, each of which reached the engine exactly once.
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(number, 96);
    EXPECT_TRUE(printed("Tételek listája"));
}

} // namespace
