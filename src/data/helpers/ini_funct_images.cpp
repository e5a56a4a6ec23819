#include "data/ini_funct_images.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace IniFunct {

EJpegError::EJpegError(const QString& path)
    : platform::UserError(QStringLiteral("A képfájl nem olvasható be (sérült, vagy nem JPEG kép):\n")
                          + QFileInfo(path).fileName())
{
}

bool IsReadablePicture(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) return false;
    // The header alone may be whole while the data is cut short: decode a
    // small copy to be sure.
    reader.setScaledSize(QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8)));
    return !reader.read().isNull();
}

JpegFit FitJpeg(int w, int h, int boxW, int boxH)
{
    JpegFit fit;
    if (w < 1 || h < 1 || boxW < 1 || boxH < 1) return fit;
    // Single precision, as the proportion was always computed.
    const float p = float(w) / float(h);
    if (p > float(boxW) / float(boxH)) {
        fit.width = boxW;
        fit.height = int(std::lround(float(boxW) / p));
    } else {
        fit.width = int(std::lround(p * float(boxH)));
        fit.height = boxH;
    }
    fit.width = std::max(1, fit.width);
    fit.height = std::max(1, fit.height);
    const int d = int(std::floor(std::min(double(w) / fit.width, double(h) / fit.height)));
    fit.reduction = d < 2 ? 1 : d < 4 ? 2 : d < 8 ? 4 : 8;
    return fit;
}

namespace {

// Reads the picture of `reader` reduced as FitJpeg says and draws it into
// its new size. Null when the picture has no size; throws when it cannot be
// decoded.
QImage fittedPicture(QImageReader& reader, const QString& name, int width, int height)
{
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        // Nothing the decoder knows.
        throw EJpegError(name);
    }
    if (size.width() < 1 || size.height() < 1) return QImage();
    const JpegFit fit = FitJpeg(size.width(), size.height(), width, height);
    if (fit.width < 1 || fit.height < 1) return QImage();
    // The decoder reads large pictures reduced; the reduced picture is then
    // drawn into the new size. (A picture reduced 16 times or more is drawn
    // at the new size as well, not cut to its top-left part.)
    const int r = fit.reduction;
    reader.setScaledSize(QSize((size.width() + r - 1) / r, (size.height() + r - 1) / r));
    const QImage decoded = reader.read();
    if (decoded.isNull()) throw EJpegError(name);
    return decoded.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

bool ResizeJpegFile(const QString& source, const QString& target, int width, int height)
{
    if (!QFileInfo::exists(source)) throw EJpegError(source);
    QImageReader reader(source);
    if (reader.canRead() && !reader.size().isValid()) return false;
    const QImage out = fittedPicture(reader, source, width, height);
    if (out.isNull()) return false;
    QImageWriter writer(target, "jpeg");
    return writer.write(out);
}

bool IsReadableJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead() || reader.format() != "jpeg" || !size.isValid()) return false;
    // The header alone may be whole while the data is cut short: decode a
    // small copy to be sure.
    reader.setScaledSize(QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8)));
    return !reader.read().isNull();
}

QByteArray ResizeJpeg(const QByteArray& jpeg, int width, int height, const QString& name)
{
    if (!IsReadableJpeg(jpeg)) throw EJpegError(name);
    QBuffer in;
    in.setData(jpeg);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "jpeg");
    const QImage out = fittedPicture(reader, name, width, height);
    if (out.isNull()) return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(out)) return QByteArray();
    return bytes;
}

QSize ShrinkBox(int width)
{
    return QSize(width, int(std::lround(width * 2.0 / 3.0)));
}

LoadedPicture PreparePicture(const QByteArray& file, const PictureSettings& settings, const QString& name)
{
    // Something that is no JPEG picture (a PNG named .jpg included) changes
    // nothing.
    if (!IsReadableJpeg(file)) throw EJpegError(name);
    LoadedPicture out;
    out.picture = file;
    if (out.picture.size() > settings.maxBytes && settings.shrinkWidth > 0) {
        const QSize box = ShrinkBox(settings.shrinkWidth);
        const QByteArray shrunk = ResizeJpeg(file, box.width(), box.height(), name);
        if (!shrunk.isEmpty()) out.picture = shrunk;
    }
    if (out.picture.size() > settings.maxBytes) return LoadedPicture();
    out.accepted = true;
    out.thumbnail = ResizeJpeg(out.picture, settings.thumbnail.width(), settings.thumbnail.height(), name);
    return out;
}

QSize ReadThumbnailSize(platform::db::Connection& conn)
{
    QSize size(150, 150);
    try {
        // The webshop settings belong to a customer's module: without its
        // table the thumbnails are 150 x 150.
        const platform::db::Result t
            = conn.exec(QStringLiteral("SELECT to_regclass('_59_webaruhaz_beallitas') IS NOT NULL"));
        if (t.rowCount() == 0 || !t.asBool(0, 0)) return size;
        const platform::db::Result r = conn.exec(QStringLiteral(
            "SELECT belyegkep_meret_vizszintes::text, belyegkep_meret_fuggoleges::text"
            "  FROM _59_webaruhaz_beallitas ORDER BY kod LIMIT 1"));
        if (r.rowCount() == 0) return size;
        bool ok = false;
        const int w = r.asString(0, 0).trimmed().toInt(&ok);
        if (ok && w > 0) size.setWidth(w);
        const int h = r.asString(0, 1).trimmed().toInt(&ok);
        if (ok && h > 0) size.setHeight(h);
    } catch (const std::exception&) {
        return QSize(150, 150);
    }
    return size;
}

PictureSettings ReadPictureSettings(platform::db::Connection& conn)
{
    PictureSettings s;
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT tetel_kep_max_meret, tetel_kep_atmeretezes FROM _setup_main LIMIT 1"));
    if (r.rowCount() && !r.isNull(0, 0)) s.maxBytes = r.asInteger(0, 0) * 1024;
    if (r.rowCount() && !r.isNull(0, 1)) s.shrinkWidth = int(r.asInteger(0, 1));
    s.thumbnail = ReadThumbnailSize(conn);
    return s;
}

} // namespace IniFunct
