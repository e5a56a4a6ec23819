#pragma once

#include <memory>

#include "masters/master_window.h"
#include "settings/admin/users/munkatars_rules.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TDM;

// "Munkatárs": the users and staff, also the staff picker. The password box
// is write-only: it starts empty, and text typed into it becomes the row's
// new password when the row is saved.
class TMunkatarsForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TMunkatarsForm(TDM& dm, QWidget* parent = nullptr);

    // The pick interface as callers use it.
    bool& KivalasztoMod;
    int& KezdoKod;
    QString KivalasztottKod() const;
    int KivalasztottKodSzam() const;

    // The status filter: "Használatban", "Inaktív", "Mind".
    void setStatusz(settings::MunkatarsStatusz statusz);
    // "Szűrési feltételek törlése".
    void SzuresTorlese();

    QLineEdit* FirstField = nullptr;
    QLineEdit* UserIdEdit = nullptr;
    QLineEdit* PassEdit = nullptr;
    QCheckBox* SuperuserCheck = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QLineEdit* TelefonEdit = nullptr;
    QLineEdit* IszamEdit = nullptr;
    QLineEdit* TelepulesEdit = nullptr;
    QLineEdit* CimEdit = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QLineEdit* SzuletesHelyeEdit = nullptr;
    QDateEdit* SzuletesIdejeEdit = nullptr;
    QLineEdit* AdoazonositoEdit = nullptr;
    QLineEdit* SzemIgSzamEdit = nullptr;
    QLineEdit* TajEdit = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TMunkatarsForm(TDM& dm, std::shared_ptr<settings::MunkatarsAllapot> allapot, QWidget* parent);
    void updateUserIdEdit();
    // Shows or hides the edit panel's row of `control` with its label.
    static void showEditRow(QWidget* control, bool on);
    // The list's columns as the window's role and the user's right allow.
    void showListColumns();

    std::shared_ptr<settings::MunkatarsAllapot> m_allapot;
};
