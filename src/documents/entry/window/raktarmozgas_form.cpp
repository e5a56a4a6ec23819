/*
 * Builds and runs the modal document entry window, whose widgets are bound to the header and line
 * tables of a DocumentSession. User input goes to the session; its signals come back to
 * applyProfile(), applyActions() and updateColumns(), which reshape the window for the current
 * kind of document. These methods find their targets by name in m_controls and m_actions, so the
 * names given while building are part of the contract with the session. Showing the window runs
 * FormShow(), and leaving it goes through closeEvent(), which asks the session before FormClose()
 * shuts things down.
 */
#include "documents/entry/window/raktarmozgas_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QTimer>

#include <map>

#include "platform/core/display_format.h"

#include "data/dm_connection.h"
#include "data/windows/about_box.h"
#include "data/windows/ini_funct_forms.h"
#include "data/pick_contract.h"
#include "data/windows/progress_form.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/window/raktarmozgas_form_line_tools.h"
#include "documents/entry/window/raktarmozgas_form_lookups.h"
#include "documents/entry/window/raktarmozgas_form_partner.h"
#include "documents/entry/window/raktarmozgas_form_prices.h"
#include "documents/entry/window/raktarmozgas_munkalap_statusz_form.h"
#include "documents/entry/window/raktarmozgas_osszeg_dlg_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/flow_layout.h"

using platform::db::DatasetState;

using namespace documents::entry;

namespace {

// Value of the dynamic Tag property on controls passed through tagged(). The same property name
// has other uses here: a type button holds its kind in it, and Label_partner_kod a flag that
// FormKeyPress() reads.
constexpr int kTaggedControl = 10000;

} // namespace

// The order matters: build() creates the timers, the model and the named controls that the
// connections and the attach functions below work on. The session is made first, because the
// widgets are bound to its tables while they are being built.
TRaktarmozgasForm::TRaktarmozgasForm(TDM& dm, QWidget* parent, TAboutBox* splash)
    : QDialog(parent)
    , m_session(std::make_unique<DocumentSession>(dm))
{
    setObjectName(QStringLiteral("RaktarmozgasForm"));
    setWindowTitle(DocumentSession::formCaption());
    setMinimumSize(812, 500);
    setModal(true);
    build();

    // FormCreate, the window's part.
    if (mainConnectionOf(dm).isConnected()) m_session->reloadSettings();
    if (splash) splash->IncProgress(QStringLiteral("Ablak létrehozása: ") + windowTitle());
    if (m_session->owner().projectCalledHandoverList)
        m_typeButtons.value(Fajta::ProjektSzallito)->setText(QStringLiteral("Átadási jegyz."));

    connect(m_session.get(), &DocumentSession::profileApplied, this, &TRaktarmozgasForm::applyProfile);
    connect(m_session.get(), &DocumentSession::actionsChanged, this, &TRaktarmozgasForm::applyActions);
    connect(m_session.get(), &DocumentSession::columnsChanged, this, &TRaktarmozgasForm::updateColumns);
    // start() on a running timer begins its 200 ms again, so several requests in quick succession
    // lead to one Timer5Timer() call after the last of them.
    connect(m_session.get(), &DocumentSession::timer5Started, Timer5, [this] { Timer5->start(); });
    connect(m_session.get(), &DocumentSession::timer5Stopped, Timer5, &QTimer::stop);
    connect(m_session.get(), &DocumentSession::startSetFocusRequested, this, &TRaktarmozgasForm::StartSetFocus);
    // Override cursors stack, so each busy(true) needs its busy(false); one left over would keep
    // the wait cursor over the whole application.
    connect(m_session.get(), &DocumentSession::busy, this, [](bool on) {
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    });
    // Switching the tagged controls on would also enable those that the current kind disables, so
    // the profile is applied again afterwards.
    connect(m_session.get(), &DocumentSession::taggedControlsEnabled, this, [this](bool on) {
        for (QWidget* w : m_tagged) w->setEnabled(on);
        if (on) applyProfile();
    });
    // The shared progress window shows the preparation's steps.
    connect(m_session.get(), &DocumentSession::progressShown, this, [](const QString& heading, int maximum) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(heading);
        p.DuckInit(maximum);
        p.show();
    });
    connect(m_session.get(), &DocumentSession::progressStep, this, [](int step, const QString& text) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(text);
        p.DuckRepaint(step);
    });
    connect(m_session.get(), &DocumentSession::progressHidden, this, [] { Progress_Form().hide(); });
    Timer5->stop();
    Timer_bizonylat->start();
    attachMovementAndPartner(*this);
    // The two small windows of saving live as long as this one.
    auto* munkalapStatuszForm = new Traktarmozgas_munkalap_statuszForm(dm, mainConnectionOf(dm), &m_session->model().FejMemoryTable, this);
    auto* osszegDlgForm = new Traktarmozgas_osszeg_dlgForm(dm, this);
    m_session->writer().mentesDialogusok.munkalapStatusz = [munkalapStatuszForm] {
        return munkalapStatuszForm->exec() == QDialog::Accepted;
    };
    m_session->writer().mentesDialogusok.vegosszeg = [osszegDlgForm](const platform::Decimal& osszeg, const QString& deviza,
                                                            int masodperc) {
        osszegDlgForm->Megjelenit(osszeg, deviza, masodperc);
    };
    attachHeaderLookups(*this);
    // The static function is looked up at the moment of the call, so a window registered after
    // this form was built is still found, and an empty one does nothing.
    m_session->ellenorzesHorgok.egysegarEllenorzes = [](int kod) {
        if (const auto& ablak = egysegarEllenorzoAblak()) ablak(kod);
    };
    m_session->ellenorzesHorgok.munkalapAtvetelNyomtatas = [](int kod) {
        if (const auto& nyomtat = munkalapAtvetelNyomtatas()) nyomtat(kod);
    };
    attachLineTools(*this);
    // A new line takes its item from the item window in pick mode.
    m_session->lines().tetelDialogusok.tetel = [this](const QString& kod) { return m_session->TetelValasztas(kod); };
    attachPriceDialogs(*this);
}

