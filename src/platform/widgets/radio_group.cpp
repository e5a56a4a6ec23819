/*
 * Builds a framed grid of radio buttons and returns the group that makes them exclusive. The frame
 * owns the group, so the returned pointer is valid only as long as the frame.
 */
#include "platform/widgets/radio_group.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>

namespace platform::ui {

QButtonGroup* titledRadioGroup(QWidget* parent, QLayout* into, const QString& title, const QString& name,
                               const QStringList& items, int columns)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    // Rounded up: 5 items in 2 columns give 3 rows, with items 3 and 4 in the second column.
    const int perColumn = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace platform::ui
