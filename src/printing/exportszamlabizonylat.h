#pragma once

// The export invoice layouts (kind 18): the generic one, the single-row
// variant of customer A and the bilingual custom layout 67. They are the
// generic invoice with its bands and print routine; what differs is said
// here: the "exportszamla_" settings, the export titles and remarks, every
// amount in the document's currency, no product fees, no paid stamp and no
// payment QR code, and the header notes on the first page only.

#include <vector>

#include "printing/szamlabizonylat.h"

namespace printing {

class TQuickRep_exportszamlabizonylat : public TQuickRep_szamlabizonylat {
public:
    explicit TQuickRep_exportszamlabizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_exportszamlabizonylat"));

    // Export layouts have no archive copy of their own.
    void Export_masolat(const QString&, const QString&) override {}

protected:
    void Tervez(platform::report::Report& r) override;
    QString BeallitasElotag() const override { return QStringLiteral("exportszamla_"); }
    int EgysorosFajta() const override { return 18; }
    QString Cim() const override;
    QString SztornoMegjegyzes() const override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;

    // The header bands that print on the first page only (layout 67: on
    // every page).
    virtual bool CsakElsoOldalon() const { return true; }

private:
    QString m_className;
    QString m_tulajdonosAdoszam; // read at every print
};

// Customer A's export invoice: every column on the item's one row, in the
// customer's column positions.
class TQuickRep_exportszamlabizonylat_PRAD : public TQuickRep_exportszamlabizonylat {
public:
    explicit TQuickRep_exportszamlabizonylat_PRAD(TDM& dm);

    // Column positions of the single item row: millimetres from the band's
    // left edge and widths, by column tag (1 "No." ... 10 "Bruttó összeg").
    struct Oszlop {
        int tag;
        double left, width;
    };
    static const std::vector<Oszlop>& Oszlopok();

protected:
    void Tervez(platform::report::Report& r) override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    // The items are single-row by design: no one-line mode.
    int EgysorosFajta() const override { return 0; }
};

// The single-row item design of customer A, shared with its A4 receipt:
// moves the second item row onto the detail band, the column captions onto
// the first header row, places the columns, and puts the second column
// (`sor2`, caption `tetel_nevsor2`) where the classification stood.
void EgysorosTetelek(platform::report::Report& r, platform::report::DataSource* tetelForras);
// Customer A's customs-tariff text glued to an item's text: "VTSZ szám:" and
// the code; nothing for an empty code or "-".
QString PradVtszSzoveg(platform::db::Dataset& ds);
// Customer A's second column caption (the firm's name for the item's
// second name line), on the caption row, not on its language twin.
void PradMasodikOszlopFelirat(platform::report::Report& r, const QString& felirat);

// The custom export layout 67, bilingual on each row.
class TQuickRep_exportszamlabizonylat_egyedi_67 : public TQuickRep_exportszamlabizonylat {
public:
    explicit TQuickRep_exportszamlabizonylat_egyedi_67(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    QStringList TetelSablon() const override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void ElotteNyomtat() override;
    bool CsakElsoOldalon() const override { return false; }
    int TetelTablaSorSzama() const override { return 5; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("exportszamla_allandoszoveg"); }
};

} // namespace printing
