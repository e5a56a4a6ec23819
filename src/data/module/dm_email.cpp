// The mail queue: messages become rows of sending_mail on the information
// database, which the queue's sender mails.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "platform/core/user_error.h"
#include "data/dm.h"
#include "data/esemeny_naplo.h"
#include "data/ini_funct_env.h"
#include "data/mail_hooks.h"
#include "data/mail_service.h"
#include "data/message_box.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"

namespace dmmail {

// One Hooks object, created at the first call and shared by all callers through the reference.
// SendEmail tests each hook before calling it, so a hook may be left unset.
Hooks& hooks()
{
    static Hooks h;
    return h;
}

} // namespace dmmail

namespace {

// The spam-rule warning's fixed texts: the one customer whose own mail
// server sends for it, the free-mail provider with the strict rules, and
// the address of the maker's mail server.
const QString kSajatLevelezoDomain = QStringLiteral("dunelvolt.hu");
const QString kSzigoruSzolgaltatoDomain = QStringLiteral("freemail.hu");
const QString kKeszitoLevelezoSzerverIP = QStringLiteral("91.83.44.117");

// Only warns and never stops the mail. The recipient is tested first, so the host look-up is made
// just for mail to the strict provider.
void spamFigyelmeztetes(const QString& feladoEmail, const QString& cimzett)
{
    if (feladoEmail.contains(kSajatLevelezoDomain, Qt::CaseInsensitive)
        || !cimzett.contains(kSzigoruSzolgaltatoDomain, Qt::CaseInsensitive))
        return;
    // Takes what follows the first @ of the address, at most 99 characters; an address without an
    // @ gives an empty domain.
    const QString domain = feladoEmail.section(QLatin1Char('@'), 1).left(99);
    if (IniFunct::ResolveHostIP(domain) == kKeszitoLevelezoSzerverIP) return;
    IniFunct::ShowBox(QStringLiteral("A címzett a %1 levelezőszerverén van, a feladó postafiókja pedig nem a mi "
                                     "levelezőszerverünkön működik. A %1 új levélszemét-szabályai ezért "
                                     "megakadályozhatják a levél kézbesítését.\r\r"
                                     "Ha ez előfordul, kérjen tanácsot az üzemeltetőtől.")
                          .arg(kSzigoruSzolgaltatoDomain),
                      IniFunct::DialogCaption());
}

// Either character alone can end a header line, so each is looked for by itself.
bool sortores(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

} // namespace

// Puts one mail into the queue and returns the kod of its sending_mail row; the actual sending
// happens later and elsewhere. Returns 0 when a header field has a line break or the queueing
// fails, with a message box shown in both cases. A blank sender address throws instead.
int MailService::SendEmail(int partnerKod, const QString& targy, const QString& szoveg, const QString& feladoNev,
                           const QString& feladoEmail, const QString& cimzett, const QString& csatolmanyUtvonal,
                           const QString& csatolmanyNev)
{
    if (feladoEmail.trimmed().isEmpty()) {
        IniFunct::ShowBox(QStringLiteral("Feladó nélkül nem küldhető levél!"), IniFunct::DialogCaption());
        // The user has already seen the reason, so the exception only has to break off the
        // caller's work: SendEmail_Sablon, for one, does not go on to its copy.
        throw platform::db::SilentAbort();
    }
    // A line break in a header would let the text add headers of its own.
    if (sortores(cimzett) || sortores(targy) || sortores(feladoNev) || sortores(feladoEmail)) {
        IniFunct::ShowBox(QStringLiteral("A levél címzettje, tárgya és feladója nem tartalmazhat sortörést!"),
                          IniFunct::DialogCaption());
        return 0;
    }
    spamFigyelmeztetes(feladoEmail, cimzett);

    // The extension is what follows the last dot, without the dot: "lista.v2.pdf" gives "pdf". An
    // empty path gives an empty extension.
    const QFileInfo fajl(csatolmanyUtvonal);
    const QString kiterjesztes = fajl.suffix();
    QString nev = csatolmanyNev;
    // Called before any work on the connection, with the name as the caller gave it: it is still
    // empty here if it is to be taken from the file below.
    if (auto& indicator = dmmail::hooks().indicator) indicator(cimzett, targy, nev);

    int kod = 0;
    try {
        // A connection can look open after the server has dropped it, so an open one is pinged and
        // rebuilt if there is no answer. This stands inside the try, so a failure to connect ends
        // in the message box too.
        if (!m_dm.ZConnection_info.isConnected()) {
            m_dm.ZConnection_info.connect();
        } else if (!m_dm.ZConnection_info.ping()) {
            m_dm.ZConnection_info.disconnect();
            m_dm.ZConnection_info.connect();
        }
        // These stay null when there is no attachment. A path that names no regular file counts as
        // none, and the mail is queued without it.
        QVariant bin, ext, fajlnev;
        if (!csatolmanyUtvonal.isEmpty() && fajl.isFile()) {
            // Keeps all but the last extension: "lista.v2.pdf" gives "lista.v2", and "pdf" goes
            // into its own column.
            if (nev.isEmpty()) nev = fajl.completeBaseName();
            QFile f(csatolmanyUtvonal);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("A csatolmány nem olvasható: %1").arg(csatolmanyUtvonal).toStdString());
            // The whole file is read into memory and stored in the row, so the queue does not need
            // the user's disk afterwards.
            bin = f.readAll();
            ext = kiterjesztes;
            fajlnev = nev;
        }
        // The values are bound, so quotes in the subject or body need no escaping. The sender is
        // stored as one text, the name followed by the address in angle brackets. RETURNING hands
        // back the new row's kod in the same step.
        const auto r = m_dm.ZConnection_info.exec(
            QStringLiteral("INSERT INTO sending_mail (subject, body, sender_addr, to_addr, attached_bin, attached_ext, "
                           "attached_filename) VALUES ($1, $2, $3, $4, $5::bytea, $6, $7) RETURNING kod"),
            {targy, szoveg, feladoNev + QStringLiteral(" <") + feladoEmail + QStringLiteral(">"), cimzett, bin, ext,
             fajlnev});
        kod = int(r.asInteger(0, 0));
    } catch (const std::exception& e) {
        // The program's own reason is told; a driver's text (the mail
        // queue's server unreachable) is not the user's to read.
        const auto* sajat = dynamic_cast<const platform::UserError*>(&e);
        IniFunct::ShowBox(QStringLiteral("Ez emailküldés nem sikerült, internet kapcsolat hiba miatt!\rcímzett:") + cimzett
                              + QStringLiteral("; tárgy:") + targy
                              + (sajat ? QStringLiteral("\rHibaüzenet: ") + QString::fromUtf8(e.what()) : QString()),
                          IniFunct::DialogCaption());
        return 0;
    }
    // Reached only after the INSERT has succeeded. It stands outside the try, so an exception from
    // the hook is not reported as a failed mail.
    if (auto& queued = dmmail::hooks().queued) queued();

