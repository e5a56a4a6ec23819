#pragma once

// The main window's two background jobs: the ping of the database server
// and the online-invoice watch. Both compute on a worker thread of their own
// and hand a plain result back to the main thread; nothing of the data
// module crosses: the watch opens its own connection from a copy of the
// connection settings.

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QString>

#include "platform/db/connection.h"

class QThread;

namespace shell {

// The time in milliseconds a TCP connection to `host`:`port` took to be
// accepted (at least 1, so that a loopback answer is an answer); 0 or less
// when there was none within `timeoutMs`.
int PingByWmi(const QString& host, int port, int timeoutMs = 3000);

// Runs `sql` on `conn` and gives the first row's values joined by ","; an
// empty text on any error.
QString GetSQLResultPrivate(const QString& sql, platform::db::Connection& conn);

// The five warnings of the online-invoice watch, in the order of the panels
// Panel_net, Panel_notuniq, Panel_navelmaradas,
// Panel_nav_valszban_figyelmeztetes, Panel_nav_valszban_informacio.
struct NavWarnings {
    std::array<bool, 5> flags{};
    bool connected = false;
};

// The five counts of the watch, in the order above.
const std::array<QString, 5>& NavWarningCounts();
// " FROM ... WHERE ..." of the overdue documents: marked for sending,
// created more than an hour and less than 31 days ago, without a log row
// (alias rmf). The overdue count and the overdue panel's message share it.
QString OverdueDocumentsFrom();
// The notice of the documents not sent in time: the age of the first, their
// count and their numbers.
QString OverdueMessage(platform::db::Connection& conn);

// The watch's work on its own connection: connects (retrying 1 s apart for
// up to `retrySeconds`, giving up early when `stop` is set), runs the five
// counts, disconnects.
NavWarnings ComputeNavWarnings(const platform::db::ConnectionParams& params, const std::atomic<bool>& stop,
                               int retrySeconds = 30);

// One background job at a time of each kind: start() runs `work` on a
// thread of its own and calls `done` with its result on the owner's thread
// (queued). stop() asks a running job to end and waits for it.
class BackgroundJobs : public QObject {
public:
    explicit BackgroundJobs(QObject* owner);
    ~BackgroundJobs() override;

    void startPing(const QString& host, int port, std::function<void(int ms)> done);
    void startWatch(const platform::db::ConnectionParams& params, std::function<void(const NavWarnings&)> done);
    bool pingRunning() const { return m_ping != nullptr; }
    bool watchRunning() const { return m_watch != nullptr; }
    // Asks both jobs to end and waits for them (each ends within seconds).
    void stopAll();
    // The watch's connect retries, in seconds (tests shorten it).
    void setWatchRetrySeconds(int s) { m_retrySeconds = s; }

private:
    QThread* m_ping = nullptr;
    QThread* m_watch = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    int m_retrySeconds = 30;
};

} // namespace shell
