/*
 * Checks the markup of selling prices over average costs, from the bare arithmetic through the
 * filtered report to the window that prints it. The fixture fills a database with items whose
 * markups are easy to work out by hand, and each database test starts from those rows. Report
 * tests run a request, lay the report out and compare the text of its printed items; window tests
 * queue the expected dialogs before the step that raises them.
 */
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/window/egysegar_ellenorzo_lista_form.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

using namespace analyses;
using platform::Decimal;

namespace {

// Items with a retail price (price kind 1) and average costs in two warehouses.
class PriceCheckTest : public testsupport::FirmTest {
protected:
    PriceCheckTest() : FirmTest("analyses_price_check") {}

    void SetUp() override
    {
        // Set before the base set-up, so that temporary files made from then on land in the test's
        // own folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1)");
        // Two stock rows give this item two markups: 200/1000 is 20 % and 400/800 is 50 %.
        item(300, "Drága", 1, "1200", {{1, "1000"}, {2, "800"}});
        item(301, "Olcsó", 1, "900", {{1, "1000"}});
        item(302, "Ingyen beszerzett", 1, "500", {{1, "0"}});
        // A zero cost would mean dividing by zero; the expected markup is 0.
        item(303, "Pont harminc", 1, "1300", {{1, "1000"}});
        item(304, "Nulla haszon", 1, "1000", {{1, "1000"}});
        item(305, "Szolgáltatás", 0, "100", {{1, "50"}});
        // Type 0, unlike the others, so the item type filter has something to leave out.
        item(306, "Raktáron kívül", 1, "100", {});
        // Has a price but no stock row, and item 307 below has a stock row but no price; neither
        // may appear in the report.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES (307, 'Ár nélkül', 1, 1, 1, 1)");
        clear(307);
        exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt, atl_atlagar) VALUES (307, 1, 0, 0, 0, 10)");
    }

    void item(int kod, const char* nev, int tipus, const char* ar, const QList<QPair<int, const char*>>& costs)
    {
        // Prices and costs travel as text and are cast to numeric in the statement, so no binary
        // rounding gets into the expected markups. Net and gross take the same price, so the
        // results do not depend on which of them is read.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES ($1, $2, $3, 1, 1, 1)",
             {kod, QString::fromUtf8(nev), tipus});
        // Has to stand between the item's insert and those of its price and stock rows: later it
        // would delete the rows just named.
        clear(kod);
        exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) "
             "VALUES ($1, 1, $2::numeric, $2::numeric, 1)",
             {kod, QString::fromLatin1(ar)});
        for (const auto& c : costs)
            exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt, atl_atlagar) "
                 "VALUES ($1, $2, 0, 0, 0, $3::numeric)",
                 {kod, c.first, QString::fromLatin1(c.second)});
    }

    // Only the prices and stock rows a test names.
    void clear(int kod)
    {
        exec("DELETE FROM tetel_egysegar WHERE tetel_kod = $1", {kod});
        exec("DELETE FROM tetel_raktar WHERE tetel_kod = $1", {kod});
    }

    EgysegarKeres keres()
    {
        // A request that passes both checks, with price kind 1 and both warehouses ticked. Tests
        // change single fields of it, so a different result comes from that field.
        EgysegarKeres k;
        k.egysegarKod = 1;
        k.egysegarNev = QStringLiteral("Kiskereskedelmi ár");
        k.raktarak = {{1, QStringLiteral("Központi"), true, 0}, {2, QStringLiteral("Bolt"), true, 0}};
        k.fajtaNev.fill(uresFajtaNev());
        return k;
    }

    // The printed rows: "name markup" with the markup as the report shows it,
    // and whether it printed red; then the average.
    QStringList printed(EgysegarEllenorzo& l)
    {
        platform::report::Report& r = l.report();
        platform::report::DatasetSource source(l.query());
        // The report holds a bare pointer to this local source, so it is taken back before the
        // function returns.
        r.dataSource = &source;
        l.query().first();
        const platform::report::Document doc = r.layout();
        r.dataSource = nullptr;
        QStringList out;
        QString name;
        for (const platform::report::Page& p : doc.pages)
            for (const platform::report::PageItem& it : p.items) {
                // The name is kept until the markup of the same row turns up, which relies on the
                // name coming first among the page items.
                if (it.control == QStringLiteral("QRDBText1")) name = it.text;
                if (it.control == QStringLiteral("QRDBText4"))
                    out << name + u' ' + it.text + (it.color == QColor(Qt::red) ? QStringLiteral(" red") : QString());
                if (it.control == QStringLiteral("QRExpr_Sum4")) out << QStringLiteral("átlag ") + it.text;
            }
        return out;
    }
};

} // namespace

