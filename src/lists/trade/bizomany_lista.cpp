/*
 * Builds and runs three lists of consigned goods that are not yet invoiced: by document, by line
 * and by partner. The three statements share one set of conditions, so they select the same lines
 * and differ in grouping, columns and the smallest sum they show. A run opens only the query of
 * the chosen kind and captions its report. For the line list the open units are then read in one
 * go into a memory store, which the report narrows to the current line. The free functions on
 * warehouses turn a choice of partners or of an agent into ticks matched by position.
 */
#include "lists/trade/bizomany_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace lists {

using analyses::SqlSzoveg;
using namespace platform::report;

namespace {

const QString kSqlElotag = QStringLiteral("bizomanyban_levo_tetelek_listaForm_");

// The open quantity of a line, and its open net and gross value in forint.
const QString kNyitott = QStringLiteral("(raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)");
// The outer parentheses belong to the expression, as callers write SUM directly in front of it. A
// line of 10 pieces with 4 invoiced at a net 250 gives 250 * (10 - 4) = 1500.
QString nyitottNetto() { return QStringLiteral("(raktar_mozgas.netto_egysegar_huf * ") + kNyitott + QLatin1Char(')'); }
QString nyitottBrutto() { return QStringLiteral("(raktar_mozgas.brutto_egysegar_huf * ") + kNyitott + QLatin1Char(')'); }

// The list goes in as one array parameter for = ANY(...), so the statement's text does not depend
// on how many warehouses are ticked.
QVariantList bizKodok(const QList<int>& kodok)
{
    QVariantList l;
    for (int k : kodok) l << k;
    return l;
}

// The lines every list counts: consignment documents neither cancelled nor
// cancelling, into a ticked warehouse, with an open part.
void feltetelek(const BizomanySzuro& sz, SqlSzoveg& s)
{
    // This opens the WHERE clause: the caller must already have named raktar_mozgas_fej and
    // raktar_mozgas in its FROM part, and can add only grouping and ordering after it.
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.bizonylat_fajta = :fajta"));
    s.bind(QStringLiteral("fajta"), kinds::Fajta::BizomanybaAdas);
    s.add(QStringLiteral("and raktar_mozgas_fej.sztornozott_bizonylat_kod = 0 and raktar_mozgas_fej.sztornozo_bizonylat_kod = 0"));
    // Unequal to zero, not greater: a line of 5 with 7 invoiced is open by -2, stays in and lowers
    // the sums.
    s.add(QStringLiteral("and ") + kNyitott + QStringLiteral(" <> 0"));
    s.add(QStringLiteral("and (raktar_mozgas.cel_raktar_kod = ANY(:raktarak))"));
    s.bind(QStringLiteral("raktarak"), bizKodok(sz.raktarak));
    if (!sz.megjegyzes.isEmpty()) {
        s.add(QStringLiteral("and (UPPER(raktar_mozgas_fej.megjegyzes) LIKE UPPER(:megjegyzes))"));
        // No wildcards are added around the pattern, so one without "%" has to match the whole
        // remark.
        s.bind(QStringLiteral("megjegyzes"), felhasznaloiMinta(sz.megjegyzes));
    }
}

} // namespace

// The left join keeps a warehouse whose partner has no row, and coalesce gives it agent 0. The
// code closes the ordering, so warehouses of the same name keep a fixed place; the tick lists
// below are matched to this list by position.
QList<BizomanyosRaktar> bizomanyosRaktarak(platform::db::Connection& db)
{
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT raktar_nevek.kod, raktar_nevek.lang_0000040e, raktar_nevek.partner_kod, "
                       "coalesce(partner.uzletkoto_kod, 0) AS uzletkoto_kod "
                       "FROM raktar_nevek LEFT JOIN partner ON partner.kod = raktar_nevek.partner_kod "
                       "WHERE raktar_nevek.raktar_tipus = 3 AND raktar_nevek.hasznalatban = 1 AND raktar_nevek.kod <> 0 "
                       "ORDER BY raktar_nevek.raktar_tipus, raktar_nevek.lang_0000040e, raktar_nevek.kod"));
    QList<BizomanyosRaktar> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << BizomanyosRaktar{int(r.asInteger(i, QStringLiteral("kod"))), r.asString(i, QStringLiteral("lang_0000040e")),
                                int(r.asInteger(i, QStringLiteral("partner_kod"))),
                                int(r.asInteger(i, QStringLiteral("uzletkoto_kod")))};
    return out;
}

