#pragma once

#include "masters/master_window.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;

// "Besorolások": the classification codes of items, customs tariff numbers
// ("T") and service list numbers ("S"); a row-limited list with its filter
// panel. The picker returns the code.
class TBesorolasokForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TBesorolasokForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();
    static QString TipusSzoveg(const QString& tipus);

    // The type filter: "T" (the default) or "S"; a change lists page 1.
    QString TipusSzuro = QStringLiteral("T");
    void setTipusSzuro(const QString& tipus);

    // Pick mode: the preset "besorolas" goes into the code filter before the
    // list opens; the caller gets the code.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    QLineEdit* BesorolasEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QComboBox* TipusCombo = nullptr;
    QGroupBox* SzuroTipusGroup = nullptr;
    QButtonGroup* SzuroTipusButtons = nullptr;
};