    // The event goes to our own database and the mail to the information database, so no single
    // transaction covers both: if this step throws, the mail stays queued. A partnerKod of 0 means
    // that no event is written.
    if (partnerKod != 0 && kod != 0) {
        esemenynaplo::AddNew_Esemeny(m_dm.ZConnection, partnerKod, QStringLiteral("[Email] ") + targy,
                                     QStringLiteral("címzett: ") + cimzett + QStringLiteral("\rCsatolmány: ") + nev
                                                      + QLatin1Char('.') + kiterjesztes + QStringLiteral("\r\r") + szoveg,
                                     QDate::currentDate(), csatolmanyUtvonal, kiterjesztes.toUpper(), kod);
    }
    return kod;
}

// Queues the mail from a stored template and then, if the template has a copy address, a second
// mail to it. The result speaks of the copy: its kod, 0 if it could not be queued, or -1 if there
// is no copy address.
int MailService::SendEmail_Sablon(int partnerKod, int sablonKod, const QString& cimzett,
                                  const QString& csatolmanyUtvonal, const QString& csatolmanyNev)
{
    const auto r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT level_targya, html, felado_nev, felado_email, masolat_email FROM email_sablon "
                       "WHERE kod = $1::integer"),
        {sablonKod});
    // Without a template row every field reads as empty. The empty sender address then makes
    // SendEmail show its message and throw, so nothing is queued.
    auto mezo = [&r](const char* c) { return r.rowCount() ? r.asString(0, QLatin1String(c)) : QString(); };
    const QString targy = mezo("level_targya"), html = mezo("html"), nev = mezo("felado_nev");
    const QString email = mezo("felado_email"), masolat = mezo("masolat_email").trimmed();
    // The result is not looked at: if this returns 0, the copy is still tried.
    SendEmail(partnerKod, targy, html, nev, email, cimzett, csatolmanyUtvonal, csatolmanyNev);
    if (masolat.isEmpty()) return -1;
    // The partner is passed as 0, so the copy does not put a second event on the partner's record.
    return SendEmail(0, targy + QStringLiteral(" (másolat)"), html, nev, email, masolat, csatolmanyUtvonal,
                     csatolmanyNev);
}

