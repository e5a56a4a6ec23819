// The projects' turnover figures: every figure of a manually and of an
// automatically planned project, one statement for many projects giving the
// same rows as one call per project, and the three modes of the data
// module's call.

#include <gtest/gtest.h>

#include "data/project_turnover.h"
#include "dm_fixture.h"
#include "data/project_lookups.h"
#include "data/dm_connection.h"
#include "platform/db/connection.h"

using platform::Decimal;

namespace {

// Builds one set of projects, documents, payments and planning entries, small enough to work out
// each expected figure by hand. The helpers insert rows directly, and call() reads the result back
// through the data module's entry point.
class ProjectTurnover : public DmFixture {
protected:
    ProjectTurnover() : DmFixture("project_turnover") {}
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below need its database.
        DmFixture::SetUp();
        sql("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')");
        // The two items differ in afa_kulcs, which shows in the gross book values: 1.27 for item
        // 501 and 1.18 for 502.
        sql("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) VALUES "
            "(501, 'Munka 27', 0, 1, 1), (502, 'Munka 18', 0, 1, 2)");
        // automata_tervezes decides where the planned figures come from: documents when it is 1,
        // planning entries when it is 0.
        sql("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES (1, 'Automata', 1), "
            "(2, 'Kézi', 0)");
        // Projects 42 and 43 belong to partner 10, 44 and 45 to partner 11. Project 45 gets no
        // documents, so it shows what an empty project returns.
        sql("INSERT INTO projektek (kod, partner_kod, besorolas, leiras) VALUES "
            "(42, 10, 2, 'Kézi'), (43, 10, 1, 'Automata'), (44, 11, 2, 'Más partneré'), (45, 11, 2, 'Üres')");
    }
    // Inserts a document header and returns its key. gross is in forints and grossDoc in the
    // document's own currency; they differ for the euro invoice, 38100 against 100. Numbers travel
    // as text and are cast to numeric in the statement, so no binary rounding gets in.
    int header(int kind, int projekt, const char* net, const char* gross, const char* grossDoc, int partner = 10,
               bool snapshot = true)
    {
        const int kod = int(mainConnectionOf(*d)
                                .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, projekt, "
                                                     "netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                                                     "brutto_arbevetel_vegosszeg, datum) VALUES ($1::integer, $2::integer, "
                                                     "$3::integer, $4::numeric, $5::numeric, $6::numeric, '2024-03-10') "
                                                     "RETURNING kod"),
                                      {kind, partner, projekt, QString::fromLatin1(net), QString::fromLatin1(gross),
                                       QString::fromLatin1(grossDoc)})
                                .asInteger(0, 0));
        // The header gets its text row by default, as a saved document would have.
        if (snapshot)
            mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod) VALUES ($1::integer)"), {kod});
        return kod;
    }
    // qty less invoiced is the open quantity of a delivery note line, and book is the unit book
    // value.
    void line(int fej, int tetel, const char* qty, const char* invoiced, const char* net, const char* gross,
              const char* book)
    {
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                           "netto_egysegar_huf, brutto_egysegar_huf, forras_raktar_atlagar) VALUES "
                                           "($1::integer, $2::integer, $3::numeric, $4::numeric, $5::numeric, "
                                           "$6::numeric, $7::numeric)"),
                            {fej, tetel, QString::fromLatin1(qty), QString::fromLatin1(invoiced), QString::fromLatin1(net),
                             QString::fromLatin1(gross), QString::fromLatin1(book)});
    }
    // column names the key that ties the payment to an invoice, so one helper serves customer and
    // supplier invoices. It goes into the statement as text and must be a column name; the values
    // are bound as parameters.
    void pay(const char* column, int kod, const char* amount)
    {
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (%1, osszeg) VALUES ($1::integer, $2::numeric)")
                                .arg(QLatin1String(column)),
                            {kod, QString::fromLatin1(amount)});
    }
    // The fixture: a manual project with a note of 10 (4 invoiced), a euro
    // invoice of three lines paid in two parts, a zero-total invoice with a
    // payment, a cancelled pair, planning entries, corrections and a paid
    // supplier invoice; an automatic project with a note and an invoice.
    void fill()
    {
        // Open quantity 10 - 4 = 6, so the note counts 6 * 100 = 600 net, 6 * 127 = 762 gross and
        // 6 * 60 = 360 of book value.
        const int note = header(4, 42, "0", "0", "0");
        line(note, 501, "10", "4", "100", "127", "60");
        // Book value of the three lines: 1 * 1000 + 2 * 500 + 3 * 0 = 2000. The header's totals
        // must be counted once, not once per line or per payment.
        const int eur = header(5, 42, "30000", "38100", "100");
        line(eur, 501, "1", "0", "0", "0", "1000");
        line(eur, 502, "2", "0", "0", "0", "500");
        line(eur, 501, "3", "0", "0", "0", "0");
        // Payments are in the document's currency: (30 + 20) / 100 is one half, and half of 38100
        // is the 19050 expected as paid.
        pay("raktar_mozgas_fej_kod", eur, "30");
        pay("raktar_mozgas_fej_kod", eur, "20");
        // A payment on an invoice with a zero total has no share to work out; it must neither
        // divide by zero nor add to the paid figure.
        const int zero = header(5, 42, "0", "0", "0");
        pay("raktar_mozgas_fej_kod", zero, "10");
        // The two headers get linked to each other below, and their keys are known only after both
        // inserts.
        const int a = header(5, 42, "5000", "6350", "6350");
        const int b = header(5, 42, "-5000", "-6350", "-6350");
        mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = $2::integer "
                                           "WHERE kod = $1::integer"),
                            {a, b});
        mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = $2::integer "
                                           "WHERE kod = $1::integer"),
                            {b, a});
        // For the manual project the positive entry of tipus 1 is planned income, 500 + 135 = 635
        // gross, and the negative one is cost with its sign turned, 200 and 254. Types 4 and 5
        // have figures of their own. The 999 on the automatic project must not show up anywhere.
        sql("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa, datum) VALUES "
            "(42, 1, 500, 135, '2024-01-15'), (42, 1, -200, -54, '2024-04-02'), (42, 4, 70, 0, NULL), "
            "(42, 5, 30.5, 0, NULL), (43, 1, 999, 0, '2024-01-01')");
        const int sup = int(mainConnectionOf(*d)
                                .exec(QStringLiteral("INSERT INTO szallitoi_szamlak (partner_kod, projekt, netto_vegosszeg_huf, "
                                                     "brutto_vegosszeg_huf, brutto_vegosszeg) VALUES (11, 42, 1000, 1270, "
                                                     "1270) RETURNING kod"))
                                .asInteger(0, 0));
        // Paid in full, so the paid share equals the gross total of 1270.
        pay("szallitoi_szamlak_kod", sup, "1270");

        // Nothing of this note is invoiced: 5 * 200 = 1000 net, 5 * 254 = 1270 gross and 5 * 150 =
        // 750 of book value.
        const int autoNote = header(4, 43, "0", "0", "0");
        line(autoNote, 501, "5", "0", "200", "254", "150");
        const int autoInvoice = header(5, 43, "2000", "2540", "2540");
        line(autoInvoice, 502, "1", "0", "0", "0", "1200");

        // Belongs to the other partner, so it separates the partner's sum from the sum of all
        // projects.
        const int other = header(5, 44, "700", "889", "889", 11);
        line(other, 501, "1", "0", "0", "0", "100");
    }
    // What kod means depends on mode: a project for "projekt", a partner for "partner", and
    // nothing for the empty mode.
    TProjektForgalomInfo call(int kod, const char* mode)
    {
        TProjektForgalomInfo info;
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(*d), kod, QString::fromLatin1(mode), info);
        return info;
    }
};

