// Lines of items announced ahead (read a part at a time, as a posting of a
// long list fills them) come out exactly as lines read one by one.

#include "price_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

class ReadAheadTest : public PriceTest {
protected:
    void TearDown() override
    {
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "DELETE FROM tetel_partner WHERE partner_kod = 504 AND tetel_kod = 102;"
            "DELETE FROM partner_csoport_tetel WHERE partner_csoport_kod = 7;"
            "DELETE FROM partner WHERE kod = 507; DELETE FROM partner_csoport WHERE kod = 7;"));
        PriceTest::TearDown();
    }

    // Every field of every line, as text, in line order.
    static QStringList lines(DocumentSession& s)
    {
        QStringList out;
        for (s.model().MemoryTable.first(); !s.model().MemoryTable.eof(); s.model().MemoryTable.next()) {
            QStringList row;
            for (int i = 0; i < s.model().MemoryTable.fieldCount(); ++i) {
                const platform::db::Field& f = s.model().MemoryTable.field(i);
                // The in-memory key counts up per session.
                if (f.name() == QLatin1String("kod")) continue;
                row << f.name() + u'=' + f.asString();
            }
            out << row.join(u';');
        }
        return out;
    }

    QStringList filled(int kind, bool ahead, const QList<int>& items)
    {
        auto s = session(kind);
        if (ahead) s->lines().TetelekElore(items);
        for (int t : items) addLine(*s, t, "3");
        return lines(*s);
    }
};

TEST_F(ReadAheadTest, LinesAreTheSameAsReadOneByOne)
{
    // Priced from the partner's prices (invoice) and with the VAT of the
    // price (receipt); an item without price and a cheap one among them.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_partner (partner_kod, tetel_kod, megjegyzes) VALUES (504, 102, 'Csak raklapon')"));
    const QList<int> items{Aru, Arnelkuli, Olcso};
    for (int kind : {5, 1}) {
        SCOPED_TRACE(kind);
        const QStringList one = filled(kind, false, items);
        const QStringList ahead = filled(kind, true, items);
        ASSERT_EQ(one.size(), 3);
        EXPECT_EQ(ahead, one);
    }
}

TEST_F(ReadAheadTest, AnotherPartnerOrAnUnannouncedItemIsReadForItsLine)
{
    // The group price of the second partner applies to the lines after the
    // header names it, though the items were read ahead for the first.
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (7, 'Viszonteladók') ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, partner_csoport_kod)
  VALUES (507, 'Viszonteladó Kft', 1, 1, '7000', 'Pécs', 'Kő u. 7', 1, 7) ON CONFLICT DO NOTHING;
INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar) VALUES (7, 100, 80);
)SQL"));
    auto s = session(5);
    s->lines().TetelekElore({Aru, Olcso});
    addLine(*s, Olcso, "1");
    head(*s, "partner_kod", 507);
    s->model().FejMemoryTable.post();
    addLine(*s, Aru, "1");
    addLine(*s, Arnelkuli, "1");
    EXPECT_EQ(column(*s, "netto_egysegar"), (std::vector<Decimal>{D("60"), D("80"), D("0")}));
}

} // namespace
} // namespace pricetest
