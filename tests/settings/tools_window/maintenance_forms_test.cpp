// The maintenance windows offscreen: the console's result in its grid and
// its refusal to a user who is no superuser, the opening tool's second
// button, and the restore's refusal of a missing file.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "settings/maintenance/average_cost_check.h"
#include "data/ini_funct_settings.h"
#include "data/windows/rules/master_editor.h"
#include "importexport/window/export_ablak_form.h"
#include "importexport/window/univerzalis_import_xlsbol_form.h"
#include "platform/db/query.h"
#include "platform/widgets/dataset_model.h"
#include "settings/maintenance/opening_documents.h"
#include "settings/maintenance/sql_service.h"
#include "settings/maintenance/window/maintenance_forms.h"
#include "support/firm_fixture.h"

namespace {

using platform::ui::DialogButton;

// Exercises the maintenance, language text and audit log windows by triggering their actions, then
// checks grids, message boxes, database rows and audit entries. Dialog answers are queued before
// the action that raises them, and the windows that would open elsewhere (export, import, item
// picker, print preview) are replaced by recorders that have to be taken out again. The later
// blocks of tests reopen the unnamed namespace and share this fixture, which works because they
// belong to the same translation unit.
class MaintenanceForms : public testsupport::FirmTest {
protected:
    MaintenanceForms() : FirmTest("maintenance_forms") {}
};

TEST_F(MaintenanceForms, ConsoleShowsTheResultAndRefusesAnyoneButASuperuser)
{
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
    // The session's flag is set next to the user's row in the table. Further down only the flag is
    // withdrawn, and that alone is enough for the refusal.
    IniFunct::MainTable.UserSuperuser = 1;
    TSQLForm f(dm());
    f.show();
    EXPECT_TRUE(f.IrasvedettMod->isChecked());
    f.Memo[0]->setPlainText(QStringLiteral("SELECT 1 AS egy, 'két' AS ketto"));
    f.sc_open->trigger();
    // Asserted, not just expected, because the cell read below would not exist without a row.
    ASSERT_EQ(f.Eredmeny->rowCount(), 1);
    EXPECT_EQ(f.Eredmeny->headerData(1, Qt::Horizontal).toString(), "ketto");
    EXPECT_EQ(f.Eredmeny->item(0, 1)->text(), "két");
    // An empty editor runs nothing.
    f.Memo[0]->clear();
    f.sc_open->trigger();
    // The earlier result is gone too: running an empty editor leaves an empty grid, not the old
    // row.
    EXPECT_EQ(f.Eredmeny->rowCount(), 0);
    f.close();

    IniFunct::MainTable.UserSuperuser = 0;
    // A second window is built after the flag has changed, while the user's row in the database
    // still says superuser.
    TSQLForm g(dm());
    g.show();
    g.Memo[0]->setPlainText(QStringLiteral("SELECT 1"));
    dialogs->expect(settings::SqlConsoleRightMessage());
    g.sc_open->trigger();
    // The refused statement leaves no rows behind; a SELECT 1 that had run would have given one.
    EXPECT_EQ(g.Eredmeny->rowCount(), 0);
}

// The import and export windows as the shell opens them, shown without
// waiting so the test can look at them.
struct ImportExportWindows {
    // Puts both runners in place. They capture this object and the data module by reference, so
    // the object must stay where it was built and the data module must outlive it.
    explicit ImportExportWindows(TDM& dm)
    {
        master::setExportRunner([this, &dm](const master::ExportRequest& r) {
            exportWindow = std::make_unique<TForm_export_ablak>(dm, mainConnectionOf(dm));
            // The request is handed over before the window shows. Showing it does not block, so
            // the console's action returns and the test can go on to inspect the window.
            exportWindow->setRequest(r);
            exportWindow->show();
        });
        master::setImportRunner([this, &dm](const master::ImportRequest& r) {
            importWindow = std::make_unique<Tuniverzalis_import_xlsbolForm>(dm);
            // The window receives the caller's own dataset pointer, which lets the test compare it
            // with the console's open table.
            importWindow->ImportDataSet = r.dataset;
            importWindow->ImportConnection = r.conn;
            importWindow->show();
        });
    }
    // Empty functions replace the runners, so no later test can call into an object that is gone.
    ~ImportExportWindows()
    {
        master::setExportRunner({});
        master::setImportRunner({});
    }
    // Both pointers stay null until the matching runner has been called, and a test asserts on
    // them before it looks inside.
    std::unique_ptr<TForm_export_ablak> exportWindow;
    std::unique_ptr<Tuniverzalis_import_xlsbolForm> importWindow;
};

TEST_F(MaintenanceForms, ConsoleExportsItsRowsAndImportsIntoAnOpenedTableInEditableModeOnly)
{
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
    IniFunct::MainTable.UserSuperuser = 1;
    ImportExportWindows windows(dm());
    TSQLForm f(dm());
    f.show();
    // With nothing run yet there are no rows to export and no table to import into.
    EXPECT_FALSE(f.Export->isEnabled());
    EXPECT_FALSE(f.Import->isEnabled());
    // The blank line in the middle is deliberate: the export window has to get the statement
    // without it.
    f.Memo[0]->setPlainText(QStringLiteral("SELECT 1 AS egy\n\nUNION ALL SELECT 2"));
    f.sc_open->trigger();
    ASSERT_TRUE(f.Export->isEnabled());
    // The result of a free query can be exported, but it is no opened table, so import stays
    // closed.
    EXPECT_FALSE(f.Import->isEnabled());
    f.Export->trigger();
    ASSERT_TRUE(windows.exportWindow);
    EXPECT_TRUE(windows.exportWindow->isVisible());
    // The statement without its blank lines.
    EXPECT_EQ(windows.exportWindow->Memo_lekerdezes->toPlainText(), "SELECT 1 AS egy\nUNION ALL SELECT 2");

    // The table browser: read-only first, editable after the switch.
    const int at = f.TablaCombo->findText(QStringLiteral("lang_text"));
    // A name that is not in the list gives -1, and the test stops here instead of opening whatever
    // happens to be selected.
    ASSERT_GE(at, 0);
    f.TablaCombo->setCurrentIndex(at);
    f.Open_table->trigger();
    // Opening a table also writes its query into the editor.
    EXPECT_EQ(f.Memo[0]->toPlainText(), "SELECT * FROM lang_text");
    ASSERT_TRUE(f.Tabla);
    EXPECT_TRUE(f.Tabla->isReadOnly());
    EXPECT_FALSE(f.Import->isEnabled());
    f.ModosithatoMod->setChecked(true);
    // The pointer is checked again after the switch, before anything is read through it.
    ASSERT_TRUE(f.Tabla);
    EXPECT_FALSE(f.Tabla->isReadOnly());
    // Import needs both an opened table and the editable mode; either one alone left it disabled
    // above.
    ASSERT_TRUE(f.Import->isEnabled());
    f.Import->trigger();
    ASSERT_TRUE(windows.importWindow);
    EXPECT_TRUE(windows.importWindow->isVisible());
    // The addresses are compared: the import works on the very dataset the console shows, not on a
    // second one.
    EXPECT_EQ(windows.importWindow->ImportDataSet, f.Tabla.get());
    // "Írásvédett a tábla" closes it to changes at once.
    f.IrasvedettTabla->setChecked(true);
    EXPECT_TRUE(f.Tabla->isReadOnly());
    EXPECT_FALSE(f.Import->isEnabled());
    f.close();
    // A window that goes with a table open lets its grid go first.
    {
        // This window is never closed by hand. It is destroyed at the end of the block with its
        // table still open, and the check is that this passes without a crash.
        TSQLForm g(dm());
        g.show();
        // Here the editable mode is chosen before the table is opened, the other way round from
        // the window above.
        g.ModosithatoMod->setChecked(true);
        g.TablaCombo->setCurrentIndex(g.TablaCombo->findText(QStringLiteral("lang_text")));
        g.Open_table->trigger();
        ASSERT_TRUE(g.Tabla);
    }
}

TEST_F(MaintenanceForms, ConsoleGridSavesAnEditedCellOfAnOpenedTable)
{
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
    // Two rows are needed: the first is edited, and the second makes sure there is another row to
    // move to.
    exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_formname, lang_object_type, lang_object) "
                        "VALUES (9001, 'eredeti', 'X', 'TBTN', 'y'), (9002, 'masik', 'X', 'TBTN', 'z')"));
    IniFunct::MainTable.UserSuperuser = 1;
    TSQLForm f(dm());
    f.show();
    f.ModosithatoMod->setChecked(true);
    f.TablaCombo->setCurrentIndex(f.TablaCombo->findText(QStringLiteral("lang_text")));
    f.Open_table->trigger();
    ASSERT_TRUE(f.Tabla && !f.Tabla->isReadOnly());
    QAbstractItemModel* m = f.DBGrid1->model();
    // The columns are looked up by field name, so the test does not depend on their order in the
    // table. The -1 start value shows a column that was not found.
    int kodCol = -1, textCol = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        // A column without a field yields an empty name and simply matches neither of the two.
        const QString name = f.TablaModel->fieldAt(c) ? f.TablaModel->fieldAt(c)->name() : QString();
        if (name == "kod") kodCol = c;
        if (name == "lang_0000040e") textCol = c;
    }
    ASSERT_GE(textCol, 0);
    ASSERT_GE(kodCol, 0);
    int row = -1;
    // The row is found by its key because the table is read without an ORDER BY and may hold other
    // rows as well.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, kodCol).data(Qt::EditRole).toInt() == 9001) row = r;
    ASSERT_GE(row, 0);
    f.DBGrid1->setCurrentIndex(m->index(row, textCol));
    // This changes the grid's copy only; the database is written when the current row changes.
    ASSERT_TRUE(m->setData(m->index(row, textCol), QStringLiteral("rácsból")));
    // Leaving the row saves it.
    f.DBGrid1->setCurrentIndex(m->index(row == 0 ? 1 : 0, textCol));
    // Read back from the database, not from the grid, so it proves the save itself. The move went
    // to row 1 if the edited row was 0 and to row 0 otherwise, so it did leave the row.
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM lang_text WHERE kod = 9001"), "rácsból");
    // One entry is expected, with the table, the key of the row and only the column that was
    // changed.
    EXPECT_EQ(audit("SQL"), QStringList{"lang_text tábla, mentés: kod=9001; oszlopok: lang_0000040e"});
    f.close();
}

