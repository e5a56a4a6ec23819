/*
 * Checks which items the list selects and in what order it shows them. SetUp builds a small stock
 * of items whose names, types, statuses and stock rows tell the filters apart. A test changes
 * szuro, kornyezet or the stored settings, lets RefreshData or FormShow build the statement, and
 * compares the rows or the SQL text. The state of a window outlives a refresh, so the filter test,
 * which uses one window for all its cases, has to reset it before each of them.
 */
#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/temp_folder.h"
#include "items/rules/tetel_lista.h"
#include "tetel_fixture.h"

using items::TetelSzuro;
using items::TetelTorzs;
using platform::Decimal;

namespace {

class TetelListaTest : public TetelFixture {
protected:
    void SetUp() override
    {
        // Must run first: it prepares the database and the warehouses that the stock rows below
        // refer to.
        TetelFixture::SetUp();
        // The names come in pairs that a careless pattern would mix up: with % or _ taken as a
        // wildcard, "100%" would also find "100 pamut" and "a_" would also find "axb csavar".
        // "Nagy kalap" contains the word that the other two begin with.
        for (const char* n : {"Kalapács", "Nagy kalap", "Kalap, nagy", "O'Brien sapka", "100% pamut", "100 pamut",
                              "a_b csavar", "axb csavar"})
            kod[QString::fromUtf8(n)] = item(QString::fromUtf8(n));
        // Types 0, 7, 8 and 9 get no stock rows, yet they must pass the stock filters that ask for
        // available items.
        kod[QStringLiteral("Szolgáltatás")] = item(QStringLiteral("Szolgáltatás"), 0);
        kod[QStringLiteral("Közvetített")] = item(QStringLiteral("Közvetített"), 7);
        kod[QStringLiteral("Nem készletes")] = item(QStringLiteral("Nem készletes"), 8);
        kod[QStringLiteral("Futár")] = item(QStringLiteral("Futár"), 9);
        kod[QStringLiteral("Raktári áru")] = item(QStringLiteral("Raktári áru"), 1);
        kod[QStringLiteral("Boltban áru")] = item(QStringLiteral("Boltban áru"), 1);
        kod[QStringLiteral("Inaktív áru")] = item(QStringLiteral("Inaktív áru"), 1, 0);
        kod[QStringLiteral("Elfekvő áru")] = item(QStringLiteral("Elfekvő áru"), 1, 2);
        stock(kod[QStringLiteral("Raktári áru")], 1, "5");
        stock(kod[QStringLiteral("Boltban áru")], 2, "3");
        // Kalapács sold out: a stock row with nothing free.
        stock(kod[QStringLiteral("Kalapács")], 1, "0");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (100, 2, 'Szerszám')");
        exec("UPDATE tetel SET fajta2 = 100 WHERE kod = $1", {kod[QStringLiteral("Kalapács")]});
        exec("INSERT INTO partner (kod, nev, fizetesmod) VALUES (50, 'Beszállító Kft', 1)");
        exec("INSERT INTO tetel_partner (tetel_kod, partner_kod, megjegyzes) VALUES ($1, 50, 'AB-12'), ($2, 50, 'XY-1')",
             {kod[QStringLiteral("Nagy kalap")], kod[QStringLiteral("axb csavar")]});
        // The fraction is there for the price filter: 1000.4 rounds to 1000, so a search for
        // exactly 1000 has to find it.
        exec("UPDATE tetel_egysegar SET egysegar = 1000.4 WHERE tetel_kod = $1 AND egysegar_kod = 1",
             {kod[QStringLiteral("100 pamut")]});
        exec("UPDATE tetel SET sor2 = '98765-4' WHERE kod = $1", {kod[QStringLiteral("Futár")]});
        exec("UPDATE tetel SET sor2 = '12345-6789' WHERE kod = $1", {kod[QStringLiteral("Közvetített")]});
    }

    // Turns the codes of the loaded page back into names. A code that is not in kod is left out
    // without a word, and the result is sorted, so this compares the selection and not the order
    // of the list.
    QStringList names(TetelTorzs& t)
    {
        QStringList out;
        for (int c : codes(t))
            for (auto it = kod.begin(); it != kod.end(); ++it)
                if (it.value() == c) out << it.key();
        out.sort();
        return out;
    }

