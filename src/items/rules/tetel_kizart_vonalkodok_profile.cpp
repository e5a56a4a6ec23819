/*
 * Builds the settings of a simple table form for barcode intervals, joining its SQL, mandatory
 * fields, search box, report and grid columns in one MasterProfile that is returned by value.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile kizartVonalkodokProfile()
{
    auto p = master::tableProfile(
        QStringLiteral("tetel_kizart_vonalkodokForm"), QStringLiteral("Kizárt vonalkódok intervallumai"),
        QStringLiteral("Tetel_kizart_vonalkodokZQuery"), QStringLiteral("tetel_kizart_vonalkodok"),
        QStringLiteral("tetelbes"), QStringLiteral("KIZÁRT-VONALKÓDOK"));
    // The two like lines share the :vonalkod parameter and are joined by or, so a row is found
    // when the text of its first or of its last code matches. The comparison is by pattern, not by
    // range.
    p.sql = master::selectLines(
        QStringLiteral("tetel_kizart_vonalkodok"),
        {QStringLiteral("  where vonalkod1 like :vonalkod "), QStringLiteral("        or vonalkod2 like :vonalkod ")},
        5, QStringLiteral("  order by vonalkod1"));
    // The same 5 is passed to selectLines just before the order by text, so change the two
    // together.
    p.orderLine = 5;
    // Both ends are required, so an interval of one single barcode has to be entered with that
    // code in both fields.
    p.mandatory = {
        {QStringLiteral("vonalkod1"), QStringLiteral("A vonalkód intervallum elejét megadó mező nem maradhat üresen!")},
        {QStringLiteral("vonalkod2"), QStringLiteral("A vonalkód intervallum végét megadó mező nem maradhat üresen!")}};
    master::setReport(p, 113, QStringLiteral("Kizárt vonalkódok intervallumai"), QStringLiteral("/ részletezés /"),
                      {{QStringLiteral("Vonalkód 1"), QStringLiteral("vonalkod1")},
                       {QStringLiteral("Vonalkód 2"), QStringLiteral("vonalkod2")}});
    p.helpPage = 330;
    p.rowLimit = true;
    // The filter name has to equal the :vonalkod parameter in the where lines above.
    p.filters = {{QStringLiteral("vonalkod"), QStringLiteral("Vonalkód:")}};
    p.import = true;
    p.firstField = QStringLiteral("vonalkod1");
    p.columns = master::gridColumns({{QStringLiteral("vonalkod1"), QStringLiteral("Vonalkód eleje")},
                                     {QStringLiteral("vonalkod2"), QStringLiteral("Vonalkód vége")},
                                     {QStringLiteral("m_userid"), QStringLiteral("Módosító")},
                                     {QStringLiteral("m_date"), QStringLiteral("Módosítás napja")},
                                     {QStringLiteral("m_time"), QStringLiteral("Módosítás időpontja")},
                                     {QStringLiteral("c_userid"), QStringLiteral("Létrehozó")},
                                     {QStringLiteral("c_date"), QStringLiteral("Létrehozás napja")},
                                     {QStringLiteral("c_time"), QStringLiteral("Létrehozás időpontja")}});
    return p;
}

} // namespace items
