/*
 * Gives access to a document's texts through a service object that holds nothing but a reference
 * to the data module. The Get methods return a text to the caller, while the Add methods take
 * document or line keys. Since no state is kept between calls, a service can be made afresh for
 * each use.
 */
#pragma once

// The printed texts of a document: item names with their second lines,
// clauses, and the texts stored with the document when it is saved.
// Callers reach them through textsOf(TDM&).

#include <QtCore/QString>

#include "data/dm_fwd.h"

namespace platform::db {
class Dataset;
}

class DocumentTextService {
public:
    QString GetMasodik_sor(platform::db::Dataset& row, const QString& bizonylatFajta, int prev);
    QString GetBizonylatNev(platform::db::Dataset& row, const QString& bizonylatFajta, const QString& nyelv,
                            const QString& nyelv2);
    QString GetEgyediMegjegyzes(int rmKod, int prev);
    void AddBizonylatszoveg(int sorKod, int tetelKod, int meeKod, int afaKod, const QString& nevTeljes, int prev);
    void AddBizonylatszoveg_fej(int fejKod, const QString& nev, const QString& iszam, const QString& telepules,
                                const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod,
                                const QString& egyediZaradek, const QString& nyelv, int prev);
    // The eleven texts follow the field order of dmsnapshot::SorSzoveg; all are QString, so two
    // swapped arguments still compile.
    void AddBizonylatszoveg_str(int sorKod, const QString& nev, const QString& sor2, const QString& sor3,
                                const QString& sor4, const QString& tetelAzonositoKod, const QString& mee,
                                const QString& afaLeiras, const QString& szovegesKod, const QString& nevTeljes,
                                const QString& zaradek, const QString& csomagolasiEgyseg, int prev);

private:
    // Private, so that outside code obtains the service only through the friend textsOf.
    explicit DocumentTextService(TDM& dm) : m_dm(dm) {}
    friend DocumentTextService textsOf(TDM& dm);
    // Not owned: the data module must outlive the service and its copies.
    TDM& m_dm;
};

DocumentTextService textsOf(TDM& dm);
