#pragma once

// "Kedvezmény": the discounts a document total may get, each optionally
// bound to one payment method and to a yearly net turnover; also the
// partner window's discount picker.

#include "data/windows/master_form.h"

class QLineEdit;
class QToolButton;
class TDM;

namespace partners {

class TKedvezmenyForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TKedvezmenyForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(TDM& dm, TKedvezmenyForm* form);

    // "Fizetésmód törzs" (or F2 in the box): the payment-method picker on
    // the row's method; a choice binds the discount to it.
    void FizetesmodValasztas();
    // Del in the box while editing: bound to no method.
    void FizetesmodTorles();

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* NettoLimitEdit = nullptr;
    QLineEdit* FizetesmodEdit = nullptr;
    QToolButton* FizetesmodButton = nullptr;
    // The payment method changed during the current insert or edit.
    bool FizetesmodValtozott = false;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFizetesmod(int kod);

    TDM& m_dm;
};

} // namespace partners
