#pragma once

// Items with the codes particular partners know them by (`tetel_partner`),
// one row per item and partner code, at one price kind; filtered as the
// item list is. No window here.

#include <array>
#include <functional>
#include <memory>

#include "analyses/lista_alap.h"

namespace items {
struct TetelSzuro;
}

namespace lists {

struct EgyedikodSzuro {
    // Prefixes, case-insensitive; "%" and "_" typed inside are wildcards.
    QString nev, sor2, sor3, sor4, tetelAzonosito, besorolas, fokonyviszam;
    int statusz = 1;        // "Inaktív", "Aktív", "Normál", "Elfekvő", "Rendelésre", "Mind"
    int partnerKod = 0;     // 0: every partner's codes
    QString partnerNev;
    int partnerFajta = 0;   // "Mindegyik", "Beszállító", "Vevő"
    int engkot = 0, teteltipus = 0, akcios = 0;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    int egysegarKod = 0;
    int sorrend = 0;        // "Név", name lines 2 to 4, "Egyedikód"
    QStringList nevsorok;   // captions of name lines 2 to 4
};

const QStringList& egyedikodStatuszok();
const QStringList& egyedikodPartnerFajtak();

// The item window's filters taken over: the name texts, the type and the
// categories set there.
void atvesz(EgyedikodSzuro& sz, const items::TetelSzuro& tetelSzuro, int uresFajtaKod = 0);

analyses::SqlSzoveg egyedikodStatement(const EgyedikodSzuro& sz);
QString egyedikodSzuroSor(const EgyedikodSzuro& sz);

class EgyedikodLista : public analyses::EgyLekerdezesLista {
public:
    explicit EgyedikodLista(platform::db::Connection* conn);
    ~EgyedikodLista();

    static int reportNumber() { return 9; }
    // Captions of the categories' columns (six) and of name lines 2 to 4.
    void setFeliratok(const QStringList& fajtak, const QStringList& sor234);

    void run(const EgyedikodSzuro& sz);
    // The list's rows for the export window, read in a read-only
    // transaction that has ended when `sink` runs.
    void exportSorok(const EgyedikodSzuro& sz, const std::function<void(platform::db::Dataset&)>& sink);

private:
    platform::db::Connection* m_conn;
};

} // namespace lists
