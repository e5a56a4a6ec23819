/*
 * Builds the settings of the VAT rate master window: the table it reads, the fields that must be
 * filled, the printed list and the grid. tableProfile supplies the base and the assignments after
 * it add to it or replace parts; the finished profile is returned by value. The same field names
 * recur in the query, the required fields, the report and the grid, so a renamed column has to be
 * changed in all of these.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile afaKulcsProfile()
{
    auto p = master::tableProfile(QStringLiteral("AFAkulcsForm"), QStringLiteral("Áfakulcs törzs"),
                                  QStringLiteral("AFA_kulcsZQuery"), QStringLiteral("afa_kulcs"), QStringLiteral("afa"),
                                  QStringLiteral("ÁFAKULCS"));
    // The row with kod 0 stays out of the list, and so does a row whose kod is NULL, because NULL
    // <> 0 is not true in SQL. The 10 given here is repeated in orderLine; change the two
    // together.
    p.sql = master::selectLines(QStringLiteral("afa_kulcs"), {QStringLiteral("   where kod <> 0")}, 10,
                                QStringLiteral("  order by AFAkulcs"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("afakulcs"), QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("afakulcs"), QStringLiteral("Az ÁFA-kulcs mező nem maradhat üresen!")},
                   {QStringLiteral("lang_0000040e"), QStringLiteral("Az ÁFA leírás mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    // These pairs hold the title first and the field second, while the grid columns below hold the
    // field first. Both halves are strings, so the compiler does not catch a swap.
    master::setReport(p, 3, QStringLiteral("Áfakulcs törzs"), QStringLiteral("/ a lista Áfakulcs sorrendben készült /"),
                      {{QStringLiteral("Áfakulcs"), QStringLiteral("afakulcs")},
                       {QStringLiteral("ÁFA leírás"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("ÁFA leírás (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("ÁFA leírás (németül)"), QStringLiteral("lang_00000407")}});
    p.helpPage = 183;
    p.lookupTable = QStringLiteral("afa_kulcs");
    // Esc, Ins and Del, the grid's colour and a refused write as in the
    // later windows.
    p.laterForm = true;
    // A row the database refuses stays in edit with what the user typed.
    p.keepEditOnPostError = true;
    p.multilingual = true;
    p.firstField = QStringLiteral("afakulcs");
    p.columns = withAuditColumns({
        {QStringLiteral("afakulcs"), QStringLiteral("ÁFA kulcs")},
        {QStringLiteral("lang_0000040e"), QStringLiteral("ÁFA leírás")},
        {QStringLiteral("lang_00000409"), QStringLiteral("ÁFA leírás (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("ÁFA leírás (németül)")},
    });
    return p;
}

} // namespace masters
