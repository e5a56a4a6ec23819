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
                  QStringLiteral("SELECT postanev FROM _mpl_postai_szolgaltatohelyek WHERE UPPER(telepules) LIKE UPPER($1) "
                                 "ORDER BY 1"),
                  telepules);
}

QStringList postapontok(TDM& dm, const QString& telepules)
{
    return places(dm, QStringLiteral("SELECT pontnev FROM _mpl_mol_postapontok WHERE UPPER(telepules) LIKE UPPER($1) ORDER BY 1"),
                  telepules);
}

} // namespace mpl
