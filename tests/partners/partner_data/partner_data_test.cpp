/*
 * Checks the partner list statement, page arithmetic, lookup texts, insert defaults and code
 * tables against a real test database. The suite fills one database once, and the fixture's tests
 * share it, so rows changed or posted by one test stay for the others; the name prefixes of the
 * sample partners keep the expected results apart. A filter test goes from PartnerFilter and
 * PartnerListContext through buildPartnerStatement and applyPartnerStatement into a query, and
 * compares the names that come back. The code table test at the end needs no database.
 */
#include <set>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "partners/rules/partner_data.h"
#include "support/test_dm.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace partners;

namespace {

// Holds the shared database and the helpers. The members are static because SetUpTestSuite runs
// once, before the first test and without a test object.
class PartnerDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<testsupport::TestDm>("partner_data");
        TDM& dm = s_db->dm();
        // This user is tied to agent 701 below, so the "own partners" filter has someone to belong
        // to. The code is read back because the database assigns it.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                                                      "VALUES ('Üzletkötő Ugyintéző', 'ugynok', '', 0, 1)"));
        QString userKod;
        dmsql::GetSQLResult(mainConnectionOf(dm), QStringLiteral("SELECT kod FROM munkatars WHERE userid = 'ugynok'"), userKod);
        s_userKod = userKod.toInt();
        // Only agent 701 carries the user's code; 702 has 0. A list limited to own partners must
        // therefore keep "Ügynök Saját" and drop "Ügynök Más" and "Ügynök Nincs".
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO uzletkoto (kod, nev, telepules, cim, megjegyzes, munkatars_kod) VALUES "
                                                      "(701, 'Kovács Anna', 'Eger', 'Dobó tér 1', 'észak', $1::integer), "
                                                      "(702, 'Nagy Béla', 'Vác', 'Fő u. 2', '', 0)"),
                       {s_userKod});
        // The names come in pairs that differ only where a LIKE pattern could go wrong: "100% Kft"
        // and "1000 Bt", "a_b Bt" and "axb Bt", "c\d Bt" and "cxd Bt". If the typed % or _ acted
        // as a wildcard, the second name of the pair would be listed too. Keep both halves when
        // changing this table.
        const char* partners[][3] = {
            // name, agent, in use
            {"O'Brien Kft", "0", "1"},    {"OBrien Bt", "0", "1"},     {"100% Kft", "0", "1"},
            {"1000 Bt", "0", "1"},        {"a_b Bt", "0", "1"},        {"axb Bt", "0", "1"},
            {"c\\d Bt", "0", "1"},        {"cxd Bt", "0", "1"},        {"Ügynök Saját", "701", "1"},
            {"Ügynök Más", "702", "1"},   {"Ügynök Nincs", "0", "1"},  {"Vásárló 1", "0", "1"},
            {"Vásárló 2", "0", "1"},      {"Vásárló 3", "0", "1"},     {"Vásárló 4", "0", "1"},
            {"Postás Zrt", "0", "1"},     {"Alvó Kft", "0", "0"},
        };
        for (const auto& p : partners)
            dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner (nev, fizetesmod, uzletkoto_kod, hasznalatban) "
                                                          "VALUES ($1, 1, $2::integer, $3::integer)"),
                           {QString::fromUtf8(p[0]), QString::fromLatin1(p[1]).toInt(), QString::fromLatin1(p[2]).toInt()});
        // The number is padded to three digits, giving "Lap 001" to "Lap 120", so sorting by name
        // is also sorting by number.
        for (int i = 1; i <= 120; ++i)
            dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner (nev, fizetesmod) VALUES ($1, 1)"),
                           {QStringLiteral("Lap %1").arg(i, 3, 10, QLatin1Char('0'))});
        // Contacts: the second one of the post firm has the address looked for.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) SELECT kod, 'Első', 'elso@posta.hu' "
                                                      "FROM partner WHERE nev = 'Postás Zrt'"));
        // The capitals in this address matter: the filter test looks for it in lower case.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) SELECT kod, 'Második', "
                                                      "'Szamla@Futar.hu' FROM partner WHERE nev = 'Postás Zrt'"));
        // Purchases around the period 2026-03-01 .. 2026-03-31.
        const char* docs[][3] = {{"Vásárló 1", "5", "2026-03-01"},
                                 {"Vásárló 2", "3", "2026-03-31"},
                                 {"Vásárló 3", "5", "2026-04-01"},
                                 {"Vásárló 4", "4", "2026-03-15"}};
        // The rows sit on the edges of the period: the 1st and the 31st of March must count, the
        // 1st of April must not. "Vásárló 4" has a document inside the period, but of kind 4, and
        // is still expected among those who did not buy.
        for (const auto& d : docs)
            dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO raktar_mozgas_fej (partner_kod, bizonylat_fajta, kelte) "
                                                          "SELECT kod, $2::integer, $3::date FROM partner WHERE nev = $1"),
                           {QString::fromUtf8(d[0]), QString::fromLatin1(d[1]).toInt(), QString::fromLatin1(d[2])});
    }
    // Releases the database explicitly after the last test instead of leaving it to static
    // destruction at program exit.
    static void TearDownTestSuite() { s_db.reset(); }

    static TDM& dm() { return s_db->dm(); }

    // Codes are assigned by the database, so tests look them up by the exact name. Text that is
    // not a number would come back as 0.
    static int kodOf(const char* nev)
    {
        QString k;
        dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT kod FROM partner WHERE nev = $1"), k, {QString::fromUtf8(nev)});
        return k.toInt();
    }

    // Runs the statement as the list would and collects the names. The set drops order and
    // repeated rows, so sorting has to be checked on the statement text, as StatementShapeAndSort
    // does.
    static std::set<QString> names(const PartnerFilter& f, const PartnerListContext& c = {})
    {
        TZQuery q(&mainConnectionOf(dm()));
        q.setReadOnly(true);
        applyPartnerStatement(buildPartnerStatement(f, c), q);
        q.open();
        std::set<QString> out;
        for (q.first(); !q.eof(); q.next()) out.insert(q.fieldByName(QStringLiteral("nev")).asString());
        return out;
    }

    static inline std::unique_ptr<testsupport::TestDm> s_db;
    static inline int s_userKod = 0;
};

