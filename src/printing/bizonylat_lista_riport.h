#pragma once

// The printed list of a document register (the main documents' "Listázás"
// and the hotel bookings' list): a title block (title, sort line, filter
// line), a column header, the rows, the totals and the owner's footer;
// grouped by currency with sub-totals under their columns when asked. A
// deleted row prints struck out.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include <QtCore/QString>

#include "platform/report/report.h"

namespace platform::report {
class DataSource;
}

namespace printing {

struct BizonylatListaOszlop {
    const char* mezo;
    const char* felirat;
    int szelesseg; // px
    bool osszeg;   // summed in the currency footer and the summary
};

struct BizonylatListaLeiras {
    platform::report::BandKind fejFajta = platform::report::BandKind::Title; // the title block's band
    QString cim;
    QString alcim; // the sort line
    QString szuro; // the filter line
    QString tulajdonosSor;
    bool devizaCsoport = false; // grouped by `deviza_nev`
    const BizonylatListaOszlop* oszlopok = nullptr;
    std::size_t oszlopDb = 0;
    // The rows; `deviza_nev` and `torolve` are read from it while printing.
    platform::report::DataSource* forras = nullptr;
};

std::unique_ptr<platform::report::Report> bizonylatListaRiport(const BizonylatListaLeiras& l);

// The columns every register's list prints first, in order (movement type,
// date, number, ..., note), then `tobb`. Their fields are in lower case but
// where `atnevezes` (field, the rows' own spelling) names them otherwise.
std::vector<BizonylatListaOszlop> bizonylatListaOszlopok(
    std::initializer_list<std::pair<const char*, const char*>> atnevezes,
    std::initializer_list<BizonylatListaOszlop> tobb);

} // namespace printing
