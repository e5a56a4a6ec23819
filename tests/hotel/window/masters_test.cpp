// The hotel master tables on the master-table editor: the one default guest
// category, the filters (a room without description listed), the room-kind
// text and a room kind in use.

#include <memory>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "data/windows/rules/master_editor.h"
#include "hotel/masters/hotel_masters.h"
#include "importexport/desktop_table_import.h"
#include "importexport/window/import_dialog_form.h"
#include "platform/db/mem_table.h"
#include "shell/window_registry.h"
#include "shell/wire_importexport.h"
#include "support/modal_window.h"
#include "support/one_row_dbf.h"
#include "hotel/masters/window/hotel_master_forms.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "support/firm_fixture.h"

using hotel::HotelTorzs;
using platform::ui::DialogButton;

namespace {

// Gives each test a database with two room kinds and three rooms, and helpers that drive a master
// editor without its window. The tests depend on the exact rows inserted here.
class HotelMasters : public testsupport::FirmTest {
protected:
    HotelMasters() : FirmTest("hotel_masters") {}
    void SetUp() override
    {
        // The base set-up has to come first, since the inserts below already use its connection.
        FirmTest::SetUp();
        // Each room has a part: 5 uses kind 1, which blocks that kind's deletion; 6 has no
        // description and kind 0, which matches no kind; 7 is the one set inactive later.
        conn().execScript(QStringLiteral("INSERT INTO _57_szoba_faja (kod, nev) VALUES (1, 'Apartman'), (2, 'Szoba');"
                            "INSERT INTO _57_szobak (kod, nev, leiras, szoba_fajta) VALUES (5, 'Szállás fent', 'emeleti', 1),"
                            " (6, 'Bükk', NULL, 0), (7, 'Fenyő', 'Földszint', 2)"));
    }
    // The profile and the hooks must be built for the same table value. The caller owns the editor
    // and can destroy it to start again from the stored rows.
    std::unique_ptr<master::MasterEditor> editor(HotelTorzs t)
    {
        auto ed = std::make_unique<master::MasterEditor>(dm(), hotel::hotelProfile(t), hotel::hotelHooks(dm(), t));
        ed->show();
        return ed;
    }
    // Walks the editor's own query and leaves it past the last row, so a caller that goes on to
    // edit has to call first() again.
    static QStringList names(master::MasterEditor& ed, const char* field = "nev")
    {
        QStringList out;
        auto& q = ed.query();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QLatin1String(field)).asString();
        return out;
    }
    // Joins the names of all rows flagged as default. Two defaults would give two names and none
    // would give an empty result, so one comparison checks both which row it is and that it is
    // alone.
    QString defaults()
    {
        return scalar(QStringLiteral("SELECT string_agg(nev, ',' ORDER BY kod) FROM _57_szemely_fajta WHERE alapertelmezett = 1"));
    }
    // Follows the editor's own path: open a new row, fill its fields, save. The rule about the
    // single default is exercised by the save, so plain SQL inserts would not test it.
    void ujKategoria(master::MasterEditor& ed, const QString& nev, int alap)
    {
        ed.Ujtetel();
        ed.query().fieldByName(QStringLiteral("nev")).setValue(nev);
        ed.query().fieldByName(QStringLiteral("alapertelmezett")).setValue(alap);
        ed.query().fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        ed.Rogzites();
    }
};

