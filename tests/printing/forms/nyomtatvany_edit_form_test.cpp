// The forms' register on screen (offscreen), driven by real key and mouse
// events: the list, the internal codes, a form started from the defaults,
// pages, the order of the variables, the default flag and pick mode.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include "masters/memo_editor_form.h"
#include "platform/widgets/dataset_model.h"
#include "printing/forms/window/nyomtatvany_edit_form.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

using platform::ui::DialogButton;
using printing::forms::OldalCsempe;
using printing::forms::TNyomtatvanyEditForm;

// Each test gets the same four forms and a new window over them. The database is shared by the
// suite, so SetUp empties the forms and the audit log first. The window is created but not shown,
// because pick mode opens it by itself.
class NyomtatvanyEditFormTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite() { openDatabase("print_forms_edit"); }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The tests look up audit rows by operation only, so rows left by an earlier test would be
        // mixed with their own.
        mainConnectionOf(dm()).execScript(QStringLiteral("DELETE FROM doc_fej; DELETE FROM _masterlog"));
        // The four forms differ in the columns under test. "Belső" carries an internal code,
        // "Levél" is the ordinary default with pages and variables, "Fejléc" is a letterhead that
        // is also a default, and "Régi" is not in use.
        m_belso = form("Belső", "497", 0, 1, 0);
        m_level = form("Levél", "L1", 0, 1, 1);
        m_fejlec = form("Fejléc", "F1", 1, 1, 1);
        m_regi = form("Régi", "R1", 0, 0, 0);
        // Page number 2 occurs twice on purpose: rows with the same number are variants of one
        // page.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc (fej_kod, lap, megjegyzes) VALUES ($1, 1, 'a'), ($1, 2, 'b'), "
                                             "($1, 2, 'c')"),
                              {m_level});
        // Lets the import test see whether a letterhead's page gets copied along with the ordinary
        // default's.
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc (fej_kod, lap) VALUES ($1, 1)"), {m_fejlec});
        // The positions are 10, 20 and 30 and the names V1 to V3, so a swap of positions shows
        // both in the order of the names and in the numbers.
        for (int i = 1; i <= 3; ++i)
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_nev, var_type) "
                                                 "VALUES ($1, $2, $3, 'SZÖVEG')"),
                                  {m_level, i * 10, QStringLiteral("V%1").arg(i)});
        m_form = std::make_unique<TNyomtatvanyEditForm>(dm());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp ended early, and then there may be no form yet.
        if (m_form) m_form->hide();
        m_form.reset();
    }
    // The last three arguments are letterhead, in use and default, each 0 or 1. Returns the key of
    // the new row.
    int form(const char* nev, const char* kod, int fejlec, int hasznalatban, int alap)
    {
        return one(QStringLiteral("INSERT INTO doc_fej (nev, azonosito, fejlec, hasznalatban, alapertelmezett) "
                                  "VALUES ($1, $2, $3, $4, $5) RETURNING kod"),
                   {QString::fromUtf8(nev), QString::fromUtf8(kod), fejlec, hasznalatban, alap})
            .toInt();
    }
    // The wait is needed because the tests send real key and mouse events to the window. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void showForm()
    {
        m_form->resize(900, 700);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Moves the form to a record by its key; the page tiles and the variable grid then show that
    // form's rows.
    void select(int kod) { ASSERT_TRUE(m_form->editor().query().locate(QStringLiteral("kod"), kod)); }
    // The names are joined in the order of var_id, so the text shows the stored order, for example
    // "V1,V2,V3".
    QString variables(int fej)
    {
        return one(QStringLiteral("SELECT string_agg(var_nev, ',' ORDER BY var_id) FROM doc_var WHERE fej_kod = $1"), {fej});
    }
    // The page tiles of the current form in their listed order: "lap/remark".
    QString tiles()
    {
        QStringList out;
        for (int i = 0; i < m_form->Oldalak->count(); ++i) {
            // An entry without a tile gives "?", so it shows up as a difference in the comparison
            // and is not read through a null pointer.
            auto* t = qobject_cast<OldalCsempe*>(m_form->Oldalak->itemWidget(m_form->Oldalak->item(i)));
            out << (t ? QStringLiteral("%1/%2").arg(t->Lap->value()).arg(t->Megjegyzes->text()) : QStringLiteral("?"));
        }
        return out.join(u',');
    }
    // The same text as tiles(), but read from the table, so that screen and stored rows can be
    // compared. Variants with the same number follow in key order.
    QString pages(int fej)
    {
        return one(QStringLiteral("SELECT string_agg(lap || '/' || coalesce(megjegyzes, ''), ',' ORDER BY lap, kod) "
                                  "FROM doc WHERE fej_kod = $1"),
                   {fej});
    }
    // Finds a page by its remark, which therefore has to be unique within the form. After a remark
    // has been retyped the page is found only under the new one.
    int pageKey(int fej, const char* megjegyzes)
    {
        return one(QStringLiteral("SELECT kod FROM doc WHERE fej_kod = $1 AND megjegyzes = $2"),
                   {fej, QString::fromUtf8(megjegyzes)})
            .toInt();
    }
    // Types into a tile's field as a user does and leaves it with Enter.
    static void retype(QWidget* field, const QString& text)
    {
        // The field needs the focus first, because the keys are sent to it as typing.
        field->setFocus();
        // Called by name because the field may be a spin box or a line edit: both have this slot,
        // but QWidget does not.
        QMetaObject::invokeMethod(field, "selectAll");
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Two rounds, so that work posted during the first gets its turn as well. The tiles may be
        // rebuilt meanwhile, so the tests ask for the tile again before each use.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Opens the cell's editor with F2, types over its text and ends it with
    // Enter, as a user does.
    void typeInCell(int row, int column, const QString& text)
    {
        QTableWidget* g = m_form->Mezok;
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_F2);
        // The editor just opened (one closed before waits for its deletion).
        QLineEdit* e = nullptr;
        for (QLineEdit* l : g->viewport()->findChildren<QLineEdit*>())
            if (l->isVisible()) e = l;
        // Without an editor the lines below would use a null pointer. The message names the cell.
        ASSERT_NE(e, nullptr) << "no editor on " << row << "," << column;
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        // An editor that has been closed waits for its deletion, and processEvents alone may leave
        // it waiting. Deleting it here keeps it out of the next search for editors.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPoint cellCentre(int row, int column)
    {
        m_form->Mezok->scrollToItem(m_form->Mezok->item(row, column));
        QCoreApplication::processEvents();
        return m_form->Mezok->visualItemRect(m_form->Mezok->item(row, column)).center();
    }
    std::unique_ptr<TNyomtatvanyEditForm> m_form;
    int m_belso = 0, m_level = 0, m_fejlec = 0, m_regi = 0;
};

TEST_F(NyomtatvanyEditFormTest, OpensOnEveryFormAndAnInternalFormKeepsItsCode)
{
    showForm();
    // All four forms are listed, including the letterhead and the one not in use. Pick mode lists
    // fewer.
    EXPECT_EQ(m_form->model()->rowCount(), 4);
    EXPECT_TRUE(m_form->Teszt->isVisible());
    EXPECT_FALSE(m_form->Kivalaszt->isVisible());
    EXPECT_TRUE(m_form->isEditPanelOpen());

    select(m_belso);
    // For an internal form the code, the default flag and the variables are locked, while the name
    // stays open for editing.
    EXPECT_FALSE(m_form->Edit_Kod->isEnabled());
    EXPECT_FALSE(m_form->Check_Alapertelmezett->isEnabled());
    // The tabs are used by index throughout: 0 holds the form's own data, 1 the pages and 2 the
    // variables.
    EXPECT_FALSE(m_form->Lapok->widget(2)->isEnabled());
    EXPECT_TRUE(m_form->Edit_Nev->isEnabled());

    // A piece of the internal codes' text counts as internal too.
    select(m_level);
    EXPECT_TRUE(m_form->Edit_Kod->isEnabled());
    EXPECT_EQ(m_form->Oldalak->count(), 3);
    EXPECT_EQ(m_form->Mezok->rowCount(), 3);
    // "49" is the beginning of the code 497. "7,4" can match only across the comma between two
    // codes, which shows that the codes are searched as one text and not one by one.
    for (const char* kod : {"49", "7,4", "DIJ"}) {
        m_form->Edit_Kod->setFocus();
        m_form->Edit_Kod->selectAll();
        QTest::keyClicks(m_form->Edit_Kod, QString::fromUtf8(kod));
        m_boxes.expect(QStringLiteral("Belső nyomtatványok kódjai nem módosíthatók!"));
        QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
        // The refused code must not have reached the table.
        EXPECT_EQ(one(QStringLiteral("SELECT azonosito FROM doc_fej WHERE kod = $1"), {m_level}), QStringLiteral("L1")) << kod;
        // Drops the refused text, so the next round starts from the stored code again.
        m_form->Visszavonas->trigger();
    }
    // An ordinary code goes through, with its audit row.
    m_form->Edit_Kod->setFocus();
    m_form->Edit_Kod->selectAll();
    QTest::keyClicks(m_form->Edit_Kod, QStringLiteral("L2"));
    QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT azonosito FROM doc_fej WHERE kod = $1"), {m_level}), QStringLiteral("L2"));
    // The audit text carries the code after the change, followed by the form's name.
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'NYOMTATVANY'")),
              QStringLiteral("Módosítás rögzítve: L2; Levél"));
}

