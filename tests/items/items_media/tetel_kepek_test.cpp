/*
 * Checks how item pictures are validated, shrunk, stored and listed, using real image files and
 * the database. The first tests call the helper functions directly. The dialog tests put a picture
 * into the dialog's row, which stays pending until Rogzites posts it, and then read the table to
 * see what was really written. The tab tests click the buttons of the item window and steer the
 * dialog from a timer, as the click does not return while the dialog is open. A message box has to
 * be announced to the dialog script before the action that raises it.
 */
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "data/ini_funct_images.h"
#include "data/z_query.h"
#include "items/tetel_form.h"
#include "items/tetel_kepek_dlg_form.h"
#include "items/tetel_kepek_ful.h"
#include "items/items_tetel/tetel_fixture.h"
#include "support/picture_files.h"

using items::TTetel_Kepek_DlgForm;
using platform::db::DatasetState;
using platform::ui::DialogButton;
using testsupport::pictureSize;
using testsupport::writePicture;

namespace {

const QString kTooBig = QStringLiteral(
    "A betöltendő fájl mérete nagyobb a beállítások oldalon megadott maximális fájlméretnél!");
const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

TEST(PictureHelper, ShrinkingKeepsTheProportions)
{
    QTemporaryDir dir;
    struct Case {
        int w, h, boxW, boxH;
        QSize expected;
    };
    // The smaller of the two ratios decides. 4000 x 3000 into 400 x 400 gives 0.1 and 0.133, so
    // 0.1 is used and the result is 400 x 300. For 60 x 40 into 150 x 150 the ratios are 2.5 and
    // 3.75, so the picture grows by 2.5 to 150 x 100.
    const Case cases[] = {
        {4000, 3000, 400, 400, QSize(400, 300)},
        {300, 600, 400, 400, QSize(200, 400)},
        {1500, 1000, 150, 150, QSize(150, 100)},
        {60, 40, 150, 150, QSize(150, 100)}, // a small picture is enlarged to the box
    };
    for (const Case& c : cases) {
        QFile f(writePicture(dir.filePath(QStringLiteral("p%1x%2.jpg").arg(c.w).arg(c.h)), c.w, c.h));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray out = IniFunct::ResizeJpeg(f.readAll(), c.boxW, c.boxH);
        EXPECT_EQ(pictureSize(out), c.expected) << c.w << "x" << c.h;
        EXPECT_TRUE(IniFunct::IsReadableJpeg(out));
    }
    // The box is as high as two thirds of its width: 800 * 2 / 3 is 533.3, kept as 533.
    EXPECT_EQ(IniFunct::ShrinkBox(800), QSize(800, 533));
}

TEST(PictureHelper, OnlyJpegContentIsAccepted)
{
    QTemporaryDir dir;
    auto bytes = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // The name ends in .jpg but the content is PNG, so a check that went by the extension would
    // let it through.
    const QByteArray png = bytes(writePicture(dir.filePath("kep.jpg"), 60, 40, 0, "PNG"));
    const QByteArray jpeg = bytes(writePicture(dir.filePath("igazi.jpg"), 60, 40));
    const IniFunct::PictureSettings s{1 << 20, 0, QSize(150, 150)};
    EXPECT_THROW(IniFunct::PreparePicture(png, s, "kep.jpg"), IniFunct::EJpegError);
    EXPECT_THROW(IniFunct::PreparePicture(QByteArray(20000, 'x'), s, "szoveg.jpg"), IniFunct::EJpegError);
    // Empty input is reported by the same exception as unreadable content, not by a result with
    // accepted set to false.
    EXPECT_THROW(IniFunct::PreparePicture(QByteArray(), s, "ures.jpg"), IniFunct::EJpegError);
    const IniFunct::LoadedPicture ok = IniFunct::PreparePicture(jpeg, s, "igazi.jpg");
    EXPECT_TRUE(ok.accepted);
    // The picture itself passes through byte for byte, without being encoded again; the thumbnail
    // is a new image, 60 x 40 enlarged 2.5 times.
    EXPECT_EQ(ok.picture, jpeg);
    EXPECT_EQ(pictureSize(ok.thumbnail), QSize(150, 100));
}

// The dialog on the pictures of item "Alma".
class KepDialogTest : public TetelFixture {
protected:
    // The base fixture comes first, because item(), dm() and conn() used below belong to it.
    void SetUp() override
    {
        TetelFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        alma = item(QStringLiteral("Alma"));
        dlg = std::make_unique<TTetel_Kepek_DlgForm>(dm(), nullptr, &conn());
    }
    void TearDown() override
    {
        // The dialog was built on the fixture's data module and connection, so it has to go before
        // they do.
        dlg.reset();
        TetelFixture::TearDown();
    }
    // Inserts a finished row and returns its kod. The one-byte values are not JPEGs but markers,
    // different in the two columns, so a test can tell whether either was touched.
    int picture(const char* nev = "Régi")
    {
        return scalar("INSERT INTO tetel_kepek (tetel_kod, nev, leiras, kep, kep_kicsi, tipus) "
                      "VALUES ($1, $2, 'felirat', '\\x01'::bytea, '\\x02'::bytea, 1) RETURNING kod",
                      {alma, QString::fromLatin1(nev)})
            .toInt();
    }
    // The three properties are set before show(), which starts work on the row they name; a KepKod
    // of 0 starts a new one. A failed ASSERT in here leaves this helper alone, and the calling
    // test goes on.
    void open(int kepKod, bool szerkesztheto = true)
    {
        dlg->KepKod = kepKod;
        dlg->TetelKod = alma;
        dlg->Szerkesztheto = szerkesztheto;
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    // Ends the dialog through done() instead of reject(), which is the way that asks about a
    // pending change.
    void close()
    {
        dlg->hide();
        dlg->done(QDialog::Accepted);
    }
    // The limit is in KiB, so 8 means 8192 bytes, and a shrink width of 0 turns shrinking off. The
    // tests call this before they show the dialog.
    void settings(int maxKiB, int shrinkWidth)
    {
        exec("UPDATE _setup_main SET tetel_kep_max_meret = $1, tetel_kep_atmeretezes = $2", {maxKiB, shrinkWidth});
    }
    // Supplies the path that the file chooser would return, then fires the action. The path is
    // captured by copy because the function stays in the dialog after this call. Qt ignores
    // trigger() on a disabled action, so then nothing is loaded.
    void load(const QString& path)
    {
        dlg->BetoltendoFajl = [path] { return path; };
        dlg->KEP_BETOLTES->trigger();
    }
    // Reads the table itself, past the dialog's dataset. A column name cannot be a bound
    // parameter, so it is put into the text. A missing row and a NULL both come back as an empty
    // array.
    QByteArray stored(int kod, const char* column)
    {
        const platform::db::Result r
            = conn().exec(QStringLiteral("SELECT %1 FROM tetel_kepek WHERE kod = $1").arg(column), {kod});
        return r.rowCount() == 0 || r.isNull(0, 0) ? QByteArray() : r.asBytes(0, 0);
    }
    // The dialog's own row with its unsaved changes, where stored() gives what the database holds.
    TZQuery& row() { return *dlg->Tetel_KepekZQuery; }

    QTemporaryDir dir;
    int alma = 0;
    std::unique_ptr<TTetel_Kepek_DlgForm> dlg;
};

TEST_F(KepDialogTest, SizeLimitAndShrinking)
{
    struct Case {
        const char* name;
        int maxKiB, shrink;
        int w, h;
        qint64 bytes; // 0: as the encoder made it
        bool loaded;
        QSize storedSize; // empty: the file itself is stored
    };
    // The limit is inclusive: 8192 bytes pass and 8193 do not. A shrink width of 600 gives a 600 x
    // 400 box, so 4000 x 3000 is scaled by 0.133 to 533 x 400. The limit is applied to the shrunk
    // result as well, which is why the fourth case fails. A limit of 0 refuses pictures and does
    // not mean "no limit".
    const Case cases[] = {
        {"exactly at the limit", 8, 0, 60, 40, 8192, true, {}},
        {"one byte over, no shrinking", 8, 0, 60, 40, 8193, false, {}},
        {"over, shrunk under the limit", 60, 600, 4000, 3000, 0, true, QSize(533, 400)},
        {"over, still over once shrunk", 1, 800, 1600, 1200, 0, false, {}},
        {"limit 0 refuses even a shrunk one", 0, 200, 60, 40, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.maxKiB, c.shrink);
        const int kod = picture();
        open(kod);
        const QString path = writePicture(dir.filePath(QString::fromLatin1(c.name) + ".jpg"), c.w, c.h, c.bytes);
        if (!c.loaded)
            dialogs->expect({kTooBig, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                             QStringLiteral("Túl nagy fájl hiba...")});
        load(path);
        if (!c.loaded) {
            // A refused file must not even open the row for editing, and the marker byte from
            // picture() has to be in place both in the row and, after closing, in the table.
            EXPECT_EQ(row().state(), DatasetState::Browse);
            EXPECT_EQ(row().fieldByName("kep").asBytes(), QByteArray("\x01"));
            close();
            EXPECT_EQ(stored(kod, "kep"), QByteArray("\x01"));
            continue;
        }
        // A loaded picture is a pending change: it can be recorded or undone, but the exit action
        // is off until one of the two is done.
        ASSERT_EQ(row().state(), DatasetState::Edit);
        EXPECT_TRUE(dlg->Rogzites->isEnabled());
        EXPECT_TRUE(dlg->Visszavonas->isEnabled());
        EXPECT_FALSE(dlg->Kilepes->isEnabled());
        // Kept before recording, so that the table can be compared later with exactly what the row
        // held.
        const QByteArray kep = row().fieldByName("kep").asBytes();
        if (c.storedSize.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(kep, f.readAll());
        } else {
            EXPECT_EQ(pictureSize(kep), c.storedSize);
            EXPECT_LE(kep.size(), c.maxKiB * 1024);
        }
        // Recording posts the row and also closes the dialog, so no close() is needed before the
        // next case.
        dlg->Rogzites->trigger();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(stored(kod, "kep"), kep);
        // The thumbnail is made from what is stored, into 150 x 150.
        const QSize thumb = pictureSize(stored(kod, "kep_kicsi"));
        // One side has to touch the box and the other follows from the proportions. This holds for
        // the 60 x 40 picture too, which is enlarged to 150 x 100.
        EXPECT_TRUE(thumb.width() == 150 || thumb.height() == 150) << thumb.width() << "x" << thumb.height();
    }
}

// Shrinking is off, so the picture keeps its 1500 x 1000 pixels while the thumbnail is scaled by
// 0.1. Both are in the row as soon as the file is loaded, before anything is recorded.
TEST_F(KepDialogTest, ThumbnailOfAWidePicture)
{
    settings(10000, 0);
    open(0);
    load(writePicture(dir.filePath("szeles.jpg"), 1500, 1000));
    EXPECT_EQ(pictureSize(row().fieldByName("kep").asBytes()), QSize(1500, 1000));
    EXPECT_EQ(pictureSize(row().fieldByName("kep_kicsi").asBytes()), QSize(150, 100));
}

TEST_F(KepDialogTest, APngNamedJpgIsRefusedAndChangesNothing)
{
    settings(10000, 800);
    const int kod = picture();
    open(kod);
    dialogs->expect(QStringLiteral("A képfájl nem olvasható be"), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    load(writePicture(dir.filePath("valojaban_png.jpg"), 300, 200, 0, "PNG"));
    EXPECT_EQ(row().state(), DatasetState::Browse);
    close();
    // Both markers are checked, because a half-done load could replace one column and leave the
    // other.
    EXPECT_EQ(stored(kod, "kep"), QByteArray("\x01"));
    EXPECT_EQ(stored(kod, "kep_kicsi"), QByteArray("\x02"));
}

TEST_F(KepDialogTest, ClearingRemovesThePictureAndItsThumbnail)
{
    const int kod = picture("Piros alma");
    open(kod);
    // The action empties the fields of the row in Edit; the table changes when Rogzites posts it.
    dlg->KEP_TORLES->trigger();
    ASSERT_EQ(row().state(), DatasetState::Edit);
    dlg->Rogzites->trigger();
    EXPECT_TRUE(stored(kod, "kep").isEmpty());
    EXPECT_TRUE(stored(kod, "kep_kicsi").isEmpty());
    // The audit text is made of nev and leiras, and "felirat" is the leiras that picture() stores.
    EXPECT_EQ(audit(QStringLiteral("TÉTEL, KÉPEK")), QStringList{QStringLiteral("Módosítás rögzítve: Piros alma; felirat")});
}

TEST_F(KepDialogTest, ANewPictureBelongsToTheItemGivenAndIsStoredOnlyByRogzites)
{
    settings(10000, 0);
    const int korte = item(QStringLiteral("Körte"));
    // Set by hand because open() would use Alma. With another item, a row that ended up under the
    // wrong one would show.
    dlg->KepKod = 0;
    dlg->TetelKod = korte;
    dlg->Szerkesztheto = true;
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    ASSERT_EQ(row().state(), DatasetState::Insert);
    // The row comes with a type already chosen; it is the 2 found in the table further down.
    EXPECT_EQ(dlg->DBComboBox_tipus->currentText(), QStringLiteral("Webáruházba kerülő kép"));
    load(writePicture(dir.filePath("korte.jpg"), 80, 60));
    // Undoing drops the whole new row, not just the picture in it, so the count below is 0.
    dlg->Visszavonas->trigger();
    EXPECT_TRUE(dlg->Kilepes->isEnabled());
    EXPECT_FALSE(dlg->Rogzites->isEnabled());
    close();
    EXPECT_EQ(count("SELECT count(*) FROM tetel_kepek"), 0);

    // KepKod is still 0, so showing the dialog again starts another new row for Körte.
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    load(writePicture(dir.filePath("korte.jpg"), 80, 60));
    row().fieldByName("nev").setValue(QStringLiteral("Körte oldalról"));
    row().fieldByName("leiras").setValue(QStringLiteral("Zöld"));
    dlg->Rogzites->trigger();
    EXPECT_EQ(scalar("SELECT tetel_kod || '|' || tipus || '|' || nev FROM tetel_kepek"),
              QStringLiteral("%1|2|Körte oldalról").arg(korte));
    EXPECT_EQ(audit(QStringLiteral("TÉTEL, KÉPEK")), QStringList{QStringLiteral("Új kép rögzítve: Körte oldalról; Zöld")});
}

TEST_F(KepDialogTest, WithoutTheRightsNothingIsWritten)
{
    settings(10000, 0);
    const QString path = writePicture(dir.filePath("a.jpg"), 80, 60);
    const int kod = picture();

    // Not editable: viewed only.
    open(kod, false);
    EXPECT_FALSE(dlg->KEP_BETOLTES->isEnabled());
    EXPECT_FALSE(dlg->KEP_MENTES->isEnabled());
    EXPECT_FALSE(dlg->KEP_TORLES->isEnabled());
    EXPECT_FALSE(dlg->DBEdit_nev->isEnabled());
    // The methods are called directly because a disabled action would not reach them. This shows
    // that they refuse by themselves and do not rely on the buttons being off.
    EXPECT_FALSE(dlg->KepBetoltes(path));
    dlg->KepTorles();
    EXPECT_FALSE(dlg->KepMentes(dir.filePath("ki.jpg")));
    EXPECT_FALSE(QFile::exists(dir.filePath("ki.jpg")));
    EXPECT_EQ(row().state(), DatasetState::Browse);
    close();

    // Opened editable, but the user has no edit right.
    setRight("e", 0);
    open(kod);
    // Editable was asked for, but the user's right is looked at again when the change is
    // attempted, and the row stays in Browse.
    dialogs->expect(kNoRight);
    load(path);
    EXPECT_EQ(row().state(), DatasetState::Browse);
    close();
    EXPECT_EQ(stored(kod, "kep"), QByteArray("\x01"));

    // A new picture needs the insert right.
    setRight("i", 0);
    open(0);
    // Loading into a new row is let through, and the missing insert right is reported when the row
    // is recorded. The dialog then stays open with the row still pending.
    load(path);
    dialogs->expect(kNoRight);
    dlg->Rogzites->trigger();
    EXPECT_TRUE(dlg->isVisible());
    // The one row is the picture inserted at the start of the test.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_kepek"), 1);
    dialogs->expect(QStringLiteral("Jóváhagyja a tranzakció megszakítását?"), DialogButton::Yes,
                    platform::ui::ScriptedDialogService::Match::Contains);
    // The refused row is still unsaved, so closing through reject() has to ask first.
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL, KÉPEK")).isEmpty());
}

TEST_F(KepDialogTest, ClosingWithAPendingChangeAsks)
{
    const int kod = picture();
    open(kod);
    dlg->KEP_TORLES->trigger();
    const QString question = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\n"
                                            "Jóváhagyja a tranzakció megszakítását?");
    dialogs->expect(question, DialogButton::No);
    // "No" must leave both the window and the edit as they were; "Yes" below drops the edit, and
    // the table keeps its old byte.
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(row().state(), DatasetState::Edit);
    dialogs->expect(question, DialogButton::Yes);
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(stored(kod, "kep"), QByteArray("\x01"));
}

TEST_F(KepDialogTest, SavingWritesTheStoredBytes)
{
    const int kod = picture();
    // Three bytes that are no JPEG: saving has to copy them as they are, without decoding. 0x0a is
    // a line feed, which a text-mode write would alter on Windows.
    exec("UPDATE tetel_kepek SET kep = '\\x0a0b0c'::bytea WHERE kod = $1", {kod});
    open(kod);
    const QString out = dir.filePath("ki.jpg");
    dlg->MentendoFajl = [out] { return out; };
    dlg->KEP_MENTES->trigger();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x0a\x0b\x0c"));
}

// The "Képek" tab of the item window.
class KepekFulTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        exec("UPDATE _setup_main SET tetel_kep_max_meret = 10000, tetel_kep_atmeretezes = 0");
        alma = item(QStringLiteral("Alma"));
        korte = item(QStringLiteral("Körte"));
        // "B kép" is inserted before "A kép", so the order expected from the list cannot come from
        // the order of insertion. The types 1, 2 and 3 give each label of tipus_str one row.
        exec("INSERT INTO tetel_kepek (tetel_kod, nev, leiras, kep, kep_kicsi, tipus) VALUES "
             "($1, 'B kép', 'b', '\\x01'::bytea, NULL, 3), ($1, 'A kép', 'a', '\\x01'::bytea, NULL, 1), "
             "($2, 'Körte kép', 'k', '\\x01'::bytea, NULL, 2)",
             {alma, korte});
        form = std::make_unique<items::TTetelForm>(dm());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ful = form->KepekFul;
        ASSERT_NE(ful, nullptr);
    }
    void TearDown() override
    {
        // ful points to a tab that belongs to the form, so it is cleared before the form is
        // destroyed.
        ful = nullptr;
        form.reset();
        TetelFixture::TearDown();
    }
    // Moves the item list of the window, not the picture list; the tab is expected to follow.
    void goTo(int kod) { ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), kod)); }
    // Gives "name/type label" for the rows in list order. The rows are read by number, without
    // stepping the query.
    QStringList names()
    {
        QStringList out;
        TZQuery& q = *ful->Tetel_KepekZQuery;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, q.fieldByName("nev").index()).toString() + "/"
                       + q.valueAt(r, q.fieldByName("tipus_str").index()).toString();
        return out;
    }

    QTemporaryDir dir;
    int alma = 0, korte = 0;
    std::unique_ptr<items::TTetelForm> form;
    items::TetelKepekFul* ful = nullptr;
};

