/*
 * Holds the table that describes how the document window adapts to each document kind, together
 * with helpers that turn its group masks into control names. A row may serve several kinds, and a
 * field it does not set keeps the default from KindProfile. The table is built on the first lookup
 * and searched from the top, so the first row listing a kind wins. Nothing here touches a window:
 * callers get a description and apply it themselves.
 */
#include "documents/entry/session/kind_profile.h"

#include <vector>

#include "documents/entry/session/bizonylat_fajta.h"

namespace documents::entry {

// The strings act as keys outside this function too: the stock clearing looks for
// "SpeedButton_fizetesmod" among the hidden controls to decide how to price a line. Renaming a
// control therefore means changing such lookups as well.
QStringList controlsOfGroup(ControlGroup group)
{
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
    case GrpPartnerAddress:
        return {QStringLiteral("DBEdit_partner_iszam"), QStringLiteral("DBEdit_partner_telepules"),
                QStringLiteral("DBEdit_partner_cim"), QStringLiteral("DBEdit_partner_adoszam"),
                QStringLiteral("SpeedButton_szall")};
    }
    // Reached by a value that is not exactly one group, such as GrpStock | GrpReference, which is
    // 3 and matches no case. Masks belong in controlsOfGroups.
    return {};
}

// Walks the bits by doubling: 1, 2, 4 and so on up to 8192, then 16384 exceeds GrpPartnerAddress
// and the loop ends with fourteen groups. This needs the groups to be consecutive bits with
// GrpPartnerAddress the highest; a group added above it must become the new bound.
QList<ControlGroup> allControlGroups()
{
    QList<ControlGroup> out;
    for (unsigned g = GrpStock; g <= GrpPartnerAddress; g <<= 1) out << ControlGroup(g);
    return out;
}

// Names come out in bit order, however the mask was written: GrpShipping | GrpReference gives the
// two reference controls first, then the three shipping ones. A mask of 0 gives an empty list, and
// bits that belong to no group are ignored.
QStringList controlsOfGroups(unsigned groups)
{
    QStringList out;
    for (ControlGroup g : allControlGroups())
        if (groups & g) out << controlsOfGroup(g);
    return out;
}

