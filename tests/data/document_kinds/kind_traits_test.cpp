// The kind traits against the kind sets the rules listed before the traits
// had names: each set is written here as the rules spelled it, and a trait
// must hold for exactly those kinds.

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "data/document_kinds.h"

using kinds::KindTrait;

namespace {

struct TraitSpec {
    KindTrait trait;
    std::set<int> kinds; // the old rule's set
};

// Every kind number a document can carry, with room around the picking ones.
std::vector<int> everyKind()
{
    std::vector<int> out;
    for (int k = -1; k <= 230; ++k) out.push_back(k);
    return out;
}

const std::vector<TraitSpec>& specs()
{
    static const std::vector<TraitSpec> table = {
        // Correcting invoices, NAV reporting, the registers' credit actions.
        {KindTrait::Invoice, {5, 16, 18}},
        {KindTrait::InvoiceInclPicking, {5, 16, 18, 105, 118}},
        {KindTrait::InvoiceNotAdvance, {5, 18, 105, 118}},
        // Collective partner, payment restriction, the total window.
        {KindTrait::ReceiptOrInvoice, {3, 5, 16, 18, 105, 118}},
        {KindTrait::CollectivePartnerPicked, {3, 5, 16, 18, 57, 105, 118}},
        {KindTrait::ReceiptOrPlainInvoice, {3, 5, 105}},
        {KindTrait::ImmediatePayment, {3, 5, 14, 16, 18, 105, 118}},
        {KindTrait::SalesDocument, {3, 4, 5, 16, 18, 104, 105, 118}},
        {KindTrait::CashRoundsToFive, {3, 5, 9, 10, 11, 12, 15, 16, 17, 18, 25, 105, 118}},
        {KindTrait::FulfilmentDateRequired, {4, 5, 16, 18, 104, 105, 118}},
        {KindTrait::IssueDateInOrder, {2, 3, 4, 5, 13, 14, 16, 18, 102, 104, 105, 118}},
        {KindTrait::IssueDateRaisedToLatest, {2, 3, 4, 5, 9, 11, 12, 13, 14, 15, 16, 17, 18, 102, 104, 105, 118}},
        // The renumbering skipped 1, 6, 7 and 8; the save numbered 2..5, 9..18 and 25.
        {KindTrait::NoMainNumber, {1, 6, 7, 8}},
        {KindTrait::MainSeries, {2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 25, 57}},
        {KindTrait::ItemWarningShown, {3, 4, 5, 12, 16, 18, 104, 105, 118}},
        // The line's package check and the conversion's "ertekesitesi".
        {KindTrait::SoldInWholeUnits, {3, 4, 5, 10, 12, 16, 18, 104, 105, 118}},
        {KindTrait::ItemRemarkCopied, {4, 5, 12, 104, 105}},
        {KindTrait::StockOnly, {1, 2, 6, 7, 101, 102, 106, 107}},
        {KindTrait::NoIndividualItems, {9, 10, 11, 12, 15, 17, 25}},
        // The line's pricing (twice) and the amount column of the actions.
        {KindTrait::PricedWithoutSource, {2, 9, 10, 11, 12, 15, 17, 25, 102}},
        {KindTrait::SiteRequired, {10, 11, 12, 15, 25}},
        {KindTrait::InvoicesDeliveryNoteLines, {2, 3, 4, 5, 18, 102, 103, 104, 105, 118}},
        {KindTrait::NeedsMainDocumentLine, {2, 3, 4, 5, 9, 10, 13, 14, 15, 16, 18, 57, 102, 104, 105, 118}},
        {KindTrait::KeepsServiceLinesOnMain, {3, 4, 5, 18, 104, 105, 118}},
        // The movement types "tipus = 1" (window and conversion) and the window's incoming direction.
        {KindTrait::Inbound, {1, 14, 101}},
        {KindTrait::NoStockDirection, {9, 10, 11, 12, 15, 17, 57}},
        {KindTrait::BetweenWarehouses, {2, 6, 102, 106}},
        {KindTrait::AnyTargetWarehouse, {1, 2, 101, 102}},
        {KindTrait::LinkedMovementTypes, {2, 3, 4, 5, 8, 13, 14, 18}},
        {KindTrait::OwnerFromWarehouse, {2, 4, 5, 18, 102, 104, 105, 118}},
        {KindTrait::EkaerReported, {2, 4, 5, 18, 102, 105, 118}},
        {KindTrait::ProformaOrOrder, {9, 11, 12}},
        {KindTrait::NoCurrencyClause, {11, 13, 17, 101, 104, 105}},
        // The registers' "kozott(k, 9, 12)" and the list's "fajta >= 9 && fajta <= 12".
        {KindTrait::Convertible, {9, 10, 11, 12}},
        {KindTrait::StockMovementCaption, {6, 7, 101}},
        {KindTrait::InternalRemark, {25, 101, 102, 104, 105, 106, 107, 118}},
        {KindTrait::CustomerPartnerOnSave, {3, 4, 5, 7, 9, 10, 12, 13, 16, 18, 25, 57, 104, 105, 118}},
        {KindTrait::CustomerPartnerInPicker, {3, 4, 5, 7, 9, 10, 12, 13, 15, 16, 18, 25, 57, 104, 105, 118}},
        {KindTrait::SupplierPartnerOnSave, {1, 7, 11, 14, 15, 17, 101, 107}},
        {KindTrait::SupplierPartnerInPicker, {1, 11, 14, 17, 101, 107}},
        {KindTrait::SupplierFilter, {1, 11, 14, 101}},
        {KindTrait::PartnerTaxNumberChecked, {5, 12, 16, 18, 105, 118}},
        {KindTrait::DeliveryNoteBanWarned, {4, 12, 104}},
        {KindTrait::CreditLimitChecked, {2, 4, 5, 9, 12, 16, 18, 102, 104, 105, 118}},
        {KindTrait::PaidLater, {2, 4, 102, 104}},
        {KindTrait::PartnerProjectsOnly, {3, 4, 5, 9, 10, 12, 13, 14, 15, 16, 18, 25, 104, 105, 118}},
        {KindTrait::GlobalGapAsked, {5, 14, 105}},
        {KindTrait::StripKeepsPressed, {1, 2, 6, 11, 13, 14, 17, 18, 101, 102, 106, 118}},
        {KindTrait::StripOffersSiblings, {3, 4, 5, 7, 9, 10, 12, 15, 16, 104, 105, 107}},
        {KindTrait::SupplierButtonShown, {3, 5, 11, 16, 18}},
        {KindTrait::Picking, {101, 102, 104, 105, 106, 107, 118}},
        // The registers' "komissioFajta" and the list's picking filters.
        {KindTrait::PickingRegister, {101, 102, 104, 105, 118}},
        {KindTrait::PickingBecomesFinal, {102, 104, 105, 118}},
        {KindTrait::ActivationNeedsApproval, {102, 104, 105, 107, 118}},
        {KindTrait::StockItemPick, {1, 7, 101, 107}},
        {KindTrait::AdvanceItemAllowed, {9, 16}},
        {KindTrait::NoRepeatedItems, {3, 4, 5, 6, 7, 12, 18, 101, 102, 104, 105, 106, 107, 118}},
        {KindTrait::ReservationsOffered, {4, 5, 13, 16, 18, 104, 105, 118}},
        {KindTrait::CollectsDeliveryNotes, {3, 5, 18, 103, 105, 118}},
        {KindTrait::Copyable, {2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 25, 101, 102, 104, 105, 106, 107, 118}},
        // The sets the statements wrote out: the open debts a voucher settles
        // and the customer invoice register, the cash turnover (month and
        // limit), the partner's yearly turnover and list filter, the project
        // summary, the delivery notes an invoice collects, the data sheets'
        // numbers, the shelf-managed pickings and the heartbeat's ready ones.
        {KindTrait::CashSettled, {3, 5, 16, 18}},
        {KindTrait::CashSales, {3, 5, 16}},
        {KindTrait::CashTurnover, {3, 5, 14, 16}},
        {KindTrait::RetailTurnover, {3, 5}},
        {KindTrait::ProjectDelivery, {4, 13}},
        {KindTrait::ProjectCost, {4, 5, 13}},
        {KindTrait::InvoicedByCollecting, {4, 13, 16}},
        {KindTrait::DeliveryNoteOrInvoice, {4, 5}},
        {KindTrait::PickingInbound, {101, 102, 106}},
        {KindTrait::PickingOutbound, {102, 104, 105, 106, 107, 118}},
        {KindTrait::PickingShelved, {101, 104, 105}},
        {KindTrait::PickingShelvedOut, {104, 105}},
    };
    return table;
}

TEST(KindTraits, EachTraitHoldsForExactlyTheKindsItsRuleListed)
{
    for (const TraitSpec& s : specs())
        for (int k : everyKind())
            EXPECT_EQ(kinds::has(k, s.trait), s.kinds.count(k) == 1)
                << kinds::traitName(s.trait) << " of kind " << k;
}

TEST(KindTraits, EveryTraitHasItsRuleHereOnce)
{
    std::set<KindTrait> specified;
    for (const TraitSpec& s : specs()) EXPECT_TRUE(specified.insert(s.trait).second) << kinds::traitName(s.trait);
    for (KindTrait t : kinds::allTraits()) EXPECT_EQ(specified.count(t), 1u) << kinds::traitName(t);
    EXPECT_EQ(specified.size(), kinds::allTraits().size());
}

// The movement-type filter of a picking kind: the rule listed
// {102, 103, 104, 105, 108, 113, 114, 118}; the window now asks the trait of
// the kind it prepares.
TEST(KindTraits, PickingKindsLinkTheMovementTypesOfTheKindTheyPrepare)
{
    const std::set<int> old = {102, 103, 104, 105, 108, 113, 114, 118};
    for (int k : everyKind()) {
        const bool now = k > kinds::Fajta::Komissio && kinds::has(k - kinds::Fajta::Komissio, KindTrait::LinkedMovementTypes);
        EXPECT_EQ(now, old.count(k) == 1) << k;
    }
}

TEST(KindTraits, KindOrItsPickingKind)
{
    using namespace kinds::Fajta;
    for (int k : everyKind()) {
        EXPECT_EQ(kinds::isOrPicks(k, RaktariBevet), k == 1 || k == 101) << k;
        EXPECT_EQ(kinds::isOrPicks(k, Szamla), k == 5 || k == 105) << k;
        EXPECT_EQ(kinds::isOrPicks(k, RaktarkoziMozgas), k == 6 || k == 106) << k;
    }
}

// The print module's 0/1/2: picking over 100, the stock movements 1, 6 and
// 7, the rest documents.
TEST(KindTraits, PrintRoleIsTheOldModeNumber)
{
    for (int k : everyKind()) {
        const int old = k > 100 ? 2 : (k == 1 || k == 6 || k == 7) ? 0 : 1;
        EXPECT_EQ(static_cast<int>(kinds::printRole(k)), old) << k;
    }
    EXPECT_EQ(kinds::printRole(kinds::Fajta::KomissioSzamla), kinds::PrintRole::Picking);
    EXPECT_EQ(kinds::printRole(kinds::Fajta::RaktariKiadas), kinds::PrintRole::StockMovement);
    EXPECT_EQ(kinds::printRole(kinds::Fajta::Munkalap), kinds::PrintRole::Document);
}

TEST(KindTraits, NamedKindsAreTheTableNumbers)
{
    using namespace kinds::Fajta;
    const std::vector<std::pair<int, int>> named = {
        {RaktariBevet, 1},       {BizomanybaAdas, 2},    {Nyugta, 3},          {Szallito, 4},
        {Szamla, 5},             {RaktarkoziMozgas, 6},  {RaktariKiadas, 7},   {GyartasiLap, 8},
        {ProformaSzamla, 9},     {Arajanlat, 10},        {SzallitoiRendeles, 11}, {VevoiRendeles, 12},
        {ProjektSzallito, 13},   {FelvasarlasiJegy, 14}, {AjanlatKero, 15},    {ElolegSzamla, 16},
        {AtveteliJegy, 17},      {ExportSzamla, 18},     {Munkalap, 25},       {HotelFoglalas, 57},
        {KomissioBevet, 101},
        {KomissioBizomany, 102}, {KomissioSzallito, 104}, {KomissioSzamla, 105}, {KomissioRaktarkozi, 106},
        {KomissioKiadas, 107},   {KomissioExport, 118},
    };
    for (const auto& [name, number] : named) EXPECT_EQ(name, number);
    // Every row of the kind table has its name.
    for (const kinds::BizonylatFajtaSor& r : kinds::BizonylatFajta::rows()) {
        bool found = false;
        for (const auto& n : named) found = found || n.first == r.kind;
        EXPECT_TRUE(found) << r.kind;
    }
}

} // namespace

// A trait's kinds bound as one array value, in table order.
TEST(KindTraits, KindsParamIsTheTraitsKindsAsOneArray)
{
    for (KindTrait t : kinds::allTraits()) {
        const QVariantList bound = kinds::kindsParam(t).toList();
        std::vector<int> kinds;
        for (const QVariant& v : bound) kinds.push_back(v.toInt());
        EXPECT_EQ(kinds, kinds::kindsWith(t)) << kinds::traitName(t);
    }
}
