/*
 * Reads a project's or a partner's figures from the database and turns them into printable
 * documents. readDataSheet runs the statements and keeps their rows in a DataSheetRows;
 * buildTimeTable fills a period table from those rows; dataSheetDocument lays out the main sheet
 * and appends the chosen listings and that table. Each part is a separate SheetReport, laid out
 * while its rows are still held by the function that made them. The statements share the numbering
 * of their bound values, $1 project and $2 partner, and the listings find bands and controls by
 * the names addColumns gives them, so numbers and names must change together.
 */
#include "crm/projects/project_data_sheet.h"

#include <QtGui/QColor>

#include "crm/projects/project_figures.h"
#include "crm/projects/project_list.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::Decimal;
using namespace platform::report;
namespace Fajta = kinds::Fajta;

namespace crm {

namespace {

// The scope as bound values: $1 the project (0: none), $2 the partner
// (0: none). `projectColumn` names the project key of the statement's rows;
// `p` is their project's row.
QString scopeCondition(const QString& projectColumn)
{
    // The text starts with AND, so the statement must already have a WHERE, and the row of
    // projektek must be joined under the alias p. With both values 0 the two brackets hold for any
    // row, and the first test alone keeps out rows that belong to no project.
    return QStringLiteral(" AND %1 <> 0 AND ($1::integer = 0 OR %1 = $1::integer)"
                          " AND ($2::integer = 0 OR p.partner_kod = $2::integer)")
        .arg(projectColumn);
}

// A document's payments turned into forints by its own ratio; a document
// whose currency total is 0 converts nothing (forint documents pay as they
// are).
QString forintPayment(const QString& amount, const QString& total, const QString& totalHuf, const QString& currency)
{
    // A payment of 50 on a document of 100 in a foreign currency, worth 40000 forints, gives 50 /
    // 100 * 40000 = 20000. The test for a non-zero total comes first, so the division is not
    // reached with a zero or null total. A missing currency counts as forint, and a foreign
    // document without a total yields 0.
    return QStringLiteral("CASE WHEN COALESCE(%2, 0) <> 0 THEN %1 / %2 * COALESCE(%3, 0)"
                          " WHEN COALESCE(NULLIF(%4, ''), 'HUF') = 'HUF' THEN %1 ELSE 0 END")
        .arg(amount, total, totalHuf, currency);
}

// Open quantity of a line.
const QString kOpen = QStringLiteral("(m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0))");

// Builds the planned income and costs as a union of three selects with the same six columns. A
// project whose classification has automata_tervezes 0 gives its hand-entered entries; one with 1
// gives, per document, a positive row for the net revenue still open and a negative row for the
// stock cost of that same quantity. With 10 pieces, 4 of them invoiced, a net price of 1000 and an
// average cost of 600, the rows are 6000 and -3600.
QString planningSql()
{
    // $3 notes, project consumption and invoices.
    const QString docs = QStringLiteral(
        " FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt"
        " JOIN projekt_besorolas b ON b.kod = p.besorolas AND b.automata_tervezes = 1"
        " JOIN raktar_mozgas m ON m.fej_kod = f.kod"
        " LEFT JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
        " WHERE f.bizonylat_fajta = ANY($3::integer[]) AND f.sztornozott_bizonylat_kod = 0"
        " AND f.sztornozo_bizonylat_kod = 0 AND %1 > 0")
                             .arg(kOpen)
                             + scopeCondition(QStringLiteral("f.projekt"))
                             + QStringLiteral(" GROUP BY f.kod, f.kelte, f.bizonylatszam, f.partner_kod");
    // The first select names the columns, and the other two must keep its order because UNION
    // matches by position. UNION ALL keeps rows that happen to be equal, so equal amounts on one
    // day both count. The final ORDER BY 1, 3 also goes by position, meaning datum and then
    // leiras; inserting a column before them would change the order. The shared docs text is used
    // twice so that revenue and cost cover exactly the same lines.
    return QStringLiteral(
               "SELECT x.*, COALESCE(pa.nev, '') AS partner_nev FROM ("
               " SELECT k.datum, k.datum_pugyi, COALESCE(k.leiras, '') AS leiras, COALESCE(k.novekedes, 0) AS osszeg,"
               "  COALESCE(k.novekedes, 0) + COALESCE(k.afa, 0) AS brutto, p.partner_kod"
               " FROM projektek_konyveles k JOIN projektek p ON p.kod = k.projekt"
               " JOIN projekt_besorolas b ON b.kod = p.besorolas AND b.automata_tervezes = 0"
               " WHERE k.tipus = 1")
        + scopeCondition(QStringLiteral("k.projekt"))
        + QStringLiteral(
              " UNION ALL SELECT f.kelte, f.kelte, COALESCE(f.bizonylatszam, ''),"
              "  sum(COALESCE(m.netto_egysegar_huf, 0) * %1), sum(COALESCE(m.brutto_egysegar_huf, 0) * %1), f.partner_kod")
              .arg(kOpen)
        + docs
        + QStringLiteral(
              " UNION ALL SELECT f.kelte, f.kelte, COALESCE(f.bizonylatszam, ''),"
              "  -sum(COALESCE(m.forras_raktar_atlagar, 0) * %1),"
              "  -sum(COALESCE(m.forras_raktar_atlagar, 0) * %1) * (1 + max(COALESCE(a.afakulcs, 0)) / 100), f.partner_kod")
              .arg(kOpen)
        + docs + QStringLiteral(") x LEFT JOIN partner pa ON pa.kod = x.partner_kod ORDER BY 1, 3");
}

// Gives one row per customer document. The docs part applies the scope and leaves out both sides
// of a cancellation, sorok adds up the lines and fiz the payments, each grouped to one row per
// document. Joining lines and payments directly would multiply one by the other: 3 lines and 2
// payments would make 6 rows. An invoice takes its totals from its header, while the other kinds
// take them from their lines. The order starts with bizonylat_fajta because documentsListing
// groups on it.
QString documentsSql()
{
    // $3 the delivery kinds (notes, project consumption), $4 the invoice.
    return QStringLiteral(
               "WITH docs AS (SELECT f.* FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt"
               " WHERE (f.bizonylat_fajta = ANY($3::integer[]) OR f.bizonylat_fajta = $4::integer)"
               " AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0")
        + scopeCondition(QStringLiteral("f.projekt"))
        + QStringLiteral(
              "), sorok AS (SELECT m.fej_kod,"
              "  sum(COALESCE(m.netto_egysegar_huf, 0) * m.mennyiseg) AS netto,"
              "  sum(COALESCE(m.brutto_egysegar_huf, 0) * m.mennyiseg) AS brutto,"
              "  sum(COALESCE(m.netto_egysegar_huf, 0) * COALESCE(m.mennyiseg_szamlazva, 0)) AS netto_sz,"
              "  sum(COALESCE(m.brutto_egysegar_huf, 0) * COALESCE(m.mennyiseg_szamlazva, 0)) AS brutto_sz,"
              "  sum(COALESCE(m.forras_raktar_atlagar, 0) * m.mennyiseg) AS nyilv,"
              "  sum(COALESCE(m.forras_raktar_atlagar, 0) * COALESCE(m.mennyiseg_szamlazva, 0)) AS nyilv_sz,"
              "  max(COALESCE(a.afakulcs, 0)) AS afakulcs"
              " FROM docs d JOIN raktar_mozgas m ON m.fej_kod = d.kod"
              " LEFT JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
              " GROUP BY m.fej_kod),"
              // each invoice's payments summed before any join
              " fiz AS (SELECT pi.raktar_mozgas_fej_kod AS kod, sum(pi.osszeg) AS osszeg FROM docs d"
              "  JOIN penzeszkoz_iktato pi ON pi.raktar_mozgas_fej_kod = d.kod"
              "  WHERE d.bizonylat_fajta = $4::integer GROUP BY pi.raktar_mozgas_fej_kod)"
              " SELECT d.kod, d.bizonylatszam, d.bizonylat_fajta, d.kelte, d.datum, d.telj_datum, d.fiz_hatarido,"
              "  COALESCE(d.megjegyzes, '') AS megjegyzes, COALESCE(bf.partner_nev, '') AS partner_nev,"
              "  CASE WHEN d.bizonylat_fajta = $4::integer THEN COALESCE(d.netto_arbevetel_vegosszeg_huf, 0)"
              "   ELSE COALESCE(s.netto, 0) END AS netto_osszeg_huf,"
              "  CASE WHEN d.bizonylat_fajta = $4::integer THEN COALESCE(d.brutto_arbevetel_vegosszeg_huf, 0)"
              "   ELSE COALESCE(s.brutto, 0) END AS brutto_osszeg_huf,"
              "  CASE WHEN d.bizonylat_fajta = $4::integer THEN 0 ELSE COALESCE(s.netto_sz, 0) END"
              "   AS netto_osszeg_szamlazva_huf,"
              "  CASE WHEN d.bizonylat_fajta = $4::integer THEN 0 ELSE COALESCE(s.brutto_sz, 0) END"
              "   AS brutto_osszeg_szamlazva_huf,"
              "  COALESCE(s.nyilv, 0) AS netto_nyilv_huf, COALESCE(s.nyilv_sz, 0) AS netto_nyilv_szamlazva_huf,"
              "  COALESCE(s.nyilv, 0) * (1 + COALESCE(s.afakulcs, 0) / 100) AS brutto_nyilv_huf,"
              "  COALESCE(s.nyilv_sz, 0) * (1 + COALESCE(s.afakulcs, 0) / 100) AS brutto_nyilv_szamlazva_huf,"
              "  CASE WHEN d.bizonylat_fajta <> $4::integer OR COALESCE(d.brutto_arbevetel_vegosszeg, 0) = 0 THEN 0"
              "   ELSE COALESCE(z.osszeg, 0) / d.brutto_arbevetel_vegosszeg * COALESCE(d.brutto_arbevetel_vegosszeg_huf, 0)"
              "   END AS osszeg"
              " FROM docs d LEFT JOIN sorok s ON s.fej_kod = d.kod LEFT JOIN fiz z ON z.kod = d.kod"
              " LEFT JOIN bizonylatszoveg_fej bf ON bf.fej_kod = d.kod"
              " ORDER BY d.bizonylat_fajta, d.bizonylatszam, d.kod");
}

// Gives one row per supplier invoice with the paid part in forints. Payments are summed per
// invoice in the subquery before the join, so an invoice paid in two parts still appears once, and
// the left join keeps an unpaid invoice with 0 paid.
QString supplierSql()
{
    // The payment is scaled by the invoice's own ratio: 30 paid of 120 on an invoice worth 48000
    // forints gives 12000. An invoice whose currency total is 0 or null shows 0 paid, which also
    // keeps the division from running on zero. The sort uses the output column partner_nev, where
    // a missing name is already replaced.
    return QStringLiteral(
               "SELECT s.kod, s.kelte, s.bizonylatszam, s.telj_datum, s.fiz_hatarido,"
               " COALESCE(s.netto_vegosszeg_huf, 0) AS netto_vegosszeg_huf,"
               " COALESCE(s.brutto_vegosszeg_huf, 0) AS brutto_vegosszeg_huf, COALESCE(s.partner_nev, '') AS partner_nev,"
               " COALESCE(s.megjegyzes, '') AS megjegyzes, COALESCE(s.fizetendo_huf, 0) AS fizetendo_huf,"
               " CASE WHEN COALESCE(s.brutto_vegosszeg, 0) = 0 THEN 0"
               "  ELSE COALESCE(z.osszeg, 0) / s.brutto_vegosszeg * COALESCE(s.brutto_vegosszeg_huf, 0) END AS osszeg"
               " FROM szallitoi_szamlak s JOIN projektek p ON p.kod = s.projekt"
               " LEFT JOIN (SELECT pi.szallitoi_szamlak_kod AS kod, sum(pi.osszeg) AS osszeg FROM penzeszkoz_iktato pi"
               "  WHERE pi.szallitoi_szamlak_kod > 0 GROUP BY pi.szallitoi_szamlak_kod) z ON z.kod = s.kod"
               " WHERE s.kod > 0")
        + scopeCondition(QStringLiteral("s.projekt")) + QStringLiteral(" ORDER BY partner_nev, s.kelte, s.kod");
}

// Gives one row per payment, not per document, because the time table places each amount by the
// payment's own date. The kinds in $3 must include the delivery notes and project consumption as
// well as invoices, or payments booked on those would be lost.
QString paymentsReceivedSql()
{
    // $3 the project's customer documents' kinds.
    return QStringLiteral("SELECT pi.datum, ")
        + forintPayment(QStringLiteral("pi.osszeg"), QStringLiteral("f.brutto_arbevetel_vegosszeg"),
                        QStringLiteral("f.brutto_arbevetel_vegosszeg_huf"), QStringLiteral("f.deviza_nev"))
        + QStringLiteral(" AS osszeg FROM penzeszkoz_iktato pi JOIN raktar_mozgas_fej f ON f.kod = pi.raktar_mozgas_fej_kod"
                         " JOIN projektek p ON p.kod = f.projekt"
                         " WHERE pi.raktar_mozgas_fej_kod <> 0 AND f.bizonylat_fajta = ANY($3::integer[])")
        + scopeCondition(QStringLiteral("f.projekt")) + QStringLiteral(" ORDER BY pi.datum, pi.kod");
}

// Mirrors paymentsReceivedSql for the supplier side, so it needs no list of kinds and binds only
// $1 and $2.
QString paymentsMadeSql()
{
    // forintPayment works with the invoice's totals and currency here, so a payment in foreign
    // currency is converted at the rate implied by its invoice and not by the day of payment.
    return QStringLiteral("SELECT pi.datum, ")
        + forintPayment(QStringLiteral("pi.osszeg"), QStringLiteral("s.brutto_vegosszeg"),
                        QStringLiteral("s.brutto_vegosszeg_huf"), QStringLiteral("s.deviza_nev"))
        + QStringLiteral(" AS osszeg FROM penzeszkoz_iktato pi JOIN szallitoi_szamlak s ON s.kod = pi.szallitoi_szamlak_kod"
                         " JOIN projektek p ON p.kod = s.projekt WHERE s.kod > 0")
        + scopeCondition(QStringLiteral("s.projekt")) + QStringLiteral(" ORDER BY pi.datum, pi.kod");
}

// Reads a null amount as 0, so that a missing value adds nothing to the time table's sums.
Decimal dec(const platform::db::Result& r, int row, const QString& c)
{
    const int col = r.requireColumn(c);
    return r.isNull(row, col) ? Decimal(0) : r.asDecimal(row, col);
}
// Turns a null into an invalid QDate instead of some default day, so a missing due date stays
// recognisable to the time table.
QDate day(const platform::db::Result& r, int row, const QString& c)
{
    const int col = r.requireColumn(c);
    return r.isNull(row, col) ? QDate() : r.asDate(row, col);
}

// The mask with decimals serves the listings; the time table uses kWhole. A non-empty mask also
// makes addColumns treat the column as a number.
const QString kMoney = QStringLiteral("###,###,###,##0.00");
const QString kWhole = QStringLiteral("###,###,###,##0");

QFont font(double pt, bool bold = false, bool italic = false)
{
    QFont f = reportFont(pt, bold);
    f.setItalic(italic);
    return f;
}

// Every report of the sheet: landscape, the page header "PROJEKT TÖRZSLAP",
// the page number and (one project) the project's code.
struct SheetReport {
    // The bands and controls belong to this report, so header and the band pointers taken from it
    // are good only while the SheetReport lives.
    std::unique_ptr<Report> report = std::make_unique<Report>();
    // Printable width in pixels, the unit in which the controls are placed; band heights are given
    // in millimetres and therefore go through pxToMm.
    double width = 0; // px
    Band* header = nullptr;

