// The stock-movement document: each line valued by itself, at purchase value
// when received and at cost by the firm's price-keeping method when issued.

#include "delivery_fixture.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "data/sql_helpers.h"
#include "data/price_lookups.h"
#include "data/dm_connection.h"
#include "data/print_support.h"

using namespace deliverytest;
using printing::TQuickRep_raktarmozgasbizonylat;
using printing::TQuickRep_raktarmozgasbizonylat_PRAD;

namespace {

// Saves small documents through `ment`, overwrites the stored prices, warehouses and settings in
// the database by SQL, then lays the document out and reads the printed controls back by name. The
// database is the path into the layout: a test changes `_setup_main`, `raktar_mozgas` or
// `bizonylatszoveg` first and builds a new layout afterwards, because the settings decide which
// columns exist and how a line is valued. The settings rows are shared state, so the fixture puts
// them back after a test. Text checks go through `controlTexts`, position checks through `elso`,
// whose rectangles are in millimetres.
class StockDocumentTest : public DeliveryPrintTest {
protected:
    // Undoes what the tests here store in the settings, so that a later test does not start with
    // values switched on or with another method. It does so before the base class tears down,
    // while `dm()` is still as the test left it.
    void TearDown() override
    {
        // The UPDATE has no WHERE, so it reaches the whole settings table. `tetel_nevsor2` goes
        // back to '2. sor' because the customer variant's test renames that heading.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arnyilvantartas_modja = 0, raktarbiz_ertek_a_bizonylaton = 0, "
                                                        "egyedi_egysorors_bizonylat = 0, tetel_nevsor2 = '2. sor'"));
        // Stored column layouts are rows, not a setting. Left behind, they would go on hiding the
        // unit value column for kind 1 as soon as one-line printing is on.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _reports_bizonylat"));
        DeliveryPrintTest::TearDown();
    }
    // The lines of `kod` in entry order.
    static QList<int> sorok(int kod)
    {
        // Ordering by `kod` is what lets a test say that index 0 is the first line it gave to
        // `ment` and index 1 the second. A document without lines gives an empty list: `value(0)`
        // then yields 0, while `s[0]` needs a size check before it.
        QList<int> out;
        const auto r = mainConnectionOf(dm()).exec(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1::int ORDER BY kod"),
                                             {kod});
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toInt();
        return out;
    }
};

// One issued line of 3 pieces is laid out again and again while the price-keeping method and the
// stored FIFO price change, so a difference in the printed value can come from nothing but those
// two.
TEST_F(StockDocumentTest, IssuedLinesAtCostByMethod)
{
    const int kod = ment({{100, Decimal(3), std::nullopt}});
    const int sor = sorok(kod).value(0);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    // The expected price for method 2 is looked up for item 100 on the document's own date instead
    // of being written down, so the test follows the price data of the fixture. `one` returns the
    // date as text, hence the ISO parsing.
    const QString kisker = dmprices::Kiskerar(mainConnectionOf(dm()), 100, QDate::fromString(one(QStringLiteral("SELECT datum FROM raktar_mozgas_fej "
                                                                                                           "WHERE kod = $1::int"), {kod}),
                                                                                       Qt::ISODate))
                               .toHungarian(2);
    // `osszeg` may stay empty, which means that the amount is not checked for that case.
    struct Eset {
        int modszer;
        const char* fifo;
        QString egysegar, osszeg;
    };
    // Method 0 takes the stored average: 3 x 10.50 = 31.50. Method 1 takes the FIFO price, 3 x 11
    // = 33.00, but with a FIFO price of 0 it falls back to the average and prints 31.50 again.
    // Method 2 takes the looked-up price, whose amount is left unchecked.
    const Eset esetek[] = {
        {0, "0", "10,50", "31,50"},
        {1, "0", "10,50", "31,50"},
        {1, "11", "11,00", "33,00"},
        {2, "0", kisker, QString()},
    };
    for (const Eset& e : esetek) {
        // The average stays at 10.5 in all four cases, so the fallback of method 1 has something
        // to fall back to and the 11.00 case proves that FIFO goes before it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5, forras_raktar_fifo_ar = %1 "
                                                        "WHERE kod = %2")
                                             .arg(QString::fromLatin1(e.fifo))
                                             .arg(sor));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arnyilvantartas_modja = %1").arg(e.modszer));
        // Built anew after both updates, so it sees the values of this case whether it reads them
        // when constructed or when laying out.
        const auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c"), QStringList{e.egysegar}) << e.modszer << " " << e.fifo;
        if (!e.osszeg.isEmpty()) {
            EXPECT_EQ(controlTexts(d, "QRDBText_Osszeg_c"), QStringList{e.osszeg}) << e.modszer << " " << e.fifo;
        }
        // An issue shows no gross value, and the source's new stock.
        EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_osszeg_huf").isEmpty());
        // The size must be exactly 1: one line, one stock figure, whatever the method.
        EXPECT_EQ(controlTexts(d, "QRDBText_forras_raktar_ujkeszlet").size(), 1);
        EXPECT_TRUE(controlTexts(d, "QRDBText_cel_raktar_ujkeszlet").isEmpty());
    }
}

