#pragma once

// The printed-invoice layout family: the common base of the invoice, export
// invoice and receipt layouts.
//
// How a layout plugs in
// ---------------------
// A concrete layout derives from SzamlaLayout and overrides:
//   * Tervez(report)      - builds the design: bands (by their design names,
//                           e.g. "QRBandTitle", "ChildBand9", "QRBand_Detail")
//                           and their controls, bound to the four queries
//                           (FejForras(), TetelForras(), TermekdijForras()).
//                           It runs on a fresh Report before EVERY print, so
//                           run-time changes (one-line mode, moved labels)
//                           never outlive the print.
//   * OldalBeallitas(...) - paper of the print; a strip whose height depends on
//                           the number of lines sets a custom size there (it
//                           runs after the queries opened).
//   * BeallitasElotag()   - prefix of the copy-count settings: "szamla_",
//                           "exportszamla_", "nyugta_" (+ "peldanyszam",
//                           "peldanyszam_halasztott", "peldanyszam_emaileseten").
//   * CimAlap()/Cim()     - the title rule; SztornoMegjegyzes() the remark.
//   * FejSablon()/TetelSablon()/ElojelSablon()/TermekdijSablon() - the query
//                           templates (lines are numbered from 0; the
//                           "_prev_" rewrite replaces the same line numbers).
//   * ElotteNyomtat()     - extra per-print steps after the common ones.
// The common print steps (QuickRepBeforePrint) address bands and controls by
// name and skip whatever the design does not have, so a layout without a
// payment QR code, paid stamp, language bands or fees simply leaves them out
// of Tervez. A layout registers itself with RegisterLayout(className, ...).

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>

#include "data/dm_info_records.h"
#include "data/ini_funct_print.h"
#include "platform/report/report.h"
#include "printing/bizonylat_nyomtatas.h"

class TDM;
class TZReadOnlyQuery;

namespace platform::db {
class Dataset;
}

namespace printing {

class PrintOutput;
struct A4Oldal;
namespace tervezo {
class SzamlaTervezo;
using Ertek = std::function<QVariant(const QString& field)>;
} // namespace tervezo

// What a layout hands to the mail queue (mailOf(dm).SendEmail_Levelfajta).
struct SzamlaLevel {
    QString levelfajta; // "szamla"
    QString nev;
    QString pdf;
    QString cim;
};

class SzamlaLayout : public BizonylatLayout {
public:
    explicit SzamlaLayout(TDM& dm, QString className);
    ~SzamlaLayout() override;

    // --- BizonylatLayout ---
    // Where paper copies go and the print clock come from app::services().
    // A print with its archive copy lays the first copy out once for the
    // mailed PDF, the archive folder's copy and the archive copy.
    void Print_all(bool Csoportos) override;
    void PrintAndArchive(bool Csoportos, const QString& archiveFolder) override;
    void Preview() override;
    void Export_masolat(const QString& Folder, const QString& FileName) override;

    // When not empty, the document is selected by this number instead of
    // BizonylatKod (the partner is still looked up by the key).
    QString Bizonylatszam;
    // The document partner, refilled at every print.
    TPartnerInfo PartnerInfo;
    // Copy count of Print_all (the report's copies).
    int Tag = 0;

    // Builds the design afresh, runs the per-print steps and lays out one
    // copy (copy 0: a preview, without a copy mark). For tests and the
    // preview window.
    platform::report::Document Elrendez(int peldany = 0);
    // Builds the design afresh and runs the per-print steps (no layout).
    void Elokeszit();
    platform::report::Report& report() { return *m_report; }
    const QString& className() const { return m_className; }

    // The queries (valid after Elokeszit).
    TZReadOnlyQuery& Raktar_mozgas_fejZReadOnlyQuery() { return *m_fej; }
    TZReadOnlyQuery& Raktar_mozgasZReadOnlyQuery() { return *m_tetel; }
    TZReadOnlyQuery& ElojelZReadOnlyQuery() { return *m_elojel; }
    TZReadOnlyQuery& raktar_mozgas_termekdijZReadOnlyQuery() { return *m_termekdij; }

    // The document language key ("" = Hungarian only).
    QString NyelvKulcs() const { return CsakMagyar() ? QString() : PartnerInfo.masodik_nyelv.trimmed(); }
    // "_prev_" for a draft, else empty.
    QString P() const;

