// The issue of a warehouse's whole free stock: one line per item with free
// stock, its free units, prices as typed, and what follows the filling.

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtTest/QTest>

#include "documents/entry/session/keszlet_kivezetes.h"
#include "line_tools_fixture.h"
#include "platform/ui/action_boundary.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace linetools {
namespace {

using namespace documents::entry;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

const QString kTorles = QStringLiteral("Nem rögzített bizonylat van a panelon, valóban törölni kívánja?");

class StockIssueTest : public LineToolsTest {
protected:
    void SetUp() override
    {
        LineToolsTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_egyedi; DELETE FROM tetel_raktar;
UPDATE _setup SET bizonylat_visszadatumozas = 0 WHERE userid = 'admin';
UPDATE _setup_main SET szamla_sorszam_telephelyenkent_elkulonitve = 0, szamla_bizonylat_hivatkozas_szallito = 0,
       szallitobol_szamlazaskor_idoszak_feltuntetese = 0;
)SQL"));
        // Warehouse 2: goods free 2, a serial item free 5 of which three
        // units are free, a reserved-only item and one with nothing free.
        stock(100, 2, "2", "0", "2");
        stock(110, 2, "5", "0", "5");
        stock(111, 2, "4", "4", "0");
        stock(102, 2, "0", "0", "0");
        stock(100, 1, "9", "0", "9");
        for (const char* sn : {"SN-1", "SN-2", "SN-3", "SN-4"}) {
            const QString egyed = returned(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) "
                                                     "ON CONFLICT (egyedi_azonosito) DO UPDATE SET hasznalatban = 1 "
                                                     "RETURNING kod"),
                                      {QString::fromLatin1(sn)});
            // SN-4 is reserved in full.
            const bool foglalt = QByteArray(sn) == "SN-4";
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, "
                                                            "mennyiseg, foglalt, szabad) VALUES (110, 2, $1::int, 1, $2::numeric, $3::numeric)"),
                           {egyed.toInt(), foglalt ? QStringLiteral("1") : QStringLiteral("0"),
                                              foglalt ? QStringLiteral("0") : QStringLiteral("1")});
        }
    }

    // An invoice from warehouse 2, dated today.
    std::unique_ptr<DocumentSession> invoice(bool onScreen = false)
    {
        auto s = session(5, onScreen, 2, 0);
        head(*s, "telj_datum", s->SzerverIdo.Date);
        head(*s, "fiz_hatarido", s->SzerverIdo.Date);
        head(*s, "fizetesmod_kod", 2);
        head(*s, "penzeszkoz_kod", 1); // paid by transfer to the bank account
        s->model().FejMemoryTable.post();
        return s;
    }
};

TEST_F(StockIssueTest, EveryItemWithFreeStockBecomesALineWithItsFreeUnits)
{
    auto s = invoice();
    QStringList steps;
    QString heading;
    int hidden = 0;
    QObject::connect(s.get(), &DocumentSession::progressShown, [&](const QString& h, int) { heading = h; });
    QObject::connect(s.get(), &DocumentSession::progressStep, [&](int, const QString& t) { steps << t; });
    QObject::connect(s.get(), &DocumentSession::progressHidden, [&] { ++hidden; });
    Keszlet_teljes_kivezetesenek_elokeszitese(*s);

    platform::db::MemTable& t = s->model().MemoryTable;
    EXPECT_EQ(column(t, "tetel_kod"), (QStringList{"100", "110"}));
    EXPECT_EQ(decColumn(t, "mennyiseg"), (QStringList{"2", "5"}));
    EXPECT_EQ(decColumn(t, "szabad"), (QStringList{"2", "5"}));
    EXPECT_EQ(column(t, "tetel_nev"), (QStringList{"Áru", "Egyedi áru"}));
    EXPECT_EQ(column(t, "sor2"), (QStringList{"ARU-2", "EGY"}));
    EXPECT_EQ(column(t, "csak_fobizonylat_tetel"), (QStringList{"0", "0"}));
    // Priced for the partner, unit prices at two decimals halves to even.
    EXPECT_EQ(decColumn(t, "netto_egysegar"), (QStringList{"100", "1000"}));
    EXPECT_EQ(decColumn(t, "brutto_egysegar").value(0), "127");
    EXPECT_EQ(decColumn(t, "lista_egysegar_netto"), (QStringList{"100", "1000.005"}));
    EXPECT_EQ(column(t, "egyedi").value(1), "1");
    EXPECT_EQ(decColumn(t, "egyed_mennyiseg"), (QStringList{"0", "3"}));
    // The serial item's free units, and no unit row for the goods.
    platform::db::MemTable& e = s->model().EgyediMemoryTable;
    EXPECT_EQ(column(e, "egyedi_azonosito"), (QStringList{"SN-1", "SN-2", "SN-3"}));
    EXPECT_EQ(decColumn(e, "Mennyiseg"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(decColumn(e, "szabad"), (QStringList{"1", "1", "1"}));
    t.last();
    EXPECT_EQ(column(e, "rm_kod"), QStringList(3, line(*s, "kod").asString()));

    EXPECT_EQ(heading, QStringLiteral("Adatbetöltés folyamatban...\r2 / 0"));
    EXPECT_EQ(steps, (QStringList{"Adatbetöltés folyamatban...\r2 / 1", "Adatbetöltés folyamatban...\r2 / 2"}));
    EXPECT_EQ(hidden, 1);
    // What follows: the handler back, the totals, the warehouses locked.
    EXPECT_TRUE(bool(t.events().afterPost));
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal(), D("5200"));
    EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_cel")));

    // Saved as any other: the split of five into three units stops it.
    m_boxes.expect({QStringLiteral("nevű tétel egyedfelosztása csak részlegesen történt meg"), DialogButton::Ok,
                    ScriptedDialogService::Match::Contains, QStringLiteral("Részleges egyedfelosztás.")});
    m_boxes.expectLog(QStringLiteral("egyedfelosztása csak részlegesen történt meg"));
    platform::ui::runAction([&] { s->RogzitesExecute(); });
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), "0");
}

