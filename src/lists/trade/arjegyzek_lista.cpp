/*
 * Makes the price list: one statement selects and orders the items, and calculated fields add the
 * type, unit and VAT texts and the two prices to each row. A run goes either by a price kind,
 * whose stored price comes with the row and is converted if needed, or by a partner, whose prices
 * are worked out beforehand for the listed items. ArjegyzekLista::run stores the filter, reads the
 * rates, opens the query, fills the partner prices and writes the report headings, in that order.
 * The row handler reads the same members, so they must be ready before a row is calculated.
 */
#include "lists/trade/arjegyzek_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/arak_elore.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_service.h"
#include "data/info_queries.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_text.h"
#include "items/rules/tetel_lista.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace lists {

using analyses::SqlSzoveg;
using platform::Decimal;

namespace {

// The base currency: no rate is looked up for it, and it stands in when a price kind names no
// currency.
const QString kHuf = QStringLiteral("HUF");
const QString kArMaszk = QStringLiteral("###,###,###.##");

} // namespace

// The extra first caption shifts the types by one: caption 0 means no filter and type t stands at
// t + 1. arjegyzekTipusNev adds that one and arjegyzekStatement takes it off, so the three must
// change together.
const QStringList& arjegyzekTipusFeliratok()
{
    // "Minden tétel", then the item types up to the delivery item.
    static const QStringList l = QStringList{QStringLiteral("Minden tétel")} + items::TetelTipusNevek().mid(0, 10);
    return l;
}

// Type 0 gives caption 1. A negative type, or one past the end of the list, gives an empty text
// instead of an error.
QString arjegyzekTipusNev(int tipus) { return tipus >= 0 ? arjegyzekTipusFeliratok().value(tipus + 1) : QString(); }

QStringList devizaNevek(platform::db::Connection& db)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT nev FROM deviza ORDER BY nev"));
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

// An empty answer means the choice can be run. ArjegyzekLista::run does not ask this itself, so
// the caller has to do it first.
QString arValasztasHiba(const ArjegyzekSzuro& sz)
{
    if (sz.mod == ArMod::Partner && sz.partnerKod == 0)
        return QStringLiteral("Partnerhez kötött ár választása esetén meg kell adni egy partnert!");
    if (sz.mod == ArMod::Egysegar && sz.egysegarKod == 0) return QStringLiteral("Választott ár esetén meg kell adni egy egységárat!");
    return {};
}

// Builds the text and its bound values together from the filter alone. Each optional condition is
// added only when its filter is set, and a value is bound exactly where its placeholder is
// written.
SqlSzoveg arjegyzekStatement(const ArjegyzekSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.tetel_azonosito_kod,"));
    s.add(QStringLiteral("tetel.vonalkod, tetel.afa_kulcs, tetel.tetel_tipus, tetel.mennyisegi_egyseg, tetel.garancia, tetel.akcios,"));
    s.add(QStringLiteral("tetel.engedely_koteles, tetel.fajta1, tetel.fajta2, tetel.fajta3, tetel.fajta4, tetel.fajta5, tetel.fajta6,"));
    s.add(QStringLiteral("afa_kulcs.lang_0000040e as afa_kulcs_nev, mennyisegi_egyseg.lang_0000040e as mee_nev,"));
    // The chosen kind's price; an item without one is listed at 0.
    s.add(QStringLiteral("coalesce(tetel_egysegar.egysegar, 0) as ar_netto, coalesce(tetel_egysegar.egysegar_brutto, 0) as ar_brutto"));
    s.add(QStringLiteral("FROM tetel"));
    // The price kind is tested in the join and not in WHERE, where it would drop the items that
    // have no such price.
    s.add(QStringLiteral("LEFT JOIN tetel_egysegar ON tetel_egysegar.tetel_kod = tetel.kod AND tetel_egysegar.egysegar_kod = :egysegar"));
    // The placeholder is always in the text, so it needs a value in partner mode too; 0 is bound
    // then, and sorAra does not read these two columns.
    s.bind(QStringLiteral("egysegar"), sz.mod == ArMod::Egysegar ? sz.egysegarKod : 0);
    s.add(QStringLiteral("LEFT JOIN afa_kulcs ON afa_kulcs.kod = tetel.afa_kulcs"));
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg"));
    s.add(QStringLiteral("WHERE tetel.arlistaban = 1 AND tetel.kod <> 0"));
    // For both this filter and the permit one, 0 sets no condition, 1 keeps the marked items and 2
    // the unmarked ones.
    if (sz.akcios == 1) s.add(QStringLiteral("AND tetel.akcios = 1"));
    if (sz.akcios == 2) s.add(QStringLiteral("AND tetel.akcios = 0"));
    if (sz.engkot == 1) s.add(QStringLiteral("AND tetel.engedely_koteles = 1"));
    if (sz.engkot == 2) s.add(QStringLiteral("AND tetel.engedely_koteles = 0"));
    if (sz.teteltipus > 0) {
        s.add(QStringLiteral("AND tetel.tetel_tipus = :tipus"));
        // The filter counts from the captions: choice 3 is bound as type 2.
        s.bind(QStringLiteral("tipus"), sz.teteltipus - 1);
    }
    if (sz.fajtaSzuro) analyses::fajtaFeltetelek(s, sz.fajtaKod, sz.fajtaNev, QStringLiteral("AND tetel.fajta%1 = :fajta%1"));
    // The chosen column leads and the item code closes each order, so items with equal names come
    // out in the same sequence every time.
    static const char* const kSorrend[] = {"ORDER BY tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.kod",
                                           "ORDER BY tetel.sor2, tetel.lang_0000040e, tetel.kod",
                                           "ORDER BY tetel.sor3, tetel.lang_0000040e, tetel.kod",
                                           "ORDER BY tetel.sor4, tetel.lang_0000040e, tetel.kod"};
    // An order outside the range is pulled to the nearest end: -1 sorts by name and 7 by sor4.
    s.add(QString::fromLatin1(kSorrend[qBound(0, sz.sorrend, 3)]));
    return s;
}

