/*
 * Lists the firm's customer invoices with the payments of a period, the open debt, late interest
 * and profit, or prints them as balance and demand letters. The filter is turned into SQL by free
 * functions, and the register class hands that SQL to the shared base, which opens the query. As
 * rows are read, calc fills in the debt, interest, cancellation numbers and profit from the
 * fetched columns. The constructor builds both reports once; each run then closes the query,
 * stores the new filter and lets the base prepare the reports. The sort order of the statement and
 * the report groups depend on each other and must be changed together.
 */
#include "analyses/registers/vevoi_szla_nyilv.h"

#include <algorithm>

#include <QtGui/QColor>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "analyses/registers/nyilvantartas_reszek.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;
using namespace platform::report;

namespace {

using namespace nyilv;

const QString kKamatMaszk = QStringLiteral("### ### ### ##0");
const QString kNapMaszk = QStringLiteral("### ### ##0");

// The list's columns; 17 and 18 only for users who may see purchase prices.
const Oszlop kListaOszlopok[] = {
    {1, "Bizonylat száma", "bizonylatszam", nullptr, false, false, 70},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 52},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 52},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 52},
    {5, "Partner név", "partner_nev", nullptr, false, false, 120},
    {6, "Nettó árbevétel", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 64},
    {7, "Bruttó árbevétel", "brutto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 64},
    {8, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, true, 64},
    {9, "Tartozás", "tartozas", &kPenzMaszk, true, true, 64},
    {10, "Deviza", "deviza_nev", nullptr, false, false, 30},
    {11, "Nettó árbevétel HUF", "netto_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 64},
    {12, "Bruttó árbe- vétel HUF", "brutto_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 64},
    {13, "Sztornó kapcsolat", "sztorno", nullptr, false, false, 64},
    {14, "Fizetésmód", "fizetesmod", nullptr, false, false, 60},
    {15, "Áfa", "afa_arbevetel_vegosszeg", &kPenzMaszk, true, false, 56},
    {16, "Áfa HUF", "afa_arbevetel_vegosszeg_huf", &kHufMaszk, true, true, 56},
    {17, "Beszerzési ár", "osszeg_nyilvantartasi", &kPenzMaszk, false, false, 64},
    {18, "Haszon", "haszon", &kPenzMaszk, false, false, 64},
};

// The tags are used elsewhere: levelOsszegMaszk recognises the interest column by tag 11. The
// calculated fields named here, tartozas and kamat, must be registered on the query before it is
// opened.
const Oszlop kLevelOszlopok[] = {
    {1, "Bizonylat szám", "bizonylatszam", nullptr, false, false, 80},
    {2, "Kelte", "kelte", &kDatumMaszk, false, false, 56},
    {3, "Telj.dátum", "telj_datum", &kDatumMaszk, false, false, 56},
    {4, "Fiz.határidő", "fiz_hatarido", &kDatumMaszk, false, false, 56},
    {5, "Nettó össz.", "netto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 70},
    {6, "Bruttó össz.", "brutto_arbevetel_vegosszeg", &kPenzMaszk, true, false, 70},
    {7, "Kiegyenlítés", "osszeg", &kPenzMaszk, true, false, 70},
    {8, "Tartozás", "tartozas", &kPenzMaszk, true, false, 70},
    {9, "Deviza", "deviza_nev", nullptr, false, false, 34},
    {10, "K.nap.", "knap", &kNapMaszk, false, false, 36},
    {11, "Kamat", "kamat", &kKamatMaszk, true, false, 50},
};

} // namespace

// The position is the listaFajta value, so the order is fixed by the code that tests it: 1 and 2
// select a payment condition in szamlaKiegyenlitesFeltetel, 3 and 4 are letters, and 4 takes the
// demand text in levelSzoveg.
const QStringList& szamlaListaFajtak()
{
    static const QStringList l{QStringLiteral("Teljes számlalista"),
                               QStringLiteral("Teljesen ki nem egyenlített számlák listája"),
                               QStringLiteral("Részben vagy egészen kiegyenlített számlák listája"),
                               QStringLiteral("Egyenlegközlő levél a tartozó számlákról"),
                               QStringLiteral("Fizetési felszólító levél")};
    return l;
}

// The position is the sorrend value that vevoiSzamlaStatement tests. Position 4 sorts by uzletkoto
// and also changes the subtotal group in listaBeallitas.
const QStringList& szamlaSorrendek()
{
    static const QStringList l{QStringLiteral("Számlaszám sorrendben"), QStringLiteral("Partner név sorrendben"),
                               QStringLiteral("Fizetési határidő sorrend"), QStringLiteral("Teljesítési dátum sorrend"),
                               QStringLiteral("Üzletkötő lista sorrend")};
    return l;
}

// Builds one row per invoice. Conditions are added only for filters that are set, and each one
// binds its own value beside it, while the dates are bound at the end because the fixed part of
// the statement uses them as well. Joins to other tables must yield at most one row per invoice,
// or the amounts would be counted more than once.
SqlSzoveg vevoiSzamlaStatement(const VevoiSzamlaSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.kod, raktar_mozgas_fej.partner_kod, fizetesmod.lang_0000040e as fizetesmod,"));
    s.add(QStringLiteral("raktar_mozgas_fej.afa_arbevetel_vegosszeg, raktar_mozgas_fej.afa_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("raktar_mozgas_fej.bizonylatszam, partner.nev, raktar_mozgas_fej.deviza_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.sztornozott_bizonylat_kod, raktar_mozgas_fej.sztornozo_bizonylat_kod,"));
    s.add(QStringLiteral("raktar_mozgas_fej.megjegyzes, partner.uzletkoto_kod, uzletkoto.nev as uzletkoto_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.kelte, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.fiz_hatarido,"));
    s.add(QStringLiteral("szoveg.partner_nev,"));
    s.add(QStringLiteral("raktar_mozgas_fej.netto_arbevetel_vegosszeg, raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf,"));
    s.add(QStringLiteral("raktar_mozgas_fej.brutto_arbevetel_vegosszeg, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,"));
    // Whole days from the due date to the settlement day (negative before it).
    s.add(QStringLiteral("fiz.osszeg, partner.kesedelmi_kamat_fix, (CAST(:datum5 AS date) - raktar_mozgas_fej.fiz_hatarido) as knap,"));
    s.add(QStringLiteral("ktg.osszeg_atlagar, ktg.osszeg_fifo,"));
    s.add(QStringLiteral("sztd.bizonylatszam as sztornozott_szam, szto.bizonylatszam as sztornozo_szam"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN uzletkoto ON uzletkoto.kod = partner.uzletkoto_kod"));
    s.add(QStringLiteral("LEFT JOIN fizetesmod ON fizetesmod.kod = raktar_mozgas_fej.fizetesmod_kod"));
    // A document may have several text rows; MAX with GROUP BY reduces them to one, so the join
    // cannot repeat the invoice.
    s.add(QStringLiteral("LEFT JOIN (SELECT fej_kod, MAX(partner_nev) as partner_nev FROM bizonylatszoveg_fej "
                         "GROUP BY fej_kod) szoveg ON szoveg.fej_kod = raktar_mozgas_fej.kod"));
    // The payments of the period and the cost of the lines, each summed once
    // per document and joined (not looked up row by row).
    s.add(QStringLiteral("LEFT JOIN (SELECT raktar_mozgas_fej_kod, SUM(osszeg) as osszeg, COUNT(osszeg) as db "
                         "FROM penzeszkoz_iktato WHERE datum >= :datum1 and datum <= :datum2 "
                         "GROUP BY raktar_mozgas_fej_kod) fiz ON fiz.raktar_mozgas_fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("LEFT JOIN (SELECT fej_kod, SUM(forras_raktar_atlagar * mennyiseg) as osszeg_atlagar, "
                         "SUM(forras_raktar_fifo_ar * mennyiseg) as osszeg_fifo FROM raktar_mozgas "
                         "GROUP BY fej_kod) ktg ON ktg.fej_kod = raktar_mozgas_fej.kod"));
    // The header table is joined to itself twice to fetch the numbers of the cancelled and the
    // cancelling document. Code 0 means there is no such document, and the number then stays NULL.
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej sztd ON sztd.kod = raktar_mozgas_fej.sztornozott_bizonylat_kod "
                         "and raktar_mozgas_fej.sztornozott_bizonylat_kod <> 0"));
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej szto ON szto.kod = raktar_mozgas_fej.sztornozo_bizonylat_kod "
                         "and raktar_mozgas_fej.sztornozo_bizonylat_kod <> 0"));
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.bizonylat_fajta = ANY(:fajtak)"));
    s.bind(QStringLiteral("fajtak"), kinds::kindsParam(kinds::KindTrait::CashSettled));
    // Invoices with a gross total of zero are left out of every list kind.
    s.add(QStringLiteral("and raktar_mozgas_fej.brutto_arbevetel_vegosszeg <> 0"));
    if (sz.MozgasnemKod != 0) {
        s.add(QStringLiteral("and raktar_mozgas_fej.mozgasnem_kod = :mozgasnem"));
        s.bind(QStringLiteral("mozgasnem"), sz.MozgasnemKod);
    }
    if (sz.PartnerKod != 0) {
        s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = :partner"));
        s.bind(QStringLiteral("partner"), sz.PartnerKod);
    }
    // Here the filter is off below zero, unlike the other codes: 0 is a value to filter on and
    // selects the partners whose uzletkoto_kod is 0.
    if (sz.UzletkotoKod >= 0) {
        s.add(QStringLiteral("and partner.uzletkoto_kod = :uzletkoto"));
        s.bind(QStringLiteral("uzletkoto"), sz.UzletkotoKod);
    }
    // The currency exactly as chosen.
    szamlaFizmodDevizaFeltetel(s, QStringLiteral("raktar_mozgas_fej"), sz, false);
    szamlaDatumFeltetel(s, QStringLiteral("raktar_mozgas_fej"), sz);
    // The two switches work separately. Without sztornozo the documents that cancel another one
    // are dropped, without sztornozott those that have been cancelled.
    if (!sz.sztornozo) s.add(QStringLiteral("and raktar_mozgas_fej.sztornozott_bizonylat_kod = 0"));
    if (!sz.sztornozott) s.add(QStringLiteral("and raktar_mozgas_fej.sztornozo_bizonylat_kod = 0"));
    // An invoice due on the settlement day itself is included, with knap at 0.
    if (sz.csakLejart) s.add(QStringLiteral("and raktar_mozgas_fej.fiz_hatarido <= CAST(:datum5 AS date)"));
    // The payments are compared with the gross amount in the invoice's currency, the same pair
    // from which szamlaTartozas later computes the debt.
    szamlaKiegyenlitesFeltetel(s, QStringLiteral("raktar_mozgas_fej.brutto_arbevetel_vegosszeg"), sz.listaFajta);
    if (sz.level()) {
        // A letter per partner holds all its currencies: partner first.
        s.add(QStringLiteral("ORDER BY partner.nev, raktar_mozgas_fej.partner_kod, raktar_mozgas_fej.deviza_nev, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 0) {
        // In the list the currency comes first in each order, because the currency group encloses
        // the others and a currency returning later would open a second group for it.
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kod"));
    } else if (sz.partnerReszossz || sz.sorrend == 1) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, partner.nev, raktar_mozgas_fej.partner_kod, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 2) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.fiz_hatarido, "
                             "raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kod"));
    } else if (sz.sorrend == 3) {
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, raktar_mozgas_fej.telj_datum, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    } else {
        // The code after the name keeps two agents of the same name apart, as listaBeallitas
        // groups this order on uzletkoto_kod.
        s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.deviza_nev, uzletkoto.nev, partner.uzletkoto_kod, "
                             "raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kod"));
    }
    szamlaDatumokKotese(s, sz);
    // Bound whether or not csakLejart is set, because the knap column uses :datum5 too.
    s.bind(QStringLiteral("datum5"), sz.datum5.date());
    return s;
}

