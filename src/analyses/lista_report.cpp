/*
 * Builds the page layout, column sets and SQL fragments that several list reports have in common.
 * A ListaReportLeiras goes into listaReport, which lays its columns on an even grid and creates
 * the bands; the add... functions then hang further controls on the finished report. Column tags
 * tie the steps together: they go into the control names, and later steps look controls up by
 * those names. The statement heads give their result columns the field names that the column sets
 * print, so a renamed alias has to change in both places.
 */
#include "analyses/lista_report.h"

#include <QtGui/QColor>

#include "platform/db/dataset.h"
#include "platform/report/list_page_header.h"
#include "platform/report/report.h"

namespace analyses {

using namespace platform::report;

// Leaves m_report empty: the derived list has to fill it before anything calls report(), which
// dereferences the pointer.
EgyLekerdezesLista::EgyLekerdezesLista(platform::db::Connection* conn, const QString& lekerdezesNev)
    : m_query(conn)
{
    m_query.setObjectName(lekerdezesNev);
}

// Defaulted here and not in the header, because the header only forward-declares Report and
// unique_ptr needs the complete type to delete it.
EgyLekerdezesLista::~EgyLekerdezesLista() = default;

QString osszegMaszk() { return QStringLiteral("### ### ### ##0.00"); }

// Sets szam in either case, so a column kept out of the sums, such as a unit price, still prints
// right-aligned.
ListaOszlop szamOszlop(int tag, const QString& cim, const QString& mezo, bool osszeg)
{
    return {tag, cim, mezo, osszegMaszk(), osszeg, true};
}

namespace {

// The printable width between the margins. It depends on paper and orientation, so both have to be
// set before this is read.
double contentWidthPx(const Report& r) { return mmToPx(r.pageSize().width() - r.margins.left - r.margins.right); }

// The column grid: equal widths with a gap of 2 pixels between neighbours. Header, detail and sum
// controls take their left edge from the same x(i), which keeps them aligned.
struct Placement {
    double colWidth = 0;
    double x(int i) const { return i * (colWidth + 2); }
};

// Takes the gaps off first and shares out the rest. With 1000 pixels and 11 columns the width is
// (1000 - 20) / 11 = 89.09, so the last column starts at 910.91 and ends at 1000. Without columns
// it returns the full width and avoids dividing by zero.
Placement placement(const Report& r, int columns)
{
    const double w = contentWidthPx(r);
    return {columns > 0 ? (w - 2.0 * (columns - 1)) / columns : w};
}

// Gives the position in print order of the first column with this tag, or -1. The callers clamp -1
// to 0, so an unknown tag lands under the first column.
int indexOf(const ListaReportLeiras& l, int tag)
{
    for (size_t i = 0; i < l.oszlopok.size(); ++i)
        if (l.oszlopok[i].tag == tag) return int(i);
    return -1;
}

} // namespace

// The one place where the names of total controls are formed: tag 6 gives QRExpr_GF6 on a group
// footer and QRExpr_Sum6 on any other band. Code that later looks up a total on a band must build
// the name here too.
QString osszegNev(const Band& band, int tag)
{
    return (band.kind() == BandKind::GroupFooter ? QStringLiteral("QRExpr_GF") : QStringLiteral("QRExpr_Sum"))
           + QString::number(tag);
}

// The order of l.oszlopok decides where a column prints, while its tag decides what its controls
// are called. Tags must therefore differ within one list, or two columns would get controls of the
// same name. The caller owns the returned report.
std::unique_ptr<Report> listaReport(const ListaReportLeiras& l)
{
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep2"));
    r->title = QStringLiteral("Bizonylatok listája");
    r->printIfEmpty = true;
    r->setPaper(PaperSize::A4);
    r->setOrientation(l.fekvo ? Orientation::Landscape : Orientation::Portrait);
    // Measured after setPaper and setOrientation, since a landscape page gives a different width.
    const double w = contentWidthPx(*r);
    addListPageHeader(*r, w, QStringLiteral("QRLabel_Cim"), l.cim, QString(), QStringLiteral("szűrő: "));

    Band& header = r->addBand(BandKind::ColumnHeader, l.headerBand, pxToMm(20));
    // Stays null when the list has no subtotal group; the totals loop below skips it then.
    Band* gf = nullptr;
    const Placement p = placement(*r, int(l.oszlopok.size()));
    if (!l.csoportMezo.isEmpty()) {
        Band& gh = r->addGroup(l.csoportMezo, l.csoportFej, pxToMm(18), l.csoportLab, pxToMm(18));
        gf = gh.groupFooter;
        gh.color = QColor::fromRgb(0xDC, 0xDC, 0xDC);
        if (gf) gf->color = gh.color;
        Control& g = gh.addDataText(QStringLiteral("QRDBText_Csoport"), l.csoportFejMezo, {});
        // The group's caption starts at the column tagged csoportFejTag and spans four column
        // widths, as it has the header row to itself.
        const int at = qMax(0, indexOf(l, l.csoportFejTag));
        g.setPixelGeometry(p.x(at), 0, p.colWidth * 4, 16);
        g.font = reportFont(8, true);
        g.tag = l.csoportFejTag;
    }
    Band& detail = r->addBand(BandKind::Detail, l.detailBand, pxToMm(18));
    Band& summary = r->addBand(BandKind::Summary, l.summaryBand, pxToMm(20));
    summary.addLabel(QStringLiteral("QRLabel_Vegosszesen"), l.osszegCimke, {}).setPixelGeometry(0, 2, 90, 16);
    for (size_t i = 0; i < l.oszlopok.size(); ++i) {
        const ListaOszlop& c = l.oszlopok[i];
        const bool right = c.osszeg || c.szam;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(c.tag), c.cim, {});
        h.setPixelGeometry(p.x(int(i)), 0, p.colWidth, 18);
        h.font = reportFont(8, true);
        h.tag = c.tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(c.tag), c.mezo, {}, c.maszk);
        d.setPixelGeometry(p.x(int(i)), 0, p.colWidth, 16);
        d.font = reportFont(8);
        d.tag = c.tag;
        if (right) d.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        // Columns that are not summed are finished here. A total for one of them, such as a
        // percentage, can be added later with addOsszegKifejezes.
        if (!c.osszeg) continue;
        for (Band* b : {&summary, gf}) {
            if (!b) continue;
            Control& s = b->addControl(ControlKind::Sum, osszegNev(*b, c.tag), {});
            s.field = c.mezo;
            // A detail column without a mask prints as the field reads, but its total falls back
            // to the two-decimal mask.
            s.mask = c.maszk.isEmpty() ? osszegMaszk() : c.maszk;
            s.tag = c.tag;
            s.font = reportFont(8, true);
            s.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
            s.setPixelGeometry(p.x(int(i)), 2, p.colWidth, 16);
        }
    }
    return r;
}

