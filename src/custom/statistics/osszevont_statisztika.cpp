/*
 * Builds one SQL statement from the filter, opens it, and works out an item's profit figures and
 * stock values on the client while the records are calculated. run() stores the filter before it
 * opens the query, because the handler set in the constructor calls calcFields(), which reads the
 * valuation and percentage mode from that stored copy. Field names tie the parts together: the
 * SELECT list, the calculated fields, the cached field pointers and the report columns have to
 * agree on them. calcFields() first tries whole-number arithmetic on the server's text and falls
 * back to Decimal when a figure does not fit, so the same formulas stand there twice.
 */
#include "custom/statistics/osszevont_statisztika.h"

#include <algorithm>
#include <string_view>

#include "analyses/kod_nevek.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/document_kinds.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/decimal/decimal.h"
#include "platform/report/report.h"

namespace custom {

using analyses::ListaOszlop;
using analyses::SqlSzoveg;
using analyses::szamOszlop;
using analyses::szovegOszlop;
using platform::Decimal;
using platform::db::FieldType;

namespace {

// Gives an empty name when the agent has no row, so callers can join the result into a text
// without a check.
QString agentName(platform::db::Connection& db, int kod)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT nev FROM uzletkoto WHERE kod = $1"), {kod});
    return r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
}

// The sort column goes into the statement as text, not as a parameter, so it is picked from this
// fixed list by index. An index outside it is clamped: -1 sorts by the first column, 7 by t.sor4.
const QString& sorrendOszlop(int sorrend)
{
    static const QString oszlopok[] = {QStringLiteral("t.lang_0000040e"), QStringLiteral("t.besorolas"),
                                       QStringLiteral("t.sor2"), QStringLiteral("t.sor4")};
    return oszlopok[qBound(0, sorrend, 3)];
}

// Kelte leaves the switch and shares the final return, which also serves a value outside the enum.
QString datumNev(analyses::DatumFajta f)
{
    switch (f) {
    case analyses::DatumFajta::TeljDatum: return QStringLiteral("Teljesítés dátuma");
    case analyses::DatumFajta::FizHatarido: return QStringLiteral("Fizetési határideje");
    case analyses::DatumFajta::Kelte: break;
    }
    return QStringLiteral("Bizonylat kelte");
}

} // namespace

const QList<int>& osszevontRaktarak()
{
    static const QList<int> raktarak{1, 5, 8, 13};
    return raktarak;
}

// Both agent fields are cleared first, so an earlier choice does not outlive a new one. A negative
// code stops there, and the empty list makes osszevontStatement() and the filter line leave the
// agent out. Code 0 is not negative and is filtered as an agent of its own.
void uzletkotoValasztas(platform::db::Connection& db, int kod, OsszevontSzuro& sz)
{
    sz.uzletkotoKodok.clear();
    sz.uzletkotoNev.clear();
    if (kod < 0) return;
    sz.uzletkotoKodok = {kod};
    sz.uzletkotoNev = agentName(db, kod);
    const platform::db::Result r = db.exec(QStringLiteral("SELECT btrim(adoszam) FROM tulajdonos LIMIT 1"));
    const QString adoszam = r.rowCount() > 0 ? r.value(0, 0).toString() : QString();
    // With the switch on, agent 102 gives the list {102, 106} and a name of the form "first +
    // second"; with it off, or for another agent, the list keeps its single code.
    if (kod == 102 && owners::ownerSwitches(adoszam).agent102CountsAgent106) {
        // The name says both agents, so both are counted.
        sz.uzletkotoKodok << 106;
        sz.uzletkotoNev += QStringLiteral(" + ") + agentName(db, 106);
    }
}

