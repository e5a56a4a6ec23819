#pragma once

// What the printing of documents and forms needs of the data module: the
// erasing of a document's preview copy, the print variables and the mail
// merge of user-defined forms, the clause block of a printed header, the
// page settings and columns of list reports, and the rearranged labels of
// printed document bands. Callers reach them through printSupportOf(TDM&).

#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"

class QTextDocument;
struct TPartnerInfo;
namespace platform::db {
class Dataset;
class MemTable;
} // namespace platform::db
namespace platform::report {
class Band;
}

// Page settings of a list report for the user (a _reports row).
struct TReportPage {
    int Kod = -1;
    int oriental = 0;
    int page = 1;
    platform::Decimal margin_left = 10, margin_right = 10, margin_top = 10, margin_bottom = 15;
    int emptycol = 0;
};
// One column of a list report (a _reports_items row).
struct TReportItem {
    int fieldno = -1;
    int fieldcheck = -1;
    int Size_min = 0;
    int Size_max = 0;
};

// How the labels of a printed document's band are rearranged for a
// document kind by the _reports_bizonylat rows: one step per label that
// changes, in the order the rows apply them (highest sequence first).
struct TReportLabelState {
    QString name;
    int tag = 0;
    bool enabled = true;
    double left = 0;  // pixels
    double width = 0; // pixels
};
struct TReportLabelPlacement {
    QString name;
    bool enabled = true;
    double left = 0;
    double width = 0;
    QString caption;  // empty: keep the label's own
    QString fontName; // empty: keep
};

// The header of a user-defined form (a doc_fej row); kod 0 and nothing
// else for key 0 or a missing form. megjelenites: nev, " | " + leiras
// when described, " (" + azonosito + ")" when identified.
struct TNyomtatvanyInfo {
    int kod = 0;
    QString nev;
    int fejlec_kapcsolodik = 0;
    int fejlec = 0;
    int alapertelmezett = 0;
    int hasznalatban = 0;
    QString azonosito;
    QString megjelenites;
};

class PrintSupportService {
public:
    // ---- Preview copies

    // Deletes the preview of a document from all seven _prev_ tables in one
    // transaction (all or nothing); false on any error.
    bool ErasePrev(int fejKod);

    // ---- Print variables and mail merge

    // The values typed for one print of a user-defined form: fields mezonev
    // (100, always upper case), mezoertek (5000) and leiras (200; the
    // variables with a description are listed in the preview's event memo).
    platform::db::MemTable& RxMemoryData();
    // Empties the print variables.
    void Reset_RxMemoryData();
    // Stores a variable under its upper-cased name: an existing row of that
    // name takes the value and description, else a row is added. A value
    // longer than the field refuses it (DbError).
    void SetPrintVariable(const QString& name, const QString& value, const QString& description);
    TNyomtatvanyInfo GetNyomtatvanyInfo(int kod);
    // Fills every placeholder "~source.field~" of the document in place,
    // each in the character format of its opening "~". Sources: PARTNER (or
    // P) the columns of partner `partnerKod`; PRNVAR, or none, the print
    // variables. Blanks inside are ignored; source and field are compared in
    // upper case (a print variable's name exactly). Numbers come as
    // IniFunct::FormatDigits12 gives them, an empty date as an empty text;
    // what is not found becomes "{HIBÁS MEZŐ - " + placeholder + "}". A "~"
    // without its pair stays. Inserted values are never merged again, so a
    // value holding a placeholder is written as it is.
    void ChangeFields(QTextDocument& doc, int partnerKod);

    // ---- Clauses of a printed header

    // Fills the clause fields (zaradek, and where the layout has them
    // zaradek_langtext, projekt_zaradek, projekt_zaradek_langtext) of the
    // current printed header row from the header and its printed lines. Call
    // it from the header's calculated-fields handler.
    void Raktar_mozgas_fejZaradekCalcFields(platform::db::Dataset& header, platform::db::Dataset& lines);
    // What the print has read already for this header, so that the clause
    // block does not read it again: the partner's record (taken when it is
    // the header's partner) and the firm's settings row as the print read
    // it (columns by lower-case name). What is not given is read.
    struct ZaradekForras {
        const TPartnerInfo* partner = nullptr;
        const QVariantHash* beallitasok = nullptr;
    };
    void Raktar_mozgas_fejZaradekCalcFields(platform::db::Dataset& header, platform::db::Dataset& lines,
                                            const ZaradekForras& ismert);

    // ---- List reports

    // The row of the report named `reportName`, or the defaults (Kod -1).
    void GetReport(const QString& user, const QString& reportName, TReportPage& page);
    // The column slot of a report; fieldno -1 when there is none.
    void GetReportItem(int reportKod, int fieldId, TReportItem& item);
    // Inserts or updates the user's row of the report; its Kod.
    int SetReport(const QString& user, const QString& reportName, const TReportPage& page);
    void ClearAllReportItem(int reportKod);
    // Inserts or updates one column slot.
    void SetReportItem(int reportKod, int fieldId, int sizeMax, int sizeMin, int fieldCheck, int fieldNo);

    // ---- Printed document bands (the window library's part)

    // The plan applied to a band of a printed document (its enabled labels;
    // the band is as wide as the page between the margins). True.
    bool RefresReports_bizonylat_item(int bizonylatFajta, platform::report::Band& band);
    // For every pair of labels with equal tags: the second band's label
    // takes the first one's enabled state, left, width and font. True.
    bool CopyReports_bizonylat_items_prop(platform::report::Band& from, platform::report::Band& to);
    // Moves every label of the child band onto `band` and disables the
    // child band. True.
    bool MoveReports_bizonylat_items(platform::report::Band& child, platform::report::Band& band);

private:
    explicit PrintSupportService(TDM& dm) : m_dm(dm) {}
    friend PrintSupportService printSupportOf(TDM& dm);
    TDM& m_dm;
};

PrintSupportService printSupportOf(TDM& dm);

// How the _reports_bizonylat rows rearrange the labels of a printed
// document's band for a document kind (see TReportLabelState).
std::vector<TReportLabelPlacement> Reports_bizonylatPlan(TDM& dm, int bizonylatFajta, double bandWidth,
                                                         const std::vector<TReportLabelState>& labels);
