// The category pivot: a level-1 column holds its whole category whatever the
// lower levels, halves round to even per buyer and category, only invoices
// count and in their own currency, the total row comes last, and nothing is
// written to the database.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "custom/statistics/kategoria_pivot.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

// Checks a pivot of invoice revenue, with buyers as rows and categories as columns, built straight
// from the document tables. SetUp creates a three-level category chain and three items placed at
// different depths in it. Each test adds the documents it needs, builds one or more KategoriaPivot
// objects and compares them as text through tabla. The amounts are chosen so that a wrong
// rounding, currency, document type or period changes a cell.
class PivotTest : public testsupport::FirmTest {
protected:
    PivotTest() : FirmTest("custom_pivot") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that temporary paths worked out from there on fall under
        // the test's own folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) VALUES "
             "(911, 1, 'Alma', 0, 0), (912, 1, 'Barack', 0, 0), (921, 2, 'Alma nyári', 0, 911), "
             "(931, 3, 'Alma nyári piros', 0, 921)");
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (400, 'Béla'), (401, 'Anna'), (402, $1)"),
             {QString(70, QLatin1Char('H'))});
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Piros alma', 1, 1, 1, 1), (201, 'Alma', 1, 1, 1, 1), (202, 'Barack', 1, 1, 1, 1)");
        // Puts the items into the empty category of all six levels first, and the updates below
        // then override single levels. Run after them, it would wipe their categories. Both "%1"
        // marks take the level number.
        for (int szint = 1; szint <= 6; ++szint)
            exec(QStringLiteral("UPDATE tetel SET fajta%1 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = %1 AND ures = 1) "
                                "WHERE kod IN (200, 201, 202)").arg(szint));
        // Item 200 is filed at all three levels, so its revenue appears in the Alma column and
        // again in each lower one. The columns of a row therefore overlap and do not add up to the
        // buyer's total.
        exec("UPDATE tetel SET fajta1 = 911, fajta2 = 921, fajta3 = 931 WHERE kod = 200");
        exec("UPDATE tetel SET fajta1 = 911 WHERE kod = 201"); // level 2 is the empty one
        exec("UPDATE tetel SET fajta1 = 912 WHERE kod = 202");
    }

    // All four dates get the same day, so these tests do not tell which of them the period is
    // compared with. Kind 5 is an invoice and 4 a delivery note.
    void doc(int kod, int fajta, int partner, const char* kelte, const char* deviza = "HUF")
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, c_userid) "
                            "VALUES ($1, $2, 'B' || $1, $3::date, $3::date, $3::date, $3::date, $4, 6, $5, 'teszt')"),
             {kod, fajta, QString::fromLatin1(kelte), partner, QString::fromLatin1(deviza)});
    }
    // Takes the net amount in the document's currency and in forints separately, so the two can
    // differ and show which one is read.
    void line(int fej, int tetel, const char* netto, const char* nettoHuf)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                            "cel_raktar_kod, afakulcs, netto_arbevetel, netto_arbevetel_huf) "
                            "VALUES ($1, $2, 1, 1, 0, 0, 1, $3::numeric, $4::numeric)"),
             {fej, tetel, QString::fromLatin1(netto), QString::fromLatin1(nettoHuf)});
    }
    // Kept out of SetUp, because one test needs a database without any invoice.
    void sales()
    {
        doc(1, 5, 400, "2024-03-01");
        line(1, 200, "1.5", "1.5");
        doc(2, 5, 401, "2024-03-02", "EUR");
        // Gives 2 in the table; reading the forint amount would give 1000.
        line(2, 201, "2.5", "1000"); // the document's currency counts
        doc(3, 4, 401, "2024-03-02"); // a delivery note
        line(3, 202, "99", "99");
        doc(4, 5, 400, "2024-04-01"); // after the period
        line(4, 202, "50", "50");
    }
    // The first line holds the headings, where "Partner" precedes the category columns that
    // oszlopok() lists. The total row is marked "*" by its flag and not by its name, so a buyer's
    // name can't be mistaken for it.
    static QStringList tabla(const KategoriaPivot& p)
    {
        QStringList out{p.cimek().join(u'|')};
        for (int r = 0; r < int(p.sorok().size()); ++r) {
            QStringList cells{p.sorok()[size_t(r)].osszesen() ? QStringLiteral("*") : p.sorok()[size_t(r)].partnerNev};
            for (int c = 0; c < int(p.oszlopok().size()); ++c) cells << p.cellaSzoveg(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(PivotTest, LevelsRoundingAndTotals)
{
    sales();
    KategoriaPivot p(conn());
    const struct {
        const char* name;
        PivotSzint szint;
        QStringList expected;
    } cases[] = {
        {"two levels", PivotSzint::Ket,
         {"Partner|Alma|Alma nyári|Barack", "Anna|2||", "Béla|2|2|", "*|4|2|"}},
        {"first level", PivotSzint::Elso, {"Partner|Alma|Barack", "Anna|2|", "Béla|2|", "*|4|"}},
        {"three levels", PivotSzint::Harom,
         {"Partner|Alma|Alma nyári|Alma nyári piros|Barack", "Anna|2|||", "Béla|2|2|2|", "*|4|2|2|"}},
    };
    // One object is rebuilt for each case, so a build also has to drop the columns and rows of the
    // one before.
    for (const auto& c : cases) {
        p.build(QDate(2024, 3, 1), QDate(2024, 3, 31), c.szint);
        EXPECT_EQ(tabla(p), c.expected) << c.name;
    }
    // The whole year takes the April invoice too.
    p.build(QDate(2024, 1, 1), QDate(2024, 12, 31), PivotSzint::Elso);
    EXPECT_EQ(tabla(p), (QStringList{"Partner|Alma|Barack", "Anna|2|", "Béla|2|50", "*|4|50"}));
}

TEST_F(PivotTest, NoInvoicesGiveTheTotalRowAlone)
{
    KategoriaPivot p(conn());
    p.build(QDate(2024, 3, 1), QDate(2024, 3, 31), PivotSzint::Ket);
    // The columns come from the categories and so are there without sales. The total cells are
    // blank, not zero.
    EXPECT_EQ(tabla(p), (QStringList{"Partner|Alma|Alma nyári|Barack", "*|||"}));
}

TEST_F(PivotTest, TwoBuildsApartLongNamesAndNoTable)
{
    sales();
    doc(5, 5, 402, "2024-03-05");
    line(5, 202, "10", "10");
    KategoriaPivot a(conn()), b(conn());
    // Both are built before either is compared: if they shared a work table, the second build
    // would overwrite the first one's rows.
    a.build(QDate(2024, 3, 1), QDate(2024, 3, 31), PivotSzint::Elso);
    b.build(QDate(2024, 3, 5), QDate(2024, 3, 5), PivotSzint::Harom);
    EXPECT_EQ(tabla(a), (QStringList{"Partner|Alma|Barack", "Anna|2|", "Béla|2|", QString(70, QLatin1Char('H')) + "||10",
                                     "*|4|10"}));
    EXPECT_EQ(tabla(b), (QStringList{"Partner|Alma|Alma nyári|Alma nyári piros|Barack", QString(70, QLatin1Char('H')) + "||||10", "*||||10"}));
    // to_regclass gives null for a table that doesn't exist, and coalesce turns that into the
    // empty text expected here.
    EXPECT_EQ(scalar("SELECT coalesce(to_regclass('_73_egyedi_statisztika')::text, '')"), QString());
}

} // namespace
