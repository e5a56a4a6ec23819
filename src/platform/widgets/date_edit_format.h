#pragma once

#include <QtCore/QObject>

namespace platform::ui {

// The program's date format in date fields: "2026.12.17." (and
// "2026.12.17. 08:30" with a time), never the system locale's
// ("2026. 12. 17."). Installed on the application once, it gives every date
// field that still shows the locale's format the program's before it is
// first shown; a field with a format of its own keeps it.
class DateEditFormat : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static QString dateFormat() { return QStringLiteral("yyyy.MM.dd."); }
    static QString dateTimeFormat() { return QStringLiteral("yyyy.MM.dd. HH:mm"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform::ui
