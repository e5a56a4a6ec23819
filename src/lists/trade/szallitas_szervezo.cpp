/*
 * Lists the document headers that have a delivery mode and prints them as a report that can be
 * grouped by currency. The filter struct drives everything: it becomes one SQL statement with
 * bound values, and the heading line is built from the same struct. The constructor sets up the
 * calculated fields and the report layout once; run() then opens the query. listaElokeszit() scans
 * the rows already open to decide on currency grouping, so run() has to come first. Both work on
 * the same query object and keep m_devizankent in step with the order last asked for.
 */
#include "lists/trade/szallitas_szervezo.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"
#include "data/filter_period.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/sql_text.h"
#include "platform/report/report.h"

namespace lists {

using analyses::SqlSzoveg;
using analyses::szamOszlop;
using analyses::szovegOszlop;
using platform::Decimal;
using namespace platform::report;

namespace {

// The expression goes into ORDER BY as plain text, so it must stay a constant written here. The
// two names differ where the SELECT renames a column: "nev" sorts by
// bizonylatszoveg_fej.partner_nev, while "osszeg" sorts by the alias of the subquery.
struct RendezoMezo {
    const char* mezo;
    const char* kifejezes;
};
// The query's columns by the name the grid knows them and the expression
// the order uses.
const RendezoMezo kRendezoMezok[] = {
    {"bizonylatszam", "raktar_mozgas_fej.bizonylatszam"},
    {"partner_kod", "raktar_mozgas_fej.partner_kod"},
    {"partner_szoveges_kod", "partner.szoveges_kod"},
    {"nev", "bizonylatszoveg_fej.partner_nev"},
    {"telj_datum", "raktar_mozgas_fej.telj_datum"},
    {"kelte", "raktar_mozgas_fej.kelte"},
    {"fiz_hatarido", "raktar_mozgas_fej.fiz_hatarido"},
    {"netto_arbevetel_vegosszeg_huf", "raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf"},
    {"brutto_arbevetel_vegosszeg_huf", "raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf"},
    {"telepules", "bizonylatszoveg_fej.partner_telepules"},
    {"cim", "bizonylatszoveg_fej.partner_cim"},
    {"atvevo", "bizonylatszoveg_fej.munkatars_nev"},
    {"raktar_mozgas_bizonylat", "raktar_mozgas_fej.raktar_mozgas_bizonylat"},
    {"fizetesmod_szla", "bizonylatszoveg_fej.fizetesmod_nev"},
    {"deviza_nev", "raktar_mozgas_fej.deviza_nev"},
    {"netto_arbevetel_vegosszeg", "raktar_mozgas_fej.netto_arbevetel_vegosszeg"},
    {"brutto_arbevetel_vegosszeg", "raktar_mozgas_fej.brutto_arbevetel_vegosszeg"},
    {"projekt", "raktar_mozgas_fej.projekt"},
    {"megjegyzes", "raktar_mozgas_fej.megjegyzes"},
    {"osszeg", "osszeg"},
    {"kod", "raktar_mozgas_fej.kod"},
};

// Translates a grid name by exact, case-sensitive comparison. The caller's text itself never
// reaches the SQL.
QString rendezoKifejezes(const QString& mezo)
{
    for (const RendezoMezo& m : kRendezoMezok)
        if (mezo == QLatin1String(m.mezo)) return QLatin1String(m.kifejezes);
    // An unknown or empty name falls back to the document number, so ORDER BY always has a valid
    // first expression.
    return QStringLiteral("raktar_mozgas_fej.bizonylatszam");
}

} // namespace

// Each field name must exist in the open query, either as a column or alias of
// szallitasStatement() or as a calculated field added in the constructor. The tags must stay
// unique: the group footer finds the column belonging to a subtotal by its tag and stops at the
// first match.
std::vector<analyses::ListaOszlop> szallitasListaOszlopok()
{
    const auto osszeg = [](int tag, const QString& cim, const QString& mezo, const char* maszk) {
        analyses::ListaOszlop o = szamOszlop(tag, cim, mezo);
        o.maszk = QLatin1String(maszk);
        return o;
    };
    const char* egesz = "###,###,###,###,##0";
    const char* tizedes = "###,###,###,###,##0.00";
    // Titles hold accented letters and are decoded as UTF-8; the field names are plain ASCII, for
    // which Latin-1 is enough.
    const auto szoveg = [](int tag, const char* cim, const char* mezo) {
        return szovegOszlop(tag, QString::fromUtf8(cim), QLatin1String(mezo));
    };
    return {szoveg(1, "Mozgásnem", "mozgasnem"),
            szoveg(2, "Dátum", "datum"),
            szoveg(3, "Bizonylatszám", "bizonylatszam"),
            szoveg(4, "Rk.mozg.biz.", "raktar_mozgas_bizonylat"),
            osszeg(kNettoHufTag, QStringLiteral("Nettó (HUF)"), QStringLiteral("netto_arbevetel_vegosszeg_huf"), egesz),
            osszeg(kBruttoHufTag, QStringLiteral("Bruttó (HUF)"), QStringLiteral("brutto_arbevetel_vegosszeg_huf"), egesz),
            szoveg(7, "Név", "nev"),
            szoveg(8, "Település", "telepules"),
            szoveg(9, "Cím", "cim"),
            szoveg(10, "Munkatárs", "atvevo"),
            szoveg(11, "Bizonylat fajta", "bizonylat_fajta_nev"),
            szoveg(12, "Ajánlat elfogadva", "Ajanlat_Elfogadva"),
            szoveg(13, "Fizetésmód", "fizetesmod_szla"),
            osszeg(14, QStringLiteral("Nettó"), QStringLiteral("netto_arbevetel_vegosszeg"), tizedes),
            osszeg(15, QStringLiteral("Bruttó"), QStringLiteral("brutto_arbevetel_vegosszeg"), tizedes),
            szoveg(16, "Kelte", "kelte"),
            szoveg(17, "Fiz.határidő", "fiz_hatarido"),
            szoveg(18, "Telj.dátum", "telj_datum"),
            szoveg(19, "Projekt", "projekt"),
            osszeg(20, QStringLiteral("Kedvezmény"), QStringLiteral("kedvezmeny"), tizedes),
            osszeg(21, QStringLiteral("Kedvezmény (HUF)"), QStringLiteral("kedvezmeny_huf"), tizedes),
            szoveg(22, "Partner kód", "partner_kod"),
            szoveg(23, "Partner kódmező", "partner_szoveges_kod"),
            szoveg(24, "Sztornó info", "sztorno_info"),
            szoveg(25, "Megjegyzés", "megjegyzes_text")};
}

const QStringList& szallitasRendezoMezok()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order is that of kRendezoMezok.
    static const QStringList l = [] {
        QStringList out;
        for (const RendezoMezo& m : kRendezoMezok) out << QLatin1String(m.mezo);
        return out;
    }();
    return l;
}

