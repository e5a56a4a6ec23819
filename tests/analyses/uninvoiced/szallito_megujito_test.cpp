// Renewal of old delivery notes: a group's notes become one new note with
// their open quantities, units and old prices; a failure anywhere in a
// group leaves its notes live, makes no note, uses no number and prints
// nothing, and stops the run there.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "analyses/uninvoiced/szallito_megujito.h"
#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;
using platform::Decimal;

// Fixture that runs the renewal without its window. Tests build old notes with fej() and sor(),
// call run(), then read the outcome from the database and the printed keys from nyomtatott.
class RenewalTest : public testsupport::FirmTest {
protected:
    RenewalTest() : FirmTest("analyses_renewal") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 1;
        IniFunct::MainTable.BizPrint = 0;
        // The renewal creates its new note through this builder; TearDown replaces it with an
        // empty factory.
        documents::entry::installDocumentBuilder(dm());
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központi', 1, 1)");
        exec("INSERT INTO partner (kod, nev, iszam, telepules, cim) VALUES (100, 'Alfa Kft', '1011', 'Budapest', 'Fő u. 1'), "
             "(101, 'Béta Bt', '2000', 'Szentendre', 'Kő u. 2')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy) VALUES "
             "(200, 'Csavar', 1, 1, 1, 1, 2), (201, 'Anya', 1, 1, 1, 1, 2)");
        // The notes of the tests take keys below 100; new documents above.
        exec("SELECT setval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'), 100)");
        // fej() writes this into each header, so it has to be set before a test adds its first
        // note.
        szallitoMozgasnem = 5; // sale with delivery note
    }
    void TearDown() override
    {
        docbuild::setFactory({});
        FirmTest::TearDown();
    }

    // Headers differ only in key and partner, so notes of one partner form a group and another
    // partner starts a new one.
    void fej(int kod, int partner)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, "
                            "datum, partner_kod, mozgasnem_kod, deviza_nev, deviza_arfolyam, forras_raktar_kod, c_userid) "
                            "VALUES ($1, 4, 'SZ' || $1, '2024-03-01', '2024-03-01', '2024-03-01', '2024-03-01', $2, $3, "
                            "'HUF', 1, 1, 'teszt')"),
             {kod, partner, szallitoMozgasnem});
    }
    // rejtett sets fobizonylaton_nem_jelenik_meg, which marks a line as not shown on the main
    // document. The line's key is returned so that units can be attached.
    int sor(int fej, int tetel, const char* menny, const char* szamlazva, const char* netto, int rejtett = 0)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                                     "forras_raktar_kod, cel_raktar_kod, afakulcs, netto_egysegar, brutto_egysegar, "
                                     "netto_egysegar_huf, brutto_egysegar_huf, fobizonylaton_nem_jelenik_meg) "
                                     "VALUES ($1, $2, 1, $3::numeric, $4::numeric, 1, 0, 1, $5::numeric, $5::numeric * 1.27, "
                                     "$5::numeric, $5::numeric * 1.27, $6) RETURNING kod"),
                      {fej, tetel, QString::fromLatin1(menny), QString::fromLatin1(szamlazva), QString::fromLatin1(netto),
                       rejtett})
            .toInt();
    }
    NemSzamlazottSzuro szuro()
    {
        NemSzamlazottSzuro sz;
        sz.raktarak = {1};
        return sz;
    }
    // Builds a new renewal object for each call and catches the print callback, so the keys land
    // in nyomtatott and no printing takes place. In the result, hiba is empty on success and
    // ujKodok holds the keys of the new notes.
    MegujitasEredmeny run()
    {
        SzallitoMegujito m(dm());
        m.nyomtat = [this](int kod) { nyomtatott << kod; };
        return m.run(szuro());
    }
    // "item quantity price" of the new notes' lines.
    QStringList ujSorok()
    {
        // The key limit leaves out the old notes and the zero sztornozott_bizonylat_kod leaves out
        // the stornos, which also have keys above 100. The fourth part of each text is the number
        // of unit rows on the line.
        QStringList out;
        const auto r = conn().exec(QStringLiteral(
            "SELECT rm.tetel_kod, rm.mennyiseg, rm.netto_egysegar, "
            "(SELECT count(*) FROM raktar_mozgas_egyedi e WHERE e.rm_kod = rm.kod) FROM raktar_mozgas rm "
            "JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod WHERE f.kod > 100 AND f.sztornozott_bizonylat_kod = 0 "
            "ORDER BY rm.tetel_kod"));
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.asString(i, 0) + QLatin1Char(' ') + r.asDecimal(i, 1).toString(2) + QLatin1Char(' ')
                       + r.asDecimal(i, 2).toString(2) + QLatin1Char(' ') + r.asString(i, 3);
        return out;
    }
    // Counts which of the given notes are still live, that is, have no storno's key written into
    // them.
    int elo(const QList<int>& kodok)
    {
        int n = 0;
        for (int k : kodok)
            n += count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1 AND sztornozo_bizonylat_kod = 0"), {k});
        return n;
    }

    int szallitoMozgasnem = 0;
    // Keys passed to the print callback, in order; a test that runs several cases has to clear it
    // between them.
    QList<int> nyomtatott;
};

