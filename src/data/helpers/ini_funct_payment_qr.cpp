/*
 * Builds the payment QR code for a forint bank account and draws it on a picture. The account's
 * IBAN and SWIFT code and the payee's name come from the database, are joined with the document's
 * data into a text of fixed lines, encoded by the Zint library and scaled onto the caller's
 * canvas. The steps pass on empty values instead of errors: no text gives no bitmap, and no bitmap
 * leaves a white canvas.
 */
#include "data/ini_funct_payment_qr.h"

#include <QtGui/QPainter>
#include <zint.h>

#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "data/z_query.h"

namespace IniFunct {

namespace {

QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The white margin around the code, in modules; scanners need it to find the edges of the symbol.
constexpr int kQuietZone = 4;

} // namespace

QString PaymentQRText(const QString& bic, const QString& payeeName, const QString& iban, qint64 amount,
                      const QString& documentNumber, const QDate& dueDate, const QString& partnerCode)
{
    const QString b = withoutBlanks(bic), i = withoutBlanks(iban);
    // Without both bank identifiers and a positive amount no text is made. The blanks are removed
    // first, so a field of blanks counts as empty.
    if (b.isEmpty() || i.isEmpty() || amount <= 0) return {};
    // Digits written by hand: the text must not follow the workstation's
    // date or number format.
    const QString due = dueDate.isValid() ? QString::number(dueDate.year()).rightJustified(4, QLatin1Char('0')) +
                                                twoDigits(dueDate.month()) + twoDigits(dueDate.day())
                                          : QString();
    // A reader tells the fields apart by their position, so the empty strings must stay. An amount
    // of 1500 is written as "HUF1500", and an invalid due date leaves only the fixed ending of its
    // line.
    const QString lines[17] = {QStringLiteral("HCT"),
                               QStringLiteral("001"),
                               QStringLiteral("1"),
                               b,
                               payeeName,
                               i,
                               QStringLiteral("HUF") + QString::number(amount),
                               due + QStringLiteral("010101+2"),
                               QString(),
                               documentNumber,
                               QString(),
                               QString(),
                               QString(),
                               partnerCode,
                               QString(),
                               QString(),
                               QString()};
    QString text;
    // Every line ends with a line feed, the last one and the empty ones included.
    for (const QString& l : lines) text += l + QLatin1Char('\n');
    return text;
}

QImage PaymentQRBitmap(const QString& text)
{
    if (text.isEmpty()) return {};
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) return {};
    sym->symbology = BARCODE_QRCODE;
    sym->input_mode = UNICODE_MODE; // the library picks the character set it needs
    sym->option_1 = 1;              // error correction level L
    sym->scale = 0.5f;              // one pixel per module
    sym->whitespace_width = kQuietZone;
    sym->whitespace_height = kQuietZone;
    const QByteArray bytes = text.toUtf8();
    QImage img;
    const int rc = ZBarcode_Encode_and_Buffer(sym, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              int(bytes.size()), 0);
    // Codes below ZINT_ERROR are success or warnings, and a warning still comes with a usable
    // bitmap.
    if (rc < ZINT_ERROR && sym->bitmap && sym->bitmap_width > 0 && sym->bitmap_height > 0) {
        img = QImage(sym->bitmap_width, sym->bitmap_height, QImage::Format_RGB32);
        const unsigned char* p = sym->bitmap;
        for (int y = 0; y < sym->bitmap_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Zint stores three bytes per pixel. The code is black and white, so the first byte is
            // enough to tell which.
            for (int x = 0; x < sym->bitmap_width; ++x, p += 3)
                line[x] = (p[0] < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    // Frees the library's bitmap too, so the pixels must be copied into `img` before this.
    ZBarcode_Delete(sym);
    return img;
}

void DrawQRBitmap(QImage& canvas, const QImage& bitmap)
{
    if (canvas.isNull()) return;
    // The canvas is cleared before the bitmap is checked, so an earlier code does not remain when
    // there is no new one.
    canvas.fill(Qt::white);
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) return;
    // The code becomes a square as large as the shorter side, in the top left corner: on a canvas
    // of 400 x 300 it covers 300 x 300 and the rest stays white.
    const int side = std::min(canvas.width(), canvas.height());
    const int w = int(qint64(bitmap.width()) * side / bitmap.width());
    const int h = int(qint64(bitmap.height()) * side / bitmap.height());
    QPainter p(&canvas);
    // Smoothing would blur the module edges into grey, which makes the code harder to scan.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, w, h), bitmap);
}

void DrawPaymentQRCode(TDM& dm, int bankAccountKod, qint64 amount, const QString& documentNumber, const QDate& dueDate,
                       const QString& partnerCode, TPaymentQRImage& image)
{
    auto& conn = mainConnectionOf(dm);
    // The conditions on type and currency are part of the query, so an account that does not meet
    // them gives no row and ends up the same as one without an IBAN.
    const auto acc = conn.exec(QStringLiteral("SELECT COALESCE(bank_szamlaszam_iban, ''), COALESCE(bank_swift, '') "
                                              "FROM penzeszkoz_nevek WHERE kod = $1::integer AND tipus = 2 "
                                              "AND deviza_nev = 'HUF'"),
                               {qlonglong(bankAccountKod)});
    const QString iban = acc.rowCount() > 0 ? withoutBlanks(acc.asString(0, 0)) : QString();
    const QString bic = acc.rowCount() > 0 ? withoutBlanks(acc.asString(0, 1)) : QString();
    image.Enabled = !bic.isEmpty() && !iban.isEmpty() && amount > 0;
    // The picture is not touched here and may still show an earlier code, so the caller has to
    // look at Enabled before using it.
    if (!image.Enabled) return;
    // The payee is the owner firm as the data module holds it; before the
    // module has opened its owner query (a run without the start-up) the
    // firm's row is read directly.
    QString payee;
    if (TZQuery* t = ownerRowOf(dm); t && t->isActive() && !t->isEmpty() && t->findField(QStringLiteral("nev1")))
        payee = t->fieldByName(QStringLiteral("nev1")).asString();
    else {
        const auto owner = conn.exec(QStringLiteral("SELECT COALESCE(nev1, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
        payee = owner.rowCount() > 0 ? owner.asString(0, 0) : QString();
    }
    const QString text = PaymentQRText(bic, payee, iban, amount, documentNumber, dueDate, partnerCode);
    QImage bitmap;
    try {
        bitmap = PaymentQRBitmap(text);
    } catch (...) {
        // whatever was made is still drawn
    }
    // After an exception the bitmap is still null, and this call then leaves the canvas plain
    // white while Enabled stays true.
    DrawQRBitmap(image.Picture, bitmap);
}

} // namespace IniFunct
