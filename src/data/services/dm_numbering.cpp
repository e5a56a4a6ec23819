// Document numbering (NumberingService) and the data module's methods that
// forward to it.

#include <array>
#include <utility>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/dm_connection.h"
#include "data/document_keys.h"
#include "data/info_lookups.h"
#include "data/module/dm_local_tx.h"
#include "data/dm_service_access.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"


namespace {

// Keys that have a prefix column bizonylat_betujel_<key> in _setup_main.
constexpr std::array<int, 23> kPrefixKeys = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20, 25, 57, 105};

bool hasPrefixColumn(int key)
{
    for (int k : kPrefixKeys)
        if (k == key) return true;
    return false;
}

// The column name comes only from the fixed list above.
QString prefixColumn(int key)
{
    return QStringLiteral("bizonylat_betujel_") + QString::number(key);
}

int yearOf(const QDate& date)
{
    return date.isValid() ? date.year() : 0;
}

constexpr int kAttempts = 11;

} // namespace

NumberingService::NumberingService(platform::db::Connection& conn, LinkedWarehouse linkedWarehouse)
    : m_conn(conn)
    , m_linkedWarehouse(std::move(linkedWarehouse))
{
}

// The warehouse whose sequence a per-warehouse number uses: the code itself
// or its linked warehouse.
int NumberingService::numberingWarehouse(bool perWarehouse, int warehouse) const
{
    if (!perWarehouse || warehouse == 0) return 0;
    return m_linkedWarehouse ? m_linkedWarehouse(warehouse) : warehouse;
}

QString NumberingService::FormatBizszam(const QString& prefix, int counter, bool yearFirst, bool sevenDigits, bool perWarehouse,
                           int warehouse, int year)
{
    if (counter == 0) return {};
    QString number = QString::number(counter);
    // Counters are refused beyond seven digits, so padding never has to cut
    // digits off; should one ever be longer it is written whole rather than
    // shown as a smaller, repeated number.
    if (sevenDigits && number.size() < 7) number = number.rightJustified(7, QLatin1Char('0'));
    const QString y = QString::number(year);
    const bool withWarehouse = perWarehouse && warehouse != 0;
    const QString w = QString::number(warehouse);
    QString text;
    if (yearFirst)
        text = withWarehouse ? y + u'/' + w + u'/' + number : y + u'/' + number;
    else
        text = withWarehouse ? number + u'/' + w + u'/' + y : number + u'/' + y;
    return prefix + text;
}

QString NumberingService::GetBetujel(int key)
{
    if (!hasPrefixColumn(key)) return {};
    const auto r = m_conn.exec(QStringLiteral("SELECT trim(") + prefixColumn(key) +
                                    QStringLiteral(") FROM _setup_main ORDER BY kod LIMIT 1"));
    if (r.rowCount() == 0 || r.isNull(0, 0)) return {};
    return r.asString(0, 0);
}

QString NumberingService::AddNewBizszam_calc(int key, int counter, bool yearFirst, bool sevenDigits, bool perWarehouse,
                                int warehouse, int year)
{
    if (counter == 0) return {};
    return FormatBizszam(GetBetujel(key), counter, yearFirst, sevenDigits, perWarehouse, warehouse, year);
}

namespace {

// The statement that hands out the next number of one counter, with the
// counter's letter prefix: values key, warehouse (0 unless per warehouse),
// year, the production runs' key.
//
// The common case needs no savepoint: the counter row of the key, warehouse
// (or its linked one) and year is raised, and so locked until the caller's
// transaction ends, and the number is journalled. A counter row that is
// missing or not yet seeded from the journal, a counter at its last number
// and a next number that is journalled already leave that part without a
// row and without a change; the server function then decides under its own
// savepoint (it creates or seeds the row, or answers 0), in the same
// statement: it runs only when the raise gave no row. A waiter on the locked
// row sees the raised counter when it gets the row, so no number is handed
// out twice and a rolled-back save gives its number back. The journal probe
// is kept a sub-plan (OFFSET 0): as an anti-join the cached plan, made while
// the journal was small, looked up the number among all of the year's rows,
// which grew with every number given.
QString claimSql(int key)
{
    const QString prefix = hasPrefixColumn(key)
        ? QStringLiteral("(SELECT trim(") + prefixColumn(key) + QStringLiteral(") FROM _setup_main ORDER BY kod LIMIT 1)")
        : QStringLiteral("''::text");
    return QStringLiteral(
                "WITH u AS (UPDATE szszb_max m SET szam = m.szam + 1"
                " WHERE m.bizonylat_fajta = $1::integer AND m.ev = $3::integer"
                " AND m.raktar_kod = coalesce(nullif((SELECT r.kapcsolt_raktar FROM raktar_nevek r"
                " WHERE r.kod = $2::integer AND $2::integer <> 0), 0), $2::integer)"
                " AND m.szam > 0 AND (m.bizonylat_fajta = $4::integer OR m.szam < 9999999)"
                " AND NOT EXISTS (SELECT 1 FROM szszb s WHERE s.bizonylat_fajta = m.bizonylat_fajta"
                " AND s.raktar_kod = m.raktar_kod AND s.ev = m.ev AND s.szam = m.szam + 1 OFFSET 0)"
                " RETURNING m.szam, m.raktar_kod),"
                " j AS (INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido)"
                " SELECT $1::integer, $3::integer, u.szam, u.raktar_kod, current_date, localtime FROM u"
                " RETURNING szam, raktar_kod)"
                " SELECT j.szam, j.raktar_kod, ")
            + prefix
            + QStringLiteral(" FROM j UNION ALL SELECT a.o_szam, a.o_raktar_kod, ") + prefix
            + QStringLiteral(" FROM szszb_kiosztas($1::integer, $2::integer, $3::integer) a"
                             " WHERE NOT EXISTS (SELECT 1 FROM j)");
}

} // namespace

