#include "items/fajta_helpers.h"

#include "data/lang_service.h"

namespace fajta {

QString langText(TDM& dm, const QString& key, const QString& def)
{
    QString text = def;
    langOf(dm).GetLangText(QStringLiteral("All"), key, text, def);
    return text;
}

} // namespace fajta
