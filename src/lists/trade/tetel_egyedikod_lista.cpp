/*
 * Lists items together with the codes their partners know them by, at one price kind, for printing
 * or export. A filter struct drives the work: one function turns it into a parameterised
 * statement, another into the readable filter line of the report head. The report is built once,
 * in the constructor, and its captions are changed later through the column numbers. Printing and
 * exporting build the same statement, so they share selection and order, but the export reads
 * through a query of its own. Several filter fields are indexes into label lists, so labels and
 * SQL conditions must keep the same order.
 */
#include "lists/trade/tetel_egyedikod_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_text.h"
#include "items/rules/tetel_lista.h"
#include "lists/trade/arjegyzek_lista.h"
#include "lists/trade/bizomany_lista.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"

namespace lists {

using analyses::SqlSzoveg;
using analyses::szamOszlop;
using analyses::szovegOszlop;

namespace {

// Goes to lekerdezesNyit next to the statement text, which is built in code by egyedikodStatement;
// the export does not use this name.
const QString kSqlFajl = QStringLiteral("tetel_lista_egyedikodForm_TetelZQuery.sql");

} // namespace

// The position in this list is the value of `statusz`, and kStatusz in egyedikodStatement is
// indexed by the same number, so a label cannot be moved or inserted without its condition. The
// static list is built on the first call and the reference stays valid afterwards.
const QStringList& egyedikodStatuszok()
{
    static const QStringList l = {QStringLiteral("Inaktív"), QStringLiteral("Aktív"),      QStringLiteral("Normál"),
                                  QStringLiteral("Elfekvő"), QStringLiteral("Rendelésre"), QStringLiteral("Mind")};
    return l;
}

// Index 1 selects partner types 2 and 3, index 2 selects types 1 and 3, so a partner of type 3
// appears under both; index 0 adds no condition.
const QStringList& egyedikodPartnerFajtak()
{
    static const QStringList l = {QStringLiteral("Mindegyik"), QStringLiteral("Beszállító"), QStringLiteral("Vevő")};
    return l;
}

// Overwrites the four name texts and the item type, but touches a category slot only where the
// item window has a real choice. Skipped slots keep what `sz` already held, and fajtaSzuro is
// switched on here but not off, so a caller wanting a fresh filter passes a fresh struct.
void atvesz(EgyedikodSzuro& sz, const items::TetelSzuro& t, int uresFajtaKod)
{
    sz.nev = t.nev;
    sz.sor2 = t.sor2;
    sz.sor3 = t.sor3;
    sz.sor4 = t.sor4;
    // Shifts the type by one to make room for 0 as "no type filter": type 3 becomes 4, and
    // egyedikodStatement subtracts the one again before binding. A value outside 0 to 9 also ends
    // as 0.
    sz.teteltipus = t.tetelTipus >= 0 && t.tetelTipus <= 9 ? t.tetelTipus + 1 : 0;
    for (int i = 0; i < 6; ++i) {
        const int kod = t.FajtaSzuroKod[size_t(i)];
        const QString& nev = t.fajtaNev[size_t(i)];
        // A slot counts as unset when its code is zero or the empty category's, or when its name
        // is missing or the placeholder. Without this test the placeholder would become a
        // condition and hide the items that have a real category there.
        if (kod == 0 || kod == uresFajtaKod || nev.isEmpty() || nev == analyses::uresFajtaNev()) continue;
        sz.fajtaKod[size_t(i)] = kod;
        sz.fajtaNev[size_t(i)] = nev;
        sz.fajtaSzuro = true;
    }
}

// Builds the statement and its parameters side by side, so each condition that is added with a
// placeholder gets its value in the same step. The joins multiply rows: an item with three partner
// codes and one price of the chosen kind gives three rows.
SqlSzoveg egyedikodStatement(const EgyedikodSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT tetel.*, mennyisegi_egyseg.lang_0000040e as mennyisegi_egyseg_nev,"));
    s.add(QStringLiteral("jellemzo.nev as jellemzo_beszallito_neve,"));
    s.add(QStringLiteral("f1.lang_0000040e as fajta1_nev, f2.lang_0000040e as fajta2_nev, f3.lang_0000040e as fajta3_nev,"));
    s.add(QStringLiteral("f4.lang_0000040e as fajta4_nev, f5.lang_0000040e as fajta5_nev, f6.lang_0000040e as fajta6_nev,"));
    s.add(QStringLiteral("tetel_egysegar.egysegar, tetel_egysegar.egysegar_brutto,"));
    // The partner's code is stored in the remark column of tetel_partner. The alias keeps it apart
    // from the item's own `megjegyzes`, which comes with tetel.* and has its own column in the
    // report.
    s.add(QStringLiteral("tetel_partner.megjegyzes as egyedikod, partner.nev as egyedikod_partner"));
    s.add(QStringLiteral("FROM tetel"));
    // Inner joins: an item shows only with its unit, six categories, a
    // price of the kind and a partner code.
    s.add(QStringLiteral("JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg"));
    s.add(QStringLiteral("JOIN tetel_fajtak f1 ON f1.kod = tetel.fajta1 JOIN tetel_fajtak f2 ON f2.kod = tetel.fajta2"));
    s.add(QStringLiteral("JOIN tetel_fajtak f3 ON f3.kod = tetel.fajta3 JOIN tetel_fajtak f4 ON f4.kod = tetel.fajta4"));
    s.add(QStringLiteral("JOIN tetel_fajtak f5 ON f5.kod = tetel.fajta5 JOIN tetel_fajtak f6 ON f6.kod = tetel.fajta6"));
    s.add(QStringLiteral("JOIN tetel_egysegar ON tetel_egysegar.tetel_kod = tetel.kod"));
    s.add(QStringLiteral("JOIN tetel_partner ON tetel_partner.tetel_kod = tetel.kod"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = tetel_partner.partner_kod"));
    // The typical supplier is optional, hence the left join: an item without one stays in the list
    // with an empty name. It needs its own alias because `partner` is already joined as the owner
    // of the code.
    s.add(QStringLiteral("LEFT JOIN partner jellemzo ON jellemzo.kod = tetel.jellemzo_beszallito"));
    // The price kind is the one condition that is always present, which lets the optional ones
    // below start with AND.
    s.add(QStringLiteral("WHERE tetel_egysegar.egysegar_kod = :egysegar"));
    s.bind(QStringLiteral("egysegar"), sz.egysegarKod);
    // Column and parameter names come from this fixed table and only the typed text is bound as a
    // value. The pointers refer to the caller's filter, so no text is copied.
    const struct {
        const QString* szoveg;
        const char* oszlop;
        const char* nev;
    } mintak[] = {{&sz.nev, "tetel.lang_0000040e", "nev"},
                  {&sz.sor2, "tetel.sor2", "sor2"},
                  {&sz.sor3, "tetel.sor3", "sor3"},
                  {&sz.sor4, "tetel.sor4", "sor4"},
                  {&sz.tetelAzonosito, "tetel.tetel_azonosito_kod", "tetel_azonosito"},
                  {&sz.besorolas, "tetel.besorolas", "besorolas"},
                  {&sz.fokonyviszam, "tetel.kapcsolt_fokonyviszam", "fokonyviszam"}};
    for (const auto& m : mintak) {
        if (m.szoveg->isEmpty()) continue;
        s.add(QStringLiteral("AND (upper(") + QLatin1String(m.oszlop) + QStringLiteral(") like upper(:") + QLatin1String(m.nev)
              + QStringLiteral("))"));
        // The closing "%" makes the match a prefix: with `nev` typed, the condition reads
        // upper(tetel.lang_0000040e) like upper(:nev), and the parameter is the converted text
        // followed by "%".
        s.bind(QLatin1String(m.nev), felhasznaloiMinta(*m.szoveg) + QLatin1Char('%'));
    }
    // Indexed by `statusz`: 1 takes in the three used states together, while 2, 3 and 4 pick the
    // states 1, 2 and 3 singly. An index out of range is clamped to the nearest end, so 7 behaves
    // as 5 and gives everything from 0 up.
    static const char* const kStatusz[] = {"AND tetel.hasznalatban = 0", "AND tetel.hasznalatban in (1, 2, 3)",
                                           "AND tetel.hasznalatban = 1", "AND tetel.hasznalatban = 2",
                                           "AND tetel.hasznalatban = 3", "AND tetel.hasznalatban >= 0"};
    s.add(QString::fromLatin1(kStatusz[qBound(0, sz.statusz, 5)]));
    // Limits the code rows, not just the items: codes that other partners have for the same item
    // drop out too.
    if (sz.partnerKod != 0) {
        s.add(QStringLiteral("AND tetel_partner.partner_kod = :partner"));
        s.bind(QStringLiteral("partner"), sz.partnerKod);
    }
    if (sz.partnerFajta == 1) s.add(QStringLiteral("AND partner.partner_tipus in (2, 3)"));
    if (sz.partnerFajta == 2) s.add(QStringLiteral("AND partner.partner_tipus in (1, 3)"));
    // Three-way choice, as for `akcios` below: 1 asks for the flag set, 2 for it cleared, and 0
    // leaves the column out of the conditions.
    if (sz.engkot == 1) s.add(QStringLiteral("AND tetel.engedely_koteles = 1"));
    if (sz.engkot == 2) s.add(QStringLiteral("AND tetel.engedely_koteles = 0"));
    if (sz.teteltipus > 0) {
        s.add(QStringLiteral("AND tetel.tetel_tipus = :tipus"));
        s.bind(QStringLiteral("tipus"), sz.teteltipus - 1);
    }
    if (sz.akcios == 1) s.add(QStringLiteral("AND tetel.akcios = 1"));
    if (sz.akcios == 2) s.add(QStringLiteral("AND tetel.akcios = 0"));
    // The %1 in the pattern is the category's number, used in both the column and the parameter
    // name, so each category gets a parameter of its own.
    if (sz.fajtaSzuro) analyses::fajtaFeltetelek(s, sz.fajtaKod, sz.fajtaNev, QStringLiteral("AND tetel.fajta%1 = :fajta%1"));
    // Each order ends with the item's and the code row's keys, so rows with equal names come out
    // the same way each time. In the first four an item's codes stay together; the last sorts by
    // the code itself, which can scatter them.
    static const char* const kSorrend[] = {"ORDER BY tetel.lang_0000040e, tetel.kod, tetel_partner.kod",
                                           "ORDER BY tetel.sor2, tetel.lang_0000040e, tetel.kod, tetel_partner.kod",
                                           "ORDER BY tetel.sor3, tetel.lang_0000040e, tetel.kod, tetel_partner.kod",
                                           "ORDER BY tetel.sor4, tetel.lang_0000040e, tetel.kod, tetel_partner.kod",
                                           "ORDER BY tetel_partner.megjegyzes, tetel.sor2, tetel.kod, tetel_partner.kod"};
    s.add(QString::fromLatin1(kSorrend[qBound(0, sz.sorrend, 4)]));
    return s;
}

// Collects the filter line piece by piece, each call replacing the text with the extended one.
// Name texts, partner and categories appear only when set, while status, partner kind, type and
// the two flags are always printed, even when they narrow nothing.
QString egyedikodSzuroSor(const EgyedikodSzuro& sz)
{
    QString t;
    const auto add = [&t](const QString& s) { t = IniFunct::AddFilterLabelText(t, s); };
    if (!sz.nev.isEmpty()) add(QStringLiteral("Név: ") + sz.nev);
    const QString* sorok[] = {&sz.sor2, &sz.sor3, &sz.sor4};
    for (int i = 0; i < 3; ++i)
        if (!sorok[i]->isEmpty()) add(sz.nevsorok.value(i, QStringLiteral("Sor%1").arg(i + 2)) + QStringLiteral(": ") + *sorok[i]);
    if (!sz.tetelAzonosito.isEmpty()) add(QStringLiteral("Tétel besorolás: ") + sz.tetelAzonosito);
    if (!sz.besorolas.isEmpty()) add(QStringLiteral("Besorolás: ") + sz.besorolas);
    if (!sz.fokonyviszam.isEmpty()) add(QStringLiteral("Főkönyviszám: ") + sz.fokonyviszam);
    add(QStringLiteral("Státusz: ") + egyedikodStatuszok().value(sz.statusz));
    if (sz.partnerKod != 0) add(QStringLiteral("Beszállító - egyedikódhoz: ") + sz.partnerNev);
    add(QStringLiteral("Egyedi kód partner fajta: ") + egyedikodPartnerFajtak().value(sz.partnerFajta));
    add(QStringLiteral("Tétel típus: ") + arjegyzekTipusFeliratok().value(sz.teteltipus));
    add(QStringLiteral("Akciós tétel: ") + analyses::akciosFeliratok().value(sz.akcios));
    add(QStringLiteral("Engedély köteles: ") + analyses::engedelyFeliratok().value(sz.engkot));
    if (sz.fajtaSzuro) {
        QStringList f;
        for (const QString& n : sz.fajtaNev) f << n;
        add(QStringLiteral("Fajta: ") + f.join(QStringLiteral(", ")));
    }
    return t;
}

// Sets up the report's columns once; run() later changes only the data and the head texts. The
// connection is kept as a plain pointer for exportSorok, so it must outlive the list.
EgyedikodLista::EgyedikodLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelZQuery"))
    , m_conn(conn)
{
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Tétel lista - egyedikód lekérdezésre");
    l.fekvo = true;
    auto szam = [](int tag, const QString& cim, const QString& mezo, const QString& maszk) {
        analyses::ListaOszlop o = szamOszlop(tag, cim, mezo, false);
        o.maszk = maszk;
        return o;
    };
    // The first argument is the column's number, by which setFeliratok finds its title, so
    // renumbering here means changing the tables there. The field names must match columns or
    // aliases that egyedikodStatement selects.
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  szovegOszlop(3, QStringLiteral("Vonalkód"), QStringLiteral("vonalkod")),
                  szovegOszlop(4, QStringLiteral("Mee."), QStringLiteral("mennyisegi_egyseg_nev")),
                  szovegOszlop(5, QStringLiteral("Tétel besorolás"), QStringLiteral("tetel_azonosito_kod")),
                  szovegOszlop(6, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  szovegOszlop(7, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  szovegOszlop(8, QStringLiteral("Besorolás"), QStringLiteral("besorolas")),
                  szovegOszlop(9, QStringLiteral("Főkönyvi-szám"), QStringLiteral("kapcsolt_fokonyviszam")),
                  szovegOszlop(10, QStringLiteral("Nyitás"), QStringLiteral("nyitas")),
                  szam(11, QStringLiteral("Pontérték"), QStringLiteral("pontertek"), QString()),
                  szam(12, QStringLiteral("Tizedesjegy"), QStringLiteral("tizedesjegy"), QString()),
                  szovegOszlop(13, QStringLiteral("Fajta1"), QStringLiteral("fajta1_nev")),
                  szovegOszlop(14, QStringLiteral("Fajta2"), QStringLiteral("fajta2_nev")),
                  szovegOszlop(15, QStringLiteral("Fajta3"), QStringLiteral("fajta3_nev")),
                  szam(16, QStringLiteral("Garancia"), QStringLiteral("garancia"), QString()),
                  szovegOszlop(17, QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")),
                  szam(18, QStringLiteral("Nettó egységár"), QStringLiteral("egysegar"), QStringLiteral("###,###,###,##0.00")),
                  szam(19, QStringLiteral("Bruttó egységár"), QStringLiteral("egysegar_brutto"), QStringLiteral("###,###,###,##0")),
                  szovegOszlop(20, QStringLiteral("Szöv.kód"), QStringLiteral("szoveges_kod")),
                  szovegOszlop(21, QStringLiteral("Kód"), QStringLiteral("kod")),
                  szovegOszlop(22, QStringLiteral("Egyedikód"), QStringLiteral("egyedikod")),
                  szam(23, QStringLiteral("Utolsó besz.ár"), QStringLiteral("utolsobeszerzesiar"), QStringLiteral("###,###,##0.00")),
                  szovegOszlop(24, QStringLiteral("Utolsó besz. ár datuma"), QStringLiteral("utolsobeszerzesiardatuma")),
                  szovegOszlop(25, QStringLiteral("Fajta4"), QStringLiteral("fajta4_nev")),
                  szovegOszlop(26, QStringLiteral("Fajta5"), QStringLiteral("fajta5_nev")),
                  szovegOszlop(27, QStringLiteral("Fajta6"), QStringLiteral("fajta6_nev")),
                  szovegOszlop(28, QStringLiteral("Jellemző beszállító"), QStringLiteral("jellemzo_beszallito_neve")),
                  szovegOszlop(29, QStringLiteral("Egyedikód partner"), QStringLiteral("egyedikod_partner"))};
    m_report = analyses::listaReport(l);
    // Switches the summary band off, so no totals row follows the items. The band belongs to the
    // finished report, so this has to come after listaReport.
    m_report->band(l.summaryBand)->enabled = false;
}

EgyedikodLista::~EgyedikodLista() = default;

// Retitles the category and name line columns. A list that is too short is no error: a missing
// title falls back to "Fajta" or "Sor" with its number.
void EgyedikodLista::setFeliratok(const QStringList& fajtak, const QStringList& sor234)
{
    // The category columns are not numbered in one run: the fourth category, index 3, is column
    // 25, so its title is QRLabel25.
    static const int kFajtaTag[] = {13, 14, 15, 25, 26, 27};
    for (int i = 0; i < 6; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kFajtaTag[i]), fajtak.value(i, QStringLiteral("Fajta%1").arg(i + 1)));
    static const int kSorTag[] = {2, 6, 7};
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kSorTag[i]), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

// Opens the query first and writes the head texts afterwards, both from the same filter, so the
// printed description matches the rows.
void EgyedikodLista::run(const EgyedikodSzuro& sz)
{
    analyses::lekerdezesNyit(m_query, egyedikodStatement(sz), kSqlFajl);
    const QStringList sorrendek = QStringList{QStringLiteral("Név")} + sz.nevsorok.mid(0, 3) + QStringList{QStringLiteral("Egyedikód")};
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ A lista ") + sorrendek.value(sz.sorrend) + QStringLiteral(" sorrendben készült /"),
                             egyedikodSzuroSor(sz));
}

// Builds the statement anew from the filter, so it does not depend on an earlier run(). `sink`
// should use the data set during the call and not keep the reference.
void EgyedikodLista::exportSorok(const EgyedikodSzuro& sz, const std::function<void(platform::db::Dataset&)>& sink)
{
    // The rows themselves, read in a read-only transaction: nothing the
    // export window does reaches the database through them.
    TZReadOnlyQuery rows(m_conn);
    rows.setObjectName(QStringLiteral("TetelZQuery"));
    const SqlSzoveg s = egyedikodStatement(sz);
    rows.sql().setLines(s.lines);
    // This query is not opened through lekerdezesNyit, so the parameters are handed over one by
    // one before it is read.
    for (auto it = s.params.begin(); it != s.params.end(); ++it) rows.setParam(it.key(), it.value());
    sink(*platform::db::readOnlyCopy(*m_conn, rows));
}

} // namespace lists
