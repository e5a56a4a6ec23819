// The shelf-address master: the payment methods' rights on every operation,
// the mandatory shelf text, and one audit row per change.

#include "data/windows/master_editor/master_fixture.h"
#include "planning/shelves/window/raktar_polc_form.h"
#include "platform/ui/action_boundary.h"

using planning::shelves::Traktar_polcForm;
using platform::db::DatasetState;

namespace {

// The form is built anew for each test, after the starting rows are in, and the tests work through
// its editor and dataset without going through buttons.
class ShelfMaster : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("INSERT INTO raktar_polc (kod, polc_cim, sorrend) VALUES (1, 'A1-01', 10), (2, 'B2-03', 20)");
        // Rows inserted with explicit keys do not advance the serial sequence. Setting it to 2
        // makes the next new shelf get key 3; without this the insert would collide with key 1.
        exec("SELECT setval(pg_get_serial_sequence('raktar_polc', 'kod'), 2)");
        form = std::make_unique<Traktar_polcForm>(dm());
    }
    void TearDown() override
    {
        // The form works on the fixture's data module, so it has to go before the base class tears
        // that down.
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    platform::db::Dataset& ds() { return ed().query(); }

    std::unique_ptr<Traktar_polcForm> form;
};

TEST_F(ShelfMaster, EachRightOfPaymentMethodsIsAskedWhereTheChangeIsMade)
{
    for (const char* op : {"i", "e", "d"}) {
        SCOPED_TRACE(op);
        // Only the right under test is withdrawn and it is given back at the end of the round, so
        // each refusal can come from that one right alone. The shelf master has no right of its
        // own and asks for those of fizmod.
        setRight("fizmod", op, 0);
        ed().show();
        // Editing and deleting need a current row; with one in place a refusal cannot be mistaken
        // for an empty list.
        ds().first();
        expect("Nincs jogosultsága ehhez a művelethez!");
        if (*op == 'i') platform::ui::runAction([&] { ed().Ujtetel(); });
        if (*op == 'e') platform::ui::runAction([&] { ed().Modositas(); });
        if (*op == 'd') platform::ui::runAction([&] { ed().Torles(); });
        // The refusal must come before the dataset opens an insert or edit, so it is still
        // browsing and both shelves remain.
        EXPECT_EQ(ds().state(), DatasetState::Browse);
        EXPECT_EQ(count("SELECT count(*) FROM raktar_polc WHERE kod <> 0"), 2);
        setRight("fizmod", op, 1);
    }
}

TEST_F(ShelfMaster, AnEmptyShelfIsRefusedAndChangesAreLogged)
{
    ed().show();
    // The placeholder row is never listed.
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_EQ(ds().fieldByName("polc_cim").asString(), QStringLiteral("A1-01"));
    platform::ui::runAction([&] { ed().Ujtetel(); });
    expect("A polc mező nem maradhat üresen!");
    platform::ui::runAction([&] { ed().Rogzites(); });
    // A refused save keeps the row open, so the user can fill in the shelf and save again without
    // starting over.
    EXPECT_NE(ds().state(), DatasetState::Browse);
    ds().fieldByName("polc_cim").setValue(QStringLiteral("C3-01"));
    ds().fieldByName("sorrend").setValue(30);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT sorrend FROM raktar_polc WHERE polc_cim = 'C3-01'"), 30);
    // The list has exactly one entry, so the refused attempt left no trace. The entry carries the
    // shelf text and the new key, 3.
    EXPECT_EQ(audit(QStringLiteral("POLCCÍM")), QStringList{QStringLiteral("Új tétel rögzítve: C3-01; 3")});
}

} // namespace

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "planning/shelves/window/tetel_raktar_polcrendszer_form.h"

namespace {

using planning::shelves::Tratkar_mozgas_polcrendszerForm;
using planning::shelves::Ttetel_raktar_polcrendszerForm;

// Reads a column from top to bottom, which lets a test check content and order in one comparison.
// It expects an item in each cell of the column.
QStringList column(const QTableWidget* grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, c)->text();
    return out;
}

class ShelfViewers : public MasterFixture {};

TEST_F(ShelfViewers, AnItemsNonEmptyShelvesWithThePackagesOfTheChosenOne)
{
    exec("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (1, 'Központ')");
    exec("INSERT INTO tetel (kod, lang_0000040e) VALUES (100, 'Áru')");
    // C3 is empty and the last row belongs to warehouse 2; neither may show up, which leaves A1
    // and B2 for warehouse 1.
    exec("INSERT INTO tetel_raktar_polc (tetel_kod, raktar_kod, polc_cim, mennyiseg) VALUES "
         "(100, 1, 'B2', 3), (100, 1, 'A1', 5), (100, 1, 'C3', 0), (100, 2, 'A1', 9)");
    exec("INSERT INTO tetel_raktar_polc_csomag (tetel_kod, raktar_kod, polc_cim, mennyiseg, lejarat) VALUES "
         "(100, 1, 'A1', 2, '2026-01-31'), (100, 1, 'A1', 3, NULL), (100, 1, 'B2', 3, NULL)");
    Ttetel_raktar_polcrendszerForm f(dm());
    // Item and warehouse have to be set before show, as that is when the window loads its rows.
    f.TetelKod = 100;
    f.RaktarKod = 1;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Label_raktar->text(), QStringLiteral("Raktár: Központ"));
    EXPECT_EQ(column(f.EgyediDBGrid, 0), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    // A1 comes first and is selected on opening, so its two packages are shown, the one with an
    // expiry date ahead of the one without.
    EXPECT_EQ(column(f.CsomagGrid, 0), (QStringList{QStringLiteral("2,00"), QStringLiteral("3,00")}));
    EXPECT_EQ(f.CsomagGrid->item(0, 3)->text(), QStringLiteral("2026.01.31. 00:00"));
    // Moving to the second shelf, B2, must reload the package table with that shelf's single
    // package.
    f.EgyediDBGrid->setCurrentCell(1, 0);
    EXPECT_EQ(column(f.CsomagGrid, 0), QStringList{QStringLiteral("3,00")});
    // The title reverses the order on a second click.
    QTest::mouseClick(f.EgyediDBGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.EgyediDBGrid->horizontalHeader()->sectionPosition(0) + 5, 5));
    EXPECT_EQ(column(f.EgyediDBGrid, 0), (QStringList{QStringLiteral("B2"), QStringLiteral("A1")}));
    f.close();
    // Closing clears the item key, so it has to be set again before the window is shown another
    // time.
    EXPECT_EQ(f.TetelKod, 0);
}

TEST_F(ShelfViewers, ALinesShelfRowsMayNameOneShelfTwice)
{
    exec("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES (7, 'A1', 1), (7, 'A1', 2), (8, 'B2', 4)");
    Tratkar_mozgas_polcrendszerForm f(dm());
    f.RmKod = 7;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(column(f.Grid, 1), (QStringList{QStringLiteral("1,00"), QStringLiteral("2,00")}));
    f.close();
    f.RmKod = 9;
    f.show();
    EXPECT_EQ(f.Grid->rowCount(), 0);
    f.close();
}

} // namespace
