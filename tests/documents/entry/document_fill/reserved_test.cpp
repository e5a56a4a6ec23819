// Reserved and ordered goods of the partner loaded onto the document.

#include <map>

#include "price_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

// Both the reserved and the ordered load raise this box when repeated. OrderDocumentTest expects
// none, because there a repeated load runs and skips the lines already on the document.
const QString kEgyszer = QStringLiteral("Betöltést csak egyszer lehet elvégezni ebben az ablakban.");

// Covers two loads: reserved goods onto an invoice (kind 5) and ordered goods onto a receipt (kind
// 1). The quantities that wait stand in tetel_foglalas and tetel_rendeles, while the order
// documents in raktar_mozgas supply prices and line keys, so a test sets up each side separately.
class ReservedTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        // Movement lines are deleted before the heads they refer to. The last purchase price is
        // cleared for items other than 100 because OrderedLinesByItemOnAReceipt gives item 102
        // one, which would otherwise reach later tests.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_foglalas; DELETE FROM tetel_rendeles;
UPDATE tetel_raktar SET keszlet = 1000, foglalt = 0, szabad = 1000;
UPDATE tetel SET utolsobeszerzesiar = 0 WHERE kod <> 100;
)SQL"));
    }

    // An order of `fajta` (11 supplier, 12 customer) of the customer with
    // one line; its line key.
    static int order(int fajta, int tetel, const char* mennyiseg, const char* ar, const QString& hivszam,
                     int kelteNapja = 0, bool sztornozott = false, int raktar = 1)
    {
        // The document number is put together from the reference and the type, so V-30 of type 12
        // becomes R/V-30/12, the text the tests look for. Only kelte is moved back by kelteNapja;
        // datum and telj_datum stay today. A non-zero sztornozott_bizonylat_kod marks the order as
        // cancelled.
        const QString fej = one(
            QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, forras_raktar_kod, datum, kelte,"
                           " telj_datum, hivszam, bizonylatszam, deviza_nev, sztornozott_bizonylat_kod)"
                           " VALUES ($1::integer, 504, $2::integer, current_date, current_date - $3::integer,"
                           " current_date, $4, 'R/' || $4 || '/' || $1::text, 'HUF', $5::integer) RETURNING kod"),
            {fajta, raktar, kelteNapja, hivszam, sztornozott ? 1 : 0});
        // The invoiced quantity starts at 0, so the whole line is still open for delivery. The
        // returned key is what a loaded line carries in szallitos_tetel_kod.
        return one(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva,"
                                  " netto_egysegar, brutto_egysegar, afakulcs, mee_kod)"
                                  " VALUES ($1::integer, $2::integer, $3::numeric, 0, $4::numeric,"
                                  " $4::numeric * 1.27, 1, 1) RETURNING kod"),
                   {fej.toInt(), tetel, QString::fromLatin1(mennyiseg), QString::fromLatin1(ar)})
            .toInt();
    }
    // Writes the partner's reservation and the stock row together so that they agree. The free
    // quantity may go negative: 10 reserved with 6 on hand gives -4.
    static void reserve(int tetel, const char* foglalt, const char* keszlet)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_foglalas (partner_kod, raktar_kod, tetel_kod, foglalt)"
                                                        " VALUES (504, 1, $1::integer, $2::numeric)"),
                       {tetel, QString::fromLatin1(foglalt)});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET foglalt = $2::numeric, keszlet = $3::numeric,"
                                                        " szabad = $3::numeric - $2::numeric WHERE tetel_kod = $1::integer AND raktar_kod = 1"),
                       {tetel, QString::fromLatin1(foglalt), QString::fromLatin1(keszlet)});
    }
    static QStringList remarks(DocumentSession& s)
    {
        QStringList v;
        for (s.model().MemoryTable.first(); !s.model().MemoryTable.eof(); s.model().MemoryTable.next())
            v << line(s, "megjegyzes").asString();
        return v;
    }
};

TEST_F(ReservedTest, OffersFollowWhatWaitsForThePartner)
{
    auto s = session(5);
    // The offers are worked out only when asked for, so the refresh has to be called again after
    // each change made by SQL.
    s->foglalas_rendeles_frissit();
    EXPECT_FALSE(s->actionEnabled(QStringLiteral("Foglalt_tetelek_betoltese")));
    EXPECT_FALSE(s->FoglalasVillog);
    reserve(Aru, "10", "6");
    s->foglalas_rendeles_frissit();
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Foglalt_tetelek_betoltese")));
    EXPECT_TRUE(s->FoglalasVillog);
    EXPECT_FALSE(s->RendelesVillog);

    // A receipt offers the goods on order into its target warehouse.
    auto r = session(1);
    r->foglalas_rendeles_frissit();
    EXPECT_FALSE(r->RendelesVillog);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_rendeles (partner_kod, raktar_kod, tetel_kod, rendelt) VALUES (504, 1, 100, 5)"));
    r->foglalas_rendeles_frissit();
    EXPECT_TRUE(r->RendelesVillog);
    // The reservation made above still exists, but a receipt does not signal it, just as the
    // invoice does not signal ordered goods.
    EXPECT_FALSE(r->FoglalasVillog);
}

