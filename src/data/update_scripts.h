#pragma once

// The update scripts a database has run (_scriptlog) and the check of the
// program's version against the database. Callers reach them through
// scriptsOf(TDM&); the script folders stay with the data module (its
// Scripts).

#include <QtCore/QString>

#include "data/dm_fwd.h"

class UpdateScriptService {
public:
    // Runs the scripts this database has not run yet: first the program's
    // own schema scripts, in order, stopping at the first that fails; then
    // those of the script folder. False when the program must end (the main
    // connection is then disconnected).
    bool QueryingUpdateScript();
    // Reads whether _scriptlog exists and has its status column.
    void SetNewScriptLogOK();
    // -2 no log table, -1 no row, else the row's status.
    int FindScriptlogItem(const QString& name);
    void AddScriptLogItem(const QString& name, int status);
    bool FindLogItem(const QString& muvelet, const QString& leiras);
    // False when this program may not run on the database (the main
    // connection is then disconnected).
    bool CheckProgramVersion();

private:
    explicit UpdateScriptService(TDM& dm) : m_dm(dm) {}
    friend UpdateScriptService scriptsOf(TDM& dm);
    TDM& m_dm;
};

UpdateScriptService scriptsOf(TDM& dm);