// The reference leads to one static function shared by all instances of the form; assigning
// through it registers the window for each of them.
std::function<void(int kod)>& TRaktarmozgasForm::egysegarEllenorzoAblak()
{
    static std::function<void(int kod)> ablak;
    return ablak;
}

std::function<void(int kod)>& TRaktarmozgasForm::munkalapAtvetelNyomtatas()
{
    static std::function<void(int kod)> nyomtat;
    return nyomtat;
}

// The body runs while m_session still lives; the members are destroyed after it, and the base
// classes with the remaining child widgets last. The grid model holds a pointer to the session's
// MemoryTable, so it is deleted here, while that table still exists.
TRaktarmozgasForm::~TRaktarmozgasForm()
{
    // The session's tables go before the binders that watch them.
    delete m_model;
    m_model = nullptr;
}

// Gives null for a name that was never registered. Names that come from the session's profile are
// checked for that; literal names of controls made in build() are used directly.
QWidget* TRaktarmozgasForm::control(const QString& name) const { return m_controls.value(name, nullptr); }

// Adds the control to the set that applyProfile() first shows and enables as a whole, and that
// taggedControlsEnabled switches together. A control that a kind hides by name, and that has no
// visibility flag of its own, comes back through that reset only if it is tagged. The widget is
// returned so that the call fits inside addWidget().
QWidget* TRaktarmozgasForm::tagged(QWidget* w)
{
    w->setProperty("Tag", kTaggedControl);
    m_tagged << w;
    return w;
}

// ---- building -------------------------------------------------------------------

