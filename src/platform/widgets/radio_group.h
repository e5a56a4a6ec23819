#pragma once

// A titled frame of exclusive choices, laid out in columns top to bottom.

#include <QtCore/QString>
#include <QtCore/QStringList>

class QButtonGroup;
class QLayout;
class QWidget;

namespace platform::ui {

// The frame (object name `name`) added to `into`, its buttons named
// `name` + index and numbered by index in the returned group (of the same
// name), `columns` columns filled top to bottom; the first one chosen.
QButtonGroup* titledRadioGroup(QWidget* parent, QLayout* into, const QString& title, const QString& name,
                               const QStringList& items, int columns = 1);

} // namespace platform::ui