// Uses the given connection, or the data module's main one when there is none. The calculated
// fields, the row handler and the report are set up once here and serve every later run.
ArjegyzekLista::ArjegyzekLista(TDM& dm, platform::db::Connection* conn)
    : EgyLekerdezesLista(conn ? conn : &mainConnectionOf(dm), QStringLiteral("TetelZReadOnlyQuery"))
    , m_dm(dm)
{
    using platform::db::FieldType;
    // These names are used three times, here, in the handler and in the report columns, and must
    // agree in all of them.
    m_query.addCalculatedField(QStringLiteral("tetel_tipus_szoveg"), FieldType::String);
    m_query.addCalculatedField(QStringLiteral("Netto_Egysegar"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("Brutto_Egysegar"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("Mennyisegi_Egyseg_szoveg"), FieldType::String);
    m_query.addCalculatedField(QStringLiteral("Afa_kulcs_szoveg"), FieldType::String);
    // Run for every listed item: the fields are found by the names' addresses, not looked up by text.
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) {
        d.fieldByLatin1("tetel_tipus_szoveg")
            .setAsString(arjegyzekTipusNev(int(d.fieldByLatin1("tetel_tipus").asInteger())));
        // Called once per calculation, as in partner mode the call also moves the position sorAra
        // expects next.
        const TEgysegar ar = sorAra(d);
        d.fieldByLatin1("Netto_Egysegar").setAsDecimal(ar.netto);
        d.fieldByLatin1("Brutto_Egysegar").setAsDecimal(ar.brutto);
        d.fieldByLatin1("Mennyisegi_Egyseg_szoveg").setAsString(d.fieldByLatin1("mee_nev").asString());
        d.fieldByLatin1("Afa_kulcs_szoveg").setAsString(d.fieldByLatin1("afa_kulcs_nev").asString());
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Árjegyzék");
    analyses::ListaOszlop netto = analyses::szamOszlop(11, QStringLiteral("Nettó egységár"), QStringLiteral("Netto_Egysegar"), false);
    netto.maszk = kArMaszk;
    analyses::ListaOszlop brutto = analyses::szamOszlop(12, QStringLiteral("Bruttó egységár"), QStringLiteral("Brutto_Egysegar"), false);
    brutto.maszk = kArMaszk;
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  analyses::szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  analyses::szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  analyses::szovegOszlop(4, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  analyses::szovegOszlop(5, QStringLiteral("Tétel azonosító"), QStringLiteral("tetel_azonosito_kod")),
                  analyses::szovegOszlop(6, QStringLiteral("Vonalkód"), QStringLiteral("vonalkod")),
                  analyses::szovegOszlop(7, QStringLiteral("ÁFA"), QStringLiteral("Afa_kulcs_szoveg")),
                  analyses::szovegOszlop(8, QStringLiteral("Tétel típus"), QStringLiteral("tetel_tipus_szoveg")),
                  analyses::szovegOszlop(9, QStringLiteral("Mee."), QStringLiteral("Mennyisegi_Egyseg_szoveg")),
                  analyses::szamOszlop(10, QStringLiteral("Garancia (hó)"), QStringLiteral("garancia"), false),
                  netto,
                  brutto};
    // Index 9 is column 10, the warranty in months; the mask szamOszlop gave it is removed so it
    // is not shown as an amount.
    l.oszlopok[9].maszk.clear();
    m_report = analyses::listaReport(l);
    // Unit prices of different items have no meaningful sum, so the summary band stays off.
    m_report->band(l.summaryBand)->enabled = false;
}

ArjegyzekLista::~ArjegyzekLista() = default;

// Gives the net and gross price of the current row. In partner mode it only finds what partnerArak
// has stored; otherwise it takes the row's own two price columns and converts them when a foreign
// currency was chosen.
TEgysegar ArjegyzekLista::sorAra(platform::db::Dataset& d) const
{
    const int kod = int(d.fieldByLatin1("kod").asInteger());
    if (m_szuro.mod == ArMod::Partner) {
        // Rows usually come in the order they were priced, so the next stored code is tried first.
        // With codes 12, 7, 30 a forward pass takes entries 0, 1 and 2 without a search.
        if (m_kovetkezo < m_arKodok.size() && m_arKodok[m_kovetkezo] == kod) return m_arak[m_kovetkezo++];
        // Out of sequence the code is searched and the position set behind it. Going back to 12
        // after 30 finds entry 0 and expects entry 1, code 7, next. A code that was not priced
        // gets a default TEgysegar.
        const auto it = m_arSor.constFind(kod);
        if (it == m_arSor.constEnd()) return TEgysegar();
        m_kovetkezo = size_t(*it) + 1;
        return m_arak[size_t(*it)];
    }
    TEgysegar ar;
    ar.netto = d.fieldByLatin1("ar_netto").asDecimal();
    ar.brutto = d.fieldByLatin1("ar_brutto").asDecimal();
    if (m_szuro.deviza == kHuf) return ar;
    // As the data module converts, at the rates read once for the run.
    const auto rate = [this](const QString& deviza, const QDate&) -> std::optional<Decimal> {
        // The date is ignored because the map holds one rate per currency for the whole run. HUF
        // is never put in it, so asking for HUF gives no rate.
        const auto it = m_arfolyamok.find(deviza);
        if (it == m_arfolyamok.end()) return std::nullopt;
        return *it;
    };
    const QString ford = m_forrasDeviza;
    // Net and gross are converted separately and rounded to four places, a half going to the even
    // digit: 2.00005 becomes 2.0000 and 2.00015 becomes 2.0002.
    ar.netto = IniFunct::ConvertCurrency(ford, m_szuro.deviza, ar.netto, QDate(), rate).rounded(4, platform::RoundingMode::HalfEven);
    ar.brutto = IniFunct::ConvertCurrency(ford, m_szuro.deviza, ar.brutto, QDate(), rate).rounded(4, platform::RoundingMode::HalfEven);
    return ar;
}

// Prices every listed item for the partner in one go. Needs m_query open, walks it to its end for
// the codes, and then fills three members: m_arak and m_arKodok run parallel in row order, and
// m_arSor maps a code to its place in them.
void ArjegyzekLista::partnerArak()
{
    m_arak.clear();
    m_arSor.clear();
    m_arKodok.clear();
    m_kovetkezo = 0;
    QList<int> kodok;
    kodok.reserve(m_query.recordCount());
    // The field is looked up once; the reference follows the current row as the loop moves on.
    const platform::db::Field& kod = m_query.fieldByName(QStringLiteral("kod"));
    for (m_query.first(); !m_query.eof(); m_query.next()) kodok << int(kod.asInteger());
    // A moment given in the filter fixes the prices to that time; otherwise the clock is read
    // once, so all items are priced at the same moment.
    const QDateTime most = m_szuro.most.isValid() ? m_szuro.most : QDateTime::currentDateTime();
    const Decimal egy(1);
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(m_dm));
    const dmprices::ArakElore elore(m_dm, kodok, m_szuro.partnerKod, most.date(), m_szuro.deviza, egy);
    // Declared after elore, and so destroyed before it, since it was given that object's address.
    // Both have to live until the pricing loop is done.
    const dmprices::AktivArakElore aktiv(&elore);
    // The settings, the partner and its discount once for the list.
    TPartnerArKornyezet kornyezet = pricesOf(m_dm).PartnerArKornyezet(m_szuro.partnerKod, kp);
    m_arak.reserve(size_t(kodok.size()));
    m_arSor.reserve(kodok.size());
    for (int kod : kodok) {
        // The price is written straight into the stored element. The reference is used only until
        // the next emplace_back, which could otherwise move it.
        TEgysegar& e = m_arak.emplace_back();
        pricesOf(m_dm).GetPartnerEgysegar(kornyezet, kod, 0, true, most, m_szuro.deviza, egy, e);
        // Should a code occur twice, the map keeps the later place, while the parallel vectors
        // still hold both.
        m_arSor.insert(kod, int(m_arak.size() - 1));
    }
    m_arKodok.assign(kodok.cbegin(), kodok.cend());
}

// Returns false only when a needed exchange rate is missing. By then the filter is replaced and
// the stored prices are cleared, but the query has not been reopened and the headings are
// unchanged.
bool ArjegyzekLista::run(const ArjegyzekSzuro& sz)
{
    m_szuro = sz;
    m_arak.clear();
    m_arSor.clear();
    m_arKodok.clear();
    m_kovetkezo = 0;
    m_arfolyamok.clear();
    const QDateTime most = sz.most.isValid() ? sz.most : QDateTime::currentDateTime();
    QString arfolyamSzoveg;
    m_forrasDeviza = kHuf;
    // Only stored prices need converting here; partner prices are asked for in the chosen currency
    // from the start.
    if (sz.mod == ArMod::Egysegar && sz.deviza != kHuf) {
        // The kind's currency and the chosen one at today's rate, before any
        // row: without a rate the list is not made.
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(sz.egysegarKod, info);
        m_forrasDeviza = info.deviza_nev.isEmpty() ? kHuf : info.deviza_nev;
        for (const QString& d : {m_forrasDeviza, sz.deviza}) {
            // Each foreign currency is read once: a EUR kind listed in USD needs two rates, a HUF
            // kind in EUR one, and a EUR kind in EUR also one.
            if (d == kHuf || m_arfolyamok.contains(d)) continue;
            const Decimal r = pricesOf(m_dm).GetArfolyam(d, true, most);
            // A zero or negative rate counts as missing, as no price can be converted with it.
            if (r <= Decimal(0)) return false;
            m_arfolyamok.insert(d, r);
        }
        arfolyamSzoveg = m_arfolyamok.value(sz.deviza).toString();
    }
    // The rates come first, so a run that fails on them leaves the previous rows open.
    m_query.close();
    analyses::lekerdezesNyit(m_query, arjegyzekStatement(sz), QStringLiteral("Arjegyzek_listazasaForm_TetelZReadOnlyQuery.sql"));
    // Reading the keys leaves the calculated fields for the rows' first show.
    if (sz.mod == ArMod::Partner) partnerArak();
    QString t;
    // The filter line grows piece by piece, each call returning the text with one more part. It is
    // kept in m_szuroSor and also printed in the heading.
    t = IniFunct::AddFilterLabelText(t, sz.mod == ArMod::Egysegar
                                            ? QStringLiteral("Egységár választás: Választott eladásiáron [") + sz.egysegarNev
                                                  + QLatin1Char(']')
                                            : sz.partnerNev + QStringLiteral(" partner részére, azonnali fizetésmód alkalmazása esetén"));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Tétel típus: ") + arjegyzekTipusFeliratok().value(sz.teteltipus));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Akciós tétel: ") + analyses::akciosFeliratok().value(sz.akcios));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Engedély köteles: ") + analyses::engedelyFeliratok().value(sz.engkot));
    if (sz.fajtaSzuro) {
        QStringList f;
        for (const QString& n : sz.fajtaNev) f << n;
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Fajta: ") + f.join(QStringLiteral(", ")));
    }
    if (sz.deviza != kHuf) {
        // Still empty in partner mode, where no rate was needed for the prices; it is read here
        // only to be printed.
        if (arfolyamSzoveg.isEmpty()) arfolyamSzoveg = pricesOf(m_dm).GetArfolyam(sz.deviza, true, most).toString();
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Alkalmazott deviza: ") + sz.deviza
                                                + QStringLiteral("  *  Alkalmazott árfolyam: ") + arfolyamSzoveg);
    }
    m_szuroSor = t;
    // Order 0 is the name; orders 1 to 3 take entries 0 to 2 of m_nevsorok, so order 2 prints the
    // caption of sor3.
    const QString sorrend = sz.sorrend == 0 ? QStringLiteral("Megnevezés") : m_nevsorok.value(sz.sorrend - 1);
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ A lista ") + sorrend + QStringLiteral(" sorrendben készült /"), t);
    // The headings of columns 2 to 4 follow the configured captions: i = 0 relabels QRLabel2, and
    // falls back to "Sor2" when m_nevsorok has no such entry.
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(i + 2), m_nevsorok.value(i, QStringLiteral("Sor%1").arg(i + 2)));
    return true;
}

} // namespace lists
