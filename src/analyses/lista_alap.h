#pragma once

// What the headers of the lists' rules share: the filter and statement
// types, the read-only query, and the connection and report they name.

#include <memory>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/sales/ertekesites_szuro.h"
#include "data/z_query.h"

namespace platform::db {
class Connection;
class Dataset;
class MemTable;
} // namespace platform::db
namespace platform::report {
class Band;
class Control;
class DataSource;
class Report;
} // namespace platform::report
