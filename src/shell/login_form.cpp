/*
 * Checks a name and password against the database and, on success, brings the main window into
 * that user's state. BelepesExecute stores the user in IniFunct::MainTable first, because the
 * toolbar and menu steps after it read the user from there, then writes the audit entry and closes
 * the window. Both accept() and reject() end in done(), which empties the inputs and calls
 * Terminate if nobody is logged in. Showing the window clears the logged-in flag, so cancelling a
 * re-login ends the program just as cancelling the first login does.
 */
#include "shell/login_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/user_layouts.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_settings.h"
#include "printing/window/ini_funct_report_formats.h"
#include "platform/password/password.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/ini_button_manager.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_form.h"
#include "shell/rules/shell_rules.h"

TLoginForm::TLoginForm(TMenuForm* menuForm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_menuForm(menuForm)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Bejelentkezés"));
    auto* layout = new QVBoxLayout(this);
    PanelFej = new QFrame(this);
    PanelFej->setObjectName(QStringLiteral("PanelFej"));
    auto* head = new QVBoxLayout(PanelFej);
    head->addWidget(new QLabel(QStringLiteral("Bejelentkezés"), PanelFej));
    layout->addWidget(PanelFej);
    auto* form = new QFormLayout;
    EditUserId = new QComboBox(this);
    EditUserId->setObjectName(QStringLiteral("EditUserId"));
    EditUserId->setEditable(true);
    EditUserId->setInsertPolicy(QComboBox::NoInsert);
    EditPass = new QLineEdit(this);
    EditPass->setObjectName(QStringLiteral("EditPass"));
    EditPass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Felhasználó név:"), EditUserId);
    form->addRow(QStringLiteral("Jelszó:"), EditPass);
    layout->addLayout(form);
    Belepes = new QAction(QStringLiteral("Belépés"), this);
    Belepes->setObjectName(QStringLiteral("Belepes"));
    // The button and Enter in the password box both trigger this one action, so an exception from
    // the login is handled in a single place.
    connect(Belepes, &QAction::triggered, this, platform::ui::guarded([this] { BelepesExecute(); }));
    auto* button = new QPushButton(Belepes->text(), this);
    button->setObjectName(QStringLiteral("ButtonBelepes"));
    // Push buttons in a dialog are auto-default unless told otherwise, which lets Enter press
    // them; here Enter belongs to keyPressEvent and the password box.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, Belepes, &QAction::trigger);
    connect(EditPass, &QLineEdit::returnPressed, Belepes, &QAction::trigger);
    layout->addWidget(button);
    Terminate = [] { QCoreApplication::exit(0); };
}

bool TLoginForm::LoggedIn()
{
    return IniFunct::MainTable.LoggedIn;
}

QStringList TLoginForm::UserList() const
{
    return m_users;
}

void TLoginForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    auto& t = IniFunct::MainTable;
    if (t.LoggedIn && !m_users.isEmpty()) {
        // A re-login offers the next user of this run, wrapping round.
        const qsizetype at = m_users.indexOf(t.UserId);
        // With users A, B and C, a current user B (at 1) offers C, and C (at 2) wraps to A. A name
        // not in the list (at -1) also gives A. The index fits the combo box because names are
        // added to both lists together.
        const qsizetype next = (at < 0 || at + 1 >= m_users.size()) ? 0 : at + 1;
        EditUserId->setCurrentIndex(int(next));
    }
    // Cleared only after the test above, which needs the old value to tell a re-login from a first
    // login.
    t.LoggedIn = false;
    PanelFej->show();
    EditUserId->setFocus();
}

void TLoginForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the password box logs in (its returnPressed); elsewhere
        // it moves on like Tab.
        if (focusWidget() != EditPass) focusNextChild();
        // The key is swallowed in both cases, so QDialog's own handling of Enter does not run.
        return;
    }
    QDialog::keyPressEvent(e);
}

// The flag has to be cleared before QDialog::reject(), which calls done(), where the flag decides
// whether the program ends. The user name "-" stands for nobody.
void TLoginForm::reject()
{
    IniFunct::MainTable.LoggedIn = false;
    IniFunct::MainTable.UserId = QStringLiteral("-");
    QDialog::reject();
}

