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

quint16 le16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
}

// The header and the data-block list of a Paradox table, checked against
// the file's bytes before pxlib walks them: pxlib trusts them, and follows
// a list that loops, or points past the end of a cut file, without end.
quint32 le32(const QByteArray& b, qsizetype at)
{
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}

bool paradoxBlocksSound(QFile& f);

enum class ParadoxHeader { Sound, Broken, Encrypted };

// The header and the data-block list of a Paradox table, checked against
// the file's bytes before pxlib walks them: pxlib trusts them, and follows
// a list that loops, or points past the end of a cut file, without end. An
// encrypted table's blocks cannot be checked (nor read without its
// password), so it is refused as such.
ParadoxHeader paradoxHeader(QFile& f)
{
    const QByteArray head = f.read(0x60);
    if (head.size() < 0x60) return ParadoxHeader::Broken;
    // The second key stands in the newer header when the first says so.
    quint32 key = le32(head, 0x25);
    if (key == 0xFF00FF00u) key = le32(head, 0x5C);
    if (key != 0) return ParadoxHeader::Encrypted;
    f.seek(0);
    return paradoxBlocksSound(f) ? ParadoxHeader::Sound : ParadoxHeader::Broken;
}

bool paradoxBlocksSound(QFile& f)
{
    const qint64 size = f.size();
    const QByteArray head = f.read(0x58);
    if (head.size() < 0x58) return false;
    const int recordSize = le16(head, 0x00);
    const int headerSize = le16(head, 0x02);
    const int fileType = quint8(head.at(0x04));
    const qint64 blockSize = qint64(quint8(head.at(0x05))) * 0x400;
    const int fileBlocks = le16(head, 0x0C);
    const int firstBlock = le16(head, 0x0E);
    const int fields = le16(head, 0x21);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) return false;
    if (recordSize <= 0 || headerSize < 0x58 || headerSize > size || fields <= 0 || fields > 255) return false;
    if (blockSize < 0x400 || blockSize > 32 * 0x400 || recordSize > blockSize - 6) return false;
    // Every block the header counts lies whole inside the file.
    if (qint64(headerSize) + qint64(fileBlocks) * blockSize > size) return false;
    if (fileBlocks == 0) return firstBlock == 0;
    QList<bool> seen(fileBlocks + 1, false);
    int block = firstBlock;
    while (block != 0) {
        if (block > fileBlocks || seen.at(block)) return false;
        seen[block] = true;
        if (!f.seek(qint64(headerSize) + qint64(block - 1) * blockSize)) return false;
        const QByteArray b = f.read(6);
        if (b.size() < 6) return false;
        // The offset of the block's last record: within the block.
        const int lastRecord = qint16(le16(b, 4));
        if (lastRecord >= 0 && 6 + qint64(lastRecord) + recordSize > blockSize) return false;
        block = le16(b, 0);
    }
    return true;
}

// The bytes a value of the field's type takes; 0 for the types whose
// length the table sets (texts, bytes and the kinds the reader skips).
int paradoxTypeSize(int type)
{
    switch (type) {
    case pxfDate:
    case pxfLong:
    case pxfAutoInc:
    case pxfTime: return 4;
    case pxfShort: return 2;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return 8;
    case pxfLogical: return 1;
    default: return 0;
    }
}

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
    const QString broken = QStringLiteral("A(z) %1 fájl sérült vagy csonka Paradox tábla.").arg(name);
    {
        QFile raw(path);
        const ParadoxHeader head = raw.open(QIODevice::ReadOnly) ? paradoxHeader(raw) : ParadoxHeader::Broken;
        if (head == ParadoxHeader::Encrypted) {
            fail(error, QStringLiteral("A(z) %1 fájl jelszóval védett Paradox tábla; védelem nélkül mentve olvasható.")
                            .arg(name));
            return std::nullopt;
        }
        if (head != ParadoxHeader::Sound) {
            fail(error, broken);
            return std::nullopt;
        }
    }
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
    // The fields' lengths: each as its type's size, all of them within the record.
    const int recordSize = PX_get_recordsize(px);
    qint64 used = 0;
    for (int i = 0; i < fields; ++i) {
        const int len = defs[i].px_flen;
        const int typeSize = paradoxTypeSize(defs[i].px_ftype);
        used += len;
        if (len <= 0 || (typeSize && len != typeSize) || used > recordSize) {
            fail(error, broken);
            return std::nullopt;
        }
    }
    DesktopTable out;
    for (int i = 0; i < fields; ++i) out.names << QString::fromLatin1(defs[i].px_fname);
    const int records = PX_get_num_records(px);
    // No more records than the file's bytes can hold.
    if (records < 0 || qint64(records) * recordSize > QFileInfo(path).size()) {
        fail(error, broken);
        return std::nullopt;
    }
    QByteArray data(recordSize, '\0');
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
