#pragma once

// One row of a migration's source table, its fields by name and typed the
// way the migrations want them.

#include <optional>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "importexport/tables/desktop_table.h"
#include "platform/core/user_error.h"
#include "platform/decimal/decimal.h"

namespace importexport::migrations {

// A source table read whole (dBase, Paradox or a query's result).
using SourceTable = importexport::DesktopTable;

// A field whose value the migration cannot take (a whole number beyond
// what the database holds); the row loop names the file and the row.
class SourceValueError : public platform::UserError {
public:
    using platform::UserError::UserError;
};

// One row of a source table; fields by name, any case.
class SourceRow {
public:
    SourceRow(const SourceTable& table, int row) : m_table(&table), m_row(row) {}

    bool has(const QString& field) const { return m_table->fieldIndex(field) >= 0; }
    QVariant value(const QString& field) const;
    // The text, blanks at both ends cut; empty for a missing or null field.
    QString text(const QString& field) const;
    // The whole number; nothing when empty or not a whole number; a
    // SourceValueError when it lies beyond a 64-bit integer.
    std::optional<qlonglong> integer(const QString& field) const;
    // The whole number, 0 when empty or not a number (a fraction cut); a
    // SourceValueError when it lies beyond a 64-bit integer.
    qlonglong intOr0(const QString& field) const;
    // The number, 0 when empty or not a number.
    platform::Decimal number(const QString& field) const;
    QDate date(const QString& field) const;
    int index() const { return m_row; }

private:
    qlonglong fitting(const QString& field, const platform::Decimal& whole) const;

    const SourceTable* m_table;
    int m_row;
};

} // namespace importexport::migrations
