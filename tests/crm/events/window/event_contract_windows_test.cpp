// The event log and the contracts windows, shown offscreen and driven by
// real events: an entry typed and saved with its number, the program's kind
// kept, and a contract line typed and saved with its contract's totals.

#include <functional>

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "crm/contracts/window/szerzodesek_form.h"
#include "crm/events/window/esemeny_lista_form.h"
#include "crm/events/window/esemenyek_form.h"
#include "data/dm_connection.h"
#include "data/esemeny_naplo.h"
#include "data/pick_contract.h"
#include "data/pick_events.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "masters/memo_editor_form.h"
#include "support/firm_fixture.h"

namespace {

// Shows the event log, contract and event list windows against a test database, sends them mouse
// and key events, and checks the outcome in widgets, filter values, edit state or by SQL. The
// fixture supplies one partner (501) and one event kind (7), which the tests refer to by code.
// Picker windows and the memo editor are replaced by functions that answer at once, so a click on
// a pick button returns with a fixed code. Each test builds its form, shows it, waits until it is
// exposed and only then sends events. The replaced pickers live in the application's shared
// services, so they are taken out again after each test.
class EventContractWindows : public testsupport::FirmTest {
protected:
    EventContractWindows() : FirmTest("event_contract_windows") {}
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below already run on its database.
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban, fizetesmod, fizetesi_hat_ido) "
                            "VALUES (501, 'Alfa Kft.', 1, 1, 2, 8)"));
        // The pickers below answer with code 7, and the windows have to turn that into this row's
        // text, "Telefon".
        exec(QStringLiteral("INSERT INTO esemeny (kod, lang_0000040e) VALUES (7, 'Telefon')"));
    }
    void TearDown() override
    {
        // All three keys are erased whichever of them a test registered; a picker left here would
        // answer in later tests of the same process.
        app::services().pickers.erase(pick::EsemenyPicker::key());
        app::services().pickers.erase(pick::TetelPicker::key());
        app::services().pickers.erase(pick::UzletkotoPicker::key());
        FirmTest::TearDown();
    }
};

} // namespace

TEST_F(EventContractWindows, AnEntryIsTypedPickedAndSavedWithItsNumber)
{
    // This entry exists before the window opens, so it takes number 1 for the partner and the one
    // typed later must get number 2.
    esemenynaplo::AddNew_Esemeny(mainConnectionOf(dm()), 501, QStringLiteral("[Email] Ajánlat"), QString(), QDate(2026, 1, 5), QString(), QString(), 3);
    app::services().picker<pick::EsemenyPicker>() = std::make_shared<pick::FunctionPicker>(
        [](const pick::PickRequest&) { return pick::PickResult{QStringLiteral("7"), {}}; });
    TEsemenyNaploForm f(dm(), nullptr, &conn());
    // The partner is set before show(), since the name label is checked as soon as the window is
    // up.
    f.PartnerKod = 501;
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.PartnerNevLabel->text(), QStringLiteral("Alfa Kft."));
    // The appended e-mail: its kind stays, its status can be asked.
    EXPECT_FALSE(f.EsemenyButton->isEnabled());
    EXPECT_TRUE(f.EmailButton->isEnabled());
    EXPECT_FALSE(f.KapcsoltDokumentumButton->isEnabled());
    // A new entry has no kind yet, so the kind button that was locked for the appended entry must
    // open up.
    f.Ujtetel->trigger();
    EXPECT_TRUE(f.EsemenyButton->isEnabled());
    QTest::mouseClick(f.EsemenyButton, Qt::LeftButton);
    EXPECT_EQ(f.EsemenyEdit->text(), QStringLiteral("Telefon"));
    f.MegjegyzesEdit->setFocus();
    QTest::keyClicks(f.MegjegyzesEdit, QStringLiteral("visszahivas"));
    f.Rogzites->trigger();
    // The kind in the WHERE picks out the typed entry. The result joins its number, kind and note:
    // second entry, kind 7, the typed text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT naploszam || ':' || esemeny_kod || ':' || megjegyzes FROM esemeny_naplo "
                                    "WHERE esemeny_kod = 7")),
              QStringLiteral("2:7:visszahivas"));
    f.reject();
}

TEST_F(EventContractWindows, AContractLineIsTypedAndSavedWithTheTotals)
{
    // The item's VAT key decides the gross total expected at the end: 3000 net becomes 3810, which
    // is 27 percent on top.
    exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
                        "VALUES (300, 'Karbantartás', 0, 1, 1, 1)"));
    // The last value, a period of 3, is where the new line's quantity of 3 comes from. The header
    // is inserted without totals, so those read later were written by saving the line.
    exec(QStringLiteral("INSERT INTO szerzodes_fej (kod, partner_kod, leiras, bizonylat_fajta, mozgasnem_kod, vonatkozo_idoszak) "
                        "VALUES (40, 501, 'Karbantartás', 5, 6, 3)"));
    app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>(
        [](const pick::PickRequest&) { return pick::PickResult{QStringLiteral("300"), {}}; });
    TSzerzodesekForm f(dm(), nullptr, &conn());
    f.PartnerKod = 501;
    f.resize(1300, 720);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Szerződések"));
    EXPECT_TRUE(f.Import->isEnabled());
    ASSERT_EQ(f.DBGridMAIN->model()->rowCount(), 1);
    // The line has to be started before the item is picked; the quantity is checked only after
    // both steps.
    QTest::mouseClick(f.UjSorButton, Qt::LeftButton);
    QTest::mouseClick(f.TetelButton, Qt::LeftButton);
    EXPECT_EQ(f.MennyisegEdit->text(), QStringLiteral("3")); // a quarterly contract
    // Typed keys are added to what the field holds, so a price already filled in would otherwise
    // mix with the 1000.
    f.EgysegarEdit->clear();
    QTest::keyClicks(f.EgysegarEdit, QStringLiteral("1000"));
    QTest::mouseClick(f.SorRogzitesButton, Qt::LeftButton);
    // The totals are read from the contract's header, not from the line: 3 x 1000 = 3000 net and
    // 3000 x 1.27 = 3810 gross. Compared as text, they must also carry exactly four decimals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT netto_arbevetel_vegosszeg::text || ':' || brutto_arbevetel_vegosszeg::text "
                                    "FROM szerzodes_fej WHERE kod = 40")),
              QStringLiteral("3000.0000:3810.0000"));
    EXPECT_EQ(f.SorokGrid->model()->rowCount(), 1);
    f.reject();
}