// Two notes of one partner mix open, fully invoiced, hidden and unit-carrying lines. The new note
// must hold only the open visible parts, at their old prices.
TEST_F(RenewalTest, TwoNotesOfAGroupBecomeOneWithTheirOpenPartsAndUnits)
{
    fej(1, 100);
    sor(1, 200, "10", "3", "100");       // 7 open
    sor(1, 201, "5", "5", "50");         // invoiced in full
    sor(1, 201, "2", "0", "50", 1);      // not on the main document
    fej(2, 100);
    // This line's 3 pieces are covered by two units, 2 of E-1 and 1 of E-2, and both have to move
    // to the new note.
    const int rm = sor(2, 201, "3", "0", "40");
    exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (1, 'E-1'), (2, 'E-2')");
    // The units are in stock before the note takes them.
    exec("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, szabad) VALUES "
         "(201, 1, 1, 5, 5), (201, 1, 2, 5, 5)");
    exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, mennyiseg_szamlazva) "
                        "VALUES ($1, 1, 2, 0), ($1, 2, 1, 0)"),
         {rm});
    const MegujitasEredmeny e = run();
    EXPECT_TRUE(e.hiba.isEmpty()) << e.hiba.toStdString();
    ASSERT_EQ(e.ujKodok.size(), 1);
    EXPECT_EQ(elo({1, 2}), 0); // both old notes cancelled
    // Item 200 keeps 10 - 3 = 7 pieces. Item 201 has only note 2's 3 pieces at 40: the 5 invoiced
    // pieces and the 2 hidden ones, both at 50, are not carried over.
    EXPECT_EQ(ujSorok(), (QStringList{"200 7.00 100.00 0", "201 3.00 40.00 2"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_egyedi e JOIN raktar_mozgas rm ON rm.kod = e.rm_kod "
                                   "WHERE rm.fej_kod = $1"),
                    {e.ujKodok[0]}),
              2);
    EXPECT_EQ(nyomtatott, e.ujKodok);
}

