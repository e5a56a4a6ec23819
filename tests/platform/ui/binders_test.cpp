/*
 * Checks that form controls and the current record of an in-memory dataset stay in step in both
 * directions. The fixture fills a small table, binds controls to its fields and shows the form;
 * the tests then type, click or move between records and read back control, field and dataset
 * state. Typed text waits in the control while the dataset is already in Edit, and reaches the
 * field on Return, on leaving the control, or when the dataset posts or scrolls. Choices in radio
 * buttons and combos are written at once. A test that expects a refusal queues its dialog first.
 */
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/widgets/field_binder.h"
#include "support/dialog_script.h"
#include "typing.h"

using namespace platform::db;
using namespace platform::ui;

namespace {

// An item record with a remark, a kind chosen from fixed values and a code
// typed through an edit mask.
class BinderTest : public ::testing::Test {
protected:
    // Fields come before `open`, and records after it. `first` makes "Csavar" the current record,
    // the starting point of the tests.
    void SetUp() override
    {
        items.addField(QStringLiteral("kod"), FieldType::Integer);
        items.addField(QStringLiteral("nev"), FieldType::String);
        items.addField(QStringLiteral("megjegyzes"), FieldType::String);
        items.addField(QStringLiteral("fajta"), FieldType::Integer);
        items.addField(QStringLiteral("statusz"), FieldType::String);
        items.addField(QStringLiteral("csk"), FieldType::String);
        items.addField(QStringLiteral("ar"), FieldType::Decimal);
        items.open();
        // Values follow the order in which the fields were added: 2 is `fajta`, "N" is `statusz`,
        // "B" is `csk` and 1234.5 is `ar`.
        items.appendRecord({1, QStringLiteral("Csavar"), QStringLiteral("első sor"), 2, QStringLiteral("N"),
                            QStringLiteral("B"), QStringLiteral("1234.5")});
        // Remark, code and price are null here, so moving to this record shows what the controls
        // do with missing values.
        items.appendRecord({2, QStringLiteral("Anya"), QVariant(), 1, QStringLiteral("L"), QVariant(), QVariant()});
        items.first();

        auto* layout = new QVBoxLayout(&form);
        // Adding the controls to the layout makes them children of `form`, which deletes them; the
        // bare `new` in the members needs no other owner.
        for (QWidget* w : std::initializer_list<QWidget*>{name, memo, label, kinds, status, code, other, r1, r2, r3})
            layout->addWidget(w);
        group->addButton(r1);
        group->addButton(r2);
        group->addButton(r3);
        nameBinder = bindLineEdit(name, &items, QStringLiteral("nev"));
        memoBinder = bindMemo(memo, &items, QStringLiteral("megjegyzes"));
        labelBinder = bindLabel(label, &items, QStringLiteral("ar"));
        // Buttons and values pair up by position, so the first record's 2 checks `r2`.
        bindRadioGroup(group, &items, QStringLiteral("fajta"), {1, 2, 3});
        // The first list is shown, the second is stored, matched by index: "N" in the field
        // appears as "Nyitott".
        bindValueCombo(status, &items, QStringLiteral("statusz"), {QStringLiteral("Nyitott"), QStringLiteral("Lezárt")},
                       {QStringLiteral("N"), QStringLiteral("L")});
        bindLineEdit(code, &items, QStringLiteral("csk"), QStringLiteral(">L;1;_"));
        // Several tests depend on focus changes, which need a window that is really on screen.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Declared first, so it is destroyed last and the script is in force for the whole life of the
    // table and the form.
    testsupport::DialogScript dialogs;
    // Declared before `form`, so the controls are gone before the dataset they are bound to.
    MemTable items;
    QWidget form;
    QLineEdit* name = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
    QLabel* label = new QLabel;
    QComboBox* kinds = new QComboBox;
    QComboBox* status = new QComboBox;
    QLineEdit* code = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    QRadioButton* r1 = new QRadioButton(QStringLiteral("&Termék"));
    QRadioButton* r2 = new QRadioButton(QStringLiteral("&Szolgáltatás"));
    QRadioButton* r3 = new QRadioButton(QStringLiteral("&Díj"));
    QButtonGroup* group = new QButtonGroup(&form);
    FieldBinder* nameBinder = nullptr;
    FieldBinder* memoBinder = nullptr;
    FieldBinder* labelBinder = nullptr;
};

TEST_F(BinderTest, TextIsWrittenWhenEditingFinishes)
{
    QSignalSpy changes(&items, &Dataset::fieldChanged);
    name->setFocus();
    // With everything selected, typing replaces the old text instead of adding to it.
    name->selectAll();
    typeText(name, QStringLiteral("Szeg"));
    // The first keystroke already puts the dataset into Edit, although the field keeps "Csavar"
    // until the edit is finished.
    EXPECT_EQ(items.state(), DatasetState::Edit);
    EXPECT_EQ(changes.count(), 0); // nothing per keystroke
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Szeg"));

    // Leaving the control finishes the edit too.
    name->selectAll();
    typeText(name, QStringLiteral("Csap"));
    other->setFocus();
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csap"));
    // One change for each finished edit: Return gave the first, the focus change the second.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(BinderTest, PendingTextIsWrittenBeforePostAndScroll)
{
    name->selectAll();
    typeText(name, QStringLiteral("Szeg"));
    // Two controls now hold unwritten text, and `post` has to collect both before it stores the
    // record.
    memo->selectAll();
    typeText(memo, QStringLiteral("új megjegyzés"));
    items.post(); // a toolbar button takes no focus, so the controls are asked
    EXPECT_EQ(items.state(), DatasetState::Browse);
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Szeg"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("új megjegyzés"));

    name->selectAll();
    typeText(name, QStringLiteral("Alátét"));
    items.next(); // leaving the record posts what was typed
    EXPECT_EQ(name->text(), QStringLiteral("Anya"));
    // Coming back reads the stored record, which proves that "Alátét" was posted and not merely
    // left in the control.
    items.first();
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Alátét"));
}

TEST_F(BinderTest, MemoWritesWhenLeft)
{
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("első sor"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    // In a memo Return starts a new line and does not finish the edit, so the field is still
    // unchanged below.
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QStringLiteral("második"));
    EXPECT_EQ(items.state(), DatasetState::Edit);
    EXPECT_EQ(items.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("első sor"));
    other->setFocus();
    EXPECT_EQ(items.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("első sor\nmásodik"));
    items.next();
    EXPECT_EQ(memo->toPlainText(), QString());
}

TEST_F(BinderTest, LabelShowsTheDisplayFormat)
{
    EXPECT_EQ(label->text(), QStringLiteral("1234,5"));
    // A new format applies at once, without moving the record. 1234.5 is grouped by thousands and
    // padded to two decimals in the Hungarian way, giving "1 234,50 Ft".
    labelBinder->setFormat(QStringLiteral("###,###,##0.00 Ft"));
    EXPECT_EQ(label->text(), QStringLiteral("1 234,50 Ft"));
    items.next();
    // A null price gives an empty label, not a formatted zero.
    EXPECT_EQ(label->text(), QString());
}

TEST_F(BinderTest, BindersFollowAnotherField)
{
    // Changing the field reloads the control at once, and later edits go to the new field only;
    // `nev` must keep "Csavar".
    nameBinder->setFieldName(QStringLiteral("megjegyzes"));
    EXPECT_EQ(name->text(), QStringLiteral("első sor"));
    name->selectAll();
    typeText(name, QStringLiteral("más"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(items.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("más"));
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));
    // Leaves `items` in Browse, so the check further down can tell that typing into the other
    // dataset did not start an edit here.
    items.post();

    // ... and another dataset.
    MemTable other;
    // This local table hides the fixture's line edit of the same name until the end of the test.
    other.addField(QStringLiteral("nev"), FieldType::String);
    other.open();
    other.appendRecord({QStringLiteral("Másik")});
    nameBinder->bind(&other, QStringLiteral("nev"));
    EXPECT_EQ(name->text(), QStringLiteral("Másik"));
    items.next(); // the old dataset no longer reaches the control
    EXPECT_EQ(name->text(), QStringLiteral("Másik"));
    name->selectAll();
    typeText(name, QStringLiteral("Harmadik"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(other.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Harmadik"));
    EXPECT_EQ(items.state(), DatasetState::Browse);
    // The local table is destroyed when the test body ends, before the fixture's controls, so the
    // binder has to let go of it first.
    nameBinder->bind(&items, QStringLiteral("nev")); // before `other` goes
}

TEST_F(BinderTest, RadioGroupStoresTheButtonsValue)
{
    EXPECT_TRUE(r2->isChecked());
    // The point is near the left edge because a radio button reacts only on its indicator and
    // text, while the layout may stretch the widget far beyond them.
    QTest::mouseClick(r3, Qt::LeftButton, {}, QPoint(8, r3->height() / 2));
    EXPECT_EQ(items.fieldByName(QStringLiteral("fajta")).asInteger(), 3);
    EXPECT_TRUE(r3->isChecked());
    items.edit();
    // 9 is not among 1, 2 and 3, so no button may stay checked, even though the group is
    // exclusive.
    items.fieldByName(QStringLiteral("fajta")).setAsInteger(9); // none stands for it
    EXPECT_FALSE(r1->isChecked() || r2->isChecked() || r3->isChecked());
    // Drops both the clicked 3 and the 9, back to the stored 2.
    items.cancel();
    EXPECT_TRUE(r2->isChecked());

    // Without values the button texts are stored.
    QButtonGroup texts;
    QRadioButton a(QStringLiteral("&Nyitott")), b(QStringLiteral("&Lezárt"));
    texts.addButton(&a);
    texts.addButton(&b);
    // The mnemonic sign is not part of the stored value: "&Lezárt" is written as "Lezárt".
    bindRadioGroup(&texts, &items, QStringLiteral("statusz"));
    EXPECT_FALSE(a.isChecked() || b.isChecked()); // "N" is neither text
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, b.height() / 2));
    EXPECT_EQ(items.fieldByName(QStringLiteral("statusz")).asString(), QStringLiteral("Lezárt"));
    items.cancel();
}

TEST_F(BinderTest, ValueComboChoosesAndRefusesTyping)
{
    EXPECT_FALSE(status->isEditable());
    EXPECT_EQ(status->currentText(), QStringLiteral("Nyitott"));
    status->setFocus();
    typeText(status, QStringLiteral("xyz")); // no item starts so: nothing changes
    EXPECT_EQ(items.fieldByName(QStringLiteral("statusz")).asString(), QStringLiteral("N"));
    // The arrow key changes the choice, and the field follows at once, without Return or a change
    // of focus.
    QTest::keyClick(status, Qt::Key_Down);
    EXPECT_EQ(items.fieldByName(QStringLiteral("statusz")).asString(), QStringLiteral("L"));
    items.post();
    items.next();
    EXPECT_EQ(status->currentText(), QStringLiteral("Lezárt"));
    items.edit();
    // A value outside the list must leave the combo without a choice rather than showing a
    // neighbouring item.
    items.fieldByName(QStringLiteral("statusz")).setAsString(QStringLiteral("?"));
    EXPECT_EQ(status->currentIndex(), -1);
    items.cancel();
}

TEST_F(BinderTest, TheFieldsMaskAndFormatsApply)
{
    // Mask and format are set on the field after binding; moving away and back makes the controls
    // load them with the record.
    items.fieldByName(QStringLiteral("nev")).setEditMask(QStringLiteral(">LL;1;_"));
    items.fieldByName(QStringLiteral("ar")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    items.next();
    items.first();
    // Each required letter `L` becomes Qt's `A`, and the last part stays as the blank character.
    EXPECT_EQ(name->inputMask(), QStringLiteral(">AA;_"));
    EXPECT_EQ(label->text(), QStringLiteral("1 234,50"));
    dialogs.expect(QStringLiteral("Érvénytelen bevitt érték!"));
    name->setFocus();
    name->selectAll();
    // Emptying the masked edit first makes sure that "x" is the only letter in it.
    QTest::keyClick(name, Qt::Key_Delete);
    typeText(name, QStringLiteral("x"));
    QTest::keyClick(name, Qt::Key_Return); // one letter of the two required: the edit keeps it
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));
    items.post(); // refused when the record is posted; the field keeps its value
    // One box in all: Return shows none, because a line edit does not finish while its mask is
    // unfilled; the refusal comes from `post`.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));
    name->selectAll();
    typeText(name, QStringLiteral("xy"));
    QTest::keyClick(name, Qt::Key_Return);
    // The `>` in the mask turns typed letters into capitals, so "xy" is stored as "XY".
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("XY"));
}

TEST_F(BinderTest, RecordsTheProgramPostsAreNotRefusedByTheMask)
{
    // A pallet-address mask on a field whose stored values need not fit it.
    items.fieldByName(QStringLiteral("nev")).setEditMask(QStringLiteral(">L/00/0/0;1;_"));
    // Reloads the record so that the edit takes over the new mask, which "Csavar" does not fit.
    items.next();
    items.first();
    // The program changes and adds records while the edit shows them.
    items.edit();
    // Only the remark changes. The name shown in the edit was not typed by the user, so its misfit
    // must not block the post.
    items.fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("átnézve"));
    items.post();
    for (const char* sn : {"SN-1", "SN-2", "SN-3"}) {
        // Each round makes a new current record, so the masked edit passes from empty to a text
        // such as "SN-1" that its mask would refuse from the keyboard.
        items.append();
        items.fieldByName(QStringLiteral("nev")).setValue(QString::fromLatin1(sn));
        items.post();
    }
    EXPECT_TRUE(dialogs.shown().empty());
    // The two records from the fixture and three appended ones.
    EXPECT_EQ(items.recordCount(), 5);
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("SN-3"));
    items.first();
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));

    // What the user types still has to fit.
    dialogs.expect(QStringLiteral("Érvénytelen bevitt érték!"));
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    // The mask wants a letter and four digits; "a1" gives only one digit, so the post is refused
    // and the field keeps its value.
    typeText(name, QStringLiteral("a1"));
    items.post();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Csavar"));
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    // Only letter and digits are typed. The mask supplies the separators and the capital: a, 12,
    // 3, 4 become "A.12.3.4".
    typeText(name, QStringLiteral("a1234"));
    QTest::keyClick(name, Qt::Key_Return);
    // "/" in a mask is the date separator: "." in Hungarian.
    EXPECT_EQ(items.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("A.12.3.4"));
}

