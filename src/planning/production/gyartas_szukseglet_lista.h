#pragma once

// What the bills of materials need for a quantity to make, beside the free
// stock of each component in one warehouse: by product, or every product
// using one component.

#include <array>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}

namespace planning::production {

struct SzuksegletListaSzuro {
    int raktar = 0;                 // required
    int kesztermek = 0;             // 0: any (excludes `beepulo`)
    int beepulo = 0;                // 0: any
    platform::Decimal gyartando = 1;
    int sorrend = 0;                // 0 name, 1-3 the extra name lines
};

struct SzuksegletListaSor {
    int k_kod = 0;
    QString k_nev, k_sor2, k_sor3, k_sor4;
    QString k_sor;                  // the product's name lines joined
    int b_kod = 0;
    QString b_nev, b_sor2, b_sor3, b_sor4, b_mee;
    platform::Decimal mennyiseg;
    platform::Decimal ps_osszeg;
    platform::Decimal b_szabad_mennyiseg;
    platform::Decimal sz_mennyiseg; // to make × per piece
    bool piros() const { return b_szabad_mennyiseg < sz_mennyiseg; }
};

class GyartasSzuksegletLista {
public:
    explicit GyartasSzuksegletLista(platform::db::Connection& conn);

    // The message when the list cannot be made (no warehouse); empty: it can.
    static QString ellenoriz(const SzuksegletListaSzuro& szuro);
    // The rows; a component without a stock row in the warehouse is listed
    // with no stock.
    QList<SzuksegletListaSor> sorok(const SzuksegletListaSzuro& szuro);
    // The subtitle of the printed list.
    static QString alcim(const QString& sorrendFelirat);

private:
    platform::db::Connection& m_conn;
};

// What the list window starts from: the warehouses in use by name, the
// user's warehouse binding, and the captions of the item's name lines 2 to 4
// ("2. sor" … where the firm names none).
struct SzuksegletListaAlap {
    struct Raktar {
        int kod = 0;
        QString nev;
    };
    QList<Raktar> raktarak;
    bool raktarKotott = false;
    int sajatRaktar = 0;
    std::array<QString, 3> nevsorok{QStringLiteral("2. sor"), QStringLiteral("3. sor"), QStringLiteral("4. sor")};
};
SzuksegletListaAlap szuksegletListaAlap(platform::db::Connection& conn, const QString& userId);

} // namespace planning::production
