// The movement summary: every grouping in one table, a transfer inside the
// warehouse set netting to nothing with its revenue counted once, the ledger
// account's name from its lowest row, the values by mode, and no cost for a
// user without the purchase-price right.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/stock/mozgas_osszesites.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Compares whole result rows of the movement summary as text against a small seeded database.
// SetUp writes five lines under four headers, keres builds a request with warehouses 1 and 2
// ticked, and sorok runs it and flattens the open query into strings. The tests share these
// figures, so changing one seeded line shifts expected rows in several of them.
class MozgasOsszesitesTest : public testsupport::FirmTest {
protected:
    MozgasOsszesitesTest() : FirmTest("lists_stock_osszesites") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), "
             "(2, 'Bolt', 1, 1), (3, 'Külső', 1, 1)");
        exec("INSERT INTO partner (kod, nev, iszam, telepules, cim) VALUES (500, 'Vevő Kft', '7621', 'Pécs', 'Fő u. 1')");
        // Both rows carry the number 261, so a plain join on it would double the figures of item
        // 100 in grouping 8.
        exec("INSERT INTO fokonyviszamok (kod, fokonyviszam, nev) VALUES (5, '261', 'Áruk'), (6, '261', 'Áruk másodszor')");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, besorolas) VALUES (900, 1, 'Gyümölcs', 'B1')");
        // Item 101 has no group, and its account 262 has no row above, so it covers the blank
        // cases of groupings 1 and 8.
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
             "kapcsolt_fokonyviszam, fajta1) VALUES (100, 'Alma', 'piros', 1, 1, 1, 1, '261', 900), "
             "(101, 'Barack', NULL, 1, 1, 1, 1, '262', NULL)");
        // The upsert sets 100 net and 127 gross even if the pair already has a row; the retail
        // value uses the gross price, 8 × 127 = 1016.
        exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES "
             "(100, 1, 100, 127, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
             "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto");
        // The receipts fix the average costs, 1000 / 10 = 100 and 250 / 5 = 50. The outgoing lines
        // below store a cost of 0, yet the expected rows value them at these averages, for example
        // −2 × 100 = −200 for the invoice.
        const int be = fej(1, 1, 500);
        sor(be, 100, "10", 0, 1, "1000", "0", "0");
        sor(be, 101, "5", 0, 2, "250", "0", "0");
        const int szamla = fej(5, 6, 500);
        sor(szamla, 100, "2", 1, 0, "0", "400", "508");
        const int atad = fej(6, 3, 0);
        sor(atad, 100, "3", 1, 2, "0", "50", "0");
        // a transfer out of the set: counts as an issue
        const int ki = fej(6, 3, 0);
        sor(ki, 101, "1", 2, 3, "0", "0", "0");
    }
    // The three dates are a day apart, so a one-day range shows which of them a request filters
    // on. $3 stands before $2 because the columns have the partner first while the arguments have
    // the movement kind first.
    int fej(int fajta, int mozgasnem, int partner)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                     "partner_kod, mozgasnem_kod, deviza_nev, c_userid) "
                                     "VALUES ($1, 'B', DATE '2024-03-01', DATE '2024-03-02', DATE '2024-03-03', $3, $2, 'HUF', "
                                     "'teszt') RETURNING kod"),
                      {fajta, mozgasnem, partner})
            .toInt();
    }
    // A forras of 0 brings goods in from outside and a cel of 0 sends them out; with both set the
    // line is a transfer. Quantities are given unsigned, and the expected sign follows from the
    // direction.
    void sor(int fejKod, int tetel, const char* menny, int forras, int cel, const char* netto, const char* arbevetel,
             const char* brutto)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                            "afakulcs, netto_osszeg_huf, netto_arbevetel_huf, brutto_arbevetel_huf) "
                            "VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, $6::numeric, $7::numeric, $8::numeric)"),
             {fejKod, tetel, QString::fromLatin1(menny), forras, cel, QString::fromLatin1(netto), QString::fromLatin1(arbevetel),
              QString::fromLatin1(brutto)});
    }
    MozgasOsszesitesKeres keres(int lista)
    {
        MozgasOsszesitesKeres k;
        k.lista = lista;
        k.datum1 = k.datum2 = QDate(2024, 3, 1);
        k.raktarak = {{1, QStringLiteral("Központ"), true, 0}, {2, QStringLiteral("Bolt"), true, 0}, {3, QStringLiteral("Külső"), false, 0}};
        k.fajtaNev.fill(analyses::uresFajtaNev());
        return k;
    }
    QStringList sorok(const MozgasOsszesitesKeres& k)
    {
        MozgasOsszesites l(&conn());
        // run returns its error text, empty on success. EXPECT is needed here, since ASSERT
        // returns without a value and does not compile in a function with a result.
        EXPECT_TRUE(l.run(k).isEmpty());
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next()) {
            QStringList c;
            for (const char* n : {"kod", "csoport", "egyeb"}) c << l.query().fieldByName(QLatin1String(n)).asString();
            // A NULL is written as - so that it cannot pass for 0.
            for (const char* n : {"mennyiseg", "netto_arbevetel_huf", "brutto_arbevetel_huf", "osszeg"})
                c << (l.query().fieldByName(QLatin1String(n)).isNull() ? QStringLiteral("-")
                                                                        : l.query().fieldByName(QLatin1String(n)).asDecimal().toString());
            out << c.join(u'|');
        }
        return out;
    }
};

} // namespace

