/*
 * Gives the counting and shelving tests a small firm in a real database and short helpers to bring
 * it into a known state. The firm's master data is loaded once per test suite, while each test
 * begins by deleting documents, stock and count rows. Stock is then made by posting a real receipt
 * through the document builder, counts are entered through the count service, and results are read
 * back with single-value queries. A transaction watch runs during each test and is dropped before
 * the base class cleans up.
 */
#pragma once

// A firm with two own warehouses, a consignment warehouse at a consignee,
// four goods items and the document builder wired, for the count tests.

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "planning/stocktaking/leltar_konyveles.h"
#include "planning/stocktaking/leltar_lista.h"
#include "planning/stocktaking/leltar_service.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "support/builder_document_test.h"

namespace counttest {

using platform::Decimal;
using namespace planning::stocktaking;

// Items: 100 "Áru" (last purchase 80), 101 "Bőr" (no last purchase price,
// net 50 / gross 63.50 on the default price kind), 102 "Cérna" (type 0,
// a service), 103 "Dió" (not in use), 104 "Eper" (in use 2).
inline const QString kCountFirm = QStringLiteral(R"SQL(
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely)
  VALUES (504, 'Saját Kft', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 3, 1),
         (505, 'Bizományos Bt', 2, 1, '5555', 'Pécs', 'Fő u. 5', 5, 1);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod)
  VALUES (1, 'Központ', 1, 1, 0), (2, 'Telephely', 1, 1, 0), (3, 'Bizomány', 3, 1, 505);
INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   utolsobeszerzesiar, vonalkod)
  VALUES (100, 'Áru', 'a2', 1, 1, 1, 1, 2, 80, '5''9%'),
         (101, 'Bőr', 'b2', 1, 1, 1, 1, 2, 0, 'KETTO'),
         (102, 'Cérna', 'c2', 0, 1, 1, 1, 2, 0, 'KETTO'),
         (103, 'Dió', 'd2', 1, 0, 1, 1, 2, 0, NULL),
         (104, 'Eper', 'e2', 1, 2, 1, 1, 2, 10, NULL);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 50, 63.5, 1), (104, 1, 20, 25.4, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF') ON CONFLICT DO NOTHING;
UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0, beszerzesiar_lathato = 1, szamla_mozgasnem = 6;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504;
)SQL");

// The helpers are static and reach the database through dm(), so derived fixtures can use them
// from static helpers of their own. Only the transaction watch belongs to the single test.
class CountTest : public testsupport::BuilderDocumentTest {
protected:
    // This runs once per suite, so changes a test makes to partners, items or warehouses stay for
    // the tests after it unless SetUp puts them back.
    static void SetUpTestSuite() { openDatabase("stocktaking", kCountFirm); }