TEST_F(BinderTest, EditMaskShapesTheText)
{
    EXPECT_EQ(code->inputMask(), QStringLiteral(">A;_"));
    EXPECT_EQ(code->text(), QStringLiteral("B"));
    // The second record has no code, so the edit starts out blank.
    items.next();
    code->setFocus();
    // A masked edit types at the cursor, so it is set to the single position explicitly.
    code->setCursorPosition(0);
    typeText(code, QStringLiteral("b"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(items.fieldByName(QStringLiteral("csk")).asString(), QStringLiteral("B"));
}

} // namespace

TEST_F(BinderTest, ControlShowsWhatAChangeHandlerPutIntoTheField)
{
    // A rule that sends the chosen status back (a closed record may not be
    // chosen here): the combo must not keep showing the refused choice.
    items.fieldByName(QStringLiteral("statusz")).setOnChange([](Field& f) {
        if (f.asString() == QLatin1String("L")) f.setValue(QStringLiteral("N"));
    });
    items.first();
    ASSERT_EQ(status->currentText(), QStringLiteral("Nyitott"));
    status->setFocus();
    QTest::keyClick(status, Qt::Key_Down); // the user chooses "Lezárt"
    EXPECT_EQ(items.state(), DatasetState::Edit);
    EXPECT_EQ(items.fieldByName(QStringLiteral("statusz")).asString(), QStringLiteral("N"));
    // The binder has to read the field again after writing it; the user's choice alone would leave
    // "Lezárt" on screen over a stored "N".
    EXPECT_EQ(status->currentText(), QStringLiteral("Nyitott"));
}
