/*
 * Paints on an in-memory image through the caller's function and returns it encoded as PNG.
 */
#include "platform/report/drawn_png.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace platform::report {

QByteArray drawnPng(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until filled.
    img.fill(Qt::transparent);
    QPainter p(&img);
    draw(p);
    // The painter must let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

} // namespace platform::report
