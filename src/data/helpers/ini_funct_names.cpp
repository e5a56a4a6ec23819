/*
 * Supplies the Hungarian display texts for document kinds, warehouse types, the owner line and
 * stock movements. Everything is computed from the arguments and constant tables, without database
 * access, so the overloads that read the database can fetch the values and leave the wording to
 * these functions. Codes outside the tables give an empty string.
 */
#include "data/ini_funct_names.h"

namespace IniFunct {

QString GetBizonylatFajtaNev(int kind)
{
    // The position in the table is the document kind, so the blank entries must stay: without the
    // six for 19-24, kind 25 would no longer find "Munkalap".
    static const char* const names[] = {
        "?",                                // 0
        "Raktár mozgás",                    // 1
        "Bizományosi átadás",               // 2
        "Nyugtás eladás",                   // 3
        "Szállítós eladás",                 // 4
        "Számlás eladás",                   // 5
        "Raktárközi mozgás",                // 6
        "Raktár mozgás",                    // 7
        "Gyártási lap",                     // 8
        "Proforma számla",                  // 9
        "Árajánlat",                        // 10
        "Szállítói rendelés",               // 11
        "Vevői rendelés (visszaigazolás)",  // 12
        "Projekt felhasználás",             // 13
        "Felvásárlási jegy",                // 14
        "Árajánlatkérő",                    // 15
        "Előlegszámla",                     // 16
        "Átvételi jegy",                    // 17
        "Export számla",                    // 18
        "", "", "", "", "", "",             // 19-24
        "Munkalap",                         // 25
    };
    // The picking variants (100 + the kind they prepare).
    static const std::pair<int, const char*> picking[] = {
        {101, "Komissió -> Bevét"},
        {102, "Komissió -> Bizományosi átadás"},
        {104, "Komissió -> Szállító"},
        {105, "Komissió -> Számla"},
        {106, "Komissió -> Raktárközi mozgás"},
        {107, "Komissió -> Kiadás"},
        {118, "Komissió -> Export számla"},
    };
    // The picking kinds lie beyond the end of the plain table, so they are looked up before the
    // range check. 105 is found here, while 103 is in neither table and gives an empty string.
    for (const auto& [k, name] : picking)
        if (k == kind) return QString::fromUtf8(name);
    if (kind < 0 || kind >= static_cast<int>(std::size(names))) return {};
    return QString::fromUtf8(names[kind]);
}

QString GetRaktarTipusNev(int type)
{
    static const char* const names[] = {
        "Saját raktár",                   // 1
        "Mobil raktár",                   // 2
        "Bizományos raktár",              // 3
        "Gyártó üzem raktár",             // 4
        "Saját kezelésű, idegen raktár",  // 5
    };
    // Types count from 1 but the table from 0: type 3 reads names[2], "Bizományos raktár". Type 0
    // must be refused here, as it would read before the table.
    if (type < 1 || type > static_cast<int>(std::size(names))) return {};
    return QString::fromUtf8(names[type - 1]);
}

QString GetTulajdonosLine(const QString& nev1, const QString& telepules)
{
    return QStringLiteral("Tulajdonos: ") + nev1 + QStringLiteral(" - ") + telepules;
}

// A warehouse code of 0 stands for a partner firm's warehouse, which is not named in the sentence.
// With both codes 0 there is nothing to describe and the text is empty.
QString GetMovementDescription(const QString& ownerName, const MovementWarehouse& source,
                               const MovementWarehouse& target)
{
    auto owned = [&](const MovementWarehouse& w) {
        return ownerName + QStringLiteral(" \"") + w.nev + QLatin1Char('"');
    };
    if (source.kod == 0 && target.kod != 0)
        return QStringLiteral("Ez a mozgás egy partnercég raktárából a ") + owned(target)
               + QStringLiteral(" raktárába mozgat tételeket.");
    if (source.kod != 0 && target.kod == 0)
        return QStringLiteral("Ez a mozgás a ") + owned(source)
               + QStringLiteral(" raktárából egy partnercég raktárába mozgat tételeket.");
    if (source.kod != 0 && target.kod != 0)
        return QStringLiteral("Ez a mozgás a ") + owned(source) + QStringLiteral(" raktárából a ") + owned(target)
               + QStringLiteral(" raktárába mozgat tételeket.");
    return {};
}

} // namespace IniFunct
