#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_formula.h"

// A project (projektek).
struct TProjektInfo {
    int kod = 0;            // 0 when not found
    QString kod_szoveg;     // the code as eight digits
    int besorolas = 0;
    int partner_kod = 0;
    QString helyszin;
    QString leiras;
    QDate rogzites;
    QDate datum1;
    QDate datum2;
    int utemezes = 0;
    int utemezes2 = 0;      // the scheduling kind as well
    int vegzi = 0;
    int ellenorzi = 0;
    QString megjegyzes;
    int hasznalatban = 0;
    int statusz = 0;
    QString bejelento;
    int forditott_adozas = 0;
    int forditott_adozas_afakulcs = 0;
};

// The turnover summary of one project, of a partner's projects or of all
// projects; forint amounts.
struct TProjektForgalomInfo {
    using TEgysegar = TDMFormula::TEgysegar;
    int kod = 0;
    TEgysegar tervezett_bevetel;
    TEgysegar konyvelt_bevetel;
    TEgysegar szallitolevelek;
    TEgysegar projekt_szallitolevelek;
    TEgysegar szamlak;
    TEgysegar szamlak_kifizetve;
    TEgysegar koltseg;
    TEgysegar nyilvantartasi_ertek;
    TEgysegar szallitolevelek_nyilv;
    TEgysegar projekt_szallitolevelek_nyilv;
    TEgysegar szamlak_nyilv;
    platform::Decimal konyveles_tipus4;
    platform::Decimal konyveles_tipus5;
    TEgysegar szallitoi_szamlak;
    TEgysegar szallitoi_szamlak_kifizetve;
};

// An entry of a partner's event log (esemeny_naplo).
struct TEsemenyInfo {
    int kod = 0; // 0 when not found
    int naploszam = 0;
    int esemeny_kod = 0;
    QString megjegyzes;
    QString leiras;
    QDate datum;
    int partner_kod = 0;
};
