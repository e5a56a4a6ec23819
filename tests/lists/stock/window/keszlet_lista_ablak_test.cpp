// "Készlet lista" on screen: no warehouse gives the box and no statement, the
// exclusive warehouse is locked, a user without the purchase-price right sees
// gross retail values and no cost, the kind changes, the report numbers, and
// the serial units under the item rows at a past date and today, and what F2
// and Delete do on the look-up edits.

#include <array>
#include <memory>
#include <utility>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "analyses/kod_nevek.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/rules/master_editor.h"
#include "lists/stock/window/raktarmozgas_osszesites_lista_form.h"
#include "lists/stock/window/rkmozg_listazasa_form.h"
#include "lists/stock/window/tetelek_listazasa_form.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/text_metrics.h"
#include "printing/window/report_init_form.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Drives the stock list, movement summary and movement lines windows against a small seeded firm
// database. Nothing is printed: a test installs a runner with master::setListReportRunner,
// triggers Nyomtatas, and the runner receives the finished request, from which it takes the report
// number and walks the rows. Message boxes are announced with dialogs->expect before the action
// that raises them. The runner and the pickers in app::services() live outside the fixture, so the
// runner is reset after use and the pickers are erased in TearDown. Settings in _setup are written
// before the window under test is built.
const QString kUres;

// The seed gives item 100 a stock of 4 and serial item 102 a stock of 1, both received into
// warehouse 1 on 2024-03-01. The dates, row counts and amounts expected in the tests all follow
// from these two lines, so a change here shifts several tests at once.
class StockListWindowTest : public testsupport::FirmTest {
protected:
    StockListWindowTest() : FirmTest("lists_stock_window") {}

    void SetUp() override
    {
        // Set ahead of the base set-up, so temporary files made from then on under TMPDIR land in
        // the fixture's own directory.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // All three are in use, although the third has another type; the tests count on seeing
        // three entries in the warehouse list.
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(1, 'Központ', 1, 1), (2, 'Bolt', 1, 1), (3, 'Külső', 2, 1)");
        // Item 100 has a last purchase price of 110, its receipt costs 400 / 4 = 100 and its gross
        // retail price is 127. Four pieces are thus worth 440, 400 or 508, and the amount tells
        // which valuation was used. Only item 102 is tracked by serial unit.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
             "utolsobeszerzesiar, egyedi) VALUES (100, 'Alma', 1, 1, 1, 1, 110, 0), (102, 'Sorozatszámos', 1, 1, 1, 1, 10, 1)");
        // Only SN1 is booked below. SN2 belongs to no movement and must not turn up in a list.
        exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (50, 'SN1'), (51, 'SN2')");
        // The upsert works whether or not a price row for this item and kind is already there, and
        // leaves the same net and gross price in both cases.
        exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES "
             "(100, 1, 100, 127, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
             "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto");
        // Both movement lines hang on this header, so its generated code is fetched before they
        // are inserted.
        const int fej = scalar("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                               "partner_kod, mozgasnem_kod, deviza_nev, c_userid) "
                               "VALUES (1, 'B1', DATE '2024-03-01', DATE '2024-03-01', DATE '2024-03-01', 0, 1, 'HUF', 'teszt') "
                               "RETURNING kod")
                            .toInt();
        // Source 0 and target 1 make this a receipt into warehouse 1: 4 pieces for 400 net.
        exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, afakulcs, "
             "netto_osszeg_huf) VALUES ($1, 100, 1, 4, 0, 1, 1, 400)",
             {fej});
        // one serial unit received at the date; sold today, its unit row stays with 0 free
        const int sn = scalar("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                              "cel_raktar_kod, afakulcs, netto_osszeg_huf) VALUES ($1, 102, 1, 1, 0, 1, 1, 10) RETURNING kod",
                              {fej})
                           .toInt();
        // Ties the unit SN1 to the movement line of item 102, whose code was returned just above.
        exec("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, 50, 1)", {sn});
        // An UPDATE, so it needs the unit's stock row to exist by now; with no row to change,
        // today's list could not show the unit with 0 free.
        exec("UPDATE tetel_raktar_egyedi SET szabad = 0, foglalt = 1 WHERE tetel_kod = 102");
    }
    // Runs after each test, although only the look-up test registers pickers. Those hold a
    // reference to a local list of that test, so they must not stay registered once it has ended.
    void TearDown() override
    {
        // These are the five keys the look-up test fills. A further picker registered there needs
        // its key here as well.
        for (const void* slot : {pick::TetelPicker::key(), pick::MozgasnemPicker::key(), pick::PartnerPicker::key(),
                                 pick::FokonyviszamPicker::key(), pick::FajtaPicker::key()})
            app::services().pickers.erase(slot);
        FirmTest::TearDown();
    }

    // Runs "Lista előnézet" and gives the report number and the rows' texts.
    QStringList futtat(TTetelek_listazasaForm& f, int& number, const char* mezo)
    {
        // The caller's number is written only when the runner is called, so a preset of -1 that
        // survives means that no report was started.
        QStringList rows;
        // The lambda refers to locals of this method and of the caller, which is why it is
        // replaced by an empty one before returning.
        master::setListReportRunner([&](const master::ListReportRequest& r) {
            number = r.reportNumber;
            // The loop moves the report's data source but reads the field from the list's query,
            // so it relies on both sharing one cursor. Afterwards the query stands past its last
            // row.
            for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next())
                rows << f.lista().query().fieldByName(QLatin1String(mezo)).asString();
        });
        // The action runs the whole list before trigger() returns, so rows is complete on the next
        // line.
        f.Nyomtatas->trigger();
        master::setListReportRunner({});
        return rows;
    }
};