    // Sets up the page and its header band; the caller then adds the remaining bands, sets the
    // data source and calls layOut. A projekt of 0 leaves the code out of the header, as happens
    // for a partner's sheet.
    SheetReport(const QString& name, int projekt)
    {
        Report& r = *report;
        r.setName(name);
        r.setPaper(PaperSize::A4);
        r.setOrientation(Orientation::Landscape);
        r.printIfEmpty = true;
        // Taken after the paper and orientation are set, because the page size depends on both.
        // The positions further down that count from the right edge or the middle all use this
        // value.
        width = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
        header = &r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(26));
        Control& t = header->addLabel(QStringLiteral("QRLabel_torzslap"), QStringLiteral("PROJEKT TÖRZSLAP"), {});
        t.setPixelGeometry(0, 0, width / 2, 22);
        t.font = font(12, true);
        if (projekt != 0) {
            // Pads the code with zeros to eight places, so 1234 prints as 00001234; a longer code
            // is not cut.
            Control& k = header->addLabel(QStringLiteral("QRLabel_kod"),
                                          QString::number(projekt).rightJustified(8, QLatin1Char('0')), {});
            k.setPixelGeometry(width / 2, 0, 160, 22);
            k.font = font(10, true);
        }
        Control& lap = header->addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_lap"), {});
        lap.caption = QStringLiteral("Lap: %1");
        lap.setPixelGeometry(width - 100, 0, 100, 18);
        lap.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        Control& line = header->addControl(ControlKind::Shape, QStringLiteral("QRShape_fej"), {});
        line.shape = ShapeKind::HorizontalLine;
        line.setPixelGeometry(0, 23, width, 2);
    }
    // The pages, the rows let go again.
    Document layOut()
    {
        // Callbacks set on the bands refer to local objects of the calling function, so the layout
        // has to be finished here, before that function returns.
        Document doc = report->layout();
        // The report holds a plain pointer to rows that the callers declare after the SheetReport,
        // and C++ destroys those rows first. Clearing the pointer means the report does not refer
        // to rows that are gone while it is itself being destroyed.
        report->dataSource = nullptr;
        return doc;
    }
};

// Describes one column of a listing. The callers fill it by position, so the order of the members
// is part of each column list: kWhole, true, false, true means a number that is summed, not bold,
// italic. A new member belongs at the end.
struct Column {
    QString title;
    QString field;
    double widthPx;
    QString mask; // empty: text
    // Asks for a closing sum of the field, and for a subtotal as well where the caller passes a
    // group footer.
    bool sum = false;
    bool bold = false;
    bool italic = false;
};

// A listing: a heading, column titles, one line per row and the closing sums.
void addColumns(SheetReport& s, const QString& heading, const std::vector<Column>& columns, Band* groupFooter = nullptr)
{
    // One pass over the columns builds title, data field and sums at the same horizontal position,
    // which keeps them aligned. The references to the head and detail bands stay in use after the
    // summary band is added, so this relies on addBand leaving existing bands where they are.
    Report& r = *s.report;
    Band& title = r.addBand(BandKind::Title, QStringLiteral("TitleBand1"), pxToMm(24));
    Control& h = title.addLabel(QStringLiteral("QRLabel_cim"), heading, {});
    h.setPixelGeometry(0, 2, s.width, 20);
    h.font = font(11, true);
    Band& head = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), pxToMm(20));
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), pxToMm(17));
    Band* summary = nullptr;
    double x = 0;
    int tag = 0;
    for (const Column& c : columns) {
        // Numbers the controls from 1 in column order, giving names such as QRDBText2 for the
        // second column. documentsListing and timeTableDocument look controls up by these names,
        // so moving their first two columns changes what those functions style.
        ++tag;
        const bool number = !c.mask.isEmpty();
        const int align = number ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        Control& t = head.addLabel(QStringLiteral("QRLabel%1").arg(tag), c.title, {});
        t.setPixelGeometry(x, 0, c.widthPx, 18);
        t.font = font(8, true);
        t.alignment = align;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(tag), c.field, {}, c.mask);
        d.setPixelGeometry(x, 0, c.widthPx, 16);
        d.font = font(8, c.bold, c.italic);
        d.alignment = align;
        // Captures by reference the column, position and alignment of the current pass, so it must
        // be called within the same pass, before x moves on.
        const auto sumOn = [&](Band& band, const QString& name) {
            Control& sc = band.addControl(ControlKind::Sum, name, {});
            sc.field = c.field;
            sc.mask = c.mask;
            sc.alignment = align;
            sc.font = font(8, true);
            sc.setPixelGeometry(x, 2, c.widthPx, 16);
        };
        if (c.sum) {
            // The summary band is made at the first summed column, so a listing without sums has
            // none, and code that looks the band up afterwards must allow for a null result.
            if (!summary) summary = &r.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), pxToMm(22));
            sumOn(*summary, QStringLiteral("QRExpr_osszesen%1").arg(tag));
            if (groupFooter) sumOn(*groupFooter, QStringLiteral("QRExpr_csoport%1").arg(tag));
        }
        // Leaves a gap of 4 pixels: a first column 90 wide puts the second at 94. The group
        // headings of the time table are placed with the same arithmetic and must follow if the
        // gap changes.
        x += c.widthPx + 4;
    }
}

