#pragma once

// The combined sales, order and stock statistics: one row per item with its
// stock, reserved and ordered quantity in the fixed warehouse group, its
// sales of a period, their cost by the chosen valuation, the profit and the
// stock's value at the last purchase prices. Every value of the filter is a
// bound parameter. No window here.

#include <array>
#include <memory>

#include <QtCore/QDate>

#include "analyses/lista_alap.h"

namespace custom {

// " Teljesség ".
enum class Teljesseg { CsakErtekes = 0, CsakEladott = 1, MindenSor = 2 };
// " Választott értlékelési mód ".
enum class Ertekeles { Atlagar = 0, Fifo = 1 };
// " Haszon % számítás módja  ".
enum class HaszonSzazalek { ArbevetelTartalma = 0, BeszerzesreRakott = 1 };

struct OsszevontSzuro {
    QDate datum1, datum2;
    analyses::DatumFajta datumFajta = analyses::DatumFajta::Kelte;
    bool fajtaSzuro = false;                 // "fajta szűrő:"
    std::array<int, 6> fajta{};              // the chosen category per level
    std::array<QString, 6> fajtaNev;         // "< üres >": the level adds nothing
    int szallitoKod = 0;                     // item's usual supplier, 0: none
    QString szallitoNev;
    QList<int> uzletkotoKodok;               // the usual supplier's agent; empty: none
    QString uzletkotoNev;                    // as the filter line names it
    QString iranyitoszam;                    // the usual supplier's postal code
    int sorrend = 0;                         // "Név", "Besorolás", "sor2", "sor4"
    Teljesseg teljesseg = Teljesseg::CsakErtekes;
    Ertekeles ertekeles = Ertekeles::Fifo;
    HaszonSzazalek haszonSzazalek = HaszonSzazalek::BeszerzesreRakott;
    bool torvekForCutRejtve = false;         // "Torvek For Cut" taken out of the names
};

// The warehouses whose stock, reservations and orders count.
const QList<int>& osszevontRaktarak(); // 1, 5, 8, 13

// The chosen agent as the filter takes it: under the owner who counts agent
// 106 with agent 102, 102 brings 106 along (both filtered and named).
// `kod` -1: no agent.
void uzletkotoValasztas(platform::db::Connection& db, int kod, OsszevontSzuro& sz);

analyses::SqlSzoveg osszevontStatement(const OsszevontSzuro& sz);
// The report's filter line.
QString osszevontSzuroSor(const OsszevontSzuro& sz);
// The valuation items' texts ("Mérlegelt átlagáron", "FIFO").
QString ertekelesNev(Ertekeles e);

// The item name with every "Torvek For Cut" (any case) taken out, trimmed.
QString torvekForCutNelkul(const QString& nev);

// The valuation choice as the window offers it: without the right to see
// purchase prices it is fixed on "FIFO".
struct ErtekelesValasztas {
    bool valaszthato = false;
    Ertekeles ertekeles = Ertekeles::Fifo;
};
ErtekelesValasztas ertekelesValasztas(platform::db::Connection& db);

class OsszevontStatisztika : public analyses::EgyLekerdezesLista {
public:
    explicit OsszevontStatisztika(platform::db::Connection* conn);
    ~OsszevontStatisztika();

    TZReadOnlyQuery& TetelekZReadOnlyQuery() { return m_query; }
    static int reportNumber() { return 33; }
    static QString cim(); // "Egyedi értékesítés statisztika (egyesített)"
    // The report's captions of the name lines 2 to 4.
    void setNevsorok(const QStringList& sor234);

    // Rebuilds the statement from the filter and opens it; captions the
    // report's filter line.
    void run(const OsszevontSzuro& sz);

private:
    // The fields the calculation reads and writes, found once by name (a
    // dataset's fields keep their identity across reopening).
    struct CalcMezok;

    void calcFields(platform::db::Dataset& d);

    std::unique_ptr<CalcMezok> m_mezok;
    OsszevontSzuro m_szuro;
};

} // namespace custom
