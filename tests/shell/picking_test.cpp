// The picking-validation field under the main window's clock: a scanned
// document number colours the clock panel and turns a picking document into
// its final document.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>

#include "data/services.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

namespace {

const QColor kGreen(0x80, 0xFF, 0x00);
const QColor kWindow(0xC9, 0xC9, 0xC9);

TEST(PickingNumber, AWholeNumberBecomesTheYearsDocumentNumber)
{
    // A whole number above zero is converted: 123 is padded to seven digits and gets the year in
    // front, while eight digits are kept uncut. Zero, a sign, a leading blank or a number too
    // large for 64 bits comes back unchanged.
    const struct {
        const char* text;
        int year;
        const char* number;
    } cases[] = {
        {"123", 2024, "2024/0000123"},
        {"0000123", 2024, "2024/0000123"},
        {"1234567", 2025, "2025/1234567"},
        {"12345678", 2024, "2024/12345678"},
        {"0", 2024, "0"},
        {"2024/0000123", 2024, "2024/0000123"},
        {"K-12", 2024, "K-12"},
        {"-5", 2024, "-5"},
        {" 12", 2024, " 12"},
        {"99999999999999999999", 2024, "99999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMenuForm::KomissioBizonylatszam(c.text, c.year), c.number) << c.text;
}

class PickingField : public ShellTest {
protected:
    PickingField() : ShellTest("shell_picking")
    {
        // the window on screen, without a login
        menu->SetLoginForm(nullptr);
        // Fixes the year at 2024, with which a bare 200 becomes 2024/0000200.
        menu->SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
        app::services().printer = std::make_shared<Printer>(printed);
        menu->show();
        menu->activateWindow();
        // Key focus needs an active window; without this wait the hasFocus checks could fail.
        EXPECT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        QApplication::processEvents();
    }
    // The services outlive the fixture, and the printer holds a reference to the fixture's list,
    // so it is taken out before the list goes away.
    ~PickingField() override { app::services().printer = nullptr; }

    // The main document on paper, final, not one of a group.
    struct Printer : IniFunct::DocumentPrinter {
        explicit Printer(QList<int>& printed) : printed(printed) {}
        void print(const IniFunct::PrintRequest& r) override
        {
            printed << r.kod;
            EXPECT_EQ(r.role, IniFunct::PrintRole::Document);
            EXPECT_FALSE(r.group);
            EXPECT_EQ(r.kind, IniFunct::PrintKind::Paper);
            EXPECT_FALSE(r.draft);
        }
        QList<int>& printed;
    };

    // Inserts a document header and returns its kod. A sztornozott value other than 0, such as 99
    // below, makes it a cancelled one.
    int document(int kind, const QString& number, int sztornozott = 0)
    {
        return std::stoi(sql("insert into raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, forras_raktar_kod, "
                             "kelte, telj_datum, fiz_hatarido, sztornozott_bizonylat_kod) values (" +
                             std::to_string(kind) + ", '" + number.toStdString() + "', 1, current_date, current_date, "
                             "current_date, " + std::to_string(sztornozott) + ") returning kod"));
    }
    int kind(int kod) { return std::stoi(sql("select bizonylat_fajta from raktar_mozgas_fej where kod = " + std::to_string(kod))); }

    // Scans `text`; the panel's colour right after Enter.
    QColor scan(const QString& text)
    {
        QLineEdit* field = menu->Edit_komissio;
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Read at once, before the timer has put the panel's colour back.
        return menu->KomissioColor();
    }

    QList<int> printed;
};

TEST_F(PickingField, ColoursTurnsAndPrintsByKind)
{
    sql("update tulajdonos set adoszam = '12345678-2-41'");
    document(4, "2024/0000200");
    // Each picking kind here is its final kind plus 100: 101 turns into 1, 104 into 4 and 105 into
    // 5. Document 200 has kind 4 already, so there is nothing to turn and the panel goes yellow.
    const int receipt = document(101, "2024/0000101");
    const int delivery = document(104, "2024/0000104");
    const int invoice = document(105, "2024/0000105");
    document(105, "2024/0000300", 99);
    const int byText = document(105, "KOM-7");
    // The order matters, because a turned document stays turned for the later rows. The invoice is
    // turned by its full number first; the last row scans it again as 105 and finds an ordinary
    // invoice.
    const struct {
        const char* what;
        const char* text;
        QColor colour;
        int kod;      // the picking document turned, 0 when none
        int kindAfter;
        bool printed;
    } cases[] = {
        {"a delivery note's number", "200", Qt::yellow, 0, 0, false},
        {"no document has it", "123", Qt::red, 0, 0, false},
        {"a cancelled picking document counts as none", "300", Qt::red, 0, 0, false},
        {"picking receipt: turned, not printed", "101", kGreen, receipt, 1, false},
        {"picking delivery note: turned and printed", "104", kGreen, delivery, 4, true},
        {"picking invoice: turned and printed", "2024/0000105", kGreen, invoice, 5, true},
        {"a text is looked up as it is", "KOM-7", kGreen, byText, 5, true},
        {"turned already: now an invoice", "105", Qt::yellow, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list gathers prints over all scans, so it is emptied to show this scan's alone.
        printed.clear();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(scan(c.text), c.colour);
        // The field is locked while the colour shows, which keeps a second scan out until the
        // timer has run.
        EXPECT_FALSE(menu->Edit_komissio->isEnabled());
        if (c.kod == 0) {
            // the text stays, selected, until the field is emptied
            EXPECT_EQ(menu->Edit_komissio->text(), c.text);
            EXPECT_EQ(menu->Edit_komissio->selectedText(), c.text);
        } else {
            EXPECT_EQ(kind(c.kod), c.kindAfter);
        }
        EXPECT_EQ(printed, c.printed ? QList<int>{c.kod} : QList<int>{});
        // half a second later: the window's colour, empty, enabled, focused
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->Edit_komissio->isEnabled(); }, 2000));
        // The clock started before the typing. Asking for 450 ms instead of 500 leaves room for
        // Qt's coarse timers, which may fire up to 5 percent early.
        EXPECT_GE(clock.elapsed(), 450);
        EXPECT_EQ(menu->KomissioColor(), kWindow);
        EXPECT_TRUE(menu->Edit_komissio->text().isEmpty());
        EXPECT_TRUE(menu->Edit_komissio->hasFocus());
    }
}

TEST_F(PickingField, ARefusedTurnSaysSoAndPrintsNothing)
{
    // the owner approves picking documents: this one is not approved
    sql("update tulajdonos set adoszam = '90417326-2-13', fax = ''");
    const int kod = document(104, "2024/0000104");
    // Two boxes come for one refusal: the reason with the document number, and the general failure
    // with its own title.
    boxes.expect({"Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (2024/0000104)", DialogButton::Ok,
                  ScriptedDialogService::Match::Exact, {}});
    boxes.expect({"Nem sikerült a bizonylattá fordítás!!", DialogButton::Ok, ScriptedDialogService::Match::Exact,
                  "Bizonylat létrehozási hiba!"});
    // Green means that a picking document was found, not that it was turned: the kind stays 104
    // and nothing prints.
    EXPECT_EQ(scan("104"), kGreen);
    EXPECT_EQ(kind(kod), 104);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->Edit_komissio->isEnabled(); }, 2000));
    EXPECT_TRUE(menu->Edit_komissio->text().isEmpty());
}

TEST_F(PickingField, WithoutTheDocumentPrinterTheNoticeShows)
{
    app::services().printer = nullptr;
    sql("update tulajdonos set adoszam = '12345678-2-41'");
    const int kod = document(105, "2024/0000105");
    boxes.expect(shell::NotAvailableNotice());
    EXPECT_EQ(scan("105"), kGreen);
    // The turn is stored even though nothing can be printed; the notice concerns the printing
    // alone.
    EXPECT_EQ(kind(kod), 5);
}

TEST_F(PickingField, AnEmptyOrDisabledFieldDoesNothing)
{
    QTest::keyClick(menu->Edit_komissio, Qt::Key_Return);
    EXPECT_TRUE(menu->Edit_komissio->isEnabled());
    EXPECT_FALSE(menu->Timer_komissio->isActive());
    menu->Edit_komissio->setText("123");
    menu->Edit_komissio->setEnabled(false);
    // Called directly, since a disabled widget gets no key events. The handler itself has to leave
    // a disabled field alone, the state it is in while an earlier scan's colour shows.
    menu->Edit_komissioEnter();
    EXPECT_FALSE(menu->Timer_komissio->isActive());
    EXPECT_EQ(menu->KomissioColor(), kWindow);
}

} // namespace
