// Goods on consignment: the open part of each consignment line into a
// ticked consignee warehouse, the ±0.99 limit per document and ±0.5 per
// consignee, cancelled pairs left out, the remark pattern, the ticking by
// consignee or agent, and the open units read once under the lines.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/trade/bizomany_lista.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// Warehouses 11, 12 and 13 belong to one consignee each. Alfa and Béta share agent 1, Gamma has
// agent 0, and agent 2 has no partner. Warehouse 14 is Alfa's too but not in use, and warehouse 1
// is of another type, so neither may be offered for ticking.
class BizomanyTest : public testsupport::FirmTest {
protected:
    BizomanyTest() : FirmTest("lists_trade_bizomany") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // The documents in these tests take goods out of warehouse 1 without a receipt booked
        // before them.
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács'), (2, 'Nagy')");
        exec("INSERT INTO partner (kod, nev, uzletkoto_kod) VALUES (100, 'Alfa Kft', 1), (101, 'Béta Bt', 1), (102, 'Gamma', 0)");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod) VALUES "
             "(1, 'Központi', 1, 1, 0), (11, 'Alfa bizomány', 3, 1, 100), (12, 'Béta bizomány', 3, 1, 101), "
             "(13, 'Gamma bizomány', 3, 1, 102), (14, 'Régi bizomány', 3, 0, 100)");
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Csavar', 'M6', 1, 1, 1, 1), (201, 'Anya', 'M8', 1, 1, 1, 1)");
    }

    // Writes a document header. The code also gives the number and the dates: fej(1, ...) becomes
    // BA1 of 2024-05-02, so later codes have later dates. Kind 2, the default, is the one these
    // lists take. The last two arguments hold the code of the other document of a cancelled pair,
    // and zero means not cancelled.
    void fej(int kod, int partner, int fajta = 2, const QString& megj = QString(), int sztornozott = 0, int sztornozo = 0)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                            "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, megjegyzes, c_userid, "
                            "sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) "
                            "VALUES ($1, $2, 'BA' || $1, '2024-05-01'::date + $1, '2024-05-01'::date + $1, '2024-05-01'::date + $1, "
                            "$3, 1, 'HUF', 1, $4, 'teszt', $5, $6)"),
             {kod, fajta, partner, megj, sztornozott, sztornozo});
    }
    // Adds a line to the document whose code is given first and returns the new line's own code,
    // which the unit rows need as rm_kod. Amounts are passed as text and cast to numeric, so
    // limits such as 0.99 and 1.00 are tested exactly.
    int sor(int fej, int tetel, const char* menny, const char* szamlazva, const char* netto, const char* brutto, int cel)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                                     "forras_raktar_kod, cel_raktar_kod, afakulcs, netto_egysegar_huf, brutto_egysegar_huf) "
                                     "VALUES ($1, $2, 1, $3::numeric, $4::numeric, 1, $7, 1, $5::numeric, $6::numeric) RETURNING kod"),
                      {fej, tetel, QString::fromLatin1(menny), QString::fromLatin1(szamlazva), QString::fromLatin1(netto),
                       QString::fromLatin1(brutto), cel})
            .toInt();
    }

    // fajta picks the list: 0 by document, 1 by line, 2 by consignee. Warehouse 1 is deliberately
    // not among the ticked ones.
    BizomanySzuro szuro(int fajta = 0)
    {
        BizomanySzuro sz;
        sz.raktarak = {11, 12, 13};
        sz.raktarNevek = {QStringLiteral("Alfa bizomány"), QStringLiteral("Béta bizomány"), QStringLiteral("Gamma bizomány")};
        sz.fajta = fajta;
        return sz;
    }
    // Keeps the query's order, so comparing the result checks the sorting as well. It leaves the
    // cursor at the end; callers must locate a row before they read fields from it.
    static QStringList oszlop(TZReadOnlyQuery& q, const char* mezo)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QLatin1String(mezo)).asString();
        return out;
    }
};

