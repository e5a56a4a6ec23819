/*
 * Turns an envelope layout row and a partner into a printable page. boritekKep reads the layout,
 * the sender lines and the addressee lines from the database, hands them to boritekReport as plain
 * values and returns the finished Document; boritekNyomtatas then picks the printer and sends it.
 * A missing layout or partner travels up as an empty optional, becomes an empty Document and ends
 * as the error text. Layout positions are in millimetres and stay unshifted until boritekReport
 * adds the feeder offsets.
 */
#include "crm/letters/envelope_print.h"

#include <QtGui/QImage>

#include "crm/letters/letter_print.h"
#include "data/dm_windows.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/painter.h"
#include "printing/csekk_nyomtatas.h"

using namespace platform::report;

namespace crm {

namespace {

// Reads a whole number from the first row, with NULL as 0. The result must have a row, which
// boritekElrendezes checks before its first call.
int mmErtek(const platform::db::Result& r, const QString& oszlop)
{
    return r.isNull(0, oszlop) ? 0 : int(r.asInteger(0, oszlop));
}

// The prefix selects the block's columns: "felado" reads felado_left, felado_top and so on. A NULL
// font size arrives as 0 here, replacing the struct's default of 10, and blokkControl puts the 10
// back.
BoritekBlokk blokk(const platform::db::Result& r, const QString& elotag)
{
    BoritekBlokk b;
    b.left = mmErtek(r, elotag + QStringLiteral("_left"));
    b.top = mmErtek(r, elotag + QStringLiteral("_top"));
    b.height = mmErtek(r, elotag + QStringLiteral("_height"));
    b.width = mmErtek(r, elotag + QStringLiteral("_width"));
    b.font = r.asString(0, elotag + QStringLiteral("_font_name"));
    b.size = mmErtek(r, elotag + QStringLiteral("_font_size"));
    return b;
}

// Places one address block, shifted by `v` downwards and `h` to the right: a block at left 20, top
// 15 with v = 3 and h = 5 starts at 25, 18. A blank font name keeps the family that reportFont
// gives.
Control& blokkControl(Band& band, const QString& name, const BoritekBlokk& b, int v, int h, const QStringList& sorok)
{
    Control& c = band.addControl(ControlKind::Memo, name, QRectF(b.left + h, b.top + v, b.width, b.height));
    QFont f = reportFont(b.size > 0 ? b.size : 10);
    if (!b.font.trimmed().isEmpty()) f.setFamily(b.font);
    c.font = f;
    c.caption = sorok.join(QLatin1Char('\n'));
    c.wordWrap = true;
    c.alignment = Qt::AlignLeft | Qt::AlignTop;
    return c;
}

} // namespace

std::optional<BoritekElrendezes> boritekElrendezes(platform::db::Connection& conn, int kod)
{
    const auto r = conn.exec(QStringLiteral("SELECT * FROM _boritek WHERE kod = $1::integer"), {kod});
    if (r.rowCount() == 0) return std::nullopt;
    BoritekElrendezes e;
    e.height = mmErtek(r, QStringLiteral("height"));
    e.width = mmErtek(r, QStringLiteral("width"));
    e.felado = blokk(r, QStringLiteral("felado"));
    e.cimzett = blokk(r, QStringLiteral("cimzett"));
    e.logoVisible = mmErtek(r, QStringLiteral("logo_visible")) == 1;
    e.logo = r.isNull(0, QStringLiteral("logo")) ? QByteArray() : r.asBytes(0, r.columnIndex(QStringLiteral("logo")));
    e.logoLeft = mmErtek(r, QStringLiteral("logo_left"));
    e.logoTop = mmErtek(r, QStringLiteral("logo_top"));
    e.logoHeight = mmErtek(r, QStringLiteral("logo_height"));
    e.logoWidth = mmErtek(r, QStringLiteral("logo_width"));
    e.logoStretch = mmErtek(r, QStringLiteral("logo_stretch")) == 1;
    return e;
}

int tesztBoritekPartner(platform::db::Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("SELECT MAX(kod) FROM partner"));
    // MAX over an empty table still returns one row, holding NULL, so the null test is what leads
    // to the fallback of 1.
    return r.rowCount() && !r.isNull(0, 0) ? int(r.asInteger(0, 0)) : 1;
}

QStringList boritekFelado(platform::db::Connection& conn)
{
    const auto t = conn.exec(QStringLiteral("SELECT nev1, nev2, telepules, utca, iszam FROM tulajdonos LIMIT 1"));
    QStringList out;
    // Without an owner row the list still has five entries, all blank.
    for (int c = 0; c < 5; ++c) out << (t.rowCount() ? t.asString(0, c) : QString());
    return out;
}

