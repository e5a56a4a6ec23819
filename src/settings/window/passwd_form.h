#pragma once

#include "data/windows/lumaro_form.h"

class QLineEdit;
class QPushButton;
class TDM;
namespace platform::db {
class Connection;
}

// "Jelszó módosítás": the logged-in user changes his own password.
class TPasswdForm : public LumaroForm {
    Q_OBJECT
public:
    TPasswdForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // "Módosítás": checks the current password, stores the new one.
    void ModositasExecute();

    QLineEdit* EditUserId = nullptr;
    QLineEdit* EditPass = nullptr;
    QLineEdit* EditNewPass1 = nullptr;
    QLineEdit* EditNewPass2 = nullptr;
    QPushButton* BitBtnPost = nullptr;
    QAction* Modositas = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn;
};
