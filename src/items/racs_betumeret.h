#pragma once

// Ctrl with the mouse wheel over a list makes its font one point larger or
// smaller per notch, never below 4 points.

class QTableView;

namespace items {

void racsBetumeretKerekkel(QTableView* grid);

} // namespace items
