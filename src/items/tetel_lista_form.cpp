/*
 * Collects the filters, order and price choice for an item list in a dialog and prints the list
 * from them. FormShow resets most fields, lays a filter handed over by atvesz on top and fills in
 * the names. The pickers, reached by button, F2 or double-click, then change the codes. Codes live
 * in int members while the read-only edits show only text, so whoever changes a code must refresh
 * its edit as well. Nyomtatas_ takes one snapshot through szurok() and hands it to the report
 * builder. atvesz has to be called before the dialog is shown, since FormShow uses its filter up.
 */
#include "items/tetel_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/price_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_code.h"
#include "data/windows/action_button.h"
#include "data/windows/wait_cursor.h"
#include "items/fajta_szuro_panel.h"
#include "platform/widgets/radio_group.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace items {

using platform::ui::guarded;

namespace {

QButtonGroup* radioGroup(QWidget* parent, QVBoxLayout* into, const QString& title, const QString& name,
                         const QStringList& items, int columns = 1)
{
    return platform::ui::titledRadioGroup(parent, into, title, name, items, columns);
}

// An index without a button changes nothing, so the group keeps its earlier choice. FormShow
// relies on this: it selects 0 first, then tetelTipus + 1. Type 0 thus checks button 1, a negative
// type checks button 0, and a type beyond the last button leaves 0 checked.
void select(QButtonGroup* g, int index)
{
    if (QAbstractButton* b = g->button(index)) b->setChecked(true);
}

} // namespace