// Each line stands for the live order line it delivers (oldest first), at
// that line's price (the lowest live order price where it has none), so
// that the saved document fulfils it; a reservation no order line stands
// behind loads as one line at the lowest price.
TEST_F(ReservedTest, ReservedLinesByOrderLineAtTheirPrices)
{
    reserve(Aru, "10", "6");
    // Here the 6 on hand cover the 4 reserved, so all 4 load, whereas the stock limits the item
    // above to 6. With no order line behind them they take the item's own price, 60.
    reserve(Olcso, "4", "6");
    order(12, Aru, "2", "120", QStringLiteral("R-1"));
    order(12, Aru, "3", "100", QStringLiteral("R-2"));
    order(12, Aru, "1", "0", QStringLiteral("R-3"));           // no price
    // Were the cancelled order counted, its 80 would be the lowest price and R-3 would load at 80
    // instead of 100.
    order(12, Aru, "1", "80", QStringLiteral("R-9"), 0, true); // cancelled
    // The three orders before it use up the 6 on hand (2 + 3 + 1), so nothing is left for this
    // one.
    order(12, Aru, "1", "110", QString());                     // no reference
    auto s = session(5);
    s->Foglalt_tetelek_betolteseExecute();
    // 6 on hand of the 10 reserved: R-1's 2 and R-2's 3 from the first
    // orders, R-3's 1 (no price of its own) at the lowest live price; the
    // other orders stay open.
    EXPECT_EQ(column(*s, "mennyiseg"), (std::vector<Decimal>{D("2"), D("3"), D("1"), D("4")}));
    // The third price is borrowed: R-3 has none, and the lowest among the live orders of the item
    // is R-2's 100.
    EXPECT_EQ(column(*s, "netto_egysegar"), (std::vector<Decimal>{D("120"), D("100"), D("100"), D("60")}));
    const QStringList megjegyzesek = remarks(*s);
    EXPECT_EQ(megjegyzesek.value(0), QStringLiteral("Rendelési szám: R-1"));
    EXPECT_EQ(megjegyzesek.value(1), QStringLiteral("Rendelési szám: R-2"));
    EXPECT_EQ(megjegyzesek.value(2), QStringLiteral("Rendelési szám: R-3"));
    EXPECT_EQ(megjegyzesek.value(3), QString());
    std::vector<int> szallitos;
    for (s->model().MemoryTable.first(); !s->model().MemoryTable.eof(); s->model().MemoryTable.next())
        szallitos.push_back(int(line(*s, "szallitos_tetel_kod").asInteger()));
    // A non-zero key ties the line to the order line it delivers. The fourth line comes from a
    // bare reservation and has nothing to point to, so its key is 0.
    EXPECT_NE(szallitos[0], 0);
    EXPECT_NE(szallitos[1], 0);
    EXPECT_NE(szallitos[2], 0);
    EXPECT_EQ(szallitos[3], 0);
    // 2 * 120 + 3 * 100 + 1 * 100 + 4 * 60 = 880.
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("880"));
    EXPECT_FALSE(s->actionEnabled(QStringLiteral("Foglalt_tetelek_betoltese")));

    // Once per showing of the window, whatever the partner.
    m_boxes.expect(kEgyszer);
    // The action is already disabled, so its handler is called directly to show that it refuses a
    // second load by itself and leaves the four lines as they were.
    s->Foglalt_tetelek_betolteseExecute();
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 4);
}

TEST_F(ReservedTest, OnceOnlyMarksClearAtANewDocumentAndAtShow)
{
    auto s = session(5);
    // The marks are set by hand, since only their clearing is tested. A new document in the same
    // window clears the mark of the ordered goods alone; the mark of the reserved goods lasts
    // until the window is shown again.
    s->FoglaltTetelekBetoltve = true;
    s->RendelesTetelekBetoltve = true;
    s->ClearTempTable();
    EXPECT_TRUE(s->FoglaltTetelekBetoltve);
    EXPECT_FALSE(s->RendelesTetelekBetoltve);
    s->FormShow();
    EXPECT_FALSE(s->FoglaltTetelekBetoltve);
}

