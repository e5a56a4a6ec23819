// The project master and the project list windows, shown offscreen and
// driven by real events: the code filter, the pick mode with a preset
// partner, a closed project, the site from the partner, the reverse-charge
// warnings, the balance columns of a page and the printed list.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "crm/projects/project_figures.h"
#include "crm/projects/project_master.h"
#include "crm/projects/window/projektek_form.h"
#include "crm/projects/window/projektek_lista_form.h"
#include "data/services.h"
#include "data/windows/master_editor.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "platform/widgets/dataset_model.h"
#include "support/firm_fixture.h"

namespace {

// Checks how the windows select, guard and print projects by comparing what their grids, fields
// and pages show with rows written beforehand. SetUp seeds the same five projects for the
// fixture's tests, so an expected list of codes follows from that seed plus what the test adds. A
// test builds its window on the fixture's connection, feeds it keys, clicks and actions, and reads
// the result back through the grid's model or SQL. pickRow returns once its window closes, so
// those tests queue a zero timer first and act from inside it. An expected message is registered
// before the step that raises it.
class ProjektekForm : public testsupport::FirmTest {
protected:
    ProjektekForm() : FirmTest("projektek_form") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev, telepules, cim, adoszam) VALUES "
                            "(10, 'Vevő Bt.', 'Szeged', 'Fő utca 1.', '12345678-2-06'), (11, 'Más Kft.', 'Pécs', 'Tér 2.', '')"));
        exec(QStringLiteral("INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva) VALUES "
                            "(3, 'Nyitott', 1, 0), (4, 'Lezárt', 1, 1)"));
        // The rows differ so that each filter splits them: 12 and 15 are not in use, 14 has the
        // closed status 4, and 12 and 16 belong to partner 11. Partner 10 with projects in use
        // therefore means 13 and 14. A changed town, description or status here shifts the
        // expected lists below.
        exec(QStringLiteral(
            "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, statusz, hasznalatban) VALUES "
            "(12, 11, 'Pécs', 'Régi', 0, 0), (13, 10, 'Szeged', 'Tető', 3, 1), (14, 10, 'Szentes', 'Fal', 4, 1), "
            "(15, 10, 'Budapest', 'Kerítés', 3, 0), (16, 11, 'Sopron', 'Kapu', 3, 1)"));
    }
    void TearDown() override
    {
        // Both hooks outlive the test, while the lambdas put into them capture its local variables
        // by reference. Left in place, they would point at dead locals when a later test calls
        // them.
        app::services().partnerPick = nullptr;
        master::setListReportRunner(nullptr);
        FirmTest::TearDown();
    }
    // Reads the codes in grid order, top row first, so a comparison checks the sorting as well as
    // the filter. The column number comes from f.model() but is used on the grid's own model, so
    // the two must number their columns alike.
    static QList<int> codes(TProjektekForm& f)
    {
        QList<int> out;
        auto* m = f.DBGridMAIN->model();
        const int col = f.model()->columnOf(QStringLiteral("kod"));
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, col)).toString().toInt();
        return out;
    }
    // Returns the text as displayed, not the stored value: 1500 comes back with its thousands
    // separator.
    static QString cell(TProjektekForm& f, int row, const char* field)
    {
        auto* m = f.DBGridMAIN->model();
        return m->data(m->index(row, f.model()->columnOf(QLatin1String(field)))).toString();
    }
    void showForm(TProjektekForm& f)
    {
        f.resize(1300, 700);
        f.show();
        // In a helper a failed ASSERT leaves only showForm, not the calling test, which then goes
        // on with a window that may not be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    static void typeCode(TProjektekForm& f, const QString& text)
    {
        // Without the clearing, a second code would be appended to the first: "12" and then "99"
        // would search for "1299".
        f.Edit_kod->clear();
        QTest::keyClicks(f.Edit_kod, text);
        QTest::keyClick(f.Edit_kod, Qt::Key_Return);
    }
};

} // namespace