TEST_F(MaintenanceForms, ConsoleBoxesAndItsReadOnlyRefusalInHungarian)
{
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
    IniFunct::MainTable.UserSuperuser = 1;
    TSQLForm f(dm());
    f.show();
    QGuiApplication::clipboard()->setText(QStringLiteral("vágólapról"));
    // The box took over the clipboard's new text without any action in the window.
    EXPECT_EQ(f.WindowsVagolap->toPlainText(), "vágólapról");
    f.HelyiVagolap->setPlainText(QStringLiteral("jegyzet"));
    // Closing and showing the same window object again has to drop the local notes typed above.
    f.close();
    f.show();
    EXPECT_TRUE(f.HelyiVagolap->toPlainText().isEmpty());
    f.Memo[0]->setPlainText(QStringLiteral("DELETE FROM lang_text"));
    // The window is still in its read-only mode, so the DELETE must end in this message.
    dialogs->expect(settings::SqlReadOnlyMessage());
    f.sc_open->trigger();
    f.close();
}

// Records what the window asks the print dispatcher to show.
class RecordingPrinter : public IniFunct::DocumentPrinter {
public:
    // Keeps a copy of each request, in the order they came, instead of showing anything.
    void print(const IniFunct::PrintRequest& request) override { requests.push_back(request); }
    std::vector<IniFunct::PrintRequest> requests;
};

