/*
 * Turns invoice and letter data into report pieces: it reads the letter settings, makes payment
 * texts and sums per currency, and builds the bands of lists and letters. Work falls into two
 * stages. The building functions create controls under fixed names and column tags, some without a
 * final position; later helyetMasol, kiegyenlitesHely and levelBeallit find them by that tag or
 * name and set position, visibility and text. Names and tags therefore have to agree between the
 * two stages. Partner lines, signatures and print conditions are stored as functions that run
 * during printing, so whatever they capture must live as long as the report.
 */
#include "analyses/registers/nyilvantartas_reszek.h"

#include <algorithm>

#include <QtGui/QColor>

#include "platform/core/display_format.h"
#include "platform/db/dataset.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace analyses {

using namespace platform::report;

// Reads two independent single rows. A missing settings row leaves the struct's defaults in place,
// and a missing owner row leaves the sender list empty, so a letter can still be built. COALESCE
// gives the numeric columns a value when they are NULL; the letter texts and the picture come as
// bytes without a default.
LevelBeallitasok levelBeallitasok(platform::db::Connection& db)
{
    LevelBeallitasok b;
    const auto r = db.exec(QStringLiteral(
        "SELECT level_egyenlegkozlo_szoveg, level_fizetesifelszolitas_szoveg, level_kotelezettseg_szoveg, "
        "COALESCE(level_fejresz_tipus, 1) AS fejresz_tipus, level_fejresz_grafika, "
        "COALESCE(level_fejresz_grafika_nyujtas, 0) AS grafika_nyujtas, COALESCE(level_fejresz_grafika_magassag, 0) AS grafika_magassag, "
        "COALESCE(level_postacimzes, 0) AS postacimzes, COALESCE(level_postacimzes_x, 0) AS postacim_x, "
        "COALESCE(level_postacimzes_y, 0) AS postacim_y FROM _setup_main LIMIT 1"));
    if (r.rowCount() > 0) {
        auto bajtok = [&r](const char* c) { return r.asBytes(0, r.requireColumn(QString::fromLatin1(c))); };
        auto szam = [&r](const char* c) { return r.asDecimal(0, QString::fromLatin1(c)).toDouble(); };
        b.egyenlegkozloRtf = bajtok("level_egyenlegkozlo_szoveg");
        b.felszolitoRtf = bajtok("level_fizetesifelszolitas_szoveg");
        b.kotelezettsegRtf = bajtok("level_kotelezettseg_szoveg");
        // levelBeallit compares this with 2 alone, so NULL (turned into 1) and other numbers print
        // the sender as text.
        b.fejreszTipus = int(r.asInteger(0, QStringLiteral("fejresz_tipus")));
        b.fejreszGrafika = bajtok("level_fejresz_grafika");
        b.grafikaNyujtas = r.asInteger(0, QStringLiteral("grafika_nyujtas")) == 1;
        b.grafikaMagassag = szam("grafika_magassag");
        b.postacimzes = r.asInteger(0, QStringLiteral("postacimzes")) == 1;
        b.postacimX = szam("postacim_x");
        b.postacimY = szam("postacim_y");
    }
    const auto t = db.exec(QStringLiteral("SELECT nev1, nev2, telepules, utca, iszam FROM tulajdonos LIMIT 1"));
    // The order here is the order of the sender's lines, since levelBeallit joins them with line
    // breaks. An empty value still takes up a line.
    if (t.rowCount() > 0)
        for (const char* c : {"nev1", "nev2", "telepules", "utca", "iszam"}) b.felado << t.asString(0, QString::fromLatin1(c));
    return b;
}

// The sign of `irany` picks the prefix: -1 with "12" gives "KI 12", 1 gives "BE 12". Zero gives an
// empty text even when a number is present, which megjegyzesBovitett takes as nothing to append.
QString penztarBizonylatTeljes(int irany, const QString& bizonylat)
{
    if (irany < 0) return QStringLiteral("KI ") + bizonylat;
    if (irany > 0) return QStringLiteral("BE ") + bizonylat;
    return QString();
}