TEST_F(ProjektekForm, ACodeFindsItsProjectInUseOrNotAndClearsTheOtherFilters)
{
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    // Row 0 never; without a saved order the newest first.
    EXPECT_EQ(codes(f), (QList<int>{16, 15, 14, 13, 12}));
    f.Edit_helyszin->setText(QStringLiteral("Sz"));
    // Setting the field does not run the search; the Return below does, and takes both filters
    // together. "Sz" keeps Szeged and Szentes but not Sopron, and 15 drops out because its town is
    // Budapest.
    f.PartnerSzuro = 10;
    QTest::keyClick(f.Edit_helyszin, Qt::Key_Return);
    EXPECT_EQ(codes(f), (QList<int>{14, 13}));
    // Project 12 lies in Pécs and belongs to partner 11, so it could not appear if either earlier
    // filter still applied.
    typeCode(f, QStringLiteral("12"));
    EXPECT_EQ(codes(f), (QList<int>{12})); // not in use, another partner
    EXPECT_TRUE(f.Edit_helyszin->text().isEmpty());
    EXPECT_EQ(f.PartnerSzuro, 0);
    // A code that is no whole number, or holds an apostrophe, finds nothing.
    for (const char* bad : {"12a", "1'2", "99"}) {
        typeCode(f, QString::fromLatin1(bad));
        EXPECT_EQ(codes(f), (QList<int>{})) << bad;
    }
    f.reject();
}

TEST_F(ProjektekForm, APresetPartnerFixesTheFilterAndListsItsProjectsInUse)
{
    TProjektekForm f(dm(), nullptr, &conn());
    f.resize(1300, 700);
    QList<int> listed;
    bool partnerButton = true, clearButton = true;
    // The timer fires inside the event loop of pickRow, when the window is already up. The button
    // states and the list are copied to locals because they are checked after the window has
    // closed. The lambda has to end by closing the window, otherwise pickRow would not return.
    QTimer::singleShot(0, &f, [&] {
        listed = codes(f);
        partnerButton = f.PartnerSzuroButton->isEnabled();
        clearButton = f.SzuresTorles->isEnabled();
        EXPECT_EQ(f.Edit_partner_szuro->text(), "Vevő Bt.");
        EXPECT_TRUE(f.isFilterPanelOpen());
        EXPECT_FALSE(f.IdoTablazatNezet->isVisible());
        f.Kilepes->trigger();
    });
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("partner_kod"), 10);
    // Leaving through Kilepes chooses no row, so the result reports nothing picked.
    EXPECT_FALSE(f.pickRow(req).picked());
    // 15 also belongs to partner 10 but is not in use. The closed project 14 is listed all the
    // same: closing counts when a row is chosen, not when the list is read.
    EXPECT_EQ(listed, (QList<int>{14, 13}));
    EXPECT_FALSE(partnerButton);
    EXPECT_FALSE(clearButton);
    // The next showing without a preset has them back.
    QTimer::singleShot(0, &f, [&] {
        partnerButton = f.PartnerSzuroButton->isEnabled();
        listed = codes(f);
        f.Kilepes->trigger();
    });
    // The same window object is shown again, which proves that the fixed partner and the disabled
    // buttons do not carry over from the first request.
    f.pickRow({});
    EXPECT_TRUE(partnerButton);
    // Without the preset, 16 of partner 11 joins the list, while 12 and 15 stay out: a pick keeps
    // to projects in use whatever the partner.
    EXPECT_EQ(listed, (QList<int>{16, 14, 13}));
}

TEST_F(ProjektekForm, AClosedProjectIsRefusedAndTheWindowStays)
{
    TProjektekForm f(dm(), nullptr, &conn());
    f.resize(1300, 700);
    dialogs->expect(QStringLiteral("Ez egy lezárt projekt, további tételek nem rendelhetők hozzá."));
    bool stayed = false;
    QTimer::singleShot(0, &f, [&] {
        // locate moves the current row of the query behind the grid, and Return then chooses that
        // row.
        ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), 14));
        QTest::keyClick(f.DBGridMAIN, Qt::Key_Return);
        // Taken between the two attempts, because the second one closes the window. A refused row
        // must leave no chosen code behind.
        stayed = f.isVisible() && f.editor().KivalasztottKod.isEmpty();
        ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), 13));
        QTest::keyClick(f.DBGridMAIN, Qt::Key_Return);
    });
    EXPECT_EQ(f.pickRow({}).KivalasztottKod, "13");
    EXPECT_TRUE(stayed);
}

