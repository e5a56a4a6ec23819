/*
 * Reads the first sheet of a spreadsheet or DBF file into a grid of cells, and writes such a grid
 * as an OpenDocument spreadsheet. ReadFirstSheet chooses the path by the leading bytes and the
 * suffix: ODS is parsed here, DBF goes through readDbf, and the rest is converted to ODS by an
 * office program, with freexl in a child process as the fallback for old .xls files. A cell
 * carries its kind, an exact value and the shown text; the writer picks number styles by comparing
 * the last two. Readers report failure as an empty optional, and partial sheets are not handed
 * out.
 */
#include "platform/cells/cell_reader.h"

#include <cmath>
#include <map>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <freexl.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. Both lead to
// LUMARO_ASAN, by which readXls chooses between a death callback and a memory limit for its child.
#define LUMARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMARO_ASAN 1
#endif
#endif
#ifdef LUMARO_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/cells/dbf_table.h"
#include "platform/core/owner_only_file.h"
#include "platform/zip/zip_archive.h"

namespace platform::cells {

// ---------------------------------------------------------------- cells and sheets

std::optional<platform::Decimal> Cell::number() const
{
    // The exact value is parsed, not the shown text, so a cell shown as 1 234,50 gives the number
    // held as 1234.5. A cell of another kind gives nothing, even when its text looks like a
    // number.
    if (kind != CellKind::Number) return std::nullopt;
    return platform::Decimal::parse(value);
}

// The value may carry a time after the date, as in 2024-03-05T10:20:30, so only the first ten
// characters are parsed. Other kinds give an invalid QDate.
QDate Cell::date() const
{
    if (kind != CellKind::Date) return {};
    return QDate::fromString(value.left(10), Qt::ISODate);
}

// An empty string makes an Empty cell, not a Text cell without text, so a blank text field has the
// same kind as a cell that was never filled.
Cell Cell::text(const QString& t)
{
    Cell c;
    c.kind = t.isEmpty() ? CellKind::Empty : CellKind::Text;
    c.value = t;
    c.shown = t;
    return c;
}

// The texts are stored as given and not checked against each other. The exact one needs a decimal
// point for Cell::number; the shown one may have a comma and grouping.
Cell Cell::numberCell(const QString& exact, const QString& shownText)
{
    Cell c;
    c.kind = CellKind::Number;
    c.value = exact;
    c.shown = shownText;
    return c;
}

Cell Cell::dateCell(const QDate& d, const QString& shownText)
{
    Cell c;
    c.kind = CellKind::Date;
    c.value = d.toString(Qt::ISODate);
    c.shown = shownText;
    return c;
}

QString Sheet::cell(int row, int column) const
{
    return at(row, column).shown;
}

// Rows may differ in length, so the column is checked against its own row. A position outside the
// data gives one shared empty cell; a reference to a real cell holds only until the sheet's
// vectors change.
const Cell& Sheet::at(int row, int column) const
{
    static const Cell empty;
    if (row < 0 || row >= rowCount() || column < 0) return empty;
    const auto& r = cells[size_t(row)];
    if (column >= int(r.size())) return empty;
    return r[size_t(column)];
}

// Grows the sheet to reach the position: set(4, 2) on an empty sheet makes five rows, the last
// with three cells and the others with none. There is no upper limit here, so positions taken from
// a file are bounded before the call, as in xlsSheetFrom.
void Sheet::set(int row, int column, Cell c)
{
    if (row < 0 || column < 0) return;
    if (row >= rowCount()) cells.resize(size_t(row) + 1);
    auto& r = cells[size_t(row)];
    if (column >= int(r.size())) r.resize(size_t(column) + 1);
    r[size_t(column)] = std::move(c);
}

// The widest row decides, and it is searched for on each call, so a loop does better to keep the
// result.
int Sheet::columnCount() const
{
    int n = 0;
    for (const auto& r : cells) n = std::max(n, int(r.size()));
    return n;
}

QString unreadableMessage(const QString& path)
{
    return QStringLiteral("A fájl nem olvasható táblázatként: ") + QFileInfo(path).fileName();
}

QString missingOfficeMessage()
{
    return QStringLiteral("Hiba: Hiányzó OpenOffice/LibreOffice !\r\rA hibátlan működés érdekében telepítse az "
                          "LibreOffice vagy az OpenOffice valamelyikét!");
}

namespace {

// The reader matches elements by these namespace names and not by prefix, so a document may bind
// other prefixes than the ones the writer declares.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kNumberNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kFoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QByteArray kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

// The longest run of empty rows or columns kept inside the used area; a
// sheet repeats its last empty row up to the end of the sheet, and those
// are not the data's.
constexpr int kMaxRepeat = 1 << 20;
// The widest row a sheet has (the format's 16384 columns).
constexpr int kMaxColumns = 1 << 14;
// The most cells a sheet may hold (repeated rows of repeated cells could
// otherwise ask for more memory than any machine has), and the deepest
// nesting of row groups.
constexpr qint64 kMaxCells = qint64(2) << 20;
// readTable calls itself once for each group level, so this also bounds the stack it uses.
constexpr int kMaxRowGroupDepth = 100;

// A null pointer means that the caller does not want the message.
void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// ---------------------------------------------------------------- reading ODS

// The text of one text:p, with its spaces, tabs and line breaks.
QString readParagraph(QXmlStreamReader& x)
{
    // The reader stands on the paragraph's start tag and is left on its end tag, as readCell's
    // loop over sibling elements needs. Text inside nested elements counts too: for a span holding
    // b after a plain a, depth goes 1, 2, 1, 0 and the result is ab.
    QString out;
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isCharacters()) {
            out += x.text();
        } else if (x.isStartElement()) {
            ++depth;
            if (x.namespaceUri() == kTextNs) {
                const auto n = x.name();
                if (n == QLatin1String("s")) {
                    const QStringView c = x.attributes().value(kTextNs, QStringLiteral("c"));
                    // Without a count the element stands for one space. The count comes from the
                    // file, so it is held between 1 and 1000; a text that is no number converts to
                    // 0 and gives one space.
                    const int count = c.isEmpty() ? 1 : c.toInt();
                    out += QString(qBound(1, count, 1000), u' ');
                } else if (n == QLatin1String("tab")) {
                    out += u'\t';
                } else if (n == QLatin1String("line-break")) {
                    out += u'\n';
                }
            }
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    return out;
}

// Takes the kind and the exact value from the attributes and the shown text from the paragraphs.
// The attributes are copied first, because reading the paragraphs moves the reader on. On return
// the reader is on the cell's end tag.
Cell readCell(QXmlStreamReader& x)
{
    Cell c;
    const QXmlStreamAttributes a = x.attributes();
    const QStringView type = a.value(kOfficeNs, QStringLiteral("value-type"));
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        c.kind = CellKind::Number;
        c.value = a.value(kOfficeNs, QStringLiteral("value")).toString();
    } else if (type == QLatin1String("date")) {
        c.kind = CellKind::Date;
        c.value = a.value(kOfficeNs, QStringLiteral("date-value")).toString();
    } else if (type == QLatin1String("time")) {
        c.kind = CellKind::Time;
        // PT10H05M00S → 10:05:00
        const QString t = a.value(kOfficeNs, QStringLiteral("time-value")).toString();
        // The pattern is open at its end, so a fraction of a second is dropped: PT1H2M3.5S becomes
        // 01:02:03. A duration of another form is kept as it stands.
        static const QRegularExpression re(QStringLiteral("^PT(\\d+)H(\\d+)M(\\d+)"));
        const auto m = re.match(t);
        c.value = m.hasMatch() ? QStringLiteral("%1:%2:%3")
                                     .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'))
                                     .arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                                     .arg(m.captured(3).toInt(), 2, 10, QLatin1Char('0'))
                               : t;
    } else if (type == QLatin1String("boolean")) {
        c.kind = CellKind::Bool;
        c.value = a.value(kOfficeNs, QStringLiteral("boolean-value")).toString();
    } else if (type == QLatin1String("string")) {
        c.kind = CellKind::Text;
        c.value = a.value(kOfficeNs, QStringLiteral("string-value")).toString();
    }
    QStringList paragraphs;
    while (x.readNextStartElement()) {
        // Only the cell's own paragraphs count. Other children, such as a note attached to the
        // cell, are skipped whole, so their text does not get into the shown text.
        if (x.namespaceUri() == kTextNs && x.name() == QLatin1String("p")) paragraphs << readParagraph(x);
        else x.skipCurrentElement();
    }
    c.shown = paragraphs.join(u'\n');
    // The string-value attribute is optional; without it the paragraphs are the value.
    if (c.kind == CellKind::Text && c.value.isEmpty()) c.value = c.shown;
    // A cell with text but without a value type that is known here is kept as text instead of
    // being lost as empty.
    if (c.kind == CellKind::Empty && !c.shown.isEmpty()) {
        c.kind = CellKind::Text;
        c.value = c.shown;
    }
    return c;
}

void readRow(QXmlStreamReader& x, std::vector<Cell>& row)
{
    // Empty cells wait until a filled one follows; never more than a row holds.
    qint64 pendingEmpty = 0;
    // Appends the cells of one row. Empty cells at the end are only counted and never stored, so a
    // row without content comes back empty, which readTable uses to recognize it.
    while (x.readNextStartElement()) {
        const auto n = x.name();
        // A cell hidden under a merged one still takes up its column; skipping it would shift the
        // cells to its right.
        if (x.namespaceUri() != kTableNs || (n != QLatin1String("table-cell") && n != QLatin1String("covered-table-cell"))) {
            x.skipCurrentElement();
            continue;
        }
        const QStringView rep = x.attributes().value(kTableNs, QStringLiteral("number-columns-repeated"));
        // A missing, malformed or negative count means one cell; a huge one is cut before it is
        // added up.
        const int repeat = rep.isEmpty() ? 1 : qBound(1, rep.toInt(), kMaxRepeat);
        const Cell c = readCell(x);
        if (c.isEmpty()) {
            pendingEmpty = std::min<qint64>(pendingEmpty + repeat, kMaxColumns);
            continue;
        }
        if (pendingEmpty > 0) {
            // The gap is filled only now that a filled cell follows. Two empty cells and then x
            // repeated three times give a row of five, with x in columns 2 to 4.
            row.resize(std::min(row.size() + size_t(pendingEmpty), size_t(kMaxColumns)));
            pendingEmpty = 0;
        }
        // A repeated filled cell is as many copies (the used area bounds it).
        for (int i = 0; i < repeat && row.size() < size_t(kMaxColumns); ++i) row.push_back(c);
    }
}

// False when the sheet is more than the reader takes.
bool readTable(QXmlStreamReader& x, Sheet& sheet)
{
    // Empty rows wait until a filled one follows; never more than a sheet holds.
    qint64 pendingEmpty = 0;
    qint64 cellCount = 0;
    bool tooBig = false;
    // The lambda gets itself as a parameter because row groups can hold further groups. All levels
    // share pendingEmpty, cellCount and tooBig, so rows from nested groups land in the sheet in
    // document order and count against one limit.
    const auto rows = [&](auto& self, int depth) -> void {
        while (!tooBig && x.readNextStartElement()) {
            const auto n = x.name();
            if (x.namespaceUri() == kTableNs
                && (n == QLatin1String("table-row-group") || n == QLatin1String("table-header-rows")
                    || n == QLatin1String("table-rows"))) {
                // The flag ends the loops of the outer levels as well, since each one tests it
                // before it reads on.
                if (depth >= kMaxRowGroupDepth) {
                    tooBig = true;
                    return;
                }
                self(self, depth + 1);
                continue;
            }
            if (x.namespaceUri() != kTableNs || n != QLatin1String("table-row")) {
                x.skipCurrentElement();
                continue;
            }
            const QStringView rep = x.attributes().value(kTableNs, QStringLiteral("number-rows-repeated"));
            const int repeat = rep.isEmpty() ? 1 : qBound(1, rep.toInt(), kMaxRepeat);
            std::vector<Cell> row;
            readRow(x, row);
            if (row.empty()) {
                // Empty rows at the end of the table stay in this counter and are never added to
                // the sheet.
                pendingEmpty = std::min<qint64>(pendingEmpty + repeat, kMaxRepeat);
                continue;
            }
            if (pendingEmpty > 0) {
                sheet.cells.resize(std::min(sheet.cells.size() + size_t(pendingEmpty), size_t(kMaxRepeat)));
                pendingEmpty = 0;
            }
            for (int i = 0; i < repeat && sheet.cells.size() < size_t(kMaxRepeat); ++i) {
                // The count is raised before each copy is stored, so the limit holds within a
                // repeated row too. With rows of the full 16384 columns, 128 rows reach the
                // 2097152 cells exactly and the next one is refused.
                cellCount += qint64(row.size());
                if (cellCount > kMaxCells) {
                    tooBig = true;
                    return;
                }
                sheet.cells.push_back(row);
            }
        }
    };
    rows(rows, 0);
    return !tooBig;
}

} // namespace

