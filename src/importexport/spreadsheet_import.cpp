/*
 * Loads sheet rows into a dataset in two steps: chooseFile reads the headers and records which
 * column carries which field, then load opens the file again and walks the rows. The mode and the
 * row's kod cell decide between insert, update, refusal and skip. For an insert or update,
 * writeCell converts the cells to their fields' types and KotelezoMezokRendben decides whether the
 * row is posted or cancelled. Both steps share the field list, so it has to be settled before
 * chooseFile. Row numbers in messages and results count from 0 at the header, so 1 is the first
 * data row.
 */
#include "importexport/spreadsheet_import.h"

#include "data/import_running.h"
#include "importexport/error_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace importexport {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;

QString ImportField::columnText() const
{
    if (sheetColumn <= 0) return {};
    // Column 3 gives "3 (C)", as 64 + 3 is the character code of C.
    return QStringLiteral("%1 (%2)").arg(sheetColumn).arg(QChar(64 + sheetColumn));
}

QStringList SpreadsheetImport::modeTexts()
{
    // The position in this list is the mode number that load and modeWarning test, so the order
    // must stay in step with them.
    return {QStringLiteral("ÚJ tételek felvétele (csak KÓD adat nélküli sorok)"),
            QStringLiteral("KOD mező értékével azonosított sorok MÓDOSÍTÁSA"),
            QStringLiteral("ÚJ tétel és MÓDOSÍTÁS egyszerre"), QStringLiteral("ÚJ TÉTEL FELVITELE KÓD mezővel.")};
}

QString SpreadsheetImport::refusedLine(int row)
{
    return QStringLiteral("sor: %1 - Új tétel betöltésnél nem lehet a KOD mezőt megadni").arg(row);
}

SpreadsheetImport::SpreadsheetImport(Dataset& dataset, platform::db::Connection* conn) : m_ds(dataset), m_conn(conn)
{
    // Only a Query has SQL text and an update table to ask for. With another dataset m_limited
    // stays false and the table name stays empty until setUpdateTable gives one.
    if (auto* q = qobject_cast<platform::db::Query*>(&m_ds)) {
        m_limited = q->sql().text().contains(QStringLiteral("LIMIT"));
        m_updateTable = q->updateTable();
    }
    setNeverImported({});
}

void SpreadsheetImport::setNeverImported(const QStringList& fieldNames)
{
    // The list is rebuilt from nothing, which loses the load ticks and the column matches. Call
    // this before chooseFile and before the ticks are set.
    m_fields.clear();
    for (int i = 0; i < m_ds.fieldCount(); ++i) {
        const Field& f = m_ds.field(i);
        ImportField g;
        g.name = f.name();
        g.never = fieldNames.contains(f.name(), Qt::CaseInsensitive);
        g.isKod = f.name().compare(QLatin1String("kod"), Qt::CaseInsensitive) == 0;
        g.loadable = !g.never && !g.isKod && !f.isCalculated();
        g.required = !g.never && f.isRequired();
        m_fields.push_back(g);
    }
}

QString SpreadsheetImport::modeWarning(int mode) const
{
    // Modes 1 and 2 look their row up in the dataset itself, so a row cut off by the limit would
    // count as not existing and be refused. The text is only returned; load does not test
    // m_limited.
    if (m_limited && (mode == 1 || mode == 2))
        return QStringLiteral("Azonosított adatok felülírásához a teljes adattáblába kell belelátnia a programnak!\r"
                              "(limit kikapcsolása szükséges)");
    return {};
}

QString SpreadsheetImport::fieldNamesText() const
{
    // One tab here and one before each name: fields kod and nev give TAB, TAB, kod, TAB, nev.
    QString out = QStringLiteral("\t");
    for (const ImportField& f : m_fields) out += u'\t' + f.name;
    return out;
}