void TRaktarmozgasForm::build()
{
    // Widgets are made without a parent and get one when their layout is installed on a panel or
    // added to the root. The helpers below both create and register, so each later lookup by name
    // depends on the literal given here.
    DocumentSession& s = *m_session;
    // The object name is also the key in m_controls, so it has to be unique: a second control
    // under the same name would take the first one's place in control().
    auto reg = [this](QWidget* w, const QString& name) {
        w->setObjectName(name);
        m_controls.insert(name, w);
        return w;
    };
    auto label = [&](const QString& name, const QString& text) {
        auto* l = new QLabel(text);
        reg(l, name);
        return l;
    };
    // Binds to the header row; the lineEdit helper further down binds to the current line instead.
    // A null field name leaves the edit unbound.
    auto edit = [&](const QString& name, const char* field, bool readOnly = false) {
        auto* e = new QLineEdit;
        reg(e, name);
        e->setReadOnly(readOnly);
        if (field) platform::ui::bindLineEdit(e, &s.model().FejMemoryTable, QString::fromLatin1(field));
        return e;
    };
    auto dateEdit = [&](const QString& name, const char* field) {
        auto* e = new QDateEdit;
        reg(e, name);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        platform::ui::bindDateEdit(e, &s.model().FejMemoryTable, QString::fromLatin1(field));
        return e;
    };
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QToolButton;
        reg(b, name);
        b->setText(text);
        return b;
    };
    auto memo = [&](const QString& name, const char* field) {
        auto* m = new QPlainTextEdit;
        reg(m, name);
        m->setFixedHeight(40);
        platform::ui::bindMemo(m, &s.model().FejMemoryTable, QString::fromLatin1(field));
        return m;
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(2);

    // Title strip: the kind's name, and above it the type-button strip.
    Panel_top = reg(new QWidget, QStringLiteral("Panel_top"));
    auto* topLay = new QVBoxLayout(Panel_top);
    topLay->setContentsMargins(0, 0, 0, 0);
    Panel_bizonylat = reg(new QWidget, QStringLiteral("Panel_bizonylat"));
    // Without mouse tracking, move events come only while a button is held, and moving over the
    // strip would not restart its closing timer.
    Panel_bizonylat->setMouseTracking(true);
    Panel_bizonylat->installEventFilter(this);
    // The kinds' buttons wrap onto more lines in a narrow window.
    auto* stripLay = new platform::ui::FlowLayout(Panel_bizonylat);
    stripLay->setContentsMargins(0, 0, 0, 0);
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->setExclusive(true);
    for (int kind : BizonylatFajta::buttonKinds()) {
        const BizonylatFajtaSor* row = BizonylatFajta::find(kind);
        auto* b = button(QString::fromLatin1(row->button), QString::fromUtf8(row->caption));
        b->setCheckable(true);
        b->setProperty("Tag", kind);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        if (kind == Fajta::ProjektSzallito)
            b->setToolTip(QStringLiteral("Saját készlet felhasználása egy projektben.\n"
                                         "Szállító levélen a projekt munkaterületre kerülnek a tételek,\n"
                                         "a továbbiakban nem készletezzük őket."));
        m_typeGroup->addButton(b, kind);
        m_typeButtons.insert(kind, b);
        stripLay->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, kind] { SpeedButton_17Click(kind); });
    }
    topLay->addWidget(Panel_bizonylat);
    PanelMindigFej = static_cast<QLabel*>(reg(new QLabel(QStringLiteral("Bizonylat készítés")), QStringLiteral("PanelMindigFej")));
    PanelMindigFej->setAlignment(Qt::AlignCenter);
    QFont big = PanelMindigFej->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    PanelMindigFej->setFont(big);
    PanelMindigFej->setMouseTracking(true);
    PanelMindigFej->installEventFilter(this);
    PanelMindigFej->hide(); // the strip is open when the window is created
    topLay->addWidget(PanelMindigFej);
    root->addWidget(Panel_top);

    // Partner and warehouses.
    Panel_fej = reg(new QWidget, QStringLiteral("Panel_fej"));
    auto* fejLay = new QGridLayout(Panel_fej);
    fejLay->setContentsMargins(0, 0, 0, 0);
    fejLay->setVerticalSpacing(1);
    Label_partner_kod = label(QStringLiteral("Label_partner_kod"), QString());
    // FormKeyPress() reads this tag: while it is not 0, Enter in the partner name field does not
    // move the focus.
    Label_partner_kod->setProperty("Tag", 0);
    DBEdit_partner_nev = edit(QStringLiteral("DBEdit_partner_nev"), "partner_nev", true);
    fejLay->addWidget(Label_partner_kod, 0, 0);
    fejLay->addWidget(DBEdit_partner_nev, 0, 1, 1, 3);
    fejLay->addWidget(tagged(edit(QStringLiteral("DBEdit_partner_iszam"), "partner_iszam", true)), 1, 0);
    fejLay->addWidget(tagged(edit(QStringLiteral("DBEdit_partner_telepules"), "partner_telepules", true)), 1, 1);
    fejLay->addWidget(tagged(edit(QStringLiteral("DBEdit_partner_cim"), "partner_cim", true)), 1, 2);
    fejLay->addWidget(tagged(edit(QStringLiteral("DBEdit_partner_adoszam"), "partner_adoszam", true)), 1, 3);
    fejLay->addWidget(tagged(button(QStringLiteral("SpeedButton_Partner"), QStringLiteral("Partner törzs"))), 0, 4);
    fejLay->addWidget(tagged(button(QStringLiteral("SpeedButton_szall"), QStringLiteral("Szállítók"))), 1, 4);
    auto* whs = reg(new QWidget, QStringLiteral("Panel_raktarak"));
    auto* whsLay = new QGridLayout(whs);
    whsLay->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox_mn = static_cast<QComboBox*>(reg(new QComboBox, QStringLiteral("DBLookupComboBox_mn")));
    DBLookupComboBox_forras = static_cast<QComboBox*>(reg(new QComboBox, QStringLiteral("DBLookupComboBox_forras")));
    DBLookupComboBox_cel = static_cast<QComboBox*>(reg(new QComboBox, QStringLiteral("DBLookupComboBox_cel")));
    whsLay->addWidget(tagged(label(QStringLiteral("Label_mn"), QStringLiteral("Mozgásnem:"))), 0, 0);
    whsLay->addWidget(tagged(DBLookupComboBox_mn), 0, 1, 1, 3);
    whsLay->addWidget(tagged(label(QStringLiteral("Label_forras"), QStringLiteral("Forrás:"))), 1, 0);
    whsLay->addWidget(tagged(DBLookupComboBox_forras), 1, 1);
    whsLay->addWidget(tagged(button(QStringLiteral("SpeedButton_forras_raktar_partner"), QStringLiteral("Partner törzs"))), 1, 2);
    whsLay->addWidget(tagged(label(QStringLiteral("Label_cel"), QStringLiteral("Cél:"))), 1, 3);
    whsLay->addWidget(tagged(DBLookupComboBox_cel), 1, 4);
    whsLay->addWidget(tagged(button(QStringLiteral("SpeedButton_cel_raktar_partner"), QStringLiteral("Partner törzs"))), 1, 5);
    fejLay->addWidget(whs, 0, 5, 2, 1);
    root->addWidget(Panel_fej);

    // Header fields.
    Panel_fej2 = reg(new QWidget, QStringLiteral("Panel_fej2"));
    auto* f2 = new QGridLayout(Panel_fej2);
    f2->setContentsMargins(0, 0, 0, 0);
    f2->setVerticalSpacing(1);
    int col = 0;
    // col is captured by reference, so setting it between calls moves to the next block. Label,
    // editor and optional button take three columns: with col at 3, the currency row has them in
    // grid columns 3, 4 and 5.
    auto pair = [&](int row, QWidget* l, QWidget* e, QWidget* b = nullptr) {
        f2->addWidget(tagged(l), row, col);
        f2->addWidget(tagged(e), row, col + 1);
        if (b) f2->addWidget(tagged(b), row, col + 2);
    };
    pair(0, label(QStringLiteral("Label_hivszam"), QStringLiteral("Hivatkozási szám:")), edit(QStringLiteral("DBEdit_hivszam"), "hivszam"));
    pair(1, label(QStringLiteral("Label_kelte"), QStringLiteral("Kelte:")), dateEdit(QStringLiteral("DBDateEdit_kelte"), "kelte"));
    pair(2, label(QStringLiteral("Label_fizhat"), QStringLiteral("Fizetési határidő:")),
         dateEdit(QStringLiteral("DBDateEdit_fizhat"), "fiz_hatarido"));
    pair(3, label(QStringLiteral("Label_teljdatum"), QStringLiteral("Teljesítés dátum:")),
         dateEdit(QStringLiteral("DBDateEdit_teljdatum"), "telj_datum"));
    col = 3;
    pair(0, label(QStringLiteral("Label_fizetesmod"), QStringLiteral("Fizetésmód:")),
         edit(QStringLiteral("DBEdit_fizetesmod_str"), "fizetesmod_str", true),
         button(QStringLiteral("SpeedButton_fizetesmod"), QStringLiteral("...")));
    pair(1, label(QStringLiteral("Label_bizszam"), QStringLiteral("Bizonylatszám:")),
         edit(QStringLiteral("DBEdit_bizszam"), "Bizonylatszam", true));
    pair(2, label(QStringLiteral("Label_deviza"), QStringLiteral("Deviza:")), edit(QStringLiteral("DBEdit_deviza_nev"), "deviza_nev", true),
         button(QStringLiteral("SpeedButton_deviza"), QStringLiteral("...")));
    pair(3, label(QStringLiteral("Label_datum"), QStringLiteral("Készletváltozás:")), dateEdit(QStringLiteral("DBDateEdit_datum"), "Datum"));
    col = 6;
    pair(0, label(QStringLiteral("Label_penzeszkoz_kod"), QStringLiteral("Pénzeszköz:")),
         reg(new QComboBox, QStringLiteral("DBLookupComboBox_penzeszkoz_kod")));
    pair(1, label(QStringLiteral("Label_projekt"), QStringLiteral("Projekt:")), edit(QStringLiteral("DBEdit_projekt_str"), "projekt_str", true),
         button(QStringLiteral("SpeedButton_projekt"), QStringLiteral("...")));
    pair(2, label(QStringLiteral("Label_szallitasmod"), QStringLiteral("Szállítási mód:")),
         edit(QStringLiteral("DBEdit_szallitasmod_str"), "szallitasmod_str", true),
         button(QStringLiteral("SpeedButton_szallitasmod"), QStringLiteral("...")));
    col = 9;
    pair(0, label(QStringLiteral("Label_megjegyzes"), QStringLiteral("Megjegyzés:")), memo(QStringLiteral("DBMemo_megjegyzes"), "megjegyzes"));
    pair(2, label(QStringLiteral("Label_zaradek"), QStringLiteral("Záradék:")), memo(QStringLiteral("DBMemo_zaradek"), "egyedi_zaradek"));
    root->addWidget(Panel_fej2);

    // Internal remark of picking documents and work sheets.
    Panel_megjegyzes_csak_komissio = reg(new QWidget, QStringLiteral("Panel_megjegyzes_csak_komissio"));
    auto* km = new QHBoxLayout(Panel_megjegyzes_csak_komissio);
    km->setContentsMargins(0, 0, 0, 0);
    km->addWidget(label(QStringLiteral("Label_megjegyzes_csak_komissio"), QStringLiteral("Belső megjegyz.:")));
    km->addWidget(memo(QStringLiteral("DBMemo_megjegyzes_csak_komissio"), "megjegyzes_csak_komissio"));
    auto* urgency = static_cast<QComboBox*>(reg(new QComboBox, QStringLiteral("DBComboBox_statusz")));
    urgency->addItems({QStringLiteral("-"), QStringLiteral("!")});
    urgency->setToolTip(QStringLiteral("Sürgős jelölés"));
    km->addWidget(urgency);
    root->addWidget(Panel_megjegyzes_csak_komissio);

    // Work sheet.
    Panel_csak_munkalap = reg(new QWidget, QStringLiteral("Panel_csak_munkalap"));
    auto* ml = new QHBoxLayout(Panel_csak_munkalap);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* place = static_cast<QComboBox*>(reg(new QComboBox, QStringLiteral("DBComboBox_munkalap_helyszin_kod")));
    place->addItems({QStringLiteral("Helyszín:"), QStringLiteral("Feladat:"), QStringLiteral("Gép:")});
    ml->addWidget(place);
    ml->addWidget(edit(QStringLiteral("DBEdit_munkalap_helyszin"), "munkalap_helyszin"));
    ml->addWidget(label(QStringLiteral("Label_munkavegzo"), QStringLiteral("Munkavégző:")));
    ml->addWidget(edit(QStringLiteral("DBEdit_munkalap_munkavegzo"), "munkalap_munkavegzo"));
    ml->addWidget(label(QStringLiteral("Label_munkalap_statusz"), QStringLiteral("Státusz:")));
    ml->addWidget(reg(new QComboBox, QStringLiteral("DBLookupComboBox_munkalap_statusz")));
    ml->addWidget(label(QStringLiteral("Label_hibaleiras"), QStringLiteral("Hiba leírása:")));
    ml->addWidget(edit(QStringLiteral("DBEdit_munkalap_hibaleirasa"), "munkalap_hibaleirasa"));
    root->addWidget(Panel_csak_munkalap);

    // Predecessor.
    Panel_elozmeny = reg(new QWidget, QStringLiteral("Panel_elozmeny"));
    auto* el = new QHBoxLayout(Panel_elozmeny);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(label(QStringLiteral("Label_elozmeny"), QStringLiteral("Előzmény:")));
    Label_elozmeny_bizonylat = label(QStringLiteral("Label_elozmeny_bizonylat"), QString());
    Label_elozmeny_bizonylat_fajta = label(QStringLiteral("Label_elozmeny_bizonylat_fajta"), QString());
    el->addWidget(Label_elozmeny_bizonylat);
    el->addWidget(Label_elozmeny_bizonylat_fajta);
    el->addStretch();
    root->addWidget(Panel_elozmeny);

    // Lines.
    DBGridMAIN = new QTableView;
    reg(DBGridMAIN, QStringLiteral("DBGridMAIN"));
    m_model = new platform::ui::DatasetModel(&s.model().MemoryTable, this);
    // Of the line's hundred fields the grid shows those with a Hungarian
    // title, never a key.
    m_model->setTitledColumnsOnly(true);
    // A VAT key reads by its name ("27%", "AAM"), not by its code.
    m_model->setFormatter(QStringLiteral("afakulcs"), [this](const QVariant& v) {
        // A null VAT key has to show as an empty cell; toInt() alone would turn it into key 0.
        return platform::db::isNullValue(v) ? QString() : m_session->lines().afaKulcsNev(v.toInt());
    });
    DBGridMAIN->setModel(m_model);
    DBGridMAIN->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model->followCurrent(DBGridMAIN->selectionModel());
    root->addWidget(DBGridMAIN, 1);

    auto* linePanel = reg(new QWidget, QStringLiteral("Panel_tetel"));
    auto* lp = new QGridLayout(linePanel);
    lp->setContentsMargins(0, 0, 0, 0);
    auto lineEdit = [&](const QString& name, const char* field) {
        auto* e = new QLineEdit;
        reg(e, name);
        platform::ui::bindLineEdit(e, &s.model().MemoryTable, QString::fromLatin1(field));
        return e;
    };
    lp->addWidget(label(QStringLiteral("Label_tetel_nev"), QStringLiteral("Tétel:")), 0, 0);
    lp->addWidget(lineEdit(QStringLiteral("DBEdit_tetel_nev"), "tetel_nev"), 0, 1, 1, 2);
    lp->addWidget(button(QStringLiteral("SpeedButton_EditItemName"), QStringLiteral("Tétel törzs")), 0, 3);
    lp->addWidget(label(QStringLiteral("Label_mennyiseg"), QStringLiteral("Mennyiség:")), 0, 4);
    lp->addWidget(lineEdit(QStringLiteral("DBEdit_mennyiseg"), "mennyiseg"), 0, 5);
    lp->addWidget(tagged(label(QStringLiteral("Label_osszeg"), QStringLiteral("Nettó összeg"))), 0, 6);
    DBEdit_Osszeg = lineEdit(QStringLiteral("DBEdit_Osszeg"), "netto_osszeg");
    lp->addWidget(tagged(DBEdit_Osszeg), 0, 7);
    lp->addWidget(button(QStringLiteral("SpeedButton_osszeg"), QStringLiteral("...")), 0, 8);
    lp->addWidget(tagged(label(QStringLiteral("Label_szabadk"), QStringLiteral("Forráskészlet:"))), 0, 9);
    // The stock is read from the warehouse, never typed. A click still gives
    // it the focus (Tab passes it by): its text can be selected and copied,
    // and keys pressed there stay there instead of editing the field the
    // focus was left in.
    auto* szabad = lineEdit(QStringLiteral("DBEdit_szabad"), "szabad");
    szabad->setReadOnly(true);
    szabad->setFocusPolicy(Qt::ClickFocus);
    lp->addWidget(tagged(szabad), 0, 10);
    lp->addWidget(label(QStringLiteral("Label_megjegyzes_tetel"), QStringLiteral("Megjegyzés:")), 1, 0);
    auto* lineMemo = new QPlainTextEdit;
    reg(lineMemo, QStringLiteral("DBMemoMegjegyzes"));
    lineMemo->setFixedHeight(36);
    platform::ui::bindMemo(lineMemo, &s.model().MemoryTable, QStringLiteral("megjegyzes"));
    lp->addWidget(lineMemo, 1, 1, 1, 5);
    lp->addWidget(tagged(label(QStringLiteral("Label_fokszam"), QStringLiteral("Főkönyvi szám:"))), 1, 6);
    lp->addWidget(tagged(lineEdit(QStringLiteral("DBEdit_fokszam"), "kapcsolt_fokonyviszam")), 1, 7);
    lp->addWidget(tagged(button(QStringLiteral("SpeedButton_fokonyviszam"), QStringLiteral("..."))), 1, 8);
    lp->addWidget(label(QStringLiteral("Label_raklap"), QStringLiteral("Raklap:")), 1, 9);
    lp->addWidget(lineEdit(QStringLiteral("DBEdit_raklap"), "egyedi_67_raklap_szama"), 1, 10);
    lp->addWidget(label(QStringLiteral("Label_egyedi_azonosito"), QStringLiteral("Raklapcím:")), 2, 0);
    auto* pallet = new QLineEdit;
    reg(pallet, QStringLiteral("DBEdit_egyedi_azonosito"));
    // Bound to a third table, neither the header nor the lines. The editor and its label start
    // hidden and show with the pallet layout.
    platform::ui::bindLineEdit(pallet, &s.model().EgyediMemoryTable, QStringLiteral("egyedi_azonosito"));
    lp->addWidget(pallet, 2, 1);
    // The line's printed name: read-only until double-clicked (attachLineTools).
    lp->addWidget(lineEdit(QStringLiteral("DBEdit_Nev_teljes"), "Nev_teljes"), 2, 2, 1, 9);
    root->addWidget(linePanel);

    // Totals.
    Panel_vegosszeg = reg(new QWidget, QStringLiteral("Panel_vegosszeg"));
    auto* tl = new QHBoxLayout(Panel_vegosszeg);
    tl->setContentsMargins(0, 0, 0, 0);
    // Per VAT rate the lines' net, VAT and gross on the left; the
    // document's totals, each with its caption, on the right.
    QLabel* Label_afa_bontas = label(QStringLiteral("Label_afa_bontas"), QString());
    tl->addWidget(Label_afa_bontas);
    tl->addStretch();
    const char* const totalCaptions[] = {"Nettó Ft:", "Nettó:", "Bruttó:", "Bruttó Ft:"};
    // The caption array counts from 0 and the widget names from 1: i = 3 makes Label_DBText3 with
    // the third caption and appends DBText3 as totalLabels[2]. bindTotals() relies on that order.
    for (int i = 1; i <= 4; ++i) {
        tl->addWidget(label(QStringLiteral("Label_DBText%1").arg(i), QString::fromUtf8(totalCaptions[i - 1])));
        auto* l = label(QStringLiteral("DBText%1").arg(i), QString());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(70);
        totalLabels << l;
        tl->addWidget(l);
    }
    root->addWidget(Panel_vegosszeg);
    const auto vatBreakdown = [this, Label_afa_bontas] {
        DocumentSession& ds = *m_session;
        platform::db::MemTable& t = ds.model().MemoryTable;
        if (!t.isActive() || t.isEmpty()) {
            Label_afa_bontas->clear();
            return;
        }
        // Sales documents total their revenue, the others their cost.
        const bool sales = totalLabels.value(1)->property("DataField").toString().contains(QLatin1String("arbevetel"));
        const auto index = [&t](const char* f) { return t.fieldByName(QString::fromLatin1(f)).index(); };
        const int rate = index("AFA_kulcs_szazalek");
        // The choice rests on the DataField property that bindTotals() stores on the second total
        // label. Before the first bindTotals() the property is missing, reads as an empty string
        // and selects the netto_osszeg pair.
        const int net = sales ? index("netto_arbevetel") : index("netto_osszeg");
        const int gross = sales ? index("brutto_arbevetel") : index("brutto_osszeg");
        // The map is ordered by rate, so the rates appear in ascending order whatever the order of
        // the lines.
        std::map<platform::Decimal, std::pair<platform::Decimal, platform::Decimal>> perRate;
        try {
            for (int row = 0; row < t.recordCount(); ++row) {
                auto& [n, g] = perRate[t.valueAt(row, rate).value<platform::Decimal>()];
                n += t.valueAt(row, net).value<platform::Decimal>();
                g += t.valueAt(row, gross).value<platform::Decimal>();
            }
        } catch (const std::exception&) {
            perRate.clear(); // a line that cannot be read yet: the next change shows them
        }
        const auto money = [](const platform::Decimal& d) {
            return platform::formatValue(QVariant::fromValue(d), QStringLiteral("###,###,##0.##"));
        };
        QStringList parts;
        // VAT is not summed on its own but taken as gross less net. Two lines at 27 with net 100
        // and 200 and gross 127 and 254 add up to 300 and 381, which gives 81 as VAT.
        for (const auto& [r, ng] : perRate)
            parts << QStringLiteral("%1%: nettó %2, ÁFA %3, bruttó %4")
                         .arg(r.toString(), money(ng.first), money(ng.second - ng.first), money(ng.second));
        Label_afa_bontas->setText(parts.join(QStringLiteral("   ")));
    };
    // Both tables feed the refresh, so a change of the header row also recomputes the text. The
    // casts give the list one element type. The label is the context object, so the connections
    // end with it.
    for (platform::db::Dataset* d : {static_cast<platform::db::Dataset*>(&s.model().MemoryTable),
                                     static_cast<platform::db::Dataset*>(&s.model().FejMemoryTable)}) {
        connect(d, &platform::db::Dataset::rowsReset, Label_afa_bontas, vatBreakdown);
        connect(d, &platform::db::Dataset::rowChanged, Label_afa_bontas, vatBreakdown);
        connect(d, &platform::db::Dataset::rowInserted, Label_afa_bontas, vatBreakdown);
        connect(d, &platform::db::Dataset::rowRemoved, Label_afa_bontas, vatBreakdown);
    }

    buildActions(root);

    // Timers.
    Timer5 = new QTimer(this);
    Timer5->setObjectName(QStringLiteral("Timer5"));
    Timer5->setSingleShot(true);
    Timer5->setInterval(200);
    connect(Timer5, &QTimer::timeout, this, [this] { m_session->Timer5Timer(); });
    Timer_bizonylat = new QTimer(this);
    Timer_bizonylat->setObjectName(QStringLiteral("Timer_bizonylat"));
    // Not single-shot: the handler stops it after folding the strip, and each start() in between
    // begins the wait anew.
    Timer_bizonylat->setInterval(2500);
    connect(Timer_bizonylat, &QTimer::timeout, this, &TRaktarmozgasForm::Timer_bizonylatTimer);
    auto blinker = [&](const char* name, const char* actionName) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(500);
        // A name that is not registered gives null here, and blink() uses the pointer untested, so
        // buildActions() has to run earlier and register the same names.
        QAction* a = m_actions.value(QString::fromLatin1(actionName));
        connect(t, &QTimer::timeout, this, [this, a] { blink(a); });
        return t;
    };
    Timer_Foglalas = blinker("Timer_Foglalas", "Foglalt_tetelek_betoltese");
    Timer_Rendeles = blinker("Timer_Rendeles", "Rendeles_alatt_allo_tetelek_betoltese");
    Timer_szallito = blinker("Timer_szallito", "SzallitoBetoltes");

    // Keys are seen before the controls get them.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    Panel_megjegyzes_csak_komissio->hide();
    Panel_csak_munkalap->hide();
    Panel_elozmeny->hide();
    control(QStringLiteral("DBEdit_egyedi_azonosito"))->hide();
    control(QStringLiteral("Label_egyedi_azonosito"))->hide();
}

