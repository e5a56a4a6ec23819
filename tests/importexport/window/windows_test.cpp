// The export window and the two import windows driven by clicks: what they
// show, what their buttons write, and the boxes they ask.

#include <QtCore/QFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/z_query.h"
#include "importexport/desktop_table_import.h"
#include "importexport/spreadsheet_import.h"
#include "importexport/window/export_ablak_form.h"
#include "importexport/window/import_dialog_form.h"
#include "importexport/window/univerzalis_import_xlsbol_form.h"
#include "platform/cells/cell_reader.h"
#include "platform/db/mem_table.h"
#include "support/firm_fixture.h"
#include "support/one_row_dbf.h"

namespace {

using platform::cells::Cell;
using platform::ui::DialogButton;

// q is the caller's dataset that the two import windows are given and write through; the export
// window works from a statement and a connection instead.
class ImportExportWindowTest : public testsupport::FirmTest {
protected:
    ImportExportWindowTest() : FirmTest("importexport_window") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // The leading zero of 0123 shows whether the code stays text on its way to the clipboard.
        exec(QStringLiteral("INSERT INTO besorolasok (besorolas, leiras) VALUES ('0123', 'Első'), ('2', 'Második')"));
        q = std::make_unique<TZQuery>(&conn());
        q->sql().setText(QStringLiteral("SELECT kod, besorolas, leiras FROM besorolasok ORDER BY kod"));
        q->setUpdateTable(QStringLiteral("besorolasok"));
        q->setKeyFields({QStringLiteral("kod")});
        q->open();
    }

    std::unique_ptr<TZQuery> q;
};

TEST_F(ImportExportWindowTest, ExportRunsTheHandedStatementAndCopiesItToTheClipboard)
{
    TForm_export_ablak w(dm(), mainConnectionOf(dm()));
    master::ExportRequest r;
    r.sqlLines = QStringList{QStringLiteral("SELECT besorolas, leiras FROM besorolasok"),
                             QStringLiteral("WHERE kod <= :kod ORDER BY kod")};
    // Binds :kod to 1, which leaves only the row 0123 of the two.
    r.params.insert(QStringLiteral("kod"), 1);
    w.setRequest(r);
    w.show();
    EXPECT_EQ(w.Memo_lekerdezes->toPlainText(), r.sqlLines.join(u'\n'));
    EXPECT_FALSE(w.Button_clipboard->isEnabled());
    QTest::mouseClick(w.Execute_table, Qt::LeftButton);
    ASSERT_TRUE(w.Button_clipboard->isEnabled());
    EXPECT_EQ(w.DBGrid_tabla->model()->rowCount(), 1);
    QTest::mouseClick(w.Button_clipboard, Qt::LeftButton);
    // Tabs stand between columns and CRLF after each line; the data is quoted, the header is not.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("besorolas\tleiras\r\n\"0123\"\t\"Első\"\r\n"));
    // The header box is read at each copy: the same result is copied again without another run.
    w.CheckBox_headinsert->setChecked(false);
    QTest::mouseClick(w.Button_clipboard, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\"0123\"\t\"Első\"\r\n"));
    EXPECT_FALSE(w.Abort_button->isEnabled());
}

TEST_F(ImportExportWindowTest, AnEditedStatementOfAnOrdinaryUserIsRefusedWithABox)
{
    // The right is a global and not a property of the window, so it is lowered before the window
    // is made.
    IniFunct::MainTable.UserSuperuser = 0;
    TForm_export_ablak w(dm(), mainConnectionOf(dm()));
    master::ExportRequest r;
    r.sqlLines = QStringList{QStringLiteral("SELECT besorolas FROM besorolasok")};
    w.setRequest(r);
    w.show();
    // The text now differs from the handed statement, which an ordinary user may not run. The
    // refusal comes before there is a result, so the csv button stays closed.
    w.Memo_lekerdezes->setPlainText(QStringLiteral("SELECT * FROM munkatars"));
    dialogs->expect(QStringLiteral("A lekérdezés szövegét csak rendszergazda jogú felhasználó módosíthatja!"));
    QTest::mouseClick(w.Execute_table, Qt::LeftButton);
    EXPECT_FALSE(w.Button_csv->isEnabled());
    EXPECT_TRUE(dialogs->unanswered().isEmpty());
}

