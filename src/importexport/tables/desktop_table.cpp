#include "importexport/tables/desktop_table.h"

#include <cmath>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include "platform/cells/dbf_table.h"
#include "platform/decimal/decimal.h"

namespace importexport {

int DesktopTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

void fail(QString* error, const QString& text)
{
    if (error) *error = text;
}

QVariant decimalValue(const QString& exact)
{
    const std::optional<platform::Decimal> d = platform::Decimal::parse(exact);
    return d ? QVariant::fromValue(*d) : QVariant();
}

std::optional<DesktopTable> readDbfTable(const QString& path, const QString& codepage, QString* error)
{
    const std::optional<platform::cells::DbfTable> t = platform::cells::readDbf(path, codepage, error);
    if (!t) return std::nullopt;
    DesktopTable out;
    out.names = t->names;
    out.rows.reserve(t->rows.size());
    for (const QVariantList& row : t->rows) {
        QVariantList values = row;
        for (int i = 0; i < values.size(); ++i) {
            const char type = t->types.at(i);
            if ((type == 'N' || type == 'F') && !values.at(i).isNull()) values[i] = decimalValue(values.at(i).toString());
        }
        out.rows.push_back(std::move(values));
    }
    return out;
}

// pxlib reports its errors through this handler; the reader judges by the
// return codes, so nothing is printed.
void quietErrors(pxdoc_t*, int, const char*, void*) {}

std::optional<DesktopTable> readParadox(const QString& path, const QString& codepage, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    Q_UNUSED(booted);
    pxdoc_t* px = PX_new2(quietErrors, nullptr, nullptr, nullptr);
    if (!px) {
        fail(error, QStringLiteral("A fájl nem olvasható Paradox táblaként: ") + name);
        return std::nullopt;
    }
    struct Closer {
        pxdoc_t* px;
        bool open = false;
        ~Closer()
        {
            if (open) PX_close(px);
            PX_delete(px);
        }
    } closer{px};
    if (PX_open_file(px, QFile::encodeName(path).constData()) < 0) {
        fail(error, QStringLiteral("A fájl nem olvasható Paradox táblaként: ") + name);
        return std::nullopt;
    }
    closer.open = true;
    QByteArray cp = codepage.toLatin1();
    if (cp.isEmpty()) {
        const int dos = px->px_head ? px->px_head->px_doscodepage : 0;
        cp = dos == 1250 ? QByteArray("WINDOWS-1250") : dos > 0 ? QByteArray("CP") + QByteArray::number(dos)
                                                                : QByteArray(platform::cells::kDefaultDbfCodepage);
    }
    const int fields = PX_get_num_fields(px);
    pxfield_t* defs = PX_get_fields(px);
    if (fields <= 0 || !defs) {
        fail(error, QStringLiteral("A fájl nem olvasható Paradox táblaként: ") + name);
        return std::nullopt;
    }
    DesktopTable out;
    for (int i = 0; i < fields; ++i) out.names << QString::fromLatin1(defs[i].px_fname);
    const int records = PX_get_num_records(px);
    QByteArray data(PX_get_recordsize(px), '\0');
    for (int r = 0; r < records; ++r) {
        if (!PX_get_record(px, r, data.data())) {
            fail(error, QStringLiteral("A(z) %1 fájl %2. sora nem olvasható.").arg(name).arg(r + 1));
            return std::nullopt;
        }
        QVariantList row;
        int offset = 0;
        for (int i = 0; i < fields; ++i) {
            char* at = data.data() + offset;
            const int len = defs[i].px_flen;
            offset += len;
            QVariant v;
            // A field of zero bytes is empty, whatever its type.
            bool blank = true;
            for (int b = 0; b < len && blank; ++b) blank = at[b] == 0;
            if (blank) {
                row << v;
                continue;
            }
            switch (defs[i].px_ftype) {
            case pxfAlpha: {
                char* value = nullptr;
                if (PX_get_data_alpha(px, at, len, &value) > 0 && value) {
                    const std::optional<QString> s = platform::cells::decode8bit(QByteArray(value), cp.constData());
                    px->free(px, value);
                    if (!s) {
                        fail(error, QStringLiteral("A(z) %1 fájl %2. sorának szövege nem olvasható a(z) %3 kódlapon.")
                                        .arg(name)
                                        .arg(r + 1)
                                        .arg(QString::fromLatin1(cp)));
                        return std::nullopt;
                    }
                    v = *s;
                }
                break;
            }
            case pxfDate: {
                long days = 0;
                if (PX_get_data_long(px, at, len, &days) > 0) {
                    int y = 0, m = 0, d = 0;
                    PX_SdnToGregorian(days + 1721425, &y, &m, &d);
                    v = QDate(y, m, d);
                }
                break;
            }
            case pxfShort: {
                short s = 0;
                if (PX_get_data_short(px, at, len, &s) > 0) v = qlonglong(s);
                break;
            }
            case pxfLong:
            case pxfAutoInc: {
                long l = 0;
                if (PX_get_data_long(px, at, len, &l) > 0) v = qlonglong(l);
                break;
            }
            case pxfNumber:
            case pxfCurrency: {
                double d = 0;
                if (PX_get_data_double(px, at, len, &d) > 0 && std::isfinite(d))
                    v = QVariant::fromValue(platform::Decimal::fromDouble(d));
                break;
            }
            case pxfLogical: {
                char b = 0;
                if (PX_get_data_byte(px, at, len, &b) > 0) v = b != 0;
                break;
            }
            default: break;
            }
            row << v;
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace

std::optional<DesktopTable> readDesktopTable(const QString& path, const QString& codepage, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        fail(error, QStringLiteral("A fájl nem található: ") + path);
        return std::nullopt;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0)
        return readParadox(path, codepage, error);
    return readDbfTable(path, codepage, error);
}

} // namespace importexport
