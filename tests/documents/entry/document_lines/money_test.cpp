// The arithmetic of a line post and of the document totals, case by case.

#include "lines_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace linestest {
namespace {

using Expect = std::vector<std::pair<const char*, const char*>>;

// One row of the line post table. Only the fields listed in `line` are compared, so a case names
// just those that show its rule.
struct LineCase {
    const char* what;
    int decimals;       // unit-price decimals
    bool gross;         // gross entry
    int tetel;
    const char* qty;
    const char* price;  // entered unit price
    Expect line;        // line fields after the post
};

class MoneyTest : public LinesTest {
protected:
    // Posts one line, hidden, with the entered price in the entry mode's field.
    void post(DocumentSession& s, int tetel, const char* qty, const char* price, bool gross,
              const std::function<void()>& more = {})
    {
        // The click toggles between net and gross entry, and the mode stays with the session from
        // one post to the next. It is therefore clicked only when the wanted mode differs from the
        // current one.
        if (gross != s.lines().bruttoBevitel()) s.lines().Label_osszegClick();
        s.model().MemoryTable.append();
        line(s, "tetel_kod").setValue(tetel);
        // The tax key, item type and decimals are set by hand because the line is not filled from
        // the item here. They have to agree with the seeded rows: key 4 for the untaxed item, type
        // 10 and no decimals for the advance.
        line(s, "afakulcs").setValue(tetel == Nullas ? 4 : 1);
        line(s, "tetel_tipus").setValue(tetel == Eloleg ? 10 : 1);
        line(s, "tizedesjegy").setValue(tetel == Eloleg ? 0 : 2);
        line(s, "mennyiseg").setValue(QVariant::fromValue(D(qty)));
        line(s, gross ? "brutto_egysegar" : "netto_egysegar").setValue(QVariant::fromValue(D(price)));
        // Runs while the line is still open, so the fields it sets take part in the calculation
        // that the post triggers.
        if (more) more();
        s.model().MemoryTable.post();
    }
};

TEST_F(MoneyTest, LinePostTable)
{
    // In the first case 10.125 becomes 10.12, the net revenue is 3 x 10.12 = 30.36, and the gross
    // revenue is 30.36 x 1.27 = 38.5572, so 38.56. The gross unit price is 10.12 x 1.27 = 12.8524
    // and keeps its four decimals. With four price decimals the gross still starts from the
    // rounded revenue: 10.12 x 1.27 gives 12.85, where 10.1234 x 1.27 would give 12.86. In gross
    // entry 1.905 becomes 1.90, the gross revenue is 5.70, and the net is 5.70 / 1.27, so 4.49.
    const std::vector<LineCase> cases = {
        {"net entry, halves to even down", 2, false, Aru, "3", "10.125",
         {{"netto_egysegar", "10.12"}, {"netto_arbevetel", "30.36"}, {"brutto_arbevetel", "38.56"},
          {"brutto_egysegar", "12.8524"}}},
        {"net entry, halves to even up", 2, false, Aru, "3", "10.135",
         {{"netto_egysegar", "10.14"}, {"netto_arbevetel", "30.42"}, {"brutto_arbevetel", "38.63"}}},
        {"four price decimals", 4, false, Aru, "1", "10.12345",
         {{"netto_egysegar", "10.1234"}, {"netto_arbevetel", "10.12"}, {"brutto_arbevetel", "12.85"}}},
        {"gross entry, whole net", 2, true, Aru, "1", "127",
         {{"netto_arbevetel", "100"}, {"netto_egysegar", "100"}, {"brutto_arbevetel", "127"}}},
        {"gross entry, other side from revenue", 2, true, Aru, "3", "1.905",
         {{"brutto_egysegar", "1.90"}, {"brutto_arbevetel", "5.70"}, {"netto_arbevetel", "4.49"}}},
        {"forint values of a forint line", 2, false, Aru, "3", "10.12",
         {{"netto_egysegar_HUF", "10.12"}, {"netto_arbevetel_HUF", "30.36"}, {"brutto_arbevetel_HUF", "38.56"}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the session is created, so that each case's document starts with its own
        // number of decimals.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = $1"), {c.decimals});
        auto s = session(5);
        post(*s, c.tetel, c.qty, c.price, c.gross);
        // The cursor stays on the line just posted, so lineDec reads that line.
        for (const auto& [field, value] : c.line) EXPECT_EQ(lineDec(*s, field), D(value)) << field;
    }
}

TEST_F(MoneyTest, DrasticRoundingToWholeForints)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylat_tetel_drasztikus_kerekites_huf = 1"));
    auto s = session(5);
    post(*s, Aru, "1", "12.50", false);
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("12"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("12"));
    // The gross is rounded from the entered price, 12.50 x 1.27 = 15.875, so 16. Starting from the
    // rounded net of 12 would give 15.24 and then 15.
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("16"));
    EXPECT_EQ(lineDec(*s, "brutto_egysegar"), D("16"));

    // A line without quantity (let through while hidden) keeps its gross
    // unit price instead of dividing by zero.
    post(*s, Aru, "0", "12.50", false);
    // 12.50 x 1.27, left unrounded even with the drastic setting on.
    EXPECT_EQ(lineDec(*s, "brutto_egysegar"), D("15.875"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("0"));

    // A euro document is never rounded so.
    auto e = session(5);
    head(*e, "deviza_nev", QStringLiteral("EUR"));
    head(*e, "deviza_arfolyam", QVariant::fromValue(D("400")));
    post(*e, Aru, "1", "12.50", false);
    EXPECT_EQ(lineDec(*e, "netto_egysegar"), D("12.50"));
}

TEST_F(MoneyTest, DiscountAgainstTheListPrice)
{
    auto s = session(5);
    post(*s, Aru, "2", "50", false, [&] { line(*s, "lista_egysegar_netto").setValue(QVariant::fromValue(D("60"))); });
    // Quantity times the gap between list and entered price: 2 x (60 - 50) = 20.
    EXPECT_EQ(lineDec(*s, "netto_kedvezmeny"), D("20"));
    // The discount is measured against revenue plus discount: 20 / (100 + 20) = 16.67 percent. The
    // field holds more digits than that, hence the rounding before the comparison.
    EXPECT_EQ(lineDec(*s, "kedvezmeny_szazalek").rounded(2), D("16.67"));
    EXPECT_EQ(lineDec(*s, "netto_kedvezmeny_HUF"), D("20"));

    // No list price: the whole revenue is a negative discount, and revenue
    // plus discount is 0, so the percentage keeps its value.
    post(*s, Aru, "2", "50", false, [&] {
        line(*s, "lista_egysegar_netto").setValue(QVariant::fromValue(D("0")));
        line(*s, "kedvezmeny_szazalek").setValue(QVariant::fromValue(D("7")));
    });
    EXPECT_EQ(lineDec(*s, "netto_kedvezmeny"), D("-100"));
    EXPECT_EQ(lineDec(*s, "kedvezmeny_szazalek"), D("7"));
}

TEST_F(MoneyTest, AdvanceLineCarriesItsAmountAsQuantity)
{
    auto s = session(9);
    post(*s, Eloleg, "2", "1000", false);
    // The post turns 2 x 1000 into a quantity of 2000 at a unit price of 1, so net revenue is
    // still quantity times price. The gross follows as 2000 x 1.27 = 2540.
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("2000"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("1"));
    EXPECT_EQ(lineDec(*s, "brutto_egysegar"), D("1.27"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("2000"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("2540"));

    // Entered gross, the net share of the gross amount becomes the quantity.
    post(*s, Eloleg, "1", "1270", true);
    // 1270 / 1.27 = 1000.
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("1000"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("1"));
}

// One document of `lines` equal lines, each with quantity 1 and `net` as its unit price.
// `kerekites` is the rounded total less the exact gross sum.
struct TotalCase {
    const char* what;
    int kind;
    int fizmod; // 1 cash, 2 transfer
    int tetel;
    int lines;
    const char* net;
    const char* total;
    const char* kerekites;
    const char* afa;
};

TEST_F(MoneyTest, TotalsRoundedByTheCurrencysCode)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE deviza SET bizonylat_vegosszeg_kerekites = -500 WHERE nev = 'HUF'"));
    // A line of 1.50 has a gross of 1.905, rounded to 1.90, so three lines make 5.70. Whole
    // forints give 6 and a difference of 0.30; rounding to five gives 5 and -0.70. The tax is 5.70
    // - 4.50 = 1.20 either way, as it ignores the rounding of the total. The untaxed item carries
    // 1002.4 through unchanged, to 1000 in cash and 1002 by transfer.
    const std::vector<TotalCase> cases = {
        {"invoice by transfer: whole forints", 5, 2, Aru, 3, "1.50", "6", "0.30", "1.20"},
        {"invoice in cash: to five", 5, 1, Aru, 3, "1.50", "5", "-0.70", "1.20"},
        {"delivery note in cash: whole forints", 4, 1, Aru, 3, "1.50", "6", "0.30", "1.20"},
        {"cash invoice of 1002.4", 5, 1, Nullas, 1, "1002.4", "1000", "-2.4", "0"},
        {"transfer invoice of 1002.4", 5, 2, Nullas, 1, "1002.4", "1002", "-0.4", "0"},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The two middle arguments keep the document hidden and without a target warehouse, just
        // to reach the payment method.
        auto s = session(c.kind, false, 0, c.fizmod);
        for (int i = 0; i < c.lines; ++i) post(*s, c.tetel, "1", c.net, false);
        if (c.tetel == Aru) {
            EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("1.90"));
        }
        s->lines().RefreshOsszeg();
        EXPECT_EQ(headDec(*s, "brutto_arbevetel_vegosszeg"), D(c.total));
        EXPECT_EQ(headDec(*s, "brutto_arbevetel_vegosszeg_HUF"), D(c.total));
        EXPECT_EQ(headDec(*s, "kerekites"), D(c.kerekites));
        EXPECT_EQ(headDec(*s, "kerekites_huf"), D(c.kerekites));
        EXPECT_EQ(headDec(*s, "afa_arbevetel_vegosszeg"), D(c.afa));
        EXPECT_EQ(s->lines().szamFelirat, QString::number(c.lines) + QStringLiteral(" db  "));
    }
}

// The payable gross total takes the forint's whole-number rounding; the
// discount total, which nobody pays, keeps its exact sum.
TEST_F(MoneyTest, TheDiscountTotalKeepsItsExactSum)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE deviza SET bizonylat_vegosszeg_kerekites = -500 WHERE nev = 'HUF'"));
    // Paid by transfer, so the total is rounded to whole forints; in cash the 508 below would
    // become 510.
    auto s = session(5, false, 0, 2);
    post(*s, Aru, "3", "100", false, [&] { line(*s, "lista_egysegar_netto").setValue(QVariant::fromValue(D("1723.0367"))); });
    // With a list price of 0 the line's discount is -100, which puts a negative amount into the
    // sum.
    post(*s, Aru, "1", "100", false, [&] { line(*s, "lista_egysegar_netto").setValue(QVariant::fromValue(D("0"))); });
    ASSERT_EQ(lineDec(*s, "netto_kedvezmeny"), D("-100"));
    s->lines().RefreshOsszeg();
    // 3 x (1723.0367 - 100) - 100
    EXPECT_EQ(headDec(*s, "netto_kedvezmeny"), D("4769.1101"));
    EXPECT_EQ(headDec(*s, "netto_kedvezmeny_huf"), D("4769.1101"));
    // (300 + 100) x 1.27 = 508.
    EXPECT_EQ(headDec(*s, "brutto_arbevetel_vegosszeg"), D("508"));
}

TEST_F(MoneyTest, EuroDocumentAndANewRate)
{
    auto s = session(5);
    head(*s, "deviza_nev", QStringLiteral("EUR"));
    // Code 1 rounds the total to one decimal, halves to even: 12.85 becomes 12.8, leaving -0.05.
    head(*s, "deviza_kerekites", 1);
    head(*s, "deviza_arfolyam", QVariant::fromValue(D("400")));
    post(*s, Aru, "1", "10.12", false);
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("12.85"));
    s->lines().RefreshOsszeg();
    EXPECT_EQ(headDec(*s, "brutto_arbevetel_vegosszeg"), D("12.8"));
    EXPECT_EQ(headDec(*s, "kerekites"), D("-0.05"));
    // Converted from the exact 12.85 x 400; the rounded 12.8 would give 5120.
    EXPECT_EQ(headDec(*s, "brutto_arbevetel_vegosszeg_HUF"), D("5140.00"));

