/*
 * Describes the price kinds' table to the general master editor: its statement, mandatory name,
 * default rule, report and list columns. It only fills in a profile and returns it by value, so a
 * caller may change its copy freely.
 */
#include "items/rules/item_profiles.h"

namespace items {

master::MasterProfile egysegarakProfile()
{
    auto p = master::tableProfile(QStringLiteral("EgysegarakForm"), QStringLiteral("Egységárak"),
                                  QStringLiteral("EgysegarakZQuery"), QStringLiteral("egysegarak"),
                                  QStringLiteral("egysar"), QStringLiteral("EGYSÉGÁRAK"));
    p.sql = master::selectLines(QStringLiteral("egysegarak"), {}, 2, QStringLiteral("  order by Lang_0000040E"));
    p.orderLine = 2;
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A egységár neve mező nem maradhat üresen!")}};
    // The default is kept per currency, not for the whole table: one price kind can be the default
    // for HUF and another for EUR. `egysegarAlapertelmezesPotlasa` fills gaps by the same
    // grouping.
    p.defaultRow = master::DefaultRowKind::PerGroup;
    p.defaultGroupField = QStringLiteral("deviza_nev");
    // The subtitle tells the reader that the list is sorted by the Hungarian name, so it has to
    // change together with the order in the statement above. The pairs here are title first, field
    // second.
    master::setReport(
        p, 10, QStringLiteral("Egységárak"),
        QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
        master::nameReportColumns(QStringLiteral("Egységár"),
                                  {{QStringLiteral("Automatikus érték"), QStringLiteral("automatikus_ertek")}}));
    p.helpPage = 365;
    p.lookupTable = QStringLiteral("egysegarak");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // The pairs here run the other way round from the report's: field first, title second.
    // Swapping them still compiles, since both are plain strings.
    p.columns = master::gridColumns(
        master::nameColumns(QStringLiteral("Egységár"),
                            {{QStringLiteral("automatikus_ertek"), QStringLiteral("Automatikus érték")},
                             {QStringLiteral("c_userid"), QStringLiteral("Rögzítő")},
                             {QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")},
                             {QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")},
                             {QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")},
                             {QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")},
                             {QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")},
                             {QStringLiteral("forro_ar"), QStringLiteral("Forró ár")},
                             {QStringLiteral("csak_olvashato"), QStringLiteral("Nem módosítható")},
                             {QStringLiteral("lang_0000040c"), QStringLiteral("Egységár (franciául)")},
                             {QStringLiteral("lang_00000419"), QStringLiteral("Egységár (oroszul)")},
                             {QStringLiteral("beszerzesiar"), QStringLiteral("Beszerzési ár")}}));
    return p;
}

} // namespace items
