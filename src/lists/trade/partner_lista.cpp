/*
 * Builds the partner list and the partner data sheets from one set of filters. The filters become
 * a WHERE clause used twice: in the partners' own statement and, as a sub-select, in the
 * statements for contacts, addresses and discounts. The constructor creates the in-memory sources
 * first and then both reports, which keep bare pointers to them. Each run sends its statements as
 * one batch, opens the partner query from the first answer and copies the others into the memory
 * sources. While printing, the sub-row bands filter those sources down to the partner on the
 * current row.
 */
#include "lists/trade/partner_lista.h"

#include <functional>
#include <string_view>

#include <QtCore/QVarLengthArray>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"
#include "data/filter_period.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/plan_scopes.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace lists {

using analyses::SqlSzoveg;
using analyses::szovegOszlop;
using platform::Decimal;
using namespace platform::report;

namespace {

// A typed prefix matched literally, whatever the case.
QString partnerElotag(const QString& t) { return platform::db::likePattern(t) + QLatin1Char('%'); }

// Turns the address type code of partner_cimtar into the text shown in the lists. An unknown code
// gives an empty string, so such an address is still listed, just without a type.
QString cimTipusSzoveg(int t)
{
    switch (t) {
    case 1:
        return QStringLiteral("Postacím");
    case 2:
        return QStringLiteral("Telephely");
    case 3:
        return QStringLiteral("Szállítási cím");
    default:
        return {};
    }
}

// The code written on eight digits at least, zeros in front, as
// QString::arg(kod, 8, 10, '0') writes it; a non-negative one without
// parsing a pattern.
QString kodSzoveg(qlonglong kod)
{
    if (kod < 0) return QStringLiteral("%1").arg(kod, 8, 10, QLatin1Char('0'));
    // Twenty places are enough for any non-negative 64-bit value, which has 19 digits at most.
    char16_t jegyek[20];
    int n = 0;
    // The digits come out last one first. A do-while is needed so that 0 still yields one digit; a
    // plain while would leave n at 0.
    do {
        jegyek[n++] = char16_t(u'0' + kod % 10);
        kod /= 10;
    } while (kod);
    // The string starts as all zeros and the digits are written over it from the right. For 1234
    // the buffer holds 4, 3, 2, 1 and n is 4, so "00000000" becomes "00001234". A nine-digit code
    // gets a string of nine characters and no padding.
    QString t(qMax(n, 8), QLatin1Char('0'));
    char16_t* hova = reinterpret_cast<char16_t*>(t.data()) + t.size();
    for (int i = 0; i < n; ++i) *--hova = jegyek[i];
    return t;
}

// Texts the server sent (UTF-8) joined by ", " and made into one string.
QString vesszovel(const std::string_view* reszek, int n)
{
    // The bytes are gathered first and decoded once at the end, with no QString per part. Up to
    // 256 bytes stay on the stack. Empty parts keep their separators: "a", "" and "c" give "a, ,
    // c".
    QVarLengthArray<char, 256> b;
    for (int i = 0; i < n; ++i) {
        if (i) b.append(", ", 2);
        b.append(reszek[i].data(), qsizetype(reszek[i].size()));
    }
    return QString::fromUtf8(b.constData(), b.size());
}

// Cells of a result row joined by ", ", as vesszovel() joins them.
QString vesszovel(const platform::db::Result& r, int sor, std::initializer_list<int> oszlopok)
{
    // Room for three cells only, and nothing checks the count: a call with more columns must
    // enlarge this array. A cell without text counts as an empty part.
    std::string_view reszek[3];
    int n = 0;
    for (int o : oszlopok) {
        int hossz = 0;
        const char* t = r.cell(sor, o, hossz);
        reszek[n++] = t ? std::string_view(t, size_t(hossz)) : std::string_view();
    }
    return vesszovel(reszek, n);
}

// A sub-row's values made in place in its list: an initialiser list would
// copy every value once more (tens of thousands of rows per list).
template <typename... T>
QVariantList alsorErtekek(T&&... ertekek)
{
    // The fold below appends the arguments from left to right, so they must be given in the order
    // of the field names the target MemoryDataSource was created with. The reserve makes one
    // allocation do for the whole row.
    QVariantList l;
    l.reserve(qsizetype(sizeof...(T)));
    (l.emplaceBack(std::forward<T>(ertekek)), ...);
    return l;
}

// Text of the partner's hasznalatban code: 1, 0 and -1 have a name, any other value gives an empty
// string.
QString hasznalatSzoveg(int h)
{
    return h == 1 ? QStringLiteral("Aktív") : h == 0 ? QStringLiteral("Inaktív") : h == -1 ? QStringLiteral("Potenciális") : QString();
}

// The rows of one partner in a sub-row source.
void partnerSzuro(MemoryDataSource& m, const TZReadOnlyQuery& partner)
{
    // With no current partner the code is -1. The shared WHERE excludes partner -1, so no sub-row
    // can carry that code and the band stays empty.
    const qlonglong kod = partner.isActive() && !partner.isEmpty() ? partner.fieldByName(QStringLiteral("kod")).asInteger() : -1;
    // The code is captured by value, so the filter does not follow the query when it moves on; it
    // has to be set again for each partner, which is what the band's prepare step does.
    m.setFilter([kod](const MemoryDataSource& s, int row) { return s.valueAt(row, QStringLiteral("partner_kod")).toLongLong() == kod; });
}

// A sub-row band `nev` over `forras`, narrowed to `partner`'s current row,
// under its heading band ("<nev>_fej", `fejMagassag` pixels high) that starts
// with the bold title `cim` ("<nev>_cim", at `cimX`, `cimPont` points).
Band& partnerAlsor(Report& r, const QString& nev, MemoryDataSource* forras, const TZReadOnlyQuery& partner,
                   const QString& cim, double fejMagassag, double cimX, double cimPont)
{
    Band& b = r.addBand(BandKind::SubDetail, nev, pxToMm(16));
    b.source = forras;
    // The lambda keeps the source's pointer and a reference to the query, so both must live as
    // long as the report prints. Here both belong to the PartnerLista that also holds the reports.
    b.prepare = [forras, &partner] { partnerSzuro(*forras, partner); };
    Band& fej = r.addBand(BandKind::Child, nev + QStringLiteral("_fej"), pxToMm(fejMagassag));
    Control& c = fej.addLabel(nev + QStringLiteral("_cim"), cim, {});
    c.setPixelGeometry(cimX, 0, 200, 16);
    c.font = reportFont(cimPont, true);
    // The heading is tied to the band as its subHeader, and callers reach it through that pointer
    // to add their column captions beside or below the title.
    b.subHeader = &fej;
    return b;
}

} // namespace

