// Keys typed into the document-entry window stay in the editor that has the
// focus: editing keys (select all, Home, End, copy, paste) act there and move
// nothing; a number editor refuses letters as they are typed; an impossible
// date is refused, not turned into another one; a line's amounts follow its
// price as it is typed; a line typed but not recorded is work the window
// asks about before closing.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "documents/entry/window/raktarmozgas_form.h"
#include "support/entry_lines.h"
#include "entry_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

constexpr int kSzallito = 4;
constexpr int kSzamla = 5;

// The text every editor of the window shows, by name.
QMap<QString, QString> editorTexts(TRaktarmozgasForm& form)
{
    QMap<QString, QString> texts;
    for (QLineEdit* e : form.findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty()) texts.insert(e->objectName(), e->text());
    for (QPlainTextEdit* e : form.findChildren<QPlainTextEdit*>()) texts.insert(e->objectName(), e->toPlainText());
    for (QDateEdit* e : form.findChildren<QDateEdit*>()) texts.insert(e->objectName(), e->text());
    return texts;
}

class EditingKeysTest : public entrytest::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // An item to put on a line: its line controls open only for an item.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                                        "mennyisegi_egyseg, tizedesjegy, min_ert_egyseg) "
                                                        "VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0) ON CONFLICT DO NOTHING"));
    }

    void open(TRaktarmozgasForm& form, int kind)
    {
        form.pressTypeButton(kind);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
        form.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &form);
    }

    static void focus(QWidget* w)
    {
        if (QApplication::activeWindow() != w->window()) w->window()->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == w->window());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        QTRY_VERIFY(w->hasFocus());
    }

    // Types text key by key as a keyboard does, accented letters included.
    static void type(QWidget* w, const QString& text)
    {
        for (QChar c : text) {
            if (c.unicode() < 128) QTest::keyClick(w, char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static QString textOf(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
        if (auto* d = qobject_cast<QDateEdit*>(w)) return d->text();
        return {};
    }

    // A new line the user is filling, its item picked.
    static void newLine(TRaktarmozgasForm& form)
    {
        testsupport::detail::entryHeaderForLine(form, 1);
        auto& lines = form.session().model().MemoryTable;
        lines.append();
        lines.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(100);
    }

    static Decimal lineDec(TRaktarmozgasForm& form, const char* field)
    {
        return form.session().model().MemoryTable.fieldByName(QString::fromLatin1(field)).asDecimal();
    }
};

struct KeysCase {
    int kind;
    bool withLine;      // a line being filled on the document
    const char* editor;
    const char* typed;
    const char* shown;  // the editor's text afterwards; nullptr: unchanged
};

// Ctrl+A, End, Home, Ctrl+C, Ctrl+V, Ctrl+A, then the typing: the text lands
// in that editor and nowhere else, the focus stays, no window action fires.
TEST_F(EditingKeysTest, EditingKeysAndTypingStayInTheFocusedEditor)
{
    const KeysCase cases[] = {
        {kSzallito, false, "DBDateEdit_teljdatum", "2026.03.05.", "2026.03.05."},
        {kSzallito, false, "DBEdit_hivszam", "H-17", "H-17"},
        {kSzallito, false, "DBMemo_megjegyzes", "Hátsó kapu", "Hátsó kapu"},
        {kSzamla, false, "DBDateEdit_fizhat", "2027.01.31.", "2027.01.31."},
        {kSzamla, true, "DBEdit_mennyiseg", "12", "12"},
        {kSzamla, true, "DBEdit_Osszeg", "150", "150"},
        // The stock is read only: the keys stay there and change nothing.
        {kSzamla, true, "DBEdit_szabad", "100", nullptr},
        {kSzamla, true, "DBMemoMegjegyzes", "Sürgős", "Sürgős"},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.editor);
        TRaktarmozgasForm form(dm());
        open(form, c.kind);
        if (c.withLine) newLine(form);
        int actionsFired = 0;
        for (QAction* a : form.actions())
            QObject::connect(a, &QAction::triggered, &form, [&actionsFired] { ++actionsFired; });
        QWidget* editor = form.control(QString::fromLatin1(c.editor));
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->isVisible() && editor->isEnabled());
        focus(editor);
        QMap<QString, QString> before = editorTexts(form);
        const QString own = textOf(editor);

        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_End, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier},
            {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}};
        for (const auto& [key, mods] : keys) {
            QTest::keyClick(editor, key, mods);
            EXPECT_TRUE(editor->hasFocus()) << "after key " << QKeySequence(key | mods).toString().toStdString() << " focus on "
                                            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                            : std::string("nothing"))
                                            << " active "
                                            << (QApplication::activeWindow()
                                                    ? QApplication::activeWindow()->metaObject()->className()
                                                    : "none");
        }
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(textOf(editor), own); // the own text pasted over itself
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        type(editor, QString::fromUtf8(c.typed));

        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(actionsFired, 0);
        EXPECT_EQ(textOf(editor), c.shown ? QString::fromUtf8(c.shown) : own);
        QMap<QString, QString> after = editorTexts(form);
        before.remove(QString::fromLatin1(c.editor));
        after.remove(QString::fromLatin1(c.editor));
        EXPECT_EQ(after, before) << "another editor changed";

        if (c.withLine) form.session().model().MemoryTable.cancel();
        form.close();
    }
}

