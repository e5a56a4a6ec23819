#pragma once

// Reading a result's rows into a struct by a table of columns and the members
// they fill, instead of a hand-written loop per list: each column is looked
// up once before the rows (a missing one throws, as Result::requireColumn
// does) and each cell is read by its member's type with Result's getters, so
// a null number reads as 0, a null text as empty and a null amount, date or
// time stamp as the empty value.

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLatin1String>
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/db/result.h"

namespace platform::db {

template <class Row>
struct ColumnField {
    using Member = std::variant<QString Row::*, int Row::*, Decimal Row::*, QDate Row::*, QDateTime Row::*>;
    const char* column;
    Member member;
};

namespace detail {

// Cell (i, c) of `r` into `member` of `row`, read by the member's type.
template <class Row>
void readCell(const Result& r, int i, int c, Row& row, const typename ColumnField<Row>::Member& member)
{
    std::visit(
        [&](auto m) {
            using T = std::remove_reference_t<decltype(row.*m)>;
            if constexpr (std::is_same_v<T, int>)
                row.*m = int(r.asInteger(i, c));
            else if constexpr (std::is_same_v<T, QString>)
                row.*m = r.asString(i, c);
            else if constexpr (std::is_same_v<T, Decimal>)
                row.*m = r.asDecimal(i, c);
            else if constexpr (std::is_same_v<T, QDate>)
                row.*m = r.asDate(i, c);
            else
                row.*m = r.asDateTime(i, c);
        },
        member);
}

} // namespace detail

// Every row of `r` as a Row, its members filled from the named columns, then
// `more(row, i)` for what the table does not name (computed members, other
// readings of a column).
template <class Row, class More>
QList<Row> readRows(const Result& r, std::initializer_list<ColumnField<Row>> fields, More more)
{
    std::vector<std::pair<int, typename ColumnField<Row>::Member>> cols;
    cols.reserve(fields.size());
    for (const ColumnField<Row>& f : fields) cols.emplace_back(r.requireColumn(QLatin1String(f.column)), f.member);
    QList<Row> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        Row row;
        for (const auto& [c, member] : cols) detail::readCell(r, i, c, row, member);
        more(row, i);
        out << row;
    }
    return out;
}

template <class Row>
QList<Row> readRows(const Result& r, std::initializer_list<ColumnField<Row>> fields)
{
    return readRows(r, fields, [](Row&, int) {});
}

// Row `i` of `r` into the named members of `row`, its other members left as
// they were: a record read by its key, a settings row. The columns are looked
// up as readRows does.
template <class Row>
void readRow(const Result& r, int i, Row& row, std::initializer_list<ColumnField<Row>> fields)
{
    for (const ColumnField<Row>& f : fields)
        detail::readCell(r, i, r.requireColumn(QLatin1String(f.column)), row, f.member);
}

} // namespace platform::db
