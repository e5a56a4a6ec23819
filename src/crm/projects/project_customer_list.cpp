/*
 * Prepares a printable list of a project's customer documents, either one row per document or
 * summed by item or by ledger number. customerListRows() delivers the rows, from
 * projectDocuments() for the document list and from summarySql() for the sums. For a document
 * list, customerListLines() then fetches the lines of exactly those rows, and customerListReport()
 * lays out the columns and can nest the lines under their document. The report finds its values by
 * field name, so the names in the row sources and in the layout must agree. The report is returned
 * without its main data source, which the caller has to attach.
 */
#include "crm/projects/project_customer_list.h"

#include "crm/projects/project_data_sheet.h"
#include "crm/projects/project_figures.h"

#include "analyses/lista_report.h"
#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "data/windows/rules/master_editor.h"
#include "items/rules/tetel_lista.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::Decimal;
using platform::report::MemoryDataSource;
namespace Fajta = kinds::Fajta;

namespace crm {

namespace {

// The result is pasted into the SQL text, so it comes from fixed names and never from input. Kelte
// leaves the switch and shares the last return with any unlisted value.
QString dateColumn(CustomerDocumentFilter::Datum d)
{
    switch (d) {
    case CustomerDocumentFilter::Datum::TeljDatum: return QStringLiteral("telj_datum");
    case CustomerDocumentFilter::Datum::FizHatarido: return QStringLiteral("fiz_hatarido");
    case CustomerDocumentFilter::Datum::Kelte: break;
    }
    return QStringLiteral("kelte");
}

QString dateLabel(CustomerDocumentFilter::Datum d)
{
    switch (d) {
    case CustomerDocumentFilter::Datum::TeljDatum: return QStringLiteral("Teljesítés dátuma: ");
    case CustomerDocumentFilter::Datum::FizHatarido: return QStringLiteral("Fizetési határideje: ");
    case CustomerDocumentFilter::Datum::Kelte: break;
    }
    return QStringLiteral("Bizonylat kelte: ");
}

// The summaries: one part per kind joined by UNION ALL, so that two kinds'
// identical rows both stay. `key` the grouping columns, `$1` the project,
// `$2` the ticked delivery kinds (notes and project consumption), `$3` the
// invoice when ticked (else 0), `$4`/`$5` the date range.
QString summarySql(bool perItem, const QString& dateCol)
{
    // The quantity not yet invoiced: 10 pieces with 4 invoiced leave 6, and a missing invoiced
    // quantity counts as 0.
    const QString open = QStringLiteral("(m.mennyiseg - COALESCE(m.mennyiseg_szamlazva, 0))");
    // The item name comes from the text stored with the document line; if that is missing or
    // empty, the item's own name is used.
    const QString keys = perItem ? QStringLiteral("COALESCE(t.tetel_tipus, 0) AS tetel_tipus, m.tetel_kod,"
                                                  " COALESCE(m.kapcsolt_fokonyviszam, '') AS fokonyviszam,"
                                                  " COALESCE(NULLIF(bs.nev, ''), t.lang_0000040e, '') AS nev,"
                                                  " COALESCE(t.sor2, '') AS sor2, COALESCE(t.sor3, '') AS sor3,"
                                                  " COALESCE(t.sor4, '') AS sor4, COALESCE(bs.mee, '') AS mee")
                                 : QStringLiteral("COALESCE(m.kapcsolt_fokonyviszam, '') AS fokonyviszam");
    // Grouping goes by position, so these numbers must cover exactly the columns in `keys`: eight
    // per item, one per ledger number. A column added there needs its number here.
    const QString groupBy = perItem ? QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8") : QStringLiteral(" GROUP BY 1");
    // The arg() call at the end fills %1 to %3 and leaves %4 open, so that each half of the union
    // can put in its own condition on the document kind. The gross book value applies the highest
    // VAT rate of the group to its whole sum.
    const QString part = QStringLiteral(
                             "SELECT %1, sum(m.mennyiseg) AS mennyiseg,"
                             " sum(COALESCE(m.netto_egysegar_huf, 0) * %2) AS netto_arbevetel,"
                             " sum(COALESCE(m.brutto_egysegar_huf, 0) * %2) AS brutto_arbevetel,"
                             " sum(COALESCE(m.forras_raktar_atlagar, 0) * %2) AS netto_nyilv,"
                             " sum(COALESCE(m.forras_raktar_atlagar, 0) * %2) * (1 + max(COALESCE(a.afakulcs, 0)) / 100)"
                             " AS brutto_nyilv"
                             " FROM raktar_mozgas_fej f JOIN raktar_mozgas m ON m.fej_kod = f.kod"
                             " JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
                             " LEFT JOIN bizonylatszoveg bs ON bs.sor_kod = m.kod"
                             " WHERE f.projekt = $1::integer AND f.projekt <> 0 AND f.sztornozott_bizonylat_kod = 0"
                             " AND f.sztornozo_bizonylat_kod = 0 AND f.%3 >= $4::date AND f.%3 <= $5::date AND %4")
                             .arg(keys, open, dateCol);
    // tetel_tipus has to lead, because the report starts a new group when it changes; otherwise
    // one type would appear under several headers.
    const QString order = perItem ? QStringLiteral(" ORDER BY tetel_tipus, nev, sor2, sor3, sor4, fokonyviszam")
                                  : QStringLiteral(" ORDER BY fokonyviszam");
    // Deliveries count when their open quantity is not 0: a line with 10 of 10 invoiced drops out,
    // while one with 12 of 10 enters with -2. Invoices take all their lines. An item that was both
    // delivered and invoiced therefore gives two rows.
    return QStringLiteral("SELECT * FROM (")
           + part.arg(QStringLiteral("f.bizonylat_fajta = ANY($2::integer[]) AND ") + open + QStringLiteral(" <> 0"))
           + groupBy + QStringLiteral(" UNION ALL ")
           + part.arg(QStringLiteral("f.bizonylat_fajta = $3::integer")) + groupBy + QStringLiteral(") x") + order;
}

} // namespace

int customerListReportNumber(CustomerListKind kind)
{
    switch (kind) {
    case CustomerListKind::Tetel: return 64;
    case CustomerListKind::Fokonyv: return 76;
    case CustomerListKind::Bizonylat: break;
    }
    return 63;
}

QString customerListTitle(CustomerListKind kind)
{
    switch (kind) {
    case CustomerListKind::Tetel: return QStringLiteral("Projekt vevői bizonylatinak tételes összesített listája");
    case CustomerListKind::Fokonyv: return QStringLiteral("Projekt vevői bizonylatinak főkönyviszámos összesített listája");
    case CustomerListKind::Bizonylat: break;
    }
    return QStringLiteral("Projekt vevői bizonylatinak listája");
}

// The number comes from the options and the texts from the header, so `p` must be the header of
// o.projekt.
QString customerListFilterLine(const CustomerListOptions& o, const ProjectHeader& p)
{
    QString line = QStringLiteral("szűrő: projekt azonosító:") + QString::number(o.projekt) + QStringLiteral("; ")
                   + QStringLiteral("partner: ") + p.partner_nev + QStringLiteral("; ") + QStringLiteral("helyszín: ")
                   + p.helyszin + QStringLiteral("; ") + QStringLiteral("leírás: ") + p.leiras;
    const QString mask = QStringLiteral("yyyy.MM.dd.");
    // An invalid date formats to an empty string, so an open end leaves its side of the dash
    // blank.
    return IniFunct::AddFilterLabelText(line, dateLabel(o.filter.datum) + o.filter.tol.toString(mask)
                                                  + QStringLiteral(" - ") + o.filter.ig.toString(mask));
}

// The caller owns the returned source. Its fields depend on the kind of list, and only the
// document list has the kod that customerListLines() needs.
std::unique_ptr<MemoryDataSource> customerListRows(platform::db::Connection& conn, const CustomerListOptions& o)
{
    if (o.lista == CustomerListKind::Bizonylat) {
        // addRow() below fills the fields by position, so a change in this order has to be made
        // there too.
        const QStringList fields{QStringLiteral("kod"),          QStringLiteral("datum"),
                                 QStringLiteral("fajta_nev"),    QStringLiteral("bizonylatszam"),
                                 QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("kelte"),
                                 QStringLiteral("telj_datum"),   QStringLiteral("fiz_hatarido"),
                                 QStringLiteral("netto_arbevetel"), QStringLiteral("brutto_arbevetel"),
                                 QStringLiteral("osszeg"),       QStringLiteral("netto_nyilv"),
                                 QStringLiteral("haszon"),       QStringLiteral("partner_nev"),
                                 QStringLiteral("megjegyzes")};
        auto out = std::make_unique<MemoryDataSource>(fields);
        // Ordered by document number whatever the window shows, which suits the order printed in
        // the report's heading.
        const auto r = projectDocuments(conn, o.projekt, QStringLiteral("bizonylatszam"), false, o.filter);
        const auto col = [&](const char* c) { return r.requireColumn(QLatin1String(c)); };
        const auto text = [&](int i, const char* c) { return r.isNull(i, col(c)) ? QVariant(QString()) : r.value(i, col(c)); };
        // A NULL amount counts as 0, so the profit can be computed for each row.
        const auto amount = [&](int i, const char* c) { return r.isNull(i, col(c)) ? Decimal(0) : r.asDecimal(i, col(c)); };
        for (int i = 0; i < r.rowCount(); ++i) {
            const int fajta = int(r.asInteger(i, col("bizonylat_fajta")));
            // The profit is taken from the net already in whole forints and the unrounded book
            // value, so it matches the two printed columns: 1000 less 700.25 gives 299.75.
            const Decimal net = wholeForints(amount(i, "netto_osszeg_huf"));
            const Decimal book = amount(i, "netto_nyilv_huf");
            // An invoice's paid amount in whole forints; nothing paid: empty.
            const Decimal paid = amount(i, "osszeg");
            const QVariant osszeg = fajta == Fajta::Szamla && paid != Decimal(0) ? QVariant::fromValue(wholeForints(paid)) : QVariant();
            out->addRow({r.asInteger(i, col("kod")), text(i, "datum"), documentKindText(fajta), text(i, "bizonylatszam"),
                         text(i, "raktar_mozgas_bizonylat"), text(i, "kelte"), text(i, "telj_datum"), text(i, "fiz_hatarido"),
                         QVariant::fromValue(net), QVariant::fromValue(wholeForints(amount(i, "brutto_osszeg_huf"))), osszeg,
                         QVariant::fromValue(book), QVariant::fromValue(net - book), text(i, "partner_nev"),
                         text(i, "megjegyzes")});
        }
        return out;
    }
    const bool perItem = o.lista == CustomerListKind::Tetel;
    QVariantList delivery;
    if (o.filter.szallito) delivery << Fajta::Szallito;
    if (o.filter.projektFelhasznalas) delivery << Fajta::ProjektSzallito;
    // Open ends of the range cover every date.
    const QDate tol = o.filter.tol.isValid() ? o.filter.tol : QDate(1, 1, 1);
    // summarySql() compares both dates without a NULL test, and a comparison with NULL would drop
    // every row. Real outer dates therefore stand in for missing limits.
    const QDate ig = o.filter.ig.isValid() ? o.filter.ig : QDate(9999, 12, 31);
    // The values follow $1 to $5. An unticked invoice kind is sent as 0 instead of its number,
    // which keeps invoices out of the second half of the union.
    const auto r = conn.exec(summarySql(perItem, dateColumn(o.filter.datum)),
                                       {o.projekt, QVariant(delivery), o.filter.szamla ? Fajta::Szamla : 0, tol, ig});
    QStringList fields;
    // The names are taken from the result, so the column aliases in summarySql() are also the
    // field names the report binds to.
    for (int c = 0; c < r.columnCount(); ++c) fields << r.columnName(c);
    // These two follow the query's columns, and the loop must append their values in the same
    // order.
    if (perItem) fields << QStringLiteral("tipus_nev") << QStringLiteral("tetel_nev");
    auto out = std::make_unique<MemoryDataSource>(fields);
    const QStringList& typeNames = items::TetelTipusNevek();
    for (int i = 0; i < r.rowCount(); ++i) {
        QVariantList row;
        for (int c = 0; c < r.columnCount(); ++c) row << (r.isNull(i, c) ? QVariant() : r.value(i, c));
        if (perItem) {
            const int tipus = int(r.asInteger(i, QStringLiteral("tetel_tipus")));
            // value() returns an empty string for a type outside the list, where direct indexing
            // would be invalid.
            row << typeNames.value(tipus);
            // Empty parts are skipped so that no double spaces arise: "Csavar", "", "M8", ""
            // becomes "Csavar M8".
            QStringList name{r.asString(i, QStringLiteral("nev"))};
            for (const char* extra : {"sor2", "sor3", "sor4"})
                if (const QString s = r.asString(i, QLatin1String(extra)); !s.isEmpty()) name << s;
            row << name.join(QLatin1Char(' '));
        }
        out->addRow(row);
    }
    return out;
}

// One query fetches the lines of all listed documents, and the report later filters them by
// fej_kod. `documents` must come from the document list, since the summaries have no kod. Without
// documents the key list is empty and no line matches. A line without stored text still appears,
// with an empty name and unit.
std::unique_ptr<MemoryDataSource> customerListLines(platform::db::Connection& conn, const MemoryDataSource& documents)
{
    QVariantList keys;
    for (int i = 0; i < documents.rowCount(); ++i) keys << documents.valueAt(i, QStringLiteral("kod"));
    const auto r = conn.exec(
        QStringLiteral("SELECT m.fej_kod, COALESCE(bs.nev, '') AS nev, m.mennyiseg, COALESCE(bs.mee, '') AS mee,"
                       " m.netto_egysegar_huf, m.netto_arbevetel_huf FROM raktar_mozgas m"
                       " LEFT JOIN bizonylatszoveg bs ON bs.sor_kod = m.kod WHERE m.fej_kod = ANY($1::integer[])"
                       " ORDER BY m.fej_kod, m.kod"),
        {QVariant(keys)});
    return reportRows(r);
}

// The report keeps the bare `lines` pointer in its sub-band and does not own it, so the caller
// must keep that source alive as long as the report is used. With null, the document list is laid
// out without lines.
std::unique_ptr<platform::report::Report> customerListReport(const CustomerListOptions& o, const QString& filterLine,
                                                             MemoryDataSource* lines)
{
    using analyses::szamOszlop;
    using analyses::szovegOszlop;
    analyses::ListaReportLeiras l;
    l.cim = customerListTitle(o.lista);
    l.fekvo = true;
    if (o.lista == CustomerListKind::Bizonylat) {
        // Each third argument must be a field name from customerListRows(). kod is among those
        // fields although no column prints it, because the nested lines are matched by it.
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Dátum"), QStringLiteral("datum")),
                      szovegOszlop(2, QStringLiteral("Bizonylat"), QStringLiteral("fajta_nev")),
                      szovegOszlop(3, QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")),
                      szovegOszlop(4, QStringLiteral("Kelte"), QStringLiteral("kelte")),
                      szovegOszlop(5, QStringLiteral("Telj. dátuma"), QStringLiteral("telj_datum")),
                      szovegOszlop(6, QStringLiteral("Fizetési határidő"), QStringLiteral("fiz_hatarido")),
                      szamOszlop(7, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel")),
                      szamOszlop(8, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel")),
                      szamOszlop(9, QStringLiteral("Fizetve"), QStringLiteral("osszeg")),
                      szamOszlop(10, QStringLiteral("Nyilvántartási ár"), QStringLiteral("netto_nyilv"), false),
                      szamOszlop(11, QStringLiteral("Haszon"), QStringLiteral("haszon")),
                      szovegOszlop(12, QStringLiteral("Partner"), QStringLiteral("partner_nev"))};
    } else {
        if (o.lista == CustomerListKind::Tetel) {
            l.oszlopok.push_back(szovegOszlop(1, QStringLiteral("Tétel"), QStringLiteral("tetel_nev")));
            // Groups break on the type's number while the header prints its name from tipus_nev.
            // This relies on the rows arriving sorted by tetel_tipus.
            l.csoportMezo = QStringLiteral("tetel_tipus");
            l.csoportFej = QStringLiteral("QRGroup_TetelTipus");
            l.csoportFejMezo = QStringLiteral("tipus_nev");
            l.csoportFejTag = 1;
        } else {
            l.oszlopok.push_back(szovegOszlop(1, QStringLiteral("Főkönyviszám"), QStringLiteral("fokonyviszam")));
        }
        // Columns 2 to 6 are common to both summaries, so each branch above has to supply exactly
        // one column 1.
        l.oszlopok.push_back(szamOszlop(2, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false));
        l.oszlopok.push_back(szamOszlop(3, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel")));
        l.oszlopok.push_back(szamOszlop(4, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel")));
        l.oszlopok.push_back(szamOszlop(5, QStringLiteral("Nettó nyilvántartásiár"), QStringLiteral("netto_nyilv")));
        l.oszlopok.push_back(szamOszlop(6, QStringLiteral("Bruttó nyilvántartásiár"), QStringLiteral("brutto_nyilv")));
        // The ledger number is already the first column of the other summary, so it is added here
        // only for items.
        if (o.lista == CustomerListKind::Tetel) {
            l.oszlopok.push_back(szovegOszlop(7, QStringLiteral("Mee"), QStringLiteral("mee")));
            l.oszlopok.push_back(szovegOszlop(8, QStringLiteral("Főkönyviszám"), QStringLiteral("fokonyviszam")));
        }
    }
    auto r = analyses::listaReport(l);
    r->title = l.cim;
    // Only the item summary sets a group header above, so the band is tested before use.
    if (platform::report::Band* head = r->band(l.csoportFej))
        if (head->groupFooter) head->groupFooter->enabled = false; // a header naming the type, no subtotals
    analyses::setFejSzovegek(*r, QStringLiteral("/ a lista bizonylat oszlop sorrendben készült /"), filterLine);
    using namespace platform::report;
    // The printable width between the margins, held in pixels and turned back into millimetres for
    // the footer at the end.
    const double w = mmToPx(r->pageSize().width() - r->margins.left - r->margins.right);
    if (o.lista == CustomerListKind::Bizonylat && o.tetelesAlabontas && lines) {
        // Each document's lines under it, with their own column header.
        Band& sub = r->addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_tetelek"), pxToMm(16));
        sub.source = lines;
        Band* detail = r->band(l.detailBand);
        Report* rep = r.get();
        // Narrows the shared line source to the document the report currently stands on. The code
        // is copied into the filter, so the filter does not change when the report moves on. The
        // lambda holds the plain `rep` pointer because the local unique_ptr is gone after the
        // return, while the report object stays where it is.
        sub.prepare = [lines, rep] {
            const QVariant kod = rep->dataSource ? rep->dataSource->value(QStringLiteral("kod")) : QVariant();
            lines->setFilter([kod](const MemoryDataSource& d, int row) {
                return d.valueAt(row, QStringLiteral("fej_kod")).toLongLong() == kod.toLongLong();
            });
        };
        Q_UNUSED(detail);
        // Positions are in pixels with a gap of 4 between columns: the name runs from 40 to 370
        // and the quantity starts at 374. The last column ends at 746, so widening one means
        // shifting those after it.
        const struct {
            const char* name;
            const char* title;
            const char* field;
            double x, width;
            bool number;
        } cols[] = {{"tetel", "Tétel", "nev", 40, 330, false},
                    {"mennyiseg", "Mennyiség", "mennyiseg", 374, 90, true},
                    {"mee", "Mee", "mee", 468, 50, false},
                    {"egysegar", "Egységár", "netto_egysegar_huf", 522, 110, true},
                    {"osszeg", "Összeg", "netto_arbevetel_huf", 636, 110, true}};
        // The titles of the nested columns hang on the main header band as a child, so they are
        // not repeated for each document.
        Band& subHead = r->addChild(*r->band(l.headerBand), QStringLiteral("ChildBand_tetelfej"), pxToMm(16));
        for (const auto& c : cols) {
            // Title and value get the same x and width from one table row, which keeps them
            // aligned across the two bands.
            Control& h = subHead.addLabel(QStringLiteral("QRLabel_al_") + QLatin1String(c.name), QString::fromUtf8(c.title), {});
            h.setPixelGeometry(c.x, 0, c.width, 14);
            h.font = reportFont(7, true);
            Control& d = sub.addDataText(QStringLiteral("QRDBText_al_") + QLatin1String(c.name), QLatin1String(c.field), {},
                                         c.number ? analyses::osszegMaszk() : QString());
            d.setPixelGeometry(c.x, 0, c.width, 14);
            d.font = reportFont(7);
            // Numbers are right-aligned together with their titles; text columns keep the default
            // alignment.
            if (c.number) h.alignment = d.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    master::addListFooter(*r, pxToMm(w));
    return r;
}

} // namespace crm
