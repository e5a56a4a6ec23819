#pragma once

// "Értékesítés listázó (tételes)": the sold lines one by one, the partner as
// printed on the document, with a subtotal per item, partner or date.

#include "analyses/lista_alap.h"

namespace analyses {

const QStringList& tetelesSorrendFeliratok(); // "Tétel sorrend", ...
const QStringList& tetelesKoreFeliratok();    // "minden tétel", ...

struct TetelesKeres {
    ErtekesitesSzuro szuro;
    QString kod;     // "Kód:" as typed: a non-zero whole number names one item
    int kore = 0;    // product-fee choice
    int sorrend = 0; // ordering and subtotal key
};

SqlSzoveg tetelesStatement(const TetelesKeres& k);
QString tetelesSzuroSor(const TetelesKeres& k);

class TetelesLista : public EgyLekerdezesLista {
public:
    explicit TetelesLista(platform::db::Connection* conn);
    ~TetelesLista();

    static QString sqlFajlNev(); // "ertekesites_teteles_listaForm_TetelekZReadOnlyQuery.sql"

    // False when no warehouse is ticked (nothing built then).
    bool run(const TetelesKeres& k);
};

} // namespace analyses
