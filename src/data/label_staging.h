#pragma once

// Item labels: the staging list (what to print, how many copies of each) and
// the print table built from it just before printing, both in memory and
// kept by the data module; and the deletion of a stored label layout.
// Callers reach them through labelsOf(TDM&).

#include <functional>

#include <QtCore/QString>

#include "data/dm_fwd.h"

namespace platform::db {
class MemTable;
}

// What the staging window does on the staging list's events; the window
// sets these while it is on screen, unset ones are skipped.
struct TCimkeStagingObserver {
    std::function<void()> beforeInsert; // focus the first edit
    std::function<void()> afterInsert;  // after peldany became 1
    std::function<void()> afterEdit;
    std::function<void()> afterPost;
    std::function<void()> beforeCancel;
    std::function<void()> afterCancel;
};

class LabelStagingService {
public:
    // The label staging list (one row per item and copies) and the print
    // table built from it (one record per physical label).
    platform::db::MemTable& TableTemp_alap();
    platform::db::MemTable& TableTemp();
    // Closes, empties and reopens the staging list.
    void Reset_TableTemp_alap();
    // Appends a staging row; false when anything fails.
    bool AddCimkeTetel(int tetelKod, int peldany, const QString& adat1, const QString& adat2, const QString& adat3);
    // Rebuilds the print table: the empty labels first, then the staging
    // rows from the last to the first, the copies of a row side by side.
    bool BuildCimkeTable(int uresCimkek);
    // Adds the print records of one item (none for a missing item or no copies).
    void InsertCimkeRecord(int tetelKod, int peldany, const QString& adat1, const QString& adat2,
                           const QString& adat3);
    // Deletes a stored label layout with its lines.
    void DeleteCimke(int kod);
    // The staging window's hooks on the staging list's events (the data
    // module's CimkeStaging).
    TCimkeStagingObserver& Observer();

private:
    explicit LabelStagingService(TDM& dm) : m_dm(dm) {}
    friend LabelStagingService labelsOf(TDM& dm);
    TDM& m_dm;
};

LabelStagingService labelsOf(TDM& dm);
