#pragma once

// The stay of a hotel booking in memory: the stay row with its head counts,
// the booked room-nights with their guests by category, the same nights
// seen as booking periods (a room from one day to another) with the
// conversions between the two views, and the meal grid of up to 32 meal
// kinds per day of the stay. No database and no window: the booking sheet
// fills it from a saved booking and writes it back.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace hotel {

inline constexpr int kEtkezesOszlopok = 32;

// `LetszamMemoryTable`: the one stay row.
struct Letszam {
    QDate erkezes_datum;
    int ejszakak = 0;
    int statusz_kod = 1;
    int csoportos = 0;
    int ebbol_diak = 0;
    int ebbol_4_alatt = 0;
    int ebbol_4_10_kozott = 0;
    int ebbol_egyeb = 0;
    int ebbol_felnott_ferfi = 0;
    int ebbol_felnott_no = 0;
    int ebbol_gyermek_fiu = 0;
    int ebbol_gyermek_lany = 0;
    int ossz_letszambol_adomentes = 0;
    int partner_kod = 0;
    int eloleg_fizetesmod = 0;
    int fizetesmod = 0;
    QString megjegyzes;

    int ebbol_felnott() const { return csoportos == 1 ? ebbol_felnott_ferfi + ebbol_felnott_no : 0; }
    int ebbol_gyermek() const { return csoportos == 1 ? ebbol_gyermek_fiu + ebbol_gyermek_lany : 0; }
    int ossz_letszam() const
    {
        return csoportos == 1 ? ebbol_felnott() + ebbol_gyermek()
                              : ebbol_egyeb + ebbol_diak + ebbol_4_alatt + ebbol_4_10_kozott;
    }
};

// A booked room-night ("Napi bontás").
struct FoglalasiNap {
    int kod = 0;
    int szobak_kod = 0;
    QDate datum;
};

// Guests of one category in a room-night, or in a period (then
// `foglalas_szobak_kod` holds the period's key).
struct Vendeg {
    int foglalas_szobak_kod = 0;
    int szemely_fajta_kod = 0;
    int fo = 0;
    int vej = 0;
};

// A booking period ("Foglalási időszakok"): the room from `datum1` (arrival)
// to `datum2` (departure), built from the nights elso_kod .. utolso_kod, or
// typed (both 0).
struct FoglalasiIdoszak {
    int kod = 0;
    int szobak_kod = 0;
    QDate datum1;
    QDate datum2;
    int elso_kod = 0;
    int utolso_kod = 0;
    bool valtozott = false; // its nights do not all have the same guests
};

// One day of the meal grid.
struct EtkezesNap {
    QDate datum;
    std::array<int, kEtkezesOszlopok> e{};
};

// One meal column: the meal kind it stands for (0: none) and its title.
struct EtkezesOszlop {
    int kod = 0;
    QString nev;
    bool lathato = false;
};

// "Foglalási státusz" names in the booking sheet's list, in its order.
std::vector<std::pair<int, QString>> statuszLista();

class FoglalasTartozkodas {
public:
    Letszam LetszamMemoryTable;
    // The nights, kept in (room, date) order, and their guests in
    // (night, category) order.
    std::vector<FoglalasiNap> foglalasi_napok;
    std::vector<Vendeg> foglalasi_napok_szemelyek;
    // The periods in (room, arrival) order and their guests.
    std::vector<FoglalasiIdoszak> foglalasi_idoszakok;
    std::vector<Vendeg> foglalasi_idoszakok_szemelyek;
    // The meal grid (one row per day of the stay, departure day included),
    // its column sums and its columns.
    std::vector<EtkezesNap> etkezesMemoryTable;
    std::array<int, kEtkezesOszlopok> etkezes_o_MemoryTable{};
    std::array<EtkezesOszlop, kEtkezesOszlopok> etkezesOszlopok{};
    // The category of new guests (0: none).
    int AlapSzemelyFajta = 0;

    // Empties everything: a new stay (status 1, individual).
    void ClearTempTable();

    // -- room-nights and their guests
    // A night of `szoba` on `datum` (the arrival when not given); refusals as
    // platform::UserError with the booking sheet's messages. The new key.
    int ujNap(int szoba, std::optional<QDate> datum = std::nullopt);
    // A night loaded with its stored key.
    void napBetoltes(int kod, int szoba, const QDate& datum);
    // Guests of a night; a category of 0 takes the default.
    void napVendeg(int napKod, int szemelyFajta, int fo, int vej = 0);
    void napTorles(int napKod);
    std::vector<Vendeg> napVendegei(int napKod) const;

    // -- periods and their guests
    // A typed period; dates default to the arrival and departure of the stay.
    int ujIdoszak(int szoba, std::optional<QDate> datum1 = std::nullopt, std::optional<QDate> datum2 = std::nullopt);
    // Changes a period's dates (the same checks as a new one).
    void idoszakModositas(int kod, const QDate& datum1, const QDate& datum2);
    // Posts a guest row of a period, which clears its `valtozott` mark.
    void idoszakVendeg(int idoszakKod, int szemelyFajta, int fo, int vej = 0);
    // Replaces all guests of a period (clears the mark).
    void idoszakVendegek(int idoszakKod, const std::vector<std::pair<int, int>>& fajtaFo);
    void idoszakTorles(int kod);
    std::vector<Vendeg> idoszakVendegei(int idoszakKod) const;
    const FoglalasiIdoszak* idoszak(int kod) const;

    // Rebuilds the periods from the nights, and the nights from the periods.
    void datum_to_idoszak();
    void idoszak_to_datum();

    // -- the meal grid
    // Rebuilds the grid for the meal kinds (key, name; in name order) and
    // the stay. `megtart`: the days still in the stay keep what was typed
    // for a meal kind still there. More than 32 kinds: platform::UserError,
    // the grid with 32 columns and no day.
    void etkezesMemoryTable_reset(const std::vector<std::pair<int, QString>>& fajtak, bool megtart = false);
    void etkezesMemoryTable_sum();
    // A cell typed (the sums follow).
    void etkezesBeiras(const QDate& datum, int oszlop, int letszam);
    // "Feltöltés a kijelölt sor adataival": the row's 32 values to every day.
    void Feltoltes(int sor);

    // Arrival and nights changed: the meal grid follows, keeping what was
    // typed for the days still in the stay.
    void setErkezes(const QDate& datum, const std::vector<std::pair<int, QString>>& fajtak);
    void setEjszakak(int ejszakak, const std::vector<std::pair<int, QString>>& fajtak);

private:
    void napokRendezese();
    void idoszakokRendezese();
    void idoszakEllenorzes(int szoba, const QDate& d1, const QDate& d2) const;
    int m_napKod = 0;
    int m_idoszakKod = 0;
};

} // namespace hotel
