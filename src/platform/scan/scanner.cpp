/*
 * Reads one page from a scanner through SANE and turns it into a QImage, or into PNG bytes. A
 * Scanner must exist first, since its constructor starts the library and its destructor shuts it
 * down. scanPage() opens the device through a Handle, collects the raw data as Frames and gives
 * them to toImage(), which uses sample() to bring each depth down to 8 bits. Faults while opening
 * or reading leave as UserError, and the Handle closes the device on the way out.
 */
#include "platform/scan/scanner.h"

#include <algorithm>
#include <cstring>

#include <QtCore/QBuffer>
#include <QtCore/QStringList>
#include <sane/sane.h>

#include "platform/core/user_error.h"

namespace platform::scan {

namespace {

// A page larger than this is refused rather than read on (a scanner that
// never ends its page).
constexpr qint64 kMaxBytes = qint64(1) << 30;

QString statusText(SANE_Status st) { return QString::fromUtf8(sane_strstatus(st)); }

// A cancelled status gets the plain cancelled text, without the prefix, so it reads the same as a
// stop asked for through progress.
[[noreturn]] void fail(const QString& what, SANE_Status st)
{
    if (st == SANE_STATUS_CANCELLED) throw UserError(cancelledText());
    throw UserError(QStringLiteral("%1: %2").arg(what, statusText(st)));
}

// One frame as SANE sent it: its parameters and bytes.
struct Frame {
    SANE_Parameters p{};
    QByteArray data;
    int lines() const
    {
        // SANE may not know the height in advance and then reports a line count of -1. The height
        // then comes from the bytes received: 1000 bytes at 300 per line make 3 lines, and the
        // incomplete rest is dropped.
        if (p.lines > 0) return p.lines;
        return p.bytes_per_line > 0 ? int(data.size() / p.bytes_per_line) : 0;
    }
};

// Sample `index` of a line as 0..255: 16-bit samples come in the machine's
// byte order and keep their high byte; a 1-bit sample is full or nothing.
int sample(const uchar* line, int index, int depth)
{
    switch (depth) {
    // The leftmost pixel is the highest bit: index 10 is in byte 1 under mask 0x20.
    case 1: return (line[index / 8] & (0x80 >> (index % 8))) ? 255 : 0;
    case 16: {
        quint16 v = 0;
        // memcpy because the line pointer need not be aligned for a 16-bit read.
        std::memcpy(&v, line + 2 * index, 2);
        return v >> 8;
    }
    default: return line[index];
    }
}

// The open device, closed and its scan ended whatever happens.
class Handle {
public:
    explicit Handle(const QString& device)
    {
        const QByteArray name = device.toUtf8();
        const SANE_Status st = sane_open(name.constData(), &m_h);
        // When this throws, the destructor does not run, so a device that never opened is not
        // closed.
        if (st != SANE_STATUS_GOOD) fail(QStringLiteral("A lapolvasó nem nyitható meg (%1)").arg(device), st);
    }
    ~Handle()
    {
        // SANE wants sane_cancel() after a completed scan as well as a broken one, and before the
        // device is closed.
        sane_cancel(m_h);
        sane_close(m_h);
    }
    // A copy would close the same device twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SANE_Handle get() const { return m_h; }

private:
    SANE_Handle m_h = nullptr;
};

// The first frame decides size, depth and layout. A single gray or RGB frame is converted
// directly; anything else is taken as separate colour passes and merged.
QImage toImage(const std::vector<Frame>& frames)
{
    if (frames.empty()) return {};
    const Frame& first = frames.front();
    const int width = first.p.pixels_per_line;
    const int height = first.lines();
    const int depth = first.p.depth;
    if (width <= 0 || height <= 0 || (depth != 1 && depth != 8 && depth != 16))
        throw UserError(QStringLiteral("A lapolvasó ismeretlen formában küldte a képet."));
    if (first.p.format == SANE_FRAME_GRAY) {
        QImage img(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            // Rows are stepped by bytes_per_line, not by width, as a row may carry padding. The
            // cast keeps the offset from overflowing int on large pages.
            const auto* line = reinterpret_cast<const uchar*>(first.data.constData()) + qsizetype(y) * first.p.bytes_per_line;
            uchar* out = img.scanLine(y);
            // A 1-bit gray page is line art: a set bit is black.
            for (int x = 0; x < width; ++x) out[x] = uchar(depth == 1 ? 255 - sample(line, x, 1) : sample(line, x, depth));
        }
        return img;
    }
    QImage img(width, height, QImage::Format_RGB888);
    if (first.p.format == SANE_FRAME_RGB) {
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(first.data.constData()) + qsizetype(y) * first.p.bytes_per_line;
            uchar* out = img.scanLine(y);
            // Samples arrive as R, G, B in turn, the same order as Format_RGB888, so one loop over
            // 3 * width values is enough.
            for (int x = 0; x < 3 * width; ++x) out[x] = uchar(sample(line, x, depth));
        }
        return img;
    }
    // Three passes, one colour each.
    img.fill(Qt::black);
    for (const Frame& f : frames) {
        // The channel is the byte offset within a pixel: for x = 5, red goes to byte 15, green to
        // 16 and blue to 17.
        const int channel = f.p.format == SANE_FRAME_RED ? 0 : f.p.format == SANE_FRAME_GREEN ? 1 : 2;
        const int h = std::min(height, f.lines());
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(f.data.constData()) + qsizetype(y) * f.p.bytes_per_line;
            uchar* out = img.scanLine(y);
            for (int x = 0; x < std::min(width, f.p.pixels_per_line); ++x)
                out[3 * x + channel] = uchar(sample(line, x, f.p.depth));
        }
    }
    return img;
}

} // namespace

