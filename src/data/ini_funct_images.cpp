#include "data/ini_funct_images.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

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

bool ResizeJpegFile(const QString& source, const QString& target, int width, int height)
{
    QImageReader reader(source);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        // No such file, or nothing the decoder knows.
        if (!QFileInfo::exists(source) || !reader.canRead()) throw EJpegError(source);
        return false;
    }
    if (size.width() < 1 || size.height() < 1) return false;
    const JpegFit fit = FitJpeg(size.width(), size.height(), width, height);
    if (fit.width < 1 || fit.height < 1) return false;
    // The decoder reads large pictures reduced; the reduced picture is then
    // drawn into the new size. (A picture reduced 16 times or more is drawn
    // at the new size as well, not cut to its top-left part.)
    const int r = fit.reduction;
    reader.setScaledSize(QSize((size.width() + r - 1) / r, (size.height() + r - 1) / r));
    const QImage decoded = reader.read();
    if (decoded.isNull()) throw EJpegError(source);
    const QImage out
        = decoded.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(target, "jpeg");
    return writer.write(out);
}

} // namespace IniFunct
