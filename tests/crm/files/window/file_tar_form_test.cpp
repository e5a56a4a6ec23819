// The file store's windows offscreen, driven by real events: a fresh store
// makes its root and lets nobody store, a folder made and a file stored
// through their dialogs, a folder deleted with its content after both
// questions, a refused properties change, the linked files' root check, and a
// page scanned from SANE's virtual scanner (its "test" backend, named in a
// private SANE_CONFIG_DIR) stored as PNG.

#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include "crm/files/fajl_tar.h"
#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/file_lista_form.h"
#include "crm/files/window/file_tar_form.h"
#include "data/dm_connection.h"
#include "platform/scan/scanner.h"
#include "support/firm_fixture.h"

namespace {

// Fixture for tests that work the store's windows through their widgets and then read the fajl_tar
// table to see what was really written. Message boxes are answered by expectations queued on
// `dialogs`, and the store's own modal dialogs by onDialog. Both have to be set up before the
// action that opens the box, because that action does not return until the box is closed.
class FileTarForm : public testsupport::FirmTest {
protected:
    FileTarForm() : FirmTest("file_tar_form") {}

    // Runs `step` on the modal dialog of type T once it is up.
    template <typename T>
    void onDialog(std::function<void(T&)> step)
    {
        // The zero timer fires only once an event loop runs, which here is the loop of the modal
        // dialog that the next trigger() opens. `step` is captured by copy because onDialog has
        // returned by then.
        QTimer::singleShot(0, [step] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no dialog";
                // A modal window of another type is closed, since its loop would otherwise keep
                // the test waiting inside trigger().
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
                return;
            }
            // The step itself has to end the dialog, by saving or pressing Return, or the
            // trigger() that opened it never comes back.
            step(*d);
        });
    }
    // Counts folders as well as files, the root included, so 1 means a store holding nothing but
    // its root.
    int rows() { return count(QStringLiteral("SELECT count(*) FROM fajl_tar")); }
};

} // namespace

