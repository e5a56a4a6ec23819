// The postal return receipt: the owner as sender, the document's postal
// address (and nothing else) as recipient, on a landscape sheet of the
// envelope printer.

#include "data/ini_funct_settings.h"
#include "delivery_fixture.h"
#include "printing/delivery/tertiveveny.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace deliverytest;
using printing::TQuickRep_tertiveveny;

namespace {

class ReturnReceiptTest : public DeliveryPrintTest {};

TEST_F(ReturnReceiptTest, SenderIsTheOwnerRecipientThePostalAddressOnly)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    // cimzett is both input and expectation: entries 1 to 3 (town, street, postcode) are written
    // to the document below, while entry 0 is only the expected name and must repeat postaNev by
    // hand.
    struct Eset {
        const char* postaNev;
        QStringList cimzett;
    };
    const Eset esetek[] = {
        {"Vevő Bt Postázó", {"Vevő Bt Postázó", "Pécs", "Postafiók 12", "7601"}},
        // No postal name: the partner's own address is not taken instead.
        {"", {"", "", "", ""}},
    };
    for (const Eset& e : esetek) {
        mainConnectionOf(dm()).exec(
            QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_postacim_nev = $1, partner_postacim_telepules = $2, "
                           "partner_postacim_cim = $3, partner_postacim_iszam = $4 WHERE fej_kod = $5::int"),
            {QString::fromUtf8(e.postaNev), e.cimzett[1], e.cimzett[2], e.cimzett[3], kod});
        TQuickRep_tertiveveny l(dm());
        l.BizonylatKod = kod;
        const auto d = l.Elrendez();
        ASSERT_EQ(d.pages.size(), 1u);
        // 297 mm is the long side of A4, so the width alone shows that the sheet lies landscape.
        EXPECT_NEAR(d.pages.front().size.width(), 297, 0.5);
        EXPECT_EQ(l.Felado(), (QStringList{"Lumaro Kft.", "", "Budapest", "Fő utca 1.", "1111"}));
        EXPECT_EQ(l.Cimzett(), e.cimzett) << e.postaNev;
    }
    // A key without a document prints nothing.
    TQuickRep_tertiveveny ures(dm());
    ures.BizonylatKod = -1;
    // Either outcome passes: a layout without pages, or one that still has a page but no
    // recipient.
    EXPECT_TRUE(ures.Elrendez().pages.empty() || ures.Cimzett().isEmpty());
}

TEST_F(ReturnReceiptTest, PrintsOnTheEnvelopePrinter)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_postacim_nev = 'Postázó Kft' WHERE fej_kod = %1").arg(kod));
    const QString regi = IniFunct::MainTable.PrinterBoritek;
    IniFunct::MainTable.PrinterBoritek = QStringLiteral("PDF");
    TQuickRep_tertiveveny l(dm());
    l.BizonylatKod = kod;
    l.Print_all(false);
    // The printer name is a global setting, so it is put back straight after printing. The ASSERT
    // below leaves the test when it fails, and a restore placed after it would then be skipped.
    IniFunct::MainTable.PrinterBoritek = regi;
    ASSERT_EQ(m_out->files.size(), 1);
    EXPECT_EQ(m_out->printers.value(0), QStringLiteral("PDF"));
    const QString t = pdfText(m_out->files[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Postázó Kft"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Lumaro Kft."))) << t.toStdString();
    EXPECT_EQ(pdfPages(m_out->files[0]), 1);
    // Print_all leaves the key at 0, so whoever prints again with the same object has to set
    // BizonylatKod first.
    EXPECT_EQ(l.BizonylatKod, 0);
}

} // namespace
