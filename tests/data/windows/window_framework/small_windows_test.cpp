// The small shared windows and controls, the dialog service's modes and the
// colour helpers, without a database.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "data/windows/data_sendmail_progress_form.h"
#include "data/windows/dialog_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_themes.h"
#include "data/windows/num_edit.h"
#include "data/windows/progress_form.h"
#include "data/shell_exec.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"

using platform::Decimal;
using platform::ui::DialogButton;

namespace {

// The text must be a valid number with a decimal point, since the parse result is used without a
// check.
Decimal dec(const char* text)
{
    return *Decimal::parse(std::string_view(text));
}

} // namespace

// ---------------------------------------------------------------- numeric edit

TEST(NumEdit, TypedKeys)
{
    testsupport::DialogScript boxes(true);
    TNumEdit e;
    EXPECT_EQ(e.text(), "0");
    e.setText("12");
    e.setCursorPosition(2);
    // The point is turned into a comma as it is typed. The point and comma after the 5 are
    // dropped, because the text already has one.
    QTest::keyClick(&e, '.');
    QTest::keyClick(&e, '5');
    QTest::keyClick(&e, '.');
    QTest::keyClick(&e, ',');
    EXPECT_EQ(e.text(), "12,5"); // one decimal comma, however often typed
    QTest::keyClick(&e, 'x');
    QTest::keyClick(&e, ' ');
    EXPECT_EQ(e.text(), "12,5");

    e.setText("12");
    e.setCursorPosition(2);
    // The minus works as a switch wherever the cursor stands. It goes to the front, and the cursor
    // shifts with the text, 2 to 3 and back, so that typing goes on at the same digit.
    QTest::keyClick(&e, '-');
    EXPECT_EQ(e.text(), "-12");
    EXPECT_EQ(e.cursorPosition(), 3); // one place to the right for the sign
    QTest::keyClick(&e, '-');
    EXPECT_EQ(e.text(), "12");
    EXPECT_EQ(e.cursorPosition(), 2);

    // From here the minus is ignored, and the text stays 12 instead of turning negative.
    e.setAllowNeg(false);
    QTest::keyClick(&e, '-');
    EXPECT_EQ(e.text(), "12");
    e.setAllowDec(false);
    QTest::keyClick(&e, ',');
    QTest::keyClick(&e, '.');
    EXPECT_EQ(e.text(), "12");
    // Editing keys still get through the filter: 12 loses its last digit and the 7 goes in its
    // place, giving 17.
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, '7');
    EXPECT_EQ(e.text(), "17");
}

TEST(NumEdit, Values)
{
    TNumEdit e;
    struct Case {
        bool allowDec;
        const char* value;
        const char* shown;
    };
    // Without decimals a half goes to the even neighbour: 2.5 shows as 2 and 3.5 as 4. With
    // decimals the digits stay as they are, the point becomes a comma and no zeros are added to
    // 10.
    for (const Case& c : {Case{false, "2.5", "2"}, Case{false, "3.5", "4"}, Case{true, "2.5", "2,5"},
                          Case{true, "-0.125", "-0,125"}, Case{true, "10", "10"}}) {
        e.setAllowDec(c.allowDec);
        e.setEValue(dec(c.value));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown)) << c.value;
    }
    e.setAllowDec(true);
    e.setText("12,5");
    EXPECT_EQ(e.iValue(), 12);
    EXPECT_EQ(e.eValue(), dec("12.5"));
    e.setText("-12,5");
    // The sign is kept and the fraction dropped towards zero; rounding down would give -13.
    EXPECT_EQ(e.iValue(), -12);
    e.setText("");
    // An empty field counts as 0 when read as a whole number but throws when read as a decimal, so
    // callers of eValue have to be ready for it.
    EXPECT_EQ(e.iValue(), 0);
    EXPECT_THROW(e.eValue(), EConvertError);
    e.setText("12,5");
    e.setIValue(0);
    EXPECT_EQ(e.text(), "0");

    // Bounds move the value only when they are set.
    e.setEValue(dec("50"));
    // 50 is inside the new bound and stays. The next bound, 30, is below it and pulls the value
    // down to 30.
    e.setMaxValue(dec("100"));
    EXPECT_EQ(e.text(), "50");
    e.setMaxValue(dec("30"));
    EXPECT_EQ(e.text(), "30");
    e.setMinValue(dec("40")); // above the upper bound: the value stays
    EXPECT_EQ(e.text(), "30");
    e.setMinValue(dec("10"));
    // 5 is under the lower bound of 10 and is still shown, so a caller cannot take the value to be
    // within the bounds.
    e.setEValue(dec("5"));
    EXPECT_EQ(e.text(), "5"); // typing or setting the value is not checked
}

