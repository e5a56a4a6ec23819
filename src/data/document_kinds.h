#pragma once

// The document kinds (`bizonylat_fajta`) as named data: the kind numbers, the
// row of each kind (type button, caption, stock direction, which totals the
// window shows) and the traits the rules ask about. Code asks "is this an
// invoice", "does it need a fulfilment date"; it never lists kind numbers.
//
// A picking kind (`Komissió`) is 100 + the kind it prepares. A trait is true
// for exactly the kinds it lists: a picking kind has a trait only where it is
// listed, never through its base kind.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace kinds {

// The kind numbers, named as the program names them.
namespace Fajta {
inline constexpr int RaktariBevet = 1;       // "Raktári bevét"
inline constexpr int BizomanybaAdas = 2;     // "Bizományba adás"
inline constexpr int Nyugta = 3;             // "Nyugta"
inline constexpr int Szallito = 4;           // "Szállító"
inline constexpr int Szamla = 5;             // "Számla"
inline constexpr int RaktarkoziMozgas = 6;   // "Raktárközi mozgás"
inline constexpr int RaktariKiadas = 7;      // "Raktári kiadás"
inline constexpr int GyartasiLap = 8;        // "Gyártási lap"
inline constexpr int ProformaSzamla = 9;     // "Proforma számla"
inline constexpr int Arajanlat = 10;         // "Árajánlat"
inline constexpr int SzallitoiRendeles = 11; // "Szállítói rendelés"
inline constexpr int VevoiRendeles = 12;     // "Vevői rendelés"
inline constexpr int ProjektSzallito = 13;   // "Projekt szállító"
inline constexpr int FelvasarlasiJegy = 14;  // "Felvásárlási jegy"
inline constexpr int AjanlatKero = 15;       // "Ajánlat kérő"
inline constexpr int ElolegSzamla = 16;      // "Előlegszámla"
inline constexpr int AtveteliJegy = 17;      // "Átvételi jegy"
inline constexpr int ExportSzamla = 18;      // "Exp.számla"
inline constexpr int Munkalap = 25;          // "Munkalap"
inline constexpr int HotelFoglalas = 57;     // the hotel module's booking ("Foglalási lap")
// A picking kind is this much over the kind it prepares.
inline constexpr int Komissio = 100;
inline constexpr int KomissioBevet = Komissio + RaktariBevet;
inline constexpr int KomissioBizomany = Komissio + BizomanybaAdas;
inline constexpr int KomissioSzallito = Komissio + Szallito;
inline constexpr int KomissioSzamla = Komissio + Szamla;
inline constexpr int KomissioRaktarkozi = Komissio + RaktarkoziMozgas;
inline constexpr int KomissioKiadas = Komissio + RaktariKiadas;
inline constexpr int KomissioExport = Komissio + ExportSzamla;
} // namespace Fajta

// Stock direction of a kind (`RaktarIrany`).
enum RaktarIranyKod { IranyNincs = 0, IranyBe = 1, IranyKi = 2, IranyMindketto = 3 };

// Which layout family prints a document of the kind (the print module's
// 0/1/2 "mod").
enum class PrintRole { StockMovement = 0, Document = 1, Picking = 2 };

struct BizonylatFajtaSor {
    int kind = 0;
    const char* button = nullptr;  // the type button's name, nullptr: none
    const char* caption = nullptr; // the button's caption
    int raktarIrany = IranyNincs;
    bool salesTotals = false;      // sales totals shown (else cost)
};

