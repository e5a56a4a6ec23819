#pragma once

// The one entry point that prints or previews a saved document or a draft:
// key (0: nothing), print or preview, role (0 stock-movement document, 1 main
// document of its kind, 2 picking document), draft in the "_prev_" tables,
// group print. The layouts are not here yet: the printer is a hook that the
// print module sets; unset, the call is recorded and a draft is erased as
// the dispatcher would do after printing it.

#include <functional>

#include <QtCore/QList>

namespace IniFunct {

struct PrintBizonylatHivas {
    int Kod = 0;
    bool Nyomtat = false;
    int Mod = 0;
    int Prev = 0;
    bool Csoportos = false;
};

using PrintBizonylatFn = std::function<void(const PrintBizonylatHivas&)>;

void PrintBizonylat(int Kod, bool Nyomtat, int Mod, int Prev, bool Csoportos = false);
// Sets the printer (empty: the recording stand-in); gives the previous one.
PrintBizonylatFn SetPrintBizonylat(PrintBizonylatFn fn);
// The calls the stand-in recorded, oldest first, and clearing them.
QList<PrintBizonylatHivas> PrintBizonylatHivasok();
void PrintBizonylatHivasokTorlese();

} // namespace IniFunct
