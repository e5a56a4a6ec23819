#pragma once

#include "masters/master_window.h"

class QLineEdit;
class QTimer;

// "Főkönyvi számok": the general-ledger accounts that items, lines and cash
// entries carry as text; a row-limited list with its filter panel. The
// picker returns the account number.
class TfokonyviszamForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TfokonyviszamForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // Pick mode: the preset "fokonyviszam" (the caller's current account
    // number) is stood on; when the first page lacks it, the account filter
    // takes it and the list opens again on the first match.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    QLineEdit* FokonyviszamEdit = nullptr;
    QLineEdit* NevEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QTimer* Timer_reconnect = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QString m_kezdoSzam;
};
