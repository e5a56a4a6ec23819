#pragma once

// The partner list: the partners by the filters of the partner window and
// the list's own, printed as an itemised list (with the partners' contacts,
// further addresses and ISO line when asked) or as one data sheet per
// partner (with contacts, addresses and the partner's own discounts). The
// sub-rows are read once for all listed partners. No window here.

#include <array>
#include <memory>

#include <QtCore/QDate>

#include "analyses/lista_alap.h"

namespace platform::report {
class MemoryDataSource;
}

namespace lists {

struct PartnerListaSzuro {
    QString nev, telepules, iszam;      // prefixes, matched literally, any case
    int csoportKod = 0, uzletkotoKod = 0, isoStatuszKod = 0;
    QString csoportNev, uzletkotoNev, isoStatuszNev;
    QString isoMinosites, isoMinosito;  // prefixes
    int sorrend = 0;                    // "Névsor", "Település", "Irányítószám", "Üzletkötő"
    std::array<bool, 5> tipusok{true, true, true, true, true}; // kinds 1 to 5
    std::array<bool, 3> statuszok{false, false, true};         // "Potenciális", "Inaktív", "Aktív"
    bool forgalom = false;
    QDate forgalom1, forgalom2;
    int forgalomMod = 1;                // "nem vásárolt", "vásárolt", "beszállított"
    bool adoszamHiany = false;
    int fajta = 0;                      // "Tételes lista", "Adatlap (egész oldalas)"
    bool kapcsolattartok = false, cimek = false, iso = false;
    // The user's restriction to the partners of the agents linked to them.
    bool csakSajatPartnerek = false;
    int userKod = 0;
};

const QStringList& partnerTipusNevek();      // kinds 1 to 5
const QStringList& partnerListaSorrendek();  // the four orders
// Whether the user may see only their agents' partners.
bool csakSajatPartnerek(platform::db::Connection& db, const QString& userId);

// The names the code filters show (code 0 included).
enum class PartnerKodTabla { Csoport, Uzletkoto, IsoStatusz };
QString partnerKodNev(platform::db::Connection& db, PartnerKodTabla tabla, int kod);

analyses::SqlSzoveg partnerListaStatement(const PartnerListaSzuro& sz);
QString partnerListaSzuroSor(const PartnerListaSzuro& sz);

class PartnerLista {
public:
    explicit PartnerLista(platform::db::Connection* conn);
    ~PartnerLista();

    TZReadOnlyQuery& PartnerZQuery() { return m_partner; }
    // The sub-rows of the listed partners, read once per run.
    platform::report::MemoryDataSource& kapcsolatok() { return *m_kapcsolatok; }
    platform::report::MemoryDataSource& cimek() { return *m_cimek; }
    platform::report::MemoryDataSource& kedvezmenyek() { return *m_kedvezmenyek; }
    platform::report::Report& listaReport() { return *m_lista; }
    platform::report::Report& adatlapReport() { return *m_adatlap; }
    static int reportNumber() { return 8; }
    // Statements sent by the last run.
    int statements() const { return m_statements; }

    void run(const PartnerListaSzuro& sz);

private:
    void buildLista();
    void buildAdatlap();

    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_partner;
    std::unique_ptr<platform::report::MemoryDataSource> m_kapcsolatok, m_cimek, m_kedvezmenyek;
    std::unique_ptr<platform::report::Report> m_lista, m_adatlap;
    std::unique_ptr<platform::report::DataSource> m_forras;
    PartnerListaSzuro m_szuro;
    int m_statements = 0;
};

} // namespace lists
