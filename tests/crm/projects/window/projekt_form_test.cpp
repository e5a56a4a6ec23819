// The project window, its customer documents' list window and the data
// sheet window, shown offscreen and driven by real events.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "crm/projects/window/projekt_form.h"
#include "crm/projects/window/projekt_idorend_form.h"
#include "crm/projects/window/projekt_vevo_lista_form.h"
#include "data/dm_connection.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

// Works the project window, the customer document list and the data sheet window through keys,
// clicks and actions, then checks the widgets and the stored rows. SetUp stores three projects of
// one partner: 42 is planned by hand, 43 automatically, and 44 is reverse charged. A window gets
// its ProjektKod before it is shown. Report, preview and partner selection are caught by callbacks
// in place of real dialogs, and the callbacks that outlive a window are removed at the end of
// their test.
class ProjektFormTest : public testsupport::FirmTest {
protected:
    ProjektFormTest() : FirmTest("projekt_form") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')"));
        // The conflict clause lets the insert pass if these codes are already stored; the tests
        // then depend on the stored rows having the same automata_tervezes values.
        exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES "
                            "(1, 'Automata', 1), (2, 'Kézi', 0) ON CONFLICT (kod) DO NOTHING"));
        exec(QStringLiteral("INSERT INTO projektek (kod, partner_kod, helyszin, leiras, besorolas, forditott_adozas) VALUES "
                            "(42, 10, 'Pécs', 'Tetőcsere', 2, 0), (43, 10, 'Győr', '', 1, 0), (44, 10, 'Eger', '', 2, 1)"));
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test would
    // go on with a window that is not exposed.
    void show(TprojektForm& f, int projekt)
    {
        f.ProjektKod = projekt;
        f.resize(1200, 760);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // A click on a check box's or radio button's text.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
    static QStringList column(QTableView* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->data(g->model()->index(r, c)).toString();
        return out;
    }
    // selectAll() makes the typed text replace the old one, and the closing Tab leaves the field,
    // which is when the window works on the input.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Stores a document of project 42 and returns its code. The number is made from the kind, so
    // two documents of kind 5 are both "B5". The forint amount fills both the gross and the net
    // column, and amounts travel as text cast to numeric, so no binary rounding gets in.
    int doc(int kind, const char* grossDoc, const char* grossHuf)
    {
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, projekt, datum, kelte, "
                                            "bizonylatszam, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, "
                                            "netto_arbevetel_vegosszeg_huf) VALUES ($1::integer, 10, 42, '2024-03-01', "
                                            "'2024-03-01', 'B' || $1::integer::text, $2::numeric, $3::numeric, $3::numeric) "
                                            "RETURNING kod"),
                             {kind, QString::fromLatin1(grossDoc), QString::fromLatin1(grossHuf)})
                       .asInteger(0, 0));
    }
};

} // namespace

