/*
 * Holds the recipient, partner and text of a mail and queues it for sending. cimekFrissitese reads
 * the addresses, narrowed by partnerKod, and picks a row through valaszt, which in turn may change
 * the partner; begepel replaces the row by typed text. After dokumentumPartnere the list has to be
 * reread for a recipient to be chosen. kuld checks the recipient before anything is queued.
 */
#include "crm/mail/mail_compose.h"

#include <QtCore/QRegularExpression>

#include "data/dm_connection.h"
#include "data/mail_service.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace crm {

bool egyCimzett(const QString& text)
{
    // The address: no blank, no second "@", no separator of a list of
    // addresses; the name: no bracket, quote or line break.
    static const QRegularExpression cim(QStringLiteral(R"(^[^\s@<>,;"()\[\]\\]+@[^\s@<>,;"()\[\]\\]+\.[^\s@<>,;"()\[\]\\]+$)"));
    static const QRegularExpression nevvel(QStringLiteral(R"(^([^<>"\r\n]*)<([^<>]*)>$)"));
    const QString t = text.trimmed();
    if (t.contains(u'\r') || t.contains(u'\n')) return false;
    if (cim.match(t).hasMatch()) return true;
    const auto m = nevvel.match(t);
    // The bracketed part has to pass the same address test, so empty brackets or two addresses
    // inside them fail.
    return m.hasMatch() && cim.match(m.captured(2).trimmed()).hasMatch();
}

void EmailKuldes::cimekFrissitese()
{
    QString sql = QStringLiteral(
        "SELECT pe.kod, pe.partner_kod, pe.nev, pe.email, CAST(pe.nev||' <'||pe.email||'>' as VARCHAR(300)) as email_egyben, "
        "p.nev as partner_nev, pe.szamla_cimzett, pe.alapertelmezett FROM partner_emailtar pe INNER JOIN partner p ON p.kod = pe.partner_kod "
        "WHERE pe.email <> '' ");
    QVariantList params;
    if (partnerKod != 0) {
        sql += QStringLiteral("AND pe.partner_kod = $1::integer ");
        params << partnerKod;
    }
    // The key settles the order of equal names, so the first row is the same at each reading.
    sql += QStringLiteral("ORDER BY pe.nev, pe.kod");
    const auto r = mainConnectionOf(m_dm).exec(sql, params);
    m_cimek.clear();
    for (int i = 0; i < r.rowCount(); ++i)
        m_cimek.append({int(r.asInteger(i, QStringLiteral("kod"))), int(r.asInteger(i, QStringLiteral("partner_kod"))),
                        r.asString(i, QStringLiteral("nev")), r.asString(i, QStringLiteral("email")),
                        r.asString(i, QStringLiteral("email_egyben")), r.asString(i, QStringLiteral("partner_nev")),
                        r.asInteger(i, QStringLiteral("szamla_cimzett")) != 0,
                        r.asInteger(i, QStringLiteral("alapertelmezett")) != 0});
    if (!m_dokumentum) {
        valaszt(m_cimek.isEmpty() ? -1 : 0);
        return;
    }
    // A document's mail: its partner's invoice address, else its default,
    // else its first; nothing when it has none (the partner stays).
    valasztott = -1;
    cimzett.clear();
    if (partnerKod == 0) return;
    int sor = m_cimek.isEmpty() ? -1 : 0;
    // Both loops run backwards, so the lowest matching row wins, and the second overrides the
    // first. With row 1 and row 2 default and row 3 for invoices, sor goes from 0 to 2, to 1, then
    // to 3.
    for (int i = m_cimek.size() - 1; i >= 0; --i)
        if (m_cimek.at(i).alapertelmezett) sor = i;
    for (int i = m_cimek.size() - 1; i >= 0; --i)
        if (m_cimek.at(i).szamlaCimzett) sor = i;
    if (sor >= 0) valaszt(sor);
}

void EmailKuldes::valaszt(int sor)
{
    if (sor < 0 || sor >= m_cimek.size()) {
        valasztott = -1;
        // Text already in the recipient box survives an unchosen row unless the list is empty.
        if (m_cimek.isEmpty()) cimzett.clear();
        partnerKod = 0;
        partnerNev.clear();
        return;
    }
    valasztott = sor;
    const CimzettSor& c = m_cimek.at(sor);
    cimzett = c.emailEgyben;
    // A row of the present partner leaves its code and name as they are.
    if (partnerKod != 0 && partnerKod == c.partnerKod) return;
    if (c.partnerKod != 0) {
        partnerKod = c.partnerKod;
        partnerNev = c.partnerNev;
    }
}

void EmailKuldes::begepel(const QString& text)
{
    valasztott = -1;
    cimzett = text;
}

void EmailKuldes::partnerTorles()
{
    // Ends the document rule too: the next reading picks the first row again.
    m_dokumentum = false;
    partnerKod = 0;
    partnerNev.clear();
}

void EmailKuldes::partnerValaszt(int kod, const QString& nev)
{
    m_dokumentum = false;
    partnerKod = kod;
    partnerNev = nev;
}

void EmailKuldes::dokumentumPartnere(int kod)
{
    // Set before the lookup, so a document with an unknown partner still gets no recipient:
    // cimekFrissitese stops at partnerKod 0 before choosing one.
    m_dokumentum = true;
    partnerKod = 0;
    partnerNev.clear();
    valasztott = -1;
    cimzett.clear();
    if (kod <= 0) return;
    const auto r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT nev FROM partner WHERE kod = $1::integer"), {kod});
    if (r.rowCount() == 0) return;
    partnerKod = kod;
    partnerNev = r.asString(0, QStringLiteral("nev"));
}

int EmailKuldes::kuld()
{
    // Checked first, so a refused recipient leaves the partner and the choice unchanged.
    if (!egyCimzett(cimzett)) throw platform::UserError(QStringLiteral("A címzett e-mail címe hibás!"));
    // A recipient typed by hand belongs to no partner: no event is filed.
    if (valasztott < 0) partnerTorles();
    return mailOf(m_dm).SendEmail_Tulajdonos(partnerKod, targy, szoveg, cimzett.trimmed(), csatolmany, QString());
}

} // namespace crm
