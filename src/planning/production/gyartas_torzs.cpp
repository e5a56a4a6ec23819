#include "planning/production/gyartas_torzs.h"

#include "data/dm.h"

namespace planning::production {

bool kesztermekTipus(int tetelTipus) { return tetelTipus == 2 || tetelTipus == 3; }

QString kesztermekHiba() { return QStringLiteral("Csak félkész vagy késztermék besorolású tétel választható!"); }

std::optional<QString> beepulesHiba(int kesztermek, int beepulo)
{
    if (kesztermek != 0 && kesztermek == beepulo) return QStringLiteral("Az egymásba ágyazott beépülésnek nincs értelme!");
    return std::nullopt;
}

QString naploSzoveg(NaploMuvelet m, const QString& termekNev, const QString& beepuloNev, int kod)
{
    const QString eleje = m == NaploMuvelet::Uj          ? QStringLiteral("Új tétel rögzítve: ")
                          : m == NaploMuvelet::Modositas ? QStringLiteral("Módosítás rögzítve: ")
                                                         : QStringLiteral("Törölve: ");
    return eleje + termekNev + QStringLiteral(" <- ") + beepuloNev + QStringLiteral("; ") + QString::number(kod);
}

int elsoKesztermek(TDM& dm)
{
    QString kod;
    dm.GetSQLResult(QStringLiteral("SELECT kod FROM tetel WHERE tetel_tipus = 2 OR tetel_tipus = 3 "
                                   "ORDER BY lang_0000040e LIMIT 1"),
                    kod);
    return kod.toInt();
}

} // namespace planning::production