// Recomputes the grid from l, so l must be the description r was built from, or the text will not
// line up with its column. The control takes the name a sum would have, so the tag should belong
// to a column with osszeg false; otherwise the band would hold two controls of one name.
void addOsszegKifejezes(Report& r, const ListaReportLeiras& l, int tag, std::function<QString(Band&)> text)
{
    const Placement p = placement(r, int(l.oszlopok.size()));
    const int at = qMax(0, indexOf(l, tag));
    std::vector<Band*> bands{r.band(l.summaryBand)};
    if (!l.csoportLab.isEmpty()) bands.push_back(r.band(l.csoportLab));
    for (Band* b : bands) {
        if (!b) continue;
        Control& e = b->addControl(ControlKind::ExprMemo, osszegNev(*b, tag), {});
        e.tag = tag;
        e.font = reportFont(8, true);
        e.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        e.setPixelGeometry(p.x(at), 2, p.colWidth, 16);
        // Captures the band pointer and the function by value, because the loop variable and the
        // parameter are gone when the report evaluates the expression. The band belongs to the
        // report.
        e.expression = [b, text] { return text(*b); };
    }
}

void setFejSzovegek(Report& r, const QString& alcim, const QString& szuroSor)
{
    r.relabel(QStringLiteral("QRLabel_Alcim"), alcim);
    r.relabel(QStringLiteral("QRLabel_szuro"), szuroSor);
}

// ---- The delivery-note lists ----------------------------------------------------------

