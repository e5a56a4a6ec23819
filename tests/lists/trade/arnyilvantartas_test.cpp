// The price-change history: the period takes the whole last day and not the
// next one, the VAT rate is that of the logged key, the item and the price
// kind filter, and the filter line names the item only.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/trade/arnyilvantartas_lista.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// Puts logged price changes on both sides of the 2024 boundaries. Item 200 now carries key 92
// (5%), while its change inside the period was logged with key 91 (27%), so a list that took the
// rate from the item instead of the log would show 5.
class ArnyilvantartasTest : public testsupport::FirmTest {
protected:
    ArnyilvantartasTest() : FirmTest("lists_trade_arnyilvantartas") {}

    void SetUp() override
    {
        // Set before the base SetUp runs, so whatever that starts already sees the test's own
        // directory as TMPDIR. The variable belongs to the whole process.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e) VALUES (91, 27, 'ÁFA 27'), (92, 5, 'ÁFA 5')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Csavar', 1, 1, 92, 1), (201, 'Anya', 1, 1, 91, 1)");
        naplo(200, 1, 91, "2024-12-31 23:59:00", "100", "127");  // the last minute of the period
        naplo(200, 1, 92, "2025-01-01 00:00:00", "110", "115.5"); // the next day: out
        naplo(201, 2, 91, "2024-06-01 08:00:00", "50", "63.5");
        naplo(200, 2, 91, "2023-12-31 23:59:59", "1", "1");      // before the period
    }
    void naplo(int tetel, int egysegar, int afa, const char* datum, const char* netto, const char* brutto)
    {
        // Moment and prices are bound as text and cast by the server, so 115.5 reaches the numeric
        // column without passing through a binary float.
        exec(QStringLiteral("INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, afa_kulcs, datum, egysegar, egysegar_brutto) "
                            "VALUES ($1, $2, $3, $4::timestamp, $5::numeric, $6::numeric)"),
             {tetel, egysegar, afa, QString::fromLatin1(datum), QString::fromLatin1(netto), QString::fromLatin1(brutto)});
    }
    ArnyilvantartasSzuro szuro()
    {
        ArnyilvantartasSzuro sz;
        sz.datum1 = QDate(2024, 1, 1);
        sz.datum2 = QDate(2024, 12, 31);
        return sz;
    }
    // One string per row, in the query's own order: item, price kind, rate without decimals,
    // default mark. The mark is "Igen" for price kind 1 and empty for kind 2, hence the expected
    // strings that end in a slash.
    static QStringList sorok(TZReadOnlyQuery& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("lang_0000040e")).asString() + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("egysegar_nev")).asString() + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("afakulcs")).asDecimal().toString(0) + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("alapertelmezett_szoveg")).asString();
        return out;
    }
};

TEST_F(ArnyilvantartasTest, PeriodFiltersAndLoggedVatKey)
{
    ArnyilvantartasLista l(&conn());
    // A zero code means no filter on that field. The last case joins the two filters with AND:
    // item 201 has a change of price kind 2 only, so asking for kind 1 gives no row.
    const struct {
        const char* name;
        int tetel, egysegar;
        QStringList expected;
    } cases[] = {
        {"unfiltered, by moment", 0, 0, {"Anya/Nagykereskedelmi ár/27/", "Csavar/Kiskereskedelmi ár/27/Igen"}},
        {"one item", 200, 0, {"Csavar/Kiskereskedelmi ár/27/Igen"}},
        {"one price kind", 0, 2, {"Anya/Nagykereskedelmi ár/27/"}},
        {"both", 201, 1, {}},
    };
    for (const auto& c : cases) {
        ArnyilvantartasSzuro sz = szuro();
        sz.tetelKod = c.tetel;
        sz.egysegarKod = c.egysegar;
        l.run(sz);
        EXPECT_EQ(sorok(l.query()), c.expected) << c.name;
    }
    // The change at midnight belongs to the next day's period.
    ArnyilvantartasSzuro kov = szuro();
    // A period of one day, with both ends equal, must still find the change at 00:00:00. That row
    // was logged with key 92, so its rate is 5 and its new price 110.
    kov.datum1 = kov.datum2 = QDate(2025, 1, 1);
    l.run(kov);
    ASSERT_EQ(l.query().recordCount(), 1);
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("uj_egysegar")).asDecimal(), Decimal(110));
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("afakulcs")).asDecimal(), Decimal(5));
    EXPECT_EQ(ArnyilvantartasLista::reportNumber(), 9);
}

TEST_F(ArnyilvantartasTest, FilterLineNamesTheItemOnly)
{
    ArnyilvantartasSzuro sz = szuro();
    EXPECT_EQ(arnyilvantartasSzuroSor(sz), QString());
    // A price kind alone leaves the line empty, although it does narrow the list itself.
    sz.egysegarKod = 1;
    EXPECT_EQ(arnyilvantartasSzuroSor(sz), QString());
    sz.tetelKod = 200;
    sz.tetelNev = QStringLiteral("Csavar");
    EXPECT_TRUE(arnyilvantartasSzuroSor(sz).contains(QStringLiteral("Tétel: Csavar")));
    EXPECT_FALSE(arnyilvantartasSzuroSor(sz).contains(QStringLiteral("2024")));
}

} // namespace
