/*
 * Seeds a small firm once for the suite, then clears the stock documents and rewrites stock,
 * prices and settings before each test, so that a test may change these freely. Tests build a
 * document by calling fej() for the header and passing the key it returns to sor() for the lines,
 * then read the outcome back with ertek(). GiveUp watches over a test that runs a modal window and
 * must live in the same scope as that window.
 */
#pragma once

// A small stock firm on a database of its own: two warehouses, a supplier
// and a customer, two priced items and one without a price of kind 1;
// saved stock documents are written by plain SQL with their printed header.

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

namespace stockdocs {

class StockDocsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // ON CONFLICT lets the seed meet rows that already exist without failing or doubling them.
        // The DELETE makes sure item 202 is left with no price of kind 1, even if one was there
        // before.
        openDatabase("stock_docs", QStringLiteral(R"SQL(
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF') ON CONFLICT DO NOTHING;
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim) VALUES
  (601, 'Szállító Kft', 2, 1, '1111', 'Győr', 'Fő u. 1'), (602, 'Vevő Bt', 2, 1, '2222', 'Pécs', 'Kör u. 2');
UPDATE partner SET partner_tipus = 3, iso_engedely = 1 WHERE kod IN (601, 602);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   min_ert_egyseg, egyedi, haszonkulcs, sor2) VALUES
  (200, 'Csavar', 1, 1, 1, 1, 2, 0, 0, 20, 'M6'), (201, 'Anya', 1, 1, 1, 1, 2, 0, 0, 10, 'M8'),
  (202, 'Alátét', 1, 1, 1, 1, 2, 0, 0, 0, '');
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (200, 1, 100, 127, 1), (201, 1, 50, 63.5, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
DELETE FROM tetel_egysegar WHERE tetel_kod = 202 AND egysegar_kod = 1;
UPDATE egysegarak SET automatikus_ertek = '2' WHERE kod = 2;
)SQL"));
    }

    // With session_replication_role set to replica, ordinary triggers and foreign key checks do
    // not fire, so the deletes move no stock and do not depend on their order. SET LOCAL ends at
    // COMMIT, so the updates after it run with triggers on again. Item 200 ends up with a last
    // purchase price of 80 and a margin of 20, and its price of kind 2 fits them: 80 × 1.2 = 96
    // net, 96 × 1.27 = 121.92 gross.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The documents of the last test go without their stock triggers;
        // the stock is set as the suite starts from.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_egyedi;
DELETE FROM raktar_mozgas_polc;
DELETE FROM raktar_mozgas;
DELETE FROM bizonylatszoveg_fej;
DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_egyedi;
DELETE FROM szszb; DELETE FROM szszb_max;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES
  (200, 1, 50, 0, 50), (201, 1, 50, 0, 50), (200, 2, 0, 0, 0), (201, 2, 0, 0, 0)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = EXCLUDED.keszlet, foglalt = 0, szabad = EXCLUDED.szabad;
COMMIT;
UPDATE _setup SET kiskermod = 0, utolsobeszerzesiar_modosithato = 0, torzs_jog_tetel_e = 1, kizarolagos_raktar = 0
  WHERE userid = 'admin';
UPDATE tetel SET haszonkulcs = 20, minimum_haszonkulcs = 0, utolsobeszerzesiar = 80 WHERE kod = 200;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES
  (200, 1, 100, 127, 1), (200, 2, 96, 121.92, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
)SQL"));
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
    }

    void TearDown() override
    {
        // Whatever is left in unanswered() fails the test here, even when its own checks passed;
        // the entries are joined into the failure message.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // The defaults make a document of partner 601 into warehouse 1, so a test sets only the fields
    // it is about. The 0 in forras matches neither seeded warehouse.
    struct Fej {
        int fajta = 1;
        QString szam = QStringLiteral("B-1");
        int partner = 601;
        int mozgasnem = 1;
        int forras = 0;
        int cel = 1;
        int sztornozott = 0;
        QString cUserid = QStringLiteral("admin");
        QString deviza = QStringLiteral("HUF");
        // Kept as text and cast to numeric in the insert, so a fraction such as 1270.50 reaches
        // the database without passing through a double.
        QString netto = QStringLiteral("0");
        QDate datum = QDate(2026, 3, 2);
    };
    // A saved header with its printed header row (no stock moves with it).
    static int fej(const Fej& f)
    {
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, "
                           "partner_kod, mozgasnem_kod, datum, kelte, telj_datum, fiz_hatarido, fizetesmod_kod, "
                           "forras_raktar_kod, cel_raktar_kod, sztornozott_bizonylat_kod, deviza_nev, deviza_arfolyam, "
                           "c_userid, netto_vegosszeg) VALUES ($1, $2, $2, $3, $4, $9, $9, $9, DATE '2026-03-10', 1, $5, $6, $7, $10, "
                           "1, $8, $11::numeric) RETURNING kod"),
            {f.fajta, f.szam, f.partner, f.mozgasnem, f.forras, f.cel, f.sztornozott, f.cUserid, f.datum, f.deviza,
             f.netto});
        const int kod = int(r.asInteger(0, 0));
        // The names are copied from the partner and mozgasnem rows. If either key does not exist,
        // the SELECT yields nothing and the document silently gets no printed header, so both must
        // be there beforehand.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, mozgasnem_nev) "
                                                        "SELECT $1, p.kod, p.nev, m.lang_0000040e FROM partner p, mozgasnem m "
                                                        "WHERE p.kod = $2 AND m.kod = $3"),
                       {kod, f.partner, f.mozgasnem});
        return kod;
    }
    // A receipt line of `tetel` at the given purchase prices.
    static int sor(int fejKod, int tetel, int mennyiseg, int netto, int brutto, int cel = 1, int forras = 0)
    {
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, afakulcs, cel_raktar_kod, "
                           "forras_raktar_kod, netto_egysegar, brutto_egysegar, netto_osszeg, netto_osszeg_huf) "
                           "VALUES ($1, $2, $3, 1, 1, $4, $7, $5, $6, $5 * $3, $5 * $3) RETURNING kod"),
            {fejKod, tetel, mennyiseg, cel, netto, brutto, forras});
        return int(r.asInteger(0, 0));
    }
    static QString ertek(const QString& sql, const QVariantList& params = {}) { return one(sql, params); }
};

// Closes a window that is still open after 20 s (and any box above it), so
// that a test whose script stopped half-way fails instead of hanging.
class GiveUp {
public:
    // The lambda holds references to this object and to the window, so declare the guard after the
    // window: it is then destroyed first and its timer goes with it. The timer fires from
    // whichever event loop is running, be it that of the window or of a box above it.
    explicit GiveUp(QDialog& w, int ms = 20000)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &w] {
            m_fired = true;
            // Boxes are closed from the top down until the window itself is the active modal one.
            // The limit of five rounds keeps a box that refuses to close from holding the loop
            // forever.
            for (int i = 0; i < 5; ++i) {
                QWidget* m = QApplication::activeModalWidget();
                if (!m || m == &w) break;
                m->close();
            }
            // Ends the window's exec(), so control returns to the test and the destructor can
            // report the failure.
            w.reject();
        });
        m_timer.start(ms);
    }
    ~GiveUp() { EXPECT_FALSE(m_fired) << "the window was still open after its script ended"; }
    GiveUp(const GiveUp&) = delete;
    GiveUp& operator=(const GiveUp&) = delete;

private:
    QTimer m_timer;
    bool m_fired = false;
};

} // namespace stockdocs
