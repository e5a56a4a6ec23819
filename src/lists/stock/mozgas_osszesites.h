#pragma once

// "Raktármozgás összesítő": the movement lines of the ticked warehouses in a
// date interval totalled per item, per category of a level, per partner, per
// ledger account or per movement type, with quantity, revenue and value.

#include "lists/stock/keszlet_datumra.h"

namespace lists {

QString nincsRaktarUzenet(); // "Legalább egy raktárat ki kell választani a lista készítéshez!"

// "Tételenkénti", the six levels' "<caption> szerinti összesítés",
// "Partnerenkénti", "Főkönyviszámonkénti", "Mozgásnemenkénti".
QStringList osszesitesFajtaFeliratok(const QStringList& fajtaSzintNevek);
const QStringList& osszesitesDatumFeliratok(); // "Bizonylat kelte", "Teljesítés dátuma", "Készlet vált. dátuma"
const QStringList& osszesitesErtekelesFeliratok();

struct MozgasOsszesitesKeres {
    int lista = 0;      // 0 item, 1..6 category level, 7 partner, 8 ledger account, 9 movement type
    int datumFajta = 0; // 0 kelte, 1 telj_datum, 2 datum
    QDate datum1, datum2;
    QList<JeloltSor> raktarak;
    int tetelKod = 0;
    QString tetelNev;
    QList<int> partnerKodok;
    QStringList partnerNevek;
    int mozgasnemKod = 0;
    QString mozgasnemNev;
    int ertekelesmod = 0; // 0 average, 1 FIFO, 2 retail
    int teteltipus = 0, engkot = 0, akcios = 0;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    QStringList fajtaSzintNevek;
    bool beszerzesiAr = true; // the user may see purchase prices: else no cost is read
};

// One row per group: kod, csoport, egyeb, mennyiseg, netto_arbevetel_huf,
// brutto_arbevetel_huf and the exact sums atlagar_pontos, fifo_pontos,
// kiskerar_pontos.
SqlSzoveg mozgasOsszesitesStatement(const MozgasOsszesitesKeres& k);
QString mozgasOsszesitesSzuroSor(const MozgasOsszesitesKeres& k);

class MozgasOsszesites : public analyses::EgyLekerdezesLista {
public:
    explicit MozgasOsszesites(platform::db::Connection* conn);
    ~MozgasOsszesites();

    // Builds, saves and opens the statement; the refusal's text or empty.
    QString run(const MozgasOsszesitesKeres& k);

private:
    platform::db::Connection* m_conn;
    MozgasOsszesitesKeres m_keres;
};

} // namespace lists