// Applies a click on a column to the filter and tells whether the list has to be read again. A
// column that cannot be sorted returns false and leaves the filter untouched.
bool szallitasRendezes(SzallitasSzuro& sz, const QString& mezo)
{
    if (!szallitasRendezoMezok().contains(mezo)) return false;
    // Only a repeated choice turns the direction; a new column keeps the current one. From "nev"
    // with irany 1, choosing "nev" gives 2, and choosing "kelte" after that stays at 2.
    if (mezo == sz.rendezoMezo) sz.irany = sz.irany == 1 ? 2 : 1;
    else sz.rendezoMezo = mezo;
    return true;
}

// Builds the LIKE pattern from prefix, year and number. With no prefix, year 2024 and number "123"
// it puts together "%2024%0000123%". A given prefix has no % before it, so it must stand at the
// very start of the document number.
QString bizonylatszamMinta(const SzallitasSzuro& sz)
{
    const QString szam = sz.szam.trimmed();
    // An empty result means no number filter; szallitasStatement() tests for it and leaves the
    // condition out.
    if (szam.isEmpty()) return {};
    // Pads to seven characters, then keeps the last seven: "123" becomes "0000123" and "123456789"
    // becomes "3456789".
    const QString hetes = szam.rightJustified(7, QLatin1Char('0')).right(7);
    const QString elotag = sz.elotag.isEmpty() ? QStringLiteral("%") : platform::db::likePattern(sz.elotag);
    return elotag + QString::number(sz.ev) + QLatin1Char('%') + platform::db::likePattern(hetes) + QLatin1Char('%');
}

