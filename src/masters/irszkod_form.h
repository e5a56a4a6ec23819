#pragma once

#include "masters/master_window.h"

class QComboBox;
class QLineEdit;
class TZQuery;

// "Magyarországi települések jegyzéke": the register of settlements and
// their postal codes, listed, filtered, paged and printed; the postal-code
// and settlement picker. The register is filled at start-up only, so the
// window shows it read-only.
class TIrszkodForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TIrszkodForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // What a pick returns: 1 the postal code, 2 the settlement name.
    int VisszaadottMezo = 1;
    // Pick mode: the presets "Iszam" and "Telepules" fill the two filters,
    // "VisszaadottMezo" says what is returned.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    QLineEdit* IszamEdit = nullptr;
    QLineEdit* TelepulesEdit = nullptr;
    QComboBox* MegyeCombo = nullptr;
    QLineEdit* HosszEdit = nullptr;
    QLineEdit* SzelesEdit = nullptr;
    QComboBox* JogCombo = nullptr;
    QLineEdit* LakosokEdit = nullptr;
    QLineEdit* HazakEdit = nullptr;
    TZQuery* MegyeZQuery = nullptr;
    TZQuery* JogZQuery = nullptr;

protected:
    void FormShow() override;
};
