#pragma once

// Small look-ups of reference rows on a connection (the data module's main
// one for its callers): the country list, a stored file's record, a process
// header, and the split of a street address by the public-space kinds. A
// database failure throws platform::db::DbError.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/file_store_records.h"
#include "data/label_records.h"

namespace platform::db {
class Connection;
}

namespace dmref {

// Every ctr_name of wsh_co_country in name order.
QStringList GetCountryList_from_database(platform::db::Connection& conn);
// For a key above 0: kod 0 and an empty name, then the whole record when
// exactly one row has the key. Keys of 0 or less leave it untouched.
void GetFileEgysegInfo(platform::db::Connection& conn, int kod, TFileEgyseg& info);
void Getfolyamat_def_fejInfo(platform::db::Connection& conn, int kod, Tfolyamat_def_fej& info);
// Splits a street address at the first public-space kind of _kozterulet
// found between blanks; leaves `bontott` unchanged when none is found.
void cim_bontas(platform::db::Connection& conn, const QString& cim, Tbontott_cim& bontott);

} // namespace dmref
