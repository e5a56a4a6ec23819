#pragma once

// "Elfekvő lista": items with stock in the ticked warehouses at a stock date
// that were issued little or not at all in an analysis period (or, the other
// way round, that did move), valued at average, FIFO or retail price; and the
// stock issue document prepared from the listed items.

#include <functional>

#include "lists/stock/keszlet_datumra.h"

namespace docbuild {
class DocumentBuilder;
}

namespace lists {

const QStringList& mukodesFeliratok();          // "Elfekvők", "NEM Elfekvők"
const QStringList& erintettTetelFeliratok();    // " Érintett tételek "
const QStringList& elfekvoErtekelesFeliratok(); // "Mérlegelt átlagáron", "FIFO", "Kiskereskedelmi áron"
// The orders: name, name lines 2 to 4, category 1 with name line 2.
QStringList elfekvoSorrendFeliratok(const QString& sor2, const QString& sor3, const QString& sor4, const QString& fajta1);

QString mozgasnemKellUzenet();  // "A mozgásnem mező nem hagyható üresen!"
QString forrasraktarKellUzenet(); // "A forrásraktár mező nem hagyható üresen!"
QString inditasHibaCim();       // "Indítás hiba"

struct ElfekvoKeres {
    QList<JeloltSor> raktarak;
    QDate datum1, datum2;   // the analysis period, both days included
    QDate keszletDatum;     // the stock date
    int szazalek = 0;       // 0 to 1000
    int mukodes = 0;        // 0 slow-moving, 1 the others
    int tetelek = 0;        // 0 issues out of the firm only, 1 every movement
    int ertekelesmod = 0;   // 0 average, 1 FIFO, 2 retail
    int engkot = 0, teteltipus = 0, sorrend = 0;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    bool kesobbiekKizarasa = true; // items created after the period left out
    bool beszerzesiAr = true;      // the user may see purchase prices
    QString sor2Cim = QStringLiteral("Sor2"), sor3Cim = QStringLiteral("Sor3"), sor4Cim = QStringLiteral("Sor4");
    QString fajta1Cim = QStringLiteral("Fajta 1.");
};

// One row per item: kod, names, fajta1, fajta_nev, mee, keszlet, eladas
// (the absolute issued quantity, empty without any issue), keszlet_ertek,
// keszlet_ertek_fifo, afakulcs, kiskerar_brutto (the retail price at the
// stock date).
SqlSzoveg elfekvoStatement(const ElfekvoKeres& k);
QString elfekvoSzuroSor(const ElfekvoKeres& k);

class ElfekvoLista {
public:
    explicit ElfekvoLista(platform::db::Connection* conn);
    ~ElfekvoLista();

    TZReadOnlyQuery& query() { return m_query; }
    // The report of the chosen order: the fifth groups by category 1.
    platform::report::Report& report() { return *m_report[m_keres.sorrend == 4 ? 1 : 0]; }
    platform::report::Report& report(int n) { return *m_report[size_t(n)]; }

    // Builds, saves and opens the statement and captions the report; the
    // refusal's text (nothing read) or empty.
    QString run(const ElfekvoKeres& k);

private:
    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_query;
    std::array<std::unique_ptr<platform::report::Report>, 2> m_report;
    ElfekvoKeres m_keres;
};

// The choices of "Bizonylat létrehozás paraméterek".
struct ElfekvoKiadas {
    int mozgasnemKod = 0;
    int forrasRaktar = 0;
    int partnerKod = 0;
};
// The refusal of the dialog's choices ("" when they may start) and which
// field is wrong: 1 movement type, 2 source warehouse.
QString kiadasEllenoriz(const ElfekvoKiadas& p, int* hibasMezo = nullptr);

// The issue movement types in use (type 2, not storno ones) by name.
QList<JeloltSor> kiadasiMozgasnemek(platform::db::Connection& db);
// The owner firm's own partner (0 none).
int sajatPartnerKod(platform::db::Connection& db);

// Fills the builder's document (opened as "Raktári kiadás") from the list's
// rows, last row first: the header from the choices with every date the
// server's `ma`, one line per row from its item, prices 0, the quantity the
// stock but never more than the free stock in the source warehouse, nor
// below 0. `lepes` is told each row.
void elfekvoKiadasKitolt(docbuild::DocumentBuilder& b, platform::db::Dataset& sorok, const ElfekvoKiadas& p,
                         const QDate& ma, int kpFizmodKod, const std::function<void()>& lepes = {});

} // namespace lists
