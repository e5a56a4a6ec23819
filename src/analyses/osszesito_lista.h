#pragma once

// A summary list as a window runs it, without the window: the statement
// built from the filters, saved as "<window>_<query>.sql" in the temporary
// folder with its values, the query opened with its change column, and the
// report captioned for the chosen kind. The window hands the report to the
// list-report engine.

#include "analyses/lista_alap.h"
#include "analyses/osszesites.h"

namespace analyses {

// The agent filter for the owner whose agent 102 also stands for agent 106:
// both codes and "<name of 102> + <name of 106>"; otherwise the one agent.
void uzletkotoValtozat(ErtekesitesSzuro& sz, platform::db::Connection& db);

// The filter lines, in the order each list prints them.
QString statisztikaSzuroSor(const ErtekesitesSzuro& sz);
QString beszerzesSzuroSor(const ErtekesitesSzuro& sz);

// Writes the statement of `q` with its values to `fileName` in the temporary folder.
void mentsSql(const TZReadOnlyQuery& q, const QString& fileName);
// Closes `q` and sets the statement and its values (the query stays closed).
void lekerdezesBeallit(TZReadOnlyQuery& q, const SqlSzoveg& s);
// Sets the statement and its values, saves it as `fileName` and opens it.
void lekerdezesNyit(TZReadOnlyQuery& q, const SqlSzoveg& s, const QString& fileName);

class OsszesitoLista : public EgyLekerdezesLista {
public:
    OsszesitoLista(OsszesitoMod mod, platform::db::Connection* conn);
    ~OsszesitoLista();

    QString sqlFajlNev() const;

    // Builds, saves and opens the statement and captions the report.
    // False when no warehouse is ticked (nothing is built then).
    bool run(const OsszesitesKeres& k, const QStringList& fajtaFeliratok, const QStringList& oszlopFeliratok);

private:
    OsszesitoMod m_mod;
};

} // namespace analyses
