/*
 * Loads one letter with its settings and addressee, lays it out and prints it.
 * KorlevelNyomtatas::nyomtat calls kep, which calls elokeszit to read the data, passes it to
 * korlevelReport and lays the result out; m_van carries the outcome back to nyomtat.
 * korlevelReport itself runs no query and works from the two plain structs. The partner, letter
 * and event codes have to be set before the call, and each print reads the data afresh.
 */
#include "crm/letters/letter_print.h"

#include <QtGui/QImage>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/painter.h"
#include "printing/print_settings.h"

using namespace platform::report;

namespace crm {

namespace {

// A4's 210 mm less the two 10 mm side margins set in korlevelReport; these numbers belong
// together.
constexpr double kSzelesseg = 190;       // printable width, mm
constexpr double kPostaMagassag = 151 * mmPerPixel;
constexpr double kLabMagassag = 12 * mmPerPixel;

// Goes through the text form, so fractions survive: "12.5" gives 12.5. NULL and text that is no
// number give 0.
double szam(const platform::db::Result& r, const char* oszlop)
{
    return r.isNull(0, QLatin1String(oszlop)) ? 0 : r.asString(0, QLatin1String(oszlop)).toDouble();
}

int egesz(const platform::db::Result& r, const char* oszlop)
{
    return r.isNull(0, QLatin1String(oszlop)) ? 0 : int(r.asInteger(0, QLatin1String(oszlop)));
}

QByteArray bajtok(const platform::db::Result& r, const char* oszlop)
{
    return r.isNull(0, QLatin1String(oszlop)) ? QByteArray() : r.asBytes(0, r.columnIndex(QLatin1String(oszlop)));
}

// A block of `sorok`, one a line, top left in `rect`, broken into lines
// where they are too long.
Control& sorBlokk(Band& b, const QString& nev, const QRectF& rect, const QStringList& sorok, const QFont& betu)
{
    Control& c = b.addControl(ControlKind::Memo, nev, rect);
    c.caption = sorok.join(QLatin1Char('\n'));
    c.font = betu;
    c.wordWrap = true;
    c.alignment = Qt::AlignLeft | Qt::AlignTop;
    return c;
}

} // namespace

double kepSzelessegMm(const QByteArray& kep)
{
    QImage img;
    if (!img.loadFromData(kep)) return 0;
    // A resolution of 0 counts as 96 dpi. At 3780 dots per metre, 378 pixels are 100 mm.
    const double dpm = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 96 / 0.0254;
    return img.width() / dpm * 1000.0;
}

namespace {

// Shared by LevelBeallitasok::olvas and KorlevelNyomtatas::elokeszit. These columns are read by
// name, whereas those of kFelado are read by position and have to keep their order.
const platform::db::BatchStatement kBeallitasok{
    QByteArrayLiteral("SELECT level_fejresz_tipus, level_fejresz_grafika, level_fejresz_grafika_nyujtas, "
                      "level_fejresz_grafika_magassag, level_labresz_tipus, level_labresz_grafika, "
                      "level_labresz_grafika_magassag, level_postacimzes, level_postacimzes_x, level_postacimzes_y "
                      "FROM _setup_main LIMIT 1"),
    {}};
const platform::db::BatchStatement kFelado{QByteArrayLiteral("SELECT nev1, nev2, telepules, utca, iszam FROM tulajdonos LIMIT 1"),
                                           {}};

// The settings from the answers to kBeallitasok and kFelado.
LevelBeallitasok beallitasokBol(const platform::db::Result& r, const platform::db::Result& t)
{
    // Without a settings row the struct's defaults stay, which means a text letterhead and no
    // footer picture. `felado` gets five entries either way, blank ones without an owner row.
    LevelBeallitasok b;
    if (r.rowCount()) {
        b.fejTipus = egesz(r, "level_fejresz_tipus");
        b.fejKep = bajtok(r, "level_fejresz_grafika");
        b.fejNyujtas = egesz(r, "level_fejresz_grafika_nyujtas") == 1;
        b.fejMagassag = szam(r, "level_fejresz_grafika_magassag");
        b.labTipus = egesz(r, "level_labresz_tipus");
        b.labKep = bajtok(r, "level_labresz_grafika");
        b.labMagassag = szam(r, "level_labresz_grafika_magassag");
        b.postacimzes = egesz(r, "level_postacimzes") == 1;
        b.postaX = szam(r, "level_postacimzes_x");
        b.postaY = szam(r, "level_postacimzes_y");
    }
    for (int c = 0; c < 5; ++c) b.felado << (t.rowCount() ? t.asString(0, c) : QString());
    return b;
}

} // namespace

LevelBeallitasok LevelBeallitasok::olvas(platform::db::Connection& conn)
{
    const auto r = conn.execReadBatch({kBeallitasok, kFelado});
    return beallitasokBol(r[0], r[1]);
}

std::unique_ptr<Report> korlevelReport(const LevelBeallitasok& b, const LevelTartalom& t, DataSource* row)
{
    loadReportFonts();
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep_Korlevel"));
    r->title = QStringLiteral("Levél - Tarvonic Rendszer 2007");
    r->setPaper(PaperSize::A4);
    r->margins = Margins{10, 10, 10, 10};
    r->dataSource = row;
    const QFont betu = reportFont(10);

    // Letterhead: the owner's lines, or the picture at its height.
    Band& fej = r->addBand(BandKind::PageHeader, QStringLiteral("Fejresz"), 24.9);
    if (b.fejTipus == 2) {
        // Stretching fills the 190 mm; otherwise the natural width is kept up to that limit, so 80
        // mm stays 80 and 250 mm becomes 190. The height is the configured one in both cases, and
        // an unreadable picture gets width 0 unless stretched.
        const double w = b.fejNyujtas ? kSzelesseg : std::min(kSzelesseg, kepSzelessegMm(b.fejKep));
        Control& kep = fej.addControl(ControlKind::Image, QStringLiteral("FejGrafika"), QRectF(0, 0, w, b.fejMagassag));
        kep.imageBytes = b.fejKep;
        kep.keepAspect = false;
        fej.height = b.fejMagassag;
    } else {
        sorBlokk(fej, QStringLiteral("FeladoSzoveg"), QRectF(0, 0, kSzelesseg, 23.8), b.felado, betu).autoStretch = true;
    }

    Band& detail = r->addBand(BandKind::Detail, QStringLiteral("Cimzett"), 6.6);
    sorBlokk(detail, QStringLiteral("CimzettSzoveg"), QRectF(0, 0, kSzelesseg, 6.6), t.cimzett, betu).autoStretch = true;

    Band& torzs = r->addChild(detail, QStringLiteral("Torzs"), 6.6);
    Control& level = torzs.addControl(ControlKind::RichText, QStringLiteral("LevelTorzs"), QRectF(0, 0, kSzelesseg, 6.6));
    level.font = betu;
    level.autoStretch = true;
    // An empty or unconvertible body leaves the caption blank, and the rest of the letter is still
    // laid out.
    if (t.rtf.isEmpty() || !setRichTextFromRtf(level, t.rtf)) level.caption.clear();

    Band& lab = r->addBand(BandKind::PageFooter, QStringLiteral("Labresz"), 1.3);
    // The band exists even with the postal block off, one pixel high, because TulajdonosLab below
    // is attached to it as its child.
    Band& posta = r->addChild(lab, QStringLiteral("Postacimzes"), b.postacimzes ? kPostaMagassag : mmPerPixel);
    if (b.postacimzes) {
        sorBlokk(posta, QStringLiteral("PostaCim"), QRectF(b.postaX, b.postaY, 79.4, 27), t.postacim, betu);
    }
    const bool labKep = b.labTipus == 2;
    const double kepMagassag = labKep ? b.labMagassag : 0;
    // With a footer picture 20 mm high the band grows by 21 mm and the line is drawn at 21,
    // leaving 1 mm under the picture.
    Band& tulaj = r->addChild(posta, QStringLiteral("TulajdonosLab"), labKep ? kLabMagassag + kepMagassag + 1 : kLabMagassag);
    if (labKep) {
        Control& kep = tulaj.addControl(ControlKind::Image, QStringLiteral("LabGrafika"), QRectF(0, 0, kSzelesseg, kepMagassag));
        kep.imageBytes = b.labKep;
        kep.keepAspect = false;
    }
    Control& vonal = tulaj.addControl(ControlKind::Shape, QStringLiteral("LabVonal"),
                                      QRectF(0, labKep ? kepMagassag + 1 : 0, kSzelesseg, 0));
    vonal.shape = ShapeKind::HorizontalLine;
    return r;
}

bool KorlevelNyomtatas::elokeszit()
{
    auto& db = mainConnectionOf(m_dm);
    // Cleared first, so that a failed call does not leave the letter of an earlier one marked as
    // ready.
    m_van = false;
    m_tartalom = LevelTartalom();
    // The body, the settings and the owner in one exchange.
    platform::db::BatchStatement torzs;
    // The event's body wins when both codes are set; with neither there is nothing to load.
    if (esemenyKod != 0) {
        torzs = {QByteArrayLiteral("SELECT kapcsolt_dokumentum1 FROM esemeny_naplo WHERE kod = $1::integer"), {esemenyKod}};
    } else if (levelKod != 0) {
        torzs = {QByteArrayLiteral("SELECT level FROM korlevel WHERE kod = $1::integer"), {levelKod}};
    } else {
        return false;
    }
    // The answers are taken in the order of the statements: body, settings, owner.
    const auto r = db.execReadBatch({torzs, kBeallitasok, kFelado});
    const platform::db::Result& l = r[0];
    if (l.rowCount() == 0) return false;
    m_tartalom.rtf = l.isNull(0, 0) ? QByteArray() : l.asBytes(0, 0);
    m_beallitasok = beallitasokBol(r[1], r[2]);
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, info);
    // Code 0 means no partner, and a Kod of 0 or less after the lookup is treated as not found.
    if (partnerKod != 0 && info.Kod > 0) {
        m_tartalom.cimzett = {info.nev, info.Telepules, info.Cim, info.Iszam, QStringLiteral("részére")};
        m_tartalom.postacim = info.posta_cim_sorok;
    } else {
        // Four blank lines keep "részére" on the fifth line, where it also stands with a partner.
        m_tartalom.cimzett = {QString(), QString(), QString(), QString(), QStringLiteral("részére")};
    }
    m_van = true;
    return true;
}

Document KorlevelNyomtatas::kep()
{
    if (!elokeszit()) return Document();
    // `sor` has to outlive layout(), since the report is given only a pointer to it.
    // korlevelReport takes the printed content from the structs, not from this row.
    MemoryDataSource sor(QStringList{QStringLiteral("kod")}, {{QVariant(esemenyKod ? esemenyKod : levelKod)}});
    auto r = korlevelReport(m_beallitasok, m_tartalom, &sor);
    return r->layout();
}

bool KorlevelNyomtatas::nyomtat(printing::PrintOutput& out, const QString& printer, QString* error)
{
    const Document doc = kep();
    if (!m_van) {
        if (error) *error = QStringLiteral("A levél nem található.");
        return false;
    }
    PrintJob job;
    job.printerName = printer;
    job.documentName = QStringLiteral("Levél");
    return out.print(doc, job, error);
}

} // namespace crm
