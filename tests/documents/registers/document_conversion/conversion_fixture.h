/*
 * Gives conversion tests a seeded firm database and a known starting state. The suite setup opens
 * the database once, and before each test the settings, owner data, movement tables and stock of
 * two items are put back, so a test may change them freely. Tests save a header first and then
 * pass its kod on to save lines, since a line needs its header. Results are read back over the
 * same connection. Teardown fails a test that left message boxes unanswered and clears the global
 * hooks, so nothing leaks into the next one.
 */
#pragma once

// A small firm on a database of its own: two warehouses, two customers (the
// second in a price group with its own price of the plain item), a plain
// item, one sold in boxes of 6 and one tracked by serial, three projects;
// saved documents are written by plain SQL with their printed header.

#include <memory>

#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "documents/entry/session/document_builder.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace conversiontest {

using platform::Decimal;

class ConversionTest : public testsupport::FirmSuiteTest {
protected:
    // Runs before any test object is built. The order matters because m_watch takes its connection
    // from s_db while the object is being constructed, ahead of SetUp.
    static void SetUpTestSuite()
    {
        // Partner 505 belongs to group 7, which pays 80 net and 101.6 gross for item 100 instead
        // of 100 and 127. Prices are upserted, so the script also works where a price row for the
        // item already exists. Project 4 is marked out of use and project 5 has the closed status,
        // beside the three open ones.
        openDatabase("document_conversion", QStringLiteral(R"SQL(
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, alapertelmezett) VALUES
  (1, 'Bankszámla', 2, 'HUF', 1), (2, 'Házipénztár', 1, 'HUF', 1);
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (7, 'Nagyker');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim) VALUES
  (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_csoport_kod) VALUES
  (505, 'Másik Kft', 1, 1, '5555', 'Eger', 'Dobó tér 5', 7);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   min_ert_egyseg, egyedi) VALUES
  (100, 'Áru', 1, 1, 1, 1, 2, 0, 0), (101, 'Dobozos', 1, 1, 1, 1, 2, 6, 0), (102, 'Sorszámos', 1, 1, 1, 1, 2, 0, 1);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 50, 63.5, 1), (102, 1, 1000, 1270, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, egysegar_brutto) VALUES (7, 100, 80, 101.6);
INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva) VALUES (1, 'Nyitott', 1, 0), (2, 'Lezárt', 1, 1);
INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes, statusz, hasznalatban) VALUES
  (1, 504, 'Budaörs', 'Csarnok', 'első', 1, 1), (2, 504, 'Pécs', 'Iroda', '', 1, 1),
  (3, 505, 'Eger', 'Raktár', '', 1, 1), (4, 504, 'Győr', 'Régi', '', 1, 0), (5, 504, 'Tata', 'Kész', '', 2, 1);
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // Pins the program's working date. Conversions date the new document from it, so expected
        // dates such as 2026-03-10 hold on whatever day the tests run.
        IniFunct::MainTable.LastSign = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
        // Each kind of document gets its own default movement type, which lets a test tell from
        // the code alone which default was taken: 6 for an invoice, 5 for a delivery note, 1 for a
        // goods receipt. The exclusive warehouse is switched off again here after a test that
        // turned it on.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, nyugta_mozgasnem = 4, "
                                                        "szallito_mozgasnem = 5, raktari_bevet_mozgasnem = 1, raktari_kiadas_mozgasnem = 2, "
                                                        "bizatadas_mozgasnem = 7, exportszamla_mozgasnem = 6, kizarolagos_raktar = 0, "
                                                        "kizarolagos_raktar_kod = 1, projektfelhasznalas_mozgasnem = 2 "
                                                        "WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', kezbesitesi_rendszer = 1, "
                                                        "projektkezeles = 1, egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, "
                                                        "kiemelt_mozgasnem_korlatozas = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        // Serials and lines are deleted before the headers they belong to. With the header table
        // empty, a test may count headers or look one up by kind alone. Stock goes back to 50 for
        // items 100 and 101 in warehouse 1.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM raktar_mozgas_egyedi;
