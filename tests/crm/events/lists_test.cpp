// The event list's and the contract list's statements (every filter bound,
// one row per entry or contract), and the recurring run's rules over
// contracts as the contract window stores them.

#include <gtest/gtest.h>

#include "crm/contracts/contract_list.h"
#include "crm/events/event_list.h"
#include "documents/registers/rules/rendszeres_szamla.h"
#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

using platform::Decimal;

namespace {

// Checks the event list and the contract list by inserting rows with SQL, filling a filter
// structure and comparing what comes back, down to the laid-out report for event descriptions.
// Event filters start from year() and are narrowed one field at a time, and events() runs the
// statement built from them. The contract tests call szerzodesLista(), which returns rows, totals
// and the number of statements it ran. The recurring billing rules at the end are plain date
// arithmetic and need no database, so they stand outside the fixture.
class Lists : public testsupport::FirmTest {
protected:
    Lists() : FirmTest("crm_lists") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO uzletkoto (kod, nev) VALUES (41, 'Ügynök Ádám')"));
        // Only the first partner has an agent; the 0 on the second means none. The two addresses
        // are what the contract list falls back on.
        exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban, uzletkoto_kod, iszam, telepules, cim) "
                            "VALUES (501, 'Alfa Kft.', 1, 1, 41, '1011', 'Budapest', 'Fő utca 1.'), "
                            "(502, 'Béta Bt.', 1, 1, 0, '6720', 'Szeged', 'Tisza L. krt. 2.')"));
        exec(QStringLiteral("INSERT INTO esemeny (kod, lang_0000040e) VALUES (7, 'Levél'), (8, 'Kiküldött levél')"));
    }
    // The builder puts the statement and its bound values into the query, which is opened
    // afterwards. Each row becomes "partner/number", so one comparison covers both the selection
    // and the order.
    QStringList events(const crm::EsemenyListaSzuro& s)
    {
        platform::db::Query q(&conn());
        crm::esemenyListaSql(s, q);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("partner_kod")).asString() + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("naploszam")).asString();
        return out;
    }
    // A fresh filter with nothing but the dates set. Tests take a new one before most changes, so
    // that an earlier condition does not linger.
    crm::EsemenyListaSzuro year()
    {
        crm::EsemenyListaSzuro s;
        s.tol = QDate(2026, 1, 1);
        s.ig = QDate(2026, 12, 31);
        return s;
    }
};

} // namespace