// Text and bound values are put together side by side: a condition that names a parameter is added
// under the same test as its bind, so the two have to be changed together. The filter's values are
// bound; the date column and the sort column are spliced in as names.
SqlSzoveg osszevontStatement(const OsszevontSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT    t.kod, t.lang_0000040e, t.sor2, t.sor3, t.sor4, t.besorolas,"));
    // The aliases fajta1 to fajta6 are the field names the constructor's category columns use.
    for (int i = 1; i <= 6; ++i) s.add(QStringLiteral("    tf%1.lang_0000040e as fajta%1,").arg(i));
    s.add(QStringLiteral("    tr.keszlet, tr.foglalt, tr.rendelt,"));
    s.add(QStringLiteral("    e.eladas_13, e.eladas_db_13, e.osszeg_atlagar_13, e.osszeg_fifo_13,"));
    s.add(QStringLiteral("    tr.minimum_keszlet, tr.maximum_keszlet,"));
    s.add(QStringLiteral("    t.utolsobeszerzesiar, t.utolsobeszerzesiar_eur, t.utolsobeszerzesiar_usd, t.utolsobeszerzesiar_cny"));
    s.add(QStringLiteral("   FROM tetel t"));
    // The warehouse group's stock and the period's sales are each summed per
    // item once: one row per item, none multiplies the other, and the
    // statement needs no grouping of its own.
    s.add(QStringLiteral("   LEFT JOIN "));
    // An item without a row in the warehouse group gets nulls here through the LEFT JOIN, not
    // zeros. The conditions below and calcFields() both depend on how such nulls are read.
    s.add(QStringLiteral("      (SELECT tetel_kod,SUM(keszlet) as keszlet,SUM(foglalt) as foglalt,SUM(rendelt) as rendelt,"
                         "SUM(minimum_keszlet) as minimum_keszlet,SUM(maximum_keszlet) as maximum_keszlet "));
    s.add(QStringLiteral("         FROM tetel_raktar "));
    s.add(QStringLiteral("        WHERE raktar_kod = ANY(:raktarak_13) "));
    s.add(QStringLiteral("       GROUP BY tetel_kod ) tr"));
    s.add(QStringLiteral("         ON tr.tetel_kod=t.kod"));
    s.bind(QStringLiteral("raktarak_13"), analyses::kodokParam(osszevontRaktarak()));
    // Sales: receipts, invoices and export invoices without a target warehouse.
    s.add(QStringLiteral("   LEFT JOIN "));
    // Cost is summed movement by movement as unit price times quantity, at average price and at
    // FIFO price side by side. calcFields() then picks one of the two sums, so the valuation does
    // not change the statement.
    s.add(QStringLiteral("      (SELECT rm_13.tetel_kod, SUM(rm_13.netto_arbevetel_huf) as eladas_13, SUM(rm_13.mennyiseg) as eladas_db_13,"
                         " SUM(rm_13.forras_raktar_atlagar*rm_13.mennyiseg) as osszeg_atlagar_13,"
                         " SUM(rm_13.forras_raktar_fifo_ar*rm_13.mennyiseg) as osszeg_fifo_13"));
    s.add(QStringLiteral("         FROM raktar_mozgas rm_13"));
    s.add(QStringLiteral("        WHERE rm_13.csak_fobizonylat_tetel = 0 AND rm_13.fobizonylaton_nem_jelenik_meg = 0"));
    s.add(QStringLiteral("          AND rm_13.fej_kod in (SELECT kod FROM raktar_mozgas_fej WHERE cel_raktar_kod = 0 AND "
                         "(bizonylat_fajta = ANY(:fajtak_13))"));
    const QString datum = analyses::datumOszlop(sz.datumFajta);
    // The date test belongs to the document header: the closing bracket here ends the IN (SELECT
    // ...) opened two pieces earlier. Both ends of the period are included.
    s.add(QStringLiteral("   AND %1 >= :datum1_13 AND %1 <= :datum2_13)").arg(datum));
    s.add(QStringLiteral("       GROUP BY rm_13.tetel_kod ) e"));
    s.add(QStringLiteral("         ON e.tetel_kod=t.kod"));
    s.bind(QStringLiteral("fajtak_13"),
           QVariantList{kinds::Fajta::Nyugta, kinds::Fajta::Szamla, kinds::Fajta::ExportSzamla});
    s.bind(QStringLiteral("datum1_13"), sz.datum1);
    s.bind(QStringLiteral("datum2_13"), sz.datum2);
    // These are inner joins, so an item drops out of the list if one of its six category codes, or
    // its usual supplier's code, has no row in the joined table. An unset code therefore needs a
    // row of its own there too.
    for (int i = 1; i <= 6; ++i) s.add(QStringLiteral("   INNER JOIN tetel_fajtak tf%1 ON tf%1.kod = t.fajta%1").arg(i));
    s.add(QStringLiteral("   INNER JOIN partner p ON p.kod = t.jellemzo_beszallito"));
    s.add(QStringLiteral("   WHERE (t.kod <> 0)"));
    if (sz.fajtaSzuro) analyses::fajtaFeltetelek(s, sz.fajta, sz.fajtaNev, QStringLiteral("  and (t.fajta%1 = :fajta%1)"));
    if (sz.szallitoKod != 0) {
        s.add(QStringLiteral("  and (t.jellemzo_beszallito = :szallito)"));
        s.bind(QStringLiteral("szallito"), sz.szallitoKod);
    }
    if (!sz.uzletkotoKodok.isEmpty()) {
        // The agent is looked up on the item's usual supplier, joined as p, and not on the buyer
        // of the sale. The postal code below works the same way.
        s.add(QStringLiteral("  and (p.uzletkoto_kod = ANY(:uzletkotok))"));
        s.bind(QStringLiteral("uzletkotok"), analyses::kodokParam(sz.uzletkotoKodok));
    }
    if (!sz.iranyitoszam.isEmpty()) {
        s.add(QStringLiteral("  and (p.iszam = :iszam)"));
        s.bind(QStringLiteral("iszam"), sz.iranyitoszam);
    }
    // A comparison with null is not true in SQL, so an item with neither stock nor sales rows
    // falls out under both narrowing choices. Under CsakErtekes one true branch is enough: null
    // stock with sales of 500 stays. The sales test looks at the net value, not the quantity, so
    // sales that add up to 0 count as no sales.
    switch (sz.teljesseg) {
    case Teljesseg::CsakErtekes:
        s.add(QStringLiteral("  and ((tr.keszlet <> 0) OR (tr.foglalt <> 0) OR (tr.rendelt <> 0) OR (e.eladas_13 <> 0)) "));
        break;
    case Teljesseg::CsakEladott:
        s.add(QStringLiteral("  and (e.eladas_13 <> 0) "));
        break;
    case Teljesseg::MindenSor:
        break;
    }
    s.add(QStringLiteral(" ORDER BY ") + sorrendOszlop(sz.sorrend));
    return s;
}

