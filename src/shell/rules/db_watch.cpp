/*
 * Times the database server's answer and looks for troubled online invoices, on worker threads so
 * that the main window need not wait for the network. A job's thread is kept in a slot, which
 * marks that kind of job as busy and later proves that a queued answer still belongs to a current
 * job. Answers return through the owner's event loop, so that loop has to run for a slot to become
 * free again. Stopping works through a shared flag that the watch polls. The overdue count and the
 * overdue notice share one set of SQL conditions and so describe the same documents.
 */
#include "shell/rules/db_watch.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtNetwork/QTcpSocket>

namespace shell {

int PingByWmi(const QString& host, int port, int timeoutMs)
{
    QTcpSocket socket;
    QElapsedTimer t;
    t.start();
    socket.connectToHost(host, quint16(port));
    // A refused connection, an unknown host name and a timeout all end here as -1.
    if (!socket.waitForConnected(timeoutMs)) return -1;
    const qint64 ms = t.elapsed();
    // The time is already taken, so closing does not count; abort() drops the connection without
    // waiting for the other side.
    socket.abort();
    // A loopback answer comes within the millisecond; it is still an answer.
    return int(std::max<qint64>(ms, 1));
}

QString GetSQLResultPrivate(const QString& sql, platform::db::Connection& conn)
{
    // No exception may leave a worker thread, or the whole program would end. The watch reads the
    // empty text as the number 0, so a count that fails leaves its flag off.
    try {
        const platform::db::Result r = conn.exec(sql);
        if (r.rowCount() == 0) return {};
        QStringList values;
        // A null keeps its place as an empty value: the row 3, NULL, 5 becomes "3,,5".
        for (int c = 0; c < r.columnCount(); ++c) values << (r.isNull(0, c) ? QString() : r.asString(0, c));
        return values.join(u',');
    } catch (...) {
        return {};
    }
}

namespace {

// The age of a document from its creation date and time, on the firm's
// clock of the session.
QString navAge() { return QStringLiteral("(LOCALTIMESTAMP - (rmf.c_date + rmf.c_time))"); }

// The arguments are pasted into the SQL as they stand, so they must be fixed texts like those in
// NavWarningCounts. An invoice row without its document has a null age, fails the interval test
// and is not counted.
QString invoiceCount(const QString& status, const QString& days, const QString& codes)
{
    return QStringLiteral("SELECT count(*) FROM nav_invoices LEFT JOIN raktar_mozgas_fej rmf ON nav_invoices.fej_kod = "
                          "rmf.kod WHERE (deleted_trans = 0) AND (invoice_status = '")
           + status + QStringLiteral("') AND (") + navAge() + QStringLiteral(" < interval '") + days
           + QStringLiteral("') AND ") + codes + QStringLiteral(" LIMIT 1");
}

} // namespace

QString OverdueDocumentsFrom()
{
    // Both age limits are strict: a document 59 minutes old is not overdue yet, one of two hours
    // is, and one of exactly 31 days has dropped out.
    return QStringLiteral(" FROM raktar_mozgas_fej rmf LEFT JOIN nav_invoices ni ON ni.fej_kod = rmf.kod "
                          "WHERE (rmf.nav_kuldendo = 1) AND ")
           + navAge() + QStringLiteral(" > interval '1:00:00' AND ") + navAge()
           + QStringLiteral(" < interval '31 days' AND (ni.log_id is null)");
}

QString OverdueMessage(platform::db::Connection& c)
{
    // "First" means the lowest kod. With nothing overdue the age and the number list stay empty
    // and the count reads 0. Query errors pass to the caller.
    const QString from = OverdueDocumentsFrom();
    // The age of the first overdue document, from its issue date.
    const platform::db::Result age = c.exec(
        QStringLiteral("SELECT date_trunc('second', LOCALTIMESTAMP - (rmf.kelte + rmf.c_time))") + from
        + QStringLiteral(" ORDER BY rmf.kod LIMIT 1"));
    const platform::db::Result count = c.exec(QStringLiteral("SELECT count(*)") + from);
    const platform::db::Result numbers = c.exec(QStringLiteral("SELECT rmf.bizonylatszam") + from
                                                + QStringLiteral(" ORDER BY rmf.kod"));
    QStringList list;
    for (int i = 0; i < numbers.rowCount(); ++i) list << numbers.asString(i, 0);
    return QStringLiteral("A 31 napnál nem régebbi be nem küldött bizonylat beküldési elmaradása: ")
           + (age.rowCount() > 0 && !age.isNull(0, 0) ? age.asString(0, 0) : QString())
           + QStringLiteral("\n\nEl nem küldött számlák darabszáma: ")
           + (count.rowCount() > 0 ? count.asString(0, 0) : QStringLiteral("0"))
           + QStringLiteral("\n\nSzámlaszámok: ") + list.join(QStringLiteral(", "));
}

const std::array<QString, 5>& NavWarningCounts()
{
    // Built once at the first call; C++ makes that initialisation thread-safe, which matters
    // because the watch calls this from its worker. The position of a query here is the position
    // of its flag in NavWarnings, so reordering one means reordering the other.
    static const std::array<QString, 5> sql{
        invoiceCount(QStringLiteral("ABORTED"), QStringLiteral("7 days"),
                     QStringLiteral("(not(warn_error_codes LIKE '%INVOICE_NUMBER_NOT_UNIQUE%'))")),
        invoiceCount(QStringLiteral("ABORTED"), QStringLiteral("3 days"),
                     QStringLiteral("(warn_error_codes LIKE '%INVOICE_NUMBER_NOT_UNIQUE%')")),
        QStringLiteral("SELECT COUNT(rmf.*)") + OverdueDocumentsFrom(),
        invoiceCount(QStringLiteral("DONE"), QStringLiteral("3 days"),
                     QStringLiteral("((abort_error_codes LIKE '%WARN%') or (warn_error_codes LIKE '%WARN%'))")),
        invoiceCount(QStringLiteral("DONE"), QStringLiteral("3 days"),
                     QStringLiteral("((abort_error_codes LIKE '%INFO%') or (warn_error_codes LIKE '%INFO%'))")),
    };
    return sql;
}

NavWarnings ComputeNavWarnings(const platform::db::ConnectionParams& params, const std::atomic<bool>& stop,
                               int retrySeconds)
{
    NavWarnings out;
    platform::db::ConnectionParams p = params;
    p.applicationName = QStringLiteral("Lumaro online-invoice watch");
    // A short limit on each attempt brings the loop back to the stop flag soon.
    p.connectTimeout = 3;
    platform::db::Connection conn(QStringLiteral("ZConnection_nav_watch"), p);
    QElapsedTimer t;
    t.start();
    while (!stop) {
        try {
            conn.connect();
            break;
        } catch (const platform::db::DbError&) {
            // The time is checked only after a failed attempt, so even retrySeconds = 0 makes one
            // attempt.
            if (t.elapsed() >= qint64(retrySeconds) * 1000) break;
            // The pause of one second is cut into ten slices, so a stop request waits for one
            // slice at most.
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // connected stays false here, which tells "could not look" apart from "nothing found"; the
    // flags are all false in both cases.
    if (!conn.isConnected()) return out;
    out.connected = true;
    for (size_t i = 0; i < out.flags.size() && !stop; ++i)
        out.flags[i] = GetSQLResultPrivate(NavWarningCounts()[i], conn).toLongLong() > 0;
    conn.disconnect();
    return out;
}

BackgroundJobs::BackgroundJobs(QObject* owner)
    : QObject(owner)
{
}

BackgroundJobs::~BackgroundJobs()
{
    // The workers hold references to the slots in this object, so they must have ended before its
    // members go.
    stopAll();
}

void BackgroundJobs::stopAll()
{
    // Only the watch reads this flag; a running ping ends by its own timeout. The flag is raised
    // before the waiting starts, and wait() comes before delete because a QThread must not be
    // destroyed while it runs.
    m_stop->store(true);
    for (QThread** t : {&m_ping, &m_watch}) {
        if (!*t) continue;
        (*t)->wait();
        delete *t;
        *t = nullptr;
    }
    // Hand-overs already queued find their job gone and do nothing.
    m_stop = std::make_shared<std::atomic<bool>>(false);
}

namespace {

// Ends a job whose result has come: its thread is at its end or about to be.
void reapJob(QThread*& slot)
{
    // The slot is emptied before `done` is called, so `done` may start the next job of the same
    // kind.
    QThread* t = slot;
    slot = nullptr;
    t->wait();
    delete t;
}

// Runs `work` on a low-priority thread kept in `slot`, unless one runs there
// already. Its answer goes to `done` on `owner`'s thread once the thread is
// reaped, unless the job was dropped meanwhile; a work that answers nothing
// (it was stopped) hands nothing back. The owner outlives its threads:
// stopAll() waits for them first.
template <class Answer>
void startJob(QObject* owner, QThread*& slot, std::function<std::optional<Answer>()> work,
              std::function<void(const Answer&)> done)
{
    // A request made while the slot is taken is dropped together with its `done`. The slot is read
    // and changed on the owner's thread only, never by the worker, so it needs no lock as long as
    // jobs are started and stopped there.
    if (slot) return;
    QThread* thread = QThread::create([owner, &slot, work = std::move(work), done = std::move(done)] {
        const std::optional<Answer> answer = work();
        // This leaves the slot filled, so a work may answer nothing only when stopAll() is already
        // waiting for it and will clear the slot.
        if (!answer) return;
        QThread* me = QThread::currentThread();
        QMetaObject::invokeMethod(
            owner,
            [&slot, answer = *answer, done, me] {
                if (slot != me) return;
                reapJob(slot);
                done(answer);
            },
            Qt::QueuedConnection);
    });
    slot = thread;
    thread->start(QThread::LowPriority);
}

} // namespace

void BackgroundJobs::startPing(const QString& host, int port, std::function<void(int)> done)
{
    // A failed ping also answers, with -1, so its slot is freed in either case.
    startJob<int>(this, m_ping, [host, port]() -> std::optional<int> { return PingByWmi(host, port); }, std::move(done));
}

void BackgroundJobs::startWatch(const platform::db::ConnectionParams& params,
                                std::function<void(const NavWarnings&)> done)
{
    // The worker keeps its own share of the flag: stopAll() puts a new flag in m_stop, and the old
    // job must still see the raised one.
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const int retry = m_retrySeconds;
    startJob<NavWarnings>(
        this, m_watch,
        [params, stop, retry]() -> std::optional<NavWarnings> {
            NavWarnings w = ComputeNavWarnings(params, *stop, retry);
            // A stop between two counts leaves the later flags unset, so the partial result is
            // dropped.
            if (*stop) return std::nullopt;
            return w;
        },
        std::move(done));
}

} // namespace shell
