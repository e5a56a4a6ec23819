#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace platform::db {
class Dataset;
}

namespace platform {
class Decimal;
}

namespace platform::report {

// A value of a row as an exact decimal: integers, decimals, doubles and
// numeric text; null and anything else read as 0 (for sums).
platform::Decimal decimalOf(const QVariant& value);

// The rows a report walks through. Values are what the database layer gives
// (QString, qlonglong, platform::Decimal, QDate, QDateTime, bool, QByteArray).
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void first() = 0;
    // Past the last row eof() turns true and the last row stays current.
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // One row back (group footers print with the values of their group's
    // last row); a source that cannot go back says so.
    virtual bool canStepBack() const { return false; }
    virtual void prior() {}
    virtual bool isEmpty() const = 0;
    virtual QVariant value(const QString& field) const = 0;
    // True for integer, decimal and float fields (sums, measured widths).
    virtual bool isNumeric(const QString& field) const = 0;
    // True for a text field (string or memo).
    virtual bool isText(const QString& field) const { return !isNumeric(field); }
    // Lets go of the rows when the data lives elsewhere (a query closes).
    virtual void close() {}
};

// Rows held in memory: a list of field names and one value list per row.
// A long list read from the database may instead hand over a reader that
// makes a row's values only when they are read (see setRowReader()).
// A name read is looked up once and remembered, so reading the same fields
// row after row (as a report does) finds them without hashing the name
// again; reading is therefore not for two threads at once.
class MemoryDataSource : public DataSource {
public:
    // Gives the value of the field at `field` in the field list on row `row`.
    using CellReader = std::function<QVariant(int row, int field)>;

    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList fields, std::vector<QVariantList> rows = {});

    void setFields(const QStringList& fields);
    void addRow(const QVariantList& values) { m_rows.push_back(values); }
    // Room for `rows` more added rows, when their number is known beforehand.
    void reserve(int rows) { m_rows.reserve(m_rows.size() + size_t(rows > 0 ? rows : 0)); }
    // `count` rows whose values `cell` makes when they are read, in place of
    // values held per cell: a list of many rows keeps what the reader keeps
    // (a statement's result, say) and makes a text only for the value read.
    // They come before any added rows; a further call replaces them.
    void setRowReader(int count, CellReader cell);
    void clear();
    int rowCount() const { return m_readerRows + int(m_rows.size()); }
    // Rows whose values do not pass are skipped (a detail of one master row).
    void setFilter(std::function<bool(const MemoryDataSource&, int row)> filter);
    QVariant valueAt(int row, const QString& field) const;
    // A field computed from the current row when it is read.
    void addCalculatedField(const QString& name, std::function<QVariant(const MemoryDataSource&)> calc);

    void first() override;
    void next() override;
    bool eof() const override { return m_eof; }
    bool canStepBack() const override { return true; }
    void prior() override;
    bool isEmpty() const override;
    QVariant value(const QString& field) const override;
    bool isNumeric(const QString& field) const override;

private:
    using Calculation = std::function<QVariant(const MemoryDataSource&)>;
    // Where a name leads: the field of that name in the field list and the
    // calculated field of that name (-1: none), as the name was asked.
    struct Found {
        bool used = false;
        QString name;
        int field = -1, calc = -1;
    };
    bool passes(int row) const { return !m_filter || m_filter(*this, row); }
    const Found& find(const QString& field) const;
    void forget() const { m_found.fill(Found()); }
    QVariant cellAt(int row, int field) const;
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
    int m_readerRows = 0;
    CellReader m_reader;
    std::function<bool(const MemoryDataSource&, int)> m_filter;
    QHash<QString, int> m_calcIndex; // lower-case name -> m_calcs
    std::vector<Calculation> m_calcs;
    mutable std::array<Found, 32> m_found;
    int m_pos = -1;
    bool m_eof = true;
};

// A report walking a dataset of the database layer (query or in-memory
// table). The dataset must be open; the report moves its current record.
class DatasetSource : public DataSource {
public:
    explicit DatasetSource(platform::db::Dataset& ds) : m_ds(ds) {}
    void first() override;
    void next() override;
    bool eof() const override;
    bool canStepBack() const override { return true; }
    void prior() override;
    bool isEmpty() const override;
    QVariant value(const QString& field) const override;
    bool isNumeric(const QString& field) const override;
    bool isText(const QString& field) const override;
    void close() override;
    platform::db::Dataset& dataset() const { return m_ds; }

private:
    platform::db::Dataset& m_ds;
};

} // namespace platform::report
