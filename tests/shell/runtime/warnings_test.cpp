// The warning panels' buttons: the invoice-log panels open the log window on
// their rows through the log's menu item, the overdue panel tells what is
// overdue.
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "runtime_fixture.h"
#include "shell/window_registry.h"

namespace {

// The communication log as the panels see it: its filter controls; it notes
// what they hold when shown and closes at once.
class FakeNavLog : public QDialog {
public:
    // The pointers are private and there are no setters, so code outside reaches these controls as
    // child widgets, by object name.
    FakeNavLog()
    {
        auto* l = new QVBoxLayout(this);
        text = add<QLineEdit>("Edit_bizonylatszam", l);
        mind = add<QRadioButton>("RadioButton_mind", l);
        hibas = add<QRadioButton>("RadioButton_hibas", l);
        // The two pairs are groups of their own.
        auto* deleted = new QWidget(this);
        // Radio buttons exclude each other among the children of one parent. With a parent of
        // their own, toroltekIgen can be checked without unchecking mind or hibas.
        auto* dl = new QVBoxLayout(deleted);
        toroltekIgen = add<QRadioButton>("RadioButton_toroltek_igen", dl, deleted);
        toroltekNem = add<QRadioButton>("RadioButton_toroltek_nem", dl, deleted);
        l->addWidget(deleted);
        kerdeses = add<QCheckBox>("CheckBox_csak_kerdeses_sorok", l);
        from = add<QDateTimeEdit>("DateTimePicker1", l);
        to = add<QDateTimeEdit>("DateTimePicker2", l);
        // What the user left there last time.
        text->setText(QStringLiteral("régi"));
        // The panels expect toroltekIgen checked and kerdeses off, and Panel_net expects hibas, so
        // a filter that the opening code leaves alone fails the test instead of passing by chance.
        mind->setChecked(true);
        toroltekNem->setChecked(true);
        kerdeses->setChecked(true);
    }

    struct Seen {
        QString text;
        bool hibas = false, mind = false, toroltek = false, kerdeses = false;
        QDateTime from, to;
    };
    // One entry for each showing, so the size tells how often this window has opened.
    std::vector<Seen> seen;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // Read at the moment of showing: filters set after the window has appeared would not be
        // noted.
        seen.push_back({text->text(), hibas->isChecked(), mind->isChecked(), toroltekIgen->isChecked(),
                        kerdeses->isChecked(), from->dateTime(), to->dateTime()});
        // The show event comes before a modal loop starts, so closing is queued for that loop to
        // carry out.
        QTimer::singleShot(0, this, &QDialog::reject);
    }

private:
    // Without a parent argument the widget belongs to the dialog. A layout that sits on another
    // widget needs that widget passed as parent, as for the two toroltek buttons.
    template <typename W>
    W* add(const char* name, QVBoxLayout* layout, QWidget* parent = nullptr)
    {
        auto* w = new W(parent ? parent : this);
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }
    QLineEdit* text;
    QRadioButton *mind, *hibas, *toroltekIgen, *toroltekNem;
    QCheckBox* kerdeses;
    QDateTimeEdit *from, *to;
};

class WarningPanels : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        now = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
        // The menu takes its time from here, so the date ranges can be compared exactly, without a
        // tolerance.
        menu->SetClock([this] { return now; });
    }
    void TearDown() override
    {
        // The registry outlives the fixture and the registered factory captures this, so the entry
        // has to go before the fixture does.
        shell::Windows().Unregister(QStringLiteral("Tnav_invoicesForm"));
        RuntimeTest::TearDown();
    }
    FakeNavLog* registerLog()
    {
        // The factory runs only when the window is asked for. Until then log stays null, and the
        // tests use that to tell whether the window was made at all.
        shell::Windows().RegisterWindow(QStringLiteral("Tnav_invoicesForm"), [this] { return log = new FakeNavLog; });
        return log;
    }
    // The click runs the connected slots before it returns, so its effects can be checked on the
    // next line.
    static void click(QFrame* panel) { panel->findChild<QToolButton*>()->click(); }

    QDateTime now;
    FakeNavLog* log = nullptr;
};

