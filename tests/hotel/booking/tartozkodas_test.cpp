// The stay in memory: periods and nights, their guests, the meal grid.

#include <gtest/gtest.h>

#include "hotel/booking/foglalas_tartozkodas.h"
#include "platform/core/user_error.h"

using namespace hotel;

namespace {

// Day d of March 2024, the month in which these stays lie.
QDate nap(int d) { return QDate(2024, 3, d); }

// The stay alone, with no database: arrival on 1 March for four nights, so departure is on the
// 5th. New periods and nights take their default dates from these two values.
struct Tartozkodas : ::testing::Test {
    FoglalasTartozkodas t;
    void SetUp() override
    {
        t.ClearTempTable();
        t.AlapSzemelyFajta = 1;
        t.LetszamMemoryTable.erkezes_datum = nap(1);
        t.LetszamMemoryTable.ejszakak = 4;
    }
    // The periods as text: 5:1-3* is room 5 from the 1st to the 3rd, with the star for valtozott.
    // The second day is the departure, not a night.
    QString idoszakok() const
    {
        QStringList s;
        for (const auto& p : t.foglalasi_idoszakok)
            s << QStringLiteral("%1:%2-%3%4").arg(p.szobak_kod).arg(p.datum1.day()).arg(p.datum2.day()).arg(p.valtozott ? "*" : "");
        return s.join(u' ');
    }
    // The nights as text: 5/2[1x2,2x1] is room 5 on the 2nd with two guests of kind 1 and one of
    // kind 2.
    QString napok() const
    {
        QStringList s;
        for (const auto& n : t.foglalasi_napok) {
            QStringList g;
            for (const auto& v : t.napVendegei(n.kod)) g << QStringLiteral("%1x%2").arg(v.szemely_fajta_kod).arg(v.fo);
            s << QStringLiteral("%1/%2[%3]").arg(n.szobak_kod).arg(n.datum.day()).arg(g.join(u','));
        }
        return s.join(u' ');
    }
};

TEST_F(Tartozkodas, NightsBecomePeriodsByRoomAndRun)
{
    // The missing night of the 3rd splits room 5 into two periods. Nights 1 and 2 become 1-3, and
    // night 4 becomes 4-5, as a period ends the day after its last night.
    for (int d : {1, 2, 4}) t.napVendeg(t.ujNap(5, nap(d)), 1, 2);
    t.napVendeg(t.ujNap(6, nap(1)), 1, 2);
    t.datum_to_idoszak();
    EXPECT_EQ(idoszakok(), QStringLiteral("5:1-3 5:4-5 6:1-2"));
    // The period takes over the guests of a night and does not add them up over its nights.
    EXPECT_EQ(t.idoszakVendegei(t.foglalasi_idoszakok[0].kod).size(), 1u);
}

TEST_F(Tartozkodas, MixedGuestsMarkThePeriodAndNightsStayAsTheyWere)
{
    const int a = t.ujNap(5, nap(1));
    const int b = t.ujNap(5, nap(2));
    t.napVendeg(a, 1, 2);
    t.napVendeg(b, 1, 2);
    // A second kind of guest on the second night only, so the two nights no longer agree and the
    // period gets marked.
    t.napVendeg(b, 2, 1);
    t.datum_to_idoszak();
    EXPECT_EQ(idoszakok(), QStringLiteral("5:1-3*"));
    EXPECT_EQ(t.idoszakVendegei(t.foglalasi_idoszakok[0].kod).size(), 1u) << "the first night's guests";
    // A marked period that nobody edited must not spread the first night's guests, or the extra
    // guest of the second night would be lost.
    t.idoszak_to_datum();
    EXPECT_EQ(napok(), QStringLiteral("5/1[1x2] 5/2[1x2,2x1]"));

    // Edited guests of the marked period go to every night of it.
    t.datum_to_idoszak();
    // Setting the guests clears the mark, and from then on the period's guests hold for its
    // nights. The extra guest of kind 2 is replaced too.
    t.idoszakVendegek(t.foglalasi_idoszakok[0].kod, {{1, 3}});
    EXPECT_FALSE(t.foglalasi_idoszakok[0].valtozott);
    t.idoszak_to_datum();
    EXPECT_EQ(napok(), QStringLiteral("5/1[1x3] 5/2[1x3]"));
}

TEST_F(Tartozkodas, ShorterPeriodKeepsItsNightsAndDropsTheLast)
{
    // The keys of the four nights, kept to tell a night that stayed from one that was deleted and
    // made again.
    std::vector<int> kodok;
    for (int d = 1; d <= 4; ++d) {
        kodok.push_back(t.ujNap(5, nap(d)));
        t.napVendeg(kodok.back(), 1, 2);
    }
    t.datum_to_idoszak();
    // Moving the end from the 5th to the 4th leaves the nights of the 1st, 2nd and 3rd.
    t.idoszakModositas(t.foglalasi_idoszakok[0].kod, nap(1), nap(4));
    t.idoszak_to_datum();
    ASSERT_EQ(t.foglalasi_napok.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.foglalasi_napok[size_t(i)].kod, kodok[size_t(i)]);
    EXPECT_TRUE(t.napVendegei(kodok[3]).empty()) << "the dropped night's guests go with it";
}

TEST_F(Tartozkodas, TypedPeriodsAndTheirRefusals)
{
    // Without dates the period covers the whole stay: arrival on the 1st plus four nights gives
    // the 5th.
    const int p = t.ujIdoszak(7);
    EXPECT_EQ(idoszakok(), QStringLiteral("7:1-5"));
    t.idoszakVendeg(p, 0, 2);
    // Equal dates are accepted here and simply yield no night. Only an end before the start is
    // refused, as the last case below shows.
    t.idoszakModositas(p, nap(3), nap(3));
    t.idoszak_to_datum();
    EXPECT_TRUE(t.foglalasi_napok.empty()) << "equal dates give no night";

    // Each row has one thing wrong: no room, a missing date, or dates in the wrong order.
    const struct {
        int szoba;
        QDate d1, d2;
        const char* uzenet;
    } esetek[] = {
        {0, nap(1), nap(2), "Az szálláshely oszlop nem maradhat üresen!"},
        {7, QDate(), nap(2), "Mind a két dátumot meg kell adni a foglalási időszak definiálásához!"},
        {7, nap(3), nap(2), "A foglalási időszak definiálásához egy kisebb és egy nagyobb vagy legfeljebb azzal egyenlő dátum adható meg!"},
    };
    for (const auto& e : esetek) {
        try {
            t.ujIdoszak(e.szoba, e.d1, e.d2);
            ADD_FAILURE() << e.uzenet;
        } catch (const platform::UserError& u) {
            EXPECT_EQ(u.text(), QString::fromUtf8(e.uzenet));
            EXPECT_EQ(u.caption(), QStringLiteral("Tétel felviteli hiba"));
        }
    }
    // Without an arrival there is nothing to take default dates from, so both a new period and a
    // new night must be refused.
    t.LetszamMemoryTable.erkezes_datum = QDate();
    // Two lambdas have different types, so both are wrapped in std::function to stand in one list.
    for (const auto& f : {std::function<void()>([&] { t.ujIdoszak(7); }), std::function<void()>([&] { t.ujNap(7); })}) {
        try {
            f();
            ADD_FAILURE();
        } catch (const platform::UserError& u) {
            EXPECT_EQ(u.text(), QStringLiteral("Először adja meg az érkezés dátumát és az éjszakák számát!"));
        }
    }
}

TEST_F(Tartozkodas, MealGrid)
{
    const std::vector<std::pair<int, QString>> ket{{10, QStringLiteral("Reggeli")}, {11, QStringLiteral("Vacsora")}};
    t.LetszamMemoryTable.erkezes_datum = QDate(2024, 3, 10);
    t.LetszamMemoryTable.ejszakak = 3;
    // The grid has a row for each day including the departure: three nights from the 10th give
    // four rows, up to the 13th.
    t.etkezesMemoryTable_reset(ket);
    ASSERT_EQ(t.etkezesMemoryTable.size(), 4u);
    EXPECT_EQ(t.etkezesMemoryTable.front().datum, QDate(2024, 3, 10));
    EXPECT_EQ(t.etkezesMemoryTable.back().datum, QDate(2024, 3, 13));
    EXPECT_EQ(t.etkezesOszlopok[1].nev, QStringLiteral("Vacsora"));

    // Typed meals stay for the days still in the stay.
    t.etkezesBeiras(QDate(2024, 3, 11), 0, 2);
    // The arguments are the day, the column's index and the number of meals. The 13th is row 3 of
    // a stay that starts on the 10th.
    t.etkezesBeiras(QDate(2024, 3, 13), 1, 3);
    // A longer stay appends the 14th, and the rows before it keep their index and their meals.
    t.setEjszakak(4, ket);
    ASSERT_EQ(t.etkezesMemoryTable.size(), 5u);
    EXPECT_EQ(t.etkezesMemoryTable[1].e[0], 2);
    EXPECT_EQ(t.etkezesMemoryTable[3].e[1], 3);
    // The rows now run from the 12th to the 16th. The meals of the 11th drop out, and those of the
    // 13th move from row 3 to row 1.
    t.setErkezes(QDate(2024, 3, 12), ket);
    EXPECT_EQ(t.etkezesMemoryTable[0].e[0], 0);
    EXPECT_EQ(t.etkezesMemoryTable[1].e[1], 3);
    // The total of a column follows the change of arrival: only the three meals of the 13th are
    // left in it.
    EXPECT_EQ(t.etkezes_o_MemoryTable[1], 3);

    t.Feltoltes(1);
    // Before the fill the 3 stood in one row. Afterwards the total is 3 for each of the five rows,
    // which makes 15.
    EXPECT_EQ(t.etkezes_o_MemoryTable[1], 3 * int(t.etkezesMemoryTable.size()));

    std::vector<std::pair<int, QString>> sok;
    // One kind more than the 32 columns can take.
    for (int i = 1; i <= 33; ++i) sok.emplace_back(i, QStringLiteral("F%1").arg(i));
    try {
        t.etkezesMemoryTable_reset(sok);
        ADD_FAILURE();
    } catch (const platform::UserError& u) {
        EXPECT_EQ(u.text(), QStringLiteral("Max. 32 étkezés fajtával bír el a program !!!"));
    }
    // The refused reset leaves no day rows, yet the first 32 columns are already set, so the last
    // one holds kind 32.
    EXPECT_TRUE(t.etkezesMemoryTable.empty());
    EXPECT_EQ(t.etkezesOszlopok[31].kod, 32);
}

TEST(Letszam, HeadCountsByKind)
{
    Letszam l;
    l.ebbol_egyeb = 2;
    l.ebbol_diak = 1;
    l.ebbol_felnott_ferfi = 5;
    // While csoportos is not set, the 5 in ebbol_felnott_ferfi is ignored: the total is 2 + 1 and
    // the adults count as 0.
    EXPECT_EQ(l.ossz_letszam(), 3);
    EXPECT_EQ(l.ebbol_felnott(), 0);
    l.csoportos = 1;
    l.ebbol_gyermek_lany = 2;
    // With csoportos set the detailed counts matter. The total is 7, not the 10 that adding all
    // four fields would give.
    EXPECT_EQ(l.ossz_letszam(), 7);
    EXPECT_EQ(l.ebbol_gyermek(), 2);
}

} // namespace
