/*
 * Answers which special behaviours apply to an owner firm, looked up by tax number, or to a
 * database, looked up by name. Both tables are hard-coded, built on first use and read-only
 * afterwards, so the look-ups can hand out references that stay valid for the rest of the run. A
 * key without a row gets a shared default object rather than an error, so callers can test a
 * switch without checking first whether the firm or database is listed. The two look-ups are
 * independent: neither consults the other's table.
 */
#include "data/owner_switches.h"

#include <utility>
#include <vector>

namespace owners {

namespace {

// One row per owner firm that asked for something of its own.
const std::vector<std::pair<QString, OwnerSwitches>>& table()
{
    // A row names just the switches it changes; members left out keep the defaults of
    // OwnerSwitches. Designated initialisers must follow the declaration order of the struct, so a
    // switch added to a row at the wrong place does not compile. Rows are not combined: a
    // behaviour that several firms share, such as typeStripChangesKind, has to be set in the row
    // of each of them.
    static const std::vector<std::pair<QString, OwnerSwitches>> rows = {
        {QStringLiteral("90417326-2-13"),
         {.quoteHidesDeadline = true,
          .lineIgnoresReservations = true,
          .orderShowsWarehouses1And8 = true,
          .repeatedItemNotice = true,
          .ordersLoadedByDocument = true,
          .ordersFromOtherPlaces = true,
          .pickingNeedsApproval = true,
          .partnerEmailSearchesWebshopLogin = true,
          .partnerWebshopAddresses = true,
          .partnerGroupOpensOnItemPrices = true,
          .packagingUnitDialog = true,
          .itemSecondWebshopBoxes = true,
          .orderShowsShippingAddress = true,
          .noPointsClause = true,
          .noRoundingOnExportInvoice = true,
          .noRoundingOnProforma = true,
          .noRoundingOnWorkSheet = true,
          .deliveryNoteFourDecimals = true,
          .transferShowsListPrice = true,
          .planningFillsToMaximumBelowMinimum = true,
          .planningBranch = {.userWarehouse = 8, .partner = 20568, .orderWarehouse = 1},
          .printLayouts = PrintLayouts::Prad}},
        {QStringLiteral("90528433-2-13"),
         {.typeStripChangesKind = true,
          .pickingNotSaved = true,
          .projectCalledHandoverList = true,
          .lineIgnoresReservations = true,
          .repeatedItemNotice = true,
          .ordersLoadedByDocument = true,
          .copyKeepsDeliveryLinks = true,
          .stockDocumentsWithoutPurchaseRight = true,
          .agent102CountsAgent106 = true,
          .turnoverClosingByPaymentMethods = true,
          .printLayouts = PrintLayouts::Dunel}},
        {QStringLiteral("90639540-2-13"),
         {.confirmCashPayment = true,
          .reviewPricesAfterReceipt = true,
          .barcodeReminderOnReceipt = true,
          .worksheetsCollectedFromAnyWarehouse = true,
          .worksheetFromWarehouseOne = true,
          .worksheetNeedsPhone = true,
          .itemPanelOpenOnReceipt = true,
          .itemSor2FilterNormalized = true,
          .itemSor2SearchAlsoSor3 = true,
          .retailPriceBands = true,
          .receiptShowsMovementType = true}},
        {QStringLiteral("90740657-2-13"),
         {.lineIgnoresReservations = true,
          .freeStockUnclamped = true,
          .documentLinesAtMost18 = true,
          .priceDialogsStartFromListPrice = true,
          .repeatedItemNotice = true,
          .ordersLoadedByDocument = true,
          .partnerKelmarionType = true,
          .interimCountUnprinted = true,
          .printLayouts = PrintLayouts::Zubo}},
        {QStringLiteral("90851764-2-13"),
         {.noQuestionWithoutProject = true,
          .barcodeReminderOnReceipt = true,
          .lineIgnoresReservations = true,
          .ordersLoadedByDocument = true,
          .overdrawOutsideWarehouse2 = true,
          .userWarehouseIsTheOnly = true,
          .itemListOwnWarehouseStock = true,
          .shortProjectClause = true}},
        {QStringLiteral("90962871-2-13"),
         {.typeStripChangesKind = true, .confirmPaymentMethod = true, .itemListBrelkFilter = true}},
        {QStringLiteral("91073981-2-13"),
         {.windowTakesHeaderColour = true,
          .invoiceWindowRed = true,
          .purchaseTicketNeedsPersonalData = true,
          .showCashTurnover = true,
          .askGlobalGap = true}},
        {QStringLiteral("91184098-2-13"), {.typeStripChangesKind = true, .itemHiddenOnMainDocumentBox = true}},
        {QStringLiteral("91295105-2-13"), {.typeStripChangesKind = true, .itemNameSearchAlsoSor2 = true}},
        {QStringLiteral("91306212-2-13"), {.noRepeatedItemsOnQuote = true, .noDeliveryNoteListRemark = true}},
        {QStringLiteral("92074992-2-13"), {.collectedKind6LinesOffMain = true, .collectedNotesKeepNoList = true}},
        {QStringLiteral("91418337-2-13"), {.invoiceSummaryMessage = true, .receiptSetsItemSupplier = true}},
        {QStringLiteral("91529444-2-13"), {.creditKeepsConsignmentLinks = true}},
        {QStringLiteral("91630551-2-13"), {.voucherDatesKept = true}},
        {QStringLiteral("91741668-2-29"), {.typeStripChangesKind = true}},
        {QStringLiteral("91852775-2-13"), {.typeStripChangesKind = true}},
        {QStringLiteral("92185009-2-13"), {.typeStripChangesKind = true}},
        {QStringLiteral("92307223-2-13"), {.receiptAllowsNegativeQuantity = true}},
        {QStringLiteral("92418330-2-11"), {.typeStripChangesKind = true}},
        {QStringLiteral("92529447-2-13"), {.groupTaxNumberLabel = true}},
        {QStringLiteral("91963882-2-13"), {.productionWholePieces = true}},
        {QStringLiteral("92296116-2-13"), {.productionNumberFromUnit = true}},
    };
    return rows;
}

} // namespace

// The tax number is compared as a whole, hyphens included: "91741668-2-29" finds its row and gets
// typeStripChangesKind, while "91741668-2-13" or "91741668229" gets the defaults. Callers
// therefore have to pass it in the form the table uses.
const OwnerSwitches& ownerSwitches(const QString& taxNumber)
{
    // Static because it is returned by reference and has to outlive the call.
    static const OwnerSwitches none;
    // Bound by reference on purpose: `switches` then names the row inside the static vector,
    // whereas a by-value binding would return a reference to a copy that dies with the loop. The
    // first match wins, so a second row under the same tax number would have no effect.
    for (const auto& [tax, switches] : table())
        if (tax == taxNumber) return switches;
    return none;
}

// Works like ownerSwitches, with the database name as the key. The comparison is case-sensitive:
// "gorvelin_data" does not find the row of "Gorvelin_Data" and gets the defaults.
const DatabaseSwitches& databaseSwitches(const QString& databaseName)
{
    static const DatabaseSwitches none;
    static const std::vector<std::pair<QString, DatabaseSwitches>> rows = {
        {QStringLiteral("Gorvelin_Data"), {.labelStoreDialogPerLine = true}},
    };
    // By reference for the same reason as in ownerSwitches: the result must point into the static
    // rows.
    for (const auto& [name, switches] : rows)
        if (name == databaseName) return switches;
    return none;
}

} // namespace owners
