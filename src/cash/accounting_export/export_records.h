#pragma once

// The records of the text files: the double-entry program's documents
// (FELADAS.TXT) and partners (UGYFEL.TXT), the single-entry program's
// invoices (SZAMLA.TXT) and customers (VEVO.TXT).

#include <QtCore/QString>

#include "cash/accounting_export/export_fields.h"
#include "cash/accounting_export/export_selection.h"

namespace cash {

// The four kinds of document record; they differ only where their traits say.
enum class FeladasPass { Customer, Export, PurchaseTicket, Supplier };

struct FeladasTraits {
    FeladasPass pass;
    QChar recordKind;     // field 2
    bool keltDates;       // fields 6, 30 and 41 all the issue date
    bool lowRates;        // 7 % and 12 % where the others have 18 % and 27 %
    bool purchaseMark;    // field 18 is "3" instead of the reverse-charge mark
    bool exportColumns;   // third-country and EU sums in fields 22 and 28
    bool rateFields;      // the exchange rate in fields 25 and 31
};
const FeladasTraits& TraitsOf(FeladasPass pass);

// The last two characters of "00" + the firm's code.
QString FirmCode(const QString& tensoftKod);

struct TaxNumbers {
    QString domestic;     // 11 digits of a domestic partner
    QString eu;
    QChar foreignMark = u' ';
    QString foreign;
    bool privatePerson = false;
};
TaxNumbers PartnerTaxNumbers(const ExportPartner& p);

// Throw FieldOverflowAt for an amount that does not fit.
RecordText FeladasRecord(const FieldEncoder& enc, const ExportSettings& s, FeladasPass pass,
                         const ExportDocument& d);
// `supplier`: the "S" record, else the "V" one.
RecordText UgyfelRecord(const FieldEncoder& enc, const ExportSettings& s, const ExportPartner& p, bool supplier);
// `ownerTaxNumber` without hyphens.
RecordText SzamlaRecord(const FieldEncoder& enc, const QString& ownerTaxNumber, const ExportDocument& d);
RecordText VevoRecord(const FieldEncoder& enc, const QString& ownerTaxNumber, const ExportPartner& p);

} // namespace cash
