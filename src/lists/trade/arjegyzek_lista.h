#pragma once

// The price list: the items marked for it, at one price kind (converted
// into another currency at today's rate when asked) or at the prices one
// partner would get paying in cash. The prices are the data module's: the
// list reads them once per run, before the rows are shown. No window here.

#include <array>
#include <memory>
#include <vector>

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include "analyses/lista_alap.h"
#include "data/dm_info_records.h"

class TDM;

namespace lists {

enum class ArMod { Egysegar = 1, Partner = 2 };

struct ArjegyzekSzuro {
    ArMod mod = ArMod::Egysegar;
    int egysegarKod = 0;
    QString egysegarNev;
    int partnerKod = 0;
    QString partnerNev;
    QString deviza = QStringLiteral("HUF"); // the currency field
    int teteltipus = 0;  // "Minden tétel", then the types 0 to 9
    int akcios = 0;      // all, only on sale, only not on sale
    int engkot = 0;      // all, only licensed, only not licensed
    int sorrend = 0;     // name, name line 2, 3 or 4 first
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    QDateTime most;      // today (tests set it); invalid: now
};

// "Minden tétel" and the item types 0 to 9.
const QStringList& arjegyzekTipusFeliratok();
// The type's caption for a code (empty for the types the filter lacks).
QString arjegyzekTipusNev(int tipus);

// The currencies by name, for the currency field.
QStringList devizaNevek(platform::db::Connection& db);

// The refusal of a price choice ("Árválasztás hiba"), empty when fine.
QString arValasztasHiba(const ArjegyzekSzuro& sz);

analyses::SqlSzoveg arjegyzekStatement(const ArjegyzekSzuro& sz);

class ArjegyzekLista : public analyses::EgyLekerdezesLista {
public:
    ArjegyzekLista(TDM& dm, platform::db::Connection* conn = nullptr);
    ~ArjegyzekLista();

    static int reportNumber() { return 14; }
    void setNevsorok(const QStringList& sor234) { m_nevsorok = sor234; }

    // Opens the rows and reads their prices; false (nothing opened) when a
    // foreign currency has no rate on or before today.
    bool run(const ArjegyzekSzuro& sz);
    QString szuroSor() const { return m_szuroSor; }

private:
    void partnerArak();
    TEgysegar sorAra(platform::db::Dataset& d) const;

    TDM& m_dm;
    ArjegyzekSzuro m_szuro;
    QStringList m_nevsorok;
    // The partner's prices in the rows' order, found by the item's key.
    std::vector<TEgysegar> m_arak;
    QHash<int, int> m_arSor;
    // The items' keys in the same order; the rows are mostly shown in that
    // order, so the row after the last one priced is tried first.
    std::vector<int> m_arKodok;
    mutable size_t m_kovetkezo = 0;
    QString m_szuroSor;
    // The currencies' rates of today, read once per run.
    QHash<QString, platform::Decimal> m_arfolyamok;
    QString m_forrasDeviza; // the price kind's currency
};

} // namespace lists
