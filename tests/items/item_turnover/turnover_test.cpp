// The turnover viewer: which lines the filters list and with which cost
// signs, the unit values a user without the purchase right sees, the
// previews of a line's documents, and the pricing panel's one save.
#include <functional>

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>

#include "data/temp_folder.h"
#include "data/z_query.h"
#include "items/tetel_ablakok.h"
#include "items/rules/tetel_forgalom.h"
#include "items/tetel_mozgas_megjelenito_form.h"
#include "platform/widgets/dataset_model.h"
#include "platform/db/db_error.h"
#include "support/firm_fixture.h"
#include "support/recorded_prints.h"

using items::ForgalomIdoszak;
using items::ForgalomSzuro;
using items::TetelForgalom;
using platform::Decimal;

namespace {

// Two warehouses and one item that was received, moved, sold, offered,
// sold and cancelled, sold at zero quantity, put on a main document only,
// and ordered from the supplier; one receipt is older than a year. Line
// keys follow the dates.
const char* const kMozgasok = R"SQL(
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Bolt', 1, 1);
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, telepules) VALUES (601, 'Szállító Kft', 1, 1, 'Győr'), (602, 'Vevő Bt', 1, 1, 'Pécs');
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, utolsobeszerzesiar)
  VALUES (100, 'Áru', 1, 1, 1, 1, 100);
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, partner_kod, datum, ido, bizonylatszam, raktar_mozgas_bizonylat,
                               sztornozott_bizonylat_kod, sztornozo_bizonylat_kod, forras_bizonylat_fajta) VALUES
  (10, 1, 601, current_date - 400, '08:00', 'B-0', 'RB-0', 0, 0, 0),
  (1, 1, 601, current_date - 20, '08:00', 'B-1', 'RB-1', 0, 0, 0),
  (2, 6, 0, current_date - 19, '08:00', 'M-2', 'RM-2', 0, 0, 0),
  (3, 5, 602, current_date - 18, '08:00', 'SZ-3', 'RK-3', 0, 0, 0),
  (4, 10, 602, current_date - 17, '08:00', 'A-4', '', 0, 0, 0),
  (5, 5, 602, current_date - 16, '08:00', 'SZ-5', 'RK-5', 0, 6, 0),
  (6, 5, 602, current_date - 15, '08:00', 'SZ-6', 'RK-6', 5, 0, 0),
  (7, 5, 602, current_date - 14, '08:00', 'SZ-7', 'RK-7', 0, 0, 0),
  (8, 5, 602, current_date - 13, '08:00', 'SZ-8', '', 0, 0, 0),
  (9, 11, 601, current_date - 12, '08:00', 'R-9', '', 0, 0, 0);
INSERT INTO raktar_mozgas (kod, fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf,
                           netto_osszeg, netto_arbevetel, csak_fobizonylat_tetel, megjegyzes, szallitos_tetel_kod) VALUES
  (10, 10, 100, 1, 0, 1, 90, 90, 0, 0, 'régi', 0),
  (1, 1, 100, 10, 0, 1, 1000, 1000, 1200, 0, 'első 50% szállítás', 0),
  (2, 2, 100, 4, 1, 2, 0, 0, 400, 0, 'átrakás', 0),
  (3, 3, 100, 1, 2, 0, 150, 150, 150, 0, '100 darab', 1),
  (4, 4, 100, 2, 1, 0, 300, 300, 300, 1, 'ajánlat', 0),
  (5, 5, 100, 1, 1, 0, 150, 150, 150, 0, 'O''Neil', 0),
  (6, 6, 100, -1, 1, 0, -150, -150, -150, 0, '', 0),
  (7, 7, 100, 0, 1, 0, 0, 0, 0, 0, '', 0),
  (8, 8, 100, 1, 1, 0, 150, 150, 150, 1, '', 0),
  (9, 9, 100, 5, 0, 1, 500, 500, 0, 3, '', 0);
UPDATE raktar_mozgas_fej SET hivszam = 'H-1' WHERE kod = 1;
UPDATE raktar_mozgas SET forras_raktar_atlagar = 100 WHERE kod = 8;
UPDATE raktar_mozgas rm SET raktar_mozgas_bizonylat = f.raktar_mozgas_bizonylat FROM raktar_mozgas_fej f WHERE f.kod = rm.fej_kod;
)SQL";