// Puts a received and an issued line on the same document, so a value worked out once for the
// whole document would show up as a wrong figure on one of them.
TEST_F(StockDocumentTest, EveryLineItsOwnValue)
{
    const int kod = ment({{101, Decimal(3), std::nullopt}, {100, Decimal(3), std::nullopt}});
    const QList<int> s = sorok(kod);
    // Stops the test here if a line is missing, since `s[0]` and `s[1]` are used from now on
    // without a check.
    ASSERT_EQ(s.size(), 2);
    // The first line received (no source warehouse) for 100, the second issued at 10.5.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_kod = 0, cel_raktar_kod = 1, netto_osszeg_huf = 100 "
                                                    "WHERE kod = %1")
                                         .arg(s[0]));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5 WHERE kod = %1").arg(s[1]));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    // The two lines are worked out in opposite directions. The received one starts from its stored
    // value and divides, 100 / 3 = 33.33; the issued one starts from its unit cost and multiplies,
    // 10.5 x 3 = 31.50.
    EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c"), (QStringList{"33,33", "10,50"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_Osszeg_c"), (QStringList{"100,00", "31,50"}));
    // The total adds the line values, 100 + 31.50. Adding up the rounded unit values instead would
    // give 3 x 33.33 + 31.50 = 131.49.
    EXPECT_EQ(controlTexts(d, "QRExpr_netto"), QStringList{"131,50"});
    EXPECT_EQ(controlTexts(d, "QRLabel_osszesen_sor"), QStringList{"Összesen:"});
    // A line from a source warehouse: no gross column; both new stocks.
    EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_osszeg_huf").isEmpty());
    // Two items, one per line, although the test gives a target warehouse to the first line alone.
    // In the test above, with nothing but an issued line, this control is absent.
    EXPECT_EQ(controlTexts(d, "QRDBText_cel_raktar_ujkeszlet").size(), 2);
    // Values off: neither unit values nor values.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 0"));
    d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRDBText_Egysegar_c").isEmpty());
    EXPECT_TRUE(controlTexts(d, "QRDBText_Osszeg_c").isEmpty());
    // The kind's display name on the page.
    EXPECT_EQ(controlTexts(d, "QRDBText37"), QStringList{"Szállítós eladás"});
    // A quantity of 0 has no unit value to divide out.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    // The stored value of 100 stays, so the line still has something to divide and the quantity
    // alone is the special case.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 0 WHERE kod = %1").arg(s[0]));
    d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    // Index 0 is the line whose quantity was cleared; the issued line follows it in the list.
    EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c").value(0), QStringLiteral("0,00"));
}

