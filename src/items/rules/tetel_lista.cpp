/*
 * Turns the filters of the item list into a select text with bound values, and does the lookups
 * this needs. loadTetelListaKornyezet gathers owner, setup and user data, buildTetelLista joins
 * them with a TetelSzuro into a TetelListaSql, and applyTetelLista hands the lines and parameters
 * to a query, so they run in that order. The text starts with fixed slots and goes on with
 * appended filter lines; typed values travel as parameters, while column names come from fixed
 * lists. The other functions supply display names, SQL for printing and shortages, and a default
 * warehouse.
 */
#include "items/rules/tetel_lista.h"

#include <climits>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/owner_switches.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"

namespace items {

namespace {

// The owner firm's switches the item lists read.
const owners::OwnerSwitches& ownerOf(const QString& adoszam) { return owners::ownerSwitches(adoszam); }

// Zero stands for "no filter" in the price and stock amount fields, so an amount of 0 can't be
// searched for through them.
bool isZero(const platform::Decimal& d) { return d == platform::Decimal(0); }

} // namespace

// The position of a name is its tetel_tipus value in the database: the stock filter in
// buildTetelLista names 0, 7, 8 and 9 as the types without stock, which are the two service types,
// the non-stocked product and the delivery item here. Add new names at the end, or the stored
// numbers change their meaning.
const QStringList& TetelTipusNevek()
{
    static const QStringList n = {QStringLiteral("Szolgáltatási tétel"),
                                  QStringLiteral("Áru"),
                                  QStringLiteral("Késztermék"),
                                  QStringLiteral("Félkésztermék"),
                                  QStringLiteral("Alapanyag"),
                                  QStringLiteral("Mezőgazdasági termék"),
                                  QStringLiteral("Göngyöleg"),
                                  QStringLiteral("Közvetített szolgáltatási tétel"),
                                  QStringLiteral("Nem készletkezelt termék"),
                                  QStringLiteral("Szállítás / Futár tétel"),
                                  QStringLiteral("Előleg jellegű tétel"),
                                  QStringLiteral("Bérleti díj jellegű tétel"),
                                  QStringLiteral("Jövedéki adó tétel")};
    return n;
}

// The names stand in the same order as the hs cases in buildTetelLista. The position is not the
// stored value: "Normál" is at position 2 here, but its filter looks for hasznalatban = 1, because
// "Aktív" covers the stored values 1, 2 and 3 together.
const QStringList& HasznalatbanSzuroNevek()
{
    static const QStringList n = {QStringLiteral("Inaktív"), QStringLiteral("Aktív"),      QStringLiteral("Normál"),
                                  QStringLiteral("Elfekvő"), QStringLiteral("Rendelésre"), QStringLiteral("Mind")};
    return n;
}

// The position is the keszletMod that buildTetelLista switches on: 0 adds no line, 1 and 3 look at
// the sum over the warehouses, 2 and 4 at the chosen warehouse. Reordering the names would
// silently select another condition.
const QStringList& KeszletModNevek()
{
    static const QStringList n
        = {QStringLiteral("Készlettől függetlenül, minden tétel megjelenítése (funkció kikapcsolva)"),
           QStringLiteral("Minden készleten levő megjelenítése"),
           QStringLiteral("Csak a megadott raktárban készleten levők megjelenítése"),
           QStringLiteral("Minden készleten nem levő tétel megjelenítése"),
           QStringLiteral("Csak a megadott raktárban készleten NEM levők megjelenítése")};
    return n;
}

// Resets the text filters and the item type to the values buildTetelLista skips, which are an
// empty string and -1. The code itself stays, and so do the price, stock, usage, fajta and web
// shop filters, which go on narrowing the result next to a code.
void TetelSzuro::kodElotti()
{
    nev.clear();
    sor2.clear();
    sor3.clear();
    sor4.clear();
    szovegesKod.clear();
    egyediKod.clear();
    vonalkod.clear();
    tetelTipus = -1;
}

// The supplier's name comes from a subselect and not from a join, so an item without a matching
// partner row stays in the list with a null name. The alias is also a sort key in
// tetelRendezoMezok, so rename it in both places and in the alias list of buildTetelLista.
QString tetelSelectLine()
{
    return QStringLiteral("SELECT tetel.*, (SELECT nev||' ('||telepules||')' FROM partner WHERE kod = "
                          "tetel.Jellemzo_beszallito) as Jellemzo_beszallito_nev_pre");
}

// Names must be lower case, since tetelRendezoMezo lowers the request before looking it up. The
// four stock names can be sorted in both forms of the select, because buildTetelLista adds them as
// constants when it doesn't read the stock.
const QStringList& tetelRendezoMezok()
{
    // The list's own columns (not the computed ones).
    static const QStringList m = {
        QStringLiteral("lang_0000040e"), QStringLiteral("sor2"),          QStringLiteral("sor3"),
        QStringLiteral("sor4"),          QStringLiteral("vonalkod"),      QStringLiteral("nyitas"),
        QStringLiteral("megjegyzes"),    QStringLiteral("kod"),           QStringLiteral("utolsobeszerzesiar"),
        QStringLiteral("szoveges_kod"),  QStringLiteral("c_userid"),      QStringLiteral("c_date"),
        QStringLiteral("c_time"),        QStringLiteral("m_userid"),      QStringLiteral("m_date"),
        QStringLiteral("m_time"),        QStringLiteral("keszlet"),       QStringLiteral("szabad"),
        QStringLiteral("foglalt"),       QStringLiteral("rendelt"),       QStringLiteral("tetel_azonosito_kod"),
        QStringLiteral("jellemzo_beszallito_nev_pre")};
    return m;
}

// A column name can't be bound as a parameter, so it goes into the order by as text and has to
// come from the fixed list. For example " KOD " becomes "kod", while an unknown or empty name
// falls back to lang_0000040e.
QString tetelRendezoMezo(const QString& requested)
{
    const QString m = requested.trimmed().toLower();
    return tetelRendezoMezok().contains(m) ? m : QStringLiteral("lang_0000040e");
}

// Picks the column that the sor2 search box looks in, from a setting. The result is glued after
// "tetel." into the SQL, so the list may hold nothing but text columns of that table; an unlisted
// or empty setting means sor2 itself.
QString tetelSor2Oszlop(const QString& setting)
{
    static const QStringList texts = {QStringLiteral("sor2"),          QStringLiteral("sor3"),
                                      QStringLiteral("sor4"),          QStringLiteral("lang_0000040e"),
                                      QStringLiteral("lang_00000409"), QStringLiteral("lang_00000407"),
                                      QStringLiteral("szoveges_kod"),  QStringLiteral("vonalkod"),
                                      QStringLiteral("megjegyzes"),    QStringLiteral("webbolt_nev"),
                                      QStringLiteral("besorolas"),     QStringLiteral("tetel_azonosito_kod")};
    const QString c = setting.trimmed().toLower();
    return texts.contains(c) ? c : QStringLiteral("sor2");
}

// Brings a typed number to the form with a dash after the fifth digit. buildTetelLista uses sor2
// as it gets it, so a caller who wants this form has to apply it beforehand.
QString normalizeSor2Szuro(const QString& text)
{
    const QString t = text.trimmed();
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        if (!c.isDigit()) digits = false;
    // Six to nine digits get the dash: "123456" becomes "12345-6" and "123456789" becomes
    // "12345-6789". Five digits or fewer have nothing to put after the dash and stay as typed.
    if (digits && t.size() >= 6 && t.size() <= 9) return t.left(5) + u'-' + t.mid(5);
    // Text that already has a dash in sixth place keeps it when the rest is digits and the trimmed
    // length is at most 10, as in "12345-6789". Otherwise the dashes go: "12345-67890" becomes
    // "1234567890" and "ABCDE-12" becomes "ABCDE12".
    if (text.size() >= 6 && text.at(5) == u'-') {
        QString bare = text;
        bare.remove(u'-');
        bool number = !bare.trimmed().isEmpty();
        for (const QChar c : bare.trimmed())
            if (!c.isDigit()) number = false;
        if (number && t.size() <= 10) return text;
        return bare;
    }
    return text;
}

// Takes the filter by value, because kodElotti below changes it and the caller's form data must
// stay as it was. Positional values collect in st.values and named ones in st.named; a name goes
// in together with the line that uses it, so the parameters fit the finished text.
TetelListaSql buildTetelLista(TetelSzuro f, const TetelListaKornyezet& k)
{
    TetelListaSql st;
    QStringList& l = st.lines;
    QVariantHash& named = st.named;

    // A typed code stands alone among the text filters.
    if (!f.kod.isEmpty()) f.kodElotti();

    // The template: select, two stock lines, empties up to the from line,
    // the partner-code join line and the where line; 20 lines in all.
    for (int i = 0; i < 20; ++i) l << QString();
    l[0] = tetelSelectLine();
    // The stock of one warehouse is read when the environment asks for it or the owner's switch is
    // on. The other branch gives the same four aliases as zeros, so grid and sorting find the
    // columns either way. In the first branch an item without a row in that warehouse has null
    // there, not 0.
    if (k.egyRaktar || ownerOf(k.tulajdonosAdoszam).itemListOwnWarehouseStock) {
        named.insert(QStringLiteral("egy_raktar"), k.egyRaktarKod);
        auto col = [](const char* c) {
            return QStringLiteral(" , (SELECT %1 FROM tetel_raktar WHERE raktar_kod = :egy_raktar AND tetel_kod = "
                                  "tetel.kod) as %1")
                .arg(QLatin1String(c));
        };
        l[1] = col("keszlet") + col("szabad");
        l[2] = col("foglalt") + col("rendelt") + u' ';
    } else {
        l[1] = QStringLiteral("  , 0.00 as keszlet, 0.00 as szabad, 0.00 as foglalt, 0.00 as rendelt");
    }
    // The from line sits at 7 and the where line at 9, which leaves slot 8 between them for the
    // partner join further down. The condition on kod also gives the filters a where to continue,
    // so they can start with "and".
    l[7] = QStringLiteral("  FROM tetel");
    l[9] = QStringLiteral("  where (tetel.kod <> 0)");

    // Text searches: a prefix, or every word anywhere; the values are bound.
    auto like = [&](const QString& column, const QString& text) {
        // The last argument is the number of the next positional parameter. It has to be read
        // before the new values are added: if the name search has bound two values, the next call
        // starts at 3. Calls must therefore stay in the order in which their values are stored.
        const IniFunct::LikeFilter lf = IniFunct::BuildLikeFilter(column, text, true, !k.teljesKereses,
                                                                  int(st.values.size()) + 1);
        for (const QString& v : lf.values) st.values << v;
        return lf.condition;
    };
    // Joins two conditions with or, in brackets of their own. An empty side is left out, since an
    // empty pair of brackets would not be valid SQL.
    auto either = [](const QString& a, const QString& b) {
        if (a.isEmpty()) return b;
        if (b.isEmpty()) return a;
        return QStringLiteral("( (") + a + QStringLiteral(") or (") + b + QStringLiteral(") )");
    };

    if (!f.nev.isEmpty()) {
        QString c = like(QStringLiteral("tetel.lang_0000040e"), f.nev);
        if (ownerOf(k.tulajdonosAdoszam).itemNameSearchAlsoSor2) c = either(c, like(QStringLiteral("tetel.sor2"), f.nev));
        if (!c.isEmpty()) l << QStringLiteral("  and (") + c + u')';
    }
    if (!f.sor2.isEmpty()) {
        QString c = like(QStringLiteral("tetel.") + tetelSor2Oszlop(k.sor2Oszlop), f.sor2);
        // The sor2 text is also looked for in sor3, but not when sor3 has a filter of its own, as
        // that one then decides about the column.
        if (ownerOf(k.tulajdonosAdoszam).itemSor2SearchAlsoSor3 && f.sor3.isEmpty())
            c = either(c, like(QStringLiteral("tetel.sor3"), f.sor2));
        if (!c.isEmpty()) l << QStringLiteral("  and (") + c + u')';
    }
    if (!f.sor3.isEmpty()) {
        const QString c = like(QStringLiteral("tetel.sor3"), f.sor3);
        if (!c.isEmpty()) l << QStringLiteral("  and (") + c + u')';
    }
    if (!f.sor4.isEmpty()) {
        const QString c = like(QStringLiteral("tetel.sor4"), f.sor4);
        if (!c.isEmpty()) l << QStringLiteral("  and (") + c + u')';
    }
    if (!f.szovegesKod.isEmpty()) {
        // upper on both sides makes the search ignore case, and the % added to the pattern makes
        // it a search by beginning.
        l << QStringLiteral("  and (upper(tetel.szoveges_kod) like upper(CAST(:szoveges_kod AS text)))");
        named.insert(QStringLiteral("szoveges_kod"), platform::db::likePattern(f.szovegesKod) + u'%');
    }
    // A partner's own code for an item has a meaning just for that partner, so without a partner
    // code the filter is skipped. The inner join goes into slot 8, as it must stand before the
    // where line, and leaves the items that have a row for this partner.
    if (!f.egyediKod.isEmpty() && k.SzuroPartnerKod != 0) {
        l[8] = QStringLiteral("     INNER JOIN tetel_partner ON tetel_partner.tetel_kod = tetel.kod AND "
                              "tetel_partner.partner_kod = :szuro_partner");
        named.insert(QStringLiteral("szuro_partner"), k.SzuroPartnerKod);
        l << QStringLiteral("  and (upper(tetel_partner.megjegyzes) like upper(CAST(:egyedi_kod AS text)))");
        named.insert(QStringLiteral("egyedi_kod"), platform::db::likePattern(f.egyediKod) + u'%');
    }
    // Splits the items between exclusive warehouses by the beginning of szoveges_kod: the
    // warehouse with the tested name gets the two prefixes, the others get the rest. The name is
    // loaded by loadTetelListaKornyezet under this same condition.
    if (ownerOf(k.tulajdonosAdoszam).itemListBrelkFilter && k.kizarolagosRaktar) {
        const QString bre = QStringLiteral("( (tetel.szoveges_kod like 'BRE%') or (tetel.szoveges_kod like 'MUN%') )");
        if (k.kizarolagosRaktarNev.toUpper() == QLatin1String("BRELK"))
            l << QStringLiteral("  and ") + bre;
        else
            l << QStringLiteral("  and (not") + bre + QStringLiteral(" )");
    }
    // The subselect keeps an item to one row even when several of its barcodes begin with the
    // typed text; a join would repeat it.
    if (!f.vonalkod.isEmpty()) {
        l << QStringLiteral("  and (tetel.kod in (SELECT tetel_kod FROM tetel_vonalkod WHERE vonalkod like "
                            "CAST(:vonalkod AS text)))");
        named.insert(QStringLiteral("vonalkod"), platform::db::likePattern(f.vonalkod) + u'%');
    }
    if (f.webboltban) l << QStringLiteral("  and (tetel.webboltban = 1)");
    if (f.webboltbanKiemelt) l << QStringLiteral("  and (tetel.webboltban_kiemelt = 1)");
    // Type 0 is a real item type, so "no filter" is -1 and the test is >= 0.
    if (f.tetelTipus >= 0) {
        l << QStringLiteral("  and (tetel.Tetel_tipus = :tetel_tipus)");
        named.insert(QStringLiteral("tetel_tipus"), f.tetelTipus);
    }
    // Only a whole number other than 0 is a code.
    {
        bool ok = false;
        const qlonglong kod = f.kod.trimmed().toLongLong(&ok);
        // The number is parsed in 64 bits and then held against the int range, so 3000000000 or
        // "12a" adds no line here instead of being bound as a wrong code.
        if (ok && kod != 0 && kod >= INT_MIN && kod <= INT_MAX) {
            l << QStringLiteral("  and (tetel.kod = :kod)");
            named.insert(QStringLiteral("kod"), kod);
        }
    }
    // An item passes if one of its price rows, rounded to a whole number, lies in the band, both
    // ends included. The column name is picked here from two constants, so it can go in as text.
    if (!isZero(f.egysegar)) {
        const QString col = f.egysegarBrutto ? QStringLiteral("egysegar_brutto") : QStringLiteral("egysegar");
        l << QStringLiteral("  and (tetel.kod in (SELECT tetel_kod FROM tetel_egysegar WHERE (round(%1) >= "
                            ":egysegar_tol) and (round(%1) <= :egysegar_ig) ))")
                 .arg(col);
        // The band is cut to 0 to 6: with a price of 100 and a band of 10 the limits are 94 and
        // 106, and with a band of 0 a stored 99.6 still matches, since it rounds to 100.
        const platform::Decimal sav(qBound(0, f.egysegarSav, 6));
        named.insert(QStringLiteral("egysegar_tol"), QVariant::fromValue(f.egysegar - sav));
        named.insert(QStringLiteral("egysegar_ig"), QVariant::fromValue(f.egysegar + sav));
    }
    switch (f.hasznalatban) {
    case hsInaktiv: l << QStringLiteral("   and (tetel.hasznalatban = 0)"); break;
    case hsAktiv:
        l << QStringLiteral("   and ( (tetel.hasznalatban = 1) or (tetel.hasznalatban = 2) or (tetel.hasznalatban = 3) )");
        break;
    case hsNormal: l << QStringLiteral("   and (tetel.hasznalatban = 1)"); break;
    case hsElfekvo: l << QStringLiteral("   and (tetel.hasznalatban = 2)"); break;
    case hsRendelesre: l << QStringLiteral("   and (tetel.hasznalatban = 3)"); break;
    case hsMind: l << QStringLiteral("   and (tetel.hasznalatban >= 0)"); break;
    default: break;
    }
    if (f.fajtaSzuro) {
        QString line = QStringLiteral("   ");
        bool any = false;
        for (int i = 0; i < 6; ++i) {
            // A slot is unused if it shows the empty label or its code is 0. For a used one the
            // parameter is named like the column, so i = 2 gives "and (tetel.fajta3 = :fajta3)".
            if (f.fajtaNev[size_t(i)] == QStringLiteral("< üres >") || f.FajtaSzuroKod[size_t(i)] == 0) continue;
            const QString p = QStringLiteral("fajta%1").arg(i + 1);
            line += QStringLiteral("  and (tetel.%1 = :%1)").arg(p);
            named.insert(p, f.FajtaSzuroKod[size_t(i)]);
            any = true;
        }
        // The conditions share one line, added just when a slot was used. A line of blanks would
        // still raise the line count and so set SzuroAktiv.
        if (any) l << line;
    }
    // Stock modes; items that hold no stock always pass.
    const QString nemKeszlet = QStringLiteral(" OR (tetel.tetel_tipus in (0,7,8,9)) )");
    const bool raktarral = f.KeszletRaktarKod != 0;
    // Binds the warehouse just when a line below names :keszlet_raktar: modes 2 and 4, or an exact
    // amount. Modes 1 and 3 use the sum and have no such parameter. Keep this test in step with
    // the uses of egyRaktarban.
    if (raktarral && (f.keszletMod == 2 || f.keszletMod == 4 || !isZero(f.keszlet)))
        named.insert(QStringLiteral("keszlet_raktar"), f.KeszletRaktarKod);
    // An item that never had a stock row has no stock: it counts as 0, not
    // as unknown, so "not on stock" lists it too.
    const QString egyRaktarban = QStringLiteral("coalesce((SELECT szabad FROM tetel_raktar WHERE tetel_kod = tetel.kod "
                                                "and raktar_kod = :keszlet_raktar), 0)");
    const QString osszes
        = QStringLiteral("coalesce((SELECT SUM(szabad) FROM tetel_raktar WHERE tetel_kod = tetel.kod), 0)");
    switch (f.keszletMod) {
    case 1: l << QStringLiteral("  and ( (") + osszes + QStringLiteral(" > 0)") + nemKeszlet; break;
    case 3: l << QStringLiteral("  and ( (") + osszes + QStringLiteral(" = 0)") + nemKeszlet; break;
    // Without a warehouse code modes 2 and 4 fall back to the sum, so they then act like 1 and 3.
    case 2:
        l << QStringLiteral("  and ( (") + (raktarral ? egyRaktarban : osszes) + QStringLiteral(" > 0)") + nemKeszlet;
        break;
    case 4:
        l << QStringLiteral("  and ( (") + (raktarral ? egyRaktarban : osszes) + QStringLiteral(" = 0)") + nemKeszlet;
        break;
    default: break;
    }
    // The exact amount is a further condition next to the mode. It closes its own bracket and has
    // no exception for types without stock, so these must match the amount too.
    if (!isZero(f.keszlet)) {
        l << QStringLiteral("  and ( (") + (raktarral ? egyRaktarban : osszes) + QStringLiteral(" = :keszlet) )");
        named.insert(QStringLiteral("keszlet"), QVariant::fromValue(f.keszlet));
    }
    // One customer's users see the items of the users their note names.
    if (k.databaseName.toUpper() == QLatin1String("ZULMAFORIKA4_DATA") && !k.superuser) {
        const QString words = IniFunct::GetUnmarkedWords(k.userMegjegyzes);
        const QString notWords = IniFunct::GetMarkedWords(k.userMegjegyzes);
        if (!words.isEmpty()) {
            // Looks for the creator's id inside the word list, which lets the list be bound as one
            // text however many words it has. With both lists present an item has to be found in
            // the first and missing from the second.
            l << QStringLiteral("  and (position(tetel.c_userid in CAST(:felhasznalok AS text)) > 0)");
            named.insert(QStringLiteral("felhasznalok"), words);
        }
        if (!notWords.isEmpty()) {
            l << QStringLiteral("  and (not(position(tetel.c_userid in CAST(:kizart_felhasznalok AS text)) > 0))");
            named.insert(QStringLiteral("kizart_felhasznalok"), notWords);
        }
    }
    // The template has 20 lines, so more than that means a filter line was added, whether it came
    // from the form or from the environment. This has to be read before the order by line is
    // appended, or it would be true for an empty form too.
    st.SzuroAktiv = l.size() > 20;
    // The sort column from the fixed list; the aliases of the select are
    // ordered by their own name, the table's columns through the table.
    const QString mezo = tetelRendezoMezo(k.RendezoMezo);
    static const QStringList aliases = {QStringLiteral("keszlet"), QStringLiteral("szabad"), QStringLiteral("foglalt"),
                                        QStringLiteral("rendelt"), QStringLiteral("jellemzo_beszallito_nev_pre")};
    const QString order = aliases.contains(mezo) ? mezo : QStringLiteral("tetel.") + mezo;
    // The item code at the end settles the order of rows with equal sort values, in the same
    // direction. Sorting by m_date with direction 1 gives "order by tetel.m_date DESC, tetel.kod
    // DESC"; when the list is sorted by kod itself the second key is left out.
    l << QStringLiteral("  order by ") + order + (k.RendezesIrany == 1 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
             + (mezo == QLatin1String("kod") ? QString()
                : k.RendezesIrany == 1        ? QStringLiteral(", tetel.kod DESC")
                                              : QStringLiteral(", tetel.kod"));
    return st;
}

void applyTetelLista(const TetelListaSql& st, platform::db::Query& query)
{
    query.sql().setLines(st.lines);
    // The parameters change from search to search, so the old ones are cleared before the new are
    // set. Positional numbers start at 1, as the numbers given to BuildLikeFilter do.
    query.clearParams();
    for (int i = 0; i < st.values.size(); ++i) query.setParam(i + 1, st.values[i]);
    for (auto it = st.named.begin(); it != st.named.end(); ++it) query.setParam(it.key(), it.value());
}

// Tells "no owner row is held" from "the owner has an empty tax number": the first gives nullopt,
// the second an empty string. loadTetelListaKornyezet asks the database in the first case alone.
std::optional<QString> tartottTulajdonosAdoszam(TDM& dm)
{
    TZQuery* owner = ownerRowOf(dm);
    if (owner && owner->isActive() && !owner->isEmpty()) return owner->fieldByName(QStringLiteral("adoszam")).asString();
    return std::nullopt;
}

QString tulajdonosAdoszamSql() { return QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"); }

// Fills what comes from the owner, the user's setup row and the login. Both pointers may be null,
// and the data is then looked up here. The warehouse to show, the partner code and the sorting are
// not set here, so the caller has to add them before buildTetelLista.
TetelListaKornyezet loadTetelListaKornyezet(TDM& dm, const platform::db::Result* setupRow,
                                            const QString* tulajdonosAdoszam)
{
    TetelListaKornyezet k;
    // The owner's tax number from the row the data module holds.
    if (tulajdonosAdoszam)
        k.tulajdonosAdoszam = *tulajdonosAdoszam;
    else if (const std::optional<QString> tartott = tartottTulajdonosAdoszam(dm))
        k.tulajdonosAdoszam = *tartott;
    else
        dmsql::GetSQLResult(mainConnectionOf(dm), tulajdonosAdoszamSql(), k.tulajdonosAdoszam);
    // The number is the key for the owner's switches, so it is trimmed before the first ownerOf
    // call below.
    k.tulajdonosAdoszam = k.tulajdonosAdoszam.trimmed();
    int kizarolagosKod = 0;
    if (setupRow) {
        // The caller's whole row; a missing or empty value counts as 0.
        const auto number = [setupRow](const char* column) {
            const int c = setupRow->columnIndex(QString::fromLatin1(column));
            // The column index is tested first, because the null test and the read need a valid
            // column; the row count comes next, so an empty result also gives 0.
            return c < 0 || setupRow->rowCount() == 0 || setupRow->isNull(0, c) ? qint64(0) : setupRow->asInteger(0, c);
        };
        k.teljesKereses = number("teteltorzsben_teljes_kereses") != 0;
        k.kizarolagosRaktar = number("kizarolagos_raktar") == 1;
        kizarolagosKod = int(number("kizarolagos_raktar_kod"));
    } else {
        const auto r = mainConnectionOf(dm).exec(
            QStringLiteral("SELECT coalesce(teteltorzsben_teljes_kereses, 0), coalesce(kizarolagos_raktar, 0), "
                           "coalesce(kizarolagos_raktar_kod, 0) FROM _setup WHERE userid = $1 ORDER BY kod LIMIT 1"),
            {IniFunct::MainTable.UserId});
        // Without a setup row k keeps its initial values and the warehouse code stays 0.
        if (r.rowCount() > 0) {
            k.teljesKereses = r.asInteger(0, 0) != 0;
            k.kizarolagosRaktar = r.asInteger(0, 1) == 1;
            kizarolagosKod = int(r.asInteger(0, 2));
        }
    }
    k.sor2Oszlop = IniFunct::MainTable.specialis_kiegeszitesek.tetel_kereses_sor2;
    k.databaseName = IniFunct::MainTable.Database;
    if (k.databaseName.isEmpty()) k.databaseName = mainConnectionOf(dm).params().database;
    k.superuser = IniFunct::MainTable.UserSuperuser == 1;
    // The same condition guards the filter in buildTetelLista, so the name is read just when it
    // will be used. Change both together.
    if (ownerOf(k.tulajdonosAdoszam).itemListBrelkFilter && k.kizarolagosRaktar)
        dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT lang_0000040e FROM raktar_nevek WHERE kod = $1"), k.kizarolagosRaktarNev,
                            {kizarolagosKod});
    // Must match the test in buildTetelLista that uses the note; if the two differ, the filter
    // there would work from a note that was not loaded.
    if (k.databaseName.toUpper() == QLatin1String("ZULMAFORIKA4_DATA") && !k.superuser) {
        TMunkatarsInfo info;
        lookupsOf(dm).GetMunkatarsInfo(IniFunct::MainTable.UserKod, info);
        k.userMegjegyzes = info.megjegyzes;
    }
    return k;
}

// Writes the SQL text with its parameters listed below it as SQL comments. The numbers start at 1
// to agree with the placeholders, so the first value appears as "-- $1 = ...".
void saveTetelListaSql(const platform::db::Query& query, const QString& fileName)
{
    QVariantList values;
    QString text = query.boundSql(&values);
    text += QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    IniFunct::WriteTempText(fileName, text.toUtf8(), true);
}

// Gives the beginning of the print select, ending inside the where part so that further "and"
// lines can follow. The caller has to bind :rkod, :rkod2 and :egysegar_kod. The tables are joined
// by equality, so an item without a matching unit, price row or one of the six fajta rows is left
// out. Stock is null, not 0, where the warehouse has no row for the item.
QStringList tetelListaNyomtatasFej()
{
    return {
        QStringLiteral("SELECT tetel.*, mennyisegi_egyseg.lang_0000040e as mennyisegi_egyseg_nev, (SELECT nev FROM "
                       "partner WHERE partner.kod = tetel.jellemzo_beszallito) as jellemzo_beszallito_neve,"),
        QStringLiteral("  fajta1.lang_0000040e as fajta1_nev, fajta2.lang_0000040e as fajta2_nev, fajta3.lang_0000040e "
                       "as fajta3_nev, fajta4.lang_0000040e as fajta4_nev, fajta5.lang_0000040e as fajta5_nev, "
                       "fajta6.lang_0000040e as fajta6_nev,"),
        QStringLiteral("  tetel_egysegar.egysegar, tetel_egysegar.egysegar_brutto, (SELECT szabad FROM tetel_raktar "
                       "WHERE raktar_kod = :rkod AND tetel_kod = tetel.kod LIMIT 1) as keszlet, (SELECT szabad FROM "
                       "tetel_raktar WHERE raktar_kod = :rkod2 AND tetel_kod = tetel.kod LIMIT 1) as keszlet2, (SELECT "
                       "hiany_megjegyzes FROM tetel_raktar WHERE raktar_kod = :rkod AND tetel_kod = tetel.kod LIMIT 1) "
                       "as hiany_megjegyzes"),
        QStringLiteral("   FROM tetel, mennyisegi_egyseg, tetel_fajtak fajta1, tetel_fajtak fajta2, tetel_fajtak fajta3, "
                       "tetel_fajtak fajta4, tetel_fajtak fajta5, tetel_fajtak fajta6, tetel_egysegar"),
        QStringLiteral("  WHERE tetel.mennyisegi_egyseg = mennyisegi_egyseg.kod"),
        QStringLiteral("  and tetel.fajta1 = fajta1.kod   and tetel.fajta4 = fajta4.kod"),
        QStringLiteral("  and tetel.fajta2 = fajta2.kod   and tetel.fajta5 = fajta5.kod"),
        QStringLiteral("  and tetel.fajta3 = fajta3.kod   and tetel.fajta6 = fajta6.kod"),
        QStringLiteral("  and tetel.kod = tetel_egysegar.tetel_kod"),
        QStringLiteral("  and tetel_egysegar.egysegar_kod = :egysegar_kod")};
}

// Lists items whose hiany lies between :hiany_tol and :hiany_ig and which have had no movement
// into a warehouse since. With hiany on day 10, a last movement on day 3 lists the item and one on
// day 10 or 12 doesn't. The left join matters: an item with no movement gets a null datum and is
// listed too. :hiany_raktar is in the text just when raktar is true, so bind it in that case
// alone.
QString tetelListaHianySor(bool raktar)
{
    return QStringLiteral("    and (tetel.kod in (SELECT tetel_raktar.tetel_kod FROM tetel_raktar LEFT JOIN (SELECT "
                          "raktar_mozgas.tetel_kod, MAX(raktar_mozgas_fej.datum) as datum FROM raktar_mozgas INNER "
                          "JOIN raktar_mozgas_fej ON raktar_mozgas_fej.kod = raktar_mozgas.fej_kod")
        + (raktar ? QStringLiteral(" WHERE (raktar_mozgas_fej.cel_raktar_kod = :hiany_raktar)")
                  : QStringLiteral(" WHERE (raktar_mozgas_fej.cel_raktar_kod <> 0)"))
        + QStringLiteral(" GROUP BY raktar_mozgas.tetel_kod ) max_dat ON max_dat.tetel_kod = "
                         "tetel_raktar.tetel_kod WHERE (not(tetel_raktar.hiany is null)) AND ((max_dat.datum < "
                         "tetel_raktar.hiany) or (max_dat.datum is null)) AND (hiany >= :hiany_tol) AND "
                         "(hiany <= :hiany_ig)")
        + (raktar ? QStringLiteral(" AND tetel_raktar.raktar_kod = :hiany_raktar") : QString())
        + QStringLiteral(" order by tetel_kod) )");
}

// The same expressions as egyRaktarban and osszes in buildTetelLista; keep them equal, or the two
// would count stock differently. With true the caller has to bind :keszlet_raktar.
QString tetelListaKeszlet(bool raktarral)
{
    return raktarral
        ? QStringLiteral("coalesce((SELECT szabad FROM tetel_raktar WHERE tetel_kod = tetel.kod and raktar_kod = "
                         ":keszlet_raktar), 0)")
        : QStringLiteral("coalesce((SELECT SUM(szabad) FROM tetel_raktar WHERE tetel_kod = tetel.kod), 0)");
}

// Takes the warehouse from the user's setup if it is not 0 and still exists in raktar_nevek,
// otherwise the lowest code in use, otherwise 0. The setup's warehouse is taken without looking at
// kizarolagos_raktar or at hasznalatban. A result of 0 means no warehouse, which buildTetelLista
// reads the same way in KeszletRaktarKod.
int tetelListaAlapRaktar(TDM& dm)
{
    const auto r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT coalesce(s.kizarolagos_raktar_kod, 0) AS kod FROM _setup s WHERE s.userid = $1 "
                       "AND EXISTS (SELECT 1 FROM raktar_nevek r WHERE r.kod = s.kizarolagos_raktar_kod) "
                       "AND coalesce(s.kizarolagos_raktar_kod, 0) <> 0 ORDER BY s.kod LIMIT 1"),
        {IniFunct::MainTable.UserId});
    if (r.rowCount() > 0) return int(r.asInteger(0, QStringLiteral("kod")));
    const auto a = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT kod FROM raktar_nevek WHERE hasznalatban = 1 ORDER BY kod LIMIT 1"));
    return a.rowCount() > 0 ? int(a.asInteger(0, QStringLiteral("kod"))) : 0;
}

} // namespace items
