/*
 * Builds the row of two text-only toolbars for a window's foot; a stretch between them pushes them
 * to opposite edges.
 */
#include "crm/files/window/fajl_window_parts.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolBar>

namespace crm {

QHBoxLayout* fajlActionBars(QWidget* parent, std::initializer_list<QAction*> left,
                            std::initializer_list<QAction*> right)
{
    // Made without a parent: the caller must add it to its own layout, whereas the toolbars belong
    // to `parent`.
    auto* bars = new QHBoxLayout;
    auto* l = new QToolBar(parent);
    l->setObjectName(QStringLiteral("BalEszkoztar"));
    l->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : left) l->addAction(a);
    auto* r = new QToolBar(parent);
    r->setObjectName(QStringLiteral("JobbEszkoztar"));
    r->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : right) r->addAction(a);
    bars->addWidget(l);
    bars->addStretch(1);
    bars->addWidget(r);
    return bars;
}

} // namespace crm
