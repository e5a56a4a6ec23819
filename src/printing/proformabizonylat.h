#pragma once

// The proforma invoice ("PRO FORMA SZÁMLA"): a request for payment on the
// invoice design without what makes an invoice a tax document — no
// cancelling or credit titles, no stock-document column, no delivery-date
// grouping, no sign subtotals, no unit totals, no paid stamp, no payment
// QR code, no product fees and no archive copy.

#include "printing/szamlabizonylat.h"

namespace printing {

class TQuickRep_proformabizonylat : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_proformabizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_proformabizonylat"));

    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QString BeallitasElotag() const override { return QStringLiteral("profromaszamla_"); }
    QString NevCimke() const override { return QStringLiteral("PROFORMA_SZÁMLA"); }
    QString Cim() const override { return QStringLiteral("PRO FORMA SZÁMLA"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    QString LevelFajta() const override { return QStringLiteral("proformaszamla"); }
    bool Archival() const override { return false; }
    bool HalasztottPeldanyszam() const override { return false; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("proformaszamla_allandoszoveg"); }
    QString FizetveKulcs() const override { return {}; }
    bool ElojelCsoportok() const override { return false; }
    int EgysorosFajta() const override { return 9; }
    // Against the invoice, the item name and the classification carry each
    // other's tags.
    int TetelNevTag() const override { return 2; }
    int BesorolasTag() const override { return 3; }
    // The rounding line, unless the owner firm prints none on a proforma.
    bool KerekitesSor() const;
};

// The proforma of the custom layout 67: bilingual on each row.
class TQuickRep_proformabizonylat_67 : public TQuickRep_proformabizonylat {
public:
    explicit TQuickRep_proformabizonylat_67(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    QString Cim() const override { return QStringLiteral("PROFORMA SZÁMLA"); }
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
};

} // namespace printing