TEST(Haszonkulcs, PriceAgainstCost)
{
    // The markup is measured against the cost, not the price: (1200 - 1000) / 1000 is 20 %.
    EXPECT_EQ(haszonkulcs(1200, 1000).toString(2), QStringLiteral("20.00"));
    EXPECT_EQ(haszonkulcs(900, 1000).toString(2), QStringLiteral("-10.00"));
    EXPECT_EQ(haszonkulcs(500, 0).toString(2), QStringLiteral("0.00"));
    // Both limits are exclusive: 0 and 30 fall outside 0 to 30, while 29.99 is inside.
    EXPECT_FALSE(hataronBelul(0, 0, 30));
    EXPECT_FALSE(hataronBelul(30, 0, 30));
    EXPECT_TRUE(hataronBelul(Decimal::fromPg("29.99"), 0, 30));
}

TEST_F(PriceCheckTest, EveryWarehouseRowListedWithItsCostAndTheLimitsAreStrict)
{
    EgysegarEllenorzo l(&conn());
    // An empty message means the run was accepted. Seven rows come out, and their average is (20 +
    // 50 + 0 + 0 - 10 + 30 + 100) / 7 = 27.14. Only the negative markup is red; zero is not.
    ASSERT_TRUE(l.run(keres()).isEmpty());
    // The mask "###.## %" leaves out zero decimals, and a zero altogether.
    EXPECT_EQ(printed(l), (QStringList{"Drága 20 %", "Drága 50 %", "Ingyen beszerzett  %", "Nulla haszon  %",
                                       "Olcsó -10 % red", "Pont harminc 30 %", "Szolgáltatás 100 %", "átlag 27,14 %"}));
    EgysegarEllenorzo limited(&conn());
    EgysegarKeres k = keres();
    // Of the goods' markups 20, 50, 0, 0, -10 and 30, only 20 lies strictly between the limits, so
    // the average is 20 as well.
    k.also = 0;
    k.felso = 30;
    k.teteltipus = 2; // "Áru": type 1
    ASSERT_TRUE(limited.run(k).isEmpty());
    EXPECT_EQ(printed(limited), (QStringList{"Drága 20 %", "átlag 20 %"}));
    EXPECT_EQ(limited.report().control(QStringLiteral("QRLabel_szuro"))->caption,
              QStringLiteral("Szűrő:Egységár: Kiskereskedelmi ár  *  Raktár: Központi, Bolt  *  Megjelenítési határ: 0% - 30%  "
                             "*  Tétel típus: Áru  *  Akciós tétel: Minden tétel  *  Engedély köteles: Minden tétel"));
}

TEST_F(PriceCheckTest, RefusalsBeforeAnythingIsRead)
{
    EgysegarEllenorzo l(&conn());
    EgysegarKeres k = keres();
    k.egysegarKod = 0;
    EXPECT_EQ(l.run(k), egysegarKellUzenet());
    // Starts again from a valid request, so that the missing warehouses are the only reason left
    // to refuse.
    k = keres();
    for (JeloltSor& r : k.raktarak) r.jelolt = false;
    EXPECT_EQ(l.run(k), raktarKellUzenet());
    // The query was never opened, so a refusal comes before the database is read.
    EXPECT_FALSE(l.query().isActive());
}

TEST_F(PriceCheckTest, WindowWithoutThePurchasePriceRightSaysSoAndCloses)
{
    // The right is withdrawn before the window exists, so the window meets it already missing.
    exec("UPDATE _setup SET beszerzesiar_lathato = 0 WHERE userid = 'teszt'");
    TEgysegar_ellenorzo_listaForm form(dm(), nullptr, &conn());
    dialogs->expect(jogosultsagHianyUzenet());
    form.show();
    // Polls for up to two seconds while events are processed, so the window may also close after
    // show() has returned.
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 2000);
}

TEST_F(PriceCheckTest, WindowPrintsReport20)
{
    TEgysegar_ellenorzo_listaForm form(dm(), nullptr, &conn());
    form.show();
    // Neither a warehouse nor a price kind is chosen yet, and the warehouse is the one asked for
    // first.
    dialogs->expect(raktarKellUzenet());
    form.Nyomtatas->trigger();
    form.CheckListBox_raktar_kod->item(1)->setCheckState(Qt::Checked); // "Központi" after "Bolt"
    dialogs->expect(egysegarKellUzenet());
    form.Nyomtatas->trigger();
    form.EgysegarKod = 1;
    int number = -1, rows = 0;
    // The runner stands in for the real printing and counts the rows by walking the report's data
    // source.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    form.Nyomtatas->trigger();
    // The runner refers to local variables of this test, so it must not stay installed after they
    // are gone.
    master::setListReportRunner({});
    EXPECT_EQ(number, 20);
    // One row for each of items 300 to 305 in "Központi"; the second row of item 300 belongs to
    // "Bolt", which is not ticked.
    EXPECT_EQ(rows, 6);
    form.close();
}
