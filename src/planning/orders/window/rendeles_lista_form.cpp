/*
 * Supplies the common half of an order list window: its actions and tool bar, the code filter
 * edits, the refresh-needed state and small helpers for reading the current line of a query. A
 * derived constructor calls alapAkciok first, because that call fills the action pointers which
 * oszlopMenu, elavult and frissitve dereference. A changed filter goes through elavult, which
 * marks the lists stale without querying; the derived FrissitExecute reads them again and calls
 * frissitve to clear the mark. The queries, the item picker and the reservation rebuild work on
 * the connection given at construction.
 */
#include "planning/orders/window/rendeles_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/dm_fwd.h"
#include "data/ini_funct_print.h"
#include "data/pick_partner.h"
#include "data/windows/column_actions.h"
#include "data/z_query.h"
#include "planning/orders/foglalasok.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

TRendelesListaForm::TRendelesListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

TRendelesListaForm::~TRendelesListaForm() = default;

// Fills the action members through their addresses, the derived window's own ones included, so
// none of them may be used before this call. Only the first entry of `sajat` also gets a place on
// the tool bar; the rest are left for the caller to put on a menu.
QToolBar* TRendelesListaForm::alapAkciok(const QList<std::pair<QAction**, std::pair<const char*, QString>>>& sajat)
{
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    for (const auto& [action, felirat] : sajat) addWindowAction(*action, felirat.first, felirat.second);
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->addAction(Frissit);
    bar->addAction(Nyomtatas);
    if (!sajat.isEmpty()) bar->addAction(*sajat.first().first);
    bar->addAction(Segitseg);
    bar->addAction(Kilepes);
    SpeedButton4 = foglalasFrissitoGomb(this);
    bar->addWidget(SpeedButton4);
    // oszlopRacs() is asked when the action fires, not when it is connected, so the answer can
    // follow the tab that is open at that moment.
    connect(OszlopKarbantartas, &QAction::triggered, this, platform::ui::guarded([this] { dmwindows::editGridColumns(oszlopRacs()); }));
    connect(OszlopMentes, &QAction::triggered, this, platform::ui::guarded([this] { SaveGridLayouts(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(Frissit, &QAction::triggered, this, platform::ui::guarded([this] { FrissitExecute(); }));
    connect(Nyomtatas, &QAction::triggered, this, platform::ui::guarded([this] { NyomtatasExecute(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, platform::ui::guarded([this] { SpeedButton4Click(); }));
    return bar;
}

void TRendelesListaForm::oszlopMenu(const QList<QTableView*>& racsok)
{
    for (QTableView* g : racsok) {
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->addActions({OszlopKarbantartas, OszlopMentes});
    }
}

void TRendelesListaForm::elavult()
{
    m_frissitendo = true;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void TRendelesListaForm::frissitve()
{
    m_frissitendo = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

platform::db::Connection& TRendelesListaForm::kapcsolat() const { return m_conn; }

std::unique_ptr<TZReadOnlyQuery> TRendelesListaForm::lekerdezes(const QString& nev) const
{
    auto q = std::make_unique<TZReadOnlyQuery>(&m_conn);
    q->setObjectName(nev);
    return q;
}

// `kod` is captured by reference, so the variable must outlive the edit; a member of the window
// does. When `valaszt` returns false the names and the refresh mark stay as they were. Delete sets
// the code to 0, the value for no filter.
QLineEdit* TRendelesListaForm::kodSzuro(const QString& nev, int& kod, std::function<bool(int&)> valaszt)
{
    return szuroEdit(
        this, nev,
        [this, &kod, valaszt = std::move(valaszt)] {
            if (!valaszt(kod)) return;
            szurokKiir();
            elavult();
        },
        [this, &kod] {
            kod = 0;
            szurokKiir();
            elavult();
        },
        [this] { FrissitExecute(); });
}

// The item picker needs the connection to check the item's type, hence the lambda; the two filters
// below can pass a plain function.
QLineEdit* TRendelesListaForm::tetelSzuro(const QString& nev, int& kod)
{
    return kodSzuro(nev, kod, [this](int& k) { return keszletesTetelValaszt(kapcsolat(), k); });
}

QLineEdit* TRendelesListaForm::partnerSzuro(const QString& nev, int& kod) { return kodSzuro(nev, kod, &pick::partnerKod); }

QLineEdit* TRendelesListaForm::uzletkotoSzuro(const QString& nev, int& kod) { return kodSzuro(nev, kod, &uzletkotoValaszt); }

// Button i gets the id `elso` + i: three buttons from 0 are numbered 0, 1 and 2. Callers read the
// choice back by that id, so the order of `gombok` carries meaning.
QButtonGroup* TRendelesListaForm::kapcsolok(QWidget* parent, QBoxLayout* sor, const QList<std::pair<QString, QString>>& gombok,
                                            int elso)
{
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < gombok.size(); ++i) {
        auto* b = new QToolButton(parent);
        b->setObjectName(gombok[i].first);
        b->setText(gombok[i].second);
        b->setCheckable(true);
        group->addButton(b, elso + i);
        sor->addWidget(b);
    }
    sor->addStretch();
    return group;
}

// Taken before a query is reopened, so that the same line can be found again. An empty result
// tells the caller there is no position to restore.
QVariantList TRendelesListaForm::kulcsErtekek(TZReadOnlyQuery& q, const QStringList& mezok)
{
    QVariantList v;
    if (q.isActive() && !q.isEmpty())
        for (const QString& m : mezok) v << q.fieldByName(m).value();
    return v;
}

void TRendelesListaForm::bizonylatElonezet(TZReadOnlyQuery& q)
{
    if (!q.isActive() || q.isEmpty()) return;
    IniFunct::PrintRequest req;
    req.kod = q.fieldByName(QStringLiteral("fej_kod")).asInteger();
    req.kind = IniFunct::PrintKind::Preview;
    req.role = IniFunct::PrintRole::Document;
    IniFunct::PrintBizonylat(req);
}

void TRendelesListaForm::foglalasFrissites(int tetelKod)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out, also when the rebuild or the refresh
    // throws. The hourglass therefore covers both calls.
    struct Vissza {
        ~Vissza() { QApplication::restoreOverrideCursor(); }
    } vissza;
    foglalasRendezes(m_conn, tetelKod);
    FrissitExecute();
}

} // namespace planning::orders
