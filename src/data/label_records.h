#pragma once

// What the courier label files are made from: a street address split into
// its parts and the fields of the postal label dialog.

#include <QtCore/QString>

#include "platform/decimal/decimal.h"

// A street address split by dmref::cim_bontas.
struct Tbontott_cim {
    QString kozterulet_nev;    // street name
    QString kozterulet_jelleg; // public-space kind as listed in _kozterulet
    QString kozterulet_hsz;    // house number, floor, door
};

// The fields of the postal label dialog ("MPL postai címke létrehozása")
// that the data module fills and reads back.
struct Tmpl_valaszto_dialogusValues {
    QString Edit_nev;
    QString Edit_Iranyitoszam;
    QString Edit_Telepules;
    platform::Decimal NumEdit_Tomeg;
    platform::Decimal NumEdit_Erteknyilvanitas;
    platform::Decimal NumEdit_Arufizetes;
    QString Edit_megjegyzes;
    QString Edit_Ugyfeladat1;
    QString Edit_Ugyfeladat2;
    QString Edit_Email;
    QString Edit_Telefon;
    QString Edit_Cimzett_kozterulet_nev;
    QString Edit_Cimzett_kozterulet_jelleg;
    QString Edit_kozterulet_hsz;
    QString Edit_szolgaltatasok;
    bool RadioButton_haznal = false;       // home delivery
    bool RadioButton_postanmarado = false; // post office counter
    bool RadioButton_postapont = false;    // PostaPont pick-up point
    QString RxLookupEdit_postanev;         // chosen post office (postanev)
    QString RxLookupEdit_postapont;        // chosen pick-up point (pontnev)
};
