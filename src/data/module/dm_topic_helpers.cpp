#include "data/module/dm_topic_helpers.h"

#include <array>

#include "data/dm.h"
#include "data/ini_funct_settings.h"

namespace dmtopic {

QString StampUserId()
{
    return IniFunct::MainTable.UserId;
}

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
    if (!column.isEmpty()) dm.GetBizonylat_nyelvInfo(number, column, text);
    return text;
}

} // namespace dmtopic