TEST_F(ProjektFormTest, ANewPlanningEntryTakesItsDatesAndVat)
{
    TprojektForm f(dm());
    show(f, 42);
    EXPECT_EQ(f.windowTitle(), "Projekt");
    EXPECT_EQ(f.PartnerEdit->text(), "Vevő Bt.");
    EXPECT_EQ(f.TervezesEdit->text(), "Manuális");
    f.TervUj->trigger();
    f.TervDatum->setDate(QDate(2024, 3, 1));
    // On a new entry the financial date follows the date, ten days later.
    EXPECT_EQ(f.TervPuDatum->date(), QDate(2024, 3, 11));
    type(f.TervNetto, QStringLiteral("100000"));
    // Leaving the net field fills in the VAT: 27% of 100000.
    EXPECT_EQ(f.TervAfa->text(), "27000,00");
    type(f.TervLeiras, QStringLiteral("Anyag"));
    QTest::mouseClick(f.TervRogzites, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT novekedes::text || ' ' || afa::text || ' ' || datum_pugyi::text "
                                    "FROM projektek_konyveles")),
              "100000.0000 27000.0000 2024-03-11");
    EXPECT_EQ(column(f.TervezesGrid, 5), (QStringList{"Anyag"}));
    EXPECT_EQ(column(f.TervezesGrid, 4), (QStringList{"Vevő Bt."}));

    // Editing the saved entry's date leaves its financial date alone.
    f.TervDatum->setDate(QDate(2024, 4, 1));
    // The ten-day rule would give 11 April here.
    EXPECT_EQ(f.TervPuDatum->date(), QDate(2024, 3, 11));
    QTest::mouseClick(f.TervRogzites, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT datum::text || ' ' || datum_pugyi::text FROM projektek_konyveles")),
              "2024-04-01 2024-03-11");

    // A VAT amount typed first stays when the net amount follows.
    f.TervUj->trigger();
    type(f.TervAfa, QStringLiteral("5"));
    type(f.TervNetto, QStringLiteral("200"));
    // The calculated VAT would be 54. The typed text is also left as it was, without added
    // decimals.
    EXPECT_EQ(f.TervAfa->text(), "5");
    f.TervVisszavonas->trigger();
    // One row in all: the edit above rewrote the saved entry, and the withdrawn one never reached
    // the table.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek_konyveles")), 1);
    f.reject();
}

TEST_F(ProjektFormTest, AReverseChargedProjectGetsNoVatAnAutomaticOneNoEntries)
{
    {
        // The inner block destroys this window before the next project's window is opened.
        TprojektForm f(dm());
        show(f, 44);
        f.TervUj->trigger();
        type(f.TervNetto, QStringLiteral("100000"));
        // The same net amount gives 27000,00 on project 42; the project's forditott_adozas flag
        // makes it zero.
        EXPECT_EQ(f.TervAfa->text(), "0,00");
        f.reject();
    }
    // This booking is written straight into the table to show that an automatic project's planning
    // grid stays empty even when a row exists.
    exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, novekedes) VALUES (43, 1, '2024-03-01', 10)"));
    TprojektForm f(dm());
    show(f, 43);
    EXPECT_EQ(f.TervezesEdit->text(), "Automata");
    EXPECT_EQ(f.TervezesGrid->model()->rowCount(), 0);
    EXPECT_FALSE(f.TervUj->isEnabled());
    EXPECT_FALSE(f.TervRogzites->isEnabled());
    f.reject();
}

