#pragma once

#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Fizetésmód": the payment methods with their deadline, clause, cash or
// card flag and the one default method; also the payment-method picker.
class TFizetesmodForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TFizetesmodForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();
    // The cash-or-card rule on the query's fields: ticking one clears the
    // other. Attached whenever the query's fields are (re)built.
    static void attachCashOrCard(platform::db::Dataset& query);

    // Double click on the clause: the remark editor; its lines replace the
    // clause after "Rögzít" (the row goes into edit), nothing otherwise.
    void ZaradekSzerkesztes();

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QComboBox* HataridoCombo = nullptr;
    QPlainTextEdit* ZaradekMemo = nullptr;
    QToolButton* ZaradekNyelvButton = nullptr;
    QCheckBox* HalasztottCheck = nullptr;
    QCheckBox* PostakoltsegCheck = nullptr;
    QCheckBox* KeszpenzesCheck = nullptr;
    QCheckBox* BankkartyaCheck = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    QCheckBox* WebboltbanCheck = nullptr;
    QLineEdit* WebboltNevEdit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
