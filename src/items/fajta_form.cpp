/*
 * Runs the category window: one list per level, side by side, where each lower list is filtered by
 * the current rows of the levels above it. Moving to another row fires afterScroll, which rereads
 * lower levels through Kaszkad and DataFrissit, and these scroll in turn. Inserts, edits and
 * deletes pass through the level queries' events, which check rights and can stop the operation;
 * FreshActions then fits the actions to the edit states held by the queries. The window also
 * serves as a picker through pickFajtak, lends its queries to two detail dialogs, and prints the
 * category tree from a temporary list filled for each run.
 */
#include "items/fajta_form.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "items/fajta_helpers.h"
#include "items/rules/item_reads.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/windows/master_editor.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "data/z_query.h"
#include "items/fajta_adatlap_form.h"
#include "items/fajta_tulajdonsagok_adatlap_form.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/drawn_png.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::SilentAbort;
using platform::ui::DialogButton;
using platform::ui::guarded;
using platform::ui::runAction;

using fajta::editing;
using fajta::langText;

namespace {

const QString kKod = QStringLiteral("kod");
const QString kNev = QStringLiteral("lang_0000040e");
// 0 for a free category, otherwise the kod of the higher category that LancolasClick linked it to.
const QString kLanc = QStringLiteral("lanc_kapcsolt_kod");
// 1 on the placeholder row of a list; new records are given 0.
const QString kUres = QStringLiteral("ures");

// The level lists draw the placeholder in bold and free categories in
// italics.
class FajtaModel : public platform::ui::DatasetModel {
public:
    using DatasetModel::DatasetModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::FontRole) return DatasetModel::data(index, role);
        const std::optional<QVariant> u = fajta::sorErtek(*this, index.row(), kUres);
        const std::optional<QVariant> l = fajta::sorErtek(*this, index.row(), kLanc);
        // If either value cannot be had, an invalid variant leaves the view its own font.
        if (!u || !l) return {};
        QFont f;
        // The placeholder is tested first, so it is bold even though it may have no link: ures 1
        // gives bold, ures 0 with link 0 italic, ures 0 with link 17 the plain font.
        if (u->toInt() == 1)
            f.setBold(true);
        else if (l->toInt() == 0)
            f.setItalic(true);
        return f;
    }
};

// The small marks of the printed tree.
QByteArray markImage(bool branch)
{
    // The branch mark is an elbow, down to mid-height and then right towards the name; the guide
    // is a full-height line. Both keep their vertical stroke at x = 4, so a guide placed under an
    // elbow at the same left edge lines up with it.
    return platform::report::drawnPng(QSize(30, 16), [branch](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 1));
        if (branch) {
            p.drawLine(4, 0, 4, 8);
            p.drawLine(4, 8, 28, 8);
        } else {
            p.drawLine(4, 0, 4, 15);
        }
    });
}

// Indexed by the higher level less one. Five entries are enough for six levels, because the lowest
// level has five above it.
const char* const kHigherCaption[5] = {
    "Az első táblázat kijelölt elemének alábontott tagja",
    "A második táblázat kijelölt elemének alábontott tagja",
    "A harmadik táblázat kijelölt elemének alábontott tagja",
    "A negyedik táblázat kijelölt elemének alábontott tagja",
    "Az ötödik táblázat kijelölt elemének alábontott tagja",
};

} // namespace