TEST_F(MaintenanceForms, AverageCostCheckPicksTheItemShowsItsNameAndADoubleClickShowsTheDocument)
{
    // Item 100 gets two movements: the first belongs to a document with a number, the second to
    // one with an empty number. Item 101 has type 0 and is the service item that the check must
    // refuse.
    conn().execScript(testsupport::warehouseWithGoodsSql(0)
                      + QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban) VALUES (101, 'Munkadíj', 0, 1);\n"
                                       "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, datum, raktar_mozgas_bizonylat) "
                                       "VALUES (1, 1, '2024-01-02', 'B-2024/1'), (2, 1, '2024-01-03', '');\n"
                                       "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, cel_raktar_kod, netto_osszeg_huf, "
                                       "csak_fobizonylat_tetel) VALUES (1, 100, 7, 1, 700, 0), (2, 100, 1, 1, 100, 0);\n"));
    // The -1 tells a picker that was never called from one that was asked without a preselected
    // item, which is 0.
    int asked = -1;
    QString answer = QStringLiteral("100");
    // The picker returns whatever the answer variable holds at that moment, so changing the
    // variable later changes the next pick. It refers to local variables and has to be removed
    // before they go.
    app::services().picker<pick::TetelPicker>() =
        std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
            asked = r.KeresettKod;
            pick::PickResult out;
            out.KivalasztottKod = answer;
            return out;
        });
    // The test keeps its own share of the printer, so it can still read the requests after handing
    // it to the services.
    auto printer = std::make_shared<RecordingPrinter>();
    app::services().printer = printer;
    TSQL_atlagar_ellenorzoForm f(dm(), conn());
    f.show();
    QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("ValasztasButton")), Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(f.TetelEdit->text(), "Áru");
    ASSERT_EQ(f.Grid->model()->rowCount(), 2);
    // A service item is refused and the previous one stays, positioned on it.
    answer = QStringLiteral("101");
    dialogs->expect(settings::AverageCostCheck::serviceItemMessage());
    f.Valasztas->trigger();
    // The second pick was opened with the current item, 100, as its starting point.
    EXPECT_EQ(asked, 100);
    EXPECT_EQ(f.TetelEdit->text(), "Áru");
    f.Frissites->trigger();
    // The first line's document is shown, not printed.
    QAbstractItemModel* m = f.Grid->model();
    const QModelIndex first = m->index(0, 0);
    // Mouse events of an item view go to its viewport. The single click comes first because the
    // view treats a double click on an item that was not the last one pressed as a plain press.
    QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {}, f.Grid->visualRect(first).center());
    QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, {}, f.Grid->visualRect(first).center());
    ASSERT_EQ(printer->requests.size(), 1u);
    EXPECT_EQ(printer->requests[0].kod, 1);
    EXPECT_EQ(printer->requests[0].kind, IniFunct::PrintKind::Preview);
    // A line without a document number says so.
    dialogs->expect(QStringLiteral("Nincs kijelölt tétel!"));
    // The argument is the row, so 1 means the second movement, whose document has no number.
    f.showDocument(1);
    EXPECT_EQ(printer->requests.size(), 1u);
    f.close();
    // The services outlive this test, while the picker refers to its local variables; both
    // replacements are therefore taken out here.
    app::services().picker<pick::TetelPicker>().reset();
    app::services().printer.reset();
}