// The fifteen figures as "name=net/gross" texts, for whole-record comparisons.
QStringList figures(const TProjektForgalomInfo& i)
{
    // Decimals are compared as texts, so their printed form counts too. Currency and key are left
    // out, which lets records of different projects be compared.
    const auto e = [](const char* n, const TDMFormula::TEgysegar& x) {
        return QStringLiteral("%1=%2/%3").arg(QLatin1String(n), x.netto.toString(), x.brutto.toString());
    };
    return {e("tervezett_bevetel", i.tervezett_bevetel),
            e("konyvelt_bevetel", i.konyvelt_bevetel),
            e("szallitolevelek", i.szallitolevelek),
            e("projekt_szallitolevelek", i.projekt_szallitolevelek),
            e("szamlak", i.szamlak),
            e("szamlak_kifizetve", i.szamlak_kifizetve),
            e("koltseg", i.koltseg),
            e("nyilvantartasi_ertek", i.nyilvantartasi_ertek),
            e("szallitolevelek_nyilv", i.szallitolevelek_nyilv),
            e("projekt_szallitolevelek_nyilv", i.projekt_szallitolevelek_nyilv),
            e("szamlak_nyilv", i.szamlak_nyilv),
            QStringLiteral("konyveles_tipus4=") + i.konyveles_tipus4.toString(),
            QStringLiteral("konyveles_tipus5=") + i.konyveles_tipus5.toString(),
            e("szallitoi_szamlak", i.szallitoi_szamlak),
            e("szallitoi_szamlak_kifizetve", i.szallitoi_szamlak_kifizetve)};
}

} // namespace