// Anything other than Atlagar is named FIFO, the same split calcFields() uses when it picks the
// cost field.
QString ertekelesNev(Ertekeles e)
{
    return e == Ertekeles::Atlagar ? QStringLiteral("Mérlegelt átlagáron") : QStringLiteral("FIFO");
}

// The line grows by passing the text so far through AddFilterLabelText() with the next label, so
// the order of the calls is the order of the labels.
QString osszevontSzuroSor(const OsszevontSzuro& sz)
{
    QString t = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Időszak1 (") + datumNev(sz.datumFajta) + QStringLiteral("): ")
                                                            + sz.datum1.toString(QStringLiteral("yyyy.MM.dd.")) + QStringLiteral(" - ")
                                                            + sz.datum2.toString(QStringLiteral("yyyy.MM.dd.")));
    // The window has no warehouse choice: the label stands alone.
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Raktár: "));
    if (sz.fajtaSzuro) {
        QStringList nevek;
        for (const QString& n : sz.fajtaNev) nevek << n;
        t = IniFunct::AddFilterLabelText(t, QStringLiteral("Fajta: ") + nevek.join(QStringLiteral(", ")));
    }
    if (sz.szallitoKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Jell. beszállító: ") + sz.szallitoNev);
    if (!sz.uzletkotoKodok.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    return IniFunct::AddFilterLabelText(t, QStringLiteral("Értékelés módja ") + ertekelesNev(sz.ertekeles));
}

// Trimming touches the two ends only: "Torvek For Cut 10" becomes "10", while a phrase removed
// from the middle leaves the spaces on both of its sides.
QString torvekForCutNelkul(const QString& nev)
{
    QString n = nev;
    n.remove(QStringLiteral("Torvek For Cut"), Qt::CaseInsensitive);
    return n.trimmed();
}

// Without the right to see purchase prices the struct's defaults stand: FIFO, not selectable. With
// it, the stored setting gives the starting value, 0 meaning average price and other values FIFO.
ErtekelesValasztas ertekelesValasztas(platform::db::Connection& db)
{
    ErtekelesValasztas v;
    if (analyses::beszerzesiArLathato(db)) {
        v.valaszthato = true;
        v.ertekeles = analyses::analizisBeallitasok(db).arnyilvantartasModja == 0 ? Ertekeles::Atlagar : Ertekeles::Fifo;
    }
    return v;
}

QString OsszevontStatisztika::cim() { return QStringLiteral("Egyedi értékesítés statisztika (egyesített)"); }

OsszevontStatisztika::OsszevontStatisztika(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelekZReadOnlyQuery"))
{
    // The calculated fields have to exist before the first calculation, since CalcMezok looks them
    // up by these names.
    m_query.addCalculatedField(QStringLiteral("nev"), FieldType::String);
    for (const char* mezo : {"osszeg_nyilvantartasi", "haszon", "haszon_egyegysegre", "haszon_szazalek", "eladas_ertek_utolsobeszar",
                             "eladas_ertek_utolsobeszar_eur", "eladas_ertek_utolsobeszar_usd", "eladas_ertek_utolsobeszar_cny"})
        m_query.addCalculatedField(QString::fromLatin1(mezo), FieldType::Decimal);
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) { calcFields(d); };

    analyses::ListaReportLeiras l;
    l.cim = cim();
    l.fekvo = true;
    // The tag is more than a position: setNevsorok() finds a caption as "QRLabel" plus the tag.
    // Renumbering a column here means changing the tags there as well.
    auto szam = [](int tag, const char* c, const char* mezo, bool osszeg) {
        ListaOszlop o = szamOszlop(tag, QString::fromUtf8(c), QString::fromLatin1(mezo), osszeg);
        o.maszk = analyses::osszegMaszk();
        return o;
    };
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Kod"), QStringLiteral("kod")),
                  szovegOszlop(2, QStringLiteral("Név"), QStringLiteral("nev")),
                  szovegOszlop(3, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  szovegOszlop(4, QStringLiteral("Sor4"), QStringLiteral("sor4"))};
    // The six category columns take the tags 5 to 10, right after the four fixed text columns.
    for (int i = 1; i <= 6; ++i)
        l.oszlopok.push_back(szovegOszlop(4 + i, QStringLiteral("Fajta%1").arg(i), QStringLiteral("fajta%1").arg(i)));
    l.oszlopok.push_back(szovegOszlop(11, QStringLiteral("Besorolás"), QStringLiteral("besorolas")));
    l.oszlopok.push_back(szam(12, "Készlet", "keszlet", false));
    l.oszlopok.push_back(szam(13, "Foglalt", "foglalt", false));
    l.oszlopok.push_back(szam(14, "Rendelt", "rendelt", false));
    l.oszlopok.push_back(szam(15, "Értékesítés", "eladas_13", true));
    l.oszlopok.push_back(szam(17, "Értékesítés db", "eladas_db_13", false));
    l.oszlopok.push_back(szam(19, "Utolsó besz.ár HUF", "utolsobeszerzesiar", false));
    l.oszlopok.push_back(szam(20, "Utolsó besz.ár EUR", "utolsobeszerzesiar_eur", false));
    l.oszlopok.push_back(szam(21, "Utolsó besz.ár USD", "utolsobeszerzesiar_usd", false));
    l.oszlopok.push_back(szam(22, "Utolsó besz.ár CNY", "utolsobeszerzesiar_cny", false));
    l.oszlopok.push_back(szam(23, "Minimum készlet", "minimum_keszlet", false));
    l.oszlopok.push_back(szam(24, "Maximum készlet", "maximum_keszlet", false));
    l.oszlopok.push_back(szam(25, "Haszon", "haszon", true));
    l.oszlopok.push_back(szam(26, "Haszon egy egységre", "haszon_egyegysegre", false));
    l.oszlopok.push_back(szam(27, "Haszon %", "haszon_szazalek", false));
    l.oszlopok.push_back(szovegOszlop(28, QStringLiteral("Sor3"), QStringLiteral("sor3")));
    l.oszlopok.push_back(szam(29, "Készlet besz.ár HUF", "eladas_ertek_utolsobeszar", true));
    l.oszlopok.push_back(szam(30, "Készlet besz.ár EUR", "eladas_ertek_utolsobeszar_eur", true));
    l.oszlopok.push_back(szam(31, "Készlet besz.ár USD", "eladas_ertek_utolsobeszar_usd", true));
    l.oszlopok.push_back(szam(32, "Készlet besz.ár CNY", "eladas_ertek_utolsobeszar_cny", true));
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QStringLiteral("-"), QString());
}

