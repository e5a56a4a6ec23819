// The desktop's mail program: the exact arguments xdg-email gets, from the
// program's call and from the preview's mail button alike.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QRadioButton>

#include "data/ini_funct_mail.h"
#include "data/temp_folder.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"
#include "printing/print_settings.h"
#include "printing/window/preview_form.h"
#include "support/fake_xdg_email.h"

namespace {

using platform::ui::DialogButton;

// The fake xdg-email of tests/support first on PATH, every box answered.
class FakeXdgEmail : public ::testing::Test {
protected:
    // A box that was expected but never came fails the test here, so expect() also proves that the
    // program did speak up.
    void TearDown() override
    {
        for (const QString& t : m_boxes.unanswered()) ADD_FAILURE() << "no box came for \"" << t.toStdString() << '"';
    }
    QString log() const { return m_fake.log(); }
    QStringList arguments() const { return m_fake.arguments(); }
    QString file(const QString& name) { return m_fake.file(name); }

    // m_scope takes the address of m_boxes, so it must be declared after it; members are destroyed
    // in reverse order, which ends the scope while the boxes still exist.
    testsupport::FakeXdgEmail m_fake;
    platform::ui::ScriptedDialogService m_boxes;
    platform::ui::DialogServiceScope m_scope{&m_boxes};
};

TEST_F(FakeXdgEmail, TheProgramsCallGivesItsParametersAsArguments)
{
    // The names hold a blank and an accented letter, or begin with a dash, and each must still
    // arrive as one unchanged argument.
    const QString a0 = file(QStringLiteral("számla 1.pdf")), a1 = file(QStringLiteral("-x.xlsx")),
                  a3 = file(QStringLiteral("nem.pdf"));
    // Quotes, line breaks and shell characters must come through untouched; a shell on the way
    // would expand the $(...) and the backquotes.
    const QString body = QStringLiteral("Tisztelt \"Vevő\"!\n\nSorok; $(rm -rf ~) `x` & 'y'");
    EXPECT_EQ(IniFunct::SendMapiMail(nullptr, {QStringLiteral("to=-vevo@vevo.hu"), QStringLiteral("subject=Havi statisztika"),
                                               QStringLiteral("body=") + body, QStringLiteral("attachment0=") + a0,
                                               QStringLiteral("attachment1=") + a1,
                                               // no attachment2: attachment3 is not read
                                               QStringLiteral("attachment3=") + a3}),
              0);
    // The order is that of the program and not of the call: "to" was given first but comes out
    // last, after the subject, the body and the attachments in their number order.
    EXPECT_EQ(arguments(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                        QStringLiteral("Havi statisztika"), QStringLiteral("--body"), body,
                                        QStringLiteral("--attach"), a0, QStringLiteral("--attach"), a1,
                                        QStringLiteral("--to"), QStringLiteral("-vevo@vevo.hu")}));
    // Only what is set goes; the program's exit code is the result.
    qputenv("FAKE_XDG_EMAIL_RC", "3");
    EXPECT_EQ(IniFunct::SendMapiMail(nullptr, {QStringLiteral("to=vevo@vevo.hu")}), 3);
    EXPECT_EQ(arguments(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--to"), QStringLiteral("vevo@vevo.hu")}));
    // The exit code 3 is handed back without a box, unlike the missing program in the next test,
    // which gives a box and -1.
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(FakeXdgEmail, NoMailProgramIsReported)
{
    // PATH is replaced as a whole and not extended, so neither the fake nor an xdg-email installed
    // on the machine can be found.
    qputenv("PATH", QFile::encodeName(QFileInfo(log()).path() + QStringLiteral("/nincs")));
    m_boxes.expect({QStringLiteral("Error while trying to send email"), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Error")});
    EXPECT_EQ(IniFunct::SendMapiMail(nullptr, {QStringLiteral("to=vevo@vevo.hu")}), -1);
}

TEST_F(FakeXdgEmail, ThePreviewMailsByTheSameRoad)
{
    using namespace platform::report;
    // The report keeps a pointer to rows, so rows must outlive it; one row with one column is
    // enough to give the preview something to print.
    MemoryDataSource rows({"n"});
    rows.addRow({1});
    Report r;
    r.title = "Próba lista";
    r.dataSource = &rows;
    r.addBand(BandKind::Detail, "DetailBand", 10).addDataText("n", "n", {0, 0, 20, 10});
    printing::PrintSettings settings;
    auto* form = new printing::TPreviewForm(r.layout(), settings);
    form->ownerName1 = QStringLiteral("Minta Kft");
    form->userName = QStringLiteral("Anna");
    form->show();
    // The mail button has to be chosen before Start_print, which then takes the mail road instead
    // of printing.
    form->RadioButton_email->setChecked(true);
    form->Start_print();
    // No --to is passed here. The body starts with an empty line, then comes the greeting with
    // ownerName1 and userName, each on its own line.
    EXPECT_EQ(arguments(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Próba lista"),
                                        QStringLiteral("--body"), QStringLiteral("\nÜdvözlettel\nMinta Kft\nAnna"),
                                        QStringLiteral("--attach"), IniFunct::GetTempDir() + QStringLiteral("melleklet.pdf")}));
    delete form;
}

} // namespace