// Without a connection of its own the window works on the data module's main one; the level
// queries and the webshop dialog use whichever was chosen.
TFajtaForm::TFajtaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn ? conn : &mainConnectionOf(m_dm))
{
    setObjectName(QStringLiteral("FajtaForm"));
    setWindowTitle(QStringLiteral("Fajtatörzs"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetEnterMovesFocus(true);

    // The window's actions are made before the levels, because buildLevel puts Importlsklsfjlbl1
    // into the first level's menu.
    addWindowAction(Kivalaszt, "Kivalaszt", QStringLiteral("Kiválasztás"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissit"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"));
    addWindowAction(Importlsklsfjlbl1, "Importlsklsfjlbl1", QStringLiteral("Importálás külső fájlból"));
    Frissit->setShortcut(Qt::Key_F12);
    Segitseg->setShortcut(Qt::Key_F1);
    connect(Kivalaszt, &QAction::triggered, this, guarded([this] { KivalasztExecute(); }));
    connect(Frissit, &QAction::triggered, this, guarded([this] { FrissitExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpPage(367); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    // The import is aimed at the first level's dataset, but all levels are reread afterwards,
    // since the lower lists depend on the rows above them.
    connect(Importlsklsfjlbl1, &QAction::triggered, this, guarded([this] {
                master::ImportRequest r;
                r.dataset = &Fajta(1);
                r.conn = &mainConnectionOf(m_dm);
                master::runImport(r);
                FrissitExecute();
            }));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {Kivalaszt, Frissit, Nyomtatas, Segitseg, Kilepes}) bar->addAction(a);
    root->addWidget(bar);
    m_box = new QScrollArea(this);
    m_box->setObjectName(QStringLiteral("ScrollBox"));
    m_box->setWidgetResizable(true);
    m_gridPanel = new QWidget(m_box);
    m_gridPanel->setObjectName(QStringLiteral("GridPanel"));
    auto* cols = new QHBoxLayout(m_gridPanel);
    cols->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= Szintek; ++n) buildLevel(n, m_gridPanel);
    m_box->setWidget(m_gridPanel);
    root->addWidget(m_box, 1);
    // A second pass, run once all levels are built: the handlers of one level reach into others,
    // upwards for the query parameters and downwards for the cascade.
    for (int n = 1; n <= Szintek; ++n) wireLevel(n);

    // The screen less a margin: room for the six columns.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize();
        // An available area of 1920 x 1040 gives a window of 1820 x 840; on small screens the size
        // does not fall below 640 x 400.
        resize(std::max(640, avail.width() - 100), std::max(400, avail.height() - 200));
    }
    FormCreate();
}

// Destroying a unique_ptr needs the complete type it holds. The includes here provide the dialogs
// and the report; a header that only forward declares them could not.
TFajtaForm::~TFajtaForm() = default;

// ---- building ------------------------------------------------------------------

void TFajtaForm::buildLevel(int n, QWidget* host)
{
    // Levels count from 1 and the array from 0, hence n - 1 here and m - 1 for the link actions.
    Szint& s = m_szint[size_t(n - 1)];
    const QString num = QString::number(n);
    s.query = new TZQuery(m_conn, this);
    s.query->setName(QStringLiteral("Fajta%1ZQuery").arg(n));
    s.query->setTag(n);
    // All levels write to the same table, keyed by kod; they differ in their select and in the
    // fajta_kod that onNewRecord stores.
    s.query->setUpdateTable(QStringLiteral("tetel_fajtak"));
    s.query->setKeyFields({kKod});
    s.query->sql().setLines(items::fajtaSzintSql(n));

    const fajta::SzintOszlop oszlop = fajta::szintOszlop(n, host);
    QFrame* col = oszlop.keret;
    QVBoxLayout* lay = oszlop.lay;
    s.panelFej = oszlop.fej;

    // Takes the pointer by reference, so the new action lands in the level's own slot. It is also
    // added to the window itself, not just to the toolbar or menu that shows it.
    auto act = [&](QAction*& a, const QString& name, const QString& caption) {
        a = new QAction(caption, col);
        a->setObjectName(name);
        addAction(a);
    };
    act(s.ujtetel, QStringLiteral("Ujtetel") + num, QStringLiteral("Újtétel"));
    act(s.torles, QStringLiteral("Torles") + num, QStringLiteral("Törlés"));
    act(s.visszavonas, QStringLiteral("Visszavonas") + num, QStringLiteral("Visszavonás"));
    // The first level's action has no number in its name, unlike those of the other levels; a
    // lookup by object name has to allow for that.
    act(s.rogzites, n == 1 ? QStringLiteral("Rogzites") : QStringLiteral("Rogzites") + num, QStringLiteral("Rögzítés"));
    act(s.webbolt, QStringLiteral("webbolt_adatlap") + num, QStringLiteral("Webbolt beállítások"));
    act(s.tulajdonsagok, QStringLiteral("tulajdonsagok") + num, QStringLiteral("Tulajdonságok"));
    act(s.export_, QStringLiteral("Export") + num, QStringLiteral("Export"));
    auto* tb = new QToolBar(col);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {s.ujtetel, s.torles, s.visszavonas}) tb->addAction(a);
    lay->addWidget(tb);

    s.grid = fajta::szintRacs(n, col);
    s.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    s.model = new FajtaModel(s.query, this);
    s.model->setColumns(master::gridColumns({{kNev, QStringLiteral("Név"), 160},
                                             {kKod, QStringLiteral("Kód"), 50},
                                             {QStringLiteral("webboltban_nev"), QStringLiteral("Webbolt név")},
                                             {QStringLiteral("webboltban_fajta_szurok_szama"),
                                              QStringLiteral("Webbolt szűrők száma")},
                                             {QStringLiteral("leiras"), QStringLiteral("Webbolt leírás")},
                                             {QStringLiteral("lang_0000040c"), QStringLiteral("Név (franciául)")},
                                             {QStringLiteral("lang_00000419"), QStringLiteral("Név (oroszul)")}}));
    fajta::szintRacsModell(s.grid, s.model, this);
    lay->addWidget(s.grid, 1);
    AddLayoutGrid(s.grid);

    auto* editRow = new QWidget(col);
    auto* er = new QHBoxLayout(editRow);
    er->setContentsMargins(0, 0, 0, 0);
    s.firstField = new QLineEdit(editRow);
    s.firstField->setObjectName(QStringLiteral("FirstField") + num);
    platform::ui::bindLineEdit(s.firstField, s.query, kNev);
    s.postButton = new QPushButton(QStringLiteral("Rögzítés"), editRow);
    s.postButton->setObjectName(QStringLiteral("RogzitesButton") + num);
    // Push buttons in a dialog are auto-default, so Enter in a field could press this one; here
    // Enter is meant to move the focus.
    s.postButton->setAutoDefault(false);
    connect(s.postButton, &QPushButton::clicked, s.rogzites, &QAction::trigger);
    s.speedButton = new QToolButton(editRow);
    s.speedButton->setObjectName(QStringLiteral("SpeedButton") + num);
    s.speedButton->setText(QStringLiteral("..."));
    er->addWidget(s.firstField, 1);
    er->addWidget(s.postButton);
    er->addWidget(s.speedButton);
    lay->addWidget(editRow);

    s.menu = new QMenu(col);
    s.menu->setObjectName(QStringLiteral("PopupMenu") + num);
    s.menu->addAction(s.ujtetel);
    s.menu->addAction(s.torles);
    s.menu->addSeparator();
    s.menu->addAction(s.webbolt);
    s.menu->addAction(s.tulajdonsagok);
    // The first level has nothing above it to link to, so it gets no link items and no Lancbontas;
    // wireLevel therefore tests that pointer before connecting it.
    if (n > 1) {
        s.menu->addSeparator();
        // One item for each level above: level 3 gets Lancolas31 and Lancolas32, held in slots 0
        // and 1.
        for (int m = 1; m < n; ++m) {
            QAction*& a = s.lancolas[size_t(m - 1)];
            act(a, QStringLiteral("Lancolas%1%2").arg(n).arg(m), QString::fromUtf8(kHigherCaption[m - 1]));
            a->setToolTip(QString::number(m)); // the higher level, as the item's hint
            a->setData(n);
            s.menu->addAction(a);
        }
        act(s.lancbontas, QStringLiteral("Lancbontas") + num, QStringLiteral("Függetlenítés"));
        s.menu->addAction(s.lancbontas);
    }
    s.menu->addSeparator();
    s.menu->addAction(s.export_);
    if (n == 1) s.menu->addAction(Importlsklsfjlbl1);
    // A scroll area reports this position in viewport coordinates, so the viewport has to map it
    // to the screen, not the grid.
    connect(s.grid, &QWidget::customContextMenuRequested, this,
            [this, n](const QPoint& at) { PopupMenu(n)->popup(DBGrid(n)->viewport()->mapToGlobal(at)); });
}

void TFajtaForm::wireLevel(int n)
{
    Szint& s = m_szint[size_t(n - 1)];
    connect(s.ujtetel, &QAction::triggered, this, guarded([this, n] { UjtetelExecute(n); }));
    connect(s.torles, &QAction::triggered, this, guarded([this, n] { TorlesExecute(n); }));
    connect(s.visszavonas, &QAction::triggered, this, guarded([this, n] { VisszavonasExecute(n); }));
    connect(s.rogzites, &QAction::triggered, this, guarded([this, n] { RogzitesExecute(n); }));
    // One dialog serves all levels, so it is bound again to the clicked level before each run.
    connect(s.webbolt, &QAction::triggered, this, guarded([this, n] {
                Tfajta_adatlapForm& d = fajta_adatlapForm();
                d.Bind(&Fajta(n));
                d.exec();
            }));
    connect(s.tulajdonsagok, &QAction::triggered, this, guarded([this, n] {
                Tfajta_tulajdonsagok_adatlapForm& d = fajta_tulajdonsagok_adatlapForm();
                d.Bind(&Fajta(n));
                d.exec();
            }));
    connect(s.export_, &QAction::triggered, this,
            guarded([this, n] { master::runExport(master::exportRequestOf(Fajta(n), windowTitle())); }));
    // The level's current category in every language, under the level's caption.
    connect(s.speedButton, &QToolButton::clicked, this, guarded([this, n] {
                TZQuery& q = Fajta(n);
                TTobbNyelvuAdatlapForm::Megnyit(
                    m_dm, *q.connection(), this, q, QString(), PanelFej(n)->text(), [this, n] { RogzitesExecute(n); },
                    [this, n] { VisszavonasExecute(n); });
            }));
    for (int m = 1; m < n; ++m)
        connect(s.lancolas[size_t(m - 1)], &QAction::triggered, this,
                guarded([this, n, m] { LancolasClick(n, m); }));
    if (s.lancbontas)
        connect(s.lancbontas, &QAction::triggered, this, guarded([this, n] { LancbontasExecute(n); }));
    connect(s.grid, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                if (KivalasztoMod) KivalasztExecute();
            }));

    // These handlers sit on the query, not on the buttons, so the rules hold equally for edits
    // made through the bound fields, the keys and the dialogs.
    auto& ev = s.query->events();
    // The higher levels' current rows choose what a lower level offers.
    if (n > 1)
        ev.beforeOpen = [this, n](Dataset& ds) {
            auto& q = static_cast<TZQuery&>(ds);
            // Level 3 receives fajta1 and fajta2, the current codes of levels 1 and 2. A closed or
            // empty level contributes 0, so the levels have to be opened from the top down to get
            // a meaningful filter.
            for (int m = 1; m < n; ++m) q.setParam(QStringLiteral("fajta%1").arg(m), AktualisKod(m));
        };
    ev.afterScroll = [this, n](Dataset&) { afterScroll(n); };
    ev.beforeInsert = [this, n](Dataset&) {
        // Throws when the right is missing, before the focus moves and before a record is made.
        // The visibility test lets the rule run without the window on screen.
        requireRight("i");
        if (FirstField(n)->isVisible()) FirstField(n)->setFocus();
    };
    // A new row belongs to the level it was entered in, starts without a link and is marked as a
    // real row rather than the placeholder.
    ev.onNewRecord = [n](Dataset& ds) {
        ds.fieldByName(QStringLiteral("fajta_kod")).setValue(n);
        ds.fieldByName(kLanc).setValue(0);
        ds.fieldByName(kUres).setValue(0);
    };
    ev.afterInsert = [this](Dataset&) { FreshActions(); };
    ev.beforeEdit = [this, n](Dataset&) {
        // The placeholder is never edited; nobody needs to be told.
        if (UresSor(n)) throw SilentAbort();
        // Asked after the placeholder test, so a user without the right sees no message for a row
        // that cannot be edited anyway.
        requireRight("e");
    };
    ev.afterEdit = [this](Dataset&) { FreshActions(); };
    ev.beforePost = [](Dataset& ds) {
        platform::db::Field& web = ds.fieldByName(QStringLiteral("webboltban_nev"));
        const QString nev = ds.fieldByName(kNev).asString();
        // The webshop name defaults to the name, but only on insert: a new "Csavar" with the field
        // left blank is stored with "Csavar" in both. Later renaming, or blanking the webshop name
        // in an edit, does not bring the default back.
        if (ds.state() == DatasetState::Insert && web.asString().isEmpty() && !nev.isEmpty()) web.setValue(nev);
    };
    ev.afterPost = [this](Dataset&) { FreshActions(); };
    // Paired with afterCancel: override cursors are stacked in Qt, so each one set here needs the
    // restore there.
    ev.beforeCancel = [](Dataset&) { QApplication::setOverrideCursor(Qt::WaitCursor); };
    ev.afterCancel = [this, n](Dataset&) {
        QApplication::restoreOverrideCursor();
        FreshActions();
        if (DBGrid(n)->isVisible()) DBGrid(n)->setFocus();
    };
    ev.beforeDelete = [this, n](Dataset& ds) {
        // An empty list or the placeholder ends the delete quietly, ahead of the right check and
        // its message.
        if (ds.isEmpty() || UresSor(n)) throw SilentAbort();
        requireRight("d");
    };
    ev.onDeleteError = [this](Dataset& ds, const platform::db::DbError& e) {
        TDataAction action = TDataAction::daFail;
        // The audit service is given the error, but the outcome does not depend on what it leaves
        // in action: the delete ends in Abort.
        auditOf(m_dm).DeleteError(ds, e, action);
        return platform::db::ErrorAction::Abort;
    };
}

