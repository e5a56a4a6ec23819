#pragma once

#include <functional>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace platform::db {
class Dataset;
}

namespace platform::report {

// The rows a report walks through. Values are what the database layer gives
// (QString, qlonglong, platform::Decimal, QDate, QDateTime, bool, QByteArray).
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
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
class MemoryDataSource : public DataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList fields, std::vector<QVariantList> rows = {});

    void setFields(const QStringList& fields);
    void addRow(const QVariantList& values) { m_rows.push_back(values); }
    void clear() { m_rows.clear(); m_pos = 0; }
    int rowCount() const { return int(m_rows.size()); }
    // Rows whose values do not pass are skipped (a detail of one master row).
    void setFilter(std::function<bool(const MemoryDataSource&, int row)> filter);
    QVariant valueAt(int row, const QString& field) const;

    void first() override;
    void next() override;
    bool eof() const override { return m_pos >= int(m_rows.size()); }
    bool isEmpty() const override;
    QVariant value(const QString& field) const override;
    bool isNumeric(const QString& field) const override;

private:
    void skipFiltered();
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
    std::function<bool(const MemoryDataSource&, int)> m_filter;
    int m_pos = 0;
};

// A report walking a dataset of the database layer (query or in-memory
// table). The dataset must be open; the report moves its current record.
class DatasetSource : public DataSource {
public:
    explicit DatasetSource(platform::db::Dataset& ds) : m_ds(ds) {}
    void first() override;
    void next() override;
    bool eof() const override;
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
