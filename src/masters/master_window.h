#pragma once

#include <vector>

#include "data/windows/master_form.h"
#include "masters/rules/master_profiles.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace masters {

// The master window of a reference table, with the parts these windows share.
class MasterWindow : public master::MasterForm {
    Q_OBJECT
public:
    using master::MasterForm::MasterForm;

protected:
    // A read-only edit showing a computed field: shown again whenever a
    // field of the row changes (the value it is computed from may have).
    void bindComputed(QLineEdit* edit, const QString& field);
    // Opens the filter panel of a row-limited list (as a click on its bar).
    void openFilterPanel();
    // A check box of the edit panel bound to a 1/0 field.
    QCheckBox* addCheckRow(const QString& text, const QString& field, const QString& objectName);
    // Moves a row of the edit panel (its control, as added with addEditRow
    // or addNameRow) with its label onto `page`, a widget laid out by a
    // QFormLayout (a page of the panel's tabs); the row stays the panel's.
    void moveEditRow(QWidget* control, QWidget* page);
};

} // namespace masters
