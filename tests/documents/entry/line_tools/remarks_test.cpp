// The text editor of the remark fields: the snippets offered by kind and
// place, the editor's own rules, and each remark field of the document
// window editing its own field.

#include <QtGui/QClipboard>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "documents/entry/session/megjegyzes_szerkesztes.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "line_tools_fixture.h"
#include "masters/memo_editor_form.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace linetools {
namespace {

using namespace documents::entry;

// A flag's own snippet and the one for everywhere, in text order.
QStringList offeredWith(const char* flag)
{
    QStringList out{QLatin1String(flag), QStringLiteral("mindenhol")};
    // Needed because the flag may fall on either side: egyeb_helyen sorts before mindenhol, the
    // szamla_ and szallito_ flags after it.
    out.sort();
    return out;
}

// SetUp() replaces the snippets in the database with a known set, so that the lists offered can be
// compared exactly with offeredWith(). The tests then go from the snippet query, through the
// editor window alone and the edit function with a lambda as editor, to a double click in the
// document window.
class RemarksTest : public LineToolsTest {
protected:
    void SetUp() override
    {
        LineToolsTest::SetUp();
        // One snippet per flag, named after it; all equally unused.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM megjegyzes_szovegreszek WHERE kod <> 0"));
        // The flag is both the column set to 1 and the snippet's text, so the texts offered tell
        // which flags the query matched. The column name has to be put in with arg(), as a bound
        // parameter can only carry a value.
        for (const char* flag : {"szamla_fejreszben", "szamla_tetelben", "szamla_labreszben", "szallito_fejreszben",
                                 "szallito_tetelben", "szallito_labreszben", "egyeb_helyen", "mindenhol"})
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO megjegyzes_szovegreszek (szovegresz, %1) VALUES ($1, 1)")
                                                 .arg(QLatin1String(flag)),
                           {QString::fromLatin1(flag)});
    }
    void TearDown() override
    {
        // The runner is shared by all editor windows and may hold a lambda that refers to a
        // finished test's locals, so it is cleared after every test.
        TMemo_editorForm::setRunner({});
        LineToolsTest::TearDown();
    }
};

TEST_F(RemarksTest, TheSnippetsOfferedFollowTheKindAndThePlace)
{
    struct Case {
        int fajta;
        const QString* hely;
        const char* jelzo;
    };
    // Kind 5 uses the szamla_ flags and kind 4 the szallito_ flags, one for each place. Kinds 10
    // and 1 use egyeb_helyen; for kind 10 all three places are checked to give the same flag.
    const Case cases[] = {
        {5, &kFejMegjegyzes, "szamla_fejreszben"},    {5, &kTetelMegjegyzes, "szamla_tetelben"},
        {5, &kFejZaradek, "szamla_labreszben"},       {4, &kFejMegjegyzes, "szallito_fejreszben"},
        {4, &kTetelMegjegyzes, "szallito_tetelben"},  {4, &kFejZaradek, "szallito_labreszben"},
        {10, &kFejMegjegyzes, "egyeb_helyen"},        {10, &kTetelMegjegyzes, "egyeb_helyen"},
        {10, &kFejZaradek, "egyeb_helyen"},           {1, &kFejMegjegyzes, "egyeb_helyen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fajta) + " " + c.hely->toStdString());
        EXPECT_EQ(szovegreszSzuroSor(c.fajta, *c.hely),
                  QStringLiteral("    where (") + QLatin1String(c.jelzo) + QStringLiteral(" = 1)"));
        // The flag's own snippet and the one for everywhere, by text.
        EXPECT_EQ(szovegreszek(dm(), c.fajta, *c.hely), offeredWith(c.jelzo));
    }
    // The least used come first.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE megjegyzes_szovegreszek SET hasznalat_db = 5 WHERE szovegresz = 'mindenhol'"));
    // Use counts are now 0 for szamla_fejreszben, 1 for abel, 5 for mindenhol and 7 for Ábel. The
    // two spellings of one word lie apart in the result, which shows that the count goes before
    // the text.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO megjegyzes_szovegreszek (szovegresz, hasznalat_db, szamla_fejreszben) "
                                                    "VALUES ('Ábel', 7, 1), ('abel', 1, 1)"));
    EXPECT_EQ(szovegreszek(dm(), 5, kFejMegjegyzes), (QStringList{"szamla_fejreszben", "abel", "mindenhol", "Ábel"}));
}

