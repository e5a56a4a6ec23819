#pragma once

// Picture files for the picture dialogs' tests: JPEGs of a given size
// (padded to a given file size when asked) and the size of stored bytes.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace testsupport {

// A picture of w x h with some detail in it, saved as `format` (JPEG
// unless told); `padTo` > 0 appends zero bytes after the picture up to that
// many bytes (decoders ignore them).
inline QString writePicture(const QString& path, int w, int h, qint64 padTo = 0, const char* format = "JPEG")
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    for (int i = 0; i < 40; ++i) {
        p.setPen(QColor::fromHsv((i * 37) % 360, 200, 200));
        p.drawEllipse(QPoint((i * 53) % w, (i * 31) % h), w / 5 + 1, h / 7 + 1);
    }
    p.end();
    EXPECT_TRUE(img.save(path, format, 95));
    if (padTo > 0) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::Append));
        EXPECT_LE(f.size(), padTo) << "picture larger than the size wanted";
        f.write(QByteArray(int(padTo - f.size()), '\0'));
    }
    return path;
}

inline QSize pictureSize(const QByteArray& bytes)
{
    QImage img;
    img.loadFromData(bytes);
    return img.size();
}

} // namespace testsupport
