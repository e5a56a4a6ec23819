/*
 * Builds the settings of the ledger number window: a list that can be filtered by number and by
 * name, with a row limit, import and a printed report. Number and name are both required, and the
 * same two fields make up the grid, the report and the log entry.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile fokonyviszamProfile()
{
    auto p = master::tableProfile(QStringLiteral("fokonyviszamForm"), QStringLiteral("Főkönyvi számok"),
                                  QStringLiteral("FokonyviszamokZQuery"), QStringLiteral("fokonyviszamok"),
                                  QStringLiteral("iszam"), QStringLiteral("FŐKÖNYVI SZÁMOK"));
    // The name is matched without regard to case, the number exactly as typed, since it has no
    // Upper. Both conditions must hold: with the patterns 46% and %a%, 461 is listed only if its
    // name contains an a or A.
    p.sql = master::selectLines(QStringLiteral("fokonyviszamok"),
                                {QStringLiteral("  where Upper(nev) like Upper(:nev)"),
                                 QStringLiteral("   and fokonyviszam like :fokonyviszam")},
                                4, QStringLiteral("  order by fokonyviszam "));
    p.orderLine = 4;
    p.logFields = {QStringLiteral("fokonyviszam"), QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("fokonyviszam"), QStringLiteral("A főkönyvi szám mező nem maradhat üresen!")},
                   {QStringLiteral("nev"), QStringLiteral("A megnevezés mező nem maradhat üresen!")}};
    master::setReport(p, 1, QStringLiteral("Főkönyvi számok"), QStringLiteral("/ részletezés /"),
                      {{QStringLiteral("Főkönyvi szám"), QStringLiteral("fokonyviszam")},
                       {QStringLiteral("Megnevezés"), QStringLiteral("nev")}});
    p.reportPageColumns = 2;
    p.helpPage = 207;
    p.rowLimit = true;
    // The first string of an entry is the name of a query parameter, the second its label; the
    // order here need not follow the order of the conditions.
    p.filters = {{QStringLiteral("fokonyviszam"), QStringLiteral("Főkönyvi szám:")},
                 {QStringLiteral("nev"), QStringLiteral("Megnevezés:")}};
    p.import = true;
    p.firstField = QStringLiteral("fokonyviszam");
    p.columns = master::gridColumns({{QStringLiteral("fokonyviszam"), QStringLiteral("Főkönyvi szám")},
                                     {QStringLiteral("nev"), QStringLiteral("Megnevezés")}});
    return p;
}

} // namespace masters
