#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "data/windows/master_form.h"
#include "masters/rules/master_profiles.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TZQuery;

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
    // A line edit named `name` bound to `field` of the list, stored in `edit`.
    QLineEdit* boundEdit(QLineEdit*& edit, const char* name, const char* field);
    // The same as a labelled row of the edit panel (the mandatory-field check
    // of `field` focuses it).
    QLineEdit* addLineRow(const QString& label, QLineEdit*& edit, const char* name, const char* field);
    // A postal address as one row of the edit panel: the postal code
    // (narrow), the town and the street, each a bound edit; the label and the
    // mandatory check of the postal code's field lead to the postal code.
    struct AddressPart {
        QLineEdit*& edit;
        const char* name;
        const char* field;
    };
    void addAddressRow(const QString& label, const AddressPart& code, const AddressPart& town, const AddressPart& street);
    // A row of the edit panel (registered as `field`, the row returned): the
    // read-only edit `editName` showing the computed field `shown`, its keys
    // going to this window's event filter, and beside it the tool button
    // `buttonName` captioned `caption` that runs `click`.
    QWidget* addPickRow(const QString& label, QLineEdit*& edit, const char* editName, const QString& shown,
                        QToolButton*& button, const char* buttonName, const QString& caption,
                        const std::function<void()>& click, const QString& field);
    // A list filter's drop-down box under `parent` named `name` with
    // `items`, no typing; a choice goes to `choose`.
    QComboBox* filterCombo(QWidget* parent, const char* name, const QStringList& items,
                           const std::function<void(int)>& choose);
    // A list filter's value `index`: kept in `filter`, shown in `combo`,
    // then the list is read again.
    void setComboFilter(int& filter, QComboBox* combo, int index);
    // Puts a filter panel between the tool bars and the list.
    void insertAboveList(QWidget* panel);
    // The hooks of a register only looked at and picked from: every road to
    // a write stops silently, so no audit row tells of a change that did not
    // happen.
    static master::MasterHooks readOnlyHooks();
    // Its window: the writing actions (new, delete, save, undo, export,
    // import) and `extra` hidden and off, export out of the pop-up menu and
    // no save button.
    void hideWriting(std::initializer_list<QAction*> extra = {});
};

// Where a look-up drop-down box of an edit panel takes its rows from: the
// read-only query named `queryName` with `sql` on the window's connection
// (checking the server before it opens as the list's query does, with
// `pingAsList`); `keyField` is stored, `nameField` shown.
struct LookupSource {
    const char* queryName;
    QStringList sql;
    QString keyField;
    QString nameField;
    bool pingAsList = false;
};
// The box named `comboName` of `form` bound to `field` of the list, its rows
// from `source` (the query made into `query`).
QComboBox* lookupCombo(master::MasterForm& form, TZQuery*& query, const char* comboName, const QString& field,
                       const LookupSource& source);

// Esc where it gives up a new row only: otherwise it leaves the window, when
// Kilépés is enabled (an edit in progress keeps the window open).
void escapeNewRowOrLeave(master::MasterForm& form);

} // namespace masters
