/*
 * Lets the user check a supplier invoice before it is recorded. Ask runs the dialog: setValues
 * fills the fields and keeps the whole set in m_values, and values() reads the fields back over
 * that copy, so data without a field returns as it was given. Cancelling meets in reject(), where
 * m_eldobas tells a cancel that is already decided from one that must still be confirmed.
 */
#include "data/windows/add_new_szallitoi_szamla_dlg_form.h"

#include <QtCore/QEvent>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace {

// The fallback stands in only when parseHungarian finds no number in the text. values() passes the
// figure the dialog was opened with, so a mistyped total does not block recording and does not
// turn into zero.
Decimal readOr(const QLineEdit* edit, const Decimal& fallback)
{
    const auto v = Decimal::parseHungarian(edit->text());
    return v ? *v : fallback;
}

// ",0.00;-,0.00": digit groups and two decimals.
QString amountText(const Decimal& d)
{
    // A half goes to the even digit: 0.125 is shown with 12 hundredths, 0.135 with 14.
    return d.toHungarian(2, true, platform::RoundingMode::HalfEven);
}

} // namespace

TAddNew_szallitoi_szamla_dlgForm::TAddNew_szallitoi_szamla_dlgForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("AddNew_szallitoi_szamla_dlgForm"));
    setWindowTitle(QStringLiteral("Szállítói számla automatikus rögzítése"));
    auto* g = new QGridLayout;
    const auto edit = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        return e;
    };
    Edit_bizonylatszam = edit("Edit_bizonylatszam", true);
    Edit_netto_vegosszeg = edit("Edit_netto_vegosszeg", false);
    Edit_deviza = edit("Edit_deviza", true);
    Edit_netto_vegosszeg_huf = edit("Edit_netto_vegosszeg_huf", false);
    Edit_brutto_vegosszeg = edit("Edit_brutto_vegosszeg", false);
    Edit_deviza2 = edit("Edit_deviza2", true);
    Edit_brutto_vegosszeg_huf = edit("Edit_brutto_vegosszeg_huf", false);
    Edit_Fokonyviszam = edit("Edit_Fokonyviszam", true);
    // The field is read-only, so ordinary typing cannot change it; the filter adds F2 for the
    // picker and Delete for emptying it.
    Edit_Fokonyviszam->installEventFilter(this);
    SpeedButton_Fokonyviszam = new QToolButton(this);
    SpeedButton_Fokonyviszam->setObjectName(QStringLiteral("SpeedButton_Fokonyviszam"));
    SpeedButton_Fokonyviszam->setText(QStringLiteral("..."));
    g->addWidget(new QLabel(QStringLiteral("Bizonylatszám:"), this), 0, 0);
    g->addWidget(Edit_bizonylatszam, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nettó végösszeg:"), this), 1, 0);
    g->addWidget(Edit_netto_vegosszeg, 1, 1);
    g->addWidget(Edit_deviza, 1, 2);
    g->addWidget(Edit_netto_vegosszeg_huf, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("HUF"), this), 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Bruttó végösszeg:"), this), 2, 0);
    g->addWidget(Edit_brutto_vegosszeg, 2, 1);
    g->addWidget(Edit_deviza2, 2, 2);
    g->addWidget(Edit_brutto_vegosszeg_huf, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("HUF"), this), 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Főkönyviszám:"), this), 3, 0);
    g->addWidget(Edit_Fokonyviszam, 3, 1);
    g->addWidget(SpeedButton_Fokonyviszam, 3, 2);
    m_record = new QPushButton(QStringLiteral("Szállítói számla rögzítése"), this);
    m_record->setObjectName(QStringLiteral("rendben"));
    m_discard = new QPushButton(QStringLiteral("Szállítói számla eldobása"), this);
    m_discard->setObjectName(QStringLiteral("Megszakitas"));
    // A push button in a dialog is auto-default unless told otherwise. Taking that from the
    // discard button leaves m_record as the one Enter presses from a field.
    m_discard->setAutoDefault(false);
    connect(m_record, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_discard, &QPushButton::clicked, this, [this] { Megszakitas(); });
    connect(SpeedButton_Fokonyviszam, &QToolButton::clicked, this,
            platform::ui::guarded([this] { FokonyviszamValasztas(); }));
    // A forint invoice's forint totals are its totals.
    connect(Edit_netto_vegosszeg, &QLineEdit::textChanged, this, [this](const QString& t) {
        // textChanged also fires when setText changes the text, so this copying runs during
        // setValues as well as while the user types. The currency is looked at on each change.
        if (forint()) Edit_netto_vegosszeg_huf->setText(t);
    });
    connect(Edit_brutto_vegosszeg, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (forint()) Edit_brutto_vegosszeg_huf->setText(t);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_record);
    buttons->addWidget(m_discard);
    auto* main = new QVBoxLayout(this);
    main->addLayout(g);
    main->addLayout(buttons);
    IniFunct::SetFormAppearance(m_dm, this);
}

bool TAddNew_szallitoi_szamla_dlgForm::forint() const
{
    // Decides by the text shown in the currency field, so the answer means something only after
    // setValues has filled Edit_deviza.
    return Edit_deviza->text() == QLatin1String("HUF");
}