void TLoginForm::done(int r)
{
    // Clears the selection and the typed text but keeps the names in the list for the next login.
    EditUserId->setCurrentIndex(-1);
    EditUserId->setEditText(QString());
    EditPass->clear();
    QDialog::done(r);
    // Comes after QDialog::done(), so the window is already closed when the program is told to
    // end. An empty Terminate is allowed and does nothing.
    if (!IniFunct::MainTable.LoggedIn && Terminate) Terminate();
}

void TLoginForm::failure(const QString& text)
{
    platform::ui::DialogRequest request;
    request.text = text;
    platform::ui::dialogService().show(request);
    EditUserId->setFocus();
}

// Every refusal returns before MainTable is written, leaving the window open for another try. The
// steps after the checks depend on their order: first the user's data, then what is loaded for
// that user, and last the closing.
bool TLoginForm::BelepesExecute()
{
    const QString userId = EditUserId->currentText();
    if (userId.isEmpty()) {
        EditPass->clear();
        failure(QStringLiteral("A név mező nem maradhat üresen!"));
        return false;
    }
    // The stored hash is read for this check only.
    TDM& dm = shell::dataModule();
    const shell::LoginUser user = shell::CheckLogin(mainConnectionOf(dm), userId, EditPass->text());
    // A password set before the length rule still logs in; the user is asked to change it.
    const bool shortPassword = !platform::longEnoughPassword(EditPass->text());
    // The length test above was the last use of the typed password; clearing it here leaves the
    // box empty after either refusal below.
    EditPass->clear();
    if (!user.match) {
        // One message covers both a wrong name and a wrong password, so it does not tell which of
        // them was wrong.
        failure(QStringLiteral("Hibás név vagy jelszó!"));
        return false;
    }
    // Tested after the password, so only someone who typed the right one learns that the name is
    // inactive.
    if (user.hasznalatban != 1) {
        failure(QStringLiteral("A bejelentkezéshez használt név inaktiválva van!"));
        return false;
    }
    auto& t = IniFunct::MainTable;
    t.LoggedIn = true;
    t.UserId = userId;
    t.UserKod = user.kod;
    t.UserNev = user.nev;
    t.UserSuperuser = user.superuser;
    if (m_menuForm) m_menuForm->update();
    layoutsOf(dm).SetSetup(userId);
    if (m_menuForm) {
        m_menuForm->SetUserPanel(QStringLiteral("Felhasználó: ") + userId);
        m_menuForm->SetShortPasswordWarning(shortPassword);
    }
    // Failures of the toolbar and the menu are told by their own code
    // and do not undo the login.
    IniFunct::LoadReportFormats(mainConnectionOf(dm));
    if (m_menuForm) {
        // The toolbar is rebuilt only from a list that was read; after a failed load the existing
        // one stays.
        if (Ini_ButtonManager::LoadButtons(*m_menuForm)) Ini_ButtonManager::RebuildToolbar(*m_menuForm);
    }
    IniFunct::RefreshOpenForms(shell::dataModule());
    if (m_menuForm) IniFunct::SetFormAppearance(shell::dataModule(), m_menuForm);
    ActivateMenus();
    // A name goes into both lists once, at its first login, which keeps their positions equal for
    // showEvent.
    if (!m_users.contains(userId)) {
        m_users << userId;
        EditUserId->addItem(userId);
    }
    auditOf(dm).AddLogItem(QStringLiteral("BELÉPÉS"), QStringLiteral("UserID: ") + userId + QStringLiteral(" CurrentIP: ")
                                                 + t.PublicIP + QStringLiteral(" CurrentLocalIP: ") + t.LocalIP
                                                 + QStringLiteral(" Program kliens: V") + IniFunct::GetExeVersion());
    // accept() leads to done(), which finds the flag set and so does not call Terminate.
    accept();
    return true;
}

// The result of ActivateMenu is not needed here, as it shows its own message on failure. Without a
// main window there is nothing to do.
void TLoginForm::ActivateMenus()
{
    if (!m_menuForm) return;
    Ini_MenuManager::ActivateMenu(*m_menuForm);
    m_menuForm->MainMenu1->update();
}
