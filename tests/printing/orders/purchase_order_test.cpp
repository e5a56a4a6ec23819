// The purchase order: hidden and empty prices, the box columns of an order
// without deadlines, the deleted order and the draft's number.

#include "order_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using printing::TQuickRep_kimenomegrendelo;

namespace {

// A fixture class of its own makes these tests a separate suite, so the inherited suite set-up
// runs for them.
class PurchaseOrderTest : public OrderPrintTest {};

// Checks the price rule as a plain static function, so it needs neither the fixture nor a
// database.
TEST(PurchaseOrderPriceRule, HideSettingAndTotals)
{
    struct Eset {
        bool elrejtes, netto, brutto;
        bool nettoKi, bruttoKi, kerekitesKi;
    };
    // Net and gross show when they have a total and the hide setting is off. Rounding depends on
    // the hide setting alone: the third row has no totals at all and still expects it.
    const Eset esetek[] = {
        {false, true, true, true, true, true},    {true, true, true, false, false, false},
        {false, false, false, false, false, true}, {false, true, false, true, false, true},
        {false, false, true, false, true, true},
    };
    for (const Eset& e : esetek) {
        const auto a = TQuickRep_kimenomegrendelo::ArSzabaly(e.elrejtes, e.netto, e.brutto);
        EXPECT_EQ(a.netto, e.nettoKi);
        EXPECT_EQ(a.brutto, e.bruttoKi);
        EXPECT_EQ(a.kerekites, e.kerekitesKi);
    }
}

// Lays out two purchase orders under both values of the hide setting. Prices must vanish in two
// ways, by the setting or because zeros were typed in, while the quantities stay on the page.
TEST_F(PurchaseOrderTest, PricesHiddenOrZeroLeaveQuantitiesOnly)
{
    // Orders are priced as typed in.
    const int kod = megrendeles({{100, Decimal(2), Decimal(1000)}, {102, Decimal(3), Decimal(500)}});
    // A rounding other than zero gives the rounding row something to print, so its absence in the
    // hidden case is due to the setting.
    fej(kod, QStringLiteral("kerekites = 0.4"));
    // The price is an explicit zero, not std::nullopt, so the order really has no amounts and its
    // prices must go even with the setting at 0.
    const int nulla = megrendeles({{100, Decimal(2), Decimal(0)}});
    struct Eset {
        const char* nev;
        int dokumentum;
        int elrejtes;
        bool arak;
    };
    const Eset esetek[] = {
        {"prices shown", kod, 0, true},
        {"prices hidden", kod, 1, false},
        {"no prices entered", nulla, 0, false},
    };
    const char* arMezok[] = {"QRLabel_10105", "QRLabel_10115", "QRLabel_10125", "QRLabel_afa2",
                             "QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_brutto_arbevetel",
                             "QRDBText_netto_arbevetel_vegosszeg", "QRDBText_brutto_arbevetel_vegosszeg",
                             "QRLabel_10130"};
    for (const Eset& e : esetek) {
        // The setting is written before the layout is made, and a new layout is made in every
        // round, so no round prints with the previous value.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kimenomegrendeles_arak_elrejtese = %1").arg(e.elrejtes));
        const auto d = layout<TQuickRep_kimenomegrendelo>(e.dokumentum)->Elrendez(1);
        // One comparison covers both directions: with prices shown each field must have text, and
        // with prices gone none may have any, captions included.
        for (const char* m : arMezok) EXPECT_EQ(!controlTexts(d, m).isEmpty(), e.arak) << e.nev << " " << m;
        // The rounding row goes with the hidden prices.
        if (e.dokumentum == kod) {
            // The zero-price order is left out here because no rounding was set on it.
            EXPECT_EQ(!controlTexts(d, "QRLabel_kerekites").isEmpty(), e.arak) << e.nev;
        }
        EXPECT_FALSE(controlTexts(d, "QRDBText_mennyiseg").isEmpty()) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRLabel_10095"), QStringList{"Mennyiség"}) << e.nev;
        // Never a VAT amount column, VAT group or discount row.
        for (const char* m : {"QRLabel_10120", "QRDBText_AFA_arbevetel", "QRDBText_AFA_arbevetel_vegosszeg",
                              "QRExpr_Nettoosszeg", "QRLabel_10135"})
            EXPECT_TRUE(controlTexts(d, m).isEmpty()) << e.nev << " " << m;
        if (e.arak) {
            // Both lines print a gross amount but just one prints a rate, which tells the 27 %
            // line from the exempt one.
            EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel").size(), 2);
            // The exempt line has no VAT rate; its gross amount prints.
            EXPECT_EQ(controlTexts(d, "QRDBText_afa_szazalek"), QStringList{"27 %"});
        }
    }
}

TEST_F(PurchaseOrderTest, PageAndEntryOrder)
{
    // 5 %, then 27 %: the order keeps the entry order, no VAT grouping.
    const int kod = megrendeles({{101, Decimal(1), Decimal(200)}, {100, Decimal(1), Decimal(1000)}});
    // Without a payment deadline the box column looked for below would not be printed, as
    // BoxColumnsOnlyForWhatTheOrderHas shows.
    fej(kod, QStringLiteral("fiz_hatarido = '2026-03-30'"));
    const auto d = layout<TQuickRep_kimenomegrendelo>(kod)->Elrendez(1);
    // The lines in the order they were entered (their keys), whatever their VAT.
    const QString sorrend = one(QStringLiteral("SELECT string_agg(to_char(netto_arbevetel, 'FM9990'), ',' ORDER BY kod) "
                                               "FROM raktar_mozgas WHERE fej_kod = $1::int"),
                                {kod});
    // The page text is brought to the form of the query result: amounts printed as 200,00 and 1
    // 000,00 are joined, then lose their spaces and their ,00 and become 200,1000.
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel").join(u',').remove(u' ').remove(QStringLiteral(",00")),
              sorrend);
    // Two empty lists would also compare equal above, so the number of lines is checked
    // separately.
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel").size(), 2);
    const QString t = text(d);
    for (const QString& s : {QStringLiteral("MEGRENDELÉS"), QStringLiteral("Megrendelő:"), QStringLiteral("Szállító:"),
                             QStringLiteral("Megrendelés száma"), QStringLiteral("Vállalt fizetési határidő"),
                             QStringLiteral("Vállalt fizetésmód"), szamOf(kod), QStringLiteral("Végösszesen:")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // On a purchase order the parties are captioned as orderer and supplier, so the customer
    // caption must not appear.
    EXPECT_FALSE(t.contains(QStringLiteral("Vevő:")));
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{szamOf(kod)});
}

TEST_F(PurchaseOrderTest, BoxColumnsOnlyForWhatTheOrderHas)
{
    const int kod = megrendeles({{100, Decimal(1), std::nullopt}});
    struct Eset {
        const char* nev;
        QString fejValtozas;
        bool telj, fiz, mod;
    };
    // The rows build on each other because they change the same order. The last one sets the
    // delivery date alone and relies on the row before it having cleared the payment deadline and
    // the payment method.
    const Eset esetek[] = {
        {"everything", "telj_datum = '2026-03-02', fiz_hatarido = '2026-03-30', fizetesmod_kod = 2", true, true, true},
        {"nothing", "telj_datum = NULL, fiz_hatarido = NULL, fizetesmod_kod = 0", false, false, false},
        {"deadline only", "telj_datum = '2026-03-02'", true, false, false},
    };
    for (const Eset& e : esetek) {
        fej(kod, e.fejValtozas);
        const auto d = layout<TQuickRep_kimenomegrendelo>(kod)->Elrendez(1);
        // Caption and value are checked separately, since a column that is dropped must leave
        // neither behind.
        EXPECT_EQ(controlTexts(d, "QRLabel_60050").size(), e.telj ? 1 : 0) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_telj_datum").size(), e.telj ? 1 : 0) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRLabel_60060").size(), e.fiz ? 1 : 0) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_fiz_hatarido").size(), e.fiz ? 1 : 0) << e.nev;
        EXPECT_EQ(controlTexts(d, "QRLabel_60065").size(), e.mod ? 1 : 0) << e.nev;
        // These captions and values belong to columns that stay whatever the header lacks, and
        // each must appear exactly once.
        for (const char* m : {"QRLabel_60045", "QRLabel_10055", "QRLabel_10070", "QRDBText_kelte", "QRDBText_deviza_nev"})
            EXPECT_EQ(controlTexts(d, m).size(), 1) << e.nev << " " << m;
    }
}