// Puts a space between the two parts when both have text, so neither a leading nor a trailing
// space appears: "rent" and "KI 12" become "rent KI 12", while an empty remark gives "KI 12".
QString megjegyzesBovitett(const QString& megjegyzes, const QString& teljes)
{
    if (teljes.isEmpty()) return megjegyzes;
    if (megjegyzes.isEmpty()) return teljes;
    return megjegyzes + QLatin1Char(' ') + teljes;
}

// The query has to supply penztar_bizonylat_irany, penztar_bizonylat and megjegyzes, or the
// lookups in the handler have nothing to find. The voucher text is worked out once per row and
// used for both fields, so the remark ends with the same text the voucher field shows.
void kiegyenlitesMezok(TZReadOnlyQuery& q)
{
    using platform::db::FieldType;
    q.addCalculatedField(QStringLiteral("penztar_bizonylat_teljes"), FieldType::String);
    q.addCalculatedField(QStringLiteral("megjegyzes_bovitett"), FieldType::String);
    q.events().onCalcFields = [](platform::db::Dataset& d) {
        const QString teljes = penztarBizonylatTeljes(int(d.fieldByName(QStringLiteral("penztar_bizonylat_irany")).asInteger()),
                                                      d.fieldByName(QStringLiteral("penztar_bizonylat")).asString());
        d.fieldByName(QStringLiteral("penztar_bizonylat_teljes")).setAsString(teljes);
        d.fieldByName(QStringLiteral("megjegyzes_bovitett"))
            .setAsString(megjegyzesBovitett(d.fieldByName(QStringLiteral("megjegyzes")).asString(), teljes));
    };
}

// Makes one pass from the first row and leaves the dataset at its end, so a caller that needs its
// position has to restore it. Rows need not be sorted: HUF 100, EUR 5, HUF 50 gives HUF 150, then
// EUR 5. No rows give an empty vector.
std::vector<DevizaOsszegek> devizankent(platform::db::Dataset& q, const QStringList& mezok)
{
    std::vector<DevizaOsszegek> out;
    platform::db::Field& deviza = q.fieldByName(QStringLiteral("deviza_nev"));
    std::vector<platform::db::Field*> mezo;
    for (const QString& m : mezok) mezo.push_back(&q.fieldByName(m));
    // The currency of the row before, as the server sent it: neighbouring
    // rows mostly share theirs, and are added without making its text.
    QByteArray elozoSzoveg;
    // Index in `out` of the currency held in elozoSzoveg, or -1 when there is nothing to compare
    // with. It is an index because push_back may move the elements and would leave a pointer
    // dangling.
    qsizetype elozo = -1;
    for (q.first(); !q.eof(); q.next()) {
        const char* t = nullptr;
        int len = 0;
        // Raw text may be unavailable for a row; such a row takes the slower path through asString
        // below.
        const bool nyers = deviza.rawText(t, len) && t;
        qsizetype hely = -1;
        if (nyers && elozo >= 0 && QByteArrayView(t, len) == QByteArrayView(elozoSzoveg)) {
            hely = elozo;
        } else {
            const QString dev = deviza.asString();
            auto it = std::find_if(out.begin(), out.end(), [&dev](const DevizaOsszegek& d) { return d.deviza == dev; });
            if (it == out.end()) {
                // A new currency starts with one empty sum per requested field, so position i in
                // `osszegek` belongs to position i in `mezok`. devizaSorok relies on the same
                // numbering.
                out.push_back({dev, std::vector<platform::Decimal>(size_t(mezok.size()))});
                it = out.end() - 1;
            }
            hely = it - out.begin();
            // A row without raw text switches the shortcut off, so the next row searches again and
            // is not matched against the text of an older row.
            elozo = nyers ? hely : -1;
            // Makes a copy of the bytes, because `t` points into the current row's data and the
            // comparison takes place after q.next().
            if (nyers) elozoSzoveg = QByteArray(t, len);
        }
        // Taken after a possible push_back; a reference fetched earlier could point at memory the
        // vector has given up.
        DevizaOsszegek& d = out[size_t(hely)];
        for (size_t i = 0; i < mezo.size(); ++i) d.osszegek[i] += mezo[i]->asDecimal();
    }
    return out;
}