// Holds the movement lines and the helpers that read a TetelForgalom result back by line key. A
// test fills a filter with szuro(), assigns it to f.szuro, calls Frissit() and only then reads,
// because the helpers look at the rows of the last refresh.
class TurnoverTest : public testsupport::FirmTest {
protected:
    TurnoverTest() : FirmTest("item_turnover") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(QString::fromUtf8(kMozgasok));
        // Both rights start granted. Tests of a refusal set one of them back to 0 themselves, so a
        // new test can rely on full rights.
        exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 1, torzs_jog_partner_e = 1 WHERE userid = 'teszt'"));
    }

    // The line keys the viewer lists, top to bottom.
    static QList<int> keys(TetelForgalom& f)
    {
        QList<int> out;
        TZReadOnlyQuery& q = f.RkmozgZReadOnlyQuery();
        // The column is looked up once by name and the rows are then read by number, so the helper
        // does not depend on the column order. The rows are not sorted here, which makes
        // comparisons with the result check the viewer's order too.
        const int k = q.fieldByName(QStringLiteral("rkmozg_kod")).index();
        for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, k).toInt();
        return out;
    }
    static QVariant value(TetelForgalom& f, int key, const char* field)
    {
        TZReadOnlyQuery& q = f.RkmozgZReadOnlyQuery();
        const int k = q.fieldByName(QStringLiteral("rkmozg_kod")).index();
        const int c = q.fieldByName(QString::fromLatin1(field)).index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, k).toInt() == key) return q.valueAt(r, c);
        // An unlisted key gives an invalid QVariant, whose isNull() is true, just as for an empty
        // field.
        return {};
    }
    static Decimal dec(TetelForgalom& f, int key, const char* field)
    {
        const QVariant v = value(f, key, field);
        return v.isNull() ? Decimal(0) : v.value<Decimal>();
    }
    // The source cost the trigger wrote on a line (average × quantity).
    Decimal forrasKoltseg(int key)
    {
        return *Decimal::parse(scalar(QStringLiteral("SELECT forras_raktar_atlagar * mennyiseg FROM raktar_mozgas "
                                                     "WHERE kod = $1"),
                                      {key}));
    }
    ForgalomSzuro szuro(int raktar = 0)
    {
        // Only the item and the warehouse are set, the toggles and the period keep the defaults of
        // the type. Warehouse 0 stands for every warehouse.
        ForgalomSzuro sz;
        sz.tetelKod = 100;
        sz.raktarKod = raktar;
        return sz;
    }
};

TEST_F(TurnoverTest, WarehouseTogglesRemarkAndPeriodChooseTheLines)
{
    struct Eset {
        const char* what;
        // Changes a filter that already holds the item and the defaults, so a case names just what
        // differs.
        std::function<void(ForgalomSzuro&)> set;
        QList<int> want;
    };
    auto csak = [](bool be, bool ki, bool rk, bool vi, bool km) {
        // The flags are captured by value because the returned function runs after csak has
        // returned.
        return [=](ForgalomSzuro& s) {
            s.bevet = be;
            s.kiadas = ki;
            s.raktarkozi = rk;
            s.visszaigazolas = vi;
            s.kimenoRendeles = km;
        };
    };
    const Eset esetek[] = {
        {"every warehouse, the default toggles", [](ForgalomSzuro&) {}, {1, 2, 3, 5, 6, 7, 8}},
        {"every warehouse, all five", csak(true, true, true, true, true), {1, 2, 3, 5, 6, 7, 8, 9}},
        {"no toggle", csak(false, false, false, false, false), {}},
        {"supplier orders only", csak(false, false, false, false, true), {9}},
        {"receipts only", csak(true, false, false, false, false), {1}},
        {"issues only", csak(false, true, false, false, false), {3, 5, 6, 7, 8}},
        {"warehouse 1", [](ForgalomSzuro& s) { s.raktarKod = 1; }, {1, 2, 5, 6, 7, 8}},
        {"warehouse 2", [](ForgalomSzuro& s) { s.raktarKod = 2; }, {2, 3}},
        {"every movement", [](ForgalomSzuro& s) { s.idoszak = ForgalomIdoszak::Osszes; }, {10, 1, 2, 3, 5, 6, 7, 8}},
        {"last year", [](ForgalomSzuro& s) { s.idoszak = ForgalomIdoszak::Ev; }, {1, 2, 3, 5, 6, 7, 8}},
        {"one partner", [](ForgalomSzuro& s) { s.partnerKod = 601; }, {1}},
        // A remark filter ignores the toggles and matches its text literally.
        {"remark with a percent sign, no toggle",
         [csak](ForgalomSzuro& s) {
             csak(false, false, false, false, false)(s);
             s.megjegyzes = QStringLiteral("0%");
         },
         {1}},
        {"remark with an underscore", [](ForgalomSzuro& s) { s.megjegyzes = QStringLiteral("0_d"); }, {}},
        {"remark with an apostrophe", [](ForgalomSzuro& s) { s.megjegyzes = QStringLiteral("O'N"); }, {5}},
    };
    TetelForgalom f(dm());
    for (const Eset& e : esetek) {
        // Start each case from a fresh filter, otherwise the toggles or the remark of the case
        // before would carry over.
        f.szuro = szuro();
        e.set(f.szuro);
        f.Frissit();
        EXPECT_EQ(keys(f), e.want) << e.what;
    }
    // The statement as run lies in the temporary folder, the typed remark only as a parameter.
    QFile sql(IniFunct::GetTempDir() + QStringLiteral("tetel_mozgas_megjelenitoForm_RkmozgZReadOnlyQuery.sql"));
    // The file holds the statement of the latest refresh, which is the last case of the table.
    // That case must stay the one with the apostrophe, because the checks below look for its
    // remark.
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sql.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("LIKE :megjegyzes")));
    EXPECT_FALSE(text.contains(QStringLiteral("O'N")));
}

