/*
 * Lists the entries of the event log between two dates, from the SQL statement to the printed
 * report. esemenyListaSql writes the statement with just the conditions the filter asks for, and
 * esemenyListaRows runs it and wraps the result in a data source that makes its values on reading.
 * esemenyListaReport lays out the columns and the description band, which reads the same data
 * source by field name. esemenyListaSzuroSor describes the filter in words for the report's
 * header.
 */
#include "crm/events/event_list.h"

#include <string_view>
#include <vector>

#include "analyses/lista_report.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace crm {

namespace {

constexpr int kAgentLine = 10;
constexpr int kPartnerLine = 11;
constexpr int kKindLine = 12;
constexpr int kTextLine = 13;

// An invalid date gives an empty text; 5 March 2024 gives "2024.03.05.".
QString shortDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

} // namespace

// Fills q with the statement and its parameters but does not run it. Both end dates belong to the
// range. Slots that stay empty are blank lines in the SQL and do no harm.
void esemenyListaSql(const EsemenyListaSzuro& s, platform::db::Query& q)
{
    QStringList l{
        QStringLiteral("SELECT esemeny_naplo.naploszam, esemeny_naplo.esemeny_kod,"),
        QStringLiteral("    esemeny_naplo.megjegyzes , esemeny_naplo.leiras , esemeny_naplo.datum,"),
        QStringLiteral("    esemeny_naplo.partner_kod, partner.nev as partner_nev, esemeny.lang_0000040e as esemeny_nev, "
                       "uzletkoto.nev as uzletkoto_nev "),
        QStringLiteral("  FROM esemeny_naplo"),
        QStringLiteral("  LEFT JOIN partner ON esemeny_naplo.partner_kod = partner.kod"),
        QStringLiteral("  LEFT JOIN uzletkoto ON partner.uzletkoto_kod = uzletkoto.kod"),
        QStringLiteral("  LEFT JOIN esemeny ON esemeny_naplo.esemeny_kod = esemeny.kod"),
        QString(),
        QString(),
        QStringLiteral("     WHERE esemeny_naplo.datum >= :datum1 and esemeny_naplo.datum <= :datum2"),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("    ORDER BY partner.nev, esemeny_naplo.datum, esemeny_naplo.naploszam"),
        QString()};
    // Parameters left from an earlier use of q would have no place in the new statement, so they
    // go first. Below, a parameter is set only together with the condition that names it.
    q.clearParams();
    q.setParam(QStringLiteral("datum1"), s.tol);
    q.setParam(QStringLiteral("datum2"), s.ig);
    // Here 0 is a code to filter by and a negative number means no filter, unlike the event kind
    // below, where 0 means none. The agent comes from the joined partner, so with this condition
    // an entry without a partner row drops out.
    if (s.uzletkoto >= 0) {
        l[kAgentLine] = QStringLiteral("     and partner.uzletkoto_kod = :uzletkoto");
        q.setParam(QStringLiteral("uzletkoto"), s.uzletkoto);
    }
    // An empty list means no partner filter. The condition has to be left out then, because ANY of
    // an empty array matches no row.
    if (!s.partnerek.isEmpty()) {
        // One membership test: a partner chosen twice lists its entries once.
        // The codes go as a typed integer array, so the server reads the
        // condition as given when it plans the statement.
        l[kPartnerLine] = QStringLiteral("             and esemeny_naplo.partner_kod = ANY(:partnerek)");
        QVariantList kodok;
        kodok.reserve(s.partnerek.size());
        for (int k : s.partnerek) kodok << qlonglong(k);
        q.setParam(QStringLiteral("partnerek"), QVariant(kodok));
    }
    if (s.esemeny != 0) {
        l[kKindLine] = QStringLiteral("      and esemeny_naplo.esemeny_kod = :esemeny");
        q.setParam(QStringLiteral("esemeny"), s.esemeny);
    }
    // One hit in either column is enough: if megjegyzes is NULL, a match in leiras still keeps the
    // entry. The same text is bound twice, once for each column.
    if (!s.szoveg.isEmpty()) {
        // Containment as typed, letter case included; "%" and "_" are
        // letters like any other here.
        l[kTextLine] = QStringLiteral("      and ((strpos(esemeny_naplo.megjegyzes, CAST(:szoveg1 AS text)) > 0) or "
                                      "(strpos(esemeny_naplo.leiras, CAST(:szoveg2 AS text)) > 0))");
        q.setParam(QStringLiteral("szoveg1"), s.szoveg);
        q.setParam(QStringLiteral("szoveg2"), s.szoveg);
    }
    q.sql().setLines(l);
}

