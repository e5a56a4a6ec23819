/*
 * Builds two pieces shared by the cash windows: a form row with two date fields, and a push button
 * made from an action.
 */
#include "cash/desk/window/cash_window_parts.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

#include "data/windows/action_bar.h"
#include "data/windows/date_field.h"

namespace cash {

// Both pointers are outputs, overwritten with new fields that start at today's date.
void addPenzmozgasDatuma(QWidget* w, QFormLayout* f, QDateEdit*& datum1, QDateEdit*& datum2)
{
    auto* dates = new QHBoxLayout;
    datum1 = dmwindows::dateField(w, QStringLiteral("Datum1"), QDate::currentDate());
    datum2 = dmwindows::dateField(w, QStringLiteral("Datum2"), QDate::currentDate());
    dates->addWidget(datum1);
    dates->addWidget(datum2);
    f->addRow(QStringLiteral("Pénzmozgás dátuma:"), dates);
}

QPushButton* addActionButton(QWidget* w, QHBoxLayout* row, QAction* a, bool followsEnabled)
{
    QPushButton* b = dmwindows::actionPushButton(a, w);
    b->setObjectName(a->objectName() + QStringLiteral("Button"));
    // Passes on later changes of the action's enabled state; the connection ends when either
    // object is destroyed.
    if (followsEnabled) QObject::connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
    row->addWidget(b);
    return b;
}

} // namespace cash
