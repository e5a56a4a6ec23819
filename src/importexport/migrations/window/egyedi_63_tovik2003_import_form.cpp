/*
 * Sets up the shared program migration window for TOVIK 2003 and starts its import with the common
 * steps alone, since TovikOptions adds none of its own.
 */
#include "importexport/migrations/window/egyedi_63_tovik2003_import_form.h"

#include <QtWidgets/QCheckBox>

#include "importexport/migrations/tovik2003_import.h"

using importexport::migrations::MigrationHooks;
using importexport::migrations::Tovik2003Import;
using importexport::migrations::TovikOptions;

// Szamlak and the stock fields must be created here: readSteps() reads the first and the base
// showEvent() sets the others, both without a null check.
TEGYEDI_63_tovik2003_importForm::TEGYEDI_63_tovik2003_importForm(TDM& dm, QWidget* parent)
    : ProgramMigrationForm(dm, QStringLiteral("EGYEDI_63_tovik2003_importForm"),
                           QStringLiteral("TOVIK 2003 program tabla könyvtár helye:"), parent)
{
    Szamlak = addCheck(QStringLiteral("Számlák + befizetések betöltése"));
    addStockSpins();
    // This window books no opening stock.
    Keszlet = addCheck(QStringLiteral("Készlet (500 tételenként)"));
    Keszlet->setEnabled(false);
}

void TEGYEDI_63_tovik2003_importForm::runMigration(const MigrationHooks& hooks)
{
    TovikOptions o;
    readSteps(o);
    Tovik2003Import(m_dm).run(o, hooks);
}
