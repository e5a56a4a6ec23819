#include "cash/desk/window/cash_window_parts.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>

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

} // namespace cash
