/*
 * Lays out and prints the note that accompanies a receipt, either as a narrow strip whose length
 * follows the number of items or as an A5 page. The constructor builds two linked queries and the
 * bands of one layout, leaving the texts that depend on settings or on the document blank. Kep,
 * Print_all and Preview each run QuickRepBeforePrint first, which reads the settings, reopens the
 * header and then the items, and fills the blanks. It finds them by control and band name, so a
 * name changed in a builder has to change there as well.
 */
#include "printing/nyugtabizonylat.h"

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/price_lookups.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/owner_switches.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "data/services.h"
#include "platform/core/display_format.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"

namespace printing {

using namespace platform::report;
using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;

namespace {

const QLatin1String kMaskMennyiseg("###,###,##0.00##");

// Pixels of the 96-dpi design as millimetres.
constexpr double px(double v) { return v * mmPerPixel; }

} // namespace

// Where the note, the item rows and the total stand on a layout (pixels of
// the design for heights, millimetres for columns).
struct Kiosztas {
    // One value set per layout lets addBody build the same bands for both. In the strip the item
    // text takes 34 pixels from the top and the figures 14 from pixel 36, which ends at 50 within
    // a row of 52; on A5 the figures end at 18 + 14 = 32 within 34.
    double szelesseg;
    double pont; // font size of the note and the items
    double megjegyzesMagassag;
    bool megjegyzesNyulik;
    double sorMagassag, nevTop, nevMagassag, ertekTop;
    double oszlop[4][2]; // quantity, unit, unit price, amount: left and width
    const char* osszegMaszk;
    double osszesenMagassag, osszesenTop, osszesenPont;
    double cimkeSzelesseg, osszegLeft, osszegSzelesseg;
};

namespace {

// The columns must not overlap within the 64.9 mm: the amount starts at 46.6 and ends at 63.8, and
// the unit price before it ends at 45.8.
const Kiosztas kCsik{64.9, 7, 14, false, 52, 0, 34, 36, {{2.1, 17.2}, {21.4, 6.6}, {28.6, 17.2}, {46.6, 17.2}},
                     "###,###,##0.00##", 18, 2, 8, 41.0, 43.9, 19.8};
const Kiosztas kA5{127.8, 8, 16, true, 34, 1, 15, 18, {{59.0, 19.8}, {80.4, 6.6}, {87.6, 19.8}, {107.7, 19.8}},
                   "###,###,##0.00", 22, 3, 9, 104.0, 107.7, 19.8};

} // namespace

QString NyugtaArSzoveg(const Decimal& value)
{
    // Seven significant digits, then two decimals shown.
    const QString digits = value.abs().truncated().toString(0);
    // An integer part of zero counts as no digit, so 0.456 keeps both decimals.
    const int integerDigits = digits == QLatin1String("0") ? 0 : int(digits.size());
    // The more integer digits, the fewer decimals survive: 1234.567 has four, keeps two and
    // becomes 1234.57; 123456.78 has six, keeps one and becomes 123456.8; 1234567.8 has seven,
    // keeps none and becomes 1234568. The mask still shows two decimal places. From eight digits
    // on the count is negative.
    const int places = std::min(2, 7 - integerDigits);
    const Decimal rounded = value.rounded(places, platform::RoundingMode::HalfUp);
    return platform::formatNumber(QStringLiteral("###,###,##0.00"), rounded);
}

NyugtaKisLayout::NyugtaKisLayout(TDM& dm, int formatum)
    : m_dm(dm)
    , m_formatum(formatum)
{
    // The queries come first because both builders bind controls to the sources made here. Format
    // 1 is the strip, and every other value gives A5.
    buildQueries();
    if (m_formatum == 1) buildStrip();
    else buildA5();
}

NyugtaKisLayout::~NyugtaKisLayout() = default;

// Only prepares the queries; nothing is opened here. The document code and the draft flag are read
// in the beforeOpen handlers, so they may be set at any time up to the opening. The handlers
// capture this, which ties the queries to the life of the layout object.
void NyugtaKisLayout::buildQueries()
{
    m_fej = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
    m_fej->setName(QStringLiteral("Raktar_mozgas_fejZReadOnlyQuery"));
    m_fej->sql().setLines(nyugta::FejSablon());
    m_fej->events().beforeOpen = [this](Dataset&) { fejBeforeOpen(); };
    // A field that holds question marks on every row. A draft's number control is pointed at it,
    // so the control itself stays the same for drafts and final documents.
    m_fej->addCalculatedField(QStringLiteral("_prev_bizonylat"), FieldType::String);
    m_fej->events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("_prev_bizonylat")).setValue(QStringLiteral("????????"));
    };

    m_sorok = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
    m_sorok->setName(QStringLiteral("Raktar_mozgasZReadOnlyQuery"));
    // The position of these lines matters: sorokBeforeOpen overwrites the second one, index 1,
    // with the table names that fit the draft flag. Items marked as not appearing on the main
    // document are filtered out here, so they also do not count towards the strip's length.
    m_sorok->sql().setLines({QStringLiteral("select rm.*, bsz.*"),
                             QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz"),
                             QStringLiteral("  where rm.kod = bsz.sor_kod"),
                             QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
                             QStringLiteral("   order by rm.kod")});
    m_sorok->events().beforeOpen = [this](Dataset&) { sorokBeforeOpen(); };
    m_sorok->addCalculatedField(QStringLiteral("Masodik_sor"), FieldType::String);
    m_sorok->addCalculatedField(QStringLiteral("Egysegar_c"), FieldType::Decimal);
    m_sorok->events().onCalcFields = [this](Dataset&) { sorokCalcFields(); };

    m_fejSource = std::make_unique<DatasetSource>(*m_fej);
    m_sorokSource = std::make_unique<DatasetSource>(*m_sorok);
}

