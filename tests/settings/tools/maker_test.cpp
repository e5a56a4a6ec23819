// The maker's tools: the download with its account kept to the server's own
// origin, the error report over STARTTLS, the version list and the update's
// start, and the declaration's layout and wording by year.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_settings.h"
#include "settings/maker/declaration.h"
#include "settings/maker/download_rule.h"
#include "settings/maker/error_report.h"
#include "settings/maker/maker_accounts.h"
#include "settings/maker/version_info.h"
#include "support/fake_http.h"
#include "support/firm_fixture.h"
#include "support/smtp_test_server.h"

namespace {

using settings::DeclarationLayout;

// Returns an empty array both for an empty file and for one that cannot be opened, so comparing
// with known content also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MakerDownload, ShowsKilobytesThenEmptyAndSendsTheAccountToTheOrigin)
{
    QTemporaryDir dir;
    testsupport::FakeHttp server;
    // 2097152 bytes are 2048 × 1024, large enough for the kilobyte text to need a group separator.
    server.page("/lumaro_update", 200, QByteArray(2097152, 'x'));
    QStringList labels;
    const QString target = dir.filePath("update.bin");
    // The last two fields are spelled out because the defaults turn down a plain http address,
    // which is what the fake server offers. The second argument is left empty, and the third
    // collects the progress captions.
    ASSERT_TRUE(settings::Letoltes({QUrl(server.url() + "/lumaro_update"), target, "fiok", "jelszo", 120000, false}, {},
                                   [&](const QString& l) { labels << l; }));
    EXPECT_EQ(readAll(target).size(), 2097152);
    ASSERT_FALSE(labels.isEmpty());
    // The closing caption is empty, which clears the progress text once the download is over.
    EXPECT_TRUE(labels.last().isEmpty());
    EXPECT_TRUE(labels.contains(settings::DownloadedKbText(2097152)));
    // Not const, because remove() changes the string in place; the length therefore has to be
    // checked before the separators are taken out.
    QString shown = settings::DownloadedKbText(2097152);
    EXPECT_EQ(shown.size(), 8) << shown.toStdString(); // "2", the group separator, "048 KB"
    // Both the no-break space and the ordinary one are removed, so this comparison leaves the
    // choice of separator open.
    EXPECT_EQ(shown.remove(QChar(0xA0)).remove(QLatin1Char(' ')), "2048KB");
    // A single request means the account went out with the first one, without waiting for the
    // server to ask for it.
    ASSERT_EQ(server.heads().size(), 1);
    EXPECT_TRUE(server.heads()[0].contains("Authorization: Basic " + QByteArray("fiok:jelszo").toBase64()));
}

// The two fake servers have different addresses, so the redirect leaves the origin. Both the
// redirect and the 404 have to report failure and leave the earlier file as it was.
TEST(MakerDownload, CrossOriginRedirectGetsNoAccountAndAFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    testsupport::FakeHttp origin, elsewhere;
    elsewhere.page("/file", 200, "stolen");
    origin.redirect("/moved", elsewhere.url() + "/file");
    origin.page("/missing", 404, "no");
    const QString target = dir.filePath("keep.bin");
    {
        // The inner block closes the file, so "old" is on disk before the first download starts.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    EXPECT_FALSE(settings::Letoltes({QUrl(origin.url() + "/moved"), target, "fiok", "jelszo", 120000, false}));
    // The rule is that the account stays out of the other server's requests; whether the redirect
    // is followed at all is left open, and the loop accepts both.
    for (const QByteArray& head : elsewhere.heads()) EXPECT_FALSE(head.contains("Authorization"));
    EXPECT_FALSE(settings::Letoltes({QUrl(origin.url() + "/missing"), target, "fiok", "jelszo", 120000, false}));
    // Checked after both failures: neither "stolen" from the redirect nor "no" from the 404 page
    // may have replaced the content.
    EXPECT_EQ(readAll(target), "old");
}

TEST(MakerDownload, AnAddressThatIsNotHttpsGetsNoRequest)
{
    QTemporaryDir dir;
    testsupport::FakeHttp server;
    server.page("/lumaro_update", 200, "x");
    // Here the two last fields are left at their defaults, under which a plain http address is
    // refused.
    EXPECT_FALSE(settings::Letoltes({QUrl(server.url() + "/lumaro_update"), dir.filePath("u.bin"), "fiok", "jelszo"}));
    // The refusal comes before any traffic, so the account cannot have travelled unencrypted.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("u.bin")));
}

TEST(MakerAccounts, DefaultsAndTheMachineFile)
{
    QTemporaryDir dir;
    // A missing file is not an error: the reader returns the built-in defaults, and the passwords
    // stay empty.
    const settings::MakerAccounts d = settings::ReadMakerAccounts(dir.filePath("missing.ini"));
    EXPECT_EQ(d.downloadUser, "tanusitv");
    EXPECT_EQ(d.errorReportSmtp.port, 25);
    EXPECT_TRUE(d.errorReportSmtp.startTls);
    // No password in the program: a missing one is named, with its file.
    EXPECT_TRUE(d.downloadPassword.isEmpty());
    EXPECT_TRUE(d.errorReportSmtp.password.isEmpty());
    // The same four demands hold for both passwords: the message opens as a missing setting and
    // names the key, the section and the full path, so the user can see where to add it.
    for (const auto& [message, key] :
         {std::pair{settings::MissingDownloadPassword(d), QStringLiteral("DownloadPassword")},
          std::pair{settings::MissingErrorReportPassword(d), QStringLiteral("ErrorReportPassword")}}) {
        EXPECT_TRUE(message.startsWith(QStringLiteral("Hiányzó beállítás"))) << message.toStdString();
        EXPECT_TRUE(message.contains(key)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("[Maker]"))) << message.toStdString();
        EXPECT_TRUE(message.contains(dir.filePath("missing.ini"))) << message.toStdString();
    }
    // Address and host are filled in on a copy, leaving the password as the one thing missing. The
    // host is the local machine, so no mail could go out even if sending were tried.
    settings::MakerAccounts noPassword = d;
    noPassword.errorReportAddress = QStringLiteral("hiba@example.org");
    noPassword.errorReportSmtp.host = QStringLiteral("127.0.0.1");
    const settings::ErrorReportOutcome refused = settings::SendErrorReport(noPassword, QStringLiteral("x"));
    EXPECT_FALSE(refused.ok);
    // The status is the message for the missing password itself, not the general failure text that
    // a broken connection gives.
    EXPECT_EQ(refused.status, settings::MissingErrorReportPassword(d));
    QFile f(dir.filePath("Lumaro.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Maker]\nDownloadUser=masik\nDownloadPassword=letolt\nErrorReportAddress=hiba@example.org\n"
            "ErrorReportHost=smtp.example.org\nErrorReportPort=587\nErrorReportPassword=kuld\n");
    // Closing flushes the written text; the reader opens the file by name and could otherwise find
    // it incomplete.
    f.close();
    const settings::MakerAccounts a = settings::ReadMakerAccounts(f.fileName());
    EXPECT_EQ(a.downloadUser, "masik");
    EXPECT_EQ(a.errorReportSmtp.host, "smtp.example.org");
    EXPECT_EQ(a.errorReportSmtp.port, 587);
    // The file has no key for the SMTP user: it is taken from ErrorReportAddress.
    EXPECT_EQ(a.errorReportSmtp.user, "hiba@example.org");
    EXPECT_EQ(a.downloadPassword, "letolt");
    EXPECT_EQ(a.errorReportSmtp.password, "kuld");
    // An empty message is the sign that the password is present.
    EXPECT_TRUE(settings::MissingDownloadPassword(a).isEmpty());
    EXPECT_TRUE(settings::MissingErrorReportPassword(a).isEmpty());
}

TEST(MakerErrorReport, SentOverStartTlsOrTheFailureBox)
{
    testsupport::SmtpTestServer server;
    server.start();
    settings::MakerAccounts a;
    // The test server supplies the connection settings as a whole, so the sender address is the
    // one field left to add.
    a.errorReportSmtp = server.settings();
    a.errorReportAddress = QStringLiteral("hiba@example.org");
    const settings::ErrorReportOutcome ok = settings::SendErrorReport(a, QStringLiteral("Hiba a mentésben"));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.status, "KÉSZ.");
    const auto mails = server.waitFor(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].subject, "Hibaüzenet");
    // The server's own record of the mail, not the sender's status, proves that it arrived over an
    // encrypted connection.
    EXPECT_TRUE(mails[0].tls);
    EXPECT_TRUE(mails[0].body.contains("Hiba a mentésben"));
    server.stop();
    // With the server stopped the same accounts fail on the connection, and the caller gets a
    // status text to show instead of an exception.
    const settings::ErrorReportOutcome down = settings::SendErrorReport(a, QStringLiteral("x"));
    EXPECT_FALSE(down.ok);
    EXPECT_EQ(down.status, "A KÜLDÉS SIKERTELEN...!");
}