TEST_F(NyomtatvanyEditFormTest, ANewFormStartsFromTheDefaultOrdinaryForms)
{
    showForm();
    m_boxes.expect(QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"),
                   DialogButton::Yes);
    // The dialogs are announced in the order in which they appear, both before the key press that
    // leads to them.
    m_boxes.expect(QStringLiteral("Nyomtatvány importálása megtörtént."));
    QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Insert);
    // The new form is taken to be the one with the highest key.
    const int uj = one(QStringLiteral("SELECT max(kod) FROM doc_fej")).toInt();
    // Four flags follow the name without a separator: in use 1, fejlec_kapcsolodik 1, letterhead
    // 0, default 0. The new form starts from a default but does not become one itself.
    EXPECT_EQ(one(QStringLiteral("SELECT nev || hasznalatban || fejlec_kapcsolodik || fejlec || alapertelmezett "
                                 "FROM doc_fej WHERE kod = $1"), {uj}),
              QStringLiteral("névtelen1100"));
    // The letterhead's page is not copied, nor are the remarks.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(lap || coalesce(nullif(megjegyzes, ''), '-'), ',' ORDER BY lap) FROM doc "
                                 "WHERE fej_kod = $1"), {uj}),
              QStringLiteral("1-,2-,2-"));
    // The variables come over under their own names and in the same order.
    EXPECT_EQ(variables(uj), QStringLiteral("V1,V2,V3"));
    // The import has already stored the new form, so nothing is left to post or cancel.
    EXPECT_FALSE(m_form->editor().isEditing());
    EXPECT_EQ(m_form->AktualisKod(), uj);
    EXPECT_EQ(m_form->Oldalak->count(), 3);
    EXPECT_EQ(m_form->model()->rowCount(), 5);

    // Answered No: an empty new form waits for its data.
    m_boxes.expect(QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"),
                   DialogButton::No);
    QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Insert);
    // This time the record is only being entered, with the name filled in beforehand.
    EXPECT_TRUE(m_form->editor().isInserting());
    EXPECT_EQ(m_form->Edit_Nev->text(), QStringLiteral("névtelen"));
    m_form->Visszavonas->trigger();
    // The five are the four from SetUp and the imported one; the cancelled entry left no row.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc_fej")), QStringLiteral("5"));
}

