/*
 * Fills a TAddNew_szallitoi_szamla_dlgValues from a document's totals, with forint amounts in
 * whole units.
 */
#include "data/dm.h"

using platform::Decimal;

TAddNew_szallitoi_szamla_dlgValues SzallitoiSzamlaJavaslat(const QString& bizonylatszam, const Decimal& netto,
                                                           const Decimal& brutto, const Decimal& nettoHuf,
                                                           const Decimal& bruttoHuf, const QString& devizaNev,
                                                           const QString& fokonyviszam)
{
    // Half to even: 2.5 becomes 2 and 3.5 becomes 4.
    const auto egesz = [](const Decimal& d) { return d.rounded(0, platform::RoundingMode::HalfEven); };
    const bool forint = devizaNev == QLatin1String("HUF");
    TAddNew_szallitoi_szamla_dlgValues v;
    v.bizonylatszam = bizonylatszam;
    v.deviza_nev = devizaNev;
    // Other currencies keep their decimals here; the _huf totals below are rounded in any case.
    v.netto_vegosszeg = forint ? egesz(netto) : netto;
    v.brutto_vegosszeg = forint ? egesz(brutto) : brutto;
    v.netto_vegosszeg_huf = egesz(nettoHuf);
    v.brutto_vegosszeg_huf = egesz(bruttoHuf);
    v.fokonyviszam = fokonyviszam;
    return v;
}
