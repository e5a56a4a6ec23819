#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/supplier_invoice_steps.h"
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
