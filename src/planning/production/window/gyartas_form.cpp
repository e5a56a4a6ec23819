/*
 * Edits the bill of one product and, beside it, the list of its operations. The bill uses the
 * editor of the base window, the operations a second editor on the same connection, and
 * KeszTermekKod ties both to the chosen product. Showing the window picks a starting product, and
 * setTermek then reopens both lists; a later choice of product goes the same way. Hooks supply the
 * product to queries and new rows, check a line before it is posted and compose the log text.
 * Closing asks the operations editor first, then the base window.
 */
#include "planning/production/window/gyartas_form.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/pick_contract.h"
#include "planning/production/gyartas_kozos.h"
#include "planning/production/gyartas_torzs.h"
#include "planning/production/window/termek_valasztas.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::db::DatasetState;

namespace planning::production {

namespace {

// What the two editors of a product share: the caption, the right, the
// audit category, and the edit that stays open on a refused post.
MasterProfile gyartasProfil(const QString& formName, const QString& queryName, const QStringList& sql, const QString& table,
                            const QString& elsoMezo)
{
    MasterProfile p;
    p.formName = formName;
    p.caption = QStringLiteral("Gyártás szükséglet lista");
    p.queryName = queryName;
    p.sql = sql;
    p.table = table;
    p.rightsKey = QStringLiteral("szuksg");
    p.logCategory = kGyartasNaplo;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.firstField = elsoMezo;
    return p;
}

} // namespace

// Called while the base window is still being constructed, so it must not rely on members of the
// form.
MasterProfile TGyartasForm::Profile()
{
    MasterProfile p = gyartasProfil(QStringLiteral("GyartasForm"), QStringLiteral("GyartasZQuery"), gyartasSql(),
                                    QStringLiteral("gyartas"), QStringLiteral("mennyiseg"));
    p.reportNumber = 16;
    p.reportTitle = QStringLiteral("Gyártás szükséglet lista");
    p.reportSubtitle = QStringLiteral("/ a lista a beépülők mennyiségi súlyozású sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Beépülő termék"), QStringLiteral("beepulo_szoveg")},
                       {QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg")},
                       {QStringLiteral("2. sor"), QStringLiteral("sor2")},
                       {QStringLiteral("3. sor"), QStringLiteral("sor3")},
                       {QStringLiteral("4. sor"), QStringLiteral("sor4")}};
    // These four are not columns of the table; the calcFields hook fills them. Their names have to
    // agree here, in the hook and in the grid and report columns.
    p.calcFields = {{QStringLiteral("beepulo_szoveg"), platform::db::FieldType::String},
                    {QStringLiteral("sor2"), platform::db::FieldType::String},
                    {QStringLiteral("sor3"), platform::db::FieldType::String},
                    {QStringLiteral("sor4"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("beepulo_szoveg"), QStringLiteral("Beépülő termék")},
                                     {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                                     {QStringLiteral("sor2"), QStringLiteral("2. sor")},
                                     {QStringLiteral("sor3"), QStringLiteral("3. sor")},
                                     {QStringLiteral("sor4"), QStringLiteral("4. sor")}});
    return p;
}

// The name is guarded by the mandatory list, so buildMuveletek sets no checks hook for the
// operations.
MasterProfile TGyartasForm::MuveletProfile()
{
    MasterProfile p = gyartasProfil(QStringLiteral("GyartasForm_muvelet"), QStringLiteral("Gyartas_muveletZQuery"),
                                    gyartasMuveletSql(), QStringLiteral("gyartas_muvelet"), QStringLiteral("nev"));
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A művelet neve nem maradhat üresen!")}};
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Művelet")},
                                     {QStringLiteral("sorrend_id"), QStringLiteral("Sorrend")}});
    return p;
}

// The full qualification is needed: inside the class the bare name finds this member first, not
// the function of the namespace.
QString TGyartasForm::tetelNev(int kod) { return planning::production::tetelNev(m_dm, kod); }