TEST_F(ImportExportWindowTest, SpreadsheetImportShowsTheFieldGridAndLoads)
{
    platform::cells::Sheet s;
    s.set(0, 0, Cell::text(QStringLiteral("besorolas")));
    s.set(0, 1, Cell::text(QStringLiteral("leiras")));
    s.set(1, 0, Cell::text(QStringLiteral("9")));
    s.set(1, 1, Cell::text(QStringLiteral("Kilences")));
    const QString path = m_root.filePath(QStringLiteral("be.ods"));
    ASSERT_TRUE(platform::cells::writeOds(path, s));

    Tuniverzalis_import_xlsbolForm w(dm());
    // The dataset and the connection are set before show, since the grid and the record count
    // checked next come from them.
    w.ImportDataSet = q.get();
    w.ImportConnection = &conn();
    w.show();
    // One heading column and one for each field, so field i of the query sits in grid column i +
    // 1: kod in 1, besorolas in 2, leiras in 3.
    EXPECT_EQ(w.StringGrid_mezok->columnCount(), 1 + q->fieldCount());
    EXPECT_EQ(w.StringGrid_mezok->item(0, 1)->text(), QStringLiteral("kod"));
    EXPECT_EQ(w.StringGrid_mezok->item(1, 1)->text(), QStringLiteral("!!!"));
    EXPECT_EQ(w.StringGrid_mezok->item(1, 2)->text(), QStringLiteral("x"));
    EXPECT_FALSE(w.Betoltes->isEnabled());
    EXPECT_EQ(w.Edit_recordcount->text(), QStringLiteral("2"));
    w.chooseFile(path);
    EXPECT_EQ(w.StringGrid_mezok->item(3, 3)->text(), QStringLiteral("2 (B)"));
    QTest::mouseClick(w.Betoltes, Qt::LeftButton);
    EXPECT_EQ(w.Edit_recordcount->text(), QStringLiteral("3"));
    EXPECT_TRUE(w.Memo_naplo->toPlainText().contains(QStringLiteral("sor: 1 - mező: leiras - cella adat:Kilences")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM besorolasok WHERE leiras = 'Kilences'")), 1);
    EXPECT_TRUE(w.Kilepes->isEnabled());

    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\t\tkod\tbesorolas\tleiras"));

    // The answer No must leave the table as the load left it: two rows from SetUp and one from the
    // sheet.
    dialogs->expect(QStringLiteral("Biztosan törölni akarja az összes adatot?"), DialogButton::No);
    QTest::mouseClick(w.SpeedButton_torles, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM besorolasok")), 3);
}

TEST_F(ImportExportWindowTest, DesktopImportAsksAboutDeletingAndReportsTheResult)
{
    const QString path = m_root.filePath(QStringLiteral("be.dbf"));
    // The bytes a2 and 94 have to come out as ó and ö, so the import must convert from the file's
    // code page to give Tórök. Each hex escape ends before the next letter, as neither r nor k is
    // a hex digit.
    ASSERT_TRUE(testsupport::writeOneRowDbf(path, QByteArray("T\xa2r\x94k")));

    TImport_dialogForm w(dm(), mainConnectionOf(dm()));
    w.StorageZQuery = q.get();
    w.show();
    ASSERT_TRUE(w.import());
    w.openSource(path);
    EXPECT_EQ(w.Label_File->text(), QStringLiteral("Import fájl: ") + path);
    // The field mapping lives in this in-memory table, in which a row pairs a target field with
    // its source field.
    platform::db::MemTable& m = w.import()->FieldMemoryTable();
    for (const auto& [dest, src] : {std::pair{QStringLiteral("BESOROLAS"), QStringLiteral("HU")},
                                    std::pair{QStringLiteral("LEIRAS"), QStringLiteral("NEV")}}) {
        // edit works on the current row, so a failed locate must end the test; otherwise the
        // source would be set on another target field.
        ASSERT_TRUE(m.locate(QStringLiteral("DestinationField"), dest));
        m.edit();
        m.fieldByName(QStringLiteral("SourceField")).setAsString(src);
        m.post();
    }
    // Both boxes come up during one click, in this order. With No the old rows are kept, and the
    // imported row is then found by its highest kod.
    dialogs->expect(importexport::DesktopTableImport::deleteQuestion(), DialogButton::No);
    dialogs->expect(importexport::DesktopTableImport::doneMessage());
    QTest::mouseClick(w.Inditas, Qt::LeftButton);
    EXPECT_TRUE(dialogs->unanswered().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT besorolas || leiras FROM besorolasok ORDER BY kod DESC LIMIT 1")),
              QStringLiteral("HUTórök"));
    EXPECT_TRUE(w.Kilepes->isEnabled());
    EXPECT_FALSE(w.Megszakitas->isEnabled());
}

} // namespace
