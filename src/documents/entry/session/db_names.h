#pragma once

// The data-access names the documents' code uses unqualified, in one place.

#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/db/result.h"
#include "platform/db/value.h"
#include "platform/decimal/decimal.h"

namespace documents {

using platform::Decimal;
using platform::RoundingMode;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::DbError;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::MemTable;
using platform::db::Query;
using platform::db::Result;
using platform::db::SilentAbort;

} // namespace documents