TGyartasForm::TGyartasForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    // The hooks read KeszTermekKod through this when they run, so a change of product needs no new
    // hooks.
    master::MasterHooks& h = editor().hooks();
    h.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        q.setParam(QStringLiteral("kesztermek"), KeszTermekKod);
    };
    // The item's texts are looked up by key for the row, which lets the statement stay a plain
    // select from the one table being edited.
    h.calcFields = [this](Dataset& ds) {
        TTetelInfo info;
        lookupsOf(m_dm).GetTetelInfo(ds.fieldByName(QStringLiteral("beepulo")).asInteger(), QString(), QString(), QString(),
                                     info);
        ds.fieldByName(QStringLiteral("beepulo_szoveg")).setValue(info.nev);
        ds.fieldByName(QStringLiteral("sor2")).setValue(info.sor2);
        ds.fieldByName(QStringLiteral("sor3")).setValue(info.sor3);
        ds.fieldByName(QStringLiteral("sor4")).setValue(info.sor4);
    };
    // The edit panel has no field for the product, so the row gets it here. Component 0 means not
    // chosen yet and is what the checks hook refuses.
    h.newRecord = [this](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("kesztermek")).setValue(KeszTermekKod);
        ed.query().fieldByName(QStringLiteral("beepulo")).setValue(0);
        ed.query().fieldByName(QStringLiteral("mennyiseg")).setValue(0);
    };
    // The message is shown first and the exception then stops the post without a text of its own.
    // The quantity is not tested here; a line left at 0 is skipped later by Insert_szukseglet.
    h.checks = [](master::MasterEditor& ed) {
        const int beepulo = int(ed.query().fieldByName(QStringLiteral("beepulo")).asInteger());
        if (beepulo == 0) {
            platform::ui::showMessage(QStringLiteral("A beépülő termék mező nem maradhat üresen!"),
                                      QStringLiteral("Tétel felviteli hiba"));
            throw platform::db::SilentAbort();
        }
        if (const auto hiba = beepulesHiba(int(ed.query().fieldByName(QStringLiteral("kesztermek")).asInteger()), beepulo)) {
            platform::ui::showMessage(*hiba);
            throw platform::db::SilentAbort();
        }
    };
    // Gives the product, component and key in the form used by naploSzoveg, without its leading
    // word for the kind of change.
    h.logText = [this](Dataset& ds) {
        return tetelNev(int(ds.fieldByName(QStringLiteral("kesztermek")).asInteger())) + QStringLiteral(" <- ")
            + tetelNev(int(ds.fieldByName(QStringLiteral("beepulo")).asInteger())) + QStringLiteral("; ")
            + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    // Edit_kesztermek_kod is created further down; the lambda reads it only when a label is asked
    // for, which must not happen before that.
    h.filterLabels = [this](const master::MasterEditor&) {
        return QStringList{QStringLiteral("Kész vagy félkész-termék neve: ") + Edit_kesztermek_kod->text()};
    };
    // A changed component is read again from the database.
    h.afterPostCommitted = [](master::MasterEditor& ed) { ed.Frissit(); };

    // The product above the grid.
    auto* fej = new QWidget(this);
    fej->setObjectName(QStringLiteral("Panel_kesztermek"));
    auto* fl = new QHBoxLayout(fej);
    fl->setContentsMargins(0, 0, 0, 0);
    Edit_kesztermek_kod = new QLineEdit(fej);
    Edit_kesztermek_kod->setObjectName(QStringLiteral("Edit_kesztermek_kod"));
    Edit_kesztermek_kod->setReadOnly(true);
    // The field is read-only but still receives key presses, and the filter turns F2 into opening
    // the picker.
    Edit_kesztermek_kod->installEventFilter(this);
    SpeedButton1 = new QToolButton(fej);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Tétel törzs"));
    fl->addWidget(Edit_kesztermek_kod, 1);
    fl->addWidget(SpeedButton1);
    if (PanelFej && PanelFej->layout()) PanelFej->layout()->addWidget(fej);
    connect(SpeedButton1, &QToolButton::clicked, this, platform::ui::guarded([this] { TermekValasztas(); }));

    // The edit panel: the component (read-only, chosen) and its quantity.
    platform::db::Dataset& q = editor().query();
    auto* sor = new QWidget(this);
    auto* sl = new QHBoxLayout(sor);
    sl->setContentsMargins(0, 0, 0, 0);
    FirstField = new QLineEdit(sor);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    FirstField->setReadOnly(true);
    FirstField->installEventFilter(this);
    // The field shows the calculated name while the stored value is the key in beepulo, so typing
    // cannot change the component; BeepuloValasztas sets both.
    platform::ui::bindLineEdit(FirstField, &q, QStringLiteral("beepulo_szoveg"));
    SpeedButton_EditItemName = new QToolButton(sor);
    SpeedButton_EditItemName->setObjectName(QStringLiteral("SpeedButton_EditItemName"));
    SpeedButton_EditItemName->setText(QStringLiteral("Tétel törzs"));
    sl->addWidget(FirstField, 1);
    sl->addWidget(SpeedButton_EditItemName);
    addEditRow(QStringLiteral("Beépülő termék:"), sor, QStringLiteral("beepulo"));
    connect(SpeedButton_EditItemName, &QToolButton::clicked, this, platform::ui::guarded([this] { BeepuloValasztas(); }));
    addLineRow(QStringLiteral("Mennyiség:"), DBEdit_mennyiseg, "DBEdit_mennyiseg", "mennyiseg");

    // Comes after the panel has received its layout, since the operations box is added to that
    // layout.
    buildMuveletek(fej);
}

