#pragma once

// The one way to print or preview a saved document, a draft or a cash
// voucher: a typed request sent to the printer the program's services hold
// (a voucher's to the voucher printer). The print dispatcher is that printer
// in the program; tests put a recording one in its place. With no printer
// the request prints nothing, and the caller erases a draft itself (the
// "_prev_" tables hold a document only for its one print).

#include <memory>

#include <QtCore/QString>

#include "data/document_kinds.h"

namespace platform::db {
class Connection;
}

namespace IniFunct {

// Which print of a document: its stock-movement document, the main document
// of its kind (invoice, delivery note, receipt, …) or its picking list. The
// kind table names the role each kind prints in.
using PrintRole = ::kinds::PrintRole;

// On paper (through the print dialog or straight to the kind's printer) or
// on screen.
enum class PrintKind { Paper, Preview };

// A cash voucher by its direction (1 in, -1 out) and number: it has no
// document key.
struct Penztarbizonylat {
    int irany = 0;
    QString szam;

    bool operator==(const Penztarbizonylat&) const = default;
};

struct PrintRequest {
    int kod = 0; // the document's key; 0: nothing is printed
    PrintKind kind = PrintKind::Paper;
    PrintRole role = PrintRole::Document;
    bool draft = false; // the document as written into the "_prev_" tables
    bool group = false; // one document of a group print (no mail, no archive copy)
    // The cash voucher a voucher printer prints (app::services().voucherPrinter);
    // a document's request leaves it empty.
    Penztarbizonylat voucher = {};

    bool operator==(const PrintRequest&) const = default;
};

// Prints or previews documents.
class DocumentPrinter {
public:
    virtual ~DocumentPrinter() = default;
    // Throws what the layout or the database throws; a draft is erased
    // either way.
    virtual void print(const PrintRequest& request) = 0;
};

// Sends the request to the services' printer; false when none is wired.
// Throws what that printer throws (platform::db errors, a layout's
// std::runtime_error); key 0 does nothing.
bool PrintBizonylat(const PrintRequest& request);

// The paper copies of a saved document are numbered across its prints: the
// first print makes the original copies, a later one continues the numbers
// as marked copies. The numbers are claimed before the print, each claim one
// statement of its own under the document's row lock, so that two
// workstations printing the same document at once never share a number. A
// print comes after its write's transaction; a claim made inside a caller's
// transaction anyway joins it (and holds the lock until the caller ends).
struct PeldanyFoglalas {
    int kod = 0;
    int elozo = 0; // copies printed before this print: 0 for the first print
    int darab = 0; // copies claimed by this print

    bool masolat() const { return elozo > 0; }
    int elso() const { return elozo + 1; } // the number of this print's first copy
};
PeldanyFoglalas PeldanyokFoglalasa(platform::db::Connection& conn, int kod, int darab);
// Gives the numbers of a print that did not happen back, when no print
// claimed numbers after it; otherwise they stay a gap.
void PeldanyokVisszaadasa(platform::db::Connection& conn, const PeldanyFoglalas& foglalas);

} // namespace IniFunct
