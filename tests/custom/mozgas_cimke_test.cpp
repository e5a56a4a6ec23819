// Movement labels: the barcode kind by code, one label per line whatever
// its quantity, the copies for the label store (halves to even), the
// warehouse rules of the list, the category filter on the lines, and the
// label-store dialog per line for the one database that asks for it.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "custom/labels/mozgas_cimke.h"
#include "data/label_staging.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/owner_switches.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;
using platform::Decimal;
using platform::report::BarcodeType;

// Follows movement labels from the choice of barcode down to the rows handed to the label store.
// CimkeTest seeds warehouses, items and four documents; a test then takes a filter from szuro(),
// calls run() to load the document list, and only after that CimkeNyomtatas() or CimkeRogzites(),
// which work on what run() loaded. Printing covers the lines of every listed document, while
// storing covers only the lines of the document the list cursor stands on.
TEST(CimkeVonalkod, KindByCode)
{
    // Thirteen digits give EAN-13, digits of another length (5 or 14 here) give Code 39, and a
    // code with a letter or a dash, like the empty one, gives Code 128.
    const struct {
        const char* kod;
        BarcodeType tipus;
    } cases[] = {
        {"5901234123457", BarcodeType::Ean13}, {"12345", BarcodeType::Code39}, {"AB-1", BarcodeType::Code128},
        {"590123412345A", BarcodeType::Code128}, // 13 characters with a letter: no EAN-13
        {"12345678901234", BarcodeType::Code39}, {"", BarcodeType::Code128},
    };
    for (const auto& c : cases) EXPECT_EQ(cimkeVonalkodTipus(QString::fromLatin1(c.kod)), c.tipus) << c.kod;
    EXPECT_EQ(cimkePeldany(Decimal(10)), 10);
    // Both halves are needed: 2.5 to 2 rules out rounding halves up, which would give 3, and 3.5
    // to 4 rules out cutting the fraction off.
    EXPECT_EQ(cimkePeldany(*Decimal::parse(QStringLiteral("2.5"))), 2);
    EXPECT_EQ(cimkePeldany(*Decimal::parse(QStringLiteral("3.5"))), 4);
    EXPECT_TRUE(owners::databaseSwitches(QStringLiteral("Gorvelin_Data")).labelStoreDialogPerLine);
    // The database name is matched with its case, so the lower-case spelling does not turn the
    // dialog on.
    EXPECT_FALSE(owners::databaseSwitches(QStringLiteral("gorvelin_data")).labelStoreDialogPerLine);
}

class CimkeTest : public testsupport::FirmTest {
protected:
    CimkeTest() : FirmTest("custom_cimke") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that code taking its temp folder from the environment
        // already finds the test's own directory.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1)");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) VALUES (911, 1, 'Alma', 0, 0)");
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, sor4, vonalkod, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES (200, 'Csavar', 'M6', '6 mm', '5901234123457', 1, 1, 1, 1), "
             "(201, 'Anya', 'M8', '8 mm', '12345', 1, 1, 1, 1), (202, 'Alátét', 'A', '', 'AB-1', 1, 1, 1, 1)");
        // Gives the items the placeholder row (ures = 1) at all six levels. The subselect is
        // scalar: two placeholders on one level would make the UPDATE fail, and none would leave
        // NULL.
        for (int szint = 1; szint <= 6; ++szint)
            exec(QStringLiteral("UPDATE tetel SET fajta%1 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = %1 AND ures = 1)").arg(szint));
        // Has to follow the loop, which would overwrite it. Item 201 becomes the only one in
        // category 911, so the category filter has exactly one item to find.
        exec("UPDATE tetel SET fajta1 = 911 WHERE kod = 201");
        // A transfer 1 -> 2 with three lines, one of them 10 pieces; an issue
        // from 1; a receipt into 2; a document without a movement number.
        doc(1, "2024-03-01", 1, 2, "RM-1");
        line(1, 200, "10");
        line(1, 201, "2.5");
        line(1, 202, "1");
        doc(2, "2024-03-02", 1, 0, "RM-2");
        line(2, 200, "1");
        doc(3, "2024-03-03", 0, 2, "RM-3");
        line(3, 201, "1");
        doc(4, "2024-03-04", 2, 0, "");
        line(4, 201, "1");
    }
    // Writes a document header; the one date fills all four date columns, and 0 as a warehouse
    // stands for no source or no target.
    void doc(int kod, const char* datum, int forras, int cel, const char* rmb)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, "
                            "datum, partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, "
                            "raktar_mozgas_bizonylat, c_userid) VALUES ($1, 6, 'B' || $1, $2::date, $2::date, $2::date, "
                            "$2::date, 0, 3, 'HUF', $3, $4, $5, 'teszt')"),
             {kod, QString::fromLatin1(datum), forras, cel, QString::fromLatin1(rmb)});
    }
    // Takes the warehouses from the header, so doc() must come first: without a header the SELECT
    // gives no row and nothing is inserted, with no error.
    void line(int fej, int tetel, const char* menny)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                            "afakulcs) SELECT $1, $2, 1, $3::numeric, forras_raktar_kod, cel_raktar_kod, 1 "
                            "FROM raktar_mozgas_fej WHERE kod = $1"),
             {fej, tetel, QString::fromLatin1(menny)});
    }
    CimkeSzuro szuro()
    {
        CimkeSzuro sz;
        sz.datum1 = QDate(2024, 3, 1);
        sz.datum2 = QDate(2024, 3, 31);
        sz.fajtaNev.fill(QStringLiteral("< üres >"));
        return sz;
    }
    // Collects the movement numbers in cursor order, so a comparison checks the sorting as well as
    // the selection. The query is left at its end.
    static QStringList bizonylatok(TZReadOnlyQuery& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString();
        return out;
    }
};

