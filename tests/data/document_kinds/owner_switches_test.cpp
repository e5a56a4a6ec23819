// The owner switches against the tax-number tests the rules spelled before
// the table: each switch is on for exactly the firms the old rule named.

#include <set>
#include <vector>

#include <QtCore/QString>
#include <gtest/gtest.h>

#include "data/owner_switches.h"

using owners::OwnerSwitches;
using owners::PrintLayouts;

namespace {

struct SwitchSpec {
    bool OwnerSwitches::*field;
    const char* name;
    std::set<QString> owners; // the tax numbers the old rule compared with
};

QString tax(const char* t) { return QString::fromLatin1(t); }

const std::vector<SwitchSpec>& specs()
{
    static const std::vector<SwitchSpec> table = {
        {&OwnerSwitches::typeStripChangesKind, "typeStripChangesKind",
         {tax("91184098-2-13"), tax("91741668-2-29"), tax("91852775-2-13"), tax("90528433-2-13"), tax("92418330-2-11"),
          tax("91295105-2-13"), tax("90962871-2-13"), tax("92185009-2-13")}},
        {&OwnerSwitches::windowTakesHeaderColour, "windowTakesHeaderColour", {tax("91073981-2-13")}},
        {&OwnerSwitches::invoiceWindowRed, "invoiceWindowRed", {tax("91073981-2-13")}},
        {&OwnerSwitches::quoteHidesDeadline, "quoteHidesDeadline", {tax("90417326-2-13")}},
        {&OwnerSwitches::pickingNotSaved, "pickingNotSaved", {tax("90528433-2-13")}},
        {&OwnerSwitches::projectCalledHandoverList, "projectCalledHandoverList", {tax("90528433-2-13")}},
        {&OwnerSwitches::purchaseTicketNeedsPersonalData, "purchaseTicketNeedsPersonalData", {tax("91073981-2-13")}},
        {&OwnerSwitches::confirmCashPayment, "confirmCashPayment", {tax("90639540-2-13")}},
        {&OwnerSwitches::confirmPaymentMethod, "confirmPaymentMethod", {tax("90962871-2-13")}},
        {&OwnerSwitches::noQuestionWithoutProject, "noQuestionWithoutProject", {tax("90851764-2-13")}},
        {&OwnerSwitches::showCashTurnover, "showCashTurnover", {tax("91073981-2-13")}},
        {&OwnerSwitches::invoiceSummaryMessage, "invoiceSummaryMessage", {tax("91418337-2-13")}},
        {&OwnerSwitches::reviewPricesAfterReceipt, "reviewPricesAfterReceipt", {tax("90639540-2-13")}},
        {&OwnerSwitches::askGlobalGap, "askGlobalGap", {tax("91073981-2-13")}},
        {&OwnerSwitches::barcodeReminderOnReceipt, "barcodeReminderOnReceipt", {tax("90639540-2-13"), tax("90851764-2-13")}},
        {&OwnerSwitches::lineIgnoresReservations, "lineIgnoresReservations",
         {tax("90417326-2-13"), tax("90528433-2-13"), tax("90740657-2-13"), tax("90851764-2-13")}},
        {&OwnerSwitches::freeStockUnclamped, "freeStockUnclamped", {tax("90740657-2-13")}},
        {&OwnerSwitches::orderShowsWarehouses1And8, "orderShowsWarehouses1And8", {tax("90417326-2-13")}},
        {&OwnerSwitches::documentLinesAtMost18, "documentLinesAtMost18", {tax("90740657-2-13")}},
        {&OwnerSwitches::priceDialogsStartFromListPrice, "priceDialogsStartFromListPrice", {tax("90740657-2-13")}},
        {&OwnerSwitches::repeatedItemNotice, "repeatedItemNotice",
         {tax("90417326-2-13"), tax("90528433-2-13"), tax("90740657-2-13")}},
        {&OwnerSwitches::noRepeatedItemsOnQuote, "noRepeatedItemsOnQuote", {tax("91306212-2-13")}},
        {&OwnerSwitches::ordersLoadedByDocument, "ordersLoadedByDocument",
         {tax("90417326-2-13"), tax("90528433-2-13"), tax("90740657-2-13"), tax("90851764-2-13")}},
        {&OwnerSwitches::ordersFromOtherPlaces, "ordersFromOtherPlaces", {tax("90417326-2-13")}},
        {&OwnerSwitches::worksheetsCollectedFromAnyWarehouse, "worksheetsCollectedFromAnyWarehouse", {tax("90639540-2-13")}},
        {&OwnerSwitches::collectedKind6LinesOffMain, "collectedKind6LinesOffMain", {tax("92074992-2-13")}},
        {&OwnerSwitches::collectedNotesKeepNoList, "collectedNotesKeepNoList", {tax("92074992-2-13")}},
        {&OwnerSwitches::receiptAllowsNegativeQuantity, "receiptAllowsNegativeQuantity", {tax("92307223-2-13")}},
        {&OwnerSwitches::overdrawOutsideWarehouse2, "overdrawOutsideWarehouse2", {tax("90851764-2-13")}},
        {&OwnerSwitches::receiptSetsItemSupplier, "receiptSetsItemSupplier", {tax("91418337-2-13")}},
        {&OwnerSwitches::noDeliveryNoteListRemark, "noDeliveryNoteListRemark", {tax("91306212-2-13")}},
        {&OwnerSwitches::worksheetFromWarehouseOne, "worksheetFromWarehouseOne", {tax("90639540-2-13")}},
        {&OwnerSwitches::worksheetNeedsPhone, "worksheetNeedsPhone", {tax("90639540-2-13")}},
        {&OwnerSwitches::userWarehouseIsTheOnly, "userWarehouseIsTheOnly", {tax("90851764-2-13")}},
        {&OwnerSwitches::pickingNeedsApproval, "pickingNeedsApproval", {tax("90417326-2-13")}},
        {&OwnerSwitches::creditKeepsConsignmentLinks, "creditKeepsConsignmentLinks", {tax("91529444-2-13")}},
        {&OwnerSwitches::copyKeepsDeliveryLinks, "copyKeepsDeliveryLinks", {tax("90528433-2-13")}},
        {&OwnerSwitches::itemPanelOpenOnReceipt, "itemPanelOpenOnReceipt", {tax("90639540-2-13")}},
        {&OwnerSwitches::itemSor2FilterNormalized, "itemSor2FilterNormalized", {tax("90639540-2-13")}},
        {&OwnerSwitches::itemNameSearchAlsoSor2, "itemNameSearchAlsoSor2", {tax("91295105-2-13")}},
        {&OwnerSwitches::itemSor2SearchAlsoSor3, "itemSor2SearchAlsoSor3", {tax("90639540-2-13")}},
        {&OwnerSwitches::itemListOwnWarehouseStock, "itemListOwnWarehouseStock", {tax("90851764-2-13")}},
        {&OwnerSwitches::itemListBrelkFilter, "itemListBrelkFilter", {tax("90962871-2-13")}},
        {&OwnerSwitches::partnerEmailSearchesWebshopLogin, "partnerEmailSearchesWebshopLogin", {tax("90417326-2-13")}},
        {&OwnerSwitches::partnerWebshopAddresses, "partnerWebshopAddresses", {tax("90417326-2-13")}},
        {&OwnerSwitches::partnerGroupOpensOnItemPrices, "partnerGroupOpensOnItemPrices", {tax("90417326-2-13")}},
        {&OwnerSwitches::partnerKelmarionType, "partnerKelmarionType", {tax("90740657-2-13")}},
        {&OwnerSwitches::retailPriceBands, "retailPriceBands", {tax("90639540-2-13")}},
        {&OwnerSwitches::groupTaxNumberLabel, "groupTaxNumberLabel", {tax("92529447-2-13")}},
        {&OwnerSwitches::orderShowsShippingAddress, "orderShowsShippingAddress", {tax("90417326-2-13")}},
        {&OwnerSwitches::shortProjectClause, "shortProjectClause", {tax("90851764-2-13")}},
        {&OwnerSwitches::noPointsClause, "noPointsClause", {tax("90417326-2-13")}},
        {&OwnerSwitches::noRoundingOnExportInvoice, "noRoundingOnExportInvoice", {tax("90417326-2-13")}},
        {&OwnerSwitches::receiptShowsMovementType, "receiptShowsMovementType", {tax("90639540-2-13")}},
        {&OwnerSwitches::interimCountUnprinted, "interimCountUnprinted", {tax("90740657-2-13")}},
        {&OwnerSwitches::voucherDatesKept, "voucherDatesKept", {tax("91630551-2-13")}},
    };
    return table;
}

// Every firm any rule named, and some that none did.
std::vector<QString> candidates()
{
    std::set<QString> all;
    for (const SwitchSpec& s : specs()) all.insert(s.owners.begin(), s.owners.end());
    std::vector<QString> out(all.begin(), all.end());
    for (const char* other : {"", "12345676-2-13", "90417326-2-14", " 90417326-2-13", "90417326-2-13 "})
        out.push_back(tax(other));
    return out;
}

TEST(OwnerSwitches, EachSwitchIsOnForExactlyTheFirmsItsRuleNamed)
{
    for (const SwitchSpec& s : specs())
        for (const QString& t : candidates())
            EXPECT_EQ(owners::ownerSwitches(t).*s.field, s.owners.count(t) == 1) << s.name << " of \"" << t.toStdString() << '"';
}

TEST(OwnerSwitches, LayoutFamiliesByFirm)
{
    EXPECT_EQ(owners::ownerSwitches(tax("90417326-2-13")).printLayouts, PrintLayouts::Prad);
    EXPECT_EQ(owners::ownerSwitches(tax("90528433-2-13")).printLayouts, PrintLayouts::Dunel);
    EXPECT_EQ(owners::ownerSwitches(tax("90740657-2-13")).printLayouts, PrintLayouts::Zubo);
    for (const QString& t : candidates()) {
        if (t == tax("90417326-2-13") || t == tax("90528433-2-13") || t == tax("90740657-2-13")) continue;
        EXPECT_EQ(owners::ownerSwitches(t).printLayouts, PrintLayouts::Standard) << t.toStdString();
    }
}

TEST(OwnerSwitches, AnUnknownFirmHasEverySwitchOff)
{
    const OwnerSwitches& none = owners::ownerSwitches(tax("11111111-2-41"));
    for (const SwitchSpec& s : specs()) EXPECT_FALSE(none.*s.field) << s.name;
    // The same row each time: read once, kept.
    EXPECT_EQ(&owners::ownerSwitches(tax("90639540-2-13")), &owners::ownerSwitches(tax("90639540-2-13")));
}

} // namespace