// Converts from UTF-8 explicitly, so that accented names equal the QStrings read from the
// database.
std::set<QString> S(std::initializer_list<const char*> l)
{
    std::set<QString> out;
    for (const char* s : l) out.insert(QString::fromUtf8(s));
    return out;
}

// Each case runs one filter and compares the whole result, so a row too many fails as well as a
// missing one.
TEST_F(PartnerDataTest, ListStatementFilters)
{
    struct Case {
        const char* what;
        PartnerFilter filter;
        PartnerListContext context;
        std::set<QString> expected;
    };
    auto nev = [](const char* n) {
        PartnerFilter f;
        f.nev = QString::fromUtf8(n);
        return f;
    };
    // No partner starts with "zzz". Getting O'Brien Kft back is possible only if the code makes
    // the name filter drop out.
    PartnerFilter kodAndName = nev("zzz");
    kodAndName.kod = QString::number(kodOf("O'Brien Kft"));
    // An unreadable code must give an empty list; ignoring it would show every active partner
    // instead.
    PartnerFilter badKod;
    badKod.kod = QStringLiteral("x1");
    PartnerFilter email;
    email.email = QStringLiteral("szamla@fut");
    PartnerListContext own;
    own.csakSajatPartnerek = true;
    own.userKod = s_userKod;
    // The direction flag keeps its default here, which the expected rows show to mean "bought".
    // The copy below is taken after the period is set, so the two filters differ in that flag
    // alone.
    PartnerFilter vasarolt = nev("Vásárló");
    vasarolt.forgalom = true;
    vasarolt.forgalom1 = QDate(2026, 3, 1);
    vasarolt.forgalom2 = QDate(2026, 3, 31);
    PartnerFilter nemVasarolt = vasarolt;
    nemVasarolt.vasarolt = false;
    // Index 3 lists partners in every state. With the default index the same name finds nothing,
    // because "Alvó Kft" is stored with hasznalatban 0.
    PartnerFilter mind = nev("Alvó");
    mind.hasznalatbanIndex = 3;
    PartnerFilter agent = nev("Ügynök");
    agent.uzletkotoKod = 702;

    const Case cases[] = {
        {"quote literally", nev("O'"), {}, S({"O'Brien Kft"})},
        {"percent literally", nev("100%"), {}, S({"100% Kft"})},
        {"underscore literally", nev("a_b"), {}, S({"a_b Bt"})},
        {"backslash literally", nev("c\\"), {}, S({"c\\d Bt"})},
        {"prefix, any case", nev("ügynök s"), {}, S({"Ügynök Saját"})},
        {"a code clears the text filters", kodAndName, {}, S({"O'Brien Kft"})},
        {"a code that is not a number lists nothing", badKod, {}, {}},
        {"e-mail of any contact", email, {}, S({"Postás Zrt"})},
        {"own partners only", nev("Ügynök"), own, S({"Ügynök Saját"})},
        {"agent filter", agent, {}, S({"Ügynök Más"})},
        {"bought in the period, both days", vasarolt, {}, S({"Vásárló 1", "Vásárló 2"})},
        {"did not buy in the period", nemVasarolt, {}, S({"Vásárló 3", "Vásárló 4"})},
        {"inactive hidden by default", nev("Alvó"), {}, {}},
        {"all states", mind, {}, S({"Alvó Kft"})},
    };
    // EXPECT lets the remaining cases run after a failure, and the text of the case tells which
    // one failed.
    for (const Case& c : cases) EXPECT_EQ(names(c.filter, c.context), c.expected) << c.what;
}