OsszevontStatisztika::~OsszevontStatisztika() = default;

// The tags 3, 28 and 4 belong to the columns sor2, sor3 and sor4, in that order; sor3 sits near
// the end of the report, hence the jump. A list that is too short falls back to the plain names:
// with one entry given, the other two captions read "Sor3" and "Sor4".
void OsszevontStatisztika::setNevsorok(const QStringList& sor234)
{
    static const int kTag[] = {3, 28, 4};
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kTag[i]), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

// Holds plain pointers into the dataset and owns none of the fields.
struct OsszevontStatisztika::CalcMezok {
    using Field = platform::db::Field;
    explicit CalcMezok(platform::db::Dataset& d)
    {
        auto f = [&d](const char* mezo) { return &d.fieldByName(QString::fromLatin1(mezo)); };
        lang = f("lang_0000040e");
        nev = f("nev");
        eladas = f("eladas_13");
        eladasDb = f("eladas_db_13");
        atlagar = f("osszeg_atlagar_13");
        fifo = f("osszeg_fifo_13");
        keszlet = f("keszlet");
        nyilvantartasi = f("osszeg_nyilvantartasi");
        haszon = f("haszon");
        egysegre = f("haszon_egyegysegre");
        szazalek = f("haszon_szazalek");
        const char* arak[] = {"utolsobeszerzesiar", "utolsobeszerzesiar_eur", "utolsobeszerzesiar_usd", "utolsobeszerzesiar_cny"};
        const char* ertekek[] = {"eladas_ertek_utolsobeszar", "eladas_ertek_utolsobeszar_eur", "eladas_ertek_utolsobeszar_usd",
                                 "eladas_ertek_utolsobeszar_cny"};
        // Price and stock value share an index: the base currency first, then EUR, USD and CNY.
        // The two name lists must keep the same order, or a value would be worked out from another
        // currency's price.
        for (size_t i = 0; i < 4; ++i) {
            ar[i] = f(arak[i]);
            ertek[i] = f(ertekek[i]);
        }
    }
    Field *lang, *nev, *eladas, *eladasDb, *atlagar, *fifo, *keszlet;
    Field *nyilvantartasi, *haszon, *egysegre, *szazalek;
    std::array<Field*, 4> ar{}, ertek{};
};