    // A new rate moves the forint values of every line and nothing else.
    s->model().MemoryTable.edit();
    line(*s, "mennyiseg").setValue(QVariant::fromValue(D("3")));
    s->model().MemoryTable.post();
    post(*s, Aru, "1", "2", false);
    // Taken before the rate changes, to compare with the same line afterwards.
    const Decimal eurNetto = lineDec(*s, "netto_arbevetel");
    // Setting the field is enough: neither the header nor a line is posted before the new forint
    // values are read.
    head(*s, "deviza_arfolyam", QVariant::fromValue(D("392.35")));
    // The cursor is still on the line added last, so it has to go back to reach the edited one.
    s->model().MemoryTable.first();
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("10.12"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("30.36"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("38.56"));
    // The unit price keeps its full product, 10.12 x 392.35 = 3970.582, while the revenues are
    // rounded to two decimals: 30.36 x 392.35 = 11911.746 becomes 11911.75.
    EXPECT_EQ(lineDec(*s, "netto_egysegar_HUF"), D("3970.582"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel_HUF"), D("11911.75"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel_HUF"), D("15129.02"));
    s->model().MemoryTable.next();
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), eurNetto);
    EXPECT_EQ(lineDec(*s, "netto_arbevetel_HUF"), D("784.70"));
}

