/*
 * Checks the summary lists at three depths: the helper functions on their own, the grouped figures
 * read back from a database, and the print window. The plain tests need no database and look at
 * dates, percentages, SQL lines and bound values. The fixture tests start from inserted sales
 * documents, adjust a filter panel, run a list, usually through run(), and compare the rows that
 * come back. The window test puts its own runner in place of the report output, triggers printing
 * and reads captions, row counts and totals from the captured report. Amounts are compared as text
 * with two decimals, so rounding and trailing zeros count too.
 */
#include <array>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QListWidget>

#include "analyses/osszesito_lista.h"
#include "analyses/window/osszesito_lista_form.h"
#include "data/temp_folder.h"
#include "data/windows/master_editor.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "sales_fixture.h"

using namespace analyses;
using namespace salestest;

namespace {

// Serves the plain TEST cases, which have no fixture to take a panel from. The 90 passed here
// turns up again among the movement type codes that the filter test expects to be bound: 6, 90, 4,
// 11.
ErtekesitesSzuro panel() { return panelWith(90); }

// One result line as text: group name, net amount, previous period's net and the change. The
// defaulted comparison works member by member, so a single differing decimal makes two rows
// unequal.
struct Row {
    QString csoport;
    QString netto;
    QString elozo;
    QString valtozas;
    bool operator==(const Row&) const = default;
};

// Lets GoogleTest print a readable row when a comparison fails. It has to stay in the same
// namespace as Row, because the printer finds it through argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << '{' << r.csoport.toStdString() << ", " << r.netto.toStdString() << ", " << r.elozo.toStdString()
              << ", " << r.valtozas.toStdString() << '}';
}

} // namespace

// ---- the comparison period ---------------------------------------------------------------

TEST(ElozoIdoszak, LongerThanAYearEndsOnTheFromDateElseOneCalendarYearEarlier)
{
    // The length is counted as days between the two dates. From 2024-01-01 to 2024-12-31 is 365,
    // so both ends move back one calendar year. From 2023-01-01 to 2024-01-02 is 366, so the
    // earlier period ends on 2023-01-01 and starts 366 days before that, on 2021-12-31.
    struct Case {
        const char *tol, *ig, *elozoTol, *elozoIg;
    } cases[] = {
        {"2024-01-01", "2024-12-31", "2023-01-01", "2023-12-31"}, // 365 days: the same dates a year earlier
        {"2023-01-01", "2024-01-02", "2021-12-31", "2023-01-01"}, // 366 days: the from date in both periods
        {"2024-02-29", "2024-03-31", "2023-02-28", "2023-03-31"}, // no 29 February a year earlier
        {"2024-05-10", "2024-05-10", "2023-05-10", "2023-05-10"},
    };
    for (const Case& c : cases) {
        // The dates go in as the from and to ends of the chosen period, and the result carries the
        // matching ends of the period it is compared with.
        const Idoszak e = elozoIdoszak(d(c.tol), d(c.ig));
        EXPECT_EQ(e.tol, d(c.elozoTol)) << c.tol << " - " << c.ig;
        EXPECT_EQ(e.ig, d(c.elozoIg)) << c.tol << " - " << c.ig;
    }
}