// Builds the operations editor, its grid, its buttons and its two fields inside the host, which
// must already have a layout. The editor is created first because the model, the field bindings
// and the signal connections refer to it or to its query.
void TGyartasForm::buildMuveletek(QWidget* host)
{
    master::MasterHooks h;
    h.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        q.setParam(QStringLiteral("kesztermek"), KeszTermekKod);
    };
    // A new operation goes after the product's last one.
    h.newRecord = [this](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("kesztermek")).setValue(KeszTermekKod);
        ed.query().fieldByName(QStringLiteral("nev")).setValue(QString());
        // The number is worked out when the row is started and is only a proposal; the order field
        // below lets the user change it.
        ed.query().fieldByName(QStringLiteral("sorrend_id")).setValue(kovetkezoMuveletSorrend(ed.connection(), KeszTermekKod));
    };
    h.logText = [this](Dataset& ds) {
        return tetelNev(int(ds.fieldByName(QStringLiteral("kesztermek")).asInteger())) + QStringLiteral(" <- művelet: ")
            + ds.fieldByName(QStringLiteral("nev")).asString() + QStringLiteral("; ")
            + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    // Shares the connection of the bill's editor, so both lists are read and written through one
    // connection. The hooks are moved away here, so they have to be complete by this point.
    m_muveletek = std::make_unique<master::MasterEditor>(m_dm, MuveletProfile(), std::move(h), &editor().connection(), this);
    TZQuery& q = m_muveletek->query();

    auto* box = new QWidget(host);
    box->setObjectName(QStringLiteral("Panel_muvelet"));
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    DBGrid_muvelet = new QTableView(box);
    DBGrid_muvelet->setObjectName(QStringLiteral("DBGrid_muvelet"));
    DBGrid_muvelet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_muvelet->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_muvelet->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_muvelet->verticalHeader()->hide();
    DBGrid_muvelet->setMaximumHeight(120);
    auto* model = new platform::ui::DatasetModel(&q, DBGrid_muvelet);
    model->setColumns(m_muveletek->profile().columns);
    DBGrid_muvelet->setModel(model);
    // Has to follow setModel, because the view gets its selection model there; before that there
    // is none to follow.
    model->followCurrent(DBGrid_muvelet->selectionModel());
    bl->addWidget(DBGrid_muvelet);

    auto* nav = new QHBoxLayout;
    // Captures the local box and layout by reference, which is sound because the helper is used
    // only inside this function. The actions stored in the buttons outlive it and therefore
    // capture just the form.
    auto gomb = [&](QToolButton*& b, const char* name, const QString& text, const QString& tip,
                    std::function<void()> run) {
        b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, platform::ui::guarded(std::move(run)));
    };
    gomb(DBNavigator_muvelet_Insert, "DBNavigator_muvelet_Insert", QStringLiteral("+"), QStringLiteral("Új művelet"),
         [this] {
             m_muveletek->Ujtetel();
             DBEdit_muvelet_nev->setFocus();
         });
    gomb(DBNavigator_muvelet_Delete, "DBNavigator_muvelet_Delete", QStringLiteral("-"), QStringLiteral("Törlés"),
         [this] { m_muveletek->Torles(); });
    gomb(DBNavigator_muvelet_Post, "DBNavigator_muvelet_Post", QStringLiteral("✓"), QStringLiteral("Rögzítés"),
         [this] { m_muveletek->Rogzites(); });
    gomb(DBNavigator_muvelet_Cancel, "DBNavigator_muvelet_Cancel", QStringLiteral("✗"), QStringLiteral("Visszavonás"),
         [this] { m_muveletek->Visszavonas(); });
    gomb(DBNavigator_muvelet_Refresh, "DBNavigator_muvelet_Refresh", QStringLiteral("↻"), QStringLiteral("Frissítés"),
         [this] { m_muveletek->Frissit(); });
    nav->addStretch(1);
    bl->addLayout(nav);

    auto* mezok = new QFormLayout;
    DBEdit_muvelet_nev = new QLineEdit(box);
    DBEdit_muvelet_nev->setObjectName(QStringLiteral("DBEdit_muvelet_nev"));
    DBEdit_muvelet_nev->setMaxLength(50);
    platform::ui::bindLineEdit(DBEdit_muvelet_nev, &q, QStringLiteral("nev"));
    DBEdit_muvelet_sorrend = new QLineEdit(box);
    DBEdit_muvelet_sorrend->setObjectName(QStringLiteral("DBEdit_muvelet_sorrend"));
    platform::ui::bindLineEdit(DBEdit_muvelet_sorrend, &q, QStringLiteral("sorrend_id"));
    mezok->addRow(QStringLiteral("Művelet:"), DBEdit_muvelet_nev);
    mezok->addRow(QStringLiteral("Sorrend:"), DBEdit_muvelet_sorrend);
    bl->addLayout(mezok);
    host->layout()->addWidget(box);

    // The buttons depend on the edit state and on whether the list has rows, so both signals lead
    // to the same refresh.
    connect(m_muveletek.get(), &master::MasterEditor::editingChanged, this, [this] { muveletAllapot(); });
    connect(m_muveletek.get(), &master::MasterEditor::listOpened, this, [this] { muveletAllapot(); });
    // The name is the one field handled, matching the first field and the mandatory field of
    // MuveletProfile.
    connect(m_muveletek.get(), &master::MasterEditor::focusField, this, [this](const QString& field) {
        if (field == QLatin1String("nev")) DBEdit_muvelet_nev->setFocus();
    });
    muveletAllapot();
}