TTetel_ListaForm::TTetel_ListaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Tetel_ListaForm"));
    setWindowTitle(QStringLiteral("Tétel lista"));
    TetelBeallitasok b;
    // Loaded before any control is made: the row captions, the captions of the order choices and
    // the list profile all come from these settings.
    b = loadTetelBeallitasok(m_dm);
    m_sor2Cim = b.tetelNevsor2;
    m_sor3Cim = b.tetelNevsor3;
    m_sor4Cim = b.tetelNevsor4;
    m_fajtaCimek = b.fajtaNevek;
    // Without a connection of its own the list runs on the main one.
    m_lista = std::make_unique<SzurtLista>(tetelListaProfil(b), conn ? conn : &mainConnectionOf(m_dm));

    auto* outer = new QVBoxLayout(this);
    // The window's size is fixed, so the fields scroll. The action buttons go into the outer
    // layout and stay in view.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget(scroll);
    scroll->setWidget(host);
    outer->addWidget(scroll);
    auto* col = new QVBoxLayout(host);
    auto* form = new QFormLayout;
    col->addLayout(form);
    // Creates the edit straight into the member passed by reference. labelOut is given just for
    // the three rows whose caption comes from the settings.
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, QLabel** labelOut = nullptr) {
        e = new QLineEdit(host);
        e->setObjectName(QLatin1String(name));
        auto* l = new QLabel(label, host);
        if (labelOut) *labelOut = l;
        form->addRow(l, e);
    };
    edit(Edit_nev, "Edit_nev", QStringLiteral("Név:"));
    edit(Edit_sor2, "Edit_sor2", m_sor2Cim, &Label_sor2);
    edit(Edit_sor3, "Edit_sor3", m_sor3Cim, &Label_sor3);
    edit(Edit_sor4, "Edit_sor4", m_sor4Cim, &Label_sor4);
    edit(Edit_Tetel_azonosito_kod, "Edit_Tetel_azonosito_kod", QStringLiteral("Tétel besorolás:"));
    edit(Edit_Besorolas, "Edit_Besorolas", QStringLiteral("Besorolás:"));
    edit(Edit_Kapcsolt_fokonyviszam, "Edit_Kapcsolt_fokonyviszam", QStringLiteral("Főkönyviszám:"));

    // A read-only look-up edit with its button (F2 in the edit, Delete
    // clears where the filter can be switched off).
    auto lookup = [&](QLineEdit*& e, const char* name, const QString& label, void (TTetel_ListaForm::*pick)()) {
        auto* w = new QWidget(host);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        e = new QLineEdit(w);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // Brings the edit's key presses to eventFilter, where F2 and Delete are handled.
        e->installEventFilter(this);
        auto* button = new QToolButton(w);
        // FormShow finds the warehouse button by this name, "Edit_raktar_kod_gomb", to disable it;
        // the suffix must match there.
        button->setObjectName(QLatin1String(name) + QStringLiteral("_gomb"));
        button->setText(QStringLiteral("..."));
        connect(button, &QToolButton::clicked, this, guarded([this, pick] { (this->*pick)(); }));
        l->addWidget(e, 1);
        l->addWidget(button);
        form->addRow(label, w);
    };
    lookup(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Jellemző beszállító:"),
           &TTetel_ListaForm::BeszallitoValasztas);
    lookup(Edit_egysegar_kod, "Edit_egysegar_kod", QStringLiteral("Listázott egységár:"),
           &TTetel_ListaForm::EgysegarValasztas);
    lookup(Edit_raktar_kod, "Edit_raktar_kod", QStringLiteral("Raktár:"), &TTetel_ListaForm::RaktarValasztas);

    ComboBox_hasznalatban = new QComboBox(host);
    ComboBox_hasznalatban->setObjectName(QStringLiteral("ComboBox_hasznalatban"));
    ComboBox_hasznalatban->setEditable(false);
    // The entry's index is itself the filter value: FormShow sets hsAktiv as an index and szurok()
    // passes currentIndex() on, so the order of the names matters.
    ComboBox_hasznalatban->addItems(HasznalatbanSzuroNevek());
    form->addRow(QStringLiteral("Státusz:"), ComboBox_hasznalatban);
    ComboBox_csak_keszleten_mode = new QComboBox(host);
    ComboBox_csak_keszleten_mode->setObjectName(QStringLiteral("ComboBox_csak_keszleten_mode"));
    ComboBox_csak_keszleten_mode->setEditable(false);
    ComboBox_csak_keszleten_mode->addItems(KeszletModNevek());
    form->addRow(QStringLiteral("Készleten:"), ComboBox_csak_keszleten_mode);
    // Has no button, and F2 is not handled for it: a double-click picks the warehouse and Delete
    // clears it, both in eventFilter.
    Edit_csak_keszleten_raktar = new QLineEdit(host);
    Edit_csak_keszleten_raktar->setObjectName(QStringLiteral("Edit_csak_keszleten_raktar"));
    Edit_csak_keszleten_raktar->setReadOnly(true);
    Edit_csak_keszleten_raktar->installEventFilter(this);
    form->addRow(QString(), Edit_csak_keszleten_raktar);
    // The strike-out depends on the mode, so the edit is redrawn at each change of it.
    connect(ComboBox_csak_keszleten_mode, &QComboBox::currentIndexChanged, this, [this](int) { keszletRaktarMutat(); });

    const FajtaSzuroPanel fajta = addFajtaSzuroPanel(host, col, this);
    CheckBox_fajta = fajta.CheckBox_fajta;
    Edit_Fajta = fajta.Edit_Fajta;
    connect(fajta.Button_fajta, &QToolButton::clicked, this, guarded([this] { FajtaValasztas(); }));

    auto* hiany = new QHBoxLayout;
    CheckBox_hiany = new QCheckBox(QStringLiteral("hiány jel"), host);
    CheckBox_hiany->setObjectName(QStringLiteral("CheckBox_hiany"));
    DateEdit_tol = new QDateEdit(host);
    DateEdit_tol->setObjectName(QStringLiteral("DateEdit_tol"));
    DateEdit_ig = new QDateEdit(host);
    DateEdit_ig->setObjectName(QStringLiteral("DateEdit_ig"));
    for (QDateEdit* d : {DateEdit_tol, DateEdit_ig}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        d->setEnabled(false);
    }
    hiany->addWidget(CheckBox_hiany);
    hiany->addWidget(new QLabel(QStringLiteral("nagyobb, mint:"), host));
    hiany->addWidget(DateEdit_tol);
    hiany->addWidget(new QLabel(QStringLiteral("kisebb, mint:"), host));
    hiany->addWidget(DateEdit_ig);
    col->addLayout(hiany);
    // Unticking, also by the reset in FormShow, disables both dates but keeps their values.
    connect(CheckBox_hiany, &QCheckBox::toggled, this, [this](bool on) {
        DateEdit_tol->setEnabled(on);
        DateEdit_ig->setEnabled(on);
    });

    RadioGroup_engkot = radioGroup(host, col, QStringLiteral(" Engedély köteles "), QStringLiteral("RadioGroup_engkot"),
                                   TetelListaEngKotNevek());
    RadioGroup_teteltipus = radioGroup(host, col, QStringLiteral(" Tétel típus "),
                                       QStringLiteral("RadioGroup_teteltipus"), TetelListaTipusNevek(), 2);
    RadioGroup_akcios = radioGroup(host, col, QStringLiteral(" Akciós tétel "), QStringLiteral("RadioGroup_akcios"),
                                   TetelListaAkciosNevek());
    RadioGroup_sorrend = radioGroup(host, col, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                                    TetelListaSorrendNevek(m_sor2Cim, m_sor3Cim, m_sor4Cim), 2);

    auto* gombok = new QHBoxLayout;
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg->setShortcut(Qt::Key_F1);
    for (QAction* a : {Nyomtatas, Segitseg, Kilepes})
        gombok->addWidget(dmwindows::actionButton(this, a, a->objectName() + QStringLiteral("Button")));
    outer->addLayout(gombok);
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { Nyomtatas_(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });

    setFixedSize(566, 592);
    ComboBox_csak_keszleten_mode->setCurrentIndex(0);
    Edit_csak_keszleten_raktar->clear();
    FormCreate();
}

