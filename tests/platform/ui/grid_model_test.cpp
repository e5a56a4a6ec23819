/*
 * Checks how a DatasetModel presents an in-memory table to a QTableView, with a line edit bound to
 * the same table as a second way in. Tests change data through the dataset, the model or simulated
 * clicks and keys, then compare cell text, the dataset's state and record number, and the signals
 * the model sent. Model rows and columns count from 0, while dataset record numbers count from 1,
 * so record 2 is row 1. The last test needs no table: it compares two static ways of turning
 * server text into display text.
 */
#include <cstring>
#include <string>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/db/value.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "support/dialog_script.h"
#include "typing.h"

using namespace platform::db;
using namespace platform::ui;
using platform::Decimal;

namespace {

// Document lines in a grid: quantity, amount and a unit price calculated
// from them.
class GridModelTest : public ::testing::Test {
protected:
    // The fields and event handlers are in place before the table opens, and the records exist
    // before the model is built, so each test starts from three settled rows. A failed assertion
    // here keeps the test body from running.
    void SetUp() override
    {
        lines.addField(QStringLiteral("sor"), FieldType::Integer, QStringLiteral("Sor"));
        lines.addField(QStringLiteral("nev"), FieldType::String, QStringLiteral("Megnevezés"));
        lines.addField(QStringLiteral("mennyiseg"), FieldType::Decimal, QStringLiteral("Mennyiség"));
        lines.addField(QStringLiteral("osszeg"), FieldType::Decimal, QStringLiteral("Összeg"));
        lines.addCalculatedField(QStringLiteral("egysegar"), FieldType::Decimal, QStringLiteral("Egységár"));
        // A null quantity leaves the unit price unset, which keeps a half-filled new record from
        // dividing. A zero quantity is not null, so it does reach the division; the
        // failing-calculation test depends on that.
        lines.events().onCalcFields = [](Dataset& ds) {
            if (ds.fieldByName(QStringLiteral("mennyiseg")).isNull()) return;
            ds.fieldByName(QStringLiteral("egysegar"))
                .setAsDecimal(ds.fieldByName(QStringLiteral("osszeg")).asDecimal()
                              / ds.fieldByName(QStringLiteral("mennyiseg")).asDecimal());
        };
        // The tests rely on appendRecord leaving this counter alone: one of them still expects 0
        // after the three records below are in.
        lines.events().afterPost = [this](Dataset&) { ++posts; };
        lines.open();
        // Values follow the order of the stored fields and leave out the calculated one. The unit
        // prices come to 1500/10 = 150, 1000/4 = 250 and 50/2 = 25.
        lines.appendRecord({1, QStringLiteral("Csavar"), QStringLiteral("10"), QStringLiteral("1500")});
        lines.appendRecord({2, QStringLiteral("Anya"), QStringLiteral("4"), QStringLiteral("1000")});
        lines.appendRecord({3, QStringLiteral("Alátét"), QStringLiteral("2"), QStringLiteral("50")});
        lines.first();

        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(quantity);
        layout->addWidget(view);
        bindLineEdit(quantity, &lines, QStringLiteral("mennyiseg"));
        model = new DatasetModel(&lines, &form);
        view->setModel(model);
        // The view gets its selection model from setModel, so this call has to come after it.
        model->followCurrent(view->selectionModel());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Reads the display role, so it returns the formatted text a user would see. Column 4 is the
    // calculated unit price.
    QString cell(int row, int column) const { return model->data(model->index(row, column)).toString(); }
    void clickRow(int row)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view itself. Column 1 is the name.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(row, 1)).center());
    }

    testsupport::DialogScript dialogs;
    // Declared before the form, so it is destroyed after it: the model is a child of the form and
    // must not outlive its dataset.
    MemTable lines;
    QWidget form;
    // Created without a parent; adding it to the form's layout hands ownership to the form, as
    // with the view.
    QLineEdit* quantity = new QLineEdit;
    QTableView* view = new QTableView;
    DatasetModel* model = nullptr;
    int posts = 0;
};

