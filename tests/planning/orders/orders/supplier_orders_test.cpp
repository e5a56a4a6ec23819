// The three lists of the supplier-order table: the summed order table and
// its title sorting, the order lines by period and ticks, the suppliers of
// items short for open customer orders.

#include "data/dm_connection.h"
#include "data/z_query.h"
#include "orders_fixture.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/rendelesek.h"

namespace orderstest {
namespace {

using namespace planning::orders;

class SupplierOrdersTest : public OrdersTest {
protected:
    static QString rowsOf(const Lekerdezes& l, const QStringList& cols)
    {
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        megnyit(q, l, QStringLiteral("teszt.sql"));
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString& c : cols) {
                const auto& f = q.fieldByName(c);
                row << (f.type() == platform::db::FieldType::Decimal ? f.asDecimal().toString() : f.asString());
            }
            out << row.join(u':');
        }
        return out.join(u' ');
    }
};

TEST_F(SupplierOrdersTest, OrderTableSortsByTitleClicks)
{
    order(11, 700, 1, {{100, "10"}, {101, "3"}});
    order(11, 700, 2, {{100, "5"}});
    order(11, 504, 1, {{101, "1", "1"}});
    rendelesRendezes(mainConnectionOf(dm()), 0);
    RendelesSzuro sz;
    const QStringList cols{QStringLiteral("raktar_nev"), QStringLiteral("tetel_kod"), QStringLiteral("rendelt")};
    sz.tablaRendezes = {QStringLiteral("1,4"), false};
    EXPECT_EQ(rowsOf(rendelesTablaSql(sz), cols), QStringLiteral("Központ:101:3 Központ:100:10 Telephely:100:5"));
    sz.tablaRendezes = Rendezes{};
    // A first click on "Rendelt" sorts by it in the current direction, a second reverses.
    kattintas(sz.tablaRendezes, tablaMezoKulcs(QStringLiteral("rendelt")));
    EXPECT_EQ(rowsOf(rendelesTablaSql(sz), cols), QStringLiteral("Központ:101:3 Telephely:100:5 Központ:100:10"));
    kattintas(sz.tablaRendezes, tablaMezoKulcs(QStringLiteral("rendelt")));
    EXPECT_EQ(rowsOf(rendelesTablaSql(sz), cols), QStringLiteral("Központ:100:10 Telephely:100:5 Központ:101:3"));
    // The unit column sorts by the warehouse code; the item text does not sort.
    EXPECT_EQ(tablaMezoKulcs(QStringLiteral("mee")), QStringLiteral("5"));
    EXPECT_EQ(tablaMezoKulcs(QStringLiteral("tetel")), QString());
    // A key from outside the list falls back to the first column.
    sz.tablaRendezes = {QStringLiteral("1; DROP TABLE tetel"), false};
    EXPECT_EQ(rowsOf(rendelesTablaSql(sz), {QStringLiteral("raktar_nev")}), QStringLiteral("Központ Központ Telephely"));
    sz.tablaRendezes = Rendezes{};
    sz.tetelKod = 100;
    sz.partnerKod = 700;
    EXPECT_EQ(rowsOf(rendelesTablaSql(sz), cols), QStringLiteral("Központ:100:10 Telephely:100:5"));
}

TEST_F(SupplierOrdersTest, OrderLinesByPeriodAndTicks)
{
    order(11, 700, 1, {{100, "10", "4"}, {101, "3", "3"}});
    order(11, 700, 1, {{100, "2"}}, 45);
    order(11, 700, 1, {{101, "7"}}, 2, QStringLiteral("sztornozott_bizonylat_kod = 999"));
    const QStringList cols{QStringLiteral("tetel_kod"), QStringLiteral("fennmaradt")};
    struct Eset {
        const char* name;
        RendelesIdoszak idoszak;
        bool tiltas, rejt;
        const char* varhato;
    } esetek[] = {
        {"defaults", RendelesIdoszak::EgyHonap, true, true, "100:6"},
        {"three months", RendelesIdoszak::HaromHonap, true, true, "100:6 100:2"},
        {"with fulfilled", RendelesIdoszak::EgyHonap, true, false, "100:6 101:0"},
        {"with cancelled", RendelesIdoszak::EgyHonap, false, true, "100:6 101:7"},
    };
    for (const Eset& e : esetek) {
        RendelesSzuro sz;
        sz.idoszak = e.idoszak;
        sz.sztornozottTiltas = e.tiltas;
        sz.teljesultRejt = e.rejt;
        sz.sorRendezes = {QStringLiteral("rm_kod"), false};
        EXPECT_EQ(rowsOf(rendelesSorokSql(sz), cols), QString::fromLatin1(e.varhato)) << e.name;
    }
}

TEST_F(SupplierOrdersTest, SuppliersOfShortItems)
{
    // Ordered 10 by a customer, stock 3 and 5 on order: short, counts.
    stock(100, 3);
    order(12, 601, 1, {{100, "10"}});
    order(11, 700, 1, {{100, "5"}});
    // Covered by stock: does not count.
    stock(101, 9);
    order(12, 602, 1, {{101, "4"}});
    rendelesRendezes(mainConnectionOf(dm()), 0);
    EXPECT_EQ(rowsOf(beszallitokSql(RendelesSzuro{}), {QStringLiteral("partner_nev"), QStringLiteral("rendelendo")}),
              QStringLiteral("Szállító:1"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET keszlet = 5 WHERE tetel_kod = 100"));
    EXPECT_EQ(rowsOf(beszallitokSql(RendelesSzuro{}), {QStringLiteral("partner_nev")}), QString());
}

} // namespace
} // namespace orderstest
