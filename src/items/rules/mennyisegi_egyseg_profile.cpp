/*
 * Starts from the common table profile for mennyisegi_egyseg, then sets its statement, log fields,
 * mandatory check, report and grid columns, and returns the finished profile by value.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile mennyisegiEgysegProfile()
{
    auto p = master::tableProfile(QStringLiteral("Mennyisegi_egysegForm"), QStringLiteral("Mennyiségi egység törzs"),
                                  QStringLiteral("Mennyisegi_egysegZQuery"), QStringLiteral("mennyisegi_egyseg"),
                                  QStringLiteral("mee"), QStringLiteral("MENNYISÉGI EGYSÉG"));
    // The sort names the column in mixed case and the field lists below in lower case; SQL folds
    // unquoted names, so both mean the same column.
    p.sql = master::selectLines(QStringLiteral("mennyisegi_egyseg"), {}, 2, QStringLiteral("  order by Lang_0000040E"));
    // The same 2 goes to selectLines above with the order by text, so the two numbers have to
    // change together.
    p.orderLine = 2;
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A mennyiségi egység mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    master::setReport(p, 5, QStringLiteral("Mennyiségi egység"),
                      QStringLiteral("/ a lista magyarnyelvű mennyisgéi egység alfebetikus sorrendjében készült /"),
                      master::nameReportColumns(QStringLiteral("Mennyiségi egység")));
    p.helpPage = 194;
    p.lookupTable = QStringLiteral("mennyisegi_egyseg");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = master::withAuditColumns(master::nameColumns(QStringLiteral("Mennyiségi egység")));
    return p;
}

} // namespace items
