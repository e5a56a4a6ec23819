#include "crm/projects/window/projekt_kodtabla_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "platform/widgets/field_binder.h"

namespace crm {

ProjektKodtablaForm::ProjektKodtablaForm(TDM& dm, ProjectCodeTable table, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, codeTableProfile(table), codeTableHooks(table), parent, conn)
{
    FirstField = addNameRow(QStringLiteral("Besorolás:"), TobbNyelvuButton);
    HasznalatbanCheck = addCheck(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"),
                                 QStringLiteral("HasznalatbanCheck"));
}

QCheckBox* ProjektKodtablaForm::addCheck(const QString& text, const QString& field, const QString& objectName)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(objectName);
    platform::ui::bindCheckBox(box, &editor().query(), field);
    addEditRow(QString(), box, field);
    return box;
}

} // namespace crm

TProjekt_utemezesForm::TProjekt_utemezesForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Utemezes, parent, conn)
{
}

TProjekt_statuszForm::TProjekt_statuszForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Statusz, parent, conn)
{
    ProjektZarvaCheck = addCheck(QStringLiteral("Ezzel a besorolással jelölt projekt lezártnak minősül"),
                                 QStringLiteral("projekt_zarva"), QStringLiteral("ProjektZarvaCheck"));
    InstabilCheck = addCheck(QStringLiteral("Ezzel a besorolással jelölt projekt átmenetinek minősül, kijelzést igényel!"),
                             QStringLiteral("instabil_statusz"), QStringLiteral("InstabilCheck"));
    AlapertelmezettCheck = addCheck(QStringLiteral("Alapertelmezett"), QStringLiteral("alapertelmezett"),
                                    QStringLiteral("AlapertelmezettCheck"));
}

TProjekt_besorolasForm::TProjekt_besorolasForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Besorolas, parent, conn)
{
    AutomataCheck = addCheck(QStringLiteral("Automata tervezés"), QStringLiteral("automata_tervezes"),
                             QStringLiteral("AutomataCheck"));
}