TEST_F(ProjektekForm, ThePartnerOverwritesTheSiteAndReverseChargeWarns)
{
    // The hook captures this by reference, so changing it to 11 further down changes the next pick
    // without a new hook.
    int partner = 10;
    app::services().partnerPick = [&](const pick::PartnerPickRequest& r) {
        EXPECT_EQ(r.partnerTipusIndex, 0); // "Vevő"
        EXPECT_EQ(r.hasznalatbanIndex, 0); // "Aktív"
        pick::PartnerPickResult out;
        out.KivalasztottKod = QString::number(partner);
        return out;
    };
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    // 16 starts with partner 11 and the site Sopron, so both values checked below can only come
    // from the pick.
    ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), 16));
    QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
    ASSERT_TRUE(f.editor().isEditing());
    // The site is the partner's town and address joined by one blank, "Szeged" and "Fő utca 1.",
    // and it replaces what stood there.
    EXPECT_EQ(f.HelyszinEdit->text(), "Szeged Fő utca 1.");
    EXPECT_EQ(f.PartnerEdit->text(), "Vevő Bt.");
    // Tax number "…-2-…": reverse charge is silent and the key list opens.
    QTest::mouseClick(f.ForditottAdozasCheck, Qt::LeftButton);
    EXPECT_TRUE(f.ForditottAdozasAfakulcs->isEnabled());
    // No tax number: a warning, and the tick stays.
    f.editor().Visszavonas();
    partner = 11;
    // The undo above has dropped the edit of 16. Project 13 has partner 10 and now gets partner
    // 11, whose tax number is empty.
    ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), 13));
    QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
    // The expected text comes from the function itself, so this step checks that the message
    // appears; its wording is checked in the next test.
    dialogs->expect(crm::reverseChargeWarning(QString()));
    QTest::mouseClick(f.ForditottAdozasCheck, Qt::LeftButton);
    EXPECT_TRUE(f.ForditottAdozasCheck->isChecked());
    // Delete in the partner field clears it: the site is one blank.
    f.PartnerEdit->setFocus();
    QTest::keyClick(f.PartnerEdit, Qt::Key_Delete);
    // The same joining of town and address with both parts empty leaves just the blank between
    // them.
    EXPECT_EQ(f.editor().query().fieldByName(QStringLiteral("helyszin")).asString(), " ");
    EXPECT_EQ(f.editor().query().fieldByName(QStringLiteral("partner_kod")).asInteger(), 0);
    f.editor().Visszavonas();
    f.reject();
}

TEST(ProjectReverseCharge, TheTenthCharacterOfTheTaxNumberDecides)
{
    const QString none = QStringLiteral(
        "A projekthez kapcsolt partner adószáma nincs megadva, így nem lehet fordított adózást alkalmazni a projekten!");
    const QString unsuitable = QStringLiteral("A projekthez kapcsolt partner adószáma alapján nem alkalmazható a fordított adózás!");
    // In "12345678-2-06" the eight digits and the hyphen put the deciding digit at place ten: 2
    // and 3 pass, 1 does not. "1234" has no tenth character but is not blank, so it counts as
    // unsuitable, whereas two blanks count as no number given. An empty warning means that reverse
    // charge is allowed.
    const std::pair<const char*, QString> cases[] = {
        {"12345678-1-06", unsuitable}, {"12345678-2-06", QString()}, {"12345678-3-06", QString()},
        {"", none},                    {"  ", none},                 {"1234", unsuitable},
    };
    for (const auto& [tax, warning] : cases) EXPECT_EQ(crm::reverseChargeWarning(QString::fromLatin1(tax)), warning) << tax;
}

TEST_F(ProjektekForm, ANewProjectTakesItsDefaultsAndNeedsASite)
{
    // SetUp marks no status as the default; the 3 expected in the new row comes from this flag.
    exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 WHERE kod = 3"));
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    f.Ujtetel->trigger();
    ASSERT_TRUE(f.editor().isInserting());
    TZQuery& q = f.editor().query();
    EXPECT_EQ(q.fieldByName(QStringLiteral("statusz")).asInteger(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("hasznalatban")).asInteger(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("datum2")).value().toDate(), QDate::currentDate().addDays(7));
    EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet_adatok);
    dialogs->expect(QStringLiteral("A helyszin mező nem maradhat üresen!"));
    // The save is refused for the empty site, and the row must stay in insert mode so that the
    // user can fill in the field and save again.
    f.Rogzites->trigger();
    EXPECT_TRUE(f.editor().isInserting());
    f.HelyszinEdit->setText(QStringLiteral("Kecskemét"));
    f.Rogzites->trigger();
    EXPECT_FALSE(f.editor().isEditing());
    // Reads the saved row from the table, not the form, to show that the default status and the
    // day of recording were really stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek WHERE helyszin = 'Kecskemét' AND statusz = 3 "
                                   "AND rogzites = current_date")),
              1);
    f.reject();
}