// ---------------------------------------------------------------- question dialog

TEST(DialogForm, EqualCaptionsReportTheLastOnScreen)
{
    // With no service in place the real window comes up, so clicks and keys can be sent to it.
    platform::ui::DialogServiceScope screen(nullptr); // the window itself
    TDialogForm& d = DialogForm();
    d.Uzenet = QString::fromUtf8("Melyik oldal?");
    d.Gombok = QStringList{"Igen", "Nem", "Igen"};
    d.AlapGomb = 1;
    QStringList made;
    // ShowModal blocks, so the click is queued beforehand and runs in the dialog's event loop. The
    // button names are gathered there too, while the dialog is up.
    QTimer::singleShot(0, [&] {
        for (QPushButton* b : d.Buttons()) made << b->objectName();
        QTest::mouseClick(d.Buttons().value(0), Qt::LeftButton);
    });
    EXPECT_EQ(d.ShowModal(), QDialog::Accepted);
    // The first Igen, index 0, was clicked, but the choice is found by its caption and the last
    // equal one wins, which is 2. A caller who has to tell buttons apart needs different captions.
    EXPECT_EQ(d.ValasztottGomb, 2);
    EXPECT_EQ(made, (QStringList{"gomb_0", "gomb_1", "gomb_2"}));
    // The buttons and the default are reset after each run, so a later caller has to set them
    // again and cannot inherit these.
    EXPECT_TRUE(d.Gombok.isEmpty());
    EXPECT_EQ(d.AlapGomb, 0);

    d.Uzenet = "Kilépés?";
    d.Gombok = QStringList{"Igen", "Nem"};
    QTimer::singleShot(0, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(d.ShowModal(), QDialog::Rejected);
    // Escape chooses no button, and -1 cannot be mistaken for an index.
    EXPECT_EQ(d.ValasztottGomb, -1);
}

// The scripted answer is a caption, not an index, and follows the same rule as the real window: of
// the two A4 buttons it reports the last, 2.
TEST(DialogForm, ScriptAnswersByCaption)
{
    testsupport::DialogScript script(true);
    script.expectChoice(QString::fromUtf8("Melyik változat?"), "A4");
    TDialogForm& d = DialogForm();
    d.Uzenet = QString::fromUtf8("Melyik változat?");
    d.Gombok = QStringList{"A4", "A5", "A4"};
    EXPECT_EQ(d.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(d.ValasztottGomb, 2);
    EXPECT_TRUE(d.Gombok.isEmpty());
    ASSERT_EQ(script.choices().size(), 1u);
    EXPECT_EQ(script.choices()[0].buttons, (QStringList{"A4", "A5", "A4"}));
}

// Runs a scripted service inside the test with a failure handler of its own. The failures are
// gathered in a list and do not fail this test.
TEST(DialogService, ScriptFailsOnUnexpectedBoxWarningOrLogEntry)
{
    platform::ui::ScriptedDialogService s;
    platform::ui::DialogServiceScope scope(&s);
    QStringList failures;
    s.setFailureHandler([&](const QString& f) { failures << f; });
    s.setFailOnQtWarnings(true);
    // The one expected box is used up by the question below and adds no failure.
    s.expect("Mentsem?", DialogButton::No);
    EXPECT_EQ(platform::ui::askQuestion("Mentsem?"), DialogButton::No);
    // The box, the Qt warning and the log entry each come without an expectation, so each adds one
    // failure, in this order.
    platform::ui::showMessage("Váratlan");
    qWarning("valami elromlott");
    s.logged("hálózati hiba");
    s.setFailOnQtWarnings(false);
    ASSERT_EQ(failures.size(), 3);
    EXPECT_TRUE(failures[0].contains("Váratlan"));
    EXPECT_TRUE(failures[1].contains("valami elromlott"));
    EXPECT_TRUE(failures[2].contains("hálózati hiba"));

    // Not interactive: no box, the given answer.
    EXPECT_EQ(platform::ui::askQuestionIf(false, "Biztos?", DialogButton::Yes), DialogButton::Yes);
    platform::ui::showWarningIf(false, "Figyelem");
    EXPECT_EQ(failures.size(), 3);
}

// Each line of the script is a question, a tab and an answer. A line starting with # is skipped, a
// leading * matches the text anywhere in the question, and blank lines and Windows line ends do no
// harm.
TEST(DialogService, ScriptFileAnswersBatchRuns)
{
    platform::ui::ScriptFileDialogService s;
    s.loadText(QString::fromUtf8("# válaszok\nTörölhető a kijelölt tétel?\tIgen\n*mentés\tNem\r\n"
                                 "Melyik?\tMásodik\n\n"));
    QStringList notes;
    s.setNoteHandler([&](const QString& n) { notes << n; });
    platform::ui::DialogServiceScope scope(&s);
    EXPECT_EQ(platform::ui::askQuestion(QString::fromUtf8("Törölhető a kijelölt tétel?")), DialogButton::Yes);
    // No line holds this whole question. The starred line matches because mentés occurs in it.
    EXPECT_EQ(platform::ui::askQuestion(QString::fromUtf8("A mentés sikertelen, újra?")), DialogButton::No);
    EXPECT_EQ(platform::ui::askQuestion("Ismeretlen?"), DialogButton::No); // the escape answer
    platform::ui::ChoiceRequest r;
    r.text = "Melyik?";
    r.buttons = QStringList{QString::fromUtf8("Első"), QString::fromUtf8("Második"), QString::fromUtf8("Második")};
    // Második stands at 1 and 2. As in the dialog window, the last of the equal captions is
    // reported.
    EXPECT_EQ(platform::ui::choose(r), 2);
    s.logged("lemez megtelt");
    EXPECT_EQ(s.unmatched(), QStringList{"Ismeretlen?"});
    // One note is for the question without an answer and one for the log entry, in that order, so
    // a batch run leaves a trace of both.
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[1].contains("lemez megtelt"));
}

// ---------------------------------------------------------------- colours

TEST(Themes, TableSelectionAndArithmetic)
{
    IniFunct::InitThemeColors();
    IniFunct::SetThemeByIndex(4);
    EXPECT_EQ(IniFunct::ThemeColors(2), QColor(0x00, 0x80, 0x00));
    // An index outside the table is ignored and leaves theme 4 in force. It does not fall back to
    // grey, as ThemeIndexForSetting does for a stored value.
    IniFunct::SetThemeByIndex(6); // nothing
    EXPECT_EQ(IniFunct::ThemeColors(2), QColor(0x00, 0x80, 0x00));
    // An unknown name is refused with false, so a caller can tell it from a theme that was set.
    EXPECT_FALSE(IniFunct::SetThemeByName("PIROS"));
    EXPECT_TRUE(IniFunct::SetThemeByName("kek"));
    EXPECT_EQ(IniFunct::ThemeColors(1), QColor(0xAE, 0xD5, 0xFB));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(IniFunct::Theme(i)(7), QColor(Qt::red)) << i;
    // The common look: 1..5 as stored, anything else the grey theme.
    for (int stored : {0, 6, 7, 9, -1}) EXPECT_EQ(IniFunct::ThemeIndexForSetting(stored), 1) << stored;
    EXPECT_EQ(IniFunct::ThemeIndexForSetting(5), 5);
    EXPECT_EQ(IniFunct::Theme(IniFunct::ThemeIndexForSetting(7))(1), QColor(0xD4, 0xD4, 0xD4));

    // Each channel is shifted by itself and kept within 0 to 255: 250 + 10 stops at 255, and 10 -
    // 20 on the next line stops at 0.
    EXPECT_EQ(IniFunct::ShiftColor(QColor(250, 10, 128), 10), QColor(255, 20, 138));
    EXPECT_EQ(IniFunct::ShiftColor(QColor(250, 10, 128), -20), QColor(230, 0, 108));
    EXPECT_EQ(IniFunct::DarkenColor(QColor(200, 100, 11), 50), QColor(100, 50, 5)); // 5,5 goes to the even 6
    // What is taken away is rounded, not what is left. Half of 13 is 6,5, rounded to the even 6,
    // which leaves 7; half of 255 is 127,5, rounded to 128, which leaves 127.
    EXPECT_EQ(IniFunct::DarkenColor(QColor(255, 0, 13), 50), QColor(127, 0, 7));

    // The lowest byte is red and the highest blue. 16777156 is FFFFC4 in hex, so blue and green
    // are FF and red is C4.
    EXPECT_EQ(IniFunct::ColorFromBGR(16777156), QColor(0xC4, 0xFF, 0xFF)); // the required-field colour
    EXPECT_EQ(IniFunct::ColorFromBGR(0xBFFFFF), QColor(0xFF, 0xFF, 0xBF)); // light yellow
    EXPECT_EQ(IniFunct::ColorToBGR(QColor(0x12, 0x34, 0x56)), 0x563412);
}

// ---------------------------------------------------------------- helpers

TEST(ListHelpers, MoveListItem)
{
    struct Case {
        int from, after;
        const char* result;
    };
    // Item 2 behind 1 already stands there, so the list must come out unchanged.
    for (const Case& c : {Case{0, 2, "bcade"}, Case{3, 0, "adbce"}, Case{2, 1, "abcde"}, Case{4, -1, "eabcd"},
                          Case{0, 4, "bcdea"}}) {
        QListWidget list;
        for (char ch : std::string("abcde")) list.addItem(QString(QChar(ch)));
        list.item(c.from)->setData(Qt::UserRole, 42);
        IniFunct::MoveListItem(&list, c.from, c.after);
        QString got;
        for (int i = 0; i < list.count(); ++i) got += list.item(i)->text();
        EXPECT_EQ(got, QString::fromLatin1(c.result)) << c.from << " after " << c.after;
    }
}

// The two buttons stand on either side of the limit: tag 10000 is switched by the tagged calls and
// 9999 is not.
TEST(ListHelpers, TaggedControlsAndPlacement)
{
    QWidget form;
    auto* grouped = new QPushButton("a", &form);
    grouped->setProperty("Tag", 10000);
    auto* alone = new QPushButton("b", &form);
    alone->setProperty("Tag", 9999);
    form.show();
    IniFunct::SetTaggedControls(&form, false, false);
    EXPECT_FALSE(grouped->isEnabled());
    EXPECT_FALSE(grouped->isVisible());
    EXPECT_TRUE(alone->isEnabled());
    EXPECT_TRUE(alone->isVisible());
    IniFunct::SetTaggedControls(&form, true, true);
    EXPECT_TRUE(grouped->isVisible());
    // This call changes only whether the control is enabled, so the button switched on above stays
    // visible.
    IniFunct::SetTaggedControlsEnabled(&form, false);
    EXPECT_FALSE(grouped->isEnabled());
    EXPECT_TRUE(grouped->isVisible());
    EXPECT_EQ(IniFunct::ComponentTag(grouped), 10000);
    // A widget without the Tag property counts as tag 0.
    EXPECT_EQ(IniFunct::ComponentTag(&form), 0);

    grouped->setGeometry(15, 5, 80, 20);
    alone->setGeometry(0, 40, 30, 25);
    // The left edge, the width and the enabled state are taken from the first control; the top and
    // the height stay. So 15 and 80 come over while 40 and 25 remain, and alone is disabled
    // because grouped is.
    IniFunct::CopyControlPlacement(grouped, alone);
    EXPECT_EQ(alone->geometry(), QRect(15, 40, 80, 25));
    EXPECT_FALSE(alone->isEnabled());
}

TEST(ProgressForm, BarFollowsTheCount)
{
    TProgress_Form& p = Progress_Form();
    p.DuckInit(40);
    EXPECT_EQ(p.Count(), 40);
    EXPECT_EQ(p.Position(), 0);
    p.DuckRepaint(12);
    EXPECT_EQ(p.Position(), 12);
    // A count above the one given to DuckInit stops the bar at its end, so a caller that has more
    // steps than announced does no harm.
    p.DuckRepaint(500);
    EXPECT_EQ(p.Position(), 40);
}

// The script writes each argument it gets on a line of its own, which shows exactly how the
// parameter text was split.
TEST(ShellExec, RunsAProgramAndWaitsForIt)
{
    QTemporaryDir dir;
    const QString script = dir.path() + "/run.sh";
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\nexit 3\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TShellExec s;
    s.FileName = script;
    // The quotes hold two words together as one argument and are not passed on. The semicolon and
    // what follows must arrive as plain words.
    s.Parameters = QString::fromUtf8("egy \"kettő három\" ; rm -rf x");
    // The script writes args.txt with no path, so finding it in this folder shows that the program
    // was started there.
    s.Directory = dir.path();
    int code = -1;
    // True means that the program was run, whatever its exit code. The 3 comes back separately
    // through the pointer.
    EXPECT_TRUE(s.Execute(&code));
    EXPECT_EQ(code, 3);
    QFile out(dir.path() + "/args.txt");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Arguments as given, never through a shell.
    EXPECT_EQ(QString::fromUtf8(out.readAll()), QString::fromUtf8("egy\nkettő három\n;\nrm\n-rf\nx\n"));

    // A verb that cannot be carried out gives false, while an empty file name is an error and
    // throws.
    s.Verb = TShellExec::evFind;
    EXPECT_FALSE(s.Execute(&code));
    s.FileName.clear();
    EXPECT_THROW(s.Execute(), std::runtime_error);
    EXPECT_EQ(TShellExec::VerbText(TShellExec::evPrint), "print");
}

TEST(MailIndicator, RunsItsBarAndClosesItself)
{
    Tdata_sendmail_progressForm& f = data_sendmail_progressForm();
    f.Cimzett = "vevo@example.hu";
    f.Targy = QString::fromUtf8("Számla");
    f.Csatolmany = "SZ-1.pdf";
    f.show();
    EXPECT_EQ(f.Label_targy->text(), QString::fromUtf8("Számla"));
    // The window closes from its own timer, so the events have to be kept running while waiting.
    // The wait ends early once it is hidden and fails after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000));
    EXPECT_EQ(f.ProgressBar1->value(), 100);
    EXPECT_FALSE(f.Timer1->isActive());
}

// The script sleeps for 2 seconds. The timer fires after 200 ms inside the waiting Execute, tries
// a second start, then ends the wait, so Execute has to return long before the script does.
TEST(ShellExec, StopWaitingLeavesTheProgramRunning)
{
    QTemporaryDir dir;
    const QString script = dir.path() + "/slow.sh";
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nsleep 2\nexit 4\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TShellExec s;
    s.FileName = script;
    bool refused = false;
    QTimer::singleShot(200, [&] {
        EXPECT_TRUE(s.Busy());
        // The exception is caught here because it must not pass through the event loop that runs
        // this timer.
        try {
            s.Execute();
        } catch (const std::runtime_error& e) {
            refused = QString::fromUtf8(e.what()) == QString::fromUtf8("Nem indíthat újabb műveletet. Végrehajtás folyamatban.");
        }
        s.StopWaiting();
    });
    int code = -1;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(s.Execute(&code));
    // The limit lies between the 200 ms of the timer and the 2 seconds of the script, so it fails
    // if Execute waits to the end and leaves room for a slow machine.
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(code, -1); // stopped: no exit code
    EXPECT_TRUE(refused);
    // Busy tells whether a call is waiting, not whether the program runs, so a new Execute is
    // possible again.
    EXPECT_FALSE(s.Busy());
}

// ---------------------------------------------------------------- postal label dialog

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>

#include "data/windows/mpl_valaszto_dialogus_form.h"

namespace {

// The caption shown for `field` (its label's buddy, or its form row), or empty.
QString labelOf(QWidget* field)
{
    for (QLabel* l : field->window()->findChildren<QLabel*>())
        if (l->buddy() == field) return l->text();
    // With no buddy label, the search goes up through the parents and looks at each form layout
    // below them, until a row holds the field.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        for (QFormLayout* form : w->findChildren<QFormLayout*>()) {
            for (int r = 0; r < form->rowCount(); ++r) {
                QLayoutItem* f = form->itemAt(r, QFormLayout::FieldRole);
                if (!f) continue;
                // The field is either the row's own widget or lies in a layout placed in that row,
                // as when several edits share one caption.
                const bool here = f->widget() == field
                    || (f->layout() && f->layout()->indexOf(field) >= 0);
                if (!here) continue;
                if (QLayoutItem* l = form->itemAt(r, QFormLayout::LabelRole))
                    if (auto* label = qobject_cast<QLabel*>(l->widget())) return label->text();
            }
        }
    return {};
}

} // namespace