TEST_F(TurnoverTest, CostsArePositiveIntoTheViewAndNegativeOutOfTheWarehouse)
{
    TetelForgalom f(dm());
    const Decimal atrakas = forrasKoltseg(2);
    // With a zero cost the positive and the negative expectation would be equal and the sign
    // checks below would prove nothing.
    ASSERT_FALSE(atrakas.isZero());
    f.szuro = szuro(0);
    f.Frissit();
    EXPECT_EQ(dec(f, 1, "atlagar"), Decimal(1000)); // a receipt costs its net amount
    EXPECT_EQ(dec(f, 2, "atlagar"), atrakas);
    EXPECT_EQ(dec(f, 3, "atlagar"), forrasKoltseg(3));
    f.szuro = szuro(1);
    f.Frissit();
    EXPECT_EQ(dec(f, 2, "atlagar"), -atrakas);
    EXPECT_EQ(dec(f, 5, "atlagar"), -forrasKoltseg(5));
    // The average of 100 set by the fixture times a quantity of 1, negative because the line
    // leaves warehouse 1.
    EXPECT_EQ(dec(f, 8, "atlagar"), Decimal(-100));
    f.szuro = szuro(2);
    f.Frissit();
    EXPECT_EQ(dec(f, 2, "atlagar"), atrakas);
    EXPECT_EQ(dec(f, 3, "atlagar"), -forrasKoltseg(3));
    // The partner's name and the referred line's document number come in the list.
    EXPECT_EQ(value(f, 3, "partner_nev").toString(), QStringLiteral("Vevő Bt"));
    EXPECT_EQ(value(f, 3, "szallito_hivszam").toString(), QStringLiteral("H-1"));
}

// Unit values are a line's amount divided by its quantity. The test reads them with the purchase
// right, then takes the right away and refreshes the same object.
TEST_F(TurnoverTest, UnitValuesHideWhatAReceiptCostWithoutThePurchaseRight)
{
    TetelForgalom f(dm());
    f.szuro = szuro();
    f.Frissit();
    // 1200 / 10 = 120 for the receipt; the transfer below gives 400 / 4 = 100, and the net amount
    // of the receipt 1000 / 10 = 100.
    EXPECT_EQ(dec(f, 1, "egysegar_netto_arbevetel"), Decimal(120));
    EXPECT_EQ(dec(f, 2, "egysegar_netto_arbevetel"), Decimal(100));
    EXPECT_EQ(dec(f, 1, "egysegar"), Decimal(100));
    EXPECT_EQ(dec(f, 1, "sz_egysegar_huf"), Decimal(100));
    // A zero quantity leaves the unit values empty, the partner filled.
    EXPECT_TRUE(value(f, 7, "egysegar").isNull());
    EXPECT_EQ(value(f, 7, "partner_nev_txt").toString(), QStringLiteral("Vevő Bt"));

    exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 0 WHERE userid = 'teszt'"));
    // The filter is unchanged; the refresh alone has to bring the new right into the values.
    f.Frissit();
    EXPECT_EQ(dec(f, 1, "egysegar_netto_arbevetel"), Decimal(0));
    EXPECT_EQ(dec(f, 2, "egysegar_netto_arbevetel"), Decimal(0));
    // A sale keeps its unit value, 150 / 1, since the missing right hides it only on the receipt
    // and the transfer checked above.
    EXPECT_EQ(dec(f, 3, "egysegar_netto_arbevetel"), Decimal(150));
}

