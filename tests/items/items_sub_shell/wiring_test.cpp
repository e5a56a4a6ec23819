// The shell's wiring of the item window's look-up windows: what each picker
// is asked and what the item gets back.

#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "items/tetel_ablakok.h"
#include "shell/wire_items_sub.h"
#include "items/items_tetel/tetel_fixture.h"

namespace {

// Runs the shell's real wiring against fake pickers. A test calls a hook as the item window would,
// then compares the request the picker received and the text that came back.
class WiringTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        shell::WireItemRecordWindows();
    }
    void TearDown() override
    {
        // The hooks and the picker registry are both shared and outlive the test, so both are
        // emptied here.
        items::tetelAblakok() = {};
        app::services().pickers.clear();
        TetelFixture::TearDown();
    }
    // A fake picker of `Slot` answering `result`; the request it got.
    template <typename Slot>
    std::shared_ptr<pick::PickRequest> fake(pick::PickResult result)
    {
        // The request is shared between the picker and the test, so the test can read it after the
        // pick. It is overwritten at each call. The fakes are installed after the wiring has run,
        // so the hooks must look up their picker when they are called.
        auto kert = std::make_shared<pick::PickRequest>();
        app::services().picker<Slot>() = std::make_shared<pick::FunctionPicker>([kert, result](const pick::PickRequest& r) {
            *kert = r;
            return result;
        });
        return kert;
    }
};

// The current supplier goes in as the text 7 and reaches the picker as the number 7, together with
// two presets that narrow the list.
TEST_F(WiringTest, SupplierPickAsksForActiveSuppliersOnTheCurrentOne)
{
    auto kert = fake<pick::PartnerPicker>({QStringLiteral("42"), {}});
    EXPECT_EQ(items::TetelAblakok::pick(items::tetelAblakok().partner, QStringLiteral("7")), QStringLiteral("42"));
    EXPECT_EQ(kert->KeresettKod, 7);
    EXPECT_EQ(kert->presets.value(QStringLiteral("partner_tipus")).toInt(), 1);
    EXPECT_EQ(kert->presets.value(QStringLiteral("hasznalatban")).toInt(), 0);
    // Replaces the first fake. A picker closed without a choice gives an empty text, which the
    // item window takes as no change.
    fake<pick::PartnerPicker>({});
    EXPECT_EQ(items::TetelAblakok::pick(items::tetelAblakok().partner, QStringLiteral("7")), QString());
}

TEST_F(WiringTest, LedgerAccountComesBackAsItsText)
{
    // The item stores the account's text while the picker works with codes, so the wiring looks up
    // the row of 4661 and passes its code. On the way back it takes 311 from the returned fields
    // and not the code 99.
    const int kod = scalar("INSERT INTO fokonyviszamok (fokonyviszam, nev) VALUES ('4661', 'ÁFA') RETURNING kod").toInt();
    auto kert = fake<pick::FokonyviszamPicker>({QStringLiteral("99"), {{QStringLiteral("fokonyviszam"), QStringLiteral("311")}}});
    EXPECT_EQ(items::TetelAblakok::pick(items::tetelAblakok().fokonyviSzam, QStringLiteral("4661")), QStringLiteral("311"));
    EXPECT_EQ(kert->KeresettKod, kod);
    // A text no row has: the picker starts nowhere.
    items::TetelAblakok::pick(items::tetelAblakok().fokonyviSzam, QStringLiteral("x' OR '1'='1"));
    // The quotes belong to the text being looked up, so no row matches and the code is 0.
    EXPECT_EQ(kert->KeresettKod, 0);
}

TEST_F(WiringTest, CategoriesGoInAndOutAsSixCodes)
{
    QVariantMap vissza;
    // The returned codes are 11 to 16 and the ones sent in are 1 to 6, so a mix-up of direction or
    // order would show.
    for (int i = 1; i <= 6; ++i) vissza.insert(QStringLiteral("fajta%1").arg(i), 10 + i);
    auto kert = fake<pick::FajtaPicker>({QStringLiteral("11"), vissza});
    EXPECT_EQ(items::TetelAblakok::pick(items::tetelAblakok().fajta, QStringLiteral("1;2;3;4;5;6")),
              QStringLiteral("11;12;13;14;15;16"));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(kert->presets.value(QStringLiteral("fajta%1").arg(i)).toInt(), i);
    fake<pick::FajtaPicker>({});
    // No choice gives an empty text here too, not six empty parts with separators.
    EXPECT_EQ(items::TetelAblakok::pick(items::tetelAblakok().fajta, QStringLiteral("1;2;3;4;5;6")), QString());
}

// Checks only that these hooks and the property picker are set after the wiring; none of them is
// called.
TEST_F(WiringTest, PropertyPickerIsTheCatalogue)
{
    EXPECT_TRUE(pick::TulajdonsagPicker::isWired());
    EXPECT_TRUE(items::tetelAblakok().memo);
    EXPECT_TRUE(items::tetelAblakok().afaKulcs);
    EXPECT_TRUE(items::tetelAblakok().besorolas);
}

} // namespace
