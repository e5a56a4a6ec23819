/*
 * Answers questions about document kinds from two constant tables. The first gives each trait its
 * list of kinds and is indexed by trait value; has, kindsWith, kindsParam and traitName reach a
 * row through rowOf. The second, in BizonylatFajta, gives a kind its button, caption, stock
 * direction and sales-totals flag, and is searched with find. For a kind above Komissio without a
 * row of its own, find falls back to the base kind, while the traits match only the numbers
 * listed. Both tables are built on first use and do not change afterwards.
 */
#include "data/document_kinds.h"

#include <algorithm>
#include <stdexcept>

#include "data/ini_funct_names.h"

namespace kinds {

namespace {

using namespace Fajta;

struct TraitRow {
    KindTrait trait;
    const char* name;
    // Kept in the order written: kindsWith and kindsParam pass it on as it stands.
    std::vector<int> kinds;
};

// Each trait and the kinds that have it: the one place kind numbers are listed.
const std::vector<TraitRow>& traitRows()
{
    // A new KindTrait needs a row here, or a query on it throws from rowOf. A picking kind has to
    // be listed by itself even when its base kind is there: has(Szamla, Invoice) is true but
    // has(KomissioSzamla, Invoice) is false, and InvoiceInclPicking is the list that covers both.
    // Some lists differ by a single kind, such as CustomerPartnerInPicker, which is
    // CustomerPartnerOnSave plus AjanlatKero, so a new kind must be weighed against each trait.
    static const std::vector<TraitRow> table = {
        {KindTrait::Invoice, "Invoice", {Szamla, ElolegSzamla, ExportSzamla}},
        {KindTrait::InvoiceInclPicking, "InvoiceInclPicking",
         {Szamla, ElolegSzamla, ExportSzamla, KomissioSzamla, KomissioExport}},
        {KindTrait::InvoiceNotAdvance, "InvoiceNotAdvance", {Szamla, ExportSzamla, KomissioSzamla, KomissioExport}},
        {KindTrait::ReceiptOrInvoice, "ReceiptOrInvoice",
         {Nyugta, Szamla, ElolegSzamla, ExportSzamla, KomissioSzamla, KomissioExport}},
        {KindTrait::CollectivePartnerPicked, "CollectivePartnerPicked",
         {Nyugta, Szamla, ElolegSzamla, ExportSzamla, HotelFoglalas, KomissioSzamla, KomissioExport}},
        {KindTrait::ReceiptOrPlainInvoice, "ReceiptOrPlainInvoice", {Nyugta, Szamla, KomissioSzamla}},
        {KindTrait::ImmediatePayment, "ImmediatePayment",
         {Nyugta, Szamla, FelvasarlasiJegy, ElolegSzamla, ExportSzamla, KomissioSzamla, KomissioExport}},
        {KindTrait::SalesDocument, "SalesDocument",
         {Nyugta, Szallito, Szamla, ElolegSzamla, ExportSzamla, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::CashRoundsToFive, "CashRoundsToFive",
         {Nyugta, Szamla, ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles, AjanlatKero, ElolegSzamla,
          AtveteliJegy, ExportSzamla, Munkalap, KomissioSzamla, KomissioExport}},
        {KindTrait::FulfilmentDateRequired, "FulfilmentDateRequired",
         {Szallito, Szamla, ElolegSzamla, ExportSzamla, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::IssueDateInOrder, "IssueDateInOrder",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, ProjektSzallito, FelvasarlasiJegy, ElolegSzamla, ExportSzamla,
          KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::IssueDateRaisedToLatest, "IssueDateRaisedToLatest",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, ProformaSzamla, SzallitoiRendeles, VevoiRendeles, ProjektSzallito,
          FelvasarlasiJegy, AjanlatKero, ElolegSzamla, AtveteliJegy, ExportSzamla, KomissioBizomany, KomissioSzallito,
          KomissioSzamla, KomissioExport}},
        {KindTrait::NoMainNumber, "NoMainNumber", {RaktariBevet, RaktarkoziMozgas, RaktariKiadas, GyartasiLap}},
        {KindTrait::MainSeries, "MainSeries",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles,
          ProjektSzallito, FelvasarlasiJegy, AjanlatKero, ElolegSzamla, AtveteliJegy, ExportSzamla, Munkalap, HotelFoglalas}},
        {KindTrait::ItemWarningShown, "ItemWarningShown",
         {Nyugta, Szallito, Szamla, VevoiRendeles, ElolegSzamla, ExportSzamla, KomissioSzallito, KomissioSzamla,
          KomissioExport}},
        {KindTrait::SoldInWholeUnits, "SoldInWholeUnits",
         {Nyugta, Szallito, Szamla, Arajanlat, VevoiRendeles, ElolegSzamla, ExportSzamla, KomissioSzallito,
          KomissioSzamla, KomissioExport}},
        {KindTrait::ItemRemarkCopied, "ItemRemarkCopied",
         {Szallito, Szamla, VevoiRendeles, KomissioSzallito, KomissioSzamla}},
        {KindTrait::StockOnly, "StockOnly",
         {RaktariBevet, BizomanybaAdas, RaktarkoziMozgas, RaktariKiadas, KomissioBevet, KomissioBizomany,
          KomissioRaktarkozi, KomissioKiadas}},
        {KindTrait::StockItemPick, "StockItemPick", {RaktariBevet, RaktariKiadas, KomissioBevet, KomissioKiadas}},
        {KindTrait::AdvanceItemAllowed, "AdvanceItemAllowed", {ProformaSzamla, ElolegSzamla}},
        {KindTrait::NoRepeatedItems, "NoRepeatedItems",
         {Nyugta, Szallito, Szamla, RaktarkoziMozgas, RaktariKiadas, VevoiRendeles, ExportSzamla, KomissioBevet,
          KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioRaktarkozi, KomissioKiadas, KomissioExport}},
        {KindTrait::ReservationsOffered, "ReservationsOffered",
         {Szallito, Szamla, ProjektSzallito, ElolegSzamla, ExportSzamla, KomissioSzallito, KomissioSzamla,
          KomissioExport}},
        {KindTrait::CollectsDeliveryNotes, "CollectsDeliveryNotes",
         {Nyugta, Szamla, ExportSzamla, Komissio + Nyugta, KomissioSzamla, KomissioExport}},
        {KindTrait::NoIndividualItems, "NoIndividualItems",
         {ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles, AjanlatKero, AtveteliJegy, Munkalap}},
        {KindTrait::PricedWithoutSource, "PricedWithoutSource",
         {BizomanybaAdas, ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles, AjanlatKero, AtveteliJegy,
          Munkalap, KomissioBizomany}},
        {KindTrait::SiteRequired, "SiteRequired", {Arajanlat, SzallitoiRendeles, VevoiRendeles, AjanlatKero, Munkalap}},
        // 103 has no row: the picking receipt is listed as the old rule listed it.
        {KindTrait::InvoicesDeliveryNoteLines, "InvoicesDeliveryNoteLines",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, ExportSzamla, KomissioBizomany, Komissio + Nyugta, KomissioSzallito,
          KomissioSzamla, KomissioExport}},
        {KindTrait::NeedsMainDocumentLine, "NeedsMainDocumentLine",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, ProformaSzamla, Arajanlat, ProjektSzallito, FelvasarlasiJegy,
          AjanlatKero, ElolegSzamla, ExportSzamla, HotelFoglalas, KomissioBizomany, KomissioSzallito, KomissioSzamla,
          KomissioExport}},
        {KindTrait::KeepsServiceLinesOnMain, "KeepsServiceLinesOnMain",
         {Nyugta, Szallito, Szamla, ExportSzamla, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::Inbound, "Inbound", {RaktariBevet, FelvasarlasiJegy, KomissioBevet}},
        {KindTrait::NoStockDirection, "NoStockDirection",
         {ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles, AjanlatKero, AtveteliJegy, HotelFoglalas}},
        {KindTrait::BetweenWarehouses, "BetweenWarehouses",
         {BizomanybaAdas, RaktarkoziMozgas, KomissioBizomany, KomissioRaktarkozi}},
        {KindTrait::AnyTargetWarehouse, "AnyTargetWarehouse",
         {RaktariBevet, BizomanybaAdas, KomissioBevet, KomissioBizomany}},
        {KindTrait::LinkedMovementTypes, "LinkedMovementTypes",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, GyartasiLap, ProjektSzallito, FelvasarlasiJegy, ExportSzamla}},
        {KindTrait::OwnerFromWarehouse, "OwnerFromWarehouse",
         {BizomanybaAdas, Szallito, Szamla, ExportSzamla, KomissioBizomany, KomissioSzallito, KomissioSzamla,
          KomissioExport}},
        {KindTrait::EkaerReported, "EkaerReported",
         {BizomanybaAdas, Szallito, Szamla, ExportSzamla, KomissioBizomany, KomissioSzamla, KomissioExport}},
        {KindTrait::ProformaOrOrder, "ProformaOrOrder", {ProformaSzamla, SzallitoiRendeles, VevoiRendeles}},
        {KindTrait::NoCurrencyClause, "NoCurrencyClause",
         {SzallitoiRendeles, ProjektSzallito, AtveteliJegy, KomissioBevet, KomissioSzallito, KomissioSzamla}},
        {KindTrait::Convertible, "Convertible", {ProformaSzamla, Arajanlat, SzallitoiRendeles, VevoiRendeles}},
        {KindTrait::StockMovementCaption, "StockMovementCaption", {RaktarkoziMozgas, RaktariKiadas, KomissioBevet}},
        {KindTrait::InternalRemark, "InternalRemark",
         {Munkalap, KomissioBevet, KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioRaktarkozi,
          KomissioKiadas, KomissioExport}},
        {KindTrait::CustomerPartnerOnSave, "CustomerPartnerOnSave",
         {Nyugta, Szallito, Szamla, RaktariKiadas, ProformaSzamla, Arajanlat, VevoiRendeles, ProjektSzallito,
          ElolegSzamla, ExportSzamla, Munkalap, HotelFoglalas, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::CustomerPartnerInPicker, "CustomerPartnerInPicker",
         {Nyugta, Szallito, Szamla, RaktariKiadas, ProformaSzamla, Arajanlat, VevoiRendeles, ProjektSzallito,
          AjanlatKero, ElolegSzamla, ExportSzamla, Munkalap, HotelFoglalas, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::SupplierPartnerOnSave, "SupplierPartnerOnSave",
         {RaktariBevet, RaktariKiadas, SzallitoiRendeles, FelvasarlasiJegy, AjanlatKero, AtveteliJegy, KomissioBevet,
          KomissioKiadas}},
        {KindTrait::SupplierPartnerInPicker, "SupplierPartnerInPicker",
         {RaktariBevet, SzallitoiRendeles, FelvasarlasiJegy, AtveteliJegy, KomissioBevet, KomissioKiadas}},
        {KindTrait::SupplierFilter, "SupplierFilter",
         {RaktariBevet, SzallitoiRendeles, FelvasarlasiJegy, KomissioBevet}},
        {KindTrait::PartnerTaxNumberChecked, "PartnerTaxNumberChecked",
         {Szamla, VevoiRendeles, ElolegSzamla, ExportSzamla, KomissioSzamla, KomissioExport}},
        {KindTrait::DeliveryNoteBanWarned, "DeliveryNoteBanWarned", {Szallito, VevoiRendeles, KomissioSzallito}},
        {KindTrait::CreditLimitChecked, "CreditLimitChecked",
         {BizomanybaAdas, Szallito, Szamla, ProformaSzamla, VevoiRendeles, ElolegSzamla, ExportSzamla,
          KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::PaidLater, "PaidLater", {BizomanybaAdas, Szallito, KomissioBizomany, KomissioSzallito}},
        {KindTrait::PartnerProjectsOnly, "PartnerProjectsOnly",
         {Nyugta, Szallito, Szamla, ProformaSzamla, Arajanlat, VevoiRendeles, ProjektSzallito, FelvasarlasiJegy,
          AjanlatKero, ElolegSzamla, ExportSzamla, Munkalap, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::GlobalGapAsked, "GlobalGapAsked", {Szamla, FelvasarlasiJegy, KomissioSzamla}},
        {KindTrait::StripKeepsPressed, "StripKeepsPressed",
         {RaktariBevet, BizomanybaAdas, RaktarkoziMozgas, SzallitoiRendeles, ProjektSzallito, FelvasarlasiJegy,
          AtveteliJegy, ExportSzamla, KomissioBevet, KomissioBizomany, KomissioRaktarkozi, KomissioExport}},
        {KindTrait::StripOffersSiblings, "StripOffersSiblings",
         {Nyugta, Szallito, Szamla, RaktariKiadas, ProformaSzamla, Arajanlat, VevoiRendeles, AjanlatKero,
          ElolegSzamla, KomissioSzallito, KomissioSzamla, KomissioKiadas}},
        {KindTrait::SupplierButtonShown, "SupplierButtonShown",
         {Nyugta, Szamla, SzallitoiRendeles, ElolegSzamla, ExportSzamla}},
        {KindTrait::Picking, "Picking",
         {KomissioBevet, KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioRaktarkozi, KomissioKiadas,
          KomissioExport}},
        {KindTrait::PickingRegister, "PickingRegister",
         {KomissioBevet, KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::PickingBecomesFinal, "PickingBecomesFinal",
         {KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioExport}},
        {KindTrait::ActivationNeedsApproval, "ActivationNeedsApproval",
         {KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioKiadas, KomissioExport}},
        {KindTrait::Copyable, "Copyable",
         {BizomanybaAdas, Nyugta, Szallito, Szamla, RaktariKiadas, ProformaSzamla, Arajanlat, SzallitoiRendeles,
          VevoiRendeles, ProjektSzallito, FelvasarlasiJegy, AjanlatKero, ElolegSzamla, AtveteliJegy, ExportSzamla,
          Munkalap, KomissioBevet, KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioRaktarkozi,
          KomissioKiadas, KomissioExport}},
        {KindTrait::CashSettled, "CashSettled", {Nyugta, Szamla, ElolegSzamla, ExportSzamla}},
        {KindTrait::CashSales, "CashSales", {Nyugta, Szamla, ElolegSzamla}},
        {KindTrait::CashTurnover, "CashTurnover", {Nyugta, Szamla, FelvasarlasiJegy, ElolegSzamla}},
        {KindTrait::RetailTurnover, "RetailTurnover", {Nyugta, Szamla}},
        {KindTrait::ProjectDelivery, "ProjectDelivery", {Szallito, ProjektSzallito}},
        {KindTrait::ProjectCost, "ProjectCost", {Szallito, Szamla, ProjektSzallito}},
        {KindTrait::InvoicedByCollecting, "InvoicedByCollecting", {Szallito, ProjektSzallito, ElolegSzamla}},
        {KindTrait::DeliveryNoteOrInvoice, "DeliveryNoteOrInvoice", {Szallito, Szamla}},
        {KindTrait::PickingInbound, "PickingInbound", {KomissioBevet, KomissioBizomany, KomissioRaktarkozi}},
        {KindTrait::PickingOutbound, "PickingOutbound",
         {KomissioBizomany, KomissioSzallito, KomissioSzamla, KomissioRaktarkozi, KomissioKiadas, KomissioExport}},
        {KindTrait::PickingShelved, "PickingShelved", {KomissioBevet, KomissioSzallito, KomissioSzamla}},
        {KindTrait::PickingShelvedOut, "PickingShelvedOut", {KomissioSzallito, KomissioSzamla}},
    };
    // byTrait keeps pointers to these rows, so the vector must stay const and never be rebuilt.
    return table;
}

// The rows indexed by the trait's value, the kinds sorted: built once.
const std::vector<const TraitRow*>& byTrait()
{
    static const std::vector<const TraitRow*> index = [] {
        std::vector<const TraitRow*> out;
        for (const TraitRow& r : traitRows()) {
            const auto i = static_cast<std::size_t>(r.trait);
            // Grows the index to the largest trait value met so far and leaves null in the gaps.
            // With an empty index, a trait of value 5 makes six slots, and the first five stay
            // null until their own rows come.
            if (out.size() <= i) out.resize(i + 1, nullptr);
            // A second row for the same trait would replace the first here, so a trait must have
            // one row.
            out[i] = &r;
        }
        return out;
    }();
    return index;
}

// Finds the row of a trait without a search. A trait that has none throws std::logic_error rather
// than passing for a trait that no kind has, so a forgotten row shows at the first query.
const TraitRow& rowOf(KindTrait trait)
{
    const auto i = static_cast<std::size_t>(trait);
    const auto& index = byTrait();
    // The bound check catches a trait valued above the largest listed one, the null check one that
    // falls in a gap; both must come before the dereference.
    if (i >= index.size() || !index[i]) throw std::logic_error("document kind trait without a row");
    return *index[i];
}

} // namespace

// Searches the trait's list from the front, so the order of the kinds does not affect the answer.
// An unknown kind gives false. Picking kinds are not reduced to their base kind first; a caller
// who wants that passes baseKind(kind).
bool has(int kind, KindTrait trait)
{
    const std::vector<int>& k = rowOf(trait).kinds;
    return std::find(k.begin(), k.end(), kind) != k.end();
}

// Returns the table's own vector, valid for the whole run; a caller that wants to change the list
// must copy it.
const std::vector<int>& kindsWith(KindTrait trait) { return rowOf(trait).kinds; }

// Wraps the kinds one by one in a QVariantList, so that the whole set travels as one QVariant. For
// RetailTurnover the list holds Nyugta and Szamla.
QVariant kindsParam(KindTrait trait)
{
    QVariantList out;
    for (int k : kindsWith(trait)) out << k;
    return QVariant(out);
}

// Lists the traits in the order of their rows, not of their enum values. Each has a row, so has
// and traitName can be called on the results without throwing.
std::vector<KindTrait> allTraits()
{
    std::vector<KindTrait> out;
    for (const TraitRow& r : traitRows()) out.push_back(r.trait);
    return out;
}

const char* traitName(KindTrait trait) { return rowOf(trait).name; }

// Sorts a kind into one of three print groups. Numbers the tables do not know are not rejected:
// above Komissio they count as Picking, otherwise as Document.
PrintRole printRole(int kind)
{
    // Without this line KomissioBevet would end as a Document, since the next test compares with
    // the plain stock kinds. Testing the range also covers Komissio + Nyugta, which the Picking
    // trait does not list.
    if (kind > Komissio) return PrintRole::Picking;
    if (kind == RaktariBevet || kind == RaktarkoziMozgas || kind == RaktariKiadas) return PrintRole::StockMovement;
    // Takes everything left, including GyartasiLap, and Komissio itself, because the first test is
    // strictly greater.
    return PrintRole::Document;
}

namespace BizonylatFajta {

// The stock direction is held both here and as traits: the IranyBe rows are the kinds of Inbound
// and the IranyMindketto rows those of BetweenWarehouses, so a change of direction has to be made
// in both tables.
const std::vector<BizonylatFajtaSor>& rows()
{
    // A null button keeps a kind out of buttonKinds, while find still returns its row. GyartasiLap
    // has IranyNincs here but is not in the NoStockDirection trait, so the two cannot stand in for
    // each other.
    static const std::vector<BizonylatFajtaSor> table = {
        {RaktariBevet, "SpeedButton_1", "Raktári bevét", IranyBe, false},
        {BizomanybaAdas, "SpeedButton_2", "Bizományba adás", IranyMindketto, true},
        {Nyugta, "SpeedButton_3", "Nyugta", IranyKi, true},
        {Szallito, "SpeedButton_4", "Szállító", IranyKi, true},
        {Szamla, "SpeedButton_5", "Számla", IranyKi, true},
        {RaktarkoziMozgas, "SpeedButton_6", "Raktárközi mozgás", IranyMindketto, false},
        {RaktariKiadas, "SpeedButton_7", "Raktári kiadás", IranyKi, false},
        // The production sheet is made elsewhere: no button, no direction.
        {GyartasiLap, nullptr, nullptr, IranyNincs, false},
        {ProformaSzamla, "SpeedButton_9", "Proforma számla", IranyNincs, true},
        {Arajanlat, "SpeedButton_10", "Árajánlat", IranyNincs, true},
        {SzallitoiRendeles, "SpeedButton_11", "Szállítói rendelés", IranyNincs, true},
        {VevoiRendeles, "SpeedButton_12", "Vevői rendelés", IranyNincs, true},
        {ProjektSzallito, "SpeedButton_13", "Projekt szállító", IranyKi, true},
        {FelvasarlasiJegy, "SpeedButton_14", "Felvásárlási jegy", IranyBe, false},
        {AjanlatKero, "SpeedButton_15", "Ajánlat kérő", IranyNincs, true},
        {ElolegSzamla, "SpeedButton_16", "Előlegszámla", IranyKi, true},
        {AtveteliJegy, "SpeedButton_17", "Átvételi jegy", IranyNincs, true},
        {ExportSzamla, "SpeedButton_18", "Exp.számla", IranyKi, true},
        {Munkalap, "SpeedButton_25", "Munkalap", IranyKi, true},
        // The hotel booking is made on the booking sheet: no button, no stock.
        {HotelFoglalas, nullptr, nullptr, IranyNincs, true},
        {KomissioBevet, "SpeedButton_101", "Komissió - Raktári bevét", IranyBe, false},
        {KomissioBizomany, "SpeedButton_102", "Komissió - Bizományba adás", IranyMindketto, true},
        {KomissioSzallito, "SpeedButton_104", "Komissió - Szállító", IranyKi, true},
        {KomissioSzamla, "SpeedButton_105", "Komissió - Számla", IranyKi, true},
        {KomissioRaktarkozi, "SpeedButton_106", "Komissió - Raktárközi mozgás", IranyMindketto, false},
        {KomissioKiadas, "SpeedButton_107", "Komissió - Raktári kiadás", IranyKi, false},
        {KomissioExport, "SpeedButton_118", "Komissió - Export számla", IranyKi, true},
    };
    return table;
}

// Collects the kinds that have a button, in table order. A kind without a row of its own does not
// appear, since the fallback of find plays no part here.
std::vector<int> buttonKinds()
{
    std::vector<int> out;
    for (const auto& r : rows())
        if (r.button) out.push_back(r.kind);
    return out;
}

// Looks for an exact row first and, for a kind above Komissio without one, for the row of its base
// kind. Null means that neither exists, so callers must check for it. A row found by the fallback
// carries the base kind's number in its kind field, not the number asked for. The pointer leads
// into the static table and stays valid.
const BizonylatFajtaSor* find(int kind)
{
    for (const auto& r : rows())
        if (r.kind == kind) return &r;
    // Komissio + Nyugta has no row: the loop misses, the call repeats with Nyugta and returns that
    // row, so raktarIrany gives IranyKi and salesTotals gives true. The exact search must come
    // first, or the picking rows would never be reached.
    if (kind > Komissio) return find(kind - Komissio);
    return nullptr;
}

// Asks IniFunct, not the table above, and hands the kind over as it is, without the step down to
// the base kind that find makes.
QString nev(int kind) { return IniFunct::GetBizonylatFajtaNev(kind); }

// A picking kind without its own row takes the direction of its base kind. A kind with no row at
// all gets IranyNincs, the same answer as a known kind without a direction; use find where the two
// must be told apart.
int raktarIrany(int kind)
{
    const BizonylatFajtaSor* r = find(kind);
    return r ? r->raktarIrany : IranyNincs;
}

// An unknown kind counts as false, and the picking fallback of find applies here too.
bool salesTotals(int kind)
{
    const BizonylatFajtaSor* r = find(kind);
    return r && r->salesTotals;
}

// Takes Komissio off once and leaves Komissio itself and lower kinds as they are: Komissio +
// Szamla gives Szamla, and Szamla stays Szamla. It does not check that the result has a row. In
// contrast, find keeps subtracting until a row matches or the number is no longer above Komissio.
int baseKind(int kind) { return kind > Komissio ? kind - Komissio : kind; }

} // namespace BizonylatFajta

} // namespace kinds
