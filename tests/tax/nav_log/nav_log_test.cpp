// The online-invoice log: what its list selects, how it sorts and prints,
// and the two changes it makes to a row the sender wrote.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/windows/master_editor.h"
#include "platform/core/user_error.h"
#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/document_headers.h"
#include "support/firm_fixture.h"
#include "tax/nav_log.h"
#include "tax/window/nav_invoices_form.h"

namespace {

using platform::ui::DialogButton;
using tax::NavStatusFilter;
using tax::Tnav_invoicesForm;

// The fixed moment the form takes as now. The filter reset derives its period from it, 2024-03-12
// to 2024-03-15, so rows sent on 2024-03-14 are listed without a test touching the date fields.
// Moving this moment means moving the rows as well.
const QDateTime kNow(QDate(2024, 3, 15), QTime(10, 30));

// Builds a real log window over the test firm's database, with the clock and the file opener
// replaced. The usual course of a test is logRow() to write rows as the sender would, listed() to
// make the form read them, goTo() to select one, then an action. Questions and messages are
// announced beforehand through `dialogs`, and the outcome is read back from the database.
class NavLog : public testsupport::FirmTest {
protected:
    NavLog() : FirmTest("nav_log") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal assertion in the base SetUp() leaves that function but not this one, so without
        // this check the inserts below would run on a fixture that was not set up.
        if (HasFatalFailure()) return;
        // Four documents for the log rows to refer to. Their numbers run B1 to B4, so the list in
        // its default order follows `fej`.
        for (int kod = 1; kod <= 4; ++kod) testsupport::insertDocumentHeader(dm(), kod, 5, QStringLiteral("'2024-03-14'"));
        // Gives the column a known value in all documents, which lets the hiding test prove that
        // it did not touch them.
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET nav_kuldendo = 0"));
        form = std::make_unique<Tnav_invoicesForm>(dm(), mainConnectionOf(dm()));
        // Has to be in place before the filter reset at the end of this method, because the reset
        // works out the default dates from the clock.
        form->clock = [] { return kNow; };
        // Records the path in place of starting a viewer. Returning true tells the form that the
        // file was opened.
        form->openFile = [this](const QString& path) {
            opened << path;
            return true;
        };
        form->SzuresTorlesClick();
    }

    void TearDown() override
    {
        // The form works on dm() and its connection, so it has to go before the base class takes
        // the fixture down.
        form.reset();
        FirmTest::TearDown();
    }

    // A log row of document `fej`; returns its key.
    int logRow(int fej, const QString& transaction, const QString& sent, const QString& status,
               const QString& extra = {})
    {
        // The time is passed as text and cast by the server. That lets a test give fractions of a
        // second finer than the milliseconds a QDateTime holds.
        exec(QStringLiteral("INSERT INTO nav_invoices (fej_kod, transaction_id, send_timestamp, invoice_status) "
                            "VALUES ($1, $2, $3::timestamp, $4)"),
             {fej, transaction, sent, status});
        // The highest key belongs to the row just inserted, which holds as long as keys ascend and
        // nothing else writes to the table.
        const int id = scalar(QStringLiteral("SELECT max(log_id) FROM nav_invoices")).toInt();
        // `extra` goes into the statement as SQL text, so its values carry their own quotes. It
        // must not contain a percent sign followed by a digit, which the second arg() would take
        // for a place marker; 'WARN 50% ok' passes because a blank follows the sign.
        if (!extra.isEmpty()) exec(QStringLiteral("UPDATE nav_invoices SET %1 WHERE log_id = %2").arg(extra).arg(id));
        return id;
    }

    // The transaction ids the list shows, in its order.
    QStringList listed()
    {
        // Reads the list again with the filters as they now stand, then walks it to the end. The
        // cursor is left past the last row, so a test that needs a current row calls goTo()
        // afterwards.
        form->FrissitExecute();
        QStringList out;
        auto* q = form->nav_invoices_ZQuery;
        for (q->first(); !q->eof(); q->next()) out << q->fieldByName(QStringLiteral("transaction_id")).asString();
        return out;
    }