    // The file-name part made of a text: letters, digits, "_" and "-" kept,
    // anything else (blanks, dots, slashes) becomes "_".
    static QString BiztonsagosNev(const QString& text);
    // The number part of archive and mail names.
    static QString SzamNev(const QString& bizonylatszam);

protected:
    // ---- hooks of the derived layouts ----
    virtual void Tervez(platform::report::Report& r) = 0;
    virtual void OldalBeallitas(platform::report::Report& r);
    virtual QString BeallitasElotag() const { return QStringLiteral("szamla_"); }
    // The word in archive and mail names ("SZÁMLA").
    virtual QString NevCimke() const { return QStringLiteral("SZÁMLA"); }
    virtual QString ReportCim() const { return QStringLiteral("Számla - Tarvonic Rendszer 2007"); }
    virtual QString CimAlap() const;
    virtual QString Cim() const;
    virtual QString SztornoMegjegyzes() const;
    virtual QStringList FejSablon() const;
    virtual QStringList TetelSablon() const;
    virtual QStringList ElojelSablon() const;
    virtual QStringList TermekdijSablon() const;
    // The line query's table line (line 1 of the template) for the print's
    // tables (a draft's or the saved document's).
    virtual QString TetelTablaSor() const;
    virtual int TetelTablaSorSzama() const { return 1; }
    // Whether the layout prints the document's lines. A cover or a text page
    // prints none: it reads only whether the document has a line shown on
    // the main document, not every line with its unit identifiers.
    virtual bool SorokatNyomtat() const { return true; }
    // Rows of a caption and its translation on one line: Hungarian label,
    // "/" label, translated label and (optionally) the value label, chained
    // left to right 4 pixels apart; without a language the "/" and the
    // translation are off and the value follows the Hungarian label.
    virtual std::vector<QStringList> SorLancok() const;
    // Such a row as the language scheme names it: "QRLabel_<kulcs>", its
    // "_slash" and its "_lang", and with `ertekkel` its "_after" value.
    static QStringList Lanc(int kulcs, bool ertekkel = false);
    // Runs after the common per-print steps.
    virtual void ElotteNyomtat() {}
    // A layout printed in Hungarian only, whatever the partner's language.
    virtual bool CsakMagyar() const { return false; }
    // The mail kind of the mailed PDF; empty: the layout mails nothing.
    virtual QString LevelFajta() const { return QStringLiteral("szamla"); }
    // The lowest partner e-mail mode that mails this layout's document.
    virtual int LevelMod() const { return 1; }
    // Whether a mail the queue refused leaves the ordinary paper copies.
    virtual bool PapirHaNincsLevel() const { return false; }
    // The title label's name.
    virtual QString CimElem() const { return QStringLiteral("QRLabel_10000"); }
    // The bands that take the one-line column layout of `HeaderBand2`.
    virtual QStringList EgysorosCelok() const
    {
        return {QStringLiteral("QRBand_Detail"),  QStringLiteral("ChildBand_Lang9"), QStringLiteral("ChildBand_lang8"),
                QStringLiteral("QRBand_Summary"), QStringLiteral("QRBand_GF2"),      QStringLiteral("ChildBand12"),
                QStringLiteral("ChildBand_sum2"), QStringLiteral("QRSubDetail_termekdij")};
    }
    // Whether the layout keeps a PDF in the invoice archive folder.
    virtual bool Archival() const { return true; }
    // Whether the print dialog prints without asking (forced mode).
    virtual bool KotelezoDialogus() const { return true; }
    // Whether a deferred payment method has copy counts of its own.
    virtual bool HalasztottPeldanyszam() const { return true; }
    // The copies of a print: the layout's copy-count setting.
    virtual int Peldanyszam() const { return BeallitasInt(BeallitasElotag() + QStringLiteral("peldanyszam")); }
    // Whether the copies count among the document's own (a paper that goes
    // with the document but is not the document claims no copy numbers).
    virtual bool DokumentumPeldany() const { return true; }
    // The settings of the constant text, the movement sentence and the paid
    // stamp.
    virtual QString AllandoSzovegKulcs() const { return QStringLiteral("szamla_allandoszoveg"); }
    virtual QString MozgasnemKulcs() const { return QStringLiteral("szamla_mozgasnemleiras"); }
    virtual QString FizetveKulcs() const { return QStringLiteral("fizetve_felirat_azonnali_szamlan"); }
    // The switch of the footer picture (with `level_labresz_tipus` = 2).
    virtual QString LabreszKulcs() const { return QStringLiteral("szamla_level_labresz"); }
    // Whether the lines are subtotalled by sign (the query brings `elojel`).
    virtual bool ElojelCsoportok() const { return true; }
    // The column tags of the item name and of the classification: the
    // stored one-line column layout of the kind places the columns by them.
    virtual int TetelNevTag() const { return 3; }
    virtual int BesorolasTag() const { return 2; }
    // The document kind whose stored column layout the one-line mode applies;
    // 0: the layout has no one-line mode.
    virtual int EgysorosFajta() const { return 5; }
    // Parameters of the line query beyond `prev` and `kod`, set when the
    // header is open and before the lines open.
    virtual void TetelParameterek(TZReadOnlyQuery&) {}
    // Extra calculated fields of the header and the lines.
    virtual void FejSzamitott(platform::db::Dataset&) {}
    virtual void TetelSzamitott(platform::db::Dataset&) {}

