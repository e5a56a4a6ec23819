#pragma once

// What the three migrations from older programs share: a source row with
// named, typed fields (whatever reader filled its table), the hooks a window
// binds to (log, progress, the full-delete question, the user's stop), and
// the writer that puts the rows into the firm's database inside the run's
// one transaction.
//
// A run has three stages: read (every ticked step's source read, decoded
// and checked; nothing written), write (one transaction for all ticked
// steps; an error rolls everything back and names the row), and after the
// commit the last log line.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "importexport/migrations/source_row.h"
#include "importexport/tables/desktop_table.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace platform::db {
class Connection;
struct BatchStatement;
}

namespace importexport::migrations {

// The stamp of every row a migration writes.
inline const QString kImported = QStringLiteral("Imported");

struct MigrationHooks {
    std::function<void(const QString& line)> log;
    // The row being handled: its description, position and the step's row count.
    std::function<void(const QString& label, int position, int maximum)> progress;
    // Asked before anything is written; true for yes. Unset: no.
    std::function<bool(const QString& question)> confirm;
    // True when the user stopped the run (the window closed).
    std::function<bool()> cancelled;
};

// The rows a full delete would remove: those a migration stamped, within
// the imported key ranges.
struct ImportedCounts {
    int partners = 0;
    int items = 0;
    int units = 0;
    int paymentMethods = 0;
    int vatKeys = 0;
    int priceKinds = 0;
    int agents = 0;
    int categories = 0;
    int invoices = 0;
    int payments = 0;
};

// Refuses a user without the superuser flag (the login's, before anything is
// read; the write checks the database's flag again in its transaction).
void requireSuperuser();
// The refusal's text: "Csak adminisztrátori joggal indítható!".
QString superuserOnlyText();

// A source file of `folder` by name, any case ("partner.DBF" finds
// "PARTNER.dbf"); empty when none.
QString findSourceFile(const QString& folder, const QString& name);

// Reads one source file of the folder; a refusal naming it when it is
// missing, unreadable or lacks one of `columns`.
SourceTable readSource(const QString& folder, const QString& name, const QStringList& columns,
                       const QString& codepage = {});

class MigrationWriter {
public:
    MigrationWriter(TDM& dm, const MigrationHooks& hooks);

    TDM& dm() { return m_dm; }
    platform::db::Connection& conn();
    void log(const QString& line);
    // Shows the row and stops the run when the user asked so.
    void step(const QString& label, int position, int maximum);
    // Where the run is, for the message of an error ("partner.DBF 12. sor").
    void setPlace(const QString& place) { m_place = place; }
    const QString& place() const { return m_place; }

    // -- the full delete
    ImportedCounts countImported();
    static QString deleteQuestion(const ImportedCounts& c);
    void deleteImported();
    // Whether this run's transaction removed the earlier migrations' rows.
    bool deletedImported() const { return m_deletedImported; }

    // -- placeholders ("???" rows), created when missing with their log line
    void ensurePaymentMethod(int kod);
    void ensureVatKey(int kod);
    void ensureUnit(int kod);
    // The agent `kod`, made with `name` when missing.
    void ensureAgent(int kod, const QString& name);
    // The key of the discount of `percent`, made when missing.
    int discountKey(const platform::Decimal& percent);
    // A level-1 category by its code (English-name column) or by its name.
    int categoryByCode(const QString& code);
    int categoryByName(const QString& name);
    // The unit named `name`, made when missing.
    int unitByName(const QString& name);

    // An item of the firm found by its text code: the lowest key of the code.
    struct ItemByCode {
        int kod = 0;
        int tipus = 0;
        platform::Decimal vatRate;
    };
    // Every item of the firm by its text code, read at once (a look-up per
    // source row would read the whole item table for each row).
    QHash<QString, ItemByCode> itemsByCode();

    bool partnerExists(int kod);
    // Learns in one read which of `kods` are partners already, so that
    // partnerExists answers for them without a read of its own.
    void knowPartners(const QList<int>& kods);
    // The ISO permission the imported partners get: 1 where the firm has
    // that status, else the empty status 0.
    int isoPermission();
    // The default cash desk (tipus 1) or bank account (tipus 2); 0 when none.
    int defaultMoneyPlace(int tipus);
    int invoiceMovementType();

