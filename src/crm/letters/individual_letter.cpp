/*
 * Carries one letter through its steps: kezdes loads the default text, szerkeszt edits it in
 * memory, rogzit files it in the event log, and nyomtat prints by the key that rogzit returned.
 */
#include "crm/letters/individual_letter.h"

#include <QtCore/QDate>

#include "crm/letters/letter_masters.h"
#include "crm/letters/letter_print.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/esemeny_naplo.h"

namespace crm {

void EgyediLevel::kezdes()
{
    level = alapLevel(mainConnectionOf(m_dm));
    targy.clear();
}

bool EgyediLevel::szerkeszt()
{
    const auto& szerkeszto = rtfSzerkeszto();
    if (!szerkeszto) return false;
    const std::optional<QByteArray> uj = szerkeszto(QStringLiteral("Egyedi levél"), level);
    if (!uj || *uj == level) return false;
    level = *uj;
    return true;
}

int EgyediLevel::rogzit()
{
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, info);
    return esemenynaplo::AddRtf(mainConnectionOf(m_dm), partnerKod, targy, info.posta_cim_sorok.join(QLatin1Char('\n')),
                                                             QDate::currentDate(), level, 0);
}

bool EgyediLevel::nyomtat(int esemenyKod, printing::PrintOutput& out, const QString& printer, QString* error)
{
    KorlevelNyomtatas ny(m_dm);
    ny.partnerKod = partnerKod;
    // The body is read back by the event key, so edits made to `level` after filing do not reach
    // the paper.
    ny.esemenyKod = esemenyKod;
    return ny.nyomtat(out, printer, error);
}

} // namespace crm