TEST_F(Lists, EventListFiltersAreBoundAndLiteral)
{
    // The dates sit on the edges: 1 January and 31 December 2026 belong to the year, 1 January
    // 2027 does not. The doubled quote is SQL's way of writing one, so the stored remark begins
    // with O'B%_.
    exec(QStringLiteral(
        "INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, datum, megjegyzes, leiras) VALUES "
        "(501, 1, 7, '2026-01-01', 'Levél ment', ''), (501, 2, 8, '2026-12-31', 'Kiküldött levél', 'levél'), "
        "(501, 3, 7, '2027-01-01', 'késő', ''), (502, 1, 7, '2026-06-01', 'O''B%_ aláírás', ''), "
        "(502, 2, 7, '2026-06-02', 'OB-x', 'o''b%')"));
    EXPECT_EQ(events(year()), (QStringList{"501/1", "501/2", "502/1", "502/2"})) << "dates inclusive, by partner name";
    auto s = year();
    s.esemeny = 7;
    EXPECT_EQ(events(s), (QStringList{"501/1", "502/1", "502/2"}));
    s = year();
    // The same partner given twice must not list its entries twice.
    s.partnerek = {502, 502};
    EXPECT_EQ(events(s), (QStringList{"502/1", "502/2"}));
    s = year();
    s.uzletkoto = 41;
    EXPECT_EQ(events(s), (QStringList{"501/1", "501/2"})) << "a partner without an agent drops out";
    s = year();
    s.szoveg = QStringLiteral("Lev");
    EXPECT_EQ(events(s), (QStringList{"501/1"})) << "case as typed: not \"Kiküldött levél\"";
    s.szoveg = QStringLiteral("O'B%");
    EXPECT_EQ(events(s), (QStringList{"502/1"})) << "% and ' are letters, case kept";
    // As a wildcard the underscore would match any remark that has a character in it. One hit
    // shows that it is searched for as a letter, and also that the text may stand in the middle of
    // the remark.
    s.szoveg = QStringLiteral("_");
    EXPECT_EQ(events(s), (QStringList{"502/1"}));
    // The report's rows: the description only when it is to be printed.
    s = year();
    auto rows = crm::esemenyListaRows(conn(), s);
    ASSERT_EQ(rows->rowCount(), 4);
    // Rows count from 0 in the order of the list, so row 1 is entry 501/2.
    EXPECT_EQ(rows->valueAt(1, QStringLiteral("leiras")).toString(), QStringLiteral("levél"));
    EXPECT_EQ(rows->valueAt(1, QStringLiteral("esemeny_nev")).toString(), QStringLiteral("Kiküldött levél"));
    // The description prints in a band under its own entry, only where there
    // is one, and not at all when descriptions are not asked for.
    ASSERT_TRUE(platform::report::loadReportFonts());
    // Lays the report out over the given rows and collects the texts printed in the description
    // band. The report is given a plain pointer to the rows, so they have to outlive the call.
    const auto leirasok = [](platform::report::MemoryDataSource& src) {
        auto report = crm::esemenyListaReport(QString());
        report->dataSource = &src;
        QStringList out;
        for (const auto& page : report->layout().pages)
            for (const auto* item : page.itemsOfBand(QStringLiteral("QRChildBand_Leiras")))
                if (!item->text.isEmpty()) out << item->text;
        return out;
    };
    // Two of the four entries have a description, 501/2 and 502/2, and the two empty ones print
    // nothing in the band.
    EXPECT_EQ(leirasok(*rows), (QStringList{QStringLiteral("levél"), QStringLiteral("o'b%")}));
    s.leirasMegjelenites = false;
    EXPECT_TRUE(crm::esemenyListaRows(conn(), s)->valueAt(1, QStringLiteral("leiras")).toString().isEmpty());
    // The temporary rows live until the whole expression ends, which is long enough for the layout
    // inside the call.
    EXPECT_TRUE(leirasok(*crm::esemenyListaRows(conn(), s)).isEmpty());
    s = year();
    s.esemeny = 7;
    s.partnerek = {501, 502};
    s.partnerNevek = {QStringLiteral("Alfa Kft."), QStringLiteral("Béta Bt.")};
    // The line is put together from the names handed in, not looked up by key. The empty last
    // argument leaves no part of its own in the text.
    EXPECT_EQ(crm::esemenyListaSzuroSor(s, QStringLiteral("Levél"), QString()),
              QStringLiteral("Dátum: 2026.01.01. - 2026.12.31.; Esemény: Levél; Partner: Alfa Kft., Béta Bt."));
}

