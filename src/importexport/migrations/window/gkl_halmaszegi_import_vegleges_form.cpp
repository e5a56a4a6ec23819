/*
 * Offers the import from a Firebird server: it shows the source's partner or item table on request
 * and runs the import through the base window. Browsing and importing both take their connection
 * data from options(), so they use the same fields. The port, user and password are loaded from
 * the machine's settings at each showing and saved by saveSettings(). Errors of a browse are shown
 * here, those of a run by the base class.
 */
#include "importexport/migrations/window/gkl_halmaszegi_import_vegleges_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/dialog_service.h"

using importexport::migrations::FirebirdImport;
using importexport::migrations::FirebirdOptions;
using importexport::migrations::MigrationHooks;
using importexport::migrations::SourceTable;

namespace {

const QString kSection = QStringLiteral("FirebirdImport");

// Shows a whole source table as text. The column count is set before the labels, because labels
// beyond the existing columns are dropped. A row shorter than the header gives empty cells, as
// value() returns an invalid QVariant past the end.
void fill(QTableWidget* grid, const SourceTable& t)
{
    grid->clear();
    grid->setColumnCount(int(t.names.size()));
    grid->setHorizontalHeaderLabels(t.names);
    grid->setRowCount(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.names.size(); ++c) {
            const QVariant v = t.rows[size_t(r)].value(c);
            const QString text = v.userType() == qMetaTypeId<platform::Decimal>() ? v.value<platform::Decimal>().toString()
                                                                                  : v.toString();
            grid->setItem(r, c, new QTableWidgetItem(text));
        }
}

} // namespace

TGKL_halmaszegi_import_veglegesForm::TGKL_halmaszegi_import_veglegesForm(TDM& dm, QWidget* parent)
    : MigrationForm(dm, QStringLiteral("Egyedi rendszerből importálás (tétel + árak és partner)"),
                    QStringLiteral("Programkönyvtár helye:"), parent)
{
    // The base's folder field holds the source database's place in this window; options() passes
    // it on as the source.
    DirectoryEdit1->setText(QStringLiteral("127.0.0.1:raktar"));
    Memo1->hide();
    Segitseg->hide();
    // The same button under a second name, so the base's connection to InditasExecute still serves
    // it.
    Button7 = Inditas;
    Button7->setText(QStringLiteral("START"));
    TeljesTorles = addCheck(QStringLiteral("Teljes törlés"));
    Partnerek = addCheck(QStringLiteral("Partnerek"));
    Tetelek = addCheck(QStringLiteral("Tételek"));
    // The legacy login sends the password the old way and leaves the wire
    // unencrypted: only when the user asks for it, each time.
    RegiBelepes = addCheck(QStringLiteral("Régi szerver (titkosítatlan belépés)"));
    RegiBelepes->setObjectName(QStringLiteral("RegiBelepes"));
    Port = addSpin(QStringLiteral("Port:"));
    // addSpin() allows the full int range; a port needs the narrower one.
    Port->setRange(1, 65535);
    Felhasznalo = new QLineEdit(Vezerlo);
    Jelszo = new QLineEdit(Vezerlo);
    Jelszo->setEchoMode(QLineEdit::Password);
    // These rows are placed by hand after the last addCheck() and addSpin(), which count their
    // rows themselves and know nothing of widgets added directly.
    int row = controls()->rowCount();
    controls()->addWidget(new QLabel(QStringLiteral("Felhasználó:"), Vezerlo), row, 0);
    controls()->addWidget(Felhasznalo, row++, 1);
    controls()->addWidget(new QLabel(QStringLiteral("Jelszó:"), Vezerlo), row, 0);
    controls()->addWidget(Jelszo, row++, 1);
    BitBtn1 = new QPushButton(QStringLiteral("partner tábla"), Vezerlo);
    BitBtn2 = new QPushButton(QStringLiteral("tétel tábla"), Vezerlo);
    controls()->addWidget(BitBtn1, row, 0);
    controls()->addWidget(BitBtn2, row, 1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { browse(false); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { browse(true); });
    DBGrid1 = new QTableWidget(this);
    DBGrid_adat = new QTableWidget(this);
    // Appended to the base's outer layout, so both grids stand below its button row.
    layout()->addWidget(DBGrid1);
    layout()->addWidget(DBGrid_adat);
}

QString TGKL_halmaszegi_import_veglegesForm::settingsPath()
{
    return IniFunct::UserSettingsDir() + u'/' + IniFunct::MachineFileName;
}

void TGKL_halmaszegi_import_veglegesForm::showEvent(QShowEvent* e)
{
    DBGrid_adat->hide();
    platform::ini::IniFile ini(settingsPath());
    ini.load();
    // An entry that is not a number reads as 0, which the spin box raises to its minimum of 1.
    Port->setValue(ini.value(kSection, QStringLiteral("Port"), QStringLiteral("3355")).toInt());
    Felhasznalo->setText(ini.value(kSection, QStringLiteral("User"), QStringLiteral("SYSDBA")));
    // No password is built in: the one the user gave last is kept here.
    Jelszo->setText(ini.value(kSection, QStringLiteral("Password")));
    // Unticked at each showing and never saved, so the choice is made anew every time.
    RegiBelepes->setChecked(false);
    MigrationForm::showEvent(e);
}

FirebirdOptions TGKL_halmaszegi_import_veglegesForm::options() const
{
    FirebirdOptions o;
    o.source = DirectoryEdit1->text();
    o.port = Port->value();
    o.user = Felhasznalo->text();
    o.password = Jelszo->text();
    o.regiBelepes = RegiBelepes->isChecked();
    o.teljesTorles = TeljesTorles->isChecked();
    o.partnerek = Partnerek->isChecked();
    o.tetelek = Tetelek->isChecked();
    return o;
}

// Loads the file before setting its three values, so the save starts from what the file holds now
// and not from an empty one.
void TGKL_halmaszegi_import_veglegesForm::saveSettings() const
{
    platform::ini::IniFile ini(settingsPath());
    ini.load();
    ini.setValue(kSection, QStringLiteral("Port"), QString::number(Port->value()));
    ini.setValue(kSection, QStringLiteral("User"), Felhasznalo->text());
    ini.setValue(kSection, QStringLiteral("Password"), Jelszo->text());
    ini.save(true);
}

// Reads one source table and shows it in both grids. It runs straight from a button click, outside
// InditasExecute, so it has to catch the UserError itself.
void TGKL_halmaszegi_import_veglegesForm::browse(bool items)
{
    try {
        const SourceTable t = items ? FirebirdImport::browseItems(options()) : FirebirdImport::browsePartners(options());
        // Reached only after a successful read; settings that failed here don't replace the stored
        // ones.
        saveSettings();
        fill(DBGrid1, t);
        fill(DBGrid_adat, t);
        DBGrid_adat->show();
    } catch (const platform::UserError& e) {
        platform::ui::showError(e.text());
    }
}

// The settings are saved before the run, so they are kept even if the import is refused. The
// refusal is left to InditasExecute.
void TGKL_halmaszegi_import_veglegesForm::runMigration(const MigrationHooks& hooks)
{
    const FirebirdOptions o = options();
    saveSettings();
    FirebirdImport(m_dm).run(o, hooks);
}