// Finds the template set for a kind of mail and sends with it. Returns -3 for an unknown kind or a
// missing settings row and -2 when no template is set; other results come from SendEmail_Sablon,
// whose own -1 stays distinct from these.
int MailService::SendEmail_Levelfajta(int partnerKod, const QString& levelfajta, const QString& cimzett,
                                      const QString& csatolmanyUtvonal, const QString& csatolmanyNev)
{
    // The column is looked up among the row's own columns: the kind never
    // becomes part of the SQL text.
    const auto r = m_dm.ZConnection.exec(QStringLiteral("SELECT * FROM _setup_main LIMIT 1"));
    // A levelfajta of "szamla" looks for the column email_sablon_szamla; a negative index means
    // that there is none.
    const int oszlop = r.columnIndex(QStringLiteral("email_sablon_") + levelfajta);
    if (oszlop < 0 || r.rowCount() == 0) {
        IniFunct::ShowBox(QStringLiteral("téves automata_levelkapcsolat !"), IniFunct::DialogCaption());
        return -3;
    }
    const int sablon = int(r.asInteger(0, oszlop));
    if (sablon == 0) {
        IniFunct::ShowBox(
            QStringLiteral("Nincs beállítva a ") + levelfajta
                + QStringLiteral(" levélfajtához email sablon, ezért a küldés nem lehetséges!")
                + QStringLiteral("\rLevélsablont a Törzsek/Email sablon törzs menüpontban tud létrehozni, a levél "
                                 "törzsét formázhatja is a HTML szabvány szerint.")
                + QStringLiteral("\rA létrehozott sablont egy-egy feladathoz a Fájl/Beállítások kezelése/Minden "
                                 "felhasználóra vonatkozó beállítások menüponttal előhozható ablak")
                + QStringLiteral("\r\"Email küldés beállítások\" füllel előhozható lapján végezheti el."),
            IniFunct::DialogCaption());
        return -2;
    }
    return SendEmail_Sablon(partnerKod, sablon, cimzett, csatolmanyUtvonal, csatolmanyNev);
}

