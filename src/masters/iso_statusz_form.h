#pragma once

#include "masters/master_window.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// "Szállítók ISO besorolási státuszai": the ISO classification statuses of
// suppliers and whether suppliers of a status are permitted.
class TISO_statuszForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TISO_statuszForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QCheckBox* EngedelyCheck = nullptr;
};