TEST_F(ReservedTest, OrderedLinesByItemOnAReceipt)
{
    // The negative quantity of item 101 must not become a line, which is why two lines are
    // expected from three rows.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_rendeles (partner_kod, raktar_kod, tetel_kod, rendelt)"
                                                    " VALUES (504, 1, 100, 5), (504, 1, 102, 2), (504, 1, 101, -1)"));
    // No order stands behind item 102 here, so its line is priced from this last purchase price: 2
    // * 40 = 80.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET utolsobeszerzesiar = 40 WHERE kod = 102"));
    order(11, Aru, "5", "70", QStringLiteral("SZR-1"));
    // The order without a price must not pull the item's price down to 0. The quantity comes from
    // tetel_rendeles, so the two orders of 5 still give one line of 5, at 70 each: 350.
    order(11, Aru, "5", "0", QStringLiteral("SZR-2"));
    auto s = session(1);
    s->Rendeles_alatt_allo_tetelek_betolteseExecute();
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 2);
    // Keyed by item, so the check does not depend on the order in which the lines were loaded.
    std::map<qlonglong, std::pair<Decimal, Decimal>> sorok; // item -> quantity, amount
    for (s->model().MemoryTable.first(); !s->model().MemoryTable.eof(); s->model().MemoryTable.next())
        sorok[line(*s, "tetel_kod").asInteger()] = {lineDec(*s, "mennyiseg"), lineDec(*s, "netto_osszeg")};
    EXPECT_EQ(sorok[Aru], std::make_pair(D("5"), D("350")));
    EXPECT_EQ(sorok[Olcso], std::make_pair(D("2"), D("80")));
    // Unlike the reserved load, this action stays enabled after loading, and only the box stops
    // the repeat.
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Rendeles_alatt_allo_tetelek_betoltese")));
    m_boxes.expect(kEgyszer);
    s->Rendeles_alatt_allo_tetelek_betolteseExecute();
    // A new document may load them again.
    s->ClearTempTable();
    EXPECT_FALSE(s->RendelesTetelekBetoltve);
}

// With another tax number of the owner the same two actions load order documents line by line
// instead of summed quantities. These tests therefore create orders only and make no rows in
// tetel_foglalas or tetel_rendeles.
class OrderDocumentTest : public ReservedTest {
protected:
    void SetUp() override
    {
        ReservedTest::SetUp();
        // It has to follow the base SetUp, which writes the usual tax number; that same call puts
        // the number back before the next test.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '90528433-2-13'"));
    }
};

TEST_F(OrderDocumentTest, CustomerOrdersLoadByDocumentOnceEachLine)
{
    // The two ages stand on either side of the limit: an order dated 30 days ago brings up the
    // question, one dated 29 days ago does not.
    const int regi = order(12, Aru, "4", "120", QStringLiteral("V-30"), 30);
    const int uj = order(12, Olcso, "3", "0", QStringLiteral("V-29"), 29);
    // The spaces around the remark are there to be trimmed: the header is expected to end with " |
    // Sürgős", without a trailing space.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET megjegyzes = ' Sürgős ' WHERE hivszam = 'V-29'"));
    // The session is interactive so that the question about old prices comes up and can be
    // answered.
    auto s = session(5, true);
    s->foglalas_rendeles_frissit();
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Foglalt_tetelek_betoltese")));
    // Only the order older than 30 days asks; No keeps the order's price.
    m_boxes.expect(QStringLiteral("A R/V-30/12 számú visszaigazolás %1 keltezésű. Aktualizáljuk az árakat?")
                       .arg(QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyy.MM.dd."))),
                   platform::ui::DialogButton::No);
    s->Foglalt_tetelek_betolteseExecute();
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 2);
    s->model().MemoryTable.first();
    // The older order loads first, and each line keeps the key, number and type of the order it
    // came from.
    EXPECT_EQ(line(*s, "szallitos_tetel_kod").asInteger(), regi);
    EXPECT_EQ(line(*s, "szallito_szama").asString(), QStringLiteral("R/V-30/12"));
    EXPECT_EQ(line(*s, "szallitos_bizonylat_tipus").asInteger(), 12);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("4"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("120"));
    s->model().MemoryTable.next();
    EXPECT_EQ(line(*s, "szallitos_tetel_kod").asInteger(), uj);
    // An order line without a price keeps the item's.
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("60"));
    EXPECT_TRUE(s->model().FejMemoryTable.fieldByName(QStringLiteral("megjegyzes")).asString().endsWith(QStringLiteral(" | Sürgős")));

    // Again: no line twice (the old order asks again).
    m_boxes.expect(QStringLiteral("A R/V-30/12 számú visszaigazolás %1 keltezésű. Aktualizáljuk az árakat?")
                       .arg(QDate::currentDate().addDays(-30).toString(QStringLiteral("yyyy.MM.dd."))),
                   platform::ui::DialogButton::Yes);
    // Yes is answered this time, so the count also shows that agreeing to new prices adds no
    // second copy of a line.
    s->Foglalt_tetelek_betolteseExecute();
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 2);
}

TEST_F(OrderDocumentTest, SupplierOrderLineWithoutAnyPriceTotalsOne)
{
    order(11, Arnelkuli, "3", "0", QStringLiteral("B-1"));
    order(11, Aru, "2", "70", QStringLiteral("B-2"));
    auto s = session(1);
    s->Rendeles_alatt_allo_tetelek_betolteseExecute();
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 2);
    // Neither the order nor the item gives the first line a price, so its total is set to 1 for
    // the whole quantity of 3, not per piece. The second line is the usual product, 2 * 70 = 140.
    EXPECT_EQ(column(*s, "netto_osszeg"), (std::vector<Decimal>{D("1"), D("140")}));
    EXPECT_EQ(column(*s, "mennyiseg"), (std::vector<Decimal>{D("3"), D("2")}));
    // No box is expected for the repeat: both order lines are already on the document, so the load
    // adds nothing.
    s->Rendeles_alatt_allo_tetelek_betolteseExecute();
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 2);
}

} // namespace
} // namespace pricetest
