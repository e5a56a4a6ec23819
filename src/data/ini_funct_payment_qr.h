#pragma once

// The payment QR code on forint invoices: the central bank's credit-transfer
// request ("HCT") that a banking application reads to fill an instant
// transfer, encoded as a QR code and drawn into the invoice's image control.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtGui/QImage>

class TDM;

namespace IniFunct {

// The 17 lines of the request, each ended by a line feed: "HCT", "001", "1",
// BIC, payee name, IBAN, "HUF" + amount, due date as yyyyMMdd +
// "010101+2", empty, document number, three empty lines, partner code,
// three empty lines. Blanks are removed from BIC and IBAN. Empty when the
// BIC or the IBAN is empty or the amount is not above 0.
QString PaymentQRText(const QString& bic, const QString& payeeName, const QString& iban, qint64 amount,
                      const QString& documentNumber, const QDate& dueDate, const QString& partnerCode);

// The QR code of `text` with a quiet zone of 4 modules, one pixel per
// module, black on white; a null image when it cannot be encoded.
QImage PaymentQRBitmap(const QString& text);

// Fills `canvas` white and draws `bitmap` stretched (without smoothing) into
// a square at its top-left corner whose side is the smaller of the canvas's
// width and height. A null bitmap leaves the canvas white.
void DrawQRBitmap(QImage& canvas, const QImage& bitmap);

// The report image control the code is drawn into: its picture has the
// control's size in pixels; a disabled control does not print.
struct TPaymentQRImage {
    bool Enabled = false;
    QImage Picture;
};

// Reads the forint bank account `bankAccountKod` (penzeszkoz_nevek, tipus 2,
// currency HUF: IBAN and BIC) and the owner firm's name, enables the image
// only when BIC and IBAN are there and the amount is above 0, and then
// draws the code of the request into it, all read through `dm`. Database
// errors reach the caller.
void DrawPaymentQRCode(TDM& dm, int bankAccountKod, qint64 amount, const QString& documentNumber,
                       const QDate& dueDate, const QString& partnerCode, TPaymentQRImage& image);

} // namespace IniFunct