// Uses the same period as the payment sum in vevoiSzamlaStatement, so the rows printed under an
// invoice add up to its paid amount. Payments of the same day are put in a fixed order by their
// code.
SqlSzoveg vevoiKiegyenlitesStatement(const VevoiSzamlaSzuro& sz, qlonglong kod)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT * FROM penzeszkoz_iktato"));
    s.add(QStringLiteral("WHERE datum >= :datum1 and datum <= :datum2 and raktar_mozgas_fej_kod = :kod"));
    s.add(QStringLiteral("ORDER BY datum, kod"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("kod"), kod);
    return s;
}

// The partner, movement and agent filters and the cancellation switches are named for the list
// alone, while the dates go on letters too. The conditions mirror those of vevoiSzamlaStatement,
// including the test for UzletkotoKod from 0 upwards.
QString vevoiSzamlaSzuroSor(const VevoiSzamlaSzuro& sz)
{
    QString t = szamlaDatumSzuroSor(sz);
    if (!sz.level()) {
        if (sz.MozgasnemKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Mozgásnem: ") + sz.mozgasnemNev);
        if (sz.PartnerKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNev);
        if (sz.UzletkotoKod >= 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    }
    // A letter names the settlement day even when not limited to due invoices, because its days
    // and interest are counted to that day.
    if (sz.csakLejart || sz.level())
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Elszámolási nap szűrő :") + rovidDatum(sz.datum5.date()));
    if (!sz.level()) {
        if (sz.sztornozo) t = IniFunct::AddFilterLabelText(t, QStringLiteral("[Sztornózó számlák megjelenítve]"));
        if (sz.sztornozott) t = IniFunct::AddFilterLabelText(t, QStringLiteral("[Sztornózott számlák megjelenítve]"));
    }
    return t;
}

// Without a payment the whole gross amount is owed. For 1000 gross, a payment of 400 leaves 600,
// and one of 1200 gives -200, an overpayment.
Decimal szamlaTartozas(const Decimal& brutto, const std::optional<Decimal>& kiegyenlites)
{
    return kiegyenlites ? brutto - *kiegyenlites : brutto;
}

// The rate is a yearly percentage spread over 365 days, in leap years too. At 8 percent a debt of
// 365000 gives 0.08 * 365000 / 365 = 80 a day. An overpaid or settled invoice, or a rate of 0,
// gives no interest.
Decimal kamatEgyNapra(const Decimal& kamatFix, const Decimal& tartozas)
{
    if (kamatFix.isZero() || tartozas <= Decimal(0)) return Decimal(0);
    return kamatFix / Decimal(100) * tartozas / Decimal(365);
}

// Rounding is left to the end, so the daily amount keeps its fraction. A half goes to the even
// neighbour: 3 days at 0.5 make 1.5 and give 2, while 5 days make 2.5 and also give 2.
Decimal kesedelmiKamat(qlonglong knap, const Decimal& egyNapra)
{
    return (Decimal(knap) * egyNapra).rounded(0, platform::RoundingMode::HalfEven);
}

std::vector<DevizaOsszeg> devizaOsszegzes(platform::db::Dataset& q, const QString& kiegyenlites, const QString& tartozas)
{
    std::vector<DevizaOsszeg> out;
    // devizankent returns the sums in the order of the field names passed in, so index 0 is the
    // paid amount and index 1 the debt.
    for (const DevizaOsszegek& d : devizankent(q, {kiegyenlites, tartozas})) out.push_back({d.deviza, d.osszegek[0], d.osszegek[1]});
    return out;
}

namespace {

// The static object lives as long as the program, as the base class needs, since it holds the
// profile by reference. The entries belong together: tags 8 and 9 in vegosszegTagok are the
// columns osszeg and tartozas, which must also stand in devizaMezok for devizaOsszegMezo to find
// their sums. The band names must match those given in buildLista and buildLevel.
const NyilvantartasProfil& vevoiProfil()
{
    static const NyilvantartasProfil p = [] {
        NyilvantartasProfil p;
        p.cim = QStringLiteral("Vevői számlanyilvántartás");
        p.listaSzam = 37;
        p.levelSzam = 39;
        p.listaOsszeg = QStringLiteral("QRBand_SM");
        p.levelOsszeg = QStringLiteral("QRGroupFooter2");
        p.vegosszegSav = QStringLiteral("QRBand_SM");
        p.helyetKoveto = {QStringLiteral("QRBand_GF_deviza"), QStringLiteral("QRBand_GF"), QStringLiteral("QRBand_SM")};
        p.vegosszegTagok = {8, 9};
        p.kiegyenlitesOsszeg = {8, 7, 6, 9, 11, 12};
        p.devizaMezok = {QStringLiteral("osszeg"), QStringLiteral("tartozas")};
        p.levelOszlopok = kLevelOszlopok;
        p.levelOszlopDb = std::size(kLevelOszlopok);
        p.listaFajtak = &szamlaListaFajtak;
        p.szamlaSqlNev = QStringLiteral("Vevoi_szla_nyilv_listazasaForm_SzamlaZReadOnlyQuery.sql");
        p.kiegyenlitesSqlNev = QStringLiteral("Vevoi_szla_nyilv_listazasaForm_PenzeszkozIktatoZReadOnlyQuery.sql");
        return p;
    }();
    return p;
}

} // namespace

// The fields the calculation reads and writes, found by name once.
struct VevoiSzamlaNyilvantartas::CalcMezok {
    using Field = platform::db::Field;
    explicit CalcMezok(platform::db::Dataset& d)
    {
        // The names mix columns of vevoiSzamlaStatement with calculated fields registered by the
        // two constructors, so renaming one there means renaming it here.
        auto f = [&d](const char* n) { return &d.fieldByName(QLatin1String(n)); };
        osszeg = f("osszeg");
        brutto = f("brutto_arbevetel_vegosszeg");
        tartozas = f("tartozas");
        sztornozottKod = f("sztornozott_bizonylat_kod");
        sztornozoKod = f("sztornozo_bizonylat_kod");
        sztornozottSzam = f("sztornozott_szam");
        sztornozoSzam = f("sztornozo_szam");
        sztornozott = f("sztornozott_bizonylat");
        sztornozo = f("sztornozo_bizonylat");
        sztorno = f("sztorno");
        kamatFix = f("kesedelmi_kamat_fix");
        egyNapra = f("kamat_egy_napra");
        kamat = f("kamat");
        knap = f("knap");
        atlagar = f("osszeg_atlagar");
        nyilvantartasi = f("osszeg_nyilvantartasi");
        netto = f("netto_arbevetel_vegosszeg_huf");
        haszon = f("haszon");
    }
    Field *osszeg, *brutto, *tartozas, *sztornozottKod, *sztornozoKod, *sztornozottSzam, *sztornozoSzam;
    Field *sztornozott, *sztornozo, *sztorno, *kamatFix, *egyNapra, *kamat, *knap, *atlagar, *nyilvantartasi;
    Field *netto, *haszon;
};

// The base has already registered tartozas; the other calculated fields are added here, before the
// handler that fills them. buildLevel must run in this constructor and not in the base, so that
// its call to levelOsszegMaszk reaches the override of this class.
VevoiSzamlaNyilvantartas::VevoiSzamlaNyilvantartas(platform::db::Connection* conn)
    : SzamlaNyilvantartas(conn, vevoiProfil())
{
    using platform::db::FieldType;
    for (const char* n : {"sztornozott_bizonylat", "sztornozo_bizonylat", "sztorno"})
        m_szamlak.addCalculatedField(QLatin1String(n), FieldType::String);
    for (const char* n : {"kamat_egy_napra", "kamat", "osszeg_nyilvantartasi", "haszon"})
        m_szamlak.addCalculatedField(QLatin1String(n), FieldType::Decimal);
    m_szamlak.events().onCalcFields = [this](platform::db::Dataset& d) { calc(d); };
    buildLista();
    buildLevel();
}

VevoiSzamlaNyilvantartas::~VevoiSzamlaNyilvantartas() = default;

// Fills the calculated fields of one row. The debt comes first because the daily interest is taken
// from it, and the interest for the whole delay from the daily amount.
void VevoiSzamlaNyilvantartas::calc(platform::db::Dataset& d)
{
    if (!m_mezok) m_mezok = std::make_unique<CalcMezok>(d);
    const CalcMezok& m = *m_mezok;
    const Decimal tartozas = szamlaTartozas(m.brutto->asDecimal(),
                                            m.osszeg->isNull() ? std::nullopt : std::optional<Decimal>(m.osszeg->asDecimal()));
    m.tartozas->setAsDecimal(tartozas);
    QString sztornozott, sztornozo, sztorno;
    if (m.sztornozottKod->asInteger() != 0) sztorno = sztornozott = m.sztornozottSzam->asString();
    // When a document both cancels another and is cancelled itself, this second assignment wins,
    // so the single column sztorno shows the number of the cancelling document. The two separate
    // fields keep both numbers.
    if (m.sztornozoKod->asInteger() != 0) sztorno = sztornozo = m.sztornozoSzam->asString();
    m.sztornozott->setAsString(sztornozott);
    m.sztornozo->setAsString(sztornozo);
    m.sztorno->setAsString(sztorno);
    const Decimal egyNapra = kamatEgyNapra(m.kamatFix->asDecimal(), tartozas);
    m.egyNapra->setAsDecimal(egyNapra);
    m.kamat->setAsDecimal(kesedelmiKamat(m.knap->asInteger(), egyNapra));
    // The cost is the average price sum; the FIFO sum of the statement is not used here. Profit is
    // the net amount in HUF less this cost, so an invoice in another currency is compared through
    // its HUF value.
    const Decimal koltseg = m.atlagar->asDecimal();
    m.nyilvantartasi->setAsDecimal(koltseg);
    m.haszon->setAsDecimal(m.netto->asDecimal() - koltseg);
}

// The order of the calls sets the structure: listaKezd creates the report, the currency group is
// added before the partner group and so encloses it, and listaTorzs adds the detail, payments and
// summary. The places of the columns are copied to the footers later, by setupBands.
void VevoiSzamlaNyilvantartas::buildLista()
{
    Band& header = listaKezd();
    Report& r = *m_lista;
    const double w = tartalomPx(r);
    Band& gDeviza = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup1_deviza_nev"), pxToMm(18),
                               QStringLiteral("QRBand_GF_deviza"), pxToMm(20));
    Control& dv = gDeviza.addDataText(QStringLiteral("QRDBText_deviza"), QStringLiteral("deviza_nev"), {});
    dv.setPixelGeometry(0, 0, 120, 16);
    dv.font = reportFont(8, true);
    Band& gPartner = r.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup1"), pxToMm(4),
                                QStringLiteral("QRBand_GF"), pxToMm(20));
    Control& gVonal = gPartner.addControl(ControlKind::Shape, QStringLiteral("QRShape_GH"), {});
    gVonal.shape = ShapeKind::HorizontalLine;
    gVonal.setPixelGeometry(0, 1, w, 2);
    Band& sm = *listaTorzs(header, kListaOszlopok, std::size(kListaOszlopok)).second;
    for (const Oszlop& o : kListaOszlopok) {
        if (o.osszeg) {
            // The masks are told apart by address, so a HUF column has to point to kHufMaszk
            // itself; any other summed column gets the money mask.
            const QString maszk = o.maszk == &kHufMaszk ? kHufMaszk : kPenzMaszk;
            osszegMezo(*gDeviza.groupFooter, QStringLiteral("QRExpr_GFD"), o, maszk);
            osszegMezo(*gPartner.groupFooter, QStringLiteral("QRExpr_GF"), o, maszk);
        }
        if (!o.vegosszeg) continue;
        // Columns 8 and 9 are in the invoices' own currencies and cannot be added into one number,
        // so they get a line per currency. The remaining grand totals are HUF columns and need one
        // sum.
        if (o.tag == 8 || o.tag == 9) devizaOsszegMezo(sm, o);
        else osszegMezo(sm, QStringLiteral("QRExpr_Sum"), o, kHufMaszk);
    }
    // The group footers name their group and currency.
    for (Band* gf : {gDeviza.groupFooter, gPartner.groupFooter}) {
        const bool partner = gf == gPartner.groupFooter;
        Control& n = expr(*gf, partner ? QStringLiteral("QRExpr_GF_nev") : QStringLiteral("QRExpr_GFD_nev"), [this, partner] {
            if (!partner) return QStringLiteral("Összesen:");
            // Evaluated at print time, because the report is built before any filter is known. The
            // test is the one listaBeallitas uses to choose the group field, so the footer names
            // what was really grouped.
            return m_szuro.sorrend == 4 && !m_szuro.partnerReszossz
                       ? m_szamlak.fieldByName(QStringLiteral("uzletkoto_nev")).asString()
                       : m_szamlak.fieldByName(QStringLiteral("nev")).asString();
        }, 0, 2, 200, kSorPx, true);
        // Tags 5 and 10 are those of the partner name and currency columns, which ties the name
        // and the currency to these columns when the footers follow the detail.
        n.tag = 5;
        Control& d = gf->addDataText(partner ? QStringLiteral("QRDBText_GF_deviza") : QStringLiteral("QRDBText_GFD_deviza"),
                                     QStringLiteral("deviza_nev"), {});
        d.tag = 10;
        d.font = reportFont(7, true);
    }
}

