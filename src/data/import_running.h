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

// Numbers the import runs: a new number with each outermost Scope.
inline int& runNumber()
{
    static int n = 0;
    return n;
}

// Marks an import for its lifetime.
class Scope {
public:
    Scope()
    {
        if (depth()++ == 0) ++runNumber();
    }
    ~Scope() { --depth(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace importing
