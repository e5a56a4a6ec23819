#pragma once

// The import of partners (with their main site) and items (with group,
// unit, purchase and list price) from another vendor's Firebird stock
// database, read live and written in one transaction per run.

#include <QtCore/QString>

#include "importexport/migrations/migration_core.h"

class TDM;

namespace importexport::migrations {

struct FirebirdOptions {
    QString source;   // "host:path", as in the window's edit
    int port = 3355;
    QString user;
    QString password;
    // "Régi szerver (titkosítatlan belépés)": the legacy login, chosen in
    // the window; otherwise the modern login over an encrypted wire.
    bool regiBelepes = false;
    bool teljesTorles = false;
    bool partnerek = false;
    bool tetelek = false;
};

class FirebirdImport {
public:
    explicit FirebirdImport(TDM& dm) : m_dm(dm) {}

    void run(const FirebirdOptions& o, const MigrationHooks& hooks);

    // The source tables for browsing ("partner tábla", "tétel tábla").
    static SourceTable browsePartners(const FirebirdOptions& o);
    static SourceTable browseItems(const FirebirdOptions& o);

    // The main address: the street, then each part after a blank, trimmed.
    static QString streetAddress(const SourceRow& r);

private:
    TDM& m_dm;
};

} // namespace importexport::migrations
