#pragma once

// Settling open documents from the cash and bank change entry: the open
// customer documents (money in) or supplier invoices (money out) of a
// partner, the documents found by a typed number, the completion of a typed
// number, and the ledger accounts of a customer document. Statements take
// every value as a bound parameter.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace cash {

// One row of the open-documents list or of the number search.
struct TartozoSzamla {
    int kod = 0;
    int partner_kod = 0;
    QString deviza_nev;
    int bizonylat_fajta = 0; // 0 for a supplier invoice
    QString bizonylatszam;
    QString kapcsolt_fokonyviszam;
    QString fizetesmod_nev;
    QDate kelte;
    int penzeszkoz_kod = 0;
    platform::Decimal netto_vegosszeg;
    QString partner_nev;
    platform::Decimal brutto_vegosszeg;
    platform::Decimal osszeg; // paid so far
    bool fizetve = false;     // some row is linked
    platform::Decimal Tartozas; // brutto_vegosszeg - osszeg
    QString bizonylat_fajta_text;
};


class TartozoSzamlak {
public:
    // `incoming`: customer documents (the target kind is set); otherwise
    // supplier invoices.
    TartozoSzamlak(TDM& dm, platform::db::Connection& conn, bool incoming);

    bool incoming() const { return m_incoming; }

    // The partner's open documents; with `minden` the fully paid ones too.
    std::vector<TartozoSzamla> nyitottak(int partnerKod, bool minden) const;
    // The documents with exactly this number: customer documents whatever
    // their balance, supplier invoices only while open.
    std::vector<TartozoSzamla> kereses(const QString& bizonylatszam) const;
    // The open balance of the live customer document with this number,
    // rounded to a whole number; 0 when there is none or it is paid. `fajta`
    // gets its kind (0 when none).
    qint64 NyitottEgyenleg(const QString& bizonylatszam, int* fajta = nullptr) const;

    // The typed number completed to a document number (customer documents
    // only): the open documents are tried in the fixed order, a year typed
    // in two digits becomes 20yy and the counter is padded to seven digits.
    // `found` tells whether the text became a document's number (false:
    // the red underline).
    QString Kiegeszites(const QString& typed, const QDate& today, bool* found = nullptr) const;

    // The ledger accounts of a customer document's lines with their line
    // counts, in the database's group order.
    std::vector<std::pair<QString, int>> Fokonyviszamok(int fejKod) const;

    // The open balance of a document now: gross total less the rows linked
    // to it.
    platform::Decimal aktualisTartozas(int kod) const;
    // The statement of the open balances of several documents at once (of
    // the customer documents, or of the supplier invoices): its parameter
    // is the array of keys, its rows the key and the balance.
    static QString aktualisTartozasokSql(bool incoming);

private:
    std::vector<TartozoSzamla> run(const QString& where, const QVariant& value, bool having) const;

    TDM& m_dm;
    platform::db::Connection& m_conn;
    bool m_incoming;
};

// The "x/y" number completion without the look-ups: "24/5" -> "2024/0000005".
QString NormalizeSlashNumber(const QString& text);

} // namespace cash
