// The laid-out pages of the order confirmation, the itemised quote and the
// one-page quote against reviewed pictures, and a confirmation printed
// through the dispatcher as one job.
//
// The pictures under reference/ are rewritten only with
// LUMARO_UPDATE_REFERENCES=1; whoever sets it looks at them before committing.

#include "order_fixture.h"
#include "printing/delivery/arajanlat.h"
#include "support/page_reference.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using namespace printing;

namespace {

class OrderPrintPathTest : public OrderPrintTest {
protected:
    // Numbers and dates fixed, so that the pages do not depend on the order
    // the tests ran in.
    static void rogzit(int kod, const QString& szam)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $1, raktar_mozgas_bizonylat = '', "
                                                        "kelte = DATE '2026-03-05', telj_datum = DATE '2026-03-02', fiz_hatarido = DATE '2026-03-20', "
                                                        "partner_kod = 504, c_time = TIME '09:30:00' WHERE kod = $2"),
                       {szam, kod});
    }
};

TEST_F(OrderPrintPathTest, PagesMatchTheReviewedPictures)
{
    ArajanlatOpciokBeallitasa({});
    const QString mappa = QStringLiteral(LUMARO_SOURCE_DIR) + QStringLiteral("/tests/printing/orders/reference");
    const QList<Sor> sorok{{100, Decimal(2), std::nullopt}, {101, Decimal(3), std::nullopt}, {102, Decimal(1), std::nullopt}};
    const int vissza = visszaigazolas(sorok);
    rogzit(vissza, QStringLiteral("VR-2026/000012"));
    auto d = layout<TQuickRep_visszaigazolas>(vissza)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("order_confirmation")));

    const int ajanlat = rendeles(sorok, 504, 10);
    rogzit(ajanlat, QStringLiteral("AJ-2026/000007"));
    d = layout<TQuickRep_arajanlat>(ajanlat)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("quote_itemised")));
    d = layout<TQuickRep_arajanlat_egylapos>(ajanlat)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("quote_one_page")));
}

TEST_F(OrderPrintPathTest, DispatcherPrintsTheConfirmationAsOneJob)
{
    QList<Sor> sorok;
    for (int i = 0; i < 60; ++i) sorok << Sor{1000 + i, Decimal(1), std::nullopt};
    const int kod = visszaigazolas(sorok);
    const int lapok = layout<TQuickRep_visszaigazolas>(kod)->Elrendez(1).pageCount();
    ASSERT_GE(lapok, 2);
    PrintBizonylat(dm(), {kod, IniFunct::PrintKind::Paper, IniFunct::PrintRole::Document, false, false});
    ASSERT_EQ(m_out->files.size(), 1);
    EXPECT_EQ(pdfPages(m_out->files[0]), lapok);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("RENDELÉS VISSZAIGAZOLÁS")));
}

} // namespace
