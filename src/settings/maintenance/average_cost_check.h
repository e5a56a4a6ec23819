#pragma once

// The average-cost check of one item: its stock rows and movement lines are
// copied into scratch tables of this session (TEMP: another workstation's
// check never touches them), the movements are replayed in date order with
// the moving-average rule and the recomputed stock and average written into
// the copies. The real tables are never changed.

#include <map>
#include <vector>

#include <QtCore/QString>

#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace settings {

// One movement line as the replay sees it.
struct AverageCostLine {
    qlonglong kod = 0;
    int forras = 0; // source warehouse (0: none)
    int cel = 0;    // target warehouse (0: none)
    platform::Decimal mennyiseg;
    platform::Decimal netto_osszeg_huf;
};

// Running quantity and average of one warehouse.
struct AverageCostStock {
    platform::Decimal mennyiseg;
    platform::Decimal atlagar;
};

// What the replay writes for one line (only the sides it touched).
struct AverageCostResult {
    qlonglong kod = 0;
    bool forras = false;
    platform::Decimal forras_ujkeszlet, forras_atlagar;
    bool cel = false;
    platform::Decimal cel_ujkeszlet, cel_atlagar;
};

// The moving-average replay itself: `stock` holds the warehouses that have a
// stock row (a warehouse without one reads as 0 and keeps no value), updated
// in place; values are kept at four decimals as the tables store them.
std::vector<AverageCostResult> ReplayAverageCost(const std::vector<AverageCostLine>& lines,
                                                 std::map<int, AverageCostStock>& stock);

class AverageCostCheck {
public:
    explicit AverageCostCheck(platform::db::Connection& conn);

    // Copies the item's rows into the scratch tables. A service item (type 0)
    // is refused with platform::UserError and the previous item stays.
    void chooseItem(int tetelKod);
    int itemCode() const { return m_tetelKod; }
    // The chosen item's name.
    const QString& itemName() const { return m_tetelNev; }

    // Replays the current item's lines and writes the results into the
    // copies, in one transaction; a rerun goes on from the copies' values.
    void replay();

    // The list of the item's lines from the copies, by date, time and key.
    platform::db::Result list();

    static QString serviceItemMessage();

private:
    void ensureTables();
    platform::db::Connection& m_conn;
    int m_tetelKod = 0;
    QString m_tetelNev;
};

} // namespace settings