// The position in this list is the partner_tipus code less one: "Vevő" at 0 is code 1, "Bizományos
// értékesítőnk" at 4 is code 5. The filter, the filter line and the calculated type text all count
// on this, so entries must not be reordered or removed.
const QStringList& partnerTipusNevek()
{
    static const QStringList l = {QStringLiteral("Vevő"), QStringLiteral("Szállító"), QStringLiteral("Vevő / Szállító"),
                                  QStringLiteral("Vállalkozáson belüli"), QStringLiteral("Bizományos értékesítőnk")};
    return l;
}

// Names of the sort orders, indexed by the filter's sorrend. The order must stay in step with
// kSorrend in partnerListaStatement() and with run(), which turns the agent grouping on for index
// 3.
const QStringList& partnerListaSorrendek()
{
    static const QStringList l = {QStringLiteral("Névsor"), QStringLiteral("Település"), QStringLiteral("Irányítószám"),
                                  QStringLiteral("Üzletkötő")};
    return l;
}

// Reads the user's setting as text and accepts only "1", with spaces around it ignored. A user
// with no _setup row, or with an empty value there, is not restricted.
bool csakSajatPartnerek(platform::db::Connection& db, const QString& userId)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei "
                                                          "FROM _setup WHERE userid = $1 LIMIT 1"),
                                           {userId});
    return r.rowCount() > 0 && r.asString(0, 0).trimmed() == QLatin1String("1");
}

