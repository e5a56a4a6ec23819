#pragma once

// "Bejelentkezés": identifies the user at the main window's first show and
// whenever someone else logs in. Without a successful login the program
// ends. The typed password is only compared with the stored hash: it is
// never kept, logged or shown.

#include <functional>

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class TMenuForm;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(TMenuForm* menuForm, QWidget* parent = nullptr);

    QComboBox* EditUserId = nullptr;
    QLineEdit* EditPass = nullptr;
    QFrame* PanelFej = nullptr;
    QAction* Belepes = nullptr;

    // The program-wide logged-in flag.
    static bool LoggedIn();
    // The login action; true when someone logged in (the window is closed).
    bool BelepesExecute();
    // The user's menu on the main window.
    void ActivateMenus();
    // The login names that logged in during this run, first login first.
    QStringList UserList() const;

    // What ends the program when the window closes without a login (tests
    // watch it); the default tells the application to quit.
    std::function<void()> Terminate;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    void reject() override;

private:
    void failure(const QString& text);

    TMenuForm* m_menuForm;
    QStringList m_users;
};