    // Searches the rows the form has already read, so a read has to come first. A missing row is
    // recorded as a fatal failure, but the assertion leaves just this helper and the calling test
    // runs on.
    void goTo(int logId) { ASSERT_TRUE(form->nav_invoices_ZQuery->locate(QStringLiteral("log_id"), logId)); }

    std::unique_ptr<Tnav_invoicesForm> form;
    QStringList opened;
};

// The rows come in pairs that tell a literal search from a pattern. As a LIKE wildcard, "50%"
// would also find T-4 with its 'CODE 50 and', and "A_1" would also find T-AB1. The quote in "O'B"
// would end an SQL string if the text were pasted into the statement unescaped.
TEST_F(NavLog, SearchTextIsMatchedLiterallyInEveryTextColumn)
{
    logRow(1, QStringLiteral("T-O'BRIEN"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    logRow(2, QStringLiteral("T-OXB"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    logRow(3, QStringLiteral("T-3"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"),
           QStringLiteral("warn_error_codes = 'WARN 50% ok'"));
    logRow(4, QStringLiteral("T-4"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"),
           QStringLiteral("abort_error_codes = 'CODE 50 and A_1'"));
    logRow(4, QStringLiteral("T-AB1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    struct Case {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"O'B", {"T-O'BRIEN"}},
        {"50%", {"T-3"}},
        {"A_1", {"T-4"}},
        {"B3", {"T-3"}},              // the document number (B<kod>)
        {"", {"T-O'BRIEN", "T-OXB", "T-3", "T-4", "T-AB1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->Edit_bizonylatszam->setText(QString::fromUtf8(c.text));
        QStringList got = listed();
        // Both sides are sorted because the test is about which rows are selected. Two of the rows
        // share document 4, so the order by document number does not settle which of them comes
        // first.
        got.sort();
        QStringList want = c.expected;
        want.sort();
        EXPECT_EQ(got, want);
    }
}

// The ODD row has a status outside the three that have a button of their own, so it appears under
// RadioButton_mind alone and its status text is empty.
TEST_F(NavLog, StatusFilterAndStatusText)
{
    logRow(1, QStringLiteral("ABORTED"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    logRow(2, QStringLiteral("DONE"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    logRow(3, QStringLiteral("SENT"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("0"));
    logRow(4, QStringLiteral("ODD"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("PROCESSING"));
    struct Case {
        QRadioButton* button;
        QStringList expected;
    };
    const Case cases[] = {
        {form->RadioButton_mind, {"ABORTED", "DONE", "SENT", "ODD"}},
        {form->RadioButton_hibas, {"ABORTED"}},
        {form->RadioButton_eredmenyes, {"DONE"}},
        {form->RadioButton_uton, {"SENT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        // Taken before the click, because a button that is already checked changes nothing and
        // must not leave a refresh pending. Otherwise the change stays pending until listed()
        // reads again, which the last check of the loop confirms.
        const bool changed = !c.button->isChecked();
        c.button->setChecked(true);
        EXPECT_EQ(form->RefreshPending(), changed);
        EXPECT_EQ(listed(), c.expected);
        EXPECT_FALSE(form->RefreshPending());
    }
    // The loop ends on the filter that lists SENT alone, so the full list has to be read back
    // before the four rows can be located.
    form->RadioButton_mind->setChecked(true);
    listed();
    const std::pair<const char*, const char*> texts[] = {
        {"ABORTED", "HIBA"}, {"DONE", "RENDBEN"}, {"SENT", "KÜLDVE"}, {"ODD", ""}};
    for (const auto& [id, text] : texts) {
        ASSERT_TRUE(form->nav_invoices_ZQuery->locate(QStringLiteral("transaction_id"), QString::fromLatin1(id)));
        EXPECT_EQ(form->nav_invoices_ZQuery->fieldByName(QStringLiteral("statusz")).asString(), QString::fromUtf8(text));
    }
}

// The bounds are midnight of the first day, included, and midnight after the last day, excluded.
// LAST at 23:59:59.9995 is the hard case: an upper bound of 23:59:59.999 would drop it, and
// rounding it to milliseconds would move it into the next day.
TEST_F(NavLog, PeriodTakesTheWholeLastDayAndNothingAfterIt)
{
    logRow(1, QStringLiteral("BEFORE"), QStringLiteral("2024-03-09 23:59:59.999"), QStringLiteral("DONE"));
    logRow(1, QStringLiteral("FIRST"), QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("DONE"));
    logRow(1, QStringLiteral("LAST"), QStringLiteral("2024-03-12 23:59:59.9995"), QStringLiteral("DONE"));
    logRow(1, QStringLiteral("AFTER"), QStringLiteral("2024-03-13 00:00:00"), QStringLiteral("DONE"));
    // The four rows belong to the same document, so the default order by document number would
    // leave their sequence open. The sending time makes the expected lists definite.
    form->RendezoMezo = QStringLiteral("send_timestamp");
    form->DateTimePicker1->setDate(QDate(2024, 3, 10));
    form->DateTimePicker2->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(listed(), (QStringList{"FIRST", "LAST"}));
    // Both dates equal: that one day.
    form->DateTimePicker1->setDate(QDate(2024, 3, 12));
    EXPECT_EQ(listed(), (QStringList{"LAST"}));
}

// The filters narrow each other: "Nem" takes HIDDEN away, and the questionable-rows box then
// leaves WARNED. That row's status is DONE, so it is the warning text that makes it questionable.
TEST_F(NavLog, HiddenRowsOnlyUnderIgenAndQuestionableRows)
{
    logRow(1, QStringLiteral("SHOWN"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    logRow(2, QStringLiteral("HIDDEN"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"),
           QStringLiteral("deleted_trans = 1"));
    logRow(3, QStringLiteral("WARNED"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"),
           QStringLiteral("warn_error_codes = 'WARN'"));
    EXPECT_EQ(listed(), (QStringList{"SHOWN", "HIDDEN", "WARNED"}));
    form->RadioButton_toroltek_nem->setChecked(true);
    EXPECT_EQ(listed(), (QStringList{"SHOWN", "WARNED"}));
    form->CheckBox_csak_kerdeses_sorok->setChecked(true);
    EXPECT_EQ(listed(), (QStringList{"WARNED"}));
    // The reset button brings every default back and reads again.
    form->SzuresTorles->click();
    // Counts the rows without calling listed(), so the three records prove that the click itself
    // ran the query.
    EXPECT_EQ(form->nav_invoices_ZQuery->recordCount(), 3);
    EXPECT_TRUE(form->RadioButton_toroltek_igen->isChecked());
    EXPECT_FALSE(form->CheckBox_csak_kerdeses_sorok->isChecked());
    // Three days before the 2024-03-15 of the test clock.
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2024, 3, 12));
}

// RendezesIrany is 1 for descending and 2 for ascending. The rows are inserted as 2, 1, 3 so that
// insertion order cannot pass for a sorted list.
TEST_F(NavLog, TitleClickFlipsTheSameColumnAndKeepsTheDirectionForAnother)
{
    logRow(2, QStringLiteral("X2"), QStringLiteral("2024-03-14 08:00"), QStringLiteral("DONE"));
    logRow(1, QStringLiteral("X1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    logRow(3, QStringLiteral("X3"), QStringLiteral("2024-03-14 07:00"), QStringLiteral("0"));
    EXPECT_EQ(listed(), (QStringList{"X1", "X2", "X3"}));  // by number, ascending
    form->SortByField(QStringLiteral("bizonylatszam"));
    EXPECT_EQ(form->RendezesIrany, 1);
    EXPECT_EQ(listed(), (QStringList{"X3", "X2", "X1"}));
    form->SortByField(QStringLiteral("send_timestamp"));
    EXPECT_EQ(form->RendezesIrany, 1);
    // The direction stays descending on the new column, so the latest sending time leads: 09:00,
    // 08:00, 07:00.
    EXPECT_EQ(listed(), (QStringList{"X1", "X2", "X3"}));
    // The status title orders by the sender's status.
    form->SortByField(QStringLiteral("statusz"));
    // The displayed texts would give another result: RENDBEN, KÜLDVE, HIBA descending is X2, X3,
    // X1. The expected order therefore shows that the stored status is what gets sorted.
    EXPECT_EQ(listed(), (QStringList{"X2", "X1", "X3"}));  // DONE, ABORTED, 0 descending
    // No other name reaches the statement.
    form->SortByField(QStringLiteral("log_id; DROP TABLE nav_invoices"));
    // The refused name leaves the previous sort column in force.
    EXPECT_EQ(form->RendezoMezo, "statusz");
    // Enter in the search field reads the list again.
    form->Edit_bizonylatszam->setText(QStringLiteral("X2"));
    EXPECT_TRUE(form->RefreshPending());
    QTest::keyClick(form->Edit_bizonylatszam, Qt::Key_Return);
    EXPECT_FALSE(form->RefreshPending());
    // One record without a call to listed() shows that the key press did the reading.
    EXPECT_EQ(form->nav_invoices_ZQuery->recordCount(), 1);
}

// Goes through the question twice. "No" must write nothing; "Yes" must mark the selected row,
// leave T2 and the documents as they were, and add one audit entry that keeps the status the row
// had.
TEST_F(NavLog, HidingMarksOneRowAuditsAndLeavesTheDocumentAlone)
{
    IniFunct::MainTable.UserSuperuser = 1;
    const int id = logRow(1, QStringLiteral("T1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    logRow(2, QStringLiteral("T2"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    listed();
    goTo(id);
    EXPECT_TRUE(form->Torles->isEnabled());
    // The answer has to be announced before the trigger, because the dialog comes up inside that
    // call.
    dialogs->expect(tax::HideQuestion(), DialogButton::No);
    form->Torles->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM nav_invoices WHERE deleted_trans = 1")), 0);

    dialogs->expect(tax::HideQuestion(), DialogButton::Yes);
    form->Torles->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(transaction_id, ',') FROM nav_invoices WHERE deleted_trans = 1")),
              "T1");
    // string_agg skips nulls, so coalesce turns a column that was set to null into a visible -1.
    // The ORDER BY inside the aggregate fixes the sequence of the four values.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(coalesce(nav_kuldendo, -1)::text, ',' ORDER BY kod) "
                                    "FROM raktar_mozgas_fej")),
              "0,0,0,0");
    EXPECT_EQ(audit(QStringLiteral("NAV tranzakció elrejtése")),
              QStringList{QStringLiteral("log_id: %1, fej_kod: 1, előző státusz: ABORTED").arg(id)});
    // Still listed under "Igen", and no longer hideable.
    goTo(id);
    EXPECT_FALSE(form->Torles->isEnabled());
}

// The form still holds status "0" when the sender's update to DONE arrives behind its back. The
// question is asked as usual, but the write depends on the status that was read, so it changes
// nothing, reports this to the user and leaves no audit entry.
TEST_F(NavLog, ARowTheSenderChangedAfterTheReadIsNotWritten)
{
    IniFunct::MainTable.UserSuperuser = 1;
    const int id = logRow(1, QStringLiteral("T1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("0"));
    listed();
    goTo(id);
    exec(QStringLiteral("UPDATE nav_invoices SET invoice_status = 'DONE' WHERE log_id = $1"), {id});
    dialogs->expect(tax::HideQuestion(), DialogButton::Yes);
    dialogs->expect(tax::NavChangedMessage());
    form->Torles->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted_trans FROM nav_invoices WHERE log_id = $1"), {id}), "0");
    EXPECT_TRUE(audit(QStringLiteral("NAV tranzakció elrejtése")).isEmpty());
}

// The superuser flag is not set here. The right is checked in two places, so a caller that reaches
// the service without going through the window is refused as well.
TEST_F(NavLog, HidingNeedsASuperuserInTheWindowAndInTheService)
{
    const int id = logRow(1, QStringLiteral("T1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    listed();
    goTo(id);
    // The window refuses before it asks; the service refuses on its own too.
    dialogs->expect(tax::HideRightMessage());
    form->Torles->trigger();
    try {
        tax::HideTransaction(dm(), {id, 1, QStringLiteral("ABORTED"), 0});
        // Reached when HideTransaction() returns normally; without this line a missing exception
        // would go unnoticed.
        ADD_FAILURE() << "a user who is not a superuser hid a transaction";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), tax::HideRightMessage());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT deleted_trans FROM nav_invoices WHERE log_id = $1"), {id}), "0");
    EXPECT_TRUE(audit(QStringLiteral("NAV tranzakció elrejtése")).isEmpty());
}

// Suppressing turns a refused row, status ABORTED, into DONE. Both conditions are tested apart:
// first a refused row without the right, then the right on a row that is already DONE.
TEST_F(NavLog, SuppressingNeedsASuperuserAndARefusedRow)
{
    const int id = logRow(1, QStringLiteral("T1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("ABORTED"));
    const int done = logRow(2, QStringLiteral("T2"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    listed();
    goTo(id);
    EXPECT_FALSE(form->Elnyomas->isEnabled());
    tax::NavLogRow row{id, 1, QStringLiteral("ABORTED"), 0};
    EXPECT_THROW(tax::SuppressError(dm(), row), platform::UserError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT invoice_status FROM nav_invoices WHERE log_id = $1"), {id}), "ABORTED");

    IniFunct::MainTable.UserSuperuser = 1;
    // The list is read again after the right is granted, so the action's state is worked out under
    // the new setting. The read may move the cursor, hence the goTo() that follows.
    form->FrissitExecute();
    goTo(id);
    EXPECT_TRUE(form->Elnyomas->isEnabled());
    dialogs->expect(tax::SuppressQuestion(), DialogButton::Yes);
    form->Elnyomas->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT invoice_status FROM nav_invoices WHERE log_id = $1"), {id}), "DONE");
    EXPECT_EQ(audit(QStringLiteral("NAV hibaüzenet elnyomása")).size(), 1);
    goTo(done);
    EXPECT_FALSE(form->Elnyomas->isEnabled());
    // The status passed in does match the stored one, yet a row that is not refused has nothing to
    // suppress. The service answers this with a result value, whereas a missing right throws.
    EXPECT_EQ(tax::SuppressError(dm(), {done, 2, QStringLiteral("DONE"), 0}), tax::NavChange::ChangedMeanwhile);
}

// The rows are laid out so that newest key first, C, B, A, differs from the order by document
// number (B, A, C) and from the sending times in either direction (C, A, B or B, A, C).
TEST_F(NavLog, PrintGoesByLogKeyNewestFirstAndRestoresTheSort)
{
    const int a = logRow(2, QStringLiteral("A"), QStringLiteral("2024-03-14 08:00"), QStringLiteral("DONE"));
    const int b = logRow(1, QStringLiteral("B"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"),
                         QStringLiteral("abort_error_codes = 'E1'"));
    const int c = logRow(3, QStringLiteral("C"), QStringLiteral("2024-03-14 07:00"), QStringLiteral("DONE"));
    listed();
    QList<int> printed;
    int number = 0;
    QString filterLine;
    // Takes the place of the real report output. The dataset is walked inside the runner because
    // the form puts the list's own sort back once printing is over. A failed assertion in here
    // leaves the lambda and not the test.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        auto* source = dynamic_cast<platform::report::DatasetSource*>(r.report->dataSource);
        ASSERT_NE(source, nullptr);
        auto& ds = source->dataset();
        for (ds.first(); !ds.eof(); ds.next()) printed << int(ds.fieldByName(QStringLiteral("log_id")).asInteger());
        filterLine = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
    });
    form->Nyomtatas->trigger();
    // The runner refers to local variables of this test, so it must not stay installed after they
    // are gone.
    master::setListReportRunner({});
    EXPECT_EQ(printed, (QList<int>{c, b, a}));
    EXPECT_EQ(number, 35);
    // The printed period is the default one that the test clock yields.
    EXPECT_TRUE(filterLine.contains(QStringLiteral("Pénzmozgás dátuma: 2024.03.12. - 2024.03.15.")));
    EXPECT_TRUE(filterLine.contains(QStringLiteral("Teljesség: MIND")));
    EXPECT_EQ(form->RendezoMezo, "bizonylatszam");
    EXPECT_EQ(form->RendezesIrany, 2);
    EXPECT_EQ(listed(), (QStringList{"B", "A", "C"}));

    // An empty list prints nothing.
    form->Edit_bizonylatszam->setText(QStringLiteral("nincs ilyen"));
    listed();
    dialogs->expect(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
    form->Nyomtatas->trigger();
}

// Follows a stored request from the database to the file handed to the opener. The copy on disk
// has the password hash masked and the other bytes intact, accents included, while the stored
// object keeps the original.
TEST_F(NavLog, XmlViewMasksTheCredentialAndGoesWithTheWindow)
{
    const QByteArray request = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><common:user><common:login>x</common:login>"
                               "<common:passwordHash cryptoType=\"SHA-512\">ABCDEF0123</common:passwordHash>"
                               "</common:user><n>Árvíztűrő</n></r>";
    const int id = logRow(1, QStringLiteral("T1"), QStringLiteral("2024-03-14 09:00"), QStringLiteral("DONE"));
    exec(QStringLiteral("UPDATE nav_invoices SET inv_request = $1 WHERE log_id = $2"), {request, id});
    listed();
    goTo(id);
    EXPECT_TRUE(form->kuldemeny_megjelenitese->isEnabled());
    // The row has a request but no receipt, so one view action is available and the other is not.
    EXPECT_FALSE(form->nyugta_megjelenitese->isEnabled());
    form->kuldemeny_megjelenitese->trigger();
    ASSERT_EQ(opened.size(), 1);
    QFile f(opened[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected = request;
    expected.replace("ABCDEF0123", "***");
    EXPECT_EQ(f.readAll(), expected);
    // The file holds invoice data, so neither the group nor other users may read it.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Closed before the window goes, since some systems, Windows among them, refuse to delete a
    // file that is open.
    f.close();
    // The stored object is unchanged.
    EXPECT_EQ(tax::NavLogObject(mainConnectionOf(dm()), id, QStringLiteral("inv_request")), request);
    form->show();
    form->close();
    EXPECT_FALSE(QFile::exists(opened[0]));
}

// Needs no database, hence a plain TEST. The cases cover a namespace prefix, attributes in the
// opening tag, and UTF-8 bytes next to the masked element. The longer name passwordHashes must not
// be taken for passwordHash, and text without tags comes back as it was.
TEST(NavLogRules, MaskingKeepsEveryOtherByte)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<passwordHash>s3cret</passwordHash>", "<passwordHash>***</passwordHash>"},
        {"<a:passwordHash x=\"1\">A</a:passwordHash><b>\xC3\xA1</b>", "<a:passwordHash x=\"1\">***</a:passwordHash><b>\xC3\xA1</b>"},
        {"<passwordHashes>keep</passwordHashes>", "<passwordHashes>keep</passwordHashes>"},
        {"no xml at all", "no xml at all"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(tax::MaskCredentials(in), out) << in.constData();
}

} // namespace