// Defined here, where SzurtLista is a complete type, as the unique_ptr needs to destroy it.
TTetel_ListaForm::~TTetel_ListaForm() = default;

QString TTetel_ListaForm::raktarNev(int kod) const
{
    // Code 0 means no warehouse and gives an empty name without a look-up.
    if (kod == 0) return {};
    TRaktarInfo info;
    lookupsOf(m_dm).GetRaktarInfo(kod, info);
    return info.nev;
}

void TTetel_ListaForm::keszletRaktarMutat()
{
    // Only the two warehouse fields are filled, just to let keszletRaktarSzoveg() word the text
    // from the code and name.
    TetelListaSzurok sz;
    sz.KeszletRaktarKod = KeszletRaktarKod;
    sz.keszletRaktarNev = raktarNev(KeszletRaktarKod);
    Edit_csak_keszleten_raktar->setText(sz.keszletRaktarSzoveg());
    // Modes 1 and 3 ignore the warehouse.
    QFont f = Edit_csak_keszleten_raktar->font();
    const int mode = ComboBox_csak_keszleten_mode->currentIndex();
    // Going from mode 1 to 2 removes the line again; KeszletRaktarKod is kept either way.
    f.setStrikeOut(mode == 1 || mode == 3);
    Edit_csak_keszleten_raktar->setFont(f);
}

void TTetel_ListaForm::fajtaNevek()
{
    // Has to run after each change of FajtaSzuroKod: szurok() reads the six names back from these
    // edits, so a stale text would reach the list along with the new code.
    for (int i = 0; i < 6; ++i)
        Edit_Fajta[size_t(i)]->setText(lookupsOf(m_dm).GetFajtaNev(FajtaSzuroKod[size_t(i)]));
}

// Takes the filter over in two parts. The stock mode and its warehouse are set at once, because
// FormShow leaves them alone; the rest is only stored, because FormShow would wipe it from the
// controls.
void TTetel_ListaForm::atvesz(const TetelSzuro& szuro)
{
    m_atvett = true;
    m_atvettSzuro = szuro;
    // Clamped to the modes 0 to 4: 7 becomes 4 and -1 becomes 0.
    ComboBox_csak_keszleten_mode->setCurrentIndex(qBound(0, szuro.keszletMod, 4));
    KeszletRaktarKod = szuro.KeszletRaktarKod;
}