TEST_F(ProjectTurnover, EveryFigureOfAManualAndAnAutomaticProject)
{
    fill();
    // The gross book value of the mixed invoice is 2000 * 1.27 = 2540, although one of its lines
    // has item 502. The total is 360 + 2000 = 2360 net and 457.2 + 2540 = 2997.2 gross.
    EXPECT_EQ(figures(call(42, "projekt")),
              (QStringList{"tervezett_bevetel=500/635", "konyvelt_bevetel=30000/38100", "szallitolevelek=600/762",
                           "projekt_szallitolevelek=0/0", "szamlak=30000/38100", "szamlak_kifizetve=0/19050",
                           "koltseg=200/254", "nyilvantartasi_ertek=2360/2997.2", "szallitolevelek_nyilv=360/457.2",
                           "projekt_szallitolevelek_nyilv=0/0", "szamlak_nyilv=2000/2540", "konyveles_tipus4=70",
                           "konyveles_tipus5=30.5", "szallitoi_szamlak=1000/1270",
                           "szallitoi_szamlak_kifizetve=0/1270"}));
    // Automatic: planned income is the invoiced revenue and the open notes,
    // planned cost their book value; its planning entry does not count.
    EXPECT_EQ(figures(call(43, "projekt")),
              (QStringList{"tervezett_bevetel=3000/3810", "konyvelt_bevetel=2000/2540", "szallitolevelek=1000/1270",
                           "projekt_szallitolevelek=0/0", "szamlak=2000/2540", "szamlak_kifizetve=0/0",
                           "koltseg=1950/2476.5", "nyilvantartasi_ertek=1950/2368.5", "szallitolevelek_nyilv=750/952.5",
                           "projekt_szallitolevelek_nyilv=0/0", "szamlak_nyilv=1200/1416", "konyveles_tipus4=0",
                           "konyveles_tipus5=0", "szallitoi_szamlak=0/0", "szallitoi_szamlak_kifizetve=0/0"}));
}

TEST_F(ProjectTurnover, OneStatementGivesEachProjectItsOwnFigures)
{
    fill();
    dmprojects::TurnoverSelection sel;
    sel.scope = dmprojects::TurnoverScope::Projects;
    // The keys are given out of order on purpose; the rows must come back in ascending order of
    // key.
    sel.projects = {45, 42, 43, 44, 0, 999};
    sel.perProject = true;
    const auto rows = dmprojects::ProjectTurnover(mainConnectionOf(*d), sel);
    // Stops the test on a wrong count, as rows.back() below needs a row.
    ASSERT_EQ(rows.size(), 4u); // row 0 and a missing key give nothing
    QList<int> keys;
    for (const auto& r : rows) {
        keys << r.kod;
        EXPECT_EQ(figures(r), figures(call(r.kod, "projekt"))) << r.kod;
    }
    EXPECT_EQ(keys, (QList<int>{42, 43, 44, 45}));
    // The last row is project 45: a project without bookings still gets a row, filled with zeros.
    EXPECT_EQ(figures(rows.back()), figures(dmprojects::emptyRecord()));
}

TEST_F(ProjectTurnover, PartnerAndAllAreTheSelectionsSums)
{
    fill();
    // perProject is not set here, so the selection gives one summed row and front() is that row.
    dmprojects::TurnoverSelection sel;
    sel.scope = dmprojects::TurnoverScope::Partner;
    sel.partner = 10;
    EXPECT_EQ(figures(call(10, "partner")), figures(dmprojects::ProjectTurnover(mainConnectionOf(*d), sel).front()));
    // 30000 of project 42 and 2000 of project 43; the cancelled pair and the zero invoice add
    // nothing.
    EXPECT_EQ(call(10, "partner").szamlak.netto.toString(), "32000");
    // The empty mode sums every project whatever the code, 0 included.
    sel.scope = dmprojects::TurnoverScope::All;
    const auto all = figures(dmprojects::ProjectTurnover(mainConnectionOf(*d), sel).front());
    EXPECT_EQ(figures(call(0, "")), all);
    EXPECT_EQ(figures(call(42, "")), all);
    // The 700 of partner 11's project comes on top of the 32000.
    EXPECT_EQ(call(0, "").szamlak.netto.toString(), "32700");
    // Modes with a code of 0 leave the record empty.
    TProjektForgalomInfo emptied;
    // A figure is set beforehand to show that the call clears the record rather than leaving it
    // untouched.
    emptied.szamlak.netto = Decimal(5);
    dmprojects::GetProjektForgalomInfo(mainConnectionOf(*d), 0, QStringLiteral("partner"), emptied);
    EXPECT_EQ(figures(emptied), figures(dmprojects::emptyRecord()));
}

TEST_F(ProjectTurnover, NothingBookedReadsZeroEverywhere)
{
    // The projects exist from the set-up but nothing is booked on them, so sums over no rows must
    // read as zero, not as null.
    EXPECT_EQ(figures(call(0, "")), figures(dmprojects::emptyRecord()));
    // Checked separately because figures() does not include the currency.
    EXPECT_EQ(call(0, "").szamlak.deviza_nev, "HUF");
    dmprojects::TurnoverSelection none;
    none.scope = dmprojects::TurnoverScope::Projects;
    // An empty project list selects nothing, yet still gives one row of zeros; it must not be
    // taken as all projects.
    EXPECT_EQ(figures(dmprojects::ProjectTurnover(mainConnectionOf(*d), none).front()), figures(dmprojects::emptyRecord()));
}
