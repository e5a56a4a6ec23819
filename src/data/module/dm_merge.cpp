// Print variables and the mail merge of user-defined forms (letters and forms
// kept as RTF in doc_fej/doc), the tax-form field list, and the automatic
// print of the shops' hand-over lists.

#include <QtCore/QStringList>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include "data/dm.h"
#include "data/print_support.h"
#include "data/tax_forms.h"
#include "data/module/dm_topic_helpers.h"
#include "data/document_kinds.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "platform/core/display_format.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"

using platform::db::FieldType;
using platform::db::MemTable;
using platform::db::Result;

// Merges partner columns and named print variables into "~"-delimited placeholders of a Qt text
// document, and prints waiting hand-over lists one by one. The two in-memory tables below belong
// to the data module, so short-lived service objects made for single calls work on the same rows.
// A variable has to be stored with SetPrintVariable before ChangeFields runs, since a name not
// found then is replaced by an error text in the document. The list printing uses neither table:
// it takes its work from raktar_mozgas_fej and marks progress there.
struct TDM::MergeTables {
    MemTable printVariables;
    MemTable anykFields;

    MergeTables()
    {
        printVariables.setName(QStringLiteral("RxMemoryData"));
        printVariables.addField(QStringLiteral("mezonev"), FieldType::String, {}, 100);
        printVariables.addField(QStringLiteral("mezoertek"), FieldType::String, {}, 5000);
        printVariables.addField(QStringLiteral("leiras"), FieldType::String, {}, 200);
        printVariables.open();

        // Shares its holder with the print variables, so the first use of either table creates and
        // opens both.
        anykFields.setName(QStringLiteral("ANYK_kbmMemTable"));
        anykFields.addField(QStringLiteral("nyotmatvany"), FieldType::String, {}, 60);
        anykFields.addField(QStringLiteral("sorszam"), FieldType::Integer);
        anykFields.addField(QStringLiteral("MezoNeve"), FieldType::String, {}, 120);
        anykFields.addField(QStringLiteral("MezoTipus"), FieldType::String, {}, 20);
        anykFields.addField(QStringLiteral("MezoHossz"), FieldType::Integer);
        anykFields.addField(QStringLiteral("Lap"), FieldType::String, {}, 120);
        anykFields.addField(QStringLiteral("Sor"), FieldType::Integer);
        anykFields.addField(QStringLiteral("Oszlop"), FieldType::Integer);
        anykFields.addField(QStringLiteral("Dinamikus"), FieldType::String, {}, 20);
        anykFields.addField(QStringLiteral("EAzon"), FieldType::String, {}, 60);
        anykFields.open();
    }
};

// The reference points into the data module's holder, not into this service, so it stays usable
// after a temporary service object is gone.
MemTable& PrintSupportService::RxMemoryData() { return dmtopic::madeOnFirstUse(m_dm.m_mergeTables).printVariables; }
MemTable& TaxFormsService::ANYK_kbmMemTable() { return dmtopic::madeOnFirstUse(m_dm.m_mergeTables).anykFields; }
MemTable& TDM::ANYK_kbmMemTable() { return taxFormsOf(*this).ANYK_kbmMemTable(); }

// ---- print variables ----------------------------------------------------------------

void PrintSupportService::Reset_RxMemoryData()
{
    MemTable& t = RxMemoryData();
    // Closing and reopening keeps the same table object and the fields defined in MergeTables, so
    // references handed out earlier still point to the live table.
    t.close();
    t.open();
}

void PrintSupportService::SetPrintVariable(const QString& name, const QString& value, const QString& description)
{
    MemTable& t = RxMemoryData();
    if (!t.isActive()) t.open();
    t.checkBrowseMode();
    // Names are stored in upper case because ChangeFields upper-cases the placeholder before its
    // search. Setting "Cim" and then "CIM" therefore leaves one row, with the second value and the
    // second description.
    const QString nev = name.toUpper();
    if (t.locate(QStringLiteral("mezonev"), nev)) {
        t.edit();
    } else {
        t.append();
        t.fieldByName(QStringLiteral("mezonev")).setValue(nev);
    }
    try {
        t.fieldByName(QStringLiteral("mezoertek")).setValue(value);
        t.fieldByName(QStringLiteral("leiras")).setValue(description);
        t.post();
    } catch (...) {
        // Leaves the edit or append begun above; otherwise the shared table would stay in the
        // middle of a half-filled record for its next user.
        t.cancel();
        throw;
    }
}

// ---- form headers ---------------------------------------------------------------------

