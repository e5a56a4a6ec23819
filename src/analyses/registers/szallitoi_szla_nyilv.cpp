/*
 * Supplies the supplier side of the invoice register: the SQL for invoices and their payments, the
 * filter text, the column tables and the list layout, on top of the shared SzamlaNyilvantartas.
 * The constructor hands the base class a profile, adds the calculated fields and builds both
 * reports. For a run, Nyomtatas_elotti_szurobeallitasok stores the filter in m_szuro and calls
 * elokeszit; listaBeallitas and levelTorzs read that stored filter. Column tags and band names tie
 * the tables, the profile and the layout together, so they have to change together.
 */
#include "analyses/registers/szallitoi_szla_nyilv.h"

#include <QtGui/QColor>

#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;
using namespace platform::report;
using namespace nyilv;

namespace {

// The tags are used elsewhere by number: the profile names 6-9 as totals, buildLista gives its
// currency field tag 10, and kiegyenlitesHely looks for 1 to 5. Renumbering a column means
// changing those places too. The last number is a share: they add up to 918, so on 1000 pixels the
// first column gets 70 / 918, about 76.
const Oszlop kListaOszlopok[] = {
    {1, "Bizonylat szám", "bizonylatszam", nullptr, false, false, 70},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 50},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 50},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 50},
    {5, "Partner név", "nev", nullptr, false, false, 120},
    {6, "Nettó", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, true, 64},
    {7, "Fizetendő", "fizetendo", &kPenzMaszk, true, true, 64},
    {8, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, true, 64},
    {9, "Kötelezettség", "tartozas", &kPenzMaszk, true, true, 64},
    {10, "Deviza", "deviza_nev", nullptr, false, false, 30},
    {11, "Fizetésmód", "fizetesmod", nullptr, false, false, 60},
    {12, "Bankszámla", "bankszamla", nullptr, false, false, 80},
    {13, "Bank", "bank_neve", nullptr, false, false, 60},
    {14, "Iktató", "kod", nullptr, false, false, 36},
    {15, "Tipus", "bizonylat_fajta_text", nullptr, false, false, 56},
};

// A letter concerns one partner, so there is no partner column and the tags after 4 shift: the
// amounts are 5-8 here, not 6-9. None of the columns is marked for a grand total.
const Oszlop kLevelOszlopok[] = {
    {1, "Bizonylat szám", "bizonylatszam", nullptr, false, false, 80},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 56},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 56},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 56},
    {5, "Nettó", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 70},
    {6, "Fizetendő", "fizetendo", &kPenzMaszk, true, false, 70},
    {7, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, false, 70},
    {8, "Kötelezettség", "tartozas", &kPenzMaszk, true, false, 70},
    {9, "Deviza", "deviza_nev", nullptr, false, false, 34},
    {10, "Iktató", "kod", nullptr, false, false, 40},
    {11, "Tipus", "bizonylat_fajta_text", nullptr, false, false, 60},
};

// Keep the order of the amount columns 6-9 in kListaOszlopok: sums made by devizankent are found
// by position, so net is 0, payable 1, paid 2 and owed 3.
const QStringList kOsszegMezok{QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("fizetendo"),
                               QStringLiteral("osszeg"), QStringLiteral("tartozas")};

} // namespace

const QStringList& szallitoiListaFajtak()
{
    static const QStringList l{QStringLiteral("Teljes számlalista"),
                               QStringLiteral("Teljesen ki nem egyenlített számlák listája"),
                               QStringLiteral("Részben vagy egészen kiegyenlített számlák listája"),
                               QStringLiteral("Egyenlegközlő levél a kötelezettségeinkről")};
    return l;
}

// Positions match the `sorrend` values tested in szallitoiSzamlaStatement: 1 partner name, 2
// payment deadline, 3 performance date, and any other value date of issue. Reordering the texts
// alone would make the choice and the sorting disagree.
const QStringList& szallitoiSorrendek()
{
    static const QStringList l{QStringLiteral("Keltezése sorrendjében"), QStringLiteral("Partner név sorrendben"),
                               QStringLiteral("Fizetési határidő"), QStringLiteral("Teljesítés dátum")};
    return l;
}