// Puts six edits from two windows through the same steps: F2 must call the right picker once and
// take over its code, then Delete must clear the edit or leave it alone. The fake pickers answer
// at once with fixed codes, so no selection window opens.
TEST_F(StockListWindowTest, LookUpEditsPickOnF2AndClearOnDelete)
{
    exec("INSERT INTO partner (kod, nev) VALUES (7, 'Gamma Kft')");
    // Collects the names of the pickers called. It is emptied before each case, so comparing it
    // with a one-element list catches a wrong picker as well as a second call.
    QStringList hivott;
    // Builds a picker that notes its name and returns the given code. An empty code stands for a
    // selection closed without a choice.
    const auto valaszto = [&hivott](const char* nev, QString kod) {
        return std::make_shared<pick::FunctionPicker>([&hivott, nev, kod](const pick::PickRequest&) {
            hivott << QLatin1String(nev);
            return pick::PickResult{kod, {}};
        });
    };
    app::services().picker<pick::TetelPicker>() = valaszto("tetel", QStringLiteral("100"));
    app::services().picker<pick::MozgasnemPicker>() = valaszto("mozgasnem", QStringLiteral("1"));
    app::services().picker<pick::PartnerPicker>() = valaszto("partner", QStringLiteral("7"));
    app::services().picker<pick::FokonyviszamPicker>() = valaszto("fokonyviszam", QStringLiteral("311"));
    // Nothing picked: the category codes stay as they were.
    app::services().picker<pick::FajtaPicker>() = valaszto("fajta", QString());
    Traktarmozgas_osszesites_listaForm osszesites(dm(), nullptr, &conn());
    TTetelek_listazasaForm keszlet(dm(), nullptr, &conn());
    osszesites.show();
    keszlet.show();
    // Taken after both windows are shown, so whatever opening them sets is already included, and
    // compared again once all the cases have run.
    const auto fajtaElotte = std::make_pair(osszesites.FajtaKod, keszlet.FajtaKod);
    // The movement kind's name comes from the database rather than from a literal, hence its case
    // has a null szoveg and a check of its own in the loop.
    const QString mozgasnem = analyses::kodNev(&conn(), analyses::KodNev::Mozgasnem, 1);
    // Delete does not empty the partner edit: it shows the name that belongs to code 0.
    const QString nincsPartner = analyses::kodNev(&conn(), analyses::KodNev::Partner, 0);
    // A null `kod`: the edit keeps no code of its own (a category level, the
    // ledger number); a null `torolve`: Delete leaves the edit alone.
    const struct {
        QLineEdit* edit;
        const char* picker;
        // Points into the window itself, so the loop reads the value as it stands after each key
        // press.
        const int* kod;
        int valasztott;
        // Null skips the fixed text check after F2.
        const char* szoveg;
        const QString* torolve;
    } cases[] = {
        {osszesites.Edit_tetel_kod, "tetel", &osszesites.TetelKod, 100, "Alma", &kUres},
        {osszesites.Edit_Mozgasnem_kod, "mozgasnem", &osszesites.MozgasnemKod, 1, nullptr, &kUres},
        {osszesites.Edit_Fajta[2], "fajta", nullptr, 0, nullptr, nullptr},
        {keszlet.Edit_partner_kod, "partner", &keszlet.PartnerKod, 7, "Gamma Kft", &nincsPartner},
        {keszlet.Edit_fokonyviszam, "fokonyviszam", nullptr, 0, "311", &kUres},
        {keszlet.Edit_Fajta[0], "fajta", nullptr, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        hivott.clear();
        QTest::keyClick(c.edit, Qt::Key_F2);
        EXPECT_EQ(hivott, QStringList{QLatin1String(c.picker)});
        if (c.szoveg) EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.szoveg));
        if (c.edit == osszesites.Edit_Mozgasnem_kod) EXPECT_EQ(c.edit->text(), mozgasnem);
        if (c.kod) EXPECT_EQ(*c.kod, c.valasztott);
        // Read after F2 and before Delete, as the expected text for the edits that Delete must not
        // touch.
        const QString elotte = c.edit->text();
        QTest::keyClick(c.edit, Qt::Key_Delete);
        EXPECT_EQ(c.edit->text(), c.torolve ? *c.torolve : elotte);
        // Delete has to reset the stored code together with the text; otherwise the list would go
        // on filtering by a value no longer shown.
        if (c.kod) EXPECT_EQ(*c.kod, 0);
    }
    // The two category cases got an empty pick and a Delete each, and neither may have changed a
    // level's code.
    EXPECT_EQ(std::make_pair(osszesites.FajtaKod, keszlet.FajtaKod), fajtaElotte);
}

} // namespace

