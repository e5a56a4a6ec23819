// Rendered pages compared with reviewed reference images.
//
// The references under tests/printing/invoice_print/reference/ are rewritten only when
// the environment variable LUMARO_UPDATE_REFERENCES=1 is set; whoever sets it
// looks at the new images before committing them.

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "invoice_print_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace invoicetest;

namespace {

constexpr double kDpi = 50;

QImage render(const platform::report::Page& page)
{
    const double perMm = kDpi / 25.4;
    QImage img(int(page.size.width() * perMm + 0.5), int(page.size.height() * perMm + 0.5), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    platform::report::paintPage(p, page, perMm);
    p.end();
    return img.convertToFormat(QImage::Format_Grayscale8);
}

// Share of pixels whose grey differs by more than a quarter of the range.
double difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1;
    qint64 diff = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(int(ra[x]) - int(rb[x])) > 64) ++diff;
    }
    return double(diff) / double(a.width() * a.height());
}

void compare(const platform::report::Document& d, const QString& name)
{
    const QString dir = QStringLiteral(INVOICE_REFERENCE_DIR);
    const bool update = qEnvironmentVariable("LUMARO_UPDATE_REFERENCES") == QLatin1String("1");
    for (int i = 0; i < d.pageCount(); ++i) {
        const QImage got = render(d.pages[size_t(i)]);
        const QString file = dir + QStringLiteral("/%1_%2.png").arg(name).arg(i + 1);
        if (update) {
            QDir().mkpath(dir);
            ASSERT_TRUE(got.save(file)) << file.toStdString();
            continue;
        }
        const QImage want = QImage(file).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(want.isNull()) << "missing reference " << file.toStdString();
        EXPECT_LT(difference(got, want), 0.005) << file.toStdString();
    }
}

// Numbers and dates fixed, so that the pages do not depend on the order the tests ran in.
void fixNumbers(platform::db::Connection& conn, int kod, const QString& szam)
{
    dmsql::ExecSQL(conn, QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $1, raktar_mozgas_bizonylat = '', "
                                        "kelte = DATE '2026-03-05', telj_datum = DATE '2026-03-02', "
                                        "fiz_hatarido = DATE '2026-03-13' "
                                        "WHERE kod = $2"),
                   {szam, kod});
}

TEST_F(InvoicePrintTest, RenderedPagesMatchTheReviewedReferences)
{
    const int kod = mentSzamla({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}});
    fixNumbers(mainConnectionOf(dm()), kod, QStringLiteral("SZ-2026/000123"));
    compare(layout(kod)->Elrendez(1), QStringLiteral("invoice_two_rates"));

    QList<Sor> sorok;
    for (int i = 0; i < 70; ++i) sorok.push_back({1000 + i, Decimal(1), std::nullopt});
    const int hosszu = mentSzamla(sorok, 505);
    fixNumbers(mainConnectionOf(dm()), hosszu, QStringLiteral("SZ-2026/000124"));
    compare(layout(hosszu)->Elrendez(1), QStringLiteral("invoice_70_lines_english"));
}

} // namespace
