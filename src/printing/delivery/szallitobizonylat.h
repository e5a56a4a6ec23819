#pragma once

// The generic A4 delivery note ("A4 álló lap") and the project consumption
// note printed on its page.

#include "printing/a4_keret.h"
#include "printing/delivery/szallito_layout.h"

namespace printing {

class TQuickRep_szallitobizonylat : public SzallitoLayout {
public:
    explicit TQuickRep_szallitobizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_szallitobizonylat"));

protected:
    // What a layout drawn on this page changes in it.
    using Oldal = A4Oldal;
    virtual Oldal OldalValtozat() const { return {}; }

    void Tervez(platform::report::Report& r) override;
};

// Project consumption on the delivery note's page.
class TQuickRep_projektfelhasznalas : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_projektfelhasznalas(TDM& dm, const QString& className = QStringLiteral("TQuickRep_projektfelhasznalas"));

protected:
    Oldal OldalValtozat() const override;
    QString CimAlap() const override;
    QString CimElem() const override { return QStringLiteral("QRLabel_30000"); }
    QString SztornoMegjegyzes() const override;
    QStringList TetelSablon() const override;
    QString BeallitasElotag() const override { return QStringLiteral("projektfelhasznalas_"); }
    QString ErtekKulcs() const override { return QStringLiteral("projektfelhasznalas_ertek_a_bizonylaton"); }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("projektfelhasznalas_allandoszoveg"); }
    QString MasodikSorFajta() const override { return QStringLiteral("13"); }
    QString LevelFajta() const override { return {}; }
    int EgysorosFajta() const override { return 13; }
    // Values print only when the setting is exactly 1.
    int ErtekBeallitas() const override;
    // Every owner gets the rounding row and the ordinary quantities.
    bool NegyTizedes() const override { return false; }
    // The item text is always the printed name of kind 13.
    void TetelSzamitott(platform::db::Dataset& ds) override;
};

// The custom internal delivery note 68 ("BELSŐ Szállító") of a project
// consumption: categories, names, prices and net amounts on one row.
class TQuickRep_projektfelhasznalas_egyedi_68 : public TQuickRep_projektfelhasznalas {
public:
    explicit TQuickRep_projektfelhasznalas_egyedi_68(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    QString CimAlap() const override { return QStringLiteral("BELSŐ Szállító"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_10000"); }
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    int EgysorosFajta() const override { return 0; }
};

} // namespace printing
