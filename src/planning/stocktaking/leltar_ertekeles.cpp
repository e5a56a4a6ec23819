/*
 * Values the stock of warehouse 1 from its movements up to a date, for items with stock left that
 * were sold after a boundary date. One SQL text holds the whole calculation: it turns the
 * movements into signed quantities and values, adds them up per item and filters the items. lista
 * and osszegek each append their own final SELECT to it, so rows and totals follow the same rules
 * when given the same two dates. export_ does not touch the database; it writes rows read earlier
 * into an XLSX file.
 */
#include "planning/stocktaking/leltar_ertekeles.h"

#include <xlsxwriter.h>

#include <QtCore/QFile>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "platform/report/exporters.h"

using platform::Decimal;
using platform::db::Result;

namespace planning::stocktaking {

namespace {

// Warehouse 1's movement values per item up to $1. A receipt of value 0 is
// stock too, at no value; a negative receipt that cancels nothing is valued
// at the source's prices, a cancelling one at its own value.
const char* const kSql = R"SQL(
WITH rm AS (
 SELECT m.tetel_kod, m.mennyiseg AS menny, coalesce(m.netto_osszeg_huf, 0) AS atl, coalesce(m.netto_osszeg_huf, 0) AS fifo
   FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod
  WHERE f.datum <= $1 AND m.csak_fobizonylat_tetel = 0 AND m.forras_raktar_kod = 0 AND m.cel_raktar_kod = 1
    AND (coalesce(m.netto_osszeg_huf, 0) >= 0 OR f.sztornozott_bizonylat_kod <> 0)
 UNION ALL
 SELECT m.tetel_kod, m.mennyiseg, coalesce(m.forras_raktar_atlagar, 0) * m.mennyiseg, coalesce(m.forras_raktar_fifo_ar, 0) * m.mennyiseg
   FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod
  WHERE f.datum <= $1 AND m.csak_fobizonylat_tetel = 0 AND m.forras_raktar_kod = 0 AND m.cel_raktar_kod = 1
    AND m.netto_osszeg_huf < 0 AND f.sztornozott_bizonylat_kod = 0
 UNION ALL
 SELECT m.tetel_kod, m.mennyiseg, coalesce(m.forras_raktar_atlagar, 0) * m.mennyiseg, coalesce(m.forras_raktar_fifo_ar, 0) * m.mennyiseg
   FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod
  WHERE f.datum <= $1 AND m.csak_fobizonylat_tetel = 0 AND m.forras_raktar_kod <> 0 AND m.cel_raktar_kod = 1
 UNION ALL
 SELECT m.tetel_kod, -m.mennyiseg, -coalesce(m.forras_raktar_atlagar, 0) * m.mennyiseg, -coalesce(m.forras_raktar_fifo_ar, 0) * m.mennyiseg
   FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod
  WHERE f.datum <= $1 AND m.csak_fobizonylat_tetel = 0 AND m.forras_raktar_kod = 1
), keszlet AS (
 SELECT tetel_kod, sum(menny) AS mennyiseg, sum(atl) AS osszeg, sum(fifo) AS fifo_ar FROM rm GROUP BY tetel_kod
), ar AS (
 SELECT m.tetel_kod, max(f.kelte) AS utolso_eladas
   FROM raktar_mozgas m JOIN raktar_mozgas_fej f ON f.kod = m.fej_kod
  WHERE f.forras_raktar_kod = 1 AND f.cel_raktar_kod = 0
  GROUP BY m.tetel_kod
), lista AS (
 SELECT t.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, t.fajta1, fj.lang_0000040e AS fajta_nev, me.lang_0000040e AS mee,
        k.mennyiseg AS keszlet, ar.utolso_eladas, k.osszeg AS keszlet_ertek, k.fifo_ar AS keszlet_ertek_fifo,
        t.utolsobeszerzesiar * k.mennyiseg AS keszlet_ertek_utolsobesz, a.lang_0000040e AS afakulcs
   FROM tetel t
   JOIN mennyisegi_egyseg me ON me.kod = t.mennyisegi_egyseg
   JOIN afa_kulcs a ON a.kod = t.afa_kulcs
   JOIN tetel_fajtak fj ON fj.kod = t.fajta1
   JOIN keszlet k ON k.tetel_kod = t.kod
   JOIN ar ON ar.tetel_kod = t.kod
  WHERE t.hasznalatban = 1 AND t.tetel_tipus <> 0 AND k.mennyiseg > 0 AND ar.utolso_eladas > $2
)
)SQL";

} // namespace

// Going back 200 days first keeps the previous year proposed well into the summer: 15 March 2024
// becomes 28 August 2023 and gives 2023-12-31. From 1 August 2023 the step ends on 13 January
// 2023, so the result is 2023-12-31 as well.
QDate LeltarErtekeles::alapDatum(const QDate& ma)
{
    return QDate(ma.addDays(-200).year(), 12, 31);
}

