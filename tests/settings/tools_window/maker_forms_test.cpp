// The maker's windows offscreen: the released versions with the one last
// shown in bold and the update's question, the error report sent once the
// window shows (and the failure box that closes it), and the declaration
// printed for a button's year with that year's layout.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/dm_connection.h"
#include "data/dm_connection_params.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "printing/print_settings.h"
#include "settings/maker/declaration.h"
#include "settings/maker/window/maker_forms.h"
#include "support/db_params.h"
#include "support/firm_fixture.h"
#include "support/info_copy.h"
#include "support/smtp_test_server.h"

namespace {

using platform::ui::DialogButton;

// Flattens a laid-out report into its non-empty texts, page by page and in item order. The tests
// then look for whole texts in the list, so a caption has to match completely.
QStringList pageTexts(const platform::report::Document& doc)
{
    QStringList out;
    for (const platform::report::Page& p : doc.pages)
        for (const platform::report::PageItem& it : p.items)
            if (!it.text.isEmpty()) out << it.text;
    return out;
}

// Keeps the printed pages' texts and the printer each went to.
class RecordedOutput : public printing::PrintOutput {
public:
    // Two parallel lists: entry n of the texts and entry n of the printer names belong to the same
    // print job.
    QList<QStringList> prints;
    QStringList printers;
    // A fixed pair of printers makes the choice of printer independent of the machine the test
    // runs on.
    QStringList installedPrinters() const override { return {QStringLiteral("Irodai"), QStringLiteral("PDF")}; }
    // Reports success for every job and leaves the error text untouched.
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString*) override
    {
        prints << pageTexts(doc);
        printers << job.printerName;
        return true;
    }
};

// Shared by the version, error report and declaration tests. What each replaces in the services
// (the updater, the print output) is put back at its end, as those settings outlive the single
// test.
class MakerForms : public testsupport::FirmTest {
protected:
    MakerForms() : FirmTest("maker_forms") {}
};

TEST_F(MakerForms, VersionsNewestFirstTheTestedOneBoldAndTheUpdateAsked)
{
    // A separate copy of the information database, so its tables can be emptied and refilled
    // freely.
    testsupport::InfoCopy info("maker_forms_info");
    // Three versions are stored, but 7.73 is named as the last released one, so 7.74 must not
    // appear in the window's list.
    info.session().script("DELETE FROM lm_2007_verzio; DELETE FROM lm_2007_info;"
                          "INSERT INTO lm_2007_verzio (kod, last_version, datum, last_version_text) VALUES "
                          "(1, '7.72', '2024-01-01', 'Első'), (2, '7.73', '2024-02-01', 'Második'),"
                          " (3, '7.74', '2024-03-01', 'Kiadatlan');"
                          "INSERT INTO lm_2007_info (last_version) VALUES ('7.73');");
    // The data module is pointed at the copy before the window is built, as the window is given
    // that connection.
    SetInfoConnectionParams(dm(), testsupport::connectionParams(info.session().database().name()));
    // This is the version last shown to the user, and so the one expected in bold.
    IniFunct::MainTable.TestedVersion = QStringLiteral("7.72");
    int started = 0;
    // Counts the calls and reports success, since the count is above zero from the first call on.
    // It refers to a local variable, hence the reset at the end of the test.
    app::services().downloadUpdater = [&] { return ++started > 0; };

    TVerzioForm f(dm(), mainConnectionOf(dm()), infoConnectionOf(dm()));
    f.show();
    EXPECT_EQ(f.windowTitle(), "Verzió információ");
    // The list is read once the window runs.
    for (int i = 0; i < 200 && f.Verziok->rowCount() == 0; ++i) QTest::qWait(10);
    // The loop above gives the list up to 200 × 10 ms, two seconds, and stops at the first row. Of
    // the three stored versions two are shown.
    ASSERT_EQ(f.Verziok->rowCount(), 2);
    EXPECT_EQ(f.Verziok->item(0, 0)->text(), "7.73");
    EXPECT_FALSE(f.Verziok->item(0, 0)->font().bold());
    // The list runs from newest to oldest, so 7.72 is in row 1.
    EXPECT_TRUE(f.Verziok->item(1, 0)->font().bold());
    EXPECT_EQ(f.DBMemo1->toPlainText(), "Második");
    // Choosing the older row shows its description.
    f.DBGrid1->setFocus();
    // A real key press moves the selection, so the link between grid and description is tested as
    // the user would work it.
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(f.DBMemo1->toPlainText(), "Első");
    // The report is built straight from the row and laid out in memory, without a printer.
    const auto report = settings::VersionReport(f.rows()[1], QStringLiteral("Tulajdonos"));
    const QStringList printed = pageTexts(report->layout());
    EXPECT_TRUE(printed.contains("V7.72"));
    EXPECT_TRUE(printed.contains("Első"));
    EXPECT_TRUE(printed.contains("Verzió információs leírás"));

    // The update asks first; No starts nothing.
    dialogs->expect(settings::UpdateQuestion(), DialogButton::No);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("FrissitesButton")), Qt::LeftButton);
    EXPECT_EQ(started, 0);
    // A refused update leaves no trace in the audit log either.
    EXPECT_TRUE(audit("FRISSÍTÉS").isEmpty());
    dialogs->expect(settings::UpdateQuestion(), DialogButton::Yes);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("FrissitesButton")), Qt::LeftButton);
    EXPECT_EQ(started, 1);
    // Two clicks but a single entry, the one for the accepted update.
    EXPECT_EQ(audit("FRISSÍTÉS").size(), 1);
    // Closing lets the information database go.
    f.close();
    EXPECT_FALSE(infoConnectionOf(dm()).isConnected());
    app::services().downloadUpdater = nullptr;
}

