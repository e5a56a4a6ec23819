/*
 * Draws a barcode through libzint and copies the bitmap into a QImage that no longer depends on
 * the library. The type picks the symbology and a few options, the data goes in as UTF-8, and each
 * way out after creation frees the symbol.
 */
#include "platform/report/barcode.h"

#include <zint.h>

namespace platform::report {

namespace {

int symbology(BarcodeType t)
{
    switch (t) {
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Interleaved2of5: return BARCODE_C25INTER;
    case BarcodeType::Code128: return BARCODE_CODE128;
    // Both EAN types share one libzint symbology, which picks the variant by the number of digits.
    case BarcodeType::Ean8:
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::Itf14: return BARCODE_ITF14;
    case BarcodeType::Ean128: return BARCODE_GS1_128;
    case BarcodeType::QrCode: return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

} // namespace

QImage renderBarcode(BarcodeType type, const QString& data, bool humanReadable, QString* error)
{
    zint_symbol* sym = ZBarcode_Create();
    if (!sym) {
        if (error) *error = QStringLiteral("libzint: out of memory");
        return {};
    }
    sym->symbology = symbology(type);
    sym->show_hrt = humanReadable && type != BarcodeType::QrCode ? 1 : 0;
    sym->input_mode = UNICODE_MODE;
    sym->scale = 1.0f;
    if (type == BarcodeType::QrCode) sym->option_1 = 2; // error correction level M
    QByteArray bytes = data.toUtf8();
    // Without this check, ten digits asked for as EAN-8 would be drawn as an EAN-13.
    if ((type == BarcodeType::Ean8 && bytes.size() > 8) || (type == BarcodeType::Ean13 && bytes.size() > 13)) {
        if (error) *error = QStringLiteral("too many digits for the EAN symbol");
        ZBarcode_Delete(sym);
        return {};
    }
    const int rc = ZBarcode_Encode_and_Buffer(sym, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              int(bytes.size()), 0);
    QImage img;
    // Codes below ZINT_ERROR are warnings: the symbol was still drawn and is used.
    if (rc >= ZINT_ERROR) {
        if (error) *error = QString::fromLatin1(sym->errtxt);
    } else {
        img = QImage(sym->bitmap_width, sym->bitmap_height, QImage::Format_RGB32);
        // The bitmap is packed, three bytes per pixel with no padding between rows, so one pointer
        // runs through it all.
        const unsigned char* p = sym->bitmap;
        for (int y = 0; y < sym->bitmap_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < sym->bitmap_width; ++x, p += 3) line[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    ZBarcode_Delete(sym);
    return img;
}

} // namespace platform::report