TEST(ValtozasSzazalek, NoPreviousAmountGivesZero)
{
    // A previous amount of zero has to be caught before the division. The result is the current
    // amount as a percentage of the previous one, not the growth: 2200 against 400 gives 550.00,
    // where growth would be 450.00.
    EXPECT_EQ(valtozasSzazalek(platform::Decimal(550), platform::Decimal(0)).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(valtozasSzazalek(platform::Decimal(2200), platform::Decimal(400)).toString(2), QStringLiteral("550.00"));
}

// ---- the panel's conditions ----------------------------------------------------------------

TEST(SzuroFeltetelek, EachFilterAddsItsLineWithItsValueBound)
{
    // Each case changes one aspect of a fresh panel. An empty line or absent text switches that
    // check off, so a case can demand a condition, forbid one, or do both, as the category level
    // case does.
    struct Case {
        const char* what;
        std::function<void(ErtekesitesSzuro&)> set;
        QString line;           // a line that must be there ("" none)
        QString param;          // its parameter
        QVariant value;
        QString absent;         // a text no line may hold
    };
    // The C++ literal holds 50, one backslash and a percent sign. A typed wildcard has to be bound
    // escaped, because the condition itself appends a percent sign to turn the value into a prefix
    // pattern; only that appended one may act as a wildcard.
    const QString pct = QStringLiteral("50\\%");
    // Nothing ticked does not mean the same everywhere. With no document kind or movement type
    // ticked the condition disappears and the list is not narrowed, while with no status ticked
    // the condition stays and binds 100, so no item matches. One flag can also stand for several
    // codes: the first document kind binds 1 and 7, the fifth binds 5. Agent 0 is a real choice
    // and binds a list holding 0.
    const Case cases[] = {
        {"period on the due date", [](ErtekesitesSzuro& s) { s.datumFajta = DatumFajta::FizHatarido; },
         QStringLiteral("and (raktar_mozgas_fej.fiz_hatarido >= :datum1 and raktar_mozgas_fej.fiz_hatarido <= :datum2)"),
         QStringLiteral("datum1"), d("2024-01-01"), {}},
        {"ticked kinds, goods receipt and issue for the first row",
         [](ErtekesitesSzuro& s) { s.bizonylatok = {true, false, false, false, true, false, false, false}; },
         QStringLiteral("and (raktar_mozgas_fej.bizonylat_fajta = ANY(:bizonylat_fajtak))"),
         QStringLiteral("bizonylat_fajtak"), QVariantList{1, 7, 5}, {}},
        {"no kind ticked: every kind", [](ErtekesitesSzuro& s) { s.bizonylatok = {}; }, {}, {}, {},
         QStringLiteral("bizonylat_fajta")},
        {"currency", [](ErtekesitesSzuro& s) { s.devizaNev = QStringLiteral("EUR"); },
         QStringLiteral("and (raktar_mozgas_fej.deviza_nev = :deviza_nev)"), QStringLiteral("deviza_nev"),
         QStringLiteral("EUR"), {}},
        {"payment method", [](ErtekesitesSzuro& s) { s.fizetesmodKod = 2; },
         QStringLiteral("and (raktar_mozgas_fej.fizetesmod_kod = :fizetesmod_kod)"), QStringLiteral("fizetesmod_kod"), 2, {}},
        {"shipping method", [](ErtekesitesSzuro& s) { s.szallitasmodKod = 3; },
         QStringLiteral("and (raktar_mozgas_fej.szallitasmod_kod = :szallitasmod_kod)"),
         QStringLiteral("szallitasmod_kod"), 3, {}},
        {"user, a quote in it", [](ErtekesitesSzuro& s) { s.userId = QStringLiteral("O'B"); },
         QStringLiteral("and (raktar_mozgas_fej.c_userid = :c_userid)"), QStringLiteral("c_userid"), QStringLiteral("O'B"),
         {}},
        {"warehouses, every one listed", [](ErtekesitesSzuro&) {},
         QStringLiteral("and (raktar_mozgas.forras_raktar_kod = ANY(:raktarak))"), QStringLiteral("raktarak"),
         QVariantList{1, 2}, {}},
        {"item", [](ErtekesitesSzuro& s) { s.tetelKod = 200; },
         QStringLiteral("and (raktar_mozgas.tetel_kod = :tetel_kod)"), QStringLiteral("tetel_kod"), 200, {}},
        {"a partner picked twice stands twice",
         [](ErtekesitesSzuro& s) { s.partnerKodok = {100, 100}; },
         QStringLiteral("and (raktar_mozgas_fej.partner_kod = ANY(:partnerek))"), QStringLiteral("partnerek"),
         QVariantList{100, 100}, {}},
        {"movement types with their storno twins", [](ErtekesitesSzuro&) {},
         QStringLiteral("and (raktar_mozgas_fej.mozgasnem_kod = ANY(:mozgasnemek))"), QStringLiteral("mozgasnemek"),
         QVariantList{6, 90, 4, 11}, {}},
        {"no type ticked: no condition",
         [](ErtekesitesSzuro& s) { for (JeloltSor& m : s.mozgasnemek) m.jelolt = false; }, {}, {}, {},
         QStringLiteral("mozgasnem_kod")},
        {"a category level", [](ErtekesitesSzuro& s) {
             // A category level needs the switch, a code and a name together. The arrays count
             // from 0 and the columns from 1, so index 1 gives the fajta2 condition, and no
             // condition may appear for fajta1.
             s.fajtaSzuro = true;
             s.fajtaKod[1] = 55;
             s.fajtaNev[1] = QStringLiteral("Szerszám");
         },
         QStringLiteral("and (tetel.fajta2 = :fajta2)"), QStringLiteral("fajta2"), 55, QStringLiteral("tetel.fajta1")},
        {"a name prefix matches its wildcards as typed",
         [](ErtekesitesSzuro& s) { s.nev = QStringLiteral("50%"); },
         QStringLiteral("and (upper(tetel.lang_0000040e) like upper(:nev) || '%')"), QStringLiteral("nev"), pct, {}},
        {"ledger account prefix", [](ErtekesitesSzuro& s) { s.kapcsoltFokonyviszam = QStringLiteral("a_b"); },
         QStringLiteral("and (upper(tetel.kapcsolt_fokonyviszam) like upper(:kapcsolt_fokonyviszam) || '%')"),
         QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("a\\_b"), {}},
        {"typical supplier", [](ErtekesitesSzuro& s) { s.jellemzoBeszallito = 101; },
         QStringLiteral("and (tetel.jellemzo_beszallito = :jellemzo_beszallito)"), QStringLiteral("jellemzo_beszallito"),
         101, {}},
        {"status as ticked", [](ErtekesitesSzuro&) {},
         QStringLiteral("and (tetel.hasznalatban = ANY(:hasznalatban))"), QStringLiteral("hasznalatban"),
         QVariantList{1, 2, 3}, {}},
        {"no status ticked matches no item", [](ErtekesitesSzuro& s) { s.hasznalatban = {}; },
         QStringLiteral("and (tetel.hasznalatban = ANY(:hasznalatban))"), QStringLiteral("hasznalatban"),
         QVariantList{100}, {}},
        {"agent", [](ErtekesitesSzuro& s) { s.uzletkotoKod = 0; },
         QStringLiteral("and (partner.uzletkoto_kod = ANY(:uzletkotok))"), QStringLiteral("uzletkotok"), QVariantList{0}, {}},
        {"postal code", [](ErtekesitesSzuro& s) { s.iranyitoszam = QStringLiteral("1011"); },
         QStringLiteral("and (partner.iszam = :iszam)"), QStringLiteral("iszam"), QStringLiteral("1011"), {}},
    };
    for (const Case& c : cases) {
        // The panel is built anew for each case, since the setter changes it in place and a
        // leftover filter would add lines to the cases that follow.
        ErtekesitesSzuro sz = panel();
        c.set(sz);
        SqlSzoveg s;
        addSzuroFeltetelek(sz, {}, s);
        if (!c.line.isEmpty()) {
            // The expected text must be one complete entry of the line list, not just a fragment,
            // so a changed bracket or a missing leading "and" fails here. The forbidden text below
            // is searched as a fragment of the whole statement instead.
            EXPECT_TRUE(s.lines.contains(c.line)) << c.what << "\n" << s.text().toStdString();
            EXPECT_EQ(s.params.value(c.param), c.value) << c.what;
        }
        if (!c.absent.isEmpty()) {
            EXPECT_FALSE(s.text().contains(c.absent)) << c.what << "\n" << s.text().toStdString();
        }
        // Nothing typed ever reaches the text.
        for (const char* typed : {"O'B", "EUR", "1011"})
            EXPECT_FALSE(s.text().contains(QLatin1String(typed))) << c.what;
    }
}

TEST(FajtaFeltetelek, EveryChosenLevelAddsItsLineAndBindsItsOwnCode)
{
    // A nonzero code is given for all six levels, chosen or not. The codes therefore cannot tell
    // which levels count, and the test proves that the names decide it.
    const std::array<int, 6> kodok{11, 22, 33, 44, 55, 66};
    struct Case {
        const char* what;
        std::array<bool, 6> valasztott;
        QStringList lines;
    };
    // QString::arg replaces both occurrences of the marker at once, so the column and its
    // parameter get the same level number: level 3 becomes t.fajta3 = :fajta3.
    const QString minta = QStringLiteral("and (t.fajta%1 = :fajta%1)");
    const Case cases[] = {
        {"no level chosen", {}, {}},
        {"first and last level",
         {true, false, false, false, false, true},
         {QStringLiteral("and (t.fajta1 = :fajta1)"), QStringLiteral("and (t.fajta6 = :fajta6)")}},
        {"every level",
         {true, true, true, true, true, true},
         {QStringLiteral("and (t.fajta1 = :fajta1)"), QStringLiteral("and (t.fajta2 = :fajta2)"),
          QStringLiteral("and (t.fajta3 = :fajta3)"), QStringLiteral("and (t.fajta4 = :fajta4)"),
          QStringLiteral("and (t.fajta5 = :fajta5)"), QStringLiteral("and (t.fajta6 = :fajta6)")}},
    };
    for (const Case& c : cases) {
        std::array<QString, 6> nevek;
        // uresFajtaNev() is the name that marks a level as not chosen; any other name here makes
        // the level count.
        for (size_t i = 0; i < 6; ++i) nevek[i] = c.valasztott[i] ? QStringLiteral("Szint %1").arg(i + 1) : uresFajtaNev();
        SqlSzoveg s;
        // A line is put in beforehand to show that the conditions are appended after what the
        // statement already holds and do not replace it.
        s.add(QStringLiteral("WHERE 1 = 1"));
        fajtaFeltetelek(s, kodok, nevek, minta);
        EXPECT_EQ(s.lines, QStringList{QStringLiteral("WHERE 1 = 1")} + c.lines) << c.what;
        // Comparing the number of parameters with the number of lines catches a value bound for a
        // level that has no condition.
        EXPECT_EQ(s.params.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < 6; ++i) {
            const QString p = QStringLiteral("fajta%1").arg(i + 1);
            if (c.valasztott[i]) EXPECT_EQ(s.params.value(p), kodok[i]) << c.what << " " << p.toStdString();
            else EXPECT_FALSE(s.params.contains(p)) << c.what << " " << p.toStdString();
        }
    }
}

// ---- the statistics over a small firm ----------------------------------------------------

class StatisticsTest : public SalesFixture {
protected:
    // The base set-up runs first and the sales documents follow, so a test that inserts documents
    // of its own adds them to these.
    void SetUp() override
    {
        SalesFixture::SetUp();
        salesDocuments();
    }

    // Runs one summary and copies its result set into plain rows. The net, previous and change
    // columns have different names for sales and purchases, so their names are asked from the
    // mode. The rows are copied because the list and its query end with this function.
    QList<Row> run(int fajta, const ErtekesitesSzuro& sz, int sorrend = 0, OsszesitoMod mod = OsszesitoMod::Ertekesites)
    {
        OsszesitoLista lista(mod, &conn());
        OsszesitesKeres k;
        k.mod = mod;
        k.fajta = fajta;
        k.sorrend = sorrend;
        k.szuro = sz;
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns a list.
        EXPECT_TRUE(lista.run(k, osszesitesFajtaFeliratok(mod, {}), {}));
        QList<Row> out;
        auto& q = lista.query();
        for (q.first(); !q.eof(); q.next())
            out << Row{q.fieldByName(QStringLiteral("csoport")).asString(),
                       q.fieldByName(nettoOszlop(mod)).asDecimal().toString(2),
                       q.fieldByName(elozoOszlop(mod)).asDecimal().toString(2),
                       q.fieldByName(valtozasOszlop(mod)).asDecimal().toString(2)};
        return out;
    }
};

TEST_F(StatisticsTest, EveryListKindSumsItsGroupsWithTheStornoCancellingItsOriginal)
{
    // The expected rows are in output order, so the default sorting of each kind is checked along
    // with its sums.
    struct Case {
        int fajta;
        QList<Row> rows;
    };
    const QString z = QStringLiteral("0.00");
    // The kinds split the same 2750.00 in different ways. By item it is 550 + 2200, by partner
    // 1500 + 1250 + 0, by movement type 1000 + 200 + 1850 - 300. The storno is a row of its own
    // only in the last split; by partner it brings Gamma Zrt to 0.00, and that row is still
    // listed.
    const Case cases[] = {
        {0, {{"Anya", "550.00", z, z}, {"Csavar", "2200.00", "400.00", "550.00"}}},
        {7, {{"Alfa Kft", "1500.00", "400.00", "375.00"}, {"Béta Bt", "1250.00", z, z}, {"Gamma Zrt", z, z, z}}},
        {8, {{"911", "2200.00", "400.00", "550.00"}, {"912", "550.00", z, z}}},
        {9, {{"Kovács", "1500.00", "400.00", "375.00"}, {"Szabó", "1250.00", z, z}}},
        // Two settlements share 1011: the postal code still counts once.
        {10, {{"1011", "1500.00", "400.00", "375.00"}, {"2000", "1250.00", z, z}}},
        {11, {{"Budapest", "1500.00", "400.00", "375.00"}, {"Pest", "1250.00", z, z}}},
        {12, {{"főváros", "1500.00", "400.00", "375.00"}, {"város", "1250.00", z, z}}},
        {13,
         {{"Export értékesítés", "1000.00", z, z},
          {"Nyugtás értékesítés", "200.00", z, z},
          {"Számlás értékesítés", "1850.00", "400.00", "462.50"},
          {"Számlás értékesítés storno", "-300.00", z, z}}},
        // Partners under their agent's name, then by name.
        {14, {{"Alfa Kft", "1500.00", "400.00", "375.00"}, {"Gamma Zrt", z, z, z}, {"Béta Bt", "1250.00", z, z}}},
        {15, {{"Alfa Kft", "1500.00", "400.00", "375.00"}, {"Gamma Zrt", z, z, z}, {"Béta Bt", "1250.00", z, z}}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.fajta, panel()), c.rows) << "kind " << c.fajta;
}

TEST_F(StatisticsTest, CategoryKindGroupsByTheLevelsCategory)
{
    // Kind 3 groups by the category in column fajta3. Both items get the same category, so their
    // rows merge into one: 550 + 2200 = 2750 against 400, which is 687.50 percent. The percentage
    // is worked out from the merged sums, not added up from the items.
    exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (500, 3, 'Kötőelem')");
    exec("UPDATE tetel SET fajta3 = 500 WHERE kod IN (200, 201)");
    EXPECT_EQ(run(3, panel()), (QList<Row>{{"Kötőelem", "2750.00", "400.00", "687.50"}}));
}

TEST_F(StatisticsTest, TotalsQuantitiesAndCommissionEqualAHandSum)
{
    OsszesitoLista lista(OsszesitoMod::Ertekesites, &conn());
    OsszesitesKeres k;
    // Only the filter is set; kind and order keep their defaults, which give the summary by item.
    k.szuro = panel();
    ASSERT_TRUE(lista.run(k, osszesitesFajtaFeliratok(k.mod, {}), {}));
    auto& q = lista.query();
    // The checks below read the current row of the query, so the test has to stop here if the item
    // is not found.
    ASSERT_TRUE(q.locate(QStringLiteral("csoport"), QStringLiteral("Csavar")));
    EXPECT_EQ(q.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString(2), QStringLiteral("13.00"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("brutto_arbevetel_huf")).asDecimal().toString(2), QStringLiteral("2524.00"));
    // 10 % of Alfa's 1 000, 5 % of Béta's 1 200.
    EXPECT_EQ(q.fieldByName(QStringLiteral("jutalek")).asDecimal().toString(2), QStringLiteral("160.00"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("jutalek_szaz")).asDecimal().toString(2), QStringLiteral("10.00"));
    // The group also carries the code behind its name, here the item code of Csavar.
    EXPECT_EQ(q.fieldByName(QStringLiteral("kod")).asInteger(), 200);
}

TEST_F(StatisticsTest, FiltersNarrowBothPeriods)
{
    // Each case is run against the database as the summary by item, so an expected row shows the
    // filter's effect on the current amount, the previous amount and the change at once.
    struct Case {
        const char* what;
        std::function<void(ErtekesitesSzuro&)> set;
        QList<Row> rows;
    };
    const QString z = QStringLiteral("0.00");
    // The invoice case keeps both the 300 and the -300 of the storno pair, which leaves Anya at
    // 550. Delivery notes alone give nothing, because their movement type is not ticked on the
    // panel.
    const Case cases[] = {
        {"no status ticked: empty", [](ErtekesitesSzuro& s) { s.hasznalatban = {}; }, {}},
        {"the inactive item when ticked", [](ErtekesitesSzuro& s) { s.hasznalatban = {true, false, false, false}; },
         {{"Régi cikk", "10.00", z, z}}},
        {"one partner, in both periods", [](ErtekesitesSzuro& s) { s.partnerKodok = {100}; },
         {{"Anya", "500.00", z, z}, {"Csavar", "1000.00", "400.00", "250.00"}}},
        {"only invoices, the storno type with its original",
         [this](ErtekesitesSzuro& s) { s.mozgasnemek = panel(true).mozgasnemek; },
         {{"Anya", "550.00", z, z}, {"Csavar", "1000.00", "400.00", "250.00"}}},
        {"the shop's warehouse", [](ErtekesitesSzuro& s) { s.raktarak[0].jelolt = false; },
         {{"Csavar", "1200.00", z, z}}},
        {"delivery notes only", [](ErtekesitesSzuro& s) { s.bizonylatok = {false, false, false, true, false, false, false, false}; },
         {}},
        {"no kind ticked: every kind",
         [](ErtekesitesSzuro& s) {
             // Both steps are needed to bring in the delivery note: clearing the document kinds
             // drops that condition, and its movement type has to be added to the ticked ones. Its
             // 100 raises Csavar from 2200 to 2300, and 2300 against 400 is 575.00.
             s.bizonylatok = {};
             s.mozgasnemek << JeloltSor{5, QStringLiteral("Szállítólevelés értékesítés"), true, 0};
         },
         {{"Anya", "550.00", z, z}, {"Csavar", "2300.00", "400.00", "575.00"}}},
        {"currency", [](ErtekesitesSzuro& s) { s.devizaNev = QStringLiteral("EUR"); }, {{"Csavar", "1000.00", z, z}}},
        {"name prefix in either case", [](ErtekesitesSzuro& s) { s.nev = QStringLiteral("csa"); },
         {{"Csavar", "2200.00", "400.00", "550.00"}}},
        {"a wildcard typed matches itself", [](ErtekesitesSzuro& s) { s.nev = QStringLiteral("%"); }, {}},
        {"postal code", [](ErtekesitesSzuro& s) { s.iranyitoszam = QStringLiteral("2000"); },
         {{"Anya", "50.00", z, z}, {"Csavar", "1200.00", z, z}}},
        {"agent", [](ErtekesitesSzuro& s) { s.uzletkotoKod = 2; }, {{"Anya", "50.00", z, z}, {"Csavar", "1200.00", z, z}}},
        {"due date", [](ErtekesitesSzuro& s) {
             // With the due date chosen, the period is tested against another column. A single day
             // selects Alfa's invoice, and the same day a year earlier has no due document, so the
             // previous amounts are zero.
             s.datumFajta = DatumFajta::FizHatarido;
             s.datum1 = d("2024-03-18");
             s.datum2 = d("2024-03-18");
         },
         {{"Anya", "500.00", z, z}, {"Csavar", "1000.00", z, z}}},
    };
    for (const Case& c : cases) {
        ErtekesitesSzuro sz = panel();
        c.set(sz);
        EXPECT_EQ(run(0, sz), c.rows) << c.what;
    }
}

TEST_F(StatisticsTest, SortOptionsPutTheLargestFirstAndSubtotalKindsKeepTheirKeyFirst)
{
    // value(0) returns an empty row when the list is empty, so the test then fails on the name
    // instead of reading past the end.
    EXPECT_EQ(run(7, panel(), 1).value(0).csoport, QStringLiteral("Alfa Kft"));
    // By name Anya would come first, so Csavar at the top shows that the order option took effect.
    EXPECT_EQ(run(0, panel(), 2).value(0).csoport, QStringLiteral("Csavar"));
    const QList<Row> byCommission = run(7, panel(), 3);
    EXPECT_EQ(byCommission.value(0).csoport, QStringLiteral("Alfa Kft")); // 150 before 62.50
    // Béta Bt has 1250 and Gamma Zrt 0, yet Béta stays last. The agent comes first in the sort
    // key, and the amount orders partners only within one agent; otherwise a subtotal group would
    // be torn apart.
    const QList<Row> sub = run(14, panel(), 1);
    ASSERT_EQ(sub.size(), 3);
    EXPECT_EQ(sub[0].csoport, QStringLiteral("Alfa Kft"));
    EXPECT_EQ(sub[2].csoport, QStringLiteral("Béta Bt"));
}

TEST_F(StatisticsTest, OwnerWhoseAgent102StandsAlsoForAgent106)
{
    // One partner goes to each of the two agents, so the number of partner rows shows which agents
    // the filter covers.
    exec("UPDATE partner SET uzletkoto_kod = 102 WHERE kod = 100");
    exec("UPDATE partner SET uzletkoto_kod = 106 WHERE kod = 101");
    ErtekesitesSzuro sz = panel();
    sz.uzletkotoKod = 102;
    // Changes the filter in place, depending on the owner's record in the database. With the owner
    // as it stands, agent 102 means only itself, and one partner is listed.
    uzletkotoValtozat(sz, conn());
    EXPECT_EQ(sz.uzletkotoNev, QStringLiteral("Száztkettő"));
    EXPECT_EQ(run(7, sz).size(), 1);

    exec("UPDATE tulajdonos SET adoszam = '90528433-2-13'");
    // The second call works on a filter that already holds the first call's name. The expected
    // text shows that the name is set again and not appended to.
    uzletkotoValtozat(sz, conn());
    EXPECT_EQ(sz.uzletkotoNev, QStringLiteral("Száztkettő + Százhat"));
    EXPECT_EQ(run(7, sz).size(), 2);
    EXPECT_TRUE(statisztikaSzuroSor(sz).contains(QStringLiteral("Üzletkötő: Száztkettő + Százhat")));
}

TEST_F(StatisticsTest, PurchaseSummaryCountsReceiptsIntoTheTickedWarehouses)
{
    // Two receipts of Csavar, 250 now and 100 a year earlier, give a change of 250.00. The other
    // two documents concern Anya: the ticket of 40 must never count, and the receipt of 70 goes
    // into warehouse 2, which is ticked only later.
    doc(30, 1, "2024-02-01", 101, 1);
    line(30, 200, 1, "5", "250", "317.5", true);
    doc(31, 1, "2023-02-01", 101, 1);
    line(31, 200, 1, "2", "100", "127", true);
    doc(32, 14, "2024-03-01", 100, 10); // a purchase ticket: not a receipt
    line(32, 201, 1, "1", "40", "40", true);
    doc(33, 1, "2024-02-02", 100, 1);   // into the shop
    line(33, 201, 2, "1", "70", "88.9", true);
    ErtekesitesSzuro sz = panel();
    sz.bizonylatok = {};
    // An empty status list would leave a sales summary without rows, so getting rows here proves
    // that the purchase side ignores it.
    sz.hasznalatban = {}; // the purchase summary has no status filter
    sz.mozgasnemek = {{1, QStringLiteral("Raktári bevét"), true, 0}};
    // Unticking the second warehouse removes the receipt of 70, which leaves Csavar as the only
    // row.
    sz.raktarak[1].jelolt = false;
    const QString z = QStringLiteral("0.00");
    EXPECT_EQ(run(0, sz, 0, OsszesitoMod::Beszerzes), (QList<Row>{{"Csavar", "250.00", "100.00", "250.00"}}));
    sz.raktarak[1].jelolt = true;
    sz.partnerKodok = {101};
    EXPECT_EQ(run(7, sz, 0, OsszesitoMod::Beszerzes), (QList<Row>{{"Béta Bt", "250.00", "100.00", "250.00"}}));
    sz.partnerKodok.clear();
    // Without a movement type condition the purchase ticket is still left out. Anya stays at
    // 70.00; with the ticket it would be 110.00. Order 1 puts the larger net first, ahead of the
    // name.
    sz.mozgasnemek.clear(); // none ticked: every receipt
    EXPECT_EQ(run(0, sz, 1, OsszesitoMod::Beszerzes),
              (QList<Row>{{"Csavar", "250.00", "100.00", "250.00"}, {"Anya", "70.00", z, z}}));
}

// ---- the window ------------------------------------------------------------------------------

namespace {

// What one print attempt delivered. A number of -1 means that the runner was not called, so
// nothing was printed.
struct Recorded {
    int number = -1;
    QString alcim, szuro, vegosszeg14, csoportCim;
    int rows = 0;
    bool groupEnabled = false;
};

// Triggers the form's print action and returns what reached the report runner. The values are
// copied inside the callback, while the report it was handed is there to read.
Recorded printed(TOsszesitoListaForm& form)
{
    Recorded rec;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        rec.number = r.reportNumber;
        rec.alcim = r.report->control(QStringLiteral("QRLabel_Alcim"))->caption;
        rec.szuro = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        rec.csoportCim = r.report->control(QStringLiteral("QRLabel1"))->caption;
        if (auto* g = r.report->band(QStringLiteral("QRGroup_14"))) rec.groupEnabled = g->enabled;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rec.rows;
        const platform::report::Document doc = r.report->layout();
        // The total is taken from the finished layout, since its text exists only once the pages
        // are built. If several items come from that control, the last one is kept.
        for (const platform::report::Page& p : doc.pages)
            for (const platform::report::PageItem& it : p.items)
                if (it.control == QStringLiteral("QRExpr_Sum14")) rec.vegosszeg14 = it.text;
    });
    form.Nyomtatas->trigger();
    // The runner holds a reference to the local rec, so it must be removed before returning; a
    // later print would otherwise write into a variable that no longer exists.
    master::setListReportRunner({});
    return rec;
}

void tickAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
}

} // namespace

TEST_F(StatisticsTest, WindowRefusesWithoutAWarehouseThenPrintsReport33)
{
    TErtekesites_osszesites_listaForm form(dm(), nullptr, &conn());
    form.show();
    ASSERT_EQ(form.CheckListBox_raktar_kod->count(), 2);
    // The expected message is registered before printing, because the refusal comes up while the
    // print action runs.
    dialogs->expect(QStringLiteral("Legalább egy raktárat ki kell választani a lista készítéshez!"));
    Recorded none = printed(form);
    EXPECT_EQ(none.number, -1);

    tickAll(form.CheckListBox_raktar_kod);
    // Both dates are fixed so that the rows, the filter line and the comparison period do not
    // depend on the dates the form opens with.
    form.DateTimePicker_szabad1->setDate(d("2024-01-01"));
    form.DateTimePicker_szabad2->setDate(d("2024-12-31"));
    const Recorded rec = printed(form);
    EXPECT_EQ(rec.number, 33);
    EXPECT_EQ(rec.alcim, QStringLiteral("Tételenkénti összesítés"));
    EXPECT_EQ(rec.csoportCim, QStringLiteral("Tétel név"));
    EXPECT_EQ(rec.rows, 2);
    EXPECT_FALSE(rec.groupEnabled);
    // With both warehouses ticked the line prints one collective text instead of their names.
    EXPECT_EQ(rec.szuro, QStringLiteral("Szűrő:Bizonylat kelte: 2024.01.01. - 2024.12.31.  *  Raktár: [minden raktár]  *  "
                                        "Státusz: Normál, Elfekvő, Rendelésre  *  [Nyugta kísérők]  *  [Számlák]  *  "
                                        "[Előlegszámla]  *  [Export számla]"));
    // The totals' change comes from the column sums: 2 750 against 400.
    EXPECT_EQ(rec.vegosszeg14, QStringLiteral("687,50"));
    // Printing also leaves the statement in the temp folder, in a file named after the form and
    // its query. The first day of the comparison period can be read in it, so the file shows
    // values and not only parameter names.
    QFile saved(IniFunct::GetTempDir() + QStringLiteral("Ertekesites_osszesites_listaForm_TetelekZReadOnlyQuery.sql"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("= ANY(")));
    EXPECT_TRUE(text.contains(QStringLiteral("2023-01-01")));

    // The agent subtotal kind turns its group on.
    form.RadioGroup_Lista->button(14)->setChecked(true);
    // The same form prints a second time with its dates and warehouses kept, so only the list kind
    // differs from the first print.
    const Recorded sub = printed(form);
    EXPECT_TRUE(sub.groupEnabled);
    EXPECT_EQ(sub.alcim, QStringLiteral("Partnerenkénti össz. üzletkötő részösszeg"));
    form.close();
}
