#pragma once

// The shipping organiser's rules: the documents that carry a shipping
// method, by issue date and the code, number and remark filters, in a
// chosen order, with their cash and bank postings summed per document, and
// the list printed with subtotals per currency when any document is in a
// foreign one. No window here.

#include <memory>
#include <vector>

#include <QtCore/QDate>

#include "analyses/lista_alap.h"
#include "analyses/lista_report.h"

namespace lists {

struct SzallitasSzuro {
    QDate datum1, datum2;
    int partnerKod = 0, szallitasmodKod = 0, fizetesmodKod = 0, uzletkotoKod = 0, forrasRaktarKod = 0, celRaktarKod = 0;
    QString partnerNev, szallitasmodNev, fizetesmodNev, uzletkotoNev, forrasRaktarNev, celRaktarNev;
    // The document number: year, letter prefix and number as typed.
    int ev = 2000;
    QString elotag, szam;
    QString megjegyzes;     // contained in the remark, any case
    QString rendezoMezo = QStringLiteral("bizonylatszam");
    int irany = 1;          // 1 descending, 2 ascending
    bool devizankent = false; // currency groups first
};

// The columns the list may be ordered by; a computed one leaves the order.
const QStringList& szallitasRendezoMezok();
// Sets the order after a click on `mezo`'s title: the same column flips the
// direction; an unknown (computed) column changes nothing. True when the
// order changed.
bool szallitasRendezes(SzallitasSzuro& sz, const QString& mezo);
// The document-number pattern ("" without a number): prefix (or "%"), the
// year, "%", the number's last seven digits zero-padded, "%"; the typed
// parts are literal.
QString bizonylatszamMinta(const SzallitasSzuro& sz);
// With a number the period is that year.
SzallitasSzuro bizonylatszamEve(SzallitasSzuro sz);

// The printed list's columns in their order, numbered 1 to 25 (the list
// dialog keeps them by these numbers); the forint totals are 5 and 6.
constexpr int kNettoHufTag = 5, kBruttoHufTag = 6;
std::vector<analyses::ListaOszlop> szallitasListaOszlopok();

analyses::SqlSzoveg szallitasStatement(const SzallitasSzuro& sz);
QString szallitasSzuroSor(const SzallitasSzuro& sz);

class SzallitasSzervezo : public analyses::EgyLekerdezesLista {
public:
    explicit SzallitasSzervezo(platform::db::Connection* conn);
    ~SzallitasSzervezo();

    static int reportNumber() { return 90; }

    // Opens the documents (the number sets the period to its year).
    void run(const SzallitasSzuro& sz);
    // Whether any listed document is in a foreign currency.
    bool devizas();
    // Reopens grouped by currency when needed and captions the report.
    void listaElokeszit(const SzallitasSzuro& sz);
    // Whether the last list was grouped by currency (the rows are then in
    // its order until the next run).
    bool devizaCsoportos() const { return m_devizankent; }

private:
    bool m_devizankent = false;
};

} // namespace lists
