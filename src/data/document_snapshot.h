#pragma once

// The printed-text snapshot as the document writer writes it: every line's
// texts of one document in one statement, and the header's row in one
// statement with its issuer and customer blocks, with no savepoint of its own
// (the writer's failure rolls the whole document back). TDM's
// AddBizonylatszoveg_str and AddBizonylatszoveg_fej write the same rows.

#include <vector>

#include <QtCore/QString>

class TDM;

namespace dmsnapshot {

// The texts of one line as they print.
struct SorSzoveg {
    int sorKod = 0;
    QString nev, sor2, sor3, sor4, tetelAzonositoKod, mee, afaLeiras, szovegesKod, nevTeljes, zaradek,
        csomagolasiEgyseg;
};

// Writes the lines' snapshots in one statement, in the order given; a line
// that has one already gets it rewritten. `prev` is TDM::kPreview for the
// preview copies. Nothing is sent for no lines.
void sorSzovegek(TDM& dm, const std::vector<SorSzoveg>& sorok, int prev);

// The header snapshot of TDM::AddBizonylatszoveg_fej (same arguments), in the
// caller's transaction without a savepoint: a failure reaches the caller with
// the transaction to roll back.
void fejSzoveg(TDM& dm, int fejKod, const QString& nev, const QString& iszam, const QString& telepules,
               const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod,
               const QString& egyediZaradek, const QString& nyelv, int prev);

} // namespace dmsnapshot
