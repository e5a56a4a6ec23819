#pragma once

// "Belépett felhasználók": the workstations signed in during the last
// minute; commands go to the selected ones through their presence rows.

#include <functional>
#include <vector>

#include "crm/messages/uzenetek.h"
#include "data/windows/lumaro_form.h"

class QPushButton;
class QTableWidget;

class Tip_messages_clientForm : public LumaroForm {
    Q_OBJECT
public:
    // `own`: this workstation's public address, computer name and local
    // address.
    Tip_messages_clientForm(TDM& dm, platform::db::Connection& db, QString userId, crm::Kliens own,
                            QWidget* parent = nullptr);

    // Opens the conversation window modally (set by the shell).
    std::function<void()> uzenetAblak;

    void Frissit();
    // Sends `command` to the selected workstations (the current one first);
    // this workstation is skipped with a message. The number addressed.
    int Kuldes(const QString& command);
    void Uzenet();
    void Leallitas();
    void LeallasKeres();

    QTableWidget* Grid = nullptr;
    QPushButton* UzenetButton = nullptr;
    QPushButton* LeallitasButton = nullptr;
    QPushButton* LeallasKeresButton = nullptr;
    QPushButton* FrissitButton = nullptr;
    QPushButton* KilepesButton = nullptr;

protected:
    void FormShow() override;

private:
    platform::db::Connection& m_db;
    QString m_user;
    crm::Kliens m_own;
    std::vector<crm::Kliens> m_kliensek;
    bool m_superuser = false;
};
