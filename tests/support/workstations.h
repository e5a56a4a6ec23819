#pragma once

// Several workstations at once, each a process of its own with its own data
// module and connection. Header-only: the worker side links the data library,
// the test side only Qt.
//
// Worker:  int main(int argc, char** argv) {
//              return testsupport::runWorkstation(argc, argv, [](TDM& dm, const QStringList& args) { ... });
//          }
//          Arguments: database, workstation number, then its own. It
//          prints "READY" and starts at the test's "go"; nobody sits at it,
//          so every box is answered with OK.
// Test:    testsupport::Workstations w(program);
//          w.start(db, {args of workstation 0}, ...); w.ready(); w.go(); w.finish();

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QtCore/QByteArrayList>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#ifdef LUMARO_WORKSTATION_SIDE
#include <iostream>
#include <string>

#include <QtWidgets/QApplication>

#include "data/ini_funct_settings.h"
#include "platform/ui/dialog_service.h"
#include "support/db_params.h"
#include "support/test_dm.h"
#endif

namespace testsupport {

#ifdef LUMARO_WORKSTATION_SIDE
namespace detail {
inline QString& lastBox()
{
    static QString text;
    return text;
}
class AnswersOk : public platform::ui::DialogService {
public:
    platform::ui::DialogButton show(const platform::ui::DialogRequest& r) override
    {
        lastBox() = (r.kind == platform::ui::DialogKind::Question ? QStringLiteral("question: ") : QString()) + r.text;
        return platform::ui::DialogButton::Ok;
    }
};
} // namespace detail

// The text of the last box the workstation answered ("question: " before a
// question's), so that a worker can report what stopped a build.
inline QString lastBox() { return detail::lastBox(); }

// The worker's main: `body` gets the connected data module and the
// arguments after the workstation number, once the test says go.
inline int runWorkstation(int argc, char** argv,
                          const std::function<int(TDM&, const QStringList&)>& prepare,
                          const std::function<int(TDM&, const QStringList&)>& body)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    if (argc < 3) return 2;
    detail::AnswersOk answers;
    platform::ui::DialogServiceScope scope(&answers);
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    auto params = connectionParams(argv[1]);
    params.applicationName = QStringLiteral("lumaro-workstation-") + QString::fromLatin1(argv[2]);
    testsupport::OwnedDm owned(params);
    TDM& dm = owned.dm();
    QStringList args;
    for (int i = 3; i < argc; ++i) args << QString::fromUtf8(argv[i]);
    if (const int rc = prepare(dm, args)) return rc;
    std::cout << "READY" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    return body(dm, args);
}
#endif

class Workstations {
public:
    explicit Workstations(QString program)
        : m_program(std::move(program))
    {
    }
    ~Workstations()
    {
        for (auto& p : m_procs)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    // Starts one more workstation on `database`; gives its index.
    int start(const std::string& database, const QStringList& args)
    {
        const int i = static_cast<int>(m_procs.size());
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(m_program, QStringList{QString::fromStdString(database), QString::number(i)} + args);
        EXPECT_TRUE(p->waitForStarted(10000)) << "workstation " << i << " did not start";
        m_procs.push_back(std::move(p));
        m_lines.emplace_back();
        return i;
    }
    int count() const { return static_cast<int>(m_procs.size()); }
    QProcess& process(int i) { return *m_procs[i]; }

    // Waits until every workstation said READY.
    testing::AssertionResult ready(int timeoutMs = 60000)
    {
        for (size_t i = 0; i < m_procs.size(); ++i) {
            auto& p = *m_procs[i];
            while (!p.canReadLine())
                if (!p.waitForReadyRead(timeoutMs)) return testing::AssertionFailure() << "workstation " << i << " not ready";
            const QByteArray line = p.readLine().trimmed();
            if (line != "READY") return testing::AssertionFailure() << "workstation " << i << " said " << line.constData();
        }
        return testing::AssertionSuccess();
    }
    void go()
    {
        m_clock.start();
        for (auto& p : m_procs) p->write("go\n");
        // QProcess hands written bytes to the pipe from an event loop; with
        // none running here a workstation would hear "go" only once the test
        // waited on that one, and they would run one after another.
        for (auto& p : m_procs) p->waitForBytesWritten(10000);
    }
    // The lines workstation i wrote so far (read as they come).
    const QByteArrayList& lines(int i)
    {
        collect(i);
        return m_lines[i];
    }
    // Waits until workstation i has written at least n lines.
    bool waitForLines(int i, int n, int timeoutMs = 120000)
    {
        QElapsedTimer t;
        t.start();
        while (lines(i).size() < n) {
            if (t.elapsed() > timeoutMs || m_procs[i]->state() == QProcess::NotRunning) return false;
            m_procs[i]->waitForReadyRead(100);
        }
        return true;
    }
    // Kills workstation i outright (SIGKILL), as a pulled plug would.
    void kill(int i)
    {
        m_procs[i]->kill();
        m_procs[i]->waitForFinished(10000);
        collect(i);
    }
    // Waits for every workstation still running; true when each ended with
    // exit code 0 (a killed one does not count). All are read while they
    // run, so that none stalls on a full output pipe.
    testing::AssertionResult finish(const std::vector<int>& killed = {}, int timeoutMs = 1500000)
    {
        const auto wasKilled = [&](size_t i) {
            return std::find(killed.begin(), killed.end(), static_cast<int>(i)) != killed.end();
        };
        QElapsedTimer t;
        t.start();
        for (bool running = true; running;) {
            running = false;
            for (size_t i = 0; i < m_procs.size(); ++i) {
                auto& p = *m_procs[i];
                if (wasKilled(i) || p.state() == QProcess::NotRunning) continue;
                running = true;
                p.waitForFinished(20);
                collect(static_cast<int>(i));
            }
            if (running && t.elapsed() > timeoutMs) return testing::AssertionFailure() << "a workstation did not finish";
        }
        m_elapsedMs = m_clock.elapsed();
        for (size_t i = 0; i < m_procs.size(); ++i) {
            if (wasKilled(i)) continue;
            auto& p = *m_procs[i];
            collect(static_cast<int>(i));
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return testing::AssertionFailure() << "workstation " << i << " ended with " << p.exitCode();
        }
        return testing::AssertionSuccess();
    }
    // Milliseconds from go to the last finish.
    qint64 elapsedMs() const { return m_elapsedMs; }

private:
    void collect(int i)
    {
        auto& p = *m_procs[i];
        m_partial[i] += p.readAllStandardOutput();
        int nl;
        while ((nl = m_partial[i].indexOf('\n')) >= 0) {
            m_lines[i] << m_partial[i].left(nl).trimmed();
            m_partial[i].remove(0, nl + 1);
        }
    }

    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_procs;
    std::vector<QByteArrayList> m_lines;
    std::map<int, QByteArray> m_partial;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = 0;
};

} // namespace testsupport
