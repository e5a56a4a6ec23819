#pragma once

// "Raktármozgások listázása": every movement line that touched one warehouse
// in a date interval, one row per line and role, with its signed quantity,
// its value by the chosen method, revenue, foreign amounts, documents,
// partner and item data.

#include "lists/stock/keszlet_datumra.h"

namespace lists {

QString nemKeszletkezeltUzenet(); // "A kiválasztott tétel nem készletkezet típusú."
QString tetelHibaCim();           // "Tétel hiba"

const QStringList& mozgasDatumFeliratok(); // "Készlet vált. dátuma", "Teljesítés dátuma", "Bizonylat kelte"

// The refusal of an item as the list's item filter ("" when it may stand):
// service items carry no stock.
QString tetelSzuroEllenoriz(platform::db::Connection& db, int tetelKod);

// The names the filter edits show: a partner group's name, a project's
// place, description and remark joined by "; " ("" for none).
QString partnerCsoportNev(platform::db::Connection& db, int kod);
QString projektSzoveg(platform::db::Connection& db, int kod);

// A typed beginning as a LIKE pattern: upper-cased, the backslash escaped so
// that it matches itself, "%" and "_" kept as wildcards, "%" appended.
QString kezdetMinta(const QString& text);

struct MozgasListaKeres {
    int datumFajta = 0; // 0 datum, 1 telj_datum, 2 kelte
    QDate datum1, datum2;
    int raktarKod = 0;
    QString raktarNev;
    int tetelKod = 0;
    QString tetelNev;
    int mozgasnemKod = 0;
    QString mozgasnemNev;
    int partnerKod = 0;
    QString partnerNev;
    int partnerCsoport = 0;
    QString partnerCsoportNev;
    int projekt = 0;
    int jellemzoBeszallito = 0;
    QString jellemzoBeszallitoNev;
    QString nev, sor2, sor3, sor4, tetelAzonosito, besorolas, fokonyviszam; // typed beginnings
    int teteltipus = 0, akcios = 0, engkot = 0;
    int ertekelesmod = 0; // 0 average, 1 FIFO, 2 retail
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    QString sor2Cim = QStringLiteral("Sor2"), sor3Cim = QStringLiteral("Sor3"), sor4Cim = QStringLiteral("Sor4");
    bool beszerzesiAr = true;
};

// One row per line and role for {w}: szerep (1 receipt, 2 transfer in,
// 3 issue or transfer out), Mennyiseg_c, atlag_ertek, fifo_ertek, kiskerar,
// Mozgasnem_szoveg, ujkeszlet and the line's, header's and item's columns.
SqlSzoveg mozgasListaStatement(const MozgasListaKeres& k);
QString mozgasListaSzuroSor(const MozgasListaKeres& k);

class MozgasLista : public analyses::EgyLekerdezesLista {
public:
    explicit MozgasLista(platform::db::Connection* conn);
    ~MozgasLista();

    // Builds, saves and opens the statement; the refusal's text or empty.
    QString run(const MozgasListaKeres& k);

private:
    platform::db::Connection* m_conn;
    MozgasListaKeres m_keres;
};

} // namespace lists
