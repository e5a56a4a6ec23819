/*
 * Turns one profit request into an SQL statement, calculated row fields and a printable report,
 * per item or per partner. HaszonLista::run keeps the request, opens the query of the chosen kind
 * and then adjusts that kind's report, which the constructor laid out once. The kept request is
 * shared state: the row calculation and the total per cent read it again after the statement has
 * been built. SELECT aliases, calculated field names and report column numbers meet only by text
 * and number, so a change to one must be carried through to the others.
 */
#include "analyses/sales/haszon_lista.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;

// Positions follow the values of HaszonFajta, so a new kind needs its caption at the index of its
// enum value.
const QStringList& haszonFajtaFeliratok()
{
    static const QStringList l = {QStringLiteral("Tételenkénti haszonelemzés, eredmény sorrendben"),
                                  QStringLiteral("Partnerenkénti haszonelemzés, eredmény sorrendben"),
                                  QStringLiteral("Időszaki elemzés")};
    return l;
}

// haszonSzuroSor indexes this list with int(k.mod): 0 is the average price, 1 is FIFO. Reordering
// it would print the wrong valuation above the figures.
const QStringList& ertekelesmodFeliratok()
{
    static const QStringList l = {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO")};
    return l;
}

// Same order as SzazalekMod: index 0 divides the profit by revenue, index 1 by cost.
const QStringList& szazalekModFeliratok()
{
    static const QStringList l = {QStringLiteral("Nettó árbevétel profit tartalma"),
                                  QStringLiteral("Beszerzési értékre rakott haszon")};
    return l;
}

QString tervezesAlattUzenet() { return QStringLiteral("Ez a lista még tervezés alatt áll!"); }

namespace {

// Quantity, revenue and both costs all use this one expression, so they speak of the same units:
// 10 moved with 4 invoiced counts as 6. The outer parentheses matter because it is also placed
// straight after a multiplication sign.
const QString kNyitott = QStringLiteral("(raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)");

} // namespace

// Adds the clauses in SQL order, with the panel's conditions appended to the WHERE before GROUP
// BY. The EXISTS test looks at the whole document, not at the single line, so a free line beside a
// priced one stays in and its cost counts against the profit.
SqlSzoveg haszonStatement(const HaszonKeres& k)
{
    // Every kind but Partner takes the item branch, Idoszaki too; run turns that one away before
    // it gets here.
    const bool tetel = k.fajta != HaszonFajta::Partner;
    SqlSzoveg s;
    if (tetel) {
        s.add(QStringLiteral("SELECT tetel.kod,"));
        s.add(QStringLiteral("(SELECT nev FROM partner WHERE partner.kod = tetel.jellemzo_beszallito) as  "
                             "jellemzo_beszallito_nev_pre,"));
        // arg(i) replaces every %1 in the text, so i = 2 reads tetel.fajta2 through tf2 and
        // returns it as fajta_nev2, the name haszonLeiras looks for in its extra columns.
        for (int i = 1; i <= 6; ++i)
            s.add(QStringLiteral("(SELECT lang_0000040e FROM tetel_fajtak tf%1 WHERE tf%1.kod = tetel.fajta%1) as fajta_nev%1,")
                      .arg(i));
        s.add(QStringLiteral("MAX(tetel.lang_0000040e) as lang_0000040e, MAX(tetel.sor2) as sor2,"));
        s.add(QStringLiteral("MAX(tetel.sor3) as sor3, MAX(tetel.sor4) as sor4, SUM(%1) as mennyiseg,").arg(kNyitott));
    } else {
        s.add(QStringLiteral("SELECT partner.kod,"));
        s.add(QStringLiteral("partner.nev, MAX(partner.telepules) as telepules,"));
        s.add(QStringLiteral("MAX(partner.cim) as cim, MAX(partner.iszam) as iszam, SUM(%1) as mennyiseg,").arg(kNyitott));
    }
    // No comma ends this line, because the cost columns are optional and the first of them brings
    // its own.
    s.add(QStringLiteral("SUM(raktar_mozgas.netto_egysegar_huf * %1 ) as netto_arbevetel_huf").arg(kNyitott));
    // Costs only for a user who may see purchase prices.
    if (k.beszerzesiArLathato) {
        // Both valuations are fetched whichever is asked for; calc passes the two sums on and
        // haszonSzamitas picks one by mode.
        s.add(QStringLiteral(", SUM(raktar_mozgas.forras_raktar_atlagar * %1) as osszeg_atlagar,").arg(kNyitott));
        s.add(QStringLiteral("SUM(raktar_mozgas.forras_raktar_fifo_ar * %1) as osszeg_fifo").arg(kNyitott));
    }
    if (tetel) {
        // The partner table is not joined here. The supplier's name comes from the subquery above,
        // so an item with no matching supplier stays in the list with a null name.
        s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, tetel"));
        s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
        s.add(QStringLiteral("and raktar_mozgas.tetel_kod = tetel.kod"));
    } else {
        s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, partner, tetel"));
        s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
        s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = partner.kod"));
        s.add(QStringLiteral("and raktar_mozgas.tetel_kod = tetel.kod"));
    }
    // Documents with at least one line of positive net forint unit price.
    s.add(QStringLiteral("and EXISTS (SELECT 1 FROM raktar_mozgas rm WHERE rm.fej_kod = raktar_mozgas_fej.kod "
                         "AND rm.netto_egysegar_huf > 0)"));
    FeltetelOpciok o;
    o.valtozat = PanelValtozat::Haszon;
    // Set for the item kind only, the one whose FROM has no partner table.
    o.profitAgent = tetel;
    addSzuroFeltetelek(k.szuro, o, s);
    // The codes in the grouping keep two items or two partners of the same name on separate rows.
    s.add(tetel ? QStringLiteral("GROUP BY tetel.kod, tetel.lang_0000040e") : QStringLiteral("GROUP BY partner.kod, partner.nev"));
    s.add(QStringLiteral("ORDER BY netto_arbevetel_huf DESC"));
    return s;
}

// Chains the filter parts onto the date range; each step takes the text so far and returns the
// longer one, so the order of calls is the printed order.
QString haszonSzuroSor(const HaszonKeres& k)
{
    using R = SzuroResz;
    const ErtekesitesSzuro& sz = k.szuro;
    QString l = QStringLiteral("Dátum: ") + platform::formatDate(QString(), sz.datum1) + QStringLiteral(" - ")
                + platform::formatDate(QString(), sz.datum2);
    l = addSzuroReszek(l, sz,
                       {R::Fajta, R::Tetel, R::Partner, R::Raktar, R::Mozgasnem, R::Nev, R::Sor2, R::Sor3, R::Sor4,
                        R::TetelBesorolas, R::Besorolas, R::Fokonyviszam},
                       true);
    const QString mod = QStringLiteral("Értékelés módja ") + ertekelesmodFeliratok().value(int(k.mod));
    // Only the place of the valuation and the order of the supplier part differ between the kinds;
    // the parts themselves are the same.
    if (k.fajta == HaszonFajta::Partner) {
        l = addSzuroReszek(l, sz, {R::Uzletkoto, R::Felhasznalo, R::JellBeszallito}, true);
        l = IniFunct::AddFilterLabelText(l, mod);
    } else {
        l = IniFunct::AddFilterLabelText(l, mod);
        l = addSzuroReszek(l, sz, {R::JellBeszallito, R::Uzletkoto, R::Felhasznalo}, true);
    }
    return addSzuroReszek(l, sz, {R::Statusz, R::Bizonylatok}, true);
}

// Works on row sums, not unit prices. With quantity 4, net 1000, average cost 750 and FIFO cost
// 800, the FIFO mode gives profit 200 and 50 per unit; that is 20 per cent of revenue or 25 per
// cent on cost.
Haszon haszonSzamitas(const Decimal& mennyiseg, const Decimal& netto, const Decimal& atlagar, const Decimal& fifo,
                      Ertekelesmod mod, SzazalekMod szazalek)
{
    Haszon h;
    h.nyilvantartasi = mod == Ertekelesmod::Atlagar ? atlagar : fifo;
    h.haszon = netto - h.nyilvantartasi;
    // Opposite movements can sum to quantity 0; the profit per unit is then 0 instead of a
    // division by zero.
    h.egysegre = mennyiseg.isZero() ? Decimal() : h.haszon / mennyiseg;
    // Gives back the registered value chosen above, so both per cent modes test the same cost for
    // zero.
    const Decimal koltseg = netto - h.haszon;
    if (szazalek == SzazalekMod::ArbevetelTartalom)
        h.szazalek = (!koltseg.isZero() && !netto.isZero()) ? h.haszon / netto * Decimal(100) : Decimal();
    else
        h.szazalek = !koltseg.isZero() ? h.haszon / koltseg * Decimal(100) : Decimal();
    return h;
}

// Divides the sums and does not average the row values: rows with 200 profit on 1000 and 300 on
// 500 are 20 and 60 per cent, yet the total is 500 / 1500, about 33.3.
Decimal haszonSzazalekOsszesen(const Decimal& haszon, const Decimal& netto, SzazalekMod m)
{
    const Decimal oszto = m == SzazalekMod::ArbevetelTartalom ? netto : netto - haszon;
    return oszto.isZero() ? Decimal() : haszon / oszto * Decimal(100);
}

namespace {

// Column numbers work as keys elsewhere: the total expression uses 6, 8 and 10, and run switches 7
// to 10 and relabels by number. Renumbering a column means changing those places too.
ListaReportLeiras haszonLeiras(bool tetel)
{
    ListaReportLeiras l;
    l.cim = QStringLiteral("Haszon elemző lista");
    // Set for the item kind, which has 18 columns against 10 for partners.
    l.fekvo = tetel;
    if (!tetel) {
        l.headerBand = QStringLiteral("HeaderBand1");
        l.detailBand = QStringLiteral("QRBand_Detail1");
        l.summaryBand = QStringLiteral("QRBand_Summary1");
    }
    l.oszlopok = {
        szovegOszlop(1, QStringLiteral("Név"), tetel ? QStringLiteral("lang_0000040e") : QStringLiteral("nev")),
        szovegOszlop(2, tetel ? QStringLiteral("Sor 2.") : QStringLiteral("Irányítószám"),
                     tetel ? QStringLiteral("sor2") : QStringLiteral("iszam")),
        szovegOszlop(3, tetel ? QStringLiteral("Sor 3.") : QStringLiteral("Település"),
                     tetel ? QStringLiteral("sor3") : QStringLiteral("telepules")),
        szovegOszlop(4, tetel ? QStringLiteral("Sor 4.") : QStringLiteral("Cím"),
                     tetel ? QStringLiteral("sor4") : QStringLiteral("cim")),
        szamOszlop(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false),
        szamOszlop(6, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel_huf")),
        szamOszlop(7, QStringLiteral("Nyilvánt. érték"), QStringLiteral("osszeg_nyilvantartasi")),
        szamOszlop(8, QStringLiteral("Haszon összege"), QStringLiteral("haszon")),
        szamOszlop(9, QStringLiteral("Haszon egységre"), QStringLiteral("haszon_egyegysegre"), false),
        szamOszlop(10, QStringLiteral("Haszon %"), QStringLiteral("haszon_szazalek"), false),
    };
    if (tetel) {
        l.oszlopok.push_back(szovegOszlop(11, QStringLiteral("Kód"), QStringLiteral("kod")));
        l.oszlopok.push_back(szovegOszlop(12, QStringLiteral("Jell. beszállító"), QStringLiteral("jellemzo_beszallito_nev_pre")));
        // Columns 13 to 18 carry fajta_nev1 to fajta_nev6; run relabels the same numbers.
        for (int i = 1; i <= 6; ++i)
            l.oszlopok.push_back(
                szovegOszlop(12 + i, QStringLiteral("F%1").arg(i), QStringLiteral("fajta_nev%1").arg(i)));
    }
    return l;
}

} // namespace

// Prepares both kinds up front, so run only opens a query and adjusts a finished report. The
// handlers set here capture this, so the object must stay at its address while its queries and
// reports are in use.
HaszonLista::HaszonLista(platform::db::Connection* conn)
    : m_tetelek(conn)
    , m_partnerek(conn)
{
    m_tetelek.setObjectName(QStringLiteral("TetelekZReadOnlyQuery"));
    m_partnerek.setObjectName(QStringLiteral("PartnerekZReadOnlyQuery"));
    for (TZReadOnlyQuery* q : {&m_tetelek, &m_partnerek}) {
        using platform::db::FieldType;
        // These names are not in the SELECT; calc fills them row by row and the report columns 7
        // to 10 read them like ordinary fields.
        for (const char* f : {"osszeg_nyilvantartasi", "haszon", "haszon_egyegysegre", "haszon_szazalek"})
            q->addCalculatedField(QLatin1String(f), FieldType::Decimal);
        q->events().onCalcFields = [this](platform::db::Dataset& d) { calc(d); };
    }
    for (bool tetel : {true, false}) {
        const ListaReportLeiras l = haszonLeiras(tetel);
        std::unique_ptr<platform::report::Report> r = listaReport(l);
        if (!tetel) r->setName(QStringLiteral("QuickRep1"));
        // The total per cent from the column sums.
        addOsszegKifejezes(*r, l, 10, [this](platform::report::Band& b) {
            // Needs the sum controls of columns 8 and 6 in the same band. If one is absent, or run
            // has switched the profit column off, the text stays empty and no per cent is shown.
            platform::report::Control* h = b.control(osszegNev(b, 8));
            platform::report::Control* n = b.control(osszegNev(b, 6));
            if (!h || !n || !h->enabled) return QString();
            return platform::formatNumber(osszegMaszk(), haszonSzazalekOsszesen(h->sum, n->sum, m_keres.szazalek));
        });
        (tetel ? m_tetelReport : m_partnerReport) = std::move(r);
    }
}

HaszonLista::~HaszonLista() = default;

platform::report::Report& HaszonLista::report(HaszonFajta f)
{
    return f == HaszonFajta::Partner ? *m_partnerReport : *m_tetelReport;
}

QString HaszonLista::sqlFajlNev(HaszonFajta f)
{
    return f == HaszonFajta::Partner ? QStringLiteral("haszon_listaForm_PartnerekZReadOnlyQuery.sql")
                                     : QStringLiteral("haszon_listaForm_TetelekZReadOnlyQuery.sql");
}

// Fills the four calculated fields of the current row using the request kept by run.
void HaszonLista::calc(platform::db::Dataset& d)
{
    // Without the right to purchase prices the statement has no osszeg_atlagar or osszeg_fifo, so
    // the fields must not be looked up.
    if (!m_keres.beszerzesiArLathato) return;
    const Haszon h = haszonSzamitas(d.fieldByName(QStringLiteral("mennyiseg")).asDecimal(),
                                    d.fieldByName(QStringLiteral("netto_arbevetel_huf")).asDecimal(),
                                    d.fieldByName(QStringLiteral("osszeg_atlagar")).asDecimal(),
                                    d.fieldByName(QStringLiteral("osszeg_fifo")).asDecimal(), m_keres.mod, m_keres.szazalek);
    d.fieldByName(QStringLiteral("osszeg_nyilvantartasi")).setAsDecimal(h.nyilvantartasi);
    d.fieldByName(QStringLiteral("haszon")).setAsDecimal(h.haszon);
    d.fieldByName(QStringLiteral("haszon_egyegysegre")).setAsDecimal(h.egysegre);
    d.fieldByName(QStringLiteral("haszon_szazalek")).setAsDecimal(h.szazalek);
}

bool HaszonLista::run(const HaszonKeres& k, const std::array<QString, 6>& fajtaCimek)
{
    using namespace platform::report;
    // Refusing comes before any change, so a false result leaves the previous request, query and
    // report as they were.
    if (k.fajta == HaszonFajta::Idoszaki || !k.szuro.vanJeloltRaktar()) return false;
    // Must precede the opening of the query: calc reads m_keres for the price right and the modes,
    // and an older request would give wrong figures.
    m_keres = k;
    lekerdezesNyit(query(k.fajta), haszonStatement(k), sqlFajlNev(k.fajta));
    Report& r = report(k.fajta);
    const bool tetel = k.fajta == HaszonFajta::Tetel;
    setFejSzovegek(r,
                   tetel ? QStringLiteral("/ a lista a tételenkénti összesítéssel készült, az elért haszon sorrendjében "
                                          "kerül megjelenítésre. /")
                         : QStringLiteral("/ a lista a partnerenkénti összesítéssel készült, az elért haszon sorrendjében "
                                          "kerül megjelenítésre. /"),
                   haszonSzuroSor(k));
    if (tetel) {
        r.relabel(QStringLiteral("QRLabel2"), k.szuro.sor2Cim);
        r.relabel(QStringLiteral("QRLabel3"), k.szuro.sor3Cim);
        r.relabel(QStringLiteral("QRLabel4"), k.szuro.sor4Cim);
        // The six headings go to labels 13 to 18, so fajtaCimek[0] names the column of fajta_nev1.
        for (int i = 0; i < 6; ++i) r.relabel(QStringLiteral("QRLabel%1").arg(13 + i), fajtaCimek[size_t(i)]);
    }
    // Without the right to purchase prices the cost and profit columns are not printed.
    for (int tag = 7; tag <= 10; ++tag)
        for (Control* c : r.controlsByTag(tag)) c->enabled = k.beszerzesiArLathato;
    // Both the label and a connection are needed; otherwise the caption is left as it was.
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && query(k.fajta).connection())
        o->caption = IniFunct::GetTulajdonosLine(*query(k.fajta).connection());
    return true;
}

} // namespace analyses
