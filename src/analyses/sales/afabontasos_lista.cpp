/*
 * Builds the VAT-split sales list from two grouped queries that share one set of filters: the
 * first finds the VAT rates met, the second sums revenue per document and rate. run() drives the
 * steps in a fixed order, since the rates decide how many column pairs the memory table and the
 * report get before the detail rows are read. It then folds the consecutive detail rows of a
 * document into one wide row of m_sorok and describes a report whose columns carry that table's
 * field names.
 */
#include "analyses/sales/afabontasos_lista.h"

#include <QtCore/QHash>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace analyses {

namespace {

// Smallest number of rate pairs laid out; run() sets fekvo in the report description when there
// are more.
constexpr int kLegalabbParok = 4;

// Both statements take their conditions from here, so the rates found and the rows summed rest on
// the same selection. Agent and postal code test the partner table, which is why both statements
// join it. Neither lists tetel in its FROM, so the category, text-prefix and typical-supplier
// filters must be unset in sz; the status condition is off for this variant.
void filters(const ErtekesitesSzuro& sz, SqlSzoveg& s)
{
    FeltetelOpciok o;
    o.valtozat = PanelValtozat::Afabontas;
    addSzuroFeltetelek(sz, o, s);
}

// Order matters: run() walks these two arrays both to define the fields of m_sorok and to fill a
// row, so positions agree. A name here must also be a column alias in afabontasStatement().
const char* const kFej[] = {"bizonylatszam", "kelte", "telj_datum", "fiz_hatarido", "partner_nev"};
const char* const kVegosszeg[] = {"brutto_arbevetel_vegosszeg_huf", "netto_arbevetel_vegosszeg_huf",
                                  "brutto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg"};

} // namespace

// Returns one row per VAT rate found on the filtered lines. The order by name decides the layout,
// because run() numbers the column pairs as the rows arrive.
SqlSzoveg afaKulcsStatement(const ErtekesitesSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas.afakulcs, afa_kulcs.lang_0000040e as nev"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, afa_kulcs, partner"));
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("and raktar_mozgas.afakulcs = afa_kulcs.kod"));
    s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = partner.kod"));
    // These lines begin with "and", so they must stand after the WHERE joins and before GROUP BY.
    filters(sz, s);
    s.add(QStringLiteral("GROUP BY raktar_mozgas.afakulcs, afa_kulcs.lang_0000040e"));
    s.add(QStringLiteral("ORDER BY afa_kulcs.lang_0000040e"));
    return s;
}

// Returns one row per document and rate. Grouping is by the header's key, so MAX over a header
// column just picks its one value, and the document totals repeat on each of its rate rows, while
// SUM covers the lines of that rate alone. A document with two rates thus yields two rows.
SqlSzoveg afabontasStatement(const ErtekesitesSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.kod, MAX(raktar_mozgas_fej.bizonylatszam) as bizonylatszam, "
                         "MAX(raktar_mozgas_fej.kelte) as kelte, MAX(raktar_mozgas_fej.telj_datum) as telj_datum, "
                         "MAX(raktar_mozgas_fej.fiz_hatarido) as fiz_hatarido,"));
    s.add(QStringLiteral("MAX(bizonylatszoveg_fej.partner_nev) as partner_nev, MAX(afa_kulcs.lang_0000040e) as afa, "
                         "raktar_mozgas.afakulcs,"));
    s.add(QStringLiteral("MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_arbevetel_vegosszeg_huf, "
                         "MAX(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("MAX(raktar_mozgas_fej.brutto_arbevetel_vegosszeg) as brutto_arbevetel_vegosszeg, "
                         "MAX(raktar_mozgas_fej.netto_arbevetel_vegosszeg) as netto_arbevetel_vegosszeg,"));
    s.add(QStringLiteral("SUM(raktar_mozgas.netto_arbevetel) as netto_arbevetel, SUM(raktar_mozgas.netto_arbevetel_huf) as "
                         "netto_arbevetel_huf, SUM(raktar_mozgas.brutto_arbevetel) as brutto_arbevetel, "
                         "SUM(raktar_mozgas.brutto_arbevetel_huf) as brutto_arbevetel_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, bizonylatszoveg_fej, partner, afa_kulcs"));
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("and bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("and raktar_mozgas.afakulcs = afa_kulcs.kod"));
    s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = partner.kod"));
    filters(sz, s);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.kod, raktar_mozgas.afakulcs"));
    // kod follows date and number so that documents agreeing in both do not interleave: run()
    // starts a new output row whenever kod changes.
    s.add(QStringLiteral("ORDER BY MAX(raktar_mozgas_fej.kelte), MAX(raktar_mozgas_fej.bizonylatszam), "
                         "raktar_mozgas_fej.kod, raktar_mozgas.afakulcs"));
    return s;
}

// The false argument makes the warehouse part list the ticked names even when all are ticked.
QString afabontasSzuroSor(const ErtekesitesSzuro& sz)
{
    using R = SzuroResz;
    return addSzuroReszek({}, sz,
                          {R::Idoszak, R::Raktar, R::Mozgasnem, R::Partner, R::Uzletkoto, R::Szallitasmod, R::Fizetesmod,
                           R::Bizonylatok},
                          false);
}

AfabontasosLista::AfabontasosLista(platform::db::Connection* conn)
    : m_afa(conn)
    , m_tetelek(conn)
{
    m_afa.setObjectName(QStringLiteral("AfaZReadOnlyQuery"));
    m_tetelek.setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    m_sorok.setObjectName(QStringLiteral("kbmMemTable1"));
}

AfabontasosLista::~AfabontasosLista() = default;

