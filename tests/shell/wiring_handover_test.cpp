// Runs after the rights tests (the file order of the suite): it registers
// the shell's windows for the whole run, as the shelf-rows test does.

// The work sheet's hand-over paper on its two roads, as the shell wires
// them: the documents window's "Átvételi elismervény nyomtatás" asks first
// and prints two copies on Yes; the entry window's save hook (its save asked
// already) prints them straight.

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "data/services.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "shell_fixture.h"
#include "support/pdf_output.h"

namespace {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

class HandoverWiring : public ShellTest {
protected:
    HandoverWiring() : ShellTest("shell_handover")
    {
        shell::RegisterWindows();
        // A main window closed by an earlier test ended the application's
        // loop: the loop runs once more to clear that.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
    ~HandoverWiring() override { shell::Windows().DestroyWindows(); }
};

TEST_F(HandoverWiring, DocumentsWindowAsksAndTheEntryWindowsHookPrintsTwoCopies)
{
    const std::string kod = sql(
        "WITH f AS (INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, hivszam, munkalap_helyszin_kod, "
        "munkalap_helyszin) VALUES (25, 'MU-1', 'ML-1', 2, 'Fúrógép HX-2') RETURNING kod), "
        "b AS (INSERT INTO bizonylatszoveg_fej (fej_kod) SELECT kod FROM f) SELECT kod FROM f");
    ASSERT_FALSE(kod.empty());
    QTemporaryDir dir;
    testsupport::PdfOutput out(dir.path());
    app::services().printOutput = &out;
    IniFunct::MainTable.BizPrint = 0; // the copies go without the dialog on screen
    auto vissza = qScopeGuard([] { app::services().printOutput = nullptr; });

    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.Fajta = 25;
    env.kod = std::stoi(kod);
    const QString kerdes = QStringLiteral("Átvételi elismervényt nyomtatunk?");
    boxes.expect(ScriptedDialogService::Expectation{kerdes, DialogButton::No, ScriptedDialogService::Match::Exact,
                                                    platform::ui::dialogCaption()});
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("Atveteli_elismerveny_nyomtatas"), env);
    EXPECT_TRUE(out.files.isEmpty());
    boxes.expect(ScriptedDialogService::Expectation{kerdes, DialogButton::Yes, ScriptedDialogService::Match::Exact,
                                                    platform::ui::dialogCaption()});
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("Atveteli_elismerveny_nyomtatas"), env);
    ASSERT_EQ(out.files.size(), 2);
    const QString t = testsupport::pdfText(out.files[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Átvételi elismervény")));
    EXPECT_TRUE(t.contains(QStringLiteral("ML-1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Fúrógép HX-2")));

    // No row selected: no question, nothing printed.
    env.kod = 0;
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("Atveteli_elismerveny_nyomtatas"), env);
    EXPECT_EQ(out.files.size(), 2);

    out.files.clear();
    const auto& hook = TRaktarmozgasForm::munkalapAtvetelNyomtatas();
    ASSERT_TRUE(bool(hook));
    hook(std::stoi(kod));
    EXPECT_EQ(out.files.size(), 2);
}

} // namespace
