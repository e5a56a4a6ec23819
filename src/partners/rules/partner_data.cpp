/*
 * Supplies the partner windows with their code tables, list statement, display texts, default
 * values and small lookups. For the list, loadPartnerListContext gathers the user's and owner's
 * settings, buildPartnerStatement turns them and the filter into lines with parameters, and
 * applyPartnerStatement loads these into a query. The extra text columns from partnerSelectLine
 * are read back by partnerLookupText, which asks the database when they cannot be used. The insert
 * defaults copy values from the partner's dataset into its detail rows.
 */
#include "partners/rules/partner_data.h"

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"

namespace partners {

using platform::db::Dataset;
using platform::db::DatasetState;

// ---- code tables --------------------------------------------------------------

const std::vector<CodeText>& PartnerTipus()
{
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid. Code 3 is both customer and supplier, which is why the list's
    // customer and supplier filters both let it through.
    static const std::vector<CodeText> t = {{1, "Vevő"},
                                            {2, "Szállító"},
                                            {3, "Vevő / Szállító"},
                                            {4, "Vállalkozáson belüli"},
                                            {5, "Bizományos értékesítőnk"}};
    return t;
}

const std::vector<CodeText>& AdoszamFajta()
{
    static const std::vector<CodeText> t = {{0, "automatikus azonosítás"},
                                            {1, "magyar adószám"},
                                            {2, "EU tagállambeli adószáma"},
                                            {3, "harmadik o.-beli adószáma"}};
    return t;
}

const std::vector<CodeText>& PartnerHasznalat()
{
    // The order matters as well as the codes: buildPartnerStatement reads hasznalatbanIndex 0, 1,
    // 2 as codes 1, 0, -1, the same order as here.
    static const std::vector<CodeText> t = {{1, "Aktív"}, {0, "Inaktív"}, {-1, "Potenciális"}};
    return t;
}

const std::vector<CodeText>& KvotaEngedely()
{
    // The manual codes are the automatic ones plus 10, so position and code differ from the fifth
    // entry on. The array kvota in buildPartnerStatement repeats these codes in this order; extend
    // both together, along with the limit of 8 there.
    static const std::vector<CodeText> t = {
        {0, "Automata: vásárolhat"},
        {1, "Automata: vásárolhat, de csak azonnali fizetés mellett"},
        {2, "Automata: letiltva"},
        {3, "Automata: vásárolhat, de figyelmeztetés mellett"},
        {10, "Manuális: vásárolhat"},
        {11, "Manuális: vásárolhat, de csak azonnali fizetés mellett"},
        {12, "Manuális: letiltva"},
        {13, "Manuális: vásárolhat, de figyelmeztetés mellett"},
    };
    return t;
}

const std::vector<CodeText>& SzamlaKuldeseEmailban()
{
    static const std::vector<CodeText> t = {{0, "nem használ"},
                                            {1, "számla és proforma számla"},
                                            {2, "számla és proforma és szállító is"},
                                            {3, "számák és szállító valamint elektronikus formátumú levél"}};
    return t;
}

const std::vector<CodeText>& CimTipus()
{
    // Code 1, the postal address, is also written as a plain number in cimtarInsertDefaults and in
    // the address query of fillPickedPartnerContacts.
    static const std::vector<CodeText> t = {{0, "Székhely"}, {1, "Postacím"}, {2, "Telephely"}, {3, "Szállítási cím"}};
    return t;
}

const std::vector<CodeText>& TeljesitesDatumMeghatarozasa()
{
    // There is no code 3, so a code cannot be worked out from its position: the third entry has
    // code 4.
    static const std::vector<CodeText> t = {
        {1, "Teljesítés dátum minden esetben a számla kelte."},
        {2, "Folyamatos teljesítés szabályainak megfelelően."},
        {4, "Teljesítés dátum a számlázott szállítólevelek teljesítés dátumai ált.meghat.időszak utolsó napja"},
    };
    return t;
}

const std::vector<KeyText>& KelmarionTipus()
{
    // The keys are texts, so codeText, which compares numbers, cannot be used with this table.
    static const std::vector<KeyText> t = {{"EU", "Végfelhasználó"},          {"WD", "Nagykereskedő"},
                                           {"RT", "Kiskereskedő (viszonteladó)"}, {"PB", "Berendezésgyártó"},
                                           {"OM", "Gépgyártó"},               {"SI", "Rendszerintegrátor"},
                                           {"LC", "Kivitelező"},              {"SC", "Villanyszerelő"}};
    return t;
}

const QStringList& MagannyugdijPenztarak()
{
    static const QStringList t = {
        QStringLiteral("AEGON"),    QStringLiteral("ALLIANZ"), QStringLiteral("ARANYKOR"), QStringLiteral("AXA"),
        QStringLiteral("BUDAPEST"), QStringLiteral("DIMENZIÓ"), QStringLiteral("ÉLETÚT"),  QStringLiteral("ERSTE"),
        QStringLiteral("ÉVGYŰRŰK"), QStringLiteral("HONVÉD"),  QStringLiteral("ING"),      QStringLiteral("MKB"),
        QStringLiteral("OTP"),      QStringLiteral("POSTÁS"),  QStringLiteral("PREMIUM"),  QStringLiteral("QUAESTOR"),
        QStringLiteral("VASUTAS"),  QStringLiteral("VILLAMOSENERGIA-IPARI"), QStringLiteral("GENERÁLI")};
    return t;
}

QString codeText(const std::vector<CodeText>& table, int code)
{
    // The first entry with the code wins, and an unknown code gives an empty text: for
    // PartnerHasznalat, -1 gives "Potenciális" and 7 gives nothing. The texts are read as UTF-8
    // because of their accented letters.
    for (const CodeText& c : table)
        if (c.code == code) return QString::fromUtf8(c.text);
    return {};
}

// ---- the list statement -----------------------------------------------------------

void PartnerFilter::clearTextFilters()
{
    // Clears the three selected codes along with the texts; 0 means no filter there. The partner
    // code, the type, use and quota choices, the turnover period and the missing tax number filter
    // keep their values.
    nev.clear();
    szovegesKod.clear();
    isoMinosites.clear();
    telepules.clear();
    email.clear();
    adoszam.clear();
    partnerCsoportKod = 0;
    isoStatuszKod = 0;
    uzletkotoKod = 0;
}

QString partnerSelectLine(const QString& columns)
{
    // The names come from subselects and not from joins, so bare column names such as nev and kod
    // in the WHERE lines still mean the partner's. A code without a matching row gives a null
    // text. In the agent's text coalesce is needed because || with one null part would make the
    // whole text null.
    return QStringLiteral("select ") + columns + QStringLiteral(
        ", "
        "(select f.lang_0000040e from fizetesmod f where f.kod = partner.fizetesmod) as fizetesmod_str_prl, "
        "(select g.lang_0000040e from partner_csoport g where g.kod = partner.partner_csoport_kod) as partner_csoport_str_prl, "
        "(select i.lang_0000040e from iso_statusz i where i.kod = partner.iso_engedely) as iso_engedely_str_prl, "
        "(select coalesce(u.nev, '') || ' (' || coalesce(u.telepules, '') || ', ' || coalesce(u.cim, '') || '); ' "
        "|| coalesce(u.megjegyzes, '') from uzletkoto u where u.kod = partner.uzletkoto_kod) as uzletkoto_str_prl, "
        "(select p.lang_0000040e from penzeszkoz_nevek p where p.kod = partner.jellemzo_penzeszkoz_kod) "
        "as jellemzo_penzeszkoz_str_prl");
}

const QStringList& partnerSortColumns()
{
    // A column name cannot be bound as a parameter, so buildPartnerStatement lets into ORDER BY
    // only names found here. They must be in lower case, since the requested name is lowered
    // before the comparison.
    static const QStringList cols = {
        QStringLiteral("nev"),      QStringLiteral("telefon"),  QStringLiteral("fax"),
        QStringLiteral("iszam"),    QStringLiteral("telepules"), QStringLiteral("cim"),
        QStringLiteral("kapcsolattarto"), QStringLiteral("szoveges_kod"), QStringLiteral("kod"),
        QStringLiteral("c_userid"), QStringLiteral("c_date"),   QStringLiteral("c_time"),
        QStringLiteral("m_userid"), QStringLiteral("m_date"),   QStringLiteral("m_time")};
    return cols;
}

namespace {

// A LIKE pattern matches the typed text literally.
QString likeText(const QString& t) { return platform::db::likePattern(t); }

std::optional<int> wholeNumber(const QString& text)
{
    // "Not a number" is kept apart from 0: " 12 " gives 12, while "12a" or a number beyond the
    // range of int gives nullopt.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

PartnerStatement buildPartnerStatement(PartnerFilter f, const PartnerListContext& c)
{
    PartnerStatement st;
    QStringList& l = st.lines;
    QVariantHash& p = st.params;
    l << partnerSelectLine(c.columns) << QStringLiteral("  from partner") << QStringLiteral("  where (kod <> 0)");
    // The three fixed lines are counted here, so that filterActive can be told at the end from
    // whether any line was added.
    const int base = int(l.size());

    // A code is combined only with the state filters and the user's
    // restrictions.
    if (!f.kod.trimmed().isEmpty()) {
        // The filter was passed by value, so clearing it leaves the caller's typed texts as they
        // are.
        f.clearTextFilters();
        f.partnerTipusIndex = -1;
    }
    // The server raises both sides to upper case, so "kov" is bound as "kov%" and finds "Kovács".
    // The "%" is added after likeText, which would otherwise escape it too.
    if (!f.nev.isEmpty()) {
        l << QStringLiteral("  and (upper(nev) like upper(CAST(:nev AS text)))");
        p.insert(QStringLiteral("nev"), likeText(f.nev) + u'%');
    }
    if (!f.isoMinosites.isEmpty()) {
        l << QStringLiteral("  and (upper(ISO_minosites) like upper(CAST(:iso_minosites AS text)))");
        p.insert(QStringLiteral("iso_minosites"), likeText(f.isoMinosites) + u'%');
    }
    if (!f.telepules.isEmpty()) {
        l << QStringLiteral("  and (upper(Telepules) like upper(CAST(:telepules AS text)))");
        p.insert(QStringLiteral("telepules"), likeText(f.telepules) + u'%');
    }
    // E-mail on any contact (and the web-shop login for one owner).
    if (!f.email.isEmpty()) {
        // Inside the subselect the bare email is the contact's column. Counting the contacts, and
        // not joining them, keeps a partner with several matching addresses on a single row.
        const QString anyContact = QStringLiteral(
            "((SELECT COUNT(*) FROM partner_emailtar pe WHERE pe.partner_kod = partner.kod "
            "AND UPPER(email) LIKE upper(CAST(:email AS text))) > 0 )");
        // The owner's tax number decides which form is used. The two conditions joined by OR have
        // a bracket of their own, opened in one line and closed in the next; without it the OR
        // would cut through the AND chain of the other filters.
        if (owners::ownerSwitches(c.tulajdonosAdoszam).partnerEmailSearchesWebshopLogin) {
            l << QStringLiteral("  and ( (upper(webbolt_userid) LIKE upper(CAST(:email AS text))) OR ");
            l << QStringLiteral("   ") + anyContact + QStringLiteral(" )");
        } else {
            l << QStringLiteral("  and ") + anyContact;
        }
        // Unlike the name, the address is searched for the text at any position. The parameter is
        // set once even where the statement uses :email twice.
        p.insert(QStringLiteral("email"), u'%' + likeText(f.email) + u'%');
    }
    if (f.partnerCsoportKod != 0) {
        l << QStringLiteral("   and (partner_csoport_kod = :partner_csoport_kod)");
        p.insert(QStringLiteral("partner_csoport_kod"), f.partnerCsoportKod);
    }
    if (f.isoStatuszKod != 0) {
        l << QStringLiteral("   and (iso_engedely = :iso_engedely)");
        p.insert(QStringLiteral("iso_engedely"), f.isoStatuszKod);
    }
    if (f.uzletkotoKod != 0) {
        l << QStringLiteral("   and (uzletkoto_kod = :uzletkoto_kod)");
        p.insert(QStringLiteral("uzletkoto_kod"), f.uzletkotoKod);
    }
    // One typed text is compared with the start of two columns, adoszam and adoazonosito, and a
    // match in either is enough.
    if (!f.adoszam.isEmpty()) {
        l << QStringLiteral("  and ( (upper(adoszam) like upper(CAST(:adoszam AS text))) "
                            "   or (upper(adoazonosito) like upper(CAST(:adoszam AS text))) )");
        p.insert(QStringLiteral("adoszam"), likeText(f.adoszam) + u'%');
    }
    // Invoices and receipts issued in the period, both days included.
    if (f.forgalom) {
        // With vasarolt off the condition turns round and keeps the partners without such a
        // document in the period.
        l << QStringLiteral("   and (kod ") + (f.vasarolt ? QString() : QStringLiteral("not "))
                 + QStringLiteral("in (SELECT partner_kod FROM raktar_mozgas_fej WHERE (kelte >= :forgalom1 and kelte <= "
                                  ":forgalom2) and (bizonylat_fajta = ANY(:forgalom_fajtak)) GROUP BY partner_kod ORDER "
                                  "BY partner_kod))");
        p.insert(QStringLiteral("forgalom1"), f.forgalom1);
        p.insert(QStringLiteral("forgalom2"), f.forgalom2);
        // The document kinds go in as one array value for ANY, so the statement text does not
        // depend on how many there are.
        p.insert(QStringLiteral("forgalom_fajtak"), kinds::kindsParam(kinds::KindTrait::RetailTurnover));
    }
    // The index is the position in the filter, not the stored code: 0 gives types 1 and 3, 1 gives
    // 2 and 3, 2 gives 4 and 3 gives 5. Any other index, such as -1, adds no condition.
    switch (f.partnerTipusIndex) {
    case 0: l << QStringLiteral("   and ((partner_tipus = 1) or (partner_tipus = 3))"); break;
    case 1: l << QStringLiteral("   and ((partner_tipus = 2) or (partner_tipus = 3))"); break;
    case 2: l << QStringLiteral("   and (partner_tipus = 4)"); break;
    case 3: l << QStringLiteral("   and (partner_tipus = 5)"); break;
    default: break;
    }
    switch (f.hasznalatbanIndex) {
    case 0: l << QStringLiteral("   and (hasznalatban = 1)"); break;
    case 1: l << QStringLiteral("   and (hasznalatban = 0)"); break;
    case 2: l << QStringLiteral("   and (hasznalatban = -1)"); break;
    default: break;
    }
    static const int kvota[] = {0, 1, 2, 3, 10, 11, 12, 13};
    // The range check guards the array access and also serves as "no filter". For example, index 4
    // looks for code 10.
    if (f.kvotaIndex >= 0 && f.kvotaIndex < 8) {
        l << QStringLiteral("   and (kvota_engedely = :kvota_engedely)");
        p.insert(QStringLiteral("kvota_engedely"), kvota[f.kvotaIndex]);
    }
    // A code that is not a whole number matches no partner.
    if (!f.kod.trimmed().isEmpty()) {
        if (const auto k = wholeNumber(f.kod)) {
            l << QStringLiteral("   and kod = :kod");
            p.insert(QStringLiteral("kod"), *k);
        } else {
            l << QStringLiteral("   and (1 = 0)");
        }
    }
    // The text code must match exactly, with no pattern and no change of case. It is one of the
    // fields cleared when a partner code is given.
    if (!f.szovegesKod.isEmpty()) {
        l << QStringLiteral("   and szoveges_kod = :szoveges_kod");
        p.insert(QStringLiteral("szoveges_kod"), f.szovegesKod);
    }
    // This line is added even when a code was typed, so the code search cannot reach a partner of
    // another agent. It keeps partners whose agent row belongs to the logged user.
    if (c.csakSajatPartnerek) {
        l << QStringLiteral("   and (uzletkoto_kod in (SELECT kod FROM uzletkoto WHERE munkatars_kod = :user_kod) )");
        p.insert(QStringLiteral("user_kod"), c.userKod);
    }
    // Lists two groups of partners: those whose name holds a company form but who have no tax
    // number (empty, null or just the dashes of the input mask), and those with a number whose
    // stored check result is not OK. Thus "Minta Kft." without a number is listed. The last two
    // conditions apply to both groups: type 4 is left out and the country must be Magyarország.
    if (f.adoszamHiany) {
        l << QStringLiteral("   AND ( ( ( (UPPER(nev) like '% KFT%') OR (UPPER(nev) like '% BT%') OR (UPPER(nev) like "
                            "'% NYRT%') OR (UPPER(nev) like '% KKT%') OR (UPPER(nev) like '% RT%') OR (UPPER(nev) like "
                            "'% ZRT%') OR (UPPER(nev) like '% EV%') OR (UPPER(nev) like '% EC%') )")
          << QStringLiteral("      AND ( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ) )")
          << QStringLiteral("        OR ( (not( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ))")
          << QStringLiteral("        AND (not(adoszam_ellenorzes_eredmenye = 'OK')) ) )")
          << QStringLiteral("   AND (not(partner_tipus = 4))") << QStringLiteral("   AND ( orszag = 'Magyarország')");
    }
    // One customer's users see the partners of the users their note
    // names; the words go in as values.
    if (c.databaseName.toUpper() == QLatin1String("ZULMAFORIKA4_DATA") && !c.superuser) {
        const QString words = IniFunct::GetUnmarkedWords(c.userMegjegyzes);
        const QString notWords = IniFunct::GetMarkedWords(c.userMegjegyzes);
        // position gives the place where c_userid starts within the words, counted from 1, and 0
        // when it is absent. Without words no line is added, because a user name is never found in
        // an empty text and those partners would vanish from the list.
        if (!words.isEmpty()) {
            l << QStringLiteral("  and (position(c_userid in CAST(:felhasznalok AS text)) > 0)");
            p.insert(QStringLiteral("felhasznalok"), words);
        }
        if (!notWords.isEmpty()) {
            l << QStringLiteral("  and (not(position(c_userid in CAST(:kizart_felhasznalok AS text)) > 0))");
            p.insert(QStringLiteral("kizart_felhasznalok"), notWords);
        }
    }
    // Must be read before the ORDER BY line is added, or it would be true for every statement. The
    // restrictions tied to the user count as well, so it can be true when the filter itself is
    // empty.
    st.filterActive = l.size() > base;
    QString column = c.rendezesMezo.toLower();
    // An unknown or empty sort column falls back to nev. The direction is descending for 1 and
    // ascending for any other value.
    if (!partnerSortColumns().contains(column)) column = QStringLiteral("nev");
    l << QStringLiteral("  order by ") + column + (c.rendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return st;
}

void applyPartnerStatement(const PartnerStatement& st, platform::db::Query& query)
{
    query.sql().setLines(st.lines);
    // The set of parameters changes with the filters, so those of the previous statement are
    // dropped before the new ones are set.
    query.clearParams();
    for (auto it = st.params.begin(); it != st.params.end(); ++it) query.setParam(it.key(), it.value());
}

QString partnerColumns(TDM& dm)
{
    QString cols;
    // The column list is read from the PostgreSQL catalogue in table order, so a new column
    // appears in the list without a change here. System columns have numbers below 1 and dropped
    // ones are marked, so both are skipped; webbolt_password is kept out of the list on purpose.
    // The prefix "partner." and quote_ident make the names usable as they are in
    // partnerSelectLine.
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT string_agg('partner.' || quote_ident(attname), ', ' ORDER BY attnum) "
                                                             "FROM pg_attribute WHERE attrelid = 'partner'::regclass AND attnum > 0 "
                                                             "AND NOT attisdropped AND attname <> 'webbolt_password'"),
                        cols);
    return cols.isEmpty() ? QStringLiteral("*") : cols;
}

PartnerListContext loadPartnerListContext(TDM& dm)
{
    PartnerListContext c;
    c.columns = partnerColumns(dm);
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), c.tulajdonosAdoszam);
    c.tulajdonosAdoszam = c.tulajdonosAdoszam.trimmed();
    QString sajat;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei FROM _setup "
                                                             "WHERE userid = $1 LIMIT 1"),
                        sajat, {IniFunct::MainTable.UserId});
    // Only the text 1 switches the restriction on; an empty answer or any other value leaves the
    // user with all partners.
    c.csakSajatPartnerek = sajat.trimmed() == QLatin1String("1");
    c.userKod = IniFunct::MainTable.UserKod;
    c.databaseName = IniFunct::MainTable.Database;
    c.superuser = IniFunct::MainTable.UserSuperuser == 1;
    // The same condition as in buildPartnerStatement, which reads userMegjegyzes under it. Change
    // both together, or the note will be empty where it is needed.
    if (c.databaseName.toUpper() == QLatin1String("ZULMAFORIKA4_DATA") && !c.superuser) {
        TMunkatarsInfo info;
        lookupsOf(dm).GetMunkatarsInfo(c.userKod, info);
        c.userMegjegyzes = info.megjegyzes;
    }
    return c;
}

