#include "importexport/migrations/window/egyedi_63_tovik2003_import_form.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include "importexport/migrations/tovik2003_import.h"

using importexport::migrations::MigrationHooks;
using importexport::migrations::Tovik2003Import;
using importexport::migrations::TovikOptions;

TEGYEDI_63_tovik2003_importForm::TEGYEDI_63_tovik2003_importForm(TDM& dm, QWidget* parent)
    : MigrationForm(dm, QStringLiteral("EGYEDI_63_tovik2003_importForm"),
                    QStringLiteral("TOVIK 2003 program tabla könyvtár helye:"), parent)
{
    DirectoryEdit1->setText(QDir::homePath());
    TeljesTorles = addCheck(QStringLiteral("Teljes törlés"));
    Alaptorzsek = addCheck(QStringLiteral("Alaptörzsek"));
    Partnerek = addCheck(QStringLiteral("Partnerek"));
    Tetelek = addCheck(QStringLiteral("Tételek"));
    Szamlak = addCheck(QStringLiteral("Számlák + befizetések betöltése"));
    SpinEdit1 = addSpin(QStringLiteral("Kezdő tétel:"));
    SpinEdit_rk2000_rk_kod = addSpin(QStringLiteral("Lm2000 rk. kód:"));
    SpinEdit_rk2007_rk_kod = addSpin(QStringLiteral("Lm2007 rk. kód:"));
    SpinEdit_rk2007_mn_kod = addSpin(QStringLiteral("Lm2007 mn. kód:"));
    // This window books no opening stock.
    Keszlet = addCheck(QStringLiteral("Készlet (500 tételenként)"));
    Keszlet->setEnabled(false);
}

void TEGYEDI_63_tovik2003_importForm::showEvent(QShowEvent* e)
{
    for (QSpinBox* s : {SpinEdit1, SpinEdit_rk2000_rk_kod, SpinEdit_rk2007_rk_kod, SpinEdit_rk2007_mn_kod}) s->setValue(1);
    MigrationForm::showEvent(e);
}

void TEGYEDI_63_tovik2003_importForm::runMigration(const MigrationHooks& hooks)
{
    TovikOptions o;
    o.folder = DirectoryEdit1->text();
    o.teljesTorles = TeljesTorles->isChecked();
    o.alaptorzsek = Alaptorzsek->isChecked();
    o.partnerek = Partnerek->isChecked();
    o.tetelek = Tetelek->isChecked();
    o.szamlak = Szamlak->isChecked();
    Tovik2003Import(m_dm).run(o, hooks);
}
