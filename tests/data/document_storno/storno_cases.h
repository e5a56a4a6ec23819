/*
 * Builds the documents the storno tests cancel and turns stored ones into single strings that can
 * be compared whole. One fixture makes a paid euro invoice and reads back headers and lines; the
 * other leaves the source documents to its tests and only sums up the document an operation made.
 * Both work through the base fixture's connection and its document writers, so a number drawn or
 * stock moved here shows in the same database the service uses.
 */
#pragma once

// The storno suites' fixtures: the rules' cases (this area) and the storno
// windows' (document_storno_window) share them.

#include "platform/decimal/decimal.h"
#include "storno_fixture.h"
#include "data/cash_service.h"

namespace {

using platform::Decimal;

// The invoice is stored straight through the fixture's writers, but its numbers and cash rows come
// from the real services, so a storno continues the same counters: after 2024/0000001 it gets
// 2024/0000002.
class Storno : public StornoFixture {
protected:
    // A euro invoice of 3 screws at 10 / 12.70, dated 2024-03-15 at
    // `ido`, paid in two cash instalments.
    int szamla(const char* ido = "23:59:59")
    {
        const QByteArray foszam = szam(5).toUtf8();
        const QByteArray rmb = szam(1).toUtf8();
        // At this rate the gross is 3 x 12.70 x 400.50 = 15259.05 forint. The default time is the
        // day's last second, so a storno dated one second later falls on 2024-03-16.
        const int kod = fej(5, 6, kRaktar, 0, foszam.constData(), rmb.constData(), "2024-03-15", ido, "EUR", "400.50");
        szamlaSor = sor(kod, kCsavar, "3", "10", "12.70", kRaktar, 0);
        for (const char* osszeg : {"8000", "7258.06"})
            cashOf(*d).AddNew_PenzeszkozValt(kPartner, QString::fromUtf8(foszam), QDate(2024, 3, 15), 0, kPenztar,
                                             *Decimal::parse(QString::fromUtf8(osszeg)), QStringLiteral("befizetés"), {}, kod, 0, 1,
                                             {}, true);
        return kod;
    }
    // concat_ws leaves out NULLs together with their separator, so the text columns that may be
    // empty are wrapped in COALESCE to keep the later fields in place.
    QString fejSor(int kod)
    {
        return one(QStringLiteral(
                       "SELECT concat_ws('|', bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, datum, ido, kelte, "
                       "mozgasnem_kod, COALESCE(sztornozott_bizonylat, ''), sztornozott_bizonylat_kod, "
                       "COALESCE(sztornozo_bizonylat, ''), sztornozo_bizonylat_kod, deviza_arfolyam, "
                       "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, COALESCE(megjegyzes, ''), nav_kuldendo, "
                       "forras_bizonylat_kod) "
                       "FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                   {kod});
    }
    QString sorok(int kod)
    {
        return one(QStringLiteral(
                       "SELECT string_agg(concat_ws('|', tetel_kod, mennyiseg, netto_egysegar, brutto_egysegar, "
                       "netto_arbevetel, brutto_arbevetel_huf, mennyiseg_szamlazva, forras_raktar_atlagar, "
                       "forras_raktar_fifo_ar, raktar_mozgas_bizonylat), ' ; ' ORDER BY kod) "
                       "FROM raktar_mozgas WHERE fej_kod = $1::integer"),
                   {kod});
    }
    // A storno of movement type 6 carries twin(6), and cancelling that storno leads back to 6.
    int twin(int mozgasnem)
    {
        return num(QStringLiteral("SELECT kapcsolt_mozgas FROM mozgasnem WHERE kod = $1::integer"), {mozgasnem});
    }
    // Set by szamla() and overwritten by each further call, so it belongs to the latest invoice
    // only.
    int szamlaSor = 0;
};

class Muveletek : public StornoFixture {
protected:
    // What the new document looks like: lines, the first line's quantity and
    // invoiced quantity, its shelf rows with their expiry, the net total,
    // the stock-movement number, fulfilment and due dates, the remark.
    QString uj(int kod)
    {
        // A document without lines shows "-" for its quantities, and one without shelf rows shows
        // "0:". A shelf row without expiry would make its joined text NULL, so COALESCE falls back
        // to the quantity followed by " -".
        return one(QStringLiteral(
                       "SELECT concat_ws('|', (SELECT count(*) FROM raktar_mozgas WHERE fej_kod = f.kod), "
                       "COALESCE((SELECT mennyiseg || '/' || mennyiseg_szamlazva FROM raktar_mozgas WHERE fej_kod = f.kod "
                       "ORDER BY kod LIMIT 1), '-'), "
                       "(SELECT count(*) || ':' || COALESCE(string_agg(COALESCE(p.mennyiseg || ' ' || p.lejarat, "
                       "p.mennyiseg || ' -'), ','), '') FROM raktar_mozgas_polc p JOIN raktar_mozgas s ON s.kod = p.rm_kod "
                       "WHERE s.fej_kod = f.kod), "
                       "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, kerekites, "
                       "COALESCE(raktar_mozgas_bizonylat, ''), telj_datum, fiz_hatarido, kelte) "
                       "FROM raktar_mozgas_fej f WHERE kod = $1::integer"),
                   {kod});
    }
};

} // namespace
