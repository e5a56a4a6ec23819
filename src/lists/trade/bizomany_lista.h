#pragma once

// Goods on consignment: what the firm handed to its consignees (consignment
// documents into their consignment warehouses) and they have not yet
// invoiced. The open part of a line is its quantity less its invoiced
// quantity, valued at the line's forint unit prices. Three lists: by
// document, by line (with the open units under each line), by consignee.
// No window here.

#include <memory>

#include <QtCore/QHash>
#include <QtCore/QList>

#include "analyses/lista_alap.h"

namespace platform::report {
class MemoryDataSource;
}

namespace lists {

// A consignment warehouse in use with the partner owning it and that
// partner's agent.
struct BizomanyosRaktar {
    int kod = 0;
    QString nev;
    int partnerKod = 0;
    int uzletkotoKod = 0;
};
// By type and name.
QList<BizomanyosRaktar> bizomanyosRaktarak(platform::db::Connection& db);

// Which warehouses the chosen consignees tick (their owners among them).
QList<bool> partnerRaktarai(const QList<BizomanyosRaktar>& raktarak, const QList<int>& partnerek);
// Which warehouses an agent ticks (their owners' agent is it; -1: none).
QList<bool> uzletkotoRaktarai(const QList<BizomanyosRaktar>& raktarak, int uzletkoto);

struct BizomanySzuro {
    QList<int> raktarak; // ticked warehouses
    QStringList raktarNevek;
    QString megjegyzes;  // the user's LIKE pattern on the remark, case-insensitive
    bool egyedi = false; // the open units under the lines
    int fajta = 0;       // 0 documents, 1 lines, 2 consignees
    int sorrend = 0;     // lines: name, name line 2, 3 or 4 first
};

// The user's pattern as the statement gets it: "%" and "_" stay wildcards,
// a typed backslash is itself.
QString felhasznaloiMinta(const QString& minta);

analyses::SqlSzoveg bizomanyBizonylatok(const BizomanySzuro& sz);
analyses::SqlSzoveg bizomanyTetelek(const BizomanySzuro& sz);
analyses::SqlSzoveg bizomanyPartnerek(const BizomanySzuro& sz);
// The open units of the given lines, in one statement.
analyses::SqlSzoveg bizomanyEgyedek(const QList<qlonglong>& rmKodok);
QString bizomanySzuroSor(const BizomanySzuro& sz);

class BizomanyLista {
public:
    explicit BizomanyLista(platform::db::Connection* conn);
    ~BizomanyLista();

    TZReadOnlyQuery& SzallitokZReadOnlyQuery() { return m_szallitok; }
    TZReadOnlyQuery& TetelekZReadOnlyQuery() { return m_tetelek; }
    TZReadOnlyQuery& PartnerekZReadOnlyQuery() { return m_partnerek; }
    TZReadOnlyQuery& query(int fajta);
    platform::report::Report& report(int fajta);
    static int reportNumber(int fajta); // 100, 101, 102
    // The open units read for the line list, all lines at once.
    const platform::report::MemoryDataSource& egyedek() const { return *m_egyedek; }
    // The name lines' captions (second to fourth).
    void setNevsorok(const QStringList& sor234) { m_nevsorok = sor234; }

    // Opens the chosen kind's statement and captions its report; false
    // (nothing opened) when no warehouse is ticked.
    bool run(const BizomanySzuro& sz);

private:
    void build();
    void egyedekOlvas();

    platform::db::Connection* m_conn;
    TZReadOnlyQuery m_szallitok, m_tetelek, m_partnerek;
    std::unique_ptr<platform::report::Report> m_reports[3];
    std::unique_ptr<platform::report::MemoryDataSource> m_egyedek;
    BizomanySzuro m_szuro;
    QStringList m_nevsorok;
};

} // namespace lists
