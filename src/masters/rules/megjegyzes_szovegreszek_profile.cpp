#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile megjegyzesSzovegreszekProfile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("megjegyzes_szovegreszekForm");
    p.caption = QStringLiteral("Megjegyzés szövegrészek tára");
    p.queryName = QStringLiteral("megjegyzes_szovegreszekZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from megjegyzes_szovegreszek"),
             QStringLiteral("   where kod <> 0")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by szovegresz");
    p.orderLine = 10;
    p.table = QStringLiteral("megjegyzes_szovegreszek");
    p.rightsKey = QStringLiteral("megjegyzes_szovegreszek");
    p.logCategory = QStringLiteral("SZÖVEGRÉSZ");
    p.logFields = {kSnippetText, QStringLiteral("kod")};
    // The column is NOT NULL: a blank text counts as missing too.
    p.mandatory = {{kSnippetText, QStringLiteral("A szövegrész mező nem maradhat üresen!")}};
    p.helpPage = 210;
    // Ins and Del on the grid go through the actions; closing gives up a
    // pending change at once.
    p.laterForm = true;
    // A text the database refuses (too long, ...) stays typed for mending.
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("szovegresz");
    p.columns = master::gridColumns({{kSnippetText, QStringLiteral("Szövegrész")}});
    return p;
}

} // namespace masters
