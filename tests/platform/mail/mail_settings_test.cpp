// The machine's [Mail] section: read only from a file its owner alone reads.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/mail/smtp.h"

namespace {

TEST(MailSettings, OnlyAPrivateFileIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Lumaro_machine_sp.ini"));
    QString error;
    // No file, or no section: this machine does not send, and nothing is wrong.
    EXPECT_FALSE(platform::mail::readMailSettings(path, &error));
    EXPECT_TRUE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Printer]\nName=PDF\n");
    f.close();
    // A machine file others may read is fine while it keeps no password.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(platform::mail::readMailSettings(path, &error));
    EXPECT_TRUE(error.isEmpty());
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[Mail]\nHost=smtp.lumaro.hu\nPort=2525\nUser=kuldo\nPassword=Titok;42\nRetry=30\nMaxTries=4\n");
    f.close();
    auto s = platform::mail::readMailSettings(path, &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->host, QStringLiteral("smtp.lumaro.hu"));
    EXPECT_EQ(s->port, 2525);
    EXPECT_EQ(s->user, QStringLiteral("kuldo"));
    EXPECT_EQ(s->password, QStringLiteral("Titok;42"));
    EXPECT_TRUE(s->startTls);
    EXPECT_EQ(s->retrySeconds, 30);
    EXPECT_EQ(s->maxTries, 4);
    EXPECT_TRUE(s->verifyPeer);
    EXPECT_FALSE(s->unverifiedLogin);
    EXPECT_FALSE(s->plainLogin);

    // Readable by others: refused with a message that names the file and
    // the mend, and never the password.
    for (auto extra : {QFile::ReadOther, QFile::ReadGroup}) {
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | extra);
        EXPECT_FALSE(platform::mail::readMailSettings(path, &error));
        EXPECT_TRUE(error.contains(path));
        EXPECT_TRUE(error.contains(QStringLiteral("chmod 600")));
        EXPECT_FALSE(error.contains(QStringLiteral("Titok")));
    }
}

TEST(MailSettings, HeadersWithLineBreaksAreNotWritten)
{
    platform::mail::Message m;
    m.from = QStringLiteral("Lumaro <info@lumaro.hu>");
    m.to << QStringLiteral("vevo@vevo.hu");
    m.subject = QStringLiteral("Tárgy\r\nBcc: mind@x.hu");
    EXPECT_THROW(platform::mail::buildMime(m), std::invalid_argument);
    m.subject = QStringLiteral("Tárgy");
    m.attachments.push_back({QStringLiteral("a\n.pdf"), "x"});
    EXPECT_THROW(platform::mail::buildMime(m), std::invalid_argument);
    m.attachments.clear();
    EXPECT_FALSE(platform::mail::buildMime(m).isEmpty());
}

} // namespace