// A remark under its row when it has one.
void addRemark(Report& r, double width)
{
    // Looks up the detail band by name and uses it without a null test, so addColumns must have
    // run on this report first.
    Band* detail = r.band(QStringLiteral("DetailBand1"));
    Band& child = r.addChild(*detail, QStringLiteral("ChildBand_megjegyzes"), pxToMm(16));
    Control& m = child.addDataText(QStringLiteral("QRDBText_megjegyzes"), QStringLiteral("megjegyzes"), {});
    m.setPixelGeometry(40, 0, width - 40, 16);
    m.font = font(8, false, true);
    // Long remarks wrap and the band grows with them; the 16 pixels are only the starting height.
    m.wordWrap = true;
    m.autoStretch = true;
    // Runs for each printed row and reads the current row of the source, so a remark that is
    // missing or only spaces takes up no line. The callback keeps a reference to the report, which
    // is why it may run only while the SheetReport exists.
    child.beforePrint = [&r](Band&, bool& print) {
        print = r.dataSource && !r.dataSource->value(QStringLiteral("megjegyzes")).toString().trimmed().isEmpty();
    };
}

// Gives the heading of a document group. A kind not named here gives an empty text and so a group
// without a heading; adding a kind to the listing means adding its name here.
QString kindName(int fajta)
{
    if (fajta == Fajta::Szallito) return QStringLiteral("szállító");
    if (fajta == Fajta::Szamla) return QStringLiteral("számla");
    if (fajta == Fajta::ProjektSzallito) return QStringLiteral("projekt felhasználás");
    return {};
}

