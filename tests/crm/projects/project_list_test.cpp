// The project master's list: the code filter, bound and escaped filters,
// pick mode, the fixed sort columns and the balance figures of a page.

#include <gtest/gtest.h>

#include "crm/projects/project_list.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

using crm::ProjectFilters;

namespace {

// Checks which projects a page of the master list holds, in what order and with which balances.
// SetUp stores four projects that differ in partner, use, status and awkward characters. codes()
// loads a page without balances and returns its project codes, so most tests are a filter followed
// by one list comparison. The balances are requested only in the last test, and refused sort
// columns are tried on the statement builder alone.
class ProjectList : public testsupport::FirmTest {
protected:
    ProjectList() : FirmTest("project_list") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')"));
        exec(QStringLiteral("INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban) VALUES (3, 'Nyitott', 1)"));
        // Locations 13 and 14 differ only in the character after "50", so a percent sign taken as
        // a wildcard would find both. Project 15 carries a quote in its description.
        exec(QStringLiteral(
            "INSERT INTO projektek (kod, partner_kod, helyszin, leiras, statusz, hasznalatban) VALUES "
            "(12, 11, 'Pécs', 'Régi', 0, 0), (13, 10, '50% Szeged', 'Tető', 3, 1), (14, 10, '500 Szeged', 'Fal', 3, 1), "
            "(15, 10, 'Budapest', 'O''Neil', 0, 0)"));
    }
    // The defaults mean code order and no paging: a limit of 0 returns every matching row.
    QList<int> codes(const ProjectFilters& f, const QString& sort = {}, bool desc = false, int limit = 0, int offset = 0)
    {
        const auto page = crm::loadProjectPage(conn(), f, sort, desc, limit, offset, false);
        QList<int> out;
        for (int i = 0; i < page.rows.rowCount(); ++i) out << int(page.rows.asInteger(i, page.rows.requireColumn("kod")));
        return out;
    }
};

} // namespace

TEST_F(ProjectList, ACodeFindsItsProjectAloneWhateverTheOtherFilters)
{
    ProjectFilters f;
    f.partner = 10;
    f.helyszin = QStringLiteral("Szeged");
    f.pick = true;
    f.kod = QStringLiteral("12");
    // Project 12 lies in Pécs, belongs to partner 11 and is not in use, so it fails each of the
    // other conditions set above.
    EXPECT_EQ(codes(f), (QList<int>{12})); // not in use, of another partner
    // Each of these must give an empty page, neither an error nor the unfiltered list: two are not
    // numbers, 0 is the row that is not listed, and 99 does not exist.
    for (const char* bad : {"12a", "1'2", "0", "99"}) {
        f.kod = QString::fromLatin1(bad);
        EXPECT_EQ(codes(f), (QList<int>{})) << bad;
    }
    f.kod = QStringLiteral(" ");
    f.helyszin.clear();
    EXPECT_EQ(codes(f), (QList<int>{13, 14})); // a blank code is no code
}

TEST_F(ProjectList, FiltersAreBoundAndTypedTextsEscaped)
{
    ProjectFilters f;
    EXPECT_EQ(codes(f), (QList<int>{12, 13, 14, 15})); // row 0 never
    f.helyszin = QStringLiteral("50%");
    EXPECT_EQ(codes(f), (QList<int>{13}));
    f.helyszin = QStringLiteral("szeg");
    // Two locations contain "Szeged", but a lower-case fragment from the middle does not find
    // them. The description below is matched regardless of case: "o'n" finds "O'Neil".
    EXPECT_EQ(codes(f), (QList<int>{}));
    f.helyszin.clear();
    f.leiras = QStringLiteral("o'n");
    EXPECT_EQ(codes(f), (QList<int>{15}));
    f.leiras.clear();
    f.partner = 10;
    f.statusz = 3;
    EXPECT_EQ(codes(f), (QList<int>{13, 14}));
    // The count must come from the same conditions as the list, otherwise the paging would not fit
    // the rows.
    const auto count = crm::projectCountStatement(f);
    EXPECT_EQ(conn().exec(count.sql, count.params).asInteger(0, 0), 2);
    // The partner's value may appear only among the parameters. The check works while the
    // statement has fewer than ten of them, since a placeholder $10 would contain the same digits.
    EXPECT_FALSE(count.sql.contains(QLatin1String("10")));
}

TEST_F(ProjectList, PickModeWithAPresetPartnerListsItsProjectsInUse)
{
    ProjectFilters f;
    f.partner = 10;
    f.pick = true;
    // Project 15 is the partner's too but is not in use; without pick mode it would be listed.
    EXPECT_EQ(codes(f), (QList<int>{13, 14}));
}

TEST_F(ProjectList, SortsOnlyByStoredColumns)
{
    ProjectFilters f;
    EXPECT_EQ(codes(f, QStringLiteral("leiras"), true), (QList<int>{13, 12, 15, 14}));
    // Ascending order is Fal, O'Neil, Régi, Tető; skipping one and taking two leaves 15 and 12.
    EXPECT_EQ(codes(f, QStringLiteral("leiras"), false, 2, 1), (QList<int>{15, 12}));
    // The first two name figures or texts that the list derives for a row, and the third is no
    // column name at all. The builder throws before any statement is run.
    for (const char* refused : {"tervezett_bevetel", "partner_str", "kod; DROP TABLE projektek"}) {
        try {
            crm::projectListStatement(f, QString::fromLatin1(refused), false, 0, 0);
            ADD_FAILURE() << refused;
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), "Erre az oszlopra a lista nem rendezhető!");
        }
    }
}

TEST_F(ProjectList, APageReadsItsBalancesAtOnce)
{
    exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa) VALUES "
                        "(13, 1, 500, 135), (14, 5, 30, 0)"));
    const auto page = crm::loadProjectPage(conn(), ProjectFilters(), QString(), false, 3, 0, true);
    ASSERT_EQ(page.rows.rowCount(), 3);
    // Each row of the page has an entry, even project 12 without bookings, so a lookup by code
    // works for every listed row and reads zero there. Project 15 falls outside the limit of 3.
    ASSERT_EQ(page.balances.size(), 3u);
    EXPECT_EQ(page.balances.at(13).tervezett_bevetel.netto.toString(), "500");
    EXPECT_EQ(page.balances.at(14).konyveles_tipus5.toString(), "30");
    EXPECT_EQ(page.balances.at(12).tervezett_bevetel.netto.toString(), "0");
    // Row 1 is project 13, as the page is in code order; its partner and status codes come back as
    // names.
    EXPECT_EQ(page.rows.asString(1, page.rows.requireColumn("partner_str")), "Vevő Bt.");
    EXPECT_EQ(page.rows.asString(1, page.rows.requireColumn("statusz_str")), "Nyitott");
}
