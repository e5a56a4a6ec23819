/*
 * Wires the shared parts of a register window around a map of actions keyed by object name. akciok
 * fills the map, and oszlopAkciok and racsMenu look their actions up in it, so it has to run
 * first. A grid comes from racs or egySorosRacs, gets its model through modelBe, and can then take
 * a context menu and sorting by its header.
 */
#include "data/windows/register_window.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>

#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

namespace dmwindows {

void akciok(QWidget* host, std::initializer_list<AkcioLeiras> leirasok, QMap<QString, QAction*>& into)
{
    for (const AkcioLeiras& a : leirasok) {
        auto* act = new QAction(QString::fromUtf8(a.caption), host);
        act->setObjectName(QLatin1String(a.name));
        host->addAction(act);
        // A second action of the same name replaces the first in the map, though both stay on the
        // host.
        into.insert(act->objectName(), act);
    }
    // The lookup covers the whole map, so an action put there by an earlier call is found too.
    if (QAction* s = into.value(QStringLiteral("Segitseg"))) s->setShortcut(QKeySequence(Qt::Key_F1));
}

// All four named actions have to be in the map, since a missing one gives a null sender and no
// connection. The handlers run after this function has returned, so they hold the grids and
// `mentes` by value.
void oszlopAkciok(QWidget* host, const QMap<QString, QAction*>& akciok, QTableView* fej, QTableView* tetel,
                  const std::function<void(QTableView*)>& mentes)
{
    const auto bekot = [&](const char* nev, std::function<void()> f) {
        QObject::connect(akciok.value(QLatin1String(nev)), &QAction::triggered, host,
                         platform::ui::guarded(std::move(f)));
    };
    const auto szerkeszto = [host](QTableView* grid) {
        TGridColumnEditForm f(host);
        // exec() blocks until the editor closes, so the grid has to be set before it.
        f.AktivTablazat = grid;
        f.exec();
    };
    bekot("OszlopKarbantartas", [szerkeszto, fej] { szerkeszto(fej); });
    bekot("OszlopKarbantartas2", [szerkeszto, tetel] { szerkeszto(tetel); });
    bekot("OszlopMentes", [mentes, fej] { mentes(fej); });
    bekot("OszlopMentes2", [mentes, tetel] { mentes(tetel); });
}

platform::ui::GridColumn racsOszlop(const char* field, const QString& title, const QString& format)
{
    platform::ui::GridColumn c;
    c.fieldName = QLatin1String(field);
    // An empty title matters: modelBe asks the model for titled columns only.
    c.title = title;
    c.displayFormat = format;
    return c;
}

QTableView* racs(QWidget* host, const char* name)
{
    auto* g = new QTableView(host);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the grid would not emit customContextMenuRequested, the signal racsMenu
    // opens its menu on.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

QTableView* egySorosRacs(QWidget* host, const char* name)
{
    QTableView* g = racs(host, name);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

void modelBe(QTableView* grid, platform::ui::DatasetModel* model)
{
    model->setTitledColumnsOnly(true);
    // setModel gives the view a new selection model, so followCurrent has to come after it or it
    // would follow the wrong one.
    grid->setModel(model);
    model->attachHeader(grid->horizontalHeader());
    model->followCurrent(grid->selectionModel());
}

QMenu* racsMenu(QWidget* host, QTableView* grid, const QMap<QString, QAction*>& akciok,
                std::initializer_list<const char*> nevek)
{
    auto* menu = new QMenu(host);
    for (const char* n : nevek) menu->addAction(akciok.value(QLatin1String(n)));
    QObject::connect(grid, &QWidget::customContextMenuRequested, host,
                     [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    return menu;
}

void fejRendezes(QWidget* host, QTableView* grid, platform::ui::DatasetModel* model,
                 const std::function<bool(const QString& mezo)>& rendez, const std::function<bool()>& csokkeno,
                 const std::function<void()>& utana)
{
    QHeaderView* h = grid->horizontalHeader();
    h->setSectionsClickable(true);
    QObject::connect(h, &QHeaderView::sectionClicked, host,
                     platform::ui::guarded([h, model, rendez, csokkeno, utana](int section) {
                         const platform::ui::GridColumn* c = model->columnAt(section);
                         // A section without a column, or a refused sort, leaves the indicator as
                         // it was and skips `utana`.
                         if (!c || !rendez(c->fieldName)) return;
                         h->setSortIndicatorShown(true);
                         // The direction is asked only after `rendez` has run, so a sort that
                         // flips it shows the new one: if `csokkeno` now gives true, the title
                         // gets the descending mark.
                         h->setSortIndicator(section, csokkeno() ? Qt::DescendingOrder : Qt::AscendingOrder);
                         utana();
                     }));
}

bool gepelesKereses(QWidget* host, QKeyEvent* k, platform::db::Dataset* ds, const QString& mezo)
{
    // The empty test has to stand first, as at(0) needs a character. Shift is allowed, so capital
    // letters start a search too.
    if (k->text().isEmpty() || !k->text().at(0).isLetterOrNumber()
        || k->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
        return false;
    // The typed character goes along to the search, and the key counts as handled whatever the
    // search finds.
    platform::ui::runAction([&] { IniFunct::ShowKeresesPopup(k->text().at(0), host, ds, mezo); });
    return true;
}

} // namespace dmwindows