// Looks up the display name behind a code filter. The numeric value of tabla picks the statement,
// so kSql must follow the order of the PartnerKodTabla values: group, agent, ISO status. A code
// that is not found gives an empty string.
QString partnerKodNev(platform::db::Connection& db, PartnerKodTabla tabla, int kod)
{
    static const char* const kSql[] = {"SELECT lang_0000040e FROM partner_csoport WHERE kod = $1",
                                       "SELECT nev FROM uzletkoto WHERE kod = $1",
                                       "SELECT lang_0000040e FROM iso_statusz WHERE kod = $1"};
    const platform::db::Result r = db.exec(QString::fromLatin1(kSql[int(tabla)]), {kod});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

namespace {

// The partners the filters let through: the WHERE of the list's statement,
// also the selection its sub-rows are read for.
void partnerSzures(SqlSzoveg& s, const PartnerListaSzuro& sz)
{
    // This opens the WHERE, so every condition below can start with "and" whichever filters are
    // set. Conditions may name only columns of partner or bring their own sub-select, because
    // run() also places this text after a bare "FROM partner" without the joins.
    s.add(QStringLiteral("WHERE (partner.kod <> -1)"));
    const struct {
        const QString* szoveg;
        const char* oszlop;
        const char* nev;
    } elotagok[] = {{&sz.nev, "partner.nev", "nev"},
                    {&sz.iszam, "partner.iszam", "iszam"},
                    {&sz.telepules, "partner.telepules", "telepules"}};
    // Only the column and parameter names from the table above go into the SQL text; what the user
    // typed is bound as a value. An empty field adds no condition. Both sides are put in upper
    // case, so "kov" finds names starting with "Kov" or "KOV".
    for (const auto& e : elotagok) {
        if (e.szoveg->isEmpty()) continue;
        s.add(QStringLiteral("  and (upper(") + QLatin1String(e.oszlop) + QStringLiteral(") like upper(:") + QLatin1String(e.nev)
              + QStringLiteral("))"));
        s.bind(QLatin1String(e.nev), partnerElotag(*e.szoveg));
    }
    // For the code filters 0 means that nothing was chosen, so no condition is added.
    if (sz.csoportKod != 0) {
        s.add(QStringLiteral("  and (partner.partner_csoport_kod = :csoport)"));
        s.bind(QStringLiteral("csoport"), sz.csoportKod);
    }
    if (sz.uzletkotoKod != 0) {
        s.add(QStringLiteral("  and (partner.uzletkoto_kod = :uzletkoto)"));
        s.bind(QStringLiteral("uzletkoto"), sz.uzletkotoKod);
    }
    if (sz.isoStatuszKod != 0) {
        s.add(QStringLiteral("  and (partner.iso_engedely = :iso_engedely)"));
        s.bind(QStringLiteral("iso_engedely"), sz.isoStatuszKod);
    }
    if (!sz.isoMinosites.isEmpty()) {
        s.add(QStringLiteral("  and (upper(partner.iso_minosites) like upper(:iso_minosites))"));
        s.bind(QStringLiteral("iso_minosites"), partnerElotag(sz.isoMinosites));
    }
    if (!sz.isoMinosito.isEmpty()) {
        s.add(QStringLiteral("  and (upper(partner.iso_minosito) like upper(:iso_minosito))"));
        s.bind(QStringLiteral("iso_minosito"), partnerElotag(sz.isoMinosito));
    }
    // Nothing ticked: no condition.
    QVariantList tipusok;
    // Tick i stands for type code i + 1. With the first and third boxes ticked the list is 1 and
    // 3, and the condition lets through partners of either type.
    for (int i = 0; i < 5; ++i)
        if (sz.tipusok[size_t(i)]) tipusok << i + 1;
    if (!tipusok.isEmpty()) {
        s.add(QStringLiteral("  and (partner.partner_tipus = ANY(:tipusok))"));
        s.bind(QStringLiteral("tipusok"), tipusok);
    }
    // The status boxes stand in the order potential (-1), inactive (0), active (1), the codes
    // hasznalatSzoveg() names. Ticking the last two binds 0 and 1; ticking none leaves the status
    // open.
    static const int kStatusz[] = {-1, 0, 1};
    QVariantList statuszok;
    for (int i = 0; i < 3; ++i)
        if (sz.statuszok[size_t(i)]) statuszok << kStatusz[i];
    if (!statuszok.isEmpty()) {
        s.add(QStringLiteral("  and (partner.hasznalatban = ANY(:statuszok))"));
        s.bind(QStringLiteral("statuszok"), statuszok);
    }
    // Looks for company forms in the name, each with a space in front, so a name must have
    // something before the form to match. Of these, only partners without a tax number pass.
    if (sz.adoszamHiany) {
        s.add(QStringLiteral("  and ( ( (UPPER(partner.nev) like '% KFT%') OR (UPPER(partner.nev) like '% BT%') OR "
                             "(UPPER(partner.nev) like '% NYRT%') OR (UPPER(partner.nev) like '% KKT%') OR (UPPER(partner.nev) "
                             "like '% RT%') OR (UPPER(partner.nev) like '% ZRT%') OR (UPPER(partner.nev) like '% EV%') OR "
                             "(UPPER(partner.nev) like '% EC%') )"));
        s.add(QStringLiteral("      AND ( (partner.adoszam = '') OR (partner.adoszam is null) OR (partner.adoszam = :ures_adoszam) ) )"));
        // A tax number holding only blanks and the two hyphens counts as missing as well. The
        // comparison is exact, so the number of spaces in this text matters.
        s.bind(QStringLiteral("ures_adoszam"), QStringLiteral("        - -  "));
    }
    // Keeps the partners whose agent record belongs to the given user. A partner without an agent
    // cannot match and drops out.
    if (sz.csakSajatPartnerek) {
        s.add(QStringLiteral("  and (partner.uzletkoto_kod in (SELECT kod FROM uzletkoto WHERE munkatars_kod = :user_kod) )"));
        s.bind(QStringLiteral("user_kod"), sz.userKod);
    }
    if (sz.forgalom) {
        // Mode 0 negates the sub-select and lists partners with no matching document in the
        // period; the other modes list those that have one. Both ends of the period are included.
        s.add(QStringLiteral("  and (partner.kod ") + (sz.forgalomMod == 0 ? QStringLiteral("not ") : QString())
              + QStringLiteral("in (SELECT partner_kod FROM raktar_mozgas_fej WHERE (kelte >= :forgalom1 and kelte <= :forgalom2) "
                               "and (bizonylat_fajta = ANY(:forgalom_fajtak))))"));
        s.bind(QStringLiteral("forgalom1"), sz.forgalom1);
        s.bind(QStringLiteral("forgalom2"), sz.forgalom2);
        // Mode 2 looks only at documents of the FelvasarlasiJegy kind. Modes 0 and 1 share the
        // retail turnover kinds, so over the same period they are each other's opposite.
        s.bind(QStringLiteral("forgalom_fajtak"), sz.forgalomMod == 2 ? QVariant(QVariantList{kinds::Fajta::FelvasarlasiJegy})
                                                                      : kinds::kindsParam(kinds::KindTrait::RetailTurnover));
    }
}

} // namespace

SqlSzoveg partnerListaStatement(const PartnerListaSzuro& sz)
{
    // The names after "as" are used by the report columns, the ISO line and the data sheet, and
    // the plain column names also by the calculated fields. A column dropped or renamed here must
    // be changed there too.
    SqlSzoveg s;
    // The partner's columns the itemised list, its ISO line and the data
    // sheet show or work out their texts from: the table's other columns
    // (addresses of the web shop, birth data, audit stamps, ...) would be
    // read and converted for every partner and shown nowhere.
    s.add(QStringLiteral("SELECT partner.kod, partner.nev, partner.csoport, partner.orszag, partner.iszam, partner.telepules,"));
    s.add(QStringLiteral("partner.cim, partner.telefon, partner.fax, partner.partner_tipus, partner.hasznalatban, partner.adoszam,"));
    s.add(QStringLiteral("partner.adoszam_eu, partner.eng_szam, partner.ostermeloi_szam, partner.uzletkoto_jutalek,"));
    s.add(QStringLiteral("partner.fizetesi_hat_ido, partner.megjegyzes, partner.bank_neve1, partner.bankszamla1, partner.iban1,"));
    s.add(QStringLiteral("partner.swift1, partner.bank_neve2, partner.bankszamla2, partner.iban2, partner.swift2,"));
    s.add(QStringLiteral("partner.iso_minosites, partner.iso_minosites_datuma, partner.iso_minosito, partner.iso_beszallitott_termekek,"));
    s.add(QStringLiteral("uzletkoto.nev as uzletkoto_str, iso_statusz.lang_0000040e as iso_engedely_str,"));
    s.add(QStringLiteral("partner_csoport.lang_0000040e as partner_csoport_str, fizetesmod.lang_0000040e as fizetesmod_str"));
    s.add(QStringLiteral("FROM partner"));
    // Left joins throughout, so a partner with no agent, ISO status, group or payment method stays
    // in the list with that text empty.
    s.add(QStringLiteral("LEFT JOIN uzletkoto ON uzletkoto.kod = partner.uzletkoto_kod"));
    s.add(QStringLiteral("LEFT JOIN iso_statusz ON iso_statusz.kod = partner.iso_engedely"));
    s.add(QStringLiteral("LEFT JOIN partner_csoport ON partner_csoport.kod = partner.partner_csoport_kod"));
    s.add(QStringLiteral("LEFT JOIN fizetesmod ON fizetesmod.kod = partner.fizetesmod"));
    partnerSzures(s, sz);
    // Each order ends with the partner's code, which gives partners with equal names or towns a
    // fixed sequence. The last one sorts by agent first because the agent group band needs an
    // agent's partners next to each other.
    static const char* const kSorrend[] = {"  order by partner.nev, partner.kod", "  order by partner.telepules, partner.kod",
                                           "  order by partner.iszam, partner.kod", "  order by uzletkoto.nev, partner.nev, partner.kod"};
    // An index out of range is pulled to the nearest valid one, so 7 would sort by agent and -1 by
    // name.
    s.add(QString::fromLatin1(kSorrend[qBound(0, sz.sorrend, 3)]));
    return s;
}

// Builds the line that tells the reader which filters the list was made with. The tests for "not
// set" are the same as in partnerSzures(), but code filters are shown by the name stored beside
// the code.
QString partnerListaSzuroSor(const PartnerListaSzuro& sz)
{
    QString t;
    // Each part is passed through AddFilterLabelText together with the text so far, and the result
    // replaces that text.
    const auto add = [&t](const QString& s) { t = IniFunct::AddFilterLabelText(t, s); };
    if (!sz.nev.isEmpty()) add(QStringLiteral("Név: ") + sz.nev);
    if (!sz.iszam.isEmpty()) add(QStringLiteral("Irányítószám: ") + sz.iszam);
    if (!sz.telepules.isEmpty()) add(QStringLiteral("Település: ") + sz.telepules);
    if (sz.csoportKod != 0) add(QStringLiteral("Partner csoport: ") + sz.csoportNev);
    if (sz.uzletkotoKod != 0) add(QStringLiteral("Üzletkötő: ") + sz.uzletkotoNev);
    if (sz.isoStatuszKod != 0) add(QStringLiteral("ISO státusz: ") + sz.isoStatuszNev);
    if (!sz.isoMinosites.isEmpty()) add(QStringLiteral("ISO minősítés: ") + sz.isoMinosites);
    if (!sz.isoMinosito.isEmpty()) add(QStringLiteral("ISO minősítő: ") + sz.isoMinosito);
    if (sz.adoszamHiany) add(QStringLiteral("Csak adószám hiányos cégek megjelenítése"));
    if (sz.forgalom) {
        // Indexed by forgalomMod with the same meaning as in partnerSzures(): 0 had no turnover, 1
        // had turnover, 2 delivered goods. An index out of range is limited to these three.
        static const char* const kMod[] = {" NEM volt forgalma", " volt forgalma", " beszállított"};
        add(QStringLiteral("Időszakban: ") + IniFunct::FilterPeriodText(sz.forgalom1, sz.forgalom2)
            + QString::fromUtf8(kMod[qBound(0, sz.forgalomMod, 2)]));
    }
    QStringList tipusok;
    for (int i = 0; i < 5; ++i)
        if (sz.tipusok[size_t(i)]) tipusok << partnerTipusNevek()[i];
    add(QStringLiteral("Besorolás: ") + tipusok.join(QStringLiteral(", ")));
    return t;
}

// The field names given to the memory sources fix the order of values in the addRow() calls of
// run(), and partner_kod must be among them because partnerSzuro() filters on it. The sources are
// made here, before the body runs, since both build methods hand their bare pointers to the
// reports.
PartnerLista::PartnerLista(platform::db::Connection* conn)
    : m_conn(conn)
    , m_partner(conn)
    , m_kapcsolatok(std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("partner_kod"), QStringLiteral("nev"),
                                                                   QStringLiteral("beosztas"), QStringLiteral("telefon"),
                                                                   QStringLiteral("email"), QStringLiteral("leiras")}))
    , m_cimek(std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("partner_kod"), QStringLiteral("Cim_tipus_szoveg"),
                                                             QStringLiteral("nev"), QStringLiteral("Cim_teljes")}))
    , m_kedvezmenyek(std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("partner_kod"), QStringLiteral("Kedvezmeny"),
                                                                    QStringLiteral("Lang_0000040E"),
                                                                    QStringLiteral("Kot_Fizetesmod_szoveg")}))
{
    using platform::db::FieldType;
    m_partner.setObjectName(QStringLiteral("PartnerZQuery"));
    // These fields do not come from the server. They are declared before the query is ever opened,
    // and the list's columns and the data sheet refer to them by these names.
    m_partner.addCalculatedField(QStringLiteral("Cim_teljes"), FieldType::String);
    m_partner.addCalculatedField(QStringLiteral("telefon_fax"), FieldType::String);
    m_partner.addCalculatedField(QStringLiteral("hasznalatban_text"), FieldType::String);
    m_partner.addCalculatedField(QStringLiteral("Partner_tipus_str"), FieldType::String);
    m_partner.addCalculatedField(QStringLiteral("kod_str"), FieldType::String);
    // Run for every listed partner: the fields are found by the names' addresses, not looked up by text.
    m_partner.events().onCalcFields = [](platform::db::Dataset& d) {
        // The texts joined by ", ": straight from the server's texts into
        // one string when the record comes from the result, field by field
        // otherwise.
        const auto osszefuz = [&d](std::initializer_list<const char*> nevek) {
            // Holds three texts at most, the longest call below being the address with its three
            // parts. A call with more names must enlarge the array.
            std::string_view nyers[3];
            int n = 0;
            for (const char* nev : nevek) {
                const platform::db::Field& f = d.fieldByLatin1(nev);
                const char* t = nullptr;
                int hossz = 0;
                // Stops at the first field that is not a string or has no raw text at hand. The
                // count then falls short of the number of names, which sends the whole join to the
                // slower path below.
                if (f.type() != platform::db::FieldType::String || !f.rawText(t, hossz)) break;
                nyers[n++] = t ? std::string_view(t, size_t(hossz)) : std::string_view();
            }
            if (n == int(nevek.size())) return vesszovel(nyers, n);
            // Gives the same result as the quick path, separators around empty values included,
            // but reads each field as a string.
            QString t;
            int i = 0;
            for (const char* nev : nevek) {
                if (i++) t += QLatin1String(", ");
                t += d.fieldByLatin1(nev).asString();
            }
            return t;
        };
        d.fieldByLatin1("Cim_teljes").setAsString(osszefuz({"iszam", "telepules", "cim"}));
        d.fieldByLatin1("telefon_fax").setAsString(osszefuz({"telefon", "fax"}));
        d.fieldByLatin1("hasznalatban_text").setAsString(hasznalatSzoveg(int(d.fieldByLatin1("hasznalatban").asInteger())));
        // Type codes start at 1 and the list at 0. value() returns an empty string for an index
        // outside the list, so type 0 or 6 shows no text instead of reading out of bounds.
        d.fieldByLatin1("Partner_tipus_str")
            .setAsString(partnerTipusNevek().value(int(d.fieldByLatin1("partner_tipus").asInteger()) - 1));
        d.fieldByLatin1("kod_str").setAsString(kodSzoveg(d.fieldByLatin1("kod").asInteger()));
    };
    buildLista();
    buildAdatlap();
    // The data sheets walk the partners themselves.
    m_forras = std::make_unique<DatasetSource>(m_partner);
    // The report keeps a bare pointer while m_forras owns the source. buildAdatlap() must have run
    // by now, as it creates m_adatlap.
    m_adatlap->dataSource = m_forras.get();
}

