/*
 * Lets the user pick a month and a date basis, then writes that month's purchase tickets into a
 * chosen folder. The constructor builds the controls, FormShow presets the month, and the tool
 * bar's action runs CreateExecute, which reads the controls through CurrentPeriod. Reading rows
 * and writing files is left to the purchase-ticket functions; the window decides when to ask and
 * what to report.
 */
#include "tax/window/abev_felvasarlasi_jegyek_form.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/windows/action_bar.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

namespace tax {

TAbev_felvasarlasi_jegyekForm::TAbev_felvasarlasi_jegyekForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : DmForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("Abev_felvasarlasi_jegyekForm"));
    setWindowTitle(QStringLiteral("Felvásárlási jegyek forgalmának elektronikus feladása"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // A replaceable member: CreateExecute calls whatever is stored here, so the folder can be
    // supplied without a dialog.
    chooseFolder = [this] {
        return platform::ui::existingDirectory(this, QStringLiteral("ABEV feladás"),
                                               QStringLiteral("Kérem válasszon cél-könyvtárat"));
    };
    auto* root = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Bevallás időszak:"), this));
    RxSpinEdit_ev = new QSpinBox(this);
    RxSpinEdit_ev->setObjectName(QStringLiteral("RxSpinEdit_ev"));
    // The range must be set before FormShow sets the year: a QSpinBox starts with 0 to 99 and
    // would cut 2024 down to 99.
    RxSpinEdit_ev->setRange(1900, 9999);
    RxSpinEdit_ho = new QSpinBox(this);
    RxSpinEdit_ho->setObjectName(QStringLiteral("RxSpinEdit_ho"));
    RxSpinEdit_ho->setRange(1, 12);
    period->addWidget(RxSpinEdit_ev);
    period->addWidget(new QLabel(QStringLiteral("/"), this));
    period->addWidget(RxSpinEdit_ho);
    period->addStretch(1);
    root->addLayout(period);
    RadioButton_szamlakelte = new QRadioButton(QStringLiteral("Bizonylat kelte"), this);
    RadioButton_szamlakelte->setObjectName(QStringLiteral("RadioButton_szamlakelte"));
    // Both buttons have the same parent, so Qt keeps them exclusive and CurrentPeriod need only
    // read the other one.
    RadioButton_szamlakelte->setChecked(true);
    RadioButton_teljdatum = new QRadioButton(QStringLiteral("Teljesítés dátuma"), this);
    RadioButton_teljdatum->setObjectName(QStringLiteral("RadioButton_teljdatum"));
    root->addWidget(RadioButton_szamlakelte);
    root->addWidget(RadioButton_teljdatum);

    root->addWidget(dmwindows::feladasToolBar(this, Create, Kilepes, Segitseg, [this] { CreateExecute(); }));
    FormCreate();
}

void TAbev_felvasarlasi_jegyekForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    // On 5 March 2024, ten days back is 24 February, so the window offers 2024 / 2; on 15 March it
    // offers 2024 / 3.
    const PurchaseTicketPeriod d =
        PurchaseTicketPeriod::defaults((clock ? clock() : QDateTime::currentDateTime()).date());
    RxSpinEdit_ev->setValue(d.year);
    RxSpinEdit_ho->setValue(d.month);
}

PurchaseTicketPeriod TAbev_felvasarlasi_jegyekForm::CurrentPeriod() const
{
    PurchaseTicketPeriod p;
    p.year = RxSpinEdit_ev->value();
    p.month = RxSpinEdit_ho->value();
    p.byFulfilment = RadioButton_teljdatum->isChecked();
    return p;
}

void TAbev_felvasarlasi_jegyekForm::CreateExecute()
{
    const PurchaseTicketPeriod p = CurrentPeriod();
    const std::vector<PurchaseTicketRow> rows = PurchaseTicketRows(m_conn, p);
    // Without rows the run ends silently, before a folder is asked for.
    if (rows.empty()) return;
    // An unset chooser gives an empty folder and so acts like a cancelled dialog.
    const QString folder = chooseFolder ? chooseFolder() : QString();
    if (folder.isEmpty()) return;
    const PurchaseTicketRun run = WritePurchaseTicketFiles(rows, p.year, folder);
    if (run.missingTemplate) {
        platform::ui::showMessage(run.message, QStringLiteral("Feldolgozási hiba"));
        return;
    }
    if (!run.files.isEmpty()) platform::ui::showMessage(run.message, QStringLiteral("Eredményes feldolgozás"));
}

} // namespace tax
