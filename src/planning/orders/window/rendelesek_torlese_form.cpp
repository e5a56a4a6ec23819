/*
 * Shows a list of customer or supplier orders and cancels all the loaded ones in one run. The base
 * class builds the date filter, toolbar and grid; each derived window supplies its columns, its
 * menu point and, through listaSql(), its query. Showing the window sets the default dates and
 * loads the list, while a later filter change only marks it stale until FrissitExecute().
 * stornozasExecute() passes the loaded codes to csoportosSztorno(), whose callback prints and lets
 * pending events in, so m_fut bars a second start and closing until the run ends.
 */
#include "planning/orders/window/rendelesek_torlese_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_print.h"
#include "data/windows/action_bar.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "data/z_query.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace planning::orders {

using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::guarded;

// listaSql() is still pure virtual while this constructor runs, so no list can be loaded here; the
// first load waits for FormShow().
TRendelesTorlesForm::TRendelesTorlesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent, const QString& nev, const QString& cim, const char* menuPont,
                                         const std::vector<std::pair<QString, QString>>& oszlopok)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_lista(std::make_unique<TZReadOnlyQuery>(&conn))
    , m_menuPont(QString::fromLatin1(menuPont))
{
    setObjectName(nev);
    setWindowTitle(cim);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_lista->setObjectName(QStringLiteral("ListaZQuery"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(dmwindows::actionToolBar(
        this, {{Frissit, "Frissit", QStringLiteral("Frissítés"), [this] { FrissitExecute(); }},
               {Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet")},
               {stornozas, "stornozas", QStringLiteral("Csoportos sztornózás"), [this] { stornozasExecute(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); }}}));
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    auto* szurok = new QHBoxLayout;
    szurok->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), this));
    ComboBox_datum = new QComboBox(this);
    ComboBox_datum->setObjectName(QStringLiteral("ComboBox_datum"));
    ComboBox_datum->addItem(QStringLiteral("Bizonylat kelte"));
    szurok->addWidget(ComboBox_datum);
    DateEdit_tol = dmwindows::dateField(this, QStringLiteral("DateEdit_tol"));
    DateEdit_ig = dmwindows::dateField(this, QStringLiteral("DateEdit_ig"));
    // Either date only marks the list stale; nothing is queried until the user refreshes.
    for (QDateEdit* d : {DateEdit_tol, DateEdit_ig}) {
        szurok->addWidget(d);
        connect(d, &QDateEdit::dateChanged, this, [this] { elavult(); });
    }
    szurok->addStretch();
    root->addLayout(szurok);

    DBGrid1 = rendelesRacs(this, QStringLiteral("DBGrid1"), m_lista.get(), oszlopok);
    root->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);
}

// Defined here because the header only forward-declares TZReadOnlyQuery, and the unique_ptr needs
// the complete type to delete it.
TRendelesTorlesForm::~TRendelesTorlesForm() = default;

TorlesSzuro TRendelesTorlesForm::szuro() const
{
    TorlesSzuro sz;
    sz.tol = DateEdit_tol->date();
    sz.ig = DateEdit_ig->date();
    sz.visszaSztorno = m_visszaSztorno;
    return sz;
}

void TRendelesTorlesForm::FormShow()
{
    const TorlesSzuro sz = torlesAlapSzuro(QDate::currentDate());
    {
        // Without the blockers, setting the default dates would fire dateChanged and mark the list
        // stale just before it is loaded.
        const QSignalBlocker b1(DateEdit_tol), b2(DateEdit_ig);
        DateEdit_tol->setDate(sz.tol);
        DateEdit_ig->setDate(sz.ig);
    }
    // The box holds a single entry and szuro() does not read it; the choice has no effect on the
    // query.
    ComboBox_datum->setCurrentIndex(0);
    FrissitExecute();
}

void TRendelesTorlesForm::FormClose() { m_lista->close(); }

