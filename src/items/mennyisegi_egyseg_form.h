#pragma once

#include "data/windows/master_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Mennyiségi egység törzs": the units of measure, with one default unit
// and the unit's code for the tax authority's online invoice.
class TMennyisegi_egysegForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TMennyisegi_egysegForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // The unit codes of the online-invoice schema, in the order offered.
    static const QStringList& NavCodes();
    // What the window fixes about its table.
    static master::MasterProfile Profile();

    QLineEdit* FirstField = nullptr;       // the Hungarian name
    QToolButton* NyelvButton = nullptr;    // the multilingual sheet
    QComboBox* NavCombo = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
};
