#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

// A document header with its customer name from the snapshot.
struct TRaktar_mozgas_fejInfo {
    int kod = 0; // 0 when not found
    QString bizonylatszam;
    QString raktar_mozgas_bizonylat;
    int bizonylat_fajta = 0;
    QDate datum, kelte, telj_datum, fiz_hatarido;
    int partner_kod = 0;
    int mozgasnem_kod = 0;
    QString deviza_nev;
    platform::Decimal deviza_arfolyam;
    int fizetesmod_kod = 0;
    QString partner_nev;
};

// A supplier invoice (szallitoi_szamlak).
struct TSzallitoi_szamlakInfo {
    int kod = 0; // 0 when not found
    QString bizonylatszam;
    QDate kelte, telj_datum, fiz_hatarido;
    int partner_kod = 0;
    QString deviza_nev;
    platform::Decimal deviza_arfolyam;
    int fizetesmod_kod = 0;
    platform::Decimal netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, brutto_vegosszeg_huf;
};

// What the supplier-invoice dialog ("Szállítói számla automatikus
// rögzítése") shows; the user may change the totals and the ledger account.
struct TAddNew_szallitoi_szamla_dlgValues {
    QString bizonylatszam;
    QString deviza_nev;
    platform::Decimal netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, brutto_vegosszeg_huf;
    QString fokonyviszam;
};