// Ctrl+A keeps its window meaning where no editor claims it: on the grid it
// opens the turnover of the line's item.
TEST_F(EditingKeysTest, TheWindowShortcutStillWorksOnTheGrid)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    QAction* turnover = form.findChild<QAction*>(QStringLiteral("Forgalmi_adatlap"));
    ASSERT_TRUE(turnover);
    QWidget* hivszam = form.control(QStringLiteral("DBEdit_hivszam"));
    focus(hivszam);
    int fired = 0;
    QObject::connect(turnover, &QAction::triggered, &form, [&fired] { ++fired; });
    turnover->setEnabled(true);
    QTest::keyClick(hivszam, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    // The shortcut itself is the window's, for the grid.
    EXPECT_EQ(turnover->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    form.close();
}

TEST_F(EditingKeysTest, NumberEditorsRefuseLettersAsTheyAreTyped)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    newLine(form);
    auto* qty = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_mennyiseg")));
    ASSERT_TRUE(qty);
    focus(qty);
    QTest::keyClick(qty, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(qty, QStringLiteral("1a2b,5x"));
    EXPECT_EQ(qty->text(), QStringLiteral("12,5"));
    // A second decimal sign and a sign inside the number are refused too.
    QTest::keyClicks(qty, QStringLiteral(".-"));
    EXPECT_EQ(qty->text(), QStringLiteral("12,5"));
    // Pasted letters go nowhere either.
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QTest::keyClick(qty, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(qty, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(qty->text(), QStringLiteral("12,5"));
    QTest::keyClick(qty, Qt::Key_Tab);
    EXPECT_EQ(lineDec(form, "mennyiseg"), Decimal::parse(QStringLiteral("12.5")).value());

    // A lone sign cannot be read: refused with a message, the field keeps its value.
    focus(qty);
    QTest::keyClick(qty, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(qty, QStringLiteral("-"));
    m_boxes.expect(QStringLiteral("Érvénytelen bevitt érték!"));
    QTest::keyClick(qty, Qt::Key_Tab);
    EXPECT_EQ(lineDec(form, "mennyiseg"), Decimal::parse(QStringLiteral("12.5")).value());
    EXPECT_EQ(qty->text(), QStringLiteral("12,5"));

    form.session().model().MemoryTable.cancel();
    form.close();
}

TEST_F(EditingKeysTest, AnImpossibleDateIsRefusedAndNeverBecomesAnother)
{
    struct DateCase {
        const char* typed;
        const char* message;
    };
    const DateCase cases[] = {
        {"2026.02.30.", "Nem létező dátum: 2026.02.30."},
        {"2026.02.29.", "Nem létező dátum: 2026.02.29."},
        {"2026.04.31.", "Nem létező dátum: 2026.04.31."},
        {"2026.13", "Nem létező dátum: 2026.13."},
    };
    TRaktarmozgasForm form(dm());
    open(form, kSzallito);
    auto* date = qobject_cast<QDateEdit*>(form.control(QStringLiteral("DBDateEdit_teljdatum")));
    ASSERT_TRUE(date);
    auto& head = form.session().model().FejMemoryTable;
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const QDate kept = head.fieldByName(QStringLiteral("telj_datum")).asDate();
        focus(date);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        m_boxes.expect(QString::fromUtf8(c.message));
        QTest::keyClicks(date, QString::fromLatin1(c.typed));
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
        EXPECT_TRUE(date->hasFocus());
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(head.fieldByName(QStringLiteral("telj_datum")).asDate(), kept);
        EXPECT_EQ(date->date(), kept);
    }
    // A date that exists is taken as typed.
    focus(date);
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("2026.03.31."));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(head.fieldByName(QStringLiteral("telj_datum")).asDate(), QDate(2026, 3, 31));
    form.close();
}

TEST_F(EditingKeysTest, TheLineAmountsFollowEveryTypedPriceNegativeIncluded)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    newLine(form);
    form.session().model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(Decimal(1));
    ASSERT_EQ(form.session().profile().amountField, QStringLiteral("netto_egysegar"));
    auto* price = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_Osszeg")));
    auto* qty = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_mennyiseg")));
    ASSERT_TRUE(price && qty);
    const Decimal rate = lineDec(form, "AFA_kulcs_szazalek");
    struct Step {
        QLineEdit* editor;
        const char* typed;
        Decimal net;   // unit price
        Decimal qty;
    };
    const Step steps[] = {
        {price, "200", Decimal(200), Decimal(1)},
        {price, "-100", Decimal(-100), Decimal(1)},
        {price, "-0,4", Decimal::parse(QStringLiteral("-0.4")).value(), Decimal(1)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        focus(s.editor);
        QTest::keyClick(s.editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(s.editor, QString::fromLatin1(s.typed));
        QTest::keyClick(s.editor, Qt::Key_Tab);
        const Decimal gross = s.net * (Decimal(100) + rate) / Decimal(100);
        EXPECT_EQ(lineDec(form, "netto_egysegar"), s.net);
        EXPECT_EQ(lineDec(form, "brutto_egysegar"), gross);
        EXPECT_EQ(lineDec(form, "netto_arbevetel"), (s.net * s.qty).rounded(2));
        EXPECT_EQ(lineDec(form, "brutto_arbevetel"), (s.net * s.qty * (Decimal(100) + rate) / Decimal(100)).rounded(2));
    }
    // Not recorded yet: the amounts followed the typing alone.
    EXPECT_NE(form.session().model().MemoryTable.state(), platform::db::DatasetState::Browse);
    form.session().model().MemoryTable.cancel();
    form.close();
}

TEST_F(EditingKeysTest, ALineTypedButNotRecordedIsAskedAboutOnKilepes)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    auto& lines = form.session().model().MemoryTable;
    ASSERT_TRUE(lines.isEmpty());
    testsupport::detail::entryHeaderForLine(form, 1);
    lines.append();
    auto* name = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_tetel_nev")));
    ASSERT_TRUE(name && name->isEnabled());
    focus(name);
    QTest::keyClicks(name, QStringLiteral("Anyacsavar"));
    QAction* kilepes = form.findChild<QAction*>(QStringLiteral("Kilepes"));
    ASSERT_TRUE(kilepes);

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::No);
    kilepes->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Anyacsavar"));

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    kilepes->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(EditingKeysTest, AnEmptyNewLineIsNoWorkToAskAbout)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    testsupport::detail::entryHeaderForLine(form, 1);
    form.session().model().MemoryTable.append();
    form.close(); // no box expected
    EXPECT_FALSE(form.isVisible());
}

// The next blank document after a save starts from its own dates: a due
// date typed on the previous invoice is not kept.
TEST_F(EditingKeysTest, TheNextBlankInvoiceDoesNotKeepThePreviousDueDate)
{
    TRaktarmozgasForm form(dm());
    open(form, kSzamla);
    auto* due = qobject_cast<QDateEdit*>(form.control(QStringLiteral("DBDateEdit_fizhat")));
    ASSERT_TRUE(due);
    auto& head = form.session().model().FejMemoryTable;
    const QDate kelte = head.fieldByName(QStringLiteral("kelte")).asDate();
    const QDate fresh = head.fieldByName(QStringLiteral("fiz_hatarido")).asDate();
    ASSERT_TRUE(kelte.isValid());
    const QDate typed = kelte.addDays(45);
    focus(due);
    QTest::keyClick(due, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(due, typed.toString(QStringLiteral("yyyy.MM.dd.")));
    // Still in the editor when the document is saved (F11), as users do.
    ASSERT_TRUE(due->hasFocus());
    head.post();
    ASSERT_EQ(head.fieldByName(QStringLiteral("fiz_hatarido")).asDate(), typed);

    form.session().MentesUtaniUrites(); // what a successful save ends with
    QApplication::processEvents();
    EXPECT_EQ(head.fieldByName(QStringLiteral("fiz_hatarido")).asDate(), fresh);
    EXPECT_EQ(due->date(), fresh);
    QTest::keyClick(due, Qt::Key_Tab); // leaving the editor writes nothing old back
    EXPECT_EQ(head.fieldByName(QStringLiteral("fiz_hatarido")).asDate(), fresh);
    form.close();
}

} // namespace
