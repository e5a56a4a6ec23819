#pragma once

// Small helpers the category and price-kind windows share.

#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "platform/db/dataset.h"

namespace fajta {

// A language text of window "All" with its Hungarian default.
QString langText(TDM& dm, const QString& key, const QString& def);

// A row is being edited or inserted.
inline bool editing(const platform::db::Dataset& ds)
{
    return ds.state() == platform::db::DatasetState::Edit || ds.state() == platform::db::DatasetState::Insert;
}

} // namespace fajta
