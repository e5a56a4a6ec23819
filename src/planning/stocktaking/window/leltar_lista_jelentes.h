#pragma once

// The count lists' printed form (report 36): title, order and filter lines,
// one column per field, the owner footer and the totals, handed to the
// list-report engine. The count windows differ only in the columns, the
// texts and the bands a window adds (the blind count's remark groups and
// category groups).

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace platform::report {
class Band;
class MemoryDataSource;
class Report;
}

namespace planning::stocktaking {

struct LeltarJelentesOszlop {
    QString cim;
    QString mezo;
    double szelesseg = 60; // px
    QString maszk;
};

struct LeltarJelentes {
    QString nev;                               // the report's object name
    QString sorrend;                           // the chosen order's caption
    QString szuro;                             // the filter line
    QList<LeltarJelentesOszlop> oszlopok;
    platform::report::MemoryDataSource* forras = nullptr;
    QStringList osszegek;                      // "caption: total" per total
    // Bands beyond the page header, column header, detail, footer and total.
    std::function<void(platform::report::Report&, platform::report::Band& detail)> savok;
};

// Builds the report and runs the list-report engine on it (nothing when no
// engine is wired); the owner's line is read on `conn`.
void leltarListaJelentes(platform::db::Connection& conn, const LeltarJelentes& j);

} // namespace planning::stocktaking
