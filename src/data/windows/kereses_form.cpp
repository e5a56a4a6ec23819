/*
 * Builds the frameless search popup and ties each way of leaving it to a dialog result. One
 * instance serves the whole program, so text left in the edit is still there at the next showing
 * unless a caller changes it. Each showing resets the activation flag on which the focus-loss
 * check relies.
 */
#include "data/windows/kereses_form.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TKeresesForm::TKeresesForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KeresesForm"));
    setWindowTitle(QStringLiteral("Keresés"));
    Edit_kereses = new QLineEdit(this);
    Edit_kereses->setObjectName(QStringLiteral("Edit_kereses"));
    Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    Kilepes->setAutoDefault(false);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Edit_kereses, 1);
    l->addWidget(Kilepes);
    connect(Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the edit accepts (the dialog's default handling), Escape
    // rejects.
    connect(Edit_kereses, &QLineEdit::returnPressed, this, &QDialog::accept);
    resize(320, 40);
}

void TKeresesForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_wasActive = false;
    Edit_kereses->setFocus();
    Edit_kereses->setCursorPosition(Edit_kereses->text().size());
}

void TKeresesForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Losing the focus to another window closes the popup.
    if (e->type() != QEvent::ActivationChange || !isVisible()) return;
    // Deactivation counts only once the popup has been active, so changes that arrive while it is
    // still being shown cannot reject it.
    if (isActiveWindow())
        m_wasActive = true;
    else if (m_wasActive)
        QTimer::singleShot(0, this, [this] {
            // Checked again from the event loop, as the popup may be closed or active again by
            // then.
            if (isVisible() && !isActiveWindow()) reject();
        });
}

TKeresesForm& KeresesForm()
{
    static TKeresesForm* form = new TKeresesForm();
    return *form;
}
