#pragma once

// The shelf work waiting in warehouse 1: the items to move onto their default
// shelf, and the picking documents (out and in) not yet fully on shelves.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::shelves {

struct AtrakoSor {
    int kod = 0;
    int sorrend = 0;
    QString megnevezes, cikkszam, polcraAtrakni, polcrol, mee;
    platform::Decimal minimum, maximum, alapPolcon, mennyisegAtrakni;
};

struct KomissioSor {
    int bizonylatKod = 0;
    QString raktarMozgasBizonylat;
    QString partnerNev;
    int beszallitoKod = 0;
    QString megjegyzes, megjegyzesRovid;
    bool megjegyzesVan = false;
    int tetel = 0;
    int tetelOk = 0;
    int szallitasmodKod = 0;
    QString szallitasmod, szallitasicim;
    int keszlethianyosTetelekSzama = 0;
};

class PolcListak {
public:
    static QList<AtrakoSor> atrakolista(platform::db::Connection& conn);
    static QList<KomissioSor> kiadasKomissiok(platform::db::Connection& conn);
    static QList<KomissioSor> bevetKomissiok(platform::db::Connection& conn);
};

} // namespace planning::shelves
