// The document lists' "Tételhez kapcsolódó polcadatok" opens the shelf rows
// of the selected line in the shell's window.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "planning/shelves/window/tetel_raktar_polcrendszer_form.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"

namespace {

class ShelfRowsWiring : public ShellTest {
protected:
    ShelfRowsWiring() : ShellTest("shell_shelf_rows")
    {
        shell::RegisterWindows();
        // A main window closed by an earlier test ended the application's
        // loop: the loop runs once more to clear that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // Returns as soon as the exit queued above runs; without that timer the loop would not
        // end.
        QApplication::exec();
    }
    // Runs before the base destructor, so the windows go while the data module still exists.
    ~ShelfRowsWiring() override { shell::Windows().DestroyWindows(); }
};

TEST_F(ShelfRowsWiring, TheSelectedLinesShelfRowsOpenAndNoLineOpensNothing)
{
    // One statement makes both the document and its line, and the last SELECT hands back the
    // line's kod. The item is the lowest non-zero kod in tetel, so the template must contain one.
    const std::string line = sql(
        "WITH f AS (INSERT INTO raktar_mozgas_fej (bizonylat_fajta) VALUES (1) RETURNING kod), "
        "m AS (INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, csak_fobizonylat_tetel) "
        "SELECT f.kod, (SELECT min(kod) FROM tetel WHERE kod <> 0), 5, 0, 0, 1 FROM f RETURNING kod) SELECT kod FROM m");
    ASSERT_FALSE(line.empty());
    sql("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES (" + line + ", 'A1', 2), (" + line + ", 'B2', 3)");

    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.tetelKod = std::stoi(line);
    int rows = -1;
    // Queued before the call below, which does not return until the window is closed. The lambda
    // runs inside that call, counts the rows and closes the window.
    QTimer::singleShot(0, [&rows] {
        QWidget* w = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                w = shell::Windows().Existing(QStringLiteral("Tratkar_mozgas_polcrendszerForm"));
                return w && w->isVisible();
            },
            15000);
        EXPECT_TRUE(shown);
        // A missing window leaves rows at -1, so the count check fails too.
        if (!w) return;
        rows = w->findChild<QTableWidget*>()->rowCount();
        w->close();
    });
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("polcrendszer"), env);
    EXPECT_EQ(rows, 2);

    // No line selected: nothing opens.
    env.tetelKod = 0;
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("polcrendszer"), env);
    QWidget* w = shell::Windows().Existing(QStringLiteral("Tratkar_mozgas_polcrendszerForm"));
    // The window of the first half may still exist hidden in the registry, so an invisible one
    // counts as not opened.
    EXPECT_TRUE(!w || !w->isVisible());
}

} // namespace
