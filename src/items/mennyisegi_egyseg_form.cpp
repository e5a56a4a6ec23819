/*
 * Adds the edit panel of the units of measure to the general master editor, which gets its table
 * rules from `Profile()`. The constructor adds three rows, the name, the tax authority's code and
 * the default mark, and ties the last two to fields of the editor's query, so values pass between
 * widget and row through those bindings.
 */
#include "items/mennyisegi_egyseg_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "items/rules/item_profiles.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;


const QStringList& TMennyisegi_egysegForm::NavCodes()
{
    // Built at the first call and kept, so the returned reference stays valid. The order here is
    // the order in the combo box.
    static const QStringList codes = {
        QStringLiteral("PIECE"),  QStringLiteral("KILOGRAM"),    QStringLiteral("TON"),
        QStringLiteral("KWH"),    QStringLiteral("DAY"),         QStringLiteral("HOUR"),
        QStringLiteral("MINUTE"), QStringLiteral("MONTH"),       QStringLiteral("LITER"),
        QStringLiteral("KILOMETER"), QStringLiteral("CUBIC_METER"), QStringLiteral("METER"),
        QStringLiteral("LINEAR_METER"), QStringLiteral("CARTON"), QStringLiteral("PACK"),
        QStringLiteral("OWN"),
    };
    return codes;
}

MasterProfile TMennyisegi_egysegForm::Profile() { return items::mennyisegiEgysegProfile(); }

TMennyisegi_egysegForm::TMennyisegi_egysegForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), {}, parent, conn)
{
    auto& q = editor().query();
    // Entering the name is what opens the panel.
    FirstField = addNameRow(QStringLiteral("Mennyiségi egység:"), NyelvButton);

    NavCombo = new QComboBox(this);
    NavCombo->setObjectName(QStringLiteral("NavCombo"));
    // Only a code from the list can be chosen, never typed in.
    NavCombo->setEditable(false);
    platform::ui::bindValueCombo(NavCombo, &q, QStringLiteral("nav_code"), NavCodes());
    addEditRow(QStringLiteral("NAV mennyiségi egység:"), NavCombo, QStringLiteral("nav_code"));

    AlapertelmezettCheck = new QCheckBox(QStringLiteral("Alapértelmezett"), this);
    AlapertelmezettCheck->setObjectName(QStringLiteral("AlapertelmezettCheck"));
    platform::ui::bindCheckBox(AlapertelmezettCheck, &q, QStringLiteral("alapertelmezett"));
    // The caption is empty because the check box carries its own text.
    addEditRow(QString(), AlapertelmezettCheck, QStringLiteral("alapertelmezett"));
}
