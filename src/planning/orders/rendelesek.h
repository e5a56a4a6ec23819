#pragma once

// The supplier-order table as its window reads it, without the window: the
// summed order table, the order lines and the suppliers of items short for
// open customer orders; every value bound, the sort keys only from the
// tab's fixed list.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "planning/orders/lekerdezes.h"

namespace planning::orders {

enum class RendelesIdoszak { EgyHonap, HaromHonap, Osszes };
// "Elmúlt 1 hónap", "Elmúlt 3 hónap", "Összes rendelés".
QString rendelesIdoszakFelirat(RendelesIdoszak i);

// A tab's order: a key from the tab's list (an output column number as text
// or a field) and a direction.
struct Rendezes {
    QString kulcs = QStringLiteral("1");
    bool csokkeno = false;
};

struct RendelesSzuro {
    int tetelKod = 0;
    int partnerKod = 0; // the supplier
    bool sztornozottTiltas = true;
    bool teljesultRejt = true;
    RendelesIdoszak idoszak = RendelesIdoszak::EgyHonap;
    Rendezes tablaRendezes;  // order table
    Rendezes sorRendezes;    // order lines
    QDateTime most;
};

// The keys a title click may choose on each tab ("1,4" is the print's order).
bool tablaKulcs(const QString& kulcs);
bool sorKulcs(const QString& kulcs);
// The sort key of a grid column's field on the order table: the output
// column number for the warehouse (1), supplier (2) and unit (5: the
// warehouse code's place), else the field itself; empty when not sortable.
QString tablaMezoKulcs(const QString& mezo);
QString sorMezoKulcs(const QString& mezo);
// A title click: the same key reverses the direction, a new one keeps it.
void kattintas(Rendezes& r, const QString& kulcs);

Lekerdezes rendelesTablaSql(const RendelesSzuro& sz);
Lekerdezes rendelesSorokSql(const RendelesSzuro& sz);
Lekerdezes beszallitokSql(const RendelesSzuro& sz);

} // namespace planning::orders
