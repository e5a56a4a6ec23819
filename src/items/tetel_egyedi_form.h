#pragma once

// "Egyedi nyilvántartó": the register of serial and batch identifiers, with
// its two prefix filters, the producing and grading employees shown by name,
// the remark editor and the pick contract of the serial-unit trace list.

#include "data/windows/master_form.h"

class QDateEdit;
class TDM;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace items {

class TTetel_egyediForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TTetel_egyediForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(TDM& dm);

    // The employee or the qualifier of the open row changed: the list is
    // read again after the post so that the new names show at once.
    bool NevValtozott = false;

    // The staff pickers: the code chosen for `munkatars` or `minosito`.
    void MunkatarsValasztas(const QString& mezo);
    // The remark in the memo editor.
    void MegjegyzesSzerkesztes();

    pick::PickResult pickRow(const pick::PickRequest& request) override;

    // The edit panel's tabs ("Adatok", "Megjegyzés") and, beside them, the
    // read-only code.
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheet_adatok = nullptr;
    QWidget* TabSheet_megjegyzes = nullptr;
    QLineEdit* Kod = nullptr;
    QLineEdit* FirstField = nullptr;
    QDateEdit* GyartasDatum = nullptr;
    QLineEdit* Muszak = nullptr;
    QLineEdit* MunkatarsNev = nullptr;
    QToolButton* MunkatarsGomb = nullptr;
    QLineEdit* Minosites = nullptr;
    QLineEdit* MinositoNev = nullptr;
    QToolButton* MinositoGomb = nullptr;
    QPlainTextEdit* Megjegyzes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace items
