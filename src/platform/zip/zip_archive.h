#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QIODevice;

namespace platform::zip {

// Writes a zip archive into an open, seekable device. Entries are added one
// after the other; close() writes the central directory. The device stays
// open: the caller commits or closes it.
class Writer
{
public:
    explicit Writer(QIODevice& device);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool open();
    // level 0 stores the entry uncompressed; 1..9 deflate it.
    bool add(const QString& name, const QByteArray& bytes, int level = 6,
             const QDateTime& modified = QDateTime::currentDateTime());
    bool close();
    // The last zip error code (0 when none).
    int error() const { return m_error; }

private:
    QIODevice& m_device;
    void* m_zip = nullptr;
    int m_error = 0;
};

// What readEntry unpacks at most: a few kilobytes of a damaged or hostile
// archive could otherwise unpack to more memory than the machine has.
inline constexpr qint64 kMaxEntryBytes = qint64(512) * 1024 * 1024;

// The bytes of the entry `name` of the archive in an open, seekable device;
// nullopt when the device holds no zip archive, the entry is missing, its
// check sum is wrong or it unpacks to more than `maxBytes`.
std::optional<QByteArray> readEntry(QIODevice& device, const QString& name, qint64 maxBytes = kMaxEntryBytes);

} // namespace platform::zip
