#pragma once

// The fifteen balance figures of a project (or of a selection of projects)
// as the project windows show them, derived from the turnover record, and
// their texts on the two balance panels ("FORGALOM", "PÉNZÜGY").

#include <QtCore/QString>

#include "data/projekt_info.h"
#include "platform/decimal/decimal.h"

namespace crm {

struct ProjectBalances {
    platform::Decimal tervezett_bevetel;
    platform::Decimal tervezett_kiadas;
    platform::Decimal tervezett_egyenleg;
    platform::Decimal tenyleges_bevetel;
    platform::Decimal tenyleges_bevetel_szall;
    platform::Decimal tenyleges_kiadas;
    platform::Decimal tenyleges_egyenleg;
    platform::Decimal penzugyi_szamlak;
    platform::Decimal penzugyi_szamlak_kifiz;
    platform::Decimal penzugyi_korrekcio;
    platform::Decimal penzugyi_korrosszegyenleg;
    platform::Decimal penzugyi_szallitoiszamlak;
    platform::Decimal penzugyi_szallitoiszamlak_kifiz;
    platform::Decimal penzugyi_korrekcio_tartozas;
    platform::Decimal penzugyi_korrszallitoiosszegy;
};

ProjectBalances projectBalances(const TProjektForgalomInfo& info);

// The balance columns in grid order: field name and grid title.
struct BalanceColumn {
    const char* field;
    const char* title;
    platform::Decimal ProjectBalances::*value;
};
const BalanceColumn (&balanceColumns())[15];

// An amount rounded to whole forints, halves to the even neighbour.
platform::Decimal wholeForints(const platform::Decimal& amount);

// An amount as panel text: rounded to a whole number (halves to the even
// neighbour), digits grouped by three with blanks: "7 654 321", "-1 234".
QString panelText(const platform::Decimal& amount);
// An amount shown unrounded: a whole amount grouped as above, one with a
// fraction with its decimal comma and without grouping ("1500,5").
QString unroundedText(const platform::Decimal& amount);

// The labels of the two panels.
struct ProjectPanel {
    QString tervezettBevetel, tervezettKiadas, tervezettEgyenleg;
    QString tenylegesBevetel; // invoiced income, then the not yet invoiced delivered value in parentheses
    QString tenylegesKiadas, tenylegesEgyenleg;
    bool tenylegesEgyenlegMaroon = false; // the actual balance is below 0
    QString kovetelesBizonylatolt, kovetelesKiegyenlites, kovetelesKorrekcio, kovetelesEgyenleg;
    QString kotelezettsegBizonylatolt, kotelezettsegKiegyenlites, kotelezettsegKorrekcio, kotelezettsegEgyenleg;
};
ProjectPanel projectPanel(const TProjektForgalomInfo& info);

} // namespace crm
