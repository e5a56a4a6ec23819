#pragma once

// "Szállítóból számlázott tételek kapcsolati listája": which invoice line
// invoiced which delivery-note line, with both documents' numbers, dates,
// the item and both quantities. No window here.

#include <QtCore/QDate>

#include "analyses/lista_alap.h"

namespace analyses {

struct SzamlazottSzallitoSzuro {
    int tetelKod = 0;
    QString tetelNev;
    int partnerKod = 0;
    QString partnerNev;
    QString szallitoSzama;  // delivery-note number prefix, as typed
    QString szamlaSzama;    // invoice number prefix, as typed
    QDate datum1, datum2;   // delivery notes
    QDate datum3, datum4;   // invoices
    int szallitoDatum = 2;  // 0 kelte, 1 telj_datum, 2 datum (stock change)
    int szamlaDatum = 2;    // 0 kelte, 1 telj_datum, 2 datum (entry)
};

SqlSzoveg szamlazottSzallitoStatement(const SzamlazottSzallitoSzuro& sz);
QString szamlazottSzallitoSzuroSor(const SzamlazottSzallitoSzuro& sz);
// The refusal of an item that is not stock-managed.
QString nemKeszletkezeltUzenet(); // "A kiválasztott tétel nem készletkezet típusú."
// Goods, products, materials, farm produce and packaging keep stock.
bool keszletkezeltTipus(int tetelTipus);

class SzamlazottSzallitoLista : public EgyLekerdezesLista {
public:
    explicit SzamlazottSzallitoLista(platform::db::Connection* conn);
    ~SzamlazottSzallitoLista();

    TZReadOnlyQuery& RkmozgZReadOnlyQuery() { return m_query; }
    void setNev2Felirat(const QString& cim);
    void run(const SzamlazottSzallitoSzuro& sz);
};

} // namespace analyses
