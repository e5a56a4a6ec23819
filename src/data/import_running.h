#pragma once

// Whether the spreadsheet import is writing rows through a window's
// dataset. Windows whose handlers behave differently for imported rows (the
// document lines take the item data from the code and refresh their totals
// once at the end; the partner window skips its identifier checks) read it,
// rather than whether the import window is on screen.

namespace importing {

inline int& depth()
{
    static int d = 0;
    return d;
}

inline bool active()
{
    return depth() > 0;
}

// Marks an import for its lifetime.
class Scope {
public:
    Scope() { ++depth(); }
    ~Scope() { --depth(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace importing