// The letter calls this through a callback, so a name set after construction is still printed;
// without one the general caption stands in its place.
QString VevoiSzamlaNyilvantartas::alairas() const
{
    return m_kiallito.isEmpty() ? QStringLiteral("Kiállította") : m_kiallito;
}

// With subtotals or totals only the invoice rows are switched off, and a remark would then stand
// without its invoice.
bool VevoiSzamlaNyilvantartas::listaMegjegyzes() const
{
    return m_szuro.megjegyzes && !m_szuro.csakReszosszeg && !m_szuro.csakVegosszeg;
}

// Interest is already rounded to whole units by kesedelmiKamat, so its subtotal shows no decimals;
// the other sums show two.
QString VevoiSzamlaNyilvantartas::levelOsszegMaszk(const Oszlop& o) const
{
    return o.tag == 11 ? kKamatMaszk : QStringLiteral("### ### ### ### ### ##0.00");
}

// Kind 4 is the demand letter. Every other kind gets the balance text, also for a list run, where
// the letter is prepared but not printed.
QByteArray VevoiSzamlaNyilvantartas::levelSzoveg() const
{
    return m_szuro.listaFajta == 4 ? m_beallitas.felszolitoRtf : m_beallitas.egyenlegkozloRtf;
}

std::vector<DevizaOsszeg> VevoiSzamlaNyilvantartas::devizaOsszegek()
{
    std::vector<DevizaOsszeg> out = devizaOsszegzes(m_szamlak, QStringLiteral("osszeg"), QStringLiteral("tartozas"));
    // The summing moves through the rows, so the query is put back on its first row for whoever
    // reads it next.
    m_szamlak.first();
    return out;
}