int lastPage(int rowCount, int limit)
{
    // A limit of 0 or less counts as 50. A partly filled page counts as a page: with a limit of
    // 50, 100 rows give 2 pages, 101 give 3 and no rows give 0.
    const int n = limit > 0 ? limit : 50;
    return rowCount / n + (rowCount % n ? 1 : 0);
}

int pageFromEntry(const QString& entry, int last)
{
    bool ok = false;
    const int page = entry.trimmed().toInt(&ok);
    // The answer is always at least 1. With 3 pages, "7" gives 3, and "abc", "0" or "-2" give 1;
    // with no pages at all the answer is 1 too.
    if (!ok || page <= 0) return 1;
    return last > 0 ? qMin(page, last) : 1;
}

// ---- display texts ------------------------------------------------------------------

QString partnerLookupText(TDM& dm, Dataset& partner, PartnerLookup lookup)
{
    // This array and the next are indexed by the number of the PartnerLookup value, so their
    // entries must follow the order of that enum. The names here are the aliases given in
    // partnerSelectLine.
    static const char* const selected[] = {"fizetesmod_str_prl", "partner_csoport_str_prl", "iso_engedely_str_prl",
                                           "uzletkoto_str_prl", "jellemzo_penzeszkoz_str_prl"};
    static const char* const codes[] = {"fizetesmod", "partner_csoport_kod", "iso_engedely", "uzletkoto_kod",
                                        "jellemzo_penzeszkoz_kod"};
    const int i = int(lookup);
    // The text selected with the row belongs to the code as it was read. In any other state the
    // code may have been changed since, so the text is looked up from the current code. An empty
    // or missing column also leads to the lookup.
    if (partner.state() == DatasetState::Browse) {
        if (platform::db::Field* f = partner.findField(QString::fromLatin1(selected[i])); f && !f->asString().isEmpty())
            return f->asString();
    }
    platform::db::Field* codeField = partner.findField(QString::fromLatin1(codes[i]));
    // A missing field and a null code are both treated as code 0.
    const int kod = codeField && !codeField->isNull() ? int(codeField->asInteger()) : 0;
    switch (lookup) {
    case PartnerLookup::Fizetesmod: {
        TFizmodInfo info;
        lookupsOf(dm).GetFizmodInfo(kod, QString(), info);
        return info.kod ? info.nev : QString();
    }
    case PartnerLookup::PartnerCsoport: {
        TPartnerCsoportInfo info;
        lookupsOf(dm).GetPartnerCsoportInfo(kod, info);
        return info.nev;
    }
    case PartnerLookup::IsoEngedely: {
        TIso_StatuszInfo info;
        lookupsOf(dm).GetIso_StatuszInfo(kod, info);
        return info.nev;
    }
    case PartnerLookup::Uzletkoto: {
        TUzletkotoInfo info;
        lookupsOf(dm).GetUzletkotoInfo(kod, info);
        // Put together as in partnerSelectLine, "name (town, address); note", so that the text
        // looks the same while browsing and while editing. Without a name the brackets and commas
        // are left out too.
        if (info.nev.isEmpty()) return {};
        return info.nev + QStringLiteral(" (") + info.Telepules + QStringLiteral(", ") + info.Cim + QStringLiteral("); ")
            + info.Megjegyzes;
    }
    case PartnerLookup::JellemzoPenzeszkoz: {
        TPenzeszkozInfo info;
        lookupsOf(dm).GetPenzeszkozInfo(kod, info);
        return info.kod ? info.nev : QString();
    }
    }
    return {};
}

