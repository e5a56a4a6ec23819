/*
 * Builds the toolbar row and the read-only line that the project windows have in common, both with
 * object names set.
 */
#include "crm/projects/window/project_window_parts.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

namespace crm {

QHBoxLayout* actionBars(QWidget* owner, std::initializer_list<QAction*> left, std::initializer_list<QAction*> right)
{
    auto* bars = new QHBoxLayout;
    const auto bar = [owner](const char* name, std::initializer_list<QAction*> actions) {
        auto* b = new QToolBar(owner);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (QAction* a : actions) b->addAction(a);
        return b;
    };
    bars->addWidget(bar("ActionToolBar1", left));
    // The stretch takes the spare width and so keeps the second toolbar at the right edge. The
    // returned layout has no parent yet; the caller adds it to its own.
    bars->addStretch();
    bars->addWidget(bar("ActionToolBar2", right));
    return bars;
}

QLineEdit* headerField(QWidget* owner, const char* name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

} // namespace crm
