#pragma once

// What the two invoice exports to the tax authority share on screen: the
// title panel, the choice of invoices by issue date or by a range of
// document numbers, the action bar and the question for the file.

#include <initializer_list>

#include "tax/audit_export.h"

class QAction;
class QBoxLayout;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace tax {

struct InvoiceRangePanel {
    QRadioButton* byDate = nullptr;
    QRadioButton* byNumber = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QLineEdit* number1 = nullptr;
    QLineEdit* number2 = nullptr;

    // The title panel and the two rows, into `root`; the radio buttons get
    // their names. A date change ticks the date mode, typing a number the
    // number mode.
    static InvoiceRangePanel build(QWidget* owner, QBoxLayout* root, const char* dateRadio, const char* numberRadio);
    // The defaults' dates and numbers, then the date mode.
    void setDefaults(const AuditSelection& defaults);
    // The mode, dates and numbers into `s`.
    void fill(AuditSelection& s) const;
};

// The window's two action bars side by side: "ActionToolBar1" with
// `leftActions` taking the room, "ActionToolBar2" with `rightActions` laid
// from the right edge.
void addActionBars(QWidget* owner, QBoxLayout* root, std::initializer_list<QAction*> leftActions,
                   std::initializer_list<QAction*> rightActions);
// Start on the left; Kilépés and Segítség on the right.
void addExportBar(QWidget* owner, QBoxLayout* root, QAction* start, QAction* kilepes, QAction* segitseg);

// "Az adatszolgáltatás helye": the XML file to write (".XML" added when
// missing); empty when cancelled.
QString AskExportFile(QWidget* parent);

} // namespace tax
