/*
 * Describes the A4 invoice as data and leaves the drawing to the shared A4Tervez: title, item
 * columns in millimetres and a strip of document data all travel in one A4Oldal structure. A
 * separate function draws the paid stamp as a PNG picture.
 */
#include "printing/szamlabizonylat.h"

#include <QtGui/QPainter>

#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/z_query.h"
#include "platform/report/data_source.h"
#include "platform/report/drawn_png.h"
#include "printing/a4_keret.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;
using platform::report::DataSource;

namespace {

// Columns of the item lines (left edge and width in mm), by their number.
const double kOszlop[11][2] = {
    {0, 0},     // unused
    {0, 8},     // 1 line number
    {9, 22},    // 2 classification
    {9, 181},   // 3 item text
    {31, 20},   // 4 quantity
    {52, 11},   // 5 unit
    {63, 24},   // 6 unit price
    {88, 27},   // 7 net
    {116, 11},  // 8 VAT rate
    {128, 28},  // 9 VAT amount
    {157, 33},  // 10 gross
};

} // namespace

QByteArray FizetveBelyegzo()
{
    // Drawn on the first call and shared by later ones. The 14 pixel pen reaches 7 pixels outside
    // its rectangle, so the inset of 10 leaves 3 pixels to the edge of the picture.
    static const QByteArray png = platform::report::drawnPng(QSize(600, 200), [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor piros(200, 20, 20);
        p.setPen(QPen(piros, 14));
        p.drawRoundedRect(QRectF(10, 10, 580, 180), 24, 24);
        QFont f = platform::report::reportFont(60, true);
        // The pixel size overrides the point size, which ties the lettering to the 600 by 200
        // picture instead of the screen's resolution.
        f.setPixelSize(110);
        p.setFont(f);
        p.drawText(QRectF(10, 10, 580, 180), Qt::AlignCenter, QStringLiteral("FIZETVE"));
    });
    return png;
}

TQuickRep_szamlabizonylat::TQuickRep_szamlabizonylat(TDM& dm, const QString& className)
    : SzamlaLayout(dm, className)
{
}

void TQuickRep_szamlabizonylat::Tervez(Report& r)
{
    A4Oldal o;
    o.szamla = true;
    o.mmOszlopok = kOszlop;
    o.cimKulcs = 10000;
    o.cim = QStringLiteral("SZÁMLA");
    // Left edge and width are in mm and each entry starts where the one before ends: 0+30=30,
    // 30+25=55, up to 147+35=182. Widening one means moving all that follow.
    o.adatok = {
        {10045, QStringLiteral("Számlaszám"), QStringLiteral("Bizonylatszam"), 0, 30, QStringLiteral("QRDBText_bizonylatszam2")},
        {10050, QStringLiteral("Teljesítés dátum:"), QStringLiteral("telj_datum"), 30, 25, QStringLiteral("QRDBText_telj_datum")},
        {10055, QStringLiteral("Számla kelte"), QStringLiteral("kelte"), 55, 22, QStringLiteral("QRDBText_kelte")},
        {10060, QStringLiteral("Fiz. határidő"), QStringLiteral("fiz_hatarido"), 77, 22,
         QStringLiteral("QRDBText_fiz_hatarido")},
        {10065, QStringLiteral("Fizetésmód"), QStringLiteral("fizetesmod_szla"), 99, 32,
         QStringLiteral("QRDBText_fizetesmod_szla")},
        {10070, QStringLiteral("Pénznem"), QStringLiteral("deviza_nev"), 131, 16, QStringLiteral("QRDBText_deviza_nev")},
        {10075, QStringLiteral("Rakt. bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), 147, 35,
         QStringLiteral("QRDBText_raktar_mozgas_bizonylat")},
    };
    A4Tervez(r, o);
}

} // namespace printing
