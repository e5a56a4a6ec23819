/*
 * Decides, per document kind, which header controls are hidden, what captions, partner rule and
 * presets apply, and which grid columns are dropped. The data sits in a table built once, on the
 * first lookup, where one row can serve several kind numbers. A row stores its hidden controls as
 * a bit mask of control groups, and the group functions turn such a mask into widget names. The
 * grid column rule stands apart: it tests the kind number directly and does not consult the table.
 */
#include "documents/entry/kind_profile.h"

#include <vector>

namespace documents::entry {

QStringList controlsOfGroup(ControlGroup group)
{
    // There is no default branch, so compilers that check enum switches can warn when a new group
    // has no case here.
    switch (group) {
    case GrpStock: return {QStringLiteral("Label_szabadk"), QStringLiteral("DBEdit_szabad")};
    case GrpReference: return {QStringLiteral("Label_hivszam"), QStringLiteral("DBEdit_hivszam")};
    case GrpShipping:
        return {QStringLiteral("Label_szallitasmod"), QStringLiteral("DBEdit_szallitasmod_str"),
                QStringLiteral("SpeedButton_szallitasmod")};
    case GrpDocNumber: return {QStringLiteral("Label_bizszam"), QStringLiteral("DBEdit_bizszam")};
    case GrpStockDate: return {QStringLiteral("Label_datum"), QStringLiteral("DBDateEdit_datum")};
    case GrpFulfilment: return {QStringLiteral("Label_teljdatum"), QStringLiteral("DBDateEdit_teljdatum")};
    case GrpDeadline: return {QStringLiteral("Label_fizhat"), QStringLiteral("DBDateEdit_fizhat")};
    case GrpPaymentMethod:
        return {QStringLiteral("Label_fizetesmod"), QStringLiteral("DBEdit_fizetesmod_str"),
                QStringLiteral("SpeedButton_fizetesmod")};
    case GrpCurrency:
        return {QStringLiteral("Label_deviza"), QStringLiteral("DBEdit_deviza_nev"), QStringLiteral("SpeedButton_deviza")};
    case GrpCashInstrument:
        return {QStringLiteral("Label_penzeszkoz_kod"), QStringLiteral("DBLookupComboBox_penzeszkoz_kod")};
    case GrpMovementType: return {QStringLiteral("Label_mn"), QStringLiteral("DBLookupComboBox_mn")};
    case GrpTarget: return {QStringLiteral("Label_cel"), QStringLiteral("DBLookupComboBox_cel")};
    case GrpAmount: return {QStringLiteral("Label_osszeg"), QStringLiteral("DBEdit_Osszeg")};
    // This group has no label of its own: four edit fields and a button.
    case GrpPartnerAddress:
        return {QStringLiteral("DBEdit_partner_iszam"), QStringLiteral("DBEdit_partner_telepules"),
                QStringLiteral("DBEdit_partner_cim"), QStringLiteral("DBEdit_partner_adoszam"),
                QStringLiteral("SpeedButton_szall")};
    }
    // Reached by a value that matches no single group, such as GrpStock | GrpReference. The result
    // is then empty, so a combined mask has to go through controlsOfGroups instead.
    return {};
}

// Lists the groups by walking the bits instead of naming them, so it relies on how the enum is
// numbered: one bit per group, GrpStock the lowest and GrpPartnerAddress the highest.
QList<ControlGroup> allControlGroups()
{
    QList<ControlGroup> out;
    // The counter is unsigned because shifting an enum value yields an integer, which is cast back
    // for the list. A group numbered above GrpPartnerAddress would be skipped here, and so by
    // controlsOfGroups too, unless the end of the loop moves with it.
    for (unsigned g = GrpStock; g <= GrpPartnerAddress; g <<= 1) out << ControlGroup(g);
    return out;
}

// Names follow the bit order of the groups, not the order in which the mask was written:
// GrpShipping | GrpStock gives the two stock names first, then the three shipping names. A mask of
// 0 gives an empty list, and bits that belong to no group are ignored.
QStringList controlsOfGroups(unsigned groups)
{
    QStringList out;
    for (ControlGroup g : allControlGroups())
        if (groups & g) out << controlsOfGroup(g);
    return out;
}

namespace {

// Each block starts from a fresh KindProfile, so nothing carries over from the block before, and a
// field that is not assigned keeps its default. A kind number should appear in one block only,
// since the lookup stops at the first match.
std::vector<KindProfile> buildTable()
{
    std::vector<KindProfile> t;
    // Takes the profile by value: add(p) copies it, and that copy is then moved into the vector.
    auto add = [&](KindProfile p) { t.push_back(std::move(p)); };
    {
        KindProfile p;
        p.kinds = {1, 101};
        p.amount = AmountMode::Sum;
        p.hidden = GrpStock | GrpReference | GrpShipping;
        p.presetKey = "raktari_bevet_mozgasnem";
        p.partner = PartnerRule::PalletNewest;
        // Kind 101 shares this row, so it also gets 1 here, not its own number. The row for 7 and
        // 107 works the same way with 7.
        p.palletPairKind = 1;
        p.ordered = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {14};
        p.hidden = GrpStock | GrpShipping | GrpDocNumber;
        p.presetKey = "felvasarlasijegy_mozgasnem";
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {6, 106};
        // The amount mode and the GrpAmount bit are separate fields; this row and the one for kind
        // 17 set both together.
        p.amount = AmountMode::Hidden;
        p.hidden = GrpAmount | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCurrency | GrpCashInstrument
            | GrpDocNumber | GrpFulfilment | GrpReference;
        p.presetKey = "raktarak_kozotti_mozgasnem";
        p.partnerButtonDisabled = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {7, 107};
        p.hidden = GrpReference | GrpShipping;
        p.presetKey = "raktari_kiadas_mozgasnem";
        p.partner = PartnerRule::PalletNewest;
        p.palletPairKind = 7;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {3};
        p.hidden = GrpReference | GrpDocNumber | GrpStockDate | GrpFulfilment | GrpDeadline;
        p.cashPayment = true;
        p.presetKey = "nyugta_mozgasnem";
        p.partner = PartnerRule::ReceiptDefault;
        p.reserved = true;
        p.paymentButtonEnabled = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {4, 104};
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument;
        p.presetKey = "szallito_mozgasnem";
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {5, 105};
        p.hidden = GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "szamla_mozgasnem";
        p.reserved = true;
        p.redFor91073981 = true;
        // Applies to 105 as well, which therefore gets 5 as its predecessor kind; the row for 18
        // and 118 lists both of its numbers.
        p.predecessorKinds = {5};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {18, 118};
        p.hidden = GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "exportszamla_mozgasnem";
        p.reserved = true;
        p.predecessorKinds = {18, 118};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {16};
        p.hidden = GrpShipping | GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "szamla_mozgasnem";
        p.predecessorKinds = {16};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {2, 102};
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "bizatadas_mozgasnem";
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {9};
        p.hidden = GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock;
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {10};
        p.hidden = GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock;
        // A mask separate from `hidden`, so the deadline group is not in this kind's general
        // hidden set, and the row still supplies fizhatText.
        p.hiddenFor90417326 = GrpDeadline;
        p.teljdatumText = "Érvényesség:";
        p.fizhatText = "Terv.fiz.hat.:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::QuoteDefault;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {25};
        p.hidden = GrpReference | GrpDocNumber | GrpStockDate | GrpTarget | GrpPaymentMethod | GrpShipping
            | GrpCashInstrument | GrpPartnerAddress;
        p.teljdatumText = "Kezdete:";
        p.fizhatText = "Lejárta:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::QuoteDefault;
        p.cashPaymentUnlessStrip = true;
        // The other rows that set mozgasnemZero also hide GrpMovementType and have no presetKey;
        // this one leaves the group out of its mask and names a key.
        p.mozgasnemZero = true;
        p.presetKey = "szallito_mozgasnem";
        p.compactHeader = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {15};
        p.hidden = GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpFulfilment
            | GrpDeadline | GrpStock;
        p.teljdatumText = "Száll.határidő:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {13};
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCashInstrument;
        p.presetKey = "projektfelhasznalas_mozgasnem";
        p.partner = PartnerRule::ProjectDefault;
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {11};
        p.hidden = GrpDocNumber | GrpShipping | GrpStockDate | GrpMovementType | GrpTarget;
        p.forrasText = "Telephely:";
        // GrpStock is absent from this row's mask, unlike in the neighbouring rows.
        p.szabadkText = "Szabadkészlet:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {12};
        p.hidden = GrpDocNumber | GrpStockDate | GrpShipping | GrpMovementType | GrpTarget | GrpStock;
        p.teljdatumText = "Száll.határidő:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {17};
        p.amount = AmountMode::Hidden;
        p.hidden = GrpDocNumber | GrpStockDate | GrpMovementType | GrpDeadline | GrpPaymentMethod | GrpShipping
            | GrpCurrency | GrpCashInstrument | GrpTarget | GrpAmount | GrpStock;
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    return t;
}

} // namespace

// Returns nullptr for a kind without a row, for example 8, so callers must check the result before
// using it.
const KindProfile* kindProfile(int kind)
{
    // Built on the first call and never changed afterwards, so the returned pointers stay valid
    // and may be kept. A non-const table that grew later could move its rows and break them.
    static const std::vector<KindProfile> table = buildTable();
    for (const KindProfile& p : table)
        if (p.kinds.contains(kind)) return &p;
    return nullptr;
}

// Matches on parts of the field name. A name containing "osszeg" stays visible for kinds 1 and 101
// and is hidden for every other number, including those without a profile; "arbevetel" and
// "kedvezmeny" work the other way round.
bool gridColumnHidden(int kind, const QString& fieldName)
{
    // The searches below are case-sensitive with lower-case patterns, so the name is lowered
    // first.
    const QString n = fieldName.toLower();
    if (kind == 1 || kind == 101) return n.contains(QLatin1String("arbevetel")) || n.contains(QLatin1String("kedvezmeny"));
    return n.contains(QLatin1String("osszeg"));
}

} // namespace documents::entry
