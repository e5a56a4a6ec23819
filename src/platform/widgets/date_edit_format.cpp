/*
 * Swaps the locale's short format for the program's in date and date-time editors when they get
 * their Polish event.
 */
#include "platform/widgets/date_edit_format.h"

#include <QtCore/QEvent>
#include <QtWidgets/QDateTimeEdit>

namespace platform::ui {

bool DateEditFormat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (auto* e = qobject_cast<QDateTimeEdit*>(watched)) {
            const QDateTimeEdit::Sections s = e->displayedSections();
            const bool date = (s.toInt() & QDateTimeEdit::DateSections_Mask) != 0;
            const bool time = (s.toInt() & QDateTimeEdit::TimeSections_Mask) != 0;
            const QLocale l = e->locale();
            // A format equal to the locale's short one counts as not chosen; time-only editors
            // match neither branch.
            if (date && !time && e->displayFormat() == l.dateFormat(QLocale::ShortFormat))
                e->setDisplayFormat(dateFormat());
            else if (date && time && e->displayFormat() == l.dateTimeFormat(QLocale::ShortFormat))
                e->setDisplayFormat(dateTimeFormat());
        }
    }
    // The base filter returns false, so the editor still handles Polish itself.
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
