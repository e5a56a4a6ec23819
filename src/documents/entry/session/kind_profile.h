#pragma once

// How the document-entry window adapts itself to a document kind: the
// per-kind table of the profile (amount edit, hidden control groups, label
// texts, presets, partner rule and the extras) and the result of applying it
// (ProfileView), which the window shows and the tests read without a window.

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace documents::entry {

// Control groups a profile hides (all are Tag-10000 controls).
enum ControlGroup : unsigned {
    GrpStock = 1u << 0,          // Label_szabadk, DBEdit_szabad
    GrpReference = 1u << 1,      // Label_hivszam, DBEdit_hivszam
    GrpShipping = 1u << 2,       // Label_szallitasmod, DBEdit_szallitasmod_str, SpeedButton_szallitasmod
    GrpDocNumber = 1u << 3,      // Label_bizszam, DBEdit_bizszam
    GrpStockDate = 1u << 4,      // Label_datum, DBDateEdit_datum
    GrpFulfilment = 1u << 5,     // Label_teljdatum, DBDateEdit_teljdatum
    GrpDeadline = 1u << 6,       // Label_fizhat, DBDateEdit_fizhat
    GrpPaymentMethod = 1u << 7,  // Label_fizetesmod, DBEdit_fizetesmod_str, SpeedButton_fizetesmod
    GrpCurrency = 1u << 8,       // Label_deviza, DBEdit_deviza_nev, SpeedButton_deviza
    GrpCashInstrument = 1u << 9, // Label_penzeszkoz_kod, DBLookupComboBox_penzeszkoz_kod
    GrpMovementType = 1u << 10,  // Label_mn, DBLookupComboBox_mn
    GrpTarget = 1u << 11,        // Label_cel, DBLookupComboBox_cel
    GrpAmount = 1u << 12,        // Label_osszeg, DBEdit_Osszeg
    GrpPartnerAddress = 1u << 13 // the partner's postal code, settlement, address, tax number, SpeedButton_szall
};

// The controls of a group, by name.
QStringList controlsOfGroup(ControlGroup group);
// The controls of every group in `groups`.
QStringList controlsOfGroups(unsigned groups);
// Every group, for walking them.
QList<ControlGroup> allControlGroups();

enum class AmountMode { Sum, UnitPrice, Hidden };

// How a profile treats the partner on the header.
enum class PartnerRule {
    Keep,                 // no change
    Cleared,              // address keys and partner cleared
    ClearedUnlessStrip,   // the same, unless the type-button strip is open
    ReceiptDefault,       // kind 3: cleared and the receipt default partner, unless the
                          // strip is open and the partner may be changed
    QuoteDefault,         // kinds 10, 25: unless the strip is open, cleared and the quote default
    ProjectDefault,       // kind 13: the project-delivery default partner
    PalletNewest          // kinds 1, 7 (and picking): the partner of the newest document of the pair
};

struct KindProfile {
    QList<int> kinds;
    AmountMode amount = AmountMode::UnitPrice;
    unsigned hidden = 0;
    // Hidden too where the owner's switch `quoteHidesDeadline` is on.
    unsigned hiddenForOwner = 0;
    const char* teljdatumText = nullptr; // Label_teljdatum
    const char* fizhatText = nullptr;    // Label_fizhat
    const char* forrasText = nullptr;    // Label_forras
    const char* szabadkText = nullptr;   // Label_szabadk
    PartnerRule partner = PartnerRule::Keep;
    bool cashPayment = false;            // fizetesmod_kod := the cash payment method
    bool cashPaymentUnlessStrip = false; // the same, unless the strip is open
    bool mozgasnemZero = false;          // mozgasnem_kod := 0 (before the preset)
    const char* presetKey = nullptr;     // the user's movement-type preset column
    int palletPairKind = 0;              // pallet layout with the newest of kind n or 100 + n
    bool reserved = false;               // Foglalt_tetelek_betoltese visible
    bool ordered = false;                // Rendeles_alatt_allo_tetelek_betoltese visible
    bool partnerButtonDisabled = false;
    bool paymentButtonEnabled = false;
    QList<int> predecessorKinds;         // predecessor panel for these source kinds
    bool compactHeader = false;          // work sheet: warehouse panel moved, Panel_fej 30 high
    bool redForOwner = false;            // window red where the owner's `invoiceWindowRed` is on
};

// The profile row of a kind; nullptr for a kind without one.
const KindProfile* kindProfile(int kind);

// What a profile change leaves on the window.
struct ProfileView {
    int kind = 0;
    int raktarIrany = 0;
    QString caption;                 // window caption and PanelMindigFej
    QString amountPrefix;            // "Nettó" or "Bruttó"
    bool gross = false;              // amounts entered gross
    QString amountField;             // field of DBEdit_Osszeg (empty: hidden)
    int amountButtonTag = 0;         // 1: gross entry
    bool amountPickerEnabled = false;
    unsigned hiddenGroups = 0;
    QSet<QString> hiddenControls;    // Tag-10000 controls hidden
    QSet<QString> disabledControls;  // controls disabled
    QHash<QString, QString> labels;  // label texts by control name
    bool panelFej2Visible = true;
    bool palletLayout = false;
    bool internalRemarkVisible = false; // Panel_megjegyzes_csak_komissio
    bool worksheetVisible = false;      // Panel_csak_munkalap
    bool predecessorVisible = false;    // Panel_elozmeny
    QString predecessorText;            // forras_bizonylat
    QString predecessorKindText;        // "(" + name + ")"
    bool projectVisible = false;
    bool projectButtonEnabled = false;
    QSet<QString> visibleActions;       // of the actions a profile shows or hides
    QSet<QString> disabledActions;      // Rogzites, Felosztas
    bool compactHeader = false;
    bool redWindow = false;
    bool fej2Colour = false;            // the window takes Panel_fej2's colour
    QStringList totalsFields;           // DBText1 .. DBText4
    QString gridLayoutKey;              // "RaktarmozgasForm" + kind
};

// Grid columns a kind hides after its layout is loaded: for kinds 1 and 101
// those whose field name contains "arbevetel" or "kedvezmeny", for the rest
// those containing "osszeg".
bool gridColumnHidden(int kind, const QString& fieldName);

} // namespace documents::entry