    // Name to code of each item made in SetUp. The database hands out the codes, so tests look
    // them up here.
    QHash<QString, int> kod;
};

struct FilterCase {
    const char* what;
    // Gets the window and the name-to-code table, and runs after the reset and before the refresh.
    std::function<void(TetelTorzs&, QHash<QString, int>&)> set;
    QStringList expected;
};

// Both sides of the comparison go through the same plain string sort, so the expected lists may be
// written in any order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

TEST_F(TetelListaTest, FiltersSelectTheItemsTheirControlsAskFor)
{
    const QStringList nonStock = {QStringLiteral("Szolgáltatás"), QStringLiteral("Közvetített"),
                                  QStringLiteral("Nem készletes"), QStringLiteral("Futár")};
    const std::vector<FilterCase> cases = {
        {"name prefix", [](TetelTorzs& t, auto&) { t.szuro.nev = QStringLiteral("kalap"); },
         {QStringLiteral("Kalap, nagy"), QStringLiteral("Kalapács")}},
        {"word search",
         [](TetelTorzs& t, auto&) {
             // With this switch the words may stand in any order: "nagy kal" finds "Nagy kalap"
             // and "Kalap, nagy" alike.
             t.kornyezet.teljesKereses = true;
             t.szuro.nev = QStringLiteral("nagy kal");
         },
         {QStringLiteral("Kalap, nagy"), QStringLiteral("Nagy kalap")}},
        {"apostrophe", [](TetelTorzs& t, auto&) { t.szuro.nev = QStringLiteral("O'Bri"); }, {QStringLiteral("O'Brien sapka")}},
        {"percent is literal", [](TetelTorzs& t, auto&) { t.szuro.nev = QStringLiteral("100%"); },
         {QStringLiteral("100% pamut")}},
        {"underscore is literal", [](TetelTorzs& t, auto&) { t.szuro.nev = QStringLiteral("a_"); },
         {QStringLiteral("a_b csavar")}},
        {"a code clears the text filters",
         [](TetelTorzs& t, auto& k) {
             // Either of these texts would leave the list empty. A hit on the code proves that
             // both were dropped.
             t.szuro.nev = QStringLiteral("zzz");
             t.szuro.vonalkod = QStringLiteral("999");
             t.szuro.kod = QString::number(k[QStringLiteral("Kalapács")]);
         },
         {QStringLiteral("Kalapács")}},
        {"a code that is no number adds no condition",
         [](TetelTorzs& t, auto&) {
             // The text still clears the name filter although it yields no condition of its own.
             // If "kalap" stayed in force, the inactive item could not appear.
             t.szuro.nev = QStringLiteral("kalap");
             t.szuro.kod = QStringLiteral("12a");
             t.szuro.hasznalatban = items::hsInaktiv;
         },
         {QStringLiteral("Inaktív áru")}},
        {"stock mode 1 passes types 0, 7, 8, 9",
         [](TetelTorzs& t, auto&) { t.szuro.keszletMod = 1; },
         sorted(nonStock + QStringList{QStringLiteral("Raktári áru"), QStringLiteral("Boltban áru")})},
        {"stock mode 2 in one warehouse",
         [](TetelTorzs& t, auto&) {
             // Only "Boltban áru" has free stock in warehouse 2. "Raktári áru" has its 5 pieces in
             // warehouse 1 and drops out.
             t.szuro.keszletMod = 2;
             t.szuro.KeszletRaktarKod = 2;
         },
         sorted(nonStock + QStringList{QStringLiteral("Boltban áru")})},
        {"stock mode 3 lists items without free stock and without stock rows",
         [](TetelTorzs& t, auto&) {
             // "Kalapács" has a stock row with 0 free and "Kalap, nagy" has no row at all; both
             // count as out of stock. The name keeps the many other items without stock out of the
             // result.
             t.szuro.keszletMod = 3;
             t.szuro.nev = QStringLiteral("Kalap");
         },
         {QStringLiteral("Kalap, nagy"), QStringLiteral("Kalapács")}},
        {"free stock quantity",
         [](TetelTorzs& t, auto&) { t.szuro.keszlet = Decimal(5); }, {QStringLiteral("Raktári áru")}},
        {"status Elfekvő", [](TetelTorzs& t, auto&) { t.szuro.hasznalatban = items::hsElfekvo; },
         {QStringLiteral("Elfekvő áru")}},
        {"status Aktív leaves out the inactive",
         [](TetelTorzs& t, auto&) {
             // "Inaktív áru" is the one name beginning with I, so the empty result shows that the
             // status removed it.
             t.szuro.hasznalatban = items::hsAktiv;
             t.szuro.nev = QStringLiteral("I");
         },
         {}},
        {"type", [](TetelTorzs& t, auto&) { t.szuro.tetelTipus = 9; }, {QStringLiteral("Futár")}},
        {"placeholder categories add nothing",
         [](TetelTorzs& t, auto&) {
             // ClearFilters puts the categories back to their placeholders. Switching the category
             // filter on without choosing one must leave the name as the only condition.
             t.ClearFilters();
             t.szuro.fajtaSzuro = true;
             t.szuro.nev = QStringLiteral("Kalap");
         },
         {QStringLiteral("Kalap, nagy"), QStringLiteral("Kalapács")}},
        {"a category of level 2",
         [](TetelTorzs& t, auto&) {
             t.ClearFilters();
             t.szuro.fajtaSzuro = true;
             // The array counts from 0, so index 1 is level 2, the fajta2 column that SetUp filled
             // with 100.
             t.szuro.FajtaSzuroKod[1] = 100;
             t.Fajta_nev_refresh();
         },
         {QStringLiteral("Kalapács")}},
        {"a partner's own code",
         [](TetelTorzs& t, auto&) {
             // Finds "AB-12" from the lower-case "ab"; the same partner's "XY-1" stays out.
             t.SzuroPartnerKod = 50;
             t.szuro.egyediKod = QStringLiteral("ab");
         },
         {QStringLiteral("Nagy kalap")}},
        {"price band 0 matches the rounded price",
         [](TetelTorzs& t, auto&) { t.szuro.egysegar = Decimal(1000); }, {QStringLiteral("100 pamut")}},
        {"price band 0 misses a neighbour", [](TetelTorzs& t, auto&) { t.szuro.egysegar = Decimal(1001); }, {}},
        {"price band 1 reaches it",
         [](TetelTorzs& t, auto&) {
             // The stored price is 1000.4. A band of 1 around 1001 takes it in, while the case
             // above with band 0 misses it.
             t.szuro.egysegar = Decimal(1001);
             t.szuro.egysegarSav = 1;
         },
         {QStringLiteral("100 pamut")}},
        {"second line normalised for its owner",
         [](TetelTorzs& t, auto&) {
             // With this owner set, the search text 987654 is rewritten to 98765-4, the form in
             // which the second line is stored.
             t.kornyezet.tulajdonosAdoszam = QStringLiteral("90639540-2-13");
             t.szuro.sor2 = QStringLiteral("987654");
         },
         {QStringLiteral("Futár")}},
    };
    TetelTorzs t(dm());
    t.setInteractive(false);
    t.FormShow();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields below are reset by hand as well, so no case depends on how much this call
        // clears. kornyezet is loaded afresh because the word search and the owner case change it.
        t.szures_torles();
        t.SzuroPartnerKod = 0;
        t.szuro.KeszletRaktarKod = 0;
        t.szuro.hasznalatban = items::hsMind;
        t.szuro.keszlet = Decimal();
        t.kornyezet = items::loadTetelListaKornyezet(dm());
        c.set(t, kod);
        t.RefreshData(true);
        EXPECT_EQ(names(t), sorted(c.expected)) << t.TetelZQuery().sql().text().toStdString();
    }
}

