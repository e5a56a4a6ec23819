/*
 * Keeps a list of statuses, each with a name and a permission flag, in a master window without
 * export: the hook turns the flag into the text of a calculated column, and the constructor adds
 * the rows for editing both.
 */
#include "masters/iso_statusz_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "masters/rules/master_profiles.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile TISO_statuszForm::Profile() { return masters::isoStatuszProfile(); }

master::MasterHooks TISO_statuszForm::Hooks()
{
    master::MasterHooks h;
    // Only 1 reads as permitted; 0 and any other number show the dash.
    h.calcFields = [](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("engedely_szoveg"))
            .setValue(ds.fieldByName(QStringLiteral("engedely")).asInteger() == 1 ? QStringLiteral("Engedélyezett")
                                                                                    : QStringLiteral("-"));
    };
    return h;
}

TISO_statuszForm::TISO_statuszForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    // This list has no export.
    PopupMenu->removeAction(Export);
    // Leaving the menu does not switch an action off; disabled, it cannot be triggered from
    // elsewhere either.
    Export->setEnabled(false);
    FirstField = addNameRow(QStringLiteral("Státusz leírása:"), NyelvButton);
    EngedelyCheck = addCheckRow(QStringLiteral("Engedély"), QStringLiteral("engedely"), QStringLiteral("EngedelyCheck"));
}
