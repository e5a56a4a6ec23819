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

#include <vector>

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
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
    void clear() { m_results.clear(); }
    bool isEmpty() const { return m_results.isEmpty(); }
    // The kept answer to the statement with these values, when there is one.
    bool find(const QString& sql, const QVariantList& params, platform::db::Result& out) const
    {
        const auto it = m_results.constFind(keyOf(sql, params));
        if (it == m_results.constEnd()) return false;
        out = *it;
        return true;
    }
    // The answer to the statement with these values, read by the caller
    // along with other statements.
    void put(const QString& sql, const QVariantList& params, const platform::db::Result& r)
    {
        m_results.insert(keyOf(sql, params), r);
    }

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

// Reads sent ahead, all together, at the start of one action of a document
// window (its showing, the start of a new document, a header value chosen):
// the reads the same action asked for the last time it ran (settings, code
// tables, the partner's record and balance, the newest document dates), as
// far as they go through readAhead() or documentConstant(). A far server
// then costs one round trip for all of them instead of one each. The answers
// serve the action's reads until it ends; a read the action did not ask last
// time goes to the server and is sent ahead the next time; one read ahead
// that the action no longer asks is dropped with it. So every value is read
// during the action that uses it, never kept beyond it.
class ReadsAhead;

inline ReadsAhead*& activeReadsAhead()
{
    thread_local ReadsAhead* active = nullptr;
    return active;
}

class ReadsAhead {
public:
    // `owner` and `action` name the action (the data module whose
    // connection it reads through, and what it is); the reads it asked the
    // last time are sent now over `conn`, in one exchange. `subject` is the
    // value the action is about (a partner's code): a value read for the
    // last subject is read for this one. Within an action already running
    // on this thread (a handler the start of a document calls), the outer
    // one reads ahead for both.
    ReadsAhead(platform::db::Connection& conn, const void* owner, const QString& action,
               const QVariant& subject = {})
        : m_previous(activeReadsAhead())
    {
        if (m_previous) return;
        m_key = QString::number(quintptr(owner), 16) + u'/' + action;
        m_subject = subject;
        activeReadsAhead() = this;
        const Asked last = asked().value(m_key);
        if (last.statements.size() < 2 || !conn.isConnected() || conn.inTransaction()) return;
        const bool newSubject = !last.subject.isNull() && !subject.isNull() && last.subject != subject;
        std::vector<platform::db::BatchStatement> batch;
        std::vector<QVariantList> params;
        batch.reserve(last.statements.size());
        for (const Statement& st : last.statements) {
            QVariantList p = st.params;
            if (newSubject)
                for (QVariant& v : p)
                    if (v == last.subject) v = subject;
            batch.push_back({st.sql.toUtf8(), p});
            params.push_back(std::move(p));
        }
        try {
            const std::vector<platform::db::Result> results = conn.execReadBatch(batch);
            for (size_t i = 0; i < results.size() && i < last.statements.size(); ++i)
                m_answers.put(last.statements[i].sql, params[i], results[i]);
        } catch (const platform::db::DbError&) {
            // Each read then asks on its own, and meets the fault itself.
            m_answers.clear();
        }
    }
    ~ReadsAhead()
    {
        if (m_previous || activeReadsAhead() != this) return;
        activeReadsAhead() = nullptr;
        asked().insert(m_key, Asked{m_asked, m_subject});
    }
    ReadsAhead(const ReadsAhead&) = delete;
    ReadsAhead& operator=(const ReadsAhead&) = delete;

    // The answer read ahead (or read before in this action), else `read`'s.
    template <class Read>
    platform::db::Result get(const QString& sql, const QVariantList& params, Read&& read)
    {
        platform::db::Result r;
        if (m_answers.find(sql, params, r)) {
            note(sql, params);
            return r;
        }
        r = read();
        note(sql, params);
        m_answers.put(sql, params, r);
        return r;
    }

private:
    struct Statement {
        QString sql;
        QVariantList params;
    };
    struct Asked {
        std::vector<Statement> statements;
        QVariant subject;
    };
    static constexpr size_t kMostAsked = 32;

    // What each action asked the last time it ran, by action.
    static QHash<QString, Asked>& asked()
    {
        thread_local QHash<QString, Asked> byAction;
        return byAction;
    }
    void note(const QString& sql, const QVariantList& params)
    {
        if (m_asked.size() >= kMostAsked) return;
        for (const Statement& st : m_asked)
            if (st.sql == sql && st.params == params) return;
        m_asked.push_back({sql, params});
    }

    ReadsAhead* m_previous;
    QString m_key;
    QVariant m_subject;
    DocumentLookups m_answers;
    std::vector<Statement> m_asked;
};

// The statement's result: as read ahead for the action running on this
// thread, otherwise `read`'s. Only for reads.
template <class Read>
platform::db::Result readAhead(const QString& sql, const QVariantList& params, Read&& read)
{
    if (ReadsAhead* a = activeReadsAhead()) return a->get(sql, params, read);
    return read();
}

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
    const auto server = [&] { return readAhead(sql, params, read); };
    if (DocumentLookups* c = activeLookups()) return c->get(sql, params, server);
    return server();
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