TEST_F(MoneyTest, CashRoundingCodeResolvedByKindAndPayment)
{
    // Arguments are the currency's code, the document kind and whether payment is in cash. Code
    // -500 resolves to -50, rounding to five, for cash on kinds 5 and 118; the other combinations
    // here give 0, whole units. An ordinary code such as 2 passes through unchanged.
    EXPECT_EQ(documents::entry::DocumentLines::feloldottKerekitesKod(-500, 5, true), -50);
    EXPECT_EQ(documents::entry::DocumentLines::feloldottKerekitesKod(-500, 5, false), 0);
    EXPECT_EQ(documents::entry::DocumentLines::feloldottKerekitesKod(-500, 4, true), 0);
    EXPECT_EQ(documents::entry::DocumentLines::feloldottKerekitesKod(-500, 118, true), -50);
    EXPECT_EQ(documents::entry::DocumentLines::feloldottKerekitesKod(2, 5, true), 2);
}

TEST_F(MoneyTest, PriceEditKeysAndEntrySwitch)
{
    auto s = session(5);
    EXPECT_FALSE(s->lines().bruttoBevitel());
    // Read before the first click, so that the second click can be shown to restore the very same
    // label.
    const QString netLabel = s->profile().labels.value(QStringLiteral("Label_osszeg"));
    s->lines().Label_osszegClick();
    EXPECT_TRUE(s->lines().bruttoBevitel());
    EXPECT_EQ(s->profile().amountField, QStringLiteral("brutto_egysegar"));
    EXPECT_TRUE(s->profile().labels.value(QStringLiteral("Label_osszeg")).startsWith(QStringLiteral("Bruttó")));
    s->lines().Label_osszegClick();
    EXPECT_EQ(s->profile().labels.value(QStringLiteral("Label_osszeg")), netLabel);

    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(Aru);
    line(*s, "afakulcs").setValue(1);
    line(*s, "mennyiseg").setValue(QVariant::fromValue(D("4")));
    // The star key multiplies the typed text by the line's quantity, 2.5 x 4 = 10, and reads the
    // comma as the decimal sign.
    EXPECT_TRUE(s->lines().DBEdit_OsszegKeyPress(QLatin1Char('*'), QStringLiteral("2,5")));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("10"));
    // The slash key takes the tax out of the typed amount: 127 / 1.27 = 100.
    EXPECT_TRUE(s->lines().DBEdit_OsszegKeyPress(QLatin1Char('/'), QStringLiteral("127")));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    // False means the key was not handled, so an ordinary digit is left to the edit box.
    EXPECT_FALSE(s->lines().DBEdit_OsszegKeyPress(QLatin1Char('5'), QStringLiteral("1")));

    // The price picker's answer goes into the bound field.
    Decimal asked;
    // Stands in for the price picker dialog. It receives the list price, which matches the seeded
    // 100, and the current price; the value it returns replaces the price on the line.
    s->lines().tetelDialogusok.ar = [&](const Decimal& listaar, const Decimal&, int tetel, const Decimal& ertek) {
        EXPECT_EQ(listaar, D("100"));
        EXPECT_EQ(tetel, int(Aru));
        asked = ertek;
        return std::optional<Decimal>(D("90"));
    };
    s->lines().DBEdit_OsszegButtonClick();
    EXPECT_EQ(asked, D("100"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("90"));
    // Return posts the line, which is why the table is back in browse and the revenue is 4 x 90 =
    // 360.
    s->lines().DBEdit_OsszegKeyDown(Qt::Key_Return);
    EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("360"));
}