// The sheet itself: the project block (one project), the partner line (a
// partner's projects), the balance tables, the remark.
Document sheet(const DataSheetRows& rows, const DataSheetOptions& o, const DataSheetPrint& p)
{
    SheetReport s(QStringLiteral("Projekt_torzslap"), p.scope.projekt);
    Report& r = *s.report;
    // A source with a single dummy row makes the detail band print exactly once; the real contents
    // are put in as fixed labels.
    MemoryDataSource one(QStringList{QStringLiteral("x")}, {QVariantList{1}});
    r.dataSource = &one;
    // The height starts at 0 because it depends on which blocks are printed; it is set from y at
    // the end.
    Band& body = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    double y = 0;
    // Places a label and its value at the current y but does not move y. The caller advances it,
    // which lets the frame on the right be filled at the height of lines already placed on the
    // left.
    const auto line = [&](const QString& name, const QString& label, const QString& value, double x, bool bold) {
        Control& l = body.addLabel(name + QStringLiteral("_cim"), label, {});
        l.setPixelGeometry(x, y, 110, 18);
        l.font = font(9);
        Control& v = body.addLabel(name, value, {});
        v.setPixelGeometry(x + 112, y, 420, 18);
        v.font = font(9, bold);
    };
    const platform::db::Result& pr = rows.project;
    // The second test covers a code for which the statement found no project: the block is left
    // out instead of reading row 0 of an empty result.
    if (p.scope.projekt != 0 && pr.rowCount() > 0) {
        // A column that is absent or null prints as empty text, so the fixed set of lines keeps
        // its places.
        const auto t = [&](const char* c) {
            const int col = pr.columnIndex(QLatin1String(c));
            return col < 0 || pr.isNull(0, col) ? QString() : pr.asString(0, col);
        };
        const auto d = [&](const char* c) {
            const int col = pr.columnIndex(QLatin1String(c));
            return col < 0 || pr.isNull(0, col) ? QString() : pr.asDate(0, col).toString(QStringLiteral("yyyy.MM.dd."));
        };
        const double top = y;
        line(QStringLiteral("QRLabel_partner"), QStringLiteral("Partner:"), t("partner_str"), 0, true);
        y += 18;
        line(QStringLiteral("QRLabel_helyszin"), QStringLiteral("Helyszín:"), t("helyszin"), 0, true);
        y += 18;
        line(QStringLiteral("QRLabel_leiras"), QStringLiteral("Leírás:"), t("leiras"), 0, true);
        y += 18;
        // Both ends of the planned period print even if one is missing; with only a start date the
        // value reads as that date followed by the dash.
        line(QStringLiteral("QRLabel_tervido"), QStringLiteral("Terv. idő:"), d("datum1") + QStringLiteral(" - ") + d("datum2"),
             0, false);
        y += 18;
        line(QStringLiteral("QRLabel_besorolas"), QStringLiteral("Besorolás:"), t("besorolas_str"), 0, false);
        y += 18;
        line(QStringLiteral("QRLabel_bejelento"), QStringLiteral("Bejelentette:"), t("bejelento"), 0, false);
        y += 18;
        line(QStringLiteral("QRLabel_kiadta"), QStringLiteral("Kiadta:"), t("kiadta_str"), 0, false);
        y += 18;
        line(QStringLiteral("QRLabel_ellenorzi"), QStringLiteral("Ellenőrzi:"), t("ellenorzi_str"), 0, false);
        y += 18;
        line(QStringLiteral("QRLabel_vegzi"), QStringLiteral("Végzi:"), t("vegzi_str"), 0, false);
        y += 24;
        // The frame on the right.
        const double fx = s.width - 330;
        Control& frame = body.addControl(ControlKind::Shape, QStringLiteral("QRShape_keret"), {});
        // The frame starts level with the first line on the left. Its three lines begin at 4, 22
        // and 40 pixels below the top and are 18 high, so they end at 58, inside the height of 60.
        frame.setPixelGeometry(fx - 6, top, 336, 60);
        // Keeps the position below the left block while y goes back up for the frame. The nine
        // lines on the left take 8 * 18 + 24 = 168 pixels, more than the frame, so going on from
        // the saved value clears both.
        const double saved = y;
        y = top + 4;
        line(QStringLiteral("QRLabel_rogzites"), QStringLiteral("Rögzítés:"), d("rogzites"), fx, false);
        y += 18;
        line(QStringLiteral("QRLabel_statusz"), QStringLiteral("Státusz:"), t("statusz_str"), fx, false);
        y += 18;
        line(QStringLiteral("QRLabel_utemezes"), QStringLiteral("Ütemezés:"), t("utemezes_str"), fx, false);
        y = saved;
    }
    // A project takes precedence over a partner, as in readDataSheet, so the partner line prints
    // only when no project is given. With neither, the sheet begins directly with the balance
    // tables.
    if (p.scope.projekt == 0 && p.scope.partner != 0) {
        line(QStringLiteral("QRLabel_szuro_partner"), QStringLiteral("Partner:"), p.partnerNev, 0, true);
        y += 24;
    }
    if (o.egyenlegTablazat) {
        const ProjectPanel panel = projectPanel(p.figures);
        // Like line, it uses the current y without moving it, so the cells of both tables can
        // share a row. The text arrives already formatted from projectPanel.
        const auto cell = [&](const QString& name, const QString& text, double x, double w, bool bold, bool right,
                              const QColor& color = Qt::black) {
            Control& c = body.addLabel(name, text, {});
            c.setPixelGeometry(x, y, w, 18);
            c.font = font(9, bold);
            c.color = color;
            if (right) c.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        };
        // The financial table starts at the middle of the page and uses the same offsets as the
        // turnover table on the left.
        const double col = s.width / 2;
        cell(QStringLiteral("QRLabel_forgalom"), QStringLiteral("FORGALOM"), 0, 300, true, false);
        cell(QStringLiteral("QRLabel_penzugy"), QStringLiteral("PÉNZÜGY"), col, 300, true, false);
        y += 20;
        cell(QStringLiteral("QRLabel_ft1"), QStringLiteral("TERVEZETT"), 140, 120, true, true);
        cell(QStringLiteral("QRLabel_ft2"), QStringLiteral("TÉNYLEGES"), 270, 170, true, true);
        cell(QStringLiteral("QRLabel_pt1"), QStringLiteral("KÖVETELÉS"), col + 140, 120, true, true);
        cell(QStringLiteral("QRLabel_pt2"), QStringLiteral("KÖTELEZETTSÉG"), col + 270, 140, true, true);
        y += 20;
        const QColor maroon(128, 0, 0);
        // Each entry is one printed row across both tables. The fourth has no left-hand text
        // because the financial side has a correction row more than the turnover side, and the
        // loop skips its left cells. The flag colours only the actual balance, and projectPanel
        // decides when it is set.
        const struct {
            const char* name;
            QString left, plan, actual, right, kov, kot;
            bool maroon;
        } lines[] = {
            {"1", QStringLiteral("Bevétel:"), panel.tervezettBevetel, panel.tenylegesBevetel, QStringLiteral("Bizonylatolt:"),
             panel.kovetelesBizonylatolt, panel.kotelezettsegBizonylatolt, false},
            {"2", QStringLiteral("Kiadás:"), panel.tervezettKiadas, panel.tenylegesKiadas, QStringLiteral("Kiegyenlítés:"),
             panel.kovetelesKiegyenlites, panel.kotelezettsegKiegyenlites, false},
            {"3", QStringLiteral("Egyenleg:"), panel.tervezettEgyenleg, panel.tenylegesEgyenleg, QStringLiteral("Korrekció:"),
             panel.kovetelesKorrekcio, panel.kotelezettsegKorrekcio, panel.tenylegesEgyenlegMaroon},
            {"4", QString(), QString(), QString(), QStringLiteral("Egyenleg:"), panel.kovetelesEgyenleg,
             panel.kotelezettsegEgyenleg, false},
        };
        for (const auto& l : lines) {
            const QString n = QString::fromLatin1(l.name);
            if (!l.left.isEmpty()) {
                cell(QStringLiteral("QRLabel_f") + n, l.left, 0, 130, false, false);
                cell(QStringLiteral("QRLabel_fterv") + n, l.plan, 140, 120, true, true);
                cell(QStringLiteral("QRLabel_ftény") + n, l.actual, 270, 170, true, true, l.maroon ? maroon : Qt::black);
            }
            cell(QStringLiteral("QRLabel_p") + n, l.right, col, 130, false, false);
            cell(QStringLiteral("QRLabel_pkov") + n, l.kov, col + 140, 120, true, true);
            cell(QStringLiteral("QRLabel_pkot") + n, l.kot, col + 270, 140, true, true);
            y += 18;
        }
        y += 8;
    }
    if (p.scope.projekt != 0 && pr.rowCount() > 0) {
        const int col = pr.columnIndex(QStringLiteral("megjegyzes"));
        const QString remark = col < 0 || pr.isNull(0, col) ? QString() : pr.asString(0, col);
        if (!remark.trimmed().isEmpty()) {
            // The remark comes last because it stretches with its text, and anything placed under
            // it at a fixed position would be overprinted.
            Control& m = body.addControl(ControlKind::Memo, QStringLiteral("QRRichText_megjegyzes"), {});
            m.caption = remark;
            m.wordWrap = true;
            m.autoStretch = true;
            m.font = font(9);
            m.setPixelGeometry(0, y, s.width, 18);
            y += 20;
        }
    }
    // Only now is the used height known. For a project with neither tables nor remark y is 168, so
    // the band becomes 170 pixels high, converted to millimetres.
    body.height = pxToMm(y + 2);
    return s.layOut();
}

