#include "data/windows/date_field.h"

#include <QtWidgets/QDateEdit>

#include "platform/widgets/field_binder.h"

namespace dmwindows {

QDateEdit* dateField(QWidget* parent, const QString& name, const QDate& date)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    if (date.isValid()) e->setDate(date);
    return e;
}

QDateEdit* boundDateField(QWidget* parent, const QString& name, platform::db::Dataset* dataset, const QString& field)
{
    QDateEdit* e = dateField(parent, name);
    platform::ui::bindDateEdit(e, dataset, field);
    return e;
}

} // namespace dmwindows