    void SetUp() override
    {
        // The base class goes first because the clean-up needs its connection. The replica role
        // switches off ordinary triggers and foreign key checks, so the deletes run no stock
        // logic; SET LOCAL ends with the COMMIT, and the _setup update after it runs under normal
        // rules.
        BuilderDocumentTest::SetUp();
        // Each test starts without documents, stock or count rows.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_polc; DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_polc_csomag; DELETE FROM tetel_raktar_polc; DELETE FROM tetel_raktar_fifo;
DELETE FROM tetel_raktar; DELETE FROM szszb; DELETE FROM szszb_max; DELETE FROM leltar;
COMMIT;
UPDATE _setup SET kiskermod = 0, beszerzesiar_lathato = 1;
)SQL"));
        // Last purchase prices go back to the starting values, 80 for item 100, 10 for item 104
        // and 0 for the rest, so one test's prices do not leak into the next.
        mainConnectionOf(dm()).exec(QStringLiteral(
            "UPDATE tetel SET utolsobeszerzesiar = CASE kod WHEN 100 THEN 80 WHEN 104 THEN 10 ELSE 0 END"));
        CloseLookup(dm(), QStringLiteral("raktar_nevek"));
        // The watch starts last, after SetUp's own transaction has been committed.
        m_watch = std::make_unique<testsupport::TransactionWatch>(mainConnectionOf(dm()));
    }
    void TearDown() override
    {
        // The watch refers to the connection, so it is released before the base class tears down.
        m_watch.reset();
        BuilderDocumentTest::TearDown();
    }

    // No box may come while a posting's transaction is open.
    std::unique_ptr<testsupport::TransactionWatch> m_watch;

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = mainConnectionOf(dm()).exec(sql, params);
        // No row and a NULL value both come back as an empty string, so a caller cannot tell them
        // apart; a test that cares has to select something that is never NULL.
        return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
    }
    // Despite its name this reads any single integer, such as a document kind or a sort number. A
    // missing row gives 0, the same as a real zero.
    static int count(const QString& sql, const QVariantList& params = {}) { return one(sql, params).toInt(); }
    // "item:quantity" of every count row, in key order.
    static QString countRows()
    {
        // Quantities are rounded to whole numbers, and an empty table gives an empty string. Two
        // rows read, for example, "100:5 101:2".
        return one(QStringLiteral("SELECT string_agg(tetel_kod || ':' || mennyiseg::numeric(18,0), ' ' ORDER BY kod) FROM leltar"));
    }

    // Book stock made by a receipt document of `q` of the item into the
    // warehouse dated `datum`, through the builder.
    static int receipt(int tetel, const Decimal& q, int raktar = 1, QDate datum = QDate::currentDate())
    {
        auto b = docbuild::create();
        b->openAutomatic(1);
        auto& h = b->FejMemoryTable();
        auto set = [&h](const char* f, const QVariant& v) {
            // A field can be written only while the header is being edited, so the first set opens
            // the edit and the later ones find it open, until post closes it.
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        set("mozgasnem_kod", 1);
        set("forras_raktar_kod", 0);
        set("cel_raktar_kod", raktar);
        set("partner_kod", 504);
        set("fizetesmod_kod", 1);
        h.post();
        // The amount follows the quantity: 20 pieces are entered with 2000.
        b->addLine(tetel, q, Decimal(100) * q);
        const TBizonylat saved = b->Rogzites();
        // A refused save returns key 0 and is reported with the builder's reason, but EXPECT does
        // not stop the test, so the caller may still receive 0.
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        // The date is moved afterwards on the header alone, so an earlier receipt is saved as of
        // today and only then dated back.
        if (datum != QDate::currentDate())
            mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET datum = $1 WHERE kod = $2"),
                                  {datum, saved.kod});
        return saved.kod;
    }

    static void enter(int tetel, const Decimal& q, int raktar = 1, const QString& megj = {},
                      const Decimal& ar = Decimal(), LeltarFajta fajta = LeltarFajta::Teljes)
    {
        // The service takes the warehouse first and the item second, the reverse of this helper's
        // own order; both are ints, so a mix-up would compile.
        LeltarService(dm()).rogzit({raktar, tetel, q, ar, megj, fajta});
    }

    static Decimal stock(int tetel, int raktar = 1)
    {
        const QString v = one(QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2"),
                              {tetel, raktar});
        // An item that never moved in the warehouse has no stock row, and that counts as 0.
        return v.isEmpty() ? Decimal() : *Decimal::parse(v);
    }

    static LeltarKonyvelesBeallitas normal(int raktar = 1)
    {
        LeltarKonyvelesBeallitas b;
        b.raktarKod = raktar;
        // The warehouse is set both for the posting and for its list, and the two have to agree; a
        // test that changes one must change the other.
        b.lista.raktarKod = raktar;
        b.lista.datum = QDate::currentDate();
        // Shortages are posted with movement type 2 and surpluses with 1, the same type receipt()
        // uses. Printing is off, so a posting from these settings asks for no printout.
        b.hianyMozgasnem = 2;
        b.tobbletMozgasnem = 1;
        b.nyomtatas = false;
        return b;
    }
};

} // namespace counttest