TEST_F(ProjektFormTest, WithoutTheRightNothingIsWritten)
{
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_projektek_i = 0 WHERE userid = 'teszt'"));
    TprojektForm f(dm());
    show(f, 42);
    // The claims fields are on this page, and a widget has to be visible to take keys and clicks.
    f.PageControl->setCurrentIndex(4);
    f.KovUj->trigger();
    type(f.KovOsszeg, QStringLiteral("1500,5"));
    // The message must be announced before the click, because it comes up while the click is being
    // handled.
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::mouseClick(f.KovRogzites, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek_konyveles")), 0);
    // With the right: written, listed and deleted at once without a question.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_projektek_i = 1 WHERE userid = 'teszt'"));
    // The window is the same one and was not reopened, so the right is looked up at each save. The
    // refused input is still in the fields and is stored now without being typed again.
    QTest::mouseClick(f.KovRogzites, Qt::LeftButton);
    // The typed comma is read as a decimal point, and the page's entries are stored as tipus 5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tipus || ' ' || novekedes::text FROM projektek_konyveles")), "5 1500.5000");
    EXPECT_EQ(column(f.KovetelesGrid, 1), (QStringList{"1 500,50"}));
    f.KovTorles->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek_konyveles")), 0);
    f.reject();
}

TEST_F(ProjektFormTest, TheCustomerDocumentsSumTheProjectPartnersPaymentsAndSort)
{
    const int note = doc(4, "0", "0");
    exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, netto_egysegar_huf, "
                        "brutto_egysegar_huf) VALUES ($1::integer, 0, 3, 3, 10, 10)"),
         {note}); // wholly invoiced: not listed
    // 100 is the gross amount in the document's currency and 38100 in forints. The 40 paid by
    // partner 11 must not count; with it the paid part would be 90 of 100, or 34 290,00.
    const int invoice = doc(5, "100", "38100");
    exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, partner_kod, osszeg) VALUES "
                        "($1::integer, 10, 30), ($1::integer, 10, 20), ($1::integer, 11, 40)"),
         {invoice});
    // A second document without payments gives the sort two different values to put in order.
    const int second = doc(5, "10", "10");
    Q_UNUSED(second);
    TprojektForm f(dm());
    show(f, 42);
    f.PageControl->setCurrentIndex(1);
    EXPECT_EQ(column(f.ArbevetelGrid, 2), (QStringList{"B5", "B5"}));
    EXPECT_EQ(column(f.ArbevetelGrid, 8).first(), "19 050,00"); // 30 + 20 of 100, of 38 100
    // A title click sorts by the column and stays on the row; again: the other way.
    f.ArbevetelGrid->selectRow(0);
    // A header view takes its mouse events on its viewport. The click is aimed five pixels inside
    // the section, at a position that allows for horizontal scrolling.
    QTest::mouseClick(f.ArbevetelGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.ArbevetelGrid->horizontalHeader()->sectionViewportPosition(8) + 5, 5));
    EXPECT_EQ(f.sortField(f.ArbevetelGrid), "osszeg");
    EXPECT_FALSE(f.sortDescending(f.ArbevetelGrid));
    EXPECT_EQ(column(f.ArbevetelGrid, 8), (QStringList{"0,00", "19 050,00"}));
    // The selected document was in row 0 and is now in row 1, so the selection follows the record
    // and not the row number.
    EXPECT_EQ(f.ArbevetelGrid->currentIndex().row(), 1);
    QTest::mouseClick(f.ArbevetelGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.ArbevetelGrid->horizontalHeader()->sectionViewportPosition(8) + 5, 5));
    EXPECT_TRUE(f.sortDescending(f.ArbevetelGrid));
    EXPECT_EQ(column(f.ArbevetelGrid, 8), (QStringList{"19 050,00", "0,00"}));
    // A calculated column does not sort.
    QTest::mouseClick(f.ArbevetelGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.ArbevetelGrid->horizontalHeader()->sectionViewportPosition(10) + 5, 5));
    // The click on column 10 is ignored, and the earlier sort field stays in force.
    EXPECT_EQ(f.sortField(f.ArbevetelGrid), "osszeg");
    f.reject();
}

TEST_F(ProjektFormTest, TheListWindowHandsItsReportToTheListDialog)
{
    master::ListReportRequest seen;
    int rows = -1;
    // The runner takes the place of the list dialog and walks the report's rows at once. rows is
    // set to 0 only in here, so a remaining -1 would mean the action never reached it.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        seen = r;
        r.report->dataSource->first();
        rows = 0;
        for (; !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    const int invoice = doc(5, "10", "10");
    // doc() dates its documents in March 2024; today's date brings the invoice into what the
    // window lists with its starting settings.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = current_date WHERE kod = $1::integer"), {invoice});
    Tprojekt_vevo_listaForm f(dm(), mainConnectionOf(dm()));
    f.ProjektKod = 42;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.KodEdit->text(), "00000042");
    EXPECT_TRUE(f.SzamlaCheck->isChecked());
    EXPECT_TRUE(f.BizonylatSzintu->isChecked());
    f.Listazas->trigger();
    // The report number follows the level chosen: 63 for whole documents, 64 for items and 76 by
    // ledger number.
    EXPECT_EQ(seen.reportNumber, 63);
    EXPECT_EQ(rows, 1);
    click(f.TetelSzintu);
    EXPECT_FALSE(f.TetelesAlabontas->isEnabled());
    f.Listazas->trigger();
    EXPECT_EQ(seen.reportNumber, 64);
    // The only document stored is an invoice, so with invoices unticked the next report has no
    // rows.
    click(f.SzamlaCheck);
    click(f.FokonyviSzamos);
    f.Listazas->trigger();
    EXPECT_EQ(seen.reportNumber, 76);
    EXPECT_EQ(rows, 0);
    // The runner is shared by the whole process and holds references to this test's local
    // variables, so it must be removed before they go out of scope.
    master::setListReportRunner({});
    f.reject();
}