    // Inserts a row of `table` (a name from the code) with the columns and
    // values given, stamped when `stamp`.
    void insert(const QString& table, const QStringList& columns, const QVariantList& values, bool stamp = true);
    // The same insert as a statement of a batch (see send()).
    platform::db::BatchStatement insertStatement(const QString& table, const QStringList& columns,
                                                 const QVariantList& values, bool stamp = true);
    // Runs the statements of one source row in one exchange with the
    // server, in order; an error as the statements' own.
    void send(const std::vector<platform::db::BatchStatement>& statements);
    // The partner's default bank account and its postal address.
    void insertPartnerBank(int partner, const QString& bank, const QString& account);
    void insertPostalAddress(int partner, const QString& nev, const QString& iszam, const QString& telepules,
                             const QString& cim);
    platform::db::BatchStatement partnerBankStatement(int partner, const QString& bank, const QString& account);
    platform::db::BatchStatement postalAddressStatement(int partner, const QString& nev, const QString& iszam,
                                                        const QString& telepules, const QString& cim);
    // The price kinds 101 (list price, default) and, with `all`, 102 to 106.
    void makePriceKinds(bool all);
    // Sets the price row `kind` of `item` when it exists.
    void setPrice(int item, int kind, const std::optional<platform::Decimal>& net,
                  const std::optional<platform::Decimal>& gross, int vatKey);
    platform::db::BatchStatement priceStatement(int item, int kind, const std::optional<platform::Decimal>& net,
                                                const std::optional<platform::Decimal>& gross, int vatKey);

    // An old invoice as a bare header (kind 5, the old number, kept out of
    // the online-invoice queue); its key.
    struct Invoice {
        int partner = 0;
        QDate datum;
        QString number;
        QDate teljesites;
        QDate hatarido;
        int fizetesmod = 0;
        int penzeszkoz = 0;
        platform::Decimal netto;
        platform::Decimal brutto;
        platform::Decimal afa;
    };
    int insertInvoice(const Invoice& inv);
    // Where an old program keeps an open invoice's values.
    struct InvoiceColumns {
        QString paid, gross, paymentMethod, date, number, fulfilment, due, net, vat;
    };
    // The invoice of `r` for `partner` (its key in this firm), unless it is
    // paid in full; its payment method (old code + 100, else 102) made when
    // missing, cash for method 1, else the bank. True when written.
    bool insertOpenInvoice(const SourceRow& r, int partner, const InvoiceColumns& c, int cash, int bank);
    // The imported invoice of `number`: its key and partner; 0 when none.
    std::pair<int, int> findInvoice(const QString& number);
    void insertPayment(int invoice, int partner, const platform::Decimal& amount, const QDate& datum,
                       const QString& number, const QString& note, int target);

    // Refreshes the server's statistics of each table this run's inserts
    // have just brought to a thousand rows (insert() and send() call it).
    void analyzeGrownTables();

    // A database error of the write stage as the run's refusal: the place,
    // the reason, and that nothing was written.
    [[noreturn]] void fail(const QString& reason);

private:
    // The row `kod` of `table` (a name from the code), inserted with
    // `values` ("(columns) VALUES (...)") and its log line when missing;
    // looked at once a run.
    void ensureRow(QSet<int>& known, const char* table, int kod, const QString& values, const QVariantList& params,
                   const QString& logLine);

