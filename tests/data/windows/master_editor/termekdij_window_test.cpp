/*
 * Drives TTermekdijForm through keys, clicks and actions on a database seeded with two types and
 * two rows. SetUp builds the form but does not show it, so a test can first change rights or add
 * rows and then call showForm. Expected boxes are scripted before the step that raises them.
 * Outcomes are read from the dataset state, from the table by direct SQL and from the audit log,
 * so a step that looks right on screen but writes the wrong thing still fails.
 */
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "data/z_query.h"
#include "items/termekdij_form.h"
#include "master_fixture.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

class TermekdijWindowTest : public MasterFixture {
protected:
    // Types go in before the rows that refer to them. Both tables get fixed keys, so both
    // sequences are moved up to the highest one; the next generated kod is then 12 for a row and 3
    // for a type.
    void SetUp() override
    {
        MasterFixture::SetUp();
        exec("INSERT INTO termekdij_tipus (kod, nev) VALUES (1, 'Csomagolószer'), (2, 'Egyéb műanyag termék')");
        exec("INSERT INTO termekdij (kod, tipus, csk_1, csk_23, csk_45, csk_67, csomagolas_neve, dijtetel_ft_kg) "
             "VALUES (10, 1, 'B', '12', '34', '56', 'Papír doboz', 19), (11, 2, 'K', '01', '02', '03', 'Fólia', 57)");
        exec("SELECT setval(pg_get_serial_sequence('termekdij', 'kod'), 11)");
        exec("SELECT setval(pg_get_serial_sequence('termekdij_tipus', 'kod'), 2)");
        form = std::make_unique<TTermekdijForm>(dm());
    }
    // The form uses the base fixture's data module and must be destroyed first.
    void TearDown() override
    {
        form.reset();
        MasterFixture::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }

    std::unique_ptr<TTermekdijForm> form;
};

TEST_F(TermekdijWindowTest, RowZeroHiddenTypeZeroNotOfferedAndTheCodeShownWhole)
{
    showForm(*form);
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Fólia", "Papír doboz"}));
    // The column is put together from four fields: 'K', '01', '02' and '03' give "K01-02-03".
    EXPECT_EQ(columnTexts(*form, 1), QStringList({"K01-02-03", "B12-34-56"}));
    QStringList types;
    for (int i = 0; i < form->TipusCombo->count(); ++i) types << form->TipusCombo->itemText(i);
    EXPECT_FALSE(types.contains(QString()));
    EXPECT_TRUE(types.contains("Csomagolószer"));
    EXPECT_EQ(form->minimumWidth(), 704);
}

TEST_F(TermekdijWindowTest, TypeIsCheckedBeforeTheName)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    dialogs->expect({QStringLiteral("A típus mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    // Type and name are both empty here, but only the box for the type is scripted. The focus
    // moves to the field that was refused, and the record stays in Insert.
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->TipusCombo->hasFocus());

    choose(form->TipusCombo, "Csomagolószer");
    // With the type filled in, the same record now fails on the next check, the name.
    expect("Az csomagolás neve mező nem maradhat üresen!");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_TRUE(form->CsomagolasEdit->hasFocus());
    // The two seeded rows and the row the grid hides; neither refused save added one.
    EXPECT_EQ(count("SELECT count(*) FROM termekdij"), 3);
}

TEST_F(TermekdijWindowTest, CodePartsThroughTheirMasksAndTheNewRowLogged)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    choose(form->TipusCombo, "Egyéb műanyag termék");
    // Each part from its start, as a click into the field gives it.
    for (auto [edit, keys] : {std::pair{form->Csk1Edit, "b"}, std::pair{form->Csk23Edit, "a7x8"},
                              std::pair{form->Csk45Edit, "90"}, std::pair{form->Csk67Edit, "11"}}) {
        // Home puts the cursor at the first position of the mask, since the focus alone does not
        // say where typing starts.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, keys);
    }
    EXPECT_EQ(form->Csk1Edit->text(), "B");
    // The mask drops the letters: "a7x8" leaves "78". In the first part it turns "b" into "B".
    EXPECT_EQ(form->Csk23Edit->text(), "78");
    typeText(form->CsomagolasEdit, "Műanyag zsák");
    QTest::keyClicks(form->DijtetelEdit, "42");
    form->Rogzites->trigger();
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    const QString kod = scalar("SELECT kod FROM termekdij WHERE csomagolas_neve = 'Műanyag zsák'");
    EXPECT_EQ(scalar("SELECT csk_1 || csk_23 || '-' || csk_45 || '-' || csk_67 FROM termekdij WHERE kod = $1",
                     {kod.toInt()}),
              "B78-90-11");
    // The computed code must be right in the open dataset too, not only in the table.
    EXPECT_EQ(ds().fieldByName("csk").asString(), "B78-90-11");
    EXPECT_EQ(audit("TERMEKDÍJ").join("|").toStdString(), ("Új tétel rögzítve: Műanyag zsák; 42; " + kod).toStdString());
}

