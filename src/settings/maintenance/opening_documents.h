#pragma once

// Closing and opening documents: the stock of every warehouse at a closing
// date carried into one opening document per warehouse, dated the next day.
// The opening lines are marked 99 (`csak_fobizonylat_tetel`): they record
// the opening balance and move no stock (the stock triggers count only
// lines marked 0), so the stock rows stay as they are.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

class TDM;

namespace platform::db {
class Connection;
}

namespace settings {

// One item's closing stock in a warehouse.
struct ClosingStockRow {
    int tetel_kod = 0;
    platform::Decimal mennyiseg;
    int afakulcs = 0;
    platform::Decimal netto_osszeg;  // the value at the average
    platform::Decimal brutto_osszeg; // with the item's VAT
    int tetel_tipus = 0;
    int mee_kod = 0;
    platform::Decimal fifo_osszeg;
};

// The stock-kept items of warehouse `raktar` with a non-zero quantity at
// `datum`, from the lines marked 0 of documents dated up to it.
std::vector<ClosingStockRow> ClosingStock(platform::db::Connection& conn, int raktar, const QDate& datum);

// The staging totals of one opening document, as the document-entry totals
// give them for a forint receipt without revenue: net and gross from the
// lines, the revenue, VAT-of-revenue and discount totals 0, no rounding.
struct OpeningTotals {
    platform::Decimal netto, brutto;
};
OpeningTotals OpeningTotalsOf(const std::vector<ClosingStockRow>& rows);

struct OpeningOutcome {
    int documents = 0;
    int lines = 0;
    QStringList numbers; // the documents' stock-movement numbers
};

class OpeningDocuments {
public:
    explicit OpeningDocuments(TDM& dm);

    // Whether opening documents of `closing` + 1 day exist already.
    bool alreadyOpened(const QDate& closing);

    // A superuser's tool: refused (platform::UserError) otherwise, and for a
    // closing date whose opening documents exist. Asks first (default No);
    // then writes every warehouse's document in one transaction, so a
    // failure at any warehouse leaves nothing written. An empty outcome
    // when the question was answered No.
    OpeningOutcome run(const QDate& closing);

    static QString question(const QDate& closing);
    static QString rerunMessage(const QDate& closing);
    static QString rightMessage();
    // The old stock correction of warehouse 1: opening lines move no stock,
    // so there is nothing to take back; it says so and writes nothing.
    static QString stockCorrectionMessage();

private:
    TDM& m_dm;
};

} // namespace settings