// A code switches off the text filters but not the restriction to own partners: the code of a
// partner of agent 702 gives an empty list, that of agent 701 gives its row.
TEST_F(PartnerDataTest, OwnPartnersInPickModeAndAKodToo)
{
    PartnerListContext own;
    own.csakSajatPartnerek = true;
    own.userKod = s_userKod;
    PartnerFilter f;
    f.kod = QString::number(kodOf("Ügynök Más"));
    EXPECT_TRUE(names(f, own).empty());
    f.kod = QString::number(kodOf("Ügynök Saját"));
    EXPECT_EQ(names(f, own), S({"Ügynök Saját"}));
}

// Words of the user note are matched against c_userid as plain values, quotes and brackets
// included. Were the text pasted into the statement, "1=1" would be a condition and "OBrien Bt"
// would be listed as well. A leading "!" turns the match around, and a superuser sees both rows
// whatever the note says.
TEST_F(PartnerDataTest, UserNoteWordsAreValues)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET c_userid = 'anna' WHERE nev = 'O''Brien Kft'"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET c_userid = 'bela' WHERE nev = 'OBrien Bt'"));
    PartnerListContext c;
    c.databaseName = QStringLiteral("zulmaforika4_data");
    c.userMegjegyzes = QStringLiteral("anna ') or (1=1) or ('");
    PartnerFilter f;
    f.nev = QStringLiteral("O");
    EXPECT_EQ(names(f, c), S({"O'Brien Kft"}));
    c.userMegjegyzes = QStringLiteral("!anna");
    EXPECT_EQ(names(f, c), S({"OBrien Bt"}));
    c.superuser = true;
    EXPECT_EQ(names(f, c), S({"O'Brien Kft", "OBrien Bt"}));
}

// The sort field goes into the text of the statement, so one that is not accepted falls back to
// nev. Direction 1 gives DESC and 2 gives ASC, and "Telepules" comes out in lower case.
TEST_F(PartnerDataTest, StatementShapeAndSort)
{
    PartnerFilter none;
    none.hasznalatbanIndex = 3;
    PartnerListContext c;
    c.rendezesMezo = QStringLiteral("kod; drop table partner");
    c.rendezesIrany = 1;
    PartnerStatement st = buildPartnerStatement(none, c);
    EXPECT_FALSE(st.filterActive);
    EXPECT_EQ(st.lines.value(1), QStringLiteral("  from partner"));
    EXPECT_EQ(st.lines.value(2), QStringLiteral("  where (kod <> 0)"));
    EXPECT_EQ(st.lines.last(), QStringLiteral("  order by nev DESC"));
    EXPECT_TRUE(st.params.isEmpty());
    c.rendezesMezo = QStringLiteral("Telepules");
    c.rendezesIrany = 2;
    st = buildPartnerStatement(PartnerFilter{}, c);
    EXPECT_TRUE(st.filterActive); // "Aktív" is a filter
    EXPECT_EQ(st.lines.last(), QStringLiteral("  order by telepules ASC"));
}

