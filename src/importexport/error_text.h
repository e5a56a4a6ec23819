#pragma once

// The text of a failure as the user reads it: a Hungarian sentence for the
// database's refusals of a row (a key met twice, a code that is not there, an
// empty mandatory field, a value out of range) with the rule's name, a
// refusal's sentence, or what() else. The server's own English text goes to
// the log through the caller's error path only.

#include <exception>

#include <QtCore/QString>

#include "platform/core/user_error.h"
#include "platform/db/db_error.h"

namespace importexport {

inline QString dbRefusalSentence(const platform::db::DbError& db)
{
    const QString state = db.sqlState();
    const QString rule = db.constraintName().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(db.constraintName());
    if (state == QLatin1String("23505")) return QStringLiteral("Ilyen kulcsú sor már van a táblában") + rule + u'.';
    if (state == QLatin1String("23503"))
        return QStringLiteral("A sor olyan kódra hivatkozik, amely nincs meg a kapcsolódó táblában") + rule + u'.';
    if (state == QLatin1String("23502")) return QStringLiteral("Egy kötelező mező üres") + rule + u'.';
    if (state == QLatin1String("23514")) return QStringLiteral("Egy mező értéke nem felel meg a tábla feltételének") + rule + u'.';
    if (state.startsWith(QLatin1String("22"))) return QStringLiteral("A sor egyik értéke nem fér a mezőbe, vagy hibás.");
    return {};
}

inline QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e)) {
        const QString sentence = dbRefusalSentence(*db);
        return sentence.isEmpty() ? db->message() : sentence;
    }
    if (const auto* user = dynamic_cast<const platform::UserError*>(&e)) return user->text();
    return QString::fromUtf8(e.what());
}

} // namespace importexport
