/*
 * Lists which invoice line was made from which delivery-note line. The filter is turned into one
 * parameterised SQL text and, separately, into the filter line of the report heading; the list
 * class lays out its report once, in the constructor, and each run opens the query with a new
 * filter and then sets the heading texts. The report columns name their data by the aliases given
 * in the SELECT, so an alias renamed in the statement must be renamed in the column list too.
 */
#include "analyses/uninvoiced/szamlazott_szallito.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/report/report.h"

namespace analyses {

namespace {

// Returns fixed column names only, which is why the result can be joined into the SQL text instead
// of being bound. Any value other than 0 and 1, such as the filter's default 2, means datum.
QString datumMezo(int fajta)
{
    switch (fajta) {
    case 0:
        return QStringLiteral("kelte");
    case 1:
        return QStringLiteral("telj_datum");
    default:
        return QStringLiteral("datum");
    }
}

} // namespace

QString nemKeszletkezeltUzenet() { return QStringLiteral("A kiválasztott tétel nem készletkezet típusú."); }

// Both ends count: types 1 and 6 are accepted, 0 and 7 are not.
bool keszletkezeltTipus(int tetelTipus) { return tetelTipus >= 1 && tetelTipus <= 6; }

// Starts from the invoice line and reaches the delivery line through szallitos_tetel_kod, so there
// is one row per invoice line. A delivery line of 10 invoiced as 4 and 6 gives two rows, each
// repeating the delivered 10; adding up szall_mennyiseg over the rows would count it twice.
SqlSzoveg szamlazottSzallitoStatement(const SzamlazottSzallitoSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT szall_fej.kod as szall_fej_kod, szall_fej.bizonylatszam as szall_bizonylatszam, "
                         "szall_fej.datum as szall_datum, szall_fej.kelte as szall_kelte, szall_fej.telj_datum as szall_telj_datum,"));
    s.add(QStringLiteral("szall.kod as szall_t_kod, szall.tetel_kod as szall_tetel_kod, szall.mennyiseg as szall_mennyiseg, "
                         "szall_tetel.lang_0000040e as szall_tetel_nev, szall_tetel.sor2 as szall_tetel_sor2, "
                         "szall_tetel.sor3 as szall_tetel_sor3, szall_tetel.sor4 as szall_tetel_sor4, szall_mee.lang_0000040e as szall_mee,"));
    // nem_szamlazott comes from the delivery line's own counter, not from the invoice line in this
    // row: 10 delivered with 4 counted as invoiced leaves 6, whichever invoice the row shows.
    s.add(QStringLiteral("szall.netto_osszeg_huf as szall_netto_osszeg_huf, szall.mennyiseg_szamlazva as szamlazott, "
                         "szall.mennyiseg - szall.mennyiseg_szamlazva as nem_szamlazott, szall_partner.nev as szall_partner,"));
    s.add(QStringLiteral("szaml_fej.kod as szaml_fej_kod, szaml_fej.bizonylatszam as szaml_bizonylatszam, "
                         "szaml_fej.datum as szaml_datum, szaml_fej.kelte as szaml_kelte, szaml_fej.telj_datum as szaml_telj_datum,"));
    s.add(QStringLiteral("szaml.kod as szaml_t_kod, szaml.tetel_kod as szaml_tetel_kod, szaml.mennyiseg as szaml_mennyiseg, "
                         "szaml_tetel.lang_0000040e as szaml_tetel_nev, szaml_tetel.sor2 as szaml_tetel_sor2, "
                         "szaml_tetel.sor3 as szaml_tetel_sor3, szaml_tetel.sor4 as szaml_tetel_sor4, szaml_mee.lang_0000040e as szaml_mee,"));
    s.add(QStringLiteral("szaml.netto_osszeg_huf as szaml_netto_osszeg_huf, szaml_partner.nev as szaml_partner"));
    s.add(QStringLiteral("FROM raktar_mozgas szaml"));
    s.add(QStringLiteral("JOIN raktar_mozgas_fej szaml_fej ON szaml_fej.kod = szaml.fej_kod"));
    s.add(QStringLiteral("JOIN raktar_mozgas szall ON szall.kod = szaml.szallitos_tetel_kod"));
    s.add(QStringLiteral("JOIN raktar_mozgas_fej szall_fej ON szall_fej.kod = szall.fej_kod"));
    s.add(QStringLiteral("JOIN tetel szaml_tetel ON szaml_tetel.kod = szaml.tetel_kod"));
    s.add(QStringLiteral("JOIN tetel szall_tetel ON szall_tetel.kod = szall.tetel_kod"));
    // A line whose unit is not found stays in the list with an empty unit. The items and partners
    // are inner joins, so a line without one of those drops out.
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg szaml_mee ON szaml_mee.kod = szaml.mee_kod"));
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg szall_mee ON szall_mee.kod = szall.mee_kod"));
    s.add(QStringLiteral("JOIN partner szaml_partner ON szaml_partner.kod = szaml_fej.partner_kod"));
    s.add(QStringLiteral("JOIN partner szall_partner ON szall_partner.kod = szall_fej.partner_kod"));
    // Invoice lines that did not come from a delivery note hold 0 here. A NULL is left out as
    // well, since comparing it with 0 is not true in SQL.
    s.add(QStringLiteral("WHERE szaml.szallitos_tetel_kod <> 0"));
    // The item must be the same on both sides, so with an item filter a delivery line that was
    // invoiced under another item does not appear.
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("and szaml.tetel_kod = :tetel and szall.tetel_kod = :tetel"));
        s.bind(QStringLiteral("tetel"), sz.tetelKod);
    }
    // Here one side is enough: goods delivered to one partner and invoiced to another are found
    // under either of them.
    if (sz.partnerKod != 0) {
        s.add(QStringLiteral("and (szaml_fej.partner_kod = :partner or szall_fej.partner_kod = :partner)"));
        s.bind(QStringLiteral("partner"), sz.partnerKod);
    }
    // Number prefixes as typed: '%' and '_' are characters, not wildcards.
    s.add(QStringLiteral("and szaml_fej.bizonylatszam LIKE :szamla_szama and szall_fej.bizonylatszam LIKE :szallito_szama"));
    // The closing '%' is added after the typed text has been escaped, so it is the only wildcard:
    // "A_1" finds numbers beginning with A_1, but not those beginning with AB1.
    s.bind(QStringLiteral("szamla_szama"), platform::db::likePattern(sz.szamlaSzama) + QLatin1Char('%'));
    s.bind(QStringLiteral("szallito_szama"), platform::db::likePattern(sz.szallitoSzama) + QLatin1Char('%'));
    s.add(QStringLiteral("and szaml_fej.bizonylat_fajta = :szamla_fajta and szall_fej.bizonylat_fajta = :szallito_fajta"));
    s.bind(QStringLiteral("szamla_fajta"), kinds::Fajta::Szamla);
    s.bind(QStringLiteral("szallito_fajta"), kinds::Fajta::Szallito);
    // Each document has its own choice of date column and its own range, and a row must meet both.
    // With the default 2 on the delivery side the first condition reads szall_fej.datum >=
    // :datum1, and the end dates belong to the range.
    const QString d1 = QStringLiteral("szall_fej.") + datumMezo(sz.szallitoDatum);
    const QString d2 = QStringLiteral("szaml_fej.") + datumMezo(sz.szamlaDatum);
    s.add(QStringLiteral("and %1 >= :datum1 and %1 <= :datum2 and %2 >= :datum3 and %2 <= :datum4").arg(d1, d2));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("datum3"), sz.datum3);
    s.bind(QStringLiteral("datum4"), sz.datum4);
    // The invoice line's code comes last, so several lines of the same two documents keep a fixed
    // order between runs.
    s.add(QStringLiteral("ORDER BY szall_fej.bizonylatszam, szaml_fej.bizonylatszam, szaml.kod"));
    return s;
}