// Only the first table in document order is read; the function returns as soon as it is done, so
// later sheets cost nothing.
std::optional<Sheet> readOdsContentXml(const QByteArray& xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.namespaceUri() == kTableNs && x.name() == QLatin1String("table")) {
            Sheet s;
            // Broken XML ends the row loops just as the end of the table does, so the error state
            // must be asked for, or a cut-off document would pass as a shorter sheet.
            if (!readTable(x, s) || x.hasError()) return std::nullopt;
            return s;
        }
    }
    if (x.hasError()) return std::nullopt;
    // Well-formed XML without a table is an empty sheet, not a failure.
    return Sheet{};
}

namespace {

// The mimetype of an OpenDocument package in `bytes`; empty for anything else.
QByteArray odfMime(QIODevice& dev)
{
    const std::optional<QByteArray> m = platform::zip::readEntry(dev, QStringLiteral("mimetype"));
    return m ? m->trimmed() : QByteArray();
}

// ---------------------------------------------------------------- other formats

// A number as a sheet without a format shows it: decimal comma, no grouping.
QString plainNumberText(const QString& exact)
{
    // The text 1234.5 becomes 1234,5. The odsContentXml writer sees the comma form as differing
    // from the value and gives the cell a style with one decimal.
    QString s = exact;
    s.replace(u'.', u',');
    return s;
}

QString exactNumber(double v)
{
    // Whole numbers below 1e15 are printed as integers, and the limit also keeps the cast within
    // 64 bits. Others get 15 significant digits, which drops binary noise: 0.30000000000000004
    // becomes 0.3.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qlonglong(v));
    return QString::number(v, 'g', 15);
}

// ---- .xls by freexl, in a child process
//
// freexl trusts the lengths inside the file (a crafted string length
// overflows a buffer of its own), so an .xls from outside never reaches it
// inside the program: a child process reads it and hands the cells over a
// pipe. The child's crash, its running out of time or of memory is a
// refused file, never the program's end.

// BIFF's largest sheet: 65536 rows of 256 columns.
constexpr quint32 kXlsMaxRows = 65536;
constexpr quint32 kXlsMaxColumns = 256;
// This is processor time, not elapsed time. The kernel ends a child that uses it up with a signal,
// which readXls sees as a refused file.
constexpr int kXlsChildCpuSeconds = 120;
// One GiB is the most the parent collects from the pipe before it ends the child.
constexpr qint64 kXlsMaxTransfer = qint64(1) << 30;

// The low byte goes first whatever the machine's own order is: 258 is written as 2, 1, 0, 0.
// xlsSheetFrom puts the bytes together in the same order.
void putU32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

void putText(QByteArray& out, const QString& t)
{
    const QByteArray u = t.toUtf8();
    // The length is counted in UTF-8 bytes, not characters: a single á is announced as 2.
    putU32(out, quint32(u.size()));
    out.append(u);
}

// The child's work: the first sheet's cells as (row, column, kind, value,
// shown) records; false when freexl refuses the file.
bool xlsCells(const QByteArray& local, QByteArray& out)
{
    const void* handle = nullptr;
    if (freexl_open(local.constData(), &handle) != FREEXL_OK) return false;
    unsigned int sheets = 0;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    // A workbook without sheets and dimensions beyond the format's own limits are refused before
    // any cell is asked for. Zero rows are accepted and end as an empty sheet.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK
        || rowCount > kXlsMaxRows || columnCount > kXlsMaxColumns)
        return false;
    for (unsigned int r = 0; r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) return false;
            Cell cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell = Cell::numberCell(QString::number(v.value.int_value), QString::number(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE: {
                // The exact text keeps the decimal point for parsing, and the shown one gets the
                // comma.
                const QString exact = exactNumber(v.value.double_value);
                cell = Cell::numberCell(exact, plainNumberText(exact));
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
                const QString t = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
                // Text that does not parse as a date is kept as plain text, so the content is not
                // lost.
                if (d.isValid()) {
                    cell = Cell::dateCell(d, d.toString(QStringLiteral("yyyy.MM.dd.")));
                    // The blank between date and time becomes a T: 2024-03-05 10:20:30 turns into
                    // 2024-03-05T10:20:30, the form an ODS date value has. The shown text stays
                    // the date alone.
                    if (v.type == FREEXL_CELL_DATETIME) cell.value = t.left(10) + u'T' + t.mid(11);
                } else {
                    cell = Cell::text(t);
                }
                break;
            }
            case FREEXL_CELL_TIME: {
                cell.kind = CellKind::Time;
                cell.value = cell.shown = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = Cell::text(QString::fromUtf8(v.value.text_value ? v.value.text_value : ""));
                break;
            // Any other type leaves the cell empty, and it is dropped below.
            default: break;
            }
            // Empty cells are not sent. Each record names its row and column, so the parent's
            // Sheet::set fills the gaps again.
            if (cell.isEmpty()) continue;
            putU32(out, r);
            putU32(out, c);
            out.append(char(cell.kind));
            putText(out, cell.value);
            putText(out, cell.shown);
        }
    }
    freexl_close(handle);
    return true;
}

