// The partner list: kinds and statuses (none ticked: all), the texts
// matched literally, the missing tax number, the agent restriction, the
// turnover choices, the partner's own discounts, the sub-rows read once per
// list, and no heading for an empty section.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QMap>

#include "lists/trade/partner_lista.h"
#include "platform/db/db_error.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Runs PartnerLista against a firm database seeded with six partners and compares the rows,
// sub-rows, statement counts and laid-out sheets it yields. A test builds a filter, usually from
// mind(), passes it to run(), and only then reads PartnerZQuery() and the contact, address and
// discount tables, which hold the results of the latest run. The filter cases go through nevek(),
// which does the run and the reading in one step. Expected values rest on the rows inserted in
// SetUp, so a change to those rows shifts several tests at once.
class PartnerListaTest : public testsupport::FirmTest {
protected:
    PartnerListaTest() : FirmTest("lists_trade_partner_lista") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that whatever it starts already finds its temporary files
        // directed under the fixture's root.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // The agent is tied to staff code 7. The restriction cases pass userKod 7, which reaches
        // Alfa through this row, and 8, which matches no agent and so lists nobody.
        exec("INSERT INTO uzletkoto (kod, nev, munkatars_kod) VALUES (1, 'Kovács', 7)");
        // Each row serves a filter. Tax numbers of blanks and dashes (101), empty (102) and NULL
        // (103) all count as missing, while '1' does not. hasznalatban takes 1, 0 and -1 to cover
        // the three statuses. '50% Kft' and '500 Kft' stand together because an unescaped "50%"
        // pattern would match both.
        exec("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban, adoszam, uzletkoto_kod, telepules) VALUES "
             "(100, 'Alfa Kft', 1, 1, '12345678-2-42', 1, 'Budapest'), "
             "(101, 'Béta Bt', 2, 1, '        - -  ', 0, 'Győr'), "
             "(102, 'O''Brien Zrt', 3, 0, '', 0, 'Pécs'), "
             "(103, 'Potenciál Kft', 1, -1, NULL, 0, 'Pécs'), "
             "(104, '50% Kft', 5, 1, '1', 0, 'Eger'), "
             "(105, '500 Kft', 4, 1, '2', 0, 'Eger')");
        exec("INSERT INTO partner_emailtar (partner_kod, nev, beosztas, email, leiras) VALUES "
             "(100, 'Kiss Anna', 'igazgató', 'anna@alfa.hu', 'hétfőn'), (100, 'Nagy Béla', 'beszerző', 'bela@alfa.hu', '')");
        exec("INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim) VALUES "
             "(100, 3, 'Raktár', '1111', 'Budapest', 'Fő u. 2')");
        // Two discounts exist but only the first is linked to Alfa below, so a read that ignored
        // the link would return two rows where one is expected.
        exec("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e) VALUES (1, 10, 'Törzsvevő'), (2, 5, 'Akció')");
        exec("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (100, 1)");
        // Kind 5 counts as the partner buying and kind 14 as the partner supplying. O'Brien's
        // purchase is dated 2023, outside the 2024 period of the cases, so it must count as not
        // having bought.
        exec("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte, datum, c_userid) VALUES "
             "(5, 100, '2024-03-01', '2024-03-01', 'teszt'), (14, 101, '2024-03-01', '2024-03-01', 'teszt'), "
             "(5, 102, '2023-01-01', '2023-01-01', 'teszt')");
    }
    // All three statuses are ticked and the other fields keep their defaults, so a case changes
    // just what its name says. The flags stand for potential, inactive and active, in that order.
    static PartnerListaSzuro mind()
    {
        PartnerListaSzuro sz;
        sz.statuszok = {true, true, true};
        return sz;
    }
    // Runs the list and walks the cursor to its end. Codes below 100 are skipped, so partners that
    // SetUp did not insert cannot disturb the comparison. The names are sorted, which means the
    // list's own order is not checked here.
    QStringList nevek(PartnerLista& l, const PartnerListaSzuro& sz)
    {
        l.run(sz);
        QStringList out;
        for (l.PartnerZQuery().first(); !l.PartnerZQuery().eof(); l.PartnerZQuery().next()) {
            const qlonglong kod = l.PartnerZQuery().fieldByName(QStringLiteral("kod")).asInteger();
            if (kod >= 100) out << l.PartnerZQuery().fieldByName(QStringLiteral("nev")).asString();
        }
        out.sort();
        return out;
    }
};

