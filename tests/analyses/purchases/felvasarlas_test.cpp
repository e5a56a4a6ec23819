/*
 * Checks the purchase summary built from purchase tickets: how quantities are grouped, what text
 * the partner datasheets receive, and when the window offers them. The fixture writes one small
 * set of tickets, and the tests compare results with sums worked out from it. Requests from
 * keres() leave one warehouse unticked, so some tickets exist only to prove that they are left
 * out. A change to the ticket data therefore shifts the expected rows and the datasheet text
 * together.
 */
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QListWidget>

#include "analyses/purchases/felvasarlas_osszesites.h"
#include "analyses/sales/sales_fixture.h"
#include "analyses/window/felvasarlas_osszesites_lista_form.h"
#include "platform/core/user_error.h"

using namespace analyses;
using namespace salestest;

namespace {

class FelvasarlasTest : public SalesFixture {
protected:
    FelvasarlasTest() : SalesFixture("analyses_purchases") {}

    void SetUp() override
    {
        SalesFixture::SetUp();
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(203, 'Alma', 6, 1, 1, 1)");
        // Inside the period and the ticked warehouse Alma comes to 10 + 5 = 15. The 7 of ticket 62
        // and the 1 of ticket 63 must stay out, or the sum would be 23.
        ticket(60, "2024-04-01", 101, {{200, "3"}, {201, "2"}, {203, "10"}}, 1);
        ticket(61, "2024-04-02", 100, {{203, "5"}}, 1);
        ticket(62, "2024-04-03", 100, {{203, "7"}}, 2); // into the shop
        ticket(63, "2023-04-03", 100, {{203, "1"}}, 1); // the year before
        // Has to follow the tickets, since it updates the rows they inserted.
        exec("UPDATE raktar_mozgas_fej SET netto_arbevetel_vegosszeg = 100 WHERE bizonylat_fajta = 14");
    }

    void ticket(int kod, const char* kelte, int partner, const QList<QPair<int, const char*>>& lines, int raktar)
    {
        doc(kod, 14, kelte, partner, 10);
        for (const auto& l : lines) line(kod, l.first, raktar, l.second, "10", "10", true);
    }

    FelvasarlasKeres keres(int fajta)
    {
        FelvasarlasKeres k;
        k.fajta = fajta;
        k.szuro = panel();
        // Leaves out ticket 62, the one booked into warehouse 2.
        k.szuro.raktarak[1].jelolt = false;
        return k;
    }

    // "group/quantity", with the item between them where a row names one.
    QStringList rows(FelvasarlasLista& l, bool tetel)
    {
        QStringList out;
        auto& q = l.query();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("csoport")).asString() + u'/'
                       + (tetel ? q.fieldByName(QStringLiteral("tetel_nev")).asString() + u'/' : QString())
                       + q.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString(0);
        return out;
    }
};

} // namespace

TEST(IsoSzoveg, PeriodLineEmptyLineItemsAndCutTo250)
{
    EXPECT_EQ(isoSzoveg(d("2024-01-01"), d("2024-12-31"), {QStringLiteral("Alma (10)")}),
              QStringLiteral("Elemzési időszak: 2024.01.01. - 2024.12.31.\n\nAlma (10)"));
    // The limit covers the whole text, not just the items: 43 characters of period line, two line
    // breaks and 300 letters make 345, cut to 250.
    EXPECT_EQ(isoSzoveg(d("2024-01-01"), d("2024-12-31"), {QString(300, u'x')}).size(), 250);
}

TEST_F(FelvasarlasTest, KindsGroupTicketsIntoTheTickedWarehouses)
{
    struct Case {
        int fajta;
        QStringList rows;
    } cases[] = {
        {0, {"Alma/15", "Anya/2", "Csavar/3"}},
        {7, {"Alfa Kft/5", "Béta Bt/15"}},
        // Partner and item: the item is named on every row.
        {kPartnerTetelFajta, {"Alfa Kft/Alma/5", "Béta Bt/Alma/10", "Béta Bt/Anya/2", "Béta Bt/Csavar/3"}},
    };
    for (const Case& c : cases) {
        FelvasarlasLista l(&conn());
        // rows() reads the query that run() fills, so a failed run ends the test here.
        ASSERT_TRUE(l.run(keres(c.fajta), felvasarlasFajtaFeliratok({})));
        EXPECT_EQ(rows(l, c.fajta == kPartnerTetelFajta), c.rows) << c.fajta;
    }
}

TEST_F(FelvasarlasTest, DatasheetsOfEveryPartnerInOneGoOnlyWithTheRight)
{
    FelvasarlasLista l(&conn());
    FelvasarlasKeres k = keres(0);
    exec("UPDATE _setup SET torzs_jog_partner_e = 0 WHERE userid = 'teszt'");
    EXPECT_THROW(l.isoAdatlapok(k, QStringLiteral("teszt"), QStringLiteral("Teszt Elek")), platform::UserError);
    // The refusal comes before anything is written to a partner.
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE iso_beszallitott_termekek IS NOT NULL"), 0);

    exec("UPDATE _setup SET torzs_jog_partner_e = 1 WHERE userid = 'teszt'");
    // Both partners with tickets in the period are written, even though the request asks for kind
    // 0, which groups by item.
    EXPECT_EQ(l.isoAdatlapok(k, QStringLiteral("teszt"), QStringLiteral("Teszt Elek")), 2);
    EXPECT_EQ(scalar("SELECT iso_beszallitott_termekek FROM partner WHERE kod = 101"),
              QStringLiteral("Elemzési időszak: 2024.01.01. - 2024.12.31.\n\nAlma (10)\nAnya (2)\nCsavar (3)"));
    // The rating carries the full name passed in, not the user id, and is dated to the last day of
    // the period.
    EXPECT_EQ(scalar("SELECT iso_minosito || ' ' || iso_minosites_datuma FROM partner WHERE kod = 100"),
              QStringLiteral("Teszt Elek 2024-12-31"));
}

TEST_F(FelvasarlasTest, WindowOffersTheDatasheetsOnlyForThePartnerAndItemKind)
{
    Tfelvasarlas_osszesites_listaForm form(dm(), nullptr, &conn());
    form.show();
    EXPECT_FALSE(form.partner_iso->isEnabled());
    form.RadioGroup_Lista->button(kPartnerTetelFajta)->setChecked(true);
    EXPECT_TRUE(form.partner_iso->isEnabled());
    form.RadioGroup_Lista->button(7)->setChecked(true);
    EXPECT_FALSE(form.partner_iso->isEnabled());
    // The message must be scripted first, because trigger() runs the print action before it
    // returns.
    dialogs->expect(nincsRaktarUzenet());
    form.Nyomtatas->trigger();
    form.close();
}
