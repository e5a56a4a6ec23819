/*
 * Converts between the nine-digit name code and the editor's list, which holds one entry for each
 * digit 1 to 9. olvasKod expands a code into that list, mozgat reorders it and irKod packs the
 * ticked entries back. The column name functions join two base names with the kinds' numbers, in
 * the same order for both lists.
 */
#include "settings/tetel_megnevezes.h"

#include "data/document_kinds.h"

namespace settings {

namespace {

constexpr int kPositions = 9;

// The hotel booking sheet keeps its composition under its kind's number.
constexpr int kFoglalasiLap = 57;

QVector<int> overwrittenKinds()
{
    QVector<int> kinds;
    for (int k = kinds::Fajta::RaktariBevet; k <= kinds::Fajta::AtveteliJegy; ++k) kinds << k;
    kinds << kFoglalasiLap;
    return kinds;
}

} // namespace

QString reszSzoveg(int szamjegy, const QStringList& sorNevek)
{
    switch (szamjegy) {
    case 1: return QStringLiteral("Név");
    // Digits 2 to 4 read entries 0 to 2 of `sorNevek`; a shorter list gives an empty text.
    case 2:
    case 3:
    case 4: return sorNevek.value(szamjegy - 2);
    case 5: return QStringLiteral("Kód");
    case 6: return QStringLiteral("Szöveges kód");
    case 7: return QStringLiteral("Főkönyviszám");
    case 8: return QStringLiteral("Vonalkód");
    case 9: return QStringLiteral("Egy egység súlya");
    default: return {};
    }
}

QVector<TetelMegnevezesResz> olvasKod(const QString& kod, const QStringList& sorNevek)
{
    QVector<TetelMegnevezesResz> out;
    bool seen[kPositions + 1] = {};
    for (int i = 0; i < kPositions && i < kod.size(); ++i) {
        const int d = kod.at(i).isDigit() ? kod.at(i).digitValue() : 0;
        // Zeros and repeats are dropped: "313000000" gives 3 and 1 ticked, then 2 and 4 to 9
        // unticked.
        if (d < 1 || d > kPositions || seen[d]) continue;
        seen[d] = true;
        out.push_back({d, reszSzoveg(d, sorNevek), true});
    }
    for (int d = 1; d <= kPositions; ++d)
        if (!seen[d]) out.push_back({d, reszSzoveg(d, sorNevek), false});
    return out;
}

QString irKod(const QVector<TetelMegnevezesResz>& lista)
{
    QString out;
    // Unticked entries leave no gap: ticked 3, unticked 2, ticked 1 gives "310000000".
    for (const TetelMegnevezesResz& r : lista)
        if (r.bejelolt && r.szamjegy >= 1 && r.szamjegy <= kPositions && out.size() < kPositions)
            out += QChar(u'0' + r.szamjegy);
    while (out.size() < kPositions) out += u'0';
    return out;
}

void mozgat(QVector<TetelMegnevezesResz>& lista, int from, int to)
{
    if (from < 0 || from >= lista.size() || lista.isEmpty()) return;
    // A target outside the list, negative ones included, means the last place.
    if (to < 0 || to >= lista.size()) to = int(lista.size()) - 1;
    lista.move(from, to);
}

QString altalanosKodOszlop() { return QStringLiteral("tetel_megnevezes"); }
QString altalanosElvalasztoOszlop() { return QStringLiteral("tetel_megnevezes_delimiter"); }

QStringList felulirtKodOszlopok()
{
    QStringList out;
    for (int k : overwrittenKinds()) out << altalanosKodOszlop() + QString::number(k);
    return out;
}

QStringList felulirtElvalasztoOszlopok()
{
    QStringList out;
    for (int k : overwrittenKinds()) out << altalanosElvalasztoOszlop() + QString::number(k);
    return out;
}

} // namespace settings