namespace {

// Each block starts from a fresh KindProfile, so no setting carries over from one row to the next.
// The text members are bare pointers and must point at string literals, which live as long as the
// program; a pointer into a temporary string would dangle once the table is built.
std::vector<KindProfile> buildTable()
{
    std::vector<KindProfile> t;
    auto add = [&](KindProfile p) { t.push_back(std::move(p)); };
    {
        KindProfile p;
        p.kinds = {Fajta::RaktariBevet, Fajta::KomissioBevet};
        // The only row that asks for Sum; the others keep the UnitPrice default or hide the
        // amount.
        p.amount = AmountMode::Sum;
        p.hidden = GrpStock | GrpReference | GrpShipping;
        p.presetKey = "raktari_bevet_mozgasnem";
        p.partner = PartnerRule::PalletNewest;
        // Names the base kind of a pair, n and 100 + n, so both kinds of this row look for the
        // newest document in the same pair.
        p.palletPairKind = Fajta::RaktariBevet;
        p.ordered = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::FelvasarlasiJegy};
        p.hidden = GrpStock | GrpShipping | GrpDocNumber;
        p.presetKey = "felvasarlasijegy_mozgasnem";
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::RaktarkoziMozgas, Fajta::KomissioRaktarkozi};
        // A kind without amounts needs both this mode and GrpAmount in the mask: the mode is about
        // the amount field, the group about the label and edit on the window. The AtveteliJegy row
        // pairs them the same way.
        p.amount = AmountMode::Hidden;
        p.hidden = GrpAmount | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCurrency | GrpCashInstrument
            | GrpDocNumber | GrpFulfilment | GrpReference;
        p.presetKey = "raktarak_kozotti_mozgasnem";
        p.partnerButtonDisabled = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::RaktariKiadas, Fajta::KomissioKiadas};
        p.hidden = GrpReference | GrpShipping;
        p.presetKey = "raktari_kiadas_mozgasnem";
        p.partner = PartnerRule::PalletNewest;
        p.palletPairKind = Fajta::RaktariKiadas;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::Nyugta};
        p.hidden = GrpReference | GrpDocNumber | GrpStockDate | GrpFulfilment | GrpDeadline;
        // Cash is preset, but GrpPaymentMethod is not hidden and the payment button is enabled
        // below, so the preset stays visible on the window.
        p.cashPayment = true;
        p.presetKey = "nyugta_mozgasnem";
        p.partner = PartnerRule::ReceiptDefault;
        p.reserved = true;
        p.paymentButtonEnabled = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::Szallito, Fajta::KomissioSzallito};
        // Hiding GrpPaymentMethod reaches beyond the window: with its button among the hidden
        // controls, the stock clearing passes -1 as payment method when it prices a line.
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument;
        p.presetKey = "szallito_mozgasnem";
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::Szamla, Fajta::KomissioSzamla};
        p.hidden = GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "szamla_mozgasnem";
        p.reserved = true;
        p.redForOwner = true;
        // These are the kinds a predecessor may have, not the kinds of this row: only Szamla is
        // listed here, while the export row below lists both of its own kinds.
        p.predecessorKinds = {Fajta::Szamla};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::ExportSzamla, Fajta::KomissioExport};
        p.hidden = GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "exportszamla_mozgasnem";
        p.reserved = true;
        p.predecessorKinds = {Fajta::ExportSzamla, Fajta::KomissioExport};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::ElolegSzamla};
        p.hidden = GrpShipping | GrpDocNumber;
        p.partner = PartnerRule::ClearedUnlessStrip;
        // The same preset column as in the Szamla row, so a user's change to it affects both.
        p.presetKey = "szamla_mozgasnem";
        p.predecessorKinds = {Fajta::ElolegSzamla};
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::BizomanybaAdas, Fajta::KomissioBizomany};
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpCashInstrument;
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.presetKey = "bizatadas_mozgasnem";
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::ProformaSzamla};
        p.hidden = GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock;
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        // The movement type is hidden in this row, so the user could not correct a value left in
        // the header; writing 0 removes it.
        p.mozgasnemZero = true;
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::Arajanlat};
        p.hidden = GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock;
        // Kept apart from hidden because it depends on the owner's switch. Where the switch is off
        // the deadline stays visible, which is why fizhatText is still given below.
        p.hiddenForOwner = GrpDeadline;
        // The label texts contain accented letters in plain char literals, so they have to be read
        // as UTF-8; a Latin-1 conversion would garble them.
        p.teljdatumText = "Érvényesség:";
        p.fizhatText = "Terv.fiz.hat.:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::QuoteDefault;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::Munkalap};
        p.hidden = GrpReference | GrpDocNumber | GrpStockDate | GrpTarget | GrpPaymentMethod | GrpShipping
            | GrpCashInstrument | GrpPartnerAddress;
        p.teljdatumText = "Kezdete:";
        p.fizhatText = "Lejárta:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::QuoteDefault;
        p.cashPaymentUnlessStrip = true;
        // The only row with both the zero and a preset. The zero must be written first, so that
        // the user's preset can replace it; the other way round it would wipe the preset out.
        p.mozgasnemZero = true;
        p.presetKey = "szallito_mozgasnem";
        p.compactHeader = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::AjanlatKero};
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
        p.kinds = {Fajta::ProjektSzallito};
        p.hidden = GrpDocNumber | GrpDeadline | GrpPaymentMethod | GrpShipping | GrpCashInstrument;
        p.presetKey = "projektfelhasznalas_mozgasnem";
        p.partner = PartnerRule::ProjectDefault;
        p.reserved = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::SzallitoiRendeles};
        p.hidden = GrpDocNumber | GrpShipping | GrpStockDate | GrpMovementType | GrpTarget;
        p.forrasText = "Telephely:";
        // Has an effect because this row leaves GrpStock visible, unlike the VevoiRendeles row
        // below, which hides it.
        p.szabadkText = "Szabadkészlet:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::VevoiRendeles};
        p.hidden = GrpDocNumber | GrpStockDate | GrpShipping | GrpMovementType | GrpTarget | GrpStock;
        p.teljdatumText = "Száll.határidő:";
        p.forrasText = "Telephely:";
        p.partner = PartnerRule::ClearedUnlessStrip;
        p.mozgasnemZero = true;
        add(p);
    }
    {
        // The hotel booking: forint only, no stock, no warehouse, no shipping.
        KindProfile p;
        p.kinds = {Fajta::HotelFoglalas};
        p.hidden = GrpShipping | GrpDocNumber | GrpStockDate | GrpMovementType | GrpTarget | GrpStock | GrpCurrency;
        // No partner rule is set, so the default Keep leaves the header's partner alone.
        p.mozgasnemZero = true;
        add(p);
    }
    {
        KindProfile p;
        p.kinds = {Fajta::AtveteliJegy};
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

const KindProfile* kindProfile(int kind)
{
    // Built once, on the first call, and const from then on, so the returned pointers stay valid
    // until the program ends and may be kept. Callers must be ready for nullptr.
    static const std::vector<KindProfile> table = buildTable();
    // The loop variable has to remain a reference: with a copy, the returned address would point
    // at an object that is gone after the return.
    for (const KindProfile& p : table)
        if (p.kinds.contains(kind)) return &p;
    return nullptr;
}

// Works from the kind and the field name alone, without the table, so a kind that has no profile
// row simply falls under the "osszeg" rule. A field called "Netto_Osszeg" is hidden for an invoice
// but stays for RaktariBevet, where the "arbevetel" and "kedvezmeny" columns go instead.
bool gridColumnHidden(int kind, const QString& fieldName)
{
    // Lowered once so that the case of the field name does not matter; the patterns compared with
    // it must therefore be written in lower case.
    const QString n = fieldName.toLower();
    if (isOrPicks(kind, Fajta::RaktariBevet)) return n.contains(QLatin1String("arbevetel")) || n.contains(QLatin1String("kedvezmeny"));
    return n.contains(QLatin1String("osszeg"));
}

} // namespace documents::entry