// `i` is the position of the field in the list given to devizankent; at() throws when it is out of
// range. Trimming removes the blanks the wide mask may leave in front of a small amount. An empty
// vector gives an empty text, and there is no line break after the last line.
QString devizaSorok(const std::vector<DevizaOsszegek>& o, int i)
{
    QStringList sorok;
    for (const DevizaOsszegek& d : o)
        sorok << platform::formatNumber(nyilv::kPenzMaszk, d.osszegek.at(size_t(i))).trimmed() + QLatin1Char(' ') + d.deviza;
    return sorok.join(QLatin1Char('\n'));
}

namespace nyilv {

// Column tables hold the addresses of these masks, and oszlopok recognises a date column by the
// address of this one. Another string with the same text would be treated as a number mask and
// right-aligned.
const QString kDatumMaszk = QStringLiteral("yyyy.mm.dd.");
const QString kPenzMaszk = QStringLiteral("### ### ### ### ##0.00");
const QString kHufMaszk = QStringLiteral("### ### ### ### ##0");

// Months are "MM" here, unlike in the mask above, because Qt reads "mm" as minutes. An invalid
// date gives an empty text.
QString rovidDatum(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

Control& label(Band& b, const QString& name, const QString& caption, double x, double y, double w, double h, bool bold,
               double pt)
{
    Control& c = b.addLabel(name, caption, {});
    c.setPixelGeometry(x, y, w, h);
    c.font = reportFont(pt, bold);
    return c;
}

// `f` is stored here and not called, so the text can differ from row to row. Objects it refers to
// have to outlive the control.
Control& expr(Band& b, const QString& name, std::function<QString()> f, double x, double y, double w, double h, bool bold)
{
    Control& c = b.addControl(ControlKind::ExprMemo, name, {});
    c.setPixelGeometry(x, y, w, h);
    c.font = reportFont(8, bold);
    c.expression = std::move(f);
    return c;
}

void jobbra(Control& c) { c.alignment = int(Qt::AlignRight | Qt::AlignVCenter); }

// Depends on the paper and margins in force at the moment of the call, so these must be set before
// a band is laid out with the result.
double tartalomPx(const Report& r) { return mmToPx(r.pageSize().width() - r.margins.left - r.margins.right); }

// Stacks three lines in 66 pixels: title at 0-22, subtitle at 24-42, filter at 44-64. The last two
// start empty and are filled by name later. The filter line wraps and stretches, since its length
// depends on how many filters are set.
Band& listaFej(Report& r, const QString& cim)
{
    const double w = tartalomPx(r);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(66));
    Control& t = label(head, QStringLiteral("QRLabel_Cim"), cim, 0, 0, w, 22, true, 12);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& sub = label(head, QStringLiteral("QRLabel_Alcim"), QString(), 0, 24, w, 18, true, 10);
    sub.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Control& szuro = label(head, QStringLiteral("QRLabel_szuro"), QString(), 0, 44, w, 20);
    szuro.wordWrap = true;
    szuro.autoStretch = true;
    return head;
}

// Scales the shares to the given width: shares 1, 1 and 2 on 400 pixels give columns of 100, 100
// and 200, with controls 2 pixels narrower to leave a gap. The shares must add up to more than
// zero, as their sum is the divisor. Header and detail controls of a column carry the same tag,
// the key by which other bands are lined up later.
void oszlopok(Band& header, Band& detail, const Oszlop* cols, size_t n, double width)
{
    double teljes = 0;
    for (size_t i = 0; i < n; ++i) teljes += cols[i].szelesseg;
    const double arany = width / teljes;
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        const Oszlop& o = cols[i];
        const double w = o.szelesseg * arany;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(o.tag), QString::fromUtf8(o.cim), {});
        h.setPixelGeometry(x, 0, w - 2, 28);
        h.font = reportFont(7, true);
        h.wordWrap = true;
        h.tag = o.tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(o.tag), QString::fromLatin1(o.mezo), {},
                                        o.maszk ? *o.maszk : QString());
        d.setPixelGeometry(x, 0, w - 2, kSorPx);
        d.font = reportFont(7);
        d.tag = o.tag;
        // Columns with an amount mask go to the right; dates and columns without a mask keep the
        // default alignment.
        if (o.maszk && o.maszk != &kDatumMaszk) jobbra(d);
        x += w;
    }
}

