#include "data/mpl_helyek.h"

#include "data/dm.h"

namespace mpl {

namespace {

QStringList places(TDM& dm, const QString& sql, const QString& telepules)
{
    try {
        return dm.GetSQLResultList(sql, {telepules});
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QStringList postak(TDM& dm, const QString& telepules)
{
    return places(dm,
                  QStringLiteral("SELECT postanev FROM _mpl_postai_szolgaltatohelyek WHERE telepules = $1 "
                                 "ORDER BY postanev"),
                  telepules);
}

QStringList postapontok(TDM& dm, const QString& telepules)
{
    return places(dm, QStringLiteral("SELECT pontnev FROM _mpl_mol_postapontok WHERE telepules = $1 ORDER BY pontnev"),
                  telepules);
}

} // namespace mpl
