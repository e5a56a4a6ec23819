// A new line's item from the item window: what the window asks the picker,
// and the line's controls once the first line of a document holds its item.

#include "actions_fixture.h"
#include "data/pick_contract.h"

using namespace actionstest;

namespace {

class ItemPickTest : public ActionsTest {
protected:
    void TearDown() override
    {
        app::services().picker<pick::TetelPicker>() = nullptr;
        ActionsTest::TearDown();
    }
};

TEST_F(ItemPickTest, TheFirstLineTakesThePickedItemAndOpensItsControls)
{
    pick::PickRequest seen;
    app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>([&seen](const pick::PickRequest& r) {
        seen = r;
        return pick::PickResult{QStringLiteral("100"), {}};
    });
    TRaktarmozgasForm form(dm());
    form.pressTypeButton(5);
    DocumentSession& s = form.session();
    s.FormShow();
    s.Timer5Timer();
    fillHeader(s);
    s.model().MemoryTable.append();
    ASSERT_TRUE(s.lines().TetelKivalasztas(QString()));

    EXPECT_EQ(seen.KeresettKod, 0);
    EXPECT_EQ(seen.presets.value(QStringLiteral("KeszletRaktarKod")).toInt(), 1);
    EXPECT_EQ(seen.presets.value(QStringLiteral("SzuroPartnerKod")).toInt(), 504);
    EXPECT_EQ(seen.presets.value(QStringLiteral("HivoBizonylatFajta")).toInt(), 5);
    EXPECT_EQ(seen.presets.value(QStringLiteral("NevSzuro")).toString(), QString());
    EXPECT_EQ(s.model().MemoryTable.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 100);
    // The quantity and the price of the line being inserted can be typed.
    for (const char* c : {"DBEdit_mennyiseg", "DBEdit_Osszeg"}) {
        EXPECT_FALSE(s.TetelMezok.tiltott.contains(QString::fromLatin1(c))) << c;
        EXPECT_TRUE(form.control(QString::fromLatin1(c))->isEnabled()) << c;
    }
}

} // namespace
