#pragma once

// The TOVIK 2003 migration window (superuser only; the service asks again).
// The stock panel is shown as in the Pelsor window, its check box disabled.

#include "importexport/migrations/window/migration_form.h"

class TEGYEDI_63_tovik2003_importForm : public importexport::migrations::ProgramMigrationForm {
    Q_OBJECT
public:
    explicit TEGYEDI_63_tovik2003_importForm(TDM& dm, QWidget* parent = nullptr);

protected:
    void runMigration(const importexport::migrations::MigrationHooks& hooks) override;
};