void TRendelesTorlesForm::closeEvent(QCloseEvent* e)
{
    // Not while a run waits for its prints between two stornos.
    if (m_fut) {
        // Disabling Kilepes covers only the toolbar action; a close from the window frame arrives
        // here and is dropped while the run still uses this object.
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

void TRendelesTorlesForm::elavult()
{
    m_frissitendo = true;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void TRendelesTorlesForm::FrissitExecute()
{
    // Opened first, so that if this throws, the stale flag and the warning icon stay as they were.
    megnyit(*m_lista, listaSql(szuro()), FormName() + QStringLiteral("_ListaZQuery.sql"));
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
    m_frissitendo = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

void TRendelesTorlesForm::stornozasExecute()
{
    // processEvents() in the callback below can deliver another trigger while the first run is
    // still on the stack.
    if (m_fut) return;
    m_fut = true;
    stornozas->setEnabled(false);
    Kilepes->setEnabled(false);
    DBGrid1->setEnabled(false);
    // Whatever happens, the window comes back with the list reloaded.
    struct Vissza {
        // A local struct has the access rights of the enclosing member function, so it may reset
        // the private m_fut. Its destructor runs on a No to the first question, on an exception
        // and on the normal end alike.
        TRendelesTorlesForm& f;
        ~Vissza()
        {
            f.m_fut = false;
            f.stornozas->setEnabled(true);
            f.Kilepes->setEnabled(true);
            f.DBGrid1->setEnabled(true);
            // Destructors are noexcept by default, so an exception leaving this one would end the
            // program; the reload therefore goes through runAction() instead of being called
            // directly.
            platform::ui::runAction([this] { f.FrissitExecute(); });
        }
    } vissza{*this};
    // Cleared before the first question, so a run stopped there leaves an empty result in
    // utolsoFutas() and not the previous run's.
    m_futas = {};
    const DialogButtons igenNem = DialogButtons(DialogButton::Yes) | DialogButton::No;
    if (platform::ui::askQuestion(QStringLiteral("Kezdődhet a sztornózási folyamat?"), QStringLiteral("Csoportos sztornózás"),
                                  igenNem, DialogButton::No)
        != DialogButton::Yes)
        return;
    // Anything but Yes here only turns printing off; the stornos still go ahead.
    const bool nyomtat = platform::ui::askQuestion(QStringLiteral("Az elkészült bizonylatok nyomtatásra kerüljönek?"),
                                                   QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása"), igenNem,
                                                   DialogButton::No)
                         == DialogButton::Yes;
    // The codes are copied out before the first storno. With rows of kod 7, 9 and 12 loaded, the
    // run covers exactly these three, even if a refresh taken in between two stornos reopens
    // m_lista.
    QList<int> kodok;
    // A list that is not open gives no codes; the run is then called with an empty list and the
    // summary still appears.
    if (m_lista->isActive())
        for (int i = 0; i < m_lista->recordCount(); ++i)
            kodok << m_lista->valueAt(i, m_lista->fieldByName(QStringLiteral("kod")).index()).toInt();
    // Each storno has committed before its print and before the window
    // takes its pending events.
    m_futas = csoportosSztorno(m_dm, m_menuPont, kodok, [nyomtat](int, int uj) {
        // The callback's first argument is ignored; what gets printed is the document whose code
        // comes as the second.
        if (nyomtat) {
            IniFunct::PrintRequest req;
            req.kod = uj;
            req.kind = IniFunct::PrintKind::Paper;
            req.role = IniFunct::PrintRole::Document;
            IniFunct::PrintBizonylat(req);
        }
        // Keeps the window repainting during a long run, at the price of re-entrancy: clicks and
        // close requests are handled here, which is why m_fut is checked in both places.
        QApplication::processEvents();
    });
    // Shown while vissza is still alive, so the controls are released and the list reloaded only
    // after this call returns.
    platform::ui::showMessage(sztornoOsszegzes(m_dm, m_futas), QStringLiteral("Csoportos sztornózás"));
}

// ---- customer orders ------------------------------------------------------------

Tfoglalasok_torleseForm::Tfoglalasok_torleseForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TRendelesTorlesForm(dm, conn, parent, QStringLiteral("foglalasok_torleseForm"), QStringLiteral("Vevői rendelés tábla törlése"),
                          kFoglalasTorlesMenu,
                          {{QStringLiteral("raktar_nev"), QStringLiteral("Raktár")},
                           {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                           {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                           {QStringLiteral("telj_datum"), QStringLiteral("Telj.dátum")},
                           {QStringLiteral("partner_nev"), QStringLiteral("Vevő neve")},
                           {QStringLiteral("c_userid"), QStringLiteral("Létrehozó neve")}})
{
    addWindowAction(RendelesMegjelenites, "RendelesMegjelenites", QStringLiteral("Rendelés megjelenítése"));
    // Placed before Kilepes so that exit stays last. If no toolbar of this name is found, the
    // action is still reachable by double-click.
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) bar->insertAction(Kilepes, RendelesMegjelenites);
    addWindowAction(Visszasztornozas, "Visszasztornozas", QStringLiteral("sztornó bizonylatok megjelenítése (visszasztornózás)"));
    Visszasztornozas->setCheckable(true);
    // With this policy Qt builds the pop-up menu from the grid's own actions, so addAction() is
    // all the switch needs.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addAction(Visszasztornozas);
    connect(Visszasztornozas, &QAction::toggled, this, [this](bool on) {
        m_visszaSztorno = on;
        elavult();
    });
    connect(RendelesMegjelenites, &QAction::triggered, this, guarded([this] { RendelesMegjelenitesExecute(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { RendelesMegjelenitesExecute(); }));
    // Called last, once the window's own actions exist; the base constructor leaves this call to
    // the derived ones.
    FormCreate();
}

void Tfoglalasok_torleseForm::FormShow()
{
    {
        // The blocker keeps toggled from firing, so its handler does not run and m_visszaSztorno
        // has to be reset by hand below.
        const QSignalBlocker b(Visszasztornozas);
        Visszasztornozas->setChecked(false);
    }
    // Must precede the base FormShow(), which loads the list at once and reads this flag through
    // szuro().
    m_visszaSztorno = false;
    TRendelesTorlesForm::FormShow();
}

void Tfoglalasok_torleseForm::RendelesMegjelenitesExecute()
{
    // The action stays enabled on an empty list, so there may be no record to read a code from.
    if (!lista().isActive() || lista().isEmpty()) return;
    IniFunct::PrintRequest req;
    // Taken from the query's current record; the index that doubleClicked passes is not used.
    req.kod = lista().fieldByName(QStringLiteral("kod")).asInteger();
    req.kind = IniFunct::PrintKind::Preview;
    req.role = IniFunct::PrintRole::Document;
    IniFunct::PrintBizonylat(req);
}

// ---- supplier orders ------------------------------------------------------------

Trendelesek_torleseForm::Trendelesek_torleseForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TRendelesTorlesForm(dm, conn, parent, QStringLiteral("rendelesek_torleseForm"), QStringLiteral("Szállítói rendelések törlése"),
                          kRendelesTorlesMenu,
                          {{QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                           {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                           {QStringLiteral("partner_nev"), QStringLiteral("Beszállító")}})
{
    // Nothing in this window sets m_visszaSztorno, so its filter always carries false.
    FormCreate();
}

} // namespace planning::orders
