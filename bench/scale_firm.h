#pragma once

// The generated firm of the scale benchmarks (bench/scale_firm.sql): made
// once per cluster from the schema-and-seed template and kept as a template
// database named by the generator's version; each benchmark works on a copy
// of its own, dropped at the end.

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <libpq-fe.h>

#include "support/sql_session.h"
#include "support/test_database.h"

namespace benchsupport {

// Raise with every change of bench/scale_firm.sql.
inline constexpr const char* kScaleTemplate = "lumaro_scale_v1";
// The firm with its hotel (bench/scale_hotel.sql); raise with every change
// of either file.
inline constexpr const char* kScaleHotelTemplate = "lumaro_scale_hotel_v1";

inline void scaleExec(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    const std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(message);
}

// The bare sides run with the program's own session settings (no plan
// compiling, as the program's connection), so both sides do the same work.
inline PGconn* scaleConnect(const std::string& database)
{
    const auto& s = testsupport::serverParams();
    const std::string ci = "host=" + testsupport::conninfoQuote(s.host) + " port=" + testsupport::conninfoQuote(s.port)
        + " user=" + testsupport::conninfoQuote(s.user) + " password=" + testsupport::conninfoQuote(s.password)
        + " dbname=" + testsupport::conninfoQuote(database)
        + " application_name=lumaro-bench options='-c client_min_messages=warning -c jit=off'";
    PGconn* c = PQconnectdb(ci.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(m);
    }
    return c;
}

// Makes template `name` when this cluster has none yet, as a copy of `from`
// with `sqlFile` loaded into it; prints how long it took.
inline void ensureTemplate(const std::string& name, const std::string& from, const char* sqlFile)
{
    PGconn* admin = scaleConnect("postgres");
    // Appended piece by piece: GCC 12 takes the temporary chain for an
    // overflow and warns.
    std::string exists = "SELECT count(*) FROM pg_database WHERE datname = '";
    exists += name;
    exists += '\'';
    const bool there = testsupport::execScalar(admin, exists) == "1";
    if (!there) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string building = name + "_building";
        scaleExec(admin, "DROP DATABASE IF EXISTS \"" + building + "\"");
        scaleExec(admin, "CREATE DATABASE \"" + building + "\" TEMPLATE \"" + from + "\"");
        PGconn* c = scaleConnect(building);
        try {
            scaleExec(c, testsupport::readSourceFile(sqlFile));
        } catch (...) {
            PQfinish(c);
            PQfinish(admin);
            throw;
        }
        PQfinish(c);
        // Only a whole firm gets the template's name.
        scaleExec(admin, "ALTER DATABASE \"" + building + "\" RENAME TO \"" + name + "\"");
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("generated firm %s in %.0f s\n", name.c_str(), s);
    }
    PQfinish(admin);
}

inline void ensureScaleTemplate()
{
    ensureTemplate(kScaleTemplate, testsupport::serverParams().templateDb, "bench/scale_firm.sql");
}

inline void ensureScaleHotelTemplate()
{
    ensureScaleTemplate();
    ensureTemplate(kScaleHotelTemplate, kScaleTemplate, "bench/scale_hotel.sql");
}

// The last full year of the generated firm's invoices.
inline int lastFullInvoiceYear(PGconn* c)
{
    return std::stoi(testsupport::execScalar(
        c, "SELECT extract(year FROM max(kelte))::integer - 1 FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5"));
}

// A copy of the generated firm.
class ScaleDatabase {
public:
    // A copy of the generated firm, or with `hotel` of the firm with its hotel.
    explicit ScaleDatabase(const std::string& hint, bool hotel = false)
    {
        if (hotel) ensureScaleHotelTemplate();
        else ensureScaleTemplate();
        m_name = "b_" + hint + "_" + std::to_string(::getpid());
        PGconn* admin = scaleConnect("postgres");
        scaleExec(admin, "DROP DATABASE IF EXISTS \"" + m_name + "\"");
        scaleExec(admin, std::string("CREATE DATABASE \"") + m_name + "\" TEMPLATE \"" + (hotel ? kScaleHotelTemplate : kScaleTemplate) + "\"");
        // The copy's writes are flushed now, not by a checkpoint falling into
        // a measurement (best effort: a role without the right skips it).
        PQclear(PQexec(admin, "CHECKPOINT"));
        PQfinish(admin);
    }
    ~ScaleDatabase()
    {
        try {
            PGconn* admin = scaleConnect("postgres");
            PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS \"" + m_name + "\" WITH (FORCE)").c_str()));
            PQfinish(admin);
        } catch (...) {
        }
    }
    ScaleDatabase(const ScaleDatabase&) = delete;
    ScaleDatabase& operator=(const ScaleDatabase&) = delete;
    const std::string& name() const { return m_name; }
    PGconn* connect() const { return scaleConnect(m_name); }

private:
    std::string m_name;
};

} // namespace benchsupport
