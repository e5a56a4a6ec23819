#pragma once

// "Tétel lista": the printable item list, a filtered list (SzurtLista). Its
// filters as the window holds them, the statement, the subtitle and the
// filter line built from them, and the settings that name its columns.
// Nothing here needs a window.

#include <array>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "items/szurt_lista.h"
#include "items/rules/tetel_lista.h"

class TDM;

namespace items {

struct TetelBeallitasok;

// The choices of the item list's radio groups and combos.
const QStringList& TetelListaTipusNevek();   // "Minden tétel", then the item types 0 to 12
const QStringList& TetelListaAkciosNevek();  // "Minden tétel", "Csak az akciós tételek", ...
const QStringList& TetelListaEngKotNevek();  // "Minden tétel", "Csak engedély köteles", ...
// "Név", the three line names, "Tétel besorolás", "Főkönyviszám".
QStringList TetelListaSorrendNevek(const QString& sor2, const QString& sor3, const QString& sor4);

struct TetelListaSzurok {
    QString nev, sor2, sor3, sor4;
    QString tetelAzonositoKod, besorolas, kapcsoltFokonyviszam;
    QString sor2Cim, sor3Cim, sor4Cim; // the settings naming the lines
    int JellemzoBeszallitoKod = 0;
    QString jellemzoBeszallitoNev;
    int engkot = 0;                  // RadioGroup_engkot
    int teteltipus = 0;              // RadioGroup_teteltipus: 0 all, i: type i - 1
    int akcios = 0;                  // RadioGroup_akcios
    int hasznalatban = hsAktiv;      // ComboBox_hasznalatban
    int sorrend = 0;                 // RadioGroup_sorrend
    bool fajtaSzuro = false;         // CheckBox_fajta
    std::array<int, 6> FajtaSzuroKod{};
    std::array<QString, 6> fajtaNev; // Edit_Fajta1 ... Edit_Fajta6
    bool hiany = false;              // CheckBox_hiany
    QDate hianyTol, hianyIg;
    int keszletMod = 0;              // ComboBox_csak_keszleten_mode
    int KeszletRaktarKod = 0;        // 0: any warehouse
    QString keszletRaktarNev;
    int ListaEgysegarKod = 0;
    int AlapRaktarKod = 0;
    int RaktarSzuroKod = 0;          // "Raktár:"; 0: none
    QString raktarSzuroNev;
    QString alapRaktarNev;

    int ListaRaktarKod() const { return RaktarSzuroKod != 0 ? RaktarSzuroKod : AlapRaktarKod; }
    // The stock-mode warehouse edit: "Raktár: " and the name, or
    // "Raktár: {bármelyik}".
    QString keszletRaktarSzoveg() const;
};

// The list's profile (53 lines, ten fixed; thirty columns named by the
// settings where the firm names them).
SzurtListaProfil tetelListaProfil(const TetelBeallitasok& b);

// Fills lines 10 to 40, the parameters, the subtitle and the filter line.
void buildTetelListaNyomtatas(const TetelListaSzurok& sz, SzurtLista& lista);

} // namespace items
