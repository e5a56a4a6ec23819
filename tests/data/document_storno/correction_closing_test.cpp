#include "data/dm_connection.h"
#include "data/message_box.h"
#include "data/storno_service.h"
#include "storno_cases.h"

using Match = platform::ui::ScriptedDialogService::Match;

TEST_F(Muveletek, StornoCorrectionAndModifyingDocumentDiffer)
{
    // Goods on shelf A-01 to take from.
    sql("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) "
        "SELECT kod, 'A-01', 100, '2025-01-31' FROM raktar_mozgas WHERE tetel_kod = 1");
    const auto rendeles = [&] {
        const int kod = fej(12, 0, kRaktar, 0, "VR2024/0000001", "", "2024-03-15", "10:00:00");
        sor(kod, kCsavar, "10", "10", "12.70", kRaktar, 0, 0, 0, {}, "4");
        return kod;
    };
    const auto polcos = [&](int fajta, const char* mennyiseg) {
        const int kod = fej(fajta, 6, kRaktar, 0, "SZ2024/0000009", "2024/0000009", "2024-03-15", "10:00:00");
        const int s = sor(kod, kCsavar, mennyiseg, "10", "12.70", kRaktar, 0);
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) "
                                           "VALUES ($1::integer, 'A-01', $2::numeric, '2025-01-31')"),
                            {s, QString::fromUtf8(mennyiseg)});
        return kod;
    };
    enum Muvelet { Sztorno, Helyesbites, Okirat };
    struct Eset {
        const char* nev;
        Muvelet muvelet;
        std::function<int()> bizonylat;
        QString vart;
    };
    const std::vector<Eset> esetek = {
        // a customer order: the storno cancels the uninvoiced rest, the
        // correction everything, keeping the invoiced quantity negated
        {"order storno", Sztorno, rendeles, "1|-6.0000/0.0000|0:|-100.00|-127.00|0.00||2024-03-15|2024-03-15|2024-03-20"},
        {"order correction", Helyesbites, rendeles,
         "1|-10.0000/-4.0000|0:|-100.00|-127.00|0.00||2024-03-15|2024-03-15|2024-03-20"},
        // shelf rows: the storno copies them with their expiry, the
        // correction only a picking document's, without it
        {"invoice storno", Sztorno, [&] { return polcos(5, "3"); },
         "1|-3.0000/0.0000|1:-3.0000 2025-01-31 00:00:00|-30.00|-38.10|0.00|2024/0000001|2024-03-15|2024-03-15|2024-03-20"},
        {"invoice correction", Helyesbites, [&] { return polcos(5, "3"); },
         "1|-3.0000/0.0000|0:|-30.00|-38.10|0.00|2024/0000002|2024-03-15|2024-03-15|2024-03-20"},
        {"picking correction", Helyesbites, [&] { return polcos(105, "2"); },
         "1|-2.0000/0.0000|1:-2.0000 -|-20.00|-25.40|0.00|2024/0000003|2024-03-15|2024-03-15|2024-03-20"},
        // the modifying document: the header only, zero totals, no stock
        // number, today's dates
        {"modifying document", Okirat, [&] { return polcos(5, "1"); },
         "0|-|0:|0.00|0.00|0.00||2024-03-20|2024-03-20|2024-03-20"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        const int kod = e.bizonylat();
        // The document's VAT and cost totals, as a save stores them.
        mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET afa_arbevetel_vegosszeg = brutto_arbevetel_vegosszeg "
                                           "- netto_arbevetel_vegosszeg, afa_arbevetel_vegosszeg_huf = brutto_arbevetel_vegosszeg_huf "
                                           "- netto_arbevetel_vegosszeg_huf, netto_vegosszeg = netto_arbevetel_vegosszeg, "
                                           "brutto_vegosszeg = brutto_arbevetel_vegosszeg, afa_vegosszeg = 1, netto_kedvezmeny = 1 "
                                           "WHERE kod = $1::integer"),
                            {kod});
        const QString keszletElotte = keszlet(kCsavar);
        const int ujKod = e.muvelet == Sztorno       ? stornoOf(*d).BizonylatSztorno(kod, false, true)
                          : e.muvelet == Helyesbites ? stornoOf(*d).BizonylatHelyesbites(kod, false, true)
                                                     : stornoOf(*d).BizonylatSzEgytekOkirat(kod, false);
        ASSERT_GT(ujKod, 0);
        EXPECT_EQ(uj(ujKod), e.vart);
        EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {kod}), ujKod);
        EXPECT_EQ(num("SELECT sztornozott_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {ujKod}), kod);
        if (e.muvelet == Okirat) {
            EXPECT_EQ(keszlet(kCsavar), keszletElotte);
            // It changes dates only: no total of the original stands negated.
            EXPECT_EQ(one("SELECT concat_ws('|', afa_arbevetel_vegosszeg, afa_arbevetel_vegosszeg_huf, netto_vegosszeg, "
                          "brutto_vegosszeg, afa_vegosszeg, netto_kedvezmeny) FROM raktar_mozgas_fej WHERE kod = $1::integer",
                          {ujKod}),
                      "0.00|0.00|0.00|0.00|0.00|0.00");
        }
        // Replaced once: a second try writes nothing.
        EXPECT_EQ(stornoOf(*d).BizonylatSzEgytekOkirat(kod, false), 0);
        EXPECT_EQ(stornoOf(*d).BizonylatHelyesbites(kod, false, true), 0);
    }
}

