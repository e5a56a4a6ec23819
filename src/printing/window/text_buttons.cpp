/*
 * Builds a row of text-only tool buttons, one per action, and hands them back in the order given.
 */
#include "printing/window/text_buttons.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

namespace printing {

std::vector<QToolButton*> addTextButtons(QWidget* owner, QBoxLayout* row, std::initializer_list<QAction*> actions)
{
    std::vector<QToolButton*> buttons;
    for (QAction* a : actions) {
        auto* b = new QToolButton(owner);
        // The default action supplies the button's text and enabled state, and a click triggers
        // it.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
        buttons.push_back(b);
    }
    return buttons;
}

} // namespace printing
