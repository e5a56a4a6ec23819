// The project code-table windows and the summary window, shown offscreen
// and driven by real events; where each balance figure stands in its panel.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

#include "crm/projects/window/project_panels.h"
#include "crm/projects/window/projekt_kodtabla_form.h"
#include "crm/projects/window/projekt_osszesito_form.h"
#include "platform/widgets/dataset_model.h"
#include "support/firm_fixture.h"

namespace {

// Opens the two code-table windows and the summary window and reads back what a user would see:
// captions, cell texts, figures and colours. The code tables are filled by SQL before the window
// is built, and their grids are read through the model, so codes turned into words are compared as
// words. The summary window gets its figures from a callable instead, which lets the test change
// them between two refreshes. The last test builds the panels alone, without a window or database.
class ProjectWindows : public testsupport::FirmTest {
protected:
    ProjectWindows() : FirmTest("project_windows") {}
    // The titles come from the model, so a column hidden in the grid would be counted too.
    static QStringList titles(master::MasterForm& f)
    {
        QStringList out;
        auto* m = f.DBGridMAIN->model();
        for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    static QStringList column(master::MasterForm& f, int c)
    {
        QStringList out;
        auto* m = f.DBGridMAIN->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, c)).toString();
        return out;
    }
};

} // namespace

TEST_F(ProjectWindows, TheStatusWindowListsItsRowsWithTheirUse)
{
    // The value 2 has no wording of its own, and its cell must stay empty rather than borrow one
    // of the other two texts.
    exec(QStringLiteral("INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban) VALUES "
                        "(5, 'Nyitott', 1), (6, 'Régi', 0), (7, 'Furcsa', 2)"));
    TProjekt_statuszForm f(dm(), nullptr, &conn());
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "Projekt státusz");
    EXPECT_EQ(titles(f).mid(0, 4), (QStringList{"Projekt státusz", "Projekt státusz (angolul)",
                                                "Projekt státusz (németül)", "Használat"}));
    // Rows are ordered by name, not by code: the codes here are 7, 5, 6. The use column below
    // follows the same order.
    EXPECT_EQ(column(f, 0), (QStringList{"Furcsa", "Nyitott", "Régi"}));
    EXPECT_EQ(column(f, 3), (QStringList{"", "Használatban", "Nem használt"}));
    EXPECT_EQ(f.AlapertelmezettCheck->text(), "Alapertelmezett");
    EXPECT_EQ(f.ProjektZarvaCheck->text(), "Ezzel a besorolással jelölt projekt lezártnak minősül");
    f.reject();
}

TEST_F(ProjectWindows, TheClassificationWindowShowsAutomaticPlanning)
{
    exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, hasznalatban, automata_tervezes) VALUES "
                        "(5, 'Automata', 1, 1), (6, 'Kézi', 1, 0)"));
    TProjekt_besorolasForm f(dm(), nullptr, &conn());
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(titles(f).at(4), "Automata tervezés");
    // The flag 1 is shown as switched on and 0 as switched off.
    EXPECT_EQ(column(f, 4), (QStringList{"Bekapcsolva", "Kikapcsolva"}));
    f.reject();
}

