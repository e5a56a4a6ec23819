// Opening a stored file: a stub program set as the desktop's default for
// plain text (a private desktop entry and mimeapps.list) changes the copy,
// leaves it, fails or only hands it on; what comes back is written through
// the store's rules and the temporary folder is gone afterwards.

#include <chrono>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>

#include "crm/files/fajl_megnyitas.h"
#include "crm/files/fajl_tar.h"
#include "data/ini_funct_open.h"
#include "data/ini_funct_process.h"
#include "support/firm_fixture.h"

using crm::FajlTar;
using crm::MegnyitasEredmeny;

namespace {

// Answers the box only once the stub's second run (by the desktop's
// opener) has finished its edit.
class WaitingScript : public testsupport::DialogScript {
public:
    explicit WaitingScript(QString marker) : m_marker(std::move(marker)) {}
    platform::ui::DialogButton show(const platform::ui::DialogRequest& request) override
    {
        for (int i = 0; i < 200 && !QFileInfo::exists(m_marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return DialogScript::show(request);
    }

private:
    QString m_marker;
};

class FajlMegnyitasTest : public testsupport::FirmTest {
protected:
    FajlMegnyitasTest() : FirmTest("fajl_megnyitas") {}

    // Makes `script` (a shell body; "$1" is the copy's path) the default
    // program of plain text.
    void program(const QString& script, const QString& shell = QStringLiteral("/bin/sh"))
    {
        QDir().mkpath(m_root.path() + QStringLiteral("/data/applications"));
        QDir().mkpath(m_root.path() + QStringLiteral("/config"));
        const QString path = m_root.path() + QStringLiteral("/stub.sh");
        QFile s(path);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write(("#!" + shell + "\necho \"$1\" >> '" + m_root.path() + "/seen'\n" + script + "\n").toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile d(m_root.path() + QStringLiteral("/data/applications/lumaro-stub.desktop"));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(("[Desktop Entry]\nType=Application\nName=Stub\nExec=" + path + " %f\n")
                    .toUtf8());
        QFile m(m_root.path() + QStringLiteral("/config/mimeapps.list"));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write("[Default Applications]\ntext/plain=lumaro-stub.desktop\n");
    }
    // A text file in a root everybody may use; the owner's rights as "rmd".
    int file(const char* tulaj = "111")
    {
        FajlTar tar(conn(), QStringLiteral("teszt"));
        const int r = tar.ensureRoot();
        exec(QStringLiteral("UPDATE fajl_tar SET jogosultsag_olvasas = 1, jogosultsag_modositas = 1 WHERE kod = $1"),
             {r});
        const int k = tar.store(r, QStringLiteral("jegyzet.txt"), "régi tartalom\n", {});
        exec(QStringLiteral("UPDATE fajl_tar SET tulajdonos_userid = 'teszt', jogosultsag_tulaj_olvasas = $2, "
                            "jogosultsag_tulaj_modositas = $3, jogosultsag_tulaj_torles = $4 WHERE kod = $1"),
             {k, tulaj[0] == '1' ? 1 : 0, tulaj[1] == '1' ? 1 : 0, tulaj[2] == '1' ? 1 : 0});
        return k;
    }
    QByteArray stored(int k) { return FajlTar(conn(), QStringLiteral("teszt")).content(k); }
    QStringList seen()
    {
        QFile f(m_root.path() + QStringLiteral("/seen"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(FajlMegnyitasTest, ChangedContentIsWrittenBackAndTheCopyIsGone)
{
    program(QStringLiteral("printf 'új tartalom' > \"$1\""));
    const int k = file();
    FajlTar tar(conn(), QStringLiteral("teszt"));
    const MegnyitasEredmeny e = crm::megnyitas(tar, k);
    EXPECT_EQ(e.kimenet, MegnyitasEredmeny::Visszairva) << e.uzenet.toStdString();
    EXPECT_EQ(stored(k), QByteArray("új tartalom"));
    EXPECT_EQ(tar.row(k)->file_size_byte, QByteArray("új tartalom").size());
    EXPECT_TRUE(tar.row(k)->modositva.isValid());
    ASSERT_EQ(seen().size(), 1);
    EXPECT_TRUE(seen().first().endsWith(QStringLiteral("/jegyzet.txt")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(seen().first()).absolutePath()));
}

TEST_F(FajlMegnyitasTest, AnUnchangedOrFailedEditWritesNothing)
{
    const int k = file();
    const QString before = scalar(QStringLiteral("SELECT md5(t::text) FROM fajl_tar t WHERE kod = $1"), {k});
    // Worked a while and left the file as it was.
    program(QStringLiteral("sleep 3.2"));
    FajlTar tar(conn(), QStringLiteral("teszt"));
    EXPECT_EQ(crm::megnyitas(tar, k).kimenet, MegnyitasEredmeny::Valtozatlan);
    // Changed it but ended with a failure.
    program(QStringLiteral("printf 'félkész' > \"$1\"; exit 3"));
    EXPECT_EQ(crm::megnyitas(tar, k).kimenet, MegnyitasEredmeny::Valtozatlan);
    EXPECT_EQ(scalar(QStringLiteral("SELECT md5(t::text) FROM fajl_tar t WHERE kod = $1"), {k}), before);
}

TEST_F(FajlMegnyitasTest, AProgramThatOnlyHandsTheFileOnIsWaitedForByABox)
{
    const QString first = m_root.path() + QStringLiteral("/first"), done = m_root.path() + QStringLiteral("/done");
    // The first run returns at once; the desktop's opener runs it again,
    // and that run edits.
    program(QStringLiteral("if [ ! -e '%1' ]; then touch '%1'; exit 0; fi; printf 'kész' > \"$1\"; touch '%2'")
                .arg(first, done));
    const int k = file();
    // The desktop's opener uses the entries only where there is a display.
    qputenv("WAYLAND_DISPLAY", "lumaro-test");
    const auto restore = qScopeGuard([] { qunsetenv("WAYLAND_DISPLAY"); });
    WaitingScript boxes(done);
    boxes.expect(QStringLiteral("Ha végzett a szerkesztéssel, nyomja meg az OK gombot."));
    FajlTar tar(conn(), QStringLiteral("teszt"));
    EXPECT_EQ(crm::megnyitas(tar, k).kimenet, MegnyitasEredmeny::Visszairva);
    EXPECT_EQ(stored(k), QByteArray("kész"));
}

TEST_F(FajlMegnyitasTest, AProgramThatCannotStartIsReported)
{
    // The entry names a program that is there but cannot start.
    program({}, QStringLiteral("/nincs/ilyen/shell"));
    const int k = file();
    FajlTar tar(conn(), QStringLiteral("teszt"));
    const MegnyitasEredmeny e = crm::megnyitas(tar, k);
    EXPECT_EQ(e.kimenet, MegnyitasEredmeny::Hiba);
    EXPECT_TRUE(e.uzenet.startsWith(QStringLiteral("Hiba a megnyitáskor.\n\nA hibás sor:\n")))
        << e.uzenet.toStdString();
}

TEST_F(FajlMegnyitasTest, ARefusedWriteBackKeepsTheEditForACopy)
{
    program(QStringLiteral("printf 'szerkesztett' > \"$1\""));
    const int k = file("101"); // the owner may read but not modify
    FajlTar tar(conn(), QStringLiteral("teszt"));
    const MegnyitasEredmeny e = crm::megnyitas(tar, k);
    EXPECT_EQ(e.kimenet, MegnyitasEredmeny::Elutasitva);
    EXPECT_EQ(e.uzenet, QStringLiteral("Nincs jogosultsága a fájl módosításához!"));
    EXPECT_EQ(e.tartalom, QByteArray("szerkesztett"));
    EXPECT_EQ(stored(k), QByteArray("régi tartalom\n"));
    const QString copy = m_root.path() + QStringLiteral("/másolat.txt");
    ASSERT_TRUE(crm::masolatIrasa(copy, e.tartalom));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("szerkesztett"));
    // The copy is its owner's alone, and a link planted under a name is
    // not written through.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QString link = m_root.path() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(copy, link));
    EXPECT_FALSE(crm::masolatIrasa(link, "idegen"));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("szerkesztett"));
}

TEST_F(FajlMegnyitasTest, TheCopysNameIsSafe)
{
    struct Case {
        const char* nev;
        const char* ext;
        const char* copy;
    };
    const Case cases[] = {{"report.final", "PDF", "report.final.pdf"}, {"../x", "", "_x"},
                          {"README", "", "README"},                    {"a/b", "T.XT", "a_b"},
                          {"", "TXT", "fajl.txt"},                     {"számla 1", "DOCX", "számla 1.docx"}};
    for (const Case& c : cases) {
        crm::FajlSor row;
        row.nev = QString::fromUtf8(c.nev);
        row.kiterjesztes = QString::fromUtf8(c.ext);
        EXPECT_EQ(crm::masolatNev(row), QString::fromUtf8(c.copy)) << c.nev;
    }
    EXPECT_EQ(IniFunct::DesktopExecArguments(QStringLiteral("\"/opt/my app/run\" --new %U --x=%%"), QStringLiteral("/t/f")),
              (QStringList{QStringLiteral("/opt/my app/run"), QStringLiteral("--new"), QStringLiteral("/t/f"),
                           QStringLiteral("--x=%")}));
    EXPECT_EQ(IniFunct::DesktopExecArguments(QStringLiteral("viewer -i %i"), QStringLiteral("/t/f")),
              (QStringList{QStringLiteral("viewer"), QStringLiteral("-i"), QStringLiteral("/t/f")}));
}
