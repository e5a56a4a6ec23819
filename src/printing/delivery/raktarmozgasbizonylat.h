#pragma once

// The stock-movement document ("Raktármozgás bizonylat"): receipts, issues
// and transfers with each line's value at purchase price or cost and the
// new stock levels the lines left.

#include <QtCore/QHash>

#include "printing/delivery/szallito_layout.h"

namespace printing {

class TQuickRep_raktarmozgasbizonylat : public SzallitoLayout {
public:
    explicit TQuickRep_raktarmozgasbizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_raktarmozgasbizonylat"));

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
    // The stored column layout of the stock receipt's kind; the base's
    // one-line step finds none of its bands here, the layout's own moves
    // its rows (EgysorosSorok).
    int EgysorosFajta() const override { return 1; }
    // What stands between the stored full name and the line note.
    virtual QString NevElvalaszto() const { return {}; }
    // The one-line column layout: the quantity row on the name's row, the
    // columns by the stored layout of the kind.
    void EgysorosSorok();
    QString AllandoSzovegKulcs() const override { return QStringLiteral("raktarbiz_allandoszoveg"); }
    QString ErtekKulcs() const override { return QStringLiteral("raktarbiz_ertek_a_bizonylaton"); }
    int ErtekBeallitas() const override { return BeallitasInt(ErtekKulcs()) == 1 ? 1 : 0; }
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    // Under retail-price keeping the retail prices of the document's items
    // on its stock date, read at once before the lines.
    void TetelParameterek(TZReadOnlyQuery& q) override;

    QHash<int, platform::Decimal> m_kiskerar;
    // Whether the design's columns of the line values and new stocks follow
    // what the lines hold.
    bool m_vanForras = false, m_vanCel = false;
};

// One customer's stock document: every line on one row with the item code
// first, headed by the item-code caption of the settings.
class TQuickRep_raktarmozgasbizonylat_PRAD : public TQuickRep_raktarmozgasbizonylat {
public:
    explicit TQuickRep_raktarmozgasbizonylat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
    QString NevElvalaszto() const override { return QStringLiteral(" "); }
};

} // namespace printing
