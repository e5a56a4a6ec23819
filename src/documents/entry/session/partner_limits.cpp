// The credit quota and the monthly cash turnover of the document's partner.

#include "documents/entry/session/partner_limits.h"

#include <utility>

#include <QtCore/QDate>

#include "data/cash_service.h"
#include "data/dm_connection.h"
#include "data/document_series.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/header_access.h"
#include "platform/core/display_format.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

const QString kKvotaFelirat = QStringLiteral("Partner kvóta rendszer.");
const Decimal kKpForgalmiHatar(1500000);

// An amount of the quota notice: digit groups of three when whole, the plain
// value with its decimals otherwise.
QString kvotaOsszeg(const Decimal& v) { return IniFunct::GroupThousands(platform::formatNumber(QString(), v)); }

// Whether the quota test shows the partner's debts first.
bool kvotaJelentes(TDM& dm)
{
    static const QString sql = QStringLiteral("SELECT kvota_engedely_jelentes FROM _setup_main LIMIT 1");
    return dmcache::firstText(dmcache::settingsRead(mainConnectionOf(dm), sql)).toInt() == 1;
}

} // namespace

PartnerLimits::PartnerLimits(TDM& dm, const platform::db::MemTable& header, std::function<bool()> interactive,
                             std::function<const owners::OwnerSwitches&()> owner)
    : m_limitsDm(dm)
    , m_limitsHeader(header)
    , m_limitsInteractive(std::move(interactive))
    , m_limitsOwner(std::move(owner))
{
}

// ---- credit quota -----------------------------------------------------------------------

bool PartnerLimits::KvotaTeszt(bool Force)
{
    const int partner = headerInt(m_limitsHeader, "partner_kod");
    const int fizmod = headerInt(m_limitsHeader, "fizetesmod_kod");
    if (partner == 0 || fizmod == 0) return true;
    if (!Force && partner == HitelKeretPartnerKod && fizmod == HitelKeretFizmodKod) return HitelKeretEredmeny;
    HitelKeretPartnerKod = partner;
    HitelKeretFizmodKod = fizmod;

    const int kind = headerInt(m_limitsHeader, "bizonylat_fajta");
    if (!has(kind, KindTrait::CreditLimitChecked)) {
        HitelKeretEredmeny = true;
        return true;
    }

    // Taking a partner with its payment method asks twice in one action:
    // the balance is read once then (see dmcache::ReadsAhead).
    TPartnerTartozas t;
    lookupsOf(m_limitsDm).GetPartner_Tartozas(partner, true, QDate::currentDate(), t);
    if (m_limitsInteractive() && kvotaJelentes(m_limitsDm)
        && (!t.osszes_tartozas.isZero() || !t.lejart_tartozas.isZero() || !t.nem_szamlazott_szallitolevelek.isZero()))
        platform::ui::showMessage(QStringLiteral("A partner összes tartozása: ") + kvotaOsszeg(t.osszes_tartozas)
                                      + QStringLiteral(" Ft\rNem számlázott szállítólevelei: ")
                                      + kvotaOsszeg(t.nem_szamlazott_szallitolevelek)
                                      + QStringLiteral(" Ft\rLejárt tartozása (") + platform::formatDate(QString(), t.datum)
                                      + QStringLiteral(") napon: ") + kvotaOsszeg(t.lejart_tartozas) + QStringLiteral(" Ft"),
                                  kKvotaFelirat);

    bool eredmeny = true;
    switch (t.kvota_statusz % 10) {
    case 2:
        platform::ui::showMessage(
            QStringLiteral("A partner kvóta státusza alapján nem vásárolhat, lépjen kapcsolatba az üzletvezetővel!"),
            kKvotaFelirat);
        eredmeny = false;
        break;
    case 1: {
        TFizmodInfo fm;
        lookupsOf(m_limitsDm).GetFizmodInfo(fizmod, QString(), fm);
        if (has(kind, KindTrait::PaidLater) || fm.halasztott_fizetesu != 0) {
            platform::ui::showMessage(
                QStringLiteral("A partner kizárólag azonnali fizetésű vásárlásra jogosult a kvóta státusza alapján!"),
                kKvotaFelirat);
            eredmeny = false;
        }
        break;
    }
    case 3:
        // A person decides whether a suspended partner is served: the
        // question is put whether the window is on screen or not.
        eredmeny = platform::ui::confirm(
            QStringLiteral("A partner vásárlási engedélye felfüggesztésre került, egyeztessen az ügyféllel!\r\r"
                           "Amennyiben az egyeztetés során úgy ítéli meg,\rhogy a partner ezalkalmommal kiszolgálható, "
                           "úgy nyomjon IGEN-t."),
            kKvotaFelirat);
        break;
    default: break;
    }
    HitelKeretEredmeny = eredmeny;
    return eredmeny;
}

// ---- monthly cash turnover ----------------------------------------------------------------

bool PartnerLimits::Partner_kp_forgalom_teszt(bool Ask)
{
    // Only a document paid on the spot moves cash with the partner: a stock
    // receipt or issue, a delivery note or an order with the cash method
    // pays nothing, so it neither adds to the turnover nor goes over it.
    if (!has(headerInt(m_limitsHeader, "bizonylat_fajta"), KindTrait::ImmediatePayment)) return true;
    const int partner = headerInt(m_limitsHeader, "partner_kod");
    const Decimal forgalom = cashOf(m_limitsDm).kp_forgalom_honapban_osszesitve(partner, headerDate(m_limitsHeader, "kelte"));
    const Decimal bizonylat = m_limitsHeader.isActive()
                                  ? m_limitsHeader.fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg_HUF")).asDecimal()
                                  : Decimal(0);
    const Decimal osszes = forgalom + bizonylat.rounded(0, platform::RoundingMode::HalfEven);
    if (osszes <= kKpForgalmiHatar) {
        if (m_limitsOwner().showCashTurnover && forgalom > Decimal(0))
            platform::ui::showWarningIf(m_limitsInteractive(),
                                        QStringLiteral("Tárgyhavi készpénzes forgalom ezen bizonylat nélkül:\r\r")
                                            + platform::formatNumber(QStringLiteral("#,##0"), forgalom)
                                            + QStringLiteral(",-"),
                                        QString());
        return true;
    }
    const QString hatar = QStringLiteral(
        "Ezzel a bizonylattal meghaladja a tárgyhóban az 1,5M forintos készpénz forgalmi határt az érintett partnerral!");
    if (!Ask) {
        platform::ui::showWarningIf(m_limitsInteractive(), hatar, QString());
        return true;
    }
    // Going over the legal cash limit is a person's decision: asked whether
    // the window is on screen or not.
    return platform::ui::confirm(hatar + QStringLiteral("\rEnnek ellenére folytatja a bizonylat létrehozását?"));
}

} // namespace documents::entry
