#pragma once

// "Készlet lista" as the window runs it, without the window: the chosen
// kind's statement built from the filters and kept as a trace in the
// temporary folder, the rows valued while they are fetched, the serial units
// under the item rows, and the four reports with their filter line.

#include <memory>

#include "analyses/egysegar_ellenorzo.h"
#include "lists/stock/keszlet_datumra.h"

namespace lists {

// The analyses' refusal of a list without a warehouse.
using analyses::raktarKellUzenet;

const QStringList& listaFajtaFeliratok();    // " LISTA FAJTA "
const QStringList& ertekelesmodFeliratok();  // " Választott értlékelési mód "
const QStringList& teljessegFeliratok();     // " TELJESSÉG "
const QStringList& statuszFeliratok();       // "Inaktív", "Aktív", ... "Mind"
QStringList sorrendFeliratok(const KeszletKeres& k);

// The server's date: the lists' dates never come from the workstation's clock.
QDate szerverDatum(platform::db::Connection& db);

// The report number of a list kind: 15, 18, 75, 75.
int reportSzam(int lista);

// The filter line of a list kind.
QString keszletSzuroSor(const KeszletKeres& k);

class KeszletLista {
public:
    explicit KeszletLista(platform::db::Connection* conn);
    ~KeszletLista();

    // The query and report of the kind last run.
    TZReadOnlyQuery& query() { return *m_query[size_t(m_lista)]; }
    TZReadOnlyQuery& query(int lista) { return *m_query[size_t(lista)]; }
    platform::report::Report& report() { return *m_report[size_t(m_lista)]; }
    platform::report::Report& report(int lista) { return *m_report[size_t(lista)]; }
    const KeszletKeres& keres() const { return m_keres; }

    // Builds, saves and opens the kind's statement and captions its report;
    // the refusal's text (nothing read) or empty.
    QString run(const KeszletKeres& k);

private:
    void egyedekBeolvas();

    platform::db::Connection* m_conn;
    std::array<std::unique_ptr<TZReadOnlyQuery>, 4> m_query;
    std::array<std::unique_ptr<platform::report::Report>, 4> m_report;
    KeszletKeres m_keres;
    int m_lista = 0;
    QHash<int, QString> m_egyedek;
};

} // namespace lists