PartnerLista::~PartnerLista() = default;

// Reads everything for the chosen filters and sets both reports up for printing. On a database
// error the exception goes on to the caller, after the partners are closed and the sub-rows
// emptied.
void PartnerLista::run(const PartnerListaSzuro& sz)
{
    m_szuro = sz;
    m_statements = 0;
    // Kind 1 is the data sheet. It prints contacts, addresses and discounts for every partner, so
    // all three are read whatever is ticked; the list reads only the ticked ones and never the
    // discounts.
    const bool adatlap = sz.fajta == 1;
    const SqlSzoveg partnerSql = partnerListaStatement(sz);
    // The previous run's rows are let go and the new statement set while the
    // server already works on the new one.
    bool beallitva = false;
    const auto beallit = [&] {
        // The step is called from several places but must act once per run. A second pass would
        // clear the sub-rows already taken over and set the partners' statement again after its
        // answer was opened.
        if (beallitva) return;
        beallitva = true;
        m_kapcsolatok->clear();
        m_cimek->clear();
        m_kedvezmenyek->clear();
        analyses::lekerdezesBeallit(m_partner, partnerSql);
        analyses::mentsSql(m_partner, QStringLiteral("partner_listaForm_PartnerZQuery.sql"));
    };
    // The sub-rows are picked by the list's own filters, not by the codes
    // read back, so they go to the server in one exchange with the list:
    // the server reads them while the partners are still being taken over.
    // Each sub-row is taken straight from its result, by the column's place
    // in its statement: the query only sets and saves the statement.
    using platform::db::Result;
    // One sub-row read: the query that holds its statement and the function that turns a result
    // row into a row of the memory source.
    struct Alsor {
        std::unique_ptr<TZReadOnlyQuery> q;
        std::function<void(const Result&, int)> sor;
    };
    std::vector<Alsor> alsorok;
    const auto alsor = [&](const QString& select, const QString& order, const QString& fajl,
                           std::function<void(const Result&, int)> sor) {
        // Select, filter and order are put together as "... WHERE partner_kod IN (SELECT
        // partner.kod FROM partner WHERE ...) ORDER BY ...". Using the same filter as the list
        // means no sub-row is read for a partner that is not listed.
        SqlSzoveg s;
        s.add(select);
        s.add(QStringLiteral("WHERE partner_kod IN (SELECT partner.kod FROM partner"));
        partnerSzures(s, sz);
        s.add(QStringLiteral(")"));
        s.add(order);
        auto q = std::make_unique<TZReadOnlyQuery>(m_conn);
        analyses::lekerdezesBeallit(*q, s);
        analyses::mentsSql(*q, fajl);
        // The position in this vector matters: the batch is filled in the same order, and answers
        // are matched back by index.
        alsorok.push_back({std::move(q), std::move(sor)});
    };
    if (adatlap || sz.kapcsolattartok)
        alsor(QStringLiteral("SELECT partner_kod, nev, beosztas, telefon, email, leiras FROM partner_emailtar"),
              QStringLiteral("ORDER BY partner_kod, nev, kod"), QStringLiteral("partner_listaForm_EmailZQuery.sql"),
              [this](const Result& r, int i) {
                  // The numbers are column places in the SELECT above. Changing that SELECT means
                  // changing these and keeping the order of the field names of m_kapcsolatok.
                  m_kapcsolatok->addRow(alsorErtekek(r.asInteger(i, 0), r.asString(i, 1), r.asString(i, 2), r.asString(i, 3),
                                                      r.asString(i, 4), r.asString(i, 5)));
              });
    if (adatlap || sz.cimek)
        alsor(QStringLiteral("SELECT partner_kod, cim_tipus, nev, iszam, telepules, cim FROM partner_cimtar"),
              QStringLiteral("ORDER BY partner_kod, cim_tipus, kod"), QStringLiteral("partner_listaForm_CimtarZQuery.sql"),
              [this](const Result& r, int i) {
                  // Type code and address parts are turned into text here, once per row, so the
                  // report only prints finished strings. Columns 3, 4 and 5 are the postcode, town
                  // and street.
                  m_cimek->addRow(alsorErtekek(r.asInteger(i, 0), cimTipusSzoveg(int(r.asInteger(i, 1))), r.asString(i, 2),
                                                vesszovel(r, i, {3, 4, 5})));
              });
    // The partner's own discounts, with the payment method they are bound to.
    if (adatlap)
        alsor(QStringLiteral("SELECT partner_kedvezmeny.partner_kod, kedvezmeny.kedvezmeny, kedvezmeny.lang_0000040e, "
                             "CASE WHEN kedvezmeny.kotott_fizetesmod = 1 THEN fizetesmod.lang_0000040e ELSE '' END AS fizmod "
                             "FROM partner_kedvezmeny JOIN kedvezmeny ON kedvezmeny.kod = partner_kedvezmeny.kedvezmeny_kod "
                             "LEFT JOIN fizetesmod ON fizetesmod.kod = kedvezmeny.fizetesmod"),
              QStringLiteral("ORDER BY partner_kedvezmeny.partner_kod, kedvezmeny.kod"),
              QStringLiteral("partner_listaForm_KedvezmenyZQuery.sql"), [this](const Result& r, int i) {
                  // The discount is kept as a decimal and not as text, because the data sheet
                  // prints it through a number mask.
                  m_kedvezmenyek->addRow(alsorErtekek(r.asInteger(i, 0), QVariant::fromValue(r.asDecimal(i, 1)), r.asString(i, 2),
                                                       r.asString(i, 3)));
              });
    std::vector<platform::db::BatchStatement> batch;
    const auto add = [&batch](const TZReadOnlyQuery& q) {
        QVariantList values;
        // boundSql() gives the statement's text and fills the values that belong to it; both are
        // copied into the batch, so the batch does not depend on the query afterwards.
        const QString text = q.boundSql(&values);
        batch.push_back({text.toUtf8(), values});
    };
    {
        // The partners' statement as the query will hold it.
        TZReadOnlyQuery partnerek(m_conn);
        // A temporary query is used because m_partner still holds the previous run at this point
        // and is changed only in beallit().
        analyses::lekerdezesBeallit(partnerek, partnerSql);
        add(partnerek);
    }
    for (const Alsor& a : alsorok) add(*a.q);
    // Each answer is taken over as it comes, while the server still reads
    // the next one: the partners (the first answer) are opened and every
    // row's calculated fields made then, the sub-rows converted.
    platform::db::ReadBatchProgress menet;
    // Runs once the batch has been sent, so the time spent clearing the old rows overlaps with the
    // server's work.
    menet.sent = beallit;
    menet.arrived = [&](size_t i, const Result& r) {
        if (i == 0) {
            // Makes sure the old state is gone before the first answer is taken over; it does
            // nothing if the sent step has already done it.
            beallit();
            // The answer has to be handed over before open(), so that the query opens on it.
            m_partner.setPrefetched(r);
            m_partner.open();
            m_partner.calculateAll();
            return;
        }
        // Answer 0 is the partners, so answer i belongs to sub-row read i - 1. With only addresses
        // ticked, answer 1 goes to alsorok[0], which is then the address read.
        for (int sor = 0, n = r.rowCount(); sor < n; ++sor) alsorok[i - 1].sor(r, sor);
    };
    std::vector<Result> valaszok;
    try {
        // Planned with their values, as the datasets' own reads are.
        const platform::db::FreshPlans fresh;
        // The FreshPlans object above lives until the end of this try block, so it covers the
        // whole batch and nothing after it.
        valaszok = m_conn->execReadBatch(batch, menet);
    } catch (...) {
        // A failed run leaves the list empty, its statement set.
        beallit();
        // Some answers may have been taken over before the error came. They are dropped here, so a
        // partial result is never left to be printed as a full list.
        m_partner.close();
        m_kapcsolatok->clear();
        m_cimek->clear();
        m_kedvezmenyek->clear();
        throw;
    }
    beallit();
    m_statements = int(batch.size());
    // Normally the partners were opened when their answer arrived. If not, they are opened here
    // from the returned results.
    if (!m_partner.isActive()) {
        m_partner.setPrefetched(std::move(valaszok[0]));
        m_partner.open();
    }
    const QString alcim = QStringLiteral("/ A lista ") + partnerListaSorrendek().value(sz.sorrend) + QStringLiteral(" sorrendben készült /");
    analyses::setFejSzovegek(*m_lista, alcim, partnerListaSzuroSor(sz));
    // Grouping by agent makes sense only in the agent order. In the others an agent's partners are
    // scattered, and the group heading would come back again and again.
    if (Band* g = m_lista->band(QStringLiteral("QRGroup_uzletkoto"))) g->enabled = sz.sorrend == 3;
    // These bands are used without a check, so their names must match the ones buildLista() gives
    // them. Only the list is switched by the ticks; the data sheet's bands stay as they were
    // built.
    m_lista->band(QStringLiteral("ChildBand_iso"))->enabled = sz.iso;
    m_lista->band(QStringLiteral("QRSubDetail_kapcsolat"))->enabled = sz.kapcsolattartok;
    m_lista->band(QStringLiteral("QRSubDetail_cim"))->enabled = sz.cimek;
}