QString Device::label() const
{
    // simplified() removes the stray space when vendor or model is empty, and makes the result
    // empty when both are, so the bare device name is used.
    const QString who = QStringList{vendor, model}.join(QLatin1Char(' ')).simplified();
    return who.isEmpty() ? name : who + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString notInstalledText() { return QStringLiteral("Twain not installed"); }
QString cancelledText() { return QStringLiteral("Cancelled"); }

Scanner::Scanner()
{
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) throw UserError(notInstalledText());
}

// No device may be open at this point; scanPage() keeps its Handle local, so it is closed before
// that call returns.
Scanner::~Scanner() { sane_exit(); }

std::vector<Device> Scanner::devices()
{
    const SANE_Device** list = nullptr;
    std::vector<Device> out;
    // A failed search counts as no scanners found, not as an error.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return out;
    // The array ends with a null pointer and belongs to SANE, which may replace it at the next
    // search, so the strings are copied out here.
    for (const SANE_Device** d = list; *d; ++d) {
        const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
        out.push_back({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    }
    return out;
}

QImage Scanner::scanPage(const QString& device, const std::function<bool(int)>& progress)
{
    // Declared first so that each throw below still cancels the scan and closes the device.
    Handle h(device);
    std::vector<Frame> frames;
    const auto keepGoing = [&](int percent) {
        if (progress && !progress(percent)) {
            sane_cancel(h.get());
            throw UserError(cancelledText());
        }
    };
    // Lets the caller stop before the scanner has started.
    keepGoing(0);
    for (;;) {
        SANE_Status st = sane_start(h.get());
        if (st != SANE_STATUS_GOOD) fail(QStringLiteral("Hiba a szkennelés indításakor"), st);
        Frame f;
        // Asked after sane_start(), because only then are the parameters exact and not an
        // estimate.
        st = sane_get_parameters(h.get(), &f.p);
        if (st != SANE_STATUS_GOOD) fail(QStringLiteral("Hiba a szkennelés indításakor"), st);
        const qint64 expected = f.p.lines > 0 ? qint64(f.p.lines) * f.p.bytes_per_line : -1;
        // Checked before the memory is reserved. When the size is unknown (-1), the check after
        // each read keeps the limit instead.
        if (expected > kMaxBytes) throw UserError(QStringLiteral("A beolvasandó kép túl nagy."));
        if (expected > 0) f.data.reserve(qsizetype(expected));
        SANE_Byte buf[64 * 1024];
        for (;;) {
            SANE_Int len = 0;
            st = sane_read(h.get(), buf, SANE_Int(sizeof buf), &len);
            if (st == SANE_STATUS_EOF) break;
            if (st != SANE_STATUS_GOOD) fail(QStringLiteral("Hiba a szkennelés közben"), st);
            f.data.append(reinterpret_cast<const char*>(buf), len);
            if (f.data.size() > kMaxBytes) throw UserError(QStringLiteral("A beolvasandó kép túl nagy."));
            // Stops at 99, since reaching the expected size is not yet the end of the frame:
            // 2,000,000 of 8,000,000 bytes is 25, and all of them still 99.
            keepGoing(expected > 0 ? int(std::min<qint64>(99, 100 * f.data.size() / expected)) : -1);
        }
        // Gray and RGB frames hold the whole page whatever last_frame says. Separate colour passes
        // go round again, up to three.
        const bool last = f.p.last_frame != 0 || f.p.format == SANE_FRAME_GRAY || f.p.format == SANE_FRAME_RGB;
        frames.push_back(std::move(f));
        if (last || frames.size() >= 3) break;
    }
    return toImage(frames);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray out;
    if (image.isNull()) return out;
    QBuffer buf(&out);
    // save() needs an open device; the buffer writes straight into out.
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return out;
}

} // namespace platform::scan