// Counts what the model tells its views.
struct ModelSignals {
    // Counting starts at construction, so a test creates this only after the setup whose signals
    // it wants to ignore.
    explicit ModelSignals(QAbstractItemModel* m)
        : resets(m, &QAbstractItemModel::modelReset)
        , inserted(m, &QAbstractItemModel::rowsInserted)
        , removed(m, &QAbstractItemModel::rowsRemoved)
        , changed(m, &QAbstractItemModel::dataChanged)
    {
    }
    // Argument 1 is the first row only for rowsInserted and rowsRemoved, where argument 0 is the
    // parent. For dataChanged it is the bottom-right index, so don't use this on that spy.
    int firstRow(QSignalSpy& spy, int i = 0) const { return spy.at(i).at(1).toInt(); }
    QSignalSpy resets, inserted, removed, changed;
};

TEST_F(GridModelTest, PostingAnEditChangesOneRow)
{
    ModelSignals s(model);
    lines.setRecNo(2);
    lines.edit();
    lines.fieldByName(QStringLiteral("osszeg")).setAsDecimal(Decimal(2000));
    // 2000/4 = 500 shows before the post, so the model reads the edit buffer and calculated fields
    // follow each change.
    EXPECT_EQ(cell(1, 4), QStringLiteral("500"));
    lines.post();
    EXPECT_EQ(s.resets.count(), 0);
    EXPECT_EQ(s.inserted.count(), 0);
    EXPECT_EQ(s.removed.count(), 0);
    // The number of change signals is left open; what matters is that both corners of each one
    // stay on row 1.
    ASSERT_GE(s.changed.count(), 1);
    for (const QList<QVariant>& args : s.changed) {
        EXPECT_EQ(args.at(0).toModelIndex().row(), 1);
        EXPECT_EQ(args.at(1).toModelIndex().row(), 1);
    }
    EXPECT_EQ(cell(1, 3), QStringLiteral("2000"));
}

TEST_F(GridModelTest, AnInsertShowsItsRowFromTheStart)
{
    ModelSignals s(model);
    lines.append();
    ASSERT_EQ(s.inserted.count(), 1);
    // Rows 0 to 2 are taken, so the appended record appears as row 3 before anything is typed or
    // posted.
    EXPECT_EQ(s.firstRow(s.inserted), 3);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->insertingRow(), 3);
    EXPECT_EQ(view->currentIndex().row(), 3);
    lines.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("Szeg"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("Szeg"));
    lines.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(Decimal(5));
    lines.fieldByName(QStringLiteral("osszeg")).setAsDecimal(Decimal(100));
    EXPECT_EQ(cell(3, 4), QStringLiteral("20"));
    lines.post();
    // The row was announced by append, so the post must not announce it again. A second signal
    // would make views count it twice.
    EXPECT_EQ(s.inserted.count(), 1);
    EXPECT_EQ(s.removed.count(), 0);
    EXPECT_EQ(s.resets.count(), 0);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->insertingRow(), -1);
    EXPECT_EQ(cell(3, 1), QStringLiteral("Szeg"));

    // An insert before the current record, cancelled: its row comes and goes.
    lines.setRecNo(2);
    lines.insert();
    // The spy still holds the signal from the append above, so this insert is the second one, at
    // index 1.
    ASSERT_EQ(s.inserted.count(), 2);
    EXPECT_EQ(s.firstRow(s.inserted, 1), 1);
    EXPECT_EQ(cell(1, 1), QString());
    // The new row takes index 1 and pushes the record it was inserted before down to row 2.
    EXPECT_EQ(cell(2, 1), QStringLiteral("Anya"));
    lines.cancel();
    ASSERT_EQ(s.removed.count(), 1);
    EXPECT_EQ(s.firstRow(s.removed), 1);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Anya"));
    EXPECT_EQ(s.resets.count(), 0);
}

TEST_F(GridModelTest, ADeleteRemovesOneRow)
{
    ModelSignals s(model);
    lines.setRecNo(2);
    lines.deleteRecord();
    ASSERT_EQ(s.removed.count(), 1);
    EXPECT_EQ(s.firstRow(s.removed), 1);
    EXPECT_EQ(s.resets.count(), 0);
    EXPECT_EQ(model->rowCount(), 2);
    // The third record moves up into the gap, and the view's current row stays at 1, now on that
    // record.
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alátét"));
    EXPECT_EQ(view->currentIndex().row(), 1);
}