// ---- showing the session ----------------------------------------------------------

void TRaktarmozgasForm::applyProfile()
{
    // Works in layers: reset the tagged controls, apply the profile's hidden and disabled names,
    // then the panels and single controls with flags of their own. A later layer overrides an
    // earlier one, so the order decides the result.
    const ProfileView& v = m_session->profile();
    if (v.kind == 0) return;
    for (QWidget* w : m_tagged) {
        w->setVisible(true);
        w->setEnabled(true);
    }
    for (const QString& name : v.hiddenControls)
        if (QWidget* w = control(name)) w->setVisible(false);
    for (const QString& name : v.disabledControls)
        if (QWidget* w = control(name)) w->setEnabled(false);
    // A name that is unknown or belongs to something other than a label is passed over, because
    // qobject_cast gives null for both.
    for (auto it = v.labels.begin(); it != v.labels.end(); ++it)
        if (auto* l = qobject_cast<QLabel*>(control(it.key()))) l->setText(it.value());

    Panel_fej2->setVisible(v.panelFej2Visible);
    Panel_fej2->setFixedHeight(m_session->settings().projektkezeles == 1 ? 107 : 83);
    Panel_fej->setFixedHeight(v.compactHeader ? 30 : 53);
    control(QStringLiteral("DBEdit_egyedi_azonosito"))->setVisible(v.palletLayout);
    control(QStringLiteral("Label_egyedi_azonosito"))->setVisible(v.palletLayout);
    Panel_megjegyzes_csak_komissio->setVisible(v.internalRemarkVisible);
    Panel_csak_munkalap->setVisible(v.worksheetVisible);
    Panel_elozmeny->setVisible(v.predecessorVisible);
    Label_elozmeny_bizonylat->setText(v.predecessorText);
    Label_elozmeny_bizonylat_fajta->setText(v.predecessorKindText);
    // The project controls are tagged, so the reset above has shown and enabled them; their own
    // flags have to come after it.
    for (const char* c : {"Label_projekt", "DBEdit_projekt_str", "SpeedButton_projekt"})
        control(QString::fromLatin1(c))->setVisible(v.projectVisible);
    control(QStringLiteral("SpeedButton_projekt"))->setEnabled(v.projectButtonEnabled);

    if (!v.amountField.isEmpty())
        if (auto* b = DBEdit_Osszeg->findChild<platform::ui::FieldBinder*>()) b->bind(&m_session->model().MemoryTable, v.amountField);
    // An empty amount field leaves the editor's binding as it was and hides this picker button.
    auto* picker = control(QStringLiteral("SpeedButton_osszeg"));
    picker->setEnabled(v.amountPickerEnabled);
    picker->setProperty("Tag", v.amountButtonTag);
    picker->setVisible(!v.amountField.isEmpty() && !v.palletLayout);
    bindTotals(v.totalsFields);

    if (!v.caption.isEmpty()) {
        setWindowTitle(v.caption);
        PanelMindigFej->setText(v.caption);
    }
    // Red takes precedence over the header colour. Without either, a default palette clears a
    // colour left by the kind shown before.
    QPalette pal = palette();
    if (v.redWindow) pal.setColor(QPalette::Window, Qt::red);
    else if (v.fej2Colour) pal.setColor(QPalette::Window, Panel_fej2->palette().color(QPalette::Window));
    else pal = QPalette();
    setPalette(pal);
    // setChecked() sends no clicked signal, so marking the button does not start another change of
    // kind.
    if (QToolButton* b = m_typeButtons.value(m_session->pressedKind())) b->setChecked(true);
    applyActions();
    layMemos();

    // The kind's grid layout, then the columns the kind never shows.
    if (!v.gridLayoutKey.isEmpty() && v.gridLayoutKey != m_gridLayoutKey) {
        // Remembering the key means that applying the profile again for the same layout does not
        // load it again over the columns as the user has them now.
        m_gridLayoutKey = v.gridLayoutKey;
        if (m_gridLayoutLoader) m_gridLayoutLoader(m_gridLayoutKey, DBGridMAIN);
        else IniFunct::LoadGridLayout(m_session->dm(), m_gridLayoutKey, DBGridMAIN);
    }
    // Runs after the layout is loaded, so that the kind's rule on hidden columns has the last
    // word.
    updateColumns();
}