TEST_F(NyomtatvanyEditFormTest, PagesVariablesAndTheDefaultFlag)
{
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(1);
    // Pages 1, 2, 2: the next is 3.
    QTest::mouseClick(m_form->UjOldal, Qt::LeftButton);
    // Reads as highest page number / number of rows: three pages became four and the new one got
    // number 3.
    EXPECT_EQ(one(QStringLiteral("SELECT max(lap) || '/' || count(*) FROM doc WHERE fej_kod = $1"), {m_level}),
              QStringLiteral("3/4"));
    EXPECT_EQ(m_form->Oldalak->count(), 4);
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'NYOMTATVANY'")),
              QStringLiteral("Új tétel rögzítve: L1; Levél; 3"));

    // The first variable has none above; moving it down swaps two positions.
    m_form->Lapok->setCurrentIndex(2);
    // The buttons act on the current row of the grid, so it is set before they are checked.
    m_form->Mezok->setCurrentCell(0, 0);
    EXPECT_FALSE(m_form->MezoFel->isEnabled());
    QTest::mouseClick(m_form->MezoLe, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V1,V3"));
    // V1 now has the 20 that belonged to V2. The two rows exchange their positions and the others
    // are not renumbered.
    EXPECT_EQ(one(QStringLiteral("SELECT var_id FROM doc_var WHERE var_nev = 'V1'")), QStringLiteral("20"));
    // The selection follows the moved variable, so a second click moves the same one on.
    EXPECT_EQ(m_form->Mezok->currentRow(), 1);
    QTest::mouseClick(m_form->MezoLe, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V3,V1"));
    // V1 is now last and cannot go further down.
    EXPECT_FALSE(m_form->MezoLe->isEnabled());
    QTest::mouseClick(m_form->MezoFel, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V1,V3"));

    // A second ordinary default clears the first; the letterhead keeps its own.
    select(m_regi);
    m_form->Lapok->setCurrentIndex(0);
    // Clicked near the left edge, where the box itself is, because a click in the empty space
    // behind the text may not count.
    QTest::mouseClick(m_form->Check_Alapertelmezett, Qt::LeftButton, {}, QPoint(6, m_form->Check_Alapertelmezett->height() / 2));
    QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
    // "Levél" was a default in SetUp and is missing from the list now.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev, ',' ORDER BY nev) FROM doc_fej WHERE alapertelmezett = 1")),
              QStringLiteral("Fejléc,Régi"));
}

TEST_F(NyomtatvanyEditFormTest, PickModeListsFormsInUseWithoutLetterheads)
{
    int sorok = -1;
    bool tesztLathato = true;
    // Valasztas() does not return until the choice is made, so the list has to be looked at from a
    // timer that fires while it is waiting. The values are kept in the variables above and checked
    // after it has returned.
    QTimer::singleShot(0, m_form.get(), [&] {
        sorok = m_form->model()->rowCount();
        tesztLathato = m_form->Teszt->isVisible();
        select(m_level);
        QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Return);
    });
    // Hides the form if no choice was made within five seconds, so that a broken pick does not
    // wait for ever. The form is the timer's context object, so once TearDown has deleted it the
    // timer no longer fires.
    QTimer::singleShot(5000, m_form.get(), [this] { m_form->hide(); });
    EXPECT_EQ(m_form->Valasztas(), m_level);
    // Of the four forms "Fejléc" drops out as a letterhead and "Régi" as not in use.
    EXPECT_EQ(sorok, 2); // the internal form and "Levél"
    EXPECT_FALSE(tesztLathato);
    // The fields of the chosen form can still be read after the window has closed.
    EXPECT_EQ(m_form->ValasztottAdatok.value(QStringLiteral("nev")).toString(), QStringLiteral("Levél"));
    EXPECT_EQ(m_form->ValasztottAdatok.value(QStringLiteral("alapertelmezett")).toInt(), 1);
    // Pick mode must be switched off again, otherwise the window opened below would still show the
    // short list.
    EXPECT_FALSE(m_form->Valaszt);
    EXPECT_FALSE(m_form->editor().KivalasztoMod);

    // Opened again from the menu, every form is listed.
    showForm();
    EXPECT_EQ(m_form->model()->rowCount(), 4);
}