// One PartnerLista serves all the cases in turn, so a condition or parameter left over from an
// earlier run would show up as a wrong result in a later one.
TEST_F(PartnerListaTest, FiltersOfTheList)
{
    PartnerLista l(&conn());
    const QStringList minden = {"500 Kft", "50% Kft", "Alfa Kft", "Béta Bt", "O'Brien Zrt", "Potenciál Kft"};
    const struct {
        const char* name;
        std::function<void(PartnerListaSzuro&)> set;
        QStringList expected;
    } cases[] = {
        {"everything", [](PartnerListaSzuro&) {}, minden},
        {"no kind ticked: every kind", [](PartnerListaSzuro& s) { s.tipusok = {}; }, minden},
        {"no status ticked: every status", [](PartnerListaSzuro& s) { s.statuszok = {}; }, minden},
        {"active only (the default)", [](PartnerListaSzuro& s) { s.statuszok = {false, false, true}; },
         {"500 Kft", "50% Kft", "Alfa Kft", "Béta Bt"}},
        {"potential alone", [](PartnerListaSzuro& s) { s.statuszok = {true, false, false}; }, {"Potenciál Kft"}},
        {"consignees", [](PartnerListaSzuro& s) { s.tipusok = {false, false, false, false, true}; }, {"50% Kft"}},
        {"a quote is text", [](PartnerListaSzuro& s) { s.nev = QStringLiteral("o'b"); }, {"O'Brien Zrt"}},
        {"a % is text", [](PartnerListaSzuro& s) { s.nev = QStringLiteral("50%"); }, {"50% Kft"}},
        {"settlement prefix", [](PartnerListaSzuro& s) { s.telepules = QStringLiteral("pé"); }, {"O'Brien Zrt", "Potenciál Kft"}},
        {"missing tax number", [](PartnerListaSzuro& s) { s.adoszamHiany = true; }, {"Béta Bt", "O'Brien Zrt", "Potenciál Kft"}},
        {"bought in the period",
         [](PartnerListaSzuro& s) {
             // forgalomMod keeps its default here, which selects buyers: Alfa's movement of
             // 2024-03-01 falls inside the period, O'Brien's of 2023-01-01 does not.
             s.forgalom = true;
             s.forgalom1 = QDate(2024, 1, 1);
             s.forgalom2 = QDate(2024, 12, 31);
         },
         {"Alfa Kft"}},
        {"supplied in the period",
         [](PartnerListaSzuro& s) {
             s.forgalom = true;
             // Mode 2 looks for supplies, so Béta's kind 14 movement matches and Alfa's kind 5 one
             // does not.
             s.forgalomMod = 2;
             s.forgalom1 = QDate(2024, 1, 1);
             s.forgalom2 = QDate(2024, 12, 31);
         },
         {"Béta Bt"}},
        {"did not buy",
         [](PartnerListaSzuro& s) {
             s.forgalom = true;
             // Mode 0 is the complement of the buyers: everyone but Alfa. Béta stays in, since
             // having supplied is not having bought.
             s.forgalomMod = 0;
             s.forgalom1 = QDate(2024, 1, 1);
             s.forgalom2 = QDate(2024, 12, 31);
         },
         {"500 Kft", "50% Kft", "Béta Bt", "O'Brien Zrt", "Potenciál Kft"}},
        {"restricted to the user's agents", [](PartnerListaSzuro& s) { s.csakSajatPartnerek = true; s.userKod = 7; }, {"Alfa Kft"}},
        {"a user with no agent", [](PartnerListaSzuro& s) { s.csakSajatPartnerek = true; s.userKod = 8; }, {}},
    };
    for (const auto& c : cases) {
        PartnerListaSzuro sz = mind();
        c.set(sz);
        // Copied because the case is const and sort() works in place. Both sides need the same
        // sort for the lists to be comparable.
        QStringList vart = c.expected;
        vart.sort();
        EXPECT_EQ(nevek(l, sz), vart) << c.name;
    }
    // The filter's printed description is built from the filter alone, without a run. The kinds
    // are left untouched, and the line then names all five of them.
    PartnerListaSzuro sz = mind();
    sz.adoszamHiany = true;
    sz.forgalom = true;
    sz.forgalom1 = QDate(2024, 1, 1);
    sz.forgalom2 = QDate(2024, 12, 31);
    const QString sor = partnerListaSzuroSor(sz);
    EXPECT_TRUE(sor.contains(QStringLiteral("Csak adószám hiányos cégek megjelenítése")));
    EXPECT_TRUE(sor.contains(QStringLiteral("Időszakban: 2024.01.01. - 2024.12.31. volt forgalma")));
    EXPECT_TRUE(sor.contains(QStringLiteral("Besorolás: Vevő, Szállító, Vevő / Szállító, Vállalkozáson belüli, Bizományos értékesítőnk")));
}

