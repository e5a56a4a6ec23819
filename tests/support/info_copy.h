#pragma once

// A private copy of the information database's stand-in, loaded from
// database/info, so that a test may change its rows.

#include <string>

#include "support/sql_session.h"

namespace testsupport {

class InfoCopy {
public:
    explicit InfoCopy(const std::string& hint) : m_session(hint, false)
    {
        for (const char* folder : {"info", "info/reference"})
            for (const auto& f : sourceSqlFiles(folder)) m_session.script(readSourceFile(f));
    }
    SqlSession& session() { return m_session; }
    // The number of rows of a table of the copy.
    std::string count(const std::string& table) { return m_session.scalar("SELECT count(*) FROM " + table); }

private:
    SqlSession m_session;
};

} // namespace testsupport