// Gets a name from the prefix and tag ("QRExpr_GF" and 6 give "QRExpr_GF6") but no position. The
// tag is what lets helyetMasol place it under its column.
Control& osszegMezo(Band& band, const QString& prefix, const Oszlop& o, const QString& maszk)
{
    Control& s = band.addControl(ControlKind::Sum, prefix + QString::number(o.tag), {});
    s.field = QString::fromLatin1(o.mezo);
    s.mask = maszk;
    s.tag = o.tag;
    s.font = reportFont(7, true);
    jobbra(s);
    return s;
}

// Controls with tag 0 or less, such as plain captions, are left alone, and so are tags the detail
// does not have. Top and height stay as they were, so the band keeps its own vertical layout.
void helyetMasol(const Band& detail, Band& band)
{
    for (const auto& c : band.controls()) {
        if (c->tag <= 0) continue;
        for (const auto& d : detail.controls()) {
            if (d->tag != c->tag) continue;
            c->enabled = d->enabled;
            // The left edge has to be set first: QRectF::setLeft keeps the right edge and so
            // changes the width. Moving a control at 100 with width 50 to 20 makes it 130 wide
            // until setWidth puts it right.
            c->geometry.setLeft(d->geometry.left());
            c->geometry.setWidth(d->geometry.width());
            break;
        }
    }
}

Band& megjegyzesSav(Report& r, Band& detail, const QString& name, std::function<bool()> nyomtat)
{
    const double w = tartalomPx(r);
    Band& megj = r.addChild(detail, name, pxToMm(kSorPx));
    label(megj, name + QStringLiteral("_cimke"), QStringLiteral("Megjegyzés:"), 0, 0, 60, kSorPx);
    Control& s = megj.addDataText(name + QStringLiteral("_szoveg"), QStringLiteral("megjegyzes"), {});
    s.setPixelGeometry(68, 0, w - 68, kSorPx);
    s.font = reportFont(7);
    s.wordWrap = true;
    s.autoStretch = true;
    // `nyomtat` is asked each time the band is about to print, so it can look at the current row.
    // It must hold a function, as calling an empty std::function throws.
    megj.beforePrint = [nyomtat = std::move(nyomtat)](Band&, bool& print) { print = nyomtat(); };
    return megj;
}

// Leaves the date, amount and remark without a position; kiegyenlitesHely finds them by the names
// given here and places them. The remark field is one that kiegyenlitesMezok declares, so `source`
// has to stand on a query prepared with it.
Band& kiegyenlitesSav(Report& r, DataSource* source, std::function<void()> prepare)
{
    Band& kiegy = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetailKiegy"), pxToMm(kSorPx));
    kiegy.source = source;
    kiegy.prepare = std::move(prepare);
    kiegy.color = QColor::fromRgb(0xFF, 0xFF, 0xE1);
    label(kiegy, QStringLiteral("QRLabel_kiegy"), QStringLiteral("- kiegyenlítés:"), 0, 0, 70, kSorPx);
    kiegy.addDataText(QStringLiteral("QRDBText_kiegy_datum"), QStringLiteral("datum"), {}, kDatumMaszk).font = reportFont(7);
    Control& ko = kiegy.addDataText(QStringLiteral("QRDBText_kiegy_osszeg"), QStringLiteral("osszeg"), {}, kPenzMaszk);
    ko.font = reportFont(7);
    jobbra(ko);
    kiegy.addDataText(QStringLiteral("QRDBText_kiegy_megj"), QStringLiteral("megjegyzes_bovitett"), {}).font = reportFont(7);
    return kiegy;
}

