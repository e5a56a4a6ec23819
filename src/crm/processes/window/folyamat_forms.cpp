/*
 * Builds the windows for maintaining process building blocks, templates and processes, plus a
 * dialog for the steps of one process. The three master windows share the name and
 * responsible-person rows and work on their editor's dataset: pickers and bound widgets write
 * fields, and dataset signals bring the widgets up to date. Hooks added in the constructors carry
 * the process logic, such as filtering before opening, filling a new record and copying steps
 * after a write. A picked template hands its name and responsible person to the new process, whose
 * steps are copied when it is written. The step lists are separate widgets that load their rows
 * when given a header code.
 */
#include "crm/processes/window/folyamat_forms.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/processes/folyamat.h"
#include "crm/processes/window/folyamat_lepes_lista.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/pick_code.h"
#include "data/reference_lookups.h"
#include "data/windows/date_field.h"
#include "data/windows/picker_row.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::ui::guarded;

namespace {

// The user list in pick mode on the row's responsible person; the choice
// puts the row into edit.
void felelosValasztas(master::MasterEditor& ed, QLineEdit* focus)
{
    // An empty result set is accepted only while a new record is being inserted; otherwise there
    // is no row to hold the choice. Edit mode starts after the picker has returned a choice, so
    // cancelling leaves the row as it was.
    Dataset& q = ed.query();
    if (!q.isActive() || (q.isEmpty() && !ed.isInserting())) return;
    pick::PickRequest req;
    req.KeresettKod = int(q.fieldByName(QStringLiteral("felelos_kod")).asInteger());
    const pick::PickResult r = pick::MunkatarsPicker::pick(req);
    if (!r.picked()) return;
    if (!ed.isEditing()) q.edit();
    q.fieldByName(QStringLiteral("felelos_kod")).setValue(r.KivalasztottKod.toInt());
    if (focus) focus->setFocus();
}

// The duration list bound to an interval field: the value read back is
// matched by its length, a choice writes the choice's literal.
void bindHossz(QComboBox* combo, master::MasterEditor& ed, const QString& field)
{
    for (const auto& h : crm::FolyamatHossz()) combo->addItem(h.label);
    Dataset* q = &ed.query();
    // Shows no choice (index -1) when the query is closed, empty or lacks the field. The blocker
    // keeps the combo's own signals quiet while the index is set from data.
    const auto show = [combo, q, field] {
        const QSignalBlocker block(combo);
        platform::db::Field* f = q->isActive() ? q->findField(field) : nullptr;
        combo->setCurrentIndex(f && !q->isEmpty() ? crm::folyamatHosszIndexText(f->asString()) : -1);
    };
    // The row can change by moving, reopening, writing a field or leaving edit mode, so the
    // display follows all four signals. With the combo as context object, the connections end when
    // it is destroyed.
    QObject::connect(q, &Dataset::currentChanged, combo, show);
    QObject::connect(q, &Dataset::rowsReset, combo, show);
    QObject::connect(q, &Dataset::fieldChanged, combo, show);
    QObject::connect(q, &Dataset::stateChanged, combo, show);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so refreshing
    // the display can't write the field back. The editor is captured by reference and must stay
    // alive as long as the combo can be used.
    QObject::connect(combo, &QComboBox::activated, combo, [&ed, q, field](int i) {
        platform::ui::runAction([&] {
            const auto& h = crm::FolyamatHossz();
            // The return leaves just the inner lambda. The index is checked before it is used on
            // the list, and as in the person picker an empty query is accepted during an insert.
            if (i < 0 || i >= int(h.size()) || !q->isActive() || (q->isEmpty() && !ed.isInserting())) return;
            if (!ed.isEditing()) q->edit();
            q->fieldByName(field).setValue(h[size_t(i)].value);
        });
    });
}

QLineEdit* nameEdit(QWidget* parent, master::MasterEditor& ed)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("FirstField"));
    e->setMaxLength(100);
    platform::ui::bindLineEdit(e, &ed.query(), QStringLiteral("nev"));
    return e;
}

// The hook keeps a reference to dm, so the data module has to outlive the window using these
// hooks. It supplies the felelos_kod_text value that the responsible person's edit displays.
master::MasterHooks felelosHooks(TDM& dm)
{
    master::MasterHooks h;
    h.calcFields = [&dm](Dataset& ds) { crm::felelosNev(dm, ds); };
    return h;
}