TEST_F(GridModelTest, CellsArePostedWhenTheRowChanges)
{
    // Both cells belong to the same row, so they share one edit and nothing is posted between
    // them.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Csavar M6")));
    EXPECT_TRUE(model->setData(model->index(0, 3), QStringLiteral("1600")));
    EXPECT_EQ(lines.state(), DatasetState::Edit);
    EXPECT_EQ(posts, 0);
    clickRow(2);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(lines.recNo(), 3);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Csavar M6"));
    // 1600/10 = 160, recalculated from the edited amount.
    EXPECT_EQ(cell(0, 4), QStringLiteral("160"));

    // Leaving a new record posts it; the row clicked is the one made current.
    lines.append();
    EXPECT_TRUE(model->setData(model->index(3, 1), QStringLiteral("Szeg")));
    EXPECT_TRUE(model->setData(model->index(3, 2), QStringLiteral("1")));
    clickRow(1);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(lines.state(), DatasetState::Browse);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Anya"));
    EXPECT_EQ(model->rowCount(), 4);

    // An untouched new record is dropped when left.
    lines.setRecNo(1);
    // Inserting before record 1 shifts the others down by one, so the click on row 3 lands on the
    // record that is row 2 again once the empty one is dropped. The post counter stays at 2.
    lines.insert();
    EXPECT_EQ(model->rowCount(), 5);
    clickRow(3);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Alátét"));
}

TEST_F(GridModelTest, AFailingCalculationIsShownAndTheProgramGoesOn)
{
    // A zero quantity makes the unit price divide by zero.
    dialogs.expect(QStringLiteral("division by zero [domain_error]"));
    // Selecting the old text makes the typed 0 replace the 10 instead of being added to it.
    quantity->selectAll();
    typeText(quantity, QStringLiteral("0"));
    QTest::keyClick(quantity, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Lumaro"));
    // The failed calculation leaves the edit open, so cancel is needed to bring the stored
    // quantity back to the control.
    lines.cancel();
    EXPECT_EQ(quantity->text(), QStringLiteral("10"));

    // The same from a grid cell; the row shows no unit price meanwhile.
    dialogs.expect(QStringLiteral("division by zero [domain_error]"));
    QSignalSpy failed(model, &DatasetModel::operationFailed);
    // A failure in the model comes back as false, one signal and a stored message; no exception
    // reaches the caller.
    EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("0")));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(model->lastError(), QStringLiteral("division by zero [domain_error]"));
    EXPECT_EQ(cell(0, 4), QString());
    lines.cancel();
    EXPECT_EQ(cell(0, 4), QStringLiteral("150"));
    // After the cancel the same cell accepts a valid value: 1500/3 = 500.
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("3")));
    EXPECT_EQ(cell(0, 4), QStringLiteral("500"));
}