namespace {

// A numeric value of the record as a whole count of its last decimal place
// (m / 10^scale), read from the server's plain text. The calculation uses it
// to tell zeros without a Decimal and to find the quotients that come out
// even; every value it stores is still a Decimal of the same value.
struct Egesz {
    // "12.50" is held as m = 1250 with scale 2, "-0.05" as m = -5 with scale 2. The same value can
    // have several forms, so two of them may not be compared by m alone.
    __int128 m = 0;
    int scale = 0;
    bool isZero() const { return m == 0; }
};

// The limit leaves headroom in the 128-bit type, which reaches about 1.7 * 10^38: a value below
// 10^36 can still be multiplied by ten, or added to another such value, without overflow.
constexpr int kEgeszJegyek = 36; // |m| < 10^36: a product of two halves fits
constexpr int kDecimalJegyek = 18; // what Decimal reads from text exactly and fast

// The result fits for n from 0 to 38; callers keep n at 36 or below.
__int128 tizHatvany(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

const __int128 kEgeszHatar = tizHatvany(kEgeszJegyek);

// The field's value as an Egesz: a null reads as 0 (as asDecimal() reads
// it). False when the record does not come straight from the server or
// the text is not plain digits with an optional sign and point.
bool egeszOf(const platform::db::Field& f, Egesz& out)
{
    const char* t = nullptr;
    int len = 0;
    if (!f.rawText(t, len)) return false;
    out = Egesz();
    // A null field succeeds with the zero set just above, so an item without sales or stock rows
    // stays on the fast path.
    if (!t) return true;
    int i = 0;
    const bool negative = len > 0 && t[0] == '-';
    if (negative) ++i;
    bool point = false, digit = false;
    int digits = 0;
    for (; i < len; ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // A second point lands here too, as do exponents and words such as NaN; the caller then
        // leaves the figure to Decimal.
        if (c < '0' || c > '9') return false;
        digit = true;
        if (point) ++out.scale;
        // Leading zeros do not use up the digit limit, but those after the point still count in
        // the scale: "0.0005" gives m = 5, scale 4, one digit.
        if (out.m == 0 && c == '0') continue;
        if (++digits > kEgeszJegyek) return false;
        out.m = out.m * 10 + (c - '0');
    }
    // An empty text, a lone "-" or a lone "." has no digit and is refused rather than read as 0.
    if (!digit) return false;
    if (negative) out.m = -out.m;
    return true;
}

__int128 abs128(__int128 v) { return v < 0 ? -v : v; }

// a - b at the finer scale of the two; false when it would not fit.
bool kulonbseg(const Egesz& a, const Egesz& b, Egesz& out)
{
    // 12.5 - 3.25 is brought to scale 2: 125 * 10 - 325 * 1 = 925, that is 9.25.
    const int scale = std::max(a.scale, b.scale);
    const int da = scale - a.scale, db = scale - b.scale;
    if (da > kEgeszJegyek || db > kEgeszJegyek) return false;
    const __int128 pa = tizHatvany(da), pb = tizHatvany(db);
    // Tested by division before multiplying, because an overflow of the signed type could not be
    // detected afterwards. Both products stay below 10^36, so their difference fits, and the last
    // line checks it against the limit again.
    if (abs128(a.m) >= kEgeszHatar / pa || abs128(b.m) >= kEgeszHatar / pb) return false;
    out.m = a.m * pa - b.m * pb;
    out.scale = scale;
    return abs128(out.m) < kEgeszHatar;
}

// a / b when the quotient comes out even with at most 18 significant digits
// and 18 decimals: the value the Decimal division gives for it (it rounds
// only what lies past its 50 digits). False otherwise (divide as Decimal).
bool egeszHanyados(const Egesz& a, const Egesz& b, Egesz& out)
{
    // Worked on magnitudes, with the sign put back at the end. For 9.25 / 4 the values are 925 and
    // 4: 925 and 9250 leave a remainder, 92500 does not, so k = 2, q = 23125 and the scale is 2 +
    // 2 - 0 = 4, giving 2.3125. A quotient such as 1 / 3 does not come out even at any k and ends
    // in false.
    if (b.m == 0) return false;
    // a / b = (a.m / b.m) * 10^(b.scale - a.scale); find the fewest extra
    // decimals k at which a.m * 10^k is a multiple of b.m.
    const __int128 d = abs128(b.m);
    __int128 n = abs128(a.m);
    for (int k = 0; k <= kDecimalJegyek; ++k) {
        if (n % d == 0) {
            __int128 q = n / d;
            int scale = k + a.scale - b.scale;
            // The scale goes negative when the divisor has more decimals than the quotient needs:
            // 5 / 0.5 is 5 / 5 = 1 at scale -1, which becomes 10 at scale 0.
            for (; scale < 0; ++scale) {
                if (q >= kEgeszHatar / 10) return false;
                q *= 10;
            }
            // No trailing zeros counted as decimals.
            while (scale > 0 && q % 10 == 0) {
                q /= 10;
                --scale;
            }
            // decimalOf() takes no more than this, so a longer quotient is left to the Decimal
            // division.
            if (scale > kDecimalJegyek || q >= tizHatvany(kDecimalJegyek)) return false;
            out.m = ((a.m < 0) != (b.m < 0)) ? -q : q;
            out.scale = scale;
            return true;
        }
        if (n >= kEgeszHatar / 10) return false;
        n *= 10;
    }
    return false;
}

// e * 100, kept within 18 significant digits; false when it would not be.
bool szazalekSzor100(Egesz& e)
{
    // Moves the point while there are decimals and multiplies after that: 0.125 becomes 12.5 by
    // scale alone, while 0.5 drops its one decimal and then turns 5 into 50. On false, e may
    // already be changed by one step and must not be used.
    for (int i = 0; i < 2; ++i) {
        if (e.scale > 0) {
            --e.scale;
        } else {
            if (abs128(e.m) >= tizHatvany(kDecimalJegyek - 1)) return false;
            e.m *= 10;
        }
    }
    return true;
}

// The Decimal of an Egesz of at most 18 significant digits and 18 decimals:
// read from its plain text, as a value from the server is.
Decimal decimalOf(const Egesz& e)
{
    // Digits are written from the back of the buffer. For m = -5, scale 2 they come as 5, then 0,
    // then the point, then the leading 0 and the sign: "-0.05". The loop runs at least once, so
    // zero gives "0" and not an empty text. Callers must keep to the stated limits, as the parsed
    // result is used without a test.
    char buf[48];
    char* p = buf + sizeof buf;
    __int128 v = abs128(e.m);
    int written = 0;
    do {
        *--p = char('0' + int(v % 10));
        v /= 10;
        if (++written == e.scale) *--p = '.';
    } while (v != 0 || written < e.scale);
    if (written == e.scale && e.scale > 0) *--p = '0';
    if (e.m < 0) *--p = '-';
    return *Decimal::parse(std::string_view(p, size_t(buf + sizeof buf - p)));
}

} // namespace

// Whichever branch is taken, the name and the eight calculated figures are all written, so nothing
// is carried over from the record before. Keep this when adding an early return.
void OsszevontStatisztika::calcFields(platform::db::Dataset& d)
{
    if (!m_mezok) m_mezok = std::make_unique<CalcMezok>(d);
    const CalcMezok& m = *m_mezok;
    // Most items of a long list sold nothing in the period or have no stock:
    // their zeros share one value instead of each row holding its own copies.
    static const QVariant nulla = QVariant::fromValue(Decimal());
    const auto tesz = [](platform::db::Field* f, const Decimal& v) {
        if (v.isZero()) f->setValue(nulla);
        else f->setAsDecimal(v);
    };
    const QString nev = m.lang->asString();
    m.nev->setAsString(m_szuro.torvekForCutRejtve ? torvekForCutNelkul(nev) : nev);
    const bool atlagar = m_szuro.ertekeles == Ertekeles::Atlagar;
    const bool arbevetel = m_szuro.haszonSzazalek == HaszonSzazalek::ArbevetelTartalma;
    // Chosen once, so that the cost, the profit and the percentage rest on the same valuation in
    // both branches below.
    platform::db::Field* koltsegMezo = atlagar ? m.atlagar : m.fifo;
    // The figures as they came: zeros and quotients that come out even are
    // told without Decimal arithmetic; every other result is computed as
    // Decimal, as below.
    Egesz eladasE, dbE, koltsegE, haszonE, egysegreE, szazalekE;
    // The tests stop at the first failure, and the values read up to then are not used by the
    // Decimal branch. The difference has to come last, as it needs both operands.
    const bool egesz = egeszOf(*m.eladas, eladasE) && egeszOf(*m.eladasDb, dbE) && egeszOf(*koltsegMezo, koltsegE)
        && kulonbseg(eladasE, koltsegE, haszonE);
    if (egesz) {
        const Egesz& osztoE = arbevetel ? eladasE : koltsegE;
        if (koltsegE.isZero()) m.nyilvantartasi->setValue(nulla);
        else m.nyilvantartasi->setAsDecimal(koltsegMezo->asDecimal());
        if (haszonE.isZero()) {
            // No profit: nothing per unit, no percentage.
            m.haszon->setValue(nulla);
            m.egysegre->setValue(nulla);
            m.szazalek->setValue(nulla);
        } else {
            // Sales 1500.00, cost 1200.00 and 4 pieces give m = 30000, scale 2: a profit of 300,
            // 75 per unit, and 300 / 1500 = 0.2, so 20 %, on sales or 300 / 1200 = 0.25, so 25 %,
            // on cost. A difference too long for decimalOf() is subtracted again as Decimal.
            const Decimal haszon = haszonE.scale <= kDecimalJegyek && abs128(haszonE.m) < tizHatvany(kDecimalJegyek)
                ? decimalOf(haszonE)
                : m.eladas->asDecimal() - koltsegMezo->asDecimal();
            m.haszon->setAsDecimal(haszon);
            if (dbE.isZero()) m.egysegre->setValue(nulla);
            else if (egeszHanyados(haszonE, dbE, egysegreE)) m.egysegre->setAsDecimal(decimalOf(egysegreE));
            else m.egysegre->setAsDecimal(haszon / m.eladasDb->asDecimal());
            // Both modes give 0 when the divisor or the cost is 0.
            if (osztoE.isZero() || koltsegE.isZero()) {
                m.szazalek->setValue(nulla);
            } else if (egeszHanyados(haszonE, osztoE, szazalekE) && szazalekSzor100(szazalekE)) {
                m.szazalek->setAsDecimal(decimalOf(szazalekE));
            } else {
                // szazalekE may be half scaled at this point, so the percentage starts again from
                // the fields. Division comes before the multiplication by 100, as in the other
                // branch, so that both round alike.
                const Decimal oszto = arbevetel ? m.eladas->asDecimal() : koltsegMezo->asDecimal();
                tesz(m.szazalek, haszon / oszto * Decimal(100));
            }
        }
    } else {
        // The same formulas without the shortcuts. A change to a rule here has to be made in the
        // branch above as well, or the result would depend on how long a figure is.
        const Decimal eladas = m.eladas->asDecimal();
        const Decimal db = m.eladasDb->asDecimal();
        const Decimal koltseg = koltsegMezo->asDecimal();
        const Decimal haszon = eladas - koltseg;
        tesz(m.nyilvantartasi, koltseg);
        tesz(m.haszon, haszon);
        tesz(m.egysegre, db.isZero() ? Decimal() : haszon / db);
        // Both modes give 0 when the divisor or the cost is 0.
        const Decimal oszto = arbevetel ? eladas : koltseg;
        // An item with sales of 500 and no cost shows a profit of 500 but 0 %, even when the
        // percentage is taken on sales.
        tesz(m.szazalek, oszto.isZero() || koltseg.isZero() ? Decimal() : haszon / oszto * Decimal(100));
    }
    // The stock's value at each last purchase price; a zero stock or price
    // gives 0 without a multiplication.
    Egesz keszletE, arE;
    // A null stock reads as zero here, so items without a stock row finish without their prices
    // being looked at.
    if (egeszOf(*m.keszlet, keszletE) && keszletE.isZero()) {
        for (size_t i = 0; i < 4; ++i) m.ertek[i]->setValue(nulla);
        return;
    }
    const Decimal keszlet = m.keszlet->asDecimal();
    for (size_t i = 0; i < 4; ++i) {
        // The stock is tested again for the case where its text could not be read as a whole
        // number. A null price counts as zero; a stock of 10 at 2.5 gives 25.
        if (keszlet.isZero() || (egeszOf(*m.ar[i], arE) && arE.isZero())) m.ertek[i]->setValue(nulla);
        else tesz(m.ertek[i], keszlet * m.ar[i]->asDecimal());
    }
}

void OsszevontStatisztika::run(const OsszevontSzuro& sz)
{
    // Must come before the query is opened, since calcFields() works from this copy. A new
    // valuation or percentage mode therefore takes effect through another run().
    m_szuro = sz;
    analyses::lekerdezesNyit(m_query, osszevontStatement(sz),
                             QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm.SQL"));
    analyses::setFejSzovegek(*m_report, QStringLiteral("-"), osszevontSzuroSor(sz));
}

} // namespace custom