// When a document number is given, the period is replaced by the whole of year ev, for example
// 2024-01-01 to 2024-12-31. It works on a copy, so the caller's dates survive. The statement and
// the heading line both go through here, which keeps the printed period equal to the queried one.
SzallitasSzuro bizonylatszamEve(SzallitasSzuro sz)
{
    if (!sz.szam.trimmed().isEmpty()) {
        sz.datum1 = QDate(sz.ev, 1, 1);
        sz.datum2 = QDate(sz.ev, 12, 31);
    }
    return sz;
}

// Assembles the query text and its bound values together. User input enters only through binds;
// the pasted pieces are constants from this file. The LEFT JOINs keep a header that has no text
// row, partner or voiding pair.
SqlSzoveg szallitasStatement(const SzallitasSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.*, bizonylatszoveg_fej.partner_nev as nev, bizonylatszoveg_fej.partner_orszag as orszag,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_iszam as iszam, bizonylatszoveg_fej.partner_telepules as telepules,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_cim as cim, bizonylatszoveg_fej.partner_adoszam as adoszam,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.mozgasnem_nev as mozgasnem, bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.munkatars_nev as atvevo, bizonylatszoveg_fej.partner_eng_szam as eng_szam,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam, bizonylatszoveg_fej.fizetesmod_zaradek,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_postacim_nev as postacim_nev, bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam, "
                         "bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules,"));
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_postacim_cim as postacim_cim, partner.szoveges_kod as partner_szoveges_kod,"));
    // Summed per document before it meets the row: no posting repeats a document.
    s.add(QStringLiteral("(SELECT coalesce(SUM(penzeszkoz_iktato.osszeg), 0) FROM penzeszkoz_iktato "
                         "WHERE penzeszkoz_iktato.raktar_mozgas_fej_kod = raktar_mozgas_fej.kod) as osszeg,"));
    // The numbers of the voiding pair come from joining the header table to itself twice;
    // onCalcFields puts them into sztorno_info.
    s.add(QStringLiteral("sztornozott.bizonylatszam as sztornozott_szam, sztornozo.bizonylatszam as sztornozo_szam"));
    s.add(QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("LEFT JOIN bizonylatszoveg_fej ON bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("LEFT JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej sztornozott ON sztornozott.kod = raktar_mozgas_fej.sztornozott_bizonylat_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_mozgas_fej sztornozo ON sztornozo.kod = raktar_mozgas_fej.sztornozo_bizonylat_kod"));
    const SzallitasSzuro ev = bizonylatszamEve(sz);
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kelte >= :datum1 and raktar_mozgas_fej.kelte <= :datum2"));
    s.bind(QStringLiteral("datum1"), ev.datum1);
    s.bind(QStringLiteral("datum2"), ev.datum2);
    // Applies even when no delivery mode is chosen. A header whose mode is NULL drops out as well,
    // since NULL <> 0 is not true.
    s.add(QStringLiteral("AND raktar_mozgas_fej.szallitasmod_kod <> 0"));
    // The third member serves both as placeholder in the text and as bind name, so the two cannot
    // drift apart. The names must differ from each other and from the other binds. Filtering by
    // partner.uzletkoto_kod also drops headers without a partner row, because the joined column is
    // NULL there.
    const struct {
        int kod;
        const char* oszlop;
        const char* nev;
    } kodok[] = {{sz.partnerKod, "raktar_mozgas_fej.partner_kod", "partner"},
                 {sz.szallitasmodKod, "raktar_mozgas_fej.szallitasmod_kod", "szallitasmod"},
                 {sz.fizetesmodKod, "raktar_mozgas_fej.fizetesmod_kod", "fizetesmod"},
                 {sz.uzletkotoKod, "partner.uzletkoto_kod", "uzletkoto"},
                 {sz.forrasRaktarKod, "raktar_mozgas_fej.forras_raktar_kod", "forras"},
                 {sz.celRaktarKod, "raktar_mozgas_fej.cel_raktar_kod", "cel"}};
    for (const auto& k : kodok) {
        // Code 0 means no restriction, so neither a condition nor a bind is added.
        if (k.kod == 0) continue;
        s.add(QStringLiteral("  and (") + QLatin1String(k.oszlop) + QStringLiteral(" = :") + QLatin1String(k.nev) + QLatin1Char(')'));
        s.bind(QLatin1String(k.nev), k.kod);
    }
    const QString minta = bizonylatszamMinta(sz);
    if (!minta.isEmpty()) {
        s.add(QStringLiteral("  and (raktar_mozgas_fej.bizonylatszam LIKE :bizonylatszam)"));
        s.bind(QStringLiteral("bizonylatszam"), minta);
    }
    // Finds the text anywhere in the note, ignoring case through upper() on both sides. The text
    // is not trimmed, so a filter of spaces alone still restricts the list.
    if (!sz.megjegyzes.isEmpty()) {
        s.add(QStringLiteral("  and (upper(raktar_mozgas_fej.megjegyzes) LIKE upper(:megjegyzes))"));
        s.bind(QStringLiteral("megjegyzes"), QLatin1Char('%') + platform::db::likePattern(sz.megjegyzes) + QLatin1Char('%'));
    }
    const QString irany = sz.irany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Currency must lead when grouping, so that rows of one currency stand together. The unique
    // code comes last to fix the order of equal values. For "kelte", irany 1 and grouping, the
    // order is deviza_nev, kelte DESC, kod DESC.
    s.add(QStringLiteral("  order by ") + (sz.devizankent ? QStringLiteral("raktar_mozgas_fej.deviza_nev, ") : QString())
          + rendezoKifejezes(sz.rendezoMezo) + irany + QStringLiteral(", raktar_mozgas_fej.kod") + irany);
    return s;
}

// Describes the filter for the report heading, passing the growing text through AddFilterLabelText
// for each part. The names are taken from the filter as they are, not looked up, so the caller
// must keep each name in step with its code.
QString szallitasSzuroSor(const SzallitasSzuro& sz)
{
    const SzallitasSzuro ev = bizonylatszamEve(sz);
    QString t = IniFunct::AddFilterLabelText(QString(),
                                             QStringLiteral("Bizonylat kelte: ") + IniFunct::FilterPeriodText(ev.datum1, ev.datum2));
    // Skips code 0, the same test the statement uses, so an unused code filter is not printed.
    const auto add = [&t](int kod, const QString& szoveg) {
        if (kod != 0) t = IniFunct::AddFilterLabelText(t, szoveg);
    };
    add(sz.szallitasmodKod, QStringLiteral("Szállítás mód:") + sz.szallitasmodNev);
    add(sz.forrasRaktarKod, QStringLiteral("Forrásraktár: ") + sz.forrasRaktarNev);
    add(sz.celRaktarKod, QStringLiteral("Célraktár: ") + sz.celRaktarNev);
    add(sz.partnerKod, QStringLiteral("Partner: ") + sz.partnerNev);
    add(sz.fizetesmodKod, QStringLiteral("Fizetésmód: ") + sz.fizetesmodNev);
    add(sz.uzletkotoKod, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    if (!sz.megjegyzes.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Megjegyzés: ") + sz.megjegyzes);
    return t;
}

// Prepares what every later run reuses. The print handlers hold this object's address and raw
// pointers to bands of m_report, so the object must stay in place and the report must not be
// replaced while they are in use.
SzallitasSzervezo::SzallitasSzervezo(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("raktar_mozgas_fej_ZQuery"))
{
    using platform::db::FieldType;
    // The quote status is not worked out here: it stays empty.
    for (const char* f : {"sztorno_info", "bizonylat_fajta_nev", "bizonylat_fajta_txt", "megjegyzes_text", "Ajanlat_Elfogadva"})
        m_query.addCalculatedField(QLatin1String(f), FieldType::String);
    for (const char* f : {"kedvezmeny_huf", "kedvezmeny", "tartozas"}) m_query.addCalculatedField(QLatin1String(f), FieldType::Decimal);
    m_query.events().onCalcFields = [](platform::db::Dataset& d) {
        const auto i = [&d](const char* n) { return int(d.fieldByName(QLatin1String(n)).asInteger()); };
        QString sztorno;
        // The link to the document voided by this one is checked first and wins if both are set. A
        // header that voids number "A-12" shows "Sztornózó (A-12)"; the voided one shows
        // "Sztornózott" with the number of its counterpart.
        if (i("sztornozott_bizonylat_kod") != 0)
            sztorno = QStringLiteral("Sztornózó (") + d.fieldByName(QStringLiteral("sztornozott_szam")).asString() + QLatin1Char(')');
        else if (i("sztornozo_bizonylat_kod") != 0)
            sztorno = QStringLiteral("Sztornózott (") + d.fieldByName(QStringLiteral("sztornozo_szam")).asString() + QLatin1Char(')');
        d.fieldByName(QStringLiteral("sztorno_info")).setAsString(sztorno);
        const int fajta = i("bizonylat_fajta");
        const QString nev = IniFunct::GetBizonylatFajtaNev(fajta);
        QString teljes = nev;
        // The suffix tells how a proforma and an invoice are linked: by the target kind on the
        // proforma, by the source kind on the invoice. Without a kind name no suffix is added, so
        // it never prints alone. bizonylat_fajta_txt keeps the bare name.
        if (!nev.isEmpty() && fajta == kinds::Fajta::ProformaSzamla && i("cel_bizonylat_fajta") == kinds::Fajta::Szamla)
            teljes += QStringLiteral(" [számlázott]");
        if (!nev.isEmpty() && fajta == kinds::Fajta::Szamla && i("forras_bizonylat_fajta") == kinds::Fajta::ProformaSzamla)
            teljes += QStringLiteral(" [proforma számlából]");
        d.fieldByName(QStringLiteral("bizonylat_fajta_nev")).setAsString(teljes);
        d.fieldByName(QStringLiteral("bizonylat_fajta_txt")).setAsString(nev);
        // Cuts negative discounts to zero: 150 stays 150, -150 becomes 0.
        const auto pozitiv = [&d](const char* n) {
            const Decimal v = d.fieldByName(QLatin1String(n)).asDecimal();
            return v > Decimal(0) ? v : Decimal(0);
        };
        d.fieldByName(QStringLiteral("kedvezmeny_huf")).setAsDecimal(pozitiv("netto_kedvezmeny_huf"));
        d.fieldByName(QStringLiteral("kedvezmeny")).setAsDecimal(pozitiv("netto_kedvezmeny"));
        d.fieldByName(QStringLiteral("megjegyzes_text")).setAsString(d.fieldByName(QStringLiteral("megjegyzes")).asString());
        // The debt is left at 0: the paid sum ignores the payment's direction.
        d.fieldByName(QStringLiteral("tartozas")).setAsDecimal(Decimal(0));
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Szállítás szervező");
    l.osszegCimke = QStringLiteral("Teljes összeg:");
    l.oszlopok = szallitasListaOszlopok();
    l.csoportMezo = QStringLiteral("deviza_nev");
    // listaElokeszit() looks up the group's header and footer bands by these same names, so a
    // change here must be made there too.
    l.csoportFej = QStringLiteral("QRGroup_deviza");
    l.csoportLab = QStringLiteral("QRBand_deviza_lab");
    l.csoportFejMezo = QStringLiteral("deviza_nev");
    l.csoportFejTag = 1;
    m_report = analyses::listaReport(l);
    Report& r = *m_report;
    Band* detail = r.band(l.detailBand);
    Band* summary = r.band(l.summaryBand);
    Band* lab = r.band(l.csoportLab);
    Control& c = lab->addDataText(QStringLiteral("QRDBText_deviza_lab"), QStringLiteral("deviza_nev"), {});
    c.setPixelGeometry(0, 2, 40, 16);
    c.font = reportFont(8, true);
    Control& reszosszeg = lab->addLabel(QStringLiteral("QRLabel_reszosszeg"), QStringLiteral(" részösszeg:"), {});
    reszosszeg.setPixelGeometry(40, 2, 75, 16);
    reszosszeg.font = reportFont(8, true);
    // The subtotals stand under the columns the list dialog has chosen and
    // placed: the forint totals under the summary's, the rest under their
    // detail field.
    lab->beforePrint = [detail, summary](Band& b, bool&) {
        for (const auto& s : b.controls()) {
            // Controls without a positive tag, which belong to no column, keep their own place.
            if (s->tag <= 0) continue;
            const bool forint = s->tag == kNettoHufTag || s->tag == kBruttoHufTag;
            const Band* forras = forint ? summary : detail;
            for (const auto& m : forras->controls()) {
                // In the summary band a matching tag is not enough for the forint totals: the
                // control must also be a sum. In the detail band the first control with the tag is
                // taken. If nothing matches, the subtotal keeps its last position and visibility.
                if (m->tag != s->tag || (forint && m->kind != ControlKind::Sum)) continue;
                s->enabled = m->enabled;
                s->geometry.setLeft(m->geometry.left());
                s->geometry.setWidth(m->geometry.width());
                break;
            }
        }
    };
    // A voided document's line prints struck through.
    detail->beforePrint = [this](Band& b, bool&) {
        const bool torolt = m_query.fieldByName(QStringLiteral("torolve")).asInteger() == 1;
        // Set on every row in both directions, because the same controls print all rows; otherwise
        // the strikeout would carry over to the lines after a voided one.
        for (const auto& d : b.controls()) d->font.setStrikeOut(torolt);
    };
}

SzallitasSzervezo::~SzallitasSzervezo() = default;

void SzallitasSzervezo::run(const SzallitasSzuro& sz)
{
    m_devizankent = sz.devizankent;
    analyses::lekerdezesNyit(m_query, szallitasStatement(sz), QStringLiteral("szallitas_szervezo_Form_raktar_mozgas_fej_ZQuery.sql"));
}

// Tells whether any listed row has a currency other than HUF; an empty name counts as other, an
// empty list gives false. It moves the cursor of the shared query and goes back to the first row
// on both exits, so a position held before the call is lost.
bool SzallitasSzervezo::devizas()
{
    for (m_query.first(); !m_query.eof(); m_query.next())
        if (m_query.fieldByName(QStringLiteral("deviza_nev")).asString() != QLatin1String("HUF")) {
            m_query.first();
            return true;
        }
    m_query.first();
    return false;
}

// Expects the filter of the last run(), since the currency check reads the rows already open while
// the heading is written from sz.
void SzallitasSzervezo::listaElokeszit(const SzallitasSzuro& sz)
{
    SzallitasSzuro lista = sz;
    lista.devizankent = devizas();
    m_devizankent = lista.devizankent;
    // Reads again only when grouping is needed, to bring the rows into currency order. A list
    // entirely in HUF prints from the rows at hand. The caller's filter is not changed, as the
    // flag is set on a copy.
    if (lista.devizankent) run(lista);
    // Both bands are set each time, not just switched on: the report object is reused, and an
    // earlier grouped print would otherwise leave them showing on a forint-only list.
    m_report->band(QStringLiteral("QRGroup_deviza"))->enabled = lista.devizankent;
    m_report->band(QStringLiteral("QRBand_deviza_lab"))->enabled = lista.devizankent;
    analyses::setFejSzovegek(*m_report, QStringLiteral("< ") + sz.rendezoMezo + QStringLiteral(" sorrend. >"), szallitasSzuroSor(sz));
}

} // namespace lists