// A listing of a statement's rows, with each row's remark under it.
Document listing(const QString& name, int projekt, const platform::db::Result& rows, const QString& heading,
                 const std::vector<Column>& columns, bool remarks)
{
    // The rows are copied into a local source whose plain pointer is handed to the report, so data
    // must stay alive until layOut has returned.
    SheetReport s(name, projekt);
    auto data = reportRows(rows);
    s.report->dataSource = data.get();
    addColumns(s, heading, columns);
    if (remarks) addRemark(*s.report, s.width);
    return s.layOut();
}

// Lists the customer documents grouped by kind, with subtotals per kind and a grand total. It does
// not use listing because it needs calculated fields, a filter and the group band before the
// columns are added.
Document documentsListing(const DataSheetRows& rows, const DataSheetOptions& o, int projekt)
{
    SheetReport s(QStringLiteral("Projekt_forgalom"), projekt);
    Report& r = *s.report;
    auto data = reportRows(rows.documents);
    // Calculated fields are worked out from the row being read, so they can be used as column
    // fields and in the sums like the columns of the statement.
    data->addCalculatedField(QStringLiteral("fajta_nev"), [](const MemoryDataSource& d) {
        return QVariant(kindName(d.value(QStringLiteral("bizonylat_fajta")).toInt()));
    });
    const auto rounded = [&](const char* name, const char* field) {
        // The field name is copied into the inner callback, which is called during layout, long
        // after this lambda has returned.
        const QString f = QLatin1String(field);
        data->addCalculatedField(QLatin1String(name), [f](const MemoryDataSource& d) {
            return QVariant::fromValue(wholeForints(decimalOf(d.value(f))));
        });
    };
    // The columns show and sum these rounded values, so a total equals the sum of the printed
    // lines: 100.40 and 200.40 print as 100 and 200 and total 300, where the unrounded sum would
    // round to 301.
    rounded("netto_kerekitett", "netto_osszeg_huf");
    rounded("brutto_kerekitett", "brutto_osszeg_huf");
    // Profit is the rounded net less the book value as it stands: a net of 1000.60 and a book
    // value of 600.25 give 1001 - 600.25 = 400.75. This matches the figures printed in the two
    // columns beside it.
    data->addCalculatedField(QStringLiteral("haszon"), [](const MemoryDataSource& d) {
        return QVariant::fromValue(wholeForints(decimalOf(d.value(QStringLiteral("netto_osszeg_huf"))))
                                   - decimalOf(d.value(QStringLiteral("netto_nyilv_huf"))));
    });
    // The ticked kinds only.
    QList<int> kinds;
    if (o.szamla) kinds << Fajta::Szamla;
    if (o.szallito) kinds << Fajta::Szallito;
    if (o.projektSzallito) kinds << Fajta::ProjektSzallito;
    // The list of kinds is copied into the filter, which tests the row it is given by number and
    // not the current one. Filtering here lets the same rows also serve the time table, which
    // needs the kinds that are not ticked.
    data->setFilter([kinds](const MemoryDataSource& d, int row) {
        return kinds.contains(d.valueAt(row, QStringLiteral("bizonylat_fajta")).toInt());
    });
    r.dataSource = data.get();
    // The group breaks when bizonylat_fajta changes from one row to the next, so it depends on
    // documentsSql sorting by that column first. The footer band is passed to addColumns, which
    // puts the subtotals in it.
    Band& group = r.addGroup(QStringLiteral("bizonylat_fajta"), QStringLiteral("QRGroup_fajta"), pxToMm(20),
                             QStringLiteral("GroupFooterBand1"), pxToMm(22));
    Control& g = group.addDataText(QStringLiteral("QRDBText_fajta"), QStringLiteral("fajta_nev"), {});
    g.setPixelGeometry(0, 2, 300, 16);
    g.font = font(9, true);
    std::vector<Column> cols{{QStringLiteral("Dátum"), QStringLiteral("kelte"), 80, QString()},
                             {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 130, QString()},
                             {QStringLiteral("Nettó"), QStringLiteral("netto_kerekitett"), 110, kMoney, true},
                             {QStringLiteral("Bruttó"), QStringLiteral("brutto_kerekitett"), 110, kMoney, true},
                             {QStringLiteral("Fizetve"), QStringLiteral("osszeg"), 110, kMoney, true}};
    // The book value and profit appear only on request and go in before the partner, so the
    // earlier columns keep their numbers and QRDBText2 is still the document number.
    if (o.nyilvantartasiAr) {
        cols.push_back({QStringLiteral("Nyilv.ár"), QStringLiteral("netto_nyilv_huf"), 110, kMoney, true});
        cols.push_back({QStringLiteral("Haszon"), QStringLiteral("haszon"), 110, kMoney, true});
    }
    cols.push_back({QStringLiteral("Partner"), QStringLiteral("partner_nev"), 260, QString()});
    addColumns(s, QStringLiteral("Forgalom (árbevétel + szállítás)"), cols, group.groupFooter);
    // A delivery note not wholly invoiced: its number in bold.
    if (Control* number = r.control(QStringLiteral("QRDBText2"))) {
        Band* detail = r.band(QStringLiteral("DetailBand1"));
        // The one control is used again for each row, so bold must be switched off as well as on.
        // Amounts are compared after rounding, so differences that rounding removes do not count:
        // a net of 10000 with 4000 invoiced prints bold. Project consumption is tested in the same
        // way as delivery notes, while invoices are left out because the statement gives 0 as
        // their invoiced part.
        detail->beforePrint = [number, &r](Band&, bool&) {
            const Decimal net = wholeForints(decimalOf(r.dataSource->value(QStringLiteral("netto_osszeg_huf"))));
            const Decimal invoiced = wholeForints(decimalOf(r.dataSource->value(QStringLiteral("netto_osszeg_szamlazva_huf"))));
            const int fajta = r.dataSource->value(QStringLiteral("bizonylat_fajta")).toInt();
            number->font.setBold(fajta != Fajta::Szamla && net != invoiced);
        };
    }
    // Needs the detail band made by addColumns. It sets its own callback on the child band, so the
    // bold rule above stays in place.
    addRemark(r, s.width);
    return s.layOut();
}

} // namespace