TEST_F(WarningPanels, EachInvoiceLogPanelOpensTheLogOnItsOwnRows)
{
    registerLog();
    struct Case {
        QFrame* panel;
        const char* text;
        bool hibas;
        int days;
    };
    const Case cases[] = {
        {menu->Panel_net, "", true, 7},
        {menu->Panel_notuniq, "INVOICE_NUMBER_NOT_UNIQUE", false, 3},
        {menu->Panel_nav_valszban_figyelmeztetes, "WARN", false, 3},
        {menu->Panel_nav_valszban_informacio, "INFO", false, 3},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        click(c.panel);
        ASSERT_NE(log, nullptr);
        // The window is made once and reused: at the second click seen must hold 2 entries, while
        // a newly made window would hold 1. The assertion also keeps back() from being called on
        // an empty vector.
        ASSERT_EQ(log->seen.size(), ++shown) << c.panel->objectName().toStdString();
        const FakeNavLog::Seen& s = log->seen.back();
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.panel->objectName().toStdString();
        EXPECT_EQ(s.hibas, c.hibas);
        EXPECT_EQ(s.mind, !c.hibas);
        EXPECT_TRUE(s.toroltek) << "deleted rows listed";
        EXPECT_FALSE(s.kerdeses);
        EXPECT_EQ(s.from, now.addDays(-c.days));
        EXPECT_EQ(s.to, now);
        EXPECT_FALSE(log->isVisible()) << "shown modally and closed";
    }
}

TEST_F(WarningPanels, WithoutTheLogWindowTheSharedNoticeComes)
{
    boxes.expect(shell::NotAvailableNotice());
    click(menu->Panel_net);
}

TEST_F(WarningPanels, TheLogOpensOnlyForAUserWhoMayOpenItFromTheMenu)
{
    registerLog();
    // An ordinary user without a _menus row, unlike the superuser bea whom SetUp logged in.
    addUser("anna", "a1");
    ASSERT_TRUE(logIn("anna", "a1"));
    boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    click(menu->Panel_notuniq);
    EXPECT_EQ(log, nullptr) << "the window is not even made";

    addUser("zoli", "z1");
    // zoli is an ordinary user too; this row is what sets him apart from anna.
    sql("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('zoli', 'NAVkommunikcisnapl1', 1)");
    ASSERT_TRUE(logIn("zoli", "z1"));
    click(menu->Panel_notuniq);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->seen.size(), 1u);
}

TEST_F(WarningPanels, TheOverduePanelTellsTheOldestAgeTheCountAndTheNumbers)
{
    // Two unsent invoices created over an hour ago, one already logged, one
    // too fresh, one not to be sent.
    const auto doc = [this](const char* number, const char* created, const char* issued, int send) {
        // The database subtracts the intervals from its own LOCALTIMESTAMP, so the ages hold
        // whatever the test machine's clock says. The created age fills c_date and c_time, the
        // issued age fills kelte, and the returned kod lets a log row point at the document.
        return mainConnectionOf(dm())
            .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, nav_kuldendo, kelte, "
                                 "c_date, c_time) SELECT 5, $1, $2, (LOCALTIMESTAMP - $4::interval)::date, "
                                 "(LOCALTIMESTAMP - $3::interval)::date, (LOCALTIMESTAMP - $3::interval)::time(0) "
                                 "RETURNING kod"),
                  {QString::fromLatin1(number), send, QString::fromLatin1(created), QString::fromLatin1(issued)})
            .asInteger(0, 0);
    };
    doc("A-1", "3 hours", "2 days", 1);
    const qint64 logged = doc("A-2", "3 hours", "2 days", 1);
    doc("A-3", "2 hours", "1 day", 1);
    doc("A-4", "10 minutes", "0 days", 1);
    doc("A-5", "3 hours", "2 days", 0);
    // The log row points at A-2 through fej_kod and so takes it off the list. A-4 is only ten
    // minutes old and A-5 has nav_kuldendo 0, which leaves A-1 and A-3 and the count of 2.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO nav_invoices (fej_kod, transaction_id, send_timestamp, "
                                         "invoice_status) VALUES ($1, 'T', LOCALTIMESTAMP, 'DONE')"),
                          {logged});
    const QString message = TMenuForm::OverdueMessage();
    // The age in whole seconds (the first document was issued over a day
    // before it was created).
    static const QRegularExpression expected(
        QStringLiteral("^A 31 napnál nem régebbi be nem küldött bizonylat beküldési elmaradása: \\d+ days? "
                       "\\d\\d:\\d\\d:\\d\\d\n\nEl nem küldött számlák darabszáma: 2\n\nSzámlaszámok: A-1, A-3$"));
    EXPECT_TRUE(expected.match(message).hasMatch()) << message.toStdString();
    // The panel builds the text anew, a second or so later: the age may
    // differ, the rest may not.
    boxes.expect(message.mid(message.indexOf(u'\n')), platform::ui::DialogButton::Ok,
                 platform::ui::ScriptedDialogService::Match::Contains);
    click(menu->Panel_navelmaradas);
}

} // namespace