void NyugtaKisLayout::fejBeforeOpen()
{
    m_fej->sql().setLine(18, nyugta::FejFromSor(Prev));
    m_fej->sql().setLine(20, QStringLiteral("    and rm.kod = :kod"));
    m_fej->setParam(QStringLiteral("kod"), BizonylatKod);
}

void NyugtaKisLayout::sorokBeforeOpen()
{
    const QString p = nyugta::Elotag(Prev);
    m_sorok->sql().setLine(1, QStringLiteral("  from %1raktar_mozgas rm, %1bizonylatszoveg bsz").arg(p));
    // The items hang on the header's key, so the header is opened if the caller has not done so,
    // which runs fejBeforeOpen as well.
    if (!m_fej->isActive()) m_fej->open();
    // Without a header row the key becomes 0 instead of being read from a row that does not exist.
    m_sorok->setParam(QStringLiteral("kod"), m_fej->isEmpty() ? 0 : m_fej->fieldByName(QStringLiteral("kod")).value());
}

// Builds the printed item text, adding the list price and the item's remark when the setting asks
// for it. It reads m_listaar and the header's date and currency, so both have to be in place
// before the items are opened. The remark is added only together with a list price; when the price
// is off or zero, the text stays as GetMasodik_sor returned it.
void NyugtaKisLayout::sorokCalcFields()
{
    Dataset& sor = *m_sorok;
    QString szoveg = textsOf(m_dm).GetMasodik_sor(sor, QStringLiteral("3"), Prev);
    Decimal ar;
    if (m_listaar && !m_fej->isEmpty()) {
        // The price is asked for the header's date, so a note printed again later does not depend
        // on the day of printing.
        ar = dmprices::Kiskerar(mainConnectionOf(m_dm), sor.fieldByName(QStringLiteral("tetel_kod")).value().toInt(),
                                m_fej->fieldByName(QStringLiteral("datum")).value().toDate());
    }
    sor.fieldByName(QStringLiteral("Egysegar_c")).setValue(QVariant::fromValue(ar));
    if (m_listaar && ar != Decimal(0)) {
        const QString megjegyzes = sor.fieldByName(QStringLiteral("megjegyzes")).value().toString().trimmed();
        if (m_formatum == 1) {
            const QString deviza = m_fej->fieldByName(QStringLiteral("deviza_nev")).value().toString();
            QString arSzoveg;
            // On the strip a list price in forints is converted when the document is in another
            // currency, and its caption becomes bilingual.
            if (deviza != QLatin1String("HUF")) {
                const QDateTime datum = m_fej->fieldByName(QStringLiteral("datum")).value().toDateTime();
                const IniFunct::RateLookup rate = [&](const QString& currency, const QDate& d) -> std::optional<Decimal> {
                    const Decimal r = pricesOf(m_dm).GetArfolyam(currency, true, QDateTime(d, datum.time()));
                    // GetArfolyam reports a missing rate as -1, which must not reach the
                    // conversion as a real rate, so it is passed on as no value.
                    if (r == Decimal(-1)) return std::nullopt;
                    return r;
                };
                const Decimal atvaltott = IniFunct::ConvertCurrency(QStringLiteral("HUF"), deviza, ar, datum.date(), rate);
                arSzoveg = QStringLiteral("Listaár/List price: ") + NyugtaArSzoveg(atvaltott) + QLatin1Char(' ') + deviza;
            } else {
                arSzoveg = QStringLiteral("Listaár: ") + NyugtaArSzoveg(ar) + QStringLiteral(" HUF");
            }
            // The carriage return puts the price on a line of its own; the item control's
            // expression later turns it into a line feed. An item with a remark reads "Listaár:
            // ... HUF  (remark)" there.
            szoveg += QLatin1Char('\r') + arSzoveg + QLatin1Char(' ');
            if (!megjegyzes.isEmpty()) szoveg += QStringLiteral(" (") + megjegyzes + QLatin1Char(')');
        } else {
            // The A5 row is wide enough to keep price and remark behind the item text, so no line
            // break is added.
            szoveg += QStringLiteral("  Listaár: ") + NyugtaArSzoveg(ar) + QStringLiteral(" HUF ") + megjegyzes;
        }
    }
    sor.fieldByName(QStringLiteral("Masodik_sor")).setValue(szoveg);
}

