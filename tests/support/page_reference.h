#pragma once

// Rendered pages against reviewed reference pictures. A page is painted at a
// low resolution and compared pixel by pixel with the PNG beside the tests;
// a few stray pixels (antialiasing) pass. The pictures are rewritten only
// when LUMARO_UPDATE_REFERENCES=1 is set, after which a person looks at them
// before they are committed.

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include "platform/report/painter.h"

namespace testsupport {

inline QImage renderPage(const platform::report::Page& page, double pxPerMm = 4)
{
    QImage img(qRound(page.size.width() * pxPerMm), qRound(page.size.height() * pxPerMm), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    platform::report::paintPage(p, page, pxPerMm);
    p.end();
    return img;
}

// A picture (any size) against the reviewed PNG `name` in `folder`: the
// share of pixels whose grey differs by more than a quarter of the range
// must stay within `tolerance`. A failing picture is written to the
// temporary folder for review.
inline ::testing::AssertionResult matchesReferenceImage(const QImage& picture, const QString& folder, const QString& name,
                                                        double tolerance = 0.005)
{
    const QImage got = picture.convertToFormat(QImage::Format_RGB32);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (qEnvironmentVariable("LUMARO_UPDATE_REFERENCES") == QLatin1String("1")) {
        QDir().mkpath(folder);
        if (!got.save(path)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage want(path);
    if (want.isNull()) return ::testing::AssertionFailure() << "no reference picture " << path.toStdString();
    want = want.convertToFormat(QImage::Format_RGB32);
    if (want.size() != got.size())
        return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height() << ", reference "
                                             << want.width() << "x" << want.height();
    qint64 differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < got.width(); ++x)
            if (std::abs(qGray(a[x]) - qGray(b[x])) > 64) ++differing;
    }
    const double share = double(differing) / (double(got.width()) * got.height());
    if (share > tolerance) {
        got.save(QDir::temp().filePath(name + QStringLiteral("_got.png")));
        return ::testing::AssertionFailure() << share * 100 << "% of the pixels differ (picture written to "
                                             << QDir::temp().filePath(name + "_got.png").toStdString() << ")";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult matchesReference(const platform::report::Page& page, const QString& folder,
                                                   const QString& name, double tolerance = 0.005)
{
    return matchesReferenceImage(renderPage(page), folder, name, tolerance);
}

} // namespace testsupport
