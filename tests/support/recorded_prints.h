#pragma once

// A document printer that records the print requests instead of printing
// them; a draft is erased, on the data module the printer was given, as the
// dispatcher erases it after its print. A voucher printer that records the
// cash vouchers sent to it.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QtCore/QList>
#include <QtCore/QString>

#include "data/dm.h"
#include "data/ini_funct_print.h"
#include "data/services.h"

namespace testsupport {

class RecordingPrinter : public IniFunct::DocumentPrinter {
public:
    // `dm` gives the data module the drafts are erased on when one prints
    // (asked only then, so that a fixture may make its module later).
    explicit RecordingPrinter(std::function<TDM&()> dm) : m_dm(std::move(dm)) {}
    explicit RecordingPrinter(TDM& dm) : m_dm([&dm]() -> TDM& { return dm; }) {}

    QList<IniFunct::PrintRequest> requests;
    void print(const IniFunct::PrintRequest& request) override
    {
        requests.append(request);
        if (request.draft) m_dm().ErasePrev(request.kod);
    }

private:
    std::function<TDM&()> m_dm;
};

// A recording printer as the program's printer for the scope; the one
// before it comes back at the end.
class RecordedPrints {
public:
    explicit RecordedPrints(std::function<TDM&()> dm)
        : m_printer(std::make_shared<RecordingPrinter>(std::move(dm)))
        , m_before(app::services().printer)
    {
        app::services().printer = m_printer;
    }
    explicit RecordedPrints(TDM& dm) : RecordedPrints([&dm]() -> TDM& { return dm; }) {}
    ~RecordedPrints() { app::services().printer = m_before; }
    RecordedPrints(const RecordedPrints&) = delete;
    RecordedPrints& operator=(const RecordedPrints&) = delete;

    const QList<IniFunct::PrintRequest>& requests() const { return m_printer->requests; }
    void clear() { m_printer->requests.clear(); }

private:
    std::shared_ptr<RecordingPrinter> m_printer;
    std::shared_ptr<IniFunct::DocumentPrinter> m_before;
};

// A recording voucher printer as the program's for the scope; the one
// before it comes back at the end.
class RecordedVouchers {
public:
    using Voucher = std::pair<int, QString>; // direction, number
    RecordedVouchers() : m_before(app::services().voucherPrinter)
    {
        app::services().voucherPrinter = [this](const IniFunct::PrintRequest& r) {
            m_vouchers.emplace_back(r.voucher.irany, r.voucher.szam);
        };
    }
    ~RecordedVouchers() { app::services().voucherPrinter = m_before; }
    RecordedVouchers(const RecordedVouchers&) = delete;
    RecordedVouchers& operator=(const RecordedVouchers&) = delete;

    const std::vector<Voucher>& list() const { return m_vouchers; }

private:
    std::vector<Voucher> m_vouchers;
    std::function<void(const IniFunct::PrintRequest&)> m_before;
};

} // namespace testsupport