// While a row is being edited only post and cancel are enabled; otherwise the rest are. A new
// operation also needs a chosen product, since the row takes its key, and deleting needs an open
// list with a row in it.
void TGyartasForm::muveletAllapot()
{
    const bool szerkeszt = m_muveletek->isEditing();
    const bool van = m_muveletek->query().isActive() && !m_muveletek->query().isEmpty();
    DBNavigator_muvelet_Insert->setEnabled(!szerkeszt && KeszTermekKod != 0);
    DBNavigator_muvelet_Delete->setEnabled(!szerkeszt && van);
    DBNavigator_muvelet_Post->setEnabled(szerkeszt);
    DBNavigator_muvelet_Cancel->setEnabled(szerkeszt);
    DBNavigator_muvelet_Refresh->setEnabled(!szerkeszt);
}

// The key is stored first because the hooks of both editors read it while the lists reopen and
// rows are created. With 0 the product field is emptied.
void TGyartasForm::setTermek(int kod)
{
    KeszTermekKod = kod;
    Edit_kesztermek_kod->setText(kod ? tetelNev(kod) : QString());
    editor().query().close();
    editor().query().setParam(QStringLiteral("kesztermek"), KeszTermekKod);
    editor().query().open();
    // The product's operations follow it; a change not posted is given up.
    m_muveletek->Visszavonas();
    m_muveletek->query().close();
    m_muveletek->query().open();
    // The product key has no signal of its own, and the insert button depends on it, so the
    // buttons are refreshed by hand.
    muveletAllapot();
}

