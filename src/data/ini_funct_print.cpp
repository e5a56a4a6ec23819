#include "data/ini_funct_print.h"

#include "data/dm.h"

namespace IniFunct {

namespace {
PrintBizonylatFn& printer()
{
    static PrintBizonylatFn fn;
    return fn;
}
QList<PrintBizonylatHivas>& recorded()
{
    static QList<PrintBizonylatHivas> calls;
    return calls;
}
} // namespace

void PrintBizonylat(int Kod, bool Nyomtat, int Mod, int Prev, bool Csoportos)
{
    if (Kod == 0) return;
    const PrintBizonylatHivas call{Kod, Nyomtat, Mod, Prev, Csoportos};
    if (printer()) {
        printer()(call);
        return;
    }
    recorded().append(call);
    if (Prev == 1) TDM::instance().ErasePrev(Kod);
}

PrintBizonylatFn SetPrintBizonylat(PrintBizonylatFn fn)
{
    PrintBizonylatFn old = std::move(printer());
    printer() = std::move(fn);
    return old;
}

QList<PrintBizonylatHivas> PrintBizonylatHivasok() { return recorded(); }

void PrintBizonylatHivasokTorlese() { recorded().clear(); }

} // namespace IniFunct
