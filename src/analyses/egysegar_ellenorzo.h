#pragma once

// "Egységár ellenőrző lista": active items with the selling price of one
// price kind beside their average cost in each chosen warehouse and the
// markup, so that prices below cost or with too small or too large a markup
// show. Only for users who may see purchase prices.

#include <array>

#include <QtCore/QList>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace analyses {

QString jogosultsagHianyUzenet(); // "Ehhez a funkcióhoz beszerzésiár megtekintési jogosultság kellene!"
QString raktarKellUzenet();       // "A listához meg kell adni egy raktárat!"
QString egysegarKellUzenet();     // "A lista elkészítéséhez meg kell adni egy egységárat,\ramihez ..."

const QStringList& tetelTipusFeliratok();   // "Minden tétel", then the item types
const QStringList& akciosFeliratok();       // "Minden tétel", "Csak az akciós tételek", ...
const QStringList& engedelyFeliratok();     // "Minden tétel", "Csak engedély köteles", ...
QStringList egysegarSorrendFeliratok(const QString& sor2, const QString& sor3, const QString& sor4);

struct EgysegarKeres {
    int egysegarKod = 0;
    QString egysegarNev;
    QList<JeloltSor> raktarak;
    int also = -99999, felso = 99999;     // display limits in per cent, both strict
    int teteltipus = 0, akcios = 0, engkot = 0, sorrend = 0;
    bool fajtaSzuro = false;
    std::array<int, 6> fajtaKod{};
    std::array<QString, 6> fajtaNev;
    QString sor2Cim, sor3Cim, sor4Cim;
};

SqlSzoveg egysegarStatement(const EgysegarKeres& k);
QString egysegarSzuroSor(const EgysegarKeres& k);
// (price / cost − 1) × 100; 0 without a cost.
platform::Decimal haszonkulcs(const platform::Decimal& egysegar, const platform::Decimal& nyilvantartasi);
// Whether a row prints: lower < markup < upper.
bool hataronBelul(const platform::Decimal& kulcs, int also, int felso);

class EgysegarEllenorzo : public EgyLekerdezesLista {
public:
    explicit EgysegarEllenorzo(platform::db::Connection* conn);
    ~EgysegarEllenorzo();

    // The refusal's text, or empty when the list was built.
    QString run(const EgysegarKeres& k);

private:
    EgysegarKeres m_keres;
    platform::Decimal m_osszeg;
    int m_darab = 0;
};

} // namespace analyses
