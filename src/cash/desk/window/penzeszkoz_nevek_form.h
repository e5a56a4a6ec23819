#pragma once

#include "masters/master_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDM;
class TZQuery;

namespace cash {

// "Pénzeszközök": the firm's cash desks and bank accounts, each in one
// currency, with one default per kind and currency; also the cash-means
// picker of other windows.
class Tpenzeszkoz_nevekForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit Tpenzeszkoz_nevekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    // `dm`: the data module the site names are read through.
    static master::MasterHooks Hooks(TDM& dm);

    // Bank-name box chosen: a listed bank fills an empty SWIFT code.
    void BankNeveChange(const QString& text);
    // Bank fields only for bank accounts, the currency only for a new row.
    void updateEnabled();
    // "Raktár törzs" / F2 on the site box, Delete clears it.
    void TelephelyValasztas();
    void TelephelyTorles();

    QTabWidget* PageControl1 = nullptr; // "Pézeszköz adatok", "Beállítások"

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QComboBox* TipusCombo = nullptr;
    QComboBox* BankNeveCombo = nullptr;
    QLineEdit* BankszamlaEdit = nullptr;
    QLineEdit* IbanEdit = nullptr;
    QLineEdit* SwiftEdit = nullptr;
    QComboBox* DevizaCombo = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QLineEdit* AzonositoEdit = nullptr;
    QCheckBox* AlapertelmezettCheck = nullptr;
    QLineEdit* TelephelyEdit = nullptr;
    QToolButton* TelephelyButton = nullptr;
    QComboBox* AzonnaliCombo = nullptr;
    TZQuery* DevizaZQuery = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditPanel();
    bool m_inserting = false;
};

} // namespace cash
