/*
 * Describes the shipping-method table to the shared master editor: the query sorted by Hungarian
 * name, the mandatory name, the report and a grid that also shows the weight, total and postcode
 * restrictions. The row stores the linked fee item and payment method as codes. Their readable
 * names are the two calculated fields, which TszallitasmodForm::Hooks() fills in.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile szallitasmodProfile()
{
    auto p = master::tableProfile(QStringLiteral("szallitasmodForm"),
                                  QStringLiteral("Szállításmód törzs (fizetésmód hozzárendeléssel)"),
                                  QStringLiteral("SzallitasmodZQuery"), QStringLiteral("szallitasmod"),
                                  QStringLiteral("fizmod"), QStringLiteral("SZÁLLÍTÁSMÓD"));
    // The filter is kod > 0, not kod <> 0, so rows with a negative kod stay hidden as well.
    p.sql = master::selectLines(QStringLiteral("szallitasmod"), {QStringLiteral("   where kod > 0")}, 10,
                                QStringLiteral("  order by Lang_0000040E"));
    // Has to stay equal to the line number passed to selectLines.
    p.orderLine = 10;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory
        = {{QStringLiteral("lang_0000040e"), QStringLiteral("A szállításmód szöveg mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    master::setReport(
        p, 2, QStringLiteral("Szállításmód törzs"),
        QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
        master::nameReportColumns(QStringLiteral("Szállításmód"),
                                  {{QStringLiteral("Kapcsolódó díjtétel"), QStringLiteral("kapcsolt_tetel")}}));
    p.helpPage = 178;
    p.lookupTable = QStringLiteral("szallitasmod");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // The calcFields hook sets these by name from kapcsolt_tetel and fizetesmod, and the form
    // binds its pick rows to them. Renaming one means changing the hook, the form and the grid
    // columns too.
    p.calcFields = {{QStringLiteral("tetel_nev"), platform::db::FieldType::String},
                    {QStringLiteral("fizetesmod_str"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Szállításmód")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Szállításmód (angol)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Szállításmód (német)")},
        {QStringLiteral("tetel_nev"), QStringLiteral("Kapcsolódó díj tétel")},
        {QStringLiteral("suly_tol"), QStringLiteral("Súly -tól")},
        {QStringLiteral("suly_ig"), QStringLiteral("Súly -ig")},
        {QStringLiteral("vegosszeg_tol"), QStringLiteral("Végösszeg -től")},
        {QStringLiteral("vegosszeg_ig"), QStringLiteral("Végösszeg -ig")},
        {QStringLiteral("fizetesmod_str"), QStringLiteral("Fizetésmód")},
        {QStringLiteral("iranyitoszam_korlatozas"), QStringLiteral("Irányítószám korlátozás")},
    });
    return p;
}

} // namespace masters
