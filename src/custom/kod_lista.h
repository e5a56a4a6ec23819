#pragma once

// Codes as a statement's array parameter.

#include <QtCore/QList>
#include <QtCore/QVariantList>

namespace custom {

// The codes of `l`, in order, as one bound list (`= ANY(:param)`).
inline QVariantList kodLista(const QList<int>& l)
{
    QVariantList out;
    out.reserve(l.size());
    for (int v : l) out << v;
    return out;
}

} // namespace custom
