#pragma once

// Invoice layouts made for particular firms on the generic invoice design:
// customer A's single-row items. They print, mail and archive as the
// generic invoice; the dispatcher makes no archive copy of its own for them.

#include "printing/szamlabizonylat.h"

namespace printing {

// Customer A: every item column on one row in the customer's positions,
// the issuer, buyer and document data on the first page only.
class TQuickRep_szamlabizonylat_PRAD : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_szamlabizonylat_PRAD(TDM& dm);

    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QString SztornoMegjegyzes() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
};

// Customer B: items ordered by category code and type, one row each with
// the delivery note's reference under it, the partner group on the
// discount line and the reverse-charge summary by customs-tariff prefix.
class TQuickRep_szamlabizonylat_DUNEL : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_szamlabizonylat_DUNEL(TDM& dm);

    void Export_masolat(const QString&, const QString&) override {}

    // The reverse-charge summary: per customs-tariff prefix of every
    // reverse-charge VAT key, the net and gross weights and the net forint
    // amount, then the document's weights; empty without a net weight.
    QString FadSzoveg() const { return m_fadSzoveg; }

protected:
    void Tervez(platform::report::Report& r) override;
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }

private:
    QString m_fadSzoveg;
    QString m_partnerCsoport;
};

// The custom layout 67: bilingual on each row, the order number among the
// document data; totals, clause and discount detail print also on a
// document without lines.
class TQuickRep_szamlabizonylat_egyedi_67 : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_szamlabizonylat_egyedi_67(TDM& dm);

    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QStringList TetelSablon() const override { return Egyedi67TetelSablon(); }
    int TetelTablaSorSzama() const override { return 5; }
    QString SztornoMegjegyzes() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
};

} // namespace printing
