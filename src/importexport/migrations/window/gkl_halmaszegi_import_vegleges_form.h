#pragma once

// The import from another vendor's Firebird stock database (superuser
// only; the service asks again). The port, user and password of the source
// server are this machine's settings (its machine file, readable by its
// owner only).

#include "importexport/migrations/firebird_import.h"
#include "importexport/migrations/window/migration_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TGKL_halmaszegi_import_veglegesForm : public importexport::migrations::MigrationForm {
    Q_OBJECT
public:
    explicit TGKL_halmaszegi_import_veglegesForm(TDM& dm, QWidget* parent = nullptr);

    QCheckBox* TeljesTorles = nullptr;
    QCheckBox* Partnerek = nullptr;
    QCheckBox* Tetelek = nullptr;
    // "Régi szerver (titkosítatlan belépés)": off unless the user ticks it.
    QCheckBox* RegiBelepes = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "partner tábla"
    QPushButton* BitBtn2 = nullptr;   // "tétel tábla"
    QPushButton* Button7 = nullptr;   // "START"
    QSpinBox* Port = nullptr;
    QLineEdit* Felhasznalo = nullptr;
    QLineEdit* Jelszo = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QTableWidget* DBGrid_adat = nullptr;

    // The settings file of this machine holding the source's port, user and
    // password.
    static QString settingsPath();

protected:
    void showEvent(QShowEvent* e) override;
    void runMigration(const importexport::migrations::MigrationHooks& hooks) override;

private:
    importexport::migrations::FirebirdOptions options() const;
    void saveSettings() const;
    void browse(bool items);
};