DELETE FROM raktar_mozgas;
DELETE FROM raktar_mozgas_fej;
DELETE FROM bizonylatszoveg_fej;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (100, 1, 50, 0, 50), (101, 1, 50, 0, 50)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 50, foglalt = 0, szabad = 50;
)SQL"));
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
        documents::entry::installDocumentBuilder(dm());
    }

    void TearDown() override
    {
        // A box that appeared without a scripted answer fails the test here, even if its own
        // checks passed.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
        // The factory and the pickers are process-wide, so they are emptied to keep them from
        // reaching into later tests.
        docbuild::setFactory({});
        app::services().partnerPick = {};
        app::services().picker<pick::ProjektPicker>() = nullptr;
    }

    // The defaults describe a quote to partner 504, issued from warehouse 1 and due 8 days after
    // its date. Designated initialisers must follow the declaration order, so moving a field
    // breaks the callers that name several.
    struct Fej {
        int fajta = 10;
        QString szam = QStringLiteral("AJ-1");
        int partner = 504;
        int mozgasnem = 0;
        int forras = 1;
        int cel = 0;
        int projekt = 0;
        QString hivszam = {};
        QDate kelte = QDate(2026, 3, 1);
        QDate hatarido = QDate(2026, 3, 9);
    };
    // A saved header with its printed header row.
    static int fej(const Fej& f)
    {
        // One number fills both the main and the warehouse document number, and one date fills
        // datum, kelte and telj_datum. A test that needs them to differ has to update the row
        // afterwards.
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, "
                           "hivszam, partner_kod, mozgasnem_kod, datum, kelte, telj_datum, fiz_hatarido, fizetesmod_kod, "
                           "forras_raktar_kod, cel_raktar_kod, projekt, deviza_nev, deviza_arfolyam, penzeszkoz_kod) VALUES "
                           "($1, $2, $2, $3, $4, $5, $6, $6, $6, $7, 2, $8, $9, $10, 'HUF', 1, 1) RETURNING kod"),
            {f.fajta, f.szam, f.hivszam, f.partner, f.mozgasnem, f.kelte, f.hatarido, f.forras, f.cel, f.projekt});
        const int kod = int(r.asInteger(0, 0));
        // The name is selected from partner, so an unknown partner code adds no printed header and
        // raises no error.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev) "
                                                        "SELECT $1, kod, nev FROM partner WHERE kod = $2"),
                       {kod, f.partner});
        return kod;
    }
    // A saved line at the item's list price.
    static int sor(int fejKod, int tetel, int mennyiseg, int szamlazva = 0, int forras = 1)
    {
        // Prices and totals come from the price row with egysegar_kod 1: 10 pieces of item 101
        // give 500 net and 635 gross. An item without such a row inserts nothing, and there is
        // then no kod to return. szamlazva is the part of the quantity that already counts as
        // invoiced.
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, mee_kod, "
                           "afakulcs, forras_raktar_kod, netto_egysegar, brutto_egysegar, netto_arbevetel, "
                           "brutto_arbevetel) SELECT $1, $2, $3, $4, 1, 1, $5, e.egysegar, e.egysegar_brutto, "
                           "e.egysegar * $3, e.egysegar_brutto * $3 FROM tetel_egysegar e "
                           "WHERE e.tetel_kod = $2 AND e.egysegar_kod = 1 RETURNING kod"),
            {fejKod, tetel, mennyiseg, szamlazva, forras});
        return int(r.asInteger(0, 0));
    }
    // Converts the result through text, and QString::toInt yields 0 for anything that is not a
    // whole number. An empty result therefore reads as 0, and so would a value with a decimal
    // point.
    static int darab(const QString& sql, const QVariantList& params = {})
    {
        QString s;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, s, params);
        return s.toInt();
    }
    static QString ertek(const QString& sql, const QVariantList& params = {})
    {
        QString s;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, s, params);
        return s;
    }

    // No box while a writer's transaction is open.
    testsupport::TransactionWatch m_watch{mainConnectionOf(s_db->dm())};
};

} // namespace conversiontest
