/*
 * Describes the partner master's list to the master editor: its statement, the fields that must be
 * filled, the fields named for logging and the grid. The select line comes from partnerSelectLine,
 * so the look-up texts are defined in one place. Grid titles and messages are Hungarian, while the
 * field names tie them to the columns of `partner`.
 */
#include "partners/rules/partner_data.h"
#include "partners/rules/partner_profiles.h"

namespace partners {

master::MasterProfile partnerListProfile()
{
    auto p = master::tableProfile(QStringLiteral("PartnerForm"), QStringLiteral("Partnertörzs"),
                                  QStringLiteral("PartnerZQuery"), QStringLiteral("partner"), QStringLiteral("partner"),
                                  QStringLiteral("PARTNER"));
    // The condition keeps the partner with code 0 out of the list.
    p.sql = {partnerSelectLine(), QStringLiteral("  from partner"), QStringLiteral("  where (kod <> 0)")};
    p.logFields = {QStringLiteral("nev"), QStringLiteral("kod")};
    // A missing payment method cannot happen here: a new partner gets the
    // default one.
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!")},
                   {QStringLiteral("orszag"), QStringLiteral("Az ország mező nem maradhat üresen!")},
                   {QStringLiteral("iszam"), QStringLiteral("Az irányítószám mező nem maradhat üresen!")},
                   {QStringLiteral("telepules"), QStringLiteral("A település mező nem maradhat üresen!")},
                   {QStringLiteral("cim"), QStringLiteral("A cim mező nem maradhat üresen!")}};
    p.firstField = QStringLiteral("nev");
    p.helpPage = 302;
    p.rowLimit = true;
    // Field names are plain ASCII, but titles carry accented letters and must be read as UTF-8. A
    // column given no width keeps 0.
    auto col = [](const char* field, const char* title, int width = 0) {
        platform::ui::GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    p.columns = {col("nev", "Név", 350),
                 col("telefon", "Telefon"),
                 col("fax", "Fax"),
                 col("iszam", "Irányitószám"),
                 col("telepules", "Település"),
                 col("cim", "Cím"),
                 col("kapcsolattarto", "Kapcsolattartó"),
                 col("szoveges_kod", "Partner kód mező"),
                 col("kod", "Kód"),
                 col("c_userid", "Rögzítő"),
                 col("c_date", "Rögzítés dátuma"),
                 col("c_time", "Rögzítés időpontja"),
                 col("m_userid", "Utolsó módosító"),
                 col("m_date", "Utolsó módosítás dátuma"),
                 col("m_time", "Utolsó módosítás időpontja")};
    // Index 8 is `kod`, counted from nev at 0. A column inserted before it moves the format to the
    // wrong field, so change the index together with the list.
    p.columns[8].displayFormat = QStringLiteral("00000000");
    return p;
}

} // namespace partners