Tfajta_adatlapForm& TFajtaForm::fajta_adatlapForm()
{
    // Made at first use. The window is its Qt parent as well, yet it is deleted once: the owning
    // member is destroyed before the base class deletes its children, and the dialog has by then
    // left that list.
    if (!m_adatlap) {
        m_adatlap = std::make_unique<Tfajta_adatlapForm>(m_dm, this, *m_conn);
        // The dialog edits this window's query, so closing it with a change pending asks the same
        // question as closing the window.
        m_adatlap->BezarasEngedelyezett = [this] { return KilepesEngedelyezett(); };
        // Gives the new dialog's Kilepes and Rogzites the current state at once instead of at the
        // next edit event.
        FreshActions();
    }
    return *m_adatlap;
}

Tfajta_tulajdonsagok_adatlapForm& TFajtaForm::fajta_tulajdonsagok_adatlapForm()
{
    if (!m_tulajdonsagok) m_tulajdonsagok = std::make_unique<Tfajta_tulajdonsagok_adatlapForm>(m_dm, this, m_conn);
    return *m_tulajdonsagok;
}

// ---- state ------------------------------------------------------------------------

int TFajtaForm::AktualisKod(int n) const
{
    const TZQuery& q = Fajta(n);
    // 0 means no current row; DataFrissit relies on this to skip the locate.
    if (!q.isActive() || q.isEmpty()) return 0;
    const platform::db::Field* f = q.findField(kKod);
    return f ? int(f->asInteger()) : 0;
}