TEST_F(BizomanyTest, OpenRemaindersByDocumentLineAndConsignee)
{
    fej(1, 100);
    sor(1, 200, "10", "3", "100", "127", 11);   // 7 open: 700 net, 889 gross
    sor(1, 201, "5", "5", "100", "127", 11);    // fully invoiced: nowhere
    fej(2, 101);
    // Open quantity is 2 - 3 = -1, gross -12.70. The limit looks at the size and not the sign, so
    // BA2 is listed with a negative sum.
    sor(2, 201, "2", "3", "10", "12.70", 12);    // invoiced beyond: -1 open
    fej(3, 101);
    sor(3, 200, "1", "0", "0.78", "0.99", 12);   // gross 0.99: not a document of list 1
    fej(4, 102);
    sor(4, 200, "1", "0", "0.79", "1.00", 13);   // gross 1.00: listed
    // Each header names the other one's code, 5 in one and 6 in the other. Either line alone would
    // be 508 gross, far over the limit, so only the cancellation keeps the two out.
    fej(5, 100, 2, {}, 6, 0);                    // a cancelled consignment and its storno
    sor(5, 200, "4", "0", "100", "127", 11);
    fej(6, 100, 2, {}, 0, 5);
    sor(6, 200, "-4", "0", "100", "127", 11);
    fej(7, 100, 4);                              // a delivery note: another list's
    sor(7, 200, "1", "0", "100", "127", 11);
    fej(8, 100);                                 // into an unticked warehouse
    sor(8, 200, "1", "0", "100", "127", 1);

    BizomanyLista l(&conn());
    ASSERT_TRUE(l.run(szuro(0)));
    EXPECT_EQ(oszlop(l.SzallitokZReadOnlyQuery(), "bizonylatszam"), (QStringList{"BA1", "BA2", "BA4"}));
    ASSERT_TRUE(l.SzallitokZReadOnlyQuery().locate(QStringLiteral("bizonylatszam"), QStringLiteral("BA1")));
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("netto_osszeg_huf")).asDecimal(), Decimal(700));
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("brutto_osszeg_huf")).asDecimal(), Decimal(889));
    // BA1 has two lines, but the one invoiced in full is not counted.
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("tetelszam")).asInteger(), 1);
    ASSERT_TRUE(l.SzallitokZReadOnlyQuery().locate(QStringLiteral("bizonylatszam"), QStringLiteral("BA2")));
    EXPECT_EQ(l.SzallitokZReadOnlyQuery().fieldByName(QStringLiteral("brutto_osszeg_huf")).asDecimal(), *Decimal::parse(QStringLiteral("-12.7")));
    EXPECT_EQ(BizomanyLista::reportNumber(0), 100);

    // Every open line, the small one too; the over-invoiced one negative.
    ASSERT_TRUE(l.run(szuro(1)));
    TZReadOnlyQuery& t = l.TetelekZReadOnlyQuery();
    // The four are 7 of BA1, -1 of BA2 and 1 each of BA3 and BA4. The limit of the document list
    // does not apply here, which is why BA3 appears.
    EXPECT_EQ(t.recordCount(), 4);
    ASSERT_TRUE(t.locate(QStringLiteral("mennyiseg"), QStringLiteral("-1")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_osszeg_huf")).asDecimal(), Decimal(-10));
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_egysegar")).asDecimal(), Decimal(10));
    EXPECT_EQ(BizomanyLista::reportNumber(1), 101);

    // Per consignee: Béta -12.70 + 0.99 = -11.71 in; Gamma 1.00 in; Alfa in.
    ASSERT_TRUE(l.run(szuro(2)));
    // Alfa's open sum is the 889 of BA1 alone. The negative sum of Béta passes because its size
    // counts.
    EXPECT_EQ(oszlop(l.PartnerekZReadOnlyQuery(), "nev"), (QStringList{"Alfa Kft", "Béta Bt", "Gamma"}));
    EXPECT_EQ(BizomanyLista::reportNumber(2), 102);

    BizomanySzuro nincs = szuro(0);
    // With no warehouse ticked run() refuses and returns false; an empty choice does not mean
    // every warehouse.
    nincs.raktarak.clear();
    EXPECT_FALSE(l.run(nincs));
}

TEST_F(BizomanyTest, ConsigneeSumsFromHalfAForint)
{
    // Three consignees around the limit: 0.49 stays out, 0.50 is in, and -0.50 is in as well, so
    // the limit is inclusive and works the same way on both sides of zero.
    fej(1, 100);
    sor(1, 200, "1", "0", "0.39", "0.49", 11);
    fej(2, 101);
    sor(2, 200, "1", "0", "0.39", "0.50", 12);
    fej(3, 102);
    sor(3, 200, "-1", "0", "0.39", "0.50", 13);
    BizomanyLista l(&conn());
    ASSERT_TRUE(l.run(szuro(2)));
    EXPECT_EQ(oszlop(l.PartnerekZReadOnlyQuery(), "nev"), (QStringList{"Béta Bt", "Gamma"}));
}

TEST_F(BizomanyTest, RemarkIsTheUsersBoundPattern)
{
    fej(1, 100, 2, QStringLiteral("O'Brien rendelése"));
    sor(1, 200, "1", "0", "100", "127", 11);
    fej(2, 100, 2, QStringLiteral("50% kedvezmény"));
    sor(2, 200, "1", "0", "100", "127", 11);
    fej(3, 100, 2, QStringLiteral("C:\\raktar"));
    sor(3, 200, "1", "0", "100", "127", 11);
    // Counted before the patterns run, so the last check can show that the one with a DROP in it
    // was handled as text.
    const int partnerek = count("SELECT count(*) FROM partner");
    BizomanyLista l(&conn());
    // The pattern has to cover the whole remark and ignores case: "o'b%" finds O'Brien's order,
    // while "O'Brien" without a wildcard finds nothing. In "%0_ k%" the underscore stands for the
    // percent sign of "50% kedvezmény". A backslash typed by the user is an ordinary character,
    // although LIKE would by default take it as an escape.
    const struct {
        const char* minta;
        QStringList expected;
    } cases[] = {
        {"o'b%", {"BA1"}},
        {"O'Brien", {}},
        {"%0_ k%", {"BA2"}},
        {"c:\\r%", {"BA3"}},
        {"%'; drop table partner; --", {}},
    };
    for (const auto& c : cases) {
        BizomanySzuro sz = szuro(0);
        sz.megjegyzes = QString::fromUtf8(c.minta);
        ASSERT_TRUE(l.run(sz));
        EXPECT_EQ(oszlop(l.SzallitokZReadOnlyQuery(), "bizonylatszam"), c.expected) << c.minta;
    }
    EXPECT_EQ(count("SELECT count(*) FROM partner"), partnerek);
}

TEST_F(BizomanyTest, WarehousesTickedByConsigneesOrAgent)
{
    const QList<BizomanyosRaktar> r = bizomanyosRaktarak(conn());
    QStringList nevek;
    for (const BizomanyosRaktar& x : r) nevek << x.nev;
    // Only consignment warehouses in use.
    EXPECT_EQ(nevek, (QStringList{"Alfa bizomány", "Béta bizomány", "Gamma bizomány"}));
    // The flags run parallel to the warehouse list, index by index. A consignee given twice still
    // ticks its warehouse once; the repeat does not switch it off again.
    EXPECT_EQ(partnerRaktarai(r, {101, 101}), (QList<bool>{false, true, false}));
    EXPECT_EQ(partnerRaktarai(r, {}), (QList<bool>{false, false, false}));
    EXPECT_EQ(uzletkotoRaktarai(r, 1), (QList<bool>{true, true, false}));
    // Agent 0 is a real choice and finds consignees without an agent, here Gamma. Agent 2 exists
    // but has no partner, and -1 matches nobody, so both leave all flags off.
    EXPECT_EQ(uzletkotoRaktarai(r, 0), (QList<bool>{false, false, true}));
    EXPECT_EQ(uzletkotoRaktarai(r, 2), (QList<bool>{false, false, false}));
    EXPECT_EQ(uzletkotoRaktarai(r, -1), (QList<bool>{false, false, false}));
}

TEST_F(BizomanyTest, OpenUnitsUnderTheLinesReadOnce)
{
    fej(1, 100);
    const int rm = sor(1, 200, "4", "1", "100", "127", 11);
    sor(1, 201, "2", "0", "100", "127", 11); // no units: no sub-rows
    exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (1, 'A-1'), (2, 'A-2'), (3, 'A-3')");
    // A unit's open part is its quantity less the invoiced one: A-1 has 2 - 1 = 1, A-2 has 1 - 1 =
    // 0 and A-3 has 1 - 0 = 1. Only A-1 and A-3 are left, hence two rows.
    exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, mennyiseg_szamlazva) VALUES "
                        "($1, 1, 2, 1), ($1, 2, 1, 1), ($1, 3, 1, 0)"),
         {rm});
    BizomanyLista l(&conn());
    BizomanySzuro sz = szuro(1);
    sz.egyedi = true;
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(l.egyedek().rowCount(), 2);
    TZReadOnlyQuery& t = l.TetelekZReadOnlyQuery();
    platform::report::Report& r = l.report(1);
    platform::report::DatasetSource src(t);
    // The report holds a plain pointer to a local object. It is set back to null right after the
    // layout, so the report, which lives on in the list, does not keep the address of a source
    // that is gone.
    r.dataSource = &src;
    const platform::report::Document doc = r.layout();
    r.dataSource = nullptr;
    QStringList egyedek;
    // Finds the printed units by the name of their control, so renaming that control in the report
    // would leave this list empty.
    for (const auto& p : doc.pages)
        for (const auto& it : p.items)
            if (it.control == QLatin1String("QRDBText_egyedi_azonosito")) egyedek << it.text;
    EXPECT_EQ(egyedek, (QStringList{"A-1", "A-3"}));
    // Without the option nothing is read.
    sz.egyedi = false;
    ASSERT_TRUE(l.run(sz));
    // The same list object held two units from the run before, so zero also shows that a new run
    // drops the old ones.
    EXPECT_EQ(l.egyedek().rowCount(), 0);
}

} // namespace
