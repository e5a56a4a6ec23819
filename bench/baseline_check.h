// The server's answer to every statement of a benchmark's bare-libpq
// baseline is checked: a baseline statement that fails does less work than
// the program does, so its floor is too low and the ratio looks worse (or, if
// the program's side fails alike, proves nothing). Any failed baseline
// statement fails the benchmark: it says so and exits with status 1.
#pragma once

#include <cstdio>

#include <libpq-fe.h>

namespace benchsupport {

inline int g_baselineFailures = 0;

// True when the server carried out the statement; otherwise prints its
// message (the first few times) and counts the failure. `what` names the
// statement in the message.
inline bool baselineOk(const PGresult* r, const char* what = "")
{
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return true;
    if (++g_baselineFailures <= 5)
        std::fprintf(stderr, "baseline statement failed%s%s: %s", *what ? " " : "", what,
                     r ? PQresultErrorMessage(r) : "no result\n");
    return false;
}

// Checks and frees a result whose rows nobody reads.
inline void baselineDone(PGresult* r, const char* what = "")
{
    baselineOk(r, what);
    PQclear(r);
}

// The benchmark's exit status: 1 after any failed baseline statement.
inline int baselineStatus()
{
    if (g_baselineFailures == 0) return 0;
    std::printf("FAILED: %d baseline statements failed, so the baseline did less work than the program\n",
                g_baselineFailures);
    return 1;
}

} // namespace benchsupport