    TDM& m_dm;
    const MigrationHooks& m_hooks;
    QString m_place;
    bool m_deletedImported = false;
    // What this run's transaction is known to hold, so that each is read
    // once: the rows below are never removed once the steps have begun.
    QSet<int> m_paymentMethods, m_vatKeys, m_units, m_agents;
    QHash<QString, int> m_categoriesByCode;
    QSet<int> m_partners;        // partners that exist
    QSet<int> m_partnersKnown;   // partners whose existence is known either way
    // Rows this run's inserts put into each table; the tables whose
    // statistics are due for a refresh.
    QHash<QString, int> m_inserted;
    QStringList m_grown;
    std::optional<int> m_iso;
};

// Runs `write` in one transaction on the writer's connection; any error
// rolls everything back and becomes a refusal naming the place. The last
// log line follows the commit.
void runInTransaction(MigrationWriter& w, const std::function<void()>& write, const QString& doneLine);

// A whole run after its read stage: the full delete's question when
// `fullDelete` (No: nothing written), then `write` in one transaction.
void runMigration(MigrationWriter& w, const MigrationHooks& hooks, bool fullDelete, const std::function<void()>& write,
                  const QString& doneLine);

// The steps the migrations of the old dBase and Paradox programs share:
// the source folder, the full delete first, the master tables (units and
// payment methods), the partners, the items and the invoices.
struct MigrationSteps {
    QString folder;
    bool teljesTorles = false;
    bool alaptorzsek = false;
    bool partnerek = false;
    bool tetelek = false;
    bool szamlak = false;
};

// A payment method's kind: deferred (bank transfer and the like) and cash.
struct PaymentMethodKind {
    bool deferred = false;
    bool cash = false;
};

// The units of measure: code + 100 and the short name of every row.
void writeUnits(MigrationWriter& w, const SourceTable& t, const QString& file, const QString& codeField,
                const QString& nameField);
// The payment methods: code + 100, the name and `kind`'s flags of every row.
void writePaymentMethods(MigrationWriter& w, const SourceTable& t, const QString& file, const QString& codeField,
                         const QString& nameField, const std::function<PaymentMethodKind(const SourceRow&)>& kind);

// What a migration's run shares: its options, its writer, the place an
// error names ("<file> <n>. sor") and a step's heading in the log (its title
// and a row of stars).
template <class Options>
class MigrationRun {
public:
    MigrationRun(TDM& dm, const Options& o, const MigrationHooks& hooks) : m_o(o), m_w(dm, hooks) {}
    MigrationWriter& writer() { return m_w; }

protected:
    void place(const QString& file, int row) { m_w.setPlace(QStringLiteral("%1 %2. sor").arg(file).arg(row + 1)); }
    void heading(const QString& title) { m_w.log(title + QStringLiteral(" ***********")); }
    // Row `row` of `t` is next: the place an error names, then the progress.
    void atRow(const QString& file, const SourceTable& t, int row, const QString& label)
    {
        place(file, row);
        m_w.step(label, row + 1, t.rowCount());
    }
    // The items' step begins: its heading, then the price kinds (all six,
    // or the list price's only).
    void startItems(bool allPriceKinds)
    {
        heading(QStringLiteral("Tétel betöltés"));
        m_w.setPlace(QStringLiteral("egységár-fajták"));
        m_w.makePriceKinds(allPriceKinds);
    }
    // The units' step: its heading, then code + 100 and the short name of
    // every row.
    void units(const SourceTable& t, const QString& file, const QString& codeField, const QString& nameField)
    {
        heading(QStringLiteral("Mennyiségi egység betöltés"));
        writeUnits(m_w, t, file, codeField, nameField);
    }
    // The payment methods' step: its heading, then code + 100 and the name
    // of every row, `kind` telling whether the row's method is deferred and
    // whether it is cash.
    void paymentMethods(const SourceTable& t, const QString& file, const QString& codeField, const QString& nameField,
                        const std::function<PaymentMethodKind(const SourceRow&)>& kind)
    {
        heading(QStringLiteral("Fizetésmód betöltés"));
        writePaymentMethods(m_w, t, file, codeField, nameField, kind);
    }
    // True, with the log's line, when partner `code` cannot be written:
    // `unusable`, or there already.
    bool repeatedPartner(int code, const QString& sourceCode, bool unusable = false)
    {
        if (!unusable && !m_w.partnerExists(code)) return false;
        m_w.log(QStringLiteral("Ismétlődő partnerkód: ") + sourceCode);
        return true;
    }
    // Where a source's partner table keeps what every migration reads first.
    struct PartnerFields {
        QString file, code, name, zip, town, paymentMethod;
    };
    struct PartnerStart {
        QString sourceCode;
        int code = 0;          // the source's code + the run's offset
        int paymentMethod = 0; // the source's method + 100, made when missing
    };
    // Partner row `r` of `t` is next: the place and the progress
    // ("<name> (<zip> <town>) - <code>"), then its code. A repeated one, or
    // code 0 when `zeroUnusable`, is logged and gives nothing; otherwise its
    // payment method is made when missing.
    std::optional<PartnerStart> startPartner(const SourceRow& r, const SourceTable& t, const PartnerFields& f, int offset,
                                             bool zeroUnusable = false)
    {
        PartnerStart p;
        p.sourceCode = r.text(f.code);
        atRow(f.file, t, r.index(),
              QStringLiteral("%1 (%2 %3) - %4").arg(r.text(f.name), r.text(f.zip), r.text(f.town), p.sourceCode));
        p.code = int(r.intOr0(f.code)) + offset;
        if (repeatedPartner(p.code, p.sourceCode, zeroUnusable && p.code == 0)) return std::nullopt;
        p.paymentMethod = int(r.intOr0(f.paymentMethod)) + 100;
        m_w.ensurePaymentMethod(p.paymentMethod);
        return p;
    }
    // An item's unit from the source's unit number (code + 100), made when
    // missing; a source without one gives unit 0, made as a placeholder too.
    int itemUnit(qlonglong mee)
    {
        m_w.ensureUnit(int(mee) + 100);
        if (mee == 0) m_w.ensureUnit(0);
        return mee != 0 ? int(mee) + 100 : 0;
    }

