/*
 * Starts from the common table profile for termekdij, then sets a statement without the row of
 * code 0, two mandatory fields, the report and the grid, and returns the result by value.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile termekdijProfile()
{
    auto p = master::tableProfile(QStringLiteral("TermekdijForm"), QStringLiteral("Környezetvédelmi termékdíj"),
                                  QStringLiteral("TermekdijZQuery"), QStringLiteral("termekdij"), QStringLiteral("afa"),
                                  QStringLiteral("TERMEKDÍJ"));
    p.sql = master::selectLines(QStringLiteral("termekdij"), {QStringLiteral("   where kod <> 0")}, 10,
                                QStringLiteral("  order by csomagolas_neve"));
    // Matches the 10 given to selectLines with the order by text; change both together.
    p.orderLine = 10;
    p.logFields = {QStringLiteral("csomagolas_neve"), QStringLiteral("dijtetel_ft_kg"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("tipus"), QStringLiteral("A típus mező nem maradhat üresen!")},
                   {QStringLiteral("csomagolas_neve"), QStringLiteral("Az csomagolás neve mező nem maradhat üresen!")}};
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Környezetvédelmi termékdíj");
    // Here the caption comes first and the field second, the reverse of gridColumns below. Both
    // are strings, so a swapped pair would still compile.
    p.reportColumns = {{QStringLiteral("Csomagolás neve"), QStringLiteral("csomagolas_neve")},
                       {QStringLiteral("Záradék szöveg"), QStringLiteral("zaradekszoveg")},
                       {QStringLiteral("Díjtétel"), QStringLiteral("dijtetel_ft_kg")}};
    p.helpPage = 183;
    p.laterForm = true;
    p.firstField = QStringLiteral("tipus");
    // The grid below names csk as a column, and this line declares it as a calculated text field;
    // the two belong together.
    p.calcFields = {{QStringLiteral("csk"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("csomagolas_neve"), QStringLiteral("Csomagolás neve"), 380},
                                     {QStringLiteral("csk"), QStringLiteral("CSK")},
                                     {QStringLiteral("dijtetel_ft_kg"), QStringLiteral("Díjtétel")}});
    return p;
}

} // namespace items