TEST(MakerDeclaration, LayoutAndWordingByYear)
{
    // The years are chosen at the edges: 2013 is the last year of the certificate, 2014 and 2015
    // share one declaration, and 2016 starts the layout that still holds in 2020.
    EXPECT_EQ(settings::DeclarationLayoutOf(2013), DeclarationLayout::Tanusitvany);
    EXPECT_EQ(settings::DeclarationLayoutOf(2014), DeclarationLayout::Nyilatkozat2014);
    EXPECT_EQ(settings::DeclarationLayoutOf(2015), DeclarationLayout::Nyilatkozat2014);
    EXPECT_EQ(settings::DeclarationLayoutOf(2016), DeclarationLayout::Nyilatkozat2016);
    EXPECT_EQ(settings::DeclarationLayoutOf(2020), DeclarationLayout::Nyilatkozat2016);
    EXPECT_EQ(settings::CertificateValidity(2013), "A tanúsítvány érvényes: 2013.01.01. - 2013.12.31. - ig.");
    // The current day is passed in, so the wording can be checked without depending on the clock.
    const QDate today(2026, 12, 16);
    // A past year is given as a plain closed period; the year of today, 2026, gets the wording
    // that a change of law may end it earlier.
    EXPECT_EQ(settings::DeclarationValidity(2016, today), "Jelen nyilatkozat 2016.01.01.-től, 2016.12.31.-ig érvényes.");
    EXPECT_EQ(settings::DeclarationValidity(2026, today),
              "Jelen nyilatkozat egy következő vonatkozó jogszabályváltozásig, de legfeljebb 2026.01.01.-től, "
              "2026.12.31.-ig érvényes.");
    EXPECT_EQ(settings::DeclarationButtonCaption(2011), "2011 évre szóló tanusítvány letöltése");
}

