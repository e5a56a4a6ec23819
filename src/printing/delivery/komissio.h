#pragma once

// The picking list ("Komissió"): the warehouse's sheet for collecting the
// goods of a picking document, with each item's stock at print time in the
// warehouse the goods leave (or enter), the document's number as a barcode
// and two signature places.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

class TQuickRep_komissio : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_komissio(TDM& dm, const QString& className = QStringLiteral("TQuickRep_komissio"));

    // The title of a picking document of `fajta` (a picking kind, 101 and
    // up); `sztorno`: the document cancels another one.
    static QString KomissioCim(int fajta, bool sztorno);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    SzallitoErtekek ErtekekSzamol() const override { return {}; }
    QString BeallitasElotag() const override { return QStringLiteral("komissio_"); }
    QString ReportCim() const override { return QStringLiteral("Komissió - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override;
    QString CimElem() const override { return QStringLiteral("QRLabel_10000"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    void TetelParameterek(TZReadOnlyQuery& q) override;
    QString AllandoSzovegKulcs() const override { return QStringLiteral("komissio_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("szamla_mozgasnemleiras"); }
    QString LevelFajta() const override { return {}; }
    bool KotelezoDialogus() const override { return true; }
    bool NegyTizedes() const override { return false; }
    int EgysorosFajta() const override { return 105; }
    QStringList EgysorosCelok() const override { return {QStringLiteral("QRBand_Detail")}; }
    void TetelSzamitott(platform::db::Dataset& ds) override;

    // The warehouse whose stock the list shows: the source, else the target.
    int KeszletRaktar() const;
    // Hides quantity and unit on an advance-like line (item type 10).
    void ElolegMennyiseg();
    // The same on the line's first row, for lists whose line is one row.
    void EgySorosTetel(platform::report::Report& r);
    // The item text: the stored full name with the trimmed note and the
    // unique-item text, else the data module's text of kind 5; then the
    // order reference when there is one, and the EKÁER number once.
    QString TetelSzoveg(platform::db::Dataset& ds, const QString& hivatkozas) const;
    // The picking-only note moves before the column header and prints only
    // when there is one.
    void MegjegyzesFejlecElott(platform::report::Report& r);
    // A list whose line is one row: the columns at `helyek` (pixel place
    // and width by column number) with the second name line, the item
    // column titled `nevFelirat`, quantity and unit titles bold, the line as
    // EgySorosTetel, the header bands on the first page only and the
    // picking-only note before the column header.
    void EgySorosLista(platform::report::Report& r, const int (*helyek)[2], const QString& nevFelirat);
    // The second name line's caption from the settings, quantities with up
    // to four decimals.
    void NegyTizedesMennyiseg();
};

// One customer's list: the generic one without the stock column, quantity
// and unit on the line's first row.
class TQuickRep_komissio_ZUBO : public TQuickRep_komissio {
public:
    explicit TQuickRep_komissio_ZUBO(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    int EgysorosFajta() const override { return 0; }
};

// One customer's list: one row per line with the quantity first, lines by
// their full printed name (a goods receipt's by the second name line), the
// kind's name as the title, no letterhead or footer picture.
class TQuickRep_komissio_PRAD : public TQuickRep_komissio {
public:
    explicit TQuickRep_komissio_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QString CimAlap() const override;
    QString SztornoMegjegyzes() const override { return BizonylatSztornoMondat(); }
    void TetelParameterek(TZReadOnlyQuery& q) override;
    int EgysorosFajta() const override { return 0; }
};

// One customer's list: lines by the English names of the item's first two
// category levels, the category and second name line in a column, the net
// unit price and the document's totals, the order reference of an invoiced
// line; no stock column and no barcode.
class TQuickRep_komissio_DUNEL : public TQuickRep_komissio {
public:
    explicit TQuickRep_komissio_DUNEL(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    QString SztornoMegjegyzes() const override { return BizonylatSztornoMondat(); }
    QStringList TetelSablon() const override;
    QString TetelTablaSor() const override;
    int EgysorosFajta() const override { return 0; }
    void TetelSzamitott(platform::db::Dataset& ds) override;
};

} // namespace printing