TEST_F(StockIssueTest, ADocumentWithLinesIsEmptiedFirstOnlyWhenTheUserSaysSo)
{
    auto s = invoice();
    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(100);
    QString progress;
    s->lines().GetTetelData(100, progress);
    s->model().MemoryTable.post();

    m_boxes.expect(kTorles, DialogButton::No);
    EXPECT_THROW(Keszlet_teljes_kivezetesenek_elokeszitese(*s), platform::db::SilentAbort);
    EXPECT_EQ(column(s->model().MemoryTable, "tetel_kod"), QStringList{"100"});
    EXPECT_EQ(decColumn(s->model().MemoryTable, "mennyiseg"), QStringList{"1"});

    // "Teljes törlés" starts a new document: its lines go and the new
    // header names no warehouse with free stock.
    m_boxes.expect(kTorles, DialogButton::Yes);
    Keszlet_teljes_kivezetesenek_elokeszitese(*s);
    EXPECT_TRUE(s->model().MemoryTable.isEmpty());
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).asInteger(), 0);

    // A warehouse with nothing free: the document stays empty.
    prepare(*s, 5, 2, 0, kVevo);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET szabad = 0, foglalt = keszlet WHERE raktar_kod = 2"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar_egyedi SET szabad = 0, foglalt = mennyiseg"));
    Keszlet_teljes_kivezetesenek_elokeszitese(*s);
    EXPECT_TRUE(s->model().MemoryTable.isEmpty());
    EXPECT_TRUE(s->model().EgyediMemoryTable.isEmpty());
}

// From the window, through the line grid's popup menu: the serial item's
// three units go in without a word (its unit edit, masked for pallet
// addresses, once refused each unit row it was handed to show).
TEST_F(StockIssueTest, FromTheWindowsPopupMenuWithoutComplaint)
{
    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5));
    DocumentSession& s = form.session();
    prepare(s, 5, 2, 0, kVevo);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QWidget* racs = form.DBGridMAIN->viewport();
    const QPoint hely(10, 10);
    QContextMenuEvent jobbKatt(QContextMenuEvent::Mouse, hely, racs->mapToGlobal(hely));
    QApplication::sendEvent(racs, &jobbKatt);
    QMenu* menu = form.PopupMenu1;
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    QAction* a = form.action(QStringLiteral("Keszlet_teljes_kivezetesenek_elokeszitese"));
    ASSERT_TRUE(a && a->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QTRY_VERIFY_WITH_TIMEOUT(s.model().MemoryTable.recordCount() == 2, 5000);

    EXPECT_EQ(column(s.model().MemoryTable, "tetel_kod"), (QStringList{"100", "110"}));
    EXPECT_EQ(column(s.model().EgyediMemoryTable, "egyedi_azonosito"), (QStringList{"SN-1", "SN-2", "SN-3"}));
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

} // namespace
} // namespace linetools