class MakerVersions : public testsupport::FirmTest {
protected:
    MakerVersions() : FirmTest("maker_versions") {}
};

TEST_F(MakerVersions, ReleasedVersionsNewestFirstAndTheUpdateStart)
{
    // lm_2007_info names 7.73 as the released version. Of the three listed versions 7.74 lies
    // above it and is left out, which leaves 7.73 and 7.72, newest first.
    conn().execScript(QStringLiteral(
        "CREATE TABLE lm_2007_verzio (kod integer, last_version text, datum date, last_version_text text);\n"
        "CREATE TABLE lm_2007_info (last_version text);\n"
        "INSERT INTO lm_2007_verzio VALUES (1, '7.72', '2024-01-01', 'a'), (2, '7.73', '2024-02-01', 'b'),"
        " (3, '7.74', '2024-03-01', 'c');\n"
        "INSERT INTO lm_2007_info VALUES ('7.73');\n"));
    const auto rows = settings::ReadVersions(conn());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].last_version, "7.73");
    // The second argument is the version to compare with: it matches the row holding 7.72 and not
    // the newer 7.73.
    EXPECT_TRUE(settings::IsTestedVersion(rows[1], "7.72"));
    EXPECT_FALSE(settings::IsTestedVersion(rows[0], "7.72"));

    // Counts how often the starter is called; ++started > 0 is true on the first call, so the
    // starter reports success.
    int started = 0;
    // After No the starter must not run and no audit row may be written.
    dialogs->expect(settings::UpdateQuestion(), platform::ui::DialogButton::No);
    EXPECT_FALSE(settings::StartProgramUpdate(dm(), [&] { return ++started > 0; }));
    EXPECT_TRUE(audit("FRISSÍTÉS").isEmpty());
    IniFunct::MainTable.PublicIP = QStringLiteral("1.2.3.4");
    IniFunct::MainTable.LocalIP = QStringLiteral("10.0.0.5");
    dialogs->expect(settings::UpdateQuestion(), platform::ui::DialogButton::Yes);
    EXPECT_TRUE(settings::StartProgramUpdate(dm(), [&] { return ++started > 0; }));
    // One call in total, which also shows that the earlier No did not start anything.
    EXPECT_EQ(started, 1);
    const QStringList log = audit("FRISSÍTÉS");
    ASSERT_EQ(log.size(), 1);
    // Only the beginning is compared, because the text goes on with the program's own version
    // number after the V.
    EXPECT_TRUE(log[0].startsWith("UserID: teszt CurrentIP: 1.2.3.4 CurrentLocalIP: 10.0.0.5 Frissítés előtti verzió: V"));
}

} // namespace
