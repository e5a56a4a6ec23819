// Ctrl+A on a document line opens the turnover of the line's item, from the
// document's source warehouse, for every partner.
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>

#include "documents/entry/session/entry_windows.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/document_entry/entry_fixture.h"
#include "support/entry_lines.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;

namespace {

class EntryHookTest : public entrytest::EntryTest {};

TEST_F(EntryHookTest, CtrlAOnALineOpensTheTurnoverPreset)
{
    struct Hivas {
        int tetel, raktar, fajta;
    };
    QList<Hivas> hivasok;
    // Replaces the opening of the turnover window with a recorder, so the test sees the arguments
    // and no window appears.
    entryWindows().forgalmiAdatlap = [&](int tetel, int raktar, int fajta) { hivasok.append({tetel, raktar, fajta}); };
    // The hook is shared and its lambda refers to the local list. The guard clears it on every way
    // out, a failed ASSERT included, and runs before the list is destroyed because it was declared
    // later.
    const auto reset = qScopeGuard([] { entryWindows().forgalmiAdatlap = nullptr; });
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) "
                                                    "VALUES (2, 'Bolt', 1, 1) ON CONFLICT DO NOTHING"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                                    "mennyisegi_egyseg) VALUES (77, 'Csavar', 1, 1, 1, 1) ON CONFLICT DO NOTHING"));
    TRaktarmozgasForm form(dm());
    // This 5 is the value expected back as fajta at the end.
    form.pressTypeButton(5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets the form's timer finish, for at most two seconds, before a line is added.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
    testsupport::addLine(form, 2, 77);
    auto& lines = form.session().model().MemoryTable;
    ASSERT_EQ(lines.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 77);

    form.DBGridMAIN->setFocus();
    // Focus may arrive through the event loop, so it is awaited before the key is sent.
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());
    QTest::keyClick(form.DBGridMAIN, Qt::Key_A, Qt::ControlModifier);
    // An ASSERT, because the lines below index the first call.
    ASSERT_EQ(hivasok.size(), 1);
    EXPECT_EQ(hivasok[0].tetel, 77);
    EXPECT_EQ(hivasok[0].raktar, 2);
    EXPECT_EQ(hivasok[0].fajta, 5);

    // The answer has to be registered before close(), which asks about the unrecorded document.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"),
                   platform::ui::DialogButton::Yes);
    form.close();
}

} // namespace
