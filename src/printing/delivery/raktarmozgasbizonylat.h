#pragma once

// The stock-movement document ("Raktármozgás bizonylat"): receipts, issues
// and transfers with each line's value at purchase price or cost and the
// new stock levels the lines left.

#include "printing/delivery/szallito_layout.h"

namespace printing {

class TQuickRep_raktarmozgasbizonylat : public SzallitoLayout {
public:
    explicit TQuickRep_raktarmozgasbizonylat(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    QString BeallitasElotag() const override { return QStringLiteral("raktarbiz_"); }
    QString ReportCim() const override { return QStringLiteral("Raktármozgás bizonylat - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override { return QStringLiteral("Raktármozgás bizonylat"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_cim"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    std::vector<QStringList> SorLancok() const override { return {}; }
    QString LevelFajta() const override { return {}; }
    bool CsakMagyar() const override { return true; }
    int EgysorosFajta() const override { return 0; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("raktarbiz_allandoszoveg"); }
    QString ErtekKulcs() const override { return QStringLiteral("raktarbiz_ertek_a_bizonylaton"); }
    int ErtekBeallitas() const override { return BeallitasInt(ErtekKulcs()) == 1 ? 1 : 0; }
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;

    // Whether the design's columns of the line values and new stocks follow
    // what the lines hold.
    bool m_vanForras = false, m_vanCel = false;
};

} // namespace printing