// ---- defaults -------------------------------------------------------------------------

namespace {

void set(Dataset& ds, const char* field, const QVariant& value)
{
    // A field the dataset does not have is passed over silently, so one set of defaults serves
    // datasets with different columns. A mistyped field name therefore shows no error either.
    if (platform::db::Field* f = ds.findField(QString::fromLatin1(field))) f->setValue(value);
}

QVariant get(Dataset& ds, const char* field)
{
    platform::db::Field* f = ds.findField(QString::fromLatin1(field));
    // A missing field gives an invalid QVariant, which the callers pass straight on to set.
    return f ? f->value() : QVariant();
}

} // namespace

void partnerInsertDefaults(TDM& dm, Dataset& partner, int partnerTipusIndex)
{
    // The payment deadline is taken from the default payment method, so the method has to be
    // looked up before the fields are filled.
    const int fizmod = dminfo::GetAlapertelmezettFizetesmod(mainConnectionOf(dm));
    TFizmodInfo info;
    lookupsOf(dm).GetFizmodInfo(fizmod, QString(), info);
    set(partner, "Fizetesmod", fizmod);
    set(partner, "Fizetesi_hat_ido", info.hatarido);
    set(partner, "partner_csoport_kod", 0);
    set(partner, "Uzletkoto_kod", 0);
    set(partner, "Orszag", QStringLiteral("Magyarország"));
    set(partner, "hasznalatban", 1);
    set(partner, "gyujto", 0);
    set(partner, "masodik_nyelv", QString());
    set(partner, "afa_mentes_forgalom", 0);
    set(partner, "afa_mentes_forgalom_eu", 0);
    set(partner, "jellemzo_deviza_nev", QStringLiteral("HUF"));
    // Index 2 of the filter gives type 4 and index 3 gives type 5. Type 3 is not offered here, and
    // with no filter or an index outside the array the new partner becomes type 1.
    static const int tipus[] = {1, 2, 4, 5}; // by the list's type filter
    set(partner, "Partner_tipus", partnerTipusIndex >= 0 && partnerTipusIndex < 4 ? tipus[partnerTipusIndex] : 1);
}