TEST_F(HotelMasters, OneDefaultGuestCategory)
{
    auto ed = editor(HotelTorzs::SzemelyFajta);
    // Saved with the flag at 0, yet it must come out as the default, because no other row exists
    // to carry it.
    ujKategoria(*ed, QStringLiteral("Felnőtt"), 0);
    EXPECT_EQ(defaults(), QStringLiteral("Felnőtt")) << "the first row is the default";
    ujKategoria(*ed, QStringLiteral("Gyermek"), 0);
    EXPECT_EQ(defaults(), QStringLiteral("Felnőtt"));
    ujKategoria(*ed, QStringLiteral("Diák"), 1);
    EXPECT_EQ(defaults(), QStringLiteral("Diák")) << "ticking moves it";
    // Deleting by SQL goes round the editor's rules and leaves Gyermek as the only row with the
    // flag at 0, a state from which the next save must recover.
    exec(QStringLiteral("DELETE FROM _57_szemely_fajta WHERE nev <> 'Gyermek'"));
    // The old editor is destroyed before the new one is built; assigning directly would create the
    // second while the first still exists.
    ed.reset();
    ed = editor(HotelTorzs::SzemelyFajta);
    // Confirms the starting state before the edit. The coalesce is needed because a NULL joined
    // with || would turn the whole text into NULL.
    ASSERT_EQ(scalar(QStringLiteral("SELECT string_agg(nev || ':' || coalesce(hasznalatban, -1) || ':' || alapertelmezett, ',') FROM _57_szemely_fajta")),
              QStringLiteral("Gyermek:1:0"));
    ASSERT_EQ(names(*ed), QStringList{QStringLiteral("Gyermek")}) << ed->query().sql().lines().join(u'|').toStdString()
                                                                  << " nev=" << ed->query().param(QStringLiteral("nev")).toString().toStdString();
    // names() left the query at its end, so the cursor is put back on the row to be modified.
    ed->query().first();
    ed->Modositas();
    // Sets the flag to 0 explicitly and changes another field too, so the save has a real change
    // to store while it must still keep the only row as the default.
    ed->query().fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
    ed->query().fieldByName(QStringLiteral("leiras")).setValue(QStringLiteral("14 év alatt"));
    ed->Rogzites();
    EXPECT_EQ(defaults(), QStringLiteral("Gyermek")) << "the only row stays the default";
    // Three inserts and one modification went through the editor and make 4 entries; the SQL
    // delete adds none.
    EXPECT_EQ(audit(QStringLiteral("SZEMÉLY BESOROLÁS")).size(), 4);
}

TEST_F(HotelMasters, FiltersAndTexts)
{
    auto szobak = editor(HotelTorzs::Szobak);
    EXPECT_EQ(names(*szobak).size(), 3) << "a room without a description is listed";
    // Lower-case text finds a name with a capital, so the name filter ignores case, unlike the
    // description filter below. A filter value takes effect with Frissit.
    szobak->setFilterValue(QStringLiteral("nev"), QStringLiteral("szá"));
    szobak->Frissit();
    EXPECT_EQ(names(*szobak), QStringList{QStringLiteral("Szállás fent")});
    // The name filter has to be cleared first: Fenyő does not contain the typed text, so with both
    // filters on the later match would fail.
    szobak->setFilterValue(QStringLiteral("nev"), QString());
    szobak->setFilterValue(QStringLiteral("leiras"), QStringLiteral("föld"));
    szobak->Frissit();
    EXPECT_TRUE(names(*szobak).isEmpty()) << "the description filter is case-sensitive";
    szobak->setFilterValue(QStringLiteral("leiras"), QStringLiteral("Föld"));
    szobak->Frissit();
    EXPECT_EQ(names(*szobak), QStringList{QStringLiteral("Fenyő")});
    szobak->setFilterValue(QStringLiteral("leiras"), QString());
    szobak->Frissit();
    // Sorted so that the check does not depend on the list's order. Room 6 has kind 0 and gives
    // the empty text, which sorts first.
    QStringList fajtak = names(*szobak, "szoba_fajta_text");
    fajtak.sort();
    EXPECT_EQ(fajtak, (QStringList{QString(), QStringLiteral("Apartman"), QStringLiteral("Szoba")}));
    EXPECT_EQ(hotel::szobaFajtaText(dm(), 0), QString());

    // The status choice.
    exec(QStringLiteral("UPDATE _57_szobak SET hasznalatban = 0 WHERE kod = 7"));
    // No status was chosen, and the room just set to 0 drops out, 3 becoming 2: the list shows
    // only rooms in use until told otherwise.
    szobak->Frissit();
    EXPECT_EQ(names(*szobak).size(), 2);
    szobak->setFilterValue(QLatin1String(hotel::kStatuszSzuro), QStringLiteral("Inaktív"));
    szobak->Frissit();
    EXPECT_EQ(names(*szobak), QStringList{QStringLiteral("Fenyő")});
    // This choice lifts the status condition, so the two active rooms and the inactive one are
    // listed together.
    szobak->setFilterValue(QLatin1String(hotel::kStatuszSzuro), QStringLiteral("Mind"));
    szobak->Frissit();
    EXPECT_EQ(names(*szobak).size(), 3);
}

