#pragma once

// The incoming customer orders of a period with the quantity delivered so
// far and the quantity still owed. A delivery counts towards an order line
// when an invoice or delivery-note line carries the order line's item and a
// serial identifier equal to the order's reference number, whenever it was
// issued. The fulfilling documents of all listed lines are read in one
// statement. No window here.

#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace custom {

// " LISTA FAJTA ".
enum class RendelesLista { Mind = 0, Teljesult = 1, NemTeljesult = 2 };
const QStringList& rendelesListaFeliratok();

struct RendelesSzuro {
    QDate datum1, datum2; // confirmation date
    RendelesLista lista = RendelesLista::Mind;
    bool teljesitesek = false; // "Teljesítés időpontjainak megjelenítése"
    bool torolt = false;       // "Törölt rendelések megjelenítése"
};
// The fulfilment rows can be shown with every list type but the unfulfilled one.
bool teljesitesValaszthato(RendelesLista l);

struct TeljesitesSor {
    QDate kelte;
    QString bizonylatszam;
    int bizonylatFajta = 0;
    platform::Decimal mennyiseg;
    QString fajtaSzoveg() const; // "számla", "szállító"
};

struct RendelesSor {
    int fejKod = 0;
    QDate teljDatum, kelte;
    QString hivszam, megjegyzes;
    bool torolve = false; // printed struck out
    int tetelKod = 0;
    QString tetelAdatsor; // name and the three further name lines
    QString mee;
    platform::Decimal mennyiseg;
    std::optional<platform::Decimal> tMennyiseg; // delivered; empty: never
    platform::Decimal tartozas;                  // ordered - delivered
    std::vector<TeljesitesSor> teljesitesek;     // only when asked for
};

analyses::SqlSzoveg rendelesStatement(const RendelesSzuro& sz);
analyses::SqlSzoveg teljesitesStatement(const QStringList& hivszamok, const QList<int>& tetelek);

// The report's filter line.
QString rendelesSzuroSor(const RendelesSzuro& sz);

std::vector<RendelesSor> rendelesek(platform::db::Connection& db, const RendelesSzuro& sz);

} // namespace custom
