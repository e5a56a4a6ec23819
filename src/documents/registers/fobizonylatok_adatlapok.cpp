/*
 * Small data sheets that change a few fields of one saved document: its status, its work-sheet
 * data, its remark or its delivery identifier. The caller takes the single instance of a sheet,
 * sets the document key and shows it; showing opens the queries for that key. The sheets built on
 * FobizonylatAdatlapAlap edit bound datasets, and the state of those datasets drives the buttons,
 * the saving and the question asked on closing. The delivery identifier sheet works without
 * dataset editing: it writes a plain text box through a rule function, and can also load many
 * identifiers from a spreadsheet. Since the instances are reused, each opening has to replace what
 * the previous document left behind.
 */
#include "documents/registers/fobizonylatok_adatlapok.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/lang_service.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/windows/date_field.h"
#include "data/windows/progress_form.h"
#include "data/temp_folder.h"
#include "data/z_query.h"
#include "documents/entry/session/db_names.h"
#include "platform/cells/cell_reader.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/file_dialogs.h"
#include "documents/registers/rules/fobizonylat_adatlap_adatok.h"

using platform::ui::guarded;

namespace documents::registers {

namespace {

// `text` starts as the default, so the default is also the result when the look-up leaves it
// untouched.
QString lang(TDM& dm, const QString& key, const QString& def)
{
    QString text = def;
    langOf(dm).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

// An insert counts as editing only where `insertIs` says so. The status sheets ask for that; the
// work sheet and the remark sheet treat a dataset in insert state as not being edited, so they
// neither post nor cancel it.
bool szerkesztes(const Dataset& ds, bool insertIs)
{
    return ds.state() == DatasetState::Edit || (insertIs && ds.state() == DatasetState::Insert);
}

// A date edit whose minimum is the zero date: both a missing date and the
// zero date show empty.
QDateEdit* datumMezo(QWidget* parent, const QString& name)
{
    QDateEdit* e = dmwindows::dateField(parent, name);
    e->setMinimumDate(NullaDatum());
    // Qt shows this text while the date equals the minimum. It has to be a blank, because an empty
    // special text switches the feature off and the zero date would be printed.
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

bool uresDatum(const QVariant& v)
{
    // An invalid QDate sorts before every valid one, so a value that does not convert to a date
    // counts as empty too, as does anything earlier than the zero date.
    return platform::db::isNullValue(v) || v.toDate() <= NullaDatum();
}

// Holds the replacement for showing a sheet; while it is unset, AdatlapMegjelenit falls back to a
// modal exec().
AdatlapMegjelenites& megjelenites()
{
    static AdatlapMegjelenites fn;
    return fn;
}

} // namespace

void SetAdatlapMegjelenites(AdatlapMegjelenites fn) { megjelenites() = std::move(fn); }

void AdatlapMegjelenit(QDialog& d)
{
    if (megjelenites()) megjelenites()(d);
    else d.exec();
}

bool RogzitoAblakLathato()
{
    // The entry window is recognised by its object name, so renaming that object would silently
    // turn the check off. A window that exists but is hidden does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("RaktarmozgasForm") && w->isVisible()) return true;
    return false;
}

// ---------------------------------------------------------------- common part

FobizonylatAdatlapAlap::FobizonylatAdatlapAlap(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    // The slots call the virtual methods when the action is triggered, long after construction, so
    // the derived sheet's Nyitas is the one that runs although the connection is made in the base
    // constructor.
    connect(Rogzites, &QAction::triggered, this, guarded([this] { RogzitesExecute(); }));
    connect(Visszavonas, &QAction::triggered, this, guarded([this] { VisszavonasExecute(); }));
    // reject() ends in done(), the same place where Escape and the title bar's close button
    // arrive, so the question about pending changes is asked in one spot.
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(Frissit, &QAction::triggered, this, guarded([this] { Nyitas(); }));
    // No dataset is registered yet at this point, so the sheet starts with saving and cancelling
    // disabled and leaving enabled.
    allapotFrissites();
}

// The refresh button is offered only on the sheets that ask for it: the status sheets do, the work
// sheet and the remark sheet do not.
QWidget* FobizonylatAdatlapAlap::gombsor(bool frissites)
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(Rogzites);
    bar->addAction(Visszavonas);
    if (frissites) bar->addAction(Frissit);
    bar->addAction(Segitseg);
    bar->addAction(Kilepes);
    return bar;
}

// Registers a dataset with the sheet. `m_datasets` and `m_insertIs` are parallel lists read by the
// same index, so they may only grow together. The order of the calls is also the order of posting
// and cancelling.
void FobizonylatAdatlapAlap::addDataset(TZQuery* q, bool insertIs)
{
    q->setTag(-1); // opened for the key given, not with the window
    m_datasets << q;
    m_insertIs << insertIs;
    // Typing into a bound control changes the dataset's state without passing through any method
    // here; this signal is what keeps the buttons in step with it.
    connect(q, &Dataset::stateChanged, this, [this] { allapotFrissites(); });
}

// Creates the header query that the sheets edit. The update table and the key field tell a post
// which row to write, so the statement handed in has to select `kod`. The sheet is the parent and
// so owns the query.
TZQuery* FobizonylatAdatlapAlap::fejDataset(const QStringList& sql, bool insertIs)
{
    auto* q = new TZQuery(&mainConnectionOf(m_dm), this);
    q->setName(QStringLiteral("raktar_mozgas_fejZQuery"));
    q->sql().setLines(sql);
    q->setUpdateTable(QStringLiteral("raktar_mozgas_fej"));
    q->setKeyFields({QStringLiteral("kod")});
    addDataset(q, insertIs);
    return q;
}

bool FobizonylatAdatlapAlap::Szerkesztes() const
{
    for (int i = 0; i < m_datasets.size(); ++i)
        if (szerkesztes(*m_datasets[i], m_insertIs[i])) return true;
    return false;
}

// Saving and cancelling are enabled exactly when leaving is not, so a pending change has to be
// decided first. Closing by other means is caught in done().
void FobizonylatAdatlapAlap::allapotFrissites()
{
    const bool e = Szerkesztes();
    Rogzites->setEnabled(e);
    Visszavonas->setEnabled(e);
    Kilepes->setEnabled(!e);
}

void FobizonylatAdatlapAlap::RogzitesExecute()
{
    // The datasets are posted one after another. If a post throws, for instance because a check
    // refused it, the loop ends there and the later datasets keep their edit state and their
    // values.
    for (int i = 0; i < m_datasets.size(); ++i)
        if (szerkesztes(*m_datasets[i], m_insertIs[i])) m_datasets[i]->post();
    allapotFrissites();
}

void FobizonylatAdatlapAlap::VisszavonasExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor restores the cursor, so a cancel() that throws does not leave the wait cursor
    // on the whole application.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    for (int i = 0; i < m_datasets.size(); ++i)
        if (szerkesztes(*m_datasets[i], m_insertIs[i])) m_datasets[i]->cancel();
    allapotFrissites();
}

// The record is opened on showing, not on construction, so the caller has to set `kod` first, and
// `fajta` too where the title is made from it. An instance shown again without this opens the
// former document.
void FobizonylatAdatlapAlap::FormShow()
{
    platform::ui::runAction([this] { Nyitas(); });
    allapotFrissites();
}

// Every close of the dialog passes here, whatever its result code. With a pending edit, a "no"
// returns before the base call and the window stays open. A "yes" cancels the edit first, so that
// the reused instance does not carry it over to the next document.
void FobizonylatAdatlapAlap::done(int result)
{
    if (Szerkesztes()) {
        const QString text = lang(m_dm, QStringLiteral("TranzakcioMegszakitas?"),
                                  QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog "
                                                 "járni.\rJóváhagyja a tranzakció megszakítását?"));
        const QString caption =
            lang(m_dm, QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
        if (!platform::ui::confirm(text, caption)) return;
        VisszavonasExecute();
    }
    LumaroForm::done(result);
}

// ---------------------------------------------------------------- status sheets

FobizonylatStatuszAdatlap::FobizonylatStatuszAdatlap(TDM& dm, QWidget* parent, const QString& caption,
                                                     const QStringList& statuszok, const QString& naploKategoria)
    : FobizonylatAdatlapAlap(dm, parent)
    , m_kategoria(naploKategoria)
{
    setWindowTitle(caption);
    auto* q = fejDataset(adatlapsql::statuszFej(), true);
    raktar_mozgas_fejZQuery = q;
    auto& ev = q->events();
    // The right is checked when editing starts, not when saving, so a user without it cannot even
    // begin to type. The exception stops the state change; the message has been shown just before
    // it.
    ev.beforeEdit = [this](Dataset&) {
        if (adatlapsql::arajanlatAdatlapJog(mainConnectionOf(m_dm))) return;
        platform::ui::showMessage(lang(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")),
                                  platform::ui::dialogCaption());
        throw SilentAbort();
    };
    // Inserting needs the same right as editing, and this sheet counts an insert as editing.
    ev.beforeInsert = ev.beforeEdit;
    ev.beforePost = [this](Dataset& ds) {
        // The sheet's own check runs first: when it refuses the post by throwing, neither the user
        // data nor the log entry is written.
        elottePost();
        // Decides whether a log entry is due: only a change of an existing row is logged, an
        // insert is not. A document numbered A-12 with key 57 is logged as "Adatlap módosítás
        // rögzítve: A-12; 57".
        const bool szerk = ds.state() == DatasetState::Edit;
        auditOf(m_dm).StoreUserData(ds);
        if (szerk)
            auditOf(m_dm).AddLogItem(m_kategoria, QStringLiteral("Adatlap módosítás rögzítve: ")
                                             + ds.fieldByName(QStringLiteral("bizonylatszam")).asString()
                                             + QStringLiteral("; ") + ds.fieldByName(QStringLiteral("kod")).asString());
    };

    auto* root = new QVBoxLayout(this);
    root->addWidget(gombsor(true));
    auto* box = new QGroupBox(QStringLiteral(" Státusz "), this);
    box->setObjectName(QStringLiteral("RadioGroup_Statusz"));
    auto* boxLayout = new QVBoxLayout(box);
    RadioGroup_Statusz = new QButtonGroup(box);
    for (int i = 0; i < statuszok.size(); ++i) {
        auto* b = new QRadioButton(statuszok[i], box);
        b->setObjectName(QStringLiteral("RadioStatusz%1").arg(i));
        RadioGroup_Statusz->addButton(b, i);
        boxLayout->addWidget(b);
    }
    // Button positions and stored values differ: positions 0, 1, 2, 3 stand for `rendben` 0, -1,
    // 1, 2. Choosing the second caption thus stores -1 and the fourth stores 2. A derived sheet
    // has to give its four captions in this order, or the saved statuses change their meaning.
    platform::ui::bindRadioGroup(RadioGroup_Statusz, q, QStringLiteral("rendben"), {0, -1, 1, 2});
    root->addWidget(box);
}

// Reads the document of `kod` afresh unless a row is being edited, in which case the call does
// nothing and the typed values survive the refresh button.
void FobizonylatStatuszAdatlap::FrissitExecute()
{
    TZQuery& q = *raktar_mozgas_fejZQuery;
    if (q.isActive() && szerkesztes(q, true) && !q.isEmpty()) return;
    // Reached only when the edit state belongs to an empty result. There is no row worth keeping,
    // so the state is dropped before the query is closed and opened with the new key.
    if (q.isActive() && szerkesztes(q, true)) q.cancel();
    q.close();
    q.setParam(QStringLiteral("kod"), kod);
    q.open();
}

Tfobizonylatok_arajanlat_adatlap_Form::Tfobizonylatok_arajanlat_adatlap_Form(TDM& dm, QWidget* parent)
    : FobizonylatStatuszAdatlap(dm, parent, QStringLiteral("Árajánlat adatlap"),
                                {QStringLiteral("Nincs státusza"), QStringLiteral("Elutasítva"),
                                 QStringLiteral("Elfogadva"), QStringLiteral("Beszámít értékesítéskor")},
                                QStringLiteral("AJÁNLAT"))
{
    setObjectName(QStringLiteral("fobizonylatok_arajanlat_adatlap_Form"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Beszámítási időszak:"), this));
    DBDateEdit_datum1 = datumMezo(this, QStringLiteral("DBDateEdit_datum1"));
    DBDateEdit_datum2 = datumMezo(this, QStringLiteral("DBDateEdit_datum2"));
    platform::ui::bindDateEdit(DBDateEdit_datum1, raktar_mozgas_fejZQuery, QStringLiteral("datum1"));
    platform::ui::bindDateEdit(DBDateEdit_datum2, raktar_mozgas_fejZQuery, QStringLiteral("datum2"));
    row->addWidget(DBDateEdit_datum1);
    row->addWidget(new QLabel(QStringLiteral("-"), this));
    row->addWidget(DBDateEdit_datum2);
    // The cast relies on the base constructor having installed a QVBoxLayout as the sheet's
    // layout; changing the type of that root layout has to be followed here.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // FormCreate is left to the most derived constructor, here and in the other sheets, so that it
    // runs when all the controls exist. The status base therefore does not call it.
    FormCreate();
}

void Tfobizonylatok_arajanlat_adatlap_Form::elottePost()
{
    Dataset& ds = *raktar_mozgas_fejZQuery;
    // 2 is the fourth radio button, "Beszámít értékesítéskor", the only status with a period. With
    // 2 and just one date filled in, the post is refused; with 1 both dates are overwritten by the
    // zero date, so an earlier period does not linger behind another status.
    if (ds.fieldByName(QStringLiteral("rendben")).asInteger() == 2) {
        if (uresDatum(ds.fieldByName(QStringLiteral("datum1")).value())
            || uresDatum(ds.fieldByName(QStringLiteral("datum2")).value())) {
            platform::ui::showMessage(QStringLiteral("A beszámítási időszakot meg kell adni!"),
                                      QStringLiteral("Tétel felviteli hiba"));
            // A post can also come while the sheet is not on screen; the focus is moved only when
            // the field can take it.
            if (DBDateEdit_datum1->isVisible()) DBDateEdit_datum1->setFocus();
            throw SilentAbort();
        }
    } else {
        ds.fieldByName(QStringLiteral("datum1")).setValue(NullaDatum());
        ds.fieldByName(QStringLiteral("datum2")).setValue(NullaDatum());
    }
}

Tfobizonylatok_atveteli_jegy_adatlap_Form::Tfobizonylatok_atveteli_jegy_adatlap_Form(TDM& dm, QWidget* parent)
    : FobizonylatStatuszAdatlap(dm, parent, QStringLiteral("Átvételi jegy adatlap"),
                                {QStringLiteral("Nincs státusza"), QStringLiteral("Meghiúsult"),
                                 QStringLiteral("Megvalósult"), QStringLiteral("Folyamatban")},
                                QStringLiteral("ÁTVÉTELI JEGY"))
{
    setObjectName(QStringLiteral("fobizonylatok_atveteli_jegy_adatlap_Form"));
    FormCreate();
}

// ---------------------------------------------------------------- work sheet

Tfobizonylatok_munkalap_adatlapForm::Tfobizonylatok_munkalap_adatlapForm(TDM& dm, QWidget* parent)
    : FobizonylatAdatlapAlap(dm, parent)
{
    setObjectName(QStringLiteral("fobizonylatok_munkalap_adatlapForm"));
    // The sheet edits two rows of one document, the header and its clause text, in two datasets
    // that share the `kod` parameter. As the header is registered first, it is posted before the
    // clause.
    auto* q = fejDataset(adatlapsql::munkalapFej(), false);
    raktar_mozgas_fejZQuery = q;
    auto* z = new TZQuery(&mainConnectionOf(dm), this);
    bizonylatszoveg_fejZQuery = z;
    z->setName(QStringLiteral("bizonylatszoveg_fejZQuery"));
    // The key goes with the clause so that the post finds its row.
    z->sql().setLines(adatlapsql::munkalapZaradek());
    z->setUpdateTable(QStringLiteral("bizonylatszoveg_fej"));
    z->setKeyFields({QStringLiteral("fej_kod")});
    addDataset(z, false);
    auto* s = new TZQuery(&mainConnectionOf(dm), this);
    // The status list only feeds the combo box. It is not passed to addDataset, so it takes no
    // part in saving, cancelling or the button states, and Nyitas has to open it separately.
    munkalap_statuszokZQuery = s;
    s->setName(QStringLiteral("munkalap_statuszokZQuery"));
    s->setTag(-1);
    s->sql().setLines(adatlapsql::munkalapStatuszok());

    auto* root = new QVBoxLayout(this);
    root->addWidget(gombsor(false));
    auto* form = new QFormLayout;
    // The control is taken by reference to the member pointer, so the member is usable right after
    // the call. Each call adds its row to the form at once, which makes the order of the calls the
    // order on screen.
    auto edit = [this, form](QLineEdit*& e, const char* name, const QString& label, Dataset* ds, const QString& field) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, ds, field);
        form->addRow(label, e);
    };
    edit(DBEdit_bizonylatszam, "DBEdit_bizonylatszam", QStringLiteral("Munkalap száma"), q, QStringLiteral("bizonylatszam"));
    DBEdit_bizonylatszam->setReadOnly(true);
    edit(DBEdit_nev, "DBEdit_nev", QStringLiteral("Partner név"), q, QStringLiteral("nev"));
    DBEdit_nev->setReadOnly(true);
    edit(DBEdit_megjegyzes, "DBEdit_megjegyzes", QStringLiteral("Megjegyzés"), q, QStringLiteral("megjegyzes"));
    DBMemo_zaradek = new QPlainTextEdit(this);
    DBMemo_zaradek->setObjectName(QStringLiteral("DBMemo_zaradek"));
    platform::ui::bindMemo(DBMemo_zaradek, z, QStringLiteral("egyedi_zaradek"));
    form->addRow(QStringLiteral("Záradék:"), DBMemo_zaradek);
    edit(DBEdit_belso, "DBEdit_belso", QStringLiteral("Belső megjegyz.:"), q, QStringLiteral("megjegyzes_csak_komissio"));
    edit(DBEdit_munkavegzo, "DBEdit_munkavegzo", QStringLiteral("Munkavégző:"), q, QStringLiteral("munkalap_munkavegzo"));
    DBEdit_munkavegzo->setMaxLength(500);
    DBComboBox_helyszin_kod = new QComboBox(this);
    DBComboBox_helyszin_kod->setObjectName(QStringLiteral("DBComboBox_helyszin_kod"));
    // This combo box stands where the row's label would be: it says whether the text beside it is
    // a place, a task or a machine, stored as 0, 1 or 2.
    platform::ui::bindValueCombo(DBComboBox_helyszin_kod, q, QStringLiteral("munkalap_helyszin_kod"),
                                 {QStringLiteral("Helyszín:"), QStringLiteral("Feladat:"), QStringLiteral("Gép:")},
                                 {0, 1, 2});
    DBEdit_helyszin = new QLineEdit(this);
    DBEdit_helyszin->setObjectName(QStringLiteral("DBEdit_helyszin"));
    DBEdit_helyszin->setMaxLength(500);
    platform::ui::bindLineEdit(DBEdit_helyszin, q, QStringLiteral("munkalap_helyszin"));
    form->addRow(DBComboBox_helyszin_kod, DBEdit_helyszin);
    DBLookupComboBox_statusz = new QComboBox(this);
    DBLookupComboBox_statusz->setObjectName(QStringLiteral("DBLookupComboBox_statusz"));
    platform::ui::bindLookupCombo(DBLookupComboBox_statusz, q, QStringLiteral("munkalap_statusz"), s,
                                  QStringLiteral("kod"), QStringLiteral("statusz"));
    form->addRow(QStringLiteral("Státusz:"), DBLookupComboBox_statusz);
    edit(DBEdit_hibaleiras, "DBEdit_hibaleiras", QStringLiteral("Hiba leírása:"), q, QStringLiteral("munkalap_hibaleirasa"));
    DBEdit_hibaleiras->setMaxLength(500);
    root->addLayout(form);
    FormCreate();
}

// Moves both datasets to the document in `kod`. A pending edit is cancelled without a question,
// unlike on the status sheets, where it stops the reopening.
void Tfobizonylatok_munkalap_adatlapForm::Nyitas()
{
    const QString cim = IniFunct::GetBizonylatFajtaNev(fajta) + QStringLiteral(" megjegyzésének módosítása");
    setWindowTitle(cim);
    for (TZQuery* q : m_datasets) {
        if (szerkesztes(*q, false)) q->cancel();
        q->close();
        q->setParam(QStringLiteral("kod"), kod);
    }
    // The status list is reopened each time, so statuses changed since the last showing appear,
    // and it is opened before the header so that the combo box can resolve the header's status
    // code as soon as the row arrives.
    munkalap_statuszokZQuery->close();
    munkalap_statuszokZQuery->open();
    for (TZQuery* q : m_datasets) q->open();
    // The clause of the printed text takes up to 800 characters.
    if (platform::db::Field* f = bizonylatszoveg_fejZQuery->findField(QStringLiteral("egyedi_zaradek"))) f->setSize(800);
}

// ---------------------------------------------------------------- remark

Tfobizonylatok_megjegyzes_modositasForm::Tfobizonylatok_megjegyzes_modositasForm(TDM& dm, QWidget* parent)
    : FobizonylatAdatlapAlap(dm, parent)
{
    setObjectName(QStringLiteral("fobizonylatok_megjegyzes_modositasForm"));
    // Only the remark can be edited here; the number and the partner name are bound to the same
    // row, but read-only, to show which document it is.
    auto* q = fejDataset(adatlapsql::megjegyzesFej(), false);
    raktar_mozgas_fejZQuery = q;
    auto* root = new QVBoxLayout(this);
    root->addWidget(gombsor(false));
    auto* form = new QFormLayout;
    auto* szam = new QLineEdit(this);
    szam->setReadOnly(true);
    platform::ui::bindLineEdit(szam, q, QStringLiteral("bizonylatszam"));
    form->addRow(QStringLiteral("Bizonylatszám:"), szam);
    auto* nev = new QLineEdit(this);
    nev->setReadOnly(true);
    platform::ui::bindLineEdit(nev, q, QStringLiteral("nev"));
    form->addRow(QStringLiteral("Partner név:"), nev);
    DBEdit_megjegyzes = new QLineEdit(this);
    DBEdit_megjegyzes->setObjectName(QStringLiteral("DBEdit_megjegyzes"));
    platform::ui::bindLineEdit(DBEdit_megjegyzes, q, QStringLiteral("megjegyzes"));
    form->addRow(QStringLiteral("Megjegyzés:"), DBEdit_megjegyzes);
    root->addLayout(form);
    FormCreate();
}

void Tfobizonylatok_megjegyzes_modositasForm::Nyitas()
{
    setWindowTitle(IniFunct::GetBizonylatFajtaNev(fajta) + QStringLiteral(" megjegyzésének módosítása"));
    TZQuery& q = *raktar_mozgas_fejZQuery;
    // The edit is dropped and the query closed before the key changes, so the typed remark cannot
    // end up on the next document.
    if (szerkesztes(q, false)) q.cancel();
    q.close();
    q.setParam(QStringLiteral("kod"), kod);
    q.open();
}

// ---------------------------------------------------------------- delivery identifier

Tfobizonylat_kezbesitesi_azonosito_adatlapForm::Tfobizonylat_kezbesitesi_azonosito_adatlapForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fobizonylat_kezbesitesi_azonosito_adatlapForm"));
    setWindowTitle(QStringLiteral("Kézbesitési azonosító"));
    auto* q = new TZQuery(&mainConnectionOf(dm), this);
    adatZQuery = q;
    q->setName(QStringLiteral("adatZQuery"));
    q->setTag(-1);
    // This query is only read from. Saving goes through kezbesitesiAzonositoIras, so there is no
    // edit state to follow and the sheet sets its buttons by hand.
    q->sql().setLines(adatlapsql::kezbesitesiAdat());
    addWindowAction(Rogzites, "Rogzit", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavon", QStringLiteral("Visszavonás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(CsoportosBetoltes, "CsoportosBetoltes", QStringLiteral("Csoportos azonosító betöltés"));
    connect(Rogzites, &QAction::triggered, this, guarded([this] { RogzitesExecute(); }));
    connect(Visszavonas, &QAction::triggered, this, guarded([this] { VisszavonasExecute(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(CsoportosBetoltes, &QAction::triggered, this, guarded([this] { CsoportosBetoltesExecute(); }));

    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {Rogzites, Visszavonas, CsoportosBetoltes, Segitseg, Kilepes}) bar->addAction(a);
    root->addWidget(bar);
    auto* form = new QFormLayout;
    auto label = [this, form, q](const QString& caption, const QString& field) {
        auto* l = new QLabel(this);
        platform::ui::bindLabel(l, q, field);
        form->addRow(caption, l);
    };
    label(QStringLiteral("Bizonylatszám:"), QStringLiteral("bizonylatszam"));
    label(QStringLiteral("Kelte:"), QStringLiteral("kelte"));
    label(QStringLiteral("Partner:"), QStringLiteral("partner_nev"));
    Edit_azonosito = new QLineEdit(this);
    Edit_azonosito->setObjectName(QStringLiteral("Edit_azonosito"));
    // textEdited fires for the user's typing but not for setText(), so filling the box in Nyitas
    // or VisszavonasExecute does not enable the two buttons.
    connect(Edit_azonosito, &QLineEdit::textEdited, this, [this] {
        Rogzites->setEnabled(true);
        Visszavonas->setEnabled(true);
    });
    form->addRow(QStringLiteral("Kézbesítési azonosító:"), Edit_azonosito);
    root->addLayout(form);
    Rogzites->setEnabled(false);
    Visszavonas->setEnabled(false);
    FormCreate();
}

void Tfobizonylat_kezbesitesi_azonosito_adatlapForm::FormShow()
{
    platform::ui::runAction([this] { Nyitas(); });
}

void Tfobizonylat_kezbesitesi_azonosito_adatlapForm::Nyitas()
{
    adatZQuery->close();
    adatZQuery->setParam(QStringLiteral("kod"), kod);
    adatZQuery->open();
    // When no document has the key, the box is cleared, so the identifier of the previous one does
    // not stay visible in the reused window.
    Edit_azonosito->setText(adatZQuery->isEmpty()
                                ? QString()
                                : adatZQuery->fieldByName(QStringLiteral("kezbesitesi_azonosito")).asString());
    Rogzites->setEnabled(false);
    Visszavonas->setEnabled(false);
}

// Writes the typed identifier and returns whether it did. While an entry window is open the change
// is refused, and the text and the buttons stay as they are, so the user can close that window and
// try again. `rogzitoAblakLathato`, when set, replaces the look at the open windows.
bool Tfobizonylat_kezbesitesi_azonosito_adatlapForm::RogzitesExecute()
{
    const bool nyitva = rogzitoAblakLathato ? rogzitoAblakLathato() : RogzitoAblakLathato();
    if (nyitva) {
        platform::ui::showMessage(QStringLiteral("A módosítás nem hajtható végre, mivel a bizonylat rögzítő ablak a "
                                                 "háttérben nyitva van!"),
                                  QStringLiteral("Módosítási hiba"));
        return false;
    }
    adatlapsql::kezbesitesiAzonositoIras(mainConnectionOf(m_dm), kod, Edit_azonosito->text());
    // Without this the query would keep the old identifier, and a later VisszavonasExecute would
    // put that back into the box.
    adatZQuery->refresh();
    Rogzites->setEnabled(false);
    Visszavonas->setEnabled(false);
    return true;
}

// Goes back to the identifier as last read from the query; with no open query or no row the box
// becomes empty.
void Tfobizonylat_kezbesitesi_azonosito_adatlapForm::VisszavonasExecute()
{
    Edit_azonosito->setText(adatZQuery->isActive() && !adatZQuery->isEmpty()
                                ? adatZQuery->fieldByName(QStringLiteral("kezbesitesi_azonosito")).asString()
                                : QString());
    Rogzites->setEnabled(false);
    Visszavonas->setEnabled(false);
}

// Returns 0 when no file was chosen, otherwise the result of Betoltes. `fajlValasztas`, when set,
// supplies the path in place of the file dialog.
int Tfobizonylat_kezbesitesi_azonosito_adatlapForm::CsoportosBetoltesExecute()
{
    QString fajl;
    if (fajlValasztas) fajl = fajlValasztas();
    else {
        const QString purpose = QStringLiteral("Kézbesítési fájl");
        QFileDialog d(this, QStringLiteral("Táblázat"), platform::ui::startFolder(purpose));
        d.setNameFilters({QStringLiteral("MS-Excell (*.xls)"), QStringLiteral("OpenOffice/LibreOffice (*.ods)")});
        d.setDefaultSuffix(QStringLiteral("XLS"));
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) fajl = d.selectedFiles().first();
        platform::ui::rememberFolder(purpose, fajl);
    }
    if (fajl.isEmpty()) return 0;
    return Betoltes(fajl);
}

// Loads identifiers for many documents from the first sheet of a file. Returns -1 when the file
// cannot be read, otherwise what kezbesitesiAzonositokIrasa returns. It does not use `kod`, so it
// can run without a document opened.
int Tfobizonylat_kezbesitesi_azonosito_adatlapForm::Betoltes(const QString& fajl)
{
    const QString cim = QStringLiteral("MPL Kézbesítési fájl feldolgozása");
    TProgress_Form& p = Progress_Form();
    p.SetHeading(cim + QStringLiteral("\r(") + QFileInfo(fajl).fileName() + u')');
    p.DuckInit(10);
    p.show();
    // Hides the progress window on each way out: the early return for an unreadable file, the
    // normal end and an exception from the writing.
    struct Hide {
        TProgress_Form& p;
        ~Hide() { p.hide(); }
    } hide{p};

    // The whole file is read first: a file that cannot be read changes
    // nothing.
    platform::cells::ReadOptions opt;
    opt.workFolder = IniFunct::GetTempDir();
    QString hiba;
    const std::optional<platform::cells::Sheet> lap = platform::cells::ReadFirstSheet(fajl, opt, &hiba);
    if (!lap) {
        platform::ui::showMessage(QStringLiteral("A kézbesítési fájl nem olvasható!"));
        return -1;
    }
    QList<adatlapsql::KezbesitesiSor> sorok;
    static const QRegularExpression elotag(QStringLiteral("bizonylatszám: "), QRegularExpression::CaseInsensitiveOption);
    // Row 0 is skipped. The first row without a document number ends the list, so rows below such
    // a gap are not loaded.
    for (int r = 1; r < lap->rowCount(); ++r) {
        QString szam = lap->cell(r, 11);
        if (szam.isEmpty()) break;
        // The cell may carry a label before the number, in any letter case: "Bizonylatszám: A-12"
        // becomes "A-12", and a bare "A-12" stays as it is.
        szam.remove(elotag);
        sorok << adatlapsql::KezbesitesiSor{szam, lap->cell(r, 10)};
    }

    // The callback names the row in the progress window as the work goes on; it runs inside this
    // call, so capturing the locals by reference is fine.
    const int irt = adatlapsql::kezbesitesiAzonositokIrasa(mainConnectionOf(m_dm), sorok, [&](const adatlapsql::KezbesitesiSor& s) {
        p.SetHeading(cim + QStringLiteral("\r(") + s.szam + QStringLiteral(" / ") + s.azonosito + u')');
        p.DuckRepaint(5);
    });
    p.SetHeading(cim + QStringLiteral(" ...\rbefejeződött."));
    // The load may have changed the document on show, so it is read again; this also replaces any
    // text typed but not saved. Without an open document there is nothing to refresh.
    if (adatZQuery->isActive()) Nyitas();
    return irt;
}

// ---------------------------------------------------------------- the single instances

namespace {
// Keeps one window per sheet type, made on first use. The QPointer turns null if the window is
// destroyed, and the next call then makes a new one. `dm` matters only when a window is made;
// later calls return the existing one whatever they pass.
template <class T>
T& egyszer(TDM& dm)
{
    static QPointer<T> p;
    if (!p) p = new T(dm, nullptr);
    return *p;
}
} // namespace

// The instance comes back with the key and state of its last use, so the caller has to set the key
// before each showing. The same holds for the accessors below.
Tfobizonylatok_arajanlat_adatlap_Form& ArajanlatAdatlap(TDM& dm) { return egyszer<Tfobizonylatok_arajanlat_adatlap_Form>(dm); }
Tfobizonylatok_atveteli_jegy_adatlap_Form& AtveteliJegyAdatlap(TDM& dm)
{
    return egyszer<Tfobizonylatok_atveteli_jegy_adatlap_Form>(dm);
}
Tfobizonylatok_munkalap_adatlapForm& MunkalapAdatlap(TDM& dm) { return egyszer<Tfobizonylatok_munkalap_adatlapForm>(dm); }
Tfobizonylatok_megjegyzes_modositasForm& MegjegyzesAdatlap(TDM& dm)
{
    return egyszer<Tfobizonylatok_megjegyzes_modositasForm>(dm);
}
Tfobizonylat_kezbesitesi_azonosito_adatlapForm& KezbesitesiAzonositoAdatlap(TDM& dm)
{
    return egyszer<Tfobizonylat_kezbesitesi_azonosito_adatlapForm>(dm);
}

} // namespace documents::registers