std::optional<QStringList> boritekCimzett(platform::db::Connection& conn, int partnerKod)
{
    const auto p = conn.exec(QStringLiteral("SELECT nev, telepules, cim, iszam FROM partner WHERE kod = $1::integer"),
                             {partnerKod});
    // This test comes first, so even code 0 needs its own row in `partner` to get the empty list.
    if (p.rowCount() == 0) return std::nullopt;
    if (partnerKod == 0) return QStringList();
    const auto c = conn.exec(QStringLiteral("SELECT nev, telepules, cim, iszam FROM partner_cimtar WHERE partner_kod = "
                                            "$1::integer AND cim_tipus = 1 ORDER BY kod LIMIT 1"),
                             {partnerKod});
    // Both queries select the same four columns in the same order, so the loop can read either
    // result by position.
    const auto& r = c.rowCount() ? c : p;
    QStringList out;
    for (int i = 0; i < 4; ++i) out << r.asString(0, i);
    return out;
}

// The report is given only the pointer `row`, so the caller's data source has to live until
// layout() is done.
std::unique_ptr<Report> boritekReport(const BoritekElrendezes& e, const QStringList& felado, const QStringList& cimzett,
                                      int boritekHelye, int boritekTalca, DataSource* row)
{
    loadReportFonts();
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep_Boritek"));
    r->title = QStringLiteral("Boríték");
    r->setPaper(PaperSize::A4);
    r->setOrientation(Orientation::Landscape);
    r->margins = Margins{0, 0, 0, 0};
    r->dataSource = row;
    const printing::CsekkOffsets o = printing::csekkOffsets(boritekHelye, boritekTalca, e.height, e.width);
    Band& d = r->addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 189.7);
    blokkControl(d, QStringLiteral("Felado"), e.felado, o.vertical, o.horizontal, felado);
    blokkControl(d, QStringLiteral("Cimzett"), e.cimzett, o.vertical, o.horizontal, cimzett);
    if (e.logoVisible && !e.logo.isEmpty()) {
        // The configured size holds for a stretched logo and also when the picture's bytes cannot
        // be decoded.
        double w = e.logoWidth, h = e.logoHeight;
        if (!e.logoStretch) {
            // Its natural size from the corner.
            QImage img;
            if (img.loadFromData(e.logo)) {
                // Pixels over dots per metre give metres, times 1000 millimetres: 600 pixels at
                // 11811 dots per metre are about 50.8 mm. A resolution of 0 counts as 96 dpi.
                const double dpm = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
                const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 96 / 0.0254;
                w = img.width() / dpm * 1000.0;
                h = img.height() / dpmY * 1000.0;
            }
        }
        Control& logo = d.addControl(ControlKind::Image, QStringLiteral("Logo"),
                                     QRectF(e.logoLeft + o.horizontal, e.logoTop + o.vertical, w, h));
        logo.imageBytes = e.logo;
        logo.keepAspect = false;
    }
    return r;
}

Document boritekKep(platform::db::Connection& conn, int boritekKod, int partnerKod, const printing::PrintSettings& settings)
{
    const auto e = boritekElrendezes(conn, boritekKod);
    if (!e) return Document();
    const auto cimzett = boritekCimzett(conn, partnerKod);
    if (!cimzett) return Document();
    MemoryDataSource sor(QStringList{QStringLiteral("kod")}, {{QVariant(partnerKod)}});
    auto r = boritekReport(*e, boritekFelado(conn), *cimzett, settings.BoritekHelye, settings.BoritekTalca, &sor);
    return r->layout();
}

bool boritekNyomtatas(platform::db::Connection& conn, int boritekKod, int partnerKod,
                      const printing::PrintSettings& settings, printing::PrintOutput& out, QString* error)
{
    const Document doc = boritekKep(conn, boritekKod, partnerKod, settings);
    if (doc.pageCount() == 0) {
        if (error) *error = QStringLiteral("A boríték nem nyomtatható: nincs ilyen boríték vagy partner.");
        return false;
    }
    PrintJob job;
    // The envelope printer when it is installed, else the default one.
    const QStringList installed = out.installedPrinters();
    if (printing::printerIndex(installed, settings.PrinterBoritek) >= 0) job.printerName = settings.PrinterBoritek;
    else if (const auto& alap = dmwindows::windows().defaultPrinter) job.printerName = alap();
    job.documentName = QStringLiteral("Boríték");
    return out.print(doc, job, error);
}

} // namespace crm
