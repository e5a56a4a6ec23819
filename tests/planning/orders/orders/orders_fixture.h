/*
 * Gives the order tests a known database and short ways to write to it and read it back. The
 * firm's data is loaded once for a suite, while documents and stock are emptied before each test,
 * so a test builds only the orders, receipts and stock it needs. Orders and stock rows go in by
 * plain SQL and can take states a test chooses freely; receipts pass through the document builder
 * and can be refused. Readings come back as text, with an empty string where there is no value.
 */
#pragma once

// A firm with two warehouses, two customers, a supplier and three goods
// items, orders written straight into the document tables and receipts
// saved through the document builder, for the order tests.

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "support/builder_document_test.h"

namespace orderstest {

using platform::Decimal;

// Customers 601 "Alfa" (agent 1) and 602 "Béta"; supplier 700 "Szállító";
// items 100 "Áru" and 101 "Bőr" typically from 700, 102 "Cérna" (type 0).
inline const QString kOrderFirm = QStringLiteral(R"SQL(
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Ügynök Ödön') ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely, uzletkoto_kod)
  VALUES (504, 'Saját Kft', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 3, 1, 0),
         (601, 'Alfa', 1, 1, '6001', 'Győr', 'Fő u. 1', 1, 1, 1),
         (602, 'Béta', 1, 1, '6002', 'Eger', 'Fő u. 2', 1, 1, 0),
         (700, 'Szállító', 1, 1, '7000', 'Pécs', 'Fő u. 7', 2, 1, 0);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod)
  VALUES (1, 'Központ', 1, 1, 0), (2, 'Telephely', 1, 1, 0);
INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   utolsobeszerzesiar, jellemzo_beszallito)
  VALUES (100, 'Áru', 'a2', 1, 1, 1, 1, 2, 80, 700),
         (101, 'Bőr', 'b2', 1, 1, 1, 1, 2, 50, 700),
         (102, 'Cérna', 'c2', 0, 1, 1, 1, 2, 0, 700);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 50, 63.5, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF') ON CONFLICT DO NOTHING;
UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0, beszerzesiar_lathato = 1;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504;
)SQL");

// One line of an order written by order(). Quantities and prices are text that the database casts
// to numeric, so no fraction is lost on the way.
struct Sor {
    int tetel;
    const char* mennyiseg;
    // The part already fulfilled: {101, "10", "4"} leaves 6 open. The defaults let a test write
    // {100, "6"} for an untouched line at price 100.
    const char* szamlazva = "0";
    const char* ar = "100";
};

