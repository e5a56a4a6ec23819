#pragma once

// The document writer as a part of the session: the save in three stages
// (what asks before the transaction, the writing inside it, the prints and
// notices after the commit), the immediate payment, the writer's datasets
// and the state one save leaves behind (the step it stopped at, the cash
// voucher to print). It is given the document in memory when built and
// reaches the session only through the WriterHost it declares here, which
// the session implements.

#include <functional>
#include <memory>
#include <utility>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/bizonylat.h"
#include "data/z_query.h"
#include "platform/decimal/decimal.h"

class TDM;
struct TDateTimeRec;
namespace platform::db {
class Connection;
}
struct TPartnerInfo;

namespace documents::entry {

class DocumentModel;
struct SaveRun;
struct PendingSave;

// What the writer reads and calls of the session that holds the document.
class WriterHost {
public:
    virtual ~WriterHost() = default;

    // The window is on screen: questions, notices and the payment only then.
    virtual bool interactive() const = 0;
    // The header's partner's record (read again when the header names
    // another); the writer keeps the contact person in it up to date.
    virtual TPartnerInfo& partner() = 0;
    // Prices are typed gross.
    virtual bool grossEntry() const = 0;
    // The header's totals worked out again from the lines.
    virtual void refreshTotals() = 0;
    // The window's stock direction and its consignment mode.
    virtual int stockDirection() const = 0;
    virtual bool consignment() const = 0;
    // The per-document answer to the certification question (0 not asked,
    // 1 yes, -1 no).
    virtual int& certificationAnswer() = 0;
    // The saved document this one replaces (0: none); emptied once the
    // save is kept.
    virtual int& predecessor() = 0;
    // The server's date and time as the save reads them.
    virtual TDateTimeRec& serverTime() = 0;
    // Set while the header row is being posted.
    virtual void headerPosting(bool on) = 0;
    // The header key written last.
    virtual void lastHeaderKey(int kod) = 0;
    // The delivery-note numbers an invoice refers to, gathered by the lines.
    virtual QStringList& referencedDeliveryNotes() = 0;
    // Forgets the consignment lines chosen for the last document.
    virtual void forgetConsignmentLines() = 0;
    // The settlement period of the referenced delivery notes, as texts
    // (first, last).
    virtual std::pair<QString, QString> referencedPeriod() = 0;
    // The shipping-cost re-spread dialog; nothing when the window has none.
    virtual void respreadShipping(int partnerKod, const QString& bizonylat, const platform::Decimal& nettoHuf) = 0;
    // The waiting cursor.
    virtual void busy(bool on) = 0;
    // The project consumption a receipt turns into: the kind's button
    // pressed, and a line filled again from its item.
    virtual void pressKindButton(int kind) = 0;
    virtual void fillLineFromItem(int tetelKod) = 0;
};

// Failures: see AdatokRogzitese; the payment steps throw what the database
// throws, for the writer to report by its step.
class DocumentWriter {
public:
    // `document` and `host` outlive the writer.
    DocumentWriter(TDM& dm, DocumentModel& document, WriterHost& host);
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;
    ~DocumentWriter();

