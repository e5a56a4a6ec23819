/*
 * Lets the user choose what a price list is made from and opens its preview. Prices come either
 * from a price kind, with conversion to a chosen currency, or from one partner's terms; the two
 * radio buttons decide which. The chosen codes live in members, and the read-only edits beside
 * them show the matching names, so both must change together. Showing the window resets the
 * choices to their defaults. Printing takes a snapshot of the controls, checks it, runs the list
 * and hands its report to the preview.
 */
#include "lists/trade/window/arjegyzek_listazasa_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/price_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "lists/trade/window/fajta_panel.h"
#include "platform/ui/action_boundary.h"

namespace lists {

using platform::ui::guarded;

namespace {

// The default currency when the window is shown, the fallback when none is selected, and the
// currency for which the default price kind is looked up.
const QString kHuf = QStringLiteral("HUF");

// The text only mirrors a code picked elsewhere, so it cannot be typed over. `parent` must be the
// form: the filter sends the edit's key presses to its eventFilter, and that stays so after the
// layout moves the edit into a group box.
QLineEdit* csakOlvashato(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->installEventFilter(parent);
    return e;
}

} // namespace

// Only builds and connects the controls; their starting values are set in FormShow, so each
// showing begins from the same state.
TArjegyzek_listazasaForm::TArjegyzek_listazasaForm(TDM& dm, QWidget* parent)
    : TetelListaForm(dm, mainConnectionOf(dm), parent, QStringLiteral("Arjegyzek_listazasaForm"),
                     QStringLiteral("Árjegyzék készítés"))
    , m_lista(std::make_unique<ArjegyzekLista>(dm))
{
    auto [outer, top, left] = analyses::ablakKeret(this);

    auto* arBox = new QGroupBox(QStringLiteral(" Eladásiár választás "), this);
    auto* arForm = new QFormLayout(arBox);
    RadioButton_alapar = new QRadioButton(QStringLiteral("Választott egységáron:"), arBox);
    RadioButton_alapar->setObjectName(QStringLiteral("RadioButton_alapar"));
    auto* egysegarSor = new QHBoxLayout;
    Edit_egysegar_nev = csakOlvashato(this, "Edit_egysegar_nev");
    auto* egysegarGomb = new QPushButton(QStringLiteral("..."), arBox);
    egysegarGomb->setObjectName(QStringLiteral("SpeedButton_egysegar"));
    egysegarSor->addWidget(Edit_egysegar_nev);
    egysegarSor->addWidget(egysegarGomb);
    arForm->addRow(RadioButton_alapar, egysegarSor);
    RadioButton_arpartnernek = new QRadioButton(QStringLiteral("Meghatározott partner részére:"), arBox);
    RadioButton_arpartnernek->setObjectName(QStringLiteral("RadioButton_arpartnernek"));
    auto* partnerSor = new QHBoxLayout;
    Edit_partner_nev = csakOlvashato(this, "Edit_partner_nev");
    auto* partnerGomb = new QPushButton(QStringLiteral("..."), arBox);
    partnerGomb->setObjectName(QStringLiteral("SpeedButton_Partner"));
    partnerGomb->setToolTip(QStringLiteral("Partner törzs"));
    partnerSor->addWidget(Edit_partner_nev);
    partnerSor->addWidget(partnerGomb);
    arForm->addRow(RadioButton_arpartnernek, partnerSor);
    left->addWidget(arBox);

    auto* devBox = new QGroupBox(QStringLiteral(" Deviza konverzió "), this);
    const QString devHint = QStringLiteral("A forintban megadott egységár választása esetén\r\naz itt megadott devizára konvertálja az "
                                           "árakat, a jelen \r\nnapon érvényes árfolyam felhasználásával.");
    devBox->setToolTip(devHint);
    auto* devForm = new QFormLayout(devBox);
    // Left empty here, since FormShow fills it with the currency names read from the database.
    RxLookupEdit_deviza = new QComboBox(devBox);
    RxLookupEdit_deviza->setObjectName(QStringLiteral("RxLookupEdit_deviza"));
    RxLookupEdit_deviza->setToolTip(devHint);
    devForm->addRow(QStringLiteral("Deviza:"), RxLookupEdit_deviza);
    left->addWidget(devBox);

    // The panel creates the check box and the edit into the members passed to it and returns its
    // button, which is connected below with the others.
    QPushButton* fajtaGomb = fajtaPanel(this, left, CheckBox_fajta, Edit_Fajta, m_fajtak, false);

    auto* mid = new QVBoxLayout;
    top->addLayout(mid);
    RadioGroup_teteltipus = analyses::tetelTipusCsoport(this, mid, arjegyzekTipusFeliratok());
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    RadioGroup_akcios = analyses::akciosCsoport(this, right);
    RadioGroup_engkot = analyses::engedelyCsoport(this, right);
    RadioGroup_sorrend = analyses::nevsorCsoport(this, right);

    connect(egysegarGomb, &QPushButton::clicked, this, guarded([this] { EgysegarValasztas(); }));
    connect(partnerGomb, &QPushButton::clicked, this, guarded([this] { PartnerValasztas(); }));
    connect(fajtaGomb, &QPushButton::clicked, this, guarded([this] { FajtaValasztas(); }));
    // One connection covers both radio buttons: they share a parent, so Qt keeps them exclusive,
    // and checking the partner button unchecks this one and fires its signal too.
    connect(RadioButton_alapar, &QRadioButton::toggled, this, [this](bool) { modValtas(); });
    analyses::listaGombsor(this, outer, Nyomtatas, Segitseg, Kilepes, [this] { NyomtatasExecute(); }, 401);
    resize(760, 420);
    FormCreate();
}

TArjegyzek_listazasaForm::~TArjegyzek_listazasaForm() = default;

// Restores the defaults: the default price kind for forint, no partner, forint as currency, the
// first choice in each group and no category filter.
void TArjegyzek_listazasaForm::FormShow()
{
    EgysegarKod = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), kHuf);
    Edit_egysegar_nev->setText(analyses::kodNev(&m_conn, analyses::KodNev::Egysegar, EgysegarKod));
    PartnerKod = 0;
    Edit_partner_nev->clear();
    // Cleared before filling, otherwise each showing would add the currencies again. If forint is
    // not among the names, setCurrentText leaves the selection as it is.
    RxLookupEdit_deviza->clear();
    RxLookupEdit_deviza->addItems(devizaNevek(m_conn));
    RxLookupEdit_deviza->setCurrentText(kHuf);
    RadioButton_alapar->setChecked(true);
    // Called directly because setChecked sends no signal when the button was already checked, and
    // the currency box must be enabled in that case too.
    modValtas();
    // Id 0 must exist in each of the four groups, as the button is used without a check.
    for (QButtonGroup* g : {RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_engkot, RadioGroup_sorrend})
        g->button(0)->setChecked(true);
    // The captions are read from the settings first, then passed on to the list, so a changed
    // caption takes effect at the next showing.
    nevsorok(analyses::analizisBeallitasok(m_conn));
    m_lista->setNevsorok(m_nevsorok);
    FajtaKod = IniFunct::MainTable.UresFajtaKod;
    fajtaNevek();
    CheckBox_fajta->setChecked(false);
}

