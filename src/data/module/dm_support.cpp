/*
 * Turns database values into plain C++ and Qt types, finds result columns by name and runs steps
 * whose failure must not stop the caller. The readers by row and column take the typed value
 * directly when the column type fits and otherwise go through the QVariant converters, where NULL
 * becomes 0, an empty text or an invalid date. Column positions are remembered per thread and
 * checked against the result at hand before use. The quiet runners use a savepoint inside a
 * transaction, so the caller's transaction survives a failed step.
 */
#include "data/dm_support.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"

namespace dmsupport {

int toInt(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return 0;
    // Decimal is a custom type, so it is converted by its own method before the general QVariant
    // conversion is tried.
    if (v.userType() == qMetaTypeId<Decimal>()) return static_cast<int>(v.value<Decimal>().toInt64());
    if (v.userType() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // Text that is not a whole number gives 0: "12" is 12, "12.5" and "abc" are 0.
    return ok ? static_cast<int>(n) : 0;
}

QString toStr(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return {};
    if (v.userType() == QMetaType::QString) return v.toString();
    return platform::db::valueToString(v);
}

Decimal toDec(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return {};
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    switch (v.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Decimal(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
        return Decimal::fromDouble(v.toDouble());
    default:
        // Other types go through their text; what does not parse as a number becomes a zero
        // Decimal, so a caller cannot tell it from a stored 0.
        return Decimal::parse(v.toString()).value_or(Decimal());
    }
}

// Reads without a QVariant when the column is an integer; other types, such as a numeric sum, take
// the slower way through toInt.
int intAt(const platform::db::Result& r, int row, int col)
{
    using platform::db::FieldType;
    return r.columnType(col) == FieldType::Integer ? int(r.asInteger(row, col)) : toInt(r.value(row, col));
}

QString strAt(const platform::db::Result& r, int row, int col)
{
    using platform::db::FieldType;
    return r.columnType(col) == FieldType::String ? r.asString(row, col) : toStr(r.value(row, col));
}

Decimal decAt(const platform::db::Result& r, int row, int col)
{
    using platform::db::FieldType;
    return r.columnType(col) == FieldType::Decimal ? r.asDecimal(row, col) : toDec(r.value(row, col));
}

QDate toDate(const QVariant& v)
{
    if (platform::db::isNullValue(v)) return {};
    // Only the day of a timestamp is kept; the time of day is dropped.
    if (v.userType() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

// Returns the column's position like Result::requireColumn, but first tries positions remembered
// for this name. It is meant for string literals: the address is the key, so the text behind it
// must not change.
int requireColumn(const platform::db::Result& r, const char* name)
{
    // A few ways per slot: one text (the compiler keeps one copy of equal
    // literals) is read from results of other shapes in turn, the item's row
    // and its price row, and each keeps its column.
    struct Kept {
        const char* name = nullptr;
        int column = -1;
    };
    constexpr size_t kWays = 4;
    // One table per thread, so no lock is needed.
    thread_local std::array<std::array<Kept, kWays>, 64> kept{};
    // The top 6 bits of the 64-bit product choose the slot, 0 to 63. The shift of 58 and the array
    // size of 64 belong together: 128 slots would need a shift of 57.
    auto& slot = kept[(std::uint64_t(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15ULL) >> 58];
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const auto named = [&](int column) {
        const char* have = r.rawColumnName(column);
        // A result without a name at this position counts as no match, and the search goes on.
        if (!have) return false;
        size_t i = 0;
        while (name[i] && have[i] && lower(name[i]) == lower(have[i])) ++i;
        return !name[i] && !have[i];
    };
    for (const Kept& k : slot) {
        // Addresses are compared, not texts. Equal names at two addresses merely take an entry
        // each.
        if (k.name != name) continue;
        // Another result may have the name elsewhere, or not at all; and
        // where a join gives two columns the name, the first is the one.
        if (!named(k.column)) continue;
        bool earlier = false;
        // With 3 remembered and the same name also at 1 in this result, the entry is passed over
        // and the full look-up decides.
        for (int j = 0; j < k.column && !earlier; ++j) earlier = named(j);
        if (!earlier) return k.column;
    }
    const int c = r.requireColumn(QLatin1String(name));
    // The newest first, the oldest given up.
    for (size_t i = kWays - 1; i > 0; --i) slot[i] = slot[i - 1];
    slot[0] = {name, c};
    return c;
}

// The tolerant counterpart of requireColumn: a missing column gives an invalid QVariant instead of
// an error.
QVariant field(const platform::db::Result& r, int row, const char* name)
{
    const int c = r.columnIndex(QLatin1String(name));
    return c < 0 ? QVariant() : r.value(row, c);
}

// Makes a column name from a language code: " 0000040E " with prefix "lang_" gives
// "lang_0000040e". Empty and "0" mean the first code of the list.
QString langColumn(const QString& code, const char* prefix)
{
    static const std::array<const char*, 5> known = {"0000040e", "00000409", "00000407", "0000040c", "00000419"};
    const QString c = code.trimmed().toLower();
    const QString p = QLatin1String(prefix);
    if (c.isEmpty() || c == QLatin1String("0")) return p + QLatin1String(known[0]);
    for (const char* k : known)
        if (c == QLatin1String(k)) return p + c;
    // Only listed codes get into the returned name; another text throws instead of being passed on
    // as part of a column name.
    throw std::invalid_argument("unknown language code: " + code.toStdString());
}

bool tryQuietly(platform::db::Connection& conn, const std::function<void()>& step)
{
    // In PostgreSQL a failed statement blocks the rest of its transaction; the savepoint confines
    // the failure to this step.
    if (conn.inTransaction())
        return platform::db::trySavepoint(conn, [&] { step(); return true; }, false);
    // Outside a transaction a failed read leaves nothing to undo.
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool readQuietly(platform::db::Connection& conn, const QString& sql, const QVariantList& params,
                 platform::db::Result& out)
{
    // Outside a transaction out is assigned only if the read succeeds, so after false it still
    // holds its earlier result.
    if (!conn.inTransaction()) return tryQuietly(conn, [&] { out = conn.execPrepared(sql, params); });
    return platform::db::readUnderSavepoint(conn, sql.toUtf8(), params, out);
}

// Writes the statement to the temporary folder when SqlDebug is exactly 1. Each write replaces the
// file of the same name, so the last statement remains; a file that cannot be opened is ignored.
void saveSqlWhenDebugging(const QString& queryName, const QString& sql)
{
    if (IniFunct::MainTable.SqlDebug != 1) return;
    // The name is made by the program (purpose + number), never from data.
    QFile f(IniFunct::GetTempDir() + queryName + QStringLiteral(".SQL"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(sql.toUtf8());
}

} // namespace dmsupport
