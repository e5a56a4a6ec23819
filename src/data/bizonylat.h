#pragma once

// The result of saving a document: the new header's key (0 when nothing was
// saved), its number, kind, payment method's name, the partner's
// invoice-by-e-mail setting and the total as shown ("1270 HUF").

#include <QtCore/QString>

struct TBizonylat {
    int kod = 0;
    QString bizonylatszam;
    int bizonylat_fajta = 0;
    QString fizetesmod;
    int szamla_kuldese_emailban = 0;
    QString vegosszeg;
};