namespace {

// The order of `tags` decides, not the order on the band: with {4, 2, 3}, column 2 wins over 3
// when 4 is switched off. Returns null when none of them is enabled.
const Control* elsoEngedelyezett(const Band& detail, const std::vector<int>& tags)
{
    for (int t : tags)
        for (const auto& d : detail.controls())
            if (d->tag == t && d->enabled) return d.get();
    return nullptr;
}

} // namespace

// Expects a band built by kiegyenlitesSav, whose controls it looks up by name. Run it after the
// detail's columns have their final place and state, because it copies both.
void kiegyenlitesHely(const Band& detail, Band& kiegy, const std::vector<int>& osszeg)
{
    auto hely = [&](const QString& name, const std::vector<int>& tags) {
        Control* c = kiegy.control(name);
        const Control* d = elsoEngedelyezett(detail, tags);
        // With no enabled column to stand under, the payment field is hidden; it comes back on a
        // later run when a column is available again.
        c->enabled = d != nullptr;
        if (d) {
            c->geometry.setLeft(d->geometry.left());
            c->geometry.setWidth(d->geometry.width());
        }
    };
    if (const Control* d = elsoEngedelyezett(detail, {1})) {
        Control* c = kiegy.control(QStringLiteral("QRLabel_kiegy"));
        c->geometry.setLeft(d->geometry.left());
    }
    hely(QStringLiteral("QRDBText_kiegy_datum"), {4, 2, 3});
    hely(QStringLiteral("QRDBText_kiegy_osszeg"), osszeg);
    hely(QStringLiteral("QRDBText_kiegy_megj"), {5});
}

// Creates the letter's controls mostly at placeholder positions, since the height of the
// letterhead is known only from the settings; levelBeallit moves them. The paper is set first
// because the width `w` depends on it.
void levelKeret(Report& r, platform::db::Connection* db, std::function<int()> partnerKod, std::function<QString()> alairas)
{
    r.setPaper(PaperSize::A4);
    const double w = tartalomPx(r);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitleLevel"), pxToMm(200));
    Control& felado = head.addControl(ControlKind::Memo, QStringLiteral("QRMemo_felado"), {});
    felado.setPixelGeometry(0, 0, 300, 80);
    felado.font = reportFont(9, true);
    felado.wordWrap = true;
    Control& kep = head.addControl(ControlKind::Image, QStringLiteral("QRImage_fejresz"), {});
    kep.setPixelGeometry(0, 0, mmToPx(190), 80);
    // The partner of the row being printed: its name and address, or its
    // postal lines (the country last).
    auto partner = [partnerKod, db](int i, bool posta) {
        // Captures by value, because the function runs during printing, after levelKeret has
        // returned. Each line looks up the partner by itself, so it follows the current row; `db`
        // must stay valid until printing ends.
        return [partnerKod, db, i, posta]() -> QString {
            const int kod = partnerKod();
            // Without a connection or a partner the line stays blank and no query is sent.
            if (!db || kod == 0) return QString();
            const platform::db::Result p =
                db->exec(QStringLiteral("SELECT nev, telepules, cim, iszam, orszag FROM partner WHERE kod = $1::int"), {kod});
            if (p.rowCount() != 1) return QString();
            auto s = [&p](const char* c) { return p.asString(0, QString::fromLatin1(c)); };
            const QStringList sorok{s("nev"), s("telepules"), s("cim"), s("iszam"),
                                    posta ? s("orszag") : QStringLiteral("részére")};
            return sorok.value(i);
        };
    };
    for (int i = 0; i < 5; ++i) expr(head, QStringLiteral("QRExpr_partner%1").arg(i + 1), partner(i, false), 0, 0, 300).font
        = reportFont(9, i == 0);
    label(head, QStringLiteral("QRLabel_CimLevel"), QString(), 0, 0, w, 22, true, 12).alignment
        = int(Qt::AlignHCenter | Qt::AlignVCenter);
    label(head, QStringLiteral("QRLabel_szuroLevel"), QString(), 0, 0, w, 18).wordWrap = true;

    Band& foot = r.addBand(BandKind::PageFooter, QStringLiteral("QRBand_alairas"), pxToMm(60));
    expr(foot, QStringLiteral("QRLabel_kiallitotta"), std::move(alairas), w - 260, 30, 250).alignment
        = int(Qt::AlignHCenter | Qt::AlignVCenter);
    label(foot, QStringLiteral("QRLabel_alairasvonal"), QStringLiteral("______________________________"), w - 260, 12, 250)
        .alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    label(foot, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 46, w, 12, false, 7);
    // The postal address block sits at its own place on the page (for
    // window envelopes), whatever the bands above it hold.
    Band& posta = r.addBand(BandKind::Child, QStringLiteral("QRBand_postacim"), pxToMm(151));
    r.pageOverlay = &posta;
    for (int i = 0; i < 5; ++i)
        expr(posta, QStringLiteral("QRExpr_posta%1").arg(i + 1), partner(i, true), 0, 0, 300).font = reportFont(9, i == 0);
}

