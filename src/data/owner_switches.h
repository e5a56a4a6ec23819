#pragma once

// Behaviours single owner firms asked for, as one table keyed by the owner
// firm's tax number (`tulajdonos.adoszam`). Code asks the switch by what it
// changes ("does a receipt confirm a cash payment"); the tax numbers live in
// the table only. A firm not in the table has every switch off.

#include <QtCore/QString>

namespace owners {

// The owner's own layouts of the stock-movement and picking documents.
enum class PrintLayouts { Standard, Prad, Dunel, Zubo };

struct OwnerSwitches {
    // The document window.
    bool typeStripChangesKind = false;         // the user may change the kind on the type-button strip
    bool windowTakesHeaderColour = false;      // the document window takes the header panel's colour
    bool invoiceWindowRed = false;             // the invoice window is red
    bool quoteHidesDeadline = false;           // a quote hides its payment deadline
    bool pickingNotSaved = false;              // picking and work-sheet kinds are not saved from the window
    bool projectCalledHandoverList = false;    // "Projekt" reads "Átadási jegyzék" (the strip: "Átadási jegyz.")
    // The save's checks and questions.
    bool purchaseTicketNeedsPersonalData = false; // a purchase ticket with missing personal data is refused
    bool confirmCashPayment = false;           // a cash invoice or receipt is confirmed
    bool confirmPaymentMethod = false;         // the payment method of an invoice or receipt is confirmed
    bool noQuestionWithoutProject = false;     // no question about a document without a project
    bool showCashTurnover = false;             // the month's cash turnover is shown below the limit
    bool invoiceSummaryMessage = false;        // a summary of an invoice sent by e-mail
    bool reviewPricesAfterReceipt = false;     // the selling prices are reviewed after a goods receipt
    bool askGlobalGap = false;                 // "GLOBAL G.A.P. tanúsított termék?" on invoices and purchase tickets
    // Lines.
    bool barcodeReminderOnReceipt = false;     // a goods receipt reminds of an item without a barcode
    bool lineIgnoresReservations = false;      // a new line's quantity and free stock ignore reservations
    bool freeStockUnclamped = false;           // a line's free stock may show below zero
    bool orderShowsWarehouses1And8 = false;    // a customer order's line shows the stock of warehouses 1 and 8
    bool documentLinesAtMost18 = false;        // no more than 18 lines on a document
    bool priceDialogsStartFromListPrice = false; // the price picker and total modifier start from the list price
    bool repeatedItemNotice = false;           // an item put on the document again is let through with a notice
    bool noRepeatedItemsOnQuote = false;       // a quote takes an item only once
    bool ordersLoadedByDocument = false;       // reserved and ordered lines load by order document, linked to it
    bool ordersFromOtherPlaces = false;        // order loads name orders at other warehouses and addresses, keep order prices
    bool worksheetsCollectedFromAnyWarehouse = false; // collected work sheets come from every warehouse
    bool collectedKind6LinesOffMain = false;   // collected delivery-note lines of kind-6 items stay off the main document
    bool collectedNotesKeepNoList = false;     // collecting delivery notes keeps no list of them for the save
    bool receiptAllowsNegativeQuantity = false; // a goods receipt takes a negative quantity
    bool overdrawOutsideWarehouse2 = false;    // a line may take more than the free stock outside warehouse 2
    bool receiptSetsItemSupplier = false;      // a goods receipt records the partner as the item's supplier
    bool noDeliveryNoteListRemark = false;     // no "Kapcsolódó szállítólevél/előlegszámla számok" remark
    // Warehouses.
    bool worksheetFromWarehouseOne = false;    // work sheets always issue from warehouse 1
    bool worksheetNeedsPhone = false;          // a work sheet warns of a partner without a phone number
    bool userWarehouseIsTheOnly = false;       // a user bound to a warehouse has it as the only warehouse
    bool pickingNeedsApproval = false;         // activating a picking document needs its approval
    // Copies and credits.
    bool creditKeepsConsignmentLinks = false;  // a credit invoice keeps consignment delivery-note links
    bool copyKeepsDeliveryLinks = false;       // a copy keeps every line's delivery-note link
    // Items and partners.
    bool itemPanelOpenOnReceipt = false;       // the item picker opens its side panel from a goods receipt
    bool itemSor2FilterNormalized = false;     // the item list's second-line filter is normalised
    bool itemNameSearchAlsoSor2 = false;       // the item list's name filter also searches the second line
    bool itemSor2SearchAlsoSor3 = false;       // the item list's second-line filter also searches the third
    bool itemListOwnWarehouseStock = false;    // the item list shows the stock of one warehouse
    bool itemListBrelkFilter = false;          // the "BRELK" warehouse's users see only its item codes
    bool partnerEmailSearchesWebshopLogin = false; // the partner e-mail filter also searches the web-shop login
    bool partnerWebshopAddresses = false;      // the partner's web-shop pair holds its two web-shop addresses, in clear
    bool partnerGroupOpensOnItemPrices = false; // the partner group window opens on the groups' item prices
    bool partnerKelmarionType = false;         // the partner sheet offers the "Kelmarion típus:" classification
    bool retailPriceBands = false;             // automatic forint prices round to retail amounts, only rising
    bool packagingUnitDialog = false;          // an item's packaging units are edited in their dialog only
    bool itemHiddenOnMainDocumentBox = false;  // the item window offers "Főbizonylaton nem látszik"
    bool itemSecondWebshopBoxes = false;       // the item window offers the second web shop's two flags
    bool stockDocumentsWithoutPurchaseRight = false; // the turnover viewer opens stock documents without the purchase-price right
    // Printed texts.
    bool groupTaxNumberLabel = false;          // the buyer's EU tax number is labelled "Csop.adósz.:"
    bool orderShowsShippingAddress = false;    // a customer order prints the shipping address
    bool shortProjectClause = false;           // the project clause reads "Projekt: " and the description
    bool noPointsClause = false;               // no "Pontok száma összesen" clause
    bool noRoundingOnExportInvoice = false;    // the export invoice prints no rounding band
    bool noRoundingOnProforma = false;         // the proforma invoice prints no rounding line
    bool noRoundingOnWorkSheet = false;        // the work sheet prints no rounding line
    bool deliveryNoteFourDecimals = false;     // delivery notes print quantities with 4 decimals and no rounding row
    bool transferShowsListPrice = false;       // a printed transfer's line names end with their list price
    bool receiptShowsMovementType = false;     // the receipt prints the movement type
    // Cash.
    bool voucherDatesKept = false;             // a cash voucher's date is not moved to the latest voucher's
    // Stock counts.
    bool interimCountUnprinted = false;        // an interim count's documents are saved without printing at first
    // Analyses.
    bool agent102CountsAgent106 = false;       // the sales and purchase summaries' agent 102 also counts agent 106
    bool turnoverClosingByPaymentMethods = false; // the turnover closing lists payment methods 101 and 104, not warehouses
    // Production.
    bool productionWholePieces = false;        // a component's requirement rounds up to a whole piece
    bool productionNumberFromUnit = false;     // a run of one split unit takes that unit's identifier as its number
    // Planning.
    bool planningFillsToMaximumBelowMinimum = false; // purchase planning starts filling to the maximum below the minimum
    // Purchase planning of a branch: a user bound to the branch's warehouse
    // plans a customer order of the branch's partner into the order
    // warehouse (all 0: no branch).
    struct BranchPlanning {
        int userWarehouse = 0;
        int partner = 0;
        int orderWarehouse = 0;
    } planningBranch;
    PrintLayouts printLayouts = PrintLayouts::Standard;
};

// The switches of the owner firm with `taxNumber` (as read, exactly: the
// readers trim it); every switch off for a firm not in the table.
const OwnerSwitches& ownerSwitches(const QString& taxNumber);

// Behaviours single customers asked for by the name of their database (the
// connection's, exact match); every switch off for any other database.
struct DatabaseSwitches {
    bool labelStoreDialogPerLine = false; // the movement labels' store dialog opens for every line
};
const DatabaseSwitches& databaseSwitches(const QString& databaseName);

} // namespace owners
