#pragma once

// Small helpers the category and price-kind windows share.

#include <QtCore/QString>

#include "data/dm.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace fajta {

// A language text of window "All" with its Hungarian default.
inline QString langText(const QString& key, const QString& def)
{
    QString text = def;
    if (TDM::hasInstance()) TDM::instance().GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

// A row is being edited or inserted.
inline bool editing(const platform::db::Dataset& ds)
{
    return ds.state() == platform::db::DatasetState::Edit || ds.state() == platform::db::DatasetState::Insert;
}

// The name a listed row shows for its code in `kodMezo`: the one the list's
// own statement joined for the code it read (columns `nev_kod` and
// `nev_szoveg`), or, for a code changed in the row since (a new pick, a new
// row), the one `oneRowSql` looks up for it alone. Empty without a code.
inline QString joinedOrLookedUpName(platform::db::Dataset& ds, platform::db::Connection& conn, const QString& kodMezo,
                                    const char* oneRowSql)
{
    const QVariant kod = ds.fieldByName(kodMezo).value();
    if (platform::db::isNullValue(kod)) return {};
    const platform::db::Field& olvasott = ds.fieldByName(QStringLiteral("nev_kod"));
    if (!olvasott.isNull() && olvasott.value().toLongLong() == kod.toLongLong())
        return ds.fieldByName(QStringLiteral("nev_szoveg")).asString();
    const platform::db::Result r = conn.exec(QString::fromLatin1(oneRowSql), {kod});
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

} // namespace fajta