// The partner's dataset must stand on the owner row, because the key, name and country are taken
// from its current values. The new address starts as type 1, the postal address.
void cimtarInsertDefaults(Dataset& cim, Dataset& partner)
{
    set(cim, "Partner_kod", get(partner, "kod"));
    set(cim, "Nev", get(partner, "Nev"));
    set(cim, "orszag", get(partner, "Orszag"));
    set(cim, "Cim_tipus", 1);
}

void emailtarInsertDefaults(Dataset& contact, Dataset& partner)
{
    set(contact, "partner_kod", get(partner, "kod"));
    set(contact, "nev", get(partner, "Nev"));
}

void bankInsertDefaults(Dataset& bank, Dataset& partner) { set(bank, "partner_kod", get(partner, "kod")); }

// Adds the link between a partner and a discount; kedvezmenyKod is a key of kedvezmeny, the table
// that partnerKedvezmenyekSql joins for the discount's name and rate.
void kedvezmenyInsertDefaults(Dataset& row, Dataset& partner, int kedvezmenyKod)
{
    set(row, "Partner_kod", get(partner, "kod"));
    set(row, "Kedvezmeny_kod", kedvezmenyKod);
}

// ---- a picked partner ------------------------------------------------------------

void fillPickedPartnerContacts(TDM& dm, TPartnerInfo& p)
{
    // A second language that lang_key does not know is cleared, so later code sees the partner as
    // having none.
    if (!p.masodik_nyelv.isEmpty()) {
        QString order;
        dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT key_order FROM lang_key WHERE key_code = $1"), order, {p.masodik_nyelv});
        if (order.isEmpty()) p.masodik_nyelv.clear();
    }
    const QVariantList kod{p.Kod};
    // The telephone is looked up only when the partner has none of its own, while the bank account
    // and the e-mail are queried in every case. Each query takes the first non-empty value in key
    // order.
    if (p.telefon.isEmpty())
        dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT telefon FROM partner_emailtar WHERE partner_kod = $1::integer AND "
                                                                 "telefon <> '' ORDER BY kod LIMIT 1"),
                            p.telefon, kod);
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT bankszamla FROM partner_bank WHERE partner_kod = $1::integer AND "
                                                             "bankszamla <> '' ORDER BY kod LIMIT 1"),
                        p.bankszamla, kod);
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT email FROM partner_emailtar WHERE partner_kod = $1::integer AND "
                                                             "email <> '' ORDER BY kod LIMIT 1"),
                        p.email, kod);
    p.szamlazasi_cim.kod = 0;
    QString posta;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT kod FROM partner_cimtar WHERE partner_kod = $1::integer AND cim_tipus = 1 "
                                                             "ORDER BY kod LIMIT 1"),
                        posta, kod);
    // Without a postal address the text stays empty and toInt gives 0, the same value that the
    // invoice address key gets above.
    p.posta_cim.kod = posta.toInt();
}