// With nothing ticked, the run must stop at the message: the runner is not called, so number keeps
// its -1, and the query is never opened.
TEST_F(StockListWindowTest, NoWarehouseGivesTheBoxAndRunsNothing)
{
    TTetelek_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    // An ASSERT, because the loop below dereferences item(i), which is null beyond the end of the
    // list.
    ASSERT_EQ(f.CheckListBox_raktar_kod->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.CheckListBox_raktar_kod->item(i)->checkState(), Qt::Unchecked);
    // Announced first, since the box appears while futtat() is still inside trigger().
    dialogs->expect(raktarKellUzenet());
    int number = -1;
    futtat(f, number, "kod");
    EXPECT_EQ(number, -1);
    EXPECT_FALSE(f.lista().query().isActive());
    f.close();
}

// The user's settings name warehouse 2 as the exclusive one. The window must open with just that
// entry ticked and the whole list disabled.
TEST_F(StockListWindowTest, ExclusiveWarehouseIsTickedAndLocked)
{
    exec("UPDATE _setup SET kizarolagos_raktar_kod = 2, kizarolagos_raktar = 1 WHERE userid = 'teszt'");
    TTetelek_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    EXPECT_FALSE(f.CheckListBox_raktar_kod->isEnabled());
    int ticked = 0;
    // Finds the ticked entry by its state and checks its name, because positions in the list do
    // not follow the warehouse codes.
    for (int i = 0; i < f.CheckListBox_raktar_kod->count(); ++i)
        if (f.CheckListBox_raktar_kod->item(i)->checkState() == Qt::Checked) {
            ++ticked;
            EXPECT_EQ(f.CheckListBox_raktar_kod->item(i)->text(), QStringLiteral("Bolt"));
        }
    EXPECT_EQ(ticked, 1);
    f.close();
}

