/*
 * Reads document phrases and writes audit lines on the connection it is given, so the statements
 * join whatever transaction the caller has open there.
 */
#include "data/dm_local_seams.h"

#include <array>

#include "platform/db/connection.h"

namespace dmseam {

QString LangColumn(const QString& langCode)
{
    static const std::array<const char*, 5> codes = {"0000040e", "00000409", "00000407", "0000040c", "00000419"};
    const QString code = langCode.trimmed().toLower();
    for (const char* c : codes)
        if (code == QLatin1String(c)) return QStringLiteral("lang_") + code;
    return {};
}

QString DocumentPhrase(platform::db::Connection& conn, int number, const QString& langCode)
{
    // The name is joined into the SQL text, since a column cannot be a bound parameter, so it must
    // come from LangColumn. COALESCE makes a NULL phrase read like a missing one.
    const QString column = LangColumn(langCode);
    if (column.isEmpty()) return {};
    const auto r = conn.exec(QStringLiteral("SELECT COALESCE(") + column +
                                 QStringLiteral(", '') FROM bizonylat_nyelv WHERE order_field = $1::integer"),
                             {qlonglong(number)});
    return r.rowCount() > 0 ? r.asString(0, 0) : QString();
}

void AddLogItem(platform::db::Connection& conn, const QString& category, const QString& text)
{
    conn.exec(QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ($1, $2, $3)"),
              {StampUserId(), category, text});
}

} // namespace dmseam