TNyomtatvanyInfo PrintSupportService::GetNyomtatvanyInfo(int kod)
{
    TNyomtatvanyInfo info;
    // Code 0 means no form and costs no query. It gives the same default-constructed info as a
    // code that doc_fej lacks, so callers cannot tell the two apart.
    if (kod == 0) return info;
    const Result r = m_dm.ZConnection.exec(
        QStringLiteral("SELECT kod, nev, fejlec_kapcsolodik, fejlec, alapertelmezett, hasznalatban, azonosito, leiras "
                       "FROM doc_fej WHERE kod = $1"),
        {kod});
    if (r.rowCount() == 0) return info;
    info.kod = int(r.asInteger(0, QStringLiteral("kod")));
    info.nev = r.asString(0, QStringLiteral("nev"));
    info.fejlec_kapcsolodik = int(r.asInteger(0, QStringLiteral("fejlec_kapcsolodik")));
    info.fejlec = int(r.asInteger(0, QStringLiteral("fejlec")));
    info.alapertelmezett = int(r.asInteger(0, QStringLiteral("alapertelmezett")));
    info.hasznalatban = int(r.asInteger(0, QStringLiteral("hasznalatban")));
    info.azonosito = r.asString(0, QStringLiteral("azonosito"));
    const QString leiras = r.asString(0, QStringLiteral("leiras"));
    // Builds the display text from the parts that are filled in: nev "Levél", leiras "Felszólítás"
    // and azonosito "L1" give "Levél | Felszólítás (L1)", while nev alone gives just "Levél".
    info.megjelenites = info.nev;
    if (!leiras.isEmpty()) info.megjelenites += QStringLiteral(" | ") + leiras;
    if (!info.azonosito.isEmpty()) info.megjelenites += QStringLiteral(" (") + info.azonosito + u')';
    return info;
}

// ---- mail merge ---------------------------------------------------------------------------

namespace {

const QString kMergePartner = QStringLiteral("PARTNER");
const QString kMergePartnerShort = QStringLiteral("P");
const QString kMergeVariables = QStringLiteral("PRNVAR");

// A partner column as the form shows it: numbers in the boxed twelve-digit
// form, dates in their Hungarian form (none for an empty one), the rest as
// its text.
QString partnerValueText(const Result& row, int column)
{
    // A query without rows still has its columns, so for a missing partner a known column name
    // gives the text of a null value, and the error text stays reserved for unknown names.
    const QVariant value = row.rowCount() ? row.value(0, column) : QVariant();
    switch (row.columnType(column)) {
    case FieldType::Integer:
    case FieldType::Decimal:
    case FieldType::Float:
        return IniFunct::FormatDigits12(platform::formatValue(value));
    default:
        return platform::formatValue(value);
    }
}

} // namespace

void PrintSupportService::ChangeFields(QTextDocument& doc, int partnerKod)
{
    const Result partner = m_dm.ZConnection.exec(QStringLiteral("SELECT * FROM partner WHERE kod = $1"), {partnerKod});
    MemTable& valtozok = RxMemoryData();
    const QString tilde = QStringLiteral("~");

    // In "Kedves ~P.nev~!" the opening mark is at c = 7 and the closing one at d = 13. Positions 7
    // to 13 are replaced, and with the value "Kiss Bt" (7 characters) the search goes on at 14, on
    // the "!".
    int pos = 0;
    for (;;) {
        const QTextCursor open = doc.find(tilde, pos);
        if (open.isNull()) break;
        const int c = open.selectionStart();
        // Marks pair up purely in order of appearance, so ordinary text between two stray "~" is
        // also taken for a placeholder and replaced.
        const QTextCursor close = doc.find(tilde, c + 1);
        // Without a pair the "~" stays, and no later one has a pair either.
        if (close.isNull()) break;
        const int d = close.selectionStart();

        QTextCursor range(&doc);
        range.setPosition(c + 1);
        // Qt reports the format of the character before the cursor, hence c + 1: at c it would be
        // that of the text preceding the placeholder.
        const QTextCharFormat format = range.charFormat(); // the opening "~"'s
        range.setPosition(d, QTextCursor::KeepAnchor);
        // Spaces are dropped, so "~ P . nev ~" works like "~P.nev~"; the error text shows the name
        // without them too.
        const QString placeholder = range.selectedText().remove(u' ');

        const int dot = placeholder.indexOf(u'.');
        // A placeholder without a dot has an empty source and is looked up among the print
        // variables, just as with the prefix PRNVAR.
        QString source = dot < 0 ? QString() : placeholder.left(dot).toUpper();
        const QString field = (dot < 0 ? placeholder : placeholder.mid(dot + 1)).toUpper();
        if (source == kMergePartnerShort) source = kMergePartner;

        // Stays in place when the source is unknown or the name is not found, which makes the
        // mistake visible on the printed form.
        QString replacement = QStringLiteral("{HIBÁS MEZŐ - ") + placeholder + u'}';
        if (source == kMergePartner) {
            for (int col = 0; col < partner.columnCount(); ++col)
                if (partner.columnName(col).toUpper() == field) replacement = partnerValueText(partner, col);
        } else if (source.isEmpty() || source == kMergeVariables) {
            valtozok.checkBrowseMode();
            if (valtozok.locate(QStringLiteral("mezonev"), field))
                replacement = valtozok.fieldByName(QStringLiteral("mezoertek")).asString();
        }

        // The selection now takes in both "~" marks, and insertText replaces what is selected.
        range.setPosition(c);
        range.setPosition(d + 1, QTextCursor::KeepAnchor);
        range.insertText(replacement, format);
        // On after the value: a value may hold "~" itself (even its own
        // placeholder) and is printed as it is, never merged again.
        pos = c + int(replacement.size());
    }
}