// Takes the purchase-price right away and checks both sides of it: the window falls back to
// valuation 2 with valuation 0 disabled, and the rows carry no cost although the database holds
// one.
TEST_F(StockListWindowTest, WithoutThePurchasePriceRightGrossRetailAndNoCost)
{
    exec("UPDATE _setup SET beszerzesiar_lathato = 0, kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
    TTetelek_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    EXPECT_EQ(f.RadioGroup_ertekelesmod->checkedId(), 2);
    EXPECT_FALSE(f.RadioGroup_ertekelesmod->button(0)->isEnabled());
    f.DateTimePicker_datum->setDate(QDate(2024, 3, 1));
    int number = 0;
    const QStringList ertekek = futtat(f, number, "Osszeg");
    EXPECT_EQ(number, 15);
    // One row for each of the two items in stock; the amounts are checked on the query below.
    ASSERT_EQ(ertekek.size(), 2);
    // futtat() left the cursor past the end, so it has to go back to a row before fields are read.
    f.lista().query().first();
    // 4 pieces at the gross retail price of 127 make 508.
    EXPECT_EQ(f.lista().query().fieldByName("Osszeg").asDecimal().toString(), QStringLiteral("508"));
    // The receipt cost of 400 and the last purchase price of 110 are both stored, so null here
    // means they were held back, not that they were missing.
    EXPECT_TRUE(f.lista().query().fieldByName("atlagar_osszeg").isNull());
    EXPECT_TRUE(f.lista().query().fieldByName("utolsobeszerzesiar").isNull());
    f.close();
}

// One window goes through all four kinds, then back to the first, so the test also covers what a
// kind leaves behind in the other controls.
TEST_F(StockListWindowTest, KindsReportNumbersAndFilterLines)
{
    exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
    TTetelek_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    f.DateTimePicker_datum->setDate(QDate(2024, 3, 1));
    // A button of RadioGroup_Lista and the report number it must lead to; kinds 2 and 3 share
    // number 75.
    struct Eset {
        int lista, szam;
    };
    // Kind 3 has to stay last: the checks after the loop look at the state it leaves.
    for (const Eset e : {Eset{0, 15}, Eset{1, 18}, Eset{2, 75}, Eset{3, 75}}) {
        f.RadioGroup_Lista->button(e.lista)->click();
        int number = 0;
        futtat(f, number, "keszlet");
        EXPECT_EQ(number, e.szam);
    }
    // kind 3 forces "Csak készlettel NEM rendelkezők" and locks it; kind 0 keeps the choice
    EXPECT_EQ(f.RadioGroup_Teljesseg->checkedId(), 1);
    EXPECT_FALSE(f.RadioGroup_Teljesseg->button(0)->isEnabled());
    EXPECT_TRUE(f.ComboBox_fajtankent->isEnabled());
    // Going back to kind 0 releases the lock but does not restore an earlier choice, so button 1
    // is still checked.
    f.RadioGroup_Lista->button(0)->click();
    EXPECT_EQ(f.RadioGroup_Teljesseg->checkedId(), 1);
    EXPECT_TRUE(f.RadioGroup_Teljesseg->button(0)->isEnabled());
    EXPECT_FALSE(f.ComboBox_fajtankent->isEnabled());
    // "Áru" is type 1
    f.RadioGroup_teteltipus->button(2)->click();
    // Needed because the choice left by kind 3 keeps only items without stock, and both seeded
    // items have some.
    f.RadioGroup_Teljesseg->button(0)->click();
    int number = 0;
    EXPECT_EQ(futtat(f, number, "lang_0000040e"), (QStringList{"Alma", "Sorozatszámos"}));
    // The caption belongs to the report of the run just made, so it must be read after futtat().
    EXPECT_TRUE(f.lista().report().control(QStringLiteral("QRLabel_szuro"))->caption.contains(QStringLiteral("Tétel típus: Áru")));
    f.close();
}

// Runs the same window for two dates to show that the unit text depends on the date: a past date
// lists the unit alone, today adds its free quantity in parentheses.
TEST_F(StockListWindowTest, SerialUnitsAtAPastDateAndToday)
{
    exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
    TTetelek_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    f.CheckBox_egyedi->setChecked(true);
    f.DateTimePicker_datum->setDate(QDate(2024, 3, 1));
    int number = 0;
    // Item 100 has no units and gives an empty text. SN1 appears without a quantity, although its
    // stock row already says 0 free.
    EXPECT_EQ(futtat(f, number, "egyedi_megjegyzes"), (QStringList{"", "[SN1]"}));
    // today: the unit rows as they stand, free quantity 0 shown
    f.DateTimePicker_datum->setDate(szerverDatum(conn()));
    EXPECT_EQ(futtat(f, number, "egyedi_megjegyzes"), (QStringList{"", "[SN1 (0)]"}));
    // a change of kind unticks the option
    f.RadioGroup_Lista->button(1)->click();
    EXPECT_FALSE(f.CheckBox_egyedi->isChecked());
    f.close();
}

// Triggers the list twice under one runner: first without a warehouse, which must not reach the
// runner, then with one ticked. As the first attempt adds nothing, number and rows describe the
// second run alone.
TEST_F(StockListWindowTest, MovementSummaryWindowAsksForAWarehouseAndPrintsReport95)
{
    Traktarmozgas_osszesites_listaForm f(dm(), nullptr, &conn());
    f.show();
    dialogs->expect(QStringLiteral("Legalább egy raktárat ki kell választani a lista készítéshez!"));
    int number = -1, rows = 0;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    f.Nyomtatas->trigger();
    EXPECT_EQ(number, -1);
    f.CheckListBox_raktar_kod->item(1)->setCheckState(Qt::Checked); // "Központ" after "Bolt"
    // Both ends are the day of the receipts, so the rows found also show that the period includes
    // its limits.
    f.DateTimePicker_szabad1->setDate(QDate(2024, 3, 1));
    f.DateTimePicker_szabad2->setDate(QDate(2024, 3, 1));
    f.Nyomtatas->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(number, 95);
    // The seeded receipt has two lines, one for each item.
    EXPECT_EQ(rows, 2);
    f.close();
}

// Checks that an item which keeps no stock is refused without losing the item chosen before, and
// that the list then runs for that earlier item.
TEST_F(StockListWindowTest, MovementLinesWindowRefusesAServiceItemAndPrintsReport17)
{
    // Type 0 is what sets this item apart from the seeded ones, which are of type 1.
    exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
         "VALUES (103, 'Munkadíj', 0, 1, 1, 1)");
    exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
    TRkmozg_listazasaForm f(dm(), nullptr, &conn());
    f.show();
    EXPECT_EQ(f.Edit_raktar_kod->text(), QStringLiteral("Központ"));
    f.tetelBeallit(100);
    // The box is expected only for the second call; item 100 has to be accepted silently.
    dialogs->expect(nemKeszletkezeltUzenet());
    f.tetelBeallit(103);
    EXPECT_EQ(f.TetelKod, 100);
    EXPECT_EQ(f.Edit_tetel_kod->text(), QStringLiteral("Alma"));
    // Only the start is moved, to before the receipt of March 2024; the end stays as the window
    // set it.
    f.DateTimePicker1->setDate(QDate(2024, 1, 1));
    int number = -1, rows = 0;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    f.Nyomtatas->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(number, 17);
    // Item 102 was received on the same document into the same warehouse, so a single row shows
    // that the item filter works.
    EXPECT_EQ(rows, 1);
    f.close();
}

