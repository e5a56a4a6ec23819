/*
 * Checks the text, the bitmap and the drawing of a payment request QR code, from plain values up
 * to a database account. PaymentQRText joins the invoice data into newline-ended fields, or gives
 * an empty text when something needed is absent. PaymentQRBitmap turns such a text into an image
 * of one pixel per module, and DrawQRBitmap scales that onto a canvas. The last test runs the
 * whole chain through DrawPaymentQRCode, with rows in a test database deciding whether a code is
 * drawn. Canvases start red, so a pixel that was not painted shows.
 */
#include <gtest/gtest.h>

#include "print_qstring.h"
#include "data/ini_funct_payment_qr.h"
#include "data/dm_connection.h"
#include "support/test_dm.h"

using namespace IniFunct;

TEST(PaymentQR, RequestTextOfASampleInvoice)
{
    // BIC and IBAN go in with spaces and must come out without them, while the name keeps its
    // space and its accented letter in UTF-8. Unused fields still take an empty line, because a
    // reader finds a field by its position.
    const QString text = PaymentQRText(QStringLiteral("GIBA HUHB"), QStringLiteral("Minta Kereskedő Kft."),
                                       QStringLiteral("HU12 1234 5678 9012 3456 7890 1234"), 125000,
                                       QStringLiteral("SZ2016/0000042"), QDate(2016, 3, 31), QStringLiteral("1234"));
    EXPECT_EQ(text.toUtf8(), QByteArray("HCT\n001\n1\nGIBAHUHB\nMinta Kereskedő Kft.\n"
                                        "HU12123456789012345678901234\nHUF125000\n20160331010101+2\n\n"
                                        "SZ2016/0000042\n\n\n\n1234\n\n\n\n"));
    // Each field ends with a newline, the empty ones at the end too, so trimming the text would
    // break the count.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 17);
}

TEST(PaymentQR, NoRequestWithoutAccountDataOrAmount)
{
    const QDate due(2016, 3, 31);
    const QString bic = QStringLiteral("GIBAHUHB"), iban = QStringLiteral("HU12123456789012345678901234");
    // One condition is broken per call: no BIC, an IBAN of blanks only, a zero and a negative
    // amount. The last call, with an amount of 1, shows that the other arguments are valid.
    EXPECT_EQ(PaymentQRText(QString(), QStringLiteral("X"), iban, 100, QStringLiteral("A"), due, QStringLiteral("1")), "");
    EXPECT_EQ(PaymentQRText(bic, QStringLiteral("X"), QStringLiteral("  "), 100, QStringLiteral("A"), due, QStringLiteral("1")), "");
    EXPECT_EQ(PaymentQRText(bic, QStringLiteral("X"), iban, 0, QStringLiteral("A"), due, QStringLiteral("1")), "");
    EXPECT_EQ(PaymentQRText(bic, QStringLiteral("X"), iban, -5, QStringLiteral("A"), due, QStringLiteral("1")), "");
    EXPECT_NE(PaymentQRText(bic, QStringLiteral("X"), iban, 1, QStringLiteral("A"), due, QStringLiteral("1")), "");
}

TEST(PaymentQR, DueDateDigitsWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is kept here and put back before the
    // checks; later tests would otherwise run in Arabic.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString hu = PaymentQRText(QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("I"), 1,
                                     QStringLiteral("D"), QDate(2016, 3, 31), QStringLiteral("P"));
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString ar = PaymentQRText(QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("I"), 1234567,
                                     QStringLiteral("D"), QDate(2016, 3, 31), QStringLiteral("P"));
    QLocale::setDefault(before);
    // Counting from 0, field 7 is the due date and field 6 the amount. Both need plain ASCII
    // digits, and 1234567 must get no group separators.
    EXPECT_EQ(hu.split(QLatin1Char('\n')).value(7), "20160331010101+2");
    EXPECT_EQ(ar.split(QLatin1Char('\n')).value(7), "20160331010101+2");
    EXPECT_EQ(ar.split(QLatin1Char('\n')).value(6), "HUF1234567");
}

