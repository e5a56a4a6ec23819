#pragma once

// Papers of goods changing hands without a sale: the acceptance ticket the
// firm signs when it takes goods over, and the consignment hand-over with
// its customer variant. Both are drawn on the delivery note's page.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

// "Átvételi jegy": every line with its quantity and unit only, the firm as
// the receiver, the partner as the one handing over; the title is the
// setting's text, even an empty one.
class TQuickRep_atveteli_jegy : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_atveteli_jegy(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    QString BeallitasElotag() const override { return QStringLiteral("atveteli_jegy_"); }
    QString ReportCim() const override { return QStringLiteral("Számla - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override;
    QString CimElem() const override { return QStringLiteral("QRLabelT"); }
    QString SztornoMegjegyzes() const override;
    QStringList TetelSablon() const override;
    QString AllandoSzovegKulcs() const override { return QStringLiteral("atveteli_jegy_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("szamla_mozgasnemleiras"); }
    QString LevelFajta() const override { return {}; }
    bool CsakMagyar() const override { return true; }
    int EgysorosFajta() const override { return 17; }
    QStringList EgysorosCelok() const override { return {QStringLiteral("QRBand_Detail")}; }
    void TetelSzamitott(platform::db::Dataset& ds) override;
};

// "Bizományba adás bizonylat": the lines with quantity, net unit price, net
// amount, VAT rate and gross amount and their totals, three signature
// lines, the issuer's name centred in the right one.
class TQuickRep_bizomanybaadasbizonylat : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_bizomanybaadasbizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_bizomanybaadasbizonylat"));

    // The issuer's signature line: the name centred in (30 - length) div 2
    // underscores on each side; without the name 29 underscores.
    static QString KiallitoVonal(const QString& nev, bool feltuntet);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    SzallitoErtekek ErtekekSzamol() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    QString BeallitasElotag() const override { return QStringLiteral("bizatadas_"); }
    QString ReportCim() const override { return QStringLiteral("Bizományi átadó - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override { return QStringLiteral("Bizományba adás bizonylat"); }
    QString SztornoMegjegyzes() const override { return {}; }
    QStringList TetelSablon() const override;
    QString AllandoSzovegKulcs() const override { return QStringLiteral("bizatadas_allandoszoveg"); }
    QString LevelFajta() const override { return {}; }
    bool CsakMagyar() const override { return true; }
    bool NegyTizedes() const override { return false; }
    int EgysorosFajta() const override { return 2; }
    void TetelSzamitott(platform::db::Dataset& ds) override;
};

// One customer's consignment hand-over: one caption row and one row per
// line with the item code first.
class TQuickRep_bizomanybaadasbizonylat_PRAD : public TQuickRep_bizomanybaadasbizonylat {
public:
    explicit TQuickRep_bizomanybaadasbizonylat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    int EgysorosFajta() const override { return 0; }
};

} // namespace printing