// Copies a query result into a memory source under the same column names, so the reports can add
// calculated fields and filters without touching the result.
std::unique_ptr<MemoryDataSource> reportRows(const platform::db::Result& r)
{
    QStringList fields;
    for (int c = 0; c < r.columnCount(); ++c) fields << r.columnName(c);
    auto out = std::make_unique<MemoryDataSource>(fields);
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList row;
        // A null becomes an invalid QVariant and not a zero or an empty value, so the report can
        // still tell it apart.
        for (int c = 0; c < r.columnCount(); ++c) row << (r.isNull(i, c) ? QVariant() : r.value(i, c));
        out->addRow(row);
    }
    return out;
}

// Runs the statements once for one scope and hands back their raw results, from which both the
// sheet and the time table are built. The project row is looked up only for a non-zero code, so
// for a partner it comes back empty. Its classification flag is read through an aggregate, which
// returns a row even when no classification matches; the project is then kept, with the flag 0.
DataSheetRows readDataSheet(platform::db::Connection& db, const DataSheetScope& scope)
{
    DataSheetRows out;
    const int projekt = scope.projekt;
    // A given project switches the partner condition off. For a scope with project 12 and partner
    // 5 the bound values are 12 and 0, so the project's rows come out whichever partner it belongs
    // to.
    const int partner = projekt != 0 ? 0 : scope.partner;
    // Bound as arrays for ANY($3::integer[]). The document statement gets the delivery kinds and
    // the invoice kind separately because it computes their amounts differently; planning and
    // payments treat the kinds alike and get one list.
    const QVariant deliveryKinds = QVariantList{Fajta::Szallito, Fajta::ProjektSzallito};
    const QVariant customerKinds = QVariantList{Fajta::Szallito, Fajta::ProjektSzallito, Fajta::Szamla};
    // The project with whether its classification plans by itself (the time
    // table's planned side follows it).
    out.project = db.exec(projectSelectList() + QStringLiteral(", a.automata_tervezes ") + projectFrom(false)
                              + QStringLiteral(", LATERAL (SELECT COALESCE(max(b2.automata_tervezes), 0)"
                                               " AS automata_tervezes FROM projekt_besorolas b2"
                                               " WHERE b2.kod = p.besorolas) a"
                                               " WHERE p.kod = $1::integer AND p.kod <> 0"),
                          {projekt});
    // The bound values must stand in the order of the $ numbers in the statement; the partner is
    // the adjusted one from above, not scope.partner.
    out.planning = db.exec(planningSql(), {projekt, partner, customerKinds});
    out.documents = db.exec(documentsSql(), {projekt, partner, deliveryKinds, Fajta::Szamla});
    out.supplierInvoices = db.exec(supplierSql(), {projekt, partner});
    out.paymentsReceived = db.exec(paymentsReceivedSql(), {projekt, partner, customerKinds});
    out.paymentsMade = db.exec(paymentsMadeSql(), {projekt, partner});
    return out;
}

