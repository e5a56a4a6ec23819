#pragma once

// "Polccím törzs": the known shelf addresses with their walking order.

#include "masters/master_window.h"

class QLineEdit;

namespace planning::shelves {

class Traktar_polcForm : public masters::MasterWindow {
    Q_OBJECT
public:
    // Made before the database is reached: the constructor reads nothing.
    explicit Traktar_polcForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    QLineEdit* FirstField = nullptr;
    QLineEdit* SorrendField = nullptr;
    QLineEdit* MegjegyzesField = nullptr;
};

} // namespace planning::shelves
