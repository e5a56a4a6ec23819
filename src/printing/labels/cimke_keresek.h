#pragma once

// Label requests other programs leave in `_mbc_cimke_nyomtatasi_igeny`: a
// workstation that prints labels automatically claims a few pending ones
// (rows another workstation is printing are skipped, not waited for),
// prints each on the label sheet of a stored layout and marks it printed
// only once its sheet went to the printer.

#include <functional>

#include <QtCore/QSet>
#include <QtCore/QString>

class TDM;

namespace platform::report {
struct Document;
struct PrintJob;
} // namespace platform::report

namespace printing::labels {

// A request prints at most this many labels.
constexpr int kMaxCimkePerKeres = 50;

struct CimkeKeresNyomtatas {
    // Puts a sheet on paper: false (with the reason) when it did not go.
    // Unset: the program's print device.
    std::function<bool(const platform::report::Document& doc, const platform::report::PrintJob& job,
                       QString* error)>
        print;
    // Requests claimed in one run.
    int limit = 20;
    // Requests that failed in this session: logged once, not tried again
    // until the program starts anew.
    QSet<int> failed;
};

struct CimkeKeresEredmeny {
    int printed = 0; // requests printed and marked
    int failed = 0;  // requests that failed in this run
};

// One run over the pending requests with the layout `sablonKod`. Database
// errors throw (nothing of the run is marked then).
CimkeKeresEredmeny NyomtatFuggoCimkeKeresek(TDM& dm, int sablonKod, CimkeKeresNyomtatas& state);

} // namespace printing::labels
