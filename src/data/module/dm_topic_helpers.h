#pragma once

// Small helpers shared by the numbering, snapshot, clause, document, cash
// and project topics of the data module.

#include <memory>

#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace dmtopic {

// The login name written into the audit stamps of rows these topics insert
// with their own statements (the logged user, as StoreUserData stamps it).
QString StampUserId();

// The column of a language code ("0000040e" -> "lang_0000040e"); empty for
// a code that is not one of the program's languages. Column names come only
// from this fixed list.
QString LangColumn(const QString& langCode);

// Document phrase `number` of bizonylat_nyelv in a language; empty when the
// language or the phrase is missing.
QString DocumentPhrase(TDM& dm, int number, const QString& langCode);

// A query of its own named `name` on `conn`, its statement the given lines:
// one the data module keeps and opens again and again.
std::unique_ptr<TZQuery> keptQuery(platform::db::Connection& conn, const QString& name, const QStringList& lines);

// A topic's state that the data module keeps behind a pointer, made on first
// use.
template <class T>
T& madeOnFirstUse(std::shared_ptr<T>& state)
{
    if (!state) state = std::make_shared<T>();
    return *state;
}

} // namespace dmtopic