TEST_F(MoneyTest, SpreadingNeedsLines)
{
    auto s = session(5);
    bool opened = false;
    s->lines().tetelDialogusok.felosztas = [&](int, const QString&, const Decimal& huf) {
        opened = true;
        // The header's 1234.6 arrives rounded to whole forints.
        EXPECT_EQ(huf, D("1235"));
    };
    // Has to be announced before the call: with no lines the command shows this message and never
    // reaches the spreading callback.
    m_boxes.expect(QStringLiteral("Először rögzítse a bizonylat készletet érintő tételeit!"));
    s->lines().FelosztasExecute();
    EXPECT_FALSE(opened);
    post(*s, Aru, "1", "10", false);
    head(*s, "szallitas_netto_osszeg_huf", QVariant::fromValue(D("1234.6")));
    s->lines().FelosztasExecute();
    EXPECT_TRUE(opened);
}

TEST_F(MoneyTest, PartnerDiscountOnlyUnderDiscountPricing)
{
    auto s = session(5);
    head(*s, "partner_kedvezmeny", QVariant::fromValue(D("5")));
    // Pricing without partner discounts clears it, and tells that it changed.
    EXPECT_TRUE(s->lines().PartnerKedvezmenyFrissites());
    EXPECT_EQ(headDec(*s, "partner_kedvezmeny"), D("0"));
    EXPECT_FALSE(s->lines().PartnerKedvezmenyFrissites());
}

} // namespace
} // namespace linestest
