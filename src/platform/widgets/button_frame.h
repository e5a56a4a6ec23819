#pragma once

// A titled frame of named radio buttons or check boxes stacked top to bottom,
// as the option panels of the list and filter windows lay them out.

#include <initializer_list>

#include <QtCore/QString>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace platform::ui {

// One button of a frame: built into `button`, with its object name and
// caption.
template <class Button>
struct FrameButton {
    Button*& button;
    const char* name;
    QString caption;
};

// The frame titled `title` (a child of `parent`), its buttons children of
// the frame in the order given; a stretch under them when `stretch`.
QGroupBox* radioFrame(QWidget* parent, const QString& title, std::initializer_list<FrameButton<QRadioButton>> buttons,
                      bool stretch = false);
QGroupBox* checkFrame(QWidget* parent, const QString& title, std::initializer_list<FrameButton<QCheckBox>> buttons,
                      bool stretch = false);

// A check box named `name` with `caption`, a child of `parent`.
QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption);

} // namespace platform::ui