TEST_F(MaintenanceForms, OpeningToolsSecondButtonWritesNothingAndSaysSo)
{
    IniFunct::MainTable.UserSuperuser = 1;
    TZarasNyitasForm f(dm());
    f.show();
    EXPECT_EQ(f.windowTitle(), "ZarasNyitasForm");
    // The message is queued before the trigger, since the button answers with nothing but this
    // box.
    dialogs->expect(settings::OpeningDocuments::stockCorrectionMessage());
    f.BitBtn2->trigger();
}

TEST_F(MaintenanceForms, RestoreRefusesAMissingFile)
{
    exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Teszt', 'teszt', 1)"));
    IniFunct::MainTable.UserSuperuser = 1;
    Trestore_Form f(dm());
    f.show();
    // The login may make databases: no word about a missing right.
    EXPECT_FALSE(f.JogLabel->isVisible());
    // The path lies in the test's own folder, where no such file was created.
    f.FilenameEdit->setText(m_root.path() + QStringLiteral("/nincs.backup"));
    f.AdatbazisEdit->setText(conn().params().database);
    // Only a part of the message has to match, so the text around it may vary.
    dialogs->expect({QStringLiteral("A megadott mentés fájl nem található"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Contains, {}});
    f.Betoltes->trigger();
    // After the refusal the action is available again, so the user can correct the file name and
    // retry.
    EXPECT_TRUE(f.Betoltes->isEnabled());
}

} // namespace

