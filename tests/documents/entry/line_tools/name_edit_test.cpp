// The printed full name of a line: read-only until double-clicked while the
// document has lines, read-only again once left.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "documents/entry/window/raktarmozgas_form.h"
#include "line_tools_fixture.h"
#include "support/entry_lines.h"

namespace linetools {
namespace {

using platform::ui::DialogButton;

// Base colour expected while the name cannot be edited; the test pairs it with isReadOnly(), so
// flag and colour have to change together.
const QColor kCsakOlvashato(0xFF, 0xFF, 0xBF);

class NameEditTest : public LineToolsTest {};

TEST_F(NameEditTest, ADoubleClickOpensTheFullNameAndLeavingClosesIt)
{
    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5));
    auto* nev = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_Nev_teljes")));
    auto* fokszam = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_fokszam")));
    ASSERT_NE(nev, nullptr);
    ASSERT_NE(fokszam, nullptr);
    EXPECT_TRUE(nev->isReadOnly());
    EXPECT_EQ(nev->palette().color(QPalette::Base), kCsakOlvashato);

    // No line yet: it stays closed.
    QTest::mouseDClick(nev, Qt::LeftButton);
    EXPECT_TRUE(nev->isReadOnly());

    // The same double click that did nothing above succeeds below, so the presence of a line is
    // what decides.
    testsupport::addLine(form, 1, QStringLiteral("Csavar"));
    // The table must be in edit before a field is set, and it stays in edit through both cases
    // until the post() near the end.
    form.session().model().MemoryTable.edit();
    form.session().model().MemoryTable.fieldByName(QStringLiteral("Nev_teljes")).setAsString(QStringLiteral("Csavar M6"));
    QTRY_COMPARE(nev->text(), QStringLiteral("Csavar M6"));

    struct Case {
        QLineEdit* clicked;
    };
    // Double-clicking either edit opens the name, but the text is checked as selected only when
    // the name itself was clicked. The second case relies on the first having closed the name
    // again.
    for (const Case& c : {Case{nev}, Case{fokszam}}) {
        SCOPED_TRACE(c.clicked->objectName().toStdString());
        QTest::mouseDClick(c.clicked, Qt::LeftButton);
        EXPECT_FALSE(nev->isReadOnly());
        EXPECT_EQ(nev->palette().color(QPalette::Base), QColor(Qt::white));
        if (c.clicked == nev) {
            EXPECT_EQ(nev->selectedText(), "Csavar M6");
        }
        // Leaving the edit closes it again.
        c.clicked->setFocus();
        // Focus has to have arrived on the clicked edit before it moves to the grid, otherwise
        // there is no leaving to close the name.
        QTRY_VERIFY(c.clicked->hasFocus());
        form.DBGridMAIN->setFocus();
        QTRY_VERIFY(nev->isReadOnly());
        EXPECT_EQ(nev->palette().color(QPalette::Base), kCsakOlvashato);
    }
    form.session().model().MemoryTable.post();
    // The answer is registered before close(), which asks the question while it runs.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

} // namespace
} // namespace linetools
