#pragma once

// The work sheet ("Munkalap") of a repair or service job: the worker, the
// place, task or machine, the fault, the status and the lines of work,
// parts and other items with their gross prices; and the hand-over paper
// ("Átvételi elismervény") that goes with a work sheet when a machine is
// taken in. Both are drawn on the delivery note's page.

#include "printing/delivery/szallitobizonylat.h"

namespace printing {

class TQuickRep_munkalap : public TQuickRep_szallitobizonylat {
public:
    explicit TQuickRep_munkalap(TDM& dm, const QString& className = QStringLiteral("TQuickRep_munkalap"));

    // The copy label of copy `peldany` of `osszes` copies made so far:
    // the first one is the original.
    static QString PeldanyCimke(int osszes, int peldany);
    // The captions of a line's item type: the heading and its total's.
    static QString TetelTipusSzoveg(int tetelTipus);
    static QString TetelTipusOsszegSzoveg(int tetelTipus);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    SzallitoErtekek ErtekekSzamol() const override;
    QString BeallitasElotag() const override { return QStringLiteral("munkalap_"); }
    QString ReportCim() const override { return QStringLiteral("Számla - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override;
    QString CimElem() const override { return QStringLiteral("QRLabel_10000"); }
    QString SztornoMegjegyzes() const override;
    QStringList FejSablon() const override;
    QStringList TetelSablon() const override;
    QString AllandoSzovegKulcs() const override { return QStringLiteral("munkalap_allandoszoveg"); }
    QString MasodikSorFajta() const override { return QStringLiteral("25"); }
    QString LevelFajta() const override { return {}; }
    bool KotelezoDialogus() const override { return true; }
    bool NegyTizedes() const override { return false; }
    int EgysorosFajta() const override { return 0; }
    void TetelSzamitott(platform::db::Dataset& ds) override;

    // The copy label's text and colour for the copy being laid out.
    virtual QString PeldanyFelirat(QColor& szin);
    // The caption over the place text by the place kind; other kinds keep
    // `alap`.
    void HelyszinFelirat();
    // A constant text of the settings in its band: on exactly when the
    // setting is not null.
    void AllandoSzoveg(const char* sav, const char* elem, const QString& kulcs);
};

// The hand-over paper: no lines, always two copies, none of them counted
// among the work sheet's own; the paid stamp on the page.
class TQuickRep_munkalap_atvetel : public TQuickRep_munkalap {
public:
    explicit TQuickRep_munkalap_atvetel(TDM& dm);

protected:
    Oldal OldalValtozat() const override;
    void Tervez(platform::report::Report& r) override;
    void ElotteNyomtat() override;
    void ErtekekAlkalmaz() override;
    QString ReportCim() const override { return QStringLiteral("Munkalap átvételi elismervény - Tarvonic Rendszer 2007"); }
    QString CimAlap() const override { return QStringLiteral("Átvételi elismervény"); }
    int Peldanyszam() const override { return 2; }
    bool DokumentumPeldany() const override { return false; }
    QString PeldanyFelirat(QColor& szin) override;
};

// The hand-over paper of the saved work sheet `kod` on the printer the
// program prints documents on now.
void AtveteliElismervenyNyomtatas(TDM& dm, int kod);

} // namespace printing
