#pragma once

// The customer variants of the delivery note, each written as its
// differences from the generic page.

#include <memory>

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

// Every line on one row in the narrow face, the item's second name line in
// its own column, quantities with four decimals and no rounding row.
class TQuickRep_szallitobizonylat_PRAD : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_szallitobizonylat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
};

// The custom delivery note 67 ("SZÁLLÍTÓLEVÉL"): pallets and weights, never a
// price, value or VAT group.
class TQuickRep_szallitobizonylat_egyedi_67 : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_szallitobizonylat_egyedi_67(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QString CimAlap() const override { return QStringLiteral("SZÁLLÍTÓLEVÉL"); }
    Oldal OldalValtozat() const override;
    QStringList TetelSablon() const override;
    std::vector<QStringList> SorLancok() const override;
    int EgysorosFajta() const override { return 0; }
    void TetelSzamitott(platform::db::Dataset& ds) override;
};

// Lines by item category with their order reference, the reverse-charge
// weights per customs tariff after the constant text.
class TQuickRep_szallitobizonylat_DUNEL : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_szallitobizonylat_DUNEL(TDM& dm);
    ~TQuickRep_szallitobizonylat_DUNEL() override;

    // The reverse-charge summary's query (valid after a print's steps).
    TZReadOnlyQuery& szamla_RM_VTSZ_ZReadOnlyQuery() { return *m_vtsz; }

protected:
    void Tervez(platform::report::Report& r) override;
    void OldalBeallitas(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    int EgysorosFajta() const override { return 0; }
    std::vector<QStringList> SorLancok() const override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void FejSzamitott(platform::db::Dataset& ds) override;

private:
    QString vtszOsszesites(platform::db::Dataset& fej);
    std::unique_ptr<TZReadOnlyQuery> m_vtsz;
};

} // namespace printing
