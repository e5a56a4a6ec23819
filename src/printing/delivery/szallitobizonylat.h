#pragma once

// The generic A4 delivery note ("A4 álló lap") and the project consumption
// note printed on its page.

#include "printing/delivery/szallito_layout.h"

namespace printing {

class TQuickRep_szallitobizonylat : public SzallitoLayout {
public:
    explicit TQuickRep_szallitobizonylat(TDM& dm);

protected:
    TQuickRep_szallitobizonylat(TDM& dm, const QString& className);

    // What a layout drawn on this page changes in it.
    struct Oldal {
        int cimKulcs = 20000;
        QString cim = QStringLiteral("SZÁLLÍTÓ");
        QString kelteFelirat = QStringLiteral("Szállító kelte");
        bool nevOszlop2 = false;      // the item text is column 2, the classification column 3
        bool afaFeliratKulcs = true;  // "ÁFA" is a caption of the language scheme
        bool kedvezmenyReszletezes = true;
        bool mennyisegOsszesen = true;
        bool sorAfa = true;           // a line may show its VAT rate and amount
        // The order layouts on the same page: the boxed document data, the
        // partner's caption, the columns and the rows they leave out.
        struct Adat {
            int kulcs;
            QString felirat;
            QString mezo;
            double x, w;
            QString nev;
        };
        std::vector<Adat> adatok;     // empty: the delivery note's
        QString kiallitoFelirat = QStringLiteral("Kiállító:");
        int kiallitoKulcs = 10010;
        QString csoportMezo = QStringLiteral("afakulcs"); // the lines' groups
        int partnerKulcs = 10015;
        QString partnerFelirat = QStringLiteral("Vevő:");
        bool besorolas = true;        // the classification column
        bool afaOsszeg = true;        // the VAT amount column and VAT total
        bool afaCsoportok = true;     // a subtotal per VAT key
        bool kedvezmenyOsszeg = true; // the discount total row
        bool ketAlairas = true;       // the receiver signs too
        bool sorMegjegyzes = false;   // the line note on a row of its own
        // Column places in pixels by column number; null: the delivery note's.
        const int (*oszlopok)[2] = nullptr;
        // A paper without classification, VAT amounts, discounts and the
        // quantity total (the warehouse's papers).
        void raktariPapir()
        {
            besorolas = afaOsszeg = kedvezmenyOsszeg = kedvezmenyReszletezes = mennyisegOsszesen = false;
        }
    };
    virtual Oldal OldalValtozat() const { return {}; }

    void Tervez(platform::report::Report& r) override;
};

// Project consumption on the delivery note's page.
class TQuickRep_projektfelhasznalas : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_projektfelhasznalas(TDM& dm);

protected:
    TQuickRep_projektfelhasznalas(TDM& dm, const QString& className);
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