// Brings the dependent controls in line with the chosen mode. It can be repeated without harm, so
// the pickers call it even when the radio button's signal has already done so.
void TArjegyzek_listazasaForm::modValtas()
{
    const bool alapar = RadioButton_alapar->isChecked();
    // Back to a price kind forgets the partner.
    if (alapar) {
        PartnerKod = 0;
        Edit_partner_nev->clear();
    }
    // Conversion applies to price kinds only. The disabled box keeps its text, so szuro() still
    // reads a currency in partner mode.
    RxLookupEdit_deviza->setEnabled(alapar);
}

// Copies the state of the controls into a plain struct, so the check and the list work from the
// same values.
ArjegyzekSzuro TArjegyzek_listazasaForm::szuro() const
{
    ArjegyzekSzuro sz;
    sz.mod = RadioButton_arpartnernek->isChecked() ? ArMod::Partner : ArMod::Egysegar;
    sz.egysegarKod = EgysegarKod;
    sz.egysegarNev = Edit_egysegar_nev->text();
    sz.partnerKod = PartnerKod;
    sz.partnerNev = Edit_partner_nev->text();
    // The text is empty when the currency list has no rows; forint then stands in.
    sz.deviza = RxLookupEdit_deviza->currentText().isEmpty() ? kHuf : RxLookupEdit_deviza->currentText();
    // checkedId gives -1 when no button is checked, and qMax turns that into 0, the group's first
    // choice.
    sz.teteltipus = qMax(0, RadioGroup_teteltipus->checkedId());
    sz.akcios = qMax(0, RadioGroup_akcios->checkedId());
    sz.engkot = qMax(0, RadioGroup_engkot->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    analyses::fajtaSzuroKitolt(sz, CheckBox_fajta, FajtaKod, Edit_Fajta);
    return sz;
}

// Checks the choice, runs the list, then opens the preview; a failed step ends it there with the
// window still open for another try.
void TArjegyzek_listazasaForm::NyomtatasExecute()
{
    const ArjegyzekSzuro sz = szuro();
    // An empty text means the choice is complete. Otherwise the message is shown and the focus
    // goes to the edit that belongs to the chosen mode.
    const QString hiba = arValasztasHiba(sz);
    if (!hiba.isEmpty()) {
        IniFunct::ShowBox(hiba, QStringLiteral("Árválasztás hiba"));
        (sz.mod == ArMod::Partner ? Edit_partner_nev : Edit_egysegar_nev)->setFocus();
        return;
    }
    // Without a rate of today the list is silently not made.
    bool kesz = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restoring the cursor in a destructor also covers an exception from run(). The block ends
        // before the preview opens, so the wait cursor does not stay over it.
        struct Vissza {
            ~Vissza() { QApplication::restoreOverrideCursor(); }
        } vissza;
        kesz = m_lista->run(sz);
    }
    if (!kesz) return;
    analyses::elonezetAtad(m_lista->report(), m_lista->query(), ArjegyzekLista::reportNumber(), m_footer, [] {});
}