TEST_F(ProjektFormTest, TheDataSheetWindowPreviewsOneDocument)
{
    TProjekt_idorendForm f(dm());
    int pages = 0;
    QString text;
    // Receives the finished document in place of a preview. The lines of all pages are joined into
    // one text, so the checks below do not depend on page breaks.
    f.previewDocument = [&](const platform::report::Document& d) {
        pages = d.pageCount();
        for (const auto& p : d.pages) text += p.textLines().join('\n');
    };
    // With no project given, the window hides the project panel and offers the partner filter
    // instead.
    f.ProjektKod = 0;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.ProjektPanel->isVisible());
    EXPECT_TRUE(f.PartnerPanel->isVisible());
    EXPECT_FALSE(f.NapiBontasu->isEnabled());
    click(f.Bekapcsolva);
    // The daily breakdown can be chosen only once the table itself is switched on.
    EXPECT_TRUE(f.NapiBontasu->isEnabled());
    click(f.Forgalom);
    EXPECT_TRUE(f.SzallitoBizonylatok->isChecked());
    f.Listazas->trigger();
    // The sheet and the table arrive as one document: at least two pages, with both titles found
    // in the same text.
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("PROJEKT TÖRZSLAP")));
    EXPECT_TRUE(text.contains(QStringLiteral("Napi bontású árbevétel projekt táblázat")));
    ASSERT_NE(f.lastTable(), nullptr);
    f.reject();
}

TEST_F(ProjektFormTest, TheDataSheetsPartnerIsPickedWithF2AndClearedWithDelete)
{
    // Stands in for the partner selection window. It returns the code as text, and the form keeps
    // it as the number 10.
    app::services().partnerPick = [](const pick::PartnerPickRequest&) {
        pick::PartnerPickResult out;
        out.KivalasztottKod = QStringLiteral("10");
        out.KivalasztottPartner.nev = QStringLiteral("Vevő Bt.");
        return out;
    };
    TProjekt_idorendForm f(dm());
    f.ProjektKod = 0;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(f.SzuroPartner, Qt::Key_F2);
    EXPECT_EQ(f.PartnerKod, 10);
    EXPECT_EQ(f.SzuroPartner->text(), QStringLiteral("Vevő Bt."));
    QTest::keyClick(f.SzuroPartner, Qt::Key_Delete);
    // Code and name have to be cleared together; a code left behind would go on filtering under an
    // empty field.
    EXPECT_EQ(f.PartnerKod, 0);
    EXPECT_TRUE(f.SzuroPartner->text().isEmpty());
    app::services().partnerPick = nullptr;
    f.reject();
}

TEST_F(ProjektFormTest, EnterMovesOnButNotOutOfTheLists)
{
    TprojektForm f(dm());
    show(f, 42);
    f.TervLeiras->setFocus();
    // Return acts like Tab in a field. It must not reach a default button either, which could
    // close the window.
    QTest::keyClick(f.TervLeiras, Qt::Key_Return);
    EXPECT_FALSE(f.TervLeiras->hasFocus());
    EXPECT_TRUE(f.isVisible());
    f.TervezesGrid->setFocus();
    // In a grid Return is not a step to the next field: the focus stays, and the window stays
    // open.
    QTest::keyClick(f.TervezesGrid, Qt::Key_Return);
    EXPECT_TRUE(f.TervezesGrid->hasFocus());
    EXPECT_TRUE(f.isVisible());
    f.reject();
}