// Fills the dialog from values, works it as a user would and reads the values back, so that what
// is shown and what is returned are checked against each other.
TEST(MplDialog, GroupsLabelsAndAmountFieldsReadBackAsTheLabelTakesThem)
{
    // The two lookups stand in for the post office and post point lists. Both put the town into
    // their answer, so the texts below show that the town typed in the dialog reached them.
    Tmpl_valaszto_dialogusForm f(
        [](const QString& town) { return mpl::Helyek(QStringList{town + QStringLiteral(" 1 posta")}); },
        [](const QString& town) {
            return mpl::Helyek(QList<mpl::Hely>{{QStringLiteral("MOL Kút"), QStringLiteral("MOL Kút (") + town + QStringLiteral(", Fő út 1.)")}});
        });
    Tmpl_valaszto_dialogusValues v;
    v.Edit_nev = QStringLiteral("Kiss Ödön");
    v.Edit_Telepules = QStringLiteral("Győr");
    v.NumEdit_Erteknyilvanitas = Decimal(50000);
    v.NumEdit_Arufizetes = Decimal(73800);
    v.Edit_szolgaltatasok = QStringLiteral("UVT,DOK");
    f.setValues(v);
    f.show();

    QStringList groups;
    for (QGroupBox* g : f.findChildren<QGroupBox*>()) groups << g->title();
    // The titles are compared with their surrounding spaces and in the order of the form's
    // children.
    EXPECT_EQ(groups, (QStringList{" Címke adatok ", " Kézbesítés módja ", " Szolgáltatási kódok "}));
    EXPECT_EQ(labelOf(f.Edit_Cimzett_kozterulet_nev), "Postacím:");
    EXPECT_EQ(labelOf(f.RxLookupEdit_postanev), "Posta:");
    EXPECT_EQ(labelOf(f.RxLookupEdit_postapont), "Postapont:");
    EXPECT_EQ(labelOf(f.NumEdit_Tomeg), "Tömeg (gramm):");
    EXPECT_EQ(f.Edit_szolgaltatasok->parentWidget()->objectName(), "GroupBox_szolgaltatasok");
    EXPECT_EQ(f.RadioButton_postapont->parentWidget()->objectName(), "GroupBox_kezbesites");

    // The amounts are amount fields: letters are not taken, the comma is.
    EXPECT_EQ(f.NumEdit_Arufizetes->text(), "73800");
    f.NumEdit_Tomeg->clear();
    // The x is dropped and the comma kept, so 1x5,7 leaves 15,7, which is read back below as the
    // number 15.7.
    QTest::keyClicks(f.NumEdit_Tomeg, QStringLiteral("1x5,7"));
    EXPECT_EQ(f.NumEdit_Tomeg->text(), "15,7");
    // A post point chosen from the typed town's list.
    ASSERT_EQ(f.RxLookupEdit_postapont->count(), 1);
    EXPECT_EQ(f.RxLookupEdit_postapont->itemText(0), "MOL Kút (Győr, Fő út 1.)");
    f.RxLookupEdit_postapont->setCurrentIndex(0);
    // Setting the index from code does not send activated, which a combo box sends for a user's
    // choice. It is sent by hand, because it is what switches the delivery choice to the post
    // point.
    emit f.RxLookupEdit_postapont->activated(0);
    EXPECT_TRUE(f.RadioButton_postapont->isChecked());
    QTest::mouseClick(f.OkButton, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const Tmpl_valaszto_dialogusValues out = f.values();
    EXPECT_EQ(out.NumEdit_Tomeg, dec("15.7"));
    EXPECT_EQ(out.NumEdit_Arufizetes, Decimal(73800));
    // The list shows the long text with the address, but the value returned is the short name, the
    // first of the entry's two texts.
    EXPECT_EQ(out.RxLookupEdit_postapont, "MOL Kút");
    EXPECT_TRUE(out.RadioButton_postapont);
}