// Item and partner are named under the same test the statement uses, a code other than 0, so a
// name left in the filter without its code is not shown. qBound keeps the index within the three
// captions.
QString szamlazottSzallitoSzuroSor(const SzamlazottSzallitoSzuro& sz)
{
    static const char* const kFelirat[] = {"Bizonylat kelte: ", "Teljesítés dátuma: ", "Készlet vált. dátuma: "};
    const QString rovid = QStringLiteral("yyyy.MM.dd.");
    QString t = IniFunct::AddFilterLabelText(QString(), QString::fromUtf8(kFelirat[qBound(0, sz.szallitoDatum, 2)])
                                                            + sz.datum1.toString(rovid) + QStringLiteral(" - ")
                                                            + sz.datum2.toString(rovid));
    if (sz.tetelKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Tétel: ") + sz.tetelNev);
    if (sz.partnerKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNev);
    return t;
}

SzamlazottSzallitoLista::SzamlazottSzallitoLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("RkmozgZReadOnlyQuery"))
{
    ListaReportLeiras l;
    l.cim = QStringLiteral("Szállítóból számlázott tételek kapcsolati listája");
    l.fekvo = true;
    l.headerBand = QStringLiteral("HeaderBand");
    l.detailBand = QStringLiteral("QRBand_Detail");
    l.summaryBand = QStringLiteral("QRBand_Summary");
    // The first argument is not a running position: 6 and 9 are skipped, and setNev2Felirat finds
    // the caption of column 3 as QRLabel3. Renumbering the columns would make it change another
    // caption.
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Szállító száma"), QStringLiteral("szall_bizonylatszam")),
                  szovegOszlop(2, QStringLiteral("Név"), QStringLiteral("szall_tetel_nev")),
                  szovegOszlop(3, QStringLiteral("Név 2."), QStringLiteral("szall_tetel_sor2")),
                  szamOszlop(4, QStringLiteral("Szállítózott mennyiség"), QStringLiteral("szall_mennyiseg"), false),
                  szovegOszlop(5, QStringLiteral("Mee"), QStringLiteral("szall_mee")),
                  szovegOszlop(7, QStringLiteral("Számla száma"), QStringLiteral("szaml_bizonylatszam")),
                  szamOszlop(8, QStringLiteral("Számlázott mennyiség"), QStringLiteral("szaml_mennyiseg"), false),
                  szovegOszlop(10, QStringLiteral("Szállító kelte"), QStringLiteral("szall_kelte")),
                  szovegOszlop(11, QStringLiteral("Szállító telj.dátum"), QStringLiteral("szall_telj_datum")),
                  szovegOszlop(12, QStringLiteral("Partner"), QStringLiteral("szall_partner")),
                  szovegOszlop(13, QStringLiteral("Számla kelte"), QStringLiteral("szaml_kelte")),
                  szovegOszlop(14, QStringLiteral("Számla telj.dátum"), QStringLiteral("szaml_telj_datum"))};
    l.osszegCimke.clear();
    m_report = listaReport(l);
    m_report->setName(QStringLiteral("QuickRep"));
}

SzamlazottSzallitoLista::~SzamlazottSzallitoLista() = default;

// An empty caption leaves the "Név 2." set in the constructor.
void SzamlazottSzallitoLista::setNev2Felirat(const QString& cim)
{
    if (!cim.isEmpty()) m_report->relabel(QStringLiteral("QRLabel3"), cim);
}

void SzamlazottSzallitoLista::run(const SzamlazottSzallitoSzuro& sz)
{
    lekerdezesNyit(m_query, szamlazottSzallitoStatement(sz), QStringLiteral("szlaszall_listaForm_RkmozgZReadOnlyQuery.sql"));
    setFejSzovegek(*m_report, QStringLiteral("/ a lista a szállító bizonylat sorszámának sorrendjében készült /"),
                   szamlazottSzallitoSzuroSor(sz));
}

} // namespace analyses
