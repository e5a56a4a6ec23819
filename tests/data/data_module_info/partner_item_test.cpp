/*
 * Seeds partner, item, debt and barcode rows through sql(), has the object from lookupsOf(dm())
 * fill a record, and compares that record field by field. The seeded rows are chosen to tell one
 * lookup rule from another, so changing a value in a script can break an assertion well below it.
 * Messages raised by a lookup are read back from boxes and captions, which grow in the course of a
 * test. The last test opens and rolls back a transaction on the main connection to see whether a
 * write stays inside it.
 */
#include "data/dm_fwd.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "info_fixture.h"

using platform::Decimal;

namespace {

// Partner 10 has blanks around its tax number, a first contact with neither phone nor e-mail, and
// an empty first bank row, so taking first rows or raw text as they are would fail the test.
// Partner 12 repeats that name in lower case for the name count.
const char* const kPartners =
    "INSERT INTO partner_csoport (kod, lang_0000040e, megjegyzes_biz, megjegyzes_figyelmeztetes)"
    "  VALUES (1, 'Viszonteladók', 'Csoport megjegyzés', 'Csoport figyelmeztetés');"
    "INSERT INTO partner (kod, nev, iszam, telepules, cim, orszag, adoszam, partner_csoport_kod, telefon,"
    "                     masodik_nyelv)"
    "  VALUES (10, 'Alfa Kft.', '1111', 'Budapest', 'Fő utca 1.', 'Magyarország', '  12345678-2-42 ', 1, '',"
    "          '00000409'),"
    "         (11, 'Béta Bt.', '6720', 'Szeged', 'Kárász u. 2.', 'Magyarország', '', 0, '+36 1 222', '0000040C'),"
    "         (12, 'alfa kft.', '', '', '', 'Magyarország', '', 0, NULL, '');"
    "INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim, orszag) VALUES"
    "  (100, 10, 1, 'Alfa Posta', '1000', 'Budapest', 'Pf. 12', ''),"
    "  (101, 10, 2, 'Alfa Telephely', '2000', 'Szentendre', 'Ipari út 3.', 'Magyarország'),"
    "  (102, 11, 1, 'Béta Számla', '6700', 'Szeged', 'Tisza L. krt. 5.', 'Ausztria');"
    "INSERT INTO partner_emailtar (kod, partner_kod, nev, email, telefon, adoazonosito, alapertelmezett,"
    "                              szamla_cimzett) VALUES"
    "  (200, 10, 'Első', '', '', '111', 0, 0),"
    "  (201, 10, 'Második', 'masodik@alfa.hu', '+36 30 123', '222', 1, 0),"
    "  (202, 10, 'Harmadik', 'szamla@alfa.hu', '', '333', 0, 1);"
    "INSERT INTO partner_bank (partner_kod, bankszamla) VALUES (10, ''), (10, '11111111-22222222');";

} // namespace

TEST_F(InfoTest, PartnerRecordGathersAddressesContactsAndGroupNotes)
{
    sql(QString::fromUtf8(kPartners));
    TPartnerInfo p;
    p.kapcsolattarto_nev = "untouched";
    // A billing code of 0 selects the partner's own address. The unsuitable postal code falls back
    // the same way, which is why kod is 0 in both addresses below.
    lookupsOf(dm()).GetPartnerInfo(10, 0, 101, p); // 101 is a site (type 2): not a postal address
    EXPECT_EQ(p.Kod, 10);
    EXPECT_EQ(p.nev, "Alfa Kft.");
    EXPECT_EQ(p.adoszam, "12345678-2-42");
    EXPECT_EQ(p.masodik_nyelv, "00000409");
    EXPECT_EQ(p.telefon, "+36 30 123"); // the second contact's, the first has none
    EXPECT_EQ(p.email, "masodik@alfa.hu");
    EXPECT_EQ(p.bankszamla, "11111111-22222222");
    // Contact 201 has alapertelmezett = 1 and replaces the preset name. szamla_email comes from
    // contact 202 instead, the one with szamla_cimzett = 1.
    EXPECT_EQ(p.kapcsolattarto_nev, "Második");
    EXPECT_EQ(p.kapcsolattarto_adoazonosito, "222");
    EXPECT_EQ(p.szamla_email, "szamla@alfa.hu");
    EXPECT_EQ(p.csoport_megjegyzes_biz, "Csoport megjegyzés");
    EXPECT_EQ(p.csoport_megjegyzes_figyelmeztetes, "Csoport figyelmeztetés");
    EXPECT_EQ(p.szamlazasi_cim.kod, 0);
    EXPECT_EQ(p.szamlazasi_cim.nev, "Alfa Kft.");
    EXPECT_EQ(p.posta_cim.kod, 0);
    EXPECT_EQ(p.posta_cim.Telepules, "Budapest");
    // Compared as a whole list, so both the order and the number of lines count.
    EXPECT_EQ(p.posta_cim_sorok,
              (QStringList{"Alfa Kft.", "Budapest", "Fő utca 1.", "1111", "Magyarország"}));

    TPartnerInfo q;
    lookupsOf(dm()).GetPartnerInfo(10, 102, 100, q); // billing row of another partner is taken by its code
    EXPECT_EQ(q.szamlazasi_cim.kod, 102);
    EXPECT_EQ(q.szamlazasi_cim.orszag, "Ausztria");
    EXPECT_EQ(q.posta_cim.kod, 100);
    EXPECT_EQ(q.posta_cim.nev, "Alfa Posta");
    EXPECT_EQ(q.posta_cim.orszag, "Magyarország"); // empty country: the partner's
}