// Fills the time table from rows already read, so another period, format or kind needs no new
// query. The rows are passed on undivided by date; sorting them into periods is left to the table.
TimeTable buildTimeTable(const DataSheetRows& rows, const QDate& first, const QDate& last, TimeTableFormat format,
                         TimeTableKind kind, bool automaticSingle)
{
    TimeTable table(first, last, format, kind);
    std::vector<TimeTablePlan> plans;
    const auto& pl = rows.planning;
    // Each planning row carries two dates and two amounts: the net with the revenue date, and the
    // gross with the date of payment. Costs are already negative in the rows that come from
    // documents.
    for (int i = 0; i < pl.rowCount(); ++i)
        plans.push_back({day(pl, i, QStringLiteral("datum")), day(pl, i, QStringLiteral("datum_pugyi")),
                         dec(pl, i, QStringLiteral("osszeg")), dec(pl, i, QStringLiteral("brutto"))});
    table.addPlanning(plans);
    std::vector<TimeTableDocument> docs;
    const auto& d = rows.documents;
    // Uses the column datum and the due date, while the printed listing shows kelte, so a document
    // may stand under a different day in the table than in the listing. The invoiced parts go
    // along with the full amounts, so that the table can tell what is still open.
    for (int i = 0; i < d.rowCount(); ++i)
        docs.push_back({day(d, i, QStringLiteral("datum")), day(d, i, QStringLiteral("fiz_hatarido")),
                        dec(d, i, QStringLiteral("brutto_osszeg_huf")), dec(d, i, QStringLiteral("brutto_osszeg_szamlazva_huf")),
                        dec(d, i, QStringLiteral("brutto_nyilv_huf")),
                        dec(d, i, QStringLiteral("brutto_nyilv_szamlazva_huf"))});
    table.addDocuments(docs, automaticSingle);
    // Supplier invoices and payments are added only for the cash-flow kind; a revenue table is
    // made from planning and documents alone.
    if (kind == TimeTableKind::Penzmozgas) {
        const auto amounts = [](const platform::db::Result& r, const QString& dateField, const QString& amountField) {
            std::vector<TimeTableAmount> out;
            for (int i = 0; i < r.rowCount(); ++i) out.push_back({day(r, i, dateField), dec(r, i, amountField)});
            return out;
        };
        // Invoices go in by due date with the amount payable, payments by their own date with the
        // converted amount. Both lists have the same shape, so exchanging the two fields here
        // would compile without complaint.
        table.addSupplierInvoices(amounts(rows.supplierInvoices, QStringLiteral("fiz_hatarido"), QStringLiteral("fizetendo_huf")));
        table.addPaymentsReceived(amounts(rows.paymentsReceived, QStringLiteral("datum"), QStringLiteral("osszeg")));
        table.addPaymentsMade(amounts(rows.paymentsMade, QStringLiteral("datum"), QStringLiteral("osszeg")));
    }
    // Balances are computed last, when the amounts from each source are in the table.
    table.computeBalances();
    return table;
}