// What the rules ask about a kind. Where two rules ask nearly the same
// question of slightly different kinds, they are two traits, named by what
// differs.
enum class KindTrait {
    // Invoices and receipts.
    Invoice,                   // Számla, Előlegszámla, Export számla: corrected by one of their own kind
    InvoiceInclPicking,        // the invoices and their picking kinds
    InvoiceNotAdvance,         // the invoices but the advance invoice, with their picking kinds
    ReceiptOrInvoice,          // receipt, invoices and their picking kinds: a collective partner may stand on them
    CollectivePartnerPicked,   // a collective partner may be picked: the ReceiptOrInvoice kinds and the hotel booking (refused at its save)
    ReceiptOrPlainInvoice,     // receipt and Számla (also picked): the cash and payment confirmations
    ImmediatePayment,          // paid on the spot: a cash voucher may follow the save
    SalesDocument,             // receipt, delivery note, invoices: returns of sold goods
    CashRoundsToFive,          // a cash forint total rounds to 5
    // Dates and numbers.
    FulfilmentDateRequired,    // "A Teljesítés dátum mezőt kötelező kitölteni!"
    IssueDateInOrder,          // the issue date may not go behind the latest of the kind (window)
    IssueDateRaisedToLatest,   // the save raises an earlier issue date to the latest of the kind
    NoMainNumber,              // takes no number of the main series when a document is renumbered
    MainSeries,                // the save gives it a number of the main series
    // Lines.
    ItemWarningShown,          // the item's warning text is shown when it goes on the document
    SoldInWholeUnits,          // lines sold in whole minimum sales units
    ItemRemarkCopied,          // the item's remark for documents is copied onto the line
    StockOnly,                 // only stock items: a service item is refused
    StockItemPick,             // the item pick refuses a service, non-stock or advance-type item
    AdvanceItemAllowed,        // an advance-type item may be picked directly
    NoRepeatedItems,           // an item goes on the document once (unless the settings allow repeats)
    ReservationsOffered,       // the partner's reserved goods are offered for loading
    CollectsDeliveryNotes,     // the partner's open delivery notes, hand-overs, advances and work sheets are collected
    NoIndividualItems,         // no individual (serial) item tracking on the line
    PricedWithoutSource,       // lines priced even without a source warehouse
    SiteRequired,              // "A telephely nem lehet üres!" without a direction
    InvoicesDeliveryNoteLines, // a line may invoice a delivery-note line
    NeedsMainDocumentLine,     // at least one line shown on the main document
    KeepsServiceLinesOnMain,   // a conversion marks service lines as main-document only
    // Stock and warehouses.
    Inbound,                   // goods come in: movement types of type 1
    NoStockDirection,          // the window's stock direction is none
    BetweenWarehouses,         // a source and a target warehouse (consignment, transfer)
    AnyTargetWarehouse,        // every warehouse may be the target
    LinkedMovementTypes,       // movement types limited to those linked to the kind
    OwnerFromWarehouse,        // a foreign warehouse's owner becomes the partner
    EkaerReported,             // the road-transport (EKÁER) fields are shown
    ProformaOrOrder,           // converts without stock movement or movement type
    NoCurrencyClause,          // the document's clause says nothing of the amounts' currency
    Convertible,               // the registers offer to convert it into another kind
    StockMovementCaption,      // the window's caption is the stock movement's ("Raktár mozgás")
    InternalRemark,            // the internal remark panel is shown
    // Partners.
    CustomerPartnerOnSave,     // the save accepts a buyer-type partner (types 1, 3, 5)
    CustomerPartnerInPicker,   // the picker accepts any partner
    SupplierPartnerOnSave,     // the save accepts a supplier-type partner (types 2, 3, 5)
    SupplierPartnerInPicker,   // the picker accepts a supplier-type partner
    SupplierFilter,            // the picker opens on "Szállító"
    PartnerTaxNumberChecked,   // the partner's tax number is checked on putting it on
    DeliveryNoteBanWarned,     // a partner barred from delivery notes is warned of
    CreditLimitChecked,        // the partner's credit limit is checked
    PaidLater,                 // paid later whatever the payment method (credit limit)
    PartnerProjectsOnly,       // the project picker lists only the partner's projects
    GlobalGapAsked,            // the owner who asks for GLOBAL G.A.P. asks on these
    // The document window's type strip.
    StripKeepsPressed,         // with lines, only the pressed button stays
    StripOffersSiblings,       // with lines, the pressed button offers its sales siblings
    SupplierButtonShown,       // the supplier button is shown
    // Picking, copy, storno.
    Picking,                   // a picking kind
    PickingRegister,           // a picking kind with the registers' picking panel and list columns
    PickingBecomesFinal,       // a picking kind that becomes a numbered final document
    ActivationNeedsApproval,   // activating the picking document needs approval
    Copyable,                  // a document of the kind may be copied
    // What the lists, registers and services read from the database.
    CashSettled,               // receipt and invoices a customer pays off: the debts a cash voucher settles
    CashSales,                 // receipt, invoice and advance invoice sold for cash
    CashTurnover,              // receipt, invoice, advance invoice and purchase ticket: the partner's cash turnover
    RetailTurnover,            // receipt and Számla: the partner's sales turnover and last prices
    ProjectDelivery,           // delivery notes booked on a project (Szállító, Projekt szállító)
    ProjectCost,               // the project's delivery notes and invoices: its booked cost
    InvoicedByCollecting,      // delivery notes and advance invoices an invoice collects
    DeliveryNoteOrInvoice,     // Számla and Szállító: the documents a printed data sheet lists
    PickingInbound,            // picking kinds whose goods come into a warehouse
    PickingOutbound,           // picking kinds whose goods leave a warehouse
    PickingShelved,            // picking kinds that move goods over the shelves of warehouse 1
    PickingShelvedOut,         // those of them that issue goods
};

// True when `kind` is `base` or the picking kind that prepares it (100 + base).
constexpr bool isOrPicks(int kind, int base) { return kind == base || kind == Fajta::Komissio + base; }

// True when `kind` has `trait`.
bool has(int kind, KindTrait trait);
// The kinds that have `trait`, in table order.
const std::vector<int>& kindsWith(KindTrait trait);
// The kinds with `trait` as one bound value, for "= ANY($n::int[])".
QVariant kindsParam(KindTrait trait);
// Every trait, for walking them.
std::vector<KindTrait> allTraits();
// The trait's name, for messages.
const char* traitName(KindTrait trait);

// The layout family printing a document of the kind.
PrintRole printRole(int kind);

// The kind table (`BizonylatFajta`).
namespace BizonylatFajta {

// Every kind that has a row, in the order of the button strip.
const std::vector<BizonylatFajtaSor>& rows();
// The kinds that have a type button, in strip order.
std::vector<int> buttonKinds();
// The row of a kind; a kind over 100 without a row of its own follows its
// base kind. nullptr when there is none.
const BizonylatFajtaSor* find(int kind);
// The display name (caption and lists); empty for kinds without a name.
QString nev(int kind);
// Stock direction; a kind over 100 has the direction of its base kind,
// kinds without a row none (0).
int raktarIrany(int kind);
// True when the window shows the sales totals for the kind.
bool salesTotals(int kind);
// The kind a picking kind prepares (kind - 100 over 100), else the kind.
int baseKind(int kind);

} // namespace BizonylatFajta

} // namespace kinds