TEST_F(ProjektekForm, TheStatusNeedsItsRightWhereTheRowIsWritten)
{
    // Set before the window is built. The right then shows in two places: the status button is
    // disabled, and a save that changes the status is refused.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_projektek_statusz = 0 WHERE userid = 'teszt'"));
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    EXPECT_FALSE(f.StatuszButton->isEnabled());
    ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), 13));
    // Other fields may change; the status may not, whatever sets it.
    f.editor().query().edit();
    f.editor().query().fieldByName(QStringLiteral("leiras")).setValue(QStringLiteral("Új tető"));
    f.Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras FROM projektek WHERE kod = 13")), "Új tető");
    f.editor().query().edit();
    // Writing to the field directly goes around the disabled button, so the refusal has to come
    // from the save itself.
    f.editor().query().fieldByName(QStringLiteral("statusz")).setValue(4);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    f.Rogzites->trigger();
    // The refused save leaves the change pending; it is dropped before the table is read for the
    // old status 3.
    f.editor().Visszavonas();
    EXPECT_EQ(count(QStringLiteral("SELECT statusz FROM projektek WHERE kod = 13")), 3);
    f.reject();
}

TEST_F(ProjektekForm, BalanceAndNameColumnsAreNotSortable)
{
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    QHeaderView* h = f.DBGridMAIN->horizontalHeader();
    for (const char* field : {"tervezett_bevetel", "partner_str"}) {
        dialogs->expect(QStringLiteral("Erre az oszlopra a lista nem rendezhető!"));
        const int col = f.model()->columnOf(QLatin1String(field));
        // sectionViewportPosition takes the model's column number and gives its place on the
        // viewport, so the click hits the right column even if the sections were moved. The 5
        // pixels put it inside the section.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, 5));
        EXPECT_EQ(f.editor().RendezoMezo, "kod") << field;
    }
    const int leiras = f.model()->columnOf(QStringLiteral("leiras"));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(leiras) + 5, 5));
    // The list starts with the highest code first, and the first click changes the field but not
    // that direction: Tető, Régi, Kerítés, Kapu, Fal. A second click on the same column turns it
    // round.
    EXPECT_EQ(codes(f), (QList<int>{13, 12, 15, 16, 14})); // the direction stays
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(leiras) + 5, 5));
    EXPECT_EQ(codes(f), (QList<int>{14, 16, 15, 12, 13}));
    f.reject();
}

TEST_F(ProjektekForm, APageReadsItsBalancesOnceWithoutASavedLayout)
{
    // Only the type 1 amounts reach the column checked below: 700 for project 16 and 1500 for 13.
    // Neither the tax in afa nor the type 5 amount of 30 is added in.
    exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa) VALUES "
                        "(13, 1, 1500, 405), (16, 1, 700, 189), (16, 5, 30, 0)"));
    // Two rows to a page spread the five projects over three pages, so paging can be told apart
    // from reading everything at once.
    exec(QStringLiteral("UPDATE _setup SET datareclimit = 2 WHERE userid = 'teszt'"));
    TProjektekForm f(dm(), nullptr, &conn());
    showForm(f);
    ASSERT_EQ(codes(f), (QList<int>{16, 15}));
    // One read serves both rows of the page; a read per row would give 2 here.
    EXPECT_EQ(f.BalanceReads, 1);
    EXPECT_EQ(cell(f, 0, "tervezett_bevetel"), "700");
    // Project 15 has no bookings at all and still shows 0, not an empty cell.
    EXPECT_EQ(cell(f, 1, "tervezett_bevetel"), "0");
    f.editor().nextPage();
    ASSERT_EQ(codes(f), (QList<int>{14, 13}));
    EXPECT_EQ(f.BalanceReads, 2);
    EXPECT_EQ(cell(f, 1, "tervezett_bevetel"), "1 500");
    // Every row off its limit: still one statement for the page.
    f.editor().LimitKi = true;
    f.editor().Frissit();
    ASSERT_EQ(codes(f).size(), 5);
    EXPECT_EQ(f.BalanceReads, 3);
    // Hidden balance columns are not read.
    std::vector<platform::ui::GridColumn> cols = f.model()->columns();
    for (auto& c : cols)
        for (const auto& b : crm::balanceColumns())
            if (c.fieldName == QLatin1String(b.field)) c.visible = false;
    // The changed copy takes effect only when handed back to the model, and that must come before
    // the refresh, which decides by the visible columns whether to read balances.
    f.model()->setColumns(cols);
    f.editor().Frissit();
    EXPECT_EQ(f.BalanceReads, 3);
    f.reject();
}

