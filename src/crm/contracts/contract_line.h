#pragma once

// The lines of a contract and their pricing, without any window: the item a
// line gets (quantity from the period, the partner's price), the save rules
// (net and gross derived, the discount against the list price, the checks)
// on exact decimals, the saving of a line together with its contract and the
// contract's totals in one transaction, the line rights, and the import of
// the partner's last invoice.

#include <optional>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;

namespace master {
class MasterEditor;
}
namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db

namespace crm {

using platform::Decimal;

// One contract line as the window edits it.
struct SzerzodesSor {
    int kod = 0; // 0: a new line
    int fej_kod = 0;
    int tetel_kod = 0;
    int tetel_tipus = 0;
    std::optional<Decimal> mennyiseg;
    std::optional<Decimal> netto_egysegar;
    std::optional<Decimal> brutto_egysegar;
    Decimal netto_arbevetel;
    Decimal brutto_arbevetel;
    Decimal netto_kedvezmeny;
    int afakulcs = 0;
    QString megjegyzes;
};

// The line of the dataset's current row.
SzerzodesSor sorFrom(const platform::db::Dataset& ds);

// The field a refused line's check points at.
enum class SorMezo { Mennyiseg, Egysegar };

// A refusal of a line's check: the text, its caption "Tétel felviteli hiba"
// and the field to focus.
struct SorHiba {
    QString szoveg;
    SorMezo mezo;
};

class ContractLine {
public:
    explicit ContractLine(TDM& dm);

    // The quantity an item chosen on a contract of `honapok` months starts
    // with: the months, 1 for a year; nullopt when the period is 0.
    static std::optional<Decimal> kezdoMennyiseg(int honapok);

    // An item chosen for the line: its type, the quantity from the period and
    // the partner's price of the item (quantity 1, the contract's currency,
    // today, the contract's payment method).
    void tetelValasztas(SzerzodesSor& sor, int tetelKod, int tetelTipus, int partnerKod, int fizmodKod,
                        const QString& deviza, int honapok);

    // The checks of a line, in their order; empty when it passes.
    static std::optional<SorHiba> ellenorzes(const SzerzodesSor& sor);

    // The save rules: gross from net (or net from gross in retail mode) by
    // the VAT rate, the discount against the default price kind's price
    // (converted at today's rate into the contract's currency), every amount
    // at the column's four decimals, half to even. Throws the check's
    // refusal (platform::UserError) before anything is computed.
    void mentesSzamitas(SzerzodesSor& sor, const QString& deviza, bool kiskermod);

private:
    TDM& m_dm;
};

// The lines query of a contract (":kod"), with the item's display name.
QStringList szerzodesSorokSql();
// The item's display name of a line (name and lines 2 to 4).
QString tetelNev(TDM& dm, int tetelKod);

// The contract's totals from its lines: one UPDATE, in the caller's
// transaction.
void szerzodesosszeg_rogzit(platform::db::Connection& db, int fejKod);

// Saves a line together with its contract: a contract being edited or
// inserted is written first (its key for a new one), then the line, then the
// totals, all in one transaction. A line that fails its check or its right
// writes nothing and leaves both as typed. The line's key.
int saveContractLine(TDM& dm, master::MasterEditor& fej, SzerzodesSor& sor);

// Deletes a line (the delete right checked here) and writes the totals, in
// one transaction.
void deleteContractLine(TDM& dm, master::MasterEditor& fej, int sorKod);

// "Importálás (utolsó számla)": a new contract of the partner from its
// latest invoice that neither cancels nor is cancelled (the higher key of
// one day); its lines one by one until one fails its check (the contract
// and the lines before stay). The new contract's key; 0 when the partner has
// no such invoice.
int importUtolsoSzamla(TDM& dm, master::MasterEditor& fej, int partnerKod);

// The logged user's line rights (the contracts' rights key).
bool szerzodesJog(TDM& dm, platform::db::Connection& db, char jog);

} // namespace crm