// Prints a finished time table: the ordinary column listing with a second header line above it
// that groups the columns, and colours set row by row.
Document timeTableDocument(const TimeTable& table, int projekt)
{
    const bool daily = table.format() == TimeTableFormat::Napi;
    const bool revenue = table.kind() == TimeTableKind::Arbevetel;
    SheetReport s(QStringLiteral("Projekt_tablazat"), projekt);
    Report& r = *s.report;
    // The values in addRow below are matched to these names by position, so a field added here
    // needs its value at the same place there.
    QStringList fields{QStringLiteral("Ido"), QStringLiteral("nap")};
    const QStringList amounts{QStringLiteral("tervezett_bevetel"), QStringLiteral("tervezett_kiadas"),
                              QStringLiteral("tervezett_egyenleg"), QStringLiteral("bevetel"),
                              QStringLiteral("kiadas"),            QStringLiteral("penzugyi_kov"),
                              QStringLiteral("penzugyi_kot"),      QStringLiteral("penzugyi_bevetel"),
                              QStringLiteral("penzugyi_kiadas"),   QStringLiteral("egyenleg"),
                              QStringLiteral("tervezett_egyeleg_kulonbozet")};
    fields << amounts;
    MemoryDataSource data(fields);
    for (const TimeTableRow& row : table.rows()) {
        // The weekday follows Qt, from 1 for Monday to 7 for Sunday. A weekly table stores 0,
        // which matches neither weekend colour.
        data.addRow({row.Ido, daily ? row.kezdet.dayOfWeek() : 0, QVariant::fromValue(row.tervezett_bevetel),
                     QVariant::fromValue(row.tervezett_kiadas), QVariant::fromValue(row.tervezett_egyenleg),
                     QVariant::fromValue(row.bevetel), QVariant::fromValue(row.kiadas),
                     QVariant::fromValue(row.penzugyi_kov), QVariant::fromValue(row.penzugyi_kot),
                     QVariant::fromValue(row.penzugyi_bevetel), QVariant::fromValue(row.penzugyi_kiadas),
                     QVariant::fromValue(row.egyenleg), QVariant::fromValue(row.tervezett_egyeleg_kulonbozet())});
    }
    r.dataSource = &data;
    const QString title = (daily ? QStringLiteral("Napi bontású ") : QStringLiteral("Heti bontású "))
                          + (revenue ? QStringLiteral("árbevétel projekt táblázat") : QStringLiteral("pénzügyi projekt táblázat"));
    // The planned columns are the same in both kinds. The balances carry no sum flag, since adding
    // up balances of successive periods would give a meaningless figure.
    std::vector<Column> cols{{daily ? QStringLiteral("Nap") : QStringLiteral("Hét"), QStringLiteral("Ido"), 90, QString()},
                             {QStringLiteral("Bevétel"), QStringLiteral("tervezett_bevetel"), 100, kWhole, true, true},
                             {QStringLiteral("Kiadás"), QStringLiteral("tervezett_kiadas"), 100, kWhole, true, true},
                             {QStringLiteral("Egyenleg"), QStringLiteral("tervezett_egyenleg"), 100, kWhole}};
    if (revenue) {
        cols.push_back({QStringLiteral("Bevétel"), QStringLiteral("bevetel"), 100, kWhole, true, true});
        cols.push_back({QStringLiteral("Kiadás"), QStringLiteral("kiadas"), 100, kWhole, true, true});
        cols.push_back({QStringLiteral("Egyenleg"), QStringLiteral("egyenleg"), 100, kWhole});
        cols.push_back({QStringLiteral("Egyenleg"), QStringLiteral("tervezett_egyeleg_kulonbozet"), 100, kWhole});
    } else {
        // The cash-flow form has five actual columns instead of three and a difference, so they
        // are narrower: 90 pixels plus the gap of 4 makes the 94 used for its group heading.
        cols.push_back({QStringLiteral("Bevétel"), QStringLiteral("penzugyi_bevetel"), 90, kWhole, true, true});
        cols.push_back({QStringLiteral("Követelés"), QStringLiteral("penzugyi_kov"), 90, kWhole, true, false, true});
        cols.push_back({QStringLiteral("Kiadás"), QStringLiteral("penzugyi_kiadas"), 90, kWhole, true, true});
        cols.push_back({QStringLiteral("Kötelezettség"), QStringLiteral("penzugyi_kot"), 90, kWhole, true, false, true});
        cols.push_back({QStringLiteral("Egyenleg"), QStringLiteral("egyenleg"), 90, kWhole});
    }
    addColumns(s, title, cols);
    // The column groups over the titles.
    Band* head = r.band(QStringLiteral("ColumnHeaderBand1"));
    // Raises the header from 20 to 38 pixels to make room for the line of group headings.
    head->height = pxToMm(38);
    // Moves the column titles down by the added 18 pixels. This must happen before the group
    // headings are added, or they would be moved along with the titles.
    for (const auto& c : head->controls()) c->geometry.translate(0, pxToMm(18));
    const auto group = [&](const QString& name, const QString& text, double x, double w) {
        Control& g = head->addLabel(name, text, {});
        g.setPixelGeometry(x, 0, w, 16);
        g.font = font(8, true);
        g.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    };
    // The offsets repeat the column arithmetic: the period column takes 90 + 4 = 94 and each
    // planned one 100 + 4 = 104, so the actual group starts at 94 + 3 * 104 = 406 and the
    // difference column of a revenue table at 94 + 6 * 104 = 718. Changing a width in the column
    // list means changing these too.
    group(QStringLiteral("QRLabel_tervezett"), QStringLiteral("TERVEZETT"), 94, 3 * 104);
    group(QStringLiteral("QRLabel_tenyleges"), QStringLiteral("TÉNYLEGES"), 94 + 3 * 104, revenue ? 3 * 104 : 5 * 94);
    if (revenue) group(QStringLiteral("QRLabel_kulonbozet"), QStringLiteral("KÜLÖNBÖZET"), 94 + 6 * 104, 104);
    if (Band* summary = r.band(QStringLiteral("SummaryBand1"))) {
        // Stands under the period column, which has no sum of its own, so its 90 pixels are free.
        Control& l = summary->addLabel(QStringLiteral("QRLabel_osszesen"), QStringLiteral("ÖSSZESEN:"), {});
        l.setPixelGeometry(0, 2, 90, 16);
        l.font = font(8, true);
        // The balances are not summed.
        for (const auto& c : summary->controls())
            if (c->kind == ControlKind::Sum && (c->field == QLatin1String("tervezett_egyenleg") || c->field == QLatin1String("egyenleg")
                                                || c->field == QLatin1String("tervezett_egyeleg_kulonbozet")))
                c->enabled = false;
    }
    // Odd lines white, even ones in the row-highlight colour; Sundays red
    // and Saturdays green in a daily table.
    Band* detail = r.band(QStringLiteral("DetailBand1"));
    Control* period = r.control(QStringLiteral("QRDBText1"));
    const int stored = IniFunct::MainTable.Nyomtatvany_sorkiemeles;
    // A stored 0 would be black as a colour value and would hide the text, so it is taken as no
    // highlighting.
    const QColor highlight = stored == 0 ? QColor(Qt::white) : IniFunct::ColorFromBGR(stored);
    // Runs for each row while data is still alive. Both colours are set every time, because band
    // and control are used again and would otherwise keep the colour of the row before; this is
    // why an ordinary weekday goes back to black explicitly.
    detail->beforePrint = [&r, &data, period, highlight, daily](Band& band, bool&) {
        band.color = r.lineNumber() % 2 == 0 ? highlight : QColor(Qt::white);
        const int weekday = data.value(QStringLiteral("nap")).toInt();
        period->color = daily && weekday == 7 ? QColor(Qt::red) : daily && weekday == 6 ? QColor(Qt::darkGreen) : QColor(Qt::black);
    };
    return s.layOut();
}

// Puts the parts together in a fixed order: main sheet, planning, customer documents, supplier
// invoices, time table. The main sheet is always made and carries the title; the others are
// appended when ticked and when there is something to print.
Document dataSheetDocument(const DataSheetRows& rows, const DataSheetOptions& o, const DataSheetPrint& p)
{
    const int projekt = p.scope.projekt;
    Document doc = sheet(rows, o, p);
    doc.title = QStringLiteral("PROJEKT TÖRZSLAP");
    // The last argument turns remarks off because the planning statement has no megjegyzes column
    // for addRemark to read.
    if (o.tervezesiTetelek && rows.planning.rowCount() > 0)
        doc.append(listing(QStringLiteral("Projekt_tervezes"), projekt, rows.planning, QStringLiteral("Tervezési tételek"),
                           {{QStringLiteral("Árbevétel"), QStringLiteral("datum"), 90, QString()},
                            {QStringLiteral("Pü.teljesülés"), QStringLiteral("datum_pugyi"), 90, QString()},
                            {QStringLiteral("Összeg"), QStringLiteral("osszeg"), 130, kMoney, true},
                            {QStringLiteral("Partner"), QStringLiteral("partner_nev"), 260, QString()},
                            {QStringLiteral("Leírás"), QStringLiteral("leiras"), 420, QString()}},
                           false));
    // The row count is taken before the filter on kinds, so this part can be appended even if no
    // document of a ticked kind remains.
    if (o.forgalom && rows.documents.rowCount() > 0) doc.append(documentsListing(rows, o, projekt));
    // Remarks are on here, since supplierSql returns megjegyzes. The amount paid comes from
    // osszeg, already converted to forints there.
    if (o.kiadas && rows.supplierInvoices.rowCount() > 0)
        doc.append(listing(QStringLiteral("Projekt_kiadas"), projekt, rows.supplierInvoices,
                           QStringLiteral("Kapcsolódó kiadás bizonylatok"),
                           {{QStringLiteral("Dátum"), QStringLiteral("kelte"), 80, QString()},
                            {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 150, QString()},
                            {QStringLiteral("Nettó"), QStringLiteral("netto_vegosszeg_huf"), 120, kMoney, true},
                            {QStringLiteral("Bruttó"), QStringLiteral("brutto_vegosszeg_huf"), 120, kMoney, true},
                            {QStringLiteral("Fizetve"), QStringLiteral("osszeg"), 120, kMoney, true},
                            {QStringLiteral("Partner"), QStringLiteral("partner_nev"), 330, QString()}},
                           true));
    // The table is built by the caller and passed as a pointer that may be null, in which case
    // this part is left out even if ticked.
    if (o.tablazat && p.table) doc.append(timeTableDocument(*p.table, projekt));
    return doc;
}

} // namespace crm