// Returning without the call to the base leaves the window open.
void TGyartasForm::done(int result)
{
    bool mayClose = true;
    // If asking fails, mayClose may not hold a real answer; closing is then allowed only when no
    // operation is being edited.
    if (!platform::ui::runAction([&] { mayClose = m_muveletek->canClose(); })) mayClose = !m_muveletek->isEditing();
    if (!mayClose) return;
    MasterWindow::done(result);
}

void TGyartasForm::FormClose()
{
    // The operations go first, because their editor works on the connection of the base window's
    // editor.
    m_muveletek->close();
    MasterWindow::FormClose();
}

void TGyartasForm::FormShow()
{
    MasterWindow::FormShow();
    if (Kivalaszt) Kivalaszt->setVisible(false);
    const int elso = elsoKesztermek(mainConnectionOf(m_dm));
    if (elso == 0) {
        platform::ui::showMessage(
            QStringLiteral("A tételtörzsben egyetlen késztermék vagy félkész termék sem található!"),
            QStringLiteral("Hiányzó termék tétel"));
        // The rejection is queued so that it runs from the event loop, after the handling of the
        // show has finished.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    // A product set before the window is shown is kept; otherwise the first one by name is taken.
    // The call below is what opens the lists for it.
    if (KeszTermekKod == 0) KeszTermekKod = elso;
    setTermek(KeszTermekKod);
}

void TGyartasForm::TermekValasztas()
{
    // Hands over the present key and the first five characters of the shown name, so "Asztallap"
    // becomes "Aszta". A result of 0 leaves the product and both lists as they are.
    if (const int kod = kesztermekValasztas(KeszTermekKod, KeszTermekKod ? Edit_kesztermek_kod->text().left(5) : QString()))
        setTermek(kod);
}

// Puts the chosen component into the current line, opening an edit when none is open. A cancelled
// choice returns before anything is touched, so no edit is started for it.
void TGyartasForm::BeepuloValasztas()
{
    TZQuery& q = editor().query();
    pick::PickRequest r;
    if (q.isActive() && !q.isEmpty()) r.KeresettKod = int(q.fieldByName(QStringLiteral("beepulo")).asInteger());
    r.presets.insert(QStringLiteral("tetelTipusSzuro"), 0);
    const pick::PickResult e = pick::TetelPicker::pick(r);
    if (!e.picked()) return;
    // An empty list gets a new line; otherwise the current line is changed. When an insert or edit
    // is already open, the choice goes into that row.
    if (q.state() == DatasetState::Browse) {
        if (q.isEmpty()) editor().Ujtetel();
        else editor().Modositas();
    }
    if (q.state() == DatasetState::Browse) return; // refused (no right)
    q.fieldByName(QStringLiteral("beepulo")).setValue(e.KivalasztottKod.toInt());
    TTetelInfo info;
    lookupsOf(m_dm).GetTetelInfo(e.KivalasztottKod.toInt(), QString(), QString(), QString(), info);
    // Written by hand so the read-only field shows the new name at once. The extra name lines are
    // not set here; they follow when the list is refreshed after the post.
    q.fieldByName(QStringLiteral("beepulo_szoveg")).setValue(info.nev);
    DBEdit_mennyiseg->setFocus();
}

bool TGyartasForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only a key press event is a QKeyEvent.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        if (watched == Edit_kesztermek_kod) {
            // The wrapper is built and called on the spot, so F2 takes the same guarded path as
            // the button. Returning true keeps the key from being handled further; other keys and
            // fields go on to the base.
            platform::ui::guarded([this] { TermekValasztas(); })();
            return true;
        }
        if (watched == FirstField) {
            platform::ui::guarded([this] { BeepuloValasztas(); })();
            return true;
        }
    }
    return MasterWindow::eventFilter(watched, event);
}

} // namespace planning::production
