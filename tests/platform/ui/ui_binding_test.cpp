/*
 * Checks that form controls, a grid and a dataset stay in step. Two in-memory tables, partners and
 * payment methods, feed line edits, a check box, a date edit and a look-up combo, while a
 * DatasetModel shows the partners in a table view. The tests type, click and move between records,
 * then compare the field values, the dataset's state and what each control shows. Changes collect
 * in the dataset's edit buffer until they are posted or cancelled, and event handlers that throw
 * SilentAbort stand for a refused edit or post.
 */
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "support/dialog_script.h"

using namespace platform::db;
using namespace platform::ui;

namespace {

// A partner list with a look-up of payment methods, bound to a small form.
class UiBindingTest : public ::testing::Test {
protected:
    // Both tables are filled before anything is bound, and the first partner is made current, so
    // each test starts with record 1 in the controls.
    void SetUp() override
    {
        partners.addField(QStringLiteral("kod"), FieldType::Integer, QStringLiteral("Kód"));
        partners.addField(QStringLiteral("nev"), FieldType::String, QStringLiteral("Név"));
        partners.addField(QStringLiteral("hitelkeret"), FieldType::Decimal, QStringLiteral("Hitelkeret"));
        partners.addField(QStringLiteral("aktiv"), FieldType::Bool, QStringLiteral("Aktív"));
        partners.addField(QStringLiteral("szuletett"), FieldType::Date);
        partners.addField(QStringLiteral("fizmod"), FieldType::Integer);
        partners.open();
        // The last value is a key into the payment methods: 2 here, 1 in the next record. That
        // record also leaves the credit limit and the date null, to show how controls present
        // missing values.
        partners.appendRecord({1, QStringLiteral("Ábel Kft."), QStringLiteral("1000.5"), true, QDate(2020, 1, 2), 2});
        partners.appendRecord({2, QStringLiteral("Őrség Bt."), QVariant(), false, QVariant(), 1});
        partners.first();

        methods.addField(QStringLiteral("kod"), FieldType::Integer);
        methods.addField(QStringLiteral("nev"), FieldType::String);
        methods.open();
        // The order matters to the typing test: pressing Up in the combo moves from the second
        // entry to this one.
        methods.appendRecord({1, QStringLiteral("Készpénz")});
        methods.appendRecord({2, QStringLiteral("Átutalás")});

        auto* layout = new QVBoxLayout(&form);
        // The list type is spelled out because the controls have different pointer types. The
        // layout makes the form their owner.
        for (QWidget* w : std::initializer_list<QWidget*>{name, limit, active, born, method, view}) layout->addWidget(w);
        born->setMinimumDate(QDate(1900, 1, 1));
        bindLineEdit(name, &partners, QStringLiteral("nev"));
        bindLineEdit(limit, &partners, QStringLiteral("hitelkeret"));
        bindCheckBox(active, &partners, QStringLiteral("aktiv"));
        bindDateEdit(born, &partners, QStringLiteral("szuletett"));
        // The combo stores the key field of the look-up table in the partner and shows the name
        // that goes with it.
        bindLookupCombo(method, &partners, QStringLiteral("fizmod"), &methods, QStringLiteral("kod"), QStringLiteral("nev"));
        model = new DatasetModel(&partners, &form);
        view->setModel(model);
        // Must follow setModel, which gives the view the selection model used here.
        model->followCurrent(view->selectionModel());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    testsupport::DialogScript dialogs;
    // Declared before the form so that the tables outlive the controls and the model bound to
    // them.
    MemTable partners, methods;
    QWidget form;
    QLineEdit* name = new QLineEdit;
    QLineEdit* limit = new QLineEdit;
    QCheckBox* active = new QCheckBox;
    QDateEdit* born = new QDateEdit;
    QComboBox* method = new QComboBox;
    QTableView* view = new QTableView;
    DatasetModel* model = nullptr;
};

TEST_F(UiBindingTest, ControlsShowTheCurrentRecord)
{
    EXPECT_EQ(name->text(), QStringLiteral("Ábel Kft."));
    // The stored 1000.5 is shown with a decimal comma.
    EXPECT_EQ(limit->text(), QStringLiteral("1000,5"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(born->date(), QDate(2020, 1, 2));
    EXPECT_EQ(method->currentText(), QStringLiteral("Átutalás"));
    partners.next();
    EXPECT_EQ(name->text(), QStringLiteral("Őrség Bt."));
    // A null number shows as empty text, not as 0.
    EXPECT_EQ(limit->text(), QString());
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(born->date(), born->minimumDate()); // null shows blank
    EXPECT_EQ(method->currentText(), QStringLiteral("Készpénz"));
    EXPECT_EQ(view->currentIndex().row(), 1);
}

TEST_F(UiBindingTest, TypingEditsTheField)
{
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uj nev "));
    // Letters outside Latin-1 come as key events with text, as from a Hungarian keyboard.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("ő"), Qt::NoModifier);
    // The first keystroke starts the edit; the field takes the text when editing finishes.
    EXPECT_EQ(partners.state(), DatasetState::Edit);
    // Until Return is pressed the field keeps its old value, although the dataset is already in
    // edit state.
    EXPECT_EQ(partners.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Ábel Kft."));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(partners.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Uj nev ő"));
    // The grid shows the new name before any post, because it reads the same edit buffer.
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("Uj nev ő"));

    limit->selectAll();
    QTest::keyClicks(limit, QStringLiteral("12,5"));
    QTest::keyClick(limit, Qt::Key_Return);
    // The comma typed by the user is read as the decimal separator; asString gives the value back
    // with a point.
    EXPECT_EQ(partners.fieldByName(QStringLiteral("hitelkeret")).asString(), QStringLiteral("12.5"));

    // The layout stretches the check box across the form, so a click at its centre could miss the
    // part that toggles. The field changes at once, with no Return needed.
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(8, active->height() / 2)); // on the box
    EXPECT_FALSE(partners.fieldByName(QStringLiteral("aktiv")).asBool());