// Codes are padded with zeros to a width of eight and longer ones are never cut. The minus sign
// takes up one of the eight places, so -5 becomes "-0000005" with seven digits.
TEST_F(PartnerListaTest, TheCodeIsWrittenOnEightDigitsAtLeast)
{
    const struct {
        qlonglong kod;
        const char* szoveg;
    } esetek[] = {{7, "00000007"}, {100, "00000100"}, {12345678, "12345678"}, {123456789, "123456789"}, {-5, "-0000005"}};
    // Partner 100 is already inserted by SetUp, so adding it again would duplicate its code.
    for (const auto& e : esetek)
        if (e.kod != 100)
            exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban) VALUES (%1, 'Kód %1', 1, 1)").arg(e.kod));
    PartnerLista l(&conn());
    l.run(mind());
    // Collected by code first, so the checks do not depend on the order of the rows.
    QMap<qlonglong, QString> kapott;
    TZReadOnlyQuery& p = l.PartnerZQuery();
    for (p.first(); !p.eof(); p.next())
        kapott.insert(p.fieldByName(QStringLiteral("kod")).asInteger(), p.fieldByName(QStringLiteral("kod_str")).asString());
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.kod);
        ASSERT_TRUE(kapott.contains(e.kod));
        EXPECT_EQ(kapott.value(e.kod), QString::fromLatin1(e.szoveg));
        // As the pattern writes it.
        EXPECT_EQ(kapott.value(e.kod), QStringLiteral("%1").arg(e.kod, 8, 10, QLatin1Char('0')));
    }
}