    const Options& m_o;
    MigrationWriter m_w;
};

// Every row of a step's table in turn: the place an error names
// ("<file> <n>. sor"), the progress with the row's label, then the work.
void eachRow(MigrationWriter& w, const SourceTable& t, const QString& file,
             const std::function<QString(const SourceRow&)>& label, const std::function<void(const SourceRow&)>& work);

// The invoices still open, each under its partner (code + offset) when
// that partner was written; `label` gets the row and how many were written
// so far; `skip` (when set) passes rows over.
struct OpenInvoiceStep {
    QString file;
    QString partnerField;
    int partnerOffset = 0;
    MigrationWriter::InvoiceColumns columns;
    std::function<QString(const SourceRow&, int written)> label;
    std::function<bool(const SourceRow&)> skip;
};
void writeOpenInvoices(MigrationWriter& w, const SourceTable& t, const OpenInvoiceStep& step);

// The payments of the invoices this run wrote, each found by its number
// (rows of other invoices stay behind), into the default bank or cash
// place; `label` gets the row and how many were written so far. The
// partner is the row's (`partner`, when set) or else the invoice's; the
// reference is `referenceField`'s text, none when that is empty.
struct PaymentStep {
    QString file;
    QString numberField;
    QString amountField;
    QString dateField;
    QString referenceField;
    std::function<QString(const SourceRow&, int written)> label;
    std::function<bool(const SourceRow&)> toBank;
    std::function<int(const SourceRow&)> partner;
};
void writePayments(MigrationWriter& w, const SourceTable& t, const PaymentStep& step);

// The migration windows' note: how the operator makes CIKK_I.DBF from the
// old program's item file (a FoxPro statement), and the reminders.
QString itemFileNote();

// The net price grossed up by `rate` percent, to cents, halves to even.
platform::Decimal grossOf(const platform::Decimal& net, const platform::Decimal& rate);

// A source's VAT rate as this program's VAT key: 0 for none, otherwise the
// whole percent + 100.
int vatKeyOfRate(const platform::Decimal& rate);

// The run of a migration that reads into a `Sources` value first: the
// superuser check, the read stage, then the write stage in one transaction
// (see runMigration).
template <class Run, class Options>
void readThenWrite(TDM& dm, const Options& o, const MigrationHooks& hooks, const QString& doneLine)
{
    requireSuperuser();
    Run run(dm, o, hooks);
    const auto sources = run.read();
    runMigration(run.writer(), hooks, o.teljesTorles, [&] { run.write(sources); }, doneLine);
}

} // namespace importexport::migrations
