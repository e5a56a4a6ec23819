#pragma once
// Documents made one after another in one transaction (a production run's
// documents, a posting's) each read the same settings and code tables while
// they are opened and filled: the user's and the firm's settings, the owner,
// the cash payment method, the look-up tables, the pricing settings. None of
// these is written by a document's save, and the caller's transaction makes
// the documents one piece of work, so while a series is active on this
// thread each of them is read once for the whole series.
//
//   platform::db::Transaction tx(conn);
//   dmcache::DocumentSeries sorozat;     // until the end of the run
//   ... docbuild::create(), openAutomatic, fill, saveInCallerTransaction ...
//
// Only reads of tables no document save writes go through seriesConstant
// (the settings, the code tables); item rows are kept apart and dropped when
// a save writes one, balances only when the owner says its documents change
// none; reads of documents, stock, prices and partner records stay with the
// document (documentConstant) or are read every time. The series ends with
// its scope, so the next run reads everything afresh; forget() drops what it
// holds at once (a caller that changes a setting in the middle of a run).

#include "data/document_lookups_cache.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/connection.h"

namespace dmcache {

class DocumentSeries;

// The series of documents being made on this thread; none outside of one.
inline DocumentSeries*& activeSeries()
{
    thread_local DocumentSeries* active = nullptr;
    return active;
}

class DocumentSeries {
public:
    DocumentSeries() : m_previous(activeSeries()) { activeSeries() = this; }
    ~DocumentSeries() { activeSeries() = m_previous; }
    DocumentSeries(const DocumentSeries&) = delete;
    DocumentSeries& operator=(const DocumentSeries&) = delete;

    DocumentLookups& reads() { return m_reads; }

    // The item rows the documents read (their lines' items), by statement and
    // keys: kept until a save writes an item row (a receipt's last purchase
    // price), which forgetItems() marks.
    DocumentLookups& itemReads() { return m_items; }
    void forgetItems() { m_items.clear(); }

    // Set by an owner whose documents change no partner's balance (stock
    // documents only: no invoice, delivery note or payment): each partner's
    // balance is then read once for the series, by partner and date.
    void setBalancesUnchanged() { m_balancesUnchanged = true; }
    bool balancesUnchanged() const { return m_balancesUnchanged; }

    // The data module's look-up tables (movement types, warehouses, payment
    // methods, currencies, VAT rates) are read afresh when a document is
    // opened; in a series only for its first document.
    bool lookupsReadAfresh() const { return m_lookupsFresh; }
    void setLookupsReadAfresh() { m_lookupsFresh = true; }

    // Drops everything held: the next read asks the server again.
    void forget()
    {
        m_reads.clear();
        m_items.clear();
        m_lookupsFresh = false;
    }

private:
    DocumentLookups m_reads;
    DocumentLookups m_items;
    bool m_lookupsFresh = false;
    bool m_balancesUnchanged = false;
    DocumentSeries* m_previous;
};

// A read of settings or code tables that no document save writes: once per
// series when one is active, otherwise as documentConstant (once per
// document while one is being filled, else every time).
template <class Read>
platform::db::Result seriesConstant(const QString& sql, const QVariantList& params, Read&& read)
{
    if (DocumentSeries* s = activeSeries()) return s->reads().get(sql, params, read);
    return documentConstant(sql, params, read);
}

// seriesConstant of a one-off read of the program's settings, read as the
// data module's one-off reads are: a ping first when the user asked for it.
inline platform::db::Result settingsRead(platform::db::Connection& conn, const QString& sql,
                                         const QVariantList& params = {})
{
    return seriesConstant(sql, params, [&] {
        TZQuery ping(&conn);
        ping.setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
        ping.PingServerAndReconnect();
        return conn.execPrepared(sql, params);
    });
}

// The first column of the first row as text ("" when there is none or it is
// null), as the data module's GetSQLResult gives a one-column read.
inline QString firstText(const platform::db::Result& r)
{
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
}

// Drops what the active series holds (after a setting was changed within it).
inline void forgetSeriesReads()
{
    if (DocumentSeries* s = activeSeries()) s->forget();
}

// A read of item rows: once per series (until an item row is written in
// it), otherwise every time.
template <class Read>
platform::db::Result seriesItemRead(const QString& sql, const QVariantList& params, Read&& read)
{
    if (DocumentSeries* s = activeSeries()) return s->itemReads().get(sql, params, read);
    return read();
}

// After an item row was written: the series reads items afresh.
inline void forgetSeriesItems()
{
    if (DocumentSeries* s = activeSeries()) s->forgetItems();
}

// A partner's balance: once per series whose documents change no balance,
// otherwise every time.
template <class Read>
platform::db::Result seriesBalance(const QString& sql, const QVariantList& params, Read&& read)
{
    DocumentSeries* s = activeSeries();
    if (s && s->balancesUnchanged()) return s->reads().get(sql, params, read);
    return read();
}

} // namespace dmcache
