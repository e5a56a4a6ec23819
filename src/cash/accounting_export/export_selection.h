#pragma once

// What the accounting export hands over: the window's choices, and the
// documents, supplier invoices and partners they select. Each statement is
// set-based: a document's sums by VAT rate come from one join of its lines
// with the VAT keys, aggregated once, never looked up per document.

#include <array>
#include <map>
#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace cash {

// Which date of a document the period applies to.
enum class ExportDateField { Kelte, TeljDatum, FizHatarido };

struct ExportSettings {
    QDate datum1;
    QDate datum2;
    ExportDateField dateField = ExportDateField::TeljDatum;
    bool sztorno = false;            // documents that cancel another
    bool sztornozo = false;          // documents that have been cancelled
    bool szallitoiSzamlak = false;
    bool vevoiSzamlak = true;
    bool elolegszamlak = false;
    bool felvasarlasiJegyek = false;
    bool exportSzamlak = false;
    bool szallitoiPartnerek = true;
    bool vevoiPartnerek = true;
    QList<int> fizetesmodok;         // the ticked payment methods
    int szvtTvSzerintiTelj = 0;      // the owner's setting: 0 fulfilment date, 1 issue date
    QString tensoftKod;              // the firm's code in the double-entry program
    bool decimalPoint = false;       // "." instead of "," in the text files
    bool hosszuPartnerkod = false;   // partner code in KULSOAZON instead of UKOD
};

// The VAT rates the statements sum separately.
inline constexpr std::array<int, 8> kExportRates{5, 7, 12, 15, 18, 20, 25, 27};

// One document of a customer pass, or one supplier invoice (which has no
// continuous supply, storno or advance lines: those stay 0).
struct ExportDocument {
    int kod = 0;
    int partner_kod = 0;
    QString bizonylatszam;
    int bizonylat_fajta = 0;
    int fizetesmod_kod = 0;
    QString deviza_nev;
    platform::Decimal deviza_arfolyam;
    int folyamatos = 0;
    QDate telj_datum;
    QDate kelte;
    QDate fiz_hatarido;
    int sztornozott_bizonylat_kod = 0;
    int sztornozo_bizonylat_kod = 0;
    platform::Decimal vegosszeg;
    int penzeszkoz_tipus = 0;        // 1 cash desk, 2 bank account, 0 none
    int eloleg_tetelek_szama = 0;
    int halasztott_fizetesu = 0;     // of the payment method; 0 when it has none
    // Net and VAT by rate, in kExportRates order.
    std::array<platform::Decimal, kExportRates.size()> netto{};
    std::array<platform::Decimal, kExportRates.size()> afa{};
    platform::Decimal netto_;        // outside the scope of VAT
    platform::Decimal netto0;        // zero-rated
    platform::Decimal netto_eus;     // exempt intra-Community supply
    platform::Decimal netto_3o;      // exempt export to a third country
    platform::Decimal netto_fad;     // domestic reverse charge
    // Payments (asked for by the dBase table only).
    platform::Decimal fizetve;       // the sum of the invoice's payments
    QString penztar_bizonylat;       // of its latest positive payment
    QDate fizetes_datum;

    const platform::Decimal& nettoAt(int rate) const;
    const platform::Decimal& afaAt(int rate) const;
};

// A partner as the files name it; texts as the Windows-1250 code page has
// them (a character it lacks reads '?').
struct ExportPartner {
    int kod = 0;
    int partner_tipus = 0;
    int kata_adoalany = 0;
    int penzforgalmi_afas_adoalany = 0;
    QChar eunato = u'B';             // 'B' domestic, 'E' EU, 'K' other foreign
    QString nev, iszam, telepules, felir, cim, adoszam, bank_neve1, bankszamla1, telefon, adoszam_eu;
    // The Windows-1250 bytes of the same texts, for the dBase table.
    QByteArray nev1250, iszam1250, telepules1250, cim1250, adoszam1250;
};

// The payment-method lines of the window, in the order the table returns.
struct PaymentMethodLine {
    int kod = 0;
    QString nev;
    bool ticked = false;
};
std::vector<PaymentMethodLine> PaymentMethodLines(platform::db::Connection& conn);
// The owner firm's code in the accounting program (tulajdonos.tensoft_kod);
// empty when not set.
QString TensoftKod(platform::db::Connection& conn);

// The six special payment methods (cash, bank transfer, cash on delivery,
// postal cheque, bank card, group collection), each empty when there is none.
using SpecialPaymentMethods = std::array<std::optional<int>, 6>;
SpecialPaymentMethods FindSpecialPaymentMethods(platform::db::Connection& conn);
// The first position holding `kod`, 0 when none does.
int SpecialPosition(const SpecialPaymentMethods& special, int kod);

class ExportDocuments;
// The customer documents of `kinds` in the period, by document number.
// `withPayments` adds the payment sums.
ExportDocuments CustomerDocuments(platform::db::Connection& conn, const ExportSettings& s, const QList<int>& kinds,
                                  bool withPayments = false);
// The supplier invoices of the period, by key.
ExportDocuments SupplierInvoices(platform::db::Connection& conn, const ExportSettings& s);

// The documents of one pass as their statement returned them, each read
// into an ExportDocument when it is asked for: a pass over a year's invoices
// holds the server's rows only, not a second, decoded copy of every
// document (some thirty exact amounts each).
class ExportDocuments {
public:
    ExportDocuments() = default;
    int size() const { return m_rows.rowCount(); }
    bool empty() const { return size() == 0; }
    // The document of row `i` (0 <= i < size()).
    ExportDocument at(int i) const;
    int partnerKod(int i) const;

private:
    enum class Kind { Customer, CustomerWithPayments, Supplier };
    ExportDocuments(platform::db::Result rows, Kind kind);
    friend ExportDocuments CustomerDocuments(platform::db::Connection&, const ExportSettings&, const QList<int>&, bool);
    friend ExportDocuments SupplierInvoices(platform::db::Connection&, const ExportSettings&);

    // The statement's columns, looked up once.
    struct Columns {
        int kod = -1, partner_kod = -1, bizonylatszam = -1, fizetesmod_kod = -1, deviza_nev = -1, telj_datum = -1,
            kelte = -1, fiz_hatarido = -1, vegosszeg = -1, penzeszkoz_tipus = -1, halasztott_fizetesu = -1;
        std::array<int, kExportRates.size()> netto{}, afa{};
        int netto_ = -1, netto0 = -1, netto_fad = -1;
        // Customer statements only.
        int bizonylat_fajta = -1, deviza_arfolyam = -1, folyamatos = -1, sztornozott_bizonylat_kod = -1,
            sztornozo_bizonylat_kod = -1, eloleg_tetelek_szama = -1, netto_eus = -1, netto_3o = -1;
        // With the payments only.
        int fizetve = -1, penztar_bizonylat = -1, fizetes_datum = -1;
    };
    platform::db::Result m_rows;
    Kind m_kind = Kind::Customer;
    Columns m_c;
};

// Every partner, by code.
std::vector<ExportPartner> ExportPartners(platform::db::Connection& conn);

// The customer statement's text with its parameters, for the benchmark and
// for EXPLAIN.
struct ExportStatement {
    QString sql;
    QVariantList params;
};
ExportStatement CustomerStatement(const ExportSettings& s, const QList<int>& kinds, bool withPayments);

// Stores the firm's code in the owner row.
void SaveTensoftKod(platform::db::Connection& conn, const QString& kod);

} // namespace cash