// Links one order to two others through the cancellation fields of its header and checks the red
// remark, then checks the number fields of a draft.
TEST_F(PurchaseOrderTest, DeletedOrderAndDraftNumber)
{
    const int regi = megrendeles({{101, Decimal(1), std::nullopt}});
    const int kod = megrendeles({{100, Decimal(1), std::nullopt}});
    const int torlo = megrendeles({{100, Decimal(1), std::nullopt}});
    struct Eset {
        const char* nev;
        int sztornozott, sztornozo;
        QString szoveg;
    };
    // When both links are set, the text for a cancelled order wins and the number of the order it
    // cancels is not mentioned.
    const Eset esetek[] = {
        {"cancels", regi, 0, QStringLiteral("Ez a megrendelés sztornózza a ") + szamOf(regi) + QStringLiteral(" számú megrendelést!")},
        {"cancelled", 0, torlo, QStringLiteral("Ez a megrendelés törölve van!")},
        {"both", regi, torlo, QStringLiteral("Ez a megrendelés törölve van!")},
    };
    for (const Eset& e : esetek) {
        fej(kod, QStringLiteral("sztornozott_bizonylat_kod = %1, sztornozo_bizonylat_kod = %2").arg(e.sztornozott).arg(e.sztornozo));
        // The items themselves are needed here, not just their texts, because the colour is
        // checked too.
        const auto sor = elemek(layout<TQuickRep_kimenomegrendelo>(kod)->Elrendez(1), "QRDBText_sztorno_megjegyzes");
        ASSERT_EQ(sor.size(), 1u) << e.nev;
        EXPECT_EQ(sor[0].text, e.szoveg) << e.nev;
        EXPECT_EQ(sor[0].color, QColor(Qt::red)) << e.nev;
    }
    // Both links go back to 0 before the draft step, so the cancellation remark plays no part in
    // what follows.
    fej(kod, QStringLiteral("sztornozott_bizonylat_kod = 0, sztornozo_bizonylat_kod = 0"));
    // A draft has no number yet: both number fields say so.
    piszkozat(kod);
    const auto d = layout<TQuickRep_kimenomegrendelo>(kod, 1)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{"????????"});
    // The tests of the suite share the database, so the draft is removed by hand: first the rows
    // that point to the header through fej_kod, then the header.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_bizonylatszoveg_fej WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas_fej WHERE kod = %1").arg(kod));
}

} // namespace