// An unknown code gives an empty text, so the type column stays blank for it.
QString szallitoiBizonylatFajta(int fajta)
{
    switch (fajta) {
    case 0:
        return QStringLiteral("számla");
    case 1:
        return QStringLiteral("előleg számla");
    case 2:
        return QStringLiteral("proforma számla");
    default:
        return QString();
    }
}

// Builds the text step by step and binds a parameter beside the condition that uses it, so a
// filter that is off leaves neither in the statement. The datum1 and datum2 of the payment
// subquery get no bind call here; that is left to the shared helpers.
SqlSzoveg szallitoiSzamlaStatement(const SzallitoiSzamlaSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT szallitoi_szamlak.kod, szallitoi_szamlak.partner_kod, fizetesmod.lang_0000040e as fizetesmod,"));
    s.add(QStringLiteral("szallitoi_szamlak.bizonylatszam, partner.nev, szallitoi_szamlak.deviza_nev, szallitoi_szamlak.megjegyzes,"));
    s.add(QStringLiteral("szallitoi_szamlak.bizonylat_fajta, szallitoi_szamlak.kelte, szallitoi_szamlak.telj_datum, "
                         "szallitoi_szamlak.fiz_hatarido,"));
    s.add(QStringLiteral("szallitoi_szamlak.netto_vegosszeg as netto_arbevetel_vegosszeg, "
                         "szallitoi_szamlak.brutto_vegosszeg as brutto_arbevetel_vegosszeg, szallitoi_szamlak.fizetendo,"));
    // The paid sum is NULL, not 0, for an invoice without a payment in the period. Payments of 30
    // and 20 arrive as one row with 50, so joining them does not repeat the invoice.
    s.add(QStringLiteral("partner_bank.bank_neve, partner_bank.bankszamla, fiz.osszeg"));
    s.add(QStringLiteral("FROM szallitoi_szamlak"));
    // An inner join: an invoice whose partner is not found drops out. The joins after it are left
    // joins, so a missing payment method or bank account leaves empty columns but keeps the
    // invoice.
    s.add(QStringLiteral("JOIN partner ON partner.kod = szallitoi_szamlak.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN fizetesmod ON fizetesmod.kod = szallitoi_szamlak.fizetesmod_kod"));
    s.add(QStringLiteral("LEFT JOIN partner_bank ON partner_bank.kod = szallitoi_szamlak.partner_bank"));
    // The payments of the period, summed once per invoice.
    s.add(QStringLiteral("LEFT JOIN (SELECT szallitoi_szamlak_kod, SUM(osszeg) as osszeg, COUNT(osszeg) as db "
                         "FROM penzeszkoz_iktato WHERE datum >= :datum1 and datum <= :datum2 "
                         "GROUP BY szallitoi_szamlak_kod) fiz ON fiz.szallitoi_szamlak_kod = szallitoi_szamlak.kod"));
    // Gives WHERE its first condition, which is why the optional ones below can all start with
    // "and". Invoices with a NULL amount drop out as well, since a comparison with NULL is not
    // true.
    s.add(QStringLiteral("WHERE szallitoi_szamlak.fizetendo <> 0"));
    // Keeps invoices due up to and including datum5; one without a deadline is left out while this
    // filter is on.
    if (sz.csakLejart) {
        s.add(QStringLiteral("and szallitoi_szamlak.fiz_hatarido <= :datum5"));
        s.bind(QStringLiteral("datum5"), sz.datum5);
    }
    if (sz.ProjektKod != 0) {
        s.add(QStringLiteral("and szallitoi_szamlak.projekt = :projekt"));
        s.bind(QStringLiteral("projekt"), sz.ProjektKod);
    }
    const QString tabla = QStringLiteral("szallitoi_szamlak");
    szamlaDatumFeltetel(s, tabla, sz);
    if (sz.PartnerKod != 0) {
        s.add(QStringLiteral("and (szallitoi_szamlak.partner_kod = :partner)"));
        s.bind(QStringLiteral("partner"), sz.PartnerKod);
    }
    // Prefixes as typed: '%' and '_' are characters, not wildcards.
    if (!sz.fokonyviszam.isEmpty()) {
        s.add(QStringLiteral("and (szallitoi_szamlak.kapcsolt_fokonyviszam LIKE :fokonyviszam)"));
        // The closing '%' is added after likePattern has dealt with the typed text, so it works as
        // a wildcard: "45" finds "454" and "4541".
        s.bind(QStringLiteral("fokonyviszam"), platform::db::likePattern(sz.fokonyviszam) + QLatin1Char('%'));
    }
    // The currency as a typed prefix.
    szamlaFizmodDevizaFeltetel(s, tabla, sz, true);
    szamlaKiegyenlitesFeltetel(s, QStringLiteral("szallitoi_szamlak.fizetendo"), sz.listaFajta);
    // Rows of one group have to follow one another. The list has a currency group with its own
    // sums, so its orders start with deviza_nev; the letter starts with the partner. Ending on kod
    // keeps the order fixed when the other columns are equal.
    if (sz.level())
        // A letter per partner holds all its currencies: partner first.
        s.add(QStringLiteral("ORDER BY partner.nev, szallitoi_szamlak.partner_kod, szallitoi_szamlak.deviza_nev, "
                             "szallitoi_szamlak.fiz_hatarido, szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kod"));
    else if (sz.sorrend == 1)
        s.add(QStringLiteral("ORDER BY szallitoi_szamlak.deviza_nev, partner.nev, szallitoi_szamlak.partner_kod, "
                             "szallitoi_szamlak.fiz_hatarido, szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kod"));
    else if (sz.sorrend == 2)
        s.add(QStringLiteral("ORDER BY szallitoi_szamlak.deviza_nev, szallitoi_szamlak.fiz_hatarido, "
                             "szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kod"));
    else if (sz.sorrend == 3)
        s.add(QStringLiteral("ORDER BY szallitoi_szamlak.deviza_nev, szallitoi_szamlak.telj_datum, "
                             "szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kod"));
    else
        s.add(QStringLiteral("ORDER BY szallitoi_szamlak.deviza_nev, szallitoi_szamlak.kelte, "
                             "szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.kod"));
    szamlaDatumokKotese(s, sz);
    return s;
}

