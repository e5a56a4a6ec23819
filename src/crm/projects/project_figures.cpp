/*
 * Turns the turnover figures of a project sheet into balances and into the texts that show them.
 * The balances are worked out first, unrounded, from the figures passed in; the column table then
 * names each one and points at its field, so a caller can walk the table over one set of balances.
 * The panel starts from the same balances and rounds only while making text. Apart from the
 * constant column table nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "crm/projects/project_figures.h"

#include "data/ini_funct_numbers.h"

using platform::Decimal;
using platform::RoundingMode;

namespace crm {

// Planned and actual amounts are net, invoices and their payments gross. Both settlement balances
// are paid minus invoiced plus correction, so an open amount is negative: 1000 invoiced, 600 paid
// and a correction of 100 give -300.
ProjectBalances projectBalances(const TProjektForgalomInfo& i)
{
    ProjectBalances b;
    b.tervezett_bevetel = i.tervezett_bevetel.netto;
    b.tervezett_kiadas = i.koltseg.netto;
    b.tervezett_egyenleg = b.tervezett_bevetel - b.tervezett_kiadas;
    b.tenyleges_bevetel = i.konyvelt_bevetel.netto;
    // Stands beside the booked income for information; the actual balance below does not include
    // it.
    b.tenyleges_bevetel_szall = i.szallitolevelek.netto + i.projekt_szallitolevelek.netto;
    b.tenyleges_kiadas = i.nyilvantartasi_ertek.netto;
    b.tenyleges_egyenleg = b.tenyleges_bevetel - b.tenyleges_kiadas;
    b.penzugyi_szamlak = i.szamlak.brutto;
    b.penzugyi_szamlak_kifiz = i.szamlak_kifizetve.brutto;
    b.penzugyi_korrekcio = i.konyveles_tipus5;
    b.penzugyi_korrosszegyenleg = b.penzugyi_szamlak_kifiz - b.penzugyi_szamlak + b.penzugyi_korrekcio;
    b.penzugyi_szallitoiszamlak = i.szallitoi_szamlak.brutto;
    b.penzugyi_szallitoiszamlak_kifiz = i.szallitoi_szamlak_kifizetve.brutto;
    b.penzugyi_korrekcio_tartozas = i.konyveles_tipus4;
    b.penzugyi_korrszallitoiosszegy =
        b.penzugyi_szallitoiszamlak_kifiz - b.penzugyi_szallitoiszamlak + b.penzugyi_korrekcio_tartozas;
    return b;
}

// The table is static, so the returned reference stays valid after the call. Its size is part of
// the return type: a new column needs the 15 changed here, in the array and in the declaration.
const BalanceColumn (&balanceColumns())[15]
{
    static const BalanceColumn columns[15] = {
        {"tervezett_bevetel", "Tervezett bevétel", &ProjectBalances::tervezett_bevetel},
        {"tervezett_kiadas", "Tervezett kiadás", &ProjectBalances::tervezett_kiadas},
        {"tervezett_egyenleg", "Tervezett egyenleg", &ProjectBalances::tervezett_egyenleg},
        {"tenyleges_bevetel", "Tényleges bevétel", &ProjectBalances::tenyleges_bevetel},
        {"tenyleges_bevetel_szall", "Tényleges bevétel (csak szállítók)", &ProjectBalances::tenyleges_bevetel_szall},
        {"tenyleges_kiadas", "Tényleges kiadás", &ProjectBalances::tenyleges_kiadas},
        {"tenyleges_egyenleg", "Tényleges egyenleg", &ProjectBalances::tenyleges_egyenleg},
        {"penzugyi_szamlak", "Vevői számlák", &ProjectBalances::penzugyi_szamlak},
        {"penzugyi_szamlak_kifiz", "Kifizetett vevői számlák", &ProjectBalances::penzugyi_szamlak_kifiz},
        {"penzugyi_korrekcio", "Követelés korrekció", &ProjectBalances::penzugyi_korrekcio},
        {"penzugyi_korrosszegyenleg", "Követelés egyenleg", &ProjectBalances::penzugyi_korrosszegyenleg},
        {"penzugyi_szallitoiszamlak", "Szállítói számlák", &ProjectBalances::penzugyi_szallitoiszamlak},
        {"penzugyi_szallitoiszamlak_kifiz", "Kifizetett szállítói számlák",
         &ProjectBalances::penzugyi_szallitoiszamlak_kifiz},
        {"penzugyi_korrekcio_tartozas", "Tartozás korrekció", &ProjectBalances::penzugyi_korrekcio_tartozas},
        {"penzugyi_korrszallitoiosszegy", "Tartozás egyenleg", &ProjectBalances::penzugyi_korrszallitoiosszegy},
    };
    return columns;
}

namespace {

// Whole-number digits grouped by three; the minus sign stays in front of
// the first group.
QString groupedWhole(const Decimal& whole)
{
    // Catches amounts that rounding has brought to zero, so -0.4 reads "0" with no sign.
    if (whole == Decimal(0)) return QStringLiteral("0");
    const QString digits = whole.toString(0);
    // The sign is taken off so that only digits are grouped, and put back after trimming so that
    // no space follows it.
    if (digits.startsWith(QLatin1Char('-'))) return QStringLiteral("-") + IniFunct::GroupThousands(digits.mid(1)).trimmed();
    return IniFunct::GroupThousands(digits).trimmed();
}

} // namespace

// Ties go to the even neighbour: 2.5 shows as 2 and 3.5 as 4.
QString panelText(const Decimal& amount) { return groupedWhole(amount.rounded(0, RoundingMode::HalfEven)); }

QString unroundedText(const Decimal& amount)
{
    // Only whole amounts are grouped; others keep their decimals, so 1234.5 becomes "1234,5".
    if (amount == amount.rounded(0, RoundingMode::HalfEven)) return groupedWhole(amount);
    QString text = amount.toString();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Each balance is rounded from its exact value, not from the texts beside it, so they may differ
// by one: 10.4 and 5.6 show as 10 and 6, their difference 4.8 as 5.
ProjectPanel projectPanel(const TProjektForgalomInfo& info)
{
    const ProjectBalances b = projectBalances(info);
    const auto whole = [](const Decimal& d) { return d.rounded(0, RoundingMode::HalfEven); };
    ProjectPanel p;
    p.tervezettBevetel = panelText(b.tervezett_bevetel);
    p.tervezettKiadas = panelText(b.tervezett_kiadas);
    p.tervezettEgyenleg = panelText(b.tervezett_egyenleg);
    p.tenylegesBevetel = panelText(b.tenyleges_bevetel) + QStringLiteral(" (") + panelText(b.tenyleges_bevetel_szall)
                         + QStringLiteral(")");
    p.tenylegesKiadas = panelText(b.tenyleges_kiadas);
    p.tenylegesEgyenleg = panelText(b.tenyleges_egyenleg);
    // Tests the exact balance, so -0.4 sets this although its text is "0".
    p.tenylegesEgyenlegMaroon = b.tenyleges_egyenleg < Decimal(0);
    p.kovetelesBizonylatolt = panelText(b.penzugyi_szamlak);
    p.kovetelesKiegyenlites = panelText(b.penzugyi_szamlak_kifiz);
    p.kovetelesKorrekcio = unroundedText(b.penzugyi_korrekcio);
    // Only paid minus invoiced is rounded; the correction is added with its decimals. With 600.4
    // paid, 1000 invoiced and a correction of 0.5, -399.6 becomes -400 and the text "-399,5".
    p.kovetelesEgyenleg = unroundedText(whole(b.penzugyi_szamlak_kifiz - b.penzugyi_szamlak) + b.penzugyi_korrekcio);
    p.kotelezettsegBizonylatolt = panelText(b.penzugyi_szallitoiszamlak);
    p.kotelezettsegKiegyenlites = panelText(b.penzugyi_szallitoiszamlak_kifiz);
    p.kotelezettsegKorrekcio = unroundedText(b.penzugyi_korrekcio_tartozas);
    p.kotelezettsegEgyenleg = unroundedText(whole(b.penzugyi_szallitoiszamlak_kifiz - b.penzugyi_szallitoiszamlak)
                                            + b.penzugyi_korrekcio_tartozas);
    return p;
}

// Rounds as panelText does, but returns a number for further calculation.
Decimal wholeForints(const Decimal& amount) { return amount.rounded(0, platform::RoundingMode::HalfEven); }

} // namespace crm
