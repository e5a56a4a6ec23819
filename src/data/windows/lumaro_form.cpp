/*
 * Runs the common life of a window around its derived class. The first show applies the look,
 * opens the datasets, restores the grid layouts and then calls FormShow; closing calls FormClose
 * while the datasets are still open. m_open pairs the two, so each opening is closed once,
 * whichever of done() and closeEvent() comes first. Help items and the Esc and Enter keys are also
 * handled here.
 */
#include "data/windows/lumaro_form.h"

#include <QtCore/QMetaMethod>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/windows/action_bar.h"
#include "data/windows/about_box.h"
#include "data/ini_funct_env.h"
#include "data/startup_report.h"
#include "data/windows/ini_funct_forms.h"

LumaroForm::LumaroForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_formDm(dm)
{
}

void LumaroForm::FormCreate()
{
    if (StartupSplash* splash = startupOf(m_formDm).Splash())
        splash->IncProgress(QStringLiteral("Ablak létrehozása: ") + windowTitle());
}

void LumaroForm::AddLayoutGrid(QTableView* grid)
{
    if (grid && !m_grids.contains(grid)) m_grids << grid;
}

void LumaroForm::SaveGridLayouts()
{
    // A grid destroyed before the window leaves a null QPointer in the list, which is skipped.
    for (const auto& g : m_grids)
        if (g) IniFunct::SaveGridLayout(m_formDm, FormName(), g);
}

QAction* LumaroForm::addWindowAction(QAction*& action, const char* name, const QString& caption)
{
    return dmwindows::windowAction(this, action, name, caption);
}

void LumaroForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (EscapeKey()) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterMovesFocus) {
            focusNextChild();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

namespace {

// Whether anything listens to `signal` of `o` (QObject's own question, which
// it keeps for its subclasses).
template <typename Sender, typename Signal>
bool signalConnected(Sender* o, Signal signal)
{
    // isSignalConnected is protected in QObject. Naming it through the derived Probe is allowed,
    // and the pointer obtained is a member of QObject, so it can be called on a plain Sender; no
    // Probe object is made.
    struct Probe : Sender {
        static bool connected(Sender* s, const QMetaMethod& m) { return (s->*(&Probe::isSignalConnected))(m); }
    };
    return Probe::connected(o, QMetaMethod::fromSignal(signal));
}

bool isHelpItem(const QObject* o)
{
    return o->objectName() == QLatin1String("Segitseg") || o->objectName() == QLatin1String("SegitsegButton")
           || o->objectName() == QLatin1String("BitBtn_segitseg") || o->objectName() == QLatin1String("Button_Segitseg");
}

} // namespace

void LumaroForm::wireHelpItems(QWidget* window)
{
    // "Segítség" opens the maker's help pages: shown only when the settings
    // name the maker's web server; an item no window gave a page of its own
    // opens the main page.
    const bool available = !IniFunct::HelpPageUrl(0).isEmpty();
    for (QAction* a : window->findChildren<QAction*>()) {
        if (!isHelpItem(a)) continue;
        a->setVisible(available);
        // The test also keeps a second showing from connecting the main page again.
        if (available && !signalConnected(a, &QAction::triggered))
            QObject::connect(a, &QAction::triggered, window, [] { IniFunct::ShowHelpMain(); });
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!isHelpItem(b)) continue;
        // Such a button follows its default action, which the loop above has dealt with.
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) continue;
        b->setVisible(available);
        if (available && !signalConnected(b, &QAbstractButton::clicked))
            QObject::connect(b, &QAbstractButton::clicked, window, [] { IniFunct::ShowHelpMain(); });
    }
}

void LumaroForm::showEvent(QShowEvent* e)
{
    // Spontaneous shows come from the window system, as when a minimised window is restored.
    if (!e->spontaneous()) wireHelpItems(this);
    if (!e->spontaneous() && !m_open) {
        m_open = true;
        IniFunct::SetFormAppearance(m_formDm, this);
        IniFunct::FormDatasetsAction(m_formDm, this, QStringLiteral("OPEN"));
        for (const auto& g : m_grids)
            if (g) IniFunct::LoadGridLayout(m_formDm, FormName(), g);
        FormShow();
    }
    QDialog::showEvent(e);
}

void LumaroForm::closeQueries()
{
    if (!m_open) return;
    // Cleared before FormClose, so a nested call returns at once.
    m_open = false;
    FormClose();
    IniFunct::FormDatasetsAction(m_formDm, this, QStringLiteral("CLOSE"));
}

void LumaroForm::done(int result)
{
    closeQueries();
    QDialog::done(result);
}

void LumaroForm::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // QDialog's handler rejects a visible dialog, which normally goes through done() first and
    // leaves nothing to do here. An ignored close keeps the window open together with its queries.
    if (e->isAccepted()) closeQueries();
}