// ---- The data module's print variables and mail merge are PrintSupportService's ------

PrintSupportService printSupportOf(TDM& dm)
{
    return PrintSupportService(dm);
}

MemTable& TDM::RxMemoryData() { return printSupportOf(*this).RxMemoryData(); }

void TDM::Reset_RxMemoryData() { printSupportOf(*this).Reset_RxMemoryData(); }

void TDM::SetPrintVariable(const QString& name, const QString& value, const QString& description)
{
    printSupportOf(*this).SetPrintVariable(name, value, description);
}

TDM::TNyomtatvanyInfo TDM::GetNyomtatvanyInfo(int kod) { return printSupportOf(*this).GetNyomtatvanyInfo(kod); }

void TDM::ChangeFields(QTextDocument& doc, int partnerKod) { printSupportOf(*this).ChangeFields(doc, partnerKod); }

// ---- hand-over lists -----------------------------------------------------------------

int TDM::dunel_volt_atadasijegyzek_nyomtato_automata()
{
    TDateTimeRec most;
    // Read once before the loop, so every list claimed in this run carries the same date and time.
    GetDateTime(most);
    const QString stamp = IniFunct::MainTable.UserId + QStringLiteral(" PRINT");
    // One list at a time, claimed by its stamp before it prints: a list
    // another workstation is claiming is skipped, one it has stamped no
    // longer qualifies. The old stamp comes back should the print fail.
    static const QString claim = QStringLiteral(
        "UPDATE raktar_mozgas_fej f SET m_userid = $1, m_date = $2, m_time = $3 "
        "FROM (SELECT kod, m_date, m_time FROM raktar_mozgas_fej "
        "      WHERE bizonylat_fajta = $4::int AND c_userid LIKE 'bolt%' AND m_userid = '' "
        "      ORDER BY kod LIMIT 1 FOR UPDATE SKIP LOCKED) elozo "
        "WHERE f.kod = elozo.kod "
        "RETURNING f.kod, elozo.m_date, elozo.m_time");
    static const QString giveBack = QStringLiteral(
        "UPDATE raktar_mozgas_fej SET m_userid = '', m_date = $3, m_time = $4 WHERE kod = $1 AND m_userid = $2");

    int printed = 0;
    for (;;) {
        // The returned date and time come from the subselect and are thus the values before the
        // update; f's own columns would already hold the new ones.
        const Result r = ZConnection.exec(claim, {stamp, most.Date, most.Time, kinds::Fajta::ProjektSzallito});
        if (r.rowCount() == 0) break;
        const int kod = int(r.asInteger(0, 0));
        IniFunct::PrintRequest request;
        request.kod = kod;
        request.kind = IniFunct::PrintKind::Paper;
        request.role = IniFunct::PrintRole::Document;
        try {
            IniFunct::PrintBizonylat(request);
        } catch (...) {
            try {
                // Columns 1 and 2 are the old date and time from the claim. The condition on the
                // stamp leaves the row alone if its m_userid has been changed since.
                ZConnection.exec(giveBack, {kod, stamp, r.value(0, 1), r.value(0, 2)});
            } catch (const std::exception& e) {
                // The print's own failure is the one to report; this list
                // stays stamped and is named in the log for a manual print.
                IniFunct::WriteLog(QStringLiteral("Az átadási jegyzék (%1) nyomtatása nem sikerült, a jelölése "
                                                  "megmaradt: %2")
                                       .arg(kod)
                                       .arg(QString::fromUtf8(e.what())));
            }
            // Also ends the loop: a list given back qualifies again and would otherwise be claimed
            // at once. Lists printed earlier in the run keep their stamp, but their count does not
            // reach the caller.
            throw;
        }
        ++printed;
    }
    return printed;
}
