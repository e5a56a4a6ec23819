#pragma once

// The statement a list or an offer sent last, kept for support in the
// user's own temporary folder: the text with its bound values listed under
// it, never spliced in.

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "data/temp_folder.h"

namespace documents::entry {

inline void mentettLekerdezes(const QString& fajl, const QString& sql, const QVariantList& ertekek)
{
    QString szoveg = sql + QStringLiteral("\n");
    for (int i = 0; i < ertekek.size(); ++i)
        szoveg += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(ertekek[i].toString());
    IniFunct::WriteTempText(fajl, szoveg.toUtf8(), true);
}

} // namespace documents::entry