// Takes the same 200-day step as alapDatum, so both dates fall in one year: 15 March 2024 gives
// 2023-01-01. The query wants a last sale later than this value, not equal to it.
QDate LeltarErtekeles::alapHatar(const QDate& ma)
{
    return QDate(ma.addDays(-200).year(), 1, 1);
}

QList<ErtekelesSor> LeltarErtekeles::lista(platform::db::Connection& conn, const QDate& datum, const QDate& hatar)
{
    // The order of the bound values matters: $1 is the last movement date counted, $2 the sale
    // boundary. Sorting by key after the name gives items of the same name a fixed order.
    const Result r = conn.exec(QString::fromUtf8(kSql) + QStringLiteral("SELECT * FROM lista ORDER BY lang_0000040e, kod"),
                               {datum, hatar});
    using S = ErtekelesSor;
    return platform::db::readRows<S>(
        r, {{"kod", &S::kod}, {"lang_0000040e", &S::nev}, {"sor2", &S::sor2}, {"sor3", &S::sor3}, {"sor4", &S::sor4},
            {"fajta1", &S::fajta1}, {"fajta_nev", &S::fajtaNev}, {"mee", &S::mee}, {"keszlet", &S::keszlet},
            {"utolso_eladas", &S::utolsoEladas}, {"keszlet_ertek", &S::keszletErtek},
            {"keszlet_ertek_fifo", &S::keszletErtekFifo}, {"keszlet_ertek_utolsobesz", &S::keszletErtekUtolsoBesz},
            {"afakulcs", &S::afakulcs}});
}

ErtekelesOsszeg LeltarErtekeles::osszegek(platform::db::Connection& conn, const QDate& datum, const QDate& hatar)
{
    const Result r = conn.exec(QString::fromUtf8(kSql)
                                   + QStringLiteral("SELECT count(*) AS tetel, coalesce(sum(keszlet_ertek), 0) AS ertek, "
                                                    "coalesce(sum(keszlet_ertek_fifo), 0) AS fifo, "
                                                    "coalesce(sum(keszlet_ertek_utolsobesz), 0) AS utolso FROM lista"),
                               {datum, hatar});
    // An aggregate without GROUP BY gives one row even when no item qualifies, so row 0 exists;
    // its sums would then be null, which the coalesce calls turn into 0.
    return {int(r.asInteger(0, "tetel")), r.asDecimal(0, "ertek"), r.asDecimal(0, "fifo"), r.asDecimal(0, "utolso")};
}

bool LeltarErtekeles::export_(const QList<ErtekelesSor>& sorok, const QString& path, QString* error)
{
    // A file left by an earlier export is replaced, never appended to.
    if (QFile::exists(path) && !QFile::remove(path)) {
        if (error) *error = QStringLiteral("A fájl nem írható felül: ") + path;
        return false;
    }
    // libxlsxwriter formats numbers by the C locale, where a decimal comma would spoil the sheet's
    // XML. The scope has to last until workbook_close, which assembles the file.
    platform::report::CNumericLocaleScope cNumbers;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(name.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("A fájl nem hozható létre: ") + path;
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // The captions stand in the column order of the cell writes below; both must change together.
    const char* const fejlec[] = {"tetelkod", "Név", "Cikkód", "Mee", "Készlet", "Készlet érték", "Készlet érték FIFO",
                                  "Készlet érték utolsó besz.ár", "Utolsó eladás dátuma"};
    for (int c = 0; c < 9; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), fejlec[c], nullptr);
    lxw_row_t row = 1;
    // The row is captured by reference, so each call writes to the row the loop has reached.
    auto text = [&](lxw_col_t c, const QString& s) { worksheet_write_string(ws, row, c, s.toUtf8().constData(), nullptr); };
    for (const ErtekelesSor& s : sorok) {
        worksheet_write_number(ws, row, 0, s.kod, nullptr);
        text(1, s.nev);
        text(2, s.sor2);
        text(3, s.mee);
        worksheet_write_number(ws, row, 4, s.keszlet.toDouble(), nullptr);
        worksheet_write_number(ws, row, 5, s.keszletErtek.toDouble(), nullptr);
        worksheet_write_number(ws, row, 6, s.keszletErtekFifo.toDouble(), nullptr);
        worksheet_write_number(ws, row, 7, s.keszletErtekUtolsoBesz.toDouble(), nullptr);
        // The date goes in as text; with the year first, sorting it as text is still
        // chronological.
        text(8, s.utolsoEladas.toString(QStringLiteral("yyyy.MM.dd.")));
        ++row;
    }
    worksheet_set_margins(ws, 0.3, 0.3, 0.3, 0.3);
    // Closing writes the file and frees the workbook whether it succeeds or not, so wb and ws must
    // not be used after this.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QString::fromLatin1(lxw_strerror(rc));
        // A failed close may leave a partial file, which would otherwise pass for a finished
        // export.
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace planning::stocktaking