// A draft has no final numbers yet: both number controls print eight question marks and the new
// stock a single one.
TEST_F(StockDocumentTest, DraftShowsQuestionMarks)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    piszkozat(kod);
    // The second argument, 1, asks for the draft, and `Elrendez(0)` lays it out as a preview
    // rather than for paper.
    const auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod, 1)->Elrendez(0);
    EXPECT_EQ(controlTexts(d, "QRDBText_raktar_mozgas_bizonylat"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_forras_raktar_ujkeszlet"), QStringList{"?"});
    printSupportOf(dm()).ErasePrev(kod);
}

// The first printed item of `control`.
const platform::report::PageItem* elso(const platform::report::Document& d, const char* control)
{
    // Pages are searched in order, so a control that repeats on several lines gives its first
    // item. The pointer leads into `d` and must not be used once that document is gone or
    // replaced.
    for (const auto& p : d.pages)
        if (const auto* i = p.findControl(QString::fromLatin1(control))) return i;
    // A control that was not printed gives null, so callers assert the pointer before they read
    // its rectangle.
    return nullptr;
}

// Lays the same document out before and after the one-line setting is switched on and compares
// where the controls land.
TEST_F(StockDocumentTest, OneLineLayoutPutsTheQuantityOnTheNamesRow)
{
    const int kod = ment({{100, Decimal(3), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5 WHERE fej_kod = %1").arg(kod));
    // Without the setting the quantity has a row of its own.
    auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    const auto* nev = elso(d, "QRDBText_Masodik_sor");
    const auto* menny = elso(d, "QRDBText_mennyiseg");
    ASSERT_TRUE(nev && menny);
    // More than 1 mm lower, so a rounding difference within the same row cannot pass for a row of
    // its own.
    EXPECT_GT(menny->rect.top(), nev->rect.top() + 1);

    // The stored layout of the receipt's kind hides the unit value column
    // (tag 6) and puts the net value at the right end, 100 pixels wide.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    // The width of -1 is what hides tag 6. Tag 7 gets its 100 pixels and the lower sequence
    // number. Both rows belong to kind 1, and `TearDown` deletes them.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, left_px) "
                                                    "VALUES (1, 2, 6, -1, 0), (1, 1, 7, 100, 0)"));
    d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    // Both pointers must be fetched again: the old ones led into the document that `d` has just
    // replaced.
    nev = elso(d, "QRDBText_Masodik_sor");
    menny = elso(d, "QRDBText_mennyiseg");
    ASSERT_TRUE(nev && menny);
    EXPECT_NEAR(menny->rect.top(), nev->rect.top(), 0.5);
    // The name stays left of the quantity.
    EXPECT_LE(nev->rect.right(), menny->rect.left() + 0.01);
    // Heading and value have to go together; a heading left alone would stand over an empty
    // column.
    EXPECT_TRUE(controlTexts(d, "QRLabel_Egysegar_c").isEmpty());
    EXPECT_TRUE(controlTexts(d, "QRDBText_Egysegar_c").isEmpty());
    const auto* netto = elso(d, "QRDBText_Osszeg_c");
    const auto* nettoFelirat = elso(d, "QRLabel_Osszeg_c");
    const auto* nettoOsszesen = elso(d, "QRExpr_netto");
    ASSERT_TRUE(netto && nettoFelirat && nettoOsszesen);
    EXPECT_NEAR(netto->rect.right(), 190 + 10, 0.1); // the page's left margin is 10 mm
    EXPECT_NEAR(netto->rect.width(), platform::report::pxToMm(100), 0.1);
    // The heading and the total must follow the moved column, so their left edges are compared
    // with the value's and not with fixed numbers.
    EXPECT_NEAR(nettoFelirat->rect.left(), netto->rect.left(), 0.01);
    EXPECT_NEAR(nettoOsszesen->rect.left(), netto->rect.left(), 0.01);
    // Hiding the unit value changes the columns, not the calculation: 3 x 10.5 still gives 31.50.
    EXPECT_EQ(controlTexts(d, "QRDBText_Osszeg_c"), QStringList{"31,50"}) << text(d).toStdString();
}

// Uses a derived layout that has its own columns, and checks three things in turn: the texts, that
// a line keeps to one row, and the order of the columns.
TEST_F(StockDocumentTest, CustomerVariantPrintsEachLineOnOneRow)
{
    const int kod = ment({{100, Decimal(3), std::nullopt}, {101, Decimal(2), std::nullopt}});
    const QList<int> s = sorok(kod);
    ASSERT_EQ(s.size(), 2);
    // The printed texts of a line are stored apart from the movement, keyed by `sor_kod`. The
    // first line alone gets known ones, so the checks below look at index 0.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET sor2 = 'AX-100', nev_teljes = 'Asztal tölgy' WHERE sor_kod = %1")
                                         .arg(s[0]));
    // The blanks on both sides are deliberate: they show that the note is trimmed before it is
    // joined to the name.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET megjegyzes = ' lakkozott ' WHERE kod = %1").arg(s[0]));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = 'Cikkszám', egyedi_egysorors_bizonylat = 1"));
    auto l = layout<TQuickRep_raktarmozgasbizonylat_PRAD>(kod);
    const auto d = l->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_10090"), QStringList{"Cikkszám"});
    EXPECT_EQ(controlTexts(d, "QRDBText_sor2").value(0), QStringLiteral("AX-100"));
    // The stored name, a blank, then the trimmed note.
    EXPECT_TRUE(controlTexts(d, "QRDBText_Masodik_sor").value(0).startsWith(QStringLiteral("Asztal tölgy lakkozott")))
        << controlTexts(d, "QRDBText_Masodik_sor").value(0).toStdString();
    EXPECT_FALSE(controlTexts(d, "QRLabel_raklapcim").size());
    // The running number marks the row. The other controls must start within 0.5 mm of it and
    // belong to the detail band, so none has slipped to a second row.
    for (const char* c : {"QRDBText_sor2", "QRDBText_Masodik_sor", "QRDBText_mennyiseg", "QRDBText_mee",
                          "QRDBText_forras_raktar_ujkeszlet"}) {
        const auto* i = elso(d, c);
        const auto* szam = elso(d, "QRSysData_sorszam");
        ASSERT_TRUE(i && szam) << c;
        EXPECT_NEAR(i->rect.top(), szam->rect.top(), 0.5) << c;
        EXPECT_EQ(i->band, QStringLiteral("QRBand_Detail")) << c;
    }
    // The pointer needs no check of its own, as the loop above has already asserted this control.
    EXPECT_TRUE(elso(d, "QRDBText_mennyiseg")->font.bold());
    // Columns left to right without overlapping.
    double jobb = 0;
    // The names are listed in the expected order from left to right, so the order of this list is
    // part of the test. `jobb` carries the right edge of the previous column, and the next may
    // start no further left than that, with 0.01 mm allowed for rounding.
    for (const char* c : {"QRSysData_sorszam", "QRDBText_sor2", "QRDBText_Masodik_sor", "QRDBText_mennyiseg", "QRDBText_mee",
                          "QRDBText_forras_raktar_ujkeszlet"}) {
        const auto* i = elso(d, c);
        ASSERT_TRUE(i) << c;
        EXPECT_GE(i->rect.left() + 0.01, jobb) << c;
        jobb = i->rect.right();
    }
}

} // namespace
