#include "masters/rules/master_profiles.h"

namespace masters {

namespace {

const QString kSnippetText = QStringLiteral("szovegresz");

} // namespace

master::MasterProfile megjegyzesSzovegreszekProfile()
{
    auto p = master::tableProfile(
        QStringLiteral("megjegyzes_szovegreszekForm"), QStringLiteral("Megjegyzés szövegrészek tára"),
        QStringLiteral("megjegyzes_szovegreszekZQuery"), QStringLiteral("megjegyzes_szovegreszek"),
        QStringLiteral("megjegyzes_szovegreszek"), QStringLiteral("SZÖVEGRÉSZ"));
    p.sql = master::selectLines(QStringLiteral("megjegyzes_szovegreszek"), {QStringLiteral("   where kod <> 0")}, 10,
                                QStringLiteral("  order by szovegresz"));
    p.orderLine = 10;
    p.logFields = {kSnippetText, QStringLiteral("kod")};
    // The column is NOT NULL: a blank text counts as missing too.
    p.mandatory = {{kSnippetText, QStringLiteral("A szövegrész mező nem maradhat üresen!")}};
    p.helpPage = 210;
    // Ins and Del on the grid go through the actions; closing gives up a
    // pending change at once.
    p.laterForm = true;
    // A text the database refuses (too long, ...) stays typed for mending.
    p.keepEditOnPostError = true;
    p.firstField = kSnippetText;
    p.columns = master::gridColumns({{kSnippetText, QStringLiteral("Szövegrész")}});
    return p;
}

} // namespace masters
