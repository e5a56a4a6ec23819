#include "crm/projects/window/projekt_kodtabla_form.h"

namespace crm {

ProjektKodtablaForm::ProjektKodtablaForm(TDM& dm, ProjectCodeTable table, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, codeTableProfile(table), codeTableHooks(table), parent, conn)
{
    FirstField = addNameRow(QStringLiteral("Besorolás:"), TobbNyelvuButton);
    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"),
                                    QStringLiteral("HasznalatbanCheck"));
}

} // namespace crm

TProjekt_utemezesForm::TProjekt_utemezesForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Utemezes, parent, conn)
{
}

TProjekt_statuszForm::TProjekt_statuszForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Statusz, parent, conn)
{
    ProjektZarvaCheck = addCheckRow(QStringLiteral("Ezzel a besorolással jelölt projekt lezártnak minősül"),
                                    QStringLiteral("projekt_zarva"), QStringLiteral("ProjektZarvaCheck"));
    InstabilCheck = addCheckRow(QStringLiteral("Ezzel a besorolással jelölt projekt átmenetinek minősül, kijelzést igényel!"),
                                QStringLiteral("instabil_statusz"), QStringLiteral("InstabilCheck"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapertelmezett"), QStringLiteral("alapertelmezett"),
                                       QStringLiteral("AlapertelmezettCheck"));
}

TProjekt_besorolasForm::TProjekt_besorolasForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ProjektKodtablaForm(dm, crm::ProjectCodeTable::Besorolas, parent, conn)
{
    AutomataCheck = addCheckRow(QStringLiteral("Automata tervezés"), QStringLiteral("automata_tervezes"),
                                QStringLiteral("AutomataCheck"));
}
