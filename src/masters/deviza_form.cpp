/*
 * Runs the currency list and its use as a picker on top of the shared master window. The
 * constructor binds the edit fields to the editor's query, and the rounding box translates between
 * stored numbers and shown names. For a pick, the starting code is held in a member just for the
 * base call, where FormShow uses it to place the cursor.
 */
#include "masters/deviza_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "masters/rules/master_profiles.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

// Pairs by position with KerekitesNevek, so both lists must change together: index 1 stores 1 for
// "egy tizedes", index 3 stores -50 for "5 egységre".
const QVariantList& TDevizaForm::KerekitesErtekek()
{
    static const QVariantList values = {0, 1, 2, -50, -500};
    return values;
}

const QStringList& TDevizaForm::KerekitesNevek()
{
    static const QStringList names = {QStringLiteral("egészre"), QStringLiteral("egy tizedes"),
                                      QStringLiteral("két tizedes"), QStringLiteral("5 egységre"),
                                      QStringLiteral("5 egységre (csak készpénzes fizetéskor)")};
    return names;
}

MasterProfile TDevizaForm::Profile() { return masters::devizaProfile(); }

TDevizaForm::TDevizaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
{
    auto& q = editor().query();
    // This list has no export.
    PopupMenu->removeAction(Export);
    // Disabled as well as taken off the menu, so that nothing else can trigger it.
    Export->setEnabled(false);
    addLineRow(QStringLiteral("Deviza kód:"), FirstField, "FirstField", "nev");
    addLineRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, "MegjegyzesEdit", "megjegyzes");
    KerekitesCombo = new QComboBox(this);
    KerekitesCombo->setObjectName(QStringLiteral("KerekitesCombo"));
    KerekitesCombo->setEditable(false);
    platform::ui::bindValueCombo(KerekitesCombo, &q, QStringLiteral("bizonylat_vegosszeg_kerekites"), KerekitesNevek(),
                                 KerekitesErtekek());
    addEditRow(QStringLiteral("Bizonylat végösszeg-kerekítés tizedes jegyei:"), KerekitesCombo,
               QStringLiteral("bizonylat_vegosszeg_kerekites"));
}

pick::PickResult TDevizaForm::pickRow(const pick::PickRequest& request)
{
    pick::PickRequest rest = request;
    // take removes the preset from the copy, so the base class does not receive it among the
    // presets.
    m_kezdoKod = rest.presets.take(QStringLiteral("KezdoKod")).toString();
    const pick::PickResult r = masters::MasterWindow::pickRow(rest);
    // Cleared so that a later showing does not jump to an old code.
    m_kezdoKod.clear();
    return r;
}

void TDevizaForm::FormShow()
{
    masters::MasterWindow::FormShow();
    if (editor().KivalasztoMod && !m_kezdoKod.isEmpty())
        platform::ui::runAction([this] {
            // Runs after the base class has shown the list; "eu" can stand on EUR, and the filters
            // stay as they are if nothing matches.
            editor().query().locate(QStringLiteral("nev"), m_kezdoKod,
                                    platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                                        | platform::db::LocateOption::PartialKey);
        });
}
