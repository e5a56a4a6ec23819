/*
 * Copies rows read from a source table into a target table through the caller's own query, using a
 * mapping kept in memory. The calls build on each other: prepare() remembers the query's FROM line
 * and lists the target fields, openSource() holds the source rows, and load() joins the two.
 * Between them the mapping's SourceField is filled in through FieldMemoryTable(). deleteAll() is a
 * separate step that relies on the same FROM line. Both writing methods close and reopen the
 * caller's query when they finish.
 */
#include "importexport/desktop_table_import.h"

#include <QtCore/QRegularExpression>

#include "importexport/error_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace importexport {

using platform::db::FieldType;

QString DesktopTableImport::Result::message() const
{
    // The number is filled in before the error is appended, so a "%1" inside the error text stays
    // as it is.
    if (failedRow > 0) return QStringLiteral("A betöltés a(z) %1. sornál megszakadt: ").arg(failedRow) + error;
    return doneMessage();
}

DesktopTableImport::DesktopTableImport(platform::db::Query& storage, platform::db::Connection& conn)
    : m_storage(storage), m_conn(conn), m_mapping(std::make_unique<platform::db::MemTable>())
{
    m_mapping->setName(QStringLiteral("FieldMemoryTable"));
    m_mapping->addField(QStringLiteral("DestinationField"), FieldType::String, {}, 40);
    m_mapping->addField(QStringLiteral("SourceField"), FieldType::String, {}, 40);
    m_mapping->addField(QStringLiteral("Req"), FieldType::Integer);
}

// Defined here because the header only forward-declares MemTable, and unique_ptr needs the full
// type to delete it.
DesktopTableImport::~DesktopTableImport() = default;

void DesktopTableImport::prepare()
{
    m_fromLine.clear();
    // Only a line that begins with FROM counts, and the last such line wins. A comma in it, as in
    // "FROM a, b", means several tables and is refused before the query is opened.
    for (const QString& line : m_storage.sql().lines())
        if (line.trimmed().toUpper().startsWith(QLatin1String("FROM"))) m_fromLine = line;
    if (m_fromLine.contains(u','))
        throw platform::UserError(multiTableMessage(), QStringLiteral("Betöltés hiba"));
    if (!m_storage.isActive()) m_storage.open();
    m_mapping->close();
    m_mapping->open();
    for (int i = 0; i < m_storage.fieldCount(); ++i) {
        const platform::db::Field& f = m_storage.field(i);
        if (f.isCalculated()) continue;
        m_mapping->append();
        m_mapping->fieldByName(QStringLiteral("DestinationField")).setAsString(f.name().toUpper());
        m_mapping->fieldByName(QStringLiteral("Req")).setAsInteger(f.isRequired() ? 1 : 0);
        m_mapping->post();
    }
    m_mapping->first();
}

void DesktopTableImport::openSource(const QString& path, const QString& codepage)
{
    QString error;
    // Read into a local first: when reading fails, the earlier source and its file name stay in
    // place.
    std::optional<DesktopTable> t = readDesktopTable(path, codepage, &error);
    if (!t) throw platform::UserError(error);
    m_source = std::move(t);
    m_file = path;
}

