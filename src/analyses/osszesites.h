#pragma once

// The grouped summary that the sales statistics and the purchase summary
// share: one statement per list kind (item, category level, partner, ledger
// account, agent, postal code, county, settlement status, movement type and
// the two partner lists with subtotals), summed in one pass over the lines of
// both periods — the current period's sums and the previous period's net
// beside them — and the change in per cent computed per row.

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace analyses {

enum class OsszesitoMod { Ertekesites, Beszerzes };

// The list kinds' captions (the six category kinds take the level names).
QStringList osszesitesFajtaFeliratok(OsszesitoMod mod, const std::array<QString, 6>& fajtaNevek);
int osszesitesFajtaSzam(OsszesitoMod mod); // 16 or 14

// The sort options' captions ("(növekvő)" kept although they sort largest first).
QStringList osszesitesSorrendFeliratok(OsszesitoMod mod);

// The report's column captions by list kind: "Csoport" and the four extra
// columns ("<nem használt>" for an empty one).
QStringList osszesitesOszlopFeliratok(int fajta, const QString& sor2Cim, const QString& sor3Cim,
                                      const QString& sor4Cim);

struct OsszesitesKeres {
    OsszesitoMod mod = OsszesitoMod::Ertekesites;
    int fajta = 0;
    int sorrend = 0;
    ErtekesitesSzuro szuro;
};

// The whole statement with its values (the four dates among them).
SqlSzoveg osszesitesStatement(const OsszesitesKeres& k);

// Column names of the amounts by mode.
QString nettoOszlop(OsszesitoMod mod);      // netto_arbevetel_huf / netto_osszeg_huf
QString bruttoOszlop(OsszesitoMod mod);
QString elozoOszlop(OsszesitoMod mod);      // netto_arbevetel_elozo_huf / netto_osszeg_elozo_huf
QString valtozasOszlop(OsszesitoMod mod);   // arbevetel_valtozas / osszeg_valtozas

// Current ÷ previous × 100, 0 when there is no previous amount.
platform::Decimal valtozasSzazalek(const platform::Decimal& aktualis, const platform::Decimal& elozo);

// Declares the calculated change column on `rows` (before its open).
void addValtozasMezo(platform::db::Dataset& rows, OsszesitoMod mod);

// The report: title, subtitle (the kind's caption), the filter line, the
// columns by number, the subtotal group for kinds 14 and 15, and the totals
// ("Változás %" from the column sums).
std::unique_ptr<platform::report::Report> osszesitesReport(OsszesitoMod mod);
void osszesitesReportBeallit(platform::report::Report& r, const OsszesitesKeres& k, const QString& alcim,
                             const QStringList& oszlopFeliratok, const QString& szuroSor);

} // namespace analyses
