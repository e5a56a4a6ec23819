/*
 * Adds the Pelsor steps, a start code and the stock fields to the shared migration window, and
 * turns what the user set into PelsorOptions. The base class starts the run and calls
 * runMigration(), which passes the options to Pelsor2000Import and lets a refusal travel back to
 * the base.
 */
#include "importexport/migrations/window/egyedi_62_pelsor2000_import_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include "importexport/migrations/pelsor2000_import.h"

using importexport::migrations::MigrationHooks;
using importexport::migrations::Pelsor2000Import;
using importexport::migrations::PelsorOptions;

TEGYEDI_62_pelsor2000_importForm::TEGYEDI_62_pelsor2000_importForm(TDM& dm, QWidget* parent)
    : ProgramMigrationForm(dm, QStringLiteral("EGYEDI_62_pelsor2000_importForm"), QStringLiteral("LM2000 program helye:"),
                           parent)
{
    Cikkcsoport = addCheck(QStringLiteral("Cikkcsoport (fajta) betöltés"));
    Szamlak = addCheck(QStringLiteral("Számlák betöltése"));
    ArakUtolag = addCheck(QStringLiteral("Tételek árai utólag"));
    Befiz = addCheck(QStringLiteral("Befiz"));
    Keszlet = addCheck(QStringLiteral("Készlet (500 tételenként)"));
    Edit_pkodstart = new QLineEdit(Vezerlo);
    const int row = controls()->rowCount();
    controls()->addWidget(new QLabel(QStringLiteral("P.kód start:"), Vezerlo), row, 0);
    controls()->addWidget(Edit_pkodstart, row, 1);
    addStockSpins();
}

// Each showing puts the start code back to 10000, and the base class the stock fields to 1; the
// ticks stay as they were.
void TEGYEDI_62_pelsor2000_importForm::showEvent(QShowEvent* e)
{
    Edit_pkodstart->setText(QStringLiteral("10000"));
    ProgramMigrationForm::showEvent(e);
}

void TEGYEDI_62_pelsor2000_importForm::runMigration(const MigrationHooks& hooks)
{
    PelsorOptions o;
    readSteps(o);
    o.cikkcsoport = Cikkcsoport->isChecked();
    o.arakUtolag = ArakUtolag->isChecked();
    o.befiz = Befiz->isChecked();
    o.keszlet = Keszlet->isChecked();
    bool ok = false;
    // " 500 " gives 500; text that is no whole number, such as "12a", gives 0 and not the default
    // 10000.
    const int start = Edit_pkodstart->text().trimmed().toInt(&ok);
    o.pkodStart = ok ? start : 0;
    o.kezdoTetel = SpinEdit1->value();
    o.rk2000 = SpinEdit_rk2000_rk_kod->value();
    o.rk2007 = SpinEdit_rk2007_rk_kod->value();
    o.mn2007 = SpinEdit_rk2007_mn_kod->value();
    // The receipts' spin edits stay as they are while the stock is booked.
    const QList<QSpinBox*> spins = stockSpins();
    for (QSpinBox* s : spins) s->setEnabled(false);
    // The destructor enables the fields again even when run() throws. It keeps a reference, so
    // spins must be declared before it. While the base still has the whole Vezerlo group disabled,
    // the fields become usable only when that is enabled again.
    struct Enable {
        const QList<QSpinBox*>& spins;
        ~Enable()
        {
            for (QSpinBox* s : spins) s->setEnabled(true);
        }
    } enable{spins};
    Pelsor2000Import(m_dm).run(o, hooks);
}
