/*
 * Supplies the common parts of a stocktaking window: its actions, the warehouse row, the connected
 * and unconnected states, deletion, and the start of a posting. alapAkciok() has to run before
 * raktarSor(), alsoSor() and kapcsoltAllapot(), which use the actions it sets up, and raktarSor()
 * before kapcsoltAllapot(), which clears its label. m_fut and m_megszakitas are shared with the
 * posting run by address: the first keeps the window open, the second carries the user's request
 * to stop.
 */
#include "planning/stocktaking/window/leltar_kezeles_form.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "data/dm_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/windows/action_bar.h"
#include "planning/stocktaking/window/leltar_konyveles_futtatas.h"
#include "planning/stocktaking/window/leltar_lista_jelentes.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace planning::stocktaking {

TLeltarKezelesForm::TLeltarKezelesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
}

// The posting run holds pointers to this window's widgets and flags, so the window must not go
// away while m_fut is set.
void TLeltarKezelesForm::closeEvent(QCloseEvent* e)
{
    if (m_fut) {
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

// Escape calls reject() directly, so the check in closeEvent() would not be enough.
void TLeltarKezelesForm::reject()
{
    if (!m_fut) LumaroForm::reject();
}

void TLeltarKezelesForm::alapAkciok()
{
    addWindowAction(Kapcsolodas, "Kapcsolodas", QStringLiteral("Kapcsolódás a leltárhoz"));
    addWindowAction(LeltarTorles, "LeltarTorles", QStringLiteral("Leltár törlése"));
    addWindowAction(Listazas, "Listazas", QStringLiteral("Leltár lista"));
    addWindowAction(Konyveles, "Konyveles", QStringLiteral("Könyvelés"));
    addWindowAction(Megszakitas, "Megszakitas", QStringLiteral("Megszakítás"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    // The work actions share one connection pattern through this table. The lambda copies the
    // member pointer, because the table is gone once this method returns.
    const std::pair<QAction*, void (TLeltarKezelesForm::*)()> munkak[] = {
        {Kapcsolodas, &TLeltarKezelesForm::KapcsolodasExecute},
        {LeltarTorles, &TLeltarKezelesForm::LeltarTorlesExecute},
        {Listazas, &TLeltarKezelesForm::ListazasExecute},
        {Konyveles, &TLeltarKezelesForm::KonyvelesExecute}};
    for (const auto& [akcio, munka] : munkak)
        connect(akcio, &QAction::triggered, this, [this, munka] { platform::ui::runAction([this, munka] { (this->*munka)(); }); });
    // Stops nothing by itself: it sets the flag whose address konyvelesFuttatas() hands to the
    // posting run.
    connect(Megszakitas, &QAction::triggered, this, [this] { m_megszakitas = true; });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
    // Goes through closeEvent(), so a running posting holds this back too.
    connect(Kilepes, &QAction::triggered, this, &QDialog::close);
}

// The button follows its action, so code elsewhere enables or disables the action alone. With b as
// the context the connection ends when the button is destroyed.
QPushButton* TLeltarKezelesForm::gomb(QAction* a, QWidget* parent)
{
    QPushButton* b = dmwindows::actionPushButton(a, parent);
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    return b;
}

// Hands the delete button back through torlesGomb, so the caller can reach it after the row is
// built.
QHBoxLayout* TLeltarKezelesForm::raktarSor(QPushButton*& torlesGomb)
{
    auto* top = new QHBoxLayout;
    ComboBox_raktar = new QComboBox(this);
    ComboBox_raktar->setObjectName(QStringLiteral("ComboBox_raktar"));
    Label_sorok = new QLabel(this);
    Label_sorok->setObjectName(QStringLiteral("Label_sorok"));
    top->addWidget(new QLabel(QStringLiteral("Raktár:"), this));
    top->addWidget(ComboBox_raktar, 1);
    top->addWidget(new QLabel(QStringLiteral("Sorok száma:"), this));
    top->addWidget(Label_sorok);
    top->addWidget(gomb(Kapcsolodas, this));
    torlesGomb = gomb(LeltarTorles, this);
    top->addWidget(torlesGomb);
    return top;
}

QHBoxLayout* TLeltarKezelesForm::alsoSor()
{
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(gomb(Segitseg, this));
    bottom->addWidget(gomb(Kilepes, this));
    return bottom;
}

// Switches the window between having a warehouse's count open and not. Megszakitas is off in both
// states, and Kapcsolodas stays on in both so that another warehouse can be chosen. m_raktar is
// not touched here; the caller has to keep it in step.
void TLeltarKezelesForm::kapcsoltAllapot(bool on, const QList<QAction*>& sajatAkciok)
{
    for (QWidget* w : m_kapcsolt) w->setEnabled(on);
    for (QAction* a : {Listazas, Konyveles, LeltarTorles}) a->setEnabled(on);
    for (QAction* a : sajatAkciok) a->setEnabled(on);
    Megszakitas->setEnabled(false);
    Kapcsolodas->setEnabled(true);
    if (!on) Label_sorok->clear();
}

void TLeltarKezelesForm::megnyitas()
{
    CloseLookup(m_dm, QStringLiteral("afa_kulcs"));
    CloseLookup(m_dm, QStringLiteral("raktar_nevek"));
    // tabSzelesseg() only widens, so it has to run after this, or the fixed width would undo its
    // result.
    resize(780, 486);
}

// Widens the window to the page that needs the most room, measuring each page while it is the
// current one. With needs of 700, 820 and 760 and a width of 780, the window becomes 820 wide; a
// window already wide enough is left alone.
void TLeltarKezelesForm::tabSzelesseg()
{
    if (!layout()) return;
    int need = minimumSizeHint().width();
    for (QTabWidget* t : findChildren<QTabWidget*>()) {
        const int current = t->currentIndex();
        // Keeps the page changes made for measuring from reaching handlers of the tab widget's
        // signals.
        const QSignalBlocker quiet(t);
        for (int i = 0; i < t->count(); ++i) {
            // The style has to be applied first, as it affects the sizes measured.
            t->widget(i)->ensurePolished();
            t->setCurrentIndex(i);
            layout()->activate();
            need = std::max(need, minimumSizeHint().width());
        }
        t->setCurrentIndex(current);
    }
    layout()->activate();
    if (need > width()) resize(need, height());
}

LeltarFelhasznalo TLeltarKezelesForm::felhasznalo() const { return leltarFelhasznalo(m_conn, IniFunct::MainTable.UserId); }

// True means the deletion was carried out. False covers a running posting, no warehouse (0), a
// refused question and a missing right, of which the last is told to the user here. Other errors
// pass on to the caller.
bool TLeltarKezelesForm::torles(LeltarFajta fajta, const QString& menuPont, std::optional<int> igKod)
{
    if (m_fut || m_raktar == 0) return false;
    if (!platform::ui::confirm(QStringLiteral("A kijelölt raktár teljes leltára törlésre kerüljön?"),
                               QStringLiteral("Leltár törlés.")))
        return false;
    try {
        LeltarService(m_dm).torles(m_raktar, fajta, menuPont, igKod);
    } catch (const LeltarJogHiba& e) {
        platform::ui::showMessage(e.text());
        return false;
    }
    return true;
}

// The run gets addresses, not copies, so what it writes through fut is what closeEvent() and
// torles() see. The combo box and progress bar must exist by now.
void TLeltarKezelesForm::konyvelesFuttatas(const LeltarKonyvelesBeallitas& b, const QString& menuPont)
{
    leltarKonyvelesFuttatas(m_dm, m_conn, b,
                            {.megszakitas = Megszakitas,
                             .konyveles = Konyveles,
                             .progress = ProgressBar1,
                             .raktar = ComboBox_raktar,
                             .fut = &m_fut,
                             .megszakitasJel = &m_megszakitas,
                             .menuPont = menuPont});
}

void TLeltarKezelesForm::jelentes(LeltarJelentes& j)
{
    leltarListaJelentes(m_conn, j);
}

// No selection gives 0, the same value that torles() takes as no warehouse.
int TLeltarKezelesForm::kodja(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

void TLeltarKezelesForm::tolt(QComboBox* box, const QList<KodNev>& sorok, bool egyetValaszt)
{
    box->clear();
    for (const KodNev& r : sorok) box->addItem(r.nev, r.kod);
    // Adding to an empty box selects its first entry, so the -1 is needed to leave the choice
    // open. One row with egyetValaszt set is selected at once; three rows leave nothing selected,
    // and kodja() then gives 0.
    box->setCurrentIndex(egyetValaszt && sorok.size() == 1 ? 0 : -1);
}

} // namespace planning::stocktaking
