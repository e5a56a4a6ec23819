#pragma once

// Moving items to another VAT key: the item master (the items' key and the
// gross prices of all their price rows), the lines of active contracts and
// the lines of this year's active quotes; net amounts stay, gross amounts
// follow the target key's rate. The contract and quote scopes need the
// filter on the current key (they match the key on the line). Rules only.

#include <array>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/tetel_csoportos_modositas.h"
#include "settings/bulk/tomeges_futas.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace bulk {

class AfaValtas {
public:
    AfaValtas(TDM& dm, platform::db::Connection& conn);

    CsoportosSzurok szurok; // the name filters are not used here
    int celKulcs = 0;       // the target key; 0 (none) is refused
    bool szuroAktiv = false;
    int szuroKulcs = 0;
    // 0 item master, 1 active contracts, 2 this year's active quotes.
    std::array<bool, 3> hatokor{true, false, false};
    QDate ma = QDate::currentDate(); // "today" of the contract and quote scopes
    int kotegMeret = 500;

    // Every VAT key (code 0 "no key" left out) with its caption, by code.
    std::vector<std::pair<int, QString>> kulcsok() const;
    // A key's caption: its name, then " (rate%)" when the rate is not 0.
    QString kulcsLeiras(int kod) const;

    struct Sor {
        int kod = 0;
        QString nev, sor2, sor3, sor4;
        QString afaLeiras;
    };
    std::vector<Sor> lista() const;
    // The list's statement: kod, lang_0000040e, sor2..sor4,
    // afa_kulcs_leiras, uj_afa_kulcs_leiras.
    QString listaSql(QVariantList& params) const;
    QStringList szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                            const QStringList& engkotNevek) const;

    struct Eredmeny2 {
        Futas futas;
        // The contract or quote scope was ticked without the key filter and
        // was left out: the window says so after the run.
        bool szuroHianyzott = false;
    };
    // Needs torzs_jog_tetel_e, and torzs_jog_szerzodes_e for contracts.
    // Throws platform::UserError without a target key.
    Eredmeny2 futtat(const std::function<bool(int pos, int db)>& halad);

    // The closing message when the contract or quote scope was skipped.
    static QString szuroHianyUzenet();

private:
    QString szuro(QVariantList& params, bool hasznalatban) const;
    // The totals of changed quotes from their lines, the gross revenue
    // rounded as the document rounds it and the difference kept in
    // `kerekites` (and `kerekites_huf`).
    void ajanlatFejek(const QVariantList& fejek);
    TDM& m_dm;
    platform::db::Connection& m_conn;
};

} // namespace bulk