// Checks forgalomKinezet() directly on hand-made rows, so none of the fixture's lines take part.
TEST_F(TurnoverTest, RowLookFollowsKindAndState)
{
    using items::ForgalomSzin;
    struct Eset {
        items::ForgalomSorAdat sor;
        bool athuzott;
        ForgalomSzin szin;
    };
    // The rows are filled by position and depend on the field order of ForgalomSorAdat. In the
    // last three, one of the first three numbers is not zero: that strikes the row through but
    // leaves the colour as it is for the same kind without it.
    const Eset esetek[] = {
        {{0, 0, 0, 0, 1, 1}, false, ForgalomSzin::Zold},
        {{0, 0, 0, 0, 1, 101}, false, ForgalomSzin::Oliva},
        {{0, 0, 0, 1, 0, 5}, false, ForgalomSzin::Piros},
        {{0, 0, 0, 1, 2, 6}, false, ForgalomSzin::Fekete},
        {{0, 0, 0, 0, 1, 11}, false, ForgalomSzin::Kek},
        {{0, 0, 0, 1, 0, 12}, false, ForgalomSzin::Fuksz},
        {{1, 0, 0, 1, 0, 5}, true, ForgalomSzin::Piros},
        {{0, 5, 0, 1, 0, 5}, true, ForgalomSzin::Piros},
        {{0, 0, 6, 1, 0, 5}, true, ForgalomSzin::Piros},
    };
    for (const Eset& e : esetek) {
        const items::ForgalomKinezet k = items::forgalomKinezet(e.sor);
        EXPECT_EQ(k.athuzott, e.athuzott) << e.sor.fajta;
        EXPECT_EQ(k.szin, e.szin) << e.sor.fajta;
    }
}

// Works on the same lines through the real window, with clicks, keys and triggered actions, and
// checks the grid, the database and the recorded requests.
class TurnoverWindowTest : public TurnoverTest {
protected:
    void TearDown() override
    {
        // The window was built on dm(), so it has to go before the base class takes its fixture
        // down.
        form.reset();
        TurnoverTest::TearDown();
    }
    void show(int raktar = 0, int hivo = 0)
    {
        form = std::make_unique<items::Ttetel_mozgas_megjelenitoForm>(dm());
        // The item, the warehouse and the caller's kind are set before show(), because the tests
        // read the list straight after it without another refresh. A caller kind of 1 opens the
        // lower panel, 0 leaves it closed.
        form->TetelKod = 100;
        form->RaktarKod = raktar;
        form->HivoBizonylatFajta = hivo;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Keyboard focus needs an active window; type() and the remark filter depend on it.
        QApplication::setActiveWindow(form.get());
    }
    // Makes the line with `key` current through the grid.
    void select(int key)
    {
        TZReadOnlyQuery& q = form->forgalom().RkmozgZReadOnlyQuery();
        const int k = q.fieldByName(QStringLiteral("rkmozg_kod")).index();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.valueAt(r, k).toInt() == key) {
                // The row is changed on the grid and not on the query, the way a user does it, so
                // the actions are enabled or disabled for the new row. Dataset row r is taken as
                // grid row r.
                form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(r, 0));
                return;
            }
        // This marks the test as failed but does not stop it; the row that was current before
        // stays so.
        ADD_FAILURE() << "no line " << key;
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // The typed text replaces the old content instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, text);
        // Leaving the field ends the editing, as it does for a user who moves on.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    std::unique_ptr<items::Ttetel_mozgas_megjelenitoForm> form;
};

