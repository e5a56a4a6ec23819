/*
 * Builds the settings of the classification window: a filtered list with a row limit and import,
 * two required fields and a printed report. The query's parameters and the filter entries are tied
 * by name, as besorolas and leiras appear in both, so renaming one side means renaming the other.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile besorolasokProfile()
{
    auto p = master::tableProfile(QStringLiteral("BesorolasokForm"), QStringLiteral("Besorolások"),
                                  QStringLiteral("BesorolasokZQuery"), QStringLiteral("besorolasok"),
                                  QStringLiteral("tetelbes"), QStringLiteral("BESOROLÁSOK"));
    // Upper on both sides makes the match ignore case: the pattern ab% finds both ABC and abc. A
    // NULL besorolas or leiras matches no pattern, not even %, and so hides its row. The parameter
    // :tipus has no entry in the filters below, so its value must be set separately before the
    // query is opened.
    p.sql = master::selectLines(QStringLiteral("besorolasok"),
                                {QStringLiteral("  where Upper(besorolas) like Upper(:besorolas)"),
                                 QStringLiteral("   and Upper(leiras) like Upper(:leiras)"),
                                 QStringLiteral("   and tipus = :tipus")},
                                5, QStringLiteral("  order by besorolas"));
    p.orderLine = 5;
    p.logFields = {QStringLiteral("besorolas"), QStringLiteral("leiras")};
    p.mandatory = {{QStringLiteral("besorolas"), QStringLiteral("Az besorolás mező nem maradhat üresen!")},
                   {QStringLiteral("leiras"), QStringLiteral("A leírás mező nem maradhat üresen!")}};
    master::setReport(p, 31, QStringLiteral("Besorolások"), QStringLiteral("/ részletezés /"),
                      {{QStringLiteral("Besorolás"), QStringLiteral("besorolas")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")},
                       {QStringLiteral("Tipus"), QStringLiteral("tipus_szoveg")}});
    p.helpPage = 330;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("besorolas"), QStringLiteral("Besorolás:")},
                 {QStringLiteral("leiras"), QStringLiteral("Leírás:"), true, true}};
    p.import = true;
    p.firstField = QStringLiteral("besorolas");
    // The report and the grid both show tipus_szoveg, so this declaration must stay as long as
    // either of them uses it.
    p.calcFields = {{QStringLiteral("tipus_szoveg"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("besorolas"), QStringLiteral("Besorolás")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")},
                                     {QStringLiteral("tipus_szoveg"), QStringLiteral("Típus")}});
    return p;
}

} // namespace masters