TEST_F(MakerForms, ErrorReportIsSentOnceShownOrTheFailureBoxClosesTheWindow)
{
    testsupport::SmtpTestServer server;
    server.start();
    const platform::mail::SmtpSettings s = server.settings();
    const QString ini = m_root.path() + QStringLiteral("/maker.ini");
    {
        // The inner block closes the file, and so flushes it, before a window reads it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The last three values are filled in by one call, so a percent sign followed by a digit
        // in one of them is not taken for a placeholder of the next.
        f.write(QStringLiteral("[Maker]\nErrorReportAddress=hiba@example.org\nErrorReportHost=%1\nErrorReportPort=%2\n"
                               "ErrorReportUser=%3\nErrorReportPassword=%4\nErrorReportCAFile=%5\n")
                    .arg(s.host)
                    .arg(s.port)
                    .arg(s.user, s.password, s.caFile)
                    .toUtf8());
    }
    TErrorMessageSendForm f(dm());
    f.HibaSzoveg = QStringLiteral("Hiba a mentésben");
    // The text and the settings file are set before the window shows, because showing it is what
    // starts the sending.
    f.IniPath = ini;
    f.show();
    // Keeps the event loop running while it waits, at most 20 seconds, so the sending can go
    // forward meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(f.LabelStatus->text(), QStringLiteral("KÉSZ."), 20000);
    EXPECT_EQ(f.ProgressBar1->value(), f.ProgressBar1->maximum());
    const auto mails = server.waitFor(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].subject, "Hibaüzenet");
    EXPECT_TRUE(mails[0].tls);
    EXPECT_TRUE(mails[0].body.contains("Hiba a mentésben"));
    f.close();

    // The second window uses the same settings, but nothing answers on that port any more.
    server.stop();
    TErrorMessageSendForm g(dm());
    g.IniPath = ini;
    // Queued before the window shows, as the failure comes up on its own without a click. The
    // window then has to close itself.
    dialogs->expect(QStringLiteral("A KÜLDÉS SIKERTELEN...!"));
    g.show();
    QTRY_VERIFY_WITH_TIMEOUT(!g.isVisible(), 20000);
    EXPECT_NE(g.LabelStatus->text(), "KÉSZ.");
}