// Called once by the constructor. All optional bands are created here, and run() later only turns
// them on or off, so a new run never rebuilds the report.
void PartnerLista::buildLista()
{
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Partner lista");
    l.fekvo = true;
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("nev")),
                  szovegOszlop(2, QStringLiteral("Csoport"), QStringLiteral("csoport")),
                  szovegOszlop(3, QStringLiteral("Ország"), QStringLiteral("orszag")),
                  szovegOszlop(4, QStringLiteral("I.szám"), QStringLiteral("iszam")),
                  szovegOszlop(5, QStringLiteral("Település"), QStringLiteral("telepules")),
                  szovegOszlop(6, QStringLiteral("Cím"), QStringLiteral("cim")),
                  szovegOszlop(7, QStringLiteral("Telefon"), QStringLiteral("telefon")),
                  szovegOszlop(8, QStringLiteral("Fax"), QStringLiteral("fax")),
                  szovegOszlop(9, QStringLiteral("Bank int. 1"), QStringLiteral("bank_neve1")),
                  szovegOszlop(10, QStringLiteral("Bank számla 1"), QStringLiteral("bankszamla1")),
                  szovegOszlop(11, QStringLiteral("IBAN 1"), QStringLiteral("iban1")),
                  szovegOszlop(12, QStringLiteral("SWIFT 1"), QStringLiteral("swift1")),
                  szovegOszlop(13, QStringLiteral("Adószám"), QStringLiteral("adoszam")),
                  szovegOszlop(14, QStringLiteral("Engedély szám"), QStringLiteral("eng_szam")),
                  szovegOszlop(15, QStringLiteral("Ősterm. azon."), QStringLiteral("ostermeloi_szam")),
                  szovegOszlop(16, QStringLiteral("Adószám (EU)"), QStringLiteral("adoszam_eu")),
                  szovegOszlop(17, QStringLiteral("Státusz"), QStringLiteral("hasznalatban_text")),
                  szovegOszlop(18, QStringLiteral("Kód"), QStringLiteral("kod_str"))};
    l.csoportMezo = QStringLiteral("uzletkoto_str");
    l.csoportFej = QStringLiteral("QRGroup_uzletkoto");
    l.csoportLab = QStringLiteral("QRBand_uzletkoto_lab");
    l.csoportFejMezo = QStringLiteral("uzletkoto_str");
    l.csoportFejTag = 1;
    m_lista = analyses::listaReport(l);
    Report& r = *m_lista;
    r.band(l.summaryBand)->enabled = false;
    if (Band* lab = r.band(l.csoportLab)) lab->enabled = false;
    // The printable width in pixels, which the sub-row columns below are divided from.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band* detail = r.band(l.detailBand);
    // The ISO line under the partner.
    Band& iso = r.addChild(*detail, QStringLiteral("ChildBand_iso"), pxToMm(16));
    const struct {
        const char* nev;
        const char* cimke;
        const char* mezo;
    } isoMezok[] = {{"minosites", "ISO minősítés:", "iso_minosites"},
                    {"datum", "", "iso_minosites_datuma"},
                    {"minosito", "ISO minősítő:", "iso_minosito"},
                    {"statusz", "ISO Státusz:", "iso_engedely_str"},
                    {"termekek", "Termékek:", "iso_beszallitott_termekek"}};
    // x is the running left edge: a caption takes 82 pixels, a value 112. The first pair stands at
    // 0 and 82, the date has no caption and follows directly at 194, and the next caption starts
    // at 306.
    double x = 0;
    for (const auto& m : isoMezok) {
        if (*m.cimke) {
            iso.addLabel(QStringLiteral("QRLabel_iso_") + QLatin1String(m.nev), QString::fromUtf8(m.cimke), {}).setPixelGeometry(x, 0, 80, 16);
            x += 82;
        }
        iso.addDataText(QStringLiteral("QRDBText_iso_") + QLatin1String(m.nev), QLatin1String(m.mezo), {}).setPixelGeometry(x, 0, 110, 16);
        x += 112;
    }
    iso.childrenWhenSuppressed = true;
    // Contacts and further addresses, each under its heading, only when there are any.
    const auto alsor = [&](const QString& nev, MemoryDataSource* forras, const QString& cim, const QStringList& fejlecek,
                           const QStringList& mezok) {
        Band& b = partnerAlsor(r, nev, forras, m_partner, cim, 18, 20, 8);
        Band& fej = *b.subHeader;
        // The values share the width left after a 40 pixel indent. The title takes 20 to 220, so
        // the captions start at 220 at half the column width. With w = 1040 and four columns,
        // values start at 40, 290, 540 and 790, captions at 220, 345, 470 and 595.
        const double oszlop = (w - 40) / fejlecek.size();
        for (int i = 0; i < fejlecek.size(); ++i) {
            fej.addLabel(nev + QStringLiteral("_fej%1").arg(i), fejlecek[i], {}).setPixelGeometry(220 + i * oszlop / 2, 0, oszlop / 2, 16);
            // mezok is indexed by the caption count, so both lists must have the same length.
            b.addDataText(nev + QStringLiteral("_mezo%1").arg(i), mezok[i], {}).setPixelGeometry(40 + i * oszlop, 0, oszlop, 16);
        }
        return &b;
    };
    Band* k = alsor(QStringLiteral("QRSubDetail_kapcsolat"), m_kapcsolatok.get(), QStringLiteral("Kapcsolattartók és adataik"),
                    {QStringLiteral("Név"), QStringLiteral("Beosztás"), QStringLiteral("Telefon"), QStringLiteral("Email")},
                    {QStringLiteral("nev"), QStringLiteral("beosztas"), QStringLiteral("telefon"), QStringLiteral("email")});
    Band& leiras = r.addChild(*k, QStringLiteral("ChildBand_kapcsolat_leiras"), pxToMm(16));
    Control& lt = leiras.addDataText(QStringLiteral("QRDBText_kapcsolat_leiras"), QStringLiteral("leiras"), {});
    lt.setPixelGeometry(60, 0, w - 60, 16);
    // The description belongs to the contact, so the control must be pointed at the contacts'
    // source and not left to the partners.
    lt.source = m_kapcsolatok.get();
    // A contact without a description takes up no empty line.
    leiras.beforePrint = [this](Band&, bool& print) { print = !m_kapcsolatok->value(QStringLiteral("leiras")).toString().isEmpty(); };
    alsor(QStringLiteral("QRSubDetail_cim"), m_cimek.get(), QStringLiteral("További megadott címek"),
          {QStringLiteral("Fajta"), QStringLiteral("Név"), QStringLiteral("Cím")},
          {QStringLiteral("Cim_tipus_szoveg"), QStringLiteral("nev"), QStringLiteral("Cim_teljes")});
}