// Uses the same inclusive period and invoice key as the `fiz` subquery in
// szallitoiSzamlaStatement, so the payments listed under an invoice add up to its paid column.
// Changing the condition in one place calls for the same change in the other. Payments of the same
// day are ordered by kod.
SqlSzoveg szallitoiKiegyenlitesStatement(const SzallitoiSzamlaSzuro& sz, qlonglong kod)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT penzeszkoz_iktato.*, penzeszkoz_nevek.deviza_nev FROM penzeszkoz_iktato"));
    // The firm's own side of the movement: the source when money left it.
    s.add(QStringLiteral("LEFT JOIN penzeszkoz_nevek ON penzeszkoz_nevek.kod = CASE WHEN penzeszkoz_iktato.forras_penzeszkoz <> 0 "
                         "THEN penzeszkoz_iktato.forras_penzeszkoz ELSE penzeszkoz_iktato.cel_penzeszkoz END"));
    s.add(QStringLiteral("WHERE penzeszkoz_iktato.datum >= :datum1 and penzeszkoz_iktato.datum <= :datum2 "
                         "and penzeszkoz_iktato.szallitoi_szamlak_kod = :kod"));
    s.add(QStringLiteral("ORDER BY penzeszkoz_iktato.datum, penzeszkoz_iktato.kod"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("kod"), kod);
    return s;
}

