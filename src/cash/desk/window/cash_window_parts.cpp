#include "cash/desk/window/cash_window_parts.h"

#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace cash {

void addPenzmozgasDatuma(QWidget* w, QFormLayout* f, QDateEdit*& datum1, QDateEdit*& datum2)
{
    auto* dates = new QHBoxLayout;
    datum1 = new QDateEdit(QDate::currentDate(), w);
    datum1->setObjectName(QStringLiteral("Datum1"));
    datum2 = new QDateEdit(QDate::currentDate(), w);
    datum2->setObjectName(QStringLiteral("Datum2"));
    for (QDateEdit* d : {datum1, datum2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        dates->addWidget(d);
    }
    f->addRow(QStringLiteral("Pénzmozgás dátuma:"), dates);
}

QPushButton* addActionButton(QWidget* w, QHBoxLayout* row, QAction* a, bool followsEnabled)
{
    auto* b = new QPushButton(a->text(), w);
    b->setObjectName(a->objectName() + QStringLiteral("Button"));
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    if (followsEnabled) QObject::connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
    row->addWidget(b);
    return b;
}

} // namespace cash
