/*
 * Describes the discount master table as data: its query, log fields, report, look-up table,
 * calculated fields and grid columns. tableProfile supplies the base profile and the rest is
 * filled in on top of it. The same field names recur in several of these lists, so renaming a
 * field means changing each of them.
 */
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile kedvezmenyProfile()
{
    auto p = master::tableProfile(QStringLiteral("KedvezmenyForm"), QStringLiteral("Kedvezmény"),
                                  QStringLiteral("KedvezmenyZQuery"), QStringLiteral("kedvezmeny"),
                                  QStringLiteral("kedv"), QStringLiteral("KEDVEZMÉNY"));
    p.sql = {QStringLiteral("select kedvezmeny.*"), QStringLiteral("  from kedvezmeny"),
             QStringLiteral("  order by Kedvezmeny")};
    // Counted from zero, this is the "order by" entry of the SQL list above; adding or removing a
    // line before it means changing this number too.
    p.orderLine = 2;
    p.logFields = {QStringLiteral("kedvezmeny"), QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    // The report shows the same six business fields as the start of the grid, in the same order,
    // but without the audit fields.
    master::setReport(p, 4, QStringLiteral("Kedvezmény"),
                      QStringLiteral("/ a bizonylat végösszegéből adható kedvezmények százalék sorrendben /"),
                      {{QStringLiteral("Kedvezmény"), QStringLiteral("kedvezmeny")},
                       {QStringLiteral("Kedvezmény leírása"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Kedvezmény leírása (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Kedvezmény leírása (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Kötött fizetésmód"), QStringLiteral("kotott_fizetesmod_szoveg")},
                       {QStringLiteral("Nettó limit"), QStringLiteral("netto_limit")}});
    p.helpPage = 191;
    p.lookupTable = QStringLiteral("kedvezmeny");
    p.multilingual = true;
    p.firstField = QStringLiteral("kedvezmeny");
    // These are not read from the table but declared as calculated text fields; the report and the
    // grid both refer to kotott_fizetesmod_szoveg, so it must stay declared here.
    p.calcFields = {{QStringLiteral("fizetesmod_szoveg"), platform::db::FieldType::String},
                    {QStringLiteral("kotott_fizetesmod_szoveg"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("kedvezmeny"), QStringLiteral("Kedvezmény")},
                                     {QStringLiteral("lang_0000040e"), QStringLiteral("Kedvezmény leírása")},
                                     {QStringLiteral("lang_00000409"), QStringLiteral("Kedvezmény leírása (angolul)")},
                                     {QStringLiteral("lang_00000407"), QStringLiteral("Kedvezmény leírása (németül)")},
                                     {QStringLiteral("kotott_fizetesmod_szoveg"), QStringLiteral("Kötött fizetésmód")},
                                     {QStringLiteral("netto_limit"), QStringLiteral("Nettó limit")},
                                     {QStringLiteral("c_userid"), QStringLiteral("Rögzítő")},
                                     {QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")},
                                     {QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")},
                                     {QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")},
                                     {QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")},
                                     {QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")}});
    // The column is found by field name, not by position, so reordering the list above does not
    // move the percent format to another column.
    for (auto& c : p.columns)
        if (c.fieldName == QLatin1String("kedvezmeny"))
            c.displayFormat = QStringLiteral("##.## %");
    return p;
}

} // namespace partners
