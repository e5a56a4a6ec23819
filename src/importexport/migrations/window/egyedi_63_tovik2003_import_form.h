#pragma once

// The TOVIK 2003 migration window (superuser only; the service asks again).
// The stock panel is shown as in the Pelsor window, its check box disabled.

#include "importexport/migrations/window/migration_form.h"

class QCheckBox;
class QSpinBox;

class TEGYEDI_63_tovik2003_importForm : public importexport::migrations::MigrationForm {
    Q_OBJECT
public:
    explicit TEGYEDI_63_tovik2003_importForm(TDM& dm, QWidget* parent = nullptr);

    QCheckBox* TeljesTorles = nullptr;
    QCheckBox* Alaptorzsek = nullptr;
    QCheckBox* Partnerek = nullptr;
    QCheckBox* Tetelek = nullptr;
    QCheckBox* Szamlak = nullptr;
    QCheckBox* Keszlet = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit_rk2000_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_mn_kod = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void runMigration(const importexport::migrations::MigrationHooks& hooks) override;
};