TEST_F(HotelMasters, UsedRoomKindAndRoomStay)
{
    auto fajtak = editor(HotelTorzs::SzobaFajta);
    fajtak->query().first();
    // Makes sure that the cursor stands on kind 1, the one room 5 refers to; deleting an unused
    // kind would not be refused.
    ASSERT_EQ(fajtak->query().fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Apartman"));
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    // Matched by containment, so the refusal may carry more text around this sentence. It is
    // expected second, after the Yes to the question.
    dialogs->expect({QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez."),
                     DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains, {}});
    fajtak->setInteractive(true);
    platform::ui::runAction([&] { fajtak->Torles(); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_szoba_faja WHERE kod = 1")), 1);
}

TEST_F(HotelMasters, WindowsOpenWithTheirTexts)
{
    TEGYEDI_57_szobakForm szobak(dm());
    szobak.show();
    QTest::qWait(10);
    EXPECT_EQ(szobak.StatuszCombo->currentText(), QStringLiteral("Aktív"));
    // The rooms are inserted without a status and still count as active, so this choice and the
    // one for all rooms both give 3.
    EXPECT_EQ(szobak.editor().query().recordCount(), 3);
    szobak.StatuszCombo->setCurrentText(QStringLiteral("Mind"));
    EXPECT_EQ(szobak.editor().query().recordCount(), 3);
    szobak.close();
    TEGYEDI_57_szemely_fajtaForm kat(dm());
    EXPECT_EQ(kat.windowTitle(), QStringLiteral("Vendégek (személyek) besorolás törzse"));
    TEGYEDI_57_etkezes_fajtaForm etk(dm());
    EXPECT_EQ(etk.windowTitle(), QStringLiteral("Étkezés fajták"));
    TEGYEDI_57_szoba_fajtaForm szf(dm());
    EXPECT_EQ(szf.windowTitle(), QStringLiteral("Szálláshely fajták"));
}

// "Adatok importálása külső fájlból" of the room kinds, rooms and meal kinds
// opens the Paradox/dBase import on the window's own list, whose rows it
// copies through that list.
TEST_F(HotelMasters, TheImportCopiesADesktopTableThroughTheWindowsList)
{
    const QString path = m_root.filePath(QStringLiteral("szobafajta.dbf"));
    // In DOS code page 852 the byte A2 is ó and 94 is ö, so the name must arrive in the database
    // as Tórök. This checks the character conversion along with the copy.
    ASSERT_TRUE(testsupport::writeOneRowDbf(path, QByteArray("T\xa2r\x94k")));

    // The fixture's kinds took their keys by hand.
    exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('_57_szoba_faja', 'kod'), 100)"));
    shell::wireImportExport(shell::Windows());
    // The runners and the window registry outlast the test, so they are reset by a guard, which
    // also runs when an ASSERT returns early.
    const auto undo = qScopeGuard([] {
        master::setImportRunner({});
        master::setExportRunner({});
        shell::Windows().DestroyWindows();
    });
    TEGYEDI_57_szoba_fajtaForm szf(dm());
    szf.show();
    ASSERT_TRUE(szf.Import);
    EXPECT_EQ(szf.Import->text(), QStringLiteral("Adatok importálása külső fájlból"));
    EXPECT_TRUE(szf.PopupMenu->actions().contains(szf.Import));
    platform::db::Query* storage = nullptr;
    // Has to be registered before the trigger, because the import window is modal and the handler
    // works while it is open. If a step inside returns early, the import does not run and the row
    // count at the end fails.
    testsupport::onNextModal<TImport_dialogForm>([&](TImport_dialogForm& w) {
        storage = w.StorageZQuery;
        if (!w.import()) return;
        w.openSource(path);
        platform::db::MemTable& m = w.import()->FieldMemoryTable();
        // Moves to the mapping row of the target field NEV; the edit and post then pair it with
        // the column of the same name in the source table.
        if (!m.locate(QStringLiteral("DestinationField"), QStringLiteral("NEV"))) return;
        m.edit();
        m.fieldByName(QStringLiteral("SourceField")).setAsString(QStringLiteral("NEV"));
        m.post();
        // Both dialogs are queued before the click that starts the import. Answering No declines
        // the deletion before the copying starts.
        dialogs->expect(importexport::DesktopTableImport::deleteQuestion(), platform::ui::DialogButton::No);
        dialogs->expect(importexport::DesktopTableImport::doneMessage());
        QTest::mouseClick(w.Inditas, Qt::LeftButton);
    });
    szf.Import->trigger();
    // Compares addresses: the import must work on the window's own query object, not on another
    // one over the same table.
    EXPECT_EQ(storage, &szf.editor().query());
    EXPECT_TRUE(dialogs->unanswered().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _57_szoba_faja WHERE nev = 'Tórök'")).toInt(), 1);
}

} // namespace
