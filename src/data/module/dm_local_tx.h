#pragma once

// How the data module's writing services take part in their caller's
// transaction.

#include <type_traits>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace dmtx {

// True when the caller has a transaction open on `conn`, or has switched the
// connection out of autocommit (its transaction then starts with the next
// statement and is the caller's to end).
inline bool CallerOwnsTransaction(const platform::db::Connection& conn)
{
    return conn.inTransaction() || !conn.autoCommit();
}

// Runs `body` inside the caller's transaction when there is one, under a
// savepoint: a failure undoes only this step, leaves the caller's
// transaction usable and is passed on. Without a caller's transaction the
// body runs in a transaction of its own that is committed at the end (rolled
// back on failure).
template <class F>
decltype(auto) InCallerTransaction(platform::db::Connection& conn, F&& body)
{
    // With autocommit off the caller's transaction begins here, so that the
    // step joins it instead of committing on its own.
    if (!conn.autoCommit() && !conn.inTransaction()) conn.begin();
    auto tx = platform::db::Transaction::joinOrBegin(conn);
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        tx.commit();
    } else {
        auto result = body();
        tx.commit();
        return result;
    }
}

} // namespace dmtx
