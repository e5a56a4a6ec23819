/*
 * Describes the list of shelf addresses to the shared master window, which does the listing and
 * editing. Profile() supplies the query, columns and checks, Hooks() adds the export action, and
 * the constructor hands both to the base before it adds its own edit rows.
 */
#include "planning/shelves/window/raktar_polc_form.h"

#include "planning/shelves/polc_adatok.h"

using master::MasterProfile;

namespace planning::shelves {

MasterProfile Traktar_polcForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("raktar_polcForm");
    p.caption = QStringLiteral("Polccím törzs");
    p.queryName = QStringLiteral("raktar_polcZQuery");
    p.sql = raktarPolcSql();
    p.orderLine = 10;
    p.table = QStringLiteral("raktar_polc");
    // The shelf addresses share the payment methods' rights.
    p.rightsKey = QStringLiteral("fizmod");
    p.logCategory = QStringLiteral("POLCCÍM");
    p.logFields = {QStringLiteral("polc_cim"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("polc_cim"), QStringLiteral("A polc mező nem maradhat üresen!")}};
    p.reportTitle = QStringLiteral("Polccím törzs");
    p.helpPage = 178;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("polc_cim");
    p.columns = master::gridColumns({{QStringLiteral("polc_cim"), QStringLiteral("Polc")},
                                     {QStringLiteral("sorrend"), QStringLiteral("Sorrend")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

master::MasterHooks Traktar_polcForm::Hooks()
{
    master::MasterHooks h;
    // The lambda gets the editor as its argument and captures nothing, so the hooks can be built
    // while the window itself does not exist yet.
    h.extraActions.push_back({QStringLiteral("Export"), QStringLiteral("Export"),
                              [](master::MasterEditor& ed) { ed.exportList(); }});
    return h;
}

Traktar_polcForm::Traktar_polcForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    // These rows belong in the constructor body. The three pointers are initialised to null only
    // after the base constructor returns, so a value stored earlier would be lost. The last
    // argument names a column from the profile's list.
    addLineRow(QStringLiteral("Polc:"), FirstField, "FirstField", "polc_cim");
    addLineRow(QStringLiteral("Sorrend:"), SorrendField, "SorrendField", "sorrend");
    addLineRow(QStringLiteral("Megjegyzés:"), MegjegyzesField, "MegjegyzesField", "megjegyzes");
}

} // namespace planning::shelves