// Cancelling changes nothing. A successful pick also selects the price kind mode, which through
// modValtas drops a partner chosen earlier.
void TArjegyzek_listazasaForm::EgysegarValasztas()
{
    if (!egysegarValaszt(Edit_egysegar_nev)) return;
    RadioButton_alapar->setChecked(true);
    modValtas();
}

// Opens the partner picker at the current partner and, after a pick, switches to partner mode.
// Cancelling leaves mode, code and name untouched.
void TArjegyzek_listazasaForm::PartnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    // Narrows the picker to names with the same first letter: for "Alfa Kft" the filter is "A%".
    // With no partner chosen there is no name filter.
    if (PartnerKod != 0 && !Edit_partner_nev->text().isEmpty()) req.KezdoNevSzuro = Edit_partner_nev->text().left(1) + QLatin1Char('%');
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    const int kod = r.KivalasztottKod.toInt();
    // The picker may return a code without names; the name is then looked up by the code, so the
    // edit does not stay blank.
    const QString nev = r.KivalasztottNevek.isEmpty() ? analyses::kodNev(&m_conn, analyses::KodNev::Partner, kod)
                                                      : r.KivalasztottNevek.first();
    // The mode is switched before the pick is stored, because modValtas clears the partner's code
    // and name while the price kind button is checked.
    RadioButton_arpartnernek->setChecked(true);
    modValtas();
    PartnerKod = kod;
    Edit_partner_nev->setText(nev);
}

// Offers the event to the partner edit's handler first, then to the price kind's. True means it
// was handled and does not reach the edit; the rest goes on to LumaroForm.
bool TArjegyzek_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::kodMezoBillentyu(watched, event, Edit_partner_nev, PartnerKod, [this] { PartnerValasztas(); }))
        return true;
    if (egysegarBillentyu(watched, event, Edit_egysegar_nev, [this] { EgysegarValasztas(); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace lists
