#pragma once

// The project window's rules: its planning entries and balance corrections
// (projektek_konyveles), with the defaults of a new entry, the user's rights
// checked where the entry is written and an audit row of every change; and
// the statements of its customer-document and supplier-invoice lists.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace crm {

// The kinds of entries: planning entry, payable and receivable correction.
enum BookTipus { Tervezes = 1, KotelezettsegKorrekcio = 4, KovetelesKorrekcio = 5 };

struct BookEntry {
    int kod = 0; // 0: not saved yet
    int projekt = 0;
    int tipus = Tervezes;
    QDate datum;
    QDate datum_pugyi;
    platform::Decimal novekedes;
    platform::Decimal afa;
    int partner_kod = 0;
    QString leiras;
    QString partner_nev; // read only: the partner's name
};

// The project as the window's header shows it.
struct ProjectHeader {
    int kod = 0; // 0: no such project, or one of its code tables lacks its row
    int partner_kod = 0;
    QString partner_nev, helyszin, leiras, besorolas_str, statusz_str, utemezes_str;
    bool automata = false;
    bool forditott_adozas = false;
    // "Automata" or "Manuális".
    QString tervezes() const;
};

class ProjectBook {
public:
    explicit ProjectBook(TDM& dm);

    ProjectHeader header(int projekt);

    // A new entry of the project: dated `today`, the project's partner.
    BookEntry newEntry(const ProjectHeader& project, int tipus, const QDate& today) const;
    // While a new planning entry is typed (not when one is edited): the
    // financial date follows the date by 10 days, and a VAT amount not typed
    // yet is 27 % of the net amount unless the project is reverse charged.
    static void dateChanged(BookEntry& e, bool inserting);
    static void amountChanged(BookEntry& e, bool inserting, bool reverseCharge);

    // Writes the entry (a new one gets its code) under the user's right of
    // projects (_i for a new one, _e otherwise); a planning entry of an
    // automatically planned project is refused. Refusals: platform::UserError.
    int save(BookEntry& e);
    // Deletes an entry under the delete right, without a question.
    void remove(int kod);

    // The entries of one kind, sorted by a stored column (empty: datum);
    // any other column is refused.
    std::vector<BookEntry> entries(int projekt, int tipus, const QString& sortField = {}, bool descending = false);
    // Whether the entries may be sorted by `field`.
    static bool isSortableEntryField(const QString& field);

private:
    void requireRight(const char* op) const;
    TDM& m_dm;
};

// The customer documents of a project, one row per document: open delivery
// notes and project consumption with their open quantity, invoices with
// their header totals; `osszeg` the invoice's payments by the project's
// partner, summed per invoice and turned into forints by the invoice's
// ratio (0 for a zero total). Sorted by a column of the fixed list (empty:
// datum); any other is refused.
// The kinds and dates of the customer-documents list: which kinds take
// part, and the inclusive range of one of the document's dates.
struct CustomerDocumentFilter {
    bool szallito = true, szamla = true, projektFelhasznalas = true;
    enum class Datum { Kelte, TeljDatum, FizHatarido } datum = Datum::Kelte;
    QDate tol, ig; // invalid: no limit
};
platform::db::Result projectDocuments(platform::db::Connection& conn, int projekt, const QString& sortField, bool descending,
                                      const CustomerDocumentFilter& filter = {});
// "szállító", "számla", "projekt felhasználás" by the document's kind.
QString documentKindText(int bizonylatFajta);

// The supplier invoices of a project with `osszeg` paid in forints (0 for a
// zero total); sorted as above (empty: kelte).
platform::db::Result projectSupplierInvoices(platform::db::Connection& conn, int projekt, const QString& sortField, bool descending);

} // namespace crm
