/*
 * Gathers a shipping partner, a document number and a cost, and passes them to a
 * SzallitasFelosztas that does the split. showEvent() has that object prepare its values and
 * copies them into the widgets; FelosztasExecute() copies the widgets back, checks the cost and
 * runs the split. The partner is the exception: its name is not read back from the edit, because
 * picking and deleting go straight to the object. The window closes as accepted only after a split
 * that reports success.
 */
#include "documents/entry/window/raktarmozgas_felosztas_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "data/windows/picker_row.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

Traktarmozgas_felosztasForm::Traktarmozgas_felosztasForm(DocumentSession& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(s.dm())
    , adatok(s)
{
    setObjectName(QStringLiteral("raktarmozgas_felosztasForm"));
    setWindowTitle(QStringLiteral("Szállítási költség felosztás a tételekre"));
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // pickerRow() fills both pointers, so it has to run before the event filter and the clicked
    // connection use them.
    QWidget* partnerSor = dmwindows::pickerRow(this, Edit_partner, "Edit_partner", SpeedButton_partner, "SpeedButton_partner");
    Edit_partner->installEventFilter(this);
    form->addRow(QStringLiteral("Szállító partner:"), partnerSor);
    Edit_bizonylatszam = new QLineEdit;
    Edit_bizonylatszam->setObjectName(QStringLiteral("Edit_bizonylatszam"));
    Edit_bizonylatszam->setMaxLength(30);
    form->addRow(QStringLiteral("Bizonylatszám:"), Edit_bizonylatszam);
    auto* koltsegSor = new QHBoxLayout;
    CurrencyEdit1 = new QLineEdit;
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setAlignment(Qt::AlignRight);
    Label_deviza = new QLabel(QStringLiteral("HUF"));
    Label_deviza->setObjectName(QStringLiteral("Label_deviza"));
    koltsegSor->addWidget(CurrencyEdit1, 1);
    koltsegSor->addWidget(Label_deviza);
    Label_koltseg = new QLabel;
    Label_koltseg->setObjectName(QStringLiteral("Label_koltseg"));
    form->addRow(Label_koltseg, koltsegSor);
    root->addLayout(form);

    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("RadioGroup_felosztas"));
    auto* boxLayout = new QVBoxLayout(box);
    RadioButton_ertek = new QRadioButton(QStringLiteral("Érték alapján történő felosztás"));
    RadioButton_ertek->setObjectName(QStringLiteral("RadioButton_ertek"));
    RadioButton_mennyiseg = new QRadioButton(QStringLiteral("Mennyiség alapján történő felosztás"));
    RadioButton_mennyiseg->setObjectName(QStringLiteral("RadioButton_mennyiseg"));
    boxLayout->addWidget(RadioButton_ertek);
    boxLayout->addWidget(RadioButton_mennyiseg);
    // A button group is exclusive by default, so one basis of the split is checked at a time; the
    // dialog owns the group.
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButton_ertek);
    group->addButton(RadioButton_mennyiseg);
    root->addWidget(box);

    root->addLayout(dmwindows::footButtonRow(
        {{FelosztasButton, "FelosztasButton", "Felosztás"}, {KilepesButton, "KilepesButton", "Kilépés"}}));

    connect(SpeedButton_partner, &QToolButton::clicked, this, [this] { partnerValasztas(); });
    connect(FelosztasButton, &QPushButton::clicked, this, &Traktarmozgas_felosztasForm::FelosztasExecute);
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Traktarmozgas_felosztasForm::showEvent(QShowEvent* e)
{
    // FormShow() comes before the copying below, since the widgets are filled from what it leaves
    // in adatok. This runs at each show event, so text left in the edits from an earlier showing
    // is replaced.
    platform::ui::runAction([this] { adatok.FormShow(); });
    RadioButton_ertek->setChecked(!adatok.mennyisegAlapjan);
    RadioButton_mennyiseg->setChecked(adatok.mennyisegAlapjan);
    Label_koltseg->setText(adatok.koltsegCimke);
    IniFunct::SetFormAppearance(m_dm, this);
    Edit_bizonylatszam->setText(adatok.bizonylatszam);
    Edit_partner->setText(adatok.partnerNev);
    CurrencyEdit1->setText(adatok.koltseg.toHungarian(0));
    QDialog::showEvent(e);
    CurrencyEdit1->setFocus();
}

bool Traktarmozgas_felosztasForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Edit_partner && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Delete) {
            // The object's partner and the shown name are cleared together; clearing only the edit
            // would leave the old partner in the object.
            adatok.partnerTorles();
            Edit_partner->clear();
            return true;
        }
        if (key == Qt::Key_F2) {
            partnerValasztas();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Traktarmozgas_felosztasForm::partnerValasztas()
{
    platform::ui::runAction([this] { adatok.partnerValasztas(); });
    // The name is taken from the object even when the picker changed nothing, so the edit keeps
    // showing the partner the object holds.
    Edit_partner->setText(adatok.partnerNev);
}

void Traktarmozgas_felosztasForm::FelosztasExecute()
{
    adatok.bizonylatszam = Edit_bizonylatszam->text();
    const QString koltseg = CurrencyEdit1->text().trimmed();
    // An empty cost counts as zero, while text that does not parse gives no value. So an empty
    // field goes on to the split with 0, and "abc" stops at the message with the focus back on the
    // cost.
    const std::optional<Decimal> ertek = koltseg.isEmpty() ? Decimal() : Decimal::parseHungarian(koltseg);
    if (!ertek) {
        platform::ui::showMessage(QStringLiteral("A szállítási költség nem szám!"));
        CurrencyEdit1->setFocus();
        return;
    }
    adatok.koltseg = *ertek;
    adatok.mennyisegAlapjan = RadioButton_mennyiseg->isChecked();
    // Stays false when the action ends before Felosztas() returns, and the window then remains
    // open with its input.
    bool kesz = false;
    platform::ui::runAction([this, &kesz] { kesz = adatok.Felosztas(); });
    if (kesz) accept();
}

} // namespace documents::entry
