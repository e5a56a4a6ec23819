/*
 * Gives a list window its two column actions. gridColumnActions makes them and puts them on the
 * grid's context menu, then wireColumnActions connects one to the column editor and the other to
 * the form's SaveGridLayouts.
 */
#include "data/windows/column_actions.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QTableView>

#include "data/windows/action_bar.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/lumaro_form.h"
#include "platform/ui/action_boundary.h"

namespace dmwindows {

void editGridColumns(QTableView* grid)
{
    TGridColumnEditForm& editor = GridColumnEditForm();
    // The editor is reached by reference and learns its grid only from this field, so it must be
    // set before exec.
    editor.AktivTablazat = grid;
    editor.exec();
}

void wireColumnActions(LumaroForm* form, QAction* edit, QAction* save, QTableView* grid)
{
    // The QPointer becomes null if the grid is deleted before the form, so the connection never
    // keeps a dangling pointer.
    QObject::connect(edit, &QAction::triggered, form,
                     platform::ui::guarded([grid = QPointer<QTableView>(grid)] { editGridColumns(grid); }));
    QObject::connect(save, &QAction::triggered, form, platform::ui::guarded([form] { form->SaveGridLayouts(); }));
}

void gridColumnActions(LumaroForm* form, QTableView* grid, QAction*& edit, QAction*& save)
{
    // windowAction fills edit and save, so both calls must come before the pointers are used
    // below.
    windowAction(form, edit, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    windowAction(form, save, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({edit, save});
    wireColumnActions(form, edit, save, grid);
}

} // namespace dmwindows