TEST_F(Lists, ContractListSelectsByYearAndPrintsEachContractOnce)
{
    exec(QStringLiteral("INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim) VALUES "
                        "(91, 502, 1, 'Béta posta', '6700', 'Szeged', 'Pf. 10')"));
    // Seen from 2024, contract 1 ends within the year, 2 runs through it, 3 has not begun and 4
    // was over before it.
    exec(QStringLiteral(
        "INSERT INTO szerzodes_fej (kod, partner_kod, leiras, szam, kezdete, vege, vonatkozo_idoszak, "
        "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, partner_posta_cim, reszletei) VALUES "
        "(1, 501, 'Takarítás', 'T-1', '2023-03-01', '2024-06-30', 1, 100, 127, 0, ''), "
        "(2, 501, 'Karbantartás', 'K-1', '2024-01-01', NULL, 3, 1000, 1270, 0, 'Havi ellenőrzés'), "
        "(3, 502, 'Bérlet', 'B-1', '2025-01-01', NULL, 12, 500, 635, 91, ''), "
        "(4, 502, 'Régi bérlet', 'B-0', '2020-01-01', '2023-05-31', 6, 10, 12.7, 0, '')"));
    // The index allows a partner one invoice recipient. It is dropped so that two can exist, which
    // would double the contract in a careless join.
    exec(QStringLiteral("DROP INDEX partner_emailtar_uq_szamla_cimzett"));
    exec(QStringLiteral("INSERT INTO partner_emailtar (kod, partner_kod, email, szamla_cimzett) VALUES "
                        "(11, 501, 'b@alfa.hu', 1), (10, 501, 'a@alfa.hu', 1)"));
    exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban) VALUES (300, 'Munka', 0, 1)"));
    // The lines add up to their header, 600 + 400 = 1000 net. The second has an empty remark, to
    // show that no separator is left behind its name.
    exec(QStringLiteral("INSERT INTO szerzodes (fej_kod, tetel_kod, mennyiseg, netto_arbevetel, brutto_arbevetel, afakulcs, "
                        "megjegyzes) VALUES (2, 300, 3, 600, 762, 1, 'negyedéves'), (2, 300, 1, 400, 508, 1, '')"));
    const auto kodok = [](const crm::SzerzodesLista& l) {
        QStringList out;
        for (const auto& s : l.sorok) out << QString::number(s.kod);
        return out;
    };
    crm::SzerzodesListaSzuro s;
    s.ev = 2024;
    s.tetelek = true;
    auto l = crm::szerzodesLista(conn(), s);
    EXPECT_EQ(kodok(l), QStringList{QStringLiteral("2")}) << "ended mid-year or starting later: not active";
    ASSERT_EQ(l.sorok[0].tetelek.size(), 2);
    EXPECT_EQ(l.sorok[0].tetelek[0].Teljes_szoveg, QStringLiteral("Munka; negyedéves"));
    EXPECT_EQ(l.sorok[0].tetelek[1].Teljes_szoveg, QStringLiteral("Munka"));
    // The line stores the key of the tax rate, and the list gives the percentage: key 1 becomes
    // 27.
    EXPECT_EQ(l.sorok[0].tetelek[0].afa, Decimal(27));
    EXPECT_EQ(l.sorok[0].szamla_cimzett_email, QStringLiteral("a@alfa.hu"));
    EXPECT_EQ(l.sorok[0].idoszak_szoveg, QStringLiteral("3 hónap"));
    EXPECT_EQ(l.netto, Decimal(1000)) << "two recipients, summed once";
    // One statement reads the contracts and one reads all their lines, however many contracts
    // there are. Without the lines, further down, it is a single statement.
    EXPECT_EQ(l.statements, 2);
    s.teljesseg = crm::SzerzodesListaSzuro::Teljesseg::Inaktiv;
    // Inactive means over before the year began, so contract 4 alone. Contracts 1 and 3 are in
    // neither group, and it takes Minden to list them.
    EXPECT_EQ(kodok(crm::szerzodesLista(conn(), s)), QStringList{QStringLiteral("4")});
    s.teljesseg = crm::SzerzodesListaSzuro::Teljesseg::Minden;
    s.tetelek = false;
    l = crm::szerzodesLista(conn(), s);
    EXPECT_EQ(kodok(l), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l.statements, 1);
    // The total is 2044.7. The fraction is parsed from text so that it is an exact decimal and not
    // a rounded floating-point number.
    EXPECT_EQ(l.brutto, Decimal(127) + Decimal(1270) + Decimal(635) + Decimal::parse(QStringLiteral("12.7")).value());
    // No addresses of its own: the partner's in both groups; the postal one
    // when it is set.
    EXPECT_EQ(l.sorok[0].posta_cim_telepules + l.sorok[0].szamlazasi_cim_telepules, QStringLiteral("BudapestBudapest"));
    EXPECT_EQ(l.sorok[2].posta_cim_utca, QStringLiteral("Pf. 10"));
    // Contract 3 has a postal address of its own, and that replaces the postal group alone: the
    // billing address is still the partner's.
    EXPECT_EQ(l.sorok[2].szamlazasi_cim_utca, QStringLiteral("Tisza L. krt. 2."));
    // Text filters match the beginning, any case, wildcards literal.
    s.leiras = QStringLiteral("bér");
    // "bér" finds 'Bérlet' but not 'Régi bérlet', where the word stands second.
    EXPECT_EQ(kodok(crm::szerzodesLista(conn(), s)), QStringList{QStringLiteral("3")});
    // Cleared first, since the two text filters would otherwise apply together and an empty result
    // would prove nothing about the second.
    s.leiras.clear();
    s.reszletei = QStringLiteral("ellenőrzés");
    EXPECT_TRUE(crm::szerzodesLista(conn(), s).sorok.isEmpty()) << "a word from the middle finds nothing";
    s.reszletei = QStringLiteral("havi%");
    EXPECT_TRUE(crm::szerzodesLista(conn(), s).sorok.isEmpty());
    // The counterpart to the two empty results: a true beginning, with its space and in small
    // letters, does find 'Havi ellenőrzés'.
    s.reszletei = QStringLiteral("havi e");
    EXPECT_EQ(kodok(crm::szerzodesLista(conn(), s)), QStringList{QStringLiteral("2")});
}

