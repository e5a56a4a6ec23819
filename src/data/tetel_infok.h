#pragma once
// The item records of many items in one statement, for work that fills many
// lines at once (a stock count's posting makes documents of every counted
// item): the same record TDM::GetTetelInfo reads for one item.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/dm_info_records.h"
#include "platform/db/connection.h"

class TDM;

namespace dminfo {

// The records of the items that exist among `tetelKodok`, by item key; an
// unknown key is left out. The languages and document kind as for
// TDM::GetTetelInfo.
QHash<int, TTetelInfo> GetTetelInfok(TDM& dm, const QList<int>& tetelKodok, const QString& nyelv,
                                     const QString& masodikNyelv, const QString& bizonylatFajta);

// TDM::GetTetelInfo in two halves, for a caller that sends the item's
// statement together with others in one exchange: the statement, and the
// record from its result (an empty record when the item does not exist).
platform::db::BatchStatement tetelInfoUtasitas(int tetelKod, const QString& nyelv);
void tetelInfoEredmenybol(TDM& dm, const platform::db::Result& r, const QString& nyelv, const QString& masodikNyelv,
                          const QString& bizonylatFajta, TTetelInfo& info);

} // namespace dminfo
