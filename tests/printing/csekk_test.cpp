/*
 * The tests take the cheque printing apart and check its pieces without a window or a database.
 * They cover the offset arithmetic, a layout built from a row of column values, the report laid
 * out over invoices held in memory, and the filters written into the query's lines together with
 * their parameters.
 */
#include <gtest/gtest.h>

#include "data/document_kinds.h"
#include "printing/csekk_nyomtatas.h"

using namespace printing;
using namespace platform::report;

namespace {

TEST(Csekk, OffsetsByEnvelopePositionAndTray)
{
    // Position 1, 2 or 3 puts none, half or all of 210 - height above the cheque, and tray 2 puts
    // 297 - width to its left. For 2/2 with a 100 by 200 cheque that is 110 / 2 = 55 and 97.
    // Unknown values such as 4/3 give no shift at all.
    struct Case {
        int helye, talca, height, width, vertical, horizontal;
    } cases[] = {
        {1, 1, 95, 210, 0, 0},
        {2, 1, 95, 210, 57, 0},   // (210 - 95) / 2 = 57.5, truncated
        {3, 1, 95, 210, 115, 0},
        {1, 2, 95, 210, 0, 87},   // 297 - 210
        {2, 2, 100, 200, 55, 97},
        {2, 1, 220, 210, -5, 0},  // a taller cheque truncates toward zero
        {4, 3, 95, 210, 0, 0},
    };
    for (const Case& c : cases) {
        CsekkOffsets o = csekkOffsets(c.helye, c.talca, c.height, c.width);
        EXPECT_EQ(o.vertical, c.vertical) << c.helye << "/" << c.talca;
        EXPECT_EQ(o.horizontal, c.horizontal) << c.helye << "/" << c.talca;
    }
}

TEST(Csekk, OneChequePerInvoiceWithItemsShifted)
{
    loadReportFonts();
    QMap<QString, QVariant> row{{"height", 95}, {"width", 210}};
    int i = 0;
    // Top grows by 1 and left by 2 from item to item, so each item has its own place and a mix-up
    // of two items shows in the coordinates.
    for (const QString& n : CsekkLayout::itemNames()) {
        row[n + "_top"] = 10 + i;
        row[n + "_left"] = 5 + 2 * i;
        row[n + "_height"] = 6;
        row[n + "_width"] = 80;
        row[n + "_font_name"] = "Liberation Sans";
        row[n + "_font_size"] = 9;
        ++i;
    }
    CsekkLayout layout = CsekkLayout::fromRow([&row](const QString& c) { return row.value(c); });
    PrintSettings s;
    s.BoritekHelye = 2;
    s.BoritekTalca = 2;
    MemoryDataSource invoices({"bizonylatszam", "brutto_arbevetel_vegosszeg", "partner_kod", "szoveges_kod", "nev",
                               "telepules", "cim", "iszam"});
    // Decimal is not a built-in QVariant type, so it has to be wrapped with fromValue.
    invoices.addRow({"SZ-2026/1", QVariant::fromValue(platform::Decimal(12500)), 42, "KOV", "Kovács Kft", "Pécs",
                     "Fő utca 1.", "7621"});
    invoices.addRow({"SZ-2026/2", QVariant::fromValue(platform::Decimal(800)), 7, "NAGY", "Nagy Bt", "Győr", "Kő tér 2.",
                     "9021"});
    auto report = buildCsekkReport(layout, s, &invoices);
    Document d = report->layout();
    ASSERT_EQ(d.pageCount(), 2);
    // The page is landscape, with the same 297 and 210 that the offsets are computed from.
    EXPECT_EQ(d.pages[0].size, QSizeF(297, 210));
    const PageItem* befazon = d.pages[0].findControl("befazon");
    ASSERT_NE(befazon, nullptr);
    EXPECT_EQ(befazon->text, "SZ-2026/1");
    // befazon is the sixth item: top 15, left 15, shifted by 57 and 87.
    EXPECT_DOUBLE_EQ(befazon->rect.top(), 57 + 15);
    EXPECT_DOUBLE_EQ(befazon->rect.left(), 87 + 15);
    EXPECT_EQ(d.pages[0].findControl("osszeg1")->text, "12500");
    EXPECT_EQ(d.pages[0].findControl("kozlemeny")->text, "42\nKOV");
    EXPECT_EQ(d.pages[1].findControl("befizeto2")->text, "Nagy Bt\nGyőr\nKő tér 2.\n9021");
    EXPECT_FALSE(d.pages[1].findControl("osszeg_txt1")->text.isEmpty());
}

TEST(Csekk, FiltersAreBoundParametersOnTheirLines)
{
    QStringList lines = csekkQueryLines();
    ASSERT_EQ(lines.size(), 44);
    EXPECT_EQ(lines[18], "  from raktar_mozgas_fej, bizonylatszoveg_fej, partner");
    EXPECT_EQ(lines[22], "    and raktar_mozgas_fej.bizonylat_fajta = :bizonylat_fajta");
    QVariantMap params;
    setCsekkFilters(lines, params, 42, 0, 0);
    EXPECT_EQ(params.value("bizonylat_fajta").toInt(), kinds::Fajta::Szamla);
    EXPECT_EQ(lines[24], "   and raktar_mozgas_fej.partner_kod = :partner_kod");
    EXPECT_TRUE(lines[25].isEmpty());
    EXPECT_EQ(params.value("partner_kod").toInt(), 42);
    // The same list and map are used again: a partner of 0 must blank the line and remove the
    // parameter that the first call left, or the old filter would stay in force.
    setCsekkFilters(lines, params, 0, 3, 99);
    EXPECT_TRUE(lines[24].isEmpty());
    EXPECT_FALSE(params.contains("partner_kod"));
    EXPECT_EQ(lines[26], "   and raktar_mozgas_fej.kod = :kod");
    EXPECT_EQ(params.value("kod").toInt(), 99);
}

} // namespace