TEST_F(InfoTest, PartnerRecordNotFoundRulesAndUnknownSecondLanguage)
{
    sql(QString::fromUtf8(kPartners));
    TPartnerInfo p;
    p.nev = "kept";
    // Code 0 leaves Kod at 0, while the unknown code 999 sets it to -1. nev survives both calls,
    // so a caller that reuses a record has to check Kod first.
    lookupsOf(dm()).GetPartnerInfo(0, 0, 0, p);
    EXPECT_EQ(p.Kod, 0);
    EXPECT_EQ(p.nev, "kept");
    lookupsOf(dm()).GetPartnerInfo(999, 0, 0, p);
    EXPECT_EQ(p.Kod, -1);
    EXPECT_EQ(p.nev, "kept");

    TPartnerInfo b;
    // Partner 11 has no contact rows, so the preset contact name must survive a successful lookup
    // too.
    b.kapcsolattarto_nev = "kept";
    lookupsOf(dm()).GetPartnerInfo(11, 0, 0, b);
    EXPECT_EQ(b.masodik_nyelv, ""); // no such language key
    EXPECT_EQ(b.telefon, "+36 1 222");
    EXPECT_EQ(b.kapcsolattarto_nev, "kept");

    // Matching ignores case and the second argument excludes one partner: codes 10 and 12 match,
    // and leaving out 10 leaves 1.
    EXPECT_EQ(lookupsOf(dm()).GetPartnerNevDb(QStringLiteral("ALFA KFT."), 0), 2);
    EXPECT_EQ(lookupsOf(dm()).GetPartnerNevDb(QStringLiteral("Alfa Kft."), 10), 1);
}

TEST_F(InfoTest, DebtSummaryIsReadTyped)
{
    // On 2024-03-01 the first document, due 2024-01-20, is overdue and the second, due 2024-03-20,
    // is not. The total is therefore 12700.5 + 1000 = 13700.5, with 12700.5 of it overdue.
    sql(QStringLiteral(
        "INSERT INTO partner (kod, nev, kvota_engedely) VALUES (20, 'Adós Kft.', 12);"
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte, datum, fiz_hatarido,"
        "   brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf)"
        " VALUES (5, 20, '2024-01-05', '2024-01-05', '2024-01-20', 12700.5, 12700.5),"
        "        (5, 20, '2024-02-05', '2024-02-05', '2024-03-20', 1000, 1000);"));
    TPartnerTartozas t0;
    // Partner 0 still gets its code and the asked date filled in.
    lookupsOf(dm()).GetPartner_Tartozas(0, true, QDate(2024, 3, 1), t0);
    EXPECT_EQ(t0.kod, 0);
    EXPECT_EQ(t0.datum, QDate(2024, 3, 1));

    TPartnerTartozas d;
    lookupsOf(dm()).GetPartner_Tartozas(20, true, QDate(2024, 3, 1), d);
    EXPECT_EQ(d.kod, 20);
    EXPECT_EQ(d.datum, QDate(2024, 3, 1));
    EXPECT_EQ(d.osszes_tartozas, dec("13700.5"));
    EXPECT_EQ(d.lejart_tartozas, dec("12700.5"));
    EXPECT_EQ(d.kvota_statusz, 12);
}

namespace {

// Item 30 has a text in both languages and two termekdij rows, which are counted as 2. Items 31
// and 32 share a barcode to make that lookup ambiguous.
const char* const kItems =
    "INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (901, 1, 'Italok'), (902, 2, 'Üdítő');"
    "INSERT INTO tetel (kod, lang_0000040e, lang_00000409, afa_kulcs, kompenzacio_mezogazd, mennyisegi_egyseg,"
    "                   fajta1, fajta2, vonalkod, zaradek_lang_00000409, utolsobeszerzesiar, haszonkulcs)"
    "  VALUES (30, 'Ásványvíz', 'Mineral water', 1, 3, 1, 901, 902, '5990001', 'Clause', 123.4567, 25),"
    "         (31, 'Szörp', NULL, 1, 0, 2, NULL, NULL, '5990002', NULL, 0, 0),"
    "         (32, 'Szörp 2', NULL, 1, 0, 2, NULL, NULL, '5990002', NULL, 0, 0);"
    "INSERT INTO tetel_termekdij (tetel_kod, termekdij_kod) VALUES (30, 'a'), (30, 'b');";

} // namespace

