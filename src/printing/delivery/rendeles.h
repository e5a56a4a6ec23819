#pragma once

// The printed orders on the delivery note's page: the order confirmation to
// a customer and the purchase order to a supplier, with their customer and
// custom variants, each written as its differences.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

// "RENDELÉS VISSZAIGAZOLÁS": every line of the order, subtotals per VAT key,
// the discount granted; never mailed.
class TQuickRep_visszaigazolas : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_visszaigazolas(TDM& dm, const QString& className = QStringLiteral("TQuickRep_visszaigazolas"));

protected:
    Oldal OldalValtozat() const override;
    QString CimAlap() const override { return QStringLiteral("RENDELÉS VISSZAIGAZOLÁS"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_50000"); }
    QString SztornoMegjegyzes() const override;
    QStringList TetelSablon() const override;
    QString BeallitasElotag() const override { return QStringLiteral("visszaigazolas_"); }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("visszaigazolas_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("szamla_mozgasnemleiras"); }
    QString MasodikSorFajta() const override { return QStringLiteral("12"); }
    QString LevelFajta() const override { return {}; }
    int EgysorosFajta() const override { return 12; }
    bool NegyTizedes() const override { return false; }
    // An order shows every value; the delivery notes' price ban is not its.
    SzallitoErtekek ErtekekSzamol() const override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
};

// "MEGRENDELÉS": lines in entry order without VAT groups, VAT amounts or a
// discount; the prices may be hidden, and a cancelled order says so.
class TQuickRep_kimenomegrendelo : public TQuickRep_visszaigazolas {
public:
    explicit TQuickRep_kimenomegrendelo(TDM& dm, const QString& className = QStringLiteral("TQuickRep_kimenomegrendelo"));

    // Whether the order's prices print: the setting and the totals.
    struct Arak {
        bool netto = false;  // unit price, net amount, net total and the totals row
        bool brutto = false; // gross amount, gross total and the VAT rate
        bool kerekites = false;
    };
    static Arak ArSzabaly(bool elrejtes, bool nettoNemNulla, bool bruttoNemNulla);

protected:
    Oldal OldalValtozat() const override;
    QString CimAlap() const override { return QStringLiteral("MEGRENDELÉS"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_60000"); }
    QString SztornoMegjegyzes() const override;
    QStringList TetelSablon() const override;
    QString BeallitasElotag() const override { return QStringLiteral("kimenomegrendeles_"); }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("kimenomegrendeles_allandoszoveg"); }
    QString MasodikSorFajta() const override { return QStringLiteral("11"); }
    int EgysorosFajta() const override { return 11; }
    int TetelNevTag() const override { return 2; }
    int BesorolasTag() const override { return 0; }
    std::vector<QStringList> SorLancok() const override;
    SzallitoErtekek ErtekekSzamol() const override;
    void ErtekekAlkalmaz() override;
    void ElotteNyomtat() override;
    Arak ArakMost() const;
};

// One customer's confirmation: every line on one narrow row, the partner
// block and the document box on the first page only.
class TQuickRep_visszaigazolas_PRAD : public TQuickRep_visszaigazolas {
public:
    explicit TQuickRep_visszaigazolas_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
};

// The custom net-price confirmation 68: categories, names, net and gross
// unit prices and net amounts on one row, net sums only.
class TQuickRep_visszaigazolas_egyedi_68 : public TQuickRep_visszaigazolas {
public:
    explicit TQuickRep_visszaigazolas_egyedi_68(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    QString SztornoMegjegyzes() const override;
    int EgysorosFajta() const override { return 0; }
    void ErtekekAlkalmaz() override;
};

// One customer's purchase order: narrow one-row lines, the partner block
// once, the box (number, date, currency) and the signature on page 1 only.
class TQuickRep_kimenomegrendelo_PRAD : public TQuickRep_kimenomegrendelo {
public:
    explicit TQuickRep_kimenomegrendelo_PRAD(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QString SztornoMegjegyzes() const override;
    int EgysorosFajta() const override { return 0; }
};

// The custom purchase order 69: the firm as "Kiállító:", the item name and
// its second name line side by side, the line note on a row of its own.
class TQuickRep_kimenomegrendelo_egyedi_69 : public TQuickRep_kimenomegrendelo {
public:
    explicit TQuickRep_kimenomegrendelo_egyedi_69(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    QString SztornoMegjegyzes() const override;
    void ErtekekAlkalmaz() override;
};

// "ÁRAJÁNLATKÉRŐ": the purchase order's page asking a supplier for prices:
// quantities and units only, every line in entry order, no clause.
class TQuickRep_arajalatkero : public TQuickRep_kimenomegrendelo {
public:
    explicit TQuickRep_arajalatkero(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    QString CimAlap() const override { return QStringLiteral("ÁRAJÁNLATKÉRŐ"); }
    QString SztornoMegjegyzes() const override;
    QString BeallitasElotag() const override { return QStringLiteral("arajanlatkero_"); }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("arajanlatkero_allandoszoveg"); }
    QString MasodikSorFajta() const override { return QStringLiteral("15"); }
    int EgysorosFajta() const override { return 15; }
    SzallitoErtekek ErtekekSzamol() const override { return {}; }
    void FejSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
};

} // namespace printing
