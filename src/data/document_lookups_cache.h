#pragma once
// Look-ups a document repeats for every line although their answer stays the
// same while it is open: the pricing settings, the currency's default price
// kind, the partner's flags and discounts, the item-naming settings. The open
// document owns one cache and makes it active while it fills or prices a
// line; the data module's readers then ask the server once per distinct
// statement and values. The values belong to the key, so a line priced for
// another partner, currency or kind never gets the old answer; the owner
// empties the cache when a new document starts, when the window is shown
// again and when a header value these depend on changes, so that a master
// record changed meanwhile is read afresh for the next document.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

namespace dmcache {

class DocumentLookups {
public:
    // The statement's result, read by `read` the first time these values
    // are asked while the cache lives.
    template <class Read>
    platform::db::Result get(const QString& sql, const QVariantList& params, Read&& read)
    {
        const QString key = keyOf(sql, params);
        const auto it = m_results.constFind(key);
        if (it != m_results.constEnd()) return *it;
        platform::db::Result r = read();
        m_results.insert(key, r);
        return r;
    }
    // The answer to the statement with these values, read by the caller
    // along with other statements.
    void put(const QString& sql, const QVariantList& params, const platform::db::Result& r)
    {
        m_results.insert(keyOf(sql, params), r);
    }
    void clear() { m_results.clear(); }
    bool isEmpty() const { return m_results.isEmpty(); }

private:
    static QString keyOf(const QString& sql, const QVariantList& params)
    {
        QString key = sql;
        for (const QVariant& v : params) {
            key += QChar(0x1f);
            appendKey(key, v);
        }
        return key;
    }
    // A null and an empty text, or 1 and "1", are different questions; a
    // list (the keys of an "= ANY($1)") is its values in order, each as
    // another value (a list's own text form is empty, as an amount's is).
    static void appendKey(QString& key, const QVariant& v)
    {
        if (v.isNull()) {
            key += QStringLiteral("\x1e");
            return;
        }
        key += QString::number(v.typeId()) + u':';
        if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
            key += u'[';
            for (const QVariant& e : v.toList()) {
                appendKey(key, e);
                key += QChar(0x1d);
            }
            key += u']';
            return;
        }
        // An amount has no text form of its own among the variant's.
        if (v.metaType() == QMetaType::fromType<platform::Decimal>()) key += v.value<platform::Decimal>().toString();
        else key += v.toString();
    }

    QHash<QString, platform::db::Result> m_results;
};

// The cache of the document whose line is being filled on this thread; none
// outside of that.
inline DocumentLookups*& activeLookups()
{
    thread_local DocumentLookups* active = nullptr;
    return active;
}

// Makes a document's cache the active one for its lifetime.
class ActiveLookups {
public:
    explicit ActiveLookups(DocumentLookups& cache) : m_previous(activeLookups()) { activeLookups() = &cache; }
    ~ActiveLookups() { activeLookups() = m_previous; }
    ActiveLookups(const ActiveLookups&) = delete;
    ActiveLookups& operator=(const ActiveLookups&) = delete;

private:
    DocumentLookups* m_previous;
};

// The statement's result: from the active document's cache when a line is
// being filled, otherwise read every time.
template <class Read>
platform::db::Result documentConstant(const QString& sql, const QVariantList& params, Read&& read)
{
    if (DocumentLookups* c = activeLookups()) return c->get(sql, params, read);
    return read();
}

// Reads one line repeats while it is filled (its pricing and its list price
// both ask for the item's price of the default kind): kept only while that
// line is filled, so nothing outlives it.
inline DocumentLookups*& activeLineReads()
{
    thread_local DocumentLookups* active = nullptr;
    return active;
}

class LineReads {
public:
    LineReads() : m_previous(activeLineReads()) { activeLineReads() = &m_cache; }
    ~LineReads() { activeLineReads() = m_previous; }
    LineReads(const LineReads&) = delete;
    LineReads& operator=(const LineReads&) = delete;

private:
    DocumentLookups m_cache;
    DocumentLookups* m_previous;
};

// The statement's result: read once while a line is filled, otherwise every time.
template <class Read>
platform::db::Result lineConstant(const QString& sql, const QVariantList& params, Read&& read)
{
    if (DocumentLookups* c = activeLineReads()) return c->get(sql, params, read);
    return read();
}

} // namespace dmcache
