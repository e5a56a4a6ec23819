#pragma once

// The central bank's rates as the data module keeps them: the answers of the
// bank (saved as "mnb2.xml" / "info.xml" in the temporary folder) and the
// rate table read from them. Callers reach them through ratesOf(TDM&); the
// web service itself and the daily import are in mnb_client.h.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_fwd.h"

namespace mnb {
struct Rate;
}

class ExchangeRateService {
public:
    // A failed request throws mnb::Error and leaves the table as it was.
    bool MNB_GetExchangeRates(const QString& currencyNames, const QDate& start, const QDate& end);
    bool MNB_GetCurrentExchangeRates();
    void MNB_GetInfo(QString& text);
    // Reads the saved rate answer into the table (emptied first).
    bool MNB_ReadRates();
    bool MNB_ClearRates();
    // The rate table (empty when cleared or never read).
    const std::vector<mnb::Rate>& MNBRateTable() const;
    // Every `deviza.nev`, joined with ",".
    void GetDevizaNames(QString& names);

private:
    explicit ExchangeRateService(TDM& dm) : m_dm(dm) {}
    friend ExchangeRateService ratesOf(TDM& dm);
    TDM& m_dm;
};

ExchangeRateService ratesOf(TDM& dm);
