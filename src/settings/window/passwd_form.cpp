/*
 * Lets the logged-in user replace his own password from a small dialog. The ID is filled in from
 * the session on show, and the button and the action both end in ModositasExecute, which passes
 * the four field texts to settings::jelszoModositas and turns the outcome into a message. Success
 * and one particular error close the dialog; other user errors leave it open with the focus on the
 * field to correct.
 */
#include "settings/window/passwd_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "settings/jelszo_modositas.h"

TPasswdForm::TPasswdForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("PasswdForm"));
    setWindowTitle(QStringLiteral("Jelszó módosítás"));
    SetEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, bool password) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (password) e->setEchoMode(QLineEdit::Password);
        form->addRow(label, e);
    };
    edit(EditUserId, "EditUserId", QStringLiteral("Bejelentkezett ID:"), false);
    // Shown for information, yet ModositasExecute reads the ID back from this field, so it must
    // not be editable.
    EditUserId->setReadOnly(true);
    EditUserId->setStyleSheet(QStringLiteral("background: #e0e0e0"));
    edit(EditPass, "EditPass", QStringLiteral("Jelenlegi jelszó:"), true);
    edit(EditNewPass1, "EditNewPass1", QStringLiteral("Új jelszó:"), true);
    edit(EditNewPass2, "EditNewPass2", QStringLiteral("Új jelszó ismét:"), true);
    root->addLayout(form);
    addWindowAction(Modositas, "Modositas", QStringLiteral("Módosítás"));
    BitBtnPost = new QPushButton(QStringLiteral("Módosítás"), this);
    BitBtnPost->setObjectName(QStringLiteral("BitBtnPost"));
    // An auto-default button in a dialog is pressed by Enter, which here has to move the focus
    // instead.
    BitBtnPost->setAutoDefault(false);
    root->addWidget(BitBtnPost, 0, Qt::AlignRight);
    connect(Modositas, &QAction::triggered, this, platform::ui::guarded([this] { ModositasExecute(); }));
    connect(BitBtnPost, &QPushButton::clicked, Modositas, &QAction::trigger);
}

void TPasswdForm::FormShow()
{
    if (!IniFunct::MainTable.LoggedIn) {
        // Nobody to change the password of.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    EditUserId->setText(IniFunct::MainTable.UserId);
    EditPass->setFocus();
}

void TPasswdForm::ModositasExecute()
{
    // Only UserError is handled here; anything else travels on to the guarded wrapper around the
    // action.
    try {
        settings::jelszoModositas(m_dm, m_conn, EditUserId->text(), EditPass->text(), EditNewPass1->text(),
                                  EditNewPass2->text());
    } catch (const platform::UserError& e) {
        const QString text = e.text();
        // This error ends the dialog like a success does, whereas the ones below let the user try
        // again.
        if (text == settings::modositasHibaText()) {
            platform::ui::showMessage(text, QStringLiteral(" "));
            accept();
            return;
        }
        platform::ui::showMessage(text, QStringLiteral(" "));
        (text == settings::hibasJelszoText() ? EditPass : EditNewPass1)->setFocus();
        return;
    }
    platform::ui::showMessage(settings::sikeresModositasText(), QStringLiteral(" "));
    accept();
}

void TPasswdForm::FormClose()
{
    // Typed passwords must not stay in the widgets after closing.
    for (QLineEdit* e : {EditUserId, EditPass, EditNewPass1, EditNewPass2}) e->clear();
}
