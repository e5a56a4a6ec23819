#pragma once

// The serial-tracked units: their sales in a period with the purchases that
// brought the same unit in, and every movement of one unit. Both on one
// filter (period, warehouses, item, partners, unit). No window here.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace lists {

struct EgyedSzuro {
    QDate datum1, datum2; // both whole days
    QList<int> raktarak;
    QStringList raktarNevek;
    int tetelKod = 0;
    QString tetelNev;
    QList<int> partnerKodok;
    QStringList partnerNevek;
    int egyediKod = 0; // tetel_egyedi.kod, 0: none
    QString egyediAzonosito;
};

// The identifier of a unit ("" when there is none).
QString egyediAzonosito(platform::db::Connection& db, int kod);

QString egyediAzonositoKellUzenet(); // "Az egyedi azonosító mezőt kötelező megadni!"
QString szolgaltatasTetelUzenet();   // "A kiválasztott tétel nem készletkezet típusú."

analyses::SqlSzoveg egyedEladasStatement(const EgyedSzuro& sz);
analyses::SqlSzoveg egyedKovetesStatement(const EgyedSzuro& sz);
QString egyedSzuroSor(const EgyedSzuro& sz, bool kovetes);

// A line's revenue shared over its splits by quantity: each share rounded
// half to even, the last split taking what is left; all 0 for a line of
// quantity 0.
QList<platform::Decimal> arbevetelReszek(const platform::Decimal& arbevetel, const platform::Decimal& mennyiseg,
                                         const QList<platform::Decimal>& reszek);

// What the two unit lists show their window: one report number, the name
// lines' captions and the run on the shared filter.
class EgyedListaAlap : public analyses::EgyLekerdezesLista {
public:
    virtual ~EgyedListaAlap();

    static int reportNumber() { return 62; }
    virtual void setNevsorok(const QStringList& sor234) = 0;
    // False when nothing was opened.
    virtual bool run(const EgyedSzuro& sz) = 0;

protected:
    using EgyLekerdezesLista::EgyLekerdezesLista;
};

// "Egyed mozgás listázó": one row per sold split and purchase of its unit.
class EgyedMozgasLista : public EgyedListaAlap {
public:
    explicit EgyedMozgasLista(platform::db::Connection* conn);
    ~EgyedMozgasLista() override;

    void setNevsorok(const QStringList& sor234) override;

    // False (nothing opened) without a ticked warehouse.
    bool run(const EgyedSzuro& sz) override;

private:
    void reszekOlvas();

    platform::db::Connection* m_conn;
    // The revenue share of each sold split.
    QHash<qlonglong, platform::Decimal> m_reszek;
};

// "Egyed mozgás követő": every movement of one unit.
class EgyedKovetoLista : public EgyedListaAlap {
public:
    explicit EgyedKovetoLista(platform::db::Connection* conn);
    ~EgyedKovetoLista() override;

    void setNevsorok(const QStringList& sor234) override;

    // False (nothing opened) without a ticked warehouse or a unit.
    bool run(const EgyedSzuro& sz) override;
};

} // namespace lists