// The order matters: reset first, then the exclusive warehouse, then the filter from atvesz, and
// only then the kind names, so that one call shows the final codes.
void TTetel_ListaForm::FormShow()
{
    AlapRaktarKod = tetelListaAlapRaktar(m_dm);
    ListaRaktarKod = AlapRaktarKod;
    keszletRaktarMutat();
    // Reset; the "Raktár:" choice and the stock mode keep their values.
    ComboBox_hasznalatban->setCurrentIndex(hsAktiv);
    JellemzoBeszallitoKod = 0;
    Edit_partner_kod->clear();
    for (QLineEdit* e : {Edit_nev, Edit_sor2, Edit_sor3, Edit_sor4, Edit_Tetel_azonosito_kod, Edit_Besorolas,
                         Edit_Kapcsolt_fokonyviszam})
        e->clear();
    CheckBox_hiany->setChecked(false);
    DateEdit_tol->setDate(QDate::currentDate());
    DateEdit_ig->setDate(QDate::currentDate());
    FajtaSzuroKod = IniFunct::MainTable.UresFajtaKod;
    CheckBox_fajta->setChecked(false);
    for (QButtonGroup* g : {RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_engkot, RadioGroup_sorrend})
        select(g, 0);
    const items::KizarolagosRaktar kizarolagos = items::kizarolagosRaktar(mainConnectionOf(m_dm));
    // An exclusive warehouse replaces the choice remembered from the last showing. The edit and
    // its button are disabled with it, and the disabled state also keeps Delete in eventFilter
    // from clearing the code.
    if (kizarolagos.kotott && kizarolagos.kod != 0) RaktarSzuroKod = kizarolagos.kod;
    Edit_raktar_kod->setEnabled(!kizarolagos.kotott);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("Edit_raktar_kod_gomb"))) b->setEnabled(!kizarolagos.kotott);
    Edit_raktar_kod->setText(raktarNev(RaktarSzuroKod));
    if (m_atvett) {
        // Used once: the next showing starts from the plain reset unless atvesz is called again.
        m_atvett = false;
        const TetelSzuro& sz = m_atvettSzuro;
        Edit_nev->setText(sz.nev);
        Edit_sor2->setText(sz.sor2);
        Edit_sor3->setText(sz.sor3);
        Edit_sor4->setText(sz.sor4);
        // Types past the list's choices leave it on every item.
        select(RadioGroup_teteltipus, sz.tetelTipus >= 0 ? sz.tetelTipus + 1 : 0);
        for (int i = 0; i < 6; ++i) {
            // Slots without a kind keep the empty code from the reset. A single usable slot is
            // enough to tick the box: with codes 12, 0, 0, 0, 0, 0 only the first is copied.
            if (sz.fajtaNev[size_t(i)] == QStringLiteral("< üres >") || sz.FajtaSzuroKod[size_t(i)] == 0) continue;
            FajtaSzuroKod[size_t(i)] = sz.FajtaSzuroKod[size_t(i)];
            CheckBox_fajta->setChecked(true);
        }
    }
    fajtaNevek();
    // Read at each showing, so a price picked last time does not carry over.
    ListaEgysegarKod = dmprices::GetAlapertelmezettEgysegar(mainConnectionOf(m_dm), QString());
    TEgysegarInfo info;
    lookupsOf(m_dm).GetEgysegarInfo(ListaEgysegarKod, info);
    Edit_egysegar_kod->setText(info.nev);
}

// Copies the controls and code members into one value, so the printing no longer depends on the
// widgets. Radio ids and combo indexes are passed as they are; reordering a list of choices would
// change what they mean. Warehouse names are looked up afresh from their codes.
TetelListaSzurok TTetel_ListaForm::szurok() const
{
    TetelListaSzurok sz;
    sz.nev = Edit_nev->text();
    sz.sor2 = Edit_sor2->text();
    sz.sor3 = Edit_sor3->text();
    sz.sor4 = Edit_sor4->text();
    sz.tetelAzonositoKod = Edit_Tetel_azonosito_kod->text();
    sz.besorolas = Edit_Besorolas->text();
    sz.kapcsoltFokonyviszam = Edit_Kapcsolt_fokonyviszam->text();
    sz.sor2Cim = m_sor2Cim;
    sz.sor3Cim = m_sor3Cim;
    sz.sor4Cim = m_sor4Cim;
    sz.JellemzoBeszallitoKod = JellemzoBeszallitoKod;
    sz.jellemzoBeszallitoNev = Edit_partner_kod->text();
    sz.engkot = RadioGroup_engkot->checkedId();
    sz.teteltipus = RadioGroup_teteltipus->checkedId();
    sz.akcios = RadioGroup_akcios->checkedId();
    sz.sorrend = RadioGroup_sorrend->checkedId();
    sz.hasznalatban = ComboBox_hasznalatban->currentIndex();
    sz.fajtaSzuro = CheckBox_fajta->isChecked();
    sz.FajtaSzuroKod = FajtaSzuroKod;
    for (int i = 0; i < 6; ++i) sz.fajtaNev[size_t(i)] = Edit_Fajta[size_t(i)]->text();
    // The dates are passed even with the box off; this flag tells whether they were enabled.
    sz.hiany = CheckBox_hiany->isChecked();
    sz.hianyTol = DateEdit_tol->date();
    sz.hianyIg = DateEdit_ig->date();
    sz.keszletMod = ComboBox_csak_keszleten_mode->currentIndex();
    sz.KeszletRaktarKod = KeszletRaktarKod;
    sz.keszletRaktarNev = raktarNev(KeszletRaktarKod);
    sz.ListaEgysegarKod = ListaEgysegarKod;
    sz.AlapRaktarKod = AlapRaktarKod;
    sz.alapRaktarNev = raktarNev(AlapRaktarKod);
    sz.RaktarSzuroKod = RaktarSzuroKod;
    sz.raktarSzuroNev = raktarNev(RaktarSzuroKod);
    return sz;
}

