#pragma once

// Group repricing by formula: one price kind of every listed item is set
// from a formula over the item's prices (a variable per price kind, named
// after the kind without blanks, accents and punctuation), the gross price
// from the VAT key of that kind's own price row. Rules only.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/ini_formula.h"
#include "data/tetel_csoportos_modositas.h"
#include "platform/decimal/decimal.h"
#include "settings/bulk/tomeges_futas.h"

class TDM;
namespace platform::db {
class Connection;
}

namespace bulk {

using platform::Decimal;

class Atarazas {
public:
    Atarazas(TDM& dm, platform::db::Connection& conn);

    CsoportosSzurok szurok;
    int egysegarKod = 0; // the price kind written
    QString keplet;
    int kotegMeret = 500;

    struct ArFajta {
        int kod = 0;
        QString nev;
        QString valtozo;
        bool kezzelNemArazhato = false; // automatic value or read-only
    };
    // The price kinds in name order.
    std::vector<ArFajta> arFajtak() const;
    // A price kind's name as a formula variable ("Nagyker ár" -> "Nagykerar").
    static QString valtozoNev(const QString& arNev);
    // The formula field's tool tip: the variables and the functions.
    QString tipp() const;
    // The formula with every variable at 0 (the formula test).
    IniFormula::Evaluation teszt() const;
    // The input check; throws platform::UserError with the refusal's text.
    void ellenoriz() const;

    struct Sor {
        int kod = 0;
        QString nev, sor2, sor3, sor4;
        Decimal netto, brutto;
        bool ok = false; // the formula could be evaluated for the item
        Decimal ujNetto, ujBrutto;
        QString hiba;
    };
    // The listed items (those with a price row of the kind) with their new prices.
    std::vector<Sor> lista() const;
    // The list as one statement for the report (the new prices computed
    // here, passed in as values): kod, lang_0000040e, sor2..sor4, egysegar,
    // egysegar_brutto, ujar_netto, ujar_brutto (null where the formula fails).
    QString listaSql(QVariantList& params) const;
    // The report's filter parts: the price kind first, the formula last.
    QStringList szuroReszek(const QStringList& tipusNevek, const QStringList& akciosNevek,
                            const QStringList& engkotNevek) const;

    // Runs the repricing: items whose formula fails keep their price (the
    // window counts them first and asks). Needs torzs_jog_tetel_e.
    Futas futtat(const std::function<bool(int pos, int db)>& halad);

private:
    QString szuro(QVariantList& params) const;
    std::vector<Sor> szamol(const QVariantList& kodok) const;
    TDM& m_dm;
    platform::db::Connection& m_conn;
};

} // namespace bulk