// The template and process lists: the responsible person's name, and the
// steps under every row in report 86.
master::MasterHooks lepesesHooks(TDM& dm, crm::Folyamatok::Tabla tabla)
{
    master::MasterHooks h = felelosHooks(dm);
    crm::lepesekANyomtatasban(h, tabla);
    return h;
}

} // namespace

// ---- name and person responsible ----------------------------------------------

void FolyamatNevFelelosWindow::addNevFelelosRows()
{
    // Derived constructors call this before adding rows of their own, which keeps name and
    // responsible person at the top of the edit panel.
    FirstField = nameEdit(this, editor());
    addEditRow(QStringLiteral("Név:"), FirstField, QStringLiteral("nev"));
    QWidget* row = dmwindows::pickerRow(this, FelelosEdit, "FelelosEdit", FelelosButton, "FelelosButton");
    // The edit shows the computed name, while the row is registered under the stored field
    // felelos_kod. The name is thus never written directly; a change goes through the picker,
    // which sets the code.
    bindComputed(FelelosEdit, QStringLiteral("felelos_kod_text"));
    connect(FelelosButton, &QToolButton::clicked, this, guarded([this] { FelelosValasztas(); }));
    addEditRow(QStringLiteral("Felelős:"), row, QStringLiteral("felelos_kod"));
}

void FolyamatNevFelelosWindow::FelelosValasztas() { felelosValasztas(editor(), FelelosEdit); }

// ---- building blocks ------------------------------------------------------------

Tfolyamat_def_blokkForm::Tfolyamat_def_blokkForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : FolyamatNevFelelosWindow(dm, crm::folyamatBlokkProfile(), felelosHooks(dm), parent, conn)
{
    addNevFelelosRows();
    HosszCombo = new QComboBox(this);
    HosszCombo->setObjectName(QStringLiteral("HosszCombo"));
    bindHossz(HosszCombo, editor(), QStringLiteral("hossz_interval"));
    addEditRow(QStringLiteral("Hossz:"), HosszCombo, QStringLiteral("hossz_interval"));
}

// The filter panel has to be opened first: the base call returns with the finished pick result, so
// anything done after it would come too late for the user.
pick::PickResult Tfolyamat_def_blokkForm::pickRow(const pick::PickRequest& request)
{
    setFilterPanelOpen(true);
    return masters::MasterWindow::pickRow(request);
}

// ---- templates ------------------------------------------------------------------

Tfolyamat_defForm::Tfolyamat_defForm(TDM& dm, QString userId, QWidget* parent, platform::db::Connection* conn)
    : FolyamatNevFelelosWindow(dm, crm::folyamatDefProfile(), lepesesHooks(dm, crm::Folyamatok::Tabla::Sablon), parent, conn)
{
    // These extras are what newRecord in TfolyamatForm reads after a template has been picked. The
    // keys "nev" and "felelos_kod" must stay the same in both places, or the new process gets an
    // empty name and person 0.
    editor().hooks().pickExtras = [&dm](master::MasterEditor& e) {
        Tfolyamat_def_fej info;
        dmref::Getfolyamat_def_fejInfo(mainConnectionOf(dm), e.rowValue(QStringLiteral("kod")).toInt(), info);
        return QVariantMap{{QStringLiteral("nev"), info.nev}, {QStringLiteral("felelos_kod"), info.felelos_kod}};
    };
    addNevFelelosRows();
    Lepesek = new FolyamatLepesLista(dm, editor().connection(), std::move(userId), crm::Folyamatok::Tabla::Sablon, this);
    // With this flag, adding a step opens the block picker at once instead of leaving the default
    // block for the user to change.
    Lepesek->ujnalBlokkValasztas = true;
    editLayout()->addRow(Lepesek);

    // The steps follow the current template; a template being inserted has
    // none until it is saved.
    Dataset& q = editor().query();
    // setFejKod drops a pending step and reloads the list, so it is called only when the code
    // differs. For example, when template 12 merely goes into edit, stateChanged yields 12 again
    // and the step being typed survives. Starting an insert yields 0 and empties the list; once
    // the new template is saved as 13, the list switches to 13.
    const auto sync = [this, &q] {
        int kod = 0;
        if (q.isActive() && !q.isEmpty() && !editor().isInserting())
            kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
        if (kod != Lepesek->fejKod()) platform::ui::runAction([&] { Lepesek->setFejKod(kod); });
    };
    connect(&q, &Dataset::currentChanged, this, sync);
    connect(&q, &Dataset::rowsReset, this, sync);
    connect(&q, &Dataset::stateChanged, this, sync);
}