void TTetel_ListaForm::Nyomtatas_()
{
    const TetelListaSzurok sz = szurok();
    // FormShow only gives the member a starting value; the warehouse that follows from the chosen
    // filters is known here, from the snapshot.
    ListaRaktarKod = sz.ListaRaktarKod();
    buildTetelListaNyomtatas(sz, *m_lista);
    // The six kind columns are not adjacent: kinds 0 to 2 are columns 13 to 15, kinds 3 to 5 are
    // 25 to 27. Their titles are the captions loaded in the constructor.
    const int fajtaOszlop[6] = {13, 14, 15, 25, 26, 27};
    for (int i = 0; i < 6; ++i) m_lista->setOszlopCim(fajtaOszlop[i], m_fajtaCimek[size_t(i)]);
    // Lives to the end of the function, so it covers the print call.
    dmwindows::WaitCursor wait;
    m_lista->print(9);
}

void TTetel_ListaForm::BeszallitoValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = JellemzoBeszallitoKod;
    req.presets.insert(QStringLiteral("partner_tipus"), -1); // any kind
    req.presets.insert(QStringLiteral("hasznalatban"), 0);   // "Aktív"
    const pick::PickResult r = pick::PartnerPicker::pick(req);
    // Cancelling leaves both the code and the shown name as they were.
    if (!r.picked()) return;
    JellemzoBeszallitoKod = r.KivalasztottKod.toInt();
    Edit_partner_kod->setText(items::partnerNev(m_dm, JellemzoBeszallitoKod));
}

void TTetel_ListaForm::EgysegarValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = ListaEgysegarKod;
    const pick::PickResult r = pick::EgysegarPicker::pick(req);
    if (!r.picked()) return;
    ListaEgysegarKod = r.KivalasztottKod.toInt();
    // The picker may hand the name back itself. If the key is missing, the value is an empty
    // string and the name is looked up from the code.
    QString nev = r.extras.value(QStringLiteral("KivalasztottNev")).toString();
    if (nev.isEmpty()) {
        TEgysegarInfo info;
        lookupsOf(m_dm).GetEgysegarInfo(ListaEgysegarKod, info);
        nev = info.nev;
    }
    Edit_egysegar_kod->setText(nev);
}

void TTetel_ListaForm::RaktarValasztas()
{
    // The chosen code is written straight into the member; false means nothing was chosen, so the
    // text stays.
    if (!pick::kodValaszt<pick::RaktarPicker>(RaktarSzuroKod)) return;
    Edit_raktar_kod->setText(raktarNev(RaktarSzuroKod));
}

void TTetel_ListaForm::KeszletRaktarValasztas()
{
    if (!pick::kodValaszt<pick::RaktarPicker>(KeszletRaktarKod)) return;
    keszletRaktarMutat();
}

void TTetel_ListaForm::FajtaValasztas()
{
    if (!fajtaKodValasztas(FajtaSzuroKod)) return;
    fajtaNevek();
    // Picking a kind also switches its filter on, which szurok() passes on as a separate flag.
    CheckBox_fajta->setChecked(true);
}

// Returns true only for events handled here. Anything else goes to the base class, so F2 and
// Delete keep their usual effect in other widgets.
bool TTetel_ListaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == Edit_csak_keszleten_raktar) {
        // guarded() only wraps the action; the trailing () runs it at once.
        guarded([this] { KeszletRaktarValasztas(); })();
        return true;
    }
    // Below this line the event is a key press, which makes the cast to QKeyEvent valid. The
    // double-click has to be tested above it.
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2) {
        if (watched == Edit_partner_kod) guarded([this] { BeszallitoValasztas(); })();
        else if (watched == Edit_egysegar_kod) guarded([this] { EgysegarValasztas(); })();
        else if (watched == Edit_raktar_kod) guarded([this] { RaktarValasztas(); })();
        else if (std::find(Edit_Fajta.begin(), Edit_Fajta.end(), watched) != Edit_Fajta.end())
            guarded([this] { FajtaValasztas(); })();
        else return LumaroForm::eventFilter(watched, event);
        return true;
    }
    // The price edit and the kind edits have no branch here: a price can be replaced but not
    // cleared, and the kinds are switched off by their box.
    if (key == Qt::Key_Delete) {
        if (watched == Edit_partner_kod) {
            JellemzoBeszallitoKod = 0;
            Edit_partner_kod->clear();
        } else if (watched == Edit_raktar_kod && Edit_raktar_kod->isEnabled()) {
            RaktarSzuroKod = 0;
            // Code 0 gives an empty name, so this clears the edit.
            Edit_raktar_kod->setText(raktarNev(0));
        } else if (watched == Edit_csak_keszleten_raktar) {
            KeszletRaktarKod = 0;
            keszletRaktarMutat();
        } else {
            return LumaroForm::eventFilter(watched, event);
        }
        return true;
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace items
