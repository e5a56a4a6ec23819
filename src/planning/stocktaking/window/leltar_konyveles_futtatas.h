#pragma once

// Runs the posting of a count from a count window: the surplus prices are
// asked first, then the posting runs with "Megszakítás" live and its
// progress shown, then comes the final message, or the offer to delete the
// count for the windows that make it. Every count window posts through here.

#include <QtCore/QString>

#include "planning/stocktaking/leltar_konyveles.h"

class QAction;
class QComboBox;
class QProgressBar;
class TDM;
namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

struct LeltarKonyvelesFelulet {
    QAction* megszakitas = nullptr;
    QAction* konyveles = nullptr;
    QProgressBar* progress = nullptr;
    QComboBox* raktar = nullptr;   // held while the posting runs
    bool* fut = nullptr;           // the window's "a posting runs" flag
    bool* megszakitasJel = nullptr; // set by "Megszakítás"
    QString menuPont;              // the right the deletion needs
};

// The posting's confirmation: `kerdes` after what the posting will write
// off (uncounted items, the shortage value), read before anything is
// written; true for Yes.
bool konyvelesMegerositese(TDM& dm, const LeltarKonyvelesBeallitas& b, bool ertekLathato, const QString& kerdes);

// After the window's own checks and questions.
void leltarKonyvelesFuttatas(TDM& dm, platform::db::Connection& conn, const LeltarKonyvelesBeallitas& b,
                             const LeltarKonyvelesFelulet& f);

} // namespace planning::stocktaking