// Without a picker, a new step keeps the default block and the block button of the list does
// nothing.
void Tfolyamat_defForm::setBlokkValaszto(BlokkValaszto valaszto) { Lepesek->blokkValaszto = std::move(valaszto); }

// The header code is set here without the comparison made in sync, so the steps are read again at
// each show, even when the current template is the same as before.
void Tfolyamat_defForm::FormShow()
{
    masters::MasterWindow::FormShow();
    Lepesek->jogokSzerint();
    Lepesek->setFejKod(editor().query().isEmpty() ? 0 : int(editor().query().fieldByName(QStringLiteral("kod")).asInteger()));
}

// ---- processes ------------------------------------------------------------------

TfolyamatForm::TfolyamatForm(TDM& dm, QString userId, QWidget* parent, platform::db::Connection* conn)
    : FolyamatNevFelelosWindow(dm, crm::folyamatProfile(), lepesesHooks(dm, crm::Folyamatok::Tabla::Folyamat), parent, conn)
    , m_user(std::move(userId))
{
    // Adds to the hooks passed to the base class, so the name lookup and the step printing set up
    // by lepesesHooks remain in place.
    master::MasterHooks& h = editor().hooks();
    // szuro() reads FolyamatbanCheck, which is created further down in this constructor, so the
    // query must not be opened before the constructor has finished. The starting sort is set once
    // after each show; later openings leave the editor's current sort alone.
    h.beforeOpen = [this](master::MasterEditor& e, platform::db::Query& q) {
        if (m_elsoNyitas) {
            m_elsoNyitas = false;
            e.RendezoMezo = QStringLiteral("nev");
            e.RendezesIrany = 2;
        }
        crm::folyamatSzuroSorok(q, szuro());
    };
    // Both codes start at 0, so a process begun without a template picker, or with the pick
    // cancelled, is a blank record with no template. After a pick, the start is the current moment
    // cut to whole seconds: 14:37:52.481 is stored as 14:37:52.
    h.newRecord = [this](master::MasterEditor& e) {
        Dataset& q = e.query();
        q.fieldByName(QStringLiteral("folyamat_def_kod")).setValue(0);
        q.fieldByName(QStringLiteral("felelos_kod")).setValue(0);
        if (!sablonValaszto) return;
        const pick::PickResult r = sablonValaszto({});
        if (!r.picked()) return;
        const QDateTime most = QDateTime::currentDateTime();
        q.fieldByName(QStringLiteral("folyamat_def_kod")).setValue(r.KivalasztottKod.toInt());
        q.fieldByName(QStringLiteral("datum")).setValue(most.date());
        q.fieldByName(QStringLiteral("ido")).setValue(QTime(most.time().hour(), most.time().minute(), most.time().second()));
        q.fieldByName(QStringLiteral("nev")).setValue(r.extras.value(QStringLiteral("nev")).toString());
        q.fieldByName(QStringLiteral("felelos_kod")).setValue(r.extras.value(QStringLiteral("felelos_kod")).toInt());
    };
    // Uses the connection passed in by the write instead of the editor's own, so the copied steps
    // belong to the same transaction as the process row. For a process without a template, the
    // second code is 0.
    h.afterWrite = [](master::MasterEditor& e, platform::db::Connection& c) {
        crm::masolSablonLepesek(c, e.rowValue(QStringLiteral("kod")).toInt(), e.rowValue(QStringLiteral("folyamat_def_kod")).toInt());
    };
    h.extraActions.push_back({QStringLiteral("BlokkokKarbantartasa"), QStringLiteral("Blokkok karbantartása"),
                              [this](master::MasterEditor&) { BlokkokKarbantartasa(); }});
    // The conditions mirror those of szuro(): person 0 and an unchecked box give no label. A
    // filter added there needs a label here too, or the list is narrowed without the labels saying
    // so.
    h.filterLabels = [this](const master::MasterEditor&) {
        QStringList out;
        if (m_szuroFelelos != 0) out << QStringLiteral("Felelős: ") + SzuroFelelosEdit->text();
        if (FolyamatbanCheck->isChecked())
            out << QStringLiteral("Folyamatban levő: ") + FolyamatbanEdit->dateTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
        return out;
    };

    addNevFelelosRows();
    auto* kezdete = new QWidget(this);
    auto* kl = new QHBoxLayout(kezdete);
    kl->setContentsMargins(0, 0, 0, 0);
    DatumEdit = dmwindows::boundDateField(kezdete, "DatumEdit", &editor().query(), QStringLiteral("datum"));
    IdoEdit = new QLineEdit(kezdete);
    IdoEdit->setObjectName(QStringLiteral("IdoEdit"));
    IdoEdit->setMaximumWidth(70);
    platform::ui::bindLineEdit(IdoEdit, &editor().query(), QStringLiteral("ido"), QStringLiteral("!90:00;1;_"));
    kl->addWidget(DatumEdit);
    kl->addWidget(IdoEdit);
    kl->addStretch(1);
    // The container is a plain widget that does nothing with the focus itself; the proxy passes it
    // on to the date edit.
    kezdete->setFocusProxy(DatumEdit);
    addEditRow(QStringLiteral("Kezdete:"), kezdete, QStringLiteral("datum"));
    LeirasEdit = new QLineEdit(this);
    LeirasEdit->setObjectName(QStringLiteral("LeirasEdit"));
    LeirasEdit->setMaxLength(400);
    platform::ui::bindLineEdit(LeirasEdit, &editor().query(), QStringLiteral("leiras"));
    addEditRow(QStringLiteral("Leírás:"), LeirasEdit, QStringLiteral("leiras"));

    // The filters of their own: the responsible person and the moment.
    auto* host = new QWidget(Panel_Szures);
    auto* fl = new QHBoxLayout(host);
    fl->setContentsMargins(4, 2, 4, 2);
    fl->addWidget(new QLabel(QStringLiteral("Felelős:"), host));
    SzuroFelelosEdit = new QLineEdit(host);
    SzuroFelelosEdit->setObjectName(QStringLiteral("SzuroFelelosEdit"));
    SzuroFelelosEdit->setReadOnly(true);
    // The edit is read-only, so typing can't change the person. The event filter adds Delete and
    // F2 as keyboard equivalents of clearing and choosing.
    SzuroFelelosEdit->installEventFilter(this);
    fl->addWidget(SzuroFelelosEdit, 1);
    SzuroFelelosButton = new QToolButton(host);
    SzuroFelelosButton->setObjectName(QStringLiteral("SzuroFelelosButton"));
    SzuroFelelosButton->setText(QStringLiteral("..."));
    connect(SzuroFelelosButton, &QToolButton::clicked, this, guarded([this] { SzuroFelelosValasztas(); }));
    fl->addWidget(SzuroFelelosButton);
    FolyamatbanCheck = platform::ui::namedCheckBox(host, "FolyamatbanCheck", QStringLiteral("Folyamatban levő:"));
    fl->addWidget(FolyamatbanCheck);
    FolyamatbanEdit = new QDateTimeEdit(host);
    FolyamatbanEdit->setObjectName(QStringLiteral("FolyamatbanEdit"));
    FolyamatbanEdit->setDisplayFormat(QStringLiteral("yyyy.MM.dd. HH:mm"));
    FolyamatbanEdit->setCalendarPopup(true);
    fl->addWidget(FolyamatbanEdit);
    // The cast is unchecked: Panel_Szures must keep a QVBoxLayout. The process filters are
    // appended below what the panel already holds.
    static_cast<QVBoxLayout*>(Panel_Szures->layout())->addWidget(host);
    connect(SzuresTorles, &QToolButton::clicked, this, guarded([this] { SzuresTorlese(); }));
}

