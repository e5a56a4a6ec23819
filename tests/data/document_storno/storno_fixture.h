/*
 * Sets up a test database with known stock and gives the tests short ways to write documents and
 * read values back. Set-up creates the data module, fixes the date of the last presence sign and
 * books a receipt; after that the tests add headers with fej() and their lines with sor(), in that
 * order, since a line takes its rate and number from its header. Everything runs on the data
 * module's main connection, so the helpers also see what an open transaction has written.
 * pillanatkep() is taken before and after an operation to show that a refused one changed nothing.
 */
#pragma once

// A firm with one warehouse, two items in stock, a customer and a cash desk,
// and small writers of documents as the document-entry window leaves them.

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "platform/decimal/decimal.h"
#include "support/dialog_script.h"
#include "support/recorded_prints.h"
#include "support/test_dm.h"
#include "data/numbering_service.h"
#include "data/dm_connection.h"

class TDM;

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The keys below are those inserted by SetUp(), so the constants and the SQL there have to change
// together.
class StornoFixture : public ::testing::Test {
protected:
    static constexpr int kRaktar = 1;
    static constexpr int kPartner = 10;
    static constexpr int kPenztar = 1;
    static constexpr int kCsavar = 1; // 100 in stock at cost 100
    static constexpr int kAnya = 2;   // 50 in stock at cost 200

    void SetUp() override
    {
        t = std::make_unique<testsupport::TestDm>("storno");
        d = &t->dm();
        // No box while an operation's transaction is open.
        m_watch = std::make_unique<testsupport::TransactionWatch>(mainConnectionOf(*d));
        // Global state shared by all tests in the process, so TearDown() clears it. It decides the
        // issue date of a storno: one made of the 2024-03-15 invoice is issued on 2024-03-20.
        IniFunct::MainTable.LastSign = QDateTime(QDate(2024, 3, 20), QTime(12, 0));
        sql("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (1, 'Központi raktár');"
            "INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Kft.');"
            "INSERT INTO tetel (kod, lang_0000040e, tetel_tipus) VALUES (1, 'Csavar', 1), (2, 'Anya', 1);"
            "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus) VALUES (1, 'Házipénztár', 1)");
        // The receipt has no source warehouse and enters kRaktar; its two lines bring in the
        // starting stock and its cost prices.
        bevet = fej(1, 1, 0, kRaktar, "", "2024/0000901", "2024-03-01", "08:00:00");
        sor(bevet, kCsavar, "100", "100", "127", 0, kRaktar);
        sor(bevet, kAnya, "50", "200", "254", 0, kRaktar);
    }
    void TearDown() override
    {
        IniFunct::MainTable.LastSign = QDateTime();
        // The watch refers to the connection inside the test's data module, so it goes before that
        // module does.
        m_watch.reset();
    }