// Partners, items and warehouses last through a suite. SetUp puts back only the partners' currency
// and munkatars_id and the items' last purchase prices; a test that changes anything else in them
// must restore it itself or in its own fixture.
class OrdersTest : public testsupport::BuilderDocumentTest {
protected:
    // Derived fixtures inherit this, so their suites all start from the same seed.
    static void SetUpTestSuite() { openDatabase("orders", kOrderFirm); }

    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        // The replica role keeps ordinary triggers and foreign keys from firing during the
        // deletes. It is LOCAL and ends with the COMMIT, so the two updates after it run under the
        // normal rules.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_polc; DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_fifo; DELETE FROM tetel_raktar; DELETE FROM tetel_foglalas; DELETE FROM tetel_rendeles;
COMMIT;
UPDATE partner SET jellemzo_deviza_nev = 'HUF', munkatars_id = NULL;
UPDATE tetel SET utolsobeszerzesiar = CASE kod WHEN 100 THEN 80 WHEN 101 THEN 50 ELSE 0 END, utolsobeszerzesiar_eur = 0;
)SQL"));
    }

    // Returns the first column of the first row. No row and NULL both give an empty string, which
    // callers using toInt() see as 0.
    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
    }
    // A number as the database holds it, trailing zeros dropped ("" when none).
    static QString num(const QString& sql, const QVariantList& params = {})
    {
        // The text is set in parentheses, so it can be an expression or a whole SELECT of one
        // value. A SELECT that finds no row counts as NULL and gives an empty string.
        const QString v = one(QStringLiteral("SELECT trim_scale((%1)::numeric)::text").arg(sql), params);
        return v;
    }

    // An order of `kind` (12 customer, 11 supplier) of the partner from or
    // into the warehouse, issued `napja` days ago; its line keys in order.
    static QList<int> order(int kind, int partner, int raktar, const QList<Sor>& sorok, int napja = 1,
                            const QString& extra = {})
    {
        // The warehouse is stored as the source for both kinds, with 0 as the target. The document
        // number is provisional, since the row's key is not known until the insert returns it.
        const int fej = one(QStringLiteral(
                                "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                "partner_kod, forras_raktar_kod, cel_raktar_kod, c_userid) "
                                "VALUES ($1::integer, 'R' || nextval('raktar_mozgas_fej_kod_seq'), current_date - $4::integer, "
                                "current_date + 7, current_date - $4::integer, $2::integer, $3::integer, 0, 'admin') RETURNING kod"),
                            {kind, partner, raktar, napja})
                            .toInt();
        // Ties the number to the key: header 57 becomes R57.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'R' || kod WHERE kod = $1"), {fej});
        // The text is pasted in as the SET list, for example "telj_datum = current_date + 3", and
        // is applied before the lines are inserted.
        if (!extra.isEmpty())
            mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = $1").arg(extra), {fej});
        QList<int> out;
        for (const Sor& s : sorok)
            out << one(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                      "netto_egysegar) VALUES ($1::integer, $2::integer, $3::numeric, $4::numeric, "
                                      "$5::numeric) RETURNING kod"),
                       {fej, s.tetel, QString::fromLatin1(s.mennyiseg), QString::fromLatin1(s.szamlazva),
                        QString::fromLatin1(s.ar)})
                       .toInt();
        return out;
    }
    // Gives 0 when there is no such line.
    static int headerOf(int line) { return one(QStringLiteral("SELECT fej_kod FROM raktar_mozgas WHERE kod = $1"), {line}).toInt(); }

    // A goods receipt of kind 1 (or 101) of `q` of the item into the
    // warehouse from the supplier, saved through the builder; with
    // `rendelesSor` its line names that supplier-order line.
    static int receipt(int tetel, const Decimal& q, int rendelesSor = 0, int raktar = 1, int kind = 1)
    {
        auto b = docbuild::create();
        b->openAutomatic(kind);
        auto& h = b->FejMemoryTable();
        // Opens the header for editing only when it is in browse state, so the five values below
        // share one edit, which the post() after them closes.
        auto set = [&h](const char* f, const QVariant& v) {
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        set("mozgasnem_kod", 1);
        set("forras_raktar_kod", 0);
        set("cel_raktar_kod", raktar);
        set("partner_kod", 700);
        set("fizetesmod_kod", 1);
        h.post();
        // The value is always 100 a unit: 4 pieces make 400.
        b->addLine(tetel, q, Decimal(100) * q);
        if (rendelesSor != 0) {
            auto& t = b->MemoryTable();
            // Edits the table's current row, so it has to follow addLine directly.
            t.edit();
            t.fieldByName(QStringLiteral("szallito_szama"))
                .setValue(one(QStringLiteral("SELECT f.bizonylatszam FROM raktar_mozgas rm JOIN raktar_mozgas_fej f "
                                             "ON f.kod = rm.fej_kod WHERE rm.kod = $1"),
                              {rendelesSor}));
            // The link needs both parts: the order's document number, looked up from the line's
            // header, and the key of the line itself.
            t.fieldByName(QStringLiteral("szallitos_tetel_kod")).setValue(rendelesSor);
            t.post();
        }
        const TBizonylat saved = b->Rogzites();
        // A refusal fails the test but does not stop it; the caller then gets 0.
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }

    static QString fulfilled(int line) { return num(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = %1").arg(line)); }
    static QString quantity(int line) { return num(QStringLiteral("SELECT mennyiseg FROM raktar_mozgas WHERE kod = %1").arg(line)); }
    // The column name is pasted into the statement. An empty result means the item has no stock
    // row in that warehouse, which is not the same as "0".
    static QString stockField(const char* field, int tetel, int raktar = 1)
    {
        return num(QStringLiteral("SELECT %1 FROM tetel_raktar WHERE tetel_kod = %2 AND raktar_kod = %3")
                       .arg(QString::fromLatin1(field))
                       .arg(tetel)
                       .arg(raktar));
    }
    // All of the stock is free, as keszlet and szabad get the same number. This is a plain insert,
    // so it can be called once for an item and warehouse in a test; a second call would break the
    // unique key.
    static void stock(int tetel, int mennyi, int raktar = 1)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) "
                                             "VALUES ($1::integer, $2::integer, $3::numeric, $3::numeric)"),
                              {tetel, raktar, mennyi});
    }
};

} // namespace orderstest