TEST_F(TermekdijWindowTest, AUsedRowsDeleteIsReportedOnceAndTheRowStays)
{
    exec("INSERT INTO tetel (kod, lang_0000040e, termekdij_kod) VALUES (901, 'Doboz', 10)");
    showForm(*form);
    // The list is sorted by name, so row 1 is "Papír doboz", the row with kod 10 that the new item
    // refers to.
    form->DBGridMAIN->setCurrentIndex(form->model()->index(1, 0));
    ASSERT_EQ(ds().fieldByName("kod").asInteger(), 10);
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    dialogs->expect({QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez."),
                     DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains,
                     QStringLiteral("Törlés hiba")});
    key(form->DBGridMAIN, Qt::Key_Delete);
    // The question and the refusal.
    EXPECT_EQ(dialogs->shown().size(), 2u); // no second box
    EXPECT_EQ(count("SELECT count(*) FROM termekdij WHERE kod = 10"), 1);
    EXPECT_TRUE(audit("TERMEKDÍJ").isEmpty());
}

TEST_F(TermekdijWindowTest, ARefusedPostCancelsTheRow)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    exec("INSERT INTO termekdij_tipus (kod, nev) VALUES (3, 'Ideiglenes')");
    // The combo is filled from this query, so it has to be reopened before the type added above
    // can be chosen.
    form->TermekdijTipusZQuery->close();
    form->TermekdijTipusZQuery->open();
    choose(form->TipusCombo, "Ideiglenes");
    typeText(form->CsomagolasEdit, "Rossz típus");
    // A type that is gone by the time the row is written.
    exec("DELETE FROM termekdij_tipus WHERE kod = 3");
    expectContaining("[DbError]");
    form->Rogzites->trigger();
    // Unlike a missing field, which keeps the record in Insert, a write refused by the database
    // drops the new row and returns to the two seeded ones.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(form->model()->rowCount(), 2);
    EXPECT_TRUE(form->Kilepes->isEnabled());
    EXPECT_TRUE(audit("TERMEKDÍJ").isEmpty());
}

TEST_F(TermekdijWindowTest, WithoutTheVatInsertRightInsertDoesNothing)
{
    // The window goes by the rights of the "afa" key. The right is taken away before showForm, and
    // the action is then disabled.
    setRight("afa", "i", 0);
    showForm(*form);
    EXPECT_FALSE(form->Ujtetel->isEnabled());
    key(form->DBGridMAIN, Qt::Key_Insert); // the later form: no box either
    EXPECT_EQ(ds().state(), DatasetState::Browse);
}

TEST_F(TermekdijWindowTest, EscCancelsAnEditAndOtherwiseCloses)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    // The first Esc goes to an edit field and only cancels the insert; the second finds nothing to
    // cancel and closes the window.
    QTest::keyClick(form->CsomagolasEdit, Qt::Key_Escape);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TermekdijWindowTest, TheComputedColumnsTitleDoesNotSort)
{
    showForm(*form);
    clickTitle(*form, 1);
    // Column 1 is the computed code, so the sort stays on the name. Column 2 is a stored field and
    // does sort: 19 comes before 57.
    EXPECT_EQ(form->editor().RendezoMezo, "csomagolas_neve");
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Fólia", "Papír doboz"}));
    clickTitle(*form, 2);
    EXPECT_EQ(form->editor().RendezoMezo, "dijtetel_ft_kg");
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Papír doboz", "Fólia"}));
}

} // namespace
