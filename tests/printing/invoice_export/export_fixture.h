/*
 * Fills a test database with master data and turns a short description of a document into a saved
 * one, whose key the tests then lay out or print. The master rows go in once for the suite, while
 * the settings are written again before each test, because tests change some of them. Saving runs
 * in a fixed order: open the builder for a kind, fill and post the header, add the lines, then
 * record. A refused save shows up as a failed expectation and a key of 0.
 */
#pragma once

// A firm on a database of its own with a foreign customer, a warehouse and
// two items in stock, the euro with a rate, and export invoices saved through
// the document builder (their sources linked as the converting windows link
// them).

#include <memory>

#include <gtest/gtest.h>

#include "data/sql_helpers.h"
#include "data/document_builder.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/builder_document_test.h"

namespace exporttest {

using platform::Decimal;

// What an export invoice is made of.
struct Szamla {
    // Lines alternate between the two items, with quantities 1, 2, 3 and so on.
    int sorok = 1;
    QString deviza = QStringLiteral("EUR");
    int fizetesmod = 2; // transfer (deferred)
    QString megjegyzes;
    int forrasFajta = 0;
    // Zero means no source; the kind and number beside it are then ignored, so the three are set
    // together.
    int forrasKod = 0;
    QString forrasSzam;
};

class ExportTest : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite()
    {
        // Rows that may already exist carry an ON CONFLICT clause: prices and stock are forced to
        // the values here, currencies and money accounts are left as found. Gross prices are the
        // net ones plus 27 percent, 10000 to 12700 and 400 to 508. One euro is worth 400 forints.
        openDatabase("invoice_export", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, orszag)
  VALUES (601, 'Ausland GmbH', 2, 1, '80331', 'München', 'Marienplatz 1', 'Deutschland');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Szivattyú', 1, 1, 1, 1, 2, 0), (101, 'Tömítés', 1, 1, 1, 1, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 10000, 12700, 1), (101, 1, 400, 508, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (100, 1, 5000, 0, 5000), (101, 1, 5000, 0, 5000)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 5000, foglalt = 0, szabad = 5000;
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2) ON CONFLICT DO NOTHING;
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2000-01-01', 400);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (1, 'Házipénztár', 1, 'HUF'), (2, 'Euró számla', 2, 'EUR'), (3, 'Forint számla', 2, 'HUF') ON CONFLICT DO NOTHING;
)SQL"));
    }
    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, exportszamla_mozgasnem = 6, "
                                                        "exportszamla_mozgasnemmezo_modosithato = 1 WHERE userid = 'admin'"));
        // The paid stamp and the QR code are switched on here on purpose, so a test that finds
        // neither on an export page proves that the layout leaves them out, not that they were
        // disabled.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, exportszamla_mozgasnemleiras = 1, "
                                                        "exportszamla_peldanyszam = 1, exportszamla_peldanyszam_halasztott = 1, "
                                                        "fizetve_felirat_azonnali_szamlan = 1, mnb_qrkod = 1, mnb_qrkod_x = 160, "
                                                        "mnb_qrkod_y = 10, mnb_qrkod_width = 25, mnb_qrkod_height = 25, "
                                                        "szamla_osszes_suly_megjelenitese_a_tetelsorban = 1"));
        // The rounding test swaps this tax number to get customer A's behaviour, so each test
        // starts again from the neutral one.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', nev1 = 'Próba Kft'"));
    }

    // A document of the kind saved through the builder; its header key.
    static int mentes(int kind, const Szamla& sz)
    {
        auto b = docbuild::create();
        b->openAutomatic(kind);
        auto& h = b->FejMemoryTable();
        // A field can only be written while the record is being edited, so the helper reopens it
        // if it has fallen back to browsing.
        auto set = [&h](const char* f, const QVariant& v) {
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        // Only the export invoice gets a movement type here, the same 6 that SetUp() stores as its
        // default; other kinds keep what the builder gave them.
        if (kind == 18) set("mozgasnem_kod", 6);
        set("forras_raktar_kod", 1);
        set("partner_kod", 601);
        set("fizetesmod_kod", sz.fizetesmod);
        set("deviza_nev", sz.deviza);
        set("penzeszkoz_kod", sz.deviza == QLatin1String("EUR") ? 2 : 3);
        if (!sz.megjegyzes.isEmpty()) set("megjegyzes", sz.megjegyzes);
        if (sz.forrasKod) {
            set("forras_bizonylat", sz.forrasSzam);
            set("forras_bizonylat_kod", sz.forrasKod);
            set("forras_bizonylat_fajta", sz.forrasFajta);
        }
        h.post();
        {
            // The line post handler stays detached only inside this block, while the lines go in;
            // the block closes before the document is recorded.
            auto quiet = b->detachLinePostHandler();
            // Three lines give item 100 once, item 101 twice and item 100 three times. Even 45
            // lines need only 529 and 506 pieces of the 5000 in stock.
            for (int i = 0; i < sz.sorok; ++i) b->addLine(i % 2 ? 101 : 100, Decimal(i + 1));
        }
        const TBizonylat saved = b->Rogzites();
        // An ASSERT cannot be used in a function that returns a value, so the caller still gets
        // the 0 key after a refusal.
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }
    static int exportSzamla(const Szamla& sz) { return mentes(18, sz); }

};

} // namespace exporttest