// An action is enabled only if the session allows it and the profile does not list it as disabled.
// Two loading actions are also shown or hidden by the profile; the currency button is a tool
// button, yet the session answers for it through the same call.
void TRaktarmozgasForm::applyActions()
{
    const ProfileView& v = m_session->profile();
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        const QString& name = it.key();
        it.value()->setEnabled(m_session->actionEnabled(name) && !v.disabledActions.contains(name));
    }
    for (const char* a : {"Foglalt_tetelek_betoltese", "Rendeles_alatt_allo_tetelek_betoltese"})
        m_actions.value(QString::fromLatin1(a))->setVisible(v.visibleActions.contains(QString::fromLatin1(a)));
    control(QStringLiteral("SpeedButton_deviza"))->setEnabled(m_session->actionEnabled(QStringLiteral("SpeedButton_deviza")));
    applyButtonStates();
}

// Binds as many labels as there are field names: with two names, DBText1 and DBText2 change and
// the other two keep their fields. A label that already has a binder has it moved to the new
// field, so that two binders do not write to one label.
void TRaktarmozgasForm::bindTotals(const QStringList& fields)
{
    for (int i = 0; i < totalLabels.size() && i < fields.size(); ++i) {
        QLabel* l = totalLabels[i];
        if (auto* b = l->findChild<platform::ui::FieldBinder*>()) b->bind(&m_session->model().FejMemoryTable, fields[i]);
        else platform::ui::bindLabel(l, &m_session->model().FejMemoryTable, fields[i]);
        l->setProperty("DataField", fields[i]);
    }
}

