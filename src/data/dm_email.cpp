// The mail queue of printed documents.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "data/dm.h"

namespace {

// One list, created on first use and shared by every TDM object; SendEmail_Levelfajta appends to
// it and SorbaAllitottLevelek returns it by reference.
std::vector<TDM::TSorbaAllitottLevel>& levelek()
{
    static std::vector<TDM::TSorbaAllitottLevel> l;
    return l;
}

} // namespace

std::vector<TDM::TSorbaAllitottLevel>& TDM::SorbaAllitottLevelek() { return levelek(); }

int TDM::SendEmail_Levelfajta(int partnerKod, const QString& levelfajta, const QString& cimzett,
                              const QString& csatolmanyUtvonal, const QString& csatolmanyNev)
{
    static const QStringList fajtak{QStringLiteral("szamla"), QStringLiteral("szallito"),
                                    QStringLiteral("proformaszamla"), QStringLiteral("egyenlegkozlolevel")};
    // The match is exact and case-sensitive; -3 comes before the recipient or file is checked.
    if (!fajtak.contains(levelfajta)) return -3;
    if (cimzett.trimmed().isEmpty()) return -1;
    QFile f(csatolmanyUtvonal);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    TSorbaAllitottLevel l;
    l.partnerKod = partnerKod;
    l.levelfajta = levelfajta;
    l.cimzett = cimzett.trimmed();
    l.csatolmanyNev = csatolmanyNev;
    // Holds the content itself, so later changes to the file don't reach the queued letter.
    l.csatolmany = f.readAll();
    levelek().push_back(std::move(l));
    // The new queue length: 1 for the first letter in an empty queue.
    return int(levelek().size());
}
