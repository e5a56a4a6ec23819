#include "data/windows/date_field.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateEdit>

#include "platform/widgets/field_binder.h"

namespace dmwindows {

namespace {

// An empty date (shown blank at the edit's lowest date): its calendar opens
// on this month, not on the lowest date's, and a date typed into it keeps
// its dots. The editor reads typing over its blank text as digits of the
// sections it has no text for ("2026.12.20." turned into " 0261220");
// started from today's date with the whole text selected, the typed text
// replaces it and is read by the display format.
class UresDatum : public QObject {
public:
    explicit UresDatum(QDateEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!ures()) return false;
        if (watched != m_edit && e->type() == QEvent::Show) {
            const QDate ma = QDate::currentDate();
            m_edit->calendarWidget()->setCurrentPage(ma.year(), ma.month());
        } else if (watched == m_edit && e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            if (t.size() == 1 && t.at(0).isDigit()) {
                m_edit->setDate(std::clamp(QDate::currentDate(), m_edit->minimumDate().addDays(1), m_edit->maximumDate()));
                m_edit->selectAll();
            }
        }
        return false;
    }

private:
    bool ures() const { return !m_edit->specialValueText().isEmpty() && m_edit->date() == m_edit->minimumDate(); }
    QDateEdit* m_edit;
};

} // namespace

void emptyDateStartsToday(QDateEdit* edit)
{
    auto* f = new UresDatum(edit);
    edit->installEventFilter(f);
    if (edit->calendarPopup()) edit->calendarWidget()->window()->installEventFilter(f);
}

QDateEdit* dateField(QWidget* parent, const QString& name, const QDate& date)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    if (date.isValid()) e->setDate(date);
    emptyDateStartsToday(e);
    return e;
}

QDateEdit* boundDateField(QWidget* parent, const QString& name, platform::db::Dataset* dataset, const QString& field)
{
    QDateEdit* e = dateField(parent, name);
    platform::ui::bindDateEdit(e, dataset, field);
    return e;
}

} // namespace dmwindows
