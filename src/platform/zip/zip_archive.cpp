#include "platform/zip/zip_archive.h"

#include <QIODevice>

#include <algorithm>

#include <unzip.h>
#include <zip.h>

namespace platform::zip {

namespace {

// minizip's file functions over a QIODevice: the device is both the opaque
// pointer and the stream, the file name is ignored.
voidpf ZCALLBACK devOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK devRead(voidpf, voidpf stream, void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buf), static_cast<qint64>(size));
    return n < 0 ? 0 : static_cast<uLong>(n);
}

uLong ZCALLBACK devWrite(voidpf, voidpf stream, const void* buf, uLong size)
{
    const qint64 n = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buf), static_cast<qint64>(size));
    return n < 0 ? 0 : static_cast<uLong>(n);
}

ZPOS64_T ZCALLBACK devTell(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<QIODevice*>(stream)->pos());
}

long ZCALLBACK devSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* dev = static_cast<QIODevice*>(stream);
    qint64 target = static_cast<qint64>(offset);
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: break;
    case ZLIB_FILEFUNC_SEEK_CUR: target += dev->pos(); break;
    case ZLIB_FILEFUNC_SEEK_END: target += dev->size(); break;
    default: return -1;
    }
    return dev->seek(target) ? 0 : -1;
}

int ZCALLBACK devClose(voidpf, voidpf) { return 0; }

int ZCALLBACK devError(voidpf, voidpf) { return 0; }

zlib_filefunc64_def deviceFunctions(QIODevice& device)
{
    zlib_filefunc64_def f{};
    f.zopen64_file = devOpen;
    f.zread_file = devRead;
    f.zwrite_file = devWrite;
    f.ztell64_file = devTell;
    f.zseek64_file = devSeek;
    f.zclose_file = devClose;
    f.zerror_file = devError;
    f.opaque = &device;
    return f;
}

// The entry name flag "file name is UTF-8".
constexpr uLong kUtf8Names = 1u << 11;

} // namespace

Writer::Writer(QIODevice& device) : m_device(device) {}

Writer::~Writer()
{
    if (m_zip) zipClose(static_cast<zipFile>(m_zip), nullptr);
}

bool Writer::open()
{
    zlib_filefunc64_def f = deviceFunctions(m_device);
    m_zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &f);
    m_error = m_zip ? ZIP_OK : ZIP_ERRNO;
    return m_zip != nullptr;
}

bool Writer::add(const QString& name, const QByteArray& bytes, int level, const QDateTime& modified)
{
    if (!m_zip) {
        m_error = ZIP_PARAMERROR;
        return false;
    }
    auto* zf = static_cast<zipFile>(m_zip);
    zip_fileinfo info{};
    const QDate d = modified.date();
    const QTime t = modified.time();
    info.tmz_date.tm_year = static_cast<uInt>(d.year());
    info.tmz_date.tm_mon = static_cast<uInt>(d.month() - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(d.day());
    info.tmz_date.tm_hour = static_cast<uInt>(t.hour());
    info.tmz_date.tm_min = static_cast<uInt>(t.minute());
    info.tmz_date.tm_sec = static_cast<uInt>(t.second());
    const QByteArray fileName = name.toUtf8();
    bool ascii = true;
    for (const char c : fileName)
        if (static_cast<unsigned char>(c) > 0x7f) ascii = false;
    const int method = level == 0 ? 0 : Z_DEFLATED;
    m_error = zipOpenNewFileInZip4_64(zf, fileName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                      ascii ? 0 : kUtf8Names, 0);
    if (m_error != ZIP_OK) return false;
    // Written in pieces: the write takes an unsigned int length.
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const qsizetype n = std::min(kPiece, bytes.size() - at);
        m_error = zipWriteInFileInZip(zf, bytes.constData() + at, static_cast<unsigned>(n));
        if (m_error != ZIP_OK) {
            zipCloseFileInZip(zf);
            return false;
        }
    }
    m_error = zipCloseFileInZip(zf);
    return m_error == ZIP_OK;
}

bool Writer::close()
{
    if (!m_zip) return m_error == ZIP_OK;
    m_error = zipClose(static_cast<zipFile>(m_zip), nullptr);
    m_zip = nullptr;
    return m_error == ZIP_OK;
}

std::optional<QByteArray> readEntry(QIODevice& device, const QString& name, qint64 maxBytes)
{
    zlib_filefunc64_def f = deviceFunctions(device);
    unzFile uf = unzOpen2_64("", &f);
    if (!uf) return std::nullopt;
    std::optional<QByteArray> result;
    if (unzLocateFile(uf, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(uf) == UNZ_OK) {
        QByteArray bytes;
        char buf[65536];
        int n = 0;
        bool tooLarge = false;
        while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) {
            if (bytes.size() + n > maxBytes) {
                tooLarge = true;
                break;
            }
            bytes.append(buf, n);
        }
        // Closing checks the entry's CRC once it has been read to the end.
        const int closed = unzCloseCurrentFile(uf);
        if (!tooLarge && n == 0 && closed == UNZ_OK) result = std::move(bytes);
    }
    unzClose(uf);
    return result;
}

} // namespace platform::zip