QString egeszMaszk() { return QStringLiteral("### ### ### ##0"); }
QString tizedesMaszk() { return QStringLiteral("### ### ### ##0.00"); }

namespace {

// Goes through szamOszlop to get the right alignment and then swaps in its own mask.
ListaOszlop maszkos(int tag, const QString& cim, const QString& mezo, const QString& maszk, bool osszeg = true)
{
    ListaOszlop o = szamOszlop(tag, cim, mezo, osszeg);
    o.maszk = maszk;
    return o;
}

} // namespace

ListaOszlop egeszOszlop(int tag, const QString& cim, const QString& mezo) { return maszkos(tag, cim, mezo, egeszMaszk()); }

// The numbers in t only tag the columns; their order is fixed here. The fields are those
// nyitottBizonylatokFej selects. All four amount columns come from egeszOszlop, so the notes' full
// totals are summed as well as the uninvoiced ones.
std::vector<ListaOszlop> szallitoOszlopok(const std::array<int, 9>& t)
{
    return {szovegOszlop(t[0], QStringLiteral("Bizonylat száma"), QStringLiteral("bizonylatszam")),
            szovegOszlop(t[1], QStringLiteral("Szállító kelte"), QStringLiteral("kelte")),
            szovegOszlop(t[2], QStringLiteral("Telj. dátum"), QStringLiteral("telj_datum")),
            szovegOszlop(t[3], QStringLiteral("Partner"), QStringLiteral("nev")),
            egeszOszlop(t[4], QStringLiteral("Nettó végösszeg"), QStringLiteral("netto_arbevetel_vegosszeg_huf")),
            egeszOszlop(t[5], QStringLiteral("Bruttó végösszeg"), QStringLiteral("brutto_arbevetel_vegosszeg_huf")),
            egeszOszlop(t[6], QStringLiteral("Nettó nem számlázott "), QStringLiteral("netto_osszeg_huf")),
            egeszOszlop(t[7], QStringLiteral("Bruttó nem számlázott"), QStringLiteral("brutto_osszeg_huf")),
            szovegOszlop(t[8], QStringLiteral("Raktár"), QStringLiteral("forras_raktar_nev"))};
}

// Other code relies on these tags: setTetelFej relabels columns 2 to 4, and addEgyediAlsor lines
// its quantity up with column 5. The two unit price fields are not read from the statement but
// come from addEgysegarMezok.
std::vector<ListaOszlop> tetelOszlopok()
{
    return {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
            szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
            szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
            szovegOszlop(4, QStringLiteral("Sor4"), QStringLiteral("sor4")),
            maszkos(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), tizedesMaszk(), false),
            szovegOszlop(6, QStringLiteral("Mee."), QStringLiteral("mee")),
            egeszOszlop(7, QStringLiteral("Nettó összeg"), QStringLiteral("netto_osszeg_huf")),
            egeszOszlop(8, QStringLiteral("Bruttó összeg"), QStringLiteral("brutto_osszeg_huf")),
            maszkos(9, QStringLiteral("Bruttó egységár"), QStringLiteral("brutto_egysegar"), tizedesMaszk(), false),
            maszkos(10, QStringLiteral("Nettó egységár"), QStringLiteral("netto_egysegar"), tizedesMaszk(), false),
            szovegOszlop(11, QStringLiteral("Raktár"), QStringLiteral("forras_raktar_nev"))};
}

std::vector<ListaOszlop> partnerOszlopok(const std::array<int, 4>& t)
{
    return {szovegOszlop(t[0], QStringLiteral("Partner kód"), QStringLiteral("partner_kod")),
            szovegOszlop(t[1], QStringLiteral("Partner"), QStringLiteral("nev")),
            egeszOszlop(t[2], QStringLiteral("Nettó nem számlázott "), QStringLiteral("netto_osszeg_huf")),
            egeszOszlop(t[3], QStringLiteral("Bruttó nem számlázott"), QStringLiteral("brutto_osszeg_huf"))};
}