// What the list-report dialog makes of a list on an upright A4 page (the
// lists are laid out across a lying one): every item of every page inside
// the margins, and the filter line whole, wrapped within the page.
QStringList outsideThePage(const master::ListReportRequest& r)
{
    printing::PrintSettings settings;
    printing::ReportFormats formats;
    printing::TReport_Init_Form form(settings, formats);
    // Swallows the dialog's messages, so none can halt the test; a failed preparation is reported
    // through the return value instead.
    form.showMessage = [](const QString&, const QString&) {};
    // The dialog gets the report and its bands from the request by hand, and all of them are in
    // place before FormShow() is called.
    form.Handled_Report = r.report;
    form.HeaderBand = r.headerBand;
    form.QRBand_Detail = r.detailBand;
    form.SummaryBand = r.summaryBand;
    form.ReportNumber = r.reportNumber;
    form.FormShow();
    // Chosen after FormShow() and before ReportPrepare(), so the layout is made for the upright
    // page.
    form.SpeedButton_allo->setChecked(true);
    // Returned as a fault of its own, because an empty list would count as a page in order.
    if (!form.ReportPrepare()) return {QStringLiteral("not prepared")};
    const platform::report::Report& rep = *r.report;
    // Read after the preparation, when the page size is that of the chosen orientation. Both
    // limits are distances in millimetres from the left edge of the page.
    const double left = rep.margins.left, right = rep.pageSize().width() - rep.margins.right;
    QStringList out;
    // Without this flag a report lacking the filter line would pass, as the checks below would
    // never run.
    bool filterSeen = false;
    for (const platform::report::Page& page : r.report->layout().pages)
        for (const platform::report::PageItem& it : page.items) {
            // An item drawn from right to left has a negative width; normalized() swaps its sides
            // so that left and right can be compared with the margins.
            const QRectF g = it.rect.normalized();
            // The hundredth of a millimetre absorbs rounding in the layout.
            if (g.left() < left - 0.01 || g.right() > right + 0.01)
                out << QStringLiteral("%1/%2 \"%3\" at %4 to %5 mm, the page's %6 to %7")
                           .arg(it.band, it.control, it.text.left(30))
                           .arg(g.left(), 0, 'f', 1).arg(g.right(), 0, 'f', 1).arg(left, 0, 'f', 1).arg(right, 0, 'f', 1);
            if (it.control != QLatin1String("QRLabel_szuro")) continue;
            filterSeen = true;
            if (it.text != rep.control(QStringLiteral("QRLabel_szuro"))->caption) out << QStringLiteral("filter line changed");
            // The height the whole text takes at the item's width, to be compared with the height
            // it was given.
            const double need = platform::report::textHeightMm(it.text, it.font, g.width(), it.wordWrap);
            // A text that fits on one line is fine in any case. A wider one must wrap and have the
            // height for all its lines: 300 mm of text in a 180 mm box needs at least two, and a
            // box one line high is reported.
            if (platform::report::textWidthMm(it.text, it.font) > g.width() && (!it.wordWrap || g.height() < need - 0.01))
                out << QStringLiteral("filter line cut: %1").arg(it.text);
        }
    if (!filterSeen) out << QStringLiteral("no filter line");
    return out;
}

