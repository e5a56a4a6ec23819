#pragma once

// The three project code tables' windows ("Projekt ütemezés", "Projekt
// státusz", "Projekt besorolás"): the master-table editor with the name in
// three languages, "Használatban" and each table's own check boxes.

#include "crm/projects/code_tables.h"
#include "masters/master_window.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace crm {

class ProjektKodtablaForm : public masters::MasterWindow {
    Q_OBJECT
public:
    ProjektKodtablaForm(TDM& dm, ProjectCodeTable table, QWidget* parent, platform::db::Connection* conn);

    QLineEdit* FirstField = nullptr;
    QToolButton* TobbNyelvuButton = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
};

} // namespace crm

class TProjekt_utemezesForm : public crm::ProjektKodtablaForm {
    Q_OBJECT
public:
    explicit TProjekt_utemezesForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};

class TProjekt_statuszForm : public crm::ProjektKodtablaForm {
    Q_OBJECT
public:
    explicit TProjekt_statuszForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    QCheckBox* ProjektZarvaCheck = nullptr;
    QCheckBox* InstabilCheck = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
};

class TProjekt_besorolasForm : public crm::ProjektKodtablaForm {
    Q_OBJECT
public:
    explicit TProjekt_besorolasForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    QCheckBox* AutomataCheck = nullptr;
};
