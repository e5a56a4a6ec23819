#pragma once

#include <QtCore/QString>

// The issuer of a document as it prints: the owner firm, or the partner's
// site when the issuing warehouse belongs to a partner; with the bank
// account of the document when its cash means is a bank account.
struct TKiallito {
    QString nev1, nev2, iszam, telepules, utca, adoszam, adoszam_eu;
    QString bank_neve, bank_szamlaszam, bank_szamlaszam_iban, bank_swift, deviza_nev;
    QString egyeb_adat_a_szamlan;
    int penzeszkoz_kod = 0;
    int fej_kod = 0;
    int bizonylat_fajta = 0;
    int raktar_kod = 0;
    int idegen = 0; // 1: the issuing warehouse belongs to a partner
    int partner_kod = 0;
};
