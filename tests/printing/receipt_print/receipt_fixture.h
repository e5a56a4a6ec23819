/*
 * Seeds the database once for the suite, puts the settings and owner rows back to known values
 * before each test, and turns a list of lines into a saved receipt. A test passes item keys from
 * the seed to the receipt helper, gets the header key back and hands that key to the layouts or
 * the print call. Tests may change settings freely, because the next set-up rewrites the ones
 * listed here.
 */
#pragma once

// A firm on a database of its own with a cash customer, a warehouse, a
// priced item and an unpriced one in stock, the euro with a rate, and
// receipts saved through the document builder.

#include <memory>

#include <QtCore/QDate>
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

namespace receipttest {

using platform::Decimal;

// The note defaults to empty, so a test can write {100, Decimal(1)}; with an empty note the line
// is not edited again after it is added.
struct Sor {
    int tetel;
    Decimal mennyiseg;
    QString megjegyzes = {};
};

class ReceiptTest : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite()
    {
        // Item 101 gets a price row of zero, the case where a layout has no list price to show.
        // The upserts make price and stock hold these values even where a row for the key already
        // exists.
        openDatabase("receipt_print", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (501, 'Nyugtás Vevő', 1, 1, '1111', 'Budapest', 'Fő u. 1');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Kávé', 1, 1, 1, 1, 2, 0), (101, 'Tea', 1, 1, 1, 1, 2, 0), (102, 'Cukor', 1, 1, 1, 2, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 1000, 1270, 1), (101, 1, 0, 0, 1), (102, 1, 200, 254, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (100, 1, 500, 0, 500), (101, 1, 500, 0, 500), (102, 1, 500, 0, 500)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 500, foglalt = 0, szabad = 500;
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2) ON CONFLICT DO NOTHING;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (1, 'Házipénztár', 1, 'HUF'), (2, 'Euró pénztár', 1, 'EUR') ON CONFLICT DO NOTHING;
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2000-01-01', 400);
)SQL"));
    }
    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        // Tests change format, title, copies and the list price switch by plain updates, so each
        // one has to start from these values whatever ran before it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, nyugta_mozgasnem = 4, nyugta_default_partner = 501, "
                                                        "nyugta_partnermezo_modosithato = 1 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, nyugta_bizonylat_formatum = 1, "
                                                        "nyugta_alapegysegar_feltuntetes = 0, nyugta_peldanyszam = 1, "
                                                        "nyugta_cime = 'Nyugta kísérő', nyugta_allandoszoveg = NULL"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', nev1 = 'Próba Kft'"));
    }

    // A receipt of the lines saved through the builder; its header key.
    static int nyugta(const QList<Sor>& sorok, const QString& deviza = QString())
    {
        auto b = docbuild::create();
        b->openAutomatic(3);
        auto& h = b->FejMemoryTable();
        // A table in Browse is put into edit first; later calls find it open and write into the
        // same record until the post.
        auto set = [&h](const char* f, const QVariant& v) {
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        set("mozgasnem_kod", 4);
        set("forras_raktar_kod", 1);
        set("partner_kod", 501);
        set("fizetesmod_kod", 1);
        // An empty argument leaves the builder's own currency. The cash desk below follows the
        // argument: 2 is the seed's EUR desk, 1 the HUF one.
        if (!deviza.isEmpty()) set("deviza_nev", deviza);
        set("penzeszkoz_kod", deviza == QLatin1String("EUR") ? 2 : 1);
        h.post();
        for (const Sor& s : sorok) {
            // The note is written into the table's current row, so this relies on addLine leaving
            // the new line current.
            b->addLine(s.tetel, s.mennyiseg);
            if (!s.megjegyzes.isEmpty()) {
                auto& l = b->MemoryTable();
                l.edit();
                l.fieldByName(QStringLiteral("megjegyzes")).setValue(s.megjegyzes);
                l.post();
            }
        }
        const TBizonylat saved = b->Rogzites();
        // A refused save gives key 0. The check records the failure without stopping, so the
        // caller still receives the 0.
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }

};

} // namespace receipttest
