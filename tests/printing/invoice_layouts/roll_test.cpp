// The invoice on the 75 mm roll: its length measured on every print, the
// cancelling remark, the discount total and Hungarian only.

#include "layouts_fixture.h"
#include "printing/szamla_tekercs.h"
#include "printing/szamlabizonylat2.h"
#include "data/storno_service.h"

using namespace layouttest;
using printing::TQuickRep_szamlabizonylat2;
using platform::report::pxToMm;

namespace {

// Adds a generator of numbered lines to the shared layout fixture. The tests save an invoice with
// mentSzamla, lay it out with Elrendez and read the resulting page model, so nothing goes to a
// printer.
class RollTest : public LayoutTest {
protected:
    // Item codes run from 1000 and quantities from 1: n = 3 gives 1000, 1001 and 1002 with
    // quantities 1, 2 and 3. No line has a price of its own, and n = 0 gives an empty list.
    static QList<Sor> tetelSorok(int n)
    {
        QList<Sor> s;
        for (int i = 0; i < n; ++i) s.append({1000 + i, Decimal(i + 1), std::nullopt});
        return s;
    }
};

} // namespace

TEST_F(RollTest, TheRollIsAsLongAsItsPrintFromTheFirstPrintOn)
{
    // Carries the length of the three-line roll into the second pass, so 3 must stay before 20 in
    // the loop.
    double hossz3 = 0;
    for (int n : {3, 20}) {
        const int kod = mentSzamla(tetelSorok(n));
        // Each layout object is a fresh run: its first print is measured too.
        const auto elso = layoutOf<TQuickRep_szamlabizonylat2>(kod)->Elrendez(1);
        // A second object lays out the same invoice twice. Its second result is the yardstick for
        // elso, which had no earlier run to take a length from.
        auto l = layoutOf<TQuickRep_szamlabizonylat2>(kod);
        l->Elrendez(1);
        const auto masodik = l->Elrendez(1);
        ASSERT_EQ(elso.pageCount(), 1) << n;
        ASSERT_EQ(masodik.pageCount(), 1) << n;
        const QSizeF meret = elso.pages[0].size;
        EXPECT_NEAR(meret.width(), pxToMm(TQuickRep_szamlabizonylat2::kPapirSzelessegPx), 0.01) << n;
        EXPECT_NEAR(meret.height(), masodik.pages[0].size.height(), 0.001) << n;
        // Every line is on the roll and nothing is cut off at its end.
        double also = 0;
        for (const auto& i : elso.pages[0].items) also = std::max(also, i.rect.bottom());
        EXPECT_LT(also, meret.height()) << n;
        // The blank tail below the lowest item must be at least kTekercsVegePx, converted to mm;
        // the 0.01 only absorbs rounding.
        EXPECT_GT(meret.height() - also, pxToMm(printing::kTekercsVegePx) - 0.01) << n;
        // Names count from 0, so the last line is "Áru 2" of three and "Áru 19" of twenty.
        EXPECT_TRUE(has(elso.pages[0].textLines(), QStringLiteral("Áru %1").arg(n - 1))) << n;
        EXPECT_TRUE(has(elso.pages[0].textLines(), QStringLiteral("Végösszesen:"))) << n;
        // Twenty lines are 17 more than three. At more than 3 x 3.5 = 10.5 mm for each on average,
        // the roll has to grow by over 178.5 mm.
        if (n == 3) hossz3 = meret.height();
        else EXPECT_GT(meret.height(), hossz3 + 17 * 3 * 3.5);
    }
}