// Read afresh by the beforeOpen hook at each opening, so a changed filter affects the list only
// when the query is opened again.
crm::FolyamatListaSzuro TfolyamatForm::szuro() const
{
    crm::FolyamatListaSzuro s;
    s.felelos_kod = m_szuroFelelos;
    if (FolyamatbanCheck->isChecked()) {
        const QDateTime m = FolyamatbanEdit->dateTime();
        // The edit displays minutes, but its value can carry hidden seconds from currentDateTime.
        // They are cut off so that the query uses the moment the user sees: 14:37:52 becomes
        // 14:37:00.
        s.folyamatban = QDateTime(m.date(), QTime(m.time().hour(), m.time().minute()));
    }
    return s;
}

// The filters and the first-opening flag are set before the base FormShow, so a query opened from
// there already sees them. The list starts with the user's own processes in progress now, and only
// a superuser gets the controls for choosing another person.
void TfolyamatForm::FormShow()
{
    TUserInfo info;
    lookupsOf(formDataModule()).GetUserInfo(m_user, info);
    m_superuser = info.superuser == 1;
    m_szuroFelelos = info.kod;
    SzuroFelelosEdit->setText(info.Nev);
    SzuroFelelosEdit->setEnabled(m_superuser);
    SzuroFelelosButton->setEnabled(m_superuser);
    FolyamatbanCheck->setChecked(true);
    FolyamatbanEdit->setDateTime(QDateTime::currentDateTime());
    m_elsoNyitas = true;
    masters::MasterWindow::FormShow();
    openFilterPanel();
}

