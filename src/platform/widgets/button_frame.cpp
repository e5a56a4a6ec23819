/*
 * Builds titled group boxes of stacked buttons from a list, handing each new button back through
 * the pointer reference in its entry. radioFrame() and checkFrame() are typed entries to one
 * template, which stays private here.
 */
#include "platform/widgets/button_frame.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace platform::ui {

namespace {

template <class Button>
QGroupBox* frame(QWidget* parent, const QString& title, std::initializer_list<FrameButton<Button>> buttons,
                 bool stretch)
{
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    for (const FrameButton<Button>& b : buttons) {
        // List entries are const, but `button` is a reference, so the caller's pointer can still
        // be set. Sharing `box` as parent also makes the radio buttons of a frame exclude one
        // another.
        b.button = new Button(b.caption, box);
        b.button->setObjectName(QLatin1String(b.name));
        l->addWidget(b.button);
    }
    // Takes up spare height, so the buttons stay together at the top.
    if (stretch) l->addStretch();
    return box;
}

} // namespace

QGroupBox* radioFrame(QWidget* parent, const QString& title, std::initializer_list<FrameButton<QRadioButton>> buttons,
                      bool stretch)
{
    return frame(parent, title, buttons, stretch);
}

QGroupBox* checkFrame(QWidget* parent, const QString& title, std::initializer_list<FrameButton<QCheckBox>> buttons,
                      bool stretch)
{
    return frame(parent, title, buttons, stretch);
}

QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace platform::ui