TEST_F(Lists, ContractListOfManyContractsKeepsEachOnesTexts)
{
    // Enough contracts for the repeated towns to be shared and the names,
    // new on every row, to be read one by one.
    exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban, iszam, telepules, cim) "
                        "SELECT 1000 + g, 'Partner ' || g, 1, 1, (1000 + g)::text, "
                        "CASE WHEN g % 2 = 0 THEN 'Pécs' ELSE 'Győr' END, 'Fő tér ' || (g % 3) "
                        "FROM generate_series(1, 300) g"));
    // Each contract has the same key as its partner, so everything expected of a row can be worked
    // out from its key.
    exec(QStringLiteral("INSERT INTO szerzodes_fej (kod, partner_kod, leiras, szam, kezdete, vonatkozo_idoszak, "
                        "partner_posta_cim) SELECT 1000 + g, 1000 + g, 'Szerződés ' || g, 'SZ-' || g, '2024-01-01', "
                        "CASE WHEN g % 2 = 0 THEN 6 ELSE 12 END, 0 FROM generate_series(1, 300) g"));
    crm::SzerzodesListaSzuro s;
    s.ev = 2024;
    const auto l = crm::szerzodesLista(conn(), s);
    ASSERT_EQ(l.sorok.size(), 300);
    for (const auto& sor : l.sorok) {
        // Key 1007 gives g = 7, and with it Partner 7, SZ-7, postcode 1007, Győr, Fő tér 1 and a
        // yearly period. A text carried over from a neighbouring row would break one of these.
        const int g = sor.kod - 1000;
        // The assertions end the test at the first wrong row, so one shift does not produce
        // hundreds of messages.
        ASSERT_EQ(sor.partner_nev, QStringLiteral("Partner %1").arg(g));
        ASSERT_EQ(sor.szam, QStringLiteral("SZ-%1").arg(g));
        ASSERT_EQ(sor.posta_cim_iszam, QString::number(1000 + g));
        ASSERT_EQ(sor.posta_cim_telepules, g % 2 == 0 ? QStringLiteral("Pécs") : QStringLiteral("Győr"));
        // No contract here has a postal address of its own, so both groups show the partner's.
        ASSERT_EQ(sor.szamlazasi_cim_telepules, sor.posta_cim_telepules);
        ASSERT_EQ(sor.posta_cim_utca, QStringLiteral("Fő tér %1").arg(g % 3));
        ASSERT_EQ(sor.idoszak_szoveg, g % 2 == 0 ? QStringLiteral("félév") : QStringLiteral("1 év"));
    }
}

