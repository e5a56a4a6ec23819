#pragma once

// The purchase ticket ("FELVÁSÁRLÁSI JEGY"): what the firm hands an
// agricultural producer it buys from. The producer gets a flat-rate
// compensation in place of VAT, so the VAT columns read as compensation.
// A4 portrait on the invoice design, Hungarian only, never mailed or
// archived, printed through the ordinary print dialog.

#include "printing/szamlabizonylat.h"

namespace printing {

class TQuickRep_felvasarlasijegy : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_felvasarlasijegy(TDM& dm);

    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QString BeallitasElotag() const override { return QStringLiteral("felvasarlasijegy_"); }
    QString Cim() const override { return QStringLiteral("FELVÁSÁRLÁSI JEGY"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    bool CsakMagyar() const override { return true; }
    QString LevelFajta() const override { return {}; }
    bool Archival() const override { return false; }
    bool KotelezoDialogus() const override { return false; }
    bool HalasztottPeldanyszam() const override { return false; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("felvasarlasijegy_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("felvasarlasijegy_mozgasnemleiras"); }
    QString FizetveKulcs() const override { return QStringLiteral("fizetve_felirat_azonnali_felvasarlasijegyen"); }
    bool ElojelCsoportok() const override { return false; }
    int EgysorosFajta() const override { return 14; }
};

} // namespace printing