// Lays out two lists through outsideThePage(), which runs inside the runner while the request's
// report is still in use. The stock list comes first because it ticks every warehouse, and the
// exclusive warehouse set for the second list would lock that choice.
TEST_F(StockListWindowTest, StockAndMovementListsPrintInsideAnUprightPage)
{
    // Text is measured with these fonts, so without them the widths and heights checked would mean
    // nothing.
    ASSERT_TRUE(platform::report::loadReportFonts());
    exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
         "(4, 'Északi logisztikai központ raktára', 1, 1), (5, 'Déli kiskereskedelmi bemutatóterem', 1, 1), "
         "(6, 'Keleti alkatrész- és szervizraktár', 1, 1)");
    QStringList faults;
    {
        TTetelek_listazasaForm f(dm(), nullptr, &conn());
        f.show();
        f.DateTimePicker_datum->setDate(QDate(2024, 3, 1));
        // Six warehouses by now: the three of the fixture and the three long names above.
        for (int i = 0; i < f.CheckListBox_raktar_kod->count(); ++i) f.CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Checked);
        f.RadioGroup_Teljesseg->button(2)->click();
        master::setListReportRunner([&](const master::ListReportRequest& r) { faults << outsideThePage(r); });
        f.Nyomtatas->trigger();
        master::setListReportRunner({});
        EXPECT_EQ(faults, QStringList()) << "stock list";
        f.close();
    }
    // The list is shared by both parts, so a fault of the first must not be counted again for the
    // second.
    faults.clear();
    {
        exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
        TRkmozg_listazasaForm f(dm(), nullptr, &conn());
        f.show();
        f.tetelBeallit(100);
        f.DateTimePicker1->setDate(QDate(2024, 1, 1));
        master::setListReportRunner([&](const master::ListReportRequest& r) { faults << outsideThePage(r); });
        f.Nyomtatas->trigger();
        master::setListReportRunner({});
        EXPECT_EQ(faults, QStringList()) << "movement list";
        f.close();
    }
}

