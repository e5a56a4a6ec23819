/*
 * Keeps the document kinds in one fixed table and answers from it which kinds have a button, which
 * way stock moves and which totals are shown. The lookups share find, which lets a kind over 100
 * borrow a row. The display name is the exception: it comes from IniFunct and not from the table's
 * caption.
 */
#include "documents/entry/bizonylat_fajta.h"

#include "data/ini_funct_names.h"

namespace documents::entry::BizonylatFajta {

const std::vector<BizonylatFajtaSor>& rows()
{
    // Built at the first call and constant afterwards, so the pointers find returns stay valid
    // while the program runs.
    static const std::vector<BizonylatFajtaSor> table = {
        {1, "SpeedButton_1", "Raktári bevét", IranyBe, false},
        {2, "SpeedButton_2", "Bizományba adás", IranyMindketto, true},
        {3, "SpeedButton_3", "Nyugta", IranyKi, true},
        {4, "SpeedButton_4", "Szállító", IranyKi, true},
        {5, "SpeedButton_5", "Számla", IranyKi, true},
        {6, "SpeedButton_6", "Raktárközi mozgás", IranyMindketto, false},
        {7, "SpeedButton_7", "Raktári kiadás", IranyKi, false},
        // The production sheet is made elsewhere: no button, no direction.
        {8, nullptr, nullptr, IranyNincs, false},
        {9, "SpeedButton_9", "Proforma számla", IranyNincs, true},
        {10, "SpeedButton_10", "Árajánlat", IranyNincs, true},
        {11, "SpeedButton_11", "Szállítói rendelés", IranyNincs, true},
        {12, "SpeedButton_12", "Vevői rendelés", IranyNincs, true},
        {13, "SpeedButton_13", "Projekt szállító", IranyKi, true},
        {14, "SpeedButton_14", "Felvásárlási jegy", IranyBe, false},
        {15, "SpeedButton_15", "Ajánlat kérő", IranyNincs, true},
        {16, "SpeedButton_16", "Előlegszámla", IranyKi, true},
        {17, "SpeedButton_17", "Átvételi jegy", IranyNincs, true},
        {18, "SpeedButton_18", "Exp.számla", IranyKi, true},
        {25, "SpeedButton_25", "Munkalap", IranyKi, true},
        {101, "SpeedButton_101", "Komissió - Raktári bevét", IranyBe, false},
        {102, "SpeedButton_102", "Komissió - Bizományba adás", IranyMindketto, true},
        {104, "SpeedButton_104", "Komissió - Szállító", IranyKi, true},
        {105, "SpeedButton_105", "Komissió - Számla", IranyKi, true},
        {106, "SpeedButton_106", "Komissió - Raktárközi mozgás", IranyMindketto, false},
        {107, "SpeedButton_107", "Komissió - Raktári kiadás", IranyKi, false},
        {118, "SpeedButton_118", "Komissió - Export számla", IranyKi, true},
    };
    return table;
}

std::vector<int> buttonKinds()
{
    std::vector<int> out;
    for (const auto& r : rows())
        if (r.button) out.push_back(r.kind);
    return out;
}

const BizonylatFajtaSor* find(int kind)
{
    for (const auto& r : rows())
        if (r.kind == kind) return &r;
    // 103 has no row and gets that of 3, whose kind field then says 3; 119 ends as nullptr because
    // 19 has no row either.
    if (kind > 100) return find(kind - 100);
    return nullptr;
}

QString nev(int kind) { return IniFunct::GetBizonylatFajtaNev(kind); }

int raktarIrany(int kind)
{
    const BizonylatFajtaSor* r = find(kind);
    return r ? r->raktarIrany : IranyNincs;
}

bool salesTotals(int kind)
{
    const BizonylatFajtaSor* r = find(kind);
    // A kind without a row counts as showing cost totals.
    return r && r->salesTotals;
}

// Takes off 100 once and does not look at the table: 105 gives 5, 100 stays 100.
int baseKind(int kind) { return kind > 100 ? kind - 100 : kind; }

} // namespace documents::entry::BizonylatFajta
