#pragma once

// The prices a partner gets (price lists, discounts, quotes), exchange rates
// and conversions between currencies. Callers reach them through
// pricesOf(TDM&).

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "data/dm_formula.h"
#include "data/dm_fwd.h"
#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"

class PriceService {
public:
    void GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes,
                            const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg,
                            TEgysegar& eredmeny);
    void GetPartnerEgysegar(TPartnerArKornyezet& kornyezet, int tetelKod, int projektKod, bool csendes,
                            const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg,
                            TEgysegar& eredmeny);
    TPartnerArKornyezet PartnerArKornyezet(int partnerKod, int fizmodKod);
    void GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const platform::Decimal& mennyiseg,
                               TEgysegar& eredmeny);
    platform::Decimal GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum);
    void ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum, TEgysegar& eredmeny);
    int RefreshEgysegAr(int tetelKod, int mod);
    // Joins the caller's transaction: the item's last purchase price and the
    // automatic prices that follow from it.
    int SetTetelUtolsoBeszerzesiAr(int tetelKod, const QString& deviza, const platform::Decimal& arHuf,
                                   const QDate& datum, const platform::Decimal& arDeviza,
                                   const platform::Decimal& alapArHuf, const platform::Decimal& alapArDeviza);

private:
    explicit PriceService(TDM& dm) : m_dm(dm) {}
    friend PriceService pricesOf(TDM& dm);
    TDM& m_dm;
};

PriceService pricesOf(TDM& dm);