TEST_F(ProjectWindows, TheSummaryShowsEveryProjectsPanels)
{
    int reads = 0;
    TProjektForgalomInfo info;
    info.konyvelt_bevetel.netto = platform::Decimal(1000);
    info.nyilvantartasi_ertek.netto = *platform::Decimal::parse(std::string_view("2234.4"));
    info.konyveles_tipus5 = *platform::Decimal::parse(std::string_view("1500.5"));
    // The callable captures info by reference and returns a copy, so whatever the test stores in
    // info appears at the next read. The counter shows how often the window asks.
    TProjekt_osszesitoForm f(dm(), [&] {
        ++reads;
        return info;
    });
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Opening the window must read the figures exactly once.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(f.windowTitle(), "Projekt összesítő tábla");
    // 1000 - 2234.4 = -1234.4, shown as a whole number with grouped thousands.
    EXPECT_EQ(f.Panels->TenyEgyenleg->text(), "-1 234");
    // A negative balance gets its own dark red text colour.
    EXPECT_EQ(f.Panels->TenyEgyenleg->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(f.Panels->TenyBevetel->text(), "1 000 (0)");
    // The correction keeps its fraction and has no thousands separator, unlike the figures above.
    EXPECT_EQ(f.Panels->KovKorrekcio->text(), "1500,5");
    // The tipus 5 amount belongs to the claims row alone, so the liabilities balance stays zero.
    EXPECT_EQ(f.Panels->KotEgyenleg->text(), "0");
    EXPECT_FALSE(f.Segitseg->isEnabled());
    info = TProjektForgalomInfo();
    f.Frissit->trigger();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(f.Panels->TenyEgyenleg->text(), "0");
    // The red must be taken back once the balance is no longer negative. The comparison is with a
    // neighbouring label because the normal text colour depends on the platform's palette.
    EXPECT_EQ(f.Panels->TenyEgyenleg->palette().color(QPalette::WindowText),
              f.Panels->TenyKiadas->palette().color(QPalette::WindowText));
    f.reject();
}

TEST(ProjectPanelsLayout, EachFigureStandsUnderItsHeadingInItsRow)
{
    // No fixture is needed, but the labels are widgets, so a QApplication must already exist.
    crm::ProjectPanels p;
    // The last two texts are what the grid must show in column 0 of the figure's row and in row 0
    // of its column. Headings such as Egyenleg occur in both panels, so a figure is only
    // identified by panel, row and heading together.
    struct Case {
        QLabel* figure;
        const char* name;
        const char* panel;
        const char* rowLabel;
        const char* heading;
    };
    const Case cases[] = {
        {p.TervBevetel, "TervBevetel", "PanelForgalom", "Tervezett:", "Bevétel"},
        {p.TervKiadas, "TervKiadas", "PanelForgalom", "Tervezett:", "Kiadás"},
        {p.TervEgyenleg, "TervEgyenleg", "PanelForgalom", "Tervezett:", "Egyenleg"},
        {p.TenyBevetel, "TenyBevetel", "PanelForgalom", "Tényleges:", "Bevétel"},
        {p.TenyKiadas, "TenyKiadas", "PanelForgalom", "Tényleges:", "Kiadás"},
        {p.TenyEgyenleg, "TenyEgyenleg", "PanelForgalom", "Tényleges:", "Egyenleg"},
        {p.KovBizonylatolt, "KovBizonylatolt", "PanelPenzugy", "Követelés:", "Bizonylatolt"},
        {p.KovKiegyenlites, "KovKiegyenlites", "PanelPenzugy", "Követelés:", "Kiegyenlítés"},
        {p.KovKorrekcio, "KovKorrekcio", "PanelPenzugy", "Követelés:", "Korrekció"},
        {p.KovEgyenleg, "KovEgyenleg", "PanelPenzugy", "Követelés:", "Egyenleg"},
        {p.KotBizonylatolt, "KotBizonylatolt", "PanelPenzugy", "Kötelezettség:", "Bizonylatolt"},
        {p.KotKiegyenlites, "KotKiegyenlites", "PanelPenzugy", "Kötelezettség:", "Kiegyenlítés"},
        {p.KotKorrekcio, "KotKorrekcio", "PanelPenzugy", "Kötelezettség:", "Korrekció"},
        {p.KotEgyenleg, "KotEgyenleg", "PanelPenzugy", "Kötelezettség:", "Egyenleg"},
    };
    // An empty cell or one without a label gives an empty text, so a misplaced figure fails a
    // comparison instead of dereferencing null.
    const auto text = [](QGridLayout* g, int row, int col) {
        QLayoutItem* item = g->itemAtPosition(row, col);
        auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return l ? l->text() : QString();
    };
    for (const Case& c : cases) {
        // Names the figure in each failure message; without it the failures of the fourteen passes
        // would look alike.
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.figure, nullptr);
        EXPECT_EQ(c.figure->objectName(), QLatin1String(c.name));
        // A layout makes its widgets children of the widget it is set on, so the figure's parent
        // is the panel itself.
        auto* box = qobject_cast<QGroupBox*>(c.figure->parentWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QLatin1String(c.panel));
        auto* g = qobject_cast<QGridLayout*>(box->layout());
        ASSERT_NE(g, nullptr);
        // If the figure is not directly in this grid, indexOf() returns -1 and these values stay
        // unchanged. Row and column -1 match no cell, and both texts then come back empty.
        int row = -1, col = -1, rowSpan = 0, colSpan = 0;
        g->getItemPosition(g->indexOf(c.figure), &row, &col, &rowSpan, &colSpan);
        EXPECT_EQ(text(g, row, 0), QString::fromUtf8(c.rowLabel));
        EXPECT_EQ(text(g, 0, col), QString::fromUtf8(c.heading));
    }
}
