/*
 * Builds the filter panel shared by the analysis windows and turns its state into one
 * ErtekesitesSzuro value. The PanelValtozat given to the constructor selects, through panelAdat(),
 * which controls exist, which are visible and how they start. FormShow then loads captions,
 * warehouses and movement types and clears part of the filters. Pickers and keys change a kept
 * code together with the text that shows it, and szuro() later reads both. Some controls are
 * created only for certain variants, so their pointers have to be tested before use.
 */
#include "analyses/window/ertekesites_szuro_form.h"

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_reference.h"
#include "data/windows/master_editor.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

namespace {

// Adds a captioned edit to the form. Edits are read-only by default, so that a text standing for a
// kept code changes only through a picker or a clearing key and cannot drift from that code. Keys
// reach the window only if the caller also installs the event filter.
QLineEdit* lookupEdit(QWidget* parent, QFormLayout* form, const QString& caption, const QString& name, bool readOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    form->addRow(caption, e);
    return e;
}

} // namespace

void listaRiportAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber, const QString& header,
                     const QString& detail, const QString& summary)
{
    master::runListReport(r, rows, reportNumber, header, detail, summary);
}

// Creates the controls once for the given variant. CheckListBox_biz, CheckListBox_hasznalatban and
// Edit_munkatars_userid stay null where the variant has no use for them; the other filters are
// created in each variant, even if hidden, so szuro() can read them without a test.
TErtekesitesSzuroForm::TErtekesitesSzuroForm(TDM& dm, PanelValtozat valtozat, QWidget* parent, platform::db::Connection* conn)
    : TListaSzuroAblak(dm, parent, conn)
    , m_valtozat(valtozat)
{
    const bool sales = valtozat != PanelValtozat::Beszerzes;
    const PanelAdat& pa = panelAdat(valtozat);
    const bool doc = pa.dokumentumSzurok;

    auto [outer, top, left] = ablakKeret(this);
    m_valasztok = new QVBoxLayout;
    left->addLayout(m_valasztok);
    auto* lists = new QHBoxLayout;
    left->addLayout(lists);
    CheckListBox_raktar_kod = addCheckList(this, lists, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    CheckListBox_Mozgasnem_kod =
        addCheckList(this, lists, QStringLiteral(" Mozgásnemek "), QStringLiteral("CheckListBox_Mozgasnem_kod"));
    if (sales) {
        CheckListBox_biz = addCheckList(this, lists, QStringLiteral(" Érintett bizonylatok "), QStringLiteral("CheckListBox_biz"));
        const QStringList& caps = bizonylatFeliratok(valtozat == PanelValtozat::Statisztika);
        // The row number links the caption, the starting tick and the flag that szuro() writes, so
        // the three must keep the same order.
        for (int i = 0; i < kBizonylatSorok; ++i) addCheckItem(CheckListBox_biz, caps[i], pa.kezdoBizonylatok[size_t(i)]);
    }

    Lapok = new QTabWidget(this);
    Lapok->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(Lapok);
    // Document filters.
    auto* docPage = new QWidget(Lapok);
    auto* docForm = new QFormLayout(docPage);
    Lapok->addTab(docPage, QStringLiteral("Bizonylatra vonatkozó szűrők"));
    datumSzuroEpit(docPage, docForm);
    if (pa.kezdoDatum == DatumFajta::TeljDatum) RadioButton_teljdatum->setChecked(true);
    Edit_uzletkoto_kod = lookupEdit(docPage, docForm, QStringLiteral("Üzletkötő:"), QStringLiteral("Edit_uzletkoto_kod"));
    Edit_deviza_kod = lookupEdit(docPage, docForm, QStringLiteral("Deviza:"), QStringLiteral("Edit_deviza_kod"));
    Edit_fizetesmod_kod = lookupEdit(docPage, docForm, QStringLiteral("Fizetésmód:"), QStringLiteral("Edit_fizetesmod_kod"));
    Edit_szallitasmod_kod =
        lookupEdit(docPage, docForm, QStringLiteral("Szállításmód:"), QStringLiteral("Edit_szallitasmod_kod"));
    // The profit analysis has its own caption for the user edit. Other sales variants get one only
    // together with the item filters, and the purchase variant gets none.
    if (valtozat == PanelValtozat::Haszon) {
        Edit_munkatars_userid =
            lookupEdit(docPage, docForm, QStringLiteral("Felhasználó:"), QStringLiteral("Edit_munkatars_kod"));
        Edit_munkatars_userid->setToolTip(QStringLiteral("Munkatárs neve, aki a bizonylatot készítette."));
    } else if (sales && pa.tetelSzurok) {
        Edit_munkatars_userid =
            lookupEdit(docPage, docForm, QStringLiteral("Munkatárs:"), QStringLiteral("Edit_munkatars_userid"));
    }
    ListBox_partner_nev = m_partnerek.lista(docPage);
    docForm->addRow(QStringLiteral("Partner:"), ListBox_partner_nev);
    Edit_iranyitoszam_kod =
        lookupEdit(docPage, docForm, QStringLiteral("Irányítószám:"), QStringLiteral("Edit_iranyitoszam_kod"), false);
    Edit_iranyitoszam_kod->setToolTip(
        QStringLiteral("A partner (partner törzsben megadott) \r\nszékhely irányítószáma alapján történő szűrés."));
    // The profit analysis offers only the period, partners, agent and user here.
    for (QLineEdit* e : {Edit_deviza_kod, Edit_fizetesmod_kod, Edit_szallitasmod_kod, Edit_iranyitoszam_kod}) {
        // The postal code needs both flags, the other three only the document one. With doc true
        // and tetelSzurok false, currency, payment and shipping show while the postal code is
        // hidden; with doc false all four are hidden.
        const bool on = doc && (pa.tetelSzurok || e != Edit_iranyitoszam_kod);
        e->setVisible(on);
        // The form layout made the label itself, so it has to be fetched and hidden too, or a
        // caption would remain without its edit.
        if (QWidget* label = docForm->labelForField(e)) label->setVisible(on);
    }
    // Item filters.
    auto* itemPage = new QWidget(Lapok);
    auto* itemForm = new QFormLayout(itemPage);
    Lapok->addTab(itemPage, QStringLiteral("Tételre vonatkozó szűrők"));
    Edit_tetel_kod = lookupEdit(itemPage, itemForm, QStringLiteral("Tétel:"), QStringLiteral("Edit_tetel_kod"));
    fajtaSzuroEpit(itemPage, itemForm, true);
    Edit_nev = lookupEdit(itemPage, itemForm, QStringLiteral("Név:"), QStringLiteral("Edit_nev"), false);
    Label_sor2 = new QLabel(QStringLiteral("Sor2:"), itemPage);
    Label_sor3 = new QLabel(QStringLiteral("Sor3:"), itemPage);
    Label_sor4 = new QLabel(QStringLiteral("Sor4:"), itemPage);
    Edit_sor2 = new QLineEdit(itemPage);
    Edit_sor2->setObjectName(QStringLiteral("Edit_sor2"));
    Edit_sor3 = new QLineEdit(itemPage);
    Edit_sor3->setObjectName(QStringLiteral("Edit_sor3"));
    Edit_sor4 = new QLineEdit(itemPage);
    Edit_sor4->setObjectName(QStringLiteral("Edit_sor4"));
    itemForm->addRow(Label_sor2, Edit_sor2);
    itemForm->addRow(Label_sor3, Edit_sor3);
    itemForm->addRow(Label_sor4, Edit_sor4);
    Edit_Tetel_azonosito_kod = lookupEdit(itemPage, itemForm, QStringLiteral("Tétel besorolás:"),
                                          QStringLiteral("Edit_Tetel_azonosito_kod"), false);
    Edit_Besorolas = lookupEdit(itemPage, itemForm, QStringLiteral("Besorolás:"), QStringLiteral("Edit_Besorolas"), false);
    Edit_Kapcsolt_fokonyviszam = lookupEdit(itemPage, itemForm, QStringLiteral("Főkönyviszám:"),
                                            QStringLiteral("Edit_Kapcsolt_fokonyviszam"), false);
    Edit_partner_kod =
        lookupEdit(itemPage, itemForm, QStringLiteral("Jellemző beszállító:"), QStringLiteral("Edit_partner_kod"));
    if (sales && pa.tetelSzurok) {
        CheckListBox_hasznalatban = new QListWidget(itemPage);
        CheckListBox_hasznalatban->setObjectName(QStringLiteral("CheckListBox_hasznalatban"));
        // Row 0 starts unticked and rows 1 to 3 ticked.
        for (int i = 0; i < 4; ++i) addCheckItem(CheckListBox_hasznalatban, statuszFeliratok()[i], i != 0);
        itemForm->addRow(QStringLiteral("Státusz:"), CheckListBox_hasznalatban);
    }

    // These widgets send their keys through eventFilter(). The casts give the braced list one
    // element type, since it mixes line edits with a list widget.
    for (QWidget* w : {static_cast<QWidget*>(Edit_uzletkoto_kod), static_cast<QWidget*>(Edit_deviza_kod),
                       static_cast<QWidget*>(Edit_fizetesmod_kod), static_cast<QWidget*>(Edit_szallitasmod_kod),
                       static_cast<QWidget*>(ListBox_partner_nev), static_cast<QWidget*>(Edit_tetel_kod),
                       static_cast<QWidget*>(Edit_partner_kod), static_cast<QWidget*>(Edit_iranyitoszam_kod)})
        w->installEventFilter(this);
    // The user edit may be null, so it is kept out of the loop above.
    if (Edit_munkatars_userid) Edit_munkatars_userid->installEventFilter(this);

    listaAkciok();
    addGombsor(this, outer, {Nyomtatas, Kilepes, Segitseg}, Nyomtatas);

    FajtaKod = IniFunct::MainTable.UresFajtaKod;
}

TErtekesitesSzuroForm::~TErtekesitesSzuroForm() = default;

// Dereferences the connection without a test. FormShow returns early when there is none, and other
// callers need the same assurance.
platform::db::Connection& TErtekesitesSzuroForm::db() const { return *m_conn; }

// Takes the captions from the settings. An empty name list leaves the placeholders and earlier
// values alone; otherwise three name lines and six category names are read by index and must be
// present.
void TErtekesitesSzuroForm::beallitasok()
{
    const AnalizisBeallitasok b = analizisBeallitasok(db());
    if (b.tetelNevsorok.isEmpty()) return;
    m_sor2Cim = b.tetelNevsorok[0];
    m_sor3Cim = b.tetelNevsorok[1];
    m_sor4Cim = b.tetelNevsorok[2];
    for (int i = 0; i < 6; ++i) m_fajtaNevek[size_t(i)] = b.fajtaNevek[i];
    Label_sor2->setText(m_sor2Cim + u':');
    Label_sor3->setText(m_sor3Cim + u':');
    Label_sor4->setText(m_sor4Cim + u':');
}

void TErtekesitesSzuroForm::raktarakFeltolt()
{
    // The namespace is spelled out because the member function of the same name would hide the
    // free one. Its result and the check list are filled together, as szuro() later pairs them.
    Raktarak = analyses::raktarakFeltolt(db(), CheckListBox_raktar_kod, m_dm);
}

// Reloads the movement types and ticks each of them. The list rows follow the order of
// Mozgasnemek, which szuro() needs when it pairs the two; clearing the list first keeps repeated
// showings from adding the rows twice.
void TErtekesitesSzuroForm::mozgasnemekFeltolt()
{
    Mozgasnemek.clear();
    CheckListBox_Mozgasnem_kod->clear();
    Mozgasnemek = aktivMozgasnemek(db(), m_valtozat == PanelValtozat::Beszerzes);
    for (const JeloltSor& m : Mozgasnemek) addCheckItem(CheckListBox_Mozgasnem_kod, m.nev, true);
}

// Prepares the panel at each showing. The partners, supplier, agent, typed item filters, currency
// and postal code are emptied, while the item, payment and shipping choices are not touched here
// and so survive from the showing before.
void TErtekesitesSzuroForm::FormShow()
{
    if (!m_conn) return;
    Lapok->setCurrentIndex(0);
    // Tab 1 holds the item filters. Hiding it leaves its edits in place, so they can still be
    // cleared and read.
    Lapok->setTabVisible(1, panelAdat(m_valtozat).tetelSzurok);
    beallitasok();
    fajtaNevek();
    raktarakFeltolt();
    mozgasnemekFeltolt();
    m_partnerek.torol();
    JellemzoBeszallitoKod = 0;
    Edit_partner_kod->clear();
    // No agent is marked by -1, unlike the supplier, item, payment and shipping codes, which use
    // 0. The Delete key sets the same value.
    UzletkotoKod = -1;
    Edit_uzletkoto_kod->clear();
    for (QLineEdit* e : {Edit_nev, Edit_sor2, Edit_sor3, Edit_sor4, Edit_Tetel_azonosito_kod, Edit_Besorolas,
                         Edit_Kapcsolt_fokonyviszam})
        e->clear();
    // Currency and postal code are not kept between showings.
    DevizaNev.clear();
    Edit_deviza_kod->clear();
    Edit_iranyitoszam_kod->clear();
    const PanelAdat& pa = panelAdat(m_valtozat);
    if (pa.bizonylatokMindenMegjelenitesnel) {
        // The profit analysis: today, its kinds ticked again, no user.
        DateTimePicker_szabad1->setDate(QDate::currentDate());
        DateTimePicker_szabad2->setDate(QDate::currentDate());
        // The loop only sets ticks: a starting kind that was unticked comes back, and a further
        // kind the user ticked stays ticked. The tests cover a variant without the list and a list
        // with fewer rows.
        for (int i = 0; i < kBizonylatSorok && CheckListBox_biz && i < CheckListBox_biz->count(); ++i)
            if (pa.kezdoBizonylatok[size_t(i)]) CheckListBox_biz->item(i)->setCheckState(Qt::Checked);
        MunkatarsKod = 0;
        MunkatarsUserId.clear();
        if (Edit_munkatars_userid) Edit_munkatars_userid->clear();
    }
}

// Returns whether the run may go on. Without a ticked warehouse the answer is false in each
// variant, but the message appears only where panelAdat() asks for it, so some windows stop
// silently.
bool TErtekesitesSzuroForm::raktarEllenorzes(const ErtekesitesSzuro& sz)
{
    if (sz.vanJeloltRaktar()) return true;
    if (panelAdat(m_valtozat).nincsRaktarUzenet) IniFunct::ShowBox(nincsRaktarUzenet(), IniFunct::DialogCaption());
    return false;
}

// Collects the filters without changing the panel. Codes travel with the texts shown beside them,
// so the caller has both the value to filter by and a name for it.
ErtekesitesSzuro TErtekesitesSzuroForm::szuro() const
{
    ErtekesitesSzuro sz;
    m_datum.kitolt(sz);
    // If the variant has no such list, the flags keep the defaults of ErtekesitesSzuro.
    if (CheckListBox_biz)
        for (int i = 0; i < kBizonylatSorok && i < CheckListBox_biz->count(); ++i)
            sz.bizonylatok[size_t(i)] = CheckListBox_biz->item(i)->checkState() == Qt::Checked;
    sz.devizaNev = DevizaNev;
    sz.fizetesmodKod = FizetesmodKod;
    sz.fizetesmodNev = Edit_fizetesmod_kod->text();
    sz.szallitasmodKod = SzallitasmodKod;
    sz.szallitasmodNev = Edit_szallitasmod_kod->text();
    if (Edit_munkatars_userid) {
        sz.userId = MunkatarsUserId;
        sz.userNev = Edit_munkatars_userid->text();
    }
    // Loaded rows and check list are handed over as a pair, so neither may be refilled or
    // reordered without the other.
    sz.raktarak = jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    sz.mozgasnemek = jeloltSorok(Mozgasnemek, CheckListBox_Mozgasnem_kod);
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.partnerKodok = m_partnerek.kodok;
    sz.partnerNevek = m_partnerek.nevek;
    fajtaSzuro(sz);
    sz.nev = Edit_nev->text();
    sz.sor2 = Edit_sor2->text();
    sz.sor3 = Edit_sor3->text();
    sz.sor4 = Edit_sor4->text();
    sz.sor2Cim = m_sor2Cim;
    sz.sor3Cim = m_sor3Cim;
    sz.sor4Cim = m_sor4Cim;
    sz.tetelAzonositoKod = Edit_Tetel_azonosito_kod->text();
    sz.besorolas = Edit_Besorolas->text();
    sz.kapcsoltFokonyviszam = Edit_Kapcsolt_fokonyviszam->text();
    sz.jellemzoBeszallito = JellemzoBeszallitoKod;
    sz.jellemzoBeszallitoNev = Edit_partner_kod->text();
    if (CheckListBox_hasznalatban)
        for (int i = 0; i < 4; ++i)
            sz.hasznalatban[size_t(i)] = CheckListBox_hasznalatban->item(i)->checkState() == Qt::Checked;
    sz.uzletkotoKod = UzletkotoKod;
    sz.uzletkotoNev = Edit_uzletkoto_kod->text();
    // Typed by hand, so surrounding blanks are cut: " 1011 " becomes "1011".
    sz.iranyitoszam = Edit_iranyitoszam_kod->text().trimmed();
    return sz;
}

void TErtekesitesSzuroForm::UzletkotoValasztas()
{
    kodValaszt<pick::UzletkotoPicker>(m_conn, KodNev::Uzletkoto, UzletkotoKod, Edit_uzletkoto_kod);
}

// DevizaNev is updated only when szovegValaszt() returns true, so otherwise the kept currency
// stays as it was. No code is involved: the text itself is the filter value.
void TErtekesitesSzuroForm::DevizaValasztas()
{
    // The edit shows the kept currency: the picker starts from it.
    if (szovegValaszt<pick::DevizaPicker>(Edit_deviza_kod)) DevizaNev = Edit_deviza_kod->text();
}

void TErtekesitesSzuroForm::FizetesmodValasztas()
{
    kodValaszt<pick::FizetesmodPicker>(m_conn, KodNev::Fizetesmod, FizetesmodKod, Edit_fizetesmod_kod);
}

void TErtekesitesSzuroForm::SzallitasmodValasztas()
{
    kodValaszt<pick::SzallitasmodPicker>(m_conn, KodNev::Szallitasmod, SzallitasmodKod, Edit_szallitasmod_kod);
}

// One picked code leads to two look-ups: the user id, which szuro() passes on as the filter, and
// the name, which the edit shows. A cancelled pick returns before anything changes.
void TErtekesitesSzuroForm::MunkatarsValasztas()
{
    if (!Edit_munkatars_userid) return;
    const pick::PickResult r = pick::MunkatarsPicker::pick({});
    if (!r.picked()) return;
    const int kod = r.KivalasztottKod.toInt();
    MunkatarsKod = kod;
    MunkatarsUserId = kodNev(m_conn, KodNev::MunkatarsUserId, kod);
    Edit_munkatars_userid->setText(kodNev(m_conn, KodNev::Munkatars, kod));
}

void TErtekesitesSzuroForm::PartnerValasztas()
{
    m_partnerek.valaszt(m_conn);
}

void TErtekesitesSzuroForm::TetelValasztas()
{
    tetelValaszt(m_conn, TetelKod, Edit_tetel_kod);
}

void TErtekesitesSzuroForm::BeszallitoValasztas()
{
    partnerKodValaszt(m_conn, JellemzoBeszallitoKod, Edit_partner_kod);
}

// There is no kept code to update, because szuro() reads the edit's text directly.
void TErtekesitesSzuroForm::IranyitoszamValasztas()
{
    iranyitoszamValaszt(Edit_iranyitoszam_kod);
}

// Routes key presses in a fixed order: partner list, postal code, category levels, then the table
// of look-up edits. Returning true consumes the key; whatever matches nothing goes on to
// LumaroForm.
bool TErtekesitesSzuroForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool f2 = key->key() == Qt::Key_F2;
    const bool del = key->key() == Qt::Key_Delete;
    // The key counts as consumed whether or not the user picked something.
    auto run = [this](auto f) { guarded(f)(); return true; };
    if (watched == ListBox_partner_nev) {
        // The result comes out through a captured variable. When it stays false, the list widget
        // receives the key itself, so ordinary navigation keeps working.
        bool handled = false;
        guarded([&] { handled = m_partnerek.billentyu(key->key(), m_conn); })();
        return handled;
    }
    struct Edit {
        QObject* edit;
        std::function<void()> pick, clear;
    };
    // Each row joins an edit with its F2 action and its Delete action. The Delete action has to
    // reset both the kept code and the text, or szuro() would go on filtering by a value no longer
    // shown.
    const Edit edits[] = {
        {Edit_uzletkoto_kod, [this] { UzletkotoValasztas(); }, [this] { UzletkotoKod = -1; Edit_uzletkoto_kod->clear(); }},
        {Edit_deviza_kod, [this] { DevizaValasztas(); }, [this] { DevizaNev.clear(); Edit_deviza_kod->clear(); }},
        {Edit_fizetesmod_kod, [this] { FizetesmodValasztas(); }, [this] { FizetesmodKod = 0; Edit_fizetesmod_kod->clear(); }},
        {Edit_szallitasmod_kod, [this] { SzallitasmodValasztas(); },
         [this] { SzallitasmodKod = 0; Edit_szallitasmod_kod->clear(); }},
        {Edit_munkatars_userid, [this] { MunkatarsValasztas(); },
         [this] { MunkatarsKod = 0; MunkatarsUserId.clear(); if (Edit_munkatars_userid) Edit_munkatars_userid->clear(); }},
        {Edit_tetel_kod, [this] { TetelValasztas(); }, [this] { TetelKod = 0; Edit_tetel_kod->clear(); }},
        {Edit_partner_kod, [this] { BeszallitoValasztas(); },
         [this] { JellemzoBeszallitoKod = 0; Edit_partner_kod->clear(); }},
    };
    // The postal code is typed; only F2 is its own.
    if (f2 && watched == Edit_iranyitoszam_kod) return run([this] { IranyitoszamValasztas(); });
    // Variants without fajtaF2 skip the category keys, which then fall through to the base class.
    if (panelAdat(m_valtozat).fajtaF2 && fajtaBillentyu(watched, key->key())) return true;
    for (const Edit& e : edits) {
        // The user row has a null edit in variants without that filter and is passed over.
        if (!e.edit || watched != e.edit) continue;
        if (f2) return run(e.pick);
        if (del) {
            e.clear();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