// However the five lines are grouped, they must give the same totals: 8 + 4, −1 + 13 and 15 − 1 −
// 2 are all 12 pieces. Rows are compared in order, so the sorting is checked too.
TEST_F(MozgasOsszesitesTest, EveryGroupingOfTheSameLines)
{
    struct Eset {
        int lista;
        QStringList sorok;
    };
    const Eset esetek[] = {
        // the transfer inside the set: +3 and −3, its revenue 50 once
        {0, {"100|Alma|piros|8|450|508|800", "101|Barack||4|0|0|200"}},
        {1, {QStringLiteral("%1|< üres >||4|0|0|200").arg(scalar("SELECT fajta1 FROM tetel WHERE kod = 101")),
             "900|Gyümölcs|B1|8|450|508|800"}},
        // the partner "none" of the transfers first, by its empty name
        {7, {"0|||-1|50|0|-50", "500|Vevő Kft|7621 Pécs Fő u. 1|13|400|508|1050"}},
        // an account named twice gives its lowest row's name, one group
        {8, {"261|261|Áruk|8|450|508|800", "262|262||4|0|0|200"}},
        {9, {"1|Raktári bevét|Raktári bevét|15|0|0|1250", "3|Raktárközi mozgás|Raktárközi mozgás|-1|50|0|-50",
             "6|Számlás értékesítés|Számlás értékesítés|-2|400|508|-200"}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.lista);
        EXPECT_EQ(sorok(keres(e.lista)), e.sorok);
    }
    for (int lista = 2; lista <= 6; ++lista) EXPECT_EQ(sorok(keres(lista)).size(), 1) << lista;
}

TEST_F(MozgasOsszesitesTest, DateKindsValuesAndTheRightToSeeCosts)
{
    MozgasOsszesitesKeres k = keres(0);
    // the lines' stock-change date is 03-03: only that date kind finds them on it
    k.datum1 = k.datum2 = QDate(2024, 3, 3);
    EXPECT_TRUE(sorok(k).isEmpty());
    k.datumFajta = 2;
    EXPECT_EQ(sorok(k).size(), 2);
    // retail at each line's own stock-change date
    k.ertekelesmod = 2;
    EXPECT_EQ(sorok(k).value(0), QStringLiteral("100|Alma|piros|8|450|508|1016"));
    // Back to mode 0, now without the purchase-price right: both cost columns are NULL, and osszeg
    // is still the retail 1016, not the 800 that the average cost would give.
    k.ertekelesmod = 0;
    k.beszerzesiAr = false;
    MozgasOsszesites l(&conn());
    ASSERT_TRUE(l.run(k).isEmpty());
    l.query().first();
    EXPECT_TRUE(l.query().fieldByName("atlagar").isNull());
    EXPECT_TRUE(l.query().fieldByName("fifo_ar").isNull());
    EXPECT_EQ(l.query().fieldByName("osszeg").asDecimal().toString(), QStringLiteral("1016"));
    // no warehouse
    for (JeloltSor& r : k.raktarak) r.jelolt = false;
    // A fresh object, because l still holds an open query and isActive must speak for the refused
    // run alone.
    MozgasOsszesites ures(&conn());
    EXPECT_EQ(ures.run(k), QStringLiteral("Legalább egy raktárat ki kell választani a lista készítéshez!"));
    EXPECT_FALSE(ures.query().isActive());
}

TEST_F(MozgasOsszesitesTest, FilterLine)
{
    MozgasOsszesitesKeres k = keres(7);
    // The partner filter drops the transfers, which carry partner 0, so the revenue is 400 and not
    // 450. What remains of item 100 is 10 − 2 = 8 pieces, worth 800.
    k.partnerKodok = {500, 500};
    k.partnerNevek = {QStringLiteral("Vevő Kft"), QStringLiteral("Vevő Kft")};
    k.tetelKod = 100;
    k.tetelNev = QStringLiteral("Alma");
    EXPECT_EQ(mozgasOsszesitesSzuroSor(k),
              QStringLiteral("Szűrő:Bizonylat kelte: 2024.03.01. - 2024.03.01.  *  Raktár: Központ, Bolt  *  Tétel: Alma  *  "
                             "Partner: Vevő Kft, Vevő Kft"));
    // a partner chosen twice changes nothing in the rows
    EXPECT_EQ(sorok(k), (QStringList{"500|Vevő Kft|7621 Pécs Fő u. 1|8|400|508|800"}));
}
