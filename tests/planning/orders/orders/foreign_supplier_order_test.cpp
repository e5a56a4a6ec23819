// A supplier order for a supplier who deals in pounds, filled from planning
// rows without a window and saved; and the order the owner's branch builds.

#include "data/dm_connection.h"
#include "orders_fixture.h"
#include "planning/orders/beszerzes_tervezes.h"
#include "platform/core/user_error.h"

namespace orderstest {
namespace {

using namespace planning::orders;

// Gives supplier 700 the currency GBP and a single rate of 450, dated three days back, so a
// document dated today has to find the rate by looking to an earlier day.
class ForeignSupplierOrder : public OrdersTest {
protected:
    void SetUp() override
    {
        // The base goes first: its SetUp sets the currency of every partner to HUF, which would
        // undo the change to GBP if it ran after it.
        OrdersTest::SetUp();
        // Older GBP rates are deleted before the insert, so that 450 is the only rate a test can
        // meet. A currency row that already exists is kept.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('GBP', 'Angol font', 2) ON CONFLICT DO NOTHING;
DELETE FROM deviza_arfolyam WHERE deviza_nev = 'GBP';
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('GBP', current_date - 3, 450);
UPDATE partner SET jellemzo_deviza_nev = 'GBP' WHERE kod = 700;
)SQL"));
    }
    void TearDown() override
    {
        // Only the partner is put back. The currency and its rate rows stay in the database, and
        // the next SetUp of this class deletes the rates before adding its own.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE partner SET jellemzo_deviza_nev = 'HUF' WHERE kod = 700"));
        OrdersTest::TearDown();
    }
    // Two planning rows of different kinds: item 100 has a price of 2.5, item 101 has none set and
    // is saved with 0.
    static QList<TervSor> sorok()
    {
        QList<TervSor> s(2);
        s[0].kod = 100;
        s[0].szukseges = Decimal(4);
        s[0].egysegar = *Decimal::parse(QStringLiteral("2.5"));
        s[1].kod = 101;
        s[1].szukseges = Decimal(2);
        return s;
    }
};

TEST_F(ForeignSupplierOrder, PoundSupplierOrderIsFilledAndSaved)
{
    auto b = docbuild::create();
    RendelesKeszites r;
    r.partnerKod = 700;
    r.raktarKod = 1;
    r.interaktiv = false;
    // The result is the number of lines put on the order, here both rows. The assert stops the
    // test early, as the header and the save below mean nothing without them.
    ASSERT_EQ(rendelesKitolt(dm(), *b, r, sorok()), 2) << b->refusalText().toStdString();
    auto& h = b->FejMemoryTable();
    EXPECT_EQ(h.fieldByName(QStringLiteral("deviza_nev")).asString().trimmed(), QStringLiteral("GBP"));
    // There is no rate for today, so 450 proves that the latest earlier one was taken.
    EXPECT_EQ(h.fieldByName(QStringLiteral("deviza_arfolyam")).asDecimal().toString(), QStringLiteral("450"));
    // A refused save shows as key 0; the builder's refusal text then goes into the failure
    // message.
    const TBizonylat saved = b->Rogzites();
    ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
    // The plan's prices are the supplier's currency's: they stay as planned.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(tetel_kod || ':' || trim_scale(mennyiseg) || ':' || trim_scale(netto_egysegar), ' ' "
                                 "ORDER BY tetel_kod) FROM raktar_mozgas WHERE fej_kod = $1"),
                  {saved.kod}),
              QStringLiteral("100:4:2.5 101:2:0"));
}

TEST_F(ForeignSupplierOrder, WithoutARateTheOrderIsRefusedWithItsReason)
{
    // Only a rate of a later day: none holds at the document's date.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE deviza_arfolyam SET datum = current_date + 1 WHERE deviza_nev = 'GBP'"));
    auto b = docbuild::create();
    RendelesKeszites r;
    r.partnerKod = 700;
    r.raktarKod = 1;
    r.interaktiv = false;
    try {
        rendelesKitolt(dm(), *b, r, sorok());
        // Reached only if the fill returns normally. It records the failure without leaving the
        // test, so the checks after the catch still run.
        ADD_FAILURE() << "filled without a rate";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("A(z) GBP devizának nincs árfolyama a rendelés dátumára (")
                                + QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd."))
                                + QStringLiteral(") vagy előtte, ezért a rendelés nem tölthető ki.\rRögzítse a deviza "
                                                 "árfolyamát, majd próbálja újra."));
    }
    // The refusal must come before a line is added: the order may not be left half filled.
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    b->cancel();
}

TEST_F(ForeignSupplierOrder, OwnersBranchBuildsACustomerOrderOfItsPartner)
{
    const owners::OwnerSwitches& sajat = owners::ownerSwitches(QStringLiteral("90417326-2-13"));
    // This is the tax number the fixture gives its own firm, so it stands for an owner without the
    // branch.
    const owners::OwnerSwitches& mas = owners::ownerSwitches(QStringLiteral("12345676-2-13"));
    // Only the branch's user of that owner plans for the branch.
    EXPECT_EQ(fiokTervezes(mas, 8), nullptr);
    EXPECT_EQ(fiokTervezes(sajat, 1), nullptr);
    const auto* fiok = fiokTervezes(sajat, 8);
    // Has to be an assert: a null here would turn the calls below into the ordinary supplier case.
    ASSERT_NE(fiok, nullptr);

    // Warehouse 8 is ticked and no supplier is given, yet the branch's settings decide: kind 12,
    // partner 20568, warehouse 1.
    RendelesKeszites r = rendelesBeallitas(mainConnectionOf(dm()), fiok, 0, false, {8});
    EXPECT_EQ(r.fajta, 12);
    EXPECT_EQ(r.partnerKod, 20568);
    EXPECT_EQ(r.raktarKod, 1);
    EXPECT_FALSE(r.partnerAdatok);
    // A supplier picked from a row puts its record on the order.
    r = rendelesBeallitas(mainConnectionOf(dm()), fiok, 700, true, {8});
    EXPECT_TRUE(r.partnerAdatok);
    // The picked supplier goes into a field of its own, adatPartnerKod.
    EXPECT_EQ(r.adatPartnerKod, 700);
    // Elsewhere: the supplier's order into the ticked warehouse.
    r = rendelesBeallitas(mainConnectionOf(dm()), nullptr, 700, true, {2});
    // Without a branch the same supplier becomes the order's partner, the kind is 11 and the
    // warehouse is the ticked one, 2.
    EXPECT_EQ(r.fajta, 11);
    EXPECT_EQ(r.partnerKod, 700);
    EXPECT_EQ(r.raktarKod, 2);
    EXPECT_TRUE(r.partnerAdatok);

    // The branch's order is built as a customer order of partner 20568 in warehouse 1.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely, uzletkoto_kod) "
        "VALUES (20568, 'Fiók', 1, 1, '1111', 'Budapest', 'Fő u. 9', 1, 1, 0) ON CONFLICT DO NOTHING"));
    auto b = docbuild::create();
    // Asked again because r holds the supplier case by now.
    r = rendelesBeallitas(mainConnectionOf(dm()), fiok, 0, false, {8});
    r.interaktiv = false;
    EXPECT_EQ(rendelesKitolt(dm(), *b, r, sorok()), 2);
    auto& h = b->FejMemoryTable();
    EXPECT_EQ(h.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger(), 12);
    EXPECT_EQ(h.fieldByName(QStringLiteral("partner_kod")).asInteger(), 20568);
    EXPECT_EQ(h.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), 1);
    b->cancel();
}

} // namespace
} // namespace orderstest
