/*
 * Reads a dBase table through shapelib into field names, native type letters and rows of QVariant.
 * The path goes from opening the file, through checks of its header and field layout, to a loop
 * over the records, and the text in them is converted with iconv from one codepage chosen per
 * table. The checks come before the loop because its reads rely on the sizes they have confirmed.
 * A failure gives no table at all, with a Hungarian message for the user.
 */
#include "platform/cells/dbf_table.h"

#include <algorithm>

#include <iconv.h>
#include <shapefil.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace platform::cells {

// Empty input returns before the codepage is looked up, so an unknown codepage shows up just with
// non-empty text. A byte sequence iconv cannot convert fails the whole string.
std::optional<QString> decode8bit(const QByteArray& bytes, const char* codepage)
{
    if (bytes.isEmpty()) return QString();
    iconv_t cd = iconv_open("UTF-8", codepage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four bytes for each input byte cover the longest UTF-8 character, so an 8-bit text cannot
    // run out of room.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    char* outPtr = out.data();
    std::size_t outLeft = std::size_t(out.size());
    const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return std::nullopt;
    // outLeft is the unused tail: 5 input bytes give a buffer of 24, and if 18 are left, 6 were
    // written and are kept.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

namespace {

// Owns the shapelib handle, so every early return in readDbf closes the file. Copying is deleted
// because two owners would close it twice. h() is null when the open failed.
class DbfHandle {
public:
    explicit DbfHandle(const QString& path) : m_h(DBFOpen(QFile::encodeName(path).constData(), "rb")) {}
    ~DbfHandle()
    {
        if (m_h) DBFClose(m_h);
    }
    DbfHandle(const DbfHandle&) = delete;
    DbfHandle& operator=(const DbfHandle&) = delete;
    DBFHandle h() const { return m_h; }

private:
    DBFHandle m_h;
};

// The caller's codepage wins, then a Windows-1250 mark reported by shapelib. Any other mark, or
// none, falls to the default.
QByteArray codepageOf(DBFHandle h, const QString& asked)
{
    if (!asked.isEmpty()) return asked.toLatin1();
    const char* cp = DBFGetCodePage(h);
    const QByteArray mark = cp ? QByteArray(cp).toUpper() : QByteArray();
    if (mark == "LDID/200" || mark.contains("1250")) return "WINDOWS-1250";
    return kDefaultDbfCodepage;
}

void fail(QString* error, const QString& text)
{
    if (error) *error = text;
}

} // namespace

std::optional<DbfTable> readDbf(const QString& path, const QString& codepage, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    DbfHandle f(path);
    if (!f.h()) {
        fail(error, QStringLiteral("A fájl nem olvasható dBase táblaként: ") + name);
        return std::nullopt;
    }
    // The header's record count, checked against the bytes the file holds:
    // shapelib trusts it, and reads past the end as empty rows.
    qint64 recordLength = 0;
    {
        QFile raw(path);
        const QByteArray head = raw.open(QIODevice::ReadOnly) ? raw.read(12) : QByteArray();
        if (head.size() < 12) {
            fail(error, QStringLiteral("A fájl nem olvasható dBase táblaként: ") + name);
            return std::nullopt;
        }
        const auto byte = [&](int i) { return quint64(quint8(head.at(i))); };
        // The count is stored low byte first: 0x10 0x27 0 0 is 16 + 39 * 256 = 10000. Taking the
        // larger of this and shapelib's count means both must fit the file.
        const quint64 records = std::max<quint64>(byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24,
                                                  quint64(std::max(0, DBFGetRecordCount(f.h()))));
        const quint64 headerLength = byte(8) | byte(9) << 8;
        recordLength = qint64(byte(10) | byte(11) << 8);
        const quint64 size = quint64(raw.size());
        // The order matters: a zero length would divide by zero, and a header longer than the file
        // would wrap the unsigned subtraction. With 200 bytes, a 97-byte header and 20-byte
        // records, (200 - 97) / 20 allows 5 records; a count of 6 is refused.
        if (recordLength == 0 || headerLength > size || records > (size - headerLength) / quint64(recordLength)) {
            fail(error, QStringLiteral("A(z) %1 fájl sérült vagy csonka dBase tábla.").arg(name));
            return std::nullopt;
        }
    }
    const QByteArray cp = codepageOf(f.h(), codepage);
    DbfTable t;
    const int fields = DBFGetFieldCount(f.h());
    // The fields side by side after the deletion mark, within the record.
    qint64 used = 1;
    for (int i = 0; i < fields; ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(f.h(), i, fieldName, &width, &decimals);
        used += width;
        // Widths of 10 and 8 bring used to 19, so the record must be at least 19 bytes long.
        if (width <= 0 || used > recordLength) {
            fail(error, QStringLiteral("A(z) %1 fájl sérült vagy csonka dBase tábla.").arg(name));
            return std::nullopt;
        }
        const char type = DBFGetNativeFieldType(f.h(), i);
        t.names << QString::fromLatin1(fieldName).trimmed();
        t.types.append(type);
    }
    const int records = DBFGetRecordCount(f.h());
    t.rows.reserve(size_t(records));
    for (int r = 0; r < records; ++r) {
        // Deleted records leave no gap, so a row's index in t.rows can be lower than its record
        // number r.
        if (DBFIsRecordDeleted(f.h(), r)) continue;
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i) {
            const char* raw = DBFReadStringAttribute(f.h(), r, i);
            // Copies the text at once, since shapelib reuses its buffer on the next attribute
            // read.
            const QByteArray bytes = QByteArray(raw ? raw : "").trimmed();
            if (bytes.isEmpty() || DBFIsAttributeNULL(f.h(), r, i)) {
                // A null value holds the place, keeping the columns in line with t.names.
                row << QVariant();
                continue;
            }
            switch (t.types.at(i)) {
            case 'N':
            // Numbers stay as their digits, so "12.50" is not rounded through a double.
            case 'F': row << QString::fromLatin1(bytes); break;
            case 'D': {
                // "20240301" becomes 1 March 2024; an impossible day such as "20240230" becomes a
                // null value, not an error.
                const QDate d = QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyyMMdd"));
                row << (d.isValid() ? QVariant(d) : QVariant());
                break;
            }
            case 'L': {
                const char c = bytes.at(0);
                if (c == '?') row << QVariant();
                else row << QVariant(c == 'T' || c == 't' || c == 'Y' || c == 'y');
                break;
            }
            default: {
                const std::optional<QString> s = decode8bit(bytes, cp.constData());
                if (!s) {
                    // One undecodable text refuses the whole table. The number in the message is r
                    // + 1, which counts deleted records too.
                    fail(error, QStringLiteral("A(z) %1 fájl %2. sorának szövege nem olvasható a(z) %3 kódlapon.")
                                    .arg(name)
                                    .arg(r + 1)
                                    .arg(QString::fromLatin1(cp)));
                    return std::nullopt;
                }
                row << *s;
            }
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace platform::cells