TEST_F(PartnerListaTest, SubRowsReadOnceOwnDiscountsAndNoEmptyHeadings)
{
    PartnerLista l(&conn());
    PartnerListaSzuro sz = mind();
    sz.nev = QStringLiteral("Alfa");
    sz.kapcsolattartok = true;
    sz.cimek = true;
    l.run(sz);
    // One statement each for partners, contacts and addresses. The discounts were not asked for,
    // so their table stays empty although Alfa has one.
    EXPECT_EQ(l.statements(), 3);
    EXPECT_EQ(l.kapcsolatok().rowCount(), 2);
    EXPECT_EQ(l.cimek().rowCount(), 1);
    EXPECT_EQ(l.kedvezmenyek().rowCount(), 0);
    // The joined texts, of the sub-row and of the partner's calculated fields.
    EXPECT_EQ(l.cimek().valueAt(0, QStringLiteral("Cim_teljes")).toString(), QStringLiteral("1111, Budapest, Fő u. 2"));
    EXPECT_EQ(l.cimek().valueAt(0, QStringLiteral("Cim_tipus_szoveg")).toString(), QStringLiteral("Szállítási cím"));
    EXPECT_EQ(l.kapcsolatok().valueAt(1, QStringLiteral("beosztas")).toString(), QStringLiteral("beszerző"));
    TZReadOnlyQuery& p = l.PartnerZQuery();
    for (p.first(); !p.eof() && p.fieldByName(QStringLiteral("kod")).asInteger() != 100; p.next()) {}
    ASSERT_FALSE(p.eof());
    // Alfa has a settlement but no postcode or street, and the separators are written regardless:
    // empty, "Budapest", empty gives ", Budapest, ". The same rule makes telefon_fax a bare ", ".
    EXPECT_EQ(p.fieldByName(QStringLiteral("Cim_teljes")).asString(), QStringLiteral(", Budapest, "));
    EXPECT_EQ(p.fieldByName(QStringLiteral("telefon_fax")).asString(), QStringLiteral(", "));
    EXPECT_EQ(p.fieldByName(QStringLiteral("kod_str")).asString(), QStringLiteral("00000100"));
    EXPECT_EQ(p.fieldByName(QStringLiteral("hasznalatban_text")).asString(), QStringLiteral("Aktív"));
    // The data sheet reads the partner's own discounts too: four statements.
    sz = mind();
    // The data sheet reads contacts and addresses without the two flags being set here. The count
    // is per run, and it stays at four with all the partners listed, so nothing is queried partner
    // by partner.
    sz.fajta = 1;
    l.run(sz);
    EXPECT_EQ(l.statements(), 4);
    ASSERT_EQ(l.kedvezmenyek().rowCount(), 1);
    EXPECT_EQ(l.kedvezmenyek().valueAt(0, QStringLiteral("Lang_0000040E")).toString(), QStringLiteral("Törzsvevő"));
    // Laid out: one heading of each section, for Alfa only.
    platform::report::DatasetSource src(l.PartnerZQuery());
    platform::report::Report& r = l.adatlapReport();
    r.dataSource = &src;
    const platform::report::Document doc = r.layout();
    // The source is a local declared after the list that owns the report, so it is destroyed
    // first. The pointer is cleared as soon as the layout is done, lest the report keep a dangling
    // one.
    r.dataSource = nullptr;
    int kapcsolat = 0, cimek = 0, kedvezmeny = 0, lapok = int(doc.pages.size());
    for (const auto& p : doc.pages)
        for (const auto& it : p.items) {
            // Headings are counted over all the pages. Alfa's two contacts must share one heading,
            // and the other partners, having none, must add no heading.
            if (it.control == QLatin1String("QRSubDetail_adatlap_kapcsolat_cim")) ++kapcsolat;
            if (it.control == QLatin1String("QRSubDetail_adatlap_cim_cim")) ++cimek;
            if (it.control == QLatin1String("QRSubDetail_adatlap_kedvezmeny_cim")) ++kedvezmeny;
        }
    EXPECT_EQ(kapcsolat, 1);
    EXPECT_EQ(cimek, 1);
    EXPECT_EQ(kedvezmeny, 1);
    // A lower bound for the six seeded partners; the run was not narrowed by name.
    EXPECT_GE(lapok, 6);
}

// A run whose later statement fails leaves the list empty, though the
// partners had come and been opened by then; the next run lists them again.
TEST_F(PartnerListaTest, AFailedRunLeavesTheListEmpty)
{
    PartnerLista l(&conn());
    PartnerListaSzuro sz = mind();
    sz.kapcsolattartok = true;
    sz.cimek = true;
    l.run(sz);
    ASSERT_TRUE(l.PartnerZQuery().isActive());
    ASSERT_EQ(l.kapcsolatok().rowCount(), 2);
    // Remembered rather than written as a number, since the unfiltered list may hold partners that
    // SetUp did not insert.
    const int partnerek = l.PartnerZQuery().recordCount();
    // Only the address statement breaks; the tables of the partners and contacts stay readable, so
    // the failure comes part-way through the run.
    exec("ALTER TABLE partner_cimtar RENAME TO partner_cimtar_el");
    EXPECT_THROW(l.run(sz), platform::db::DbError);
    EXPECT_FALSE(l.PartnerZQuery().isActive());
    EXPECT_EQ(l.PartnerZQuery().recordCount(), 0);
    // The earlier successful run had filled this with two rows, so zero proves that the old
    // contents were dropped too.
    EXPECT_EQ(l.kapcsolatok().rowCount(), 0);
    EXPECT_EQ(l.cimek().rowCount(), 0);
    exec("ALTER TABLE partner_cimtar_el RENAME TO partner_cimtar");
    // The same object is used again, to show that a failed run leaves no state that blocks the
    // next.
    l.run(sz);
    EXPECT_EQ(l.kapcsolatok().rowCount(), 2);
    EXPECT_EQ(l.cimek().rowCount(), 1);
    EXPECT_EQ(l.PartnerZQuery().recordCount(), partnerek);
}

} // namespace