// Gives one flag for each warehouse in the order received, so the caller pairs them by index. An
// empty partner list ticks nothing.
QList<bool> partnerRaktarai(const QList<BizomanyosRaktar>& raktarak, const QList<int>& partnerek)
{
    QList<bool> out;
    for (const BizomanyosRaktar& r : raktarak) out << partnerek.contains(r.partnerKod);
    return out;
}

// A negative agent ticks nothing. Agent 0 is a valid choice and ticks the warehouses without an
// agent, as bizomanyosRaktarak() turns a missing one into 0.
QList<bool> uzletkotoRaktarai(const QList<BizomanyosRaktar>& raktarak, int uzletkoto)
{
    QList<bool> out;
    for (const BizomanyosRaktar& r : raktarak) out << (uzletkoto >= 0 && r.uzletkotoKod == uzletkoto);
    return out;
}

// LIKE takes a backslash as its escape character, so a typed one is doubled: a\b is sent as a\\b
// and matches a\b. Left single, it would drop out of the match, and a pattern ending in one would
// be an error.
QString felhasznaloiMinta(const QString& minta)
{
    QString m = minta;
    m.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return m;
}

SqlSzoveg bizomanyBizonylatok(const BizomanySzuro& sz)
{
    SqlSzoveg s;
    analyses::nyitottBizonylatokFej(s, QStringLiteral("SUM") + nyitottBrutto(), QStringLiteral("SUM") + nyitottNetto());
    feltetelek(sz, s);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.kod, partner.kod, raktar_nevek.lang_0000040e"));
    // Documents whose open lines nearly cancel out are left out: lines worth 500 and -499.50 sum
    // to 0.50, which is not above 0.99. The absolute value keeps documents with a negative open
    // sum.
    s.add(QStringLiteral("HAVING abs(SUM") + nyitottBrutto() + QStringLiteral(") > 0.99"));
    s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.kod"));
    return s;
}

// Nothing is summed here, so there is no lower limit: a line shows even if its document is too
// small for the document list. rm_kod must stay among the columns, as egyedekOlvas() collects it
// and the report matches the units by it.
SqlSzoveg bizomanyTetelek(const BizomanySzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas.forras_raktar_kod, raktar_nevek.lang_0000040e as forras_raktar_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.bizonylat_fajta, tetel.kod as tetel_kod, raktar_mozgas.kod as rm_kod,"));
    s.add(QStringLiteral("tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, mennyisegi_egyseg.lang_0000040e as mee,"));
    s.add(kNyitott + QStringLiteral(" as mennyiseg, ") + nyitottNetto() + QStringLiteral(" as netto_osszeg_huf, ")
          + nyitottBrutto() + QStringLiteral(" as brutto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod"));
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg"));
    s.add(QStringLiteral("LEFT JOIN raktar_nevek ON raktar_nevek.kod = raktar_mozgas_fej.forras_raktar_kod"));
    feltetelek(sz, s);
    s.add(analyses::tetelSorrend(sz.sorrend));
    return s;
}