void NyugtaKisLayout::buildStrip()
{
    m_report = std::make_unique<Report>(QStringLiteral("QuickRep_nyugtabizonylat"));
    Report& r = *m_report;
    r.title = QStringLiteral("Nyugta kísérő jegy - Tarvonic Rendszer 2007");
    // This is the height for one item: 208 + 52 = 260 pixels, or 68.8 mm at 96 dpi.
    // QuickRepBeforePrint replaces it once the number of items is known.
    r.setCustomPaper(74.9, 68.8);
    r.margins = {5, 5, 5, 5};
    r.printIfEmpty = true;
    // The item rows drive the report. Controls showing header data therefore name m_fejSource
    // themselves, while the controls of the detail band set no source.
    r.dataSource = m_sorokSource.get();
    const double w = 74.9 - 10;

    // The fixed bands add up to 170 pixels and a line to 52, so that the
    // strip of 208 + 52 x lines pixels (less its 10 mm of margins) holds
    // them on one page.
    Band& kiallito = addTitle(w, 24, 46, 7, false);

    // Caption and value share a band of 22 pixels: the caption takes 0 to 10 and the value 10 to
    // 22, so neither can grow without a higher band.
    auto fejMezo = [&](Band& b, const QString& name, const QString& field, double left, double width,
                       double size) -> Control& {
        Control& c = b.addDataText(name, field, QRectF(left, px(10), width, px(12)));
        c.source = m_fejSource.get();
        c.font = reportFont(size);
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        return c;
    };
    auto fejCim = [&](Band& b, const QString& name, const QString& caption, double left, double width) {
        Control& c = b.addLabel(name, caption, QRectF(left, 0, width, px(10)));
        c.font = reportFont(7, true);
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    };
    Band& sor1 = r.addChild(kiallito, QStringLiteral("ChildBand_fejsor1"), px(22));
    sor1.frame.top = true;
    fejCim(sor1, QStringLiteral("QRLabel_datum"), QStringLiteral("Dátum"), 0, 19.8);
    fejCim(sor1, QStringLiteral("QRLabel_rakt_bizonylat"), QStringLiteral("Rakt. bizonylat"), 21.7, 21.2);
    fejCim(sor1, QStringLiteral("QRLabel_bizonylat"), QStringLiteral("Bizonylat"), 43.7, 21.2);
    fejMezo(sor1, QStringLiteral("QRDBText_kelte"), QStringLiteral("kelte"), 0, 19.8, 7);
    fejMezo(sor1, QStringLiteral("QRDBText_raktar_mozgas_bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), 21.7,
            21.2, 7);
    fejMezo(sor1, QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("bizonylatszam"), 43.7, 21.2, 7);

    Band& sor2 = r.addChild(sor1, QStringLiteral("ChildBand_fejsor2"), px(22));
    fejCim(sor2, QStringLiteral("QRLabel_fizetesmod"), QStringLiteral("Fizetésmód"), 0.3, 23.3);
    fejCim(sor2, QStringLiteral("QRLabel_penznem"), QStringLiteral("Pénznem"), 24.3, 19.3);
    fejMezo(sor2, QStringLiteral("QRDBText_fizetesmod"), QStringLiteral("fizetesmod_szla"), 0.3, 23.3, 7);
    fejMezo(sor2, QStringLiteral("QRDBText_deviza"), QStringLiteral("deviza_nev"), 24.3, 19.3, 7);
    // Left empty here; QuickRepBeforePrint writes the movement type into it, or an empty text when
    // it is not to be shown.
    Control& mozg = sor2.addLabel(QStringLiteral("QRLabel_mozgasnem"), QString(), QRectF(45.2, px(10), 18.5, px(12)));
    mozg.font = reportFont(6);
    mozg.alignment = Qt::AlignHCenter | Qt::AlignVCenter;

    // The 170 pixels are 24 title, 46 issuer, 22 + 22 header rows, 14 remark, 18 total and 24
    // footer. The remaining 38 of the 208 are the margins. A change to any of these heights has to
    // be carried over to CsikMagassagPx, or the strip comes out too short or too long.
    addBody(sor2, kCsik);

    Band& footer = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), px(24));
    Control& allando = footer.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"),
                                         QRectF(0, 0, w, px(24)));
    allando.font = reportFont(7);
}

