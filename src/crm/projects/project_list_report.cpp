/*
 * Produces the printed project list in two halves that must agree: the data rows and the report
 * layout. The options become a statement whose result rows are matched by project code with the
 * turnover records and written into a memory data source. The layout declares one column for each
 * text field and each figure under the same field names, and groups by partner_kod. A filter line
 * repeats the chosen conditions on the print. The layout is built without the database, so the
 * rows and the report can be made in either order.
 */
#include "crm/projects/project_list_report.h"

#include "analyses/lista_report.h"
#include "crm/projects/project_figures.h"
#include "data/ini_funct_text.h"
#include "data/project_turnover.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::Decimal;
using platform::RoundingMode;

namespace crm {

namespace {

// Rounds to a whole number with halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
Decimal R(const Decimal& d) { return d.rounded(0, RoundingMode::HalfEven); }

// The order is shared with the column titles in projectListReport(), which are paired with these
// names by index, so a field added or moved here needs the same change there. kod_str is no column
// of the query; projectListRows() makes it from the code.
const QStringList kTextFields{QStringLiteral("kod_str"),      QStringLiteral("helyszin"),    QStringLiteral("partner_str"),
                              QStringLiteral("leiras"),       QStringLiteral("rogzites"),    QStringLiteral("datum1"),
                              QStringLiteral("datum2"),       QStringLiteral("besorolas_str"), QStringLiteral("statusz_str"),
                              QStringLiteral("utemezes_str"), QStringLiteral("bejelento"),   QStringLiteral("kiadta_str"),
                              QStringLiteral("ellenorzi_str"), QStringLiteral("vegzi_str")};

} // namespace

const ProjectListFigure (&projectListFigures())[16]
{
    // The position is the only link between a figure and its amount: projectListValues() returns
    // bare values in this order. Swapping two entries here alone would print amounts under the
    // wrong titles.
    static const ProjectListFigure figures[16] = {
        {"tervezett_bevetel", "Tervezett bevétel"},
        {"tervezett_kiadas", "Tervezett kiadás"},
        {"tervezett_egyenleg", "Tervezett egyenleg"},
        {"tenyleges_bevetel", "Tényleges bevétel"},
        {"tenyleges_koltseg", "Tényleges költség"},
        {"tenyleges_egyenleg", "Tényleges egyenleg"},
        {"szamlazott_bevetel", "Számlázott bevétel"},
        {"realizalt_bevetel", "Pénzügyileg realizált bevétel"},
        {"vevoi_egyenleg", "Vevői egyenleg"},
        {"korrekcio_koveteles", "Korrekció (követelés)"},
        {"szallitoi_szamlak", "Szállítói számlák"},
        {"szallitoi_kiegyenlitesek", "Szállítói kiegyenlítések"},
        {"korrekcio_tartozas", "Korrekció (tartozás)"},
        {"szallitoi_egyenleg", "Szállítói egyenleg"},
        {"nem_szamlazott_szallitok", "Nem számlázott szállítók"},
        {"elmeleti_tartozas", "Elméleti tartozás"},
    };
    return figures;
}

std::vector<Decimal> projectListValues(const TProjektForgalomInfo& i)
{
    // The correction is added after the rounding and keeps its own fraction. With 800.5 paid, 1000
    // booked and a correction of 50, the difference -199.5 rounds to -200 and the result is -150.
    const Decimal vevoi = R(i.szamlak_kifizetve.brutto - i.konyvelt_bevetel.brutto) + i.konyveles_tipus5;
    const Decimal nemSzamlazott = R(i.projekt_szallitolevelek.netto + i.szallitolevelek.netto);
    // Balances are rounded after the subtraction, not made from the rounded figures: a booked
    // income of 1.4 and a cost of 0.6 print as 1 and 1, with a balance of 1. The two planned
    // amounts and the two corrections are passed on unrounded. In the supplier balance the
    // correction is added before the rounding, unlike in the customer balance above.
    return {i.tervezett_bevetel.netto,
            i.koltseg.netto,
            R(i.tervezett_bevetel.netto - i.koltseg.netto),
            R(i.konyvelt_bevetel.netto),
            R(i.nyilvantartasi_ertek.netto),
            R(i.konyvelt_bevetel.netto - i.nyilvantartasi_ertek.netto),
            R(i.szamlak.brutto),
            R(i.szamlak_kifizetve.brutto),
            vevoi,
            i.konyveles_tipus5,
            R(i.szallitoi_szamlak.brutto),
            R(i.szallitoi_szamlak_kifizetve.brutto),
            i.konyveles_tipus4,
            R(i.szallitoi_szamlak_kifizetve.brutto - i.szallitoi_szamlak.brutto + i.konyveles_tipus4),
            nemSzamlazott,
            vevoi + nemSzamlazott};
}

ProjectListStatement projectListReportStatement(const ProjectListOptions& o)
{
    // This where clause is separate from the one of the window's list: outside a code search it
    // asks for projects in use whatever filters.pick says. A new filter has to be added to both.
    ProjectListStatement s;
    const auto bind = [&](const QVariant& v) {
        s.params << v;
        return QStringLiteral("$%1").arg(s.params.size());
    };
    QString where = QStringLiteral(" WHERE p.kod <> 0");
    const ProjectFilters& f = o.filters;
    const QString code = f.kod.trimmed();
    if (!code.isEmpty()) {
        // A code search ignores every other filter; a text that is no whole
        // number finds nothing.
        bool ok = false;
        const int kod = code.toInt(&ok);
        where += ok ? QStringLiteral(" AND p.kod = ") + bind(kod) + QStringLiteral("::integer") : QStringLiteral(" AND false");
    } else {
        // The condition is added for an empty text too; the pattern is then a bare %, which
        // matches every text that is not null.
        const auto like = [&](const QString& text, const char* column) {
            where += QStringLiteral(" AND upper(p.%1) LIKE upper(").arg(QLatin1String(column))
                     + bind(platform::db::likePattern(text) + QLatin1Char('%')) + QStringLiteral(")");
        };
        like(f.helyszin, "helyszin");
        like(f.leiras, "leiras");
        like(f.megjegyzes, "megjegyzes");
        // 0 means no filter and binds nothing, so the next value takes the next free number.
        const auto codeFilter = [&](int value, const char* column) {
            if (value != 0)
                where += QStringLiteral(" AND p.%1 = ").arg(QLatin1String(column)) + bind(value) + QStringLiteral("::integer");
        };
        codeFilter(f.partner, "partner_kod");
        codeFilter(f.besorolas, "besorolas");
        codeFilter(f.statusz, "statusz");
        codeFilter(f.utemezes, "utemezes");
        codeFilter(f.ellenorzi, "ellenorzi");
        where += QStringLiteral(" AND p.hasznalatban = 1");
    }
    // The inner partner join leaves out projects without a partner row. In name order partner_kod
    // comes second, so that two partners of the same name do not mix their projects: the report
    // starts a group at each change of partner_kod and needs its rows side by side.
    s.sql = projectSelect(true)
            + where
            + (o.byPartnerName ? QStringLiteral(" ORDER BY pa.nev, p.partner_kod, p.kod") : QStringLiteral(" ORDER BY p.kod"));
    return s;
}

QString projectListFilterLine(const ProjectListOptions& o)
{
    QString line;
    const auto add = [&](const char* label, const QString& value) {
        // Each call hands the line so far to the helper and takes back the extended one, so the
        // labels appear in the order of the calls below.
        line = IniFunct::AddFilterLabelText(line, QString::fromUtf8(label) + value);
    };
    const ProjectFilters& f = o.filters;
    // Mirrors the statement, where a code switches the other filters off; listing them here would
    // name conditions that were not applied.
    if (!f.kod.trimmed().isEmpty()) {
        add("Kód: ", f.kod.trimmed());
        return line;
    }
    if (!f.helyszin.isEmpty()) add("Helyszín: ", f.helyszin);
    if (!f.leiras.isEmpty()) add("Leírás: ", f.leiras);
    if (!f.megjegyzes.isEmpty()) add("Megjegyzés: ", f.megjegyzes);
    // The code decides whether the filter is shown, but the text comes from the options: the
    // caller must fill in the name belonging to each code it sets.
    if (f.partner != 0) add("Partner: ", o.partnerNev);
    if (f.besorolas != 0) add("Besorolás: ", o.besorolasNev);
    if (f.statusz != 0) add("Státusz: ", o.statuszNev);
    if (f.utemezes != 0) add("Ütemezés: ", o.utemezesNev);
    if (f.ellenorzi != 0) add("Ellenőrzi: ", o.ellenorziNev);
    return line;
}

std::unique_ptr<platform::report::MemoryDataSource> projectListRows(platform::db::Connection& db,
                                                                    const ProjectListOptions& options)
{
    const ProjectListStatement s = projectListReportStatement(options);
    const platform::db::Result r = db.exec(s.sql, s.params);
    // The field order set up here (text fields, kod, partner_kod, figures) is the order in which
    // each row is filled below; the two must change together.
    QStringList fields = kTextFields;
    fields << QStringLiteral("kod") << QStringLiteral("partner_kod");
    for (const auto& f : projectListFigures()) fields << QLatin1String(f.field);
    auto out = std::make_unique<platform::report::MemoryDataSource>(fields);
    // An empty list still returns a source that knows its fields, just without rows.
    if (r.rowCount() == 0) return out;

    QList<int> codes;
    const int kodCol = r.requireColumn(QStringLiteral("kod"));
    for (int i = 0; i < r.rowCount(); ++i) codes << int(r.asInteger(i, kodCol));
    const std::map<int, TProjektForgalomInfo> figures = projectBalancesOf(db, codes);

    // A column absent from the result and a null value both become an empty text, so optional
    // dates and names print as blanks.
    const auto text = [&](int i, const QString& c) {
        const int col = r.columnIndex(c);
        if (col < 0 || r.isNull(i, col)) return QVariant(QString());
        return r.value(i, col);
    };
    for (int i = 0; i < r.rowCount(); ++i) {
        const int kod = int(r.asInteger(i, kodCol));
        QVariantList row;
        // The code is padded to eight digits for print, so 123 becomes "00000123"; the plain
        // number follows separately in the field kod.
        for (const QString& f : kTextFields)
            row << (f == QLatin1String("kod_str") ? QVariant(QString::number(kod).rightJustified(8, QLatin1Char('0')))
                                                  : text(i, f));
        row << kod << text(i, QStringLiteral("partner_kod"));
        const auto it = figures.find(kod);
        // A project without a turnover record gets the empty record, so its row still has a value
        // for every figure column.
        const TProjektForgalomInfo info = it != figures.end() ? it->second : dmprojects::emptyRecord();
        for (const Decimal& v : projectListValues(info)) row << QVariant::fromValue(v);
        out->addRow(row);
    }
    return out;
}

std::unique_ptr<platform::report::Report> projectListReport(const ProjectListOptions& o)
{
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Projektek listája");
    l.fekvo = true;
    const QStringList titles{QStringLiteral("Kód"),         QStringLiteral("Helyszín"),   QStringLiteral("Partner"),
                             QStringLiteral("Leírás"),      QStringLiteral("Rögzítés dátuma"), QStringLiteral("Terv dátum1"),
                             QStringLiteral("Terv dátum2"), QStringLiteral("Besorolás"),  QStringLiteral("Státusz"),
                             QStringLiteral("Ütemezés"),    QStringLiteral("Bejelentő"),  QStringLiteral("Kiadta"),
                             QStringLiteral("Ellenőrzi"),   QStringLiteral("Végzi")};
    // The tag identifies a column across the bands. The fourteen text columns take 1 to 14, the
    // first ten figures 15 to 24 and the other six 26 to 31.
    int tag = 1;
    for (int i = 0; i < titles.size(); ++i) l.oszlopok.push_back(analyses::szovegOszlop(tag++, titles[i], kTextFields[i]));
    // The figures take the numbers from 26 on after 24 and leave 25 out.
    for (const auto& f : projectListFigures()) {
        if (tag == 25) ++tag;
        l.oszlopok.push_back({tag++, QString::fromUtf8(f.title), QLatin1String(f.field),
                              QStringLiteral("###,###,###,##0.00"), true, true});
    }
    // Grouping goes by the code while the header shows the name, so partners of the same name keep
    // separate groups.
    l.csoportMezo = QStringLiteral("partner_kod");
    l.csoportFej = QStringLiteral("QRGroup_Partner");
    l.csoportLab = QStringLiteral("QRBand_PartnerLab");
    l.csoportFejMezo = QStringLiteral("partner_str");
    l.csoportFejTag = 2;
    auto r = analyses::listaReport(l);
    r->title = l.cim;
    if (platform::report::Band* head = r->band(l.csoportFej)) {
        // Page break and subtotals both depend on the name order, because in code order the
        // projects of one partner are scattered over the list.
        head->forceNewPage = o.byPartnerName && o.pageBreak;
        if (head->groupFooter) {
            head->groupFooter->enabled = o.byPartnerName && o.subtotals;
            // The list-report dialog hides and moves the columns of the
            // header, detail and summary: each subtotal follows the total of
            // its column.
            platform::report::Band* summary = r->band(QStringLiteral("QRBand_Summary2"));
            // Runs at print time, since the columns may be changed after this function has
            // returned. The captured pointer refers to a band of the same report, and handing over
            // the unique_ptr does not move the report itself.
            head->groupFooter->beforePrint = [summary](platform::report::Band& footer, bool&) {
                if (!summary) return;
                for (const auto& sub : footer.controls()) {
                    // Tag 0 marks a control that belongs to no column; it keeps its place.
                    if (sub->tag == 0) continue;
                    for (const auto& total : summary->controls())
                        if (total->tag == sub->tag && total->kind == sub->kind) {
                            // Visibility, left edge and width are copied, while top and height
                            // stay those of the footer. Comparing the kind as well as the tag
                            // keeps a control from following one of another kind under the same
                            // tag.
                            sub->enabled = total->enabled;
                            sub->geometry.moveLeft(total->geometry.left());
                            sub->geometry.setWidth(total->geometry.width());
                        }
                }
            };
        }
    }
    analyses::setFejSzovegek(*r, QStringLiteral("/ A lista kód sorrendben készült /"), projectListFilterLine(o));
    return r;
}

} // namespace crm
