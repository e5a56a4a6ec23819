/*
 * Gives the data module's topics their user stamp, kept queries and language-dependent document
 * phrases.
 */
#include "data/module/dm_topic_helpers.h"

#include <array>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"

namespace dmtopic {

QString StampUserId()
{
    return IniFunct::MainTable.UserId;
}

std::unique_ptr<TZQuery> keptQuery(platform::db::Connection& conn, const QString& name, const QStringList& lines)
{
    auto q = std::make_unique<TZQuery>(&conn);
    q->setName(name);
    q->sql().setLines(lines);
    return q;
}

// Unlike dmsupport::langColumn, an unknown or empty code gives an empty name here, not an
// exception or a default.
QString LangColumn(const QString& langCode)
{
    static const std::array<const char*, 5> codes = {"0000040e", "00000409", "00000407", "0000040c", "00000419"};
    const QString code = langCode.trimmed().toLower();
    for (const char* c : codes)
        if (code == QLatin1String(c)) return QStringLiteral("lang_") + code;
    return {};
}

QString DocumentPhrase(TDM& dm, int number, const QString& langCode)
{
    const QString column = LangColumn(langCode);
    QString text;
    // Without a column there is no look-up and the phrase stays empty.
    if (!column.isEmpty()) dm.GetBizonylat_nyelvInfo(number, column, text);
    return text;
}

} // namespace dmtopic