TEST_F(RollTest, CancellingRemarkWithAndWithoutLinesAndTheTitle)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // The remark on the storno names the cancelled invoice, so the number is read from kod and not
    // from the storno.
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    const QString megjegyzes = QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!");
    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    ASSERT_NE(storno, 0);
    {
        const auto d = layoutOf<TQuickRep_szamlabizonylat2>(storno)->Elrendez(1);
        EXPECT_EQ(d.pages[0].findControl(QStringLiteral("QRLabel_10000"))->text, QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA"));
        EXPECT_TRUE(has(d.pages[0].textLines(), megjegyzes)) << joined(d.pages[0].textLines()).toStdString();
    }
    // The same header without printed lines.
    exec(QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(storno));
    // Only the storno's lines were hidden and its header is unchanged, so the new title comes from
    // having no line to print. The remark has to survive this.
    const auto d = layoutOf<TQuickRep_szamlabizonylat2>(storno)->Elrendez(1);
    EXPECT_EQ(d.pages[0].findControl(QStringLiteral("QRLabel_10000"))->text,
              QStringLiteral("SZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT"));
    EXPECT_TRUE(has(d.pages[0].textLines(), megjegyzes));
    EXPECT_TRUE(d.pages[0].itemsOfBand(QStringLiteral("QRBand_Detail")).empty());
}

TEST_F(RollTest, NetDiscountTotalInBrackets)
{
    const int kod = mentSzamla({{100, Decimal(3), std::nullopt}});
    struct Eset {
        const char* kedvezmeny;
        const char* vart; // empty: the line does not print
    };
    const Eset esetek[] = {{"1500", "(1 500,00)"}, {"1500.5", "(1 500,50)"}, {"0", ""}};
    for (const Eset& e : esetek) {
        // arg replaces both %1 marks with the same amount, so the two discount columns stay equal;
        // the next arg fills %2 with the code. Each case overwrites the one before.
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET netto_kedvezmeny = %1, netto_kedvezmeny_huf = %1 WHERE kod = %2")
                 .arg(QString::fromLatin1(e.kedvezmeny))
                 .arg(kod));
        // The Document is a temporary, so the page is copied out of it; a reference would dangle
        // after this statement.
        const auto p = layoutOf<TQuickRep_szamlabizonylat2>(kod)->Elrendez(1).pages.at(0);
        const auto ertek = itemsOf(p, QStringLiteral("QRExpr_kedvezmeny_netto"));
        // vart is dereferenced here, so a case without a printed line needs "" and not a null
        // pointer.
        if (!*e.vart) {
            EXPECT_TRUE(ertek.empty()) << e.kedvezmeny;
            continue;
        }
        ASSERT_EQ(ertek.size(), 1u) << e.kedvezmeny;
        EXPECT_EQ(ertek[0]->text, QString::fromUtf8(e.vart));
        EXPECT_TRUE(has(p.textLines(), QStringLiteral("Kedvezmény nettó összege:")));
    }
}

TEST_F(RollTest, AnEnglishPartnerGetsAHungarianRoll)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}}, 505);
    const auto p = layoutOf<TQuickRep_szamlabizonylat2>(kod)->Elrendez(1).pages.at(0);
    EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10000"))->text, QStringLiteral("SZÁMLA"));
    // Looks at every item for second-language controls and for the item's English name. The
    // Hungarian name and the buyer checked afterwards show that the page was not simply empty.
    for (const auto& i : p.items) {
        EXPECT_FALSE(i.control.endsWith(QLatin1String("_lang"))) << i.control.toStdString();
        EXPECT_FALSE(i.control.contains(QLatin1String("langtext"))) << i.control.toStdString();
        EXPECT_FALSE(i.text.contains(QLatin1String("Table"))) << i.text.toStdString();
    }
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Asztal")));
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Buyer Ltd")));
}

TEST_F(RollTest, ADraftShowsQuestionMarksForItsNumbers)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    piszkozat(kod);
    const auto p = layoutOf<TQuickRep_szamlabizonylat2>(kod, 1)->Elrendez(1).pages.at(0);
    // p is a copy of the page, so it can still be checked after this call. A failed ASSERT_NE
    // returns from the test at once and would skip a later cleanup.
    dm().ErasePrev(kod);
    const auto* szam = p.findControl(QStringLiteral("QRDBText_bizonylatszam2"));
    ASSERT_NE(szam, nullptr);
    EXPECT_EQ(szam->text, QStringLiteral("????????"));
}
