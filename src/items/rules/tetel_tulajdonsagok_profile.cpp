/*
 * Builds the settings of the tetel_tulajdonsagok master table. master::tableProfile supplies the
 * base profile, and the function then sets its own statement, logged fields, report, help page and
 * grid column. No state is kept, so each call returns a fresh profile.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile tetelTulajdonsagokProfile()
{
    auto p = master::tableProfile(QStringLiteral("tetel_tulajdonsagokForm"), QStringLiteral("Tétel tulajdonságok"),
                                  QStringLiteral("tetel_tulajdonsagokZQuery"), QStringLiteral("tetel_tulajdonsagok"),
                                  QStringLiteral("afa"), QStringLiteral("TÉTEL TULAJDONSÁG"));
    // The placeholder row 0 is never listed; line 10 takes the order.
    p.sql = master::selectLines(QStringLiteral("tetel_tulajdonsagok"), {QStringLiteral("  where kod <> 0")}, 10,
                                QStringLiteral("  order by tulajdonsag"));
    // Must equal the 10 passed to selectLines above, because that is the line holding the "order
    // by".
    p.orderLine = 10;
    p.logFields = {QStringLiteral("tulajdonsag"), QStringLiteral("ertek_maszk"), QStringLiteral("kod")};
    // The subtitle says the list is in name order, which matches the "order by tulajdonsag" above,
    // so change the two together.
    master::setReport(p, 3, QStringLiteral("Tétel tulajdonságok"), QStringLiteral("/ a lista név sorrendben készült /"),
                      {{QStringLiteral("Tulajdonság"), QStringLiteral("tulajdonsag")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}});
    p.helpPage = 183;
    p.laterForm = true;
    p.firstField = QStringLiteral("tulajdonsag");
    p.columns = master::gridColumns({{QStringLiteral("tulajdonsag"), QStringLiteral("Tulajdonság"), 380}});
    return p;
}

} // namespace items