TEST_F(KepekFulTest, ListsTheCurrentItemsThumbnailsAndFollowsTheItem)
{
    goTo(alma);
    form->PageControl1->setCurrentWidget(form->TabSheet_kepek);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A kép/Általános termékfotó"),
                                    QStringLiteral("B kép/Webáruházba kerülő elsődleges kép")}));
    // The full picture is never read here.
    EXPECT_EQ(ful->Tetel_KepekZQuery->findField(QStringLiteral("kep")), nullptr);
    // No reopening by hand here: changing the item alone has to refill the list.
    goTo(korte);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Körte kép/Webáruházba kerülő fotó")});
    EXPECT_TRUE(ful->UjKepGomb->isEnabled());
    EXPECT_TRUE(ful->ModositasGomb->isEnabled());
    EXPECT_TRUE(ful->TorlesGomb->isEnabled());

    setRight("i", 0);
    setRight("d", 0);
    // The rights were changed behind the tab's back, so it is opened again to bring its buttons
    // into line: "i" rules the new button and "d" the delete button.
    ful->Nyitas();
    EXPECT_FALSE(ful->UjKepGomb->isEnabled());
    EXPECT_FALSE(ful->TorlesGomb->isEnabled());
}

TEST_F(KepekFulTest, ANewPictureGoesToTheItemShownAndTheListIsReopened)
{
    goTo(korte);
    form->PageControl1->setCurrentWidget(form->TabSheet_kepek);
    const QString path = writePicture(dir.filePath("uj.jpg"), 300, 200);
    int tetelKod = -1;
    // Has to be queued before the click, which returns only after the dialog has closed. The timer
    // fires inside the dialog's own event loop, and Rogzites ends that loop. The captured locals
    // are still alive at that point.
    QTimer::singleShot(0, [&] {
        TTetel_Kepek_DlgForm& d = ful->Dialog();
        tetelKod = d.TetelKod;
        d.BetoltendoFajl = [path] { return path; };
        d.KEP_BETOLTES->trigger();
        d.Tetel_KepekZQuery->fieldByName("nev").setValue(QStringLiteral("Új körte"));
        d.Rogzites->trigger();
    });
    QTest::mouseClick(ful->UjKepGomb, Qt::LeftButton);
    EXPECT_EQ(tetelKod, korte);
    EXPECT_EQ(scalar("SELECT tetel_kod FROM tetel_kepek WHERE nev = 'Új körte'").toInt(), korte);
    // The new picture took the default type, and it is listed without the test reopening the tab.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Körte kép/Webáruházba kerülő fotó"),
                                    QStringLiteral("Új körte/Webáruházba kerülő fotó")}));
}

