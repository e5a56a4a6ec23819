#pragma once

// The barcode prompt's search. It runs without a window, so that the dialog,
// its tests and the benchmark share it.
//
// A typed barcode is looked up by equality; only a barcode that ends in "%"
// is a prefix search (the rest of the text taken literally, "_" included).
// Both forms are bound statements that use the barcode index whatever the
// value.

#include <QtCore/QString>

#include "data/z_query.h"

namespace platform::db {
class Connection;
}

namespace items {

// How a typed barcode is searched: exactly, or as a prefix with its range in
// "C" order (the bounds the pattern index is scanned by) and the LIKE pattern
// that keeps the range exact.
struct VonalkodMinta {
    bool elotag = false;
    QString ertek;   // exact: the barcode; prefix: the prefix
    QString felso;   // prefix: the lowest text above every text beginning with the prefix
    QString minta;   // prefix: the LIKE pattern (escaped prefix followed by "%")
};
VonalkodMinta vonalkodMinta(const QString& typed);

enum class VonalkodTalalat { Nincs, Egy, Tobb };

// The prompt's item query (`ZQuery_vk`): items of status 1 carrying the
// barcode.
class VonalkodKereso {
public:
    // `conn`: the connection the search reads on (not null).
    explicit VonalkodKereso(platform::db::Connection* conn);

    TZReadOnlyQuery& ZQuery_vk() { return m_query; }
    // Reopens the query on the typed barcode; an empty text searches nothing.
    VonalkodTalalat keres(const QString& vonalkod);
    // The current row's item code; 0 when the query holds none.
    int valasztottKod() const;
    void bezar() { m_query.close(); }

private:
    TZReadOnlyQuery m_query;
};

} // namespace items
