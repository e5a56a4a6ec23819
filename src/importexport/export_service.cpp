#include "importexport/export_service.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "data/dm_storno_tx.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "importexport/office/open_office.h"
#include "platform/core/owner_only_file.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace importexport {

using platform::db::FieldType;

namespace {

// The statement as compared: line ends and the blanks around it do not count.
QString comparable(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    for (QString& l : lines) l = l.trimmed();
    lines.removeAll(QString());
    return lines.join(u'\n');
}

QString decimalText(QString s)
{
    // No trailing zeros after the decimal point: 12.50 is written 12,5.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}

// The server's text of a numeric in plain notation ("-12.5000"): written
// as exportFieldText writes its value ("-12,5"). False for any other text
// (more digits than a Decimal keeps, a zero with a sign), left to the value.
bool appendPlainDecimal(QByteArray& out, const char* t, int len)
{
    int digits = 0, point = -1;
    bool nonZero = false;
    for (int i = t[0] == '-' ? 1 : 0; i < len; ++i) {
        if (t[i] == '.' && point < 0) {
            point = i;
        } else if (t[i] >= '0' && t[i] <= '9') {
            ++digits;
            nonZero = nonZero || t[i] != '0';
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 40 || (t[0] == '-' && !nonZero) || point == len - 1) return false;
    int end = len;
    if (point >= 0) {
        while (t[end - 1] == '0') --end;
        if (end - 1 == point) --end;
    }
    if (point < 0 || point >= end) {
        out.append(t, end);
    } else {
        out.append(t, point);
        out += ',';
        out.append(t + point + 1, end - point - 1);
    }
    return true;
}

// Whether a spreadsheet would take a text starting with `first` for a
// formula: such a text is written with an apostrophe before it, so that it
// shows as the text it is.
bool formulaStart(char16_t first) { return first == u'=' || first == u'+' || first == u'-' || first == u'@'; }

// A text field's server text, quoted: ASCII goes as it is (a '"' as the
// export's mark for it, an apostrophe before a formula's first sign); false
// for anything else, left to the value.
bool appendAsciiQuoted(QByteArray& out, const char* t, int len)
{
    static const char mark = IniFunct::ToCp1250(QString(QChar(0x02DD))).at(0);
    for (int i = 0; i < len; ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) return false;
    const bool formula = len > 0 && formulaStart(char16_t(t[0]));
    const qsizetype start = out.size();
    out.resize(start + len + 2 + (formula ? 1 : 0));
    char* p = out.data() + start;
    *p++ = '"';
    if (formula) *p++ = '\'';
    for (int i = 0; i < len; ++i) *p++ = t[i] == '"' ? mark : t[i];
    *p = '"';
    return true;
}

// A field as one CSV column in Windows-1250: the bytes of
// exportFieldQuoted, without the text made twice; a value still as the
// server sent it is written from its text where that is the same.
void appendCsvField(QByteArray& out, const platform::db::Field& f)
{
    const char* raw = nullptr;
    int len = 0;
    if (f.rawText(raw, len)) {
        if (!raw) return;
        switch (f.type()) {
        case FieldType::Integer: out.append(raw, len); return;
        case FieldType::String:
            if (appendAsciiQuoted(out, raw, len)) return;
            break;
        case FieldType::Decimal:
            if (len > 0 && appendPlainDecimal(out, raw, len)) return;
            break;
        default: break;
        }
    }
    if (f.isNull()) return;
    switch (f.type()) {
    case FieldType::Integer: out += QByteArray::number(f.asInteger()); return;
    case FieldType::String: {
        QString t = f.asString();
        t.replace(u'"', QChar(0x02DD));
        if (!t.isEmpty() && formulaStart(t.front().unicode())) t.prepend(u'\'');
        out += '"';
        IniFunct::AppendCp1250(out, t);
        out += '"';
        return;
    }
    default: IniFunct::AppendCp1250(out, exportFieldText(f));
    }
}

// Runs `each` on every record of `t` in turn, its controls off; false when
// `progress` stops it.
template <class Each>
bool eachRecord(platform::db::MemTable& t, const ExportProgress& progress, Each&& each)
{
    const int total = t.recordCount();
    int n = 0;
    t.disableControls();
    struct Enable {
        platform::db::MemTable& t;
        ~Enable() { t.enableControls(); }
    } enable{t};
    for (t.first(); !t.eof(); t.next()) {
        each();
        ++n;
        if (progress && !progress(n, total)) return false;
    }
    return true;
}

} // namespace

QString exportFieldText(const platform::db::Field& f)
{
    if (f.isNull()) return {};
    switch (f.type()) {
    case FieldType::Integer: return QString::number(f.asInteger());
    case FieldType::Decimal: return decimalText(f.asDecimal().toString());
    case FieldType::Float: return decimalText(QString::number(f.asFloat(), 'g', 15));
    case FieldType::Date: return f.asDate().toString(QStringLiteral("yyyy.MM.dd."));
    case FieldType::DateTime: return f.asDateTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss"));
    case FieldType::Time: return f.asTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Bool: return f.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return f.asString();
    }
}

QString exportFieldQuoted(const platform::db::Field& f)
{
    // A null field stays an empty column, even a text one.
    if (f.type() != FieldType::String || f.isNull()) return exportFieldText(f);
    QString t = exportFieldText(f);
    t.replace(u'"', QChar(0x02DD));
    if (!t.isEmpty() && formulaStart(t.front().unicode())) t.prepend(u'\'');
    return u'"' + t + u'"';
}

ExportService::ExportService(platform::db::Connection& conn) : m_conn(conn) {}
ExportService::~ExportService() = default;

void ExportService::setRequest(master::ExportRequest request)
{
    m_request = std::move(request);
    m_rows.reset();
}

bool ExportService::superuser() const
{
    // The database's flag, not the login's memory: an administrator demoted
    // since the login may no longer edit the statement.
    return m_superuser ? *m_superuser : dmop::BejelentkezettAdmin(m_conn);
}

bool ExportService::hasRows() const
{
    return m_rows && m_rows->recordCount() > 0;
}

platform::db::MemTable& ExportService::run(const QString& text)
{
    if (comparable(text) != comparable(statementText()) && !superuser())
        throw platform::UserError(
            QStringLiteral("A lekérdezés szövegét csak rendszergazda jogú felhasználó módosíthatja!"));
    if (m_conn.inTransaction())
        throw platform::UserError(QStringLiteral("Az export nem futhat egy folyamatban lévő tranzakción belül."));
    platform::db::Query q(&m_conn);
    q.setName(QStringLiteral("ZReadOnlyQuery_tabla"));
    q.setReadOnly(true);
    q.sql().setText(text);
    const QStringList names = q.paramNames();
    for (auto it = m_request.params.begin(); it != m_request.params.end(); ++it)
        if (names.contains(it.key().toLower())) q.setParam(it.key(), it.value());
    for (const master::CalcField& c : m_request.calcFields) q.addCalculatedField(c.name, c.type);
    if (m_request.onCalcFields) q.events().onCalcFields = m_request.onCalcFields;

    auto copy = std::make_unique<platform::db::MemTable>();
    {
        platform::db::Transaction tx(m_conn, platform::db::TransactionAccess::ReadOnly);
        // The limit holds for this transaction only.
        m_conn.exec(QStringLiteral("SET LOCAL statement_timeout = ") + QString::number(qMax(1, m_timeoutMs)));
        q.open();
        for (int i = 0; i < q.fieldCount(); ++i) {
            const platform::db::Field& f = q.field(i);
            copy->addField(f.name(), f.type(), f.displayLabel(), f.size());
        }
        copy->open();
        copy->disableControls();
        // Rows as read are shared; with calculated fields they are copied.
        copy->appendRecords(q);
        copy->enableControls();
        q.close();
        tx.commit();
    }
    copy->first();
    m_rows = std::move(copy);
    return *m_rows;
}

template <class Line>
bool ExportService::eachCsvLine(bool header, const ExportProgress& progress, Line&& line)
{
    if (!m_rows) return false;
    platform::db::MemTable& t = *m_rows;
    QByteArray bytes;
    const int cols = t.fieldCount();
    if (header) {
        for (int i = 0; i < cols; ++i) {
            if (i) bytes += ';';
            IniFunct::AppendCp1250(bytes, t.field(i).name());
        }
        bytes += "\r\n";
        line(bytes);
    }
    std::vector<platform::db::Field*> fields;
    for (int i = 0; i < cols; ++i) fields.push_back(&t.field(i));
    return eachRecord(t, progress, [&] {
        bytes.clear();
        for (int i = 0; i < cols; ++i) {
            if (i) bytes += ';';
            appendCsvField(bytes, *fields[size_t(i)]);
        }
        bytes += "\r\n";
        line(bytes);
    });
}

template <class Line>
bool ExportService::eachRow(bool header, const ExportProgress& progress, Line&& line)
{
    if (!m_rows) return false;
    platform::db::MemTable& t = *m_rows;
    QStringList parts;
    if (header) {
        for (int i = 0; i < t.fieldCount(); ++i) parts << t.field(i).name();
        line(parts);
    }
    return eachRecord(t, progress, [&] {
        parts.clear();
        for (int i = 0; i < t.fieldCount(); ++i) parts << exportFieldQuoted(t.field(i));
        line(parts);
    });
}

std::optional<QString> ExportService::clipboardText(bool header, const ExportProgress& progress)
{
    QString out;
    const bool done = eachRow(header, progress, [&](const QStringList& parts) {
        out += parts.join(u'\t');
        out += QStringLiteral("\r\n");
    });
    if (!done) return std::nullopt;
    return out;
}

QByteArray ExportService::csvBytes(bool header)
{
    QByteArray out;
    eachCsvLine(header, {}, [&](const QByteArray& line) { out += line; });
    return out;
}

bool ExportService::writeCsv(const QString& path, bool header, const ExportProgress& progress)
{
    QFile f(path);
    // Partners, staff, documents: the owner's alone, a link planted under the
    // name not followed.
    if (!platform::openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError(QStringLiteral("A fájl nem hozható létre: ") + path + QStringLiteral("\r")
                                  + f.errorString());
    bool failed = false;
    const bool done = eachCsvLine(header, progress, [&](const QByteArray& line) {
        if (f.write(line) != line.size()) failed = true;
    });
    f.close();
    if (failed || f.error() != QFileDevice::NoError)
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path);
    return done;
}

bool ExportService::writeSpreadsheet(const QString& path, bool header, const ExportProgress& progress)
{
    TOpenOfficeCalc calc;
    calc.Connect();
    calc.NewSpreadsheet(true);
    int row = header ? 0 : 1;
    bool first = true;
    const bool done = eachRow(header, progress, [&](const QStringList& parts) {
        // Field text as it stands: no quotes in the sheet.
        if (first && header) {
            for (int c = 0; c < parts.size(); ++c) calc.SetCellString(c, 0, parts.at(c));
            first = false;
            row = 1;
            return;
        }
        first = false;
        for (int c = 0; c < m_rows->fieldCount(); ++c) calc.SetCellString(c, row, exportFieldText(m_rows->field(c)));
        ++row;
    });
    if (done) calc.SaveDocumentAs(path);
    calc.CloseDocument();
    calc.Disconnect();
    return done;
}

} // namespace importexport