// A started page counts: 120 rows by 50 are 50 + 50 + 20, so 3 pages, while 100 rows fill exactly
// 2. A page size of 0 must not divide by zero and gives 3 pages for 120 rows, as 50 does. Entries
// are held between 1 and the last page: "0" and an empty entry become 1, "9" becomes 3.
TEST_F(PartnerDataTest, Pages)
{
    PartnerFilter f;
    f.nev = QStringLiteral("Lap ");
    EXPECT_EQ(names(f).size(), 120u);
    EXPECT_EQ(lastPage(120, 50), 3);
    EXPECT_EQ(lastPage(100, 50), 2);
    EXPECT_EQ(lastPage(120, 0), 3);
    EXPECT_EQ(pageFromEntry(QStringLiteral("0"), 3), 1);
    EXPECT_EQ(pageFromEntry(QString(), 3), 1);
    EXPECT_EQ(pageFromEntry(QStringLiteral("2"), 3), 2);
    EXPECT_EQ(pageFromEntry(QStringLiteral("9"), 3), 3);
}

// A browsed row shows texts that came with the statement. Once the row is edited those belong to
// the old codes, so the texts must be looked up again from the codes now in the fields.
TEST_F(PartnerDataTest, LookupTextsFromTheStatementWhileBrowsedFromTheLookupsWhileEdited)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET uzletkoto_kod = 701, jellemzo_penzeszkoz_kod = 0 WHERE nev = 'Ügynök Saját'"));
    TZQuery q(&mainConnectionOf(dm()));
    PartnerFilter f;
    f.nev = QStringLiteral("Ügynök Saját");
    applyPartnerStatement(buildPartnerStatement(f, {}), q);
    q.setUpdateTable(QStringLiteral("partner"));
    q.open();
    // ASSERT, because the checks below read the current row and mean nothing without one.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(partnerLookupText(dm(), q, PartnerLookup::Fizetesmod), QStringLiteral("Készpénz"));
    EXPECT_EQ(partnerLookupText(dm(), q, PartnerLookup::Uzletkoto), QStringLiteral("Kovács Anna (Eger, Dobó tér 1); észak"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("uzletkoto_str_prl")).asString(),
              QStringLiteral("Kovács Anna (Eger, Dobó tér 1); észak"));
    EXPECT_EQ(partnerLookupText(dm(), q, PartnerLookup::PartnerCsoport), QString());
    q.edit();
    q.fieldByName(QStringLiteral("fizetesmod")).setAsInteger(2);
    q.fieldByName(QStringLiteral("uzletkoto_kod")).setAsInteger(702);
    EXPECT_EQ(partnerLookupText(dm(), q, PartnerLookup::Fizetesmod), QStringLiteral("Átutalás"));
    // Agent 702 has an empty note, yet the separator stays: the expected text ends in "; ".
    EXPECT_EQ(partnerLookupText(dm(), q, PartnerLookup::Uzletkoto), QStringLiteral("Nagy Béla (Vác, Fő u. 2); "));
    // Drops the edit, so the partner keeps agent 701 in the shared database.
    q.cancel();
}

