/*
 * Builds the settings of the currency master window, a plain list without filters. The currency
 * code nev carries most of the profile: it is the key, the sort order, the logged field and the
 * required field, with megjegyzes beside it as a note.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile devizaProfile()
{
    auto p = master::tableProfile(QStringLiteral("DevizaForm"), QStringLiteral("Deviza törzs"),
                                  QStringLiteral("DevizaZQuery"), QStringLiteral("deviza"), QStringLiteral("fizmod"),
                                  QStringLiteral("DEVIZA"));
    // The empty condition list means that no row is held back by kod, unlike in the VAT rate and
    // payment method windows.
    p.sql = master::selectLines(QStringLiteral("deviza"), {}, 10, QStringLiteral("  order by nev"));
    p.orderLine = 10;
    // The key is the visible code itself, so editing the code of a row also changes its key.
    p.keyField = QStringLiteral("nev");
    p.logFields = {QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A deviza kód mező nem maradhat üresen!")}};
    master::setReport(p, 2, QStringLiteral("Deviza törzs"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
                      {{QStringLiteral("Deviza kód"), QStringLiteral("nev")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}});
    p.helpPage = 315;
    p.lookupTable = QStringLiteral("deviza");
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Deviza kód")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

} // namespace masters