// The child's records back into a sheet, every length checked against the
// bytes there are; nothing when they do not add up.
std::optional<Sheet> xlsSheetFrom(const QByteArray& in)
{
    Sheet sheet;
    qsizetype at = 0;
    const auto u32 = [&](quint32& v) {
        // The test subtracts from the size instead of adding to the position, so it cannot
        // overflow. On false nothing has been consumed.
        if (in.size() - at < 4) return false;
        const auto* b = reinterpret_cast<const uchar*>(in.constData() + at);
        v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
        at += 4;
        return true;
    };
    const auto text = [&](QString& t) {
        quint32 n = 0;
        // The announced length is compared in 64 bits, so a value near four thousand million is
        // refused and does not turn negative.
        if (!u32(n) || quint64(in.size() - at) < n) return false;
        t = QString::fromUtf8(in.constData() + at, qsizetype(n));
        at += qsizetype(n);
        return true;
    };
    while (at < in.size()) {
        quint32 r = 0, c = 0;
        // Row and column are bounded before Sheet::set would allocate for them. The last test
        // makes sure that there is a kind byte to read.
        if (!u32(r) || !u32(c) || r >= kXlsMaxRows || c >= kXlsMaxColumns || at >= in.size()) return std::nullopt;
        // The byte is taken as unsigned, so 200 is not read as a negative kind that would pass the
        // check. CellKind::Bool is the highest kind accepted, so a kind numbered above it would
        // need this test changed.
        const int kind = quint8(in.at(at++));
        if (kind > int(CellKind::Bool)) return std::nullopt;
        Cell cell;
        cell.kind = CellKind(kind);
        if (!text(cell.value) || !text(cell.shown)) return std::nullopt;
        sheet.set(int(r), int(c), std::move(cell));
    }
    return sheet;
}

} // namespace

