#pragma once

// The supplier invoice of a goods receipt in two halves, for a writer that
// may show no window inside its transaction.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"

// What the supplier-invoice dialog ("Szállítói számla automatikus
// rögzítése") shows; the user may change the totals and the ledger account.
struct TAddNew_szallitoi_szamla_dlgValues {
    QString bizonylatszam;
    QString deviza_nev;
    platform::Decimal netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, brutto_vegosszeg_huf;
    QString fokonyviszam;
};

// SzallitoiSzamlaJavaslat: the values the dialog proposes (forint totals, and
// the currency totals of a forint invoice, rounded to whole numbers, halves
// to even), what a save not on screen writes without asking.
// SzallitoiSzamlaKerdes, before the transaction: the dialog with the values
// proposed; true when the user records the invoice, `values` then holding
// what was confirmed. SzallitoiSzamlaIras, inside it: writes the confirmed
// values and returns the new kod; a failure raises.
TAddNew_szallitoi_szamla_dlgValues SzallitoiSzamlaJavaslat(const QString& bizonylatszam,
                                                           const platform::Decimal& netto,
                                                           const platform::Decimal& brutto,
                                                           const platform::Decimal& nettoHuf,
                                                           const platform::Decimal& bruttoHuf,
                                                           const QString& devizaNev, const QString& fokonyviszam);
bool SzallitoiSzamlaKerdes(TDM& dm, TAddNew_szallitoi_szamla_dlgValues& values, const QString& bizonylatszam,
                           const platform::Decimal& netto, const platform::Decimal& brutto,
                           const platform::Decimal& nettoHuf, const platform::Decimal& bruttoHuf,
                           const QString& devizaNev, const QString& fokonyviszam);
int SzallitoiSzamlaIras(TDM& dm, const TAddNew_szallitoi_szamla_dlgValues& values, int partnerKod,
                        const QDate& teljDatum, const QDate& fizHatarido, int fizetesmodKod, int atvevoKod,
                        const QDate& kelte, const QString& megjegyzes, int projekt, int penzeszkozKod,
                        const platform::Decimal& kerekitesHuf, const platform::Decimal& kerekites,
                        const platform::Decimal& devizaArfolyam);
