/*
 * Describes the movement-type table to the shared master editor: its query, its mandatory name,
 * its report and its grid. The query is laid out by line number, because orderLine points at the
 * line holding the sort. The type and the two warehouses are shown through calculated fields,
 * which the report and the grid refer to by the same names.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile mozgasnemProfile()
{
    auto p = master::tableProfile(QStringLiteral("MozgasnemForm"), QStringLiteral("Mozgásnem"),
                                  QStringLiteral("MozgasnemZQuery"), QStringLiteral("mozgasnem"),
                                  QStringLiteral("mozgasnem"), QStringLiteral("MOZGÁSNEM"));
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from mozgasnem"), QStringLiteral("  where (sztorno = 0)")};
    for (int i = 3; i <= 8; ++i)
        p.sql << QString();
    p.sql << QStringLiteral("   and (kod <> 0)") << QStringLiteral("  order by Lang_0000040E") << QString();
    p.orderLine = 10;
    // Lang_%1 is a pattern, not a column: the %1 has to be filled in before the field can be
    // looked up.
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A mozgásnem mező nem maradhat üresen!")}};
    master::setReport(p, 13, QStringLiteral("Mozgásnem"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                      master::nameReportColumns(QStringLiteral("Mozgásnem"),
                                                {{QStringLiteral("Tipus"), QStringLiteral("Tipus_nev")},
                                                 {QStringLiteral("Forrás raktár"), QStringLiteral("Forras_raktar_nev")},
                                                 {QStringLiteral("Cél raktár"), QStringLiteral("Cel_raktar_nev")}}));
    p.helpPage = 205;
    p.lookupTable = QStringLiteral("mozgasnem");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // The select does not return these three fields, so they have to be declared here. Their names
    // must match those used in the report and grid columns.
    p.calcFields = {{QStringLiteral("Tipus_nev"), platform::db::FieldType::String},
                    {QStringLiteral("Forras_raktar_nev"), platform::db::FieldType::String},
                    {QStringLiteral("Cel_raktar_nev"), platform::db::FieldType::String}};
    p.columns
        = withAuditColumns(master::nameColumns(QStringLiteral("Mozgásnem"),
                                               {{QStringLiteral("Tipus_nev"), QStringLiteral("Tipus")},
                                                {QStringLiteral("Forras_raktar_nev"), QStringLiteral("Forrás raktár")},
                                                {QStringLiteral("Cel_raktar_nev"), QStringLiteral("Cél raktár")},
                                                {QStringLiteral("kod"), QStringLiteral("Kód")}}));
    return p;
}

} // namespace masters
