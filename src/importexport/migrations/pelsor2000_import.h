#pragma once

// The migration of the Pelsor 2000 DOS stock program's dBase files: master
// data, opening stock (goods receipts of 500 lines), open invoices and
// their payments, in one transaction per run.

#include <QtCore/QString>

#include "importexport/migrations/migration_core.h"

class TDM;

namespace importexport::migrations {

struct PelsorOptions : MigrationSteps {
    bool cikkcsoport = false;
    bool arakUtolag = false;
    bool befiz = false;
    bool keszlet = false;
    int pkodStart = 10000;   // "P.kód start:"
    int kezdoTetel = 1;      // "Kezdő tétel:"
    int rk2000 = 1;          // the old warehouse number
    int rk2007 = 1;          // the target warehouse
    int mn2007 = 1;          // the receipts' movement type
};

class Pelsor2000Import {
public:
    explicit Pelsor2000Import(TDM& dm) : m_dm(dm) {}

    // Reads and checks every ticked step's source, asks the full delete's
    // question, then writes all ticked steps in one transaction. A refusal
    // (platform::UserError) leaves the database as it was.
    void run(const PelsorOptions& o, const MigrationHooks& hooks);

private:
    TDM& m_dm;
};

} // namespace importexport::migrations
