#pragma once

// A fake xdg-email first on PATH while the object lives: it writes its
// arguments, each ended by a NUL, into a file and exits with the code
// FAKE_XDG_EMAIL_RC asks for (0 when unset). Header-only.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace testsupport {

class FakeXdgEmail {
public:
    FakeXdgEmail()
    {
        EXPECT_TRUE(m_bin.isValid());
        const QString script = m_bin.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$FAKE_XDG_EMAIL_LOG\"; done\n"
                "exit \"${FAKE_XDG_EMAIL_RC:-0}\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_oldPath);
        qputenv("FAKE_XDG_EMAIL_LOG", QFile::encodeName(log()));
        qunsetenv("FAKE_XDG_EMAIL_RC");
    }
    ~FakeXdgEmail()
    {
        qputenv("PATH", m_oldPath);
        qunsetenv("FAKE_XDG_EMAIL_LOG");
        qunsetenv("FAKE_XDG_EMAIL_RC");
    }
    FakeXdgEmail(const FakeXdgEmail&) = delete;
    FakeXdgEmail& operator=(const FakeXdgEmail&) = delete;

    bool valid() const { return m_bin.isValid(); }
    QString log() const { return m_bin.filePath(QStringLiteral("args")); }
    // The arguments of the calls since the last read (the log is emptied).
    QStringList arguments() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QByteArray& a : f.readAll().split('\0')) out << QString::fromUtf8(a);
        out.removeLast(); // after the last NUL
        QFile::remove(log());
        return out;
    }
    // A file of one byte named `name` in the fake's folder.
    QString file(const QString& name) const
    {
        const QString path = m_bin.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("x");
        return path;
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

} // namespace testsupport
