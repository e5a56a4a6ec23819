/*
 * Builds small widget groups for the filter and edit windows and hands the created controls back
 * through reference parameters or the return value. The two button rows come back as layouts
 * without a parent, which the caller has to install in its window.
 */
#include "data/windows/picker_row.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/windows/rules/master_editor.h"
#include "platform/widgets/field_binder.h"

namespace dmwindows {

QWidget* pickerRow(QWidget* parent, QLineEdit*& edit, const char* editName, QToolButton*& button, const char* buttonName)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    l->addWidget(edit, 1);
    l->addWidget(button);
    // Focus given to the row, for example by a label's buddy, lands in the field.
    row->setFocusProxy(edit);
    return row;
}

QHBoxLayout* actionButtonRow(QWidget* owner, std::initializer_list<QAction*> actions)
{
    auto* buttons = new QHBoxLayout;
    for (QAction* a : actions) {
        // The caption is copied once; a later change of the action's text does not reach the
        // button.
        auto* b = new QPushButton(a->text(), owner);
        b->setObjectName(a->objectName() + QStringLiteral("Button"));
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    // Three actions give first, stretch, second, third, so the first button stands apart at the
    // left.
    buttons->insertStretch(1, 1);
    return buttons;
}

QHBoxLayout* footButtonRow(std::initializer_list<FootButton> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const FootButton& f : buttons) {
        // `button` is a reference member, so this sets the caller's own pointer even though the
        // entry is const. The push button has no parent until the row is installed in a widget.
        f.button = new QPushButton(QString::fromUtf8(f.caption));
        f.button->setObjectName(QString::fromLatin1(f.name));
        f.button->setAutoDefault(false);
        row->addWidget(f.button);
    }
    return row;
}

QLineEdit* boundLineEdit(master::MasterEditor& ed, QWidget* parent, const QString& field, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // The binding works on the editor's own query, not on a copy.
    platform::ui::bindLineEdit(e, &ed.query(), field);
    return e;
}

} // namespace dmwindows
