/*
 * Checks the clipboard export and the helpers for filter controls on real widgets, so a
 * QApplication must exist before the tests run. The export is fed from two sources: FakeRows,
 * whose cells are plain texts, and a MemTable, whose field types decide quoting and number and
 * date formats. RecordingProgress keeps the progress calls in order, so that their sequence can be
 * compared as one list.
 */
#include "data/windows/ini_funct_widgets.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Only column 1 is a text column, and the second row is empty there and in column 2, which shows
// how an empty text differs from an empty number.
class FakeRows : public IniFunct::ExportRows {
public:
    int columnCount() const override { return 3; }
    QString columnLabel(int c) const override { return QStringList{"Kód", "Név", "Ár"}.at(c); }
    bool isTextColumn(int c) const override { return c == 1; }
    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString text(int r, int c) const override { return rows.at(static_cast<std::size_t>(r)).at(c); }
    std::vector<QStringList> rows{{"1", U("Csavar 6\" hosszú"), "12.5"}, {"2", "", ""}};
};

class RecordingProgress : public IniFunct::ExportProgress {
public:
    void start(const QString& c, int n) override { events.append(QStringLiteral("start %1 %2").arg(c).arg(n)); }
    void step(int row) override { events.append(QStringLiteral("step %1").arg(row)); }
    void finish() override { events.append(QStringLiteral("finish")); }
    QStringList events;
};

TEST(ClipboardExport, TabsQuotesAndLineEnds)
{
    const FakeRows rows;
    // Text cells are quoted even when empty, other cells and the headings are not. A quote inside
    // a text becomes "˝", since it would otherwise end the cell early. The last row ends in CR LF
    // as well.
    EXPECT_EQ(IniFunct::BuildExportText(rows, true),
              U("Kód\tNév\tÁr\r\n1\t\"Csavar 6˝ hosszú\"\t12.5\r\n2\t\"\"\t\r\n"));
    EXPECT_EQ(IniFunct::BuildExportText(rows, false), U("1\t\"Csavar 6˝ hosszú\"\t12.5\r\n2\t\"\"\t\r\n"));
}

TEST(ClipboardExport, PutsTheTextOnTheClipboardWithProgress)
{
    const FakeRows rows;
    RecordingProgress progress;
    // Something else is put there first, so a export that does nothing cannot pass on an earlier
    // test's text.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    IniFunct::ExportQueryToClipboard(rows, false, QString(), &progress);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), IniFunct::BuildExportText(rows, false));
    // An empty caption falls back to the default one. The start call gets the number of rows, and
    // steps count from 1.
    EXPECT_EQ(progress.events, (QStringList{U("start Exportálás ... 2"), "step 1", "step 2", "finish"}));
    // A busy cursor set during the export must be taken off again, or it would stay over the whole
    // application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    progress.events.clear();
    IniFunct::ExportQueryToClipboard(rows, true, U("Leltár exportálás a vágólapra ..."), &progress);
    EXPECT_EQ(progress.events.first(), U("start Leltár exportálás a vágólapra ... 2"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(U("Kód\t")));
}

TEST(FilterControls, BlinkStepsBoldAndBack)
{
    QLineEdit edit;
    // Each call is one tick of the blinking and reverses the weight: normal to bold here, bold to
    // normal at the next call.
    IniFunct::HighlightFilterField(&edit, true, true);
    EXPECT_TRUE(edit.font().bold());
    IniFunct::HighlightFilterField(&edit, true, true);
    EXPECT_FALSE(edit.font().bold());
    IniFunct::HighlightFilterField(&edit, true, false);  // the user does not blink filters
    EXPECT_FALSE(edit.font().bold());
    IniFunct::HighlightFilterField(&edit, false, true);
    EXPECT_FALSE(edit.font().bold());
}

TEST(FilterControls, FocusedEditStaysNormalCheckBoxBlinksAnyway)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* box = new QCheckBox(QStringLiteral("Csak aktív"), &window);
    window.show();
    // A widget has the keyboard focus only in an active window, so without this hasFocus() below
    // would be false.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    // In an edit that has the focus the tick is not applied; the check box further down blinks
    // with the focus too.
    IniFunct::HighlightFilterField(edit, true, true);
    EXPECT_FALSE(edit->font().bold());
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    IniFunct::HighlightFilterField(box, true, true);
    EXPECT_TRUE(box->font().bold());
}

TEST(FilterControls, ComboDropDownAndCheckedItems)
{
    QComboBox combo;
    // Made much narrower than the long item, so that the list's width has to come from the text
    // and not from the box.
    combo.resize(40, 20);
    combo.addItems({"a", U("Nagyon hosszú megnevezésű raktár")});
    IniFunct::FitComboDropDownWidth(&combo);
    const int textWidth =
        QFontMetrics(combo.view()->font()).horizontalAdvance(U("Nagyon hosszú megnevezésű raktár"));
    // The widest item decides: its width in the list's own font plus 8 pixels.
    EXPECT_EQ(combo.view()->minimumWidth(), textWidth + 8);

    QListWidget list;
    for (const char* name : {"Bolt", "Raktár", "Iroda"}) {
        auto* item = new QListWidgetItem(U(name), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The unchecked item stands in the middle, so the result also shows that it leaves no
        // stray comma behind.
        item->setCheckState(std::string_view(name) == "Raktár" ? Qt::Unchecked : Qt::Checked);
    }
    EXPECT_EQ(IniFunct::GetCheckedItemsText(&list), QStringLiteral("Bolt, Iroda"));
}

} // namespace

#include "platform/db/mem_table.h"

namespace {

TEST(ClipboardExport, DatasetRowsWithoutMovingTheRecord)
{
    using platform::db::FieldType;
    platform::db::MemTable table;
    table.addField(QStringLiteral("kod"), FieldType::Integer, U("Kód"));
    // No label is given, so the heading falls back to the field name "nev".
    table.addField(QStringLiteral("nev"), FieldType::String);
    table.addField(QStringLiteral("ar"), FieldType::Decimal, U("Ár"));
    table.addField(QStringLiteral("datum"), FieldType::Date, U("Dátum"));
    table.open();
    table.appendRecord({1, U("6\" csavar"), QVariant::fromValue(*platform::Decimal::parse(std::string_view("1234.50"))),
                        QDate(2024, 3, 5)});
    // Null values: the text field still gives a pair of quotes, the decimal and the date give
    // nothing.
    table.appendRecord({2, QVariant(), QVariant(), QVariant()});
    // Appending leaves the cursor elsewhere; record 1 is chosen so that the last check can tell
    // whether the export came back to it.
    table.first();

    QGuiApplication::clipboard()->clear();
    IniFunct::ExportQueryToClipboard(table, true, U("Leltár exportálás a vágólapra ..."));
    // The decimal 1234.50 appears as "1234,5", with a comma and without the closing zero, and the
    // date in the Hungarian form with a dot at its end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              U("Kód\tnev\tÁr\tDátum\r\n1\t\"6˝ csavar\"\t1234,5\t2024.03.05.\r\n2\t\"\"\t\t\r\n"));
    EXPECT_EQ(table.recNo(), 1);
}

} // namespace