namespace {

QString kotottFizetesmodSzoveg()
{
    // The fragment relies on the alias k for kedvezmeny, so both statements that use it must keep
    // that alias. A discount not tied to a payment method gets an empty text.
    return QStringLiteral(
        "CASE WHEN k.kotott_fizetesmod = 1 THEN (SELECT z.lang_0000040e FROM fizetesmod z WHERE z.kod = k.fizetesmod)"
        " ELSE '' END AS kot_fizetesmod_szoveg");
}

} // namespace

QStringList partnerKedvezmenyekSql()
{
    return {QStringLiteral("select pk.kod, pk.partner_kod, pk.kedvezmeny_kod, k.lang_0000040e, k.kedvezmeny, ")
                + kotottFizetesmodSzoveg(),
            QStringLiteral("  from partner_kedvezmeny pk join kedvezmeny k on k.kod = pk.kedvezmeny_kod"),
            QStringLiteral("  where pk.Partner_kod = :Partner_kod"), QStringLiteral("  order by pk.kod")};
}

QStringList szabadKedvezmenyekSql()
{
    // Lists the discounts the partner does not have yet: of discounts 1, 2 and 3, a partner with 2
    // gets 1 and 3. The partner condition must stay in the ON part; in the WHERE it would drop the
    // unmatched rows, which are the ones wanted.
    return {QStringLiteral("select k.kod, k.lang_0000040e, k.kedvezmeny, k.kotott_fizetesmod, k.fizetesmod, ")
                + kotottFizetesmodSzoveg(),
            QStringLiteral("  from kedvezmeny k"), QStringLiteral("  left outer"),
            QStringLiteral("  join partner_kedvezmeny"), QStringLiteral("  on k.kod = partner_kedvezmeny.Kedvezmeny_kod"),
            QStringLiteral("  and partner_kedvezmeny.Partner_kod = :Partner_kod"),
            QStringLiteral("  where partner_kedvezmeny.kod is null"), QStringLiteral("  order by k.kod")};
}

int partnerCsoportokSzama(TDM& dm)
{
    QString count;
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT count(*) FROM partner_csoport"), count);
    return count.toInt();
}

QString userSettingText(TDM& dm, const char* column)
{
    QString v;
    // The column name becomes part of the statement text, since a name cannot be bound; callers
    // must pass the fixed name of a _setup column.
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT ") + QString::fromLatin1(column)
                                                  + QStringLiteral(" FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
                        v, {IniFunct::MainTable.UserId});
    return v;
}

int ownerPartnerCode(TDM& dm)
{
    QString own;
    // COALESCE turns an owner without a partner code into 0, and an empty answer also becomes 0
    // through toInt.
    dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT COALESCE(partner_kod, 0) FROM tulajdonos ORDER BY kod LIMIT 1"), own);
    return own.toInt();
}

QString ownerTaxNumber(platform::db::Connection& conn)
{
    const platform::db::Result r
        = conn.exec(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    // A missing owner row and a null tax number both give an empty text. The number is trimmed, as
    // it is in loadPartnerListContext, so the two can be compared.
    return r.rowCount() && !r.isNull(0, QStringLiteral("adoszam")) ? r.asString(0, QStringLiteral("adoszam")).trimmed()
                                                                  : QString();
}

} // namespace partners
