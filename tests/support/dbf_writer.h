#pragma once

// dBase tables as the old DOS programs wrote them, made by shapelib: text in
// CP852, numbers with a decimal point whatever the process locale. The
// sources of the migrations' tests and benchmark. Header-only, so that only
// the programs that write tables link shapelib.

#include <iconv.h>
#include <shapefil.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace testsupport {

// The text in CP852, as the old DOS programs stored it.
inline QByteArray cp852(const QString& s)
{
    const QByteArray in = s.toUtf8();
    // One converter per thread, kept: a benchmark's source has a million cells.
    static thread_local iconv_t cd = iconv_open("CP852", "UTF-8");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(in.size() * 2 + 4, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.truncate(out.size() - int(dstLeft));
    return out;
}

// A dBase table marked CP852, written row by row. Columns as "NEV:C20",
// "afa:N5.0", "datum:D" (yyyyMMdd); a cell "" stays empty.
class DbfWriter {
public:
    DbfWriter(const QString& path, const QStringList& cols)
    {
        m_h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/100");
        if (!m_h) return;
        for (const QString& spec : cols) {
            const QString name = spec.section(u':', 0, 0);
            const QString t = spec.section(u':', 1);
            Col c{name, FTDouble, 0, 0};
            if (t.startsWith(u'C')) {
                c = {name, FTString, t.mid(1).toInt(), 0};
            } else if (t.startsWith(u'D')) {
                c = {name, FTDate, 8, 0};
            } else {
                c.width = t.mid(1).section(u'.', 0, 0).toInt();
                c.decimals = t.mid(1).section(u'.', 1).toInt();
            }
            if (DBFAddField(m_h, c.name.toLatin1().constData(), c.type, c.width, c.decimals) < 0) m_ok = false;
            m_cols << c;
        }
    }
    ~DbfWriter() { close(); }
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    // False when the file could not be made or a column was refused.
    bool ok() const { return m_h && m_ok; }

    void addRow(const QStringList& row)
    {
        if (!m_h) return;
        for (int c = 0; c < m_cols.size(); ++c) {
            const QString v = c < row.size() ? row[c] : QString();
            if (v.isEmpty()) {
                DBFWriteNULLAttribute(m_h, m_rows, c);
            } else if (m_cols[c].type == FTDouble || m_cols[c].type == FTDate) {
                // The field's bytes as the DOS program wrote them (shapelib's
                // own number writer follows the process locale).
                const QByteArray b = m_cols[c].type == FTDate
                                         ? v.toLatin1()
                                         : QByteArray::number(v.toDouble(), 'f', m_cols[c].decimals)
                                               .rightJustified(m_cols[c].width, ' ');
                DBFWriteAttributeDirectly(m_h, m_rows, c, const_cast<char*>(b.constData()));
            } else {
                DBFWriteStringAttribute(m_h, m_rows, c, cp852(v).constData());
            }
        }
        ++m_rows;
    }

    void close()
    {
        if (m_h) DBFClose(m_h);
        m_h = nullptr;
    }

private:
    struct Col {
        QString name;
        DBFFieldType type;
        int width;
        int decimals;
    };
    DBFHandle m_h = nullptr;
    QList<Col> m_cols;
    int m_rows = 0;
    bool m_ok = true;
};

// Writes a whole table; false as DbfWriter::ok().
inline bool writeDbf(const QString& path, const QStringList& cols, const QList<QStringList>& rows)
{
    DbfWriter w(path, cols);
    if (!w.ok()) return false;
    for (const QStringList& r : rows) w.addRow(r);
    return true;
}

} // namespace testsupport