// Sets each column both ways, so one that the former kind hid comes back when the new kind allows
// it. With kind 0 nothing is hidden, and a column without a field is left alone.
void TRaktarmozgasForm::updateColumns()
{
    const int kind = m_session->profileKind();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        platform::db::Field* f = m_model->fieldAt(c);
        if (!f) continue;
        DBGridMAIN->setColumnHidden(c, kind != 0 && gridColumnHidden(kind, f->name()));
    }
    // Makes the view read the column titles again. With no columns the count less one is -1, which
    // qMax lifts to 0.
    m_model->headerDataChanged(Qt::Horizontal, 0, qMax(0, m_model->columnCount() - 1));
}

// Caps the memo widths by what the shipping and cash controls beside them take. At a width of 812
// with shipping shown, the remark gets at most 812 - 342 = 470 pixels, and 812 - 110 = 702 when it
// is hidden; 80 is the floor. The profile's list is asked and not the widgets, so the result does
// not depend on whether the window is visible yet.
void TRaktarmozgasForm::layMemos()
{
    const int w = contentsRect().width();
    const bool shippingShown = !m_session->profile().hiddenControls.contains(QStringLiteral("Label_szallitasmod"));
    const bool cashShown = !m_session->profile().hiddenControls.contains(QStringLiteral("Label_penzeszkoz_kod"));
    // The remark memos take what the labels beside them leave.
    control(QStringLiteral("DBMemo_megjegyzes"))->setMaximumWidth(qMax(80, w - (shippingShown ? 342 : 110)));
    control(QStringLiteral("DBMemo_zaradek"))->setMaximumWidth(qMax(80, w - (cashShown ? 342 : 110)));
    if (m_session->profile().palletLayout)
        control(QStringLiteral("DBMemoMegjegyzes"))->setMaximumWidth(qMax(80, w - 74));
    else
        control(QStringLiteral("DBMemoMegjegyzes"))->setMaximumWidth(QWIDGETSIZE_MAX);
}

