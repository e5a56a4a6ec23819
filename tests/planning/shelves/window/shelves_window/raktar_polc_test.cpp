// The shelf-address master: the payment methods' rights on every operation,
// the mandatory shelf text, and one audit row per change.

#include "data/windows/master_editor/master_fixture.h"
#include "planning/shelves/window/raktar_polc_form.h"
#include "platform/ui/action_boundary.h"

using planning::shelves::Traktar_polcForm;
using platform::db::DatasetState;

namespace {

class ShelfMaster : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("INSERT INTO raktar_polc (kod, polc_cim, sorrend) VALUES (1, 'A1-01', 10), (2, 'B2-03', 20)");
        exec("SELECT setval(pg_get_serial_sequence('raktar_polc', 'kod'), 2)");
        form = std::make_unique<Traktar_polcForm>();
    }
    void TearDown() override
    {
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
        setRight("fizmod", op, 0);
        ed().show();
        ds().first();
        expect("Nincs jogosultsága ehhez a művelethez!");
        if (*op == 'i') platform::ui::runAction([&] { ed().Ujtetel(); });
        if (*op == 'e') platform::ui::runAction([&] { ed().Modositas(); });
        if (*op == 'd') platform::ui::runAction([&] { ed().Torles(); });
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
    EXPECT_NE(ds().state(), DatasetState::Browse);
    ds().fieldByName("polc_cim").setValue(QStringLiteral("C3-01"));
    ds().fieldByName("sorrend").setValue(30);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT sorrend FROM raktar_polc WHERE polc_cim = 'C3-01'"), 30);
    EXPECT_EQ(audit(QStringLiteral("POLCCÍM")), QStringList{QStringLiteral("Új tétel rögzítve: C3-01; 3")});
}

} // namespace
