// The maintenance windows offscreen: the console's result in its grid and
// its refusal to a user who is no superuser, the opening tool's second
// button, and the restore's refusal of a missing file.

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include "data/ini_funct_settings.h"
#include "settings/maintenance/opening_documents.h"
#include "settings/maintenance/sql_service.h"
#include "settings/maintenance/window/maintenance_forms.h"
#include "support/firm_fixture.h"

namespace {

using platform::ui::DialogButton;

class MaintenanceForms : public testsupport::FirmTest {
protected:
    MaintenanceForms() : FirmTest("maintenance_forms") {}
};

TEST_F(MaintenanceForms, ConsoleShowsTheResultAndRefusesAnyoneButASuperuser)
{
    IniFunct::MainTable.UserSuperuser = 1;
    TSQLForm f(dm());
    f.show();
    EXPECT_TRUE(f.IrasvedettMod->isChecked());
    f.Memo[0]->setPlainText(QStringLiteral("SELECT 1 AS egy, 'két' AS ketto"));
    f.sc_open->trigger();
    ASSERT_EQ(f.Eredmeny->rowCount(), 1);
    EXPECT_EQ(f.Eredmeny->headerData(1, Qt::Horizontal).toString(), "ketto");
    EXPECT_EQ(f.Eredmeny->item(0, 1)->text(), "két");
    // An empty editor runs nothing.
    f.Memo[0]->clear();
    f.sc_open->trigger();
    EXPECT_EQ(f.Eredmeny->rowCount(), 0);
    dialogs->expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    f.Export->trigger();
    f.close();

    IniFunct::MainTable.UserSuperuser = 0;
    TSQLForm g(dm());
    g.show();
    g.Memo[0]->setPlainText(QStringLiteral("SELECT 1"));
    dialogs->expect(settings::SqlConsoleRightMessage());
    g.sc_open->trigger();
    EXPECT_EQ(g.Eredmeny->rowCount(), 0);
}

TEST_F(MaintenanceForms, OpeningToolsSecondButtonWritesNothingAndSaysSo)
{
    IniFunct::MainTable.UserSuperuser = 1;
    TZarasNyitasForm f(dm());
    f.show();
    EXPECT_EQ(f.windowTitle(), "ZarasNyitasForm");
    dialogs->expect(settings::OpeningDocuments::stockCorrectionMessage());
    f.BitBtn2->trigger();
}

TEST_F(MaintenanceForms, RestoreRefusesAMissingFile)
{
    IniFunct::MainTable.UserSuperuser = 1;
    Trestore_Form f(dm());
    f.show();
    f.FilenameEdit->setText(m_root.path() + QStringLiteral("/nincs.backup"));
    f.AdatbazisEdit->setText(conn().params().database);
    dialogs->expect({QStringLiteral("A megadott mentés fájl nem található"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Contains, {}});
    f.Betoltes->trigger();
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
    exec(QStringLiteral("DELETE FROM lang_text"));
    exec(QStringLiteral("INSERT INTO lang_text (kod, lang_0000040e, lang_00000409, lang_formname, lang_object_type, "
                        "lang_object) VALUES (1, 'Mentés', '-', 'A', 'TBTN', 'x'), (2, 'Kilépés', '-', 'A', 'TBTN', 'y')"));
    TLang_text_Form f(dm(), mainConnectionOf(dm()));
    f.show();
    EXPECT_EQ(f.Grid->model()->rowCount(), 2);
    EXPECT_EQ(f.Grid->model()->headerData(0, Qt::Horizontal).toString(), "Magyar");
    f.ComboBox_lang_gen->setCurrentText(QStringLiteral("Angol"));
    f.Generalas->trigger();
    EXPECT_EQ(f.MagyarMemo->toPlainText(), "Mentés\nKilépés");
    QFile rtf(m_root.path() + QStringLiteral("/angol.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Don't save\\par\nQuit\\par\n}");
    rtf.close();
    dialogs->expect(QStringLiteral("2 sor betöltve."));
    f.Bemasolas(rtf.fileName());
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
    exec(QStringLiteral("INSERT INTO _masterlog (datum, felhasznalo, muvelet, leiras) VALUES "
                        "(current_date, 'teszt', 'PARTNER', '50% kedvezmény'), (current_date, 'teszt', 'PARTNER', '50 Ft')"));
    int number = 0;
    int rows = 0;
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
    EXPECT_EQ(rows, 1);
}

} // namespace