void NyugtaKisLayout::buildA5()
{
    m_report = std::make_unique<Report>(QStringLiteral("QuickRep_nyugtabizonylat2"));
    Report& r = *m_report;
    r.title = QStringLiteral("Nyugta kísérő jegy - Tarvonic Rendszer 2007");
    r.setPaper(PaperSize::A5);
    r.margins = {10, 10, 10, 10};
    r.printIfEmpty = true;
    r.dataSource = m_sorokSource.get();
    const double w = 127.8;

    Band& kiallito = addTitle(w, 28, 20, 8, true);

    Band& sor1 = r.addChild(kiallito, QStringLiteral("ChildBand_fejsor1"), px(34));
    sor1.frame.top = true;
    sor1.frame.bottom = true;
    struct Oszlop {
        const char* cim;
        const char* mezo;
        double left, width;
    };
    // The second member serves both as the field name and as the end of the control names.
    // "bizonylatszam" has to stay because QuickRepBeforePrint looks for QRDBText_bizonylatszam to
    // switch the number of a draft.
    const Oszlop oszlopok[] = {{"Dátum", "kelte", 1.1, 21.2},
                               {"Rakt. bizonylat", "raktar_mozgas_bizonylat", 23.0, 31.8},
                               {"Fizetésmód", "fizetesmod_szla", 55.6, 37.0},
                               {"Bizonylat", "bizonylatszam", 101.6, 25.4}};
    for (const Oszlop& o : oszlopok) {
        const QString mezo = QString::fromLatin1(o.mezo);
        // The captions hold accented letters and are read as UTF-8; the field names are plain
        // ASCII.
        Control& c = sor1.addLabel(QStringLiteral("QRLabel_") + mezo, QString::fromUtf8(o.cim),
                                   QRectF(o.left, px(2), o.width, px(14)));
        c.font = reportFont(8, true);
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        Control& v = sor1.addDataText(QStringLiteral("QRDBText_") + mezo, mezo, QRectF(o.left, px(17), o.width, px(14)));
        v.source = m_fejSource.get();
        v.font = reportFont(8);
        v.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }

    // Has to run before the next statement, which looks up the detail band created in it. The
    // returned total band carries the constant text below it.
    Band& summary = addBody(sor1, kA5);
    r.band(QStringLiteral("QRBand_Detail"))->beforePrint = [this](Band& b, bool&) {
        // Zebra rows: odd lines white, even lines the workstation's colour.
        const int n = m_report->lineNumber();
        // A colour value of 0 stands for no highlighting, so even rows stay white as well.
        const int szin = IniFunct::MainTable.Nyomtatvany_sorkiemeles;
        b.color = (n % 2 == 0 && szin != 0) ? IniFunct::ColorFromBGR(szin) : QColor(Qt::white);
    };

    Band& allandoBand = r.addChild(summary, QStringLiteral("ChildBand_allandoszoveg"), px(20));
    Control& allando = allandoBand.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"),
                                              QRectF(0, 0, w, px(20)));
    allando.font = reportFont(8);
    // The constant text may grow here, as the A5 page has no height calculated from its bands.
    allando.autoStretch = true;
}

