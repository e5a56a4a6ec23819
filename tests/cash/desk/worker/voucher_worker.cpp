// One workstation of the voucher concurrency test: posts its vouchers once
// the test says "go". Even workstations take money into the cash desk,
// odd ones pay out of it; every seventh voucher fails just before its
// commit. Each voucher is reported as "OK <direction> <voucher> <amount>"
// or "FAIL".

#include <iostream>
#include <stdexcept>

#define LUMARO_WORKSTATION_SIDE
#include "cash/desk/penzeszkoz_valtozas.h"
#include "platform/core/user_error.h"
#include "support/workstations.h"

int main(int argc, char** argv)
{
    return testsupport::runWorkstation(
        argc, argv, [](TDM&, const QStringList&) { return 0; },
        [](TDM& dm, const QStringList& args) {
            const int ws = args.value(0).toInt();
            const int count = args.value(1).toInt();
            const bool in = ws % 2 == 0;
            for (int v = 0; v < count; ++v) {
                cash::PenzeszkozValtozas e(dm);
                e.ForrasTipus = in ? 0 : 1;
                e.CelTipus = in ? 1 : 0;
                e.PenztarBizonylatMod = true;
                e.FormShow();
                // Some lines dated a little back: the date rule moves them.
                e.SetDatum(e.MaiNap.addDays(-(v % 3)));
                e.sor.osszeg = platform::Decimal(100 + ws * 1000 + v);
                bool posted = false;
                try {
                    posted = e.Rogzites();
                } catch (const platform::UserError&) {
                }
                if (!posted) {
                    std::cout << "REFUSED" << std::endl;
                    continue;
                }
                if (v % 7 == 6)
                    e.probe = [](cash::PostingStage s, int) {
                        if (s == cash::PostingStage::BeforeCommit) throw std::runtime_error("pulled plug");
                    };
                bool booked = false;
                try {
                    booked = e.BizonylatRogzites();
                } catch (const platform::UserError&) {
                }
                if (booked)
                    std::cout << "OK " << e.lastIrany() << ' ' << e.lastVoucher().toStdString() << ' '
                              << (100 + ws * 1000 + v) << std::endl;
                else
                    std::cout << "FAIL" << std::endl;
            }
            return 0;
        });
}