TEST_F(NyomtatvanyEditFormTest, APagesNumberAndRemarkAreEditedInItsTile)
{
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(1);
    // The steps below build on this order, so the test stops here if it differs.
    ASSERT_EQ(tiles(), QStringLiteral("1/a,2/b,2/c"));

    // The remark is written as typed; the tile stays in its place.
    retype(m_form->Csempe(pageKey(m_level, "b"))->Megjegyzes, QStringLiteral("masodik"));
    EXPECT_EQ(pages(m_level), QStringLiteral("1/a,2/masodik,2/c"));
    // A new number moves the page: the variant "c" becomes page 3. A
    // number given to another page makes the two variants of one page.
    retype(m_form->Csempe(pageKey(m_level, "c"))->Lap, QStringLiteral("3"));
    // Only the number of "c" changed; the other variant keeps page 2.
    EXPECT_EQ(pages(m_level), QStringLiteral("1/a,2/masodik,3/c"));
    // Page 1 disappears and the remaining pages are not renumbered. "a" comes before "c" because
    // variants follow in key order and "a" was entered first.
    retype(m_form->Csempe(pageKey(m_level, "a"))->Lap, QStringLiteral("3"));
    EXPECT_EQ(pages(m_level), QStringLiteral("2/masodik,3/a,3/c"));
    // The tiles have been put into the new order as well, not only the table.
    EXPECT_EQ(tiles(), QStringLiteral("2/masodik,3/a,3/c"));

    // Leaving a field unchanged writes nothing; without the edit right a
    // change is refused and the tile shows the stored values again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_nyomtatvanyedit_e = 0 WHERE userid = 'admin'"));
    // Announced before the typing, because leaving the field already tries to write the change.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    retype(m_form->Csempe(pageKey(m_level, "c"))->Megjegyzes, QStringLiteral("tiltott"));
    EXPECT_EQ(pages(m_level), QStringLiteral("2/masodik,3/a,3/c"));
    // The refused text has gone from the tile too, not just from the table.
    EXPECT_EQ(tiles(), QStringLiteral("2/masodik,3/a,3/c"));
    // The right is stored in the database that the suite shares, so it is given back for the tests
    // that follow.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_nyomtatvanyedit_e = 1 WHERE userid = 'admin'"));
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());
}