namespace {

// The pointer leads into the vector, so it is good only until setNeverImported rebuilds the list.
ImportField* fieldNamed(std::vector<ImportField>& fields, const QString& name)
{
    for (ImportField& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QDate parseShownDate(const QString& text)
{
    const QString t = text.trimmed();
    // The first pattern that yields a real date wins. "2024.3.5." fails the two-digit patterns and
    // matches the third; "2024.02.30" has the right shape but is no valid date, so the result is
    // an invalid QDate.
    for (const QString fmt : {QStringLiteral("yyyy.MM.dd."), QStringLiteral("yyyy.MM.dd"), QStringLiteral("yyyy.M.d."),
                              QStringLiteral("yyyy.M.d"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, fmt);
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

void SpreadsheetImport::chooseFile(const QString& path)
{
    // Earlier matches are cleared first, or a field absent from the new file would keep its old
    // column.
    for (ImportField& f : m_fields) f.sheetColumn = 0;
    m_kodColumn = 0;
    m_file = path;
    m_calc.Connect();
    m_calc.OpenDocument(path, true);
    for (int c = 0;; ++c) {
        const QString header = m_calc.GetCellString(c, 0);
        if (header.isEmpty()) break;
        if (ImportField* f = fieldNamed(m_fields, header)) {
            // Stored from 1 so that 0 can mean no column; reading a cell takes the 1 off again. If
            // a header occurs twice, the later column is the one recorded.
            f->sheetColumn = c + 1;
            if (f->isKod) m_kodColumn = c + 1;
        }
    }
    m_calc.CloseDocument();
    m_calc.Disconnect();
}

bool SpreadsheetImport::KotelezoMezokRendben(QStringList& missing) const
{
    missing.clear();
    for (const ImportField& g : m_fields) {
        if (g.never || g.isKod) continue;
        const Field* f = m_ds.findField(g.name);
        if (!f || !f->isRequired()) continue;
        // This tests the dataset's current row, not the sheet, so a value the row already held
        // counts as filled. For a string field an empty text is missing too; for other types only
        // null is.
        if (f->isNull() || (f->type() == FieldType::String && f->asString().isEmpty())) missing << g.name;
    }
    return missing.isEmpty();
}

void SpreadsheetImport::writeCell(Field& f, const platform::cells::Cell& cell, int row)
{
    // Both parts must be empty: a cell that shows nothing but holds a value still counts as
    // filled.
    const bool empty = cell.shown.isEmpty() && cell.value.isEmpty();
    switch (f.type()) {
    case FieldType::Date:
    case FieldType::DateTime: {
        // An empty cell leaves a date as it is.
        if (empty) return;
        // The cell's own date comes first; the shown text is parsed only when there is none.
        QDate d = cell.date();
        if (!d.isValid()) d = parseShownDate(cell.shown);
        if (!d.isValid())
            throw platform::UserError(QStringLiteral("Hibás dátum a(z) %1. sor %2 mezőjében: \"%3\"")
                                          .arg(row)
                                          .arg(f.name(), cell.shown));
        if (f.type() == FieldType::Date) f.setAsDate(d);
        else f.setAsDateTime(QDateTime(d, QTime(0, 0)));
        return;
    }
    case FieldType::Integer:
    case FieldType::Decimal:
    case FieldType::Float: {
        if (empty) {
            f.setNull();
            return;
        }
        // A number cell by its value, whatever it shows ("1 234,50 Ft").
        std::optional<platform::Decimal> v = cell.number();
        if (!v) v = platform::Decimal::parseHungarian(cell.shown);
        if (!v)
            throw platform::UserError(QStringLiteral("Hibás szám a(z) %1. sor %2 mezőjében: \"%3\"")
                                          .arg(row)
                                          .arg(f.name(), cell.shown));
        if (f.type() == FieldType::Integer) {
            // The conversion goes through the decimal's text, so 12.5 is refused with a message
            // instead of being rounded.
            const QString t = v->toString();
            bool ok = false;
            const qlonglong n = t.toLongLong(&ok);
            if (!ok)
                throw platform::UserError(QStringLiteral("Egész számot vár a(z) %1. sor %2 mezője: \"%3\"")
                                              .arg(row)
                                              .arg(f.name(), cell.shown));
            f.setAsInteger(n);
        } else {
            f.setAsDecimal(*v);
        }
        return;
    }
    case FieldType::Bool: {
        if (empty) {
            f.setNull();
            return;
        }
        // A Bool cell is judged by its value, another kind by what it shows. Text outside the list
        // below gives false, not an error: "nem" is stored as false.
        const QString t = (cell.kind == platform::cells::CellKind::Bool ? cell.value : cell.shown).trimmed().toLower();
        f.setAsBool(t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("igaz")
                    || t == QLatin1String("i") || t == QLatin1String("x"));
        return;
    }
    default:
        // Text fields take what the cell shows, untrimmed, so a number lands with its display
        // format.
        if (empty) f.setNull();
        else f.setAsString(cell.shown);
    }
}

void SpreadsheetImport::moveKeySequence()
{
    if (!m_conn || m_updateTable.isEmpty()) return;
    // The table's name is quoted by the server; the sequence is set past the
    // highest key, so that the next insert by the sequence does not collide.
    const auto r = m_conn->exec(QStringLiteral("SELECT pg_get_serial_sequence($1, 'kod'), format('%I', $1::text)"),
                                {m_updateTable});
    // A null name means that kod has no sequence of its own, so there is nothing to move.
    if (r.rowCount() == 0 || r.isNull(0, 0)) return;
    const QString seq = r.asString(0, 0);
    const QString table = r.asString(0, 1);
    // The false makes the next nextval return the set number itself. With a highest kod of 120 the
    // sequence is set to 121 and the next key is 121; an empty table gives 0 + 1 = 1.
    m_conn->exec(QStringLiteral("SELECT setval($1, COALESCE((SELECT max(kod) FROM ") + table
                     + QStringLiteral("), 0) + 1, false)"),
                 {seq});
}

SpreadsheetImport::Result SpreadsheetImport::load(const Log& log, const Progress& progress)
{
    const auto say = [&](const QString& line) {
        if (log) log(line);
    };
    Result res;
    m_calc.Connect();
    m_calc.OpenDocument(m_file, true);
    // The destructor closes the document on every way out from here, including an exception that
    // leaves load.
    struct Close {
        TOpenOfficeCalc& c;
        ~Close()
        {
            c.CloseDocument();
            c.Disconnect();
        }
    } close{m_calc};
    const importing::Scope importing;

    say(QStringLiteral("Betöltés"));
    say(QString());
    say(QStringLiteral("Fájl: ") + m_file);
    say(QStringLiteral("Mód: ") + modeTexts().value(m_mode));

    // Only a maximum for the progress display, counted down column A; it does not end the load.
    // With data in rows 1 to 3 the count stops at 4, and the last row reports n + 1 = 4 of 4.
    int maximum = 2;
    while (!m_calc.GetCellString(0, maximum).isEmpty()) ++maximum;
    say(QString());

    // Columns visited: A, then each while the next header is not empty.
    QStringList headers;
    headers << m_calc.GetCellString(0, 0);
    for (int c = 1; !m_calc.GetCellString(c, 0).isEmpty(); ++c) headers << m_calc.GetCellString(c, 0);

    const ImportField* kodField = nullptr;
    for (const ImportField& f : m_fields)
        if (f.isKod) kodField = &f;
    // When the kod column is absent or its field is unticked, kodCell stays empty for each row:
    // modes 0 and 2 then insert them all, and modes 1 and 3 skip them all.
    const bool readKod = m_kodColumn > 0 && kodField && kodField->load;
    const Field* kod = m_ds.findField(QStringLiteral("kod"));

    int insertedWithKod = 0;
    for (int n = 1;; ++n) {
        const QString kodCell = readKod ? m_calc.GetCellString(m_kodColumn - 1, n).trimmed() : QString();
        enum class Action { Insert, Update, Refuse, Skip } action = Action::Skip;
        bool exists = false;
        if (!kodCell.isEmpty() && kod && (m_mode == 1 || m_mode == 2)) {
            QVariant key = kodCell;
            // An integer key must be looked up as a number. Text such as "12a" leaves the key
            // invalid, so locate is not called and the row counts as not existing.
            if (kod->type() == FieldType::Integer) {
                bool ok = false;
                const qlonglong k = kodCell.toLongLong(&ok);
                key = ok ? QVariant(k) : QVariant();
            }
            // locate also makes the found row the current one, which edit() below relies on;
            // nothing may move the dataset in between.
            exists = key.isValid() && m_ds.locate(QStringLiteral("kod"), key);
        }
        switch (m_mode) {
        case 0: action = kodCell.isEmpty() ? Action::Insert : Action::Refuse; break;
        case 1: action = kodCell.isEmpty() ? Action::Skip : (exists ? Action::Update : Action::Refuse); break;
        case 2: action = kodCell.isEmpty() ? Action::Insert : (exists ? Action::Update : Action::Refuse); break;
        default: action = kodCell.isEmpty() ? Action::Skip : Action::Insert; break;
        }
        if (action == Action::Refuse) {
            say(refusedLine(n));
            ++res.refused;
        } else if (action != Action::Skip) {
            try {
                if (action == Action::Insert) m_ds.insert();
                else m_ds.edit();
                for (int c = 0; c < headers.size(); ++c) {
                    const QString& header = headers.at(c);
                    ImportField* g = header.isEmpty() ? nullptr : fieldNamed(m_fields, header);
                    // An unticked column is passed over without a log line, while a header that
                    // matches no field, or a never field, is logged below but not written.
                    if (g && !g->load) continue;
                    // The kod column is written only in mode 3; in the other modes it serves to
                    // identify the row.
                    if (c + 1 == m_kodColumn && m_mode != 3) continue;
                    if (header.isEmpty()) continue;
                    const platform::cells::Cell& cell = m_calc.GetCell(c, n);
                    // The two texts go in with one arg call, so a "%3" inside a header is not
                    // taken for a placeholder.
                    say(QStringLiteral("sor: %1 - mező: %2 - cella adat:%3").arg(n).arg(header, cell.shown));
                    if (!g || g->never) continue;
                    if (Field* f = m_ds.findField(g->name)) writeCell(*f, cell, n);
                }
                QStringList missing;
                // Tested after the cells are written and before post(). A row with gaps is
                // cancelled and counted, and the load goes on with the next one.
                if (KotelezoMezokRendben(missing)) {
                    m_ds.post();
                    if (action == Action::Insert) {
                        ++res.inserted;
                        if (m_mode == 3) ++insertedWithKod;
                    } else {
                        ++res.updated;
                    }
                } else {
                    say(QStringLiteral("sor: %1 KÖTELEZŐ MEZŐ HIÁNYA MIATTI VISSZAVONÁS! \r(%2)")
                            .arg(n)
                            .arg(missing.join(u'\n')));
                    m_ds.cancel();
                    ++res.cancelled;
                }
            } catch (const platform::db::SilentAbort&) {
                // An abort of this kind records the row but leaves res.error empty, so callers
                // should test errorRow to see that the load broke off.
                m_ds.cancel();
                res.errorRow = n;
                say(QStringLiteral("sor: %1 - a betöltés megszakadt.").arg(n));
                break;
            } catch (const std::exception& e) {
                // The half-written row is dropped before the loop ends, so the dataset is not left
                // in insert or edit state.
                m_ds.cancel();
                res.errorRow = n;
                res.error = errorText(e);
                say(QStringLiteral("sor: %1 - HIBA: %2").arg(n).arg(res.error));
                break;
            }
        }
        // Skipped and refused rows report progress too; a row that failed has already left the
        // loop.
        if (progress && !progress(n + 1, maximum)) {
            res.stopped = true;
            break;
        }
        bool rowEmpty = true;
        // The load ends when the next row is empty in columns A to D. A gap in column A alone does
        // not stop it, but a row filled only from E onwards does.
        for (int c = 0; c < 4 && rowEmpty; ++c) rowEmpty = m_calc.GetCellString(c, n + 1).isEmpty();
        if (rowEmpty) break;
    }
    // Runs after a stop or a row error as well, because the rows posted before it keep their keys
    // and the sequence must pass them.
    if (insertedWithKod > 0) moveKeySequence();
    return res;
}

bool SpreadsheetImport::deleteAll(const Progress& progress)
{
    const int total = m_ds.recordCount();
    m_ds.first();
    while (!m_ds.isEmpty()) {
        m_ds.deleteRecord();
        // The first argument is the number of rows left, not a row number, so it falls as the
        // deletion advances: with 3 rows it goes 2, 1, 0.
        if (progress && !progress(m_ds.recordCount(), total)) return false;
    }
    return true;
}

} // namespace importexport
