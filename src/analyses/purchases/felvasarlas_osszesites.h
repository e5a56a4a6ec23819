#pragma once

// "Felvásárlás összesítő": purchase tickets totalled by item, category
// level, partner, ledger account, agent, or partner and item together; from
// the partner-and-item kind each supplier's quality datasheet can be filled
// with the products bought from it.

#include "analyses/lista_alap.h"

namespace analyses {

constexpr int kPartnerTetelFajta = 10;

QStringList felvasarlasFajtaFeliratok(const std::array<QString, 6>& fajtaNevek);

struct FelvasarlasKeres {
    ErtekesitesSzuro szuro; // dates, date kind, warehouses, item, partners, categories
    int fajta = 0;
};

SqlSzoveg felvasarlasStatement(const FelvasarlasKeres& k);
QString felvasarlasSzuroSor(const FelvasarlasKeres& k);

// The datasheet text of one partner: the period line, an empty line and one
// line per item, cut to the column's 250 characters.
QString isoSzoveg(const QDate& tol, const QDate& ig, const QStringList& tetelSorok);

class FelvasarlasLista : public EgyLekerdezesLista {
public:
    explicit FelvasarlasLista(platform::db::Connection* conn);
    ~FelvasarlasLista();

    // False when no warehouse is ticked.
    bool run(const FelvasarlasKeres& k, const QStringList& fajtaFeliratok);
    // Fills the datasheets of the partners of the partner-and-item kind in
    // one transaction; the number of partners written. Throws
    // platform::UserError without the right to edit partners.
    int isoAdatlapok(const FelvasarlasKeres& k, const QString& userId, const QString& userNev);
};

} // namespace analyses
