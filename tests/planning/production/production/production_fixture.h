#pragma once

// A firm with a material warehouse, a finished-goods warehouse and a plant
// (with its partner), movement types limited to production, two products
// and three components (one tracked by units), and the document builder
// wired, for the production tests.

#include <gtest/gtest.h>

#include "data/stock_lookups.h"
#include "data/services.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "planning/production/gyartas_inditas.h"
#include "planning/production/gyartas_szukseglet.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "support/builder_document_test.h"
#include "support/recorded_prints.h"

namespace productiontest {

using platform::Decimal;
using namespace planning::production;

inline Decimal D(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// Warehouses: 1 "Anyagraktár", 2 "Készáru", 4 "Üzem" (a plant, partner 506).
// Items: 200 "Asztal" and 201 "Szék" (products), 100 "Lap", 101 "Láb", 102
// "Csavar" (tracked by units), 103 "Festék" (no stock row anywhere).
// Bills: Asztal = 1 Lap + 4 Láb + 2 Csavar; Szék = 2 Láb + 0 Festék.
inline const QString kProductionFirm = QStringLiteral(R"SQL(
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely)
  VALUES (504, 'Saját Kft', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 3, 1),
         (506, 'Üzem belső', 1, 1, '4444', 'Szeged', 'Tisza u. 6', 4, 1);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod)
  VALUES (1, 'Anyagraktár', 1, 1, 0), (2, 'Készáru', 1, 1, 0), (4, 'Üzem', 4, 1, 506);
INSERT INTO mozgasnem (kod, lang_0000040e, tipus, bizonylat_kapcsolat)
  VALUES (60, 'Gyártási bevét', 1, 8), (61, 'Gyártási átmozgatás', 3, 8);
INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   utolsobeszerzesiar, egyedi)
  VALUES (200, 'Asztal', 'a2', 2, 1, 1, 1, 2, 0, 0),
         (201, 'Szék', 's2', 2, 1, 1, 1, 2, 0, 0),
         (100, 'Lap', 'l2', 4, 1, 1, 1, 2, 1000, 0),
         (101, 'Láb', 'b2', 4, 1, 1, 1, 2, 250, 0),
         (102, 'Csavar', 'c2', 4, 1, 1, 1, 2, 10, 1),
         (103, 'Festék', 'f2', 4, 1, 1, 1, 2, 0, 0);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF') ON CONFLICT DO NOTHING;
INSERT INTO gyartas (kesztermek, beepulo, mennyiseg)
  VALUES (200, 100, 1), (200, 101, 4), (200, 102, 2), (201, 101, 2), (201, 103, 0);
UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0, beszerzesiar_lathato = 1,
                  gyartas_bizonylatai_automatikusan_nyomtatodnak = 0;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504;
SELECT sztorno_mozgasnem_frissites();
)SQL");

class ProductionTest : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("production", kProductionFirm); }

    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        clean();
        m_watch = std::make_unique<testsupport::TransactionWatch>(mainConnectionOf(dm()));
    }
    // No documents, stock, units or numbers; the settings as the suite made them.
    static void clean()
    {
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_polc; DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_egyedi; DELETE FROM tetel_egyedi WHERE kod <> 0; DELETE FROM tetel_raktar_fifo;
DELETE FROM tetel_raktar; DELETE FROM szszb; DELETE FROM szszb_max;
COMMIT;
UPDATE _setup SET kizarolagos_raktar = 0, gyartas_bizonylatai_automatikusan_nyomtatodnak = 0;
UPDATE tulajdonos SET adoszam = '12345676-2-13';
)SQL"));
        CloseLookup(dm(), QStringLiteral("raktar_nevek"));
    }
    void TearDown() override
    {
        m_watch.reset();
        BuilderDocumentTest::TearDown();
    }

    std::unique_ptr<testsupport::TransactionWatch> m_watch;

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
    }
    static int count(const QString& sql, const QVariantList& params = {}) { return one(sql, params).toInt(); }
    static Decimal dec(const QString& sql, const QVariantList& params = {})
    {
        const QString v = one(sql, params);
        return v.isEmpty() ? Decimal() : *Decimal::parse(v);
    }

    // Stock bought in: a receipt of `q` at `ar` a piece into the warehouse,
    // with its units when given.
    static int receipt(int tetel, const Decimal& q, const Decimal& ar, int raktar = 1,
                       const QList<docbuild::EgyediSor>& egyedek = {})
    {
        for (const docbuild::EgyediSor& e : egyedek) {
            TTetelEgyediInfo info;
            dmstock::GetTetelEgyediInfo(mainConnectionOf(dm()), e.egyedi_azonosito, true, info);
        }
        auto b = docbuild::create();
        b->openAutomatic(1);
        auto& h = b->FejMemoryTable();
        auto set = [&h](const char* f, const QVariant& v) {
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        set("mozgasnem_kod", 1);
        set("forras_raktar_kod", 0);
        set("cel_raktar_kod", raktar);
        set("partner_kod", 504);
        set("fizetesmod_kod", 1);
        h.post();
        b->addLine(tetel, q, ar * q, egyedek);
        const TBizonylat saved = b->Rogzites();
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }

    static Decimal stock(int tetel, int raktar)
    {
        return dec(QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2"),
                   {tetel, raktar});
    }

    // The usual stock: 10 Lap at 1000, 40 Láb at 250 in the material
    // warehouse, and 20 Csavar as one unit "CS-1" at 10.
    static void stockUp()
    {
        receipt(100, 10, 1000);
        receipt(101, 40, 250);
        receipt(102, 20, 10, 1, {{QStringLiteral("CS-1"), Decimal(20)}});
    }

    static TermekSor termek(int tetelKod, const Decimal& q)
    {
        TTetelInfo info;
        lookupsOf(dm()).GetTetelInfo(tetelKod, QString(), QString(), QString(), info);
        TermekSor t;
        t.tetelKod = tetelKod;
        t.nev = info.nev;
        t.mee = info.mee_nev;
        t.afakulcs = info.afa_kulcs;
        t.mennyiseg = q;
        return t;
    }

    // A sheet: material 1, finished goods 2, plant 4, the production types.
    static GyartasLap lap(QList<TermekSor> sorok, int anyag = 1, int keszaru = 2, int uzem = 4)
    {
        GyartasLap l;
        l.anyagRaktar = anyag;
        l.keszaruRaktar = keszaru;
        l.uzemRaktar = uzem;
        l.felhasznalasMozgasnem = 8;
        l.keszletrevetelMozgasnem = 60;
        l.raktarakkozottMozgasnem = 61;
        l.kelte = QDate::currentDate();
        l.bizonylatszam = QStringLiteral("L-1");
        l.megjegyzes = QStringLiteral("első");
        l.sorok = sorok;
        return l;
    }

    // The requirement of a sheet with every unit-tracked row split.
    static void explode(const GyartasLap& l, GyartasSzukseglet& sz)
    {
        GyartasInditas(dm()).szukseglet(l, sz);
        sz.Egyed_feltoltes();
    }

    static int headers() { return count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")); }
};

} // namespace productiontest
