#pragma once

// The desktop-table import ("Adat import") without its window: the rows of
// a Paradox or dBase table copied into the table behind a caller's query,
// field by field as the mapping says, each row in a transaction of its own
// through the caller's query, so that its insert handling applies.

#include <functional>
#include <memory>
#include <optional>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "importexport/tables/desktop_table.h"

namespace platform::db {
class Connection;
class MemTable;
class Query;
} // namespace platform::db

namespace importexport {

class DesktopTableImport {
public:
    // `storage`: the caller's query (open or closed) on `conn`.
    DesktopTableImport(platform::db::Query& storage, platform::db::Connection& conn);
    ~DesktopTableImport();

    static QString multiTableMessage() { return QStringLiteral("Csak egyszerű SQL tábla adatai importálhatók!"); }
    static QString doneMessage() { return QStringLiteral("A betöltés elkészült!"); }
    static QString deleteQuestion()
    {
        return QStringLiteral("Törölhető minden adat az importálást megelőzően a táblából?");
    }
    static QString deleteFailedMessage() { return QStringLiteral("A törlés tranzakció megszakadt!"); }

    // Checks the target (a FROM line over more than one table: a
    // platform::UserError with the message above, caption "Betöltés hiba")
    // and builds the mapping from the target's fields.
    void prepare();
    // The mapping: DestinationField (capitals), SourceField, Req.
    platform::db::MemTable& FieldMemoryTable() { return *m_mapping; }

    // Reads the source table; a platform::UserError when it cannot be read.
    void openSource(const QString& path, const QString& codepage = {});
    const DesktopTable* source() const { return m_source ? &*m_source : nullptr; }
    QString sourceFile() const { return m_file; }

    // The table the delete empties: the query's update table.
    QString deleteTable() const;
    // Who may empty the target table: the caller's master right to delete
    // (MasterEditor::hasRight(Right::Delete)), asked inside the delete's
    // transaction. Unset: nobody.
    void setDeleteRight(std::function<bool()> mayDelete) { m_mayDelete = std::move(mayDelete); }
    // Empties the target table in one transaction; false when it failed or
    // the right is missing (rolled back, nothing deleted; `error` says why).
    bool deleteAll(QString* error = nullptr);
    // The refusal without the right: "Nincs jogosultsága ehhez a művelethez!".
    static QString noDeleteRightMessage();

    struct Result {
        int written = 0;
        bool stopped = false;
        int failedRow = 0; // 1-based source row that was refused; 0: none
        QString error;     // the database's (or the field's) text
        // "A betöltés elkészült!" or "A betöltés a(z) <n>. sornál megszakadt: " + the error.
        QString message() const;
    };
    // Before each row with its 1-based number and the row count; false stops.
    using Progress = std::function<bool(int row, int total)>;
    Result load(const Progress& progress = {});

private:
    platform::db::Query& m_storage;
    platform::db::Connection& m_conn;
    std::unique_ptr<platform::db::MemTable> m_mapping;
    std::function<bool()> m_mayDelete;
    std::optional<DesktopTable> m_source;
    QString m_file;
    QString m_fromLine;
};

} // namespace importexport
