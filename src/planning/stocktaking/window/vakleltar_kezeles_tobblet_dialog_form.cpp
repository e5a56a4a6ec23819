/*
 * Asks for a purchase price when a counted surplus has none on record. A caller gets the shared
 * window from instance and puts each question through kerdez, which fills the widgets, runs the
 * window modally and parses the price text. The ticked box and the price text live in the widgets,
 * so they carry over from one question to the next.
 */
#include "planning/stocktaking/window/vakleltar_kezeles_tobblet_dialog_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "planning/stocktaking/leltar_konyveles.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::stocktaking {

TVakleltar_kezeles_tobblet_dialogForm::TVakleltar_kezeles_tobblet_dialogForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("Vakleltar_kezeles_tobblet_dialogForm"));
    setWindowTitle(QStringLiteral("Készlet többlet feldolgozás"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("A feldolgozás során kidetült, hogy a "), this));
    Label_nev = new QLabel(this);
    Label_nev->setObjectName(QStringLiteral("Label_nev"));
    v->addWidget(Label_nev);
    v->addWidget(new QLabel(QStringLiteral("termék leltár szerinti mennyisége többletet mutat a gépikészlethez képest."), this));
    v->addWidget(new QLabel(QStringLiteral("A többlet bevételezése rendszerint a legutolsó beszerzésiáron történik, ennél a tételnél "), this));
    v->addWidget(new QLabel(QStringLiteral("nem áll rendelkezésre ilyen adat. (valószínűleg még nem történt bevételezés ezen a tételen)."), this));
    v->addWidget(new QLabel(QStringLiteral("Kérem adjon meg egy beszerzési egységárat, amivel megtörténhet a bevételezés:"), this));
    auto* row = new QHBoxLayout;
    Label_ar = new QLabel(QStringLiteral("Nettó beszerzési egységár:"), this);
    Edit_ar = new QLineEdit(QStringLiteral("0"), this);
    Edit_ar->setObjectName(QStringLiteral("Edit_ar"));
    row->addWidget(Label_ar);
    row->addWidget(Edit_ar);
    v->addLayout(row);
    CheckBox_mindegyik = new QCheckBox(QStringLiteral("mindegyiket a feljánlott árral"), this);
    CheckBox_mindegyik->setObjectName(QStringLiteral("CheckBox_mindegyik"));
    v->addWidget(CheckBox_mindegyik);
    auto* buttons = new QHBoxLayout;
    Button_rogzit = new QPushButton(QStringLiteral("Rögzít"), this);
    Button_rogzit->setObjectName(QStringLiteral("Button_rogzit"));
    Button_rogzit->setDefault(true);
    Button_megsem = new QPushButton(QStringLiteral("Mégsem"), this);
    Button_megsem->setObjectName(QStringLiteral("Button_megsem"));
    buttons->addWidget(Button_rogzit);
    buttons->addWidget(Button_megsem);
    v->addLayout(buttons);
    connect(Button_rogzit, &QPushButton::clicked, this, [this] {
        // The text is parsed here only as a check, and the window stays open when that fails, so
        // kerdez can parse the same text again after accept and get a value.
        if (!Decimal::parseHungarian(Edit_ar->text())) {
            platform::ui::showMessage(QStringLiteral("Az egységár nem szám: ") + Edit_ar->text());
            Edit_ar->setFocus();
            return;
        }
        accept();
    });
    connect(Button_megsem, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

// The window is made on the first call, without a parent, and kept for later ones. A call with
// another data module deletes it, so a reference from an earlier call must not be held across such
// a change.
TVakleltar_kezeles_tobblet_dialogForm& TVakleltar_kezeles_tobblet_dialogForm::instance(TDM& dm)
{
    static TVakleltar_kezeles_tobblet_dialogForm* form = nullptr;
    if (form && &form->formDataModule() != &dm) {
        delete form;
        form = nullptr;
    }
    if (!form) form = new TVakleltar_kezeles_tobblet_dialogForm(dm);
    return *form;
}

void TVakleltar_kezeles_tobblet_dialogForm::FormShow()
{
    // The same window serves net and gross questions, so the label follows the flag that kerdez
    // stored before exec.
    Label_ar->setText(m_brutto ? QStringLiteral("Bruttó beszerzési egységár:") : QStringLiteral("Nettó beszerzési egységár:"));
    Edit_ar->setFocus();
    Edit_ar->selectAll();
}

std::optional<Decimal> TVakleltar_kezeles_tobblet_dialogForm::kerdez(const TobbletArKerdes& k)
{
    m_brutto = k.brutto;
    Label_nev->setText(k.nev);
    // A zero proposal counts as none. Otherwise the text is set before the box is looked at, so
    // the silent answer and the shown one come from the same two-decimal text: 1250.50 goes in as
    // 1250,50.
    const bool preset = !k.felajanlott.isZero();
    if (preset) Edit_ar->setText(k.felajanlott.toString(2).replace(u'.', u','));
    if (preset && CheckBox_mindegyik->isChecked()) return Decimal::parseHungarian(Edit_ar->text());
    // Mégsem gives an empty optional, which a caller can tell apart from an entered price of 0.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Decimal::parseHungarian(Edit_ar->text());
}

} // namespace planning::stocktaking