    void sql(const char* text) { mainConnectionOf(*d).execScript(QString::fromUtf8(text)); }
    QString one(const QString& text, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(*d).exec(text, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
    }
    // A missing row, a NULL and text that is no whole number, such as "4.0000", all come back as
    // 0; read decimals with one().
    int num(const QString& text, const QVariantList& params = {}) { return one(text, params).toInt(); }

    // A saved header: kind, movement type, warehouses, numbers, date and time
    // (issue and fulfilment on the same day), the customer, forint.
    int fej(int fajta, int mozgasnem, int forras, int cel, const char* szam, const char* rmb, const char* datum,
            const char* ido, const char* deviza = "HUF", const char* arfolyam = "1")
    {
        // Parameter 7 fills the document, issue, fulfilment and due dates alike. The customer is
        // fixed to key 10, so SetUp() must have inserted it.
        return num(QStringLiteral(
                       "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, "
                       "bizonylatszam, raktar_mozgas_bizonylat, datum, ido, kelte, telj_datum, fiz_hatarido, partner_kod, "
                       "fizetesmod_kod, deviza_nev, deviza_arfolyam, megjegyzes, nav_kuldendo) "
                       "VALUES ($1::integer, $2::integer, $3::integer, $4::integer, $5, $6, $7::date, $8::time, $7::date, "
                       "$7::date, $7::date, 10, 1, $9, $10::numeric, 'eredeti', 1) RETURNING kod"),
                   {fajta, mozgasnem, forras, cel, QString::fromUtf8(szam), QString::fromUtf8(rmb), QString::fromUtf8(datum),
                    QString::fromUtf8(ido), QString::fromUtf8(deviza), QString::fromUtf8(arfolyam)});
    }
    // A line with its amounts (unit price times quantity, in forint at the
    // header's rate) and its printed-text snapshot; the header's totals follow.
    int sor(int fejKod, int tetel, const char* mennyiseg, const char* netto, const char* brutto, int forras, int cel,
            int csakFo = 0, int szallitosTetel = 0, const QString& szallitoSzama = {}, const char* szamlazva = "0")
    {
        // Forint amounts are rounded once, from the unrounded product: 3 x 10 at 400.50 gives
        // 12015.00. Rate and number are selected from the header, so a key without a header
        // inserts no line and yields 0. Stock is not written here; it follows from the inserted
        // line in the database.
        const int kod = num(
            QStringLiteral(
                "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, netto_egysegar, brutto_egysegar, "
                "netto_egysegar_huf, brutto_egysegar_huf, netto_arbevetel, brutto_arbevetel, netto_arbevetel_huf, "
                "brutto_arbevetel_huf, netto_osszeg_huf, forras_raktar_kod, cel_raktar_kod, csak_fobizonylat_tetel, "
                "szallitos_tetel_kod, szallito_szama, mennyiseg_szamlazva, raktar_mozgas_bizonylat) "
                "SELECT $1::integer, $2::integer, $3::numeric, $4::numeric, $5::numeric, $4::numeric * f.deviza_arfolyam, "
                "$5::numeric * f.deviza_arfolyam, round($3::numeric * $4::numeric, 2), round($3::numeric * $5::numeric, 2), "
                "round($3::numeric * $4::numeric * f.deviza_arfolyam, 2), round($3::numeric * $5::numeric * f.deviza_arfolyam, 2), "
                "round($3::numeric * $4::numeric * f.deviza_arfolyam, 2), $6::integer, $7::integer, $8::smallint, "
                "$9::integer, $10, $11::numeric, f.raktar_mozgas_bizonylat FROM raktar_mozgas_fej f WHERE f.kod = $1::integer "
                "RETURNING kod"),
            {fejKod, tetel, QString::fromUtf8(mennyiseg), QString::fromUtf8(netto), QString::fromUtf8(brutto), forras, cel,
             csakFo, szallitosTetel, szallitoSzama, QString::fromUtf8(szamlazva)});
        // The text holds the line's own key, so a copied text shows which line it was taken from.
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev) VALUES ($1::integer, $2)"),
                            {kod, QStringLiteral("sor ") + QString::number(kod)});
        // The totals are summed again over all lines and not added to, so they are right after
        // each call, however many lines the document gets.
        mainConnectionOf(*d).exec(
            QStringLiteral("UPDATE raktar_mozgas_fej f SET netto_arbevetel_vegosszeg = s.n, brutto_arbevetel_vegosszeg = s.b, "
                           "netto_arbevetel_vegosszeg_huf = s.nh, brutto_arbevetel_vegosszeg_huf = s.bh, kerekites = 0, "
                           "kerekites_huf = 0 FROM (SELECT sum(netto_arbevetel) n, sum(brutto_arbevetel) b, "
                           "sum(netto_arbevetel_huf) nh, sum(brutto_arbevetel_huf) bh FROM raktar_mozgas "
                           "WHERE fej_kod = $1::integer) s WHERE f.kod = $1::integer"),
            {fejKod});
        // Runs for each line, but a document needs one header text; for the second line of the
        // receipt the conflict clause keeps the row already there.
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, mozgasnem_nev) "
                                           "VALUES ($1::integer, 'Vevő Kft.', 'eredeti') ON CONFLICT DO NOTHING"),
                            {fejKod});
        return kod;
    }
    // A new number of a counter, as the save hands it out.
    QString szam(int key, const QDate& datum = QDate(2024, 3, 15))
    {
        // Draws from the real counter, so each call uses up a number that later operations
        // continue from.
        return numberingOf(*d).AddNewBizszam2(key, true, datum, true, false, 0);
    }
    QString keszlet(int tetel)
    {
        // Looks only at warehouse 1, which is kRaktar.
        return one(QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = $1::integer AND raktar_kod = 1"),
                   {tetel});
    }
    // What every operation may change: documents, lines, their rows, cash,
    // counters and the number register.
    QString pillanatkep()
    {
        // Counts alone would miss a row changed in place, so the counters, the links between
        // documents, the invoiced quantities and the stock are listed by value. Each list is
        // ordered, so equal data gives equal strings.
        return one(QStringLiteral(
            "SELECT (SELECT count(*) FROM raktar_mozgas_fej) || '/' || (SELECT count(*) FROM raktar_mozgas) || '/' || "
            "(SELECT count(*) FROM raktar_mozgas_egyedi) || '/' || (SELECT count(*) FROM raktar_mozgas_polc) || '/' || "
            "(SELECT count(*) FROM bizonylatszoveg_fej) || '/' || (SELECT count(*) FROM bizonylatszoveg) || '/' || "
            "(SELECT count(*) FROM penzeszkoz_iktato) || '/' || (SELECT count(*) FROM szszb) || '/' || "
            "(SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta, ev) FROM szszb_max) || '/' || "
            "(SELECT string_agg(kod || ':' || sztornozo_bizonylat_kod || ':' || COALESCE(forras_bizonylat_kod, 0), ',' "
            "ORDER BY kod) FROM raktar_mozgas_fej) || '/' || "
            "(SELECT string_agg(kod || ':' || mennyiseg_szamlazva, ',' ORDER BY kod) FROM raktar_mozgas) || '/' || "
            "(SELECT string_agg(tetel_kod || ':' || keszlet, ',' ORDER BY tetel_kod) FROM tetel_raktar)"));
    }

    std::unique_ptr<testsupport::TestDm> t;
    // Borrowed from t and valid only while t lives.
    TDM* d = nullptr;
    std::unique_ptr<testsupport::TransactionWatch> m_watch;
    // The cash vouchers the operations print, instead of printing them.
    testsupport::RecordedVouchers m_vouchers;
    // The receipt's key; tests cancel it after selling its goods to provoke the negative stock
    // refusal.
    int bevet = 0;
};
