#pragma once

#include <memory>

#include "platform/db/dataset.h"

namespace platform::db {

class Connection;

// An in-memory table with the dataset interface: fields defined in code,
// records kept only in memory. open() creates the table empty; close()
// discards the records.
class MemTable : public Dataset {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr) : Dataset(parent) {}
    QString className() const override { return QStringLiteral("MemTable"); }

    // Defines a data field (before open). `size` is the longest text a
    // String field takes (0: no limit).
    void addField(const QString& name, FieldType type, const QString& displayLabel = {}, int size = 0);
    // Defines an auto-increment Integer field (line keys): a new record gets
    // one more than the highest given so far (1 for the first) as soon as it
    // is inserted, so that rows of other tables can point to it before it is
    // posted; a record appended or posted with a value of its own moves the
    // counter past it. A cancelled insert uses its number up. open() and
    // emptyTable() start again from 1.
    void addAutoIncField(const QString& name, const QString& displayLabel = {});
    void clearFieldDefs();
    // Makes the defined fields now, before the first open, so that handlers
    // and properties can be attached to them; they stay the same objects
    // when the table opens.
    void createFields();

    // Deletes every record (no delete events); the table stays open.
    void emptyTable();
    // Orders the records by one field; an empty name restores insertion
    // order. The current record stays current. Records appended or posted
    // later go to their place in the order.
    void sortBy(const QString& fieldName, bool ascending = true) { setSort(fieldName, ascending); }

    // Appends a record without events or state change (loading data); it
    // becomes the current record. Wrap long loads in disableControls().
    void appendRecord(const QVariantList& values);
    // Takes over every record `rows` holds as read from the server (the
    // fields defined from its fields, nothing posted, pending, calculated,
    // filtered or sorted there), sharing them instead of copying, into this
    // table while it is open and empty, in browse state and without an
    // auto-increment field (its counter follows appended records); false,
    // nothing changed, when they have to be appended one by one.
    bool shareRecords(const Dataset& rows);
    // Appends every record of `rows` (open; from its first record, so that a
    // pending edit there is posted first, as by any scroll) by field
    // position, calculated fields as plain values: shared when
    // shareRecords() can, value by value otherwise. Wrap long loads in
    // disableControls().
    void appendRecords(Dataset& rows);

protected:
    void openData() override;
    void writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned) override;
    void initNewRecord(std::vector<QVariant>& values) override;

private:
    void countAutoInc(const std::vector<QVariant>& values);

    std::vector<FieldDef> m_defs;
    QString m_autoIncName;
    qlonglong m_lastAutoInc = 0;
};

// Reads every record of `rows` (set up, not open) in a read-only transaction
// of its own on `conn` and ends it; the records, calculated fields as plain
// ones, come back in an in-memory table open on its first record, so that
// what is done with them (an export window) runs after the transaction.
std::unique_ptr<MemTable> readOnlyCopy(Connection& conn, Dataset& rows);

} // namespace platform::db