// The partner's code is in the grouping beside the name, so two partners of the same name stay two
// rows. A document whose partner has no row is not counted, because of the inner join.
SqlSzoveg bizomanyPartnerek(const BizomanySzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.partner_kod, partner.nev, SUM") + nyitottBrutto()
          + QStringLiteral(" as brutto_osszeg_huf, SUM") + nyitottNetto() + QStringLiteral(" as netto_osszeg_huf"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    feltetelek(sz, s);
    s.add(QStringLiteral("GROUP BY raktar_mozgas_fej.partner_kod, partner.nev"));
    // The limit is lower than in the document list and includes its own value: an open sum of 0.50
    // is shown, 0.49 is not.
    s.add(QStringLiteral("HAVING abs(SUM") + nyitottBrutto() + QStringLiteral(") >= 0.5"));
    s.add(QStringLiteral("ORDER BY partner.nev, raktar_mozgas_fej.partner_kod"));
    return s;
}

// Units carry an invoiced quantity of their own, so under a partly invoiced line only the units
// still open come back. Ordering by line and unit key fixes the order in which they are stored and
// shown.
SqlSzoveg bizomanyEgyedek(const QList<qlonglong>& rmKodok)
{
    SqlSzoveg s;
    analyses::nyitottEgyedekFej(s);
    s.add(QStringLiteral("WHERE raktar_mozgas_egyedi.rm_kod = ANY(:kodok) and "
                         "(raktar_mozgas_egyedi.mennyiseg - raktar_mozgas_egyedi.mennyiseg_szamlazva) <> 0"));
    s.add(QStringLiteral("ORDER BY raktar_mozgas_egyedi.rm_kod, raktar_mozgas_egyedi.kod"));
    QVariantList l;
    for (qlonglong k : rmKodok) l << k;
    s.bind(QStringLiteral("kodok"), l);
    return s;
}

QString bizomanySzuroSor(const BizomanySzuro& sz)
{
    QString t = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Raktár: ") + sz.raktarNevek.join(QStringLiteral(", ")));
    if (!sz.megjegyzes.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Megjegyzés: ") + sz.megjegyzes);
    return t;
}

// The unit store is created in the initializer list because build() hands its raw pointer to the
// line report. Its column names fix the order in which egyedekOlvas() has to supply the values.
BizomanyLista::BizomanyLista(platform::db::Connection* conn)
    : m_conn(conn)
    , m_szallitok(conn)
    , m_tetelek(conn)
    , m_partnerek(conn)
    , m_egyedek(std::make_unique<MemoryDataSource>(
          QStringList{QStringLiteral("rm_kod"), QStringLiteral("egyedi_azonosito"), QStringLiteral("mennyiseg")}))
{
    m_szallitok.setObjectName(QStringLiteral("SzallitokZReadOnlyQuery"));
    m_tetelek.setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    m_partnerek.setObjectName(QStringLiteral("PartnerekZReadOnlyQuery"));
    // The unit prices of the open part.
    analyses::addEgysegarMezok(m_tetelek);
    build();
}

// Defined here because the header only declares MemoryDataSource, and the unique_ptr needs the
// full type to delete it.
BizomanyLista::~BizomanyLista() = default;

// The kind is held between 0 and 2, so -1 gives 100 and 5 gives 102.
int BizomanyLista::reportNumber(int fajta) { return 100 + qBound(0, fajta, 2); }

// The numbering is shared with report(), run() and reportNumber(). A new kind has to be added in
// all of them, along with the upper bound 2 and the size of m_reports.
TZReadOnlyQuery& BizomanyLista::query(int fajta)
{
    switch (fajta) {
    case 1:
        return m_tetelek;
    case 2:
        return m_partnerek;
    default:
        return m_szallitok;
    }
}

platform::report::Report& BizomanyLista::report(int fajta) { return *m_reports[qBound(0, fajta, 2)]; }

void BizomanyLista::build()
{
    m_reports[0] = analyses::szallitoReport(QStringLiteral("Bizományos átadó bizonylatok"), {1, 2, 3, 5, 6, 7, 8, 9, 10}, m_szallitok);
    // Lines, the open units under each line.
    m_reports[1] = analyses::tetelReport(QStringLiteral("Bizományban levő tételek listája"), m_egyedek.get(), [this] {
        // The key is taken from the line the query stands on and copied into the filter, which
        // goes on comparing with that line even if the query moves. With no lines the key is
        // invalid and no unit passes.
        const QVariant kod = m_tetelek.isEmpty() ? QVariant() : QVariant(m_tetelek.fieldByName(QStringLiteral("rm_kod")).asInteger());
        m_egyedek->setFilter([kod](const MemoryDataSource& s, int row) {
            return kod.isValid() && s.valueAt(row, QStringLiteral("rm_kod")).toLongLong() == kod.toLongLong();
        });
    });
    m_reports[2] = analyses::partnerReport(QStringLiteral("Bizományban levő tételek partnerenkénti összesítése"), {1, 5, 8, 9});
}

void BizomanyLista::egyedekOlvas()
{
    // Cleared before the flag is looked at, so units of an earlier run cannot remain under a run
    // that does not ask for them.
    m_egyedek->clear();
    if (!m_szuro.egyedi) return;
    QList<qlonglong> kodok;
    for (m_tetelek.first(); !m_tetelek.eof(); m_tetelek.next())
        kodok << m_tetelek.fieldByName(QStringLiteral("rm_kod")).asInteger();
    // Collecting the keys has left the query at its end; it goes back to the first line for the
    // report.
    m_tetelek.first();
    if (kodok.isEmpty()) return;
    TZReadOnlyQuery q(m_conn);
    analyses::lekerdezesNyit(q, bizomanyEgyedek(kodok), kSqlElotag + QStringLiteral("EgyediZQuery.sql"));
    // The values follow the store's column order; the quantity stays a Decimal inside the variant,
    // so it is not rounded through a floating point number.
    for (q.first(); !q.eof(); q.next())
        m_egyedek->addRow({q.fieldByName(QStringLiteral("rm_kod")).asInteger(),
                           q.fieldByName(QStringLiteral("egyedi_azonosito")).asString(),
                           QVariant::fromValue(q.fieldByName(QStringLiteral("mennyiseg")).asDecimal())});
}

bool BizomanyLista::run(const BizomanySzuro& sz)
{
    // Refused before anything is touched: the rows, filter and captions of the previous run stay
    // as they were.
    if (sz.raktarak.isEmpty()) return false;
    // Kept because egyedekOlvas() reads the unit flag from m_szuro, so this has to come before it.
    m_szuro = sz;
    const QString szuro = bizomanySzuroSor(sz);
    switch (sz.fajta) {
    case 1: {
        analyses::lekerdezesNyit(m_tetelek, bizomanyTetelek(sz), kSqlElotag + QStringLiteral("TetelekZReadOnlyQuery.sql"));
        // Needs the line query already open, as it walks its rows to learn which units to read.
        egyedekOlvas();
        // The name line captions are taken at this point, so setNevsorok() takes effect only if
        // called before the run.
        analyses::setTetelFej(*m_reports[1], sz.sorrend, m_nevsorok, sz.egyedi, szuro);
        break;
    }
    case 2:
        analyses::lekerdezesNyit(m_partnerek, bizomanyPartnerek(sz), kSqlElotag + QStringLiteral("PartnerekZReadOnlyQuery.sql"));
        analyses::setFejSzovegek(*m_reports[2], QStringLiteral("/ a lista a partnerek alfabeikus sorrendjében készült /"), szuro);
        break;
    default:
        analyses::lekerdezesNyit(m_szallitok, bizomanyBizonylatok(sz), kSqlElotag + QStringLiteral("SzallitokZReadOnlyQuery.sql"));
        analyses::setFejSzovegek(*m_reports[0], QStringLiteral("/ a lista a bizonylatok keltének sorrendjében készült /"), szuro);
        break;
    }
    return true;
}

} // namespace lists