TEST_F(FileTarForm, AFreshStoreHasOneRootNobodyStoresInto)
{
    // Opened first by a user who is no superuser: the window says who can
    // open the store up, every time it shows.
    const QString hint = QStringLiteral("Egy rendszergazda (superuser) jogú felhasználó nyissa meg a Fájltárat");
    dialogs->expect(hint, platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    // One expectation for each of the two show() calls below.
    dialogs->expect(hint, platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    Tfile_TarForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The test made no root itself: showing the window did.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(f.MappaTreeView->topLevelItemCount(), 1);
    // The literal is one escaped backslash, the root's name.
    EXPECT_EQ(f.MappaTreeView->topLevelItem(0)->text(0), QStringLiteral("\\"));
    EXPECT_FALSE(f.UjFajl->isEnabled());
    EXPECT_FALSE(f.UjMappa->isEnabled());
    f.close();
    // A second showing makes no second root.
    f.show();
    EXPECT_EQ(rows(), 1);
    f.close();
}

TEST_F(FileTarForm, TheFirstRootBelongsToTheSuperuserWhoOpensTheStoreAndTakesAFileAtOnce)
{
    // The superuser has to exist before the window is shown, because showing it makes the root and
    // settles who owns it.
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser, hasznalatban) VALUES ('Teszt', 'teszt', 1, 1)"));
    const QString file = m_root.path() + QStringLiteral("/jegyzet.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("első fájl\n");
    // Closed before the dialog reads the file, so that the written bytes are on disk.
    out.close();
    Tfile_TarForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The root is the row with no parent folder, mappa_kod 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tulajdonos_userid FROM fajl_tar WHERE mappa_kod = 0")), QStringLiteral("teszt"));
    ASSERT_TRUE(f.UjFajl->isEnabled());
    onDialog<Tfile_betarolas_dialogForm>([file](Tfile_betarolas_dialogForm& d) {
        // chooseFile stands in for the file chooser and has to be set before the browse button is
        // clicked.
        d.chooseFile = [file](QWidget*) { return file; };
        QTest::mouseClick(d.Tallozas, Qt::LeftButton);
        d.Rogzites->trigger();
    });
    f.UjFajl->trigger();
    // Leaves the root out by its zero parent and shows that the name is stored without its
    // extension: jegyzet.txt becomes jegyzet.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE mappa_kod <> 0 AND nev = 'jegyzet'")), 1);
    f.close();
}

TEST_F(FileTarForm, FoldersAndFilesAreMadeThroughTheDialogsAndDeletedWhole)
{
    // The user is no superuser in this test, so the root is made here and handed over by the
    // UPDATE. Without an owner the window would keep its new folder and new file actions disabled.
    const int root = crm::FajlTar(conn(), QStringLiteral("teszt")).ensureRoot();
    exec(QStringLiteral("UPDATE fajl_tar SET tulajdonos_userid = 'teszt' WHERE kod = $1"), {root});
    Tfile_TarForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.UjMappa->isEnabled());

    onDialog<Tfile_Tar_uj_mappaForm>([](Tfile_Tar_uj_mappaForm& d) {
        QTest::keyClicks(d.MappaEdit, QStringLiteral("Iratok"));
        // Return in the name field accepts the dialog, which lets the trigger() below go on.
        QTest::keyClick(d.MappaEdit, Qt::Key_Return);
    });
    f.UjMappa->trigger();
    ASSERT_EQ(f.FileDBGrid->rowCount(), 1);
    EXPECT_EQ(f.FileDBGrid->item(0, 0)->text(), QStringLiteral("Iratok"));

    // Into the new folder, then a file stored there.
    f.FileDBGrid->setCurrentCell(0, 0);
    f.FileDBGrid->setFocus();
    // Return on a folder's row enters that folder, and the tree's current item follows.
    QTest::keyClick(f.FileDBGrid, Qt::Key_Return);
    ASSERT_EQ(f.MappaTreeView->currentItem()->text(0), QStringLiteral("Iratok"));
    // Two dots in the name on purpose: only the last one separates the extension, giving
    // "szerződés.v2" and "PDF" in upper case.
    const QString path = m_root.path() + QStringLiteral("/szerződés.v2.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8 characters of header, a space and 8 letters make the 17 bytes that the size column shows
    // later.
    file.write("%PDF-1.4 tartalom");
    file.close();
    onDialog<Tfile_betarolas_dialogForm>([path](Tfile_betarolas_dialogForm& d) {
        // Saving stays closed until a file has been chosen.
        EXPECT_FALSE(d.Rogzites->isEnabled());
        d.chooseFile = [path](QWidget*) { return path; };
        d.Tallozas->click();
        EXPECT_TRUE(d.Rogzites->isEnabled());
        d.LeirasEdit->setText(QStringLiteral("aláírt"));
        QTest::keyClick(d.LeirasEdit, Qt::Key_Return);
    });
    f.UjFajl->trigger();
    ASSERT_EQ(f.FileDBGrid->rowCount(), 1);
    EXPECT_EQ(f.FileDBGrid->item(0, 0)->text(), QStringLiteral("szerződés.v2"));
    EXPECT_EQ(f.FileDBGrid->item(0, 1)->text(), QStringLiteral("PDF"));
    EXPECT_EQ(f.FileDBGrid->item(0, 4)->text(), QStringLiteral("17 Byte"));
    EXPECT_EQ(f.FileDBGrid->item(0, 6)->text(), QStringLiteral("aláírt"));

    // Back at the root: the folder goes with its file after both questions.
    f.selectFolder(root);
    ASSERT_EQ(f.FileDBGrid->rowCount(), 1);
    f.FileDBGrid->setCurrentCell(0, 0);
    dialogs->expect(QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt mappát?"), platform::ui::DialogButton::Yes);
    dialogs->expect(QStringLiteral("A mappa teljes tartalmát is törölni fogja! Folytatja a törlést?"),
                    platform::ui::DialogButton::Yes);
    f.Torles->trigger();
    // There were three rows: the root, Iratok and the file in it. Only the root is left, so the
    // file went too although the grid never listed it here.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(f.MappaTreeView->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(f.FileDBGrid->rowCount(), 0);
}

TEST_F(FileTarForm, TheStoreRefusesWhatTheDialogsControlsWouldNotAllow)
{
    const int root = crm::FajlTar(conn(), QStringLiteral("teszt")).ensureRoot();
    // The row belongs to another user and gives others the read and modify rights. The delete
    // right is not named, so it keeps its default, which the last check reads as 0.
    exec(QStringLiteral("INSERT INTO fajl_tar (nev, mappa, mappa_kod, tulajdonos_userid, jogosultsag_olvasas, "
                        "jogosultsag_modositas) VALUES ('Másé', 1, $1::integer, 'mas', 1, 1)"),
         {root});
    // count() serves here as a reader of one integer: the result is the row's kod, not a number of
    // rows.
    const int kod = count(QStringLiteral("SELECT kod FROM fajl_tar WHERE nev = 'Másé'"));
    Tfile_Tar_tulajdonsagokForm p(dm(), mainConnectionOf(dm()));
    p.Kod = kod;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // Neither owner nor superuser: the rights and the name are closed.
    EXPECT_FALSE(p.NevEdit->isEnabled());
    EXPECT_FALSE(p.Torles->isEnabled());
    EXPECT_FALSE(p.TulajTorles->isEnabled());
    EXPECT_TRUE(p.ProjektGomb->isEnabled());
    // A forced change is refused by the store itself.
    p.Torles->setEnabled(true);
    p.Torles->setChecked(true);
    dialogs->expect(QStringLiteral("A nevet, a leírást és más felhasználók jogait csak a tulajdonos vagy "
                                   "rendszergazda módosíthatja."));
    p.Rogzites->trigger();
    // A refused save leaves the window open and, as the next check shows, the row unchanged.
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT jogosultsag_torles FROM fajl_tar WHERE kod = $1"), {kod}), 0);
}

TEST_F(FileTarForm, TheLinkedFilesWindowNeedsARootToStore)
{
    Tfile_listaForm f(dm(), mainConnectionOf(dm()));
    f.PartnerKod = 10;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.UjFajl->isEnabled());
    // No onDialog is needed: the missing root is reported instead of the storing dialog being
    // opened.
    dialogs->expect(QStringLiteral("Nincs root mappa definiálva !"));
    f.UjFajl->trigger();
    // Unlike the store's main window, this one makes no root of its own.
    EXPECT_EQ(rows(), 0);
    f.close();
    // Closing clears the partner, so PartnerKod has to be set again before another showing.
    EXPECT_EQ(f.PartnerKod, 0);
}

namespace {

// SANE takes its configuration folder once per program.
void useVirtualScanner()
{
    // Static, so that the folder outlives this call: a local one would be removed on return, while
    // SANE still needs its files.
    static QTemporaryDir dir;
    // The initialiser runs on the first call only; later calls just check its kept result.
    static const bool set = [] {
        QFile conf(dir.path() + QStringLiteral("/dll.conf"));
        // dll.conf lists the backends SANE loads, so naming only "test" keeps real scanners out of
        // the run.
        if (!conf.open(QIODevice::WriteOnly) || conf.write("test\n") < 0) return false;
        conf.close();
        // Its page: 50 dpi, 80 x 100 mm of gray.
        QFile page(dir.path() + QStringLiteral("/test.conf"));
        if (!page.open(QIODevice::WriteOnly)
            || page.write("mode Gray\ndepth 8\nresolution 50.0\nbr_x 80.0\nbr_y 100.0\n") < 0)
            return false;
        page.close();
        // Has to be set before SANE is first used in the program; the last argument replaces a
        // value already in the environment.
        setenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit().constData(), 1);
        return true;
    }();
    ASSERT_TRUE(set);
}

} // namespace

TEST_F(FileTarForm, AScannedPageIsStoredAsPngAndACancelledChoiceSaysSo)
{
    useVirtualScanner();
    const int root = crm::FajlTar(conn(), QStringLiteral("teszt")).ensureRoot();
    exec(QStringLiteral("UPDATE fajl_tar SET tulajdonos_userid = 'teszt' WHERE kod = $1"), {root});
    // Shown directly and not modally, so the test can work its controls without onDialog.
    Tfile_betarolas_dialogForm d(dm(), mainConnectionOf(dm()));
    d.MappaKod = root;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_FALSE(d.Rogzites->isEnabled());

    // The chooser closed without a choice: "Cancelled", nothing chosen.
    QStringList offered;
    // An empty name means that no scanner was chosen. The device list is noted on the way to prove
    // that the virtual scanner was offered.
    d.chooseScanner = [&offered](QWidget*, const std::vector<platform::scan::Device>& devices) {
        for (const auto& dev : devices) offered << dev.name;
        return QString();
    };
    dialogs->expect(QStringLiteral("Cancelled"));
    d.Szkenneles->trigger();
    EXPECT_TRUE(offered.contains(QStringLiteral("test:0"))) << offered.join(u' ').toStdString();
    EXPECT_TRUE(d.FajlEdit->text().isEmpty());
    EXPECT_FALSE(d.Rogzites->isEnabled());

    // A page from the virtual scanner becomes the file to store.
    d.chooseScanner = [](QWidget*, const std::vector<platform::scan::Device>&) { return QStringLiteral("test:0"); };
    d.Szkenneles->trigger();
    EXPECT_TRUE(d.FajlEdit->text().endsWith(QStringLiteral("/now_scanned.png"))) << d.FajlEdit->text().toStdString();
    ASSERT_TRUE(d.Rogzites->isEnabled());
    d.LeirasEdit->setText(QStringLiteral("beolvasott lap"));
    d.Rogzites->trigger();
    // TaroltKod is the new row's kod. The check stops the test here because the queries below look
    // the row up by it.
    ASSERT_NE(d.TaroltKod, 0);
    EXPECT_EQ(rows(), 2);
    // Five checks in one string: name, extension, description, the PNG signature in the first
    // eight bytes, and a size column equal to the real length of the content.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev || '|' || kiterjesztes || '|' || leiras || '|' || "
                                    "(substring(fajl FROM 1 FOR 8) = '\\x89504e470d0a1a0a'::bytea) || '|' || "
                                    "(file_size_byte = length(fajl)) FROM fajl_tar WHERE kod = $1"),
                     {d.TaroltKod}),
              QStringLiteral("now_scanned|PNG|beolvasott lap|true|true"));
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(
        conn().exec(QStringLiteral("SELECT fajl FROM fajl_tar WHERE kod = $1"), {d.TaroltKod}).value(0, 0).toByteArray(), "PNG"));
    // 80 mm at 50 dpi is 80 / 25.4 * 50 = 157.48 dots and 100 mm is 196.85; both are cut down to
    // whole pixels.
    EXPECT_EQ(stored.size(), QSize(157, 196));
}