// Expects a report from tetelReport, as it switches the serial-unit band without testing that it
// exists. Order n above 0 takes caption n - 1: order 2 names nevsorok[1], the caption of QRLabel3,
// and tetelSorrend(2) sorts by sor3 first. An entry missing from nevsorok leaves the order's name
// empty, while the column header falls back to "Sor2" to "Sor4".
void setTetelFej(platform::report::Report& r, int sorrend, const QStringList& nevsorok, bool egyedi, const QString& szuroSor)
{
    const QString nev = sorrend == 0 ? QStringLiteral("Megnevezés") : nevsorok.value(sorrend - 1);
    setFejSzovegek(r, QStringLiteral("/ Tételenként összesített lista, a lista ") + nev + QStringLiteral(" sorrendben készült /"),
                   szuroSor);
    r.band(QStringLiteral("QRSubDetail_egyedi"))->enabled = egyedi;
    for (int i = 0; i < 3; ++i)
        r.relabel(QStringLiteral("QRLabel%1").arg(i + 2), nevsorok.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

void addEgysegarMezok(platform::db::Dataset& tetelek)
{
    using platform::Decimal;
    tetelek.addCalculatedField(QStringLiteral("netto_egysegar"), platform::db::FieldType::Decimal);
    tetelek.addCalculatedField(QStringLiteral("brutto_egysegar"), platform::db::FieldType::Decimal);
    // Takes the dataset's onCalcFields slot, so another calculated field has to be filled in this
    // same handler. An open net sum of 3000 over a quantity of 4 gives 750; a zero quantity gives
    // 0 instead of a division.
    tetelek.events().onCalcFields = [](platform::db::Dataset& d) {
        const Decimal menny = d.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        for (const char* f : {"netto", "brutto"}) {
            const Decimal osszeg = d.fieldByName(QLatin1String(f) + QStringLiteral("_osszeg_huf")).asDecimal();
            d.fieldByName(QLatin1String(f) + QStringLiteral("_egysegar")).setAsDecimal(menny.isZero() ? Decimal(0) : osszeg / menny);
        }
    };
}

// Numbers outside 0 to 3 are clamped, so -1 sorts by name and 7 by sor4. The line's own kod closes
// each order, so lines with equal names keep a fixed sequence between runs. The statement must use
// the tables tetel and raktar_mozgas under these names.
QString tetelSorrend(int sorrend)
{
    static const char* const kSorrend[] = {"ORDER BY tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, raktar_mozgas.kod",
                                           "ORDER BY tetel.sor2, tetel.lang_0000040e, raktar_mozgas.kod",
                                           "ORDER BY tetel.sor3, tetel.lang_0000040e, raktar_mozgas.kod",
                                           "ORDER BY tetel.sor4, tetel.lang_0000040e, raktar_mozgas.kod"};
    return QString::fromLatin1(kSorrend[qBound(0, sorrend, 3)]);
}

// Stops after the joins, so the caller goes on with WHERE. COUNT stands beside plain columns,
// which means the caller also has to add a GROUP BY that covers them. brutto and netto are pasted
// in as SQL expressions and have to fit that grouping. A note without lines or without a partner
// row is not listed, but one without a warehouse is, thanks to the LEFT JOIN.
void nyitottBizonylatokFej(SqlSzoveg& s, const QString& brutto, const QString& netto)
{
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.bizonylatszam,"));
    s.add(QStringLiteral("raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum,"));
    s.add(QStringLiteral("raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("raktar_mozgas_fej.megjegyzes, raktar_mozgas_fej.forras_raktar_kod, raktar_mozgas_fej.mozgasnem_kod,"));
    s.add(QStringLiteral("raktar_mozgas_fej.partner_kod, partner.nev, partner.orszag, partner.iszam, partner.telepules, partner.cim,"));
    s.add(QStringLiteral("partner.adoszam, COUNT(raktar_mozgas.kod) as tetelszam, raktar_nevek.lang_0000040e as forras_raktar_nev,"));
    s.add(brutto + QStringLiteral(" as brutto_osszeg_huf, ") + netto + QStringLiteral(" as netto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_nevek ON raktar_nevek.kod = raktar_mozgas_fej.forras_raktar_kod"));
}

// The open quantity reuses the name mennyiseg, the field addEgyediAlsor prints: 5 moved with 2
// invoiced gives 3.
void nyitottEgyedekFej(SqlSzoveg& s)
{
    s.add(QStringLiteral("SELECT raktar_mozgas_egyedi.kod, raktar_mozgas_egyedi.rm_kod, tetel_egyedi.egyedi_azonosito,"));
    s.add(QStringLiteral("(raktar_mozgas_egyedi.mennyiseg - raktar_mozgas_egyedi.mennyiseg_szamlazva) as mennyiseg"));
    s.add(QStringLiteral("FROM raktar_mozgas_egyedi JOIN tetel_egyedi ON tetel_egyedi.kod = raktar_mozgas_egyedi.egyedi_azonosito_kod"));
}

// The report keeps a reference to sorok for its remark band, so the dataset must outlive the
// report.
std::unique_ptr<Report> szallitoReport(const QString& cim, const std::array<int, 9>& tagok, platform::db::Dataset& sorok)
{
    ListaReportLeiras l;
    l.cim = cim;
    l.oszlopok = szallitoOszlopok(tagok);
    std::unique_ptr<Report> r = listaReport(l);
    addMegjegyzesSor(*r, l, sorok);
    return r;
}

std::unique_ptr<Report> tetelReport(const QString& cim, DataSource* egyedek, std::function<void()> prepare)
{
    ListaReportLeiras l;
    l.cim = cim;
    l.oszlopok = tetelOszlopok();
    std::unique_ptr<Report> r = listaReport(l);
    addEgyediAlsor(*r, egyedek, std::move(prepare));
    return r;
}

std::unique_ptr<Report> partnerReport(const QString& cim, const std::array<int, 4>& tagok)
{
    ListaReportLeiras l;
    l.cim = cim;
    l.oszlopok = partnerOszlopok(tagok);
    return listaReport(l);
}

// l must be the description the report was built from, since its detailBand names the band the
// remark hangs under.
void addMegjegyzesSor(Report& r, const ListaReportLeiras& l, platform::db::Dataset& sorok)
{
    Band& megj = r.addChild(*r.band(l.detailBand), QStringLiteral("ChildBand_megjegyzes"), pxToMm(16));
    megj.addLabel(QStringLiteral("QRLabel_megjegyzes"), QStringLiteral("Megjegyzés:"), {}).setPixelGeometry(0, 0, 60, 16);
    Control& ms = megj.addDataText(QStringLiteral("QRDBText_megjegyzes"), QStringLiteral("megjegyzes"), {});
    // The label takes 60 pixels and a gap of 8; the remark gets the rest of the line and may wrap
    // and stretch the band downwards.
    ms.setPixelGeometry(68, 0, contentWidthPx(r) - 68, 16);
    ms.wordWrap = true;
    ms.autoStretch = true;
    // Runs for each printed row and reads the dataset's current record. A remark of nothing but
    // spaces counts as empty.
    megj.beforePrint = [&sorok](Band&, bool& print) {
        print = !sorok.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    };
}

void addEgyediAlsor(Report& r, DataSource* forras, std::function<void()> prepare)
{
    Band& egyedi = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_egyedi"), pxToMm(16));
    egyedi.source = forras;
    egyedi.prepare = std::move(prepare);
    Control& az = egyedi.addDataText(QStringLiteral("QRDBText_egyedi_azonosito"), QStringLiteral("egyedi_azonosito"), {});
    Control& me = egyedi.addDataText(QStringLiteral("QRDBText_egyedi_mennyiseg"), QStringLiteral("mennyiseg"), {}, tizedesMaszk());
    me.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    // Positions are set at print time, because the quantity column may have been moved after the
    // report was built. Without a QRDBText5 control both keep the geometry they have. The captured
    // references point into the report itself, which owns the band.
    egyedi.beforePrint = [&r, &az, &me](Band&, bool&) {
        if (Control* q = r.control(QStringLiteral("QRDBText5"))) {
            me.geometry = QRectF(q->geometry.left(), 0, q->geometry.width(), pxToMm(16));
            // The identifier is 300 pixels wide and ends 6 pixels before the quantity column: with
            // that column at 400 it starts at 94. If the column lies within 306 pixels of the left
            // edge, it starts at 0 instead.
            az.geometry = QRectF(qMax(0.0, q->geometry.left() - pxToMm(306)), 0, pxToMm(300), pxToMm(16));
        }
    };
}

} // namespace analyses
