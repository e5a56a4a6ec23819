/*
 * Shows the category levels side by side and passes the user's actions on them to a DunelSzorzo,
 * which holds the datasets and the pending changes. In each level the grid and the edit fields are
 * bound to the same dataset, so the fields follow the grid's current row. DunelSzorzo reports
 * changes of state through a callback, and FreshActions then switches the undo and exit actions.
 * FormShow opens the datasets and FormClose closes them. Key presses in a grid become commands in
 * eventFilter, and done asks about pending changes before it lets the window end.
 */
#include "custom/window/dunel_szorzo_form.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "data/dm_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/rules/master_editor.h"
#include "data/z_query.h"
#include "items/fajta_helpers.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

namespace custom {

using platform::ui::guarded;
using platform::ui::runAction;

TEGYEDI_65_fajta_dunel_szorzoForm::TEGYEDI_65_fajta_dunel_szorzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
    , m_szorzo(std::make_unique<DunelSzorzo>(dm, conn))
{
    setObjectName(QStringLiteral("EGYEDI_65_fajta_dunel_szorzoForm"));
    setWindowTitle(QStringLiteral("Fajtatörzs (dunel szorzó)"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissit"));
    Frissit->setShortcut(Qt::Key_F12);
    addWindowAction(Aktualizalas, "Aktualizalas", QStringLiteral("Aktualizálás"));
    addWindowAction(Kivalasztas, "Kivalasztas", QStringLiteral("Kiválasztás"));
    Kivalasztas->setVisible(false); // pick mode only, which no window uses
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(Qt::Key_F1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Frissit, &QAction::triggered, this, guarded([this] { m_szorzo->Frissit(); }));
    connect(Aktualizalas, &QAction::triggered, this, guarded([this] { AktualizalasExecute(); }));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(367); });
    connect(Kilepes, &QAction::triggered, this, [this] { close(); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {Kivalasztas, Frissit, Aktualizalas, Segitseg, Kilepes}) bar->addAction(a);
    root->addWidget(bar);
    auto* box = new QScrollArea(this);
    box->setWidgetResizable(true);
    auto* panel = new QWidget(box);
    auto* cols = new QHBoxLayout(panel);
    cols->setContentsMargins(0, 0, 0, 0);
    // Levels are numbered from 1, while their slots in m_szint start at 0. The DunelSzorzo must
    // exist by now, because each level takes its dataset from it.
    for (int n = 1; n <= Szintek; ++n) buildLevel(n, panel);
    box->setWidget(panel);
    root->addWidget(box, 1);
    // Set only after the levels are built: FreshActions uses every level's Visszavonas action,
    // which is null until buildLevel has run.
    m_szorzo->allapotValtozott = [this] { FreshActions(); };
    SetEnterMovesFocus(true);
    // Without a primary screen the size is left alone. An available area of 1920 by 1040 gives a
    // window of 1820 by 840; a width of 700 gives 640, the lower bound, instead of 600.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize();
        resize(std::max(640, avail.width() - 100), std::max(400, avail.height() - 200));
    }
    FormCreate();
}

TEGYEDI_65_fajta_dunel_szorzoForm::~TEGYEDI_65_fajta_dunel_szorzoForm() = default;

// Builds the column of level n and stores its widgets in slot n - 1, where the accessors such as
// DBGrid(n) look them up. n must lie between 1 and Szintek, as the slot index is not checked.
void TEGYEDI_65_fajta_dunel_szorzoForm::buildLevel(int n, QWidget* host)
{
    Szint& s = m_szint[size_t(n - 1)];
    const QString num = QString::number(n);
    const fajta::SzintOszlop oszlop = fajta::szintOszlop(n, host, QStringLiteral("Fajta ") + num);
    QFrame* col = oszlop.keret;
    QVBoxLayout* lay = oszlop.lay;
    s.fej = oszlop.fej;
    s.visszavonas = new QAction(QStringLiteral("Visszavonás"), col);
    s.visszavonas->setObjectName(QStringLiteral("Visszavonas") + num);
    addAction(s.visszavonas);
    s.rogzites = new QAction(QStringLiteral("Rögzítés"), col);
    // Level 1 has no number in this name: the actions are called Rogzites, Rogzites2, Rogzites3
    // and so on. A lookup by object name has to allow for that.
    s.rogzites->setObjectName(n == 1 ? QStringLiteral("Rogzites") : QStringLiteral("Rogzites") + num);
    addAction(s.rogzites);
    auto* tb = new QToolBar(col);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb->addAction(s.visszavonas);
    lay->addWidget(tb);
    TZQuery* q = &m_szorzo->Fajta(n);
    s.grid = fajta::szintRacs(n, col);
    s.model = new platform::ui::DatasetModel(q, this);
    s.model->setColumns(master::gridColumns({{QStringLiteral("lang_0000040e"), QStringLiteral("Név"), 150},
                                             {QStringLiteral("dunel_szorzo"), QStringLiteral("szorzó"), 60},
                                             {QStringLiteral("kod"), QStringLiteral("Kód"), 50}}));
    fajta::szintRacsModell(s.grid, s.model, this);
    connect(s.grid, &QTableView::doubleClicked, this, [this] { Kivalasztas->trigger(); });
    lay->addWidget(s.grid, 1);
    AddLayoutGrid(s.grid);
    auto* form = new QFormLayout;
    s.nev = new QLineEdit(col);
    s.nev->setObjectName(QStringLiteral("EditNev") + num);
    // The name is shown for orientation only; of the two fields just the multiplier can be edited.
    s.nev->setReadOnly(true);
    platform::ui::bindLineEdit(s.nev, q, QStringLiteral("lang_0000040e"));
    s.szorzo = new QLineEdit(col);
    s.szorzo->setObjectName(QStringLiteral("EditSzorzo") + num);
    platform::ui::bindLineEdit(s.szorzo, q, QStringLiteral("dunel_szorzo"));
    form->addRow(QStringLiteral("Név:"), s.nev);
    form->addRow(QStringLiteral("Szorzó:"), s.szorzo);
    lay->addLayout(form);
    s.gomb = new QPushButton(QStringLiteral("Rögzítés"), col);
    s.gomb->setObjectName(QStringLiteral("RogzitesButton") + num);
    // A push button in a dialog is auto-default, so Enter in an edit field could press it. In this
    // window Enter is to move the focus instead.
    s.gomb->setAutoDefault(false);
    // The button only triggers the action, so both ways of saving run the one handler connected
    // below.
    connect(s.gomb, &QPushButton::clicked, s.rogzites, &QAction::trigger);
    lay->addWidget(s.gomb);
    // n is captured by value because the handler runs long after this method has returned. After
    // saving, the focus returns to the grid, where the keys of eventFilter work again.
    connect(s.rogzites, &QAction::triggered, this, guarded([this, n] {
                m_szorzo->Rogzites(n);
                DBGrid(n)->setFocus();
            }));
    connect(s.visszavonas, &QAction::triggered, this, guarded([this, n] { m_szorzo->Visszavonas(n); }));
}

void TEGYEDI_65_fajta_dunel_szorzoForm::FormShow()
{
    const analyses::AnalizisBeallitasok b = analyses::analizisBeallitasok(m_conn);
    for (int n = 1; n <= Szintek; ++n) {
        // A list with fewer names than levels gives an empty text here, and the header falls back
        // to the number, for example "Fajta 3".
        const QString nev = b.fajtaNevek.value(n - 1);
        PanelFej(n)->setText(nev.isEmpty() ? QStringLiteral("Fajta %1").arg(n) : nev);
        // The column is looked up by field name, so this keeps working if the grid's columns are
        // reordered. The code column is shown only when UserSuperuser is 1.
        const int kod = m_szint[size_t(n - 1)].model->columnOf(QStringLiteral("kod"));
        DBGrid(n)->setColumnHidden(kod, IniFunct::MainTable.UserSuperuser != 1);
    }
    runAction([this] { m_szorzo->open(); });
    // Sets the actions to match the state after opening, without relying on the callback having
    // fired.
    FreshActions();
}

void TEGYEDI_65_fajta_dunel_szorzoForm::FormClose()
{
    m_szorzo->close();
    // Other windows read the new names.
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
}

// Each level's undo action follows that level's own pending change, while one pending level is
// enough to block Kilepes. With a change only in level 3, Visszavonas(3) is on, the others are off
// and Kilepes is off.
void TEGYEDI_65_fajta_dunel_szorzoForm::FreshActions()
{
    bool any = false;
    for (int n = 1; n <= Szintek; ++n) {
        const bool e = m_szorzo->Folyamatban(n);
        Visszavonas(n)->setEnabled(e);
        any = any || e;
    }
    Kilepes->setEnabled(!any);
}

bool TEGYEDI_65_fajta_dunel_szorzoForm::KilepesEngedelyezett()
{
    // Without a pending change there is no question. A yes undoes the changes of all levels before
    // true is returned; a no leaves them as they are.
    if (!m_szorzo->Folyamatban()) return true;
    if (!platform::ui::confirm(tranzakcioMegszakitasKerdes(m_dm), tranzakcioMegszakitasCim(m_dm))) return false;
    m_szorzo->VisszavonasMind();
    return true;
}

void TEGYEDI_65_fajta_dunel_szorzoForm::AktualizalasExecute()
{
    QProgressDialog progress(QStringLiteral("frissítés folyamatban ....\r"), QString(), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    // Without this the dialog would wait for Qt's default delay before appearing. As it is modal,
    // setValue also processes events, which lets it be drawn before the long call.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the progress dialog and so destroyed before it: the cursor is restored first,
    // also when Aktualizalas throws.
    struct Vissza {
        ~Vissza() { QApplication::restoreOverrideCursor(); }
    } vissza;
    m_szorzo->Aktualizalas();
    // Reaching the maximum makes the dialog reset and hide itself.
    progress.setValue(1);
}

// Escape undoes the pending changes of all levels without a question, unlike the way through
// KilepesEngedelyezett, and returns true whatever the outcome.
bool TEGYEDI_65_fajta_dunel_szorzoForm::EscapeKey()
{
    runAction([this] { m_szorzo->VisszavonasMind(); });
    return true;
}

// Gives the level whose grid the object is, or 0 for anything else. As levels start at 1,
// eventFilter can use the 0 as false.
int TEGYEDI_65_fajta_dunel_szorzoForm::levelOf(const QObject* o) const
{
    for (int n = 1; n <= Szintek; ++n)
        if (o == DBGrid(n)) return n;
    return 0;
}

// Handles key presses that come from a level's grid; other events, and keys not used here, go on
// to LumaroForm. Returning true stops the event, so the grid does not act on the same key as well.
bool TEGYEDI_65_fajta_dunel_szorzoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (const int n = levelOf(watched)) {
            auto* k = static_cast<QKeyEvent*>(event);
            switch (k->key()) {
            case Qt::Key_Insert: runAction([&] { m_szorzo->Uj(n); }); return true;
            case Qt::Key_Delete: runAction([&] { m_szorzo->Torles(n); }); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The focus moves to the multiplier only if the edit began without an error and
                // the level now has a pending change; otherwise it stays in the grid.
                if (runAction([&] { m_szorzo->Modositas(n); }) && m_szorzo->Folyamatban(n)) EditSzorzo(n)->setFocus();
                return true;
            default: break;
            }
            // A plain letter or digit opens the search on the name column, starting with that
            // character. Typing "a" does so, while Ctrl+A and keys without a text, such as F5,
            // pass through to LumaroForm.
            if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && k->text().size() == 1
                && k->text().at(0).isLetterOrNumber()) {
                const QChar typed = k->text().at(0);
                runAction([&] { IniFunct::ShowKeresesPopup(typed, this, &m_szorzo->Fajta(n), QStringLiteral("lang_0000040e")); });
                return true;
            }
        }
    return LumaroForm::eventFilter(watched, event);
}

void TEGYEDI_65_fajta_dunel_szorzoForm::done(int result)
{
    bool mayClose = true;
    // If the question or the undo fails, the answer is not used, and the window may close only
    // when no change is pending any more.
    if (!runAction([&] { mayClose = KilepesEngedelyezett(); })) mayClose = !m_szorzo->Folyamatban();
    // Returning without calling the base class keeps the window open.
    if (!mayClose) return;
    LumaroForm::done(result);
}

} // namespace custom