TEST(PaymentQR, BitmapHasAQuietZoneOfFourModules)
{
    const QImage bmp = PaymentQRBitmap(QStringLiteral("HCT\n001\n1\nGIBAHUHB\nMinta Kft.\n"));
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(bmp.width(), bmp.height());
    // version 1..40: 21 + 4k modules, plus 4 white modules on each side
    EXPECT_EQ((bmp.width() - 8 - 21) % 4, 0) << bmp.width();
    // i runs along the edge and q through the four quiet modules, which covers the top, left and
    // right bands.
    for (int i = 0; i < bmp.width(); ++i)
        for (int q = 0; q < 4; ++q) {
            ASSERT_EQ(bmp.pixel(i, q), qRgb(255, 255, 255));
            ASSERT_EQ(bmp.pixel(q, i), qRgb(255, 255, 255));
            ASSERT_EQ(bmp.pixel(bmp.width() - 1 - q, i), qRgb(255, 255, 255));
        }
    // the finder pattern starts right after the quiet zone
    EXPECT_EQ(bmp.pixel(4, 4), qRgb(0, 0, 0));
    // A finder pattern is 7 modules wide, so it spans pixels 4 to 10: both corners are black and
    // (5, 5) lies in its white ring.
    EXPECT_EQ(bmp.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(bmp.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(PaymentQR, DrawnAsASquareOfTheSmallerSideAtTheLeft)
{
    const QImage bmp = PaymentQRBitmap(QStringLiteral("HCT\n001\n"));
    ASSERT_FALSE(bmp.isNull());
    QImage canvas(300, 200, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    DrawQRBitmap(canvas, bmp);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb c = canvas.pixel(x, y);
            // No red may remain, to the right of the square either, and no grey, so scaling must
            // not smooth the edges.
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            if (c == qRgb(0, 0, 0)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    // black modules lie inside the 200-pixel square, inside its quiet zone
    const double module = 200.0 / bmp.width();
    // With a 29-pixel bitmap, for example, a module is 200 / 29 = 6.9 pixels and the black area
    // starts near 27.6.
    EXPECT_NEAR(minX, 4 * module, 1.0);
    EXPECT_NEAR(minY, 4 * module, 1.0);
    EXPECT_NEAR(maxX, 200 - 4 * module, 2.0);
    EXPECT_NEAR(maxY, 200 - 4 * module, 2.0);

    // A null bitmap still clears the canvas to white; nothing of the earlier picture stays.
    QImage empty(50, 80, QImage::Format_RGB32);
    empty.fill(Qt::red);
    DrawQRBitmap(empty, QImage());
    EXPECT_EQ(empty.pixel(10, 70), qRgb(255, 255, 255));
}

TEST(PaymentQR, DrawnFromTheForintBankAccount)
{
    testsupport::TestDm t("num_qr");
    auto& c = mainConnectionOf(t.dm());
    c.exec(QStringLiteral("UPDATE tulajdonos SET nev1 = 'Minta Kft.'"));
    c.exec(QStringLiteral(
        "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, bank_szamlaszam_iban, bank_swift) VALUES "
        "(1, 'Pénztár', 1, 'HUF', 'HU12 1234', 'GIBAHUHB'),"
        "(2, 'Bank', 2, 'HUF', 'HU12 1234 5678 9012 3456 7890 1234', 'GIBA HUHB'),"
        "(3, 'Euró', 2, 'EUR', 'HU12 1234', 'GIBAHUHB'),"
        "(4, 'Nincs BIC', 2, 'HUF', 'HU12 1234', '')"));
    struct Case {
        int account;
        qint64 amount;
        bool drawn;
    };
    // Account 1 has the right currency, IBAN and BIC but tipus 1, account 3 differs in its
    // currency, account 4 has no BIC, and 9 has no row.
    const Case cases[] = {{2, 125000, true}, {2, 0, false}, {1, 100, false}, {3, 100, false},
                          {4, 100, false},   {9, 100, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.account << " " << k.amount);
        TPaymentQRImage img;
        img.Picture = QImage(120, 160, QImage::Format_RGB32);
        img.Picture.fill(Qt::red);
        DrawPaymentQRCode(t.dm(), k.account, k.amount, QStringLiteral("SZ2024/0000001"), QDate(2024, 5, 1),
                          QStringLiteral("77"), img);
        EXPECT_EQ(img.Enabled, k.drawn);
        // When no code is drawn the picture stays as it was, red here, and Enabled is what tells
        // the caller.
        EXPECT_EQ(img.Picture.pixel(0, 0), k.drawn ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        if (k.drawn) {
            EXPECT_EQ(img.Picture.pixel(119, 150), qRgb(255, 255, 255));
        }
    }
}
