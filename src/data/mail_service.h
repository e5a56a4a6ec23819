#pragma once

// The mail queue's writer: messages become rows of `sending_mail` on the
// information database, which the queue's sender mails. Callers reach it
// through mailOf(TDM&). Each takes a partner code first (0: none): a queued
// message of a partner is also recorded as the partner's event. What the
// writer tells the rest of the program is in mail_hooks.h.

#include <QtCore/QString>

#include "data/dm_fwd.h"

class MailService {
public:
    // The new row's kod, 0 when the insert failed (a box says why). An empty
    // sender address shows a box and throws SilentAbort; a recipient,
    // subject or sender holding a line break is refused with a box (0).
    int SendEmail(int partnerKod, const QString& targy, const QString& szoveg, const QString& feladoNev,
                  const QString& feladoEmail, const QString& cimzett, const QString& csatolmanyUtvonal,
                  const QString& csatolmanyNev);
    // The template's message; with a copy address a second message goes to
    // it (without event) and its kod is returned, else -1.
    int SendEmail_Sablon(int partnerKod, int sablonKod, const QString& cimzett, const QString& csatolmanyUtvonal,
                         const QString& csatolmanyNev);
    // By mail kind ("szamla", "szallito", "proformaszamla",
    // "egyenlegkozlolevel"): -3 for a kind `_setup_main` has no template
    // column for, -2 when its template is not set, else SendEmail_Sablon.
    int SendEmail_Levelfajta(int partnerKod, const QString& levelfajta, const QString& cimzett,
                             const QString& csatolmanyUtvonal, const QString& csatolmanyNev);
    // With the owner firm's first contact as sender: -1 when its name or
    // address is missing, else SendEmail.
    int SendEmail_Tulajdonos(int partnerKod, const QString& targy, const QString& szoveg, const QString& cimzett,
                             const QString& csatolmanyUtvonal, const QString& csatolmanyNev);

private:
    explicit MailService(TDM& dm) : m_dm(dm) {}
    friend MailService mailOf(TDM& dm);
    TDM& m_dm;
};

MailService mailOf(TDM& dm);