TEST_F(NyomtatvanyEditFormTest, TheTileUnderThePointerShowsItsNumberInRed)
{
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(1);
    // Both tiles are looked up once and kept, since moving the pointer does not change any page.
    OldalCsempe* elso = m_form->Csempe(pageKey(m_level, "a"));
    OldalCsempe* masik = m_form->Csempe(pageKey(m_level, "b"));
    // A point close to the corner, so that the pointer is on the tile and not on one of its
    // fields.
    QTest::mouseMove(elso, QPoint(3, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(elso->Lap->palette().color(QPalette::Text), QColor(Qt::red));
    QTest::mouseMove(masik, QPoint(3, 3));
    QCoreApplication::processEvents();
    // The first tile must lose the red when the pointer moves on to the second.
    EXPECT_NE(elso->Lap->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(masik->Lap->palette().color(QPalette::Text), QColor(Qt::red));
}

// A stand-in for Writer on the PATH: it records its arguments and puts
// the given text into the file it was given (its last argument).
class RtfPageTest : public NyomtatvanyEditFormTest {
protected:
    void SetUp() override
    {
        NyomtatvanyEditFormTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        // Kept before the change below, because PATH belongs to the whole test process and
        // TearDown has to restore it.
        m_path = qgetenv("PATH");
        QDir().mkpath(m_root.filePath(QStringLiteral("bin")));
        // PATH is replaced and not extended, so the only soffice that can be found is the one
        // written by writer().
        qputenv("PATH", QFile::encodeName(m_root.filePath(QStringLiteral("bin"))));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        NyomtatvanyEditFormTest::TearDown();
    }
    void writer(const QByteArray& newText)
    {
        QFile f(m_root.filePath(QStringLiteral("bin/soffice")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script sets its own PATH because the inherited one holds only the test folder, where
        // basename is not found. The loop leaves the last argument in f, and its file name goes
        // into the file "given".
        f.write("#!/bin/sh\nPATH=/usr/bin:/bin\nfor a; do f=\"$a\"; done\nbasename \"$f\" > '"
                + QFile::encodeName(m_root.filePath(QStringLiteral("given"))) + "'\n");
        // A null text leaves this line out and the file stays as it was; an empty but not null
        // text would empty it. The text stands between single quotes, so it must not contain one.
        // printf with '%s' passes the backslashes of the RTF on unchanged.
        if (!newText.isNull()) f.write("printf '%s' '" + newText + "' > \"$f\"\n");
        f.close();
        // The file needs the execute right to be started as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString given()
    {
        QFile f(m_root.filePath(QStringLiteral("given")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    QTemporaryDir m_root;
    QByteArray m_path;
};

TEST_F(RtfPageTest, ADoubleClickOnATileEditsThePagesTextAndAChangedTextIsWritten)
{
    const QByteArray uj = "{\\rtf1\\ansi Kedves ~P.NEV~!\\par}";
    // The rows depend on their order: "unchanged" expects the text that "changed" has stored
    // before it.
    struct Case {
        const char* name;
        QByteArray written; // null: the editor leaves the file as it was
        const char* stored;
    };
    const Case cases[] = {
        {"changed", uj, "{\\rtf1\\ansi Kedves ~P.NEV~!\\par}"},
        {"unchanged", QByteArray(), "{\\rtf1\\ansi Kedves ~P.NEV~!\\par}"},
    };
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(1);
    const int lap = pageKey(m_level, "b");
    for (const Case& c : cases) {
        writer(c.written);
        // The tile is looked up in each round, and clicked near its corner to miss the number and
        // remark fields.
        QTest::mouseDClick(m_form->Csempe(lap), Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::processEvents();
        // The name offered to the editor is made from the form's code and name.
        EXPECT_EQ(given(), QStringLiteral("L1 - Levél nyomtatvány.rtf")) << c.name;
        // The column holds bytes, so they are decoded before being compared as text.
        EXPECT_EQ(one(QStringLiteral("SELECT convert_from(rtf, 'UTF8') FROM doc WHERE kod = $1"), {lap}),
                  QString::fromLatin1(c.stored))
            << c.name;
    }
    // The other pages keep their (empty) text.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc WHERE fej_kod = $1 AND rtf IS NOT NULL"), {m_level}),
              QStringLiteral("1"));
}

TEST_F(NyomtatvanyEditFormTest, VariableCellsAreEditedInTheGridAndWrittenWhenTheRowIsLeft)
{
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(2);
    // The columns are used by index: 0 is the name, 1 the variable name, 2 the type, 3 the default
    // and 4 the choices.
    QTableWidget* g = m_form->Mezok;
    // An edited cell leaves its row waiting for the post.
    typeInCell(0, 0, QStringLiteral("Cimzett"));
    typeInCell(0, 2, QStringLiteral("lap"));
    // ModositottMezo() gives the row that has changes not yet written, here the first one, and -1
    // when there is none.
    EXPECT_EQ(m_form->ModositottMezo(), 0);
    EXPECT_TRUE(m_form->MezoRogzites->isEnabled());
    // Two cells have been edited by now, yet the table still has the old name.
    EXPECT_EQ(variables(m_level), QStringLiteral("V1,V2,V3"));
    // Leaving the row writes it, the type upper-cased.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(variables(m_level), QStringLiteral("Cimzett,V2,V3"));
    EXPECT_EQ(one(QStringLiteral("SELECT var_type FROM doc_var WHERE var_nev = 'Cimzett'")), QStringLiteral("LAP"));
    EXPECT_EQ(m_form->ModositottMezo(), -1);

    // "Mégse" drops the changes of the row; the post button writes them.
    typeInCell(1, 1, QStringLiteral("valtozo"));
    EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("valtozo"));
    QTest::mouseClick(m_form->MezoMegse, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The cell was empty in SetUp and is empty again after the cancel.
    EXPECT_EQ(g->item(1, 1)->text(), QString());
    // The current row stays where it was, so the next edit and the post concern V2 as well.
    EXPECT_EQ(g->currentRow(), 1);
    typeInCell(1, 3, QStringLiteral("Budapest"));
    QTest::mouseClick(m_form->MezoRogzites, Qt::LeftButton);
    // The "-" would stand for NULL. The result starts with "/" instead, so var_variablename now
    // holds an empty text: the post writes the cells of the row, not just the default that was
    // typed.
    EXPECT_EQ(one(QStringLiteral("SELECT coalesce(var_variablename, '-') || '/' || var_default FROM doc_var "
                                 "WHERE var_nev = 'V2'")),
              QStringLiteral("/Budapest")); // an emptied cell is written empty
    EXPECT_FALSE(m_form->MezoRogzites->isEnabled());
}

TEST_F(NyomtatvanyEditFormTest, TheChoicesAreEditedInTheMemoEditor)
{
    // The E'' form turns the escapes into a real line break, so V2 starts with two lines separated
    // by CR and LF.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE doc_var SET var_combo = E'első\\r\\nmásodik' WHERE var_nev = 'V2'"));
    QStringList kapott;
    QString fejlec;
    // The answer the replaced editor will give; the function below reads it by reference, so the
    // test can change it between calls.
    bool rogzit = true;
    // Takes the place of the editor window. It overwrites the lines whatever it answers, so the
    // cancelled call also proves that the caller ignores the changed lines.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& heading) {
        kapott = lines;
        fejlec = heading;
        lines = {QStringLiteral("igen"), QStringLiteral("nem"), QStringLiteral("talán")};
        return rogzit;
    });
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(2);
    QTableWidget* g = m_form->Mezok;

    // "Visszavon" leaves them as they were.
    rogzit = false;
    m_form->Valaszthatok(1); // what a double click on the cell runs
    EXPECT_EQ(fejlec, QStringLiteral("Választható sorok listája"));
    // The CR and LF are both gone: the stored text arrives as two clean lines.
    EXPECT_EQ(kapott, QStringList({QStringLiteral("első"), QStringLiteral("második")}));
    // A cancelled editor does not mark the row as changed.
    EXPECT_EQ(m_form->ModositottMezo(), -1);

    rogzit = true;
    m_form->Valaszthatok(1); // what a double click on the cell runs
    // Accepted choices wait in the row like a typed cell and are written only by the post button.
    EXPECT_EQ(m_form->ModositottMezo(), 1);
    QTest::mouseClick(m_form->MezoRogzites, Qt::LeftButton);
    // The runner is static and refers to local variables of this test, so it must be removed
    // before they go out of scope.
    TMemo_editorForm::setRunner({});
    // The lines are stored with a plain LF between them, even though the old text used CR and LF.
    EXPECT_EQ(one(QStringLiteral("SELECT var_combo FROM doc_var WHERE var_nev = 'V2'")),
              QStringLiteral("igen\nnem\ntalán"));
    // The grid shows the choices on one line, separated by commas, unlike the stored text.
    EXPECT_EQ(g->item(1, 4)->text(), QStringLiteral("igen, nem, talán"));
    EXPECT_EQ(variables(m_level), QStringLiteral("V1,V2,V3"));
}

} // namespace