TEST_F(KepekFulTest, ModifyingIsEditableOnlyWithTheEditRight)
{
    goTo(korte);
    form->PageControl1->setCurrentWidget(form->TabSheet_kepek);
    setRight("e", 0);
    // Starts as true, so the check below can pass only if the timer ran and read false from the
    // dialog.
    bool szerkesztheto = true;
    QTimer::singleShot(0, [&] {
        szerkesztheto = ful->Dialog().Szerkesztheto;
        // Without closing the dialog here, the click below would not return.
        ful->Dialog().Kilepes->trigger();
    });
    QTest::mouseClick(ful->ModositasGomb, Qt::LeftButton);
    EXPECT_FALSE(szerkesztheto);
}

TEST_F(KepekFulTest, DeletingAsksAndLogs)
{
    goTo(alma);
    form->PageControl1->setCurrentWidget(form->TabSheet_kepek);
    const QString question = QStringLiteral("Törölhető a kijelölt tétel?");
    dialogs->expect(question, DialogButton::No);
    // The button works on the current row, which after opening is the first one listed, "A kép".
    QTest::mouseClick(ful->TorlesGomb, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_kepek WHERE tetel_kod = $1", {alma}), 2);
    dialogs->expect(question, DialogButton::Yes);
    QTest::mouseClick(ful->TorlesGomb, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT string_agg(nev, ',') FROM tetel_kepek WHERE tetel_kod = $1", {alma}), "B kép");
    // One audit row for two clicks: the delete answered with "No" leaves no trace.
    EXPECT_EQ(audit(QStringLiteral("TÉTEL, KÉPEK")), QStringList{QStringLiteral("Törölve: A kép; a")});
    EXPECT_EQ(names(), QStringList{QStringLiteral("B kép/Webáruházba kerülő elsődleges kép")});
}

} // namespace
