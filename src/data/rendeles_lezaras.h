#pragma once

// Whether a supplier order may be closed (StornoService::RendelesLezaras), read from
// the database as it stands now rather than from a list read earlier.

#include <QtCore/QString>

namespace platform::db {
class Connection;
}

// The refusal of closing the document `kod`, empty when it may be closed:
// only a live supplier order that was not closed before. An order closed
// once is replaced by the copy that points at it; that copy counts as the
// closed order too.
QString RendelesLezarasAkadaly(platform::db::Connection& conn, int kod);
