/*
 * Composes a booking's letter from the database and the workstation's settings, then sends it with
 * the printed booking attached. foglalasLevel gathers the addressee, subject, file name and body
 * without writing anything. SendFoglalasEmail calls it first, has foglalasiLapPdf write the PDF
 * under that name, and starts the mail only when the file exists.
 */
#include "hotel/booking/foglalas_email.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>

#include "data/ini_funct_mail.h"
#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "hotel/booking/foglalas_nyomtatas.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"

namespace hotel {

namespace {

const QString kCim = QStringLiteral("Visszaigazolás küldése emailban");

// Blank settings are skipped, so a workstation with just a name and a town gets two lines and no
// gap between them.
QString alairas()
{
    QSettings ini(IniFunct::UserSettingsDir() + IniFunct::MachineFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Hotel"));
    QStringList sorok;
    for (const char* kulcs : {"AlairasNev", "AlairasWeboldal", "AlairasTelepules"}) {
        const QString s = ini.value(QLatin1String(kulcs)).toString().trimmed();
        if (!s.isEmpty()) sorok << s;
    }
    return sorok.join(QLatin1Char('\n'));
}

} // namespace

// The wording differs from statuszCim, which titles the printed page: status 1 is "Szállásajánlat"
// here and "Ajánlat" there.
QString foglalasLevelTargy(int statusz)
{
    switch (statusz) {
    case 1: return QStringLiteral("Szállásajánlat");
    case 2: return QStringLiteral("Szállásfoglalás visszaigazolás");
    case 3: return QStringLiteral("Elszámoló lap");
    default: return QStringLiteral("Foglalási lap");
    }
}

FoglalasLevel foglalasLevel(platform::db::Connection& conn, int fejKod)
{
    FoglalasLevel l;
    // The left joins keep a document that has no booking row (status 0) or no contact (empty
    // address); the lateral LIMIT 1 takes a single contact.
    const auto r = conn.execPrepared(
        QStringLiteral("SELECT coalesce(rm.bizonylatszam, '') AS bizonylatszam, coalesce(f.statusz_kod, 0) AS statusz_kod,"
                       " coalesce(e.nev, '') AS nev, coalesce(e.email, '') AS email"
                       "  FROM raktar_mozgas_fej rm LEFT JOIN _57_foglalas_fej f ON f.fej_kod = rm.kod"
                       "  LEFT JOIN LATERAL (SELECT pe.nev, pe.email FROM partner_emailtar pe WHERE pe.partner_kod = rm.partner_kod"
                       "    ORDER BY pe.alapertelmezett DESC, pe.kod LIMIT 1) e ON true"
                       " WHERE rm.kod = $1::integer"),
        {fejKod});
    // The empty letter has no address, so the sender stops on it as it does for a partner without
    // one.
    if (r.rowCount() == 0) return l;
    l.cimzett = r.asString(0, QStringLiteral("email")).trimmed();
    l.nev = r.asString(0, QStringLiteral("nev")).trimmed();
    l.targy = foglalasLevelTargy(int(r.asInteger(0, QStringLiteral("statusz_kod"))));
    // The number names a file: no folder separator may stay in it.
    QString szam = r.asString(0, QStringLiteral("bizonylatszam"));
    // Number 12/345 with status 3 gives "Elszámoló lap (12_345).pdf".
    szam.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    l.fajlNev = l.targy + QStringLiteral(" (") + szam + QStringLiteral(").pdf");
    l.torzs = QStringLiteral("Tisztelt, ") + l.nev + QStringLiteral("!\n\n")
              + QStringLiteral("Visszaigazolást a mellékletben találja, Örömmel várjuk\napartmanházunkban.\n\n")
              + QStringLiteral("További információért látogasson el weboldalunkra.\n\n") + QStringLiteral("Üdvözlettel\n\n")
              + alairas();
    return l;
}

int SendFoglalasEmail(TDM& dm, platform::db::Connection& conn, int fejKod)
{
    if (fejKod == 0) return 0;
    const FoglalasLevel l = foglalasLevel(conn, fejKod);
    if (l.cimzett.isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A partnernek nincs e-mail címe, a visszaigazolás nem küldhető el."), kCim);
        return 0;
    }
    const QString mappa = IniFunct::GetTempDir();
    const QString fajl = QDir(mappa).filePath(l.fajlNev);
    // The folder comparison comes first, so nothing is written when the name would lead out of the
    // temporary folder.
    if (QFileInfo(fajl).absolutePath() != QDir(mappa).absolutePath() || !foglalasiLapPdf(dm, fejKod, fajl)) {
        platform::ui::showMessage(QStringLiteral("A foglalási lap PDF fájlja nem készült el:\r") + fajl, kCim);
        return 0;
    }
    const int rc = IniFunct::SendMapiMail(nullptr, {QStringLiteral("to=") + l.cimzett, QStringLiteral("subject=") + l.targy,
                                                    QStringLiteral("body=") + l.torzs, QStringLiteral("attachment0=") + fajl});
    // The mail call reports success as 0, the reverse of this function's result.
    return rc == 0 ? 1 : 0;
}

} // namespace hotel