    // ---- helpers for the layouts ----
    // "Ez a <ez> sztornózza a <number> számú <azt>!" of a document that
    // cancels another; empty when it cancels none.
    QString SztornoMondat(const QString& ez, const QString& azt) const;
    // The designer of a layout's bands over its header (FejForras, Fej).
    tervezo::SzamlaTervezo Tervezo(platform::report::Report& r) const;
    // A line value reader for the designer's helpers (Tetel).
    tervezo::Ertek TetelErtek() const
    {
        return [this](const QString& field) { return Tetel(field); };
    }
    // The A4 portrait page of the invoice and delivery-note families, as the
    // page description says (printing/a4_keret.h).
    void A4Tervez(platform::report::Report& r, const A4Oldal& o);
    // Whether a line's unit price and net amount print (the discount detail
    // under a line goes with them).
    virtual bool EgysegarNyomtat() const { return true; }
    // The discount detail under the current line prints: asked for by the
    // setting, a discount on the line, the partner does not refuse the remark.
    bool KedvezmenySorNyomtat() const;
    // The discount total prints: a forint discount on a positive forint
    // total, and the partner does not refuse the remark.
    bool KedvezmenyOsszegNyomtat() const;
    // The background of a printed line: the workstation's shading on even
    // lines, white on odd ones.
    static QColor SorSzin(int sorszam);
    // Shades the bands named with the workstation's highlight colour (light
    // grey where it is 0).
    void Arnyekol(std::initializer_list<const char*> savok) const;
    // The plain line query of the ticket and the proforma: every column of
    // the line and its text snapshot, the VAT rate and exemption, by VAT key
    // in entry order; `nyomtatottSorok`: only the lines the main document
    // prints.
    static QStringList EgyszeruTetelSablon(bool nyomtatottSorok);
    // The header query without the collective-invoice and discount-remark
    // columns and without the free tail lines (the document's own clause
    // stays).
    static QStringList RovidFejSablon();
    // The invoice's line query template.
    static QStringList AlapTetelSablon();
    // The line's discount share against the unrounded base (0 when the base
    // is 0) into `kedvezmeny_szazalek` and the detail's `kedv`.
    static void KedvezmenyKerekitesNelkul(platform::db::Dataset& ds);
    // The item text of the customer layouts: the full name, the trimmed
    // note, " " and the unique-item information, or the item's text of the
    // kind `fajta`; then "EKÁER szám:" and the number glued on.
    QString MasodikSorEkaerrel(platform::db::Dataset& ds, const QString& fajta) const;
    // Puts a paid stamp that shows back to its design height (892 pixels
    // over a window-envelope address, else 1036): only the generic layout
    // and customer B's raise it over a footer picture.
    void BelyegzoEmelesNelkul();