// ---- type buttons and the strip ----------------------------------------------------------

void TRaktarmozgasForm::pressTypeButton(int kind)
{
    // The buttons' own clicks go to SpeedButton_17Click() and not here. Both methods check the
    // button first and leave the change itself to the session; a kind without a button still
    // reaches it.
    if (QToolButton* b = m_typeButtons.value(kind)) b->setChecked(true);
    m_session->pressTypeButton(kind);
}

void TRaktarmozgasForm::SpeedButton_17Click(int kind)
{
    if (QToolButton* b = m_typeButtons.value(kind)) b->setChecked(true);
    m_session->SpeedButton_17Click(kind);
}

// Swaps the strip for the title and tells the session through BizonylatSavNyitva. The timer
// repeats, so it is stopped here until the mouse starts it again.
void TRaktarmozgasForm::Timer_bizonylatTimer()
{
    Panel_bizonylat->hide();
    m_session->BizonylatSavNyitva = false;
    PanelMindigFej->show();
    Timer_bizonylat->stop();
}

// Opens the strip only where the owner's settings let it change the kind. The timer starts in
// either case; if the strip stayed closed, the tick merely sets the same closed state again.
void TRaktarmozgasForm::openStrip()
{
    if (m_session->owner().typeStripChangesKind) {
        Panel_bizonylat->show();
        m_session->BizonylatSavNyitva = true;
        PanelMindigFej->hide();
    }
    Timer_bizonylat->start();
}

// Alternates between 0 and 46. A missing property reads as 0, so the first tick sets 46.
void TRaktarmozgasForm::blink(QAction* a)
{
    a->setProperty("ImageIndex", a->property("ImageIndex").toInt() == 0 ? 46 : 0);
}

// ---- life cycle -------------------------------------------------------------------------