bool TFajtaForm::UresSor(int n) const { return items::fajtaUresSor(Fajta(n)); }

bool TFajtaForm::Lancolt(int n) const
{
    const TZQuery& q = Fajta(n);
    return q.isActive() && !q.isEmpty() && q.fieldByName(kLanc).asInteger() != 0;
}

bool TFajtaForm::Folyamatban() const
{
    for (int n = 1; n <= Szintek; ++n)
        if (editing(Fajta(n))) return true;
    return false;
}

bool TFajtaForm::hasRight(const char* op) const
{
    return items::fajtaJog(*m_conn, op);
}

void TFajtaForm::requireRight(const char* op) const
{
    if (hasRight(op)) return;
    platform::ui::showMessage(langText(m_dm, QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
    // The user has just been told, so the exception carries no message; it only stops the dataset
    // operation whose event called this.
    throw SilentAbort();
}

void TFajtaForm::FreshActions()
{
    bool any = false;
    for (int n = 1; n <= Szintek; ++n) {
        const bool e = editing(Fajta(n));
        Visszavonas(n)->setEnabled(e);
        // Blocked only while this level itself has a pending change; leaving the window is blocked
        // by a change in any level.
        WebboltAdatlap(n)->setEnabled(!e);
        any = any || e;
    }
    Kilepes->setEnabled(!any);
    // Typing in the dialog puts a level query into edit, which fires afterEdit here; that is how
    // its Rogzites becomes enabled and its Kilepes disabled.
    if (m_adatlap) {
        m_adatlap->Kilepes->setEnabled(!any);
        m_adatlap->Rogzites->setEnabled(any);
    }
}

void TFajtaForm::MenuAllapot(int n)
{
    if (n < 2) return;
    const TZQuery& q = Fajta(n);
    const bool sor = q.isActive() && !q.isEmpty() && !UresSor(n);
    const bool lancolt = Lancolt(n);
    // Linking and unlinking exclude each other: a linked row must first be made independent before
    // it can be linked elsewhere. The placeholder and an empty list allow neither.
    for (int m = 1; m < n; ++m) Lancolas(n, m)->setEnabled(sor && !lancolt);
    Lancbontas(n)->setEnabled(sor && lancolt);
}

// ---- the cascade ------------------------------------------------------------------

void TFajtaForm::afterScroll(int n)
{
    Kaszkad(n);
    MenuAllapot(n);
}

void TFajtaForm::Kaszkad(int n)
{
    // Each reread ends in a scroll or a direct afterScroll call on the lower level, so the cascade
    // carries on from there by itself.
    for (int lower : items::fajtaKaszkadSzintek(n)) DataFrissit(lower);
}

void TFajtaForm::DataFrissit(int n)
{
    TZQuery& q = Fajta(n);
    // A pending change stays as it is.
    if (editing(q)) return;
    // The code is kept because rereading loses the current row. With 42 current, 42 is looked up
    // again; if it no longer belongs under the row chosen above, the lookup fails and the code
    // below takes over.
    const int kod = AktualisKod(n);
    items::fajtaSzintUjraolvas(q);
    if (kod != 0 && q.locate(kKod, kod)) return; // the locate ran the cascade
    // The row is gone: the list stands on its placeholder, and the levels
    // below follow that row too.
    afterScroll(n);
}

void TFajtaForm::FrissitExecute()
{
    // From the top down: when a closed level is opened, its beforeOpen reads codes from levels
    // that have already been refreshed.
    for (int n = 1; n <= Szintek; ++n) {
        if (!Fajta(n).isActive()) {
            Fajta(n).open();
            continue;
        }
        DataFrissit(n);
    }
}

// ---- actions ------------------------------------------------------------------------

void TFajtaForm::UjtetelExecute(int n)
{
    TZQuery& q = Fajta(n);
    if (!q.isActive()) q.open();
    // The toolbar, the menu and the Insert key all come through here, and beforeInsert checks the
    // right for them.
    q.insert();
}

void TFajtaForm::TorlesExecute(int n)
{
    TZQuery& q = Fajta(n);
    if (!q.isActive()) return;
    q.deleteRecord();
}

void TFajtaForm::RogzitesExecute(int n)
{
    TZQuery& q = Fajta(n);
    if (editing(q)) q.post();
    // Not reached when the post throws, so the focus is then left where it was.
    if (DBGrid(n)->isVisible()) DBGrid(n)->setFocus();
}

void TFajtaForm::VisszavonasExecute(int n)
{
    TZQuery& q = Fajta(n);
    if (editing(q)) q.cancel();
}

void TFajtaForm::ModositasExecute(int n)
{
    TZQuery& q = Fajta(n);
    // An edit already under way is left alone. The placeholder and the right are not tested here,
    // since beforeEdit does that and throws.
    if (!q.isActive() || q.isEmpty() || editing(q)) return;
    q.edit();
}

void TFajtaForm::LancolasClick(int n, int m)
{
    TZQuery& q = Fajta(n);
    TZQuery& felso = Fajta(m);
    // Checks again what MenuAllapot shows in the menu, so a direct call cannot relink a linked row
    // or link to a missing one.
    if (!q.isActive() || q.isEmpty() || Lancolt(n) || !felso.isActive() || felso.isEmpty()) return;
    const QString text
        = QStringLiteral("Kapcsolat létrehozás a következő tétellel: ") + felso.fieldByName(kNev).asString();
    if (platform::ui::askQuestion(text) != DialogButton::Yes) return;
    const int felsoKod = AktualisKod(m);
    // A missing right or the placeholder makes edit() throw here, before the link is written. If
    // the row is already being edited, its other changes are posted along with the link.
    if (!editing(q)) q.edit();
    q.fieldByName(kLanc).setValue(felsoKod);
    q.post();
    // The post refreshes only the actions tied to pending edits, so the link items are brought up
    // to date here.
    MenuAllapot(n);
}

void TFajtaForm::LancbontasExecute(int n)
{
    TZQuery& q = Fajta(n);
    if (!Lancolt(n)) return;
    if (platform::ui::askQuestion(QStringLiteral("Kapcsolat megszüntetése kezdődhet?")) != DialogButton::Yes) return;
    if (!editing(q)) q.edit();
    // 0 makes the category free again, which the list shows in italics.
    q.fieldByName(kLanc).setValue(0);
    q.post();
    MenuAllapot(n);
}

bool TFajtaForm::KivalasztExecute()
{
    if (!KivalasztoMod) return false;
    // One code is taken from each level; a closed or empty one gives an empty string.
    for (int n = 1; n <= Szintek; ++n) {
        const TZQuery& q = Fajta(n);
        KivalasztottFajtaKod[size_t(n - 1)]
            = q.isActive() && !q.isEmpty() ? q.fieldByName(kKod).asString() : QString();
    }
    // Closing still passes through done(), so a pending change can keep the window open even after
    // a choice.
    accept();
    return true;
}

bool TFajtaForm::KilepesEngedelyezett()
{
    if (!Folyamatban()) return true;
    const QString text = langText(m_dm, QStringLiteral("TranzakcioMegszakitas?"),
                                  QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                                                 "Jóváhagyja a tranzakció megszakítását?"));
    const QString caption
        = langText(m_dm, QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
    // Any answer but Yes keeps the window open and leaves the pending changes untouched.
    if (platform::ui::askQuestion(text, caption) != DialogButton::Yes) return false;
    // All levels are cancelled, even when the question came from the webshop dialog, which is
    // bound to just one of them.
    for (int n = 1; n <= Szintek; ++n)
        if (editing(Fajta(n))) Fajta(n).cancel();
    return true;
}

pick::PickResult TFajtaForm::pickFajtak(const pick::PickRequest& request)
{
    // The presets fajta1, fajta2 and so on name the row to stand on in each level; a missing one
    // becomes 0, which FormShow takes as nothing to look for.
    for (int n = 1; n <= Szintek; ++n)
        KeresettFajtaKod[size_t(n - 1)] = request.presets.value(QStringLiteral("fajta%1").arg(n)).toInt();
    // A single code without a preset for the first level is taken as a first-level code; an
    // explicit fajta1 wins over it.
    if (KeresettFajtaKod[0] == 0 && request.KeresettKod != 0) KeresettFajtaKod[0] = request.KeresettKod;
    // Has to be set before exec(), because FormShow reads it to show Kivalaszt and to look up the
    // presets.
    KivalasztoMod = true;
    exec();
    KivalasztoMod = false;
    pick::PickResult r;
    for (int n = 1; n <= Szintek; ++n)
        r.extras.insert(QStringLiteral("fajta%1").arg(n), KivalasztottFajtaKod[size_t(n - 1)]);
    r.KivalasztottKod = KivalasztottFajtaKod[0];
    return r;
}

pick::PickResult FajtaFormPicker::pick(const pick::PickRequest& request)
{
    // Both an unset callback and one that returns no form lead to the message and an empty result.
    TFajtaForm* form = m_form ? m_form() : nullptr;
    if (!form) {
        pick::showPickerMissing();
        return {};
    }
    return form->pickFajtak(request);
}

// ---- showing and closing -----------------------------------------------------------------

void TFajtaForm::FormShow()
{
    QStringList captions;
    int szelesseg = 0;
    // If the settings cannot be read, the captions stay empty and the width 0; the code below
    // copes with both.
    runAction([&] {
        const items::FajtaBeallitasok b = items::fajtaBeallitasok(*m_conn);
        if (b.van) {
            for (int i = 0; i < Szintek; ++i) captions << b.nevek.value(i);
            szelesseg = b.szelesseg;
        }
    });
    // Six levels at 200 give 1200, while six at 100 give 600 and are raised to 900.
    m_gridPanel->setMinimumWidth(std::max(900, Szintek * szelesseg));
    const bool kodLathato = IniFunct::MainTable.UserKod == 1;
    for (int n = 1; n <= Szintek; ++n) {
        const int col = model(n)->columnOf(kKod);
        if (col >= 0 || kodLathato) {
            std::vector<platform::ui::GridColumn> cols = model(n)->columns();
            // Only the code column changes, and the visibility is set both ways, so a column
            // hidden at one showing can appear at the next.
            for (auto& c : cols)
                if (c.fieldName == kKod) c.visible = kodLathato;
            model(n)->setColumns(cols);
        }
        PanelFej(n)->setText(captions.value(n - 1));
    }
    // Clears the codes of an earlier pick, so they cannot be returned for this one.
    KivalasztottFajtaKod = {};
    Kivalaszt->setVisible(KivalasztoMod);
    // The lists are open (the common set-up opened them in level order).
    for (int n = 1; n <= Szintek; ++n)
        if (!Fajta(n).isActive()) runAction([&] { Fajta(n).open(); });
    // The search has to go from the top down: locating a row rereads the levels below it, and a
    // lower level searched first would still be filtered by the wrong parent.
    if (KivalasztoMod)
        for (int n = 1; n <= Szintek; ++n) {
            const int k = KeresettFajtaKod[size_t(n - 1)];
            if (k != 0)
                runAction([&] {
                    Fajta(n).locate(kKod, k,
                                    platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                                        | platform::db::LocateOption::PartialKey);
                });
        }
    FreshActions();
    // These only set the buttons; the same rights are checked again in the query events when the
    // operation runs. The edit right has no button here and is left to beforeEdit.
    runAction([this] {
        const bool ins = hasRight("i");
        const bool del = hasRight("d");
        for (int n = 1; n <= Szintek; ++n) {
            Ujtetel(n)->setEnabled(ins);
            Torles(n)->setEnabled(del);
        }
    });
    for (int n = 2; n <= Szintek; ++n) MenuAllapot(n);
    // Kept for NyomtatasExecute, which writes it onto the report.
    runAction([this] { m_tulajdonosLine = IniFunct::GetTulajdonosLine(*m_conn); });
    if (DBGrid(1)->isVisible()) DBGrid(1)->setFocus();
}

void TFajtaForm::done(int result)
{
    bool mayClose = true;
    // If asking the question itself fails, the window may close only when nothing is pending, so a
    // change is not dropped without an answer.
    if (!runAction([&] { mayClose = KilepesEngedelyezett(); })) mayClose = !Folyamatban();
    // accept() and reject() both arrive here, and returning without the base call leaves the
    // window open.
    if (!mayClose) return;
    LumaroForm::done(result);
}

void TFajtaForm::FormClose()
{
    // The item windows show category names from the data module's cache.
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    // Otherwise the next plain opening would still offer Kivalaszt, and Enter would choose a row
    // instead of editing it.
    KivalasztoMod = false;
}

void TFajtaForm::resizeEvent(QResizeEvent* event)
{
    LumaroForm::resizeEvent(event);
    // Lay the columns out again.
    m_gridPanel->resize(m_gridPanel->width() + 1, m_gridPanel->height());
}

// ---- keys ----------------------------------------------------------------------------------

int TFajtaForm::levelOf(const QObject* grid) const
{
    // 0 stands for any object that is not a level's grid, which lets eventFilter use the result
    // directly as its condition.
    for (int n = 1; n <= Szintek; ++n)
        if (DBGrid(n) == grid) return n;
    return 0;
}

bool TFajtaForm::EscapeKey()
{
    // Escape takes back the pending change in every level and leaves idle ones alone; the answer
    // is true even when there was nothing to undo.
    runAction([this] {
        for (int n = 1; n <= Szintek; ++n) VisszavonasExecute(n);
    });
    return true;
}

void TFajtaForm::gridKey(int n, QKeyEvent* event, bool& handled)
{
    // Set for the keys that return from within the switch; the rest reach the reset below it.
    handled = true;
    switch (event->key()) {
    case Qt::Key_Insert:
        runAction([&] { UjtetelExecute(n); });
        return;
    case Qt::Key_Delete:
        runAction([&] { TorlesExecute(n); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (KivalasztoMod) {
            runAction([&] { KivalasztExecute(); });
        } else if (runAction([&] { ModositasExecute(n); }) && editing(Fajta(n))) {
            // Reached only if the row really is in edit. For the placeholder or a missing right
            // the edit is aborted and the focus stays in the list.
            FirstField(n)->setFocus();
        }
        return;
    default:
        break;
    }
    handled = false;
    // Combinations with Ctrl or Alt are left to the shortcuts.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
    // A single letter or digit, accented letters included, opens the search by name. Arrow keys
    // produce no such text and go on to the grid.
    if (event->text().size() != 1 || !event->text().at(0).isLetterOrNumber()) return;
    handled = true;
    const QChar typed = event->text().at(0);
    runAction([&] { IniFunct::ShowKeresesPopup(typed, this, &Fajta(n), kNev); });
}

bool TFajtaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (const int n = levelOf(watched)) {
            bool handled = false;
            gridKey(n, static_cast<QKeyEvent*>(event), handled);
            // Swallowed, so the table view does not also act on it, for example with its own
            // search on typed letters.
            if (handled) return true;
        }
    return LumaroForm::eventFilter(watched, event);
}

// ---- the category tree report ---------------------------------------------------------------

platform::report::Report& TFajtaForm::QuickRep_temp_tetel_fajtak()
{
    // Built once and reused; what changes from print to print is set in NyomtatasExecute.
    if (!m_report) buildReport();
    return *m_report;
}

void TFajtaForm::buildReport()
{
    using namespace platform::report;
    m_report = std::make_unique<Report>(QStringLiteral("QuickRep_temp_tetel_fajtak"));
    Report& r = *m_report;
    r.title = QStringLiteral("Tétel lista");
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    r.printIfEmpty = true;
    // The printable width in pixels, taken after paper and orientation are set because it depends
    // on both. Control geometry below is in pixels, while band heights are converted to
    // millimetres.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(30));
    Control& t = head.addLabel(QStringLiteral("QRLabel_cim"), QStringLiteral("Fajta lista"), {});
    t.setPixelGeometry(0, 0, w, 24);
    t.font = reportFont(14, true);
    t.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    Band& ch = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), pxToMm(20));
    Control& c = ch.addLabel(QStringLiteral("QRLabel_fajta_nev"), QStringLiteral("Fajta név"), {});
    c.setPixelGeometry(0, 0, 300, 18);
    c.font = reportFont(9, true);
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(18));
    Control& nev = detail.addDataText(QStringLiteral("QRDBText_fajta_nev"), QStringLiteral("fajta_nev"), {});
    nev.setPixelGeometry(50, 1, 500, 16);
    const QByteArray branch = markImage(true);
    const QByteArray guide = markImage(false);
    Control& list = detail.addControl(ControlKind::Image, QStringLiteral("QRImage_list"), {});
    list.imageBytes = branch;
    list.setPixelGeometry(10, 1, 30, 16);
    // Four guides serve the deepest rows. Their left edge is provisional, and beforePrint finds
    // and moves them by these names.
    for (int i = 1; i <= 4; ++i) {
        Control& g = detail.addControl(ControlKind::Image, QStringLiteral("QRImage%1").arg(i), {});
        g.imageBytes = guide;
        g.setPixelGeometry(0, 1, 30, 16);
    }
    // Each row is indented by its depth and tinted by its level.
    detail.beforePrint = [this](Band& band, bool&) {
        DataSource* src = band.report().dataSource;
        if (!src) return;
        const int szint = src->value(QStringLiteral("szint")).toInt();
        const int fajtaKod = src->value(QStringLiteral("fajta_kod")).toInt();
        // Depth 3 gives left 150: name at 150, elbow at 110, first guide at 60. A depth 2 row has
        // its elbow at 60 too, so the guide continues the parent's line. At depth 1 the name
        // stands at 50 with no mark, and at depth 6 all four guides show, from 210 down to 60.
        const double left = 50.0 * szint;
        auto place = [&](const char* name, double x, bool shown) {
            if (Control* ctl = band.control(QLatin1String(name))) {
                ctl->geometry.moveLeft(pxToMm(x));
                ctl->enabled = shown;
            }
        };
        place("QRDBText_fajta_nev", left, true);
        place("QRImage_list", left - 40, left > 50);
        place("QRImage1", left - 90, szint > 2);
        place("QRImage2", left - 140, szint > 3);
        place("QRImage3", left - 190, szint > 4);
        place("QRImage4", left - 240, szint > 5);
        // The shift grows with fajta_kod, not with the depth: 15 for the first level, 45 for the
        // third.
        band.color = IniFunct::ShiftColor(IniFunct::ThemeColors(4), 15 * fajtaKod);
    };
    master::ListFooterLook footer;
    footer.band = QStringLiteral("PageFooterBand1");
    master::addListFooter(r, pxToMm(w), footer);
}