// Creates the title and, as its child, the issuer band, which is returned so that the caller can
// hang its header rows below it. Both texts are blank until QuickRepBeforePrint fills them. Only
// A5 lets the issuer text stretch; in the strip a growing band would break the calculated length.
Band& NyugtaKisLayout::addTitle(double szelesseg, double cimMagassag, double kiallitoMagassag, double pont,
                                bool nyulik)
{
    Report& r = *m_report;
    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), px(cimMagassag));
    Control& t = title.addLabel(QStringLiteral("QRLabel_cim"), QString(), QRectF(0, 0, szelesseg, px(cimMagassag - 2)));
    t.font = reportFont(12, true);
    t.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Band& kiallito = r.addChild(title, QStringLiteral("ChildBand_kiallito"), px(kiallitoMagassag));
    Control& k = kiallito.addControl(ControlKind::RichText, QStringLiteral("QRDBRichText_kiallito_sorok"),
                                     QRectF(0, 0, szelesseg, px(kiallitoMagassag)));
    k.font = reportFont(pont);
    k.autoStretch = nyulik;
    return kiallito;
}

// Adds the remark, the item row and the total, the part both layouts share, using the measures in
// k. The remark becomes a child of the last header band passed in, which keeps it below the header
// rows.
Band& NyugtaKisLayout::addBody(Band& fejUtolso, const Kiosztas& k)
{
    Report& r = *m_report;
    Band& megj = r.addChild(fejUtolso, QStringLiteral("ChildBand_megjegyzes"), px(k.megjegyzesMagassag));
    Control& m = megj.addDataText(QStringLiteral("QRDBText_megjegyzes"), QStringLiteral("megjegyzes"),
                                  QRectF(0, px(1), k.szelesseg, px(k.megjegyzesMagassag - 2)));
    m.source = m_fejSource.get();
    m.font = reportFont(k.pont);
    m.wordWrap = k.megjegyzesNyulik;
    m.autoStretch = k.megjegyzesNyulik;
    // The band is left out when there is no header row or the remark is empty, so no blank gap is
    // printed.
    megj.beforePrint = [this](Band&, bool& print) {
        print = !m_fej->isEmpty() && !m_fej->fieldByName(QStringLiteral("megjegyzes")).value().toString().isEmpty();
    };

    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), px(k.sorMagassag));
    // The item text may hold a carriage return before the list price: it
    // breaks the line.
    Control& nev = detail.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_Masodik_sor"),
                                     QRectF(0, px(k.nevTop), k.szelesseg, px(k.nevMagassag)));
    nev.expression = [this] {
        QString t = m_sorok->fieldByName(QStringLiteral("Masodik_sor")).value().toString();
        // The pair is replaced first, so that CR LF gives one line break and not two.
        return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    };
    nev.font = reportFont(k.pont);
    nev.wordWrap = true;
    nev.alignment = Qt::AlignLeft | Qt::AlignTop;
    // The order has to match Kiosztas::oszlop: quantity, unit, unit price, amount. Index 1, the
    // unit, is text, so it gets no mask and is centred; index 3 takes the layout's own mask for
    // amounts.
    const char* mezok[4] = {"mennyiseg", "mee", "brutto_egysegar", "brutto_arbevetel"};
    for (int i = 0; i < 4; ++i) {
        const QString mezo = QString::fromLatin1(mezok[i]);
        const QString maszk = i == 1 ? QString() : i == 3 ? QString::fromLatin1(k.osszegMaszk) : QString(kMaskMennyiseg);
        Control& c = detail.addDataText(QStringLiteral("QRDBText_") + mezo, mezo,
                                        QRectF(k.oszlop[i][0], px(k.ertekTop), k.oszlop[i][1], px(14)), maszk);
        c.font = reportFont(k.pont);
        c.alignment = (i == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    }

    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), px(k.osszesenMagassag));
    summary.frame.top = true;
    // Taking the top offset off twice centres the text in the band: 18 - 2 x 2 = 14 pixels on the
    // strip and 22 - 2 x 3 = 16 on A5.
    const double h = px(k.osszesenMagassag - 2 * k.osszesenTop);
    Control& cimke = summary.addLabel(QStringLiteral("QRLabel_fizetendo"), QString(),
                                      QRectF(2.1, px(k.osszesenTop), k.cimkeSzelesseg, h));
    Control& osszeg = summary.addDataText(QStringLiteral("QRDBText_brutto_arbevetel_vegosszeg"),
                                          QStringLiteral("brutto_arbevetel_vegosszeg"),
                                          QRectF(k.osszegLeft, px(k.osszesenTop), k.osszegSzelesseg, h),
                                          QString::fromLatin1(k.osszegMaszk));
    // The total is the one stored in the header and is not summed from the printed rows, so items
    // filtered out of the list do not change it.
    osszeg.source = m_fejSource.get();
    for (Control* c : {&cimke, &osszeg}) {
        c->font = reportFont(k.osszesenPont, true);
        c->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    return summary;
}

