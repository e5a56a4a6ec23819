#pragma once

// The markup and minimum markup of many items at once, optionally only where
// the field is still empty (0), and the automatic prices derived from what
// was written recomputed (mode 2 from the markup, mode 3 from the minimum).
// Rules only.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/tetel_csoportos_modositas.h"
#include "platform/decimal/decimal.h"
#include "settings/bulk/tomeges_futas.h"

class TDM;

namespace bulk {

using platform::Decimal;

class HaszonkulcsFeltoltes {
public:
    explicit HaszonkulcsFeltoltes(TDM& dm);

    CsoportosSzurok szurok;
    bool haszonkulcs = true;
    bool haszonkulcsCsakUres = false;
    Decimal haszonkulcsErtek;
    bool minimum = true;
    bool minimumCsakUres = false;
    Decimal minimumErtek;
    int kotegMeret = 500;

    // The start action is offered only with at least one field to fill.
    bool indithato() const { return haszonkulcs || minimum; }

    struct Sor {
        int kod = 0;
        QString nev, sor2, sor3, sor4;
        Decimal haszonkulcs, minimum;
        Decimal ujHaszonkulcs, ujMinimum; // 0 for a field not filled
    };
    std::vector<Sor> lista() const;
    // The list's statement: kod, lang_0000040e, sor2..sor4, haszonkulcs,
    // minimum_haszonkulcs, haszonkulcs_uj, minimum_haszonkulcs_uj (null for
    // a field not filled).
    QString listaSql(QVariantList& params) const;
    QStringList szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                            const QStringList& engkotNevek) const;

    // Needs torzs_jog_tetel_e.
    Futas futtat(const std::function<bool(int pos, int db)>& halad);

private:
    QString szuro(QVariantList& params) const;
    TDM& m_dm;
};

} // namespace bulk