// Needs a report that levelKeret has built, as the bands and controls are fetched by name. It sets
// both letterhead variants each time, so the same report can be switched between text and picture
// from run to run.
void levelBeallit(Report& r, const LevelBeallitasok& b, const QString& cim, const QString& szuro,
                  const QString& tulajdonosSor)
{
    r.title = cim;
    Band* head = r.band(QStringLiteral("QRBandTitleLevel"));
    Control* felado = head->control(QStringLiteral("QRMemo_felado"));
    Control* kep = head->control(QStringLiteral("QRImage_fejresz"));
    const bool grafika = b.fejreszTipus == 2;
    felado->enabled = !grafika;
    felado->caption = b.felado.join(QLatin1Char('\n'));
    kep->enabled = grafika;
    kep->imageBytes = b.fejreszGrafika;
    double fej = 80;
    if (grafika) {
        // A picture height of zero or less falls back to 80 pixels, the height of the text sender
        // block. The width stays 190 mm; without stretching the picture keeps its proportions
        // inside that box.
        fej = b.grafikaMagassag > 0 ? mmToPx(b.grafikaMagassag) : 80;
        kep->keepAspect = !b.grafikaNyujtas;
        kep->setPixelGeometry(0, 0, mmToPx(190), fej);
    }
    const double w = tartalomPx(r);
    for (int i = 0; i < 5; ++i)
        head->control(QStringLiteral("QRExpr_partner%1").arg(i + 1))->setPixelGeometry(w * 0.45, fej + 8 + i * kSorPx, w * 0.55, kSorPx);
    // Everything below the letterhead moves with its height. With fej = 80 the partner lines start
    // at 88 and take 5 × 16 pixels, the title stands at 178, the filter line at 202, and the band
    // becomes 224 pixels high.
    const double cimY = fej + 8 + 5 * kSorPx + 10;
    Control* c = head->control(QStringLiteral("QRLabel_CimLevel"));
    c->setPixelGeometry(0, cimY, w, 22);
    c->caption = cim;
    Control* s = head->control(QStringLiteral("QRLabel_szuroLevel"));
    s->setPixelGeometry(0, cimY + 24, w, 18);
    s->caption = szuro;
    head->height = pxToMm(cimY + 46);
    Band* posta = r.band(QStringLiteral("QRBand_postacim"));
    posta->enabled = b.postacimzes;
    // These positions are in millimetres and go straight into the geometry, unlike the pixel calls
    // above; the line height and width are converted to match.
    for (int i = 0; i < 5; ++i)
        posta->control(QStringLiteral("QRExpr_posta%1").arg(i + 1))->geometry
            = QRectF(b.postacimX, b.postacimY + pxToMm(kSorPx) * i, pxToMm(300), pxToMm(kSorPx));
    r.relabel(QStringLiteral("QRLabel_tulajdonos"), tulajdonosSor);
}

} // namespace nyilv
} // namespace analyses
