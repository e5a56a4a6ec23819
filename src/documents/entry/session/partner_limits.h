#pragma once

// The two limits a document's partner is held to: the credit quota (the
// partner's quota status against the kind and the payment method) and the
// monthly cash turnover. A part of the session: it reads the header and the
// data module and keeps the last quota answer; nothing else of the window.

#include <functional>

#include <QtCore/QString>

#include "platform/db/mem_table.h"

class TDM;

namespace owners {
struct OwnerSwitches;
}

namespace documents::entry {

class PartnerLimits {
public:
    // `header` is the document's header table; `interactive` tells whether
    // the window is on screen (notices only then), `owner` the owner firm's
    // switches as the session reads them at the moment of the check.
    PartnerLimits(TDM& dm, const platform::db::MemTable& header, std::function<bool()> interactive,
                  std::function<const owners::OwnerSwitches&()> owner);
    PartnerLimits(const PartnerLimits&) = delete;
    PartnerLimits& operator=(const PartnerLimits&) = delete;

    // The partner's credit quota for the header's partner, kind and payment
    // method; false when it refuses (its message shown). Without Force the
    // answer for an unchanged partner and method is the one kept.
    bool KvotaTeszt(bool Force = false);
    // The month's cash turnover with this document against the legal limit;
    // over it, Ask puts the question (false: the user stops), otherwise a
    // notice is shown and the answer is true. A kind not paid on the spot
    // passes untested.
    bool Partner_kp_forgalom_teszt(bool Ask = false);
    // Forgets the kept quota answer: the next test asks again.
    void forgetCreditQuota()
    {
        HitelKeretPartnerKod = -1;
        HitelKeretFizmodKod = -1;
    }

    int HitelKeretPartnerKod = -1; // cached partner of the credit-quota check
    int HitelKeretFizmodKod = -1;
    // The result of the last credit-quota test, kept with HitelKeretPartnerKod
    // and HitelKeretFizmodKod as long as the window lives.
    bool HitelKeretEredmeny = true;

private:
    TDM& m_limitsDm;
    const platform::db::MemTable& m_limitsHeader;
    std::function<bool()> m_limitsInteractive;
    std::function<const owners::OwnerSwitches&()> m_limitsOwner;
};

} // namespace documents::entry