QString NumberingService::AddNewBizszam2(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                            int warehouse)
{
    const int year = yearOf(date);
    try {
        // $4: the production runs' counter, which has no last number.
        const auto r = m_conn.execPrepared(claimSql(key), {qlonglong(key), qlonglong(perWarehouse ? warehouse : 0),
                                                           qlonglong(year), qlonglong(dmkeys::kBizszamGyartas)});
        if (r.rowCount() != 1 || r.isNull(0, 0)) return {};
        const int counter = int(r.asInteger(0, 0));
        if (counter <= 0) return {};
        return FormatBizszam(r.isNull(0, 2) ? QString() : r.asString(0, 2), counter, yearFirst, sevenDigits,
                             perWarehouse, int(r.asInteger(0, 1)), year);
    } catch (const platform::db::DbError& e) {
        // A deadlock or serialization failure ended the caller's transaction:
        // the caller may run it again, so it learns what happened.
        if (platform::db::isRetryableConflict(e)) throw;
        // The counter did not refuse: the database could not be asked. An
        // empty number would read as a refusal of the counter, so the cause
        // is passed on; a lost connection says so.
        const QString& st = e.sqlState();
        const bool kapcsolat = st.startsWith(QLatin1String("08")) || st.startsWith(QLatin1String("57P"))
            || !m_conn.isConnected();
        throw EBizonylatszamKiosztasError(kapcsolat ? EBizonylatszamKiosztasError::kapcsolat(e.message())
                                                    : e.message(),
                                          kapcsolat);
    }
}

QString NumberingService::AddNewBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                           int warehouse)
{
    const int year = yearOf(date);
    int counter = 0;
    int w = 0;
    for (int attempt = 0; attempt < kAttempts && counter == 0; ++attempt) {
        try {
            counter = dmtx::InCallerTransaction(m_conn, [&] {
                w = numberingWarehouse(perWarehouse, warehouse);
                const auto r =
                    perWarehouse
                        ? m_conn.exec(
                              QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido) "
                                             "VALUES ($1::integer, $2::integer, "
                                             "(SELECT null_to_zero(max(szam)) FROM szszb WHERE bizonylat_fajta = $1 "
                                             "AND raktar_kod = $3 AND ev = $2) + 1, $3::integer, current_date, "
                                             "localtime) RETURNING szam"),
                              {qlonglong(key), qlonglong(year), qlonglong(w)})
                        : m_conn.exec(
                              QStringLiteral("INSERT INTO szszb (bizonylat_fajta, ev, szam, datum, ido) "
                                             "VALUES ($1::integer, $2::integer, "
                                             "(SELECT null_to_zero(max(szam)) FROM szszb WHERE bizonylat_fajta = $1 "
                                             "AND ev = $2) + 1, current_date, localtime) RETURNING szam"),
                              {qlonglong(key), qlonglong(year)});
                return r.rowCount() == 1 ? int(r.asInteger(0, 0)) : 0;
            });
        } catch (const std::exception&) {
            counter = 0;
        }
    }
    return FormatBizszam(GetBetujel(key), counter, yearFirst, sevenDigits, perWarehouse, w, year);
}

QString NumberingService::TestCurrentBizszam(int key, bool yearFirst, const QDate& date, bool sevenDigits, bool perWarehouse,
                                int warehouse)
{
    const int year = yearOf(date);
    int counter = 0;
    int w = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            w = numberingWarehouse(perWarehouse, warehouse);
            const auto r = perWarehouse
                               ? m_conn.exec(QStringLiteral("SELECT MAX(szam) FROM szszb WHERE bizonylat_fajta = "
                                                                 "$1 AND ev = $2 AND raktar_kod = $3"),
                                                  {qlonglong(key), qlonglong(year), qlonglong(w)})
                               : m_conn.exec(
                                     QStringLiteral("SELECT MAX(szam) FROM szszb WHERE bizonylat_fajta = $1 AND ev = $2"),
                                     {qlonglong(key), qlonglong(year)});
            counter = r.rowCount() > 0 && !r.isNull(0, 0) ? int(r.asInteger(0, 0)) : 0;
            break;
        } catch (const std::exception&) {
            counter = 0;
            if (m_conn.inTransaction()) break; // an aborted transaction answers nothing more
        }
    }
    const QString number = FormatBizszam(GetBetujel(key), counter, yearFirst, sevenDigits, perWarehouse, w, year);
    if (number.isEmpty()) return {};
    const auto used = m_conn.exec(
        QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1 AND bizonylatszam = $2 LIMIT 1"),
        {qlonglong(key), number});
    return used.rowCount() > 0 ? QString() : number;
}

// ---- the data module's numbering -----------------------------------------------------------

NumberingService numberingOf(TDM& dm)
{
    return NumberingService(mainConnectionOf(dm), [&dm](int warehouse) {
        TRaktarInfo info;
        lookupsOf(dm).GetRaktarInfo(warehouse, info);
        return info.kapcsolt_raktar != 0 ? info.kapcsolt_raktar : warehouse;
    });
}
