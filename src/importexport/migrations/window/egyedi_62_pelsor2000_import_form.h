#pragma once

// The Pelsor 2000 migration window (superuser only; the service asks again).

#include "importexport/migrations/window/migration_form.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TEGYEDI_62_pelsor2000_importForm : public importexport::migrations::MigrationForm {
    Q_OBJECT
public:
    explicit TEGYEDI_62_pelsor2000_importForm(TDM& dm, QWidget* parent = nullptr);

    QCheckBox* TeljesTorles = nullptr;
    QCheckBox* Alaptorzsek = nullptr;
    QCheckBox* Partnerek = nullptr;
    QCheckBox* Tetelek = nullptr;
    QCheckBox* Cikkcsoport = nullptr;
    QCheckBox* Szamlak = nullptr;
    QCheckBox* ArakUtolag = nullptr;
    QCheckBox* Befiz = nullptr;
    QCheckBox* Keszlet = nullptr;
    QLineEdit* Edit_pkodstart = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit_rk2000_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_rk_kod = nullptr;
    QSpinBox* SpinEdit_rk2007_mn_kod = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void runMigration(const importexport::migrations::MigrationHooks& hooks) override;
};