// The child parses the file and sends records; the parent gathers them, waits for the child and
// only then decodes. A sheet is returned only when the child ended normally with code 0 and all
// its records add up.
std::optional<Sheet> readXls(const QString& path, QString* error)
{
    const QByteArray local = QFile::encodeName(path);
    int fds[2];
    // Close-on-exec keeps a program started meanwhile elsewhere in this process from inheriting
    // the write end. It would hold the pipe open, and the reading loop would wait for that program
    // to end.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
#ifdef LUMARO_ASAN
        // A fault the sanitizer finds in freexl ends the child only, as a crash would.
        __sanitizer_set_death_callback(+[] { ::_exit(3); });
#else
        // The address space is held to 4 GiB, so a file that makes freexl ask for more fails in
        // the child alone. The sanitizer build leaves this out, because the sanitizer reserves far
        // more address space than that for itself.
        const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        // Soft and hard limit are the same, so the child cannot raise its limit again.
        const rlimit cpu{kXlsChildCpuSeconds, kXlsChildCpuSeconds};
        ::setrlimit(RLIMIT_CPU, &cpu);
        // All records are gathered before the first byte is written, so a file that freexl refuses
        // halfway sends nothing.
        QByteArray out;
        const bool ok = xlsCells(local, out);
        qsizetype written = 0;
        while (ok && written < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + written, size_t(out.size() - written));
            // A signal can interrupt the write before any byte is taken; that is retried. A short
            // write is normal for a pipe and is continued from the new position.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(2);
            written += n;
        }
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent closes its write end first, or read would never report the end. It also reads
    // before it waits, because a pipe holds little and the child would block in write while the
    // parent waited for it.
    QByteArray in;
    bool tooLarge = false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // The size is checked before the append, so the buffer never passes the limit. The killed
        // child is still waited for below and does not stay behind as a zombie.
        if (in.size() + n > kXlsMaxTransfer) {
            tooLarge = true;
            ::kill(child, SIGKILL);
            break;
        }
        in.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    pid_t ended = -1;
    // The wait is repeated when a signal interrupts it, since the exit status decides whether the
    // records count.
    while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {}
    // A child whose end was not seen (reaped elsewhere) proves nothing: refused.
    std::optional<Sheet> sheet;
    // Records that arrived before a crash or a limit are thrown away: a child ended by a signal
    // fails WIFEXITED, and codes 1, 2 and 3 fail the last test.
    if (!tooLarge && ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) sheet = xlsSheetFrom(in);
    if (!sheet) setError(error, unreadableMessage(path));
    return sheet;
}

