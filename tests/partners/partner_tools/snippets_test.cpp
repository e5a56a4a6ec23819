// The remark snippet store: its rights, the text that may not stay empty, the
// placement flags and the audit rows.

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "data/windows/master_editor/master_fixture.h"
#include "masters/megjegyzes_szovegreszek_form.h"
#include "platform/ui/action_boundary.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Drives the snippet window against a real database and checks what reaches the table, the dataset
// state and the audit rows. The fixture seeds two snippets beside the empty row the table already
// holds, so an untouched table counts 3. Tests act on the window by key and mouse, or call the
// editor inside runAction, and look at the same dataset through ds(). A dialog has to be announced
// before the step that raises it, because the answer must be ready when the message comes.
class SnippetsTest : public MasterFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the check after
        // it keeps the window from being built on a database that failed to open.
        MasterFixture::SetUp();
        if (HasFatalFailure()) return;
        // The two texts go in against their alphabetical order, so the list test can tell sorting
        // from plain insertion order.
        exec("INSERT INTO megjegyzes_szovegreszek (szovegresz, mindenhol) VALUES "
             "('Köszönjük a vásárlást!', 1), ('A számla kiegyenlítve.', 0)");
        form = std::make_unique<Tmegjegyzes_szovegreszekForm>(dm());
    }
    void TearDown() override
    {
        // The window was built on dm(), so it has to go before the base class takes the database
        // down.
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    platform::db::Dataset& ds() { return ed().query(); }
    std::unique_ptr<Tmegjegyzes_szovegreszekForm> form;
};

TEST_F(SnippetsTest, ListsEveryRowButTheEmptyOneSortedByText)
{
    showForm(*form);
    EXPECT_EQ(columnTexts(*form, 0), (QStringList{"A számla kiegyenlítve.", "Köszönjük a vásárlást!"}));
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), "Szövegrész");
    EXPECT_EQ(form->GroupBox_megjelenes->title(), " Megjelenés helye ");
    EXPECT_EQ(form->placeBoxes.size(), 8);
}

