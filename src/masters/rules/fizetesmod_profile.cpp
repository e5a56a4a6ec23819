/*
 * Builds the settings of the payment method window. The Hungarian name is the sort key, the
 * required field and the first field for editing; the texts for deferred payment and shipping cost
 * are calculated fields. The grid also gets the creation and change columns through
 * withAuditColumns, which the printed list leaves out.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile fizetesmodProfile()
{
    auto p = master::tableProfile(QStringLiteral("FizetesmodForm"), QStringLiteral("Fizetésmód"),
                                  QStringLiteral("FizetesmodZQuery"), QStringLiteral("fizetesmod"),
                                  QStringLiteral("fizmod"), QStringLiteral("FIZETÉSMÓD"));
    // Rows with kod 0 or a NULL kod are left out. The sort by the Hungarian name is also what the
    // report's fixed subtitle tells the reader, so a different order needs a new subtitle as well.
    p.sql = master::selectLines(QStringLiteral("fizetesmod"), {QStringLiteral("   where kod <> 0")}, 10,
                                QStringLiteral("  order by Lang_0000040E"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A fizetésmód szöveg mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    master::setReport(
        p, 2, QStringLiteral("Fizetésmód"),
        QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
        master::nameReportColumns(QStringLiteral("Fizetésmód"),
                                  {{QStringLiteral("Halasztott fizetésű"), QStringLiteral("halasztott_szoveg")}}));
    p.helpPage = 170;
    p.lookupTable = QStringLiteral("fizetesmod");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    // halasztott_szoveg serves both the report and the grid, postakoltseg_szoveg the grid alone.
    // Remove an entry here only together with the columns that name it.
    p.calcFields = {{QStringLiteral("halasztott_szoveg"), platform::db::FieldType::String},
                    {QStringLiteral("postakoltseg_szoveg"), platform::db::FieldType::String}};
    p.columns = withAuditColumns(
        master::nameColumns(QStringLiteral("Fizetésmód"),
                            {{QStringLiteral("halasztott_szoveg"), QStringLiteral("Halasztott fizetésű")},
                             {QStringLiteral("postakoltseg_szoveg"), QStringLiteral("Szállítási díj kapcsolódhat")},
                             {QStringLiteral("hatarido"), QStringLiteral("Határidő")},
                             {QStringLiteral("zaradek"), QStringLiteral("Záradék")}}));
    return p;
}

} // namespace masters