TEST_F(TurnoverWindowTest, TogglesAndPeriodButtonsRefreshTheList)
{
    show();
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 7);
    EXPECT_FALSE(form->alsoPanelNyitva());
    // These three toggles start switched on, so triggering them turns them off and empties the
    // list.
    form->Bevet->trigger();
    form->Kiadas->trigger();
    form->Raktarak_kozotti_mozgas->trigger();
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
    form->Mindenmozgas->trigger();
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 8);
    QTest::mouseClick(form->SpeedButton_osszes, Qt::LeftButton);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 9);
    // The remark filter refreshes on Enter and ignores the toggles.
    form->Edit_megjegyzes->setFocus();
    QTest::keyClicks(form->Edit_megjegyzes, QStringLiteral("trak"));
    QTest::keyClick(form->Edit_megjegyzes, Qt::Key_Return);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1);
}

TEST_F(TurnoverWindowTest, DocumentActionsPreviewTheLinesDocuments)
{
    // Set up before any document is opened, so that both previews below end up in the recorded
    // list.
    testsupport::RecordedPrints prints(dm());
    show(0, 1);
    EXPECT_TRUE(form->alsoPanelNyitva()); // opened from a goods receipt
    select(3); // a sale from warehouse 2
    ASSERT_TRUE(form->Fobizonylat->isEnabled());
    form->Fobizonylat->trigger();
    ASSERT_TRUE(form->Raktarbizonylat->isEnabled());
    form->Raktarbizonylat->trigger();
    EXPECT_FALSE(form->komissio->isEnabled());
    using IniFunct::PrintKind;
    using kinds::PrintRole;
    // The number 3 is the key of the line and also of its document in the fixture. The order of
    // the two requests counts in the comparison.
    const QList<IniFunct::PrintRequest> want{{3, PrintKind::Preview, PrintRole::Document},
                                             {3, PrintKind::Preview, PrintRole::StockMovement}};
    EXPECT_EQ(prints.requests(), want);
    // A receipt leaves no warehouse: no main document to open from here.
    select(1);
    EXPECT_FALSE(form->Fobizonylat->isEnabled());
    // Without the purchase right no stock document opens.
    exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 0 WHERE userid = 'teszt'"));
    form->Frissit->trigger();
    select(3);
    EXPECT_FALSE(form->Raktarbizonylat->isEnabled());
}

TEST_F(TurnoverWindowTest, OneRogzitesWritesThePanelAndRecomputesPricesPerChangedValue)
{
    // Price kind 1 follows the margin, kind 2 the minimum margin.
    exec(QStringLiteral("UPDATE egysegarak SET automatikus_ertek = '2' WHERE kod = 1"));
    exec(QStringLiteral("UPDATE egysegarak SET automatikus_ertek = '3' WHERE kod = 2"));
    // The item may already have rows for these price kinds, hence the update on conflict. The odd
    // starting prices 1 and 2 make it plain later which of them was recomputed.
    exec(QStringLiteral("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) "
                        "VALUES (100, 1, 1, 1.27, 1), (100, 2, 2, 2.54, 1) ON CONFLICT (tetel_kod, egysegar_kod) "
                        "DO UPDATE SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto"));
    show(0, 1);
    ASSERT_FALSE(form->Rogzites->isEnabled());
    type(form->DBEdit_haszonkulcs, QStringLiteral("50"));
    EXPECT_TRUE(form->Rogzites->isEnabled());
    // Nothing is written before "Rögzítés".
    EXPECT_EQ(scalar(QStringLiteral("SELECT haszonkulcs FROM tetel WHERE kod = 100")), QStringLiteral("0"));
    // The last purchase price is 100, so a margin of 50 percent gives 100 × 1.5 = 150 for kind 1.
    form->Rogzites->trigger();
    EXPECT_FALSE(form->Rogzites->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT haszonkulcs FROM tetel WHERE kod = 100")), QStringLiteral("50"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = 100 AND egysegar_kod = 1")),
              QStringLiteral("150"));
    // Only the changed value's prices moved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = 100 AND egysegar_kod = 2")),
              QStringLiteral("2"));
    type(form->DBEdit_minimum_haszonkulcs, QStringLiteral("20"));
    // Now only the minimum margin differs: 100 × 1.2 = 120 for kind 2.
    form->Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar FROM tetel_egysegar WHERE tetel_kod = 100 AND egysegar_kod = 2")),
              QStringLiteral("120"));
}

