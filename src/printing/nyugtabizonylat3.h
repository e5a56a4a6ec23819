#pragma once

// The A4 receipt `TQuickRep_nyugtabizonylat3` and customer A's
// `TQuickRep_nyugtabizonylat_PRAD`: the generic invoice's page in Hungarian
// only, under the receipt's title, settings and copy count, printed through
// the forced print dialog without e-mail or archive copy.

#include "printing/szamlabizonylat.h"

namespace printing {

class TQuickRep_nyugtabizonylat3 : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_nyugtabizonylat3(TDM& dm, const QString& className = QStringLiteral("TQuickRep_nyugtabizonylat3"));

    void Print_all(bool Csoportos = false) override;
    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QString Cim() const override;
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    std::vector<QStringList> SorLancok() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    // One-line items in the receipt's stored column layout.
    int EgysorosFajta() const override { return 3; }

private:
    QString m_className;
};

class TQuickRep_nyugtabizonylat_PRAD : public TQuickRep_nyugtabizonylat3 {
public:
    explicit TQuickRep_nyugtabizonylat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
};

// Switches off what neither an export invoice nor a receipt prints: the
// product-fee, weight and fee take-over bands, the paid stamp (receipts
// decide it themselves) and the payment QR code.
void DijakNelkul(platform::report::Report& r, bool belyegzoIs);

} // namespace printing
