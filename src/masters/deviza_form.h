#pragma once

#include "masters/master_window.h"

class QComboBox;
class QLineEdit;

// "Deviza törzs": the currency codes documents may carry, each with the
// rounding of its document totals; also the currency picker, which returns
// the code itself.
class TDevizaForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TDevizaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    // The rounding choices of document totals, as stored and as shown.
    static const QVariantList& KerekitesErtekek();
    static const QStringList& KerekitesNevek();

    // Pick mode: the preset "KezdoKod" (a currency code, also partial,
    // any case) is the row to stand on.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    QLineEdit* FirstField = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QComboBox* KerekitesCombo = nullptr;

protected:
    void FormShow() override;

private:
    QString m_kezdoKod;
};