// Builds the sheet with one partner to a page. Band order is the print order: fixed data, ISO
// block, note, then contacts, addresses and discounts. Called once by the constructor, after the
// memory sources exist.
void PartnerLista::buildAdatlap()
{
    m_adatlap = std::make_unique<Report>(QStringLiteral("QuickRep_adatlap"));
    Report& r = *m_adatlap;
    r.title = QStringLiteral("Partner adatlap");
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand_adatlap"), pxToMm(26));
    Control& c = fej.addLabel(QStringLiteral("QRLabel_adatlap_cim"), QStringLiteral("Partner adatlap"), {});
    c.setPixelGeometry(0, 0, w, 22);
    c.font = reportFont(12, true);
    c.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    // Each entry is one line of the sheet, printed in this order. The band's height is worked out
    // from the number of entries, so a line can be added here alone if its field is in the
    // statement or among the calculated ones.
    const struct {
        const char* cimke;
        const char* mezo;
        bool felkover;
    } sorok[] = {{"Név:", "nev", true},
                 {"Csoport:", "partner_csoport_str", false},
                 {"Ország:", "orszag", false},
                 {"Besorolás:", "Partner_tipus_str", false},
                 {"Székhely:", "Cim_teljes", false},
                 {"Státusz:", "hasznalatban_text", true},
                 {"Telefon/Fax:", "telefon_fax", false},
                 {"Adószám:", "adoszam", false},
                 {"EU Adószám:", "adoszam_eu", false},
                 {"Engedély szám:", "eng_szam", false},
                 {"Őstermelői szám:", "ostermeloi_szam", false},
                 {"Üzletkötő:", "uzletkoto_str", false},
                 {"Üzletkötői jutalék:", "uzletkoto_jutalek", false},
                 {"Bank neve:", "bank_neve1", false},
                 {"SWIFT kód:", "swift1", false},
                 {"Bankszámla sz.:", "bankszamla1", false},
                 {"IBAN:", "iban1", false},
                 {"Bank neve:", "bank_neve2", false},
                 {"SWIFT kód:", "swift2", false},
                 {"Bankszámla sz.:", "bankszamla2", false},
                 {"IBAN:", "iban2", false},
                 {"Jellemző fizetésmód:", "fizetesmod_str", false},
                 {"Fizetési határidő:", "fizetesi_hat_ido", false}};
    const int n = int(std::size(sorok));
    // Each line takes 18 pixels: 23 lines give 18 * 23 + 4 = 418, and the last one starts at 396
    // and ends at 412.
    Band& d = r.addBand(BandKind::Detail, QStringLiteral("QRBand_adatlap"), pxToMm(18 * n + 4));
    d.forceNewPage = true;
    for (int i = 0; i < n; ++i) {
        d.addLabel(QStringLiteral("QRLabel_adatlap%1").arg(i), QString::fromUtf8(sorok[i].cimke), {}).setPixelGeometry(0, i * 18, 150, 16);
        // Values are named after their field, which occurs once in the table. Captions are
        // numbered instead, because texts such as "IBAN:" occur twice.
        Control& m = d.addDataText(QStringLiteral("QRDBText_adatlap_%1").arg(QLatin1String(sorok[i].mezo)), QLatin1String(sorok[i].mezo), {});
        m.setPixelGeometry(155, i * 18, w - 155, 16);
        if (sorok[i].felkover) m.font = reportFont(9, true);
    }
    // ISO data only for partners other than customers (1) and in-house (4).
    Band& iso = r.addChild(d, QStringLiteral("ChildBand_adatlap_iso"), pxToMm(18 * 6));
    {
        Control& c_ = iso.addLabel(QStringLiteral("QRLabel_adatlap_iso"), QStringLiteral("ISO"), {});
        c_.setPixelGeometry(0, 0, 150, 16);
        c_.font = reportFont(9, true);
    }
    const struct {
        const char* cimke;
        const char* mezo;
    } isoSorok[] = {{"Szállított termékek:", "iso_beszallitott_termekek"},
                    {"ISO minősítés:", "iso_minosites"},
                    {"ISO minősítés dátuma:", "iso_minosites_datuma"},
                    {"Minősítő neve:", "iso_minosito"},
                    {"Státusz:", "iso_engedely_str"}};
    for (int i = 0; i < 5; ++i) {
        iso.addLabel(QStringLiteral("QRLabel_adatlap_iso%1").arg(i), QString::fromUtf8(isoSorok[i].cimke), {})
            .setPixelGeometry(0, (i + 1) * 18, 150, 16);
        iso.addDataText(QStringLiteral("QRDBText_adatlap_iso%1").arg(i), QLatin1String(isoSorok[i].mezo), {})
            .setPixelGeometry(155, (i + 1) * 18, w - 155, 16);
    }
    // The note below is a child of this band. Without this setting it would be lost for customers
    // and in-house partners, whose ISO block is not printed.
    iso.childrenWhenSuppressed = true;
    iso.beforePrint = [this](Band&, bool& print) {
        const qlonglong t = m_partner.fieldByName(QStringLiteral("partner_tipus")).asInteger();
        print = t != 1 && t != 4;
    };
    Band& megj = r.addChild(iso, QStringLiteral("ChildBand_adatlap_megjegyzes"), pxToMm(36));
    {
        Control& c_ = megj.addLabel(QStringLiteral("QRLabel_adatlap_megjegyzes"), QStringLiteral("Megjegyzés"), {});
        c_.setPixelGeometry(0, 0, 150, 16);
        c_.font = reportFont(9, true);
    }
    Control& mt = megj.addDataText(QStringLiteral("QRDBText_adatlap_megjegyzes"), QStringLiteral("megjegyzes"), {});
    mt.setPixelGeometry(0, 18, w, 16);
    // A note can be longer than one line, so the control wraps and grows from its starting height
    // of 16 pixels.
    mt.wordWrap = true;
    mt.autoStretch = true;
    megj.childrenWhenSuppressed = true;
    megj.beforePrint = [this](Band&, bool& print) {
        // A note of nothing but spaces counts as empty, so its title does not appear over a blank
        // area.
        print = !m_partner.fieldByName(QStringLiteral("megjegyzes")).asString().trimmed().isEmpty();
    };
    const auto szakasz = [&](const QString& nev, MemoryDataSource* forras, const QString& cim, const QStringList& fejlecek,
                             const QStringList& mezok, const QStringList& maszkok) {
        // The heading is 36 pixels high here because the title stands on its own line and the
        // column captions come below it at 18; in the list both share one line.
        Band& b = partnerAlsor(r, nev, forras, m_partner, cim, 36, 0, 9);
        Band& h = *b.subHeader;
        const double oszlop = w / fejlecek.size();
        for (int i = 0; i < fejlecek.size(); ++i) {
            h.addLabel(nev + QStringLiteral("_fej%1").arg(i), fejlecek[i], {}).setPixelGeometry(i * oszlop, 18, oszlop, 16);
            // value(i) gives an empty mask past the end of the list, so a section may pass no
            // masks or only the first few.
            b.addDataText(nev + QStringLiteral("_mezo%1").arg(i), mezok[i], {}, maszkok.value(i)).setPixelGeometry(i * oszlop, 0, oszlop, 16);
        }
        return &b;
    };
    Band* k = szakasz(QStringLiteral("QRSubDetail_adatlap_kapcsolat"), m_kapcsolatok.get(), QStringLiteral("Kapcsolat"),
                      {QStringLiteral("Név"), QStringLiteral("Beosztás"), QStringLiteral("Telefon"), QStringLiteral("Email")},
                      {QStringLiteral("nev"), QStringLiteral("beosztas"), QStringLiteral("telefon"), QStringLiteral("email")}, {});
    Band& leiras = r.addChild(*k, QStringLiteral("ChildBand_adatlap_kapcsolat_leiras"), pxToMm(16));
    Control& alt = leiras.addDataText(QStringLiteral("QRDBText_adatlap_kapcsolat_leiras"), QStringLiteral("leiras"), {});
    alt.setPixelGeometry(20, 0, w - 20, 16);
    alt.source = m_kapcsolatok.get();
    leiras.beforePrint = [this](Band&, bool& print) { print = !m_kapcsolatok->value(QStringLiteral("leiras")).toString().isEmpty(); };
    szakasz(QStringLiteral("QRSubDetail_adatlap_cim"), m_cimek.get(), QStringLiteral("Címek"),
            {QStringLiteral("Fajta"), QStringLiteral("Név"), QStringLiteral("Cím")},
            {QStringLiteral("Cim_tipus_szoveg"), QStringLiteral("nev"), QStringLiteral("Cim_teljes")}, {});
    // The three empty captions are still needed: their number sets the number of columns and their
    // width. Only the first column, the discount, gets a mask.
    szakasz(QStringLiteral("QRSubDetail_adatlap_kedvezmeny"), m_kedvezmenyek.get(), QStringLiteral("Kedvezmény"),
            {QString(), QString(), QString()},
            {QStringLiteral("Kedvezmeny"), QStringLiteral("Lang_0000040E"), QStringLiteral("Kot_Fizetesmod_szoveg")},
            {QStringLiteral("##0.## %")});
    // The footer is laid out from the right edge: the page number ends exactly at w, and the other
    // controls are set at fixed distances to its left.
    Band& lab = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand_adatlap"), pxToMm(18));
    lab.addLabel(QStringLiteral("QRLabel_adatlap_ido"), QStringLiteral("Rendszer idő:"), {}).setPixelGeometry(w - 263, 0, 70, 16);
    lab.addControl(ControlKind::DateTime, QStringLiteral("QRSysData_adatlap_ido"), {}).setPixelGeometry(w - 190, 0, 120, 16);
    lab.addLabel(QStringLiteral("QRLabel_adatlap_lap"), QStringLiteral("Lap:"), {}).setPixelGeometry(w - 65, 0, 25, 16);
    lab.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_adatlap_lap"), {}).setPixelGeometry(w - 38, 0, 38, 16);
}

} // namespace lists