namespace {

// The field names become row 0 and the records follow from row 1, so a DBF file looks like a sheet
// with a header line.
std::optional<Sheet> readDbfSheet(const QString& path, QString* error)
{
    const std::optional<DbfTable> t = readDbf(path, {}, error);
    if (!t) return std::nullopt;
    Sheet s;
    for (int i = 0; i < t->names.size(); ++i) s.set(0, i, Cell::text(t->names.at(i)));
    int r = 1;
    for (const QVariantList& row : t->rows) {
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row.at(i);
            // A null field sets nothing, so it reads as an empty cell and not as 0 or HAMIS.
            if (v.isNull()) continue;
            const char type = t->types.at(i);
            if (type == 'N' || type == 'F') s.set(r, i, Cell::numberCell(v.toString(), plainNumberText(v.toString())));
            else if (type == 'D') s.set(r, i, Cell::dateCell(v.toDate(), v.toDate().toString(QStringLiteral("yyyy.MM.dd."))));
            else if (type == 'L') {
                Cell c;
                c.kind = CellKind::Bool;
                c.value = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                c.shown = v.toBool() ? QStringLiteral("IGAZ") : QStringLiteral("HAMIS");
                s.set(r, i, c);
            } else s.set(r, i, Cell::text(v.toString()));
        }
        ++r;
    }
    // Records at the end with only null fields have set no cell. With three records and the last
    // one blank, rowCount is 3 and r is 4, so one empty row is added and each record keeps its
    // row.
    if (s.rowCount() < r) s.cells.resize(size_t(r));
    return s;
}

// Without a setting soffice is looked for in the PATH. An absolute path must be executable as it
// stands, and another name is searched for. An empty result means that no program is available,
// and ReadFirstSheet then tries its fallback.
QString officeProgram(const ReadOptions& options)
{
    if (options.soffice.isEmpty()) return QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QFileInfo f(options.soffice);
    if (f.isAbsolute()) return f.isExecutable() ? options.soffice : QString();
    return QStandardPaths::findExecutable(options.soffice);
}