TEST_F(Muveletek, CorrectionTellsThatDeliveryNotesCanBeInvoicedAgain)
{
    const int dn = fej(4, 5, kRaktar, 0, "SZL2024/0000001", "2024/0000011", "2024-03-10", "09:00:00");
    const int dnSor = sor(dn, kCsavar, "10", "10", "12.70", kRaktar, 0, 0, 0, {}, "4");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000051", "", "2024-03-12", "10:00:00");
    sor(inv, kCsavar, "4", "10", "12.70", kRaktar, 0, 1, dnSor, QStringLiteral("SZL2024/0000001"));
    testsupport::DialogScript boxes;
    boxes.expect({QStringLiteral("A bizonylat megjegyzésében felsorolt szállítók érintett tételei újra számlázhatóvá váltak!"),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Szállító rendezés")});
    const int uj = stornoOf(*d).BizonylatHelyesbites(inv, false, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(one("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer", {dnSor}), "0");
}

TEST_F(Muveletek, ClosingASupplierOrder)
{
    sql("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus) VALUES (3, 'Alátét', 1)");
    // An older receipt against some earlier order does not count.
    const int regi = fej(1, 1, 0, kRaktar, "", "2024/0000902", "2024-03-02", "08:00:00");
    const int regiSor = sor(regi, kCsavar, "3", "100", "127", 0, kRaktar);
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_rendelesre_erkezett = 3 WHERE kod = $1::integer"),
                        {regiSor});
    const int rendeles = fej(11, 0, 0, kRaktar, "SR2024/0000001", "", "2024-03-05", "23:59:59", "EUR", "400");
    sor(rendeles, kCsavar, "10", "10", "12.70", 0, kRaktar);
    sor(rendeles, kAnya, "5", "20", "25.40", 0, kRaktar);
    sor(rendeles, 3, "2", "1", "1.27", 0, kRaktar);
    // Received since: 6 screws and, over the order, 7 nuts.
    const int be = fej(1, 1, 0, kRaktar, "", "2024/0000903", "2024-03-08", "08:00:00");
    for (auto [tetel, q] : {std::pair{kCsavar, "6"}, std::pair{kAnya, "7"}}) {
        const int s = sor(be, tetel, q, "100", "127", 0, kRaktar);
        mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_rendelesre_erkezett = mennyiseg "
                                           "WHERE kod = $1::integer"),
                            {s});
    }
    const QString szamlalok = one("SELECT count(*) FROM szszb");

    const int masolat = stornoOf(*d).RendelesLezaras(rendeles);
    ASSERT_GT(masolat, 0);
    const auto sorok = [&](int kod) {
        return one(QStringLiteral("SELECT string_agg(concat_ws('/', tetel_kod, mennyiseg, netto_arbevetel, brutto_arbevetel, "
                                  "netto_arbevetel_huf, brutto_arbevetel_huf), ' ' ORDER BY kod) FROM raktar_mozgas "
                                  "WHERE fej_kod = $1::integer"),
                   {kod});
    };
    EXPECT_EQ(sorok(rendeles), "1/6.0000/60.00/76.20/24000.00/30480.00 2/5.0000/100.00/127.00/40000.00/50800.00 "
                               "3/0.0000/0.00/0.00/0.00/0.00");
    EXPECT_EQ(one("SELECT concat_ws('|', netto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg, "
                  "brutto_arbevetel_vegosszeg_huf, kerekites, sztornozo_bizonylat_kod) FROM raktar_mozgas_fej "
                  "WHERE kod = $1::integer", {rendeles}),
              "160.00|64000.00|203.00|81280.00|0.00|0");
    // The copy keeps the order as it was, replaced by it, a second later.
    EXPECT_EQ(sorok(masolat), "1/10.0000/100.00/127.00/40000.00/50800.00 2/5.0000/100.00/127.00/40000.00/50800.00 "
                              "3/2.0000/2.00/2.54/800.00/1016.00");
    EXPECT_EQ(one("SELECT concat_ws('|', bizonylat_fajta, bizonylatszam, datum, ido, sztornozo_bizonylat_kod, "
                  "sztornozott_bizonylat_kod, netto_arbevetel_vegosszeg) FROM raktar_mozgas_fej WHERE kod = $1::integer",
                  {masolat}),
              "11|SR2024/0000001|2024-03-06|00:00:00|" + QString::number(rendeles) + "|0|202.00");
    EXPECT_EQ(one("SELECT count(*) FROM bizonylatszoveg b JOIN raktar_mozgas s ON s.kod = b.sor_kod "
                  "WHERE s.fej_kod = $1::integer", {masolat}),
              "3");
    EXPECT_EQ(one("SELECT mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer", {masolat}), "eredeti");
    EXPECT_EQ(one("SELECT count(*) FROM szszb"), szamlalok); // no number is used

    // Closed once: a second closing and the copy itself give 0.
    const QString elotte = pillanatkep();
    EXPECT_EQ(stornoOf(*d).RendelesLezaras(rendeles), 0);
    EXPECT_EQ(stornoOf(*d).RendelesLezaras(masolat), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}
