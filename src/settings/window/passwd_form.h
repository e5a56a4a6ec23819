#pragma once

#include "data/windows/lumaro_form.h"

class QLineEdit;
class QPushButton;
class TDM;

// "Jelszó módosítás": the logged-in user changes his own password.
class TPasswdForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TPasswdForm(TDM& dm, QWidget* parent = nullptr);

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
};