// The report keeps its state between runs, so each switch is set both ways here and not just
// turned off when needed.
void VevoiSzamlaNyilvantartas::listaBeallitas(Report& l)
{
    const VevoiSzamlaSzuro& sz = m_szuro;
    // The subtotal group and the totals-only modes.
    Band* gp = l.band(QStringLiteral("QRGroup1"));
    const bool csoport = sz.reszosszegCsoport();
    // With order 4 the rows are sorted by agent, so the subtotal follows uzletkoto_kod, unless a
    // partner subtotal was asked for. This matches the sort chosen in vevoiSzamlaStatement.
    gp->groupField = sz.sorrend == 4 && !sz.partnerReszossz ? QStringLiteral("uzletkoto_kod") : QStringLiteral("partner_kod");
    // The group's head line is dropped when only subtotals are printed, while its footer, set
    // below, carries the subtotal and stays on.
    gp->enabled = csoport && !sz.csakReszosszeg;
    // An empty function leaves the break to groupField. Without subtotals the constant 0 gives
    // every row the same value, so the group does not break from partner to partner.
    gp->groupExpression = csoport ? std::function<QVariant()>() : [] { return QVariant(0); };
    gp->groupFooter->enabled = csoport;
    // Subtotals only and totals only both hide the invoice rows; the currency bands disappear just
    // for totals only, which leaves the summary.
    l.band(QStringLiteral("QRBand_Detail"))->enabled = !sz.csakReszosszeg && !sz.csakVegosszeg;
    l.band(QStringLiteral("QRGroup1_deviza_nev"))->enabled = !sz.csakVegosszeg;
    l.band(QStringLiteral("QRBand_GF_deviza"))->enabled = !sz.csakVegosszeg;
    // Cost and profit only for users who may see purchase prices.
    for (int t : {17, 18})
        for (Control* c : l.controlsByTag(t)) {
            c->enabled = m_beszerzesiAr;
            c->cursor = m_beszerzesiAr ? 0 : -3;
        }
    l.title = szamlaListaFajtak().value(sz.listaFajta);
}

// The query is closed before the filter changes, so no rows of the former run stay open beside the
// new filter. elokeszit reads m_szuro through alapSzuro and the statement methods, so the filter
// has to be stored before it is called.
void VevoiSzamlaNyilvantartas::Nyomtatas_elotti_szurobeallitasok(const VevoiSzamlaSzuro& sz)
{
    m_szamlak.close();
    m_szuro = sz;
    elokeszit();
}

} // namespace analyses