// On false nothing has been touched, so the results of an earlier run stay. report() dereferences
// a pointer that is null until a run has succeeded, and each successful run replaces the report,
// so references to the old one must not be kept.
bool AfabontasosLista::run(const ErtekesitesSzuro& sz)
{
    using platform::db::FieldType;
    if (!sz.vanJeloltRaktar()) return false;
    lekerdezesNyit(m_afa, afaKulcsStatement(sz), QStringLiteral("ertekesites_afabontasos_listaForm_AfaZReadOnlyQuery.sql"));
    // Every rate met gets its pair, in the order of the rates' names.
    QHash<qlonglong, int> pos;
    // pos maps a rate's code to its zero-based place in nevek, which is also its pair number.
    QStringList nevek;
    for (m_afa.first(); !m_afa.eof(); m_afa.next()) {
        pos.insert(m_afa.fieldByName(QStringLiteral("afakulcs")).asInteger(), int(nevek.size()));
        nevek << m_afa.fieldByName(QStringLiteral("nev")).asString();
    }
    // Two rates still give four pairs, the last two captioned "-"; six rates give six pairs.
    const int parok = qMax(kLegalabbParok, int(nevek.size()));
    m_feliratok.clear();
    for (int i = 0; i < parok; ++i) {
        m_feliratok << (i < nevek.size() ? nevek[i] + QStringLiteral(" nettó") : QStringLiteral("-"));
        m_feliratok << (i < nevek.size() ? nevek[i] + QStringLiteral(" bruttó") : QStringLiteral("-"));
    }

    // The field list is rebuilt on each run because the number of pairs follows the rates found.
    m_sorok.close();
    m_sorok.clearFieldDefs();
    for (const char* f : kFej) {
        const QLatin1String name(f);
        const bool text = name == QLatin1String("bizonylatszam") || name == QLatin1String("partner_nev");
        m_sorok.addField(name, text ? FieldType::String : FieldType::Date);
    }
    for (const char* f : kVegosszeg) m_sorok.addField(QLatin1String(f), FieldType::Decimal);
    for (int i = 1; i <= parok; ++i) {
        m_sorok.addField(QStringLiteral("netto%1").arg(i), FieldType::Decimal);
        m_sorok.addField(QStringLiteral("brutto%1").arg(i), FieldType::Decimal);
    }
    m_sorok.open();

    lekerdezesNyit(m_tetelek, afabontasStatement(sz),
                   QStringLiteral("ertekesites_afabontasos_listaForm_TetelekZReadOnlyQuery.sql"));
    // Index of the first pair's net value: 5 header fields plus 4 totals make 9.
    const int fixed = int(std::size(kFej) + std::size(kVegosszeg));
    QVariantList row;
    // Starts at a value no document key is expected to have, so the first record opens a row;
    // flush() then finds row empty and appends nothing.
    qlonglong current = -1;
    auto flush = [&] {
        if (!row.isEmpty()) m_sorok.appendRecord(row);
        row.clear();
    };
    for (m_tetelek.first(); !m_tetelek.eof(); m_tetelek.next()) {
        const qlonglong kod = m_tetelek.fieldByName(QStringLiteral("kod")).asInteger();
        if (kod != current) {
            flush();
            current = kod;
            for (const char* f : kFej) row << m_tetelek.fieldByName(QLatin1String(f)).value();
            for (const char* f : kVegosszeg) row << m_tetelek.fieldByName(QLatin1String(f)).value();
            // Pairs start as nulls, so a rate the document lacks stays null rather than zero, and
            // the row has one value for each field of m_sorok.
            for (int i = 0; i < 2 * parok; ++i) row << QVariant();
        }
        const int p = pos.value(m_tetelek.fieldByName(QStringLiteral("afakulcs")).asInteger(), -1);
        // A rate the first query did not return has no column; its amounts are left out, but the
        // document's row is still written.
        if (p < 0) continue;
        // The second rate (p = 1) lands at 11 and 12, the fields netto2 and brutto2. The pairs
        // hold the forint amounts.
        row[fixed + 2 * p] = m_tetelek.fieldByName(QStringLiteral("netto_arbevetel_huf")).value();
        row[fixed + 2 * p + 1] = m_tetelek.fieldByName(QStringLiteral("brutto_arbevetel_huf")).value();
    }
    // No change of kod follows the last document, so its row is appended here.
    flush();
    m_sorok.first();

    ListaReportLeiras l;
    l.cim = QStringLiteral("Értékesítés listázó (áfabontásos)");
    l.fekvo = parok > kLegalabbParok;
    l.oszlopok = {
        szovegOszlop(1, QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")),
        szovegOszlop(2, QStringLiteral("Kelte"), QStringLiteral("kelte")),
        szovegOszlop(3, QStringLiteral("Telj.datum"), QStringLiteral("telj_datum")),
        szovegOszlop(4, QStringLiteral("Fiz.hat."), QStringLiteral("fiz_hatarido")),
        szamOszlop(5, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel_vegosszeg_huf")),
        szamOszlop(6, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel_vegosszeg_huf")),
        szovegOszlop(7, QStringLiteral("Partnernév"), QStringLiteral("partner_nev")),
    };
    // Continues the column numbers after the seven fixed ones: pair 0 takes 8 and 9, pair 3 takes
    // 14 and 15. Field names count from 1, captions from 0.
    for (int i = 0; i < parok; ++i) {
        l.oszlopok.push_back(szamOszlop(8 + 2 * i, m_feliratok[2 * i], QStringLiteral("netto%1").arg(i + 1)));
        l.oszlopok.push_back(szamOszlop(9 + 2 * i, m_feliratok[2 * i + 1], QStringLiteral("brutto%1").arg(i + 1)));
    }
    m_report = listaReport(l);
    setFejSzovegek(*m_report, QString(), afabontasSzuroSor(sz));
    return true;
}

} // namespace analyses