// Uses the same tests as the statement, so a part appears when its condition is in force. An
// example: "Dátum: 2024.01.01. - 2024.01.31.; Partner: A, B". The names of the event and the agent
// come from the caller, as the filter is tested by their codes.
QString esemenyListaSzuroSor(const EsemenyListaSzuro& s, const QString& esemenyNev, const QString& uzletkotoNev)
{
    QStringList parts{QStringLiteral("Dátum: ") + shortDate(s.tol) + QStringLiteral(" - ") + shortDate(s.ig)};
    if (s.esemeny != 0) parts << QStringLiteral("Esemény: ") + esemenyNev;
    if (!s.partnerek.isEmpty()) parts << QStringLiteral("Partner: ") + s.partnerNevek.join(QStringLiteral(", "));
    if (s.uzletkoto >= 0) parts << QStringLiteral("Üzletkötő: ") + uzletkotoNev;
    return parts.join(QStringLiteral("; "));
}

} // namespace crm

namespace crm {

namespace {

// The order here sets the column number c that the row reader receives. It need not follow the
// SELECT, because columns are matched by name.
const QStringList& listaMezok()
{
    static const QStringList f{QStringLiteral("naploszam"),   QStringLiteral("esemeny_nev"),  QStringLiteral("datum"),
                               QStringLiteral("megjegyzes"),  QStringLiteral("partner_nev"),  QStringLiteral("partner_kod"),
                               QStringLiteral("uzletkoto_nev"), QStringLiteral("leiras")};
    return f;
}

} // namespace

std::unique_ptr<platform::report::MemoryDataSource> esemenyListaRows(platform::db::Connection& db,
                                                                    const EsemenyListaSzuro& s)
{
    platform::db::Query q(&db);
    esemenyListaSql(s, q);
    QVariantList values;
    const QString sql = q.boundSql(&values);
    const platform::db::Result r = db.exec(sql, values);
    const QStringList& mezok = listaMezok();
    std::vector<int> oszlop;
    // Maps a field's place in listaMezok to its column in the result. For instance "leiras" is
    // field 7 but column 3 of the SELECT, and "esemeny_nev" is field 1 but column 7.
    for (const QString& f : mezok) oszlop.push_back(r.requireColumn(f));
    auto out = std::make_unique<platform::report::MemoryDataSource>(mezok);
    const int leiras = int(mezok.indexOf(QStringLiteral("leiras")));
    const int datum = int(mezok.indexOf(QStringLiteral("datum")));
    const bool leirasKell = s.leirasMegjelenites;
    const bool datumKesz = r.columnType(oszlop[size_t(datum)]) == platform::db::FieldType::Date;
    // Text and integer columns: the server's text is the value's own text.
    std::vector<char> sajatSzoveg;
    // Filled in the order of oszlop, so it is indexed by the field number c and not by the
    // result's column.
    for (int col : oszlop) {
        const platform::db::FieldType t = r.columnType(col);
        sajatSzoveg.push_back(t == platform::db::FieldType::String || t == platform::db::FieldType::Integer);
    }
    // A year of entries is a long list: the values stay in the result and
    // each is made when the report (or an export) reads it. A text the same
    // as the one read last from its column (the partner's name on each of
    // its entries) is shared, not made again.
    struct Utolso {
        // A view, not a copy: it is valid only as long as the result it points into, which the
        // reader holds beside it.
        std::string_view szoveg; // in the result
        QString ertek;
    };
    // Sized before the capture below moves oszlop away.
    std::vector<Utolso> utolso(oszlop.size());
    // The reader owns what it needs, including r, because it runs after this function has
    // returned. It is mutable since reading updates utolso, so two threads must not read through
    // it at once.
    out->setRowReader(r.rowCount(), [r, oszlop = std::move(oszlop), sajatSzoveg = std::move(sajatSzoveg), leiras, datum,
                                     leirasKell, datumKesz, utolso = std::move(utolso)](int i, int c) mutable -> QVariant {
        // Descriptions that were not asked for read as empty, which also keeps their band from
        // printing.
        if (c == leiras && !leirasKell) return QString();
        const int col = oszlop[size_t(c)];
        int hossz = 0;
        const char* szoveg = r.cell(i, col, hossz);
        // A NULL date becomes an empty variant, while a NULL in another column becomes an empty
        // text.
        if (!szoveg) return c == datum ? QVariant() : QVariant(QString());
        if (c == datum) {
            // A date column's value is its date already; anything else is
            // converted.
            if (!datumKesz) return r.asDate(i, col);
            const QVariant d = r.value(i, col);
            return d.isValid() ? d : QVariant(QDate());
        }
        if (sajatSzoveg[size_t(c)]) {
            Utolso& u = utolso[size_t(c)];
            const std::string_view t(szoveg, size_t(hossz));
            // The null test marks a column not read yet. Without it an empty first text would
            // equal the fresh view and skip the conversion. With three entries of one partner in a
            // row, the name is converted once and the next two reads return the same shared
            // string.
            if (u.szoveg.data() == nullptr || t != u.szoveg) {
                u.szoveg = t;
                u.ertek = QString::fromUtf8(szoveg, hossz);
            }
            return u.ertek;
        }
        return r.asString(i, col);
    });
    return out;
}

std::unique_ptr<platform::report::Report> esemenyListaReport(const QString& szuroSor)
{
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Esemény lista");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("No."), QStringLiteral("naploszam")),
                  analyses::szovegOszlop(2, QStringLiteral("Esemény"), QStringLiteral("esemeny_nev")),
                  analyses::szovegOszlop(3, QStringLiteral("Dátum"), QStringLiteral("datum")),
                  analyses::szovegOszlop(4, QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")),
                  analyses::szovegOszlop(5, QStringLiteral("Partner név"), QStringLiteral("partner_nev")),
                  analyses::szovegOszlop(6, QStringLiteral("Partner kód"), QStringLiteral("partner_kod")),
                  analyses::szovegOszlop(7, QStringLiteral("Üzletkötő név"), QStringLiteral("uzletkoto_nev"))};
    // The group goes by the partner's code while its header takes the name, since the code is what
    // tells two partners of the same name apart.
    l.csoportMezo = QStringLiteral("partner_kod");
    l.csoportFej = QStringLiteral("QRGroup_Partner");
    l.csoportLab = QStringLiteral("QRBand_PartnerLab");
    l.csoportFejMezo = QStringLiteral("partner_nev");
    l.csoportFejTag = 5;
    auto r = analyses::listaReport(l);
    r->title = l.cim;
    analyses::setFejSzovegek(*r, QStringLiteral("/ a lista partner, dátum és azon belül naplószám sorrendben készült /"),
                             szuroSor);
    // Under each entry its description, across the page, as long as it is;
    // an entry without one (or a list without descriptions) prints no band.
    using namespace platform::report;
    // The starting height of 18 px holds the 16 px text with 1 px above and 1 px below it.
    Band& leiras = r->addChild(*r->band(l.detailBand), QStringLiteral("QRChildBand_Leiras"), pxToMm(18));
    const Control* cim = r->band(QStringLiteral("PageHeaderBand"))->control(QStringLiteral("QRLabel_Cim"));
    Control& szoveg = leiras.addDataText(QStringLiteral("QRDBMemo_Leiras"), QStringLiteral("leiras"), {});
    // The width gives back the 24 px indent: a title 700 px wide leaves 676 px for the text. The
    // title is found by the names that listaReport gives its band and label, so they must agree.
    szoveg.geometry = QRectF(pxToMm(24), pxToMm(1), cim->geometry.width() - pxToMm(24), pxToMm(16));
    szoveg.font = reportFont(8);
    szoveg.wordWrap = true;
    szoveg.autoStretch = true;
    // Holds a plain pointer because the report owns this band and its callback; returning r hands
    // over the same object, so the pointer stays valid. The data source is looked up at printing
    // time, and without one the band is skipped. A description of spaces alone counts as none.
    leiras.beforePrint = [report = r.get()](Band&, bool& print) {
        print = report->dataSource && !report->dataSource->value(QStringLiteral("leiras")).toString().trimmed().isEmpty();
    };
    return r;
}

} // namespace crm