TEST_F(RemarksTest, TheEditorDropsTrailingEmptyLinesAndPutsASnippetAtTheCursor)
{
    struct Case {
        QStringList in;
        QStringList out;
    };
    // Only the empty lines at the end go: one in the middle or at the start is kept, and a text of
    // nothing but empty lines becomes an empty list.
    const Case cases[] = {
        {{"első", "második", "", "", ""}, {"első", "második"}},
        {{"első", "", "második", ""}, {"első", "", "második"}},
        {{"", "első"}, {"", "első"}},
        {{"", "", ""}, {}},
    };
    for (const Case& c : cases) {
        TMemo_editorForm f;
        f.setLines(c.in);
        EXPECT_EQ(f.lines(), c.out) << c.in.join(u'|').toStdString();
    }

    TMemo_editorForm f;
    EXPECT_EQ(f.windowTitle(), "Szövegszerkesztő ablak");
    f.setHeading(QStringLiteral("Tétel megjegyzés"));
    f.setLines({QStringLiteral("Szállítás: holnap")});
    f.setSnippets({});
    f.show();
    // isVisible() is false for every child of a window not yet shown, so the hidden list proves
    // something only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.DBCtrlGrid_megjegyzes_szovegreszek->isVisible());
    f.setSnippets({QStringLiteral("reggel "), QStringLiteral("Köszönjük!")});
    EXPECT_TRUE(f.DBCtrlGrid_megjegyzes_szovegreszek->isVisible());
    EXPECT_EQ(f.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(f.Memo->tabChangesFocus());

    // A marker text: inserting a snippet must not go by way of the clipboard and overwrite what
    // the user has there.
    QApplication::clipboard()->setText(QStringLiteral("a felhasználó vágólapja"));
    QTextCursor cur = f.Memo->textCursor();
    // Position 11, just before "holnap"; the snippet brings its own trailing space, so the words
    // stay apart.
    cur.setPosition(QStringLiteral("Szállítás: ").size());
    f.Memo->setTextCursor(cur);
    QListWidget* list = f.DBCtrlGrid_megjegyzes_szovegreszek;
    // Item views take mouse events on their viewport, and visualItemRect() is given in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(f.Memo->toPlainText(), "Szállítás: reggel holnap");
    EXPECT_EQ(QApplication::clipboard()->text(), "a felhasználó vágólapja");
    QTest::mouseClick(f.RogzitButton, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(RemarksTest, EachRemarkEditsItsOwnFieldUnderItsHeadingWithItsSnippets)
{
    struct Case {
        const char* control;
        bool tetel;
        const char* field;
        const char* heading;
        const char* snippet;
    };
    const Case cases[] = {
        {"DBMemoMegjegyzes", true, "megjegyzes", "Tétel megjegyzés", "szamla_tetelben"},
        {"DBMemo_megjegyzes", false, "megjegyzes", "Bizonylat megjegyzés", "szamla_fejreszben"},
        {"DBMemo_megjegyzes_csak_komissio", false, "megjegyzes_csak_komissio", "Bizonylat megjegyzés",
         "szamla_fejreszben"},
        {"DBMemo_zaradek", false, "egyedi_zaradek", "Bizonylat záradék (melléklet)", "szamla_labreszben"},
    };
    // The header's three remark fields. Each gets its own old text below, so a write to the wrong
    // field shows up in the comparison.
    const QStringList mezok = {"megjegyzes", "megjegyzes_csak_komissio", "egyedi_zaradek"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto s = session(5, true, 1, 0);
        stock(100, 1, "10", "0", "10");
        s->model().MemoryTable.append();
        line(*s, "tetel_kod").setValue(100);
        line(*s, "megjegyzes").setValue(QStringLiteral("régi tétel"));
        line(*s, "mennyiseg").setValue(QVariant::fromValue(D("1")));
        // Line and header are both posted before the edit, so the Edit state checked later can
        // only come from megjegyzesSzerkesztes().
        s->model().MemoryTable.post();
        for (const QString& m : mezok) head(*s, m.toLatin1().constData(), QStringLiteral("régi ") + m);
        s->model().FejMemoryTable.post();

        QString heading;
        QStringList seen, offered;
        // Used in place of the editor window: it notes the text, heading and snippets it is given,
        // replaces the lines through the reference and returns true, which means accepted.
        const auto editor = [&](QStringList& lines, const QString& h, const QStringList& snippets) {
            heading = h;
            seen = lines;
            offered = snippets;
            lines = {QStringLiteral("új"), QString(), QStringLiteral("szöveg")};
            return true;
        };
        ASSERT_TRUE(megjegyzesSzerkesztes(*s, QString::fromLatin1(c.control), editor));
        EXPECT_EQ(heading, QString::fromUtf8(c.heading));
        EXPECT_EQ(offered, offeredWith(c.snippet));
        // The case decides which table must have gone into edit: the lines for an item remark, the
        // header for the others.
        platform::db::MemTable& t = c.tetel ? s->model().MemoryTable : s->model().FejMemoryTable;
        // The table is left in edit for the user to post.
        EXPECT_EQ(t.state(), DatasetState::Edit);
        // The lines are joined with newlines, so the empty line in the middle becomes two newlines
        // in a row.
        EXPECT_EQ(t.fieldByName(QString::fromLatin1(c.field)).asString(), "új\n\nszöveg");
        EXPECT_EQ(seen, QStringList{c.tetel ? QStringLiteral("régi tétel") : QStringLiteral("régi ") + c.field});
        // The other fields keep their text.
        if (!c.tetel) {
            EXPECT_EQ(line(*s, "megjegyzes").asString(), "régi tétel");
            for (const QString& m : mezok) {
                if (m != QLatin1String(c.field)) {
                    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(m).asString(), QStringLiteral("régi ") + m);
                }
            }
        } else {
            for (const QString& m : mezok) EXPECT_EQ(s->model().FejMemoryTable.fieldByName(m).asString(), QStringLiteral("régi ") + m);
        }
        // Posted so that the cancelled run starts from Browse; otherwise the state check after it
        // would find the Edit left by the accepted one.
        t.post();
        // Cancelled: nothing changes and nothing goes into edit.
        EXPECT_FALSE(megjegyzesSzerkesztes(*s, QString::fromLatin1(c.control),
                                           [](QStringList& lines, const QString&, const QStringList&) {
                                               // The lines are changed before refusing, to show
                                               // that the return value decides and a changed list
                                               // is thrown away.
                                               lines = {QStringLiteral("eldobva")};
                                               return false;
                                           }));
        EXPECT_EQ(t.state(), DatasetState::Browse);
        EXPECT_EQ(t.fieldByName(QString::fromLatin1(c.field)).asString(), "új\n\nszöveg");
    }
}

TEST_F(RemarksTest, ADoubleClickOnAMemoOfTheWindowOpensTheEditor)
{
    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5));
    DocumentSession& s = form.session();
    prepare(s, 5, 1, 0, kVevo);
    head(s, "egyedi_zaradek", QStringLiteral("első\nmásodik"));
    s.model().FejMemoryTable.post();
    QStringList headings, seen;
    // The runner replaces the modal window, which would otherwise wait for a user. It adds a line
    // to those it got, so the result shows both that the old text came in and that the new one
    // went back.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& h) {
        headings << h;
        seen = lines;
        lines << QStringLiteral("harmadik");
        return true;
    });
    auto* zaradek = qobject_cast<QPlainTextEdit*>(form.control(QStringLiteral("DBMemo_zaradek")));
    ASSERT_NE(zaradek, nullptr);
    // Sent to the viewport, where a QPlainTextEdit receives its mouse events.
    QTest::mouseDClick(zaradek->viewport(), Qt::LeftButton);
    EXPECT_EQ(headings, QStringList{"Bizonylat záradék (melléklet)"});
    // The stored text was split at its newline into two lines for the editor.
    EXPECT_EQ(seen, (QStringList{"első", "második"}));
    EXPECT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("egyedi_zaradek")).asString(), "első\nmásodik\nharmadik");
    // The field has its value as soon as the double click returns, while the memo on screen may
    // follow later, hence the retrying compare.
    QTRY_COMPARE(zaradek->toPlainText(), QStringLiteral("első\nmásodik\nharmadik"));
    // The accepted edit left the header in edit, so it is posted before the window closes.
    s.model().FejMemoryTable.post();
    form.close();
}

} // namespace
} // namespace linetools
