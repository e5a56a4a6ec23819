// The TOVIK 2003 migration: Paradox tables written here by pxlib, the rows
// the run makes, and a refused run that writes nothing.

#include "importexport/migrations/tovik2003_import.h"
#include "migration_fixture.h"
#include "platform/core/user_error.h"

namespace {

using importexport::migrations::Tovik2003Import;
using importexport::migrations::TovikOptions;
using migrationtest::writeParadox;

// Fixture for the runs below: SetUp writes one small Paradox file per source table, all() ticks
// the four load steps, and run() puts them through the importer into the database behind dm(). The
// tests then look only at the database. The source rows are picked so that each filter or default
// has a row that meets it and one that doesn't, so a changed row here shifts expectations in
// several queries.
class TovikTest : public migrationtest::MigrationTest {
protected:
    void SetUp() override
    {
        MigrationTest::SetUp();
        writeParadox(src("mee.db"), {"mee_kod:I", "mee_rov:A10"}, {{"1", "db"}, {"2", "kg"}});
        // One name for each outcome: the first ends up flagged as cash, the second as deferred
        // payment, the third as neither.
        writeParadox(src("fizmod.db"), {"fizmod_kod:I", "fizmod_nev:A30"},
                     {{"1", "Készpénz"}, {"2", "Átutalás 8 nap"}, {"3", "Csekk"}});
        // Partner 7 has every field filled; partner 8 leaves phone, tax number, bank and discount
        // blank, to show that blanks make no dependent rows.
        writeParadox(
            src("PARTNER.DB"),
            {"partner_kod:I", "partner_NEV:A40", "partner_telepules:A30", "partner_utca:A40", "partner_telefon:A20",
             "partner_adoszam:A13", "partner_kesedkamat:N", "partner_fizetesmodkod:I", "partner_fizeteshatnap:I",
             "partner_bank:A30", "partner_banksz:A30", "partner_p_iranyitoszam:A4", "partner_p_telepules:A30",
             "partner_p_utca:A40", "partner_kedvezmeny:N"},
            {{"7", "Hét Bt", "Pécs", "Ősz u. 3", "72/111", "11111111-1-02", "0", "2", "8", "K&H", "10400000-1", "7621",
              "Pécs", "Pf. 7", "5"},
             {"8", "Nyolc Kft", "Eger", "Fő tér 1", "", "", "", "1", "0", "", "", "", "", "Postafiók 8", ""}});
        // C1 and C2 differ in kind, VAT rate and unit; C2's blank unit has to come out as 0, not
        // as a code with the offset added.
        writeParadox(src("csoport.DB"),
                     {"csoport_kod:A10", "csoport_NEV:A40", "csoport_tetelazon:A10", "csoport_TTIPUS:A1",
                      "csoport_afakulcs:N", "csoport_mee:I", "csoport_kiinduloegysegar:N"},
                     {{"C1", "Csavar", "7318", "T", "27", "1", "12.5"}, {"C2", "Munkadíj", "", "S", "0", "", "5000"}});
        // T-1 is open (0 paid of 1270), T-2 names partner 9, who is not in PARTNER.DB, and T-3 is
        // settled (127 paid of 127).
        writeParadox(src("szamla.db"),
                     {"szamla_bizonylatszam:A20", "szamla_partnerkod:A6", "szamla_partnernev:A40", "szamla_datum:D",
                      "szamla_teljdatum:D", "szamla_fizhatdatum:D", "szamla_fizmodkod:A3", "szamla_kedvosszeg:N",
                      "szamla_kedvafa:N", "szamla_bvosszeg:N", "szamla_fizetve:N"},
                     {{"T-1", "7", "Hét Bt", "20240301", "20240301", "20240309", "2", "1000", "270", "1270", "0"},
                      {"T-2", "9", "Kilenc", "20240302", "20240302", "20240310", "1", "100", "27", "127", "0"},
                      {"T-3", "8", "Nyolc Kft", "20240303", "20240303", "20240303", "1", "100", "27", "127", "127"}});
        writeParadox(src("fizetve.DB"),
                     {"fizetve_bizonylatszam:A20", "fizetve_osszeg:N", "fizetve_datum:D", "fizetve_fizeteshelye:A10"},
                     {{"T-1", "270", "20240305", "Bank"}, {"T-1", "100", "20240306", "Pénztár"},
                      {"T-2", "127", "20240306", "Bank"}});
    }

    // Leaves teljesTorles as it is by default, so a test that wants the full delete sets it on its
    // own copy.
    TovikOptions all()
    {
        TovikOptions o;
        o.folder = folder();
        o.alaptorzsek = o.partnerek = o.tetelek = o.szamlak = true;
        return o;
    }

