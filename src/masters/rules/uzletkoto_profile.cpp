/*
 * Describes the table of sales agents to the shared master editor: the query sorted by name, the
 * mandatory name, and a report and a grid showing the same six contact columns. The names are not
 * multilingual here, so nev serves directly as the log, mandatory and first field.
 */
#include "masters/rules/master_profiles.h"

namespace masters {

master::MasterProfile uzletkotoProfile()
{
    auto p = master::tableProfile(QStringLiteral("UzletkotoForm"), QStringLiteral("Üzletkötő törzs"),
                                  QStringLiteral("UzletkotoZQuery"), QStringLiteral("uzletkoto"),
                                  QStringLiteral("uzletkoto"), QStringLiteral("ÜZLETKÖTŐ"));
    p.sql = master::selectLines(QStringLiteral("uzletkoto"), {}, 10, QStringLiteral("  order by Nev"));
    p.orderLine = 10;
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!")}};
    master::setReport(p, 6, QStringLiteral("Üzletkötő törzs"),
                      QStringLiteral("/ a lista üzletkötő név alfabetikus sorrendjében készült /"),
                      {{QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Irányítószám"), QStringLiteral("iranyitoszam")},
                       {QStringLiteral("Település"), QStringLiteral("telepules")},
                       {QStringLiteral("Cím"), QStringLiteral("cim")},
                       {QStringLiteral("Telefon"), QStringLiteral("telefon")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}});
    p.helpPage = 197;
    p.lookupTable = QStringLiteral("uzletkoto");
    p.firstField = QStringLiteral("nev");
    // Declared for calculation but not among the grid or report columns below and above, so its
    // value shows in neither through this profile.
    p.calcFields = {{QStringLiteral("munkatars_nev"), platform::db::FieldType::String}};
    p.columns = withAuditColumns({
        {QStringLiteral("nev"), QStringLiteral("Név")},
        {QStringLiteral("iranyitoszam"), QStringLiteral("Irányítószám")},
        {QStringLiteral("telepules"), QStringLiteral("Település")},
        {QStringLiteral("cim"), QStringLiteral("Cím")},
        {QStringLiteral("telefon"), QStringLiteral("Telefon")},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")},
    });
    return p;
}

} // namespace masters