TEST_F(ProjektekForm, PrintingOpensTheListWithTheseFilters)
{
    TProjektekForm f(dm(), nullptr, &conn());
    crm::ProjectListOptions got;
    // Replaces the opening of the list window, so the options can be caught and examined here.
    f.openList = [&](const crm::ProjectListOptions& o) { got = o; };
    showForm(f);
    // The partner's code and name are set separately, as the list receives both: the code filters,
    // the name is only shown. No search is run, so printing must take the filters from the
    // window's present contents.
    f.PartnerSzuro = 10;
    f.Edit_partner_szuro->setText(QStringLiteral("Vevő Bt."));
    f.Edit_leiras->setText(QStringLiteral("Te"));
    f.Nyomtatas->trigger();
    EXPECT_EQ(got.filters.partner, 10);
    EXPECT_EQ(got.partnerNev, "Vevő Bt.");
    EXPECT_EQ(got.filters.leiras, "Te");
    // The caught options go through a real list window and back, which shows that setFilters fills
    // its fields and options() reads the same values out of them.
    Tprojektek_listaForm l(dm(), conn());
    l.setFilters(got);
    EXPECT_EQ(l.Edit_partner->text(), "Vevő Bt.");
    EXPECT_EQ(l.options().filters.leiras, "Te");
    f.reject();
}

TEST_F(ProjektekForm, TheListPrintsItsProjectsWithSubtotalsEqualToTheTotals)
{
    // Two amounts of partner 10 end in a half, so that the rounding rule shows in the subtotal.
    exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa) VALUES "
                        "(13, 1, 1234.5, 0), (14, 1, 1235.5, 0), (16, 1, 100, 0)"));
    Tprojektek_listaForm l(dm(), conn());
    l.resize(900, 500);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    // The per-partner options need the partner-name order.
    EXPECT_FALSE(l.CheckBox_reszosszeg->isEnabled());
    l.RadioPartnerNev->setChecked(true);
    // A check box reacts only over its indicator and label, so the click goes near the left edge,
    // not to the middle of a possibly wider widget.
    QTest::mouseClick(l.CheckBox_reszosszeg, Qt::LeftButton, {}, QPoint(8, l.CheckBox_reszosszeg->height() / 2));
    EXPECT_TRUE(l.CheckBox_reszosszeg->isChecked());

    platform::report::Document doc;
    int number = 0;
    // Takes the place of showing the report and keeps its laid-out pages. doc and number are
    // captured by reference and filled by the time the trigger below returns.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        doc = r.report->layout();
    });
    l.ListaElonezet->trigger();
    EXPECT_EQ(number, 49);
    ASSERT_GE(doc.pageCount(), 1);
    QStringList lines;
    for (const auto& p : doc.pages) lines << p.textLines();
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QLatin1String("00000000"))); // row 0 never
    EXPECT_FALSE(all.contains(QLatin1String("00000012"))); // not in use
    EXPECT_TRUE(all.contains(QLatin1String("00000013")));
    // The subtotals of both partners and the total of the planned balance
    // (column 17), each row rounded half to even (1234.5 -> 1234, 1235.5 -> 1236).
    std::vector<const platform::report::PageItem*> sums, footers;
    // Collects pointers into doc, which must not change until the last check. Tag, kind and band
    // together single out the one amount per band; the tag alone would also match the detail rows.
    for (const auto& p : doc.pages)
        for (const auto& it : p.items) {
            if (it.tag != 17 || it.kind != platform::report::PageItem::Kind::Text) continue;
            if (it.band == QLatin1String("QRBand_Summary2")) sums.push_back(&it);
            if (it.band == QLatin1String("QRBand_PartnerLab")) footers.push_back(&it);
        }
    ASSERT_EQ(sums.size(), 1u);
    ASSERT_EQ(footers.size(), 2u); // Más Kft. (16), Vevő Bt. (13, 14)
    // Turns printed amounts into numbers by dropping plain and no-break blanks and making the
    // decimal comma a point, so "2 470" gives 2470. A text that is no number gives 0.
    const auto num = [](const QString& t) {
        QString d = t;
        d.remove(QLatin1Char(' ')).remove(QChar(0xa0)).replace(QLatin1Char(','), QLatin1Char('.'));
        return d.toDouble();
    };
    EXPECT_EQ(num(footers[0]->text), 100);
    // Half to even gives 1234 + 1236 = 2470, while rounding halves up would give 1235 + 1236 =
    // 2471. With the 100 of partner 11, the total below is 2570.
    EXPECT_EQ(num(footers[1]->text), 1234 + 1236);
    EXPECT_EQ(num(sums[0]->text), num(footers[0]->text) + num(footers[1]->text));
    // The code order clears and disables the options again.
    l.RadioKod->setChecked(true);
    EXPECT_FALSE(l.CheckBox_reszosszeg->isChecked());
    EXPECT_FALSE(l.CheckBox_reszosszeg->isEnabled());
    l.reject();
}