    // ---- the custom layout 67 (bilingual on each row) ----
    // The line query without serial-number information: four empty lines
    // after the select list, the table line is line 5.
    static QStringList Egyedi67TetelSablon();
    // The design: no signatures; "VTSZ" over the classification; issuer and
    // buyer as plain text; the document data without the stock-document
    // and warehouse columns (with `rendelesSzam` the order number's column),
    // payment method and currency wider; collective-invoice headings with
    // their translations.
    void Egyedi67Tervez(platform::report::Report& r, bool rendelesSzam);
    // The per-print steps: one title row and one total row with the
    // translations after "/", payment method and unit with theirs, the VAT
    // and sign footers as one label, the language bands, and the line query
    // kept for support as "<class without T>_Raktar_mozgasZReadOnlyQuery.sql"
    // in the private temporary folder.
    void Egyedi67ElotteNyomtat();
    // The item text: full name and trimmed note, else the item's text of the
    // kind `fajta`.
    QString Egyedi67MasodikSor(platform::db::Dataset& ds, const QString& fajta) const;
    TDM& dm() const { return m_dm; }
    platform::report::DataSource* FejForras() const { return m_fejForras.get(); }
    platform::report::DataSource* TetelForras() const { return m_tetelForras.get(); }
    platform::report::DataSource* TermekdijForras() const { return m_termekdijForras.get(); }
    // A column of the global settings row (read again at every print).
    QVariant Beallitas(const QString& column) const;
    int BeallitasInt(const QString& column) const;
    // A header / current line value.
    QVariant Fej(const QString& field) const;
    QVariant Tetel(const QString& field) const;
    bool VanTetel() const;
    // Band/control by name; null when the design has none.
    platform::report::Band* Sav(const QString& name) const;
    platform::report::Control* Elem(const QString& name) const;
    // The copy mark of the copy being laid out ("<n>. példány"; empty on a
    // preview): the document's copies are numbered across its prints.
    QString PeldanyJeloles() const;
    // Whether the copy being laid out is a preview (no paper copy).
    bool Elonezetben() const { return m_preview; }
    // The copy numbers this print claimed (none on a preview or a draft).
    const IniFunct::PeldanyFoglalas& Foglalas() const { return m_foglalas; }

    // The one-line column layout's copy from the column header `fej` to
    // `cel`: labels take their tag's place, state and font, data fields the
    // place and (when hidden) the state of their column's caption.
    void OszlopokMasolasa(platform::report::Band& fej, platform::report::Band& cel);
    // The common per-print steps (QuickRepBeforePrint).
    void QuickRepBeforePrint();
    // Points the product-fee query at the current line (the sub-detail
    // band's prepare): the document's fee rows are read once per print and
    // shown line by line.
    void TermekdijSorra();

private:
    void epit();
    void nyitLekerdezesek();
    void fejSzamitott(platform::db::Dataset& ds);
    void tetelSzamitott(platform::db::Dataset& ds);
    void termekdijSzamitott(platform::db::Dataset& ds);
    QVariant setupErtek(const QString& column) const;
    static void pdfExport(const platform::report::Document& doc, const QString& fileName);
    platform::report::Document nyomtatottDokumentum(int peldany);
    // The first copy of this print, laid out at its first use.
    const platform::report::Document& elsoPeldany();
    // The document's original first copy, which the archives keep: this
    // print's first copy unless this print is a reprint.
    const platform::report::Document& eredetiPeldany();
    // This print's copy numbers: the marks and the title's " MÁSOLAT".
    void jeloles(const IniFunct::PeldanyFoglalas& foglalas);
    void befejez();

    TDM& m_dm;
    QString m_className;
    std::unique_ptr<platform::report::Report> m_report;
    std::unique_ptr<TZReadOnlyQuery> m_fej, m_tetel, m_elojel, m_termekdij;
    std::unique_ptr<platform::report::DataSource> m_fejForras, m_tetelForras, m_termekdijForras;
    QVariantHash m_setup;
    bool m_gf2 = false;
    // A layout that prints no line: whether the document has one.
    bool m_vanSor = false;
    // The document's lines carrying an original delivery date, read with
    // the partner's code at the start of the print.
    int m_gyujtoSorok = 0;
    bool m_termekdijNyitva = false;
    int m_termekdijSor = 0;
    bool m_preview = true;
    int m_peldany = 0;
    std::optional<platform::report::Document> m_elsoPeldany;
    std::optional<platform::report::Document> m_eredetiPeldany;
    // The copy numbers of the print under way (none: the original's).
    IniFunct::PeldanyFoglalas m_foglalas;
    QString m_alapCim; // the title as the per-print steps set it
    // Set while PrintAndArchive runs: Print_all's queries and first copy
    // outlive it for the archive copy.
    bool m_elsoPeldanyMarad = false;
};

// The built-in paid stamp: a red framed "FIZETVE" (PNG), drawn once.
QByteArray FizetveBelyegzo();

// Registers the invoice layouts of this module with the dispatcher.
void InstallSzamlaLayouts();

} // namespace printing