// Brings the report up to date with the settings and the chosen document; it can be run again on
// the same object, since every text it sets is written anew. The settings have to be read before
// the queries open, because calculating the item texts depends on m_listaar.
void NyugtaKisLayout::QuickRepBeforePrint()
{
    Report& r = *m_report;
    const nyugta::Beallitasok s = nyugta::OlvasBeallitasok(m_dm);
    m_listaar = s.nyugta_alapegysegar_feltuntetes == 1;
    m_peldanyszam = s.nyugta_peldanyszam;

    r.relabel(QStringLiteral("QRLabel_cim"), s.nyugta_cime);
    // Both queries are closed first, so that a changed document code or draft flag takes effect
    // through beforeOpen. The header is opened before the items because they take their key from
    // it.
    m_sorok->close();
    m_fej->close();
    m_fej->open();
    m_sorok->open();
    // A draft shows its number as question marks.
    if (Control* c = r.control(QStringLiteral("QRDBText_bizonylatszam")))
        c->field = Prev ? QStringLiteral("_prev_bizonylat") : QStringLiteral("bizonylatszam");

    const QString deviza = m_fej->isEmpty() ? QString() : m_fej->fieldByName(QStringLiteral("deviza_nev")).value().toString();
    r.relabel(QStringLiteral("QRLabel_fizetendo"),
              m_formatum == 1 ? QStringLiteral("Fizetendő (") + deviza + QStringLiteral(") :")
                              : QStringLiteral("Fizetendő végösszesen (") + deviza + QStringLiteral(") :"));

    if (Control* k = r.control(QStringLiteral("QRDBRichText_kiallito_sorok")))
        nyugta::SetSzoveg(*k, m_fej->isEmpty() ? QString()
                                               : m_fej->fieldByName(QStringLiteral("kiallito_sorok")).value().toString());

    // The constant text goes through its file in the private temporary
    // folder, which is removed once the text is loaded.
    Band* allandoBand = r.band(m_formatum == 1 ? QStringLiteral("PageFooterBand1") : QStringLiteral("ChildBand_allandoszoveg"));
    Control* allando = r.control(QStringLiteral("QRRichText_allandoszoveg"));
    // Clears the text of an earlier run, which would otherwise stay in the control when the
    // setting is now empty.
    allando->caption.clear();
    allandoBand->enabled = !s.nyugta_allandoszoveg.isEmpty();
    if (allandoBand->enabled)
        nyugta::BetoltAllandoSzoveg(*allando, s.nyugta_allandoszoveg, QStringLiteral("Állandó szöveg a nyugtán.rtf"));

    // Needs the open item query, as the row count decides the paper: three items give 208 + 156 =
    // 364 pixels, about 96.3 mm. The movement type is shown only if the switches for the owner's
    // tax number allow it.
    if (m_formatum == 1) {
        QString mozgasnem;
        if (!m_fej->isEmpty() && owners::ownerSwitches(s.tulajdonosAdoszam).receiptShowsMovementType) {
            TMozgasnemInfo info;
            lookupsOf(m_dm).GetMozgasnemInfo(m_fej->fieldByName(QStringLiteral("mozgasnem_kod")).value().toInt(), info);
            mozgasnem = info.nev;
        }
        r.relabel(QStringLiteral("QRLabel_mozgasnem"), mozgasnem);
        // The strip ends after its content.
        r.setCustomPaper(74.9, pxToMm(CsikMagassagPx(m_sorok->recordCount())));
    }
}

// Returns the laid-out pages without printing or showing them, always as the first copy.
Document NyugtaKisLayout::Kep()
{
    QuickRepBeforePrint();
    m_report->currentCopy = 1;
    return m_report->layout();
}

void NyugtaKisLayout::Print_all(bool)
{
    QuickRepBeforePrint();
    m_report->copies = m_peldanyszam;
    // The user may leave this dialog without printing.
    if (printWindows().printDialog) printWindows().printDialog(*m_report, app::services().printOutput, false);
    // The document code is cleared whether or not the user printed, so a caller has to set it
    // again before every Print_all.
    BizonylatKod = 0;
    m_report->copies = 0;
}

// Unlike Print_all, this keeps BizonylatKod, so the same document can be printed after it has been
// viewed.
void NyugtaKisLayout::Preview()
{
    QuickRepBeforePrint();
    m_report->PreviewModal();
}

} // namespace printing