    // Makes a new importer for each call, so a second run meets the first one only through the
    // database.
    void run(const TovikOptions& o) { Tovik2003Import(dm()).run(o, hooks); }
};

TEST_F(TovikTest, MovesTheTablesWithTheirOffsets)
{
    run(all());

    // Codes get an offset of 100, so source code 1 is read back as 101; the WHERE leaves out rows
    // with lower codes.
    EXPECT_EQ(rows("SELECT kod, lang_0000040e, halasztott_fizetesu, keszpenzes, c_userid FROM fizetesmod "
                   "WHERE kod >= 100 ORDER BY kod"),
              QStringList({"101|Készpénz|0|1|Imported", "102|Átutalás 8 nap|1|0|Imported", "103|Csekk|0|0|Imported"}));
    // Code 100 has no row in mee.db: the run adds it beside the two units it reads.
    EXPECT_EQ(rows("SELECT kod, lang_0000040e FROM mennyisegi_egyseg WHERE kod >= 100 ORDER BY kod"),
              QStringList({"100|???", "101|db", "102|kg"}));
    // Partner 7 becomes 10007 with payment method 102; partner 8 has a
    // postal street but no postal town, so no postal address.
    EXPECT_EQ(rows("SELECT kod, nev, telepules, cim, fizetesmod, fizetesi_hat_ido, coalesce(szoveges_kod, '') FROM partner "
                   "WHERE kod >= 10000 ORDER BY kod"),
              QStringList({"10007|Hét Bt|Pécs|Ősz u. 3|102|8|", "10008|Nyolc Kft|Eger|Fő tér 1|101|0|"}));
    EXPECT_EQ(rows("SELECT partner_kod, iszam, telepules, cim FROM partner_cimtar ORDER BY kod"),
              QStringList({"10007|7621|Pécs|Pf. 7"}));
    EXPECT_EQ(rows("SELECT partner_kod, bank_neve, bankszamla FROM partner_bank"), QStringList({"10007|K&H|10400000-1"}));
    // Partner 7's discount of 5 is reached through the link table; partner 8's blank one makes no
    // link.
    EXPECT_EQ(rows("SELECT p.partner_kod, k.kedvezmeny FROM partner_kedvezmeny p JOIN kedvezmeny k ON k.kod = p.kedvezmeny_kod"),
              QStringList({"10007|5"}));

    // Items with the list price (kind 101 only), net; no text code.
    EXPECT_EQ(rows("SELECT t.kod, t.lang_0000040e, t.tetel_tipus, t.afa_kulcs, t.mennyisegi_egyseg, coalesce(t.szoveges_kod, ''), "
                   "e.egysegar FROM tetel t JOIN tetel_egysegar e ON e.tetel_kod = t.kod AND e.egysegar_kod = 101 "
                   "WHERE t.kod >= 10000 ORDER BY t.kod"),
              QStringList({"10000|Csavar|1|127|101||12.5", "10001|Munkadíj|0|0|0||5000"}));
    EXPECT_EQ(rows("SELECT kod FROM egysegarak WHERE kod >= 100"), QStringList({"101"}));

    // T-1 only: T-2's partner was not imported, T-3 is paid; T-2's
    // payment is skipped with it.
    EXPECT_EQ(rows("SELECT bizonylatszam, partner_kod, fizetesmod_kod, penzeszkoz_kod, netto_arbevetel_vegosszeg, "
                   "nav_kuldendo, c_userid FROM raktar_mozgas_fej ORDER BY kod"),
              QStringList({"T-1|10007|102|2|1000|0|Imported"}));
    // The place of payment picks the target: Bank gives 2, Pénztár gives 1. Both payments of T-1
    // stay separate rows, 270 and 100.
    EXPECT_EQ(rows("SELECT bizonylatszam, partner_kod, osszeg, cel_penzeszkoz, datum FROM penzeszkoz_iktato ORDER BY kod"),
              QStringList({"T-1|10007|270|2|2024-03-05", "T-1|10007|100|1|2024-03-06"}));
}

TEST_F(TovikTest, ARerunWithoutTheFullDeleteWritesNothing)
{
    run(all());
    // Taken after the first run, so it holds the imported rows that the refused run must leave as
    // they are.
    const QStringList before = snapshot();
    try {
        run(all());
        // FAIL returns from the test and doesn't throw, so the catch below sees only what run()
        // raised.
        FAIL() << "no refusal";
    } catch (const platform::UserError& e) {
        // Unit 1 maps to 101 again, which is taken. The message has to name both the source row
        // and the violated key.
        EXPECT_TRUE(e.text().contains("mee.db 1. sor")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("mennyisegi_egyseg_pk")) << e.text().toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // With the full delete the old keys are gone before the load, so the same source rows go in a
    // second time.
    TovikOptions o = all();
    o.teljesTorles = true;
    answer = true;
    run(o);
    // The same rows again (new keys and stamps): the counts match.
    const auto counts = [](QStringList l) {
        for (QString& s : l) s = s.section(u'/', 0, 0);
        return l;
    };
    EXPECT_EQ(counts(snapshot()), counts(before));
}

TEST_F(TovikTest, OnlyASuperuserRunsIt)
{
    // First refusal: the flag held in memory is off, though the database has not been told
    // anything.
    IniFunct::MainTable.UserSuperuser = 0;
    EXPECT_THROW(run(all()), platform::UserError);
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 0);
    // Demoted since the login: the write's transaction asks the database.
    setSuperuser(false);
    // The flag says yes again while the database says no, so this refusal can't come from the
    // flag.
    IniFunct::MainTable.UserSuperuser = 1;
    EXPECT_THROW(run(all()), platform::UserError);
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE kod >= 10000"), 0);
}

} // namespace