// Covers the partner table and its four child tables. The parent is really posted, because the
// children take their values from its row.
TEST_F(PartnerDataTest, InsertDefaultsOfTheFiveTables)
{
    TZQuery p(&mainConnectionOf(dm()));
    // No partner has the code -1, so this opens an empty dataset that still has its fields, ready
    // for append.
    p.sql().setLines({QStringLiteral("select * from partner where kod = -1")});
    p.setUpdateTable(QStringLiteral("partner"));
    p.open();
    // Pairs of type filter index and expected partner_tipus. The codes are not simply index + 1:
    // index 2 gives 4 and 3 gives 5, while -1, no choice, falls back to 1.
    const std::pair<int, int> types[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 4}, {3, 5}};
    for (const auto& [index, tipus] : types) {
        p.append();
        partnerInsertDefaults(dm(), p, index);
        EXPECT_EQ(p.fieldByName(QStringLiteral("partner_tipus")).asInteger(), tipus) << index;
        p.cancel();
    }
    p.append();
    partnerInsertDefaults(dm(), p, -1);
    EXPECT_EQ(p.fieldByName(QStringLiteral("fizetesmod")).asInteger(), 1); // the default payment method
    EXPECT_EQ(p.fieldByName(QStringLiteral("fizetesi_hat_ido")).asInteger(), 0);
    EXPECT_EQ(p.fieldByName(QStringLiteral("orszag")).asString(), QStringLiteral("Magyarország"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("hasznalatban")).asInteger(), 1);
    EXPECT_EQ(p.fieldByName(QStringLiteral("jellemzo_deviza_nev")).asString(), QStringLiteral("HUF"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("masodik_nyelv")).asString(), QString());
    EXPECT_TRUE(p.fieldByName(QStringLiteral("nev")).isNull());
    p.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("Új Partner Kft"));
    // Differs from the default "Magyarország" on purpose: the address row below must copy the
    // parent's country, not set the default again.
    p.fieldByName(QStringLiteral("orszag")).setAsString(QStringLiteral("Ausztria"));
    p.post();

    // One child table with its defaults call and the fields to check. The lambdas hold the parent
    // query by reference, so it must stay open on the posted row while the loop runs.
    struct Child {
        const char* table;
        std::function<void(platform::db::Dataset&)> defaults;
        std::vector<std::pair<const char*, QVariant>> expected;
    };
    const QVariant kod = p.fieldByName(QStringLiteral("kod")).value();
    const Child children[] = {
        {"partner_cimtar", [&](platform::db::Dataset& d) { cimtarInsertDefaults(d, p); },
         {{"partner_kod", kod}, {"nev", QStringLiteral("Új Partner Kft")}, {"orszag", QStringLiteral("Ausztria")},
          {"cim_tipus", 1}}},
        {"partner_emailtar", [&](platform::db::Dataset& d) { emailtarInsertDefaults(d, p); },
         {{"partner_kod", kod}, {"nev", QStringLiteral("Új Partner Kft")}}},
        {"partner_bank", [&](platform::db::Dataset& d) { bankInsertDefaults(d, p); }, {{"partner_kod", kod}}},
        {"partner_kedvezmeny", [&](platform::db::Dataset& d) { kedvezmenyInsertDefaults(d, p, 4); },
         {{"partner_kod", kod}, {"kedvezmeny_kod", 4}}},
    };
    for (const Child& c : children) {
        TZQuery q(&mainConnectionOf(dm()));
        q.sql().setLines({QStringLiteral("select * from ") + QString::fromLatin1(c.table) + QStringLiteral(" where kod = -1")});
        q.setUpdateTable(QString::fromLatin1(c.table));
        q.open();
        q.append();
        c.defaults(q);
        // Both sides are compared as text, so a different integer type in the database field does
        // not fail the check.
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(q.fieldByName(QString::fromLatin1(field)).value().toString(), value.toString())
                << c.table << " " << field;
        q.cancel();
    }
}

// An unknown code gives an empty text, as 6 does for PartnerTipus, and codes may be negative.
TEST(PartnerCodeTables, TextsByCode)
{
    EXPECT_EQ(codeText(PartnerTipus(), 5), QStringLiteral("Bizományos értékesítőnk"));
    EXPECT_EQ(codeText(PartnerTipus(), 6), QString());
    EXPECT_EQ(codeText(AdoszamFajta(), 0), QStringLiteral("automatikus azonosítás"));
    EXPECT_EQ(codeText(PartnerHasznalat(), -1), QStringLiteral("Potenciális"));
    EXPECT_EQ(codeText(CimTipus(), 0), QStringLiteral("Székhely"));
    EXPECT_EQ(codeText(TeljesitesDatumMeghatarozasa(), 4).left(30), QStringLiteral("Teljesítés dátum a számlázott "));
    ASSERT_EQ(KvotaEngedely().size(), 8u);
    // A code is not a position in the table: the entry at position 4 has the code 10. The size is
    // asserted first because this indexing needs at least five entries.
    EXPECT_EQ(KvotaEngedely()[4].code, 10);
    EXPECT_EQ(codeText(KvotaEngedely(), 12), QStringLiteral("Manuális: letiltva"));
    EXPECT_EQ(codeText(SzamlaKuldeseEmailban(), 2), QStringLiteral("számla és proforma és szállító is"));
    EXPECT_EQ(KelmarionTipus().size(), 8u);
    EXPECT_EQ(MagannyugdijPenztarak().size(), 19);
}

} // namespace