TEST_F(EventContractWindows, AContractMemoOpensInTheMemoEditorOnDoubleClick)
{
    // Only the note is filled in, with one line, so the text handed to the editor below can be
    // told from the two empty memos.
    exec(QStringLiteral("INSERT INTO szerzodes_fej (kod, partner_kod, leiras, bizonylat_fajta, mozgasnem_kod, vonatkozo_idoszak, "
                        "megjegyzes) VALUES (41, 501, 'Bérlet', 5, 6, 1, 'első sor')"));
    QString heading;
    QStringList given;
    bool accept = false;
    // Runs in place of the editor window. The lines go in and come back through the same
    // reference, and the return value says whether the edit was accepted. It holds references to
    // this test's locals, so it must be taken out before they go.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& h) {
        heading = h;
        given = lines;
        if (accept) lines = QStringList{QStringLiteral("első sor"), QStringLiteral("második sor")};
        return accept;
    });
    TSzerzodesekForm f(dm(), nullptr, &conn());
    f.PartnerKod = 501;
    f.resize(1300, 720);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.DBGridMAIN->model()->rowCount(), 1);
    struct Eset {
        QPlainTextEdit* memo;
        const char* heading;
    };
    for (const Eset& e : {Eset{f.ReszleteiMemo, "Szerződés részletei"},
                          Eset{f.ZaradekMemo, "Szerződés számlára kerülő záradéka"}}) {
        // A text edit receives its mouse events on the viewport, so the double click goes there
        // and not to the widget itself. The runner still declines, so these two rounds only check
        // the headings.
        QTest::mouseDClick(e.memo->viewport(), Qt::LeftButton);
        EXPECT_EQ(heading, QString::fromUtf8(e.heading));
    }
    // "Visszavon": nothing changes, the contract is not put into edit.
    QTest::mouseDClick(f.MegjegyzesMemo->viewport(), Qt::LeftButton);
    EXPECT_EQ(heading, QStringLiteral("Szerződés számlára kerülő megjegyzése"));
    EXPECT_EQ(given, QStringList{QStringLiteral("első sor")});
    EXPECT_FALSE(f.editor().isEditing());
    // "Rögzít": the contract goes into edit with the edited text.
    accept = true;
    QTest::mouseDClick(f.MegjegyzesMemo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(f.editor().isEditing());
    EXPECT_EQ(f.MegjegyzesMemo->toPlainText(), QStringLiteral("első sor\nmásodik sor"));
    // Removes the runner while the variables it refers to still exist.
    TMemo_editorForm::setRunner({});
    f.editor().Visszavonas();
    f.reject();
}

TEST_F(EventContractWindows, TheEventListsKindAndAgentArePickedWithF2AndClearedWithDelete)
{
    exec(QStringLiteral("INSERT INTO uzletkoto (kod, nev) VALUES (4, 'Kiss Anna')"));
    app::services().picker<pick::EsemenyPicker>() = std::make_shared<pick::FunctionPicker>(
        [](const pick::PickRequest&) { return pick::PickResult{QStringLiteral("7"), {}}; });
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<pick::FunctionPicker>(
        [](const pick::PickRequest&) { return pick::PickResult{QStringLiteral("4"), {}}; });
    Tesemeny_listaForm f(dm(), nullptr, &conn());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Each edit: its picked name and code, and what Delete leaves (every kind: 0, every agent: -1).
    const struct {
        QLineEdit* edit;
        QString nev;
        // A function and not a value, so that each check reads the filter as it stands at that
        // moment.
        std::function<int()> kod;
        int kivalasztott, ures;
    } esetek[] = {
        {f.Edit_esemeny, QStringLiteral("Telefon"), [&f] { return f.szuro().esemeny; }, 7, 0},
        {f.Edit_uzletkoto, QStringLiteral("Kiss Anna"), [&f] { return f.szuro().uzletkoto; }, 4, -1},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev.toStdString());
        // The untouched filter must equal the cleared one: 0 for the kind, -1 for the agent.
        EXPECT_EQ(e.kod(), e.ures);
        QTest::keyClick(e.edit, Qt::Key_F2);
        EXPECT_EQ(e.edit->text(), e.nev);
        EXPECT_EQ(e.kod(), e.kivalasztott);
        // Delete has to reset the code together with the text; an empty field with the old code
        // behind it would go on filtering.
        QTest::keyClick(e.edit, Qt::Key_Delete);
        EXPECT_TRUE(e.edit->text().isEmpty());
        EXPECT_EQ(e.kod(), e.ures);
    }
    f.reject();
}
