#pragma once

// The production runs of a period, one row per product a run received, the
// materials a run consumed, and the revocation of a whole run: every
// document bearing its production number cancelled in one transaction,
// newest first.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/bizonylat.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace planning::production {

struct GyartasListaSor {
    int tetelKod = 0;
    platform::Decimal mennyiseg;
    QString gyartasiszam;           // empty in the material rows
    int kod = 0;                    // the line's key
    QString egyed_info;             // one character
    QString nev, sor2, sor3, sor4;
    QString mee;
    int sztornozo_bizonylat_kod = 0;
    bool athuzott() const { return sztornozo_bizonylat_kod != 0; }
};

struct GyartasListaSzuro {
    QDate tol;
    QDate ig;
    QString gyartasiszam;           // empty: every run with a number
    QString rendezes = QStringLiteral("gyartasiszam"); // a column of rendezesOszlopok()
    bool csokkeno = false;
};

struct VisszavonasEredmeny {
    bool sikeres = false;
    QString uzenet;                 // the text to show (empty: shown already or none)
    QList<TBizonylat> sztornok;     // committed
};

class GyartasLista {
public:
    explicit GyartasLista(TDM& dm);

    // The columns the list may be sorted by.
    static QStringList rendezesOszlopok();

    QList<GyartasListaSor> termekek(const GyartasListaSzuro& szuro);
    // The materials consumed by the run (none for an empty number).
    QList<GyartasListaSor> anyagok(const QString& gyartasiszam);
    // The question asked before a revocation.
    static QString kerdes(const QString& gyartasiszam);
    // Whether a row may be revoked: it has a number and stands.
    static bool visszavonhato(const GyartasListaSor& sor);

    // Cancels every document of the run, newest first, in one transaction;
    // a document that cannot be cancelled rolls all of it back. The stornos
    // are printed after the commit when the user's setting asks.
    VisszavonasEredmeny visszavonas(const QString& gyartasiszam);

private:
    TDM& m_dm;
};

} // namespace planning::production
