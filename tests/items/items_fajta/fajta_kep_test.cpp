/*
 * Checks the picture handling of item categories: first the arithmetic and file output of the JPEG
 * shrinking, then the dialog that loads, clears and saves a category's picture, thumbnail and
 * webshop name. The ResizeJpeg tests need neither a form nor a database. The CategoryPictureTest
 * ones drive the dialog's actions and then read tetel_fajtak directly, so a value counts as saved
 * only when it is in the table. Two datasets are involved: pictures are edited in the dialog's own
 * query, the webshop name in the category dataset that the dialog is bound to.
 */
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "data/ini_funct_images.h"
#include "data/z_query.h"
#include "items/fajta_adatlap_form.h"
#include "items/fajta_form.h"
#include "data/windows/master_editor/master_fixture.h"
#include "support/picture_files.h"

using platform::db::DatasetState;

namespace {

// padTo is the wanted file size in bytes, and 0 leaves the file as encoded. SizeLimitTable passes
// 8192 and 8193 to land exactly on and just over a limit of 8 KiB.
QString writeJpeg(const QString& path, int w, int h, qint64 padTo = 0)
{
    return testsupport::writePicture(path, w, h, padTo);
}

QSize sizeOf(const QByteArray& bytes)
{
    return testsupport::pictureSize(bytes);
}

TEST(ResizeJpeg, SizeAndReductionFollowTheBox)
{
    struct Case {
        int w, h, boxW, boxH, newW, newH, reduction;
    };
    // The picture keeps its proportions and touches the box on one side. 4000 x 3000 in 400 x 400
    // is ten times too large, so it becomes 400 x 300 and is read at an eighth, the largest power
    // of two not above 10. 300 x 600 is only 1.5 times too large, so it is read in full. In the
    // last case the height would be half a pixel; it is held at 1.
    const Case cases[] = {
        {4000, 3000, 400, 400, 400, 300, 8},
        {300, 600, 400, 400, 200, 400, 1},
        {1600, 1200, 400, 400, 400, 300, 4},
        {800, 600, 400, 400, 400, 300, 2},
        {3000, 10, 150, 150, 150, 1, 8}, // d = 10: read at an eighth, drawn at the new size
    };
    for (const Case& c : cases) {
        const IniFunct::JpegFit fit = IniFunct::FitJpeg(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(fit.width, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(fit.height, c.newH) << c.w << "x" << c.h;
        EXPECT_EQ(fit.reduction, c.reduction) << c.w << "x" << c.h;
    }
}

TEST(ResizeJpeg, WritesThePictureInItsNewSize)
{
    QTemporaryDir dir;
    const QString src = writeJpeg(dir.filePath("nagy.jpg"), 1600, 1200);
    ASSERT_TRUE(IniFunct::ResizeJpegFile(src, dir.filePath("kicsi.jpg"), 400, 400));
    QImageReader r(dir.filePath("kicsi.jpg"));
    EXPECT_EQ(r.format(), "jpeg");
    EXPECT_EQ(r.size(), QSize(400, 300));

    // A file with a .jpg name but no picture in it: the content decides, not the extension. The
    // resize has to throw before it creates its target, so no x.jpg may be left behind.
    QFile bad(dir.filePath("rossz.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("ez nem kép");
    bad.close();
    EXPECT_FALSE(IniFunct::IsReadablePicture(bad.fileName()));
    EXPECT_THROW(IniFunct::ResizeJpegFile(bad.fileName(), dir.filePath("x.jpg"), 100, 100), IniFunct::EJpegError);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.jpg")));
}

// The webshop dialog on category "Alma" of level 1.
class CategoryPictureTest : public MasterFixture {
protected:
    // The row is inserted before the form is built, so the form's list already holds it. Level 1
    // has to stand on Alma before Bind, because the dialog works on the current row of the dataset
    // it is given.
    void SetUp() override
    {
        MasterFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        alma = scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (1, 'Alma') RETURNING kod").toInt();
        form = std::make_unique<TFajtaForm>(dm());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(form->Fajta(1).locate("kod", alma));
        dlg = &form->fajta_adatlapForm();
        dlg->Bind(&form->Fajta(1));
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    }
    // dlg points to a dialog reached through the form and is not owned here, so it is cleared
    // before the form goes. The form is built on dm() and must be destroyed before the base class
    // tears that down.
    void TearDown() override
    {
        dlg = nullptr;
        form.reset();
        MasterFixture::TearDown();
    }
    // maxKiB is the file size limit in KiB; shrinkWidth 0 turns the shrinking off. The dialog is
    // not told of the change, so call this before load().
    void settings(int maxKiB, int shrinkWidth)
    {
        exec("UPDATE _setup_main SET tetel_kep_max_meret = $1, tetel_kep_atmeretezes = $2", {maxKiB, shrinkWidth});
    }
    // Loads through the button, as the user does.
    void load(const QString& path)
    {
        // The dialog asks this function for the file name, which stands in for the file chooser.
        // The path is captured by value, so the function stays valid after load() returns.
        dlg->BetoltendoFajl = [path] { return path; };
        dlg->Betoltes->trigger();
    }
    QByteArray stored(const char* column)
    {
        // A column name cannot be a bound parameter, so arg() puts it in place of %1, while $1
        // stays for the category's code. NULL comes back as an empty array, so callers cannot tell
        // NULL from an empty value.
        const platform::db::Result r
            = conn().exec(QStringLiteral("SELECT %1 FROM tetel_fajtak WHERE kod = $1").arg(column), {alma});
        return r.isNull(0, 0) ? QByteArray() : r.asBytes(0, 0);
    }
    TZQuery& pictures() { return *dlg->Tetel_fajta_KepekZQuery; }

    QTemporaryDir dir;
    int alma = 0;
    std::unique_ptr<TFajtaForm> form;
    Tfajta_adatlapForm* dlg = nullptr;
};

const QString kTooBig = QStringLiteral(
    "A betöltendő fájl mérete nagyobb a beállítások oldalon megadott maximális fájlméretnél!");

// Limit, shrinking and file size: what is stored.
TEST_F(CategoryPictureTest, SizeLimitTable)
{
    struct Case {
        const char* name;
        int maxKiB, shrink;
        int w, h;
        qint64 bytes; // 0: as the encoder made it
        bool loaded;
        QSize storedSize; // empty: the file itself is stored
    };
    // The limit itself is still accepted: 8 KiB is 8192 bytes, and 8193 is refused. In the third
    // case shrinking to a width of 200 is not the end of it: the stored picture is 177 x 133 and
    // has to fit in 20 * 1024 = 20480 bytes. A limit of 0 does not mean "no limit".
    const Case cases[] = {
        {"exactly at the limit", 8, 0, 60, 40, 8192, true, {}},
        {"one byte over, no shrinking", 8, 0, 60, 40, 8193, false, {}},
        {"over, shrunk under the limit", 20, 200, 1600, 1200, 0, true, QSize(177, 133)},
        {"limit 0 refuses even a shrunk one", 0, 200, 60, 40, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.maxKiB, c.shrink);
        const QString path = writeJpeg(dir.filePath(QString::fromLatin1(c.name) + ".jpg"), c.w, c.h, c.bytes);
        // The message appears while load() runs, so its answer has to be queued beforehand.
        if (!c.loaded) dialogs->expect({kTooBig, platform::ui::DialogButton::Ok,
                                        platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Túl nagy fájl hiba...")});
        load(path);
        if (!c.loaded) {
            // A refused file must not even start a change, so there is nothing to save or undo
            // before the next case.
            EXPECT_NE(pictures().state(), DatasetState::Edit);
            continue;
        }
        ASSERT_EQ(pictures().state(), DatasetState::Edit);
        EXPECT_TRUE(dlg->Rogzites->isEnabled());
        const QByteArray kep = pictures().fieldByName("kep").asBytes();
        if (c.storedSize.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(kep, f.readAll());
        } else {
            EXPECT_EQ(sizeOf(kep), c.storedSize);
            EXPECT_LE(kep.size(), c.maxKiB * 1024);
        }
        // The thumbnail fits 150 x 150 (no webshop settings table here).
        const QSize thumb = sizeOf(pictures().fieldByName("kep_kicsi").asBytes());
        // Small pictures are enlarged as well: the 60 x 40 one must also get a thumbnail with a
        // side of 150.
        EXPECT_TRUE(thumb.width() == 150 || thumb.height() == 150) << thumb.width() << "x" << thumb.height();
        dlg->Rogzites->trigger();
        EXPECT_EQ(stored("kep"), kep);
        EXPECT_FALSE(stored("kep_kicsi").isEmpty());
        // Saving closes the dialog. The row is emptied and the dialog shown again, so that the
        // next case does not start from this one's picture.
        exec("UPDATE tetel_fajtak SET kep = NULL, kep_kicsi = NULL WHERE kod = $1", {alma});
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    }
}

TEST_F(CategoryPictureTest, AnUnreadablePictureIsRefusedAndChangesNothing)
{
    settings(50, 200);
    // One-byte marks in place of real pictures: any write to either column would show. KepekNyitas
    // then reads them into the dialog, which was opened before the update.
    exec("UPDATE tetel_fajtak SET kep = '\\x01'::bytea, kep_kicsi = '\\x02'::bytea WHERE kod = $1", {alma});
    dlg->KepekNyitas();
    QFile bad(dir.filePath("rossz.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 20000 bytes is well under the 50 KiB limit (51200 bytes), so the refusal can only come from
    // the content, not from the size.
    bad.write(QByteArray(20000, 'x'));
    bad.close();
    dialogs->expect(QStringLiteral("A képfájl nem olvasható be"), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    load(bad.fileName());
    EXPECT_NE(pictures().state(), DatasetState::Edit);
    EXPECT_EQ(stored("kep"), QByteArray("\x01"));
    EXPECT_EQ(stored("kep_kicsi"), QByteArray("\x02"));
}

TEST_F(CategoryPictureTest, ClearingThePictureKeepsTheThumbnailAndUnsavedIsDropped)
{
    settings(50, 0);
    exec("UPDATE tetel_fajtak SET kep = '\\x01'::bytea, kep_kicsi = '\\x02'::bytea WHERE kod = $1", {alma});
    dlg->KepekNyitas();
    // Only kep is emptied; the thumbnail is a column of its own and keeps its mark after saving.
    dlg->Torles->trigger();
    dlg->Rogzites->trigger();
    EXPECT_TRUE(stored("kep").isEmpty());
    EXPECT_EQ(stored("kep_kicsi"), QByteArray("\x02"));

    // Loaded, then closed without saving: gone at the next show.
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    load(writeJpeg(dir.filePath("a.jpg"), 60, 40));
    ASSERT_EQ(pictures().state(), DatasetState::Edit);
    // Triggering a disabled action does nothing, so this also relies on Kilepes staying enabled
    // while only a picture is pending. A pending webshop name disables it, as the last test shows.
    dlg->Kilepes->trigger();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    EXPECT_EQ(pictures().state(), DatasetState::Browse);
    EXPECT_TRUE(stored("kep").isEmpty());
}

TEST_F(CategoryPictureTest, ThumbnailSizeFromTheWebshopSettings)
{
    // No row, then a row whose height is missing.
    exec("DELETE FROM _59_webaruhaz_beallitas");
    // Each side falls back to 150 on its own: with no row both do, and with 80 and NULL only the
    // height does, giving 80 x 150. Dropping the table has to come last, since the earlier steps
    // write to it.
    EXPECT_EQ(dlg->BelyegkepMeret(), QSize(150, 150));
    exec("INSERT INTO _59_webaruhaz_beallitas (belyegkep_meret_vizszintes, belyegkep_meret_fuggoleges)"
         " VALUES (80, NULL)");
    EXPECT_EQ(dlg->BelyegkepMeret(), QSize(80, 150));
    // Without the table (a database without the webshop module): 150 x 150.
    exec("DROP TABLE _59_webaruhaz_beallitas");
    EXPECT_EQ(dlg->BelyegkepMeret(), QSize(150, 150));
}

} // namespace

namespace {

// The name belongs to the category row, so it is the state of form->Fajta(1) that changes here,
// not that of pictures(). Saving in the dialog posts that row and hides the dialog.
TEST_F(CategoryPictureTest, WebshopNameIsSavedThroughTheCategoryAndAClosedDialogAsks)
{
    // Typing starts a change of the category row: the dialog can save, not leave.
    dlg->DBEdit_webbolt_nev->setFocus();
    QTest::keyClicks(dlg->DBEdit_webbolt_nev, "Webalma");
    ASSERT_EQ(form->Fajta(1).state(), DatasetState::Edit);
    EXPECT_TRUE(dlg->Rogzites->isEnabled());
    EXPECT_FALSE(dlg->Kilepes->isEnabled());
    dlg->Rogzites->trigger();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(scalar("SELECT webboltban_nev FROM tetel_fajtak WHERE kod = $1", {alma}), "Webalma");
    EXPECT_EQ(form->Fajta(1).state(), DatasetState::Browse);

    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    dlg->DBEdit_webbolt_nev->setFocus();
    QTest::keyClicks(dlg->DBEdit_webbolt_nev, "X");
    dlg->DBMemo_leiras->setFocus();
    expect(QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                          "Jóváhagyja a tranzakció megszakítását?"),
           platform::ui::DialogButton::Yes);
    // reject() is the way out that remains while Kilepes is disabled. Answering Yes cancels the
    // change of the category row, so the "X" is lost and the stored name is still "Webalma".
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(form->Fajta(1).state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT webboltban_nev FROM tetel_fajtak WHERE kod = $1", {alma}), "Webalma");
}

} // namespace
