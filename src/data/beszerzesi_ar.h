#pragma once
// The last purchase price of an item written by a document's save, which
// holds the transaction (and undoes all of it on a failure) itself.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;

namespace dmprices {

// As TDM::SetTetelUtolsoBeszerzesiAr, with its automatic prices, in the
// caller's transaction without a savepoint of its own: 1 when the item was
// found.
int utolsoBeszerzesiArEbben(TDM& dm, int tetelKod, const QString& deviza, const platform::Decimal& arHuf,
                            const QDate& datum, const platform::Decimal& arDeviza, const platform::Decimal& alapArHuf,
                            const platform::Decimal& alapArDeviza);

} // namespace dmprices