// Refuses an insert at two different depths of the first group's work and expects the same clean
// state each time: three live notes, no new rows, unchanged counters, nothing printed.
TEST_F(RenewalTest, AFailingGroupIsUndoneWholeAndStopsTheRun)
{
    struct Case {
        const char* name;
        const char* trigger; // when the refused insert is
        bool log;            // the save logs its failure too
    } cases[] = {
        {"the second storno", "NEW.sztornozott_bizonylat_kod = 2", false},
        {"the new note", "NEW.sztornozott_bizonylat_kod = 0 AND NEW.kod > 100", true},
    };
    // In the first case one storno is already in when the refusal comes; in the second both are,
    // so the rollback has more to undo.
    for (const Case& c : cases) {
        // Children go before their parents: units, lines, then headers. The cases reuse keys 1 to
        // 3, so the previous case's rows must be gone.
        for (const char* t : {"raktar_mozgas_egyedi", "raktar_mozgas", "raktar_mozgas_fej"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        fej(1, 100);
        sor(1, 200, "4", "0", "100");
        fej(2, 100);
        sor(2, 200, "1", "0", "100");
        fej(3, 101);                     // a later group: untouched
        sor(3, 201, "1", "0", "100");
        // The case's condition is put into the function body, and OR REPLACE lets the second case
        // swap in its own. The new-note condition passes stornos, because their
        // sztornozott_bizonylat_kod is not 0.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION teszt_tilt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF %1 THEN RAISE EXCEPTION 'tiltva'; END IF; RETURN NEW; END $$")
                 .arg(QLatin1String(c.trigger)));
        exec("DROP TRIGGER IF EXISTS teszt_tilt ON raktar_mozgas_fej");
        exec("CREATE TRIGGER teszt_tilt BEFORE INSERT ON raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION teszt_tilt()");
        // A snapshot of all document counters as one text. It must read the same after the run, so
        // a number drawn for a storno or the new note has to be given back.
        const QString szamlalo = scalar("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) FROM szszb_max");
        nyomtatott.clear();
        // The refusal is told once the group is rolled back.
        if (c.log) dialogs->expectLog(QStringLiteral("tiltva"));
        dialogs->expect(QStringLiteral("tiltva"), platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
        const MegujitasEredmeny e = run();
        EXPECT_TRUE(e.hiba.contains(QStringLiteral("SZ1, SZ2"))) << c.name << ": " << e.hiba.toStdString();
        EXPECT_TRUE(e.ujKodok.isEmpty()) << c.name;
        // Note 3 belongs to another partner and could have been renewed; it stays live because the
        // run ends at the first failed group.
        EXPECT_EQ(elo({1, 2, 3}), 3) << c.name;
        // Only the three seeded headers remain, so the storno that had succeeded before the
        // refusal is gone as well.
        EXPECT_EQ(count("SELECT count(*) FROM raktar_mozgas_fej"), 3) << c.name;
        EXPECT_EQ(scalar("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) FROM szszb_max"),
                  szamlalo)
            << c.name;
        EXPECT_TRUE(nyomtatott.isEmpty()) << c.name;
        exec("DROP TRIGGER teszt_tilt ON raktar_mozgas_fej");
    }
}

// The same note is first tried by an ordinary user, who gets an error and changes nothing, then
// renewed by a superuser with retail mode on.
TEST_F(RenewalTest, RetailModeCarriesTheGrossPriceAndOnlySuperusersRenew)
{
    exec("UPDATE _setup SET kiskermod = 1");
    fej(1, 100);
    sor(1, 200, "2", "0", "100");
    IniFunct::MainTable.UserSuperuser = 0;
    EXPECT_FALSE(run().hiba.isEmpty());
    // The refused attempt must leave the note live, otherwise the second run would have nothing to
    // renew.
    EXPECT_EQ(elo({1}), 1);
    IniFunct::MainTable.UserSuperuser = 1;
    const MegujitasEredmeny e = run();
    ASSERT_EQ(e.ujKodok.size(), 1) << e.hiba.toStdString();
    // The old line's gross price, 100 * 1.27 = 127, must arrive on the new line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT brutto_egysegar FROM raktar_mozgas WHERE fej_kod = $1"), {e.ujKodok[0]}).toDouble(), 127.0);
}

} // namespace

namespace {

// Changes a line between the listing and the renewal, to show that the open quantity is read again
// when the note is processed.
TEST_F(RenewalTest, ANotePartInvoicedAfterTheListingGivesOnlyItsRest)
{
    fej(1, 100);
    const int rm = sor(1, 200, "10", "0", "100");
    // Built here and not through run(), because the progress hook has to be set before the run
    // starts.
    SzallitoMegujito m(dm());
    m.nyomtat = [](int) {};
    // The progress hook is called several times in a run; the flag limits the change to the first
    // call, before the note is cancelled.
    bool egyszer = false;
    // Another workstation invoices 4 pieces once the run has listed the note.
    m.halad = [&](const QString&) {
        if (egyszer) return;
        egyszer = true;
        exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 4 WHERE kod = $1"), {rm});
    };
    const MegujitasEredmeny e = m.run(szuro());
    ASSERT_EQ(e.ujKodok.size(), 1) << e.hiba.toStdString();
    // 10 - 4 = 6 pieces. A quantity kept from the listing would give 10 and put the 4 invoiced
    // pieces on the new note again.
    EXPECT_EQ(ujSorok(), QStringList{"200 6.00 100.00 0"});
}

} // namespace