TEST_F(GridModelTest, FieldFormatsShowUnlessTheColumnHasItsOwn)
{
    // The pattern uses a comma for groups and a point for decimals, but the output has Hungarian
    // separators.
    lines.fieldByName(QStringLiteral("osszeg")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    lines.fieldByName(QStringLiteral("mennyiseg")).setDisplayFormat(QStringLiteral("#0 db"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("1 500,00"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("4 db"));
    // With a single column set, the amount moves from column 3 to column 0. The column's own
    // format wins over the one set on the field.
    std::vector<GridColumn> columns(1);
    columns[0].fieldName = QStringLiteral("osszeg");
    columns[0].displayFormat = QStringLiteral("0");
    model->setColumns(columns);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1500"));
}

TEST_F(GridModelTest, APostThatMovesTheRecordInTheOrderResetsTheModel)
{
    lines.sortBy(QStringLiteral("nev"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Alátét"));
    // Created after the sort, so only what the append and the post send is counted.
    ModelSignals s(model);
    lines.append();
    lines.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("Bilincs"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("Bilincs")); // shown at the end while typed
    lines.post();
    // By name the new record belongs between Anya and Csavar, so posting moves it from row 3 to
    // row 2. The model reports that as one reset, and the current row follows the record.
    EXPECT_EQ(s.resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Bilincs")); // then in its place
    EXPECT_EQ(view->currentIndex().row(), 2);
}

TEST_F(GridModelTest, ColumnsChooseTitleFormatOrderAndWidth)
{
    EXPECT_EQ(model->columnCount(), 5); // one per field by default
    // Position decides the order, not the place in this vector: the hidden column comes first,
    // then the name, then the amount. The visible columns are therefore 0 for the name and 1 for
    // the amount.
    std::vector<GridColumn> columns(3);
    columns[0].fieldName = QStringLiteral("osszeg");
    columns[0].title = QStringLiteral("Nettó");
    columns[0].displayFormat = QStringLiteral("###,###,##0.00");
    columns[0].width = 111;
    columns[0].position = 2;
    columns[1].fieldName = QStringLiteral("nev");
    // No title is given here, so the header falls back to the field's own label.
    columns[1].position = 1;
    columns[1].width = 150;
    columns[2].fieldName = QStringLiteral("sor");
    columns[2].visible = false;
    columns[2].position = 0;
    columns[2].key = QStringLiteral("DBGridMAIN0sor");
    QSignalSpy changed(model, &DatasetModel::columnsChanged);
    model->setColumns(columns);
    model->attachHeader(view->horizontalHeader());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Megnevezés"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nettó"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("1 500,00"));
    // The edit role returns the plain Decimal, so a display format never gets into the value being
    // edited.
    EXPECT_EQ(model->data(model->index(0, 1), Qt::EditRole).value<Decimal>(), Decimal(1500));
    EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 111);
    EXPECT_EQ(model->columnOf(QStringLiteral("osszeg")), 1);
    EXPECT_EQ(model->columnOf(QStringLiteral("DBGridMAIN0sor")), -1); // hidden
    ASSERT_EQ(model->columns().size(), 3u);
    // columns() keeps hidden columns and is sorted by position, so the column passed last is now
    // first. Its explicit key serves as the layout key.
    EXPECT_EQ(model->columns()[0].layoutKey(), QStringLiteral("DBGridMAIN0sor"));

    // A width the user drags is kept for the layout.
    view->horizontalHeader()->resizeSection(1, 140);
    // Index 2 here and section 1 in the header are the same column, because the hidden one counts
    // only in columns().
    EXPECT_EQ(model->columns()[2].width, 140);
    lines.close();
    lines.open();
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 140);

    // An empty list brings back the default of one column per field.
    model->setColumns({});
    EXPECT_EQ(model->columnCount(), 5);
}

// A cell shown from the server's text reads as the value made of that text
// shows; what it does not take is left to the value.
TEST(GridServerText, ShowsAsTheValueMadeOfIt)
{
    struct Case {
        FieldType type;
        const char* text; // nullptr: null
        // Whether displayTextFromPg handles the text itself; false means the caller has to go
        // through the value.
        bool taken;
    };
    // Refusal depends on the type as well as the text: a null date-time is taken but a filled one
    // is not, and a Bool is refused even when null.
    const Case cases[] = {
        {FieldType::String, "Ábel", true},          {FieldType::String, nullptr, true},
        {FieldType::Integer, "-42", true},          {FieldType::Integer, nullptr, true},
        {FieldType::Decimal, "1234.5000", true},    {FieldType::Decimal, "-0.0500", true},
        {FieldType::Decimal, "0.0000", true},       {FieldType::Decimal, nullptr, true},
        {FieldType::Decimal, "12345678901234567890.5", false},
        {FieldType::Date, "2026-11-03", true},      {FieldType::Date, nullptr, true},
        {FieldType::Time, "14:07:09.123456", true}, {FieldType::Time, "24:00:00", false},
        {FieldType::DateTime, nullptr, true},       {FieldType::DateTime, "2026-11-03 14:07:09", false},
        {FieldType::Float, "1.5", false},           {FieldType::Bool, "t", false},
        {FieldType::Bool, nullptr, false},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output. Null needs its own word, since building a string
        // from a null pointer is undefined.
        SCOPED_TRACE(std::string(fieldTypeName(c.type).toStdString()) + " " + (c.text ? c.text : "null"));
        const int length = c.text ? int(std::strlen(c.text)) : 0;
        QString shown;
        ASSERT_EQ(DatasetModel::displayTextFromPg(c.type, c.text, length, shown), c.taken);
        if (!c.taken) continue;
        const QVariant value = c.text ? valueFromPg(c.type, c.text, length) : QVariant();
        EXPECT_EQ(shown, DatasetModel::displayText(value));
        // Null must give a null QString, not merely an empty one.
        EXPECT_EQ(shown.isNull(), c.text == nullptr);
    }
}

} // namespace