void TRaktarmozgasForm::FormShow()
{
    // Runs at each opening, not once per window: what the former document left behind, such as the
    // predecessor panel, a blinking SzallitoBetoltes or the Felosztas picture, is put back to its
    // starting state.
    Panel_elozmeny->hide();
    IniFunct::SetFormAppearance(m_session->dm(), this);
    m_session->FormShow();
    Timer_szallito->stop();
    m_actions.value(QStringLiteral("Felosztas"))->setProperty("ImageIndex", 44);
}

// Spontaneous show events come from the window system, as when a minimised window is restored.
// FormShow() would then repeat the opening steps in the middle of an entry, so such events are
// left out, here and in hideEvent().
void TRaktarmozgasForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    m_session->setInteractive(true);
    FormShow();
}

void TRaktarmozgasForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous()) m_session->setInteractive(false);
}

// Tries the partner name, then DBEdit_partner_iszam, then the three controls in the list, and
// takes the first that can be used. The second is built read-only and counts only after something
// has made it writable. If none fits, the focus stays where it is.
void TRaktarmozgasForm::StartSetFocus()
{
    if (!isVisible()) return;
    auto usable = [](QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
    if (usable(DBEdit_partner_nev)) {
        DBEdit_partner_nev->setFocus();
        return;
    }
    auto* iszam = qobject_cast<QLineEdit*>(control(QStringLiteral("DBEdit_partner_iszam")));
    if (iszam && iszam->isVisible() && !iszam->isReadOnly()) {
        iszam->setFocus();
        return;
    }
    for (const char* name : {"DBLookupComboBox_mn", "DBDateEdit_datum", "DBDateEdit_kelte"}) {
        QWidget* w = control(QString::fromLatin1(name));
        if (usable(w)) {
            w->setFocus();
            return;
        }
    }
}

void TRaktarmozgasForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layMemos();
    Panel_vegosszeg->updateGeometry();
}

// Sees the events of the child widgets before they do; build() installs it on the children present
// at its end, so one added later needs its own call. labelAndFocusEvent() has the first say, then
// the grid's own keys, then Enter and Esc through FormKeyPress(). Since that method accepts only
// what it has dealt with, its answer decides whether the key still goes to the widget.
bool TRaktarmozgasForm::eventFilter(QObject* watched, QEvent* e)
{
    if (labelAndFocusEvent(watched, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == DBGridMAIN && DBGridMAINKeyDown(k)) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            FormKeyPress(k);
            return k->isAccepted();
        }
    }
    // Moving over the title opens the strip; moving over the strip or a type button restarts the
    // 2.5 seconds, so it stays open while in use. The cast pointer is only compared with the list
    // and not used as a button.
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (watched == PanelMindigFej) openStrip();
        else if (watched == Panel_bizonylat || m_typeButtons.values().contains(static_cast<QToolButton*>(watched)))
            Timer_bizonylat->start();
    }
    return QDialog::eventFilter(watched, e);
}

// Gets keys that reach the form itself. What FormKeyPress() accepts is kept from QDialog, which
// would otherwise run its own handling of Enter and Esc.
void TRaktarmozgasForm::keyPressEvent(QKeyEvent* e)
{
    FormKeyPress(e);
    if (!e->isAccepted()) QDialog::keyPressEvent(e);
}

// Enter moves to the next field, Esc cancels the pending line or closes the
// window. Accepts the events it swallows.
void TRaktarmozgasForm::FormKeyPress(QKeyEvent* e)
{
    // Key events arrive marked as accepted, so the mark is cleared first; from here on, accepted
    // means handled.
    e->ignore();
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        DocumentSession& s = *m_session;
        // Only a line in Insert or Edit state is cancelled. With such a line the first Esc drops
        // it, and once nothing is pending the next one closes the window.
        if (s.model().MemoryTable.isActive()
            && (s.model().MemoryTable.state() == DatasetState::Insert || s.model().MemoryTable.state() == DatasetState::Edit))
            VisszavonasExecute();
        else
            close();
        return;
    }
    // Every other key belongs to the focused control: a key it leaves alone
    // (a read-only field's letters, a date editor's extra separator) goes
    // nowhere, and above all never moves the focus, or the rest of the
    // typing would land in another field.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == DBGridMAIN || (focus && DBGridMAIN->isAncestorOf(focus))) return;
    // While one of the warehouse lists is open, Enter has to pick the entry in it and not move the
    // focus.
    for (QComboBox* c : {DBLookupComboBox_forras, DBLookupComboBox_cel})
        if (c->view() && c->view()->isVisible()) return;
    if (focus == DBEdit_partner_nev && Label_partner_kod->property("Tag").toInt() != 0) return;
    e->accept();
    focusNextChild();
}

void TRaktarmozgasForm::VisszavonasExecute() { platform::ui::runAction([this] { m_session->VisszavonasExecute(); }); }

// QDialog::closeEvent() calls reject() on a visible dialog. Outside of closing, a reject is turned
// into close(), so it passes through closeEvent() and its question; during closing, m_closing lets
// the call reach QDialog and hide the window, which keeps the two from calling each other
// endlessly.
void TRaktarmozgasForm::reject()
{
    if (m_closing) QDialog::reject();
    else close();
}

// Runs the whole way out: flush the focused editor, ask, FormClose(), then the base class.
// m_closeAfterSave skips both the flush and the question. m_closing is set only around the base
// call, so that reject() can tell the nested call from a new request.
void TRaktarmozgasForm::closeEvent(QCloseEvent* e)
{
    // Text still in the focused editor goes into its field first, so that
    // the question below knows of a line typed but not recorded.
    if (!m_closeAfterSave && !m_closing)
        if (QWidget* focus = focusWidget(); focus && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)))
            focus->clearFocus();
    if (!m_closeAfterSave && !m_session->FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    m_closing = true;
    QDialog::closeEvent(e);
    m_closing = false;
}

// Timer5 is stopped first so that a waiting tick cannot reach a session that has closed. The
// session closes next, and the datasets of the form last.
void TRaktarmozgasForm::FormClose()
{
    Timer5->stop();
    m_session->FormClose();
    IniFunct::FormDatasetsAction(m_session->dm(), this, QStringLiteral("CLOSE"));
}