    // The writer: header, lines, numbers and side tables in one transaction
    // (document_save.cpp, document_save_lines.cpp). Never throws: a failure
    // before the commit is shown and leaves key 0 (inside the caller's
    // transaction its box waits for TDM::AfterCallersTransaction); one after
    // it leaves the key.
    //
    // When the answer to the COMMIT is lost and the server cannot be asked
    // (platform::db::CommitUncertain), the save may have been stored: the
    // user is told to check it, the document stays on screen as it is and
    // the key is 0. The next save then asks the server first: stored, it
    // answers with that document's key and runs what follows a commit;
    // rolled back, it saves afresh; still no answer, it refuses again.
    void AdatokRogzitese(int Prev, bool Tranz, TBizonylat& Bizonylat);
    // A save whose outcome the server has not told yet.
    bool saveOutcomePending() const { return m_pendingSave != nullptr; }
    // The current save step, named in the failure message.
    QString MentesiLepes;
    // Names the save step now running (MentesiLepes) and tells the trace.
    void setSaveStep(const QString& step);
    // Trace points of the save, for tests that stop the session at a chosen
    // moment: each step as it begins, by its MentesiLepes text, and the
    // moment the document's transaction has committed. Unset: nothing.
    struct SaveTrace {
        std::function<void(const QString& step)> step;
        std::function<void()> committed;
    };
    SaveTrace saveTrace;
    // A saved document written again in place (the hotel booking): its
    // header row is locked, keeps its key and numbers and takes the header
    // in memory; its lines and their texts are replaced; lines loaded from
    // it (kod_in_table set) keep their prices, the partner's discount being
    // in them already. 0: a new document.
    int UjrairandoFejKod = 0;
    // Rows another module keeps with the document, written inside the save's
    // transaction once the header and lines are, for the header's key; a
    // platform::UserError it throws stops the save with its text and caption.
    std::function<void(platform::db::Connection& conn, int fejKod)> KiegeszitoIras;
    // Runs a step that follows a committed save (a print, a file, a notice,
    // emptying the window): its failure is logged and shown as the failure of
    // `step` and never turns the saved document into an unsaved one.
    void afterCommitStep(const QString& step, const std::function<void()>& work);
    // An after-commit step of the writer (a print, a window): run now as
    // afterCommitStep does, or, while the save that just committed worked
    // inside its caller's transaction, held until the caller has committed
    // that transaction (TDM::AfterCallersTransaction(true)); dropped when the
    // caller rolls back or the writer is gone by then. `work` keeps what it
    // needs by value: the window's tables may hold another document by then.
    void afterCallersCommit(const QString& step, std::function<void()> work);
    // The cash voucher of the last immediate payment, for the print after saving.
    int UtolsoPenztarIrany = 0;
    QString UtolsoPenztarBizonylatszam;
    // Immediate payment and the follow-ups (document_payment.cpp): the
    // decision before the transaction, the postings inside it, and what runs
    // after the commit.
    void AzonnaliFizetesDontes(SaveRun& run);
    // The supplier invoice a goods receipt stands for: its dialog, asked
    // before the transaction once the totals are final; written inside it.
    void AskSupplierInvoice(SaveRun& run);
    void PenzugyiKapcsolatok(SaveRun& run);
    void RogzitesUtaniLepesek(SaveRun& run, const TBizonylat& Bizonylat);
    // Dialogs the save opens; the window sets them, unset ones answer as
    // an automatic build would (work-sheet status: refused; total: not shown).
    struct MentesDialogusok {
        // The work-sheet status dialog, modal; true for OK.
        std::function<bool()> munkalapStatusz;
        // The total window, not waited for: gross total, currency, seconds.
        std::function<void(const platform::Decimal&, const QString&, int)> vegosszeg;
    };
    MentesDialogusok mentesDialogusok;
    // The writer's datasets on the main connection: "select *" from the
    // document table (or its "_prev_" copy for a preview), "limit 0"; rows
    // are appended and posted (document_save.cpp).
    TZQuery Raktar_mozgas_fejZQuery;
    TZQuery Raktar_mozgasZQuery;
    TZQuery raktar_mozgas_egyediZQuery;
    TZQuery raktar_mozgas_polcZQuery;
    TZQuery raktar_mozgas_termekdijZQuery;

    // Marks the after-commit steps that follow as those of a save made
    // inside its caller's transaction (held until the caller commits);
    // gives the mark before.
    bool holdAfterCommitSteps(bool inside) { return std::exchange(m_insideCallersTransaction, inside); }
    // The session the writer works for, and the document it writes.
    WriterHost& writerHost() const { return m_host; }
    TDM& dm() const { return m_writerDm; }
    DocumentModel& document() const { return m_document; }

private:
    // Set while the after-commit steps run for a save that worked under a
    // savepoint of its caller's transaction.
    bool m_insideCallersTransaction = false;
    // What follows a committed save: the predecessor's storno on paper, the
    // follow-ups of the document.
    void afterSaveCommitted(SaveRun& run, TBizonylat& Bizonylat, bool callersTransaction);
    // Asks the server about the pending save; true when this save is to go
    // on writing (the earlier one was rolled back).
    bool resolvePendingSave(TBizonylat& Bizonylat);

    TDM& m_writerDm;
    DocumentModel& m_document;
    std::unique_ptr<PendingSave> m_pendingSave;
    WriterHost& m_host;
    // Held after-commit steps check that the writer still lives.
    std::shared_ptr<int> m_writerAlive = std::make_shared<int>(0);
};

} // namespace documents::entry