std::optional<Sheet> convertAndRead(const QString& program, const QString& path, const ReadOptions& options,
                                    QString* error)
{
    const QFileInfo info(path);
    const QString base = options.workFolder.isEmpty() ? QDir::tempPath() : options.workFolder;
    QDir().mkpath(base);
    // Each conversion has its own folder, so equal file names cannot meet. The folder is removed
    // with this object at every return, and the process, being declared later, is destroyed before
    // it.
    QTemporaryDir work(QDir(base).filePath(QStringLiteral("cells-XXXXXX")));
    if (!work.isValid()) {
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    QProcess p;
    p.setProgram(program);
    // The profile inside the work folder makes this an office instance of its own, which neither
    // hands the job to a running one nor uses the user's settings.
    p.setArguments({QStringLiteral("-env:UserInstallation=")
                        + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                    QStringLiteral("ods"), QStringLiteral("--outdir"), outDir, info.absoluteFilePath()});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // A program that was found but does not start is reported as a missing office suite.
    if (!p.waitForStarted()) {
        setError(error, missingOfficeMessage());
        return std::nullopt;
    }
    if (!p.waitForFinished(options.conversionTimeoutMs)) {
        // Only our own conversion process is ended, never the user's suite.
        p.kill();
        p.waitForFinished();
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    // The converted file keeps the name up to the last dot: lista.2024.xls becomes lista.2024.ods.
    // A normal end is not enough, the result must also be there to open.
    QFile converted(QDir(outDir).filePath(info.completeBaseName() + QStringLiteral(".ods")));
    if (p.exitStatus() != QProcess::NormalExit || !converted.open(QIODevice::ReadOnly)) {
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    std::optional<Sheet> s = readOds(converted.readAll());
    if (!s) setError(error, unreadableMessage(path));
    return s;
}

// What the leading bytes, or for DBF the suffix, say about a file. Zip is a package that is not an
// ODS, such as an .xlsx, and Other is content that was not recognized.
enum class Signature { Odf, Zip, Ole2, Dbf, Other };

Signature signatureOf(QFile& f, const QString& suffix)
{
    // Peeking leaves the read position alone. Eight bytes are the length of the longer of the two
    // signatures compared here.
    const QByteArray head = f.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        const QByteArray mime = odfMime(f);
        // Looking up the mimetype entry moved the position; ReadFirstSheet reads the whole file
        // from the start after this.
        f.seek(0);
        return mime == kOdsMime ? Signature::Odf : Signature::Zip;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return Signature::Ole2;
    // DBF is told by its suffix alone, after the byte checks, so a zip or OLE2 file named .dbf is
    // still handled as what it is.
    if (suffix == QLatin1String("dbf")) return Signature::Dbf;
    return Signature::Other;
}

} // namespace

// A package needs its content.xml here; bytes that are no zip archive and a package without that
// entry both give nothing.
std::optional<Sheet> readOds(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    const std::optional<QByteArray> content = platform::zip::readEntry(buf, QStringLiteral("content.xml"));
    if (!content) return std::nullopt;
    return readOdsContentXml(*content);
}

// The content decides before the name does: an ODS package called .xls is parsed directly. The
// order of the steps matters, because the conversion would also accept plain text, and freexl is
// tried only when no office program was found.
std::optional<Sheet> ReadFirstSheet(const QString& path, const ReadOptions& options, QString* error)
{
    const QFileInfo info(path);
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    const QString suffix = info.suffix().toLower();
    const Signature sig = signatureOf(f, suffix);
    if (sig == Signature::Odf) {
        std::optional<Sheet> s = readOds(f.readAll());
        if (!s) setError(error, unreadableMessage(path));
        return s;
    }
    // The readers below open the file again by its path, so this handle is let go first.
    f.close();
    if (sig == Signature::Dbf) return readDbfSheet(path, error);
    // A file named as a spreadsheet that holds none is refused here, rather
    // than read as a text table by the conversion.
    const bool claimsSheet = suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx")
                             || suffix == QLatin1String("ods") || suffix == QLatin1String("odt");
    if (claimsSheet && sig == Signature::Other) {
        setError(error, unreadableMessage(path));
        return std::nullopt;
    }
    const QString program = officeProgram(options);
    if (!program.isEmpty()) return convertAndRead(program, path, options, error);
    // freexl reads only the old binary format, so without an office program an .xlsx or a text
    // table ends in the message about the missing suite. A conversion that fails does not come
    // here; its error has been returned above.
    if (sig == Signature::Ole2) return readXls(path, error);
    setError(error, missingOfficeMessage());
    return std::nullopt;
}

// ---------------------------------------------------------------- writing ODS

namespace {

// Runs of spaces, tabs and line breaks as the format keeps them: a space
// after another (or opening the line) is a <text:s/>, else the format
// would fold it away.
void writeParagraphs(QXmlStreamWriter& w, const QString& text)
{
    // Each line becomes a paragraph, and readCell joins paragraphs with line breaks, so a text of
    // several lines comes back the same.
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        w.writeStartElement(kTextNs, QStringLiteral("p"));
        QString run;
        int extraSpaces = 0;
        // Starting as if after a space makes a leading space an explicit one, since the format
        // drops plain spaces at the start of a paragraph.
        bool afterSpace = true;
        // The pending text is written before the space element, or the two would change places.
        // One element stands for the whole run, with a count when there is more than one.
        const auto flushSpaces = [&] {
            if (extraSpaces == 0) return;
            w.writeCharacters(run);
            run.clear();
            w.writeEmptyElement(kTextNs, QStringLiteral("s"));
            if (extraSpaces > 1) w.writeAttribute(kTextNs, QStringLiteral("c"), QString::number(extraSpaces));
            extraSpaces = 0;
        };
        for (const QChar ch : line) {
            if (ch == u' ') {
                // The first space of a run stays plain and the rest are counted. For a, two spaces
                // and b, the run holds a and one space, extraSpaces is 1, and the b writes the run
                // out with one space element after it.
                if (afterSpace) ++extraSpaces;
                else run += ch;
                afterSpace = true;
                continue;
            }
            flushSpaces();
            afterSpace = false;
            if (ch == u'\t') {
                w.writeCharacters(run);
                run.clear();
                w.writeEmptyElement(kTextNs, QStringLiteral("tab"));
                // A space after a tab counts as a following one and is written as an element.
                afterSpace = true;
            } else if (ch != u'\r') {
                run += ch;
            }
        }
        // Extra spaces at the end of the line have no later character to write them out.
        flushSpaces();
        w.writeCharacters(run);
        w.writeEndElement();
    }
}

// Decimals of a number the way it is shown ("1 234,50" → 2); -1 when the
// shown text is the bare value.
int shownDecimals(const Cell& c)
{
    // The shown text 1 235 for the value 1234.5 has no comma and gives 0 decimals, so the cell
    // looks rounded while its value stays exact.
    if (c.shown.isEmpty() || c.shown == c.value) return -1;
    const qsizetype comma = c.shown.lastIndexOf(u',');
    return comma < 0 ? 0 : int(c.shown.size() - comma - 1);
}

} // namespace

// Goes over the sheet twice. The styles stand before the body in the document, so the first pass
// collects which ones are needed, and the second writes the cells that refer to them by name.
QByteArray odsContentXml(const Sheet& sheet)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kOfficeNs, QStringLiteral("office"));
    w.writeNamespace(kTableNs, QStringLiteral("table"));
    w.writeNamespace(kTextNs, QStringLiteral("text"));
    w.writeNamespace(kStyleNs, QStringLiteral("style"));
    w.writeNamespace(kNumberNs, QStringLiteral("number"));
    w.writeNamespace(kFoNs, QStringLiteral("fo"));
    w.writeStartElement(kOfficeNs, QStringLiteral("document-content"));
    w.writeAttribute(kOfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));

    // Number cells shown with a fixed count of decimals and Hungarian digit
    // grouping, date cells as yyyy.mm.dd.: a style for each.
    std::map<int, bool> decimalsUsed;
    bool dates = false;
    for (const auto& row : sheet.cells)
        for (const Cell& c : row) {
            // The map keeps one entry for each count of decimals, so a thousand cells with two
            // decimals share one style.
            if (c.kind == CellKind::Number && shownDecimals(c) >= 0) decimalsUsed[shownDecimals(c)] = true;
            if (c.kind == CellKind::Date) dates = true;
        }
    w.writeStartElement(kOfficeNs, QStringLiteral("automatic-styles"));
    // Each count gets a pair: N2 describes the number format, and ceN2 is the cell style that
    // points to it. The cells below build the same names, so both places must change together.
    for (const auto& [decimals, used] : decimalsUsed) {
        w.writeStartElement(kNumberNs, QStringLiteral("number-style"));
        w.writeAttribute(kStyleNs, QStringLiteral("name"), QStringLiteral("N%1").arg(decimals));
        w.writeAttribute(kNumberNs, QStringLiteral("language"), QStringLiteral("hu"));
        w.writeAttribute(kNumberNs, QStringLiteral("country"), QStringLiteral("HU"));
        w.writeEmptyElement(kNumberNs, QStringLiteral("number"));
        // Attributes written after writeEmptyElement still belong to that element, so the order of
        // these calls matters.
        w.writeAttribute(kNumberNs, QStringLiteral("decimal-places"), QString::number(decimals));
        w.writeAttribute(kNumberNs, QStringLiteral("min-decimal-places"), QString::number(decimals));
        w.writeAttribute(kNumberNs, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
        w.writeAttribute(kNumberNs, QStringLiteral("grouping"), QStringLiteral("true"));
        w.writeEndElement();
        w.writeStartElement(kStyleNs, QStringLiteral("style"));
        w.writeAttribute(kStyleNs, QStringLiteral("name"), QStringLiteral("ceN%1").arg(decimals));
        w.writeAttribute(kStyleNs, QStringLiteral("family"), QStringLiteral("table-cell"));
        w.writeAttribute(kStyleNs, QStringLiteral("data-style-name"), QStringLiteral("N%1").arg(decimals));
        w.writeEndElement();
    }
    // One date style serves all date cells. Long parts give a four-digit year and two-digit month
    // and day, each followed by a dot.
    if (dates) {
        w.writeStartElement(kNumberNs, QStringLiteral("date-style"));
        w.writeAttribute(kStyleNs, QStringLiteral("name"), QStringLiteral("D1"));
        w.writeAttribute(kNumberNs, QStringLiteral("language"), QStringLiteral("hu"));
        w.writeAttribute(kNumberNs, QStringLiteral("country"), QStringLiteral("HU"));
        w.writeEmptyElement(kNumberNs, QStringLiteral("year"));
        w.writeAttribute(kNumberNs, QStringLiteral("style"), QStringLiteral("long"));
        w.writeTextElement(kNumberNs, QStringLiteral("text"), QStringLiteral("."));
        w.writeEmptyElement(kNumberNs, QStringLiteral("month"));
        w.writeAttribute(kNumberNs, QStringLiteral("style"), QStringLiteral("long"));
        w.writeTextElement(kNumberNs, QStringLiteral("text"), QStringLiteral("."));
        w.writeEmptyElement(kNumberNs, QStringLiteral("day"));
        w.writeAttribute(kNumberNs, QStringLiteral("style"), QStringLiteral("long"));
        w.writeTextElement(kNumberNs, QStringLiteral("text"), QStringLiteral("."));
        w.writeEndElement();
        w.writeStartElement(kStyleNs, QStringLiteral("style"));
        w.writeAttribute(kStyleNs, QStringLiteral("name"), QStringLiteral("ceD1"));
        w.writeAttribute(kStyleNs, QStringLiteral("family"), QStringLiteral("table-cell"));
        w.writeAttribute(kStyleNs, QStringLiteral("data-style-name"), QStringLiteral("D1"));
        w.writeEndElement();
    }
    w.writeEndElement(); // automatic-styles

    w.writeStartElement(kOfficeNs, QStringLiteral("body"));
    w.writeStartElement(kOfficeNs, QStringLiteral("spreadsheet"));
    w.writeStartElement(kTableNs, QStringLiteral("table"));
    w.writeAttribute(kTableNs, QStringLiteral("name"), QStringLiteral("Munka1"));
    // A sheet without cells still declares one column.
    const int columns = std::max(1, sheet.columnCount());
    w.writeEmptyElement(kTableNs, QStringLiteral("table-column"));
    if (columns > 1) w.writeAttribute(kTableNs, QStringLiteral("number-columns-repeated"), QString::number(columns));
    for (const auto& row : sheet.cells) {
        w.writeStartElement(kTableNs, QStringLiteral("table-row"));
        // A row element needs at least one cell, so an empty row gets an empty one. It also keeps
        // the later rows at their index.
        if (row.empty()) w.writeEmptyElement(kTableNs, QStringLiteral("table-cell"));
        for (const Cell& c : row) {
            if (c.isEmpty()) {
                w.writeEmptyElement(kTableNs, QStringLiteral("table-cell"));
                continue;
            }
            w.writeStartElement(kTableNs, QStringLiteral("table-cell"));
            switch (c.kind) {
            case CellKind::Number: {
                const int d = shownDecimals(c);
                // A bare number names no style, matching the first pass, which made none for it.
                if (d >= 0) w.writeAttribute(kTableNs, QStringLiteral("style-name"), QStringLiteral("ceN%1").arg(d));
                w.writeAttribute(kOfficeNs, QStringLiteral("value-type"), QStringLiteral("float"));
                // The exact value is written unchanged and never taken from the rounded or grouped
                // text.
                w.writeAttribute(kOfficeNs, QStringLiteral("value"), c.value);
                break;
            }
            case CellKind::Date:
                w.writeAttribute(kTableNs, QStringLiteral("style-name"), QStringLiteral("ceD1"));
                w.writeAttribute(kOfficeNs, QStringLiteral("value-type"), QStringLiteral("date"));
                w.writeAttribute(kOfficeNs, QStringLiteral("date-value"), c.value);
                break;
            case CellKind::Bool:
                w.writeAttribute(kOfficeNs, QStringLiteral("value-type"), QStringLiteral("boolean"));
                w.writeAttribute(kOfficeNs, QStringLiteral("boolean-value"), c.value);
                break;
            // Text and time cells are both written as strings. A time keeps its shown text but is
            // read back as text.
            default: w.writeAttribute(kOfficeNs, QStringLiteral("value-type"), QStringLiteral("string")); break;
            }
            // The shown text is what readCell reads back as such; a cell without one shows its
            // value.
            writeParagraphs(w, c.shown.isEmpty() ? c.value : c.shown);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // A table needs at least one row, so an empty sheet gets one with an empty cell. The reader
    // drops it again and returns an empty sheet.
    if (sheet.cells.empty()) {
        w.writeStartElement(kTableNs, QStringLiteral("table-row"));
        w.writeEmptyElement(kTableNs, QStringLiteral("table-cell"));
        w.writeEndElement();
    }
    w.writeEndElement(); // table
    w.writeEndElement(); // spreadsheet
    w.writeEndElement(); // body
    w.writeEndElement(); // document-content
    w.writeEndDocument();
    return out;
}

namespace {

QByteArray manifestXml()
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kManifestNs, QStringLiteral("manifest"));
    w.writeStartElement(kManifestNs, QStringLiteral("manifest"));
    w.writeAttribute(kManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entry = [&](const QString& path, const QString& type) {
        w.writeEmptyElement(kManifestNs, QStringLiteral("file-entry"));
        w.writeAttribute(kManifestNs, QStringLiteral("full-path"), path);
        w.writeAttribute(kManifestNs, QStringLiteral("media-type"), type);
    };
    // The entry for the root states the type of the whole package and uses the same constant as
    // the mimetype entry, so the two cannot differ.
    entry(QStringLiteral("/"), QString::fromLatin1(kOdsMime));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool writePackage(QIODevice& dev, const Sheet& sheet)
{
    platform::zip::Writer zip(dev);
    if (!zip.open()) return false;
    const auto put = [&](const QString& name, const QByteArray& bytes, bool stored) {
        // Level 0 stores the bytes as they are, and 6 compresses them.
        return zip.add(name, bytes, stored ? 0 : 6);
    };
    // The mimetype first and uncompressed, as the format asks.
    const bool ok = put(QStringLiteral("mimetype"), kOdsMime, true)
                    && put(QStringLiteral("META-INF/manifest.xml"), manifestXml(), false)
                    && put(QStringLiteral("content.xml"), odsContentXml(sheet), false);
    // The archive is closed even when an entry failed; with the operands the other way round,
    // close would be skipped then.
    return zip.close() && ok;
}

} // namespace

// An empty array means failure. A sheet without cells still gives a full package, so the two
// cannot be confused.
QByteArray odsBytes(const Sheet& sheet)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    if (!writePackage(buf, sheet)) return {};
    return buf.data();
}

bool writeOds(const QString& path, const Sheet& sheet, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so an existing file
    // stays whole when writing fails.
    QSaveFile f(path);
    // A sheet holds partners' and documents' data: the owner's alone.
    if (!platform::openOwnerOnly(f)) {
        setError(error, QStringLiteral("A fájl nem hozható létre: ") + path + QStringLiteral(" (") + f.errorString()
                            + u')');
        return false;
    }
    // Commit runs only after the whole package was written, so a partial one never replaces the
    // target.
    if (!writePackage(f, sheet) || !f.commit()) {
        f.cancelWriting();
        setError(error, QStringLiteral("A fájl nem írható: ") + path);
        return false;
    }
    return true;
}

} // namespace platform::cells