void TFajtaForm::NyomtatasExecute()
{
    using namespace platform::report;
    // The run number comes from a sequence: two workstations printing at the
    // same moment never share one (and never delete each other's rows).
    const int alkalom = items::fajtaListaAlkalom(*m_conn);
    m_alkalom = alkalom;
    // Clears rows left under this number, so the list holds only what this run puts in.
    items::fajtaListaTorles(*m_conn, alkalom);
    // Removes the run's rows on every way out, including an exception from the fill or the
    // preview. Being declared before the query, it runs after the query is gone. The catch is
    // needed because an exception leaving a destructor would end the program.
    struct Cleanup {
        platform::db::Connection* conn;
        int alkalom;
        ~Cleanup()
        {
            try {
                items::fajtaListaTorles(*conn, alkalom);
            } catch (...) {
                // A lost connection leaves the rows; the next run with this
                // number never comes, and they harm no other run.
            }
        }
    } cleanup{m_conn, alkalom};
    items::fajtaListaFeltoltes(*m_conn, alkalom);

    QStringList csoport;
    const items::FajtaBeallitasok b = items::fajtaBeallitasok(*m_conn);
    // A missing name becomes an empty entry, so the list has one entry for each level.
    for (int i = 0; i < Szintek; ++i) csoport << b.nevek.value(i);

    TZReadOnlyQuery q(m_conn);
    q.setName(QStringLiteral("temp_tetel_fajtakZQuery"));
    q.sql().setLines(items::fajtaListaSql());
    q.setParam(QStringLiteral("alkalom"), alkalom);
    q.addCalculatedField(QStringLiteral("fajta_csoport"), platform::db::FieldType::String);
    q.addCalculatedField(QStringLiteral("fajta_nev"), platform::db::FieldType::String);
    // The level number counts from 1 and the list from 0. A row "Csavar" with fajta_kod 2 prints
    // as "Csavar (Alcsoport)" if the second level is called "Alcsoport". The names are captured by
    // value, so the handler does not depend on the local list.
    q.events().onCalcFields = [csoport](Dataset& ds) {
        const QString cs = csoport.value(int(ds.fieldByName(QStringLiteral("fajta_kod")).asInteger()) - 1);
        ds.fieldByName(QStringLiteral("fajta_csoport")).setValue(cs);
        ds.fieldByName(QStringLiteral("fajta_nev"))
            .setValue(ds.fieldByName(kNev).asString() + QStringLiteral(" (") + cs + u')');
    };
    q.open();

    Report& r = QuickRep_temp_tetel_fajtak();
    // Written at each print, because the report is kept while the line may have been read again
    // since.
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos"))) o->caption = m_tulajdonosLine;
    DatasetSource source(q);
    r.dataSource = &source;
    // The report outlives this call, but the source and the query do not. Declared last, this runs
    // first on leaving and takes the pointer out before they are destroyed, even when the preview
    // throws.
    struct Detach {
        Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{r};
    r.PreviewModal();
}