// Starts from the shared date text and appends a part for each filter that is set, in a fixed
// order. Zero codes and empty texts mean the filter is off and add nothing.
QString szallitoiSzamlaSzuroSor(const SzallitoiSzamlaSzuro& sz)
{
    QString t = szamlaDatumSzuroSor(sz);
    if (!sz.fokonyviszam.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Főkönyviszám: ") + sz.fokonyviszam);
    // A letter stops here: partner, currency, project and settlement day stay out of its filter
    // line, although the partner, project and deadline filters still limit its rows in the SQL.
    if (sz.level()) return t;
    if (sz.PartnerKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNev);
    if (!sz.devizaNev.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Deviza: ") + sz.devizaNev);
    if (sz.ProjektKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Projekt: ") + sz.projektNev);
    if (sz.csakLejart)
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Elszámolási nap szűrő :") + rovidDatum(sz.datum5.date()));
    return t;
}

namespace {

// Built on the first call and then shared by the registers, so it holds nothing that belongs to a
// single run. It points at kLevelOszlopok instead of copying it, which works because that table
// lives as long as the program.
const NyilvantartasProfil& szallitoiProfil()
{
    static const NyilvantartasProfil p = [] {
        NyilvantartasProfil p;
        p.cim = QStringLiteral("Szállítói számlanyilvántartás");
        p.fekvo = true;
        p.listaSzam = 97;
        p.levelSzam = 98;
        p.listaOsszeg = QStringLiteral("QRBand_GF_deviza_nev2");
        p.levelOsszeg = QStringLiteral("QRBand_GF_deviza_nev");
        p.vegosszegSav = QStringLiteral("QRBand3");
        // The first name must match the footer name buildLista gives to the currency group; a band
        // renamed in one place would no longer be found by the other.
        p.helyetKoveto = {QStringLiteral("QRBand_GF_deviza_nev2"), QStringLiteral("QRBand3")};
        p.vegosszegTagok = {6, 7, 8, 9};
        // The order is a preference, as in kiegyenlitesHely: in the list a payment's amount
        // belongs under the paid column 8, and with that switched off under the payable column 7,
        // then 6, then 9.
        p.kiegyenlitesOsszeg = {8, 7, 6, 9};
        p.devizaMezok = kOsszegMezok;
        p.levelOszlopok = kLevelOszlopok;
        p.levelOszlopDb = std::size(kLevelOszlopok);
        p.listaFajtak = &szallitoiListaFajtak;
        p.szamlaSqlNev = QStringLiteral("SzamlaZReadOnlyQueryBeforeOpen.sql");
        p.kiegyenlitesSqlNev = QStringLiteral("PenzeszkozIktatoZReadOnlyQueryBeforeOpen.sql");
        return p;
    }();
    return p;
}

} // namespace

// The base class gets its profile first, since the layouts built below depend on it. The handler
// also fills `tartozas`, which the SQL does not select and this constructor does not declare, so
// the field has to be on the query already when the base constructor is done.
SzallitoiSzamlaNyilvantartas::SzallitoiSzamlaNyilvantartas(platform::db::Connection* conn)
    : SzamlaNyilvantartas(conn, szallitoiProfil())
{
    m_szamlak.addCalculatedField(QStringLiteral("bizonylat_fajta_text"), platform::db::FieldType::String);
    m_szamlak.events().onCalcFields = [](platform::db::Dataset& d) {
        const platform::db::Field& osszeg = d.fieldByName(QStringLiteral("osszeg"));
        // A NULL paid sum is handed over as nullopt rather than zero, so szamlaTartozas can tell
        // "no payment in the period" from payments that add up to 0.
        d.fieldByName(QStringLiteral("tartozas"))
            .setAsDecimal(szamlaTartozas(d.fieldByName(QStringLiteral("fizetendo")).asDecimal(),
                                         osszeg.isNull() ? std::nullopt : std::optional<Decimal>(osszeg.asDecimal())));
        d.fieldByName(QStringLiteral("bizonylat_fajta_text"))
            .setAsString(szallitoiBizonylatFajta(int(d.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger())));
    };
    buildLista();
    buildLevel();
    Report& r = *m_level;
    // Has to follow buildLevel, because it writes on the letter's signature band. It shares the
    // strip at 46 pixels with the owner line of levelKeret: that one stands at the left, this one
    // is aligned to the right.
    label(*r.band(QStringLiteral("QRBand_alairas")), QStringLiteral("QRLabel_termek"), QStringLiteral("Tarvonic Rendszer 2007"),
          0, 46, tartalomPx(r), 12, false, 7)
        .alignment = int(Qt::AlignRight | Qt::AlignVCenter);
}

SzallitoiSzamlaNyilvantartas::~SzallitoiSzamlaNyilvantartas() = default;

// The partner group is added before the currency group, which makes it the outer one. The columns
// come from kListaOszlopok, and the same table decides which of them get a sum.
void SzallitoiSzamlaNyilvantartas::buildLista()
{
    Band& header = listaKezd();
    Report& r = *m_lista;
    // The partner heading (outer, no footer), then the currency group.
    Band& gPartner = r.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup1"), pxToMm(18));
    gPartner.color = QColor::fromRgb(0xFF, 0xFF, 0xE1);
    Control& pn = gPartner.addDataText(QStringLiteral("QRDBText_partner"), QStringLiteral("nev"), {});
    pn.setPixelGeometry(0, 0, tartalomPx(r), 16);
    pn.font = reportFont(8, true);
    Band& gDeviza = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup1_deviza_nev"), pxToMm(18),
                               QStringLiteral("QRBand_GF_deviza_nev2"), pxToMm(20));
    Control& dv = gDeviza.addDataText(QStringLiteral("QRDBText_deviza"), QStringLiteral("deviza_nev"), {});
    dv.setPixelGeometry(0, 0, 120, 16);
    dv.font = reportFont(8, true);
    Band& sm = *listaTorzs(header, kListaOszlopok, std::size(kListaOszlopok)).second;
    // The footer exists because addGroup was given its name and height above; without them there
    // would be no band to put the sums on.
    Band& gf = *gDeviza.groupFooter;
    // Within a currency group a plain sum is enough. The grand total covers rows of several
    // currencies, which cannot be added into one number, so it uses devizaOsszegMezo instead.
    for (const Oszlop& o : kListaOszlopok) {
        if (o.osszeg) osszegMezo(gf, QStringLiteral("QRExpr_GF"), o, kPenzMaszk);
        if (o.vegosszeg) devizaOsszegMezo(sm, o);
    }
    Control& gdv = gf.addDataText(QStringLiteral("QRDBText_GF_deviza"), QStringLiteral("deviza_nev"), {});
    // Tag 10 is the currency column, so helyetMasol can put this field under it and hide it along
    // with the column; that is why no position is set here.
    gdv.tag = 10;
    gdv.font = reportFont(7, true);
}

// Gives an empty text when there is no connection.
QString SzallitoiSzamlaNyilvantartas::alairas() const
{
    // The owner line stands where the signature would.
    return m_conn ? IniFunct::GetTulajdonosLine(*m_conn) : QString();
}

// The body text comes from the letter settings, so those must be loaded before it is asked for.
// For the list kinds that are not letters it is empty.
QByteArray SzallitoiSzamlaNyilvantartas::levelTorzs() const
{
    return m_szuro.level() ? m_beallitas.kotelezettsegRtf : QByteArray();
}

// Both values are set on each call, so a list can switch between the two forms. With partner
// subtotals off, the hidden outer group follows deviza_nev and changes together with the currency
// group, not at each new partner.
void SzallitoiSzamlaNyilvantartas::listaBeallitas(Report& l)
{
    Band* gp = l.band(QStringLiteral("QRGroup1"));
    gp->enabled = m_szuro.partnerReszossz;
    gp->groupField = m_szuro.partnerReszossz ? QStringLiteral("partner_kod") : QStringLiteral("deviza_nev");
}

// The order matters: closing first drops the rows of the previous filter, and elokeszit takes no
// argument, so the new filter must be in m_szuro before it runs.
void SzallitoiSzamlaNyilvantartas::Nyomtatas_elotti_szurobeallitasok(const SzallitoiSzamlaSzuro& sz)
{
    m_szamlak.close();
    m_szuro = sz;
    elokeszit();
}

} // namespace analyses
