/*
 * Describes the relations of one partner to the master editor and supplies the statement for their
 * printed list. The profile starts from master::tableProfile and is then filled with its
 * statement, mandatory field, report and grid. Both statements are bound to :partner_kod, so each
 * shows one partner's relations.
 */
#include "masters/rules/master_profiles.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile partnerKapcsolatProfile()
{
    auto p = master::tableProfile(QStringLiteral("partner_kapcsolatForm"),
                                  QStringLiteral("Partner kapcsolat nyilvántartó"),
                                  QStringLiteral("Partner_kapcsolatZQuery"), QStringLiteral("partner_kapcsolat"),
                                  QStringLiteral("partner_kapcsolat"), QStringLiteral("PARTNER KAPCSOLAT"));
    // The related name comes from a sub-select, so a relation whose partner row is gone still
    // appears with an empty nev_prl.
    p.sql = {QStringLiteral("select partner_kapcsolat.*, (SELECT nev||'' FROM partner WHERE "
                            "partner_kapcsolat.kapcs_partner_kod = partner.kod) as nev_prl"),
             QStringLiteral("  from partner_kapcsolat"), QStringLiteral("  where partner_kod = :partner_kod")};
    // Three lines above and these eight empty ones put the order line at index 11 of p.sql.
    for (int i = 0; i < 8; ++i)
        p.sql << QString();
    // Always in the order the relations were recorded.
    p.sql << QStringLiteral("  order by  1");
    // A relation always names its related partner.
    p.mandatory = {{QStringLiteral("kapcs_partner_kod"), QStringLiteral("A kapcsolt partner mező nem maradhat üresen!")}};
    master::setReport(p, 73, QStringLiteral("Partner kapcsolat nyilvántartó"),
                      QStringLiteral("/ a lista partner név sorrendjében készült /"),
                      {{QStringLiteral("Partner"), QStringLiteral("kapcsolt_partner")},
                       {QStringLiteral("Kapcsolat tipus"), QStringLiteral("kapcsolat_tipus_szoveg")}});
    p.rowLimit = true;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("nev");
    // The statement yields neither name, only nev_prl and the type's code, so both are declared as
    // calculated. firstField and the grid columns refer to them by exactly these names.
    p.calcFields = {{QStringLiteral("nev"), platform::db::FieldType::String}, {QStringLiteral("kapcsolat_tipus_szoveg"), platform::db::FieldType::String}};
    p.columns = masters::withAuditColumns(
        {{QStringLiteral("nev"), QStringLiteral("Kapcsolt partner"), 373}, {QStringLiteral("kapcsolat_tipus_szoveg"), QStringLiteral("Kapcsolat tipus")}});
    return p;
}

// Both partner joins are inner ones, so a relation without its partner rows is left out here. The
// alias kapcsolt_partner is the field the report's first column names.
QStringList partnerKapcsolatListaSql()
{
    return {QStringLiteral("select p1.nev as partner, p2.nev as kapcsolt_partner, partner_kapcsolat.kapcsolat_tipus"),
            QStringLiteral("  from partner_kapcsolat, partner p1, partner p2"),
            QStringLiteral("  where partner_kapcsolat.partner_kod = p1.kod"),
            QStringLiteral("    and partner_kapcsolat.kapcs_partner_kod = p2.kod"),
            QStringLiteral("    and partner_kapcsolat.partner_kod = :partner_kod"),
            QStringLiteral("  order by  p1.nev, p2.nev")};
}

} // namespace partners