QString DesktopTableImport::deleteTable() const
{
    if (!m_storage.updateTable().isEmpty()) return m_storage.updateTable();
    // A query without an update table: the one table of its FROM line.
    static const QRegularExpression single(QStringLiteral("^\\s*FROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "from cikk" gives "cikk", while "FROM cikk c" does not match and gives an empty name, which
    // deleteAll() refuses. Needs the line that prepare() stored.
    const auto m = single.match(m_fromLine);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString DesktopTableImport::noDeleteRightMessage() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

// Failures up to the commit, the missing table name and the missing right included, end as false
// with their text in `error`. The reopening after the commit stands outside the try, so an
// exception there reaches the caller.
bool DesktopTableImport::deleteAll(QString* error)
{
    const QString table = deleteTable();
    try {
        if (table.isEmpty()) throw platform::UserError(multiTableMessage());
        platform::db::Transaction tx(m_conn);
        // The master's delete right, as the database holds it now.
        if (!m_mayDelete || !m_mayDelete()) throw platform::UserError(noDeleteRightMessage());
        // The name is quoted by the server, never spliced as written.
        const auto r = m_conn.exec(QStringLiteral("SELECT format('%I', $1::text)"), {table});
        m_conn.exec(QStringLiteral("DELETE FROM ") + r.asString(0, 0));
        tx.commit();
    } catch (const std::exception& e) {
        if (error) *error = errorText(e);
        if (m_storage.isActive()) m_storage.refresh();
        return false;
    }
    m_storage.close();
    m_storage.open();
    return true;
}

DesktopTableImport::Result DesktopTableImport::load(const Progress& progress)
{
    Result res;
    if (!m_source) return res;
    // A mapping row still being edited is posted first, so its last change takes part in the load.
    if (m_mapping->state() != platform::db::DatasetState::Browse) m_mapping->post();
    if (!m_storage.isActive()) m_storage.open();

    // The mapping rows with a source: destination, source index (-1: a
    // constant, its text written), required.
    struct Map {
        QString destination;
        int source;
        QString constant;
        bool required;
    };
    std::vector<Map> maps;
    for (m_mapping->first(); !m_mapping->eof(); m_mapping->next()) {
        const QString src = m_mapping->fieldByName(QStringLiteral("SourceField")).asString();
        // A target field without a source is never set here; it keeps what the query's insert
        // gives it.
        if (src.isEmpty()) continue;
        maps.push_back({m_mapping->fieldByName(QStringLiteral("DestinationField")).asString(),
                        m_source->fieldIndex(src), src,
                        m_mapping->fieldByName(QStringLiteral("Req")).asInteger() == 1});
    }
    m_mapping->first();

    const int total = m_source->rowCount();
    for (int r = 0; r < total; ++r) {
        if (progress && !progress(r + 1, total)) {
            res.stopped = true;
            break;
        }
        const QVariantList& row = m_source->rows[size_t(r)];
        try {
            platform::db::Transaction tx(m_conn);
            // An edit left open in the caller's query is dropped before the new row begins.
            if (m_storage.state() != platform::db::DatasetState::Browse) m_storage.cancel();
            m_storage.insert();
            for (const Map& m : maps) {
                platform::db::Field* f = m_storage.findField(m.destination);
                // The mapping holds names in capitals, so the lower-case form is tried as well; a
                // name found in neither form is skipped.
                if (!f) f = m_storage.findField(m.destination.toLower());
                if (!f) continue;
                if (m.source < 0) {
                    f->setAsString(m.constant);
                    continue;
                }
                // value() gives a null for an index past the row's end, so a short row counts as
                // empty there. A number 0 is not empty, nor is a text of blanks.
                const QVariant& v = row.value(m.source);
                const bool empty = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
                // An empty value for a required field becomes "-", but an empty KOD is passed on
                // as null.
                if (empty && m.required && m.destination.compare(QLatin1String("KOD"), Qt::CaseInsensitive) != 0)
                    f->setAsString(QStringLiteral("-"));
                else
                    f->setValue(empty ? QVariant() : v);
            }
            m_storage.post();
            tx.commit();
            ++res.written;
        } catch (const platform::db::SilentAbort&) {
            // The transaction has already ended when a handler runs, and the half-filled record is
            // cancelled after it. Earlier rows stay committed: if the third row is refused,
            // written is 2 and failedRow is 3.
            if (m_storage.state() != platform::db::DatasetState::Browse) m_storage.cancel();
            res.failedRow = r + 1;
            res.error = QStringLiteral("a sort a program elutasította.");
            break;
        } catch (const std::exception& e) {
            if (m_storage.state() != platform::db::DatasetState::Browse) m_storage.cancel();
            res.failedRow = r + 1;
            res.error = errorText(e);
            break;
        }
    }
    if (m_storage.state() != platform::db::DatasetState::Browse) m_storage.cancel();
    m_storage.close();
    m_storage.open();
    return res;
}

} // namespace importexport
