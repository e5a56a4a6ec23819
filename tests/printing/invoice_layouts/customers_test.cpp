// The customer invoice layouts: customer A's single-row items and first-page
// blocks, its mailed name; customer B's partner group and reverse-charge
// summary.

#include "layouts_fixture.h"
#include "printing/szamlabizonylat_egyedi.h"

using namespace layouttest;
using printing::TQuickRep_szamlabizonylat_DUNEL;
using printing::TQuickRep_szamlabizonylat_PRAD;

namespace {

// Saves invoices through the fixture, reshapes their rows with SQL and checks what customer A's
// and customer B's layouts make of them. Each test follows one path: mentSzamla returns the
// document key, exec changes rows under that key, then layoutOf builds a layout that is either
// arranged into pages or printed. The SQL has to come before the layout runs, or the page shows
// the document as it was first saved. Partner 504 is shared, so its mail switch and group are put
// back.
class CustomerLayoutTest : public LayoutTest {};

} // namespace

TEST_F(CustomerLayoutTest, CustomerAPrintsItsBlocksOnPageOneAndFourDecimalQuantities)
{
    QList<Sor> s;
    for (int i = 0; i < 90; ++i) s.append({1000 + i, Decimal(1), std::nullopt});
    const int kod = mentSzamla(s);
    // The smallest key stands for the first printed line, so the edits below line up with index 0
    // of the item lists, which itemsOf returns in placing order.
    const QString elso = one(QStringLiteral("SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = %1").arg(kod));
    exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 1.2345 WHERE kod = %1").arg(elso));
    exec(QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = '9403' WHERE sor_kod = %1").arg(elso));
    // A lone '-' counts as no tariff code, so this line must print without the VTSZ suffix. Adding
    // 1 reaches the second line because the lines of one document have consecutive keys.
    exec(QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = '-' WHERE sor_kod = %1 + 1").arg(elso));
    const auto d = layoutOf<TQuickRep_szamlabizonylat_PRAD>(kod)->Elrendez(1);
    // With a single page the loop would never test that the blocks stay away from later pages.
    ASSERT_GE(d.pageCount(), 2);
    for (int p = 0; p < d.pageCount(); ++p) {
        // At index 0 the right side is false, so the band must have items; from index 1 on it is
        // true, so the band must be empty.
        for (const char* b : {"ChildBand2", "ChildBand4", "ChildBand7"})
            EXPECT_EQ(d.pages[p].itemsOfBand(QString::fromLatin1(b)).empty(), p > 0) << b << " page " << p + 1;
        EXPECT_FALSE(itemsOf(d.pages[p], QStringLiteral("QRDBText_Masodik_sor")).empty()) << p + 1;
    }
    // Every column on the item's one row, the quantity with four decimals.
    const auto mennyiseg = itemsOf(d.pages[0], QStringLiteral("QRDBText_mennyiseg"));
    const auto szoveg = itemsOf(d.pages[0], QStringLiteral("QRDBText_Masodik_sor"));
    ASSERT_FALSE(mennyiseg.empty());
    EXPECT_EQ(mennyiseg[0]->text, QStringLiteral("1,2345"));
    EXPECT_NEAR(mennyiseg[0]->rect.top(), szoveg[0]->rect.top(), 1.0);
    EXPECT_TRUE(szoveg[0]->text.endsWith(QStringLiteral("VTSZ szám:9403"))) << szoveg[0]->text.toStdString();
    EXPECT_FALSE(szoveg[1]->text.contains(QStringLiteral("VTSZ"))) << szoveg[1]->text.toStdString();
}

TEST_F(CustomerLayoutTest, CustomerAMailsUnderASafeNameAndNeverADraft)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = '12/2024/5' WHERE kod = %1").arg(kod));
    emailben(true);
    layoutOf<TQuickRep_szamlabizonylat_PRAD>(kod)->Print_all(false);
    auto sor = levelek();
    ASSERT_EQ(sor.size(), 1u);
    // Slashes cannot stand in a file name, so 12/2024/5 becomes 12-2024-5.
    EXPECT_EQ(sor.front().fileName, QStringLiteral("Lumaro_Kft_SZÁMLA_12-2024-5"));
    // The draft of the same document prints, is not mailed.
    s_info->clear();
    piszkozat(kod);
    // The second argument sets Prev to 1, which points the layout at the draft rows piszkozat has
    // just copied.
    layoutOf<TQuickRep_szamlabizonylat_PRAD>(kod, 1)->Print_all(false);
    dm().ErasePrev(kod);
    emailben(false);
    EXPECT_TRUE(levelek().empty());
}

TEST_F(CustomerLayoutTest, CustomerBNamesThePartnerGroupAndSumsEveryReverseChargeKey)
{
    exec(QStringLiteral("INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas, mentes) "
                        "VALUES (90, 0, 'FAD2', 1, 0) ON CONFLICT (kod) DO NOTHING"));
    exec(QStringLiteral("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (70, 'Nagykereskedők') "
                        "ON CONFLICT (kod) DO NOTHING"));
    exec(QStringLiteral("UPDATE partner SET partner_csoport_kod = 70 WHERE kod = 504"));
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}, {101, Decimal(1), std::nullopt},
                                {1000, Decimal(1), std::nullopt}});
    const int elso = one(QStringLiteral("SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = %1").arg(kod)).toInt();
    // Two lines on two reverse-charge keys share a tariff prefix.
    exec(QStringLiteral("UPDATE raktar_mozgas SET afakulcs = 8, egyedi_67_netto_suly = 10, egyedi_67_brutto_suly = 11, "
                        "netto_arbevetel_huf = 1000 WHERE kod = %1").arg(elso));
    // Together with the line before, the group comes to 10 + 20 = 30 net weight and 1000 + 200 =
    // 1200 net amount, the figures expected below.
    exec(QStringLiteral("UPDATE raktar_mozgas SET afakulcs = 90, egyedi_67_netto_suly = 20, egyedi_67_brutto_suly = 22, "
                        "netto_arbevetel_huf = 200 WHERE kod = %1").arg(elso + 1));
    // The summary groups by the first four digits, so 72081000 is listed as 7208.
    exec(QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = '72081000' WHERE sor_kod IN (%1, %2)")
             .arg(elso)
             .arg(elso + 1));
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET egyedi_67_netto_suly = 30, egyedi_67_brutto_suly = 33, "
                        "netto_kedvezmeny = 100, netto_kedvezmeny_huf = 100 WHERE kod = %1").arg(kod));
    // The page is copied out of a temporary document. The pointers from itemsOf lead into this
    // copy, so it has to live as long as they are used.
    const auto p = layoutOf<TQuickRep_szamlabizonylat_DUNEL>(kod)->Elrendez(1).pages.at(0);
    // Reset before the first ASSERT, which would leave the test early on failure.
    exec(QStringLiteral("UPDATE partner SET partner_csoport_kod = 0 WHERE kod = 504"));
    const auto fad = itemsOf(p, QStringLiteral("QRDBText_fad_szoveg"));
    ASSERT_EQ(fad.size(), 1u) << joined(p.textLines()).toStdString();
    EXPECT_TRUE(fad[0]->text.startsWith(QStringLiteral("Fordított adós VTSZ számonkénti összesítés:"))) << fad[0]->text.toStdString();
    const QStringList sorok = fad[0]->text.split(QLatin1Char('\n'));
    // Heading, one group and the total make three rows; keys 8 and 90 listed apart would give
    // four.
    ASSERT_EQ(sorok.size(), 3) << fad[0]->text.toStdString();
    EXPECT_TRUE(sorok[1].startsWith(QStringLiteral("7208 - Nettó súly: 30"))) << sorok[1].toStdString();
    EXPECT_TRUE(sorok[1].contains(QStringLiteral("Nettó összeg: 1200"))) << sorok[1].toStdString();
    EXPECT_TRUE(sorok[2].startsWith(QStringLiteral("Össz.: Nettó súly: 30"))) << sorok[2].toStdString();
    // The reverse-charge lines carry their tariff code under the name.
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("VTSZ:72081000")));
    // The discount line names the partner group.
    const auto* csoport = p.findControl(QStringLiteral("QRLabel_kedvezmeny_ertek"));
    ASSERT_NE(csoport, nullptr);
    EXPECT_EQ(csoport->text, QStringLiteral("Nagykereskedők"));
    EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10140"))->text, QStringLiteral("Kedvezmény:"));

    // Without a net weight there is no summary.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET egyedi_67_netto_suly = 0 WHERE kod = %1").arg(kod));
    // The weights on the lines are still 10 and 20, so the header's net weight alone switches the
    // summary off.
    const auto q = layoutOf<TQuickRep_szamlabizonylat_DUNEL>(kod)->Elrendez(1).pages.at(0);
    EXPECT_TRUE(q.itemsOfBand(QStringLiteral("ChildBand19")).empty());
}
