#pragma once

// The document kinds (`bizonylat_fajta`) as one table: the type button of
// each kind, its caption, the display name, the stock direction and which
// header totals the window shows.

#include <vector>

#include <QtCore/QString>

namespace documents::entry {

// Stock direction of a kind (`RaktarIrany`).
enum RaktarIranyKod { IranyNincs = 0, IranyBe = 1, IranyKi = 2, IranyMindketto = 3 };

struct BizonylatFajtaSor {
    int kind = 0;
    const char* button = nullptr;  // the type button's name, nullptr: none
    const char* caption = nullptr; // the button's caption
    int raktarIrany = IranyNincs;
    bool salesTotals = false;      // sales totals shown (else cost)
};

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

} // namespace documents::entry