TEST_F(InfoTest, ItemRecordInOneLanguageWithJoinedNames)
{
    sql(QString::fromUtf8(kItems));
    TTetelInfo i;
    lookupsOf(dm()).GetTetelInfo(30, QStringLiteral("00000409"), QString(), QStringLiteral("5"), i);
    EXPECT_EQ(i.Kod, 30);
    EXPECT_EQ(i.nev, "Mineral water");
    // The general naming 1234 with empty lines 2-4: a blank, the (empty)
    // separator and a blank after the name, nothing after the empty lines.
    EXPECT_EQ(i.bizonylat_nev, "Mineral water  ");
    EXPECT_EQ(i.zaradek, "Clause");
    EXPECT_EQ(i.afa_leiras, "VAT 27%");
    EXPECT_EQ(i.afa_kulcs_szaz, Decimal(27));
    EXPECT_EQ(i.kompenzacio_mezogazd_szaz, Decimal(5));
    EXPECT_EQ(i.mee_nev, "pcs");
    // The category rows are seeded with a Hungarian name only, and that name is expected although
    // the item is read in English. The third category is NULL and gets the empty marker.
    EXPECT_EQ(i.fajta1_nev, "Italok");
    EXPECT_EQ(i.fajta2_nev, "Üdítő");
    EXPECT_EQ(i.fajta3_nev, "< üres >");
    EXPECT_EQ(i.termekdij_sor, 2);
    EXPECT_EQ(i.UtolsoBeszerzesiAr, dec("123.4567"));
    EXPECT_EQ(i.Haszonkulcs, Decimal(25));

    // Unlike the partner lookup, an unknown item clears what the record held before.
    TTetelInfo missing;
    missing.nev = "x";
    missing.Kod = 5;
    lookupsOf(dm()).GetTetelInfo(999, QString(), QString(), QStringLiteral("5"), missing);
    EXPECT_EQ(missing.Kod, 0);
    EXPECT_EQ(missing.nev, "");
}

TEST_F(InfoTest, ItemByBarcode)
{
    sql(QString::fromUtf8(kItems));
    TTetelInfo i;
    lookupsOf(dm()).GetTetelInfo_via_vonalkod(QStringLiteral("5990001"), QStringLiteral("5"), i);
    EXPECT_EQ(i.Kod, 30);
    EXPECT_EQ(i.nev, "Ásványvíz");
    EXPECT_TRUE(boxes.isEmpty());

    // With two matches neither item is picked: the record keeps code 0 and the user gets a
    // message.
    TTetelInfo twice;
    lookupsOf(dm()).GetTetelInfo_via_vonalkod(QStringLiteral("5990002"), QStringLiteral("5"), twice);
    EXPECT_EQ(twice.Kod, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Ezzel a vonalkóddal több tétel is azonosítható a törzsben!");
    EXPECT_EQ(captions[0], "Vonalkód azonosítási hiba");

    TTetelInfo unknown;
    lookupsOf(dm()).GetTetelInfo_via_vonalkod(QStringLiteral("0000"), QStringLiteral("5"), unknown);
    EXPECT_EQ(unknown.Kod, 0);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "Ismeretlen vonalkód!");
}

TEST_F(InfoTest, TypicalSupplierJoinsTheCallersTransaction)
{
    sql(QString::fromUtf8(kItems));
    sql(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (40, 'Szállító Zrt.')"));
    // The result tells whether an item was changed: 0 for the unknown 999, 1 for item 30.
    EXPECT_EQ(lookupsOf(dm()).SetTetelJellemzo_beszallito(999, 40), 0);

    // The write must neither commit nor close a transaction that the caller opened. If it did, the
    // rollback could not bring the supplier back to 0.
    mainConnectionOf(dm()).begin();
    EXPECT_EQ(lookupsOf(dm()).SetTetelJellemzo_beszallito(30, 40), 1);
    EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
    mainConnectionOf(dm()).rollback();
    EXPECT_EQ(intScalar(QStringLiteral("SELECT jellemzo_beszallito FROM tetel WHERE kod = 30")), 0);

    // With no transaction open, the same call needs no commit from the caller for its value to be
    // there afterwards.
    EXPECT_EQ(lookupsOf(dm()).SetTetelJellemzo_beszallito(30, 40), 1);
    EXPECT_EQ(intScalar(QStringLiteral("SELECT jellemzo_beszallito FROM tetel WHERE kod = 30")), 40);
}