TEST(TetelSor2, OwnersSecondLineFilterIsNormalised)
{
    // Six digits get a dash after the fifth, and a number already written that way stays. A dash
    // followed by letters is removed, and five digits are left alone.
    EXPECT_EQ(items::normalizeSor2Szuro(QStringLiteral("987654")), QStringLiteral("98765-4"));
    EXPECT_EQ(items::normalizeSor2Szuro(QStringLiteral("98765-4321")), QStringLiteral("98765-4321"));
    EXPECT_EQ(items::normalizeSor2Szuro(QStringLiteral("12345-AB")), QStringLiteral("12345AB"));
    EXPECT_EQ(items::normalizeSor2Szuro(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST_F(TetelListaTest, PagesSortAndTheSavedStatement)
{
    // Padded to three digits, so that text order equals number order, from "Lap 000" to "Lap 119".
    for (int i = 0; i < 120; ++i) item(QStringLiteral("Lap %1").arg(i, 3, 10, QLatin1Char('0')));
    // 1: ascending (any other value of the setting lists descending).
    exec("UPDATE _setup SET alapertelmezett_tablazatsorrend_tetel_irany = 1");
    TetelTorzs t(dm());
    t.setInteractive(false);
    t.FormShow();
    t.szuro.nev = QStringLiteral("Lap ");
    t.RefreshData(true);
    EXPECT_EQ(t.OsszesSor(), 120);
    EXPECT_EQ(t.pageCount(), 3);
    EXPECT_EQ(t.TetelZQuery().recordCount(), 50);
    // Pages 1 and 2 take "Lap 000" to "Lap 099", so the third starts at "Lap 100" and holds the
    // remaining 20.
    t.lastPage();
    EXPECT_EQ(t.Lap(), 3);
    EXPECT_EQ(t.TetelZQuery().recordCount(), 20);
    EXPECT_EQ(t.TetelZQuery().fieldByName(QStringLiteral("lang_0000040e")).asString(), QStringLiteral("Lap 100"));
    // A page past the end goes to the last one, and an empty entry goes to the first.
    t.setPageFromEntry(QStringLiteral("9"));
    EXPECT_EQ(t.Lap(), 3);
    t.setPageFromEntry(QString());
    EXPECT_EQ(t.Lap(), 1);

    // An unknown sort field falls back to the name.
    t.editor().RendezoMezo = QStringLiteral("kod; drop table tetel");
    // Here 1 means descending, the opposite of the stored setting above, where 1 means ascending.
    t.editor().RendezesIrany = 1;
    t.RefreshData(true);
    EXPECT_TRUE(t.TetelZQuery().sql().text().contains(QStringLiteral("order by tetel.lang_0000040e DESC")));
    EXPECT_EQ(t.TetelZQuery().fieldByName(QStringLiteral("lang_0000040e")).asString(), QStringLiteral("Lap 119"));

    // The statement and its values are kept for support.
    QFile f(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    // The statement keeps its placeholder, and the bound value follows as a comment. Its trailing
    // % makes the name a prefix search.
    EXPECT_TRUE(saved.contains(QStringLiteral("upper(tetel.lang_0000040e) like upper($1)")));
    EXPECT_TRUE(saved.contains(QStringLiteral("-- $1 = Lap %"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("LIMIT 50")));
}

TEST_F(TetelListaTest, TheListOpensAToZUnlessTheUserStoredAnotherOrder)
{
    struct Eset {
        const char* mezo;
        int irany;
        const char* sorrend;
    };
    // Without a stored field the direction is ignored and the list runs A to Z. With one, 0 means
    // descending and 1 ascending. The field is stored in mixed case and still recognised.
    const Eset esetek[] = {
        {"", 0, "order by tetel.lang_0000040e ASC"},              // nothing stored: A to Z
        {"", 1, "order by tetel.lang_0000040e ASC"},
        {"Lang_0000040E", 0, "order by tetel.lang_0000040e DESC"}, // a stored descending order
        {"Lang_0000040E", 1, "order by tetel.lang_0000040e ASC"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(std::string(e.mezo) + "/" + std::to_string(e.irany));
        // Written before the window is created, because the order is taken over when it opens.
        // Each round therefore needs a window of its own.
        exec("UPDATE _setup SET alapertelmezett_tablazatsorrend_tetel = $1, alapertelmezett_tablazatsorrend_tetel_irany = $2",
             {QString::fromLatin1(e.mezo), e.irany});
        TetelTorzs t(dm());
        t.setInteractive(false);
        t.FormShow();
        EXPECT_TRUE(t.TetelZQuery().sql().text().contains(QString::fromLatin1(e.sorrend)))
            << t.TetelZQuery().sql().text().toStdString();
    }
    exec("UPDATE _setup SET alapertelmezett_tablazatsorrend_tetel = '', alapertelmezett_tablazatsorrend_tetel_irany = 0");
}

} // namespace