// The method is public and also reached from the keyboard, so the superuser check is repeated here
// and does not rest on the disabled button alone. The list is not reopened by the choice.
void TfolyamatForm::SzuroFelelosValasztas()
{
    if (!m_superuser) return;
    if (!pick::kodValaszt<pick::MunkatarsPicker>(m_szuroFelelos)) return;
    TMunkatarsInfo info;
    lookupsOf(formDataModule()).GetMunkatarsInfo(m_szuroFelelos, info);
    SzuroFelelosEdit->setText(info.Nev);
}

void TfolyamatForm::SzuroFelelosTorles()
{
    if (!m_superuser) return;
    m_szuroFelelos = 0;
    SzuroFelelosEdit->clear();
}

void TfolyamatForm::SzuresTorlese()
{
    m_szuroFelelos = 0;
    SzuroFelelosEdit->clear();
    FolyamatbanCheck->setChecked(false);
    editor().Frissit();
}

// Pending changes are saved first, so that a new process has a stored row and a code to pass on.
// If the editor is still editing afterwards, the save did not go through and the user stays on the
// record. The list is refreshed after the step window returns.
void TfolyamatForm::BlokkokKarbantartasa()
{
    Dataset& q = editor().query();
    if (editor().isEditing()) editor().Rogzites();
    if (editor().isEditing()) return;
    const int kod = q.isActive() && !q.isEmpty() ? int(q.fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    if (blokkokAblak) blokkokAblak(kod);
    editor().Frissit();
}

bool TfolyamatForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key, so neither the edit nor the window handles Delete or F2 a
    // second time. Other keys go on to the base class.
    if (watched == SzuroFelelosEdit && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_F2) {
            platform::ui::runAction([this, k] { k == Qt::Key_Delete ? SzuroFelelosTorles() : SzuroFelelosValasztas(); });
            return true;
        }
    }
    return masters::MasterWindow::eventFilter(watched, event);
}

// ---- the steps of a process -----------------------------------------------------

Tfolyamat_blokkokForm::Tfolyamat_blokkokForm(TDM& dm, platform::db::Connection& db, QString userId, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("Tfolyamat_blokkokForm"));
    setWindowTitle(QStringLiteral("Folyamat blokkok"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Folyamat blokkok"), this));
    auto* fej = new QHBoxLayout;
    fej->addWidget(new QLabel(QStringLiteral("Folyamat:"), this));
    FolyamatEdit = new QLineEdit(this);
    FolyamatEdit->setObjectName(QStringLiteral("FolyamatEdit"));
    FolyamatEdit->setReadOnly(true);
    fej->addWidget(FolyamatEdit, 1);
    root->addLayout(fej);
    Lepesek = new FolyamatLepesLista(dm, db, std::move(userId), crm::Folyamatok::Tabla::Folyamat, this);
    // Makes the list ask for confirmation before deleting a stored step; the list in the template
    // window leaves this flag alone.
    Lepesek->torlesKerdes = true;
    root->addWidget(Lepesek, 1);
    auto* kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    kilepes->setObjectName(QStringLiteral("KilepesButton"));
    // In a dialog, an auto-default button can be pressed by Enter from another field. Turning that
    // off keeps Enter in a step's edit from closing the window.
    kilepes->setAutoDefault(false);
    connect(kilepes, &QPushButton::clicked, this, &QDialog::reject);
    root->addWidget(kilepes, 0, Qt::AlignRight);
    resize(760, 460);
    FormCreate();
}

void Tfolyamat_blokkokForm::setBlokkValaszto(BlokkValaszto valaszto) { Lepesek->blokkValaszto = std::move(valaszto); }

// Loads everything from FolyamatKod at each show, so one window object can serve several processes
// in turn.
void Tfolyamat_blokkokForm::FormShow()
{
    FolyamatEdit->setText(crm::folyamatSor(m_db, FolyamatKod));
    Lepesek->jogokSzerint();
    Lepesek->setFejKod(FolyamatKod);
}

// Code 0 empties the list and clears the pending state, so no step of this process is left in the
// widget for the next show.
void Tfolyamat_blokkokForm::FormClose() { Lepesek->setFejKod(0); }
