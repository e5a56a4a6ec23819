#pragma once

// The shipping-cost split ("Szállítási költség felosztás a tételekre"): the
// shipping partner, its document number and the cost in forints go onto the
// header, and the cost is spread over the lines by value or by quantity.
// The rules are the session's SzallitasFelosztas; this window binds them.

#include <QtWidgets/QDialog>

#include "documents/entry/session/price_dialogs.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class Traktarmozgas_felosztasForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Traktarmozgas_felosztasForm(DocumentSession& s, QWidget* parent = nullptr);

    SzallitasFelosztas adatok;

    QLineEdit* Edit_partner = nullptr;
    QToolButton* SpeedButton_partner = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QLabel* Label_koltseg = nullptr;
    QLineEdit* CurrencyEdit1 = nullptr;
    QLabel* Label_deviza = nullptr;
    QRadioButton* RadioButton_ertek = nullptr;
    QRadioButton* RadioButton_mennyiseg = nullptr;
    QPushButton* FelosztasButton = nullptr;
    QPushButton* KilepesButton = nullptr;

    void FelosztasExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void partnerValasztas();
};

} // namespace documents::entry