TEST_F(Lists, ContractListLinesStayWithTheirContractsInNameOrder)
{
    // Listed by name, the reverse of their keys; the lines come by key.
    exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban) VALUES "
                        "(601, 'Cecil', 1, 1), (602, 'Bence', 1, 1), (603, 'Aladár', 1, 1)"));
    exec(QStringLiteral("INSERT INTO szerzodes_fej (kod, partner_kod, leiras, szam, kezdete, partner_posta_cim) VALUES "
                        "(11, 601, 'C', 'C-1', '2024-01-01', 0), (12, 602, 'B', 'B-1', '2024-01-01', 0), "
                        "(13, 603, 'A', 'A-1', '2024-01-01', 0)"));
    exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban) VALUES (310, 'Díj', 0, 1)"));
    // The lines of contracts 13 and 11 are inserted in turn, so neither lies in one run, and each
    // line has to be matched by its contract's key and not by its position.
    exec(QStringLiteral("INSERT INTO szerzodes (fej_kod, tetel_kod, mennyiseg, netto_arbevetel, brutto_arbevetel, afakulcs, "
                        "megjegyzes) VALUES (13, 310, 1, 100, 127, 1, 'a1'), (11, 310, 1, 100, 127, 1, 'c1'), "
                        "(13, 310, 1, 300, 381, 1, 'a2'), (11, 310, 1, 200, 254, 0, 'c2'), (13, 310, 1, 100, 127, 1, 'a3')"));
    crm::SzerzodesListaSzuro s;
    s.ev = 2024;
    s.tetelek = true;
    const auto l = crm::szerzodesLista(conn(), s);
    // Puts text, net, gross and tax rate of each line into one string, so that a value attached to
    // the wrong line shows up too.
    const auto tetelek = [](const crm::SzerzodesListaSor& sor) {
        QStringList out;
        for (const auto& t : sor.tetelek)
            out << t.Teljes_szoveg + QLatin1Char('/') + t.netto_arbevetel.toString() + QLatin1Char('/')
                       + t.brutto_arbevetel.toString() + QLatin1Char('/') + t.afa.toString();
        return out;
    };
    ASSERT_EQ(l.sorok.size(), 3);
    EXPECT_EQ(l.sorok[0].kod, 13);
    EXPECT_EQ(tetelek(l.sorok[0]), (QStringList{"Díj; a1/100/127/27", "Díj; a2/300/381/27", "Díj; a3/100/127/27"}));
    EXPECT_EQ(l.sorok[1].kod, 12);
    // The contract without lines stands between two that have some, and must not pick up any of
    // theirs.
    EXPECT_TRUE(l.sorok[1].tetelek.isEmpty());
    EXPECT_EQ(l.sorok[2].kod, 11);
    // Tax key 0 gives a rate of 0, yet the gross stays 254: the amounts are shown as stored and
    // are not worked out again from the rate.
    EXPECT_EQ(tetelek(l.sorok[2]), (QStringList{"Díj; c1/100/127/27", "Díj; c2/200/254/0"}));
}

TEST(RecurringContracts, PeriodsAndTheFirstMonthsShare)
{
    using documents::registers::IdoszakVagasa;
    using documents::registers::SzamlazasiIdoszak;
    const auto d = [](int y, int m, int n) { return QDate(y, m, n); };
    // Monthly in advance on the 16th: the next month.
    EXPECT_EQ(SzamlazasiIdoszak(d(2026, 3, 16), 1, true).kezdet, d(2026, 4, 1));
    // Quarterly in arrears in February: nothing.
    EXPECT_FALSE(SzamlazasiIdoszak(d(2026, 2, 10), 3, false).van());
    // Yearly in arrears: May bills the year before, September the current one.
    EXPECT_EQ(SzamlazasiIdoszak(d(2026, 5, 10), 12, false).kezdet, d(2025, 1, 1));
    EXPECT_EQ(SzamlazasiIdoszak(d(2026, 9, 10), 12, false).kezdet, d(2026, 1, 1));
    // A monthly contract from 15 January: 17 of 31 days, 0.55 to two places.
    const auto v = IdoszakVagasa(SzamlazasiIdoszak(d(2026, 1, 20), 1, false), d(2026, 1, 15), QDate(), std::nullopt);
    ASSERT_TRUE(v.szamlazhato);
    // Both counts become decimals before the division, since 17 / 31 in whole numbers would be 0.
    // The quotient 0.548 rounds to 0.55.
    EXPECT_EQ((Decimal(v.napok) / Decimal(v.teljesNapok)).rounded(2), Decimal::parse(QStringLiteral("0.55")).value());
    // Once billed, the same month is not billed again.
    const auto ujra = IdoszakVagasa(SzamlazasiIdoszak(d(2026, 1, 20), 1, false), d(2026, 1, 15), QDate(),
                                    std::make_pair(d(2026, 1, 1), d(2026, 1, 31)));
    EXPECT_FALSE(ujra.szamlazhato);
}