TEST_F(CimkeTest, WarehouseRulesOfTheList)
{
    MozgasCimke c(dm(), conn());
    // Document 4 has no target either, yet it is expected nowhere because its movement number is
    // empty. In the last case RM-2 is listed although its source is warehouse 1: the exclusive
    // mode takes documents without a target whatever their source.
    const struct {
        const char* name;
        int forras;
        bool kizarolagos;
        QStringList expected;
    } cases[] = {
        {"no warehouse: documents without a target", 0, false, {"RM-2"}},
        {"source warehouse 1", 1, false, {"RM-1", "RM-2"}},
        {"exclusive warehouse 1: its transfers and the issues", 1, true, {"RM-1", "RM-2"}},
        {"exclusive warehouse 2", 2, true, {"RM-2"}},
    };
    for (const auto& k : cases) {
        CimkeSzuro sz = szuro();
        sz.forrasRaktarKod = k.forras;
        sz.kizarolagosRaktar = k.kizarolagos;
        c.run(sz);
        EXPECT_EQ(bizonylatok(c.raktar_mozgas_fej_ZReadOnlyQuery()), k.expected) << k.name;
    }
    // Sorted descending by the movement number.
    CimkeSzuro sz = szuro();
    sz.forrasRaktarKod = 1;
    // The cases above left this flag at its default and got RM-1 first, so the reversed list comes
    // from the flag alone.
    sz.novekvo = false;
    c.run(sz);
    EXPECT_EQ(bizonylatok(c.raktar_mozgas_fej_ZReadOnlyQuery()), (QStringList{"RM-2", "RM-1"}));
    // A sort field outside the list's columns falls back to the movement number.
    EXPECT_TRUE(cimkeRendezesOszlop(QStringLiteral("kod; DROP TABLE tetel")).isEmpty());
}

TEST_F(CimkeTest, OneLabelPerLineAndTheCategoryFilter)
{
    MozgasCimke c(dm(), conn());
    CimkeSzuro sz = szuro();
    sz.forrasRaktarKod = 1;
    c.run(sz);
    c.CimkeNyomtatas();
    platform::db::MemTable& t = c.cimkek();
    // The quantities add up to 14.5, so a label per piece would give far more rows than 4.
    ASSERT_EQ(t.recordCount(), 4); // three lines of RM-1, one of RM-2
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("honnan")).asString(), QStringLiteral("Központi"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("hova")).asString(), QStringLiteral("Bolt"));
    // nev3 joins the item's name and its sor2 with "; ", while meret is its sor4.
    EXPECT_EQ(t.fieldByName(QStringLiteral("nev3")).asString(), QStringLiteral("Csavar; M6"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("meret")).asString(), QStringLiteral("6 mm"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("bizonylat")).asString(), QStringLiteral("RM-1"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("datum")).asString(), QStringLiteral("2024.03.01."));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("nyomtathato")).asBool());

    // The box, the code and a name other than the placeholder are set together to choose a level.
    sz.fajtaSzuro = true;
    sz.fajta[0] = 911;
    sz.fajtaNev[0] = QStringLiteral("Alma");
    c.run(sz);
    c.CimkeNyomtatas();
    // Item 201 also stands on RM-3 and on the document without a number, but source warehouse 1
    // lists neither, which leaves its line on RM-1. A count of 5 would mean that the second
    // printing added to the first one's 4 rows.
    ASSERT_EQ(c.cimkek().recordCount(), 1);
    EXPECT_EQ(c.cimkek().fieldByName(QStringLiteral("nev1")).asString(), QStringLiteral("Anya"));
}

TEST_F(CimkeTest, LabelStoreCopiesDirectlyOrThroughTheDialog)
{
    MozgasCimke c(dm(), conn());
    CimkeSzuro sz = szuro();
    sz.forrasRaktarKod = 1;
    c.run(sz);
    // Storing takes the current document's lines, so the expected copies hold only if run() leaves
    // the cursor on RM-1.
    ASSERT_EQ(c.raktar_mozgas_fej_ZReadOnlyQuery().fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString(),
              QStringLiteral("RM-1"));
    QList<QPair<int, int>> dialogus;
    c.cimkeDialogus = [&dialogus](int tetel, int peldany) { dialogus << qMakePair(tetel, peldany); };
    // Emptied before each storing, so that the rows found afterwards come from that call alone.
    labelsOf(dm()).Reset_TableTemp_alap();
    c.CimkeRogzites();
    EXPECT_TRUE(dialogus.isEmpty());
    platform::db::MemTable& alap = labelsOf(dm()).TableTemp_alap();
    QList<int> peldanyok;
    for (alap.first(); !alap.eof(); alap.next()) peldanyok << int(alap.fieldByName(QStringLiteral("peldany")).asInteger());
    // Sorted because the order of rows in the store is not part of the check; the 2 comes from the
    // quantity 2.5.
    std::sort(peldanyok.begin(), peldanyok.end());
    EXPECT_EQ(peldanyok, (QList<int>{1, 2, 10}));

    // Set without another run(), so the name has to be looked at when storing starts. From here
    // each line goes to cimkeDialogus in line order, and the store itself stays empty.
    c.adatbazisNev = QStringLiteral("Gorvelin_Data");
    labelsOf(dm()).Reset_TableTemp_alap();
    c.CimkeRogzites();
    EXPECT_EQ(dialogus, (QList<QPair<int, int>>{{200, 10}, {201, 2}, {202, 1}}));
    EXPECT_EQ(labelsOf(dm()).TableTemp_alap().recordCount(), 0);
}

} // namespace