// Sends the given text with the owner as sender: tulajdonos gives the partner, and
// partner_emailtar gives that partner's name and address. Returns -1 when either is blank,
// otherwise what SendEmail returns.
int MailService::SendEmail_Tulajdonos(int partnerKod, const QString& targy, const QString& szoveg,
                                      const QString& cimzett, const QString& csatolmanyUtvonal,
                                      const QString& csatolmanyNev)
{
    // Gives the first column of the first row, or an empty text when there is no row. For the
    // partner code below, toInt turns that empty text into 0.
    auto egy = [this](const QString& sql, const QVariantList& params) {
        const auto r = m_dm.ZConnection.exec(sql, params);
        return r.rowCount() ? r.asString(0, 0) : QString();
    };
    const int p = egy(QStringLiteral("SELECT partner_kod FROM tulajdonos LIMIT 1"), {}).toInt();
    const QString partnerNev = egy(QStringLiteral("SELECT nev FROM partner WHERE kod = $1::integer"), {p});
    // Name and address are fetched by two queries, so both must keep the same WHERE and ORDER BY;
    // otherwise the name of one entry could be joined with the address of another.
    const QString nev = egy(QStringLiteral("SELECT nev FROM partner_emailtar WHERE partner_kod = $1::integer "
                                           "ORDER BY alapertelmezett DESC, kod LIMIT 1"),
                            {p});
    const QString email = egy(QStringLiteral("SELECT email FROM partner_emailtar WHERE partner_kod = $1::integer "
                                             "ORDER BY alapertelmezett DESC, kod LIMIT 1"),
                              {p});
    const QString hol = partnerNev + QStringLiteral(" nevű belső, ") + QString::number(p)
                        + QStringLiteral(" kódú partner kapcsolat adatlapján.");
    if (nev.trimmed().isEmpty()) {
        IniFunct::ShowBox(QStringLiteral("A feladó nevét meg kell adnia a partnertörzsben a \r") + hol,
                          IniFunct::DialogCaption());
        return -1;
    }
    // SendEmail would refuse a blank address too, but by throwing and without saying where to
    // enter it.
    if (email.trimmed().isEmpty()) {
        IniFunct::ShowBox(QStringLiteral("A feladó emailcímét meg kell adnia a partnertörzsben a \r") + hol,
                          IniFunct::DialogCaption());
        return -1;
    }
    return SendEmail(partnerKod, targy, szoveg, nev, email, cimzett, csatolmanyUtvonal, csatolmanyNev);
}

// ---- The data module's mail queue is MailService's ----------------------------------

MailService mailOf(TDM& dm)
{
    return MailService(dm);
}

// The forwarders must keep the order of the arguments: most are QString, so two swapped ones would
// still compile.
int TDM::SendEmail(int partnerKod, const QString& targy, const QString& szoveg, const QString& feladoNev,
                   const QString& feladoEmail, const QString& cimzett, const QString& csatolmanyUtvonal,
                   const QString& csatolmanyNev)
{
    return mailOf(*this).SendEmail(partnerKod, targy, szoveg, feladoNev, feladoEmail, cimzett, csatolmanyUtvonal,
                                   csatolmanyNev);
}

int TDM::SendEmail_Sablon(int partnerKod, int sablonKod, const QString& cimzett, const QString& csatolmanyUtvonal,
                          const QString& csatolmanyNev)
{
    return mailOf(*this).SendEmail_Sablon(partnerKod, sablonKod, cimzett, csatolmanyUtvonal, csatolmanyNev);
}

int TDM::SendEmail_Levelfajta(int partnerKod, const QString& levelfajta, const QString& cimzett,
                              const QString& csatolmanyUtvonal, const QString& csatolmanyNev)
{
    return mailOf(*this).SendEmail_Levelfajta(partnerKod, levelfajta, cimzett, csatolmanyUtvonal, csatolmanyNev);
}

int TDM::SendEmail_Tulajdonos(int partnerKod, const QString& targy, const QString& szoveg, const QString& cimzett,
                              const QString& csatolmanyUtvonal, const QString& csatolmanyNev)
{
    return mailOf(*this).SendEmail_Tulajdonos(partnerKod, targy, szoveg, cimzett, csatolmanyUtvonal, csatolmanyNev);
}
