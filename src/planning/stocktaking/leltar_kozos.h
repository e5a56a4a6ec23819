#pragma once

// What the two count lists (the list against the book stock and the shelf
// count's analysis) share: the items' six category columns in their
// statements, a nullable amount of a row, and a row's shortage or surplus
// with its values.

#include <array>
#include <optional>

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Result;
}

namespace planning::stocktaking {

// The six category columns of the item `t` (", t.fajta1, f1.lang_0000040e AS
// fajta_nev1" and on to 6) and the joins of their names (f1 to f6).
struct FajtaOszlopok {
    QString oszlopok;
    QString joinok;
};
FajtaOszlopok fajtaOszlopok();

// Where "fajta1".."fajta6" and "fajta_nev1".."fajta_nev6" stand in `r`.
struct FajtaHelyek {
    std::array<int, 6> fajta{};
    std::array<int, 6> nev{};
};
FajtaHelyek fajtaHelyek(const platform::db::Result& r);

// The amount at `row`, `col`; none when it is null.
std::optional<platform::Decimal> optDecimal(const platform::db::Result& r, int row, int col);

// The shortage or the surplus of the counted quantity against the book
// stock, and the values of both and of the two quantities at the row's last
// purchase price; no values where the user may not see purchase prices.
template <class Sor>
void elteresSzamol(Sor& s, const platform::Decimal& leltarozott, const platform::Decimal& keszlet, bool beszerzesiArLathato)
{
    s.hiany = platform::Decimal();
    s.tobblet = platform::Decimal();
    if (leltarozott >= keszlet) s.tobblet = leltarozott - keszlet;
    else s.hiany = keszlet - leltarozott;
    if (beszerzesiArLathato) {
        s.hianyErtek = s.hiany * s.utolsobeszerzesiar;
        s.tobbletErtek = s.tobblet * s.utolsobeszerzesiar;
        s.leltarozottErtek = leltarozott * s.utolsobeszerzesiar;
        s.keszletErtek = keszlet * s.utolsobeszerzesiar;
    } else {
        s.hianyErtek.reset();
        s.tobbletErtek.reset();
        s.leltarozottErtek.reset();
        s.keszletErtek.reset();
    }
}

} // namespace planning::stocktaking
