// The guest-category summary: guest nights and guests by category for a
// period, per booking, from one statement; the nights of each month a
// booking spans; the invoiced-only filter; more categories than columns
// refused.

#include "register_fixture.h"

#include "data/dm_connection.h"
#include "hotel/reports/vendeg_osszesito.h"
#include "platform/core/user_error.h"

namespace hoteltest {
namespace {

// Adds bookings with several rooms and with children. Its foglalas hides the one of the base
// class, while szamlaSor and sztorno are used from there.
class VendegOsszesitoTest : public RegisterTest {
protected:
    // A booking from `erkezes` for `ejszakak` nights in `szobak`, each room
    // with 2 adults and `gyerek` children.
    static TBizonylat foglalas(const QDate& erkezes, int ejszakak, const std::vector<int>& szobak, int gyerek)
    {
        hotel::FoglalasiLap lap(dm());
        lap.FoglalasKod = 0;
        lap.FormShow();
        lap.setPartner(601);
        // Arrival and nights must be set before the rooms are added, since ujIdoszak without dates
        // covers the stay as it stands at that moment.
        lap.setErkezes(erkezes);
        lap.setEjszakak(ejszakak);
        for (int szoba : szobak) {
            const int p = lap.tartozkodas.ujIdoszak(szoba);
            lap.tartozkodas.idoszakVendeg(p, 1, 2);
            // Without children no guest row of kind 2 is written, so that category does not turn
            // up in the summary at all.
            if (gyerek > 0) lap.tartozkodas.idoszakVendeg(p, 2, gyerek);
        }
        lap.ujTetel(300, Decimal(ejszakak), Decimal(10000));
        const TBizonylat b = lap.Ellenorzes_es_Rogzites();
        EXPECT_NE(b.kod, 0);
        return b;
    }
    // Two rooms for the nights of 10 and 11 May, each with 2 adults and a child.
    static TBizonylat ketSzobasFoglalas() { return foglalas(QDate(2024, 5, 10), 2, {5, 6}, 1); }
    static hotel::VendegOsszesito lista(const QDate& tol, const QDate& ig, bool szamlazott = false)
    {
        // The 0 stands in the partner's place and means no partner filter: the bookings of partner
        // 601 are listed with it.
        return hotel::vendegOsszesito(mainConnectionOf(dm()), {tol, ig, 0, szamlazott});
    }
};

TEST_F(VendegOsszesitoTest, CountsGuestNightsAndGuestsByCategory)
{
    const TBizonylat b = ketSzobasFoglalas();
    // The expected figures per category: the fields ending in Vej are guest nights, those ending
    // in Fo are guests.
    struct Eset {
        QDate tol, ig;
        int felnottVej, felnottFo, gyerekVej, gyerekFo, osszesVej, osszesFo;
    };
    // All of May: 2 rooms with 2 adults for 2 nights make 8 guest nights, the children 4, together
    // 12. From the 11th only one night is left, which halves these to 4, 2 and 6. The guest
    // figures stay 2 and 1, those of one room and not the sum of both.
    for (const Eset& e : {Eset{QDate(2024, 5, 1), QDate(2024, 5, 31), 8, 2, 4, 1, 12, 3},
                          Eset{QDate(2024, 5, 11), QDate(2024, 5, 31), 4, 2, 2, 1, 6, 3}}) {
        const hotel::VendegOsszesito o = lista(e.tol, e.ig);
        ASSERT_EQ(o.kategoriak.size(), 2u) << "the unused category has no columns";
        EXPECT_EQ(o.kategoriak[0].nev, QStringLiteral("Felnőtt"));
        EXPECT_TRUE(o.kategoriak[0].ifaKoteles);
        EXPECT_EQ(o.kategoriak[1].nev, QStringLiteral("Gyermek"));
        ASSERT_EQ(o.sorok.size(), 1u);
        const hotel::VendegOsszesitoSor& s = o.sorok[0];
        EXPECT_EQ(s.bizonylatszam, b.bizonylatszam);
        EXPECT_EQ(s.partner_nev, QStringLiteral("Vendég Vilma"));
        EXPECT_EQ(s.erkezes_datum, QDate(2024, 5, 10));
        // s and ej run parallel to kategoriak: index 0 is the adults, index 1 the children.
        EXPECT_EQ(s.s, (std::vector<int>{e.felnottVej, e.gyerekVej}));
        EXPECT_EQ(s.ej, (std::vector<int>{e.felnottFo, e.gyerekFo}));
        EXPECT_EQ(s.Osszes_fo, e.osszesVej);
        EXPECT_EQ(s.Osszes_vendeg, e.osszesFo);
        // Only the adults' category has ifaKoteles set, so these two equal the adults' figures and
        // the children go to the other total.
        EXPECT_EQ(s.IFA_koteles_fo, e.felnottVej);
        EXPECT_EQ(s.IFA_koteles_vendeg, e.felnottFo);
        EXPECT_EQ(s.NEM_IFA_koteles_fo, e.gyerekVej);
        // Two rooms for two nights. Unlike the guest nights, this is not cut to the period, so it
        // stays 4 in the second case too.
        EXPECT_EQ(s.Osszes_ej, 4) << "all the booking's room-nights";
    }
    // A period without a night of the booking gives no row, not a row of zeros.
    EXPECT_TRUE(lista(QDate(2024, 6, 1), QDate(2024, 6, 30)).sorok.empty());
}

TEST_F(VendegOsszesitoTest, MonthEndBookingCountsInBothMonths)
{
    // The two nights are 31 May and 1 June, one in each month.
    foglalas(QDate(2024, 5, 31), 2, {5}, 0);
    for (const auto& [tol, ig] : {std::pair{QDate(2024, 5, 1), QDate(2024, 5, 31)}, std::pair{QDate(2024, 6, 1), QDate(2024, 6, 30)}}) {
        const hotel::VendegOsszesito o = lista(tol, ig);
        ASSERT_EQ(o.sorok.size(), 1u);
        EXPECT_EQ(o.sorok[0].erkezes_datum, QDate(2024, 5, 31));
        // Two adults for the one night inside the month. The list has a single element because no
        // child is booked.
        EXPECT_EQ(o.sorok[0].s, std::vector<int>{2});
        // Both months show the two room-nights of the whole booking, so adding up the months would
        // count them twice.
        EXPECT_EQ(o.sorok[0].Osszes_ej, 2);
    }
}

TEST_F(VendegOsszesitoTest, InvoicedOnlyLeavesOutACancelledInvoice)
{
    const TBizonylat b = ketSzobasFoglalas();
    // The last argument asks for invoiced bookings only, and this one has no invoice yet.
    EXPECT_TRUE(lista(QDate(2024, 5, 1), QDate(2024, 5, 31), true).sorok.empty());
    const int inv = szamlaSor(b.kod);
    EXPECT_EQ(lista(QDate(2024, 5, 1), QDate(2024, 5, 31), true).sorok.size(), 1u);
    sztorno(inv);
    // The marked invoice and its cancelling copy both still point to the booking, and neither may
    // count as an invoice of it.
    EXPECT_TRUE(lista(QDate(2024, 5, 1), QDate(2024, 5, 31), true).sorok.empty());
    EXPECT_EQ(lista(QDate(2024, 5, 1), QDate(2024, 5, 31)).sorok.size(), 1u);
    // The query holds only the partner's key, 601, so the name for the filter line is passed in
    // beside it.
    EXPECT_EQ(hotel::vendegOsszesitoSzuroSor({QDate(2024, 5, 1), QDate(2024, 5, 31), 601, true}, QStringLiteral("Vendég Vilma")),
              QStringLiteral("Szűrő:Időszak: 2024.05.01. - 2024.05.31.  *  Partner: Vendég Vilma"));
}

TEST_F(VendegOsszesitoTest, MoreCategoriesThanColumnsIsRefused)
{
    ketSzobasFoglalas();
    // Adds the kinds 10 to 28 but gives guests only to 10 to 27. These 18 and the booking's adults
    // and children make exactly 20 categories, while kind 28 has no guests and takes no column.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO _57_szemely_fajta (kod, nev) SELECT g, 'K' || g FROM generate_series(10, 28) g ON CONFLICT DO NOTHING;"
        "INSERT INTO _57_foglalas_szobak_szemelyek (foglalas_szobak_kod, szemely_fajta_kod, fo)"
        " SELECT (SELECT min(kod) FROM _57_foglalas_szobak), g, 1 FROM generate_series(10, 27) g;"));
    EXPECT_EQ(lista(QDate(2024, 5, 1), QDate(2024, 5, 31)).kategoriak.size(), 20u);
    // A guest of kind 28 makes it the 21st category in use, one more than the summary has columns
    // for.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO _57_foglalas_szobak_szemelyek (foglalas_szobak_kod, szemely_fajta_kod, fo)"
                                         " SELECT min(kod), 28, 1 FROM _57_foglalas_szobak"));
    // The whole summary is refused, rather than shown with a category left out.
    EXPECT_THROW(lista(QDate(2024, 5, 1), QDate(2024, 5, 31)), platform::UserError);
}

} // namespace
} // namespace hoteltest
