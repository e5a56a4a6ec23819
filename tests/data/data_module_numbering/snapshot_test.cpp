/*
 * Checks that the texts printed on a document are frozen when it is saved: partner, issuer,
 * customer block and lines are copied into snapshot rows that later changes do not reach. Tests
 * insert a bare document header, have the texts written through textsOf or dmsnapshot, and compare
 * the stored columns or the blocks that the data module builds. Previews follow the same path into
 * tables with the _prev_ prefix, and ErasePrev removes them in one transaction. The header row
 * must exist before its texts are written, since they are derived from its partner, warehouse and
 * cash means.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/document_snapshot.h"
#include "data/document_texts.h"
#include "data/z_query.h"
#include "dm_fixture.h"
#include "support/test_dm.h"

using testsupport::TestDm;

namespace {

// The set-up gives an owner, three partners, addresses, warehouses and cash means, chosen so that
// one key on a document header switches one rule. Tests narrow the owner's block settings when
// they need shorter expected texts.
class Snapshot : public DmFixture {
protected:
    Snapshot() : DmFixture("num_snapshot") {}
    void SetUp() override
    {
        DmFixture::SetUp();
        // The two settings list the keys of the printed blocks, one per line and in printing
        // order. One uses CRLF and the other LF, and both must split properly. The key ismeretlen
        // is unknown and prints nothing, and the blanks around some values must be trimmed.
        sql("UPDATE tulajdonos SET nev1 = 'Minta Kft.', nev2 = 'Győri telep', iszam = '9021', telepules = 'Győr', "
            "utca = 'Fő út 1.', adoszam = '12345678-2-08', adoszam_eu = 'HU12345678', "
            "egyeb_adat_a_szamlan = ' Cégjegyzék: 08-09-000000 ', "
            "kiallito_sorok = E'kiallito_nev1\\r\\nkiallito_nev2\\r\\nkiallito_cim\\r\\nkiallito_adoszam\\r\\n"
            "kiallito_bank\\r\\nismeretlen\\r\\nkiallito_egyeb_adat_a_szamlan', "
            "vevo_sorok = E'nev\\niszam telepules\\ncim\\norszag\\nadoszam\\ntelefon\\nkod'");
        sql("INSERT INTO partner (kod, nev, iszam, telepules, cim, orszag, adoszam, telefon, bankszamla1, email, "
            "taj_szam) VALUES "
            "(10, 'Vevő Bt.', '1111', 'Budapest', 'Kossuth u. 2.', 'Magyarország', ' 87654321-1-41 ', '', "
            "'11700000-00000000', 'v@vevo.hu', '123456789'),"
            "(11, 'Gyűjtő vevő', '', '', '', 'Magyarország', '', '', '', '', '123'),"
            "(12, 'Telephely Partner', '6720', 'Szeged', 'Tisza L. krt. 5.', 'Magyarország', '', '', '', '', '')");
        sql("UPDATE partner SET gyujto = 1 WHERE kod = 11");
        // Partner 10 has no phone number of its own, so the snapshot has to take this contact's.
        sql("INSERT INTO partner_emailtar (partner_kod, nev, telefon) VALUES (10, 'Kapcsolat', '+36 1 222 3333')");
        // Type 1 is used as a billing address and type 2 as a shipping address. Address 503 is
        // abroad, which makes the country appear in the shipping block.
        sql("INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim, orszag) VALUES "
            "(501, 10, 1, 'Vevő Bt. számlázás', '1112', 'Budapest', 'Budaörsi út 9.', 'Magyarország'),"
            "(502, 10, 2, 'Vevő Bt. raktár', '2040', 'Budaörs', 'Ipari út 3.', 'Magyarország'),"
            "(503, 10, 2, 'Vevő Bt. Wien', '1010', 'Wien', 'Ring 1.', 'Ausztria')");
        // Warehouse 2 belongs to partner 12, and warehouse 3 below is linked to warehouse 2. Both
        // therefore lead to the same issuer.
        sql("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, partner_kod, kapcsolt_raktar) VALUES "
            "(1, 'Központ', 1, 0, 0), (2, 'Szegedi telephely', 1, 12, 0)");
        sql("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, partner_kod, kapcsolt_raktar) VALUES "
            "(3, 'Bizományi', 3, 0, 2)");
        // The cash desk has bank texts filled in as well, to show that its type and not an empty
        // field keeps them off the document.
        sql("INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, bank_neve, bank_szamlaszam, "
            "bank_szamlaszam_iban, bank_swift, deviza_nev) VALUES "
            "(1, 'Házipénztár', 1, 'X', 'Y', '', '', 'HUF'),"
            "(2, 'OTP', 2, ' OTP Bank ', ' 11700000-11111111 ', 'HU42117000001111111100000000', 'OTPVHUHB', 'HUF')");
    }
    // Inserts only a header, without texts or lines, and returns its key. A key of 0 stands for no
    // partner or no cash means.
    int document(int kind, int partner, int warehouse, int cash, const char* table = "raktar_mozgas_fej")
    {
        // Preview headers take their key from the sequence of the real table, so a preview and a
        // saved document cannot share a key. The table name is put into the statement as text, as
        // a parameter cannot name a table.
        return mainConnectionOf(*d)
            .exec(QStringLiteral("INSERT INTO %1 (kod, bizonylat_fajta, partner_kod, forras_raktar_kod, penzeszkoz_kod, "
                                 "fizetesmod_kod, mozgasnem_kod) VALUES (nextval('raktar_mozgas_fej_kod_seq'), "
                                 "$1::integer, $2::integer, $3::integer, $4::integer, 2, 0) RETURNING kod")
                      .arg(QLatin1String(table)),
                  {kind, partner, warehouse, cash})
            .asInteger(0, 0);
    }
    // column may be any SQL expression over the row, which lets a test compare several columns in
    // one text. Line breaks become | and tabs become >, so expected blocks stay readable on one
    // line.
    QString block(int fej, const char* column)
    {
        return one(QStringLiteral("SELECT %1 FROM bizonylatszoveg_fej WHERE fej_kod = $1").arg(QLatin1String(column)),
                   {fej})
            .replace(QStringLiteral("\r\n"), QStringLiteral("|"))
            .replace(QLatin1Char('\t'), QLatin1Char('>'));
    }
};

} // namespace

TEST_F(Snapshot, SavedTwiceIsOneRowAndALaterAddressChangeDoesNotReachTheReprint)
{
    const int fej = document(5, 10, 1, 2);
    // The second call with the same header must replace the row instead of adding one.
    textsOf(*d).AddBizonylatszoveg_fej(fej, {}, {}, {}, {}, {}, 0, 0, QStringLiteral("Saját záradék"), {}, 0);
    textsOf(*d).AddBizonylatszoveg_fej(fej, {}, {}, {}, {}, {}, 0, 0, QStringLiteral("Saját záradék"), {}, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM bizonylatszoveg_fej")), "1");
    // Changing the partner after saving is what a reprint would run into; the stored texts must
    // stay as they were.
    sql("UPDATE partner SET cim = 'Új utca 99.', nev = 'Új név' WHERE kod = 10");
    EXPECT_EQ(block(fej, "partner_nev || ';' || partner_cim || ';' || partner_adoszam || ';' || partner_telefon || "
                         "';' || partner_bank || ';' || partner_email || ';' || fizetesmod_nev || ';' || "
                         "egyedi_zaradek || ';' || partner_taj_szam"),
              "Vevő Bt.;Kossuth u. 2.;87654321-1-41;+36 1 222 3333;11700000-00000000;v@vevo.hu;Átutalás;"
              "Saját záradék;123456789");
    // The order follows the setting. The key "iszam telepules" gives one line of two fields, and a
    // line that continues a label starts with a blank before the tab.
    EXPECT_EQ(block(fej, "vevo_sorok"),
              "Név: >Vevő Bt.|Cím: >1111 Budapest| >Kossuth u. 2.| >Magyarország|Adósz: >87654321-1-41|"
              "Tel.: >+36 1 222 3333|Partnerkód: >10");
    // The single bank key expands to name, account number, IBAN and SWIFT. The unknown key leaves
    // no empty line, and the last key prints its text without a label.
    EXPECT_EQ(block(fej, "kiallito_sorok"),
              "Név: >Minta Kft.| >Győri telep|Cím: >9021 Győr| >Fő út 1.|Adósz: >12345678-2-08|Bank: >OTP Bank|"
              " >11700000-11111111|IBAN: >HU42117000001111111100000000|SWIFT: >OTPVHUHB|Cégjegyzék: 08-09-000000");
}

TEST_F(Snapshot, BillingAndShippingAddressesAndTheShippingBlock)
{
    sql("UPDATE _setup_main SET szallitasi_cim_sorok_a_szamlan = 1");
    sql("UPDATE tulajdonos SET vevo_sorok = 'nev'");
    // The heading of the shipping block comes from this table, with one column per language.
    sql("INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409) VALUES (10190, 'Szállítási cím', "
        "'Delivery address')");
    // Four invoices or notes that differ in one respect each: both addresses given, a foreign
    // address with a second language, a delivery note, and a billing address key that does not
    // exist.
    const int hu = document(5, 10, 1, 0), abroad = document(5, 10, 1, 0), note = document(4, 10, 1, 0),
              missing = document(5, 10, 1, 0);
    textsOf(*d).AddBizonylatszoveg_fej(hu, {}, {}, {}, {}, {}, 501, 502, {}, {}, 0);
    textsOf(*d).AddBizonylatszoveg_fej(abroad, {}, {}, {}, {}, {}, 0, 503, {}, QStringLiteral("00000409"), 0);
    textsOf(*d).AddBizonylatszoveg_fej(note, {}, {}, {}, {}, {}, 0, 502, {}, {}, 0);
    textsOf(*d).AddBizonylatszoveg_fej(missing, {}, {}, {}, {}, {}, 9999, 0, {}, {}, 0);
    // The billing address replaces the partner's name and address, while the shipping address is
    // kept in columns of its own.
    EXPECT_EQ(block(hu, "partner_nev || ';' || partner_cim || ';' || partner_postacim_nev"),
              "Vevő Bt. számlázás;Budaörsi út 9.;Vevő Bt. raktár");
    // The shipping block follows after an empty line. The country is left out for the Hungarian
    // address, and Ausztria is printed for the one abroad.
    EXPECT_EQ(block(hu, "vevo_sorok"), "Név: >Vevő Bt. számlázás||Szállítási cím:|Vevő Bt. raktár|2040 Budaörs, Ipari út 3.");
    // With a second language the heading is printed in both, joined by a slash. No billing address
    // was given, so the name is the partner's own.
    EXPECT_EQ(block(abroad, "vevo_sorok"),
              "Név: >Vevő Bt.||Szállítási cím: / Delivery address|Vevő Bt. Wien|1010 Wien, Ring 1.|Ausztria");
    EXPECT_EQ(block(note, "vevo_sorok"), "Név: >Vevő Bt."); // delivery notes: setting off
    // An unknown billing address falls back to the partner's own data instead of leaving the
    // fields empty.
    EXPECT_EQ(block(missing, "partner_nev || ';' || partner_cim"), "Vevő Bt.;Kossuth u. 2.");
}

TEST_F(Snapshot, CollectivePartnerKeepsTheOneOffDataWithoutShippingBlock)
{
    // The shipping setting is on, so the missing shipping block below is the result of the
    // document's data and not of the setting.
    sql("UPDATE _setup_main SET szallitasi_cim_sorok_a_szamlan = 1");
    sql("UPDATE tulajdonos SET vevo_sorok = E'nev\\niszam telepules\\ncim\\nadoszam\\ntaj_szam'");
    const int fej = document(5, 11, 1, 0);
    // Partner 11 is marked gyujto, which makes the name, address and tax number passed here the
    // customer's data.
    textsOf(*d).AddBizonylatszoveg_fej(fej, QStringLiteral("Kiss Péter"), QStringLiteral("4024"), QStringLiteral("Debrecen"),
                              QStringLiteral("Piac u. 1."), QStringLiteral(" 11111111-1-11 "), 0, 0, {}, {}, 0);
    // Country and taj_szam stay empty although the partner row has values for both: they belong to
    // the collective partner, not to the one-off customer.
    EXPECT_EQ(block(fej, "partner_nev || ';' || partner_iszam || ';' || partner_adoszam || ';' || partner_orszag || "
                         "';' || partner_postacim_nev || ';' || partner_taj_szam || ';' || partner_adoszam_fajta"),
              "Kiss Péter;4024;11111111-1-11;;;;0");
    // The setting asks for taj_szam too, but a key without a value gives no line.
    EXPECT_EQ(block(fej, "vevo_sorok"), "Név: >Kiss Péter|Cím: >4024 Debrecen| >Piac u. 1.|Adósz: >11111111-1-11");
}

TEST_F(Snapshot, IssuerBlockPerKindCashMeansAndWarehouse)
{
    // Only the keys that vary are kept, so a difference in a case points to the rule and not to
    // some other field.
    sql("UPDATE tulajdonos SET kiallito_sorok = E'kiallito_nev1\\nkiallito_nev2\\nkiallito_cim\\nkiallito_adoszam\\n"
        "kiallito_bank'");
    struct Case {
        int kind, warehouse, cash;
        const char* expected;
    };
    // The first four cases change the document kind and the cash means with the same warehouse:
    // bank lines need kind 5 and a bank account. The last two have no cash means, and show the
    // change of warehouse alone.
    const Case cases[] = {
        {5, 1, 2, "Név: >Minta Kft.| >Győri telep|Cím: >9021 Győr| >Fő út 1.|Adósz: >12345678-2-08|Bank: >OTP Bank|"
                  " >11700000-11111111|IBAN: >HU42117000001111111100000000|SWIFT: >OTPVHUHB"},
        {3, 1, 2, "Név: >Minta Kft.| >Győri telep|Cím: >9021 Győr| >Fő út 1."},       // receipt: no tax number, no bank
        {4, 1, 2, "Név: >Minta Kft.| >Győri telep|Cím: >9021 Győr| >Fő út 1.|Adósz: >12345678-2-08"},
        {5, 1, 1, "Név: >Minta Kft.| >Győri telep|Cím: >9021 Győr| >Fő út 1.|Adósz: >12345678-2-08"}, // cash desk
        // a partner's site: owner's name with the site's name, the site's address, the owner's tax number
        {5, 2, 0, "Név: >Minta Kft.| >Győri telep Telephely Partner|Cím: >6720 Szeged| >Tisza L. krt. 5.|"
                  "Adósz: >12345678-2-08"},
        // a consignment warehouse issues as its linked warehouse
        {5, 3, 0, "Név: >Minta Kft.| >Győri telep Telephely Partner|Cím: >6720 Szeged| >Tisza L. krt. 5.|"
                  "Adósz: >12345678-2-08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const int fej = document(c.kind, 10, c.warehouse, c.cash);
        // No snapshot was saved for these headers; the block is worked out from the header's keys.
        // Joined with | and > as block() does it, it can be compared as one text.
        EXPECT_EQ(d->GetKiallitoStringList(fej, 0)
                      .join(QLatin1Char('|'))
                      .replace(QLatin1Char('\t'), QLatin1Char('>')),
                  QString::fromUtf8(c.expected));
    }
    // Warehouse 3 resolves to its linked warehouse 2, which belongs to partner 12. The record
    // therefore names 2 and 12 and is marked idegen, but still has the owner's tax number.
    TKiallito k;
    d->GetKiallito(document(5, 10, 3, 0), 0, k);
    EXPECT_EQ(k.raktar_kod, 2);
    EXPECT_EQ(k.idegen, 1);
    EXPECT_EQ(k.partner_kod, 12);
    EXPECT_EQ(k.adoszam, "12345678-2-08");
}

TEST_F(Snapshot, PreviewIsWrittenToTheCopiesAndErasedFromAllOfThem)
{
    // Two previews are made, so that erasing one can be shown to leave the other alone.
    const int fej = document(5, 10, 1, 2, "_prev_raktar_mozgas_fej");
    const int kept = document(5, 10, 1, 2, "_prev_raktar_mozgas_fej");
    // The preview flag sends the texts to the _prev_ table; the real table must stay empty, as the
    // count below checks.
    textsOf(*d).AddBizonylatszoveg_fej(fej, {}, {}, {}, {}, {}, 0, 0, {}, {}, TDM::kPreview);
    textsOf(*d).AddBizonylatszoveg_fej(kept, {}, {}, {}, {}, {}, 0, 0, {}, {}, TDM::kPreview);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM bizonylatszoveg_fej")), "0");
    EXPECT_EQ(one(QStringLiteral("SELECT partner_nev FROM _prev_bizonylatszoveg_fej WHERE fej_kod = $1"), {fej}),
              "Vevő Bt.");
    // Both previews get a line with its text and one row in each table that hangs on a line, so
    // there is something to erase in all of them.
    for (int f : {fej, kept}) {
        const int line = mainConnectionOf(*d)
                             .exec(QStringLiteral("INSERT INTO _prev_raktar_mozgas (kod, fej_kod) VALUES "
                                                  "(nextval('raktar_mozgas_kod_seq'), $1::integer) RETURNING kod"),
                                   {f})
                             .asInteger(0, 0);
        textsOf(*d).AddBizonylatszoveg_str(line, QStringLiteral("Csavar"), {}, {}, {}, {}, QStringLiteral("db"),
                                  QStringLiteral("27%"), {}, QStringLiteral("Csavar"), {}, {}, TDM::kPreview);
        for (const char* dep : {"_prev_raktar_mozgas_egyedi", "_prev_raktar_mozgas_polc", "_prev_raktar_mozgas_termekdij"})
            mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO %1 (rm_kod) VALUES ($1::integer)").arg(QLatin1String(dep)),
                                {line});
    }
    EXPECT_TRUE(d->ErasePrev(fej));
    // Each entry pairs a table with the condition that finds one document's rows in it. The tables
    // below the line are reached through the line's key.
    const char* tables[][2] = {{"_prev_raktar_mozgas_fej", "kod = $1"},
                               {"_prev_bizonylatszoveg_fej", "fej_kod = $1"},
                               {"_prev_raktar_mozgas", "fej_kod = $1"},
                               {"_prev_bizonylatszoveg", "sor_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)"},
                               {"_prev_raktar_mozgas_egyedi", "rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)"},
                               {"_prev_raktar_mozgas_polc", "rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)"},
                               {"_prev_raktar_mozgas_termekdij", "rm_kod IN (SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1)"}};
    for (const auto& tb : tables) {
        SCOPED_TRACE(tb[0]);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(tb[0]), QLatin1String(tb[1])),
                      {fej}),
                  "0");
        // The same condition for the other preview must still find its one row.
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(tb[0]), QLatin1String(tb[1])),
                      {kept}),
                  "1");
    }
    // The conditions above find texts through their line, so once the line is gone an orphaned row
    // would be counted as erased. The total over the whole table shows that only the kept
    // document's row is left.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_bizonylatszoveg")), "1");
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_raktar_mozgas_egyedi")), "1");
}

TEST_F(Snapshot, ErasePrevIsAllOrNothing)
{
    const int fej = document(5, 10, 1, 2, "_prev_raktar_mozgas_fej");
    textsOf(*d).AddBizonylatszoveg_fej(fej, {}, {}, {}, {}, {}, 0, 0, {}, {}, TDM::kPreview);
    // the last delete is refused: nothing of the preview may go
    sql("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no'; END $$");
    // The trigger makes the delete of the header fail after other rows of the preview are already
    // gone within the transaction.
    sql("CREATE TRIGGER refuse BEFORE DELETE ON _prev_raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION refuse()");
    // The failure is reported by the return value, and the text row deleted earlier must be back.
    EXPECT_FALSE(d->ErasePrev(fej));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_bizonylatszoveg_fej")), "1");
    // A transaction left open would swallow the work that follows on this shared connection.
    EXPECT_FALSE(mainConnectionOf(*d).inTransaction());
}

TEST_F(Snapshot, LineSnapshotFromTheItemAndTheLinesQueryWithItsDetail)
{
    // The item holds the texts the line snapshot copies; sor3 is empty on purpose.
    sql("INSERT INTO tetel (kod, lang_0000040e, sor2, sor3, szoveges_kod, zaradek_lang_0000040e, csomagolasi_egyseg, "
        "tetel_azonosito_kod) VALUES (700, 'Csavar', 'M6', '', 'CS-6', 'Tűzveszélyes!', '6|12', '7318')");
    const int fej = document(5, 10, 1, 2);
    const int line = mainConnectionOf(*d)
                         .exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod) VALUES ($1::integer, 700) "
                                              "RETURNING kod"),
                               {fej})
                         .asInteger(0, 0);
    // The line's texts come from item 700, apart from the full name, which is passed in.
    textsOf(*d).AddBizonylatszoveg(line, 700, 2, 1, QStringLiteral("Csavar M6"), 0);
    textsOf(*d).AddBizonylatszoveg(line, 700, 1, 1, QStringLiteral("Csavar M6"), 0); // again: rewritten, not doubled
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM bizonylatszoveg")), "1");
    // concat_ws skips nulls but keeps empty texts. The empty place after M6 therefore shows that
    // sor3 is stored as an empty text and not as null.
    EXPECT_EQ(one(QStringLiteral("SELECT concat_ws(';', nev, sor2, sor3, tetel_azonosito_kod, szoveges_kod, zaradek, "
                                 "csomagolasi_egyseg, mee, nev_teljes) FROM bizonylatszoveg")),
              "Csavar;M6;;7318;CS-6;Tűzveszélyes!;6|12;db;Csavar M6");
    EXPECT_NE(one(QStringLiteral("SELECT afa_leiras FROM bizonylatszoveg")), "");

    // Only the query of the lines is opened here. The query of their texts must open along with it
    // and stand on the text of the current line.
    TZQuery* lines = d->Raktar_mozgasZQuery();
    lines->setParam(QStringLiteral("biz"), fej);
    lines->open();
    TZQuery* detail = d->bizonylatszovegZQuery();
    // Stops the test if the detail did not open, as reading a field of it would make no sense
    // then.
    ASSERT_TRUE(detail->isActive());
    EXPECT_EQ(detail->fieldByName(QStringLiteral("nev_teljes")).asString(), "Csavar M6");
    lines->close();
}

TEST_F(Snapshot, CustomerBlockWrittenIsTheOneTheStoredRowReadsBackAs)
{
    // Every key of the block, on a partner that has a value for each.
    sql("UPDATE tulajdonos SET vevo_sorok = E'nev\\niszam telepules\\ncim\\norszag\\nadoszam\\nadoszam_eu\\n"
        "szuletesi_datum\\nmagannyugdijp\\ntelefon\\nfax\\nbank\\nemail\\neng_szam\\ntaj_szam\\nkod\\nismeretlen'");
    // Fills in what the set-up left empty on partner 10; a key without a value prints no line and
    // would not be compared.
    sql("UPDATE partner SET adoszam_eu = 'HU87654321', szuletesi_datum = '1970-03-04', magannyugdijp_tag = 1, "
        "magannyugdijp = 'Első pénztár', fax = '+36 1 999', eng_szam = 'E-1' WHERE kod = 10");
    sql("UPDATE _setup_main SET szallitasi_cim_sorok_a_szamlan = 1");
    struct Case {
        int partner;
        int postal;
        const char* nev;
    };
    // An ordinary partner, the same with a shipping address, the collective partner with a one-off
    // name, and a document without a partner.
    const Case cases[] = {{10, 0, ""}, {10, 502, ""}, {11, 0, "Kiss Péter"}, {0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        const int fej = document(5, c.partner, 1, 2);
        textsOf(*d).AddBizonylatszoveg_fej(fej, QString::fromUtf8(c.nev), QStringLiteral("4024"), QStringLiteral("Debrecen"),
                                  QStringLiteral("Piac u. 1."), QStringLiteral("1-1"), 0, c.postal, {}, {}, 0);
        TZQuery q(&mainConnectionOf(*d));
        // The kind is added as a constant because the block depends on it, for instance in leaving
        // out the shipping address on delivery notes. It must match the kind given to document()
        // above.
        q.sql().setText(QStringLiteral("SELECT *, 5 AS bizonylat_fajta FROM bizonylatszoveg_fej WHERE fej_kod = :kod"));
        q.setParam(QStringLiteral("kod"), fej);
        q.open();
        const QString visszaolvasva = d->GetVevoStringList(q, {}).join(QStringLiteral("\r\n"));
        // Two empty texts would also be equal, so the block has to contain something before the
        // comparison means anything.
        EXPECT_FALSE(visszaolvasva.isEmpty());
        // One block was built while writing and the other is built from the stored columns. If the
        // two ways drift apart, a reprint no longer shows what was first printed.
        EXPECT_EQ(q.fieldByName(QStringLiteral("vevo_sorok")).asString(), visszaolvasva);
        EXPECT_EQ(q.fieldByName(QStringLiteral("kiallito_sorok")).asString(),
                  d->GetKiallitoStringList(fej, 0).join(QStringLiteral("\r\n")));
    }
}

TEST_F(Snapshot, LinesOfADocumentAreWrittenInOneStatementAsOneByOne)
{
    const int fej = document(5, 10, 1, 2);
    // Four lines: the first has old texts to be replaced, the second is plain, the third is given
    // twice, and the fourth is kept for the preview.
    QList<int> sor;
    for (int i = 0; i < 4; ++i)
        sor << int(mainConnectionOf(*d)
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod) VALUES ($1::integer) RETURNING kod"), {fej})
                       .asInteger(0, 0));
    // A line written before keeps nothing of its old texts.
    textsOf(*d).AddBizonylatszoveg_str(sor[0], QStringLiteral("Régi"), QStringLiteral("régi 2"), {}, {}, {}, {}, {}, {}, {}, {},
                              {}, 0);
    // Quotes, commas, braces, a backslash and the word NULL all have a meaning inside a PostgreSQL
    // array literal. Without escaping, the first line would be split up, or its third text would
    // turn into a null.
    const std::vector<dmsnapshot::SorSzoveg> sorok{
        // texts an array literal must carry as they are
        {sor[0], QStringLiteral("Csavar \"M6\", {horganyzott}"), QStringLiteral("a\\b"), QStringLiteral("NULL"),
         QString(), QStringLiteral("7318"), QStringLiteral("db"), QStringLiteral("27%"), QStringLiteral("CS-6"),
         QStringLiteral("Csavar M6"), QStringLiteral("Tűzveszélyes!\r\nKülön sor"), QStringLiteral("6|12")},
        {sor[1], QStringLiteral("Anya"), {}, {}, {}, {}, QStringLiteral("db"), QStringLiteral("27%"), {}, {}, {}, {}},
        {sor[2], QStringLiteral("Első"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        // the same line again: its last texts stay, as written one by one
        {sor[2], QStringLiteral("Második"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    // The list holds four entries for three lines. PostgreSQL will not update the same row twice
    // within one INSERT with ON CONFLICT, so the repeated line has to be reduced to its last entry
    // first.
    dmsnapshot::sorSzovegek(*d, sorok, 0);
    // An empty list must pass without an error and without touching the rows just written.
    dmsnapshot::sorSzovegek(*d, {}, 0); // nothing to write
    // The fields not given here are stored as empty texts, the same as for a saved document.
    dmsnapshot::sorSzovegek(*d, {{sor[3], QStringLiteral("Előnézet")}}, TDM::kPreview);
    // quote_nullable makes the difference visible for sor4: an empty text prints as two quotes,
    // while a null would print as the word NULL. The table name is left open, so the same
    // statement reads saved and preview rows.
    const QString sql = QStringLiteral("SELECT concat_ws(';', nev, sor2, sor3, quote_nullable(sor4), tetel_azonosito_kod, mee, "
                                       "afa_leiras, szoveges_kod, nev_teljes, zaradek, csomagolasi_egyseg) FROM %1 "
                                       "WHERE sor_kod = $1");
    const QString mentett = sql.arg(QStringLiteral("bizonylatszoveg"));
    // The null QString passed for sor4 is stored as an empty text, and the word NULL in sor3 comes
    // back as a word. The old "régi 2" is gone.
    EXPECT_EQ(one(mentett, {sor[0]}), "Csavar \"M6\", {horganyzott};a\\b;NULL;'';7318;db;27%;CS-6;Csavar M6;"
                                      "Tűzveszélyes!\r\nKülön sor;6|12");
    EXPECT_EQ(one(mentett, {sor[1]}), "Anya;;;'';;db;27%;;;;");
    // The second entry for this line wins, just as it would if the entries were written one after
    // the other.
    EXPECT_EQ(one(mentett, {sor[2]}), "Második;;;'';;;;;;;");
    // The fourth line was written as a preview only, so the real table has no row for it.
    EXPECT_EQ(one(mentett, {sor[3]}), "<none>");
    EXPECT_EQ(one(sql.arg(QStringLiteral("_prev_bizonylatszoveg")), {sor[3]}), "Előnézet;;;'';;;;;;;");
    // One row for each of the first three lines: neither the repeated entry nor the rewritten line
    // has added another.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM bizonylatszoveg")), "3");
}