TEST_F(SnippetsTest, WithoutTheInsertRightTheKeyDoesNothingAndTheActionIsRefused)
{
    // The right is withdrawn before the window is shown, since the button state is checked right
    // after showing.
    setRight("megjegyzes_szovegreszek", "i", 0);
    showForm(*form);
    EXPECT_FALSE(form->Ujtetel->isEnabled());
    key(form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    // The right holds where the row is made, not only on the key.
    expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // Calls the editor directly, past the disabled button and the key, so the refusal must come
    // from the editor itself. The message announced above is raised inside this call.
    platform::ui::runAction([&] { ed().Ujtetel(); });
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM megjegyzes_szovegreszek"), 3);
}

TEST_F(SnippetsTest, AnEmptyOrBlankTextIsRefusedAndTheRowStaysInEdit)
{
    showForm(*form);
    // Two blanks must count as empty just like no text at all, so the check cannot be a plain test
    // for zero length.
    for (const QString& typed : {QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(typed.toStdString());
        key(form->DBGridMAIN, Qt::Key_Insert);
        ASSERT_EQ(ds().state(), DatasetState::Insert);
        EXPECT_TRUE(form->isEditPanelOpen());
        typeText(form->FirstField, typed);
        // Exact compares the whole message, so a differently worded refusal does not pass for this
        // one.
        dialogs->expect({QStringLiteral("A szövegrész mező nem maradhat üresen!"), DialogButton::Ok,
                         platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
        QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
        EXPECT_EQ(ds().state(), DatasetState::Insert);
        EXPECT_EQ(QApplication::focusWidget(), form->FirstField);
        // Gives up the refused row so that the second pass starts its own insert instead of
        // landing in the one still open.
        platform::ui::runAction([&] { ed().Visszavonas(); });
    }
    EXPECT_EQ(count("SELECT count(*) FROM megjegyzes_szovegreszek"), 3);
    EXPECT_TRUE(audit("SZÖVEGRÉSZ").isEmpty());
}

TEST_F(SnippetsTest, ANewSnippetKeepsItsPlacesAndEveryChangeIsAuditedWithTextAndKey)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(ds().fieldByName("hasznalat_db").asInteger(), 0);
    typeText(form->FirstField, QStringLiteral("Szállítás díjmentes"));
    // The boxes are found by their caption, so the test does not depend on their order in
    // placeBoxes.
    for (QCheckBox* box : form->placeBoxes)
        if (box->text() == "Szállító záradékban" || box->text() == "Egyéb helyeken") box->click();
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    const QString kod = scalar("SELECT kod FROM megjegyzes_szovegreszek WHERE szovegresz = 'Szállítás díjmentes'");
    ASSERT_FALSE(kod.isEmpty());
    // Reads the flags in a fixed column order. The two clicked boxes are szallito_labreszben,
    // fifth, and egyeb_helyen, seventh, which gives 0,0,0,0,1,0,1 followed by 0 for mindenhol and
    // 0 for hasznalat_db.
    EXPECT_EQ(scalar("SELECT concat_ws(',', szamla_fejreszben, szamla_labreszben, szamla_tetelben, "
                     "szallito_fejreszben, szallito_labreszben, szallito_tetelben, egyeb_helyen, mindenhol, "
                     "hasznalat_db) FROM megjegyzes_szovegreszek WHERE kod = $1",
                     {kod.toInt()}),
              "0,0,0,0,1,0,1,0,0");

    // Modositas and Torles take no key and work on the current row, so the cursor is put on the
    // new snippet first.
    ASSERT_TRUE(ds().locate("kod", kod.toInt()));
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("szovegresz").setValue(QStringLiteral("Szállítás ingyenes"));
    platform::ui::runAction([&] { ed().Rogzites(); });
    expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    platform::ui::runAction([&] { ed().Torles(); });
    EXPECT_EQ(count("SELECT count(*) FROM megjegyzes_szovegreszek WHERE kod = $1", {kod.toInt()}), 0);
    // The rows are expected in the order of the actions. The deletion carries the changed text,
    // not the one first saved, and the key is the same in all three.
    EXPECT_EQ(audit("SZÖVEGRÉSZ"), (QStringList{"Új tétel rögzítve: Szállítás díjmentes; " + kod,
                                                "Módosítás rögzítve: Szállítás ingyenes; " + kod,
                                                "Törölve: Szállítás ingyenes; " + kod}));
}

TEST_F(SnippetsTest, APostTheDatabaseRefusesKeepsTheTypedText)
{
    // The server turns the change down (a rule of its own, a lost lock, ...).
    exec("CREATE FUNCTION szovegresz_elutasit() RETURNS trigger LANGUAGE plpgsql AS "
         "$$ BEGIN RAISE EXCEPTION 'szovegresz elutasitva'; END $$");
    // The trigger fires on UPDATE alone, so the seeded rows stay readable and the refusal comes at
    // the moment the change is posted.
    exec("CREATE TRIGGER szovegresz_elutasit BEFORE UPDATE ON megjegyzes_szovegreszek "
         "FOR EACH ROW EXECUTE FUNCTION szovegresz_elutasit()");
    showForm(*form);
    // count() serves here to fetch a single integer, the key of the row, not a number of rows.
    const int kod = count("SELECT kod FROM megjegyzes_szovegreszek WHERE szovegresz = 'A számla kiegyenlítve.'");
    ASSERT_TRUE(ds().locate("kod", kod));
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("szovegresz").setValue(QStringLiteral("A számla kiegyenlítve, köszönjük."));
    // Matches a part of the message, because the text shown for a server error may hold more than
    // the raised words.
    expectContaining(QStringLiteral("szovegresz elutasitva"));
    // runAction reports the failed save as false. The dataset must stay in Edit with the new text
    // while the table still holds the old one.
    EXPECT_FALSE(platform::ui::runAction([&] { ed().Rogzites(); }));
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(ds().fieldByName("szovegresz").asString(), "A számla kiegyenlítve, köszönjük.");
    EXPECT_EQ(scalar("SELECT szovegresz FROM megjegyzes_szovegreszek WHERE kod = $1", {kod}), "A számla kiegyenlítve.");
    EXPECT_TRUE(audit("SZÖVEGRÉSZ").isEmpty());
    // Leaves the edit before TearDown, so the window is not destroyed with a change pending.
    platform::ui::runAction([&] { ed().Visszavonas(); });
}

} // namespace
