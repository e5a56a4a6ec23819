#pragma once

// The printed quote of the A4 format: the cover page, the text pages and the
// itemised quote, printed one copy straight to the printer (no print
// dialog, no mail), alone or as one job of several reports.

#include <functional>

#include <QtCore/QList>

#include "printing/delivery/rendeles.h"
#include "printing/delivery/szallito_layout.h"
#include "printing/delivery/tekercs_layout.h"

namespace printing {

// The text of an item type (`tetel_tipus`, 0 to 12); empty for any other.
QString TetelTipusSzoveg(int tipus);

// What the quote layouts share: the quote's settings and the print of one
// copy without a dialog.
class ArajanlatLayout : public SzallitoLayout {
public:
    ArajanlatLayout(TDM& dm, QString className);

    // One copy on the layout's printer, no dialog.
    void Print() override;
    void Print_all(bool) override { Print(); }

protected:
    QString BeallitasElotag() const override { return QStringLiteral("arajanlat_"); }
    QString ReportCim() const override { return QStringLiteral("Árajánlat"); }
    QString CimAlap() const override { return QStringLiteral("ÁRAJÁNLAT"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_70000"); }
    QString SztornoMegjegyzes() const override { return {}; }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("arajanlat_allandoszoveg"); }
    QString LevelFajta() const override { return {}; }
    QString MasodikSorFajta() const override { return QStringLiteral("10"); }
    bool NegyTizedes() const override { return false; }
    int EgysorosFajta() const override { return 0; }
    SzallitoErtekek ErtekekSzamol() const override { return SzallitoErtekek::Szamol(1, false); }
    void ErtekekAlkalmaz() override {}
    std::vector<QStringList> SorLancok() const override;

    // The page header of the itemised quote and the text pages: the page
    // chain at the left, the number chain at the right over the number.
    void LapFejlec(platform::report::Report& r);
    // A caption chain (`kulcs`, "/", its twin) ending at the band's right edge.
    void JobbraZar(int kulcs);
};

// "Tételes árajánlat": the lines by item type, amounts and subtotals as the
// options of the print say, the totals, the discount and the clause.
class TQuickRep_arajanlat : public ArajanlatLayout {
public:
    explicit TQuickRep_arajanlat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_arajanlat"));

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QStringList TetelSablon() const override;
    int EgysorosFajta() const override { return 10; }
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void FejSzamitott(platform::db::Dataset& ds) override;
};

// The quote on a 75 mm paper roll ("7,5 cm széles blokk"): Hungarian only,
// every line with its amounts, every item type with its subtotals, the
// paper as long as the print.
class TQuickRep_arajanlat2 : public Tekercs75<TQuickRep_arajanlat> {
public:
    explicit TQuickRep_arajanlat2(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
};

// The quote on one A4 page in the manner of an invoice: letterhead, issuer
// and customer, the box, the lines by item type with a packaging-unit
// column, totals, the discount percent, clause and constant text.
class TQuickRep_arajanlat_egylapos : public TQuickRep_visszaigazolas {
public:
    explicit TQuickRep_arajanlat_egylapos(TDM& dm, const QString& className = QStringLiteral("TQuickRep_arajanlat_egylapos"));
    void Print() override;
    void Print_all(bool) override { Print(); }

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    QString CimAlap() const override { return QStringLiteral("ÁRAJÁNLAT"); }
    QString CimElem() const override { return QStringLiteral("QRLabel_70000"); }
    QString ReportCim() const override { return QStringLiteral("Árajánlat"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    QString BeallitasElotag() const override { return QStringLiteral("arajanlat_"); }
    QString AllandoSzovegKulcs() const override { return QStringLiteral("arajanlat_allandoszoveg"); }
    QString MozgasnemKulcs() const override { return QStringLiteral("szallito_mozgasnemleiras"); }
    QString MasodikSorFajta() const override { return QStringLiteral("10"); }
    int EgysorosFajta() const override { return 10; }
    std::vector<QStringList> SorLancok() const override;
    void TetelSzamitott(platform::db::Dataset& ds) override;
    void FejSzamitott(platform::db::Dataset& ds) override;
    QString LabreszKulcs() const override { return QStringLiteral("ajanlat_level_labresz"); }
    // The customer's layout leaves out the shipping line of the clause.
    virtual bool SzallitasiModSor() const { return true; }
};

// One customer's quote: the one-page design with one dense narrow row per
// line, no rounding row, no planned payment deadline or method.
class TQuickRep_arajanlat_PRAD : public TQuickRep_arajanlat_egylapos {
public:
    explicit TQuickRep_arajanlat_PRAD(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    int EgysorosFajta() const override { return 0; }
    bool NegyTizedes() const override { return true; }
    bool SzallitasiModSor() const override { return false; }
    QString LabreszKulcs() const override { return QStringLiteral("szamla_level_labresz"); }
};

// The quote's line query (the delivery note's `szallito` by item type) and
// the printed name of a line (the quote's own
// item-name setting names a line without a full name).
QStringList ArajanlatTetelSablon(QStringList szallito);
QString ArajanlatMasodikSor(TDM& dm, platform::db::Dataset& ds, int prev);

// The cover page: issuer, contact, the customer, number and date.
class TQuickRep_arajanlat_fedel : public ArajanlatLayout {
public:
    explicit TQuickRep_arajanlat_fedel(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    std::vector<QStringList> SorLancok() const override;
    bool SorokatNyomtat() const override { return false; }
};

// The text pages: the quote's remark and the firm's constant quote text.
class TQuickRep_arajanlat_megjegyzes : public ArajanlatLayout {
public:
    explicit TQuickRep_arajanlat_megjegyzes(TDM& dm);

protected:
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    bool SorokatNyomtat() const override { return false; }
};

// The pages of several quote reports one after the other, each from a new
// page, as one document.
platform::report::Document ArajanlatOsszefuzes(const QList<BizonylatLayout*>& reports);

// Prints laid-out quote pages as one job of one copy on `printer` (empty:
// the system's default); throws when the printer refuses them.
void ArajanlatNyomtatas(const platform::report::Document& doc, const QString& printer);

// The main window's composite quote: prints the reports as one job, or
// shows them in one preview through `elonezet`.
void ArajanlatOsszetett(const QList<BizonylatLayout*>& reports, bool nyomtat, const QString& printer,
                        const std::function<void(const platform::report::Document&)>& elonezet);

} // namespace printing
