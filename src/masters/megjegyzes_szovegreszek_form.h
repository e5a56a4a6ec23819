#pragma once

#include <QtCore/QList>

#include "masters/master_window.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

// "Megjegyzés szövegrészek tára": reusable pieces of remark and clause text,
// each with the places the remark editor offers it in. Opened from the menu
// only; never a picker.
class Tmegjegyzes_szovegreszekForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit Tmegjegyzes_szovegreszekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();
    // The placement flags in the order of the group's check boxes.
    static const QStringList& placeFields();

    QLineEdit* FirstField = nullptr;
    QGroupBox* GroupBox_megjelenes = nullptr;
    // One per placement flag, named DBCheckBox_<field>.
    QList<QCheckBox*> placeBoxes;
};