// Puts a valid margin and an invalid stock row into one save. The margin must not reach the
// database when the other row is refused.
TEST_F(TurnoverWindowTest, AFailingRowRollsTheWholeSaveBack)
{
    // Gives warehouse 5 an empty stock row to spoil; a row that exists already is left alone.
    exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt) VALUES (100, 5, 0, 0, 0) "
                        "ON CONFLICT DO NOTHING"));
    exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (5, 'Üres', 1, 1)"));
    show(0, 1);
    type(form->DBEdit_haszonkulcs, QStringLiteral("50"));
    // A negative reservation breaks the stock row's check.
    TZQuery& raktar = form->forgalom().Tetel_raktarZQuery();
    ASSERT_TRUE(raktar.locate(QStringLiteral("raktar_kod"), 5));
    const int col = static_cast<platform::ui::DatasetModel*>(form->DBGrid_raktar->model())->columnOf(QStringLiteral("foglalt"));
    // recNo() counts from one and model rows from zero, so the located row is recNo() - 1.
    ASSERT_TRUE(form->DBGrid_raktar->model()->setData(form->DBGrid_raktar->model()->index(raktar.recNo() - 1, col), -1));
    // The answer is queued before the save, because the dialog comes up while trigger() is still
    // running.
    dialogs->expect(QString(), platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    form->Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT haszonkulcs FROM tetel WHERE kod = 100")), QStringLiteral("0"));
}

TEST_F(TurnoverWindowTest, WithoutThePartnerEditRightNothingIsWritten)
{
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_partner_e = 0 WHERE userid = 'teszt'"));
    show(0, 1);
    // The refusal appears during the typing, so its answer has to be waiting already.
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    type(form->DBEdit_haszonkulcs, QStringLiteral("5"));
    EXPECT_FALSE(form->Rogzites->isEnabled());
    form->Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT haszonkulcs FROM tetel WHERE kod = 100")), QStringLiteral("0"));
    // Nor through the rules directly.
    TetelForgalom f(dm());
    f.szuro = szuro();
    f.Frissit();
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // The rules show the message themselves and then throw SilentAbort, so the caller is stopped
    // before the row can be edited.
    EXPECT_THROW(f.Tetel_raktarZQuery().edit(), platform::db::SilentAbort);
}

TEST_F(TurnoverWindowTest, StockGridMenuOpensThePendingOrdersOfTheRowsWarehouse)
{
    QStringList megnyitott;
    auto& ablakok = items::tetelAblakok();
    ablakok.fuggoSzallitoiRendelesek = [&](int tetel, int raktar) {
        megnyitott << QStringLiteral("szállítói %1/%2").arg(tetel).arg(raktar);
    };
    ablakok.fuggoVevoiRendelesek = [&](int tetel, int raktar) {
        megnyitott << QStringLiteral("vevői %1/%2").arg(tetel).arg(raktar);
    };
    // The two hooks capture local variables and live in an object that outlasts the test. They are
    // cleared on every way out, also when an ASSERT returns early.
    const auto vissza = qScopeGuard([&ablakok] {
        ablakok.fuggoSzallitoiRendelesek = nullptr;
        ablakok.fuggoVevoiRendelesek = nullptr;
    });
    show(0, 1);
    TZQuery& raktar = form->forgalom().Tetel_raktarZQuery();
    // Two different rows are clicked below.
    ASSERT_GE(raktar.recordCount(), 2);
    const int hely = raktar.fieldByName(QStringLiteral("raktar_kod")).index();
    QTableView* g = form->DBGrid_raktar;
    // Right-click on a row, then the entry: the row's warehouse and the item.
    const auto menubol = [&](int sor, QAction* a) {
        // The point is in viewport coordinates, which the event needs along with the global
        // position.
        const QPoint p = g->visualRect(g->model()->index(sor, 0)).center();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &ev);
        // An ASSERT in here leaves only the lambda; the final comparison then fails as well, since
        // no entry was added.
        ASSERT_TRUE(form->PopupMenu_raktar->isVisible());
        ASSERT_TRUE(a->isEnabled());
        QTest::mouseClick(form->PopupMenu_raktar, Qt::LeftButton, {}, form->PopupMenu_raktar->actionGeometry(a).center());
    };
    // Row 1 comes first and row 0 second, so a menu that kept using one fixed row would report a
    // wrong warehouse.
    menubol(1, form->FuggoSzallitoiRendelesek);
    menubol(0, form->FuggoVevoiRendelesek);
    EXPECT_EQ(megnyitott, (QStringList{QStringLiteral("szállítói 100/%1").arg(raktar.valueAt(1, hely).toInt()),
                                        QStringLiteral("vevői 100/%1").arg(raktar.valueAt(0, hely).toInt())}));
}

} // namespace