// Looks the buttons up by object name, so renaming one in a window breaks this test. An empty hint
// in the table means that the button must have no tool tip.
TEST_F(StockListWindowTest, PickerButtonsCarryTheirHints)
{
    TTetelek_listazasaForm keszlet(dm(), nullptr, &conn());
    Traktarmozgas_osszesites_listaForm osszesites(dm(), nullptr, &conn());
    TRkmozg_listazasaForm mozgas(dm(), nullptr, &conn());
    const struct {
        QWidget* window;
        const char* button;
        const char* hint;
    } cases[] = {
        {&keszlet, "SpeedButton_Partner", "Partner törzs"},
        {&keszlet, "SpeedButton_fokonyviszam", ""},
        {&keszlet, "SpeedButton_Fajta", "Fajta törzs"},
        {&osszesites, "SpeedButton_EditItemName", "Tétel törzs"},
        {&osszesites, "SpeedButton_Partner", "Partner törzs"},
        {&osszesites, "SpeedButton_Mozgasnem", "Mozgásnem törzs"},
        {&osszesites, "SpeedButton_Fajta", "Fajta törzs"},
        {&mozgas, "SpeedButton_raktar", "Raktár törzs"},
        {&mozgas, "SpeedButton_EditItemName", "Tétel törzs"},
        {&mozgas, "SpeedButton_Mozgasnem", "Mozgásnem törzs"},
        {&mozgas, "SpeedButton_Partner2", "Partner törzs"},
        {&mozgas, "SpeedButton_projekt", ""},
        {&mozgas, "SpeedButton_partnercsoport", "Partner csoport törzs"},
        {&mozgas, "SpeedButton_Partner", ""},
        {&mozgas, "SpeedButton_Fajta", "Fajta törzs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const auto* b = c.window->findChild<QPushButton*>(QLatin1String(c.button));
        // Ends the test at a missing button, since the next lines dereference it; the trace gives
        // its name.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QStringLiteral("..."));
        // The hints contain accented letters, so they are decoded as UTF-8, while the plain object
        // names can go through QLatin1String.
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(b->maximumWidth(), 28);
    }
}
