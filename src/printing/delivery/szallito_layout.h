#pragma once

// The printed delivery-note family: the delivery note, its roll and customer
// variants and the project consumption note. They share the invoice family's
// print machinery (queries rebuilt with the "_prev_" tables for a draft,
// per-print steps by band and control name, copies, mail, reprint marks) and
// differ from the invoices in their settings, texts, mail rule and the
// values they may show.

#include "printing/szamla_layout.h"

namespace printing {

// What the values setting and the partner's price ban let a delivery note
// show. `v`: 0 no values, 1 every value, 2 gross values only.
struct SzallitoErtekek {
    bool egysegar = false;  // unit price and net amount of a line
    bool brutto = false;    // gross amount of a line and the totals row
    bool nettoOsszesen = false; // net and VAT totals in the totals row
    bool afaSor = false;    // VAT rate and amount of a line (before its exemption)
    bool afaCsoport = false; // VAT group footers, rounding row, discount total
    bool nyelviOsszeg = false; // second-language captions of the VAT footer and totals

    static SzallitoErtekek Szamol(int v, bool arTiltas);
    // A line's VAT rate and VAT amount.
    bool afaLathato(bool mentes) const { return afaSor && !mentes; }
};

class SzallitoLayout : public SzamlaLayout {
public:
    SzallitoLayout(TDM& dm, QString className);

    // The values of this print (valid after the per-print steps).
    const SzallitoErtekek& Ertekek() const { return m_ertekek; }

protected:
    // ---- the family's own hooks ----
    // The settings key of the values on the document.
    virtual QString ErtekKulcs() const { return QStringLiteral("szallito_ertek_a_bizonylaton"); }
    // V of the values table, read from that key.
    virtual int ErtekBeallitas() const { return BeallitasInt(ErtekKulcs()); }
    // The kind whose item-name setting (`tetel_megnevezes<kind>`) prints a
    // line's name when its snapshot has none.
    virtual QString MasodikSorFajta() const { return QStringLiteral("4"); }
    // Whether the owner firm prints quantities with four decimals and no
    // rounding row.
    virtual bool NegyTizedes() const;
    // Shows and hides the value fields and bands of the design by the
    // values of this print; the VAT of a line is decided in its band.
    virtual void ErtekekAlkalmaz();
    // The values of this print; the delivery note's by its setting and the
    // partner's price ban.
    virtual SzallitoErtekek ErtekekSzamol() const;
    // The window-envelope address by the letters' settings
    // (`level_postacimzes*`) instead of the invoice's.
    void LevelPostacimzes();

    // ---- SzamlaLayout ----
    bool EgysegarNyomtat() const override { return m_ertekek.egysegar; }
    QString BeallitasElotag() const override { return QStringLiteral("szallito_"); }
    QString ReportCim() const override { return QStringLiteral("Szállító"); }
    QString CimAlap() const override { return QStringLiteral("SZÁLLÍTÓ"); }
    QString Cim() const override { return CimAlap(); }
    QString CimElem() const override { return QStringLiteral("QRLabel_20000"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    std::vector<QStringList> SorLancok() const override;
    void ElotteNyomtat() override;
    QString LevelFajta() const override { return QStringLiteral("szallito"); }
    int LevelMod() const override { return 2; }
    bool PapirHaNincsLevel() const override { return true; }
    bool Archival() const override { return false; }
    bool KotelezoDialogus() const override { return false; }
    bool HalasztottPeldanyszam() const override { return false; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("szallito_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("szallito_mozgasnemleiras"); }
    bool ElojelCsoportok() const override { return false; }
    int EgysorosFajta() const override { return 4; }
    QStringList EgysorosCelok() const override;
    void TetelSzamitott(platform::db::Dataset& ds) override;

    // The stock documents' storno sentence: the document cancels another
    // one, or another one cancels it, by the header's own number columns.
    QString BizonylatSztornoMondat() const;
    // The sentence of a paper that replaces another document: it voids the
    // other one when it has printed lines, else it amends it.
    QString OkiratSztornoMondat() const;
    // The printed name block of a line.
    QString MasodikSor(platform::db::Dataset& ds) const;
    // Every line of the document with its text and VAT key, the hidden ones
    // too, by VAT key in entry order (line 5 is the order).
    static QStringList MindenSorSablon();

private:
    double decimalOfSetting(const QString& column) const;
    SzallitoErtekek m_ertekek;
};

// Registers the delivery-note layouts with the print dispatcher.
void InstallSzallitoLayouts();

} // namespace printing
