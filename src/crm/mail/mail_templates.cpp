/*
 * Puts the table email_sablon on the master editor and builds the text of a default HTML body. A
 * new template takes its sender from the owner firm's contact, and the extra action fills the html
 * field of the current row through betoltAlapSablon, with the signature read from tulajdonos and
 * the web server from the settings. Both write into the editor's open row and leave the posting to
 * the editor.
 */
#include "crm/mail/mail_templates.h"

#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"

namespace crm {

namespace {

// Used twice in the profile, for building the SQL lines and as orderLine; the two uses have to
// stay equal.
constexpr int kSablonOrderLine = 3;

} // namespace

FeladoKapcsolat tulajdonosKapcsolat(platform::db::Connection& conn)
{
    // The firm comes from one row of tulajdonos. Among its contacts the default flag sorts first
    // and the lowest kod breaks the tie: with kod 4 and 7 both unflagged, 4 is taken; with only 7
    // flagged, 7.
    const auto r = conn.exec(QStringLiteral(
        "SELECT pe.nev, pe.email FROM partner_emailtar pe WHERE pe.partner_kod = (SELECT partner_kod FROM tulajdonos LIMIT 1) "
        "ORDER BY pe.alapertelmezett DESC, pe.kod LIMIT 1"));
    if (r.rowCount() == 0) return {};
    return {r.asString(0, QStringLiteral("nev")), r.asString(0, QStringLiteral("email"))};
}

QString alapSablon(const QString& webServer, const QString& nev1, const QString& telepules)
{
    // webServer is joined on as it stands and the logo path begins with its own slash, so the
    // value has to come without one at its end.
    const QStringList lines{
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        // The queue sends the body as UTF-8: the page says so.
        QStringLiteral("\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=utf-8\">"),
        QStringLiteral("\t<TITLE></TITLE>"),
        QStringLiteral(" <META NAME=\"GENERATOR\" CONTENT=\"Velkoran Rendszer 2020\">"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY LANG=\"hu-HU\" DIR=\"LTR\">"),
        QStringLiteral("<IMG SRC=\"") + webServer + QStringLiteral("/ftp/fejlogo.jpg\" NAME=\"fejlec\" ALIGN=LEFT "
                                                                   "WIDTH=721 HEIGHT=74 BORDER=0><BR CLEAR=LEFT><BR>"),
        QStringLiteral("<P>Tisztelt, partnerünk!</P>"),
        QStringLiteral("<P>Mellékelten küldöm a számlánkat.</P>"),
        QStringLiteral("<P><BR>Üdvözlettel:<BR>"),
        QStringLiteral("<BR>"),
        nev1 + QStringLiteral("<BR>"),
        telepules,
        QStringLiteral("</P>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines.join(QLatin1Char('\r'));
}

void betoltAlapSablon(master::MasterEditor& ed)
{
    auto& q = ed.query();
    // Modositas() can leave the editor in its former state, so the state is asked again before
    // anything is written to the row.
    if (!ed.isEditing() && !ed.isInserting()) ed.Modositas();
    if (!ed.isEditing() && !ed.isInserting()) return; // refused (no right, no row)
    const auto r = ed.connection().exec(QStringLiteral("SELECT nev1, telepules FROM tulajdonos LIMIT 1"));
    // Without an owner row the template is still loaded, only with an empty signature.
    const QString nev1 = r.rowCount() ? r.asString(0, QStringLiteral("nev1")) : QString();
    const QString telepules = r.rowCount() ? r.asString(0, QStringLiteral("telepules")) : QString();
    q.fieldByName(QStringLiteral("html")).setValue(alapSablon(IniFunct::MainTable.Maker.WebServer, nev1, telepules));
}

master::MasterProfile emailSablonProfile()
{
    const QString caption = QStringLiteral("Email sablonok");
    auto p = master::tableProfile(QStringLiteral("email_sablon_torzsForm"), caption,
                                  QStringLiteral("Email_sablonZQuery"), QStringLiteral("email_sablon"),
                                  QStringLiteral("afa"), QStringLiteral("EMAIL-SABLON"));
    // The row with kod 0 is kept out of the list; the e-mail window uses 0 as its code for no
    // template.
    p.sql = master::selectLines(QStringLiteral("email_sablon"), {QStringLiteral("  where kod <> 0")}, kSablonOrderLine,
                                QStringLiteral("  order by sablonnev ASC"));
    p.orderLine = kSablonOrderLine;
    p.logFields = {QStringLiteral("sablonnev"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("sablonnev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    p.helpPage = 183;
    p.firstField = QStringLiteral("sablonnev");
    p.columns = master::gridColumns({{QStringLiteral("sablonnev"), QStringLiteral("Név")}});
    return p;
}

master::MasterHooks emailSablonHooks()
{
    master::MasterHooks h;
    // The hooks capture nothing and work on the editor handed to them, so they stay valid after
    // this function returns. An owner without a contact gives two empty sender fields.
    h.newRecord = [](master::MasterEditor& ed) {
        const FeladoKapcsolat k = tulajdonosKapcsolat(ed.connection());
        ed.query().fieldByName(QStringLiteral("felado_nev")).setValue(k.nev);
        ed.query().fieldByName(QStringLiteral("felado_email")).setValue(k.email);
    };
    h.pickExtras = [](master::MasterEditor& ed) {
        QVariantMap m;
        m.insert(QStringLiteral("KivalasztottNev"), ed.query().fieldByName(QStringLiteral("sablonnev")).asString());
        m.insert(QStringLiteral("html"), ed.query().fieldByName(QStringLiteral("html")).asString());
        return m;
    };
    h.extraActions.push_back({QStringLiteral("AlapSablon"), QStringLiteral("Alap sablon minta betöltése."),
                              [](master::MasterEditor& ed) { betoltAlapSablon(ed); }});
    return h;
}

} // namespace crm
