#pragma once

// The migration of the TOVIK 2003 invoicing program's Paradox tables:
// units, payment methods, partners, items with their list price, and the
// open invoices with their payments, in one transaction per run.

#include <QtCore/QString>

#include "importexport/migrations/migration_core.h"

class TDM;

namespace importexport::migrations {

// The invoices' step brings their payments too.
struct TovikOptions : MigrationSteps {};

class Tovik2003Import {
public:
    explicit Tovik2003Import(TDM& dm) : m_dm(dm) {}

    // As the Pelsor 2000 migration: read and checked, the full delete's
    // question, then one transaction; a refusal leaves nothing written.
    void run(const TovikOptions& o, const MigrationHooks& hooks);

private:
    TDM& m_dm;
};

} // namespace importexport::migrations
