/*
 * Edits one button's caption and icon without knowing the list it belongs to. The caller passes
 * the current values to SetButton, runs the dialog, and reads Caption() and Icon() back if it was
 * accepted. The caption lives in the line edit and the icon in m_icon, with the preview button
 * following both; nothing is stored from here.
 */
#include "shell/button_manager_dialog_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "shell/data_module.h"
#include "shell/ini_button_manager.h"

TButtonManager_DialogForm::TButtonManager_DialogForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ButtonManager_DialogForm"));
    setWindowTitle(QStringLiteral("Gomb tulajdonság ablak"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto* row = new QHBoxLayout;
    Edit_GombAliras = new QLineEdit(this);
    Edit_GombAliras->setObjectName(QStringLiteral("Edit_GombAliras"));
    SpeedButton_minta = new QToolButton(this);
    SpeedButton_minta->setObjectName(QStringLiteral("SpeedButton_minta"));
    SpeedButton_minta->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton_minta->setIconSize(QSize(32, 32));
    row->addWidget(Edit_GombAliras, 1);
    row->addWidget(SpeedButton_minta);
    layout->addLayout(row);
    ListView2 = new QListWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setViewMode(QListView::IconMode);
    ListView2->setFlow(QListView::TopToBottom);
    ListView2->setIconSize(QSize(32, 32));
    layout->addWidget(ListView2, 1);
    Rogzit = new QAction(QStringLiteral("Rögzít"), this);
    Rogzit->setObjectName(QStringLiteral("Rogzit"));
    Megszakit = new QAction(QStringLiteral("Megszakít"), this);
    Megszakit->setObjectName(QStringLiteral("Megszakit"));
    auto* buttons = new QHBoxLayout;
    for (QAction* a : {Rogzit, Megszakit}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("Button_") + a->objectName());
        // The push buttons only trigger the actions, so a click and a triggered action end the
        // dialog the same way.
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(Rogzit, &QAction::triggered, this, &QDialog::accept);
    connect(Megszakit, &QAction::triggered, this, &QDialog::reject);
    connect(Edit_GombAliras, &QLineEdit::textChanged, SpeedButton_minta, &QToolButton::setText);
    // Each picture carries its image index in UserRole, put there by showEvent.
    connect(ListView2, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ChooseIcon(item->data(Qt::UserRole).toInt()); });
}

// Call it before the dialog is shown: showEvent uses the icon set here to select the matching
// picture.
void TButtonManager_DialogForm::SetButton(const QString& header, const QString& caption, int icon)
{
    setWindowTitle(header);
    Label1->setText(header);
    Edit_GombAliras->setText(caption);
    ChooseIcon(icon);
}

QString TButtonManager_DialogForm::Caption() const
{
    return Edit_GombAliras->text();
}

void TButtonManager_DialogForm::ChooseIcon(int icon)
{
    m_icon = icon;
    SpeedButton_minta->setIcon(Ini_ButtonManager::Image(icon));
}

void TButtonManager_DialogForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    IniFunct::SetFormAppearance(shell::dataModule(), this);
    // textChanged fires only when the text really changes, so the preview is also set once at each
    // showing.
    SpeedButton_minta->setText(Edit_GombAliras->text());
    // The same dialog is shown again and again; without the clear the pictures would pile up.
    ListView2->clear();
    for (int i = 0; i < Ini_ButtonManager::ImageCount(); ++i) {
        auto* item = new QListWidgetItem(Ini_ButtonManager::Image(i), QString::number(i), ListView2);
        item->setData(Qt::UserRole, i);
        // Marks the present icon: with m_icon 5 the picture labelled "5" is selected. An index
        // outside the images selects nothing.
        if (i == m_icon) ListView2->setCurrentItem(item);
    }
}