    method->setFocus();
    // Up selects the previous entry, taking the key from 2 to 1, and the choice is written
    // straight away.
    QTest::keyClick(method, Qt::Key_Up);
    EXPECT_EQ(partners.fieldByName(QStringLiteral("fizmod")).asInteger(), 1);

    born->setFocus();
    // Up steps whichever section is current, so the year is chosen first. The field still holds
    // 2020 after the step and takes 2021 only on Return.
    born->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(born, Qt::Key_Up);
    EXPECT_EQ(partners.fieldByName(QStringLiteral("szuletett")).asDate(), QDate(2020, 1, 2));
    QTest::keyClick(born, Qt::Key_Return);
    EXPECT_EQ(partners.fieldByName(QStringLiteral("szuletett")).asDate(), QDate(2021, 1, 2));

    partners.post();
    EXPECT_EQ(partners.state(), DatasetState::Browse);
    // After the post there is no open edit left to undo, so cancel must leave the new name in
    // place.
    partners.cancel();
    EXPECT_EQ(name->text(), QStringLiteral("Uj nev ő"));
}

TEST_F(UiBindingTest, RefusedChangesReturnToTheFieldValue)
{
    // Refuses the edit at the first keystroke: the dataset stays in browse state and the typed
    // letter is taken out again.
    partners.events().beforeEdit = [](Dataset&) { throw SilentAbort(); };
    QTest::keyClicks(name, QStringLiteral("x"));
    EXPECT_EQ(partners.state(), DatasetState::Browse);
    EXPECT_EQ(name->text(), QStringLiteral("Ábel Kft."));
    // Cleared so that the number field below is tested on its own input rules, not on a refused
    // edit.
    partners.events().beforeEdit = nullptr;

    // Letters never get into a number field: refused as they are typed.
    QSignalSpy errors(limit->findChild<FieldBinder*>(), &FieldBinder::error);
    limit->selectAll();
    QTest::keyClicks(limit, QStringLiteral("sok"));
    // The refused letters do not even delete the selected text, so Return finds the old value and
    // raises no error.
    EXPECT_EQ(limit->text(), QStringLiteral("1000,5"));
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(dialogs.shown().empty());

    // What still cannot be read as a number is refused with a Hungarian
    // message, and the control shows the field's value again.
    dialogs.expect(QStringLiteral("Érvénytelen bevitt érték!"));
    limit->selectAll();
    // A lone minus is let in while typing, since it may begin a negative number, but it is not a
    // number when editing finishes.
    QTest::keyClicks(limit, QStringLiteral("-"));
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(limit->text(), QStringLiteral("1000,5"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(UiBindingTest, GridShowsRowsAndFollowsTheDataset)
{
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Név"));
    // The date is shown in the Hungarian form, with a closing point.
    EXPECT_EQ(model->data(model->index(0, 4)).toString(), QStringLiteral("2020.01.02."));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("Őrség Bt."));

    // A click on a row makes it the current record.
    const QRect cell = view->visualRect(model->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(partners.recNo(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("Őrség Bt."));

    // An edit in the grid goes through the dataset and is posted when the
    // current row changes.
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("7,25")));
    EXPECT_EQ(partners.recNo(), 1);
    EXPECT_EQ(partners.state(), DatasetState::Edit);
    EXPECT_EQ(partners.fieldByName(QStringLiteral("hitelkeret")).asString(), QStringLiteral("7.25"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 1)).center());
    EXPECT_EQ(partners.state(), DatasetState::Browse);
    EXPECT_EQ(partners.recNo(), 2);
    // Goes back to the edited record to confirm that the value was stored when the click moved
    // away.
    partners.first();
    EXPECT_EQ(partners.fieldByName(QStringLiteral("hitelkeret")).asString(), QStringLiteral("7.25"));

    // A refused post keeps the row and the edit.
    partners.events().beforePost = [](Dataset&) { throw SilentAbort(); };
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("8")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 1)).center());
    EXPECT_EQ(partners.state(), DatasetState::Edit);
    EXPECT_EQ(partners.recNo(), 1);
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Drops the 8, so the credit limit is 7.25 again for the formatter check further down.
    partners.cancel();

    // Bool fields are check boxes, numbers right-aligned, formats per field.
    partners.events().beforePost = nullptr;
    EXPECT_EQ(model->data(model->index(0, 3), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(model->flags(model->index(0, 3)).testFlag(Qt::ItemIsUserCheckable));
    // A check box cell is written through the check state role, not as text.
    EXPECT_TRUE(model->setData(model->index(0, 3), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(partners.fieldByName(QStringLiteral("aktiv")).asBool());
    partners.post();
    // Masking keeps the horizontal flag alone, so any vertical alignment is ignored.
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    // The formatter gets the field's value as a Decimal and returns the whole cell text: 7.25 with
    // two decimals becomes 7,25 Ft.
    model->setFormatter(QStringLiteral("hitelkeret"), [](const QVariant& v) {
        return v.value<platform::Decimal>().toHungarian(2) + QStringLiteral(" Ft");
    });
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("7,25 Ft"));

    partners.append();
    EXPECT_EQ(model->rowCount(), 3); // the record being inserted has its row
    EXPECT_EQ(view->currentIndex().row(), 2);
    partners.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("Harmadik"));
    EXPECT_EQ(name->text(), QStringLiteral("Harmadik")); // the buffer shows in the controls
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QStringLiteral("Harmadik"));
    partners.post();
    // The record already had its row from the append, so posting adds no other. With no sort order
    // set, it also stays last and current.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(view->currentIndex().row(), 2);
}

} // namespace
