/*
 * Declares the window that adds the Pelsor steps and the start code to ProgramMigrationForm; the
 * base class drives the run and calls runMigration(), where the controls are read into options.
 */
#pragma once

// The Pelsor 2000 migration window (superuser only; the service asks again).

#include "importexport/migrations/window/migration_form.h"

class QCheckBox;
class QLineEdit;

class TEGYEDI_62_pelsor2000_importForm : public importexport::migrations::ProgramMigrationForm {
    Q_OBJECT
public:
    explicit TEGYEDI_62_pelsor2000_importForm(TDM& dm, QWidget* parent = nullptr);

    QCheckBox* Cikkcsoport = nullptr;
    QCheckBox* ArakUtolag = nullptr;
    QCheckBox* Befiz = nullptr;
    QLineEdit* Edit_pkodstart = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void runMigration(const importexport::migrations::MigrationHooks& hooks) override;
};
