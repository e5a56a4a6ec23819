/*
 * Redirects the XDG folders and the program folder into one temporary directory, so settings code
 * under test reads and writes there. SetUp() sets the variables before a test calls anything, then
 * replaces the box answer with one that appends to boxes and answers Ok. TearDown() must undo
 * that, since the answer points at the fixture.
 */
#pragma once

#include <vector>
#include <utility>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"

// Every test gets its own per-user, system and program folders and a clean
// settings record; message boxes are recorded, never shown.
class SettingsTest : public ::testing::Test {
protected:
    struct Box {
        QString text, caption;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
        QDir().mkpath(programDir());
        IniFunct::SetExeDir(programDir());
        IniFunct::MainTable = IniFunct::TMainTable{};
        m_previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString& caption, auto) {
            boxes.push_back({text, caption});
            return QMessageBox::Ok;
        }));
    }

    void TearDown() override
    {
        app::services().boxAnswer = std::move(m_previous);
        IniFunct::SetExeDir({});
    }

    QString userDir() const { return m_root.path() + "/config/Lumaro/"; }
    QString systemDir() const { return m_root.path() + "/etc/Lumaro/"; }
    QString programDir() const { return m_root.path() + "/program/"; }

    static void write(const QString& path, const QByteArray& bytes)
    {
        // Creates missing folders first, so tests can write into a folder that does not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<Box> boxes;

private:
    QTemporaryDir m_root;
    IniFunct::BoxAnswer m_previous;
};