void TAddNew_szallitoi_szamla_dlgForm::setValues(const TAddNew_szallitoi_szamla_dlgValues& v)
{
    m_values = v;
    Edit_bizonylatszam->setText(v.bizonylatszam);
    // The currency must be set before the totals, because the textChanged handlers ask forint()
    // while the totals are being written.
    Edit_deviza->setText(v.deviza_nev);
    Edit_deviza2->setText(Edit_deviza->text());
    // The forint totals go in before the plain ones. In a new dialog with a HUF invoice of net
    // 1000 and a stored forint net of 990, the forint field first shows 990, then the handler
    // overwrites it with 1000. For another currency both figures stay as given.
    Edit_netto_vegosszeg_huf->setText(amountText(v.netto_vegosszeg_huf));
    Edit_brutto_vegosszeg_huf->setText(amountText(v.brutto_vegosszeg_huf));
    Edit_netto_vegosszeg->setText(amountText(v.netto_vegosszeg));
    Edit_brutto_vegosszeg->setText(amountText(v.brutto_vegosszeg));
    Edit_Fokonyviszam->setText(v.fokonyviszam);
    // Disabling stops only the user; the handlers can still write the forint totals with setText.
    Edit_netto_vegosszeg_huf->setEnabled(!forint());
    Edit_brutto_vegosszeg_huf->setEnabled(!forint());
}

TAddNew_szallitoi_szamla_dlgValues TAddNew_szallitoi_szamla_dlgForm::values() const
{
    // Starting from the stored set keeps every value that has no field here or is not read back
    // below.
    TAddNew_szallitoi_szamla_dlgValues v = m_values;
    v.netto_vegosszeg = readOr(Edit_netto_vegosszeg, m_values.netto_vegosszeg);
    v.brutto_vegosszeg = readOr(Edit_brutto_vegosszeg, m_values.brutto_vegosszeg);
    v.netto_vegosszeg_huf = readOr(Edit_netto_vegosszeg_huf, m_values.netto_vegosszeg_huf);
    v.brutto_vegosszeg_huf = readOr(Edit_brutto_vegosszeg_huf, m_values.brutto_vegosszeg_huf);
    // Delete can leave this field empty, and the empty text is then returned; there is no fallback
    // as there is for the totals.
    v.fokonyviszam = Edit_Fokonyviszam->text().trimmed();
    return v;
}

void TAddNew_szallitoi_szamla_dlgForm::Megszakitas()
{
    // Any answer but Yes returns with the dialog still open and the fields as they were.
    if (platform::ui::askQuestion(
            QStringLiteral("A jelen szállítói számlát valóban nem akarja lekönyvelni a szállítói nyilvántartásba?"),
            QStringLiteral("Szállítói számla eldobása"))
        != platform::ui::DialogButton::Yes)
        return;
    // The qualified call passes by the override below, and the flag makes any reject() that
    // arrives while the dialog is closing go through without a second question.
    m_eldobas = true;
    QDialog::reject();
    m_eldobas = false;
}

void TAddNew_szallitoi_szamla_dlgForm::reject()
{
    // Esc asks as the discard button does; the system button (closeEvent)
    // cancels without asking.
    if (m_eldobas) {
        QDialog::reject();
        return;
    }
    Megszakitas();
}

void TAddNew_szallitoi_szamla_dlgForm::closeEvent(QCloseEvent* e)
{
    // QDialog::closeEvent calls the virtual reject() on a visible dialog. Without the flag the
    // system button would end up in Megszakitas and ask.
    m_eldobas = true;
    QDialog::closeEvent(e);
    m_eldobas = false;
}

void TAddNew_szallitoi_szamla_dlgForm::FokonyviszamValasztas()
{
    pick::PickRequest r;
    r.presets.insert(QStringLiteral("KeresettSzam"), Edit_Fokonyviszam->text());
    const pick::PickResult e = pick::FokonyviszamPicker::pick(r);
    // Leaving the picker without a choice keeps the present account.
    if (!e.picked()) return;
    Edit_Fokonyviszam->setText(e.KivalasztottKod);
    Edit_Fokonyviszam->setFocus();
}

bool TAddNew_szallitoi_szamla_dlgForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit_Fokonyviszam && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2) {
            // A key press does not come through the guarded connection of the button, so the
            // action boundary is entered here by hand.
            platform::ui::runAction([this] { FokonyviszamValasztas(); });
            // Returning true ends the key's way here, so the line edit does not get it too.
            return true;
        }
        if (key == Qt::Key_Delete) {
            // clear() works on a read-only field, since read-only stops only editing by the user.
            Edit_Fokonyviszam->clear();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TAddNew_szallitoi_szamla_dlgForm::Ask(TDM& dm, TAddNew_szallitoi_szamla_dlgValues& values, QWidget* parent)
{
    TAddNew_szallitoi_szamla_dlgForm dlg(dm, parent);
    dlg.setValues(values);
    if (dlg.exec() != QDialog::Accepted) return false;
    // The caller's values are written only after acceptance; on false they are exactly what was
    // passed in.
    values = dlg.values();
    return true;
}
