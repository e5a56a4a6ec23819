/*
 * Builds the settings of the exchange rate window, which lists dated HUF values of currencies. The
 * list is narrowed by currency code, has a row limit and allows import. The currency code ties the
 * parts together: it is the filter, the required field and the first field for editing.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile devizaArfolyamProfile()
{
    auto p = master::tableProfile(QStringLiteral("Deviza_arfolyamForm"), QStringLiteral("Deviza árfolyam"),
                                  QStringLiteral("Deviza_arfolyamZQuery"), QStringLiteral("deviza_arfolyam"),
                                  QStringLiteral("iszam"), QStringLiteral("DEVIZA ÁRFOLYAM"));
    // The year test keeps 1901-01-01 and drops 1900-12-31; a NULL datum fails it too, so an
    // undated row is not listed. Since datum is the sole sort key, the rates of several currencies
    // on one day come in no fixed order among themselves.
    p.sql = master::selectLines(QStringLiteral("deviza_arfolyam"),
                                {QStringLiteral("  where Upper(deviza_nev) like Upper(:deviza_nev)"),
                                 QStringLiteral("   and EXTRACT(YEAR FROM datum) > 1900")},
                                5, QStringLiteral("  order by datum"));
    p.orderLine = 5;
    p.logFields = {QStringLiteral("deviza_nev"), QStringLiteral("datum")};
    p.mandatory = {{QStringLiteral("deviza_nev"), QStringLiteral("A deviza kód mező nem maradhat üresen!")}};
    master::setReport(p, 1, QStringLiteral("Deviza árfolyam"), QStringLiteral("/ részletezés /"),
                      {{QStringLiteral("Deviza kód"), QStringLiteral("deviza_nev")},
                       {QStringLiteral("Változás dátuma"), QStringLiteral("datum")},
                       {QStringLiteral("HUF érték"), QStringLiteral("huf_ertek")}});
    p.helpPage = 320;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("deviza_nev"), QStringLiteral("Deviza kód:")}};
    p.import = true;
    p.firstField = QStringLiteral("deviza_nev");
    p.columns = master::gridColumns({{QStringLiteral("datum"), QStringLiteral("Változás dátuma")},
                                     {QStringLiteral("deviza_nev"), QStringLiteral("Deviza kód")},
                                     {QStringLiteral("huf_ertek"), QStringLiteral("Érték HUF-ban")}});
    return p;
}

} // namespace masters
