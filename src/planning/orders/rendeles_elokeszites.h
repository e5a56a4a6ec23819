#pragma once

// Order preparation from the stock limits, without the window: the
// stock-and-need statement of the purchase planning at a chosen date for the
// items in use (and of one ledger account), the stock and the need valued by
// the chosen valuation, the rows the list prints with their sums, and the
// supplier order filled from the rows for the user to finish.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "planning/orders/beszerzes_tervezes.h"

namespace planning::orders {

// The valuation, in the order of its radio buttons; the first three follow
// the firm's price-keeping mode (0 average, 1 FIFO, 2 retail).
enum class Ertekeles { AtlagAr = 0, Fifo, KiskerBrutto, KiskerNetto, UtolsoBeszerzesi };
QString ertekelesFelirat(Ertekeles e);
// The valuation a window starts with: the firm's price-keeping mode for a
// user who may see purchase prices, else the gross retail price.
Ertekeles alapErtekeles(int arnyilvantartasModja, bool beszerzesiArLathato);

// How the need is priced: "Legutolsó beszerzési ár szerint.", or by the valuation's unit value.
enum class SzuksegletArazas { UtolsoBeszerzesi = 0, Ertekeles };
QString arazasFelirat(SzuksegletArazas a);

// The list orders: 0 by name, 1-3 by name line 2-4 (then the name).
void elokeszitesSorrend(KeszletSzuksegletKeres& k, int sorrend);
// The statement's filters of the order preparation: items in use, no buyer,
// no item filter.
void elokeszitesSzurok(KeszletSzuksegletKeres& k);

struct ElokeszitesSor {
    TervSor t;
    QString szoveges_kod, vonalkod, kapcsolt_fokonyviszam;
    int engedely_koteles = 0;
    platform::Decimal utolsobeszerzesiar; // 0 for a user who may not see purchase prices
    platform::Decimal egysegar, osszeg, szukseges_ertek;
};

// Values a row: `egysegar`, `osszeg` by the valuation (a unit value of 0
// where there is no stock), `szukseges_ertek` by the pricing.
void ertekel(ElokeszitesSor& s, Ertekeles e, SzuksegletArazas a);

// Runs the statement (saved as `fajlNev`) and values its rows. A user who
// may not see purchase prices gets the gross retail valuation whatever is
// asked, and no purchase price.
QList<ElokeszitesSor> elokeszitesSorok(platform::db::Connection& conn, const KeszletSzuksegletKeres& k, Ertekeles e,
                                       SzuksegletArazas a, bool beszerzesiArLathato, const QString& fajlNev);

// The rows the list prints (need not 0) and their sums.
struct ElokeszitesLista {
    QList<ElokeszitesSor> sorok;
    platform::Decimal osszeg, szukseges_ertek;
};
ElokeszitesLista elokeszitesLista(const QList<ElokeszitesSor>& sorok);

// The warehouse of a prepared order: the first default warehouse, else 1,
// whatever warehouses were listed.
int elokeszitesRaktar(platform::db::Connection& conn);

// Fills a new supplier order of the builder (opened for the user) for the
// supplier (its code only; the partner's record is not applied), dated
// `datum`, into the prepared order's warehouse, with the rows in list order
// at their need and the valuation's unit value. Returns the number of lines.
// `interaktiv` false prepares it to be saved without a window.
int elokeszitesRendeles(TDM& dm, platform::db::Connection& conn, docbuild::DocumentBuilder& b, int partnerKod,
                        const QDate& datum, const QList<ElokeszitesSor>& sorok, bool interaktiv = true);

} // namespace planning::orders