TEST_F(MakerForms, DeclarationOfAButtonsYearInThatYearsLayout)
{
    // The doubled apostrophe is SQL quoting for a single one. The name is chosen so that an
    // apostrophe has to survive all the way to the printed page.
    exec(QStringLiteral("UPDATE tulajdonos SET nev1 = 'O''Brien Kft.', telepules = 'Győr', utca = 'Fő u. 1.', "
                        "adoszam = '12345678-2-08'"));
    RecordedOutput out;
    app::services().printOutput = &out;
    // Clears the pointer even when an assertion leaves the test early. It is declared after the
    // recorder and so runs before the recorder is destroyed.
    struct Restore {
        ~Restore() { app::services().printOutput = nullptr; }
    } restore;
    IniFunct::MainTable.Printer = QStringLiteral("Irodai");
    Ttanusitvany_letoltesForm f(dm(), mainConnectionOf(dm()));
    f.show();
    EXPECT_EQ(f.ButtonGroup_tanusitvany_ev->buttons().size(), 10);
    // The buttons carry their year as the id in the group, so 2011 is a year here and not a
    // position.
    EXPECT_EQ(f.ButtonGroup_tanusitvany_ev->button(2011)->text(), "2011 évre szóló tanusítvány letöltése");
    // The three years cover the three layouts: the certificate for 2013 and the two wordings of
    // the declaration for 2014 and 2016.
    for (int year : {2013, 2014, 2016})
        QTest::mouseClick(f.ButtonGroup_tanusitvany_ev->button(year), Qt::LeftButton);
    // Asserted first, because the texts are then read by index: 0 is 2013, 1 is 2014 and 2 is
    // 2016.
    ASSERT_EQ(out.prints.size(), 3);
    // The workstation's printer when it is installed.
    EXPECT_EQ(out.printers.value(0), "Irodai");
    EXPECT_TRUE(out.prints[0].contains("Tanúsítvány"));
    EXPECT_TRUE(out.prints[0].contains("O'Brien Kft. részére kiállított"));
    EXPECT_TRUE(out.prints[0].contains("A tanúsítvány érvényes: 2013.01.01. - 2013.12.31. - ig."));
    EXPECT_TRUE(out.prints[1].contains("Jogszabály megfelelőségi Nyilatkozat"));
    EXPECT_TRUE(out.prints[1].contains("Jelen nyilatkozat 2014.01.01.-től, 2014.12.31.-ig érvényes."));
    EXPECT_TRUE(out.prints[2].contains("Jelen nyilatkozat 2016.01.01.-től, 2016.12.31.-ig érvényes."));
    // The 2014 and 2016 declarations must differ in their fixed wording, not merely in the year
    // filled in.
    EXPECT_NE(settings::DeclarationFixedText(settings::DeclarationLayout::Nyilatkozat2014, QStringLiteral("szoveg")),
              settings::DeclarationFixedText(settings::DeclarationLayout::Nyilatkozat2016, QStringLiteral("szoveg")));
    EXPECT_FALSE(settings::DeclarationFixedText(settings::DeclarationLayout::Tanusitvany, QStringLiteral("kiallito")).isEmpty());

    // The year of the server's date: valid until the law changes, at most
    // for that year.
    const QDate today = settings::ServerDate(mainConnectionOf(dm()));
    // The report is built without the window, from the server's date and not the local clock, so
    // the year and the validity sentence rest on the same day.
    const QStringList now = pageTexts(
        settings::DeclarationReport(today.year(), settings::ReadDeclarationOwner(mainConnectionOf(dm())), today)->layout());
    EXPECT_TRUE(now.contains(settings::DeclarationValidity(today.year(), today)));
    // The caption and the date are one printed item with a line break inside, so they are compared
    // as one text.
    EXPECT_TRUE(now.contains(QStringLiteral("Nyomtatva:\n") + today.toString(QStringLiteral("yyyy.MM.dd."))));
    EXPECT_TRUE(now.contains("Adószám: 12345678-2-08"));
}

} // namespace