#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>

#include "platform/rtf/rtf.h"
#include "settings/admin/tools/window/lang_text_form.h"

namespace {

TEST_F(MaintenanceForms, LanguageTextsGeneratedAndTheTranslationLoaded)
{
    setSuperuser(true);
    // The table is emptied first, because the row count and the generated text below must come
    // from these two rows alone.
    exec(QStringLiteral("DELETE FROM lang_text"));
    exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_00000409, lang_formname, lang_object_type, "
                        "lang_object) VALUES (1, 'Mentés', '-', 'A', 'TBTN', 'x'), (2, 'Kilépés', '-', 'A', 'TBTN', 'y')"));
    TLang_text_Form f(dm(), mainConnectionOf(dm()));
    f.show();
    EXPECT_EQ(f.Grid->model()->rowCount(), 2);
    EXPECT_EQ(f.Grid->model()->headerData(0, Qt::Horizontal).toString(), "Magyar");
    f.ComboBox_lang_gen->setCurrentText(QStringLiteral("Angol"));
    f.Generalas->trigger();
    // The Hungarian texts stand one per line in the order of their keys, which is the order the
    // translated file has to follow.
    EXPECT_EQ(f.MagyarMemo->toPlainText(), "Mentés\nKilépés");
    QFile rtf(m_root.path() + QStringLiteral("/angol.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    // Each \par ends a paragraph, and the line breaks in the source of an RTF file carry no text.
    // The file therefore holds exactly two lines, one for each row.
    rtf.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Don't save\\par\nQuit\\par\n}");
    rtf.close();
    dialogs->expect(QStringLiteral("2 sor betöltve."));
    f.Bemasolas(rtf.fileName());
    // The first line went to the first key and the second to the next. The apostrophe shows that
    // the text reaches the table unharmed by SQL quoting.
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM lang_text WHERE kod = 1"), "Don't save");
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM lang_text WHERE kod = 2"), "Quit");
}

} // namespace

#include <QtWidgets/QDateEdit>

#include "data/dm_connection.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/report.h"
#include "settings/admin/tools/window/lista_kommunikacios_naplo_form.h"

namespace {

TEST_F(MaintenanceForms, AuditLogListPrintsWithItsLayoutAndTheLiteralText)
{
    setSuperuser(true);
    // Both entries begin with 50, but only one has a percent sign after it. Dated today, both fall
    // into the period that starts on the first of the month.
    exec(QStringLiteral("INSERT INTO _masterlog (datum, felhasznalo, muvelet, leiras) VALUES "
                        "(current_date, 'teszt', 'PARTNER', '50% kedvezmény'), (current_date, 'teszt', 'PARTNER', '50 Ft')"));
    int number = 0;
    int rows = 0;
    // The runner walks the report's data from the first record to the end and counts it, without
    // laying out a page. It refers to local variables and is removed right after the action.
    master::setListReportRunner([&](const master::ListReportRequest& req) {
        number = req.reportNumber;
        for (req.report->dataSource->first(); !req.report->dataSource->eof(); req.report->dataSource->next()) ++rows;
    });
    TLista_kommunikacios_naploForm f(dm());
    f.show();
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    f.SzuresEdit->setText(QStringLiteral("50%"));
    f.Action1->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(number, 21);
    // The percent sign was taken literally. As a wildcard the filter would have matched both
    // entries and given 2.
    EXPECT_EQ(rows, 1);
}

} // namespace
