/*
 * Checks the browser of stock documents: its filters, sorting and row state, and the operations
 * started from a row, namely storno, copy, correction, labels and the printed listing. Most tests
 * seed headers with fej() and lines with sor(), open the rule object with lista(), change its
 * Szuro and call Frissit(), then compare the listed numbers. Copies and reports are caught in
 * global hooks, so no entry window or report engine runs. Two tests at the end work with the
 * window classes themselves.
 */
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/document_builder.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/session/entry_windows.h"
#include "data/ini_funct_names.h"
#include "data/temp_folder.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "documents/registers/raktarmozgas_bizonylatok_form.h"
#include "documents/registers/raktarmozgas_listazas.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"
#include "stock_docs_fixture.h"
#include "support/recorded_prints.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace stockdocs;
using documents::registers::RaktarDatumFajta;
using documents::registers::RaktarmozgasBizonylatok;
using documents::registers::RaktarSzuro;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

// Title of the box when a storno is refused; the message inside tells the reason.
const QString kTiltva = QStringLiteral("Sztornózás nem engedélyezett!");

// The tests share one clock and one date range: the sign-in time is 20 March 2026 and lista()
// shows March 2026, so a document dated otherwise is out of the list unless the filter changes the
// range.
class RaktarBongeszoTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 0;
        // A fixed time of sign-in, from which a copied document takes its dates; the copy test
        // expects exactly this day.
        IniFunct::MainTable.LastSign = QDateTime(QDate(2026, 3, 20), QTime(9, 0));
    }
    void TearDown() override
    {
        // The builder factory and finishCopy are global, and the tests' callbacks hold references
        // to their local variables. They are emptied here so that no later call reaches variables
        // that are gone.
        docbuild::setFactory({});
        app::services().finishCopy = {};
        IniFunct::MainTable.UserSuperuser = 0;
        StockDocsTest::TearDown();
    }
    std::unique_ptr<RaktarmozgasBizonylatok> lista()
    {
        auto l = std::make_unique<RaktarmozgasBizonylatok>(dm());
        // The range is set before FormShow(), so the first listing already uses it.
        l->Szuro.datum1 = QDate(2026, 3, 1);
        l->Szuro.datum2 = QDate(2026, 3, 31);
        l->FormShow();
        return l;
    }
    // Walks the list and returns to the first row. After this call the list no longer stands on
    // the row a test may have chosen before.
    static QStringList szamok(RaktarmozgasBizonylatok& l)
    {
        QStringList s;
        auto& q = l.raktar_mozgas_fej_ZReadOnlyQuery;
        for (q.first(); !q.eof(); q.next()) s << q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString();
        q.first();
        return s;
    }
    // Finds the header by its key and opens its lines at once, so that checks and operations on
    // the lines do not depend on a delayed reading. A failed search leaves this helper, not the
    // test.
    static void all(RaktarmozgasBizonylatok& l, int kod)
    {
        ASSERT_TRUE(l.raktar_mozgas_fej_ZReadOnlyQuery.locate(QStringLiteral("kod"), kod));
        l.TetelekMegnyit();
    }
};

TEST_F(RaktarBongeszoTest, StockNumberFilterBuildsItsPatternAndTakesTheWholeYear)
{
    struct Eset {
        QString betujel, szam;
        int ev;
        QString minta;
    };
    // The number is padded to seven digits, "123" to 0000123, and a longer one keeps its last
    // seven, 123456789 to 3456789. The year stands before it, and an empty prefix becomes "%".
    // Padding comes before escaping: "1%3" is first 00001%3 and then 00001\%3, so the backslash is
    // not counted as a digit.
    const Eset esetek[] = {
        {{}, QStringLiteral("123"), 2015, QStringLiteral("%2015%0000123%")},
        {QStringLiteral("RB"), QStringLiteral("45"), 2026, QStringLiteral("RB2026%0000045%")},
        {{}, QStringLiteral("123456789"), 2020, QStringLiteral("%2020%3456789%")},
        // Typed wildcards match themselves.
        {QStringLiteral("R_"), QStringLiteral("1%3"), 2026, QStringLiteral("R\\_2026%00001\\%3%")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.minta.toStdString());
        RaktarSzuro s;
        s.betujel = e.betujel;
        s.raktarSzam = e.szam;
        s.ev = e.ev;
        // Starts from another kind of date and a single day, to show that a stock number overrides
        // both.
        s.datumFajta = RaktarDatumFajta::Kelte;
        s.datum1 = s.datum2 = QDate(2026, 3, 5);
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        // The filter is passed by reference and written back: the dates become 1 January and 31
        // December of the year and the kind of date becomes Datum.
        documents::registers::EpitRaktarmozgasFej(s, q);
        // The statement is checked by line count and position, so a line added to or taken out of
        // the SQL means adjusting 62, 48 and 33 together.
        EXPECT_EQ(q.sql().lines().size(), 62);
        EXPECT_EQ(q.sql().lines().at(48),
                  QStringLiteral("  and (raktar_mozgas_fej.raktar_mozgas_bizonylat LIKE :rkszam)"));
        EXPECT_EQ(q.param(QStringLiteral("rkszam")).toString(), e.minta);
        EXPECT_EQ(s.datum1, QDate(e.ev, 1, 1));
        EXPECT_EQ(s.datum2, QDate(e.ev, 12, 31));
        EXPECT_EQ(s.datumFajta, RaktarDatumFajta::Datum);
        EXPECT_EQ(q.sql().lines().at(33), QStringLiteral("    and raktar_mozgas_fej.datum >= :datum1"));
    }
    // And on the data: only the number of that year matches.
    fej({.szam = QStringLiteral("RB2015/0000123"), .datum = QDate(2015, 6, 1)});
    fej({.szam = QStringLiteral("RB2015/0000124"), .datum = QDate(2015, 6, 1)});
    fej({.szam = QStringLiteral("RB2016/0000123"), .datum = QDate(2016, 6, 1)});
    auto l = lista();
    // lista() opened with March 2026, which holds none of these; the hit from June 2015 shows that
    // the year replaces the range.
    l->Szuro.raktarSzam = QStringLiteral("123");
    l->Szuro.ev = 2015;
    l->Frissit();
    EXPECT_EQ(szamok(*l), QStringList{QStringLiteral("RB2015/0000123")});
    // A typed "_" is no wildcard: "1_3" finds nothing, although "123" would.
    l->Szuro.raktarSzam = QStringLiteral("1_3");
    l->Frissit();
    EXPECT_TRUE(szamok(*l).isEmpty());
}

TEST_F(RaktarBongeszoTest, ListShowsStockDocumentsButNeverPickingReceiptsAndNamesTransfersAsReceipts)
{
    // Six of the seven are left to tell apart from the plain receipt: transfer, issue, picking
    // receipt of kind 101, delivery note, one without a number and one dated in April. The last
    // two and the picking receipt must be missing.
    fej({.fajta = 1, .szam = QStringLiteral("R-1")});
    fej({.fajta = 6, .szam = QStringLiteral("R-2"), .mozgasnem = 3, .forras = 1, .cel = 2});
    fej({.fajta = 7, .szam = QStringLiteral("R-3"), .mozgasnem = 2, .forras = 1, .cel = 0});
    fej({.fajta = 101, .szam = QStringLiteral("R-4")});
    fej({.fajta = 4, .szam = QStringLiteral("R-5"), .mozgasnem = 5, .forras = 1, .cel = 0});
    fej({.fajta = 1, .szam = QString()});
    fej({.fajta = 1, .szam = QStringLiteral("R-6"), .datum = QDate(2026, 4, 2)});
    auto l = lista();
    EXPECT_EQ(szamok(*l), (QStringList{"R-1", "R-2", "R-3", "R-5"}));
    QStringList nevek;
    auto& q = l->raktar_mozgas_fej_ZReadOnlyQuery;
    for (q.first(); !q.eof(); q.next()) nevek << q.fieldByName(QStringLiteral("bizonylat_fajta_nev")).asString();
    const QString bevet = IniFunct::GetBizonylatFajtaNev(1);
    EXPECT_FALSE(bevet.isEmpty());
    // Kinds 1, 6 and 7 carry the receipt's name, while kind 4 keeps its own.
    EXPECT_EQ(nevek.mid(0, 3), (QStringList{bevet, bevet, bevet}));
    EXPECT_EQ(nevek.at(3), IniFunct::GetBizonylatFajtaNev(4));
    // the statement as run, for support
    QFile f(IniFunct::GetTempDir() + QStringLiteral("raktarmozgas_bizonylatok_Form_raktar_mozgas_fej_ZReadOnly.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("raktar_mozgas_fej.bizonylat_fajta <> :komissio_bevet::integer")));
}

TEST_F(RaktarBongeszoTest, ExclusiveWarehouseKeepsTheListToItsDocuments)
{
    fej({.szam = QStringLiteral("K-1"), .cel = 1});
    fej({.szam = QStringLiteral("K-2"), .cel = 2});
    fej({.fajta = 6, .szam = QStringLiteral("K-3"), .mozgasnem = 3, .forras = 2, .cel = 1});
    fej({.fajta = 7, .szam = QStringLiteral("K-4"), .mozgasnem = 2, .forras = 1, .cel = 0});
    // Set before lista(), since the restriction is taken up when the list is opened.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 2 WHERE userid = 'admin'"));
    auto l = lista();
    // A document belongs to the warehouse from either side: K-2 has it as target and K-3 as
    // source. K-1 and K-4 touch warehouse 1 alone.
    EXPECT_EQ(szamok(*l), (QStringList{"K-2", "K-3"}));
    EXPECT_FALSE(l->valasztas().forrasRaktarValaszthato());
    EXPECT_FALSE(l->valasztas().celRaktarValaszthato());
    // a receipt type keeps the list on the warehouse, never on every receipt
    l->valasztas().MozgasnemValasztas(1);
    // A receipt type would otherwise leave the target filter open. It stays on 2, and with the
    // type filter K-3, a transfer, drops out.
    EXPECT_EQ(l->Szuro.SzuroCelRaktar, 2);
    l->Frissit();
    EXPECT_EQ(szamok(*l), QStringList{QStringLiteral("K-2")});
    // the warehouse filters cannot be changed
    l->valasztas().ForrasRaktarValasztas(1);
    // The pick of warehouse 1 is ignored, although the method can still be called while the picker
    // is closed.
    EXPECT_EQ(l->Szuro.SzuroForrasRaktar, 2);
    // Del in the movement type: both filters back to the warehouse
    l->valasztas().MozgasnemValasztas(0);
    EXPECT_EQ(l->Szuro.SzuroForrasRaktar, 2);
    EXPECT_EQ(l->Szuro.SzuroCelRaktar, 2);
}

TEST_F(RaktarBongeszoTest, MovementTypePickSetsItsWarehousesAndWhichPickersAreOpen)
{
    // Gives the three types default warehouses, 1 as source and 2 as target, which the pick should
    // copy into the filter.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE mozgasnem SET forras_raktar = 1, cel_raktar = 2 WHERE kod IN (1, 2, 3)"));
    // The types are read through a lookup; it is closed after the table was changed directly, so
    // that the next reading sees the new values.
    CloseLookup(dm(), QStringLiteral("mozgasnem"));
    auto l = lista();
    struct Eset {
        int mozgasnem, forras, cel;
        bool forrasNyitva, celNyitva;
    };
    // A receipt takes the target and an issue the source; the other side becomes 0 with its picker
    // closed, although the type has a default for it. A transfer takes both.
    const Eset esetek[] = {{1, 0, 2, false, true}, {2, 1, 0, true, false}, {3, 1, 2, true, true}};
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.mozgasnem);
        // Lowered before each pick, so a flag left up by the previous one cannot pass the check.
        l->FrissitesJel = false;
        l->valasztas().MozgasnemValasztas(e.mozgasnem);
        EXPECT_TRUE(l->FrissitesJel);
        EXPECT_EQ(l->Szuro.SzuroForrasRaktar, e.forras);
        EXPECT_EQ(l->Szuro.SzuroCelRaktar, e.cel);
        EXPECT_EQ(l->valasztas().forrasRaktarValaszthato(), e.forrasNyitva);
        EXPECT_EQ(l->valasztas().celRaktarValaszthato(), e.celNyitva);
    }
    // The types are put back and the lookup closed again, because the change was made to shared
    // master data and not to a document of this test.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE mozgasnem SET forras_raktar = 0, cel_raktar = 0 WHERE kod IN (1, 2, 3)"));
    CloseLookup(dm(), QStringLiteral("mozgasnem"));
}

// A refresh returns to the row it stood on (the first row when that one is
// no longer listed) and reads the lines of the row it ends on, with their
// serial and shelf rows, once, telling the row change once.
TEST_F(RaktarBongeszoTest, RefreshReturnsToItsRowAndReadsItsLinesOnce)
{
    const int f1 = fej({.szam = QStringLiteral("F-1")});
    sor(f1, 200, 1, 10, 13);
    // F-2 has two lines and F-1 one, so the number of lines read tells which document they belong
    // to.
    const int f2 = fej({.szam = QStringLiteral("F-2")});
    sor(f2, 200, 2, 10, 13);
    sor(f2, 200, 3, 10, 13);
    auto l = lista();
    int tetelek = 0, egyediek = 0, polcok = 0, valtozasok = 0;
    // Counts the real openings of the three datasets, which would show a second reading that the
    // visible result hides.
    l->raktar_mozgas_ZReadOnlyQuery.events().afterOpen = [&](platform::db::Dataset&) { ++tetelek; };
    l->raktar_mozgas_egyediZReadOnlyQuery.events().afterOpen = [&](platform::db::Dataset&) { ++egyediek; };
    l->raktar_mozgas_polcZReadOnlyQuery.events().afterOpen = [&](platform::db::Dataset&) { ++polcok; };
    l->SorValtozott = [&] { ++valtozasok; };
    struct Eset {
        const char* mi;
        QString bizonylatszam; // the filter the refresh finds
        bool tetelFrissites;
        QString vartSor;       // the row the list stands on after
        int vartTetelek;       // its lines (-1: not read)
        int vartOlvasas;       // reads of the lines, serial and shelf rows; row changes told
    };
    // A normal refresh reads the lines once, even for an empty list, where they come out as none.
    // With TetelFrissites off, the lines are read when the list returns to its own row, and
    // neither read nor announced when that row is gone.
    const Eset esetek[] = {
        {"back on its row", {}, true, QStringLiteral("F-2"), 2, 1},
        {"its row no longer listed", QStringLiteral("F-1"), true, QStringLiteral("F-1"), 1, 1},
        {"an empty list", QStringLiteral("X-%"), true, QString(), 0, 1},
        {"back on its row while a report walks the headers", {}, false, QStringLiteral("F-2"), 2, 1},
        {"its row gone while a report walks the headers", QStringLiteral("F-1"), false, QStringLiteral("F-1"), -1, 0},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.mi);
        // Every case starts from the full list standing on F-2. The counters are cleared after
        // this preparation, so they hold the readings of the one refresh that follows.
        l->Szuro.bizonylatszam.clear();
        l->Frissit();
        all(*l, f2);
        tetelek = egyediek = polcok = valtozasok = 0;
        l->Szuro.bizonylatszam = e.bizonylatszam;
        l->TetelFrissites = e.tetelFrissites;
        l->Frissit();
        // Switched on again before the next case, whose preparation needs an ordinary refresh.
        l->TetelFrissites = true;
        EXPECT_EQ(l->fej("raktar_mozgas_bizonylat").toString(), e.vartSor);
        // With -1 the lines were not read, so their number says nothing about the current row.
        if (e.vartTetelek >= 0) {
            EXPECT_EQ(l->raktar_mozgas_ZReadOnlyQuery.recordCount(), e.vartTetelek);
        }
        EXPECT_EQ(tetelek, e.vartOlvasas);
        EXPECT_EQ(egyediek, e.vartOlvasas);
        EXPECT_EQ(polcok, e.vartOlvasas);
        EXPECT_EQ(valtozasok, e.vartOlvasas);
    }
}

TEST_F(RaktarBongeszoTest, DocumentNumberKeepsItsWildcardsAndTakesAnyTextBound)
{
    fej({.szam = QStringLiteral("B-1")});
    fej({.szam = QStringLiteral("B-2")});
    fej({.szam = QStringLiteral("C-1")});
    auto l = lista();
    // Unlike the stock number, this filter is used as a pattern as typed: "_-1" finds B-1 and C-1,
    // and "B-1" without a wildcard finds itself. The text is bound as a value, so quotes in it are
    // compared like other characters and match no number.
    const std::pair<QString, QStringList> esetek[] = {
        {QStringLiteral("B-%"), {"B-1", "B-2"}},
        {QStringLiteral("_-1"), {"B-1", "C-1"}},
        {QStringLiteral("B-1"), {"B-1"}},
        {QStringLiteral("x' OR '1'='1"), {}},
    };
    for (const auto& [szoveg, vart] : esetek) {
        SCOPED_TRACE(szoveg.toStdString());
        l->Szuro.bizonylatszam = szoveg;
        l->Frissit();
        EXPECT_EQ(szamok(*l), vart);
    }
}

TEST_F(RaktarBongeszoTest, ForeignCurrencyReceiptShowsItsAmountsWithTheCurrency)
{
    const int eur = fej({.szam = QStringLiteral("D-1"), .deviza = QStringLiteral("EUR"), .netto = QStringLiteral("100.40")});
    // The line's amount comes from quantity and price, 2 × 50 = 100,00, and the header's from its
    // own total, 100,40; the two are set apart on purpose so that they cannot be mixed up.
    sor(eur, 200, 2, 50, 64);
    const int huf = fej({.szam = QStringLiteral("D-2"), .netto = QStringLiteral("1000")});
    sor(huf, 200, 2, 500, 635);
    // An issue in euro, to show that the currency alone is not enough: the foreign amounts are
    // filled for the receipt and stay empty here.
    const int kiadas = fej({.fajta = 7, .szam = QStringLiteral("D-3"), .mozgasnem = 2, .forras = 1, .cel = 0,
                            .deviza = QStringLiteral("EUR"), .netto = QStringLiteral("10")});
    sor(kiadas, 200, 1, 10, 13, 0, 1);
    auto l = lista();
    struct Eset {
        int kod;
        QString fej, sor;
    };
    const Eset esetek[] = {{eur, QStringLiteral("100,40 EUR"), QStringLiteral("100,00 EUR")},
                           {huf, QString(), QString()},
                           {kiadas, QString(), QString()}};
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.kod);
        all(*l, e.kod);
        EXPECT_EQ(l->raktar_mozgas_fej_ZReadOnlyQuery.fieldByName(QStringLiteral("netto_osszeg")).asString(), e.fej);
        EXPECT_EQ(l->raktar_mozgas_ZReadOnlyQuery.fieldByName(QStringLiteral("netto_deviza")).asString(), e.sor);
    }
    // the stock value: receipts at their net forint value
    all(*l, huf);
    // The forint receipt is worth its net total, 2 × 500 = 1000.
    EXPECT_EQ(l->raktar_mozgas_fej_ZReadOnlyQuery.fieldByName(QStringLiteral("atlagar")).asDecimal(), Decimal(1000));
    EXPECT_EQ(l->raktar_mozgas_ZReadOnlyQuery.fieldByName(QStringLiteral("cel_raktar")).asString(),
              QStringLiteral("Központ"));
}

TEST_F(RaktarBongeszoTest, RowStateFollowsKindAndLinks)
{
    const int bevet = fej({.szam = QStringLiteral("S-1")});
    const int szallito = fej({.fajta = 4, .szam = QStringLiteral("S-2"), .mozgasnem = 5, .forras = 1, .cel = 0});
    // A storno of S-1. It has the same kind as S-1, so differences between the two rows come from
    // the link.
    const int sztorno = fej({.szam = QStringLiteral("S-3"), .sztornozott = bevet});
    const int kiadas = fej({.fajta = 7, .szam = QStringLiteral("S-4"), .mozgasnem = 2, .forras = 1, .cel = 0});
    auto l = lista();
    struct Eset {
        int kod;
        bool fobizonylat, egysegar, sztornoz, javit;
    };
    // The price check goes with kind 1, storno included, and the view of the main document with
    // kind 4. Storno and correction are closed on the storno document and open on the other three.
    const Eset esetek[] = {
        {bevet, false, true, true, true},
        {szallito, true, false, true, true},
        {sztorno, false, true, false, false},
        {kiadas, false, false, true, true},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.kod);
        all(*l, e.kod);
        const auto a = l->sorAllapot();
        EXPECT_TRUE(a.bizonylatNezet);
        EXPECT_EQ(a.fobizonylatNezet, e.fobizonylat);
        EXPECT_EQ(a.egysegarEllenorzo, e.egysegar);
        EXPECT_EQ(a.sztorno, e.sztornoz);
        EXPECT_EQ(a.javitas, e.javit);
    }
}

TEST_F(RaktarBongeszoTest, StornoRefusalsTellWhy)
{
    const int szallito = fej({.fajta = 4, .szam = QStringLiteral("T-1"), .mozgasnem = 5, .forras = 1, .cel = 0});
    const int eredeti = fej({.szam = QStringLiteral("T-2")});
    const int sztorno = fej({.szam = QStringLiteral("T-3"), .sztornozott = eredeti});
    // Created by another user, with nothing else against its storno, so the refusal can come from
    // the missing right alone.
    const int masike = fej({.szam = QStringLiteral("T-4"), .cUserid = QStringLiteral("bea")});
    // The right is read from the database: the logged user is a plain one there.
    const auto superuser = [this](int on) {
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE munkatars SET superuser = $1 WHERE userid = $2"),
                                    {on, IniFunct::MainTable.UserId});
        IniFunct::MainTable.UserSuperuser = on;
    };
    superuser(0);
    auto l = lista();
    struct Eset {
        int kod;
        QString uzenet;
    };
    // One row for each reason: a document that belongs to a main document, one that is itself a
    // storno, and one made by somebody else. The "\r" breaks are part of the text, because the
    // match is exact.
    const Eset esetek[] = {
        {szallito, QStringLiteral("A gépi bizonylatokhoz kapcsolódó raktármozgás bizonylatok nem sztornózhatók a "
                                  "főbizonylattól függetlenül.\rEzeket a bizonylatokat a főbizonylat sztornózásával lehet "
                                  "sztornózni.")},
        {sztorno, QStringLiteral("Sztornózott vagy sztornózó bizonylat nem sztornózható ismét!")},
        {masike, QStringLiteral("Egy bizonylatot csak a létrehozója, vagy egy adminisztrátori jogokkal ellátott "
                                "felhasználó sztornózhatja!")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.kod);
        all(*l, e.kod);
        m_boxes.expect({e.uzenet, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, kTiltva});
        // 0 means that no storno document was made.
        EXPECT_EQ(l->BizonylatSztorno(), 0);
    }
    // an administrator is asked; No cancels nothing
    superuser(1);
    // The same document that was refused above: with the right it gets as far as the question.
    all(*l, masike);
    m_boxes.expect({QStringLiteral("Elvégezhető a T-4 számú raktárbizonylat sztornózása."), DialogButton::No,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Sztornózás jóváhagyása")});
    EXPECT_EQ(l->BizonylatSztorno(), 0);
    // Still the four seeded headers, so neither the refusals nor the No wrote a storno.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("4"));
}

TEST_F(RaktarBongeszoTest, CopiedTransferKeepsLinesSerialAndShelfRowsWithTheServerDate)
{
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO tetel_egyedi (kod, egyedi_azonosito, hasznalatban) VALUES (901, 'SN-901', 1) ON CONFLICT DO NOTHING;
)SQL"));
    const int atadas = fej({.fajta = 6, .szam = QStringLiteral("M-1"), .mozgasnem = 3, .forras = 1, .cel = 2});
    const int s1 = sor(atadas, 200, 3, 80, 101, 2, 1);
    sor(atadas, 201, 2, 40, 50, 2, 1);
    // Marks what happened to the first line since: 1 piece invoiced and a delivery note attached.
    // A copy is a new document and must start without these.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 1, szallito_szama = 'SZ-9', "
                                                    "szallitos_tetel_kod = 77 WHERE kod = $1"),
                   {s1});
    // a line of the main document only is no stock line
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, afakulcs, "
                                                    "csak_fobizonylat_tetel) VALUES ($1, 201, 9, 1, 1, 1)"),
                   {atadas});
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "BEGIN; SET LOCAL session_replication_role = replica;"
        "INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES (%1, 901, 1);"
        "INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg, lejarat) VALUES (%1, 'A-01-02', 3, "
        "TIMESTAMP '2027-01-31 00:00'); COMMIT;")
                                    .arg(s1));
    // Installs the builder that the copy fills; TearDown() takes it out by setting an empty
    // factory.
    documents::entry::installDocumentBuilder(dm());
    int fajta = 0;
    QString forrasBizonylat, egyedi, polc;
    // Starts at -1, a value no copy would give, so a callback that never ran cannot pass for a
    // result.
    int forrasKod = 0, forrasFajta = -1, sorok = 0;
    QDate datum, kelte;
    QList<Decimal> szamlazva;
    QStringList szallitoSzam;
    // Stands in for the step that would finish the copy. The values are taken out while the
    // builder and its memory tables are at hand, and cancel() then gives the document up.
    app::services().finishCopy = [&](docbuild::DocumentBuilder& b) {
        auto& h = b.FejMemoryTable();
        fajta = int(h.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
        forrasBizonylat = h.fieldByName(QStringLiteral("forras_bizonylat")).asString();
        forrasKod = int(h.fieldByName(QStringLiteral("forras_bizonylat_kod")).asInteger());
        forrasFajta = int(h.fieldByName(QStringLiteral("forras_bizonylat_fajta")).asInteger());
        datum = h.fieldByName(QStringLiteral("Datum")).asDate();
        kelte = h.fieldByName(QStringLiteral("kelte")).asDate();
        auto& t = b.MemoryTable();
        sorok = t.recordCount();
        for (t.first(); !t.eof(); t.next()) {
            szamlazva << t.fieldByName(QStringLiteral("mennyiseg_szamlazva")).asDecimal();
            szallitoSzam << t.fieldByName(QStringLiteral("szallito_szama")).asString();
        }
        auto& e = b.EgyediMemoryTable();
        for (e.first(); !e.eof(); e.next()) egyedi += e.fieldByName(QStringLiteral("egyedi_azonosito")).asString();
        auto& p = b.PolcMemoryTable();
        for (p.first(); !p.eof(); p.next()) polc += p.fieldByName(QStringLiteral("polc_cim")).asString();
        b.cancel();
    };
    auto l = lista();
    all(*l, atadas);
    l->BizonylatMasolas(false);
    EXPECT_EQ(fajta, 6);
    EXPECT_EQ(forrasBizonylat, QStringLiteral("M-1"));
    EXPECT_EQ(forrasKod, atadas);
    // The source is recorded with kind 1, although the copied transfer and its copy are of kind 6.
    EXPECT_EQ(forrasFajta, 1);
    // The day of the sign-in time set in SetUp(), not the day on which the test runs.
    EXPECT_EQ(datum, QDate(2026, 3, 20));
    EXPECT_EQ(kelte, QDate(2026, 3, 20));
    EXPECT_EQ(sorok, 2);
    // The invoiced quantity of the first line, 1 in the source, is back to 0, and so is its
    // delivery note number to empty.
    EXPECT_EQ(szamlazva, (QList<Decimal>{Decimal(0), Decimal(0)}));
    EXPECT_EQ(szallitoSzam, (QStringList{QString(), QString()}));
    EXPECT_EQ(egyedi, QStringLiteral("SN-901"));
    EXPECT_EQ(polc, QStringLiteral("A-01-02"));
    // nothing saved by the copy itself
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
}

TEST_F(RaktarBongeszoTest, CorrectionDeclinedDoesNothing)
{
    const int bevet = fej({.szam = QStringLiteral("J-1")});
    sor(bevet, 200, 1, 80, 101);
    documents::entry::installDocumentBuilder(dm());
    // Turns true if the copy gets as far as the builder; after a No it must not, since a
    // correction begins with the storno of the original.
    bool epult = false;
    app::services().finishCopy = [&](docbuild::DocumentBuilder& b) {
        epult = true;
        b.cancel();
    };
    auto l = lista();
    all(*l, bevet);
    m_boxes.expect({QStringLiteral("A raktármozgás bizonylat csak úgy módosítható,\rha előtte sztornózásra kerül.\r\r"
                                   "Lesztornózza a bizonylatot?"),
                    DialogButton::No, platform::ui::ScriptedDialogService::Match::Exact,
                    QStringLiteral("Sztornózás jóváhagyása")});
    l->BizonylatMasolas(true);
    EXPECT_FALSE(epult);
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
}

TEST_F(RaktarBongeszoTest, LabelsGoToTheStoreOrThroughTheDialogByDatabase)
{
    const int bevet = fej({.szam = QStringLiteral("L-1")});
    sor(bevet, 200, 3, 80, 101);
    sor(bevet, 201, 2, 40, 50);
    // A fractional quantity, which the two ways of making labels treat differently.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 2.5 WHERE fej_kod = $1 AND tetel_kod = 201"),
                   {bevet});
    auto l = lista();
    all(*l, bevet);
    // Empties the shared temporary table, so the rows read below come from this call.
    dm().Reset_TableTemp_alap();
    // The name of the database decides between the two ways, so it is replaced by a function with
    // a fixed answer.
    l->adatbazisNev = [] { return QStringLiteral("Lumaro_Data"); };
    l->CimkeRogzites();
    auto& t = dm().TableTemp_alap();
    QStringList sorok;
    for (t.first(); !t.eof(); t.next())
        sorok << QStringLiteral("%1x%2").arg(t.fieldByName(QStringLiteral("tetel_kod")).asInteger())
                     .arg(t.fieldByName(QStringLiteral("peldany")).asInteger());
    // Labels are counted in whole pieces here: 2.5 gives 2 copies.
    EXPECT_EQ(sorok, (QStringList{"200x3", "201x2"}));

    QStringList dialogus;
    auto& ablakok = documents::entry::entryWindows();
    // The hook is global: the old one is kept and put back after the call, as the new one refers
    // to a local list.
    const auto regi = ablakok.cimkeRogzites;
    ablakok.cimkeRogzites = [&](int tetel, const Decimal& m) { dialogus << QStringLiteral("%1:%2").arg(tetel).arg(m.toString()); };
    l->adatbazisNev = [] { return QStringLiteral("Gorvelin_Data"); };
    l->CimkeRogzites();
    ablakok.cimkeRogzites = regi;
    // The dialog gets the quantity uncut, so 2.5 stays 2.5.
    EXPECT_EQ(dialogus, (QStringList{"200:3", "201:2.5"}));
}

TEST_F(RaktarBongeszoTest, SortByTitleTurnsOnTheSameColumnAndRefusesCalculatedOnes)
{
    // Names and numbers are set against each other by giving A-2 partner 601 and A-1 partner 602,
    // so the order shows which column was used.
    fej({.szam = QStringLiteral("A-2"), .partner = 601});
    fej({.szam = QStringLiteral("A-1"), .partner = 602});
    auto l = lista();
    EXPECT_EQ(szamok(*l), (QStringList{"A-1", "A-2"}));
    // The list is already sorted by this column, so asking for it again turns the direction round.
    EXPECT_TRUE(l->Rendezes(QStringLiteral("raktar_mozgas_bizonylat")));
    EXPECT_EQ(szamok(*l), (QStringList{"A-2", "A-1"}));
    EXPECT_TRUE(l->Rendezes(QStringLiteral("nev")));
    EXPECT_EQ(l->Szuro.RendezesIrany, 1); // a new column keeps the direction
    EXPECT_EQ(szamok(*l), (QStringList{"A-1", "A-2"}));
    // Neither a calculated field nor a text that is no field is taken for sorting; the answer is
    // false in both cases.
    EXPECT_FALSE(l->Rendezes(QStringLiteral("bizonylat_fajta_nev")));
    EXPECT_FALSE(l->Rendezes(QStringLiteral("nev; DROP TABLE tetel")));
}

TEST_F(RaktarBongeszoTest, WindowListsRefreshesOnEnterAndOpensTheMovementTypeChange)
{
    const int bevet = fej({.szam = QStringLiteral("W-1")});
    sor(bevet, 200, 1, 80, 101);
    fej({.szam = QStringLiteral("W-2")});
    documents::registers::Traktarmozgas_bizonylatok_Form w(dm());
    int cserelt = 0;
    // Replaces the window of the movement type change, which would block, and notes the key of the
    // document it was asked for. True reports the change as done.
    w.mozgasnemCsereAblak = [&](int kod) {
        cserelt = kod;
        return true;
    };
    // The window's own list object takes the range before exec() shows it.
    w.lista().Szuro.datum1 = QDate(2026, 3, 1);
    w.lista().Szuro.datum2 = QDate(2026, 3, 31);
    QStringList lista1, lista2;
    bool egysegar = false;
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        lista1 = szamok(w.lista());
        // Puts the grid on W-1, a receipt, for which the price check has to be enabled.
        w.DBGridMAIN->setCurrentIndex(w.DBGridMAIN->model()->index(0, 0));
        egysegar = w.action(QStringLiteral("egysegarellenorzoablak"))->isEnabled();
        QTest::keyClicks(w.Edit_bizonylat, QStringLiteral("W-2"));
        // The typed number takes effect with Return, so the list is read after it.
        QTest::keyClick(w.Edit_bizonylat, Qt::Key_Return);
        lista2 = szamok(w.lista());
        w.action(QStringLiteral("mn_valtas"))->trigger();
        // Ends exec(); the values gathered above are compared after it.
        w.action(QStringLiteral("Kilepes"))->trigger();
    });
    w.exec();
    EXPECT_EQ(lista1, (QStringList{"W-1", "W-2"}));
    EXPECT_TRUE(egysegar);
    EXPECT_EQ(lista2, QStringList{QStringLiteral("W-2")});
    EXPECT_NE(cserelt, 0);
    EXPECT_EQ(w.DBGridMAIN->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Raktári mozgás bizonylat"));
}

TEST_F(RaktarBongeszoTest, ListingGoesToTheEngineAsReportNineteenOrTellsItIsEmpty)
{
    auto l = lista();
    // Nothing is seeded yet, so the listing has to end with this message instead of a report.
    m_boxes.expect({QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Bizonylat megjelenítési hiba")});
    documents::registers::RaktarListazas(*l);

    fej({.szam = QStringLiteral("L-1"), .netto = QStringLiteral("100")});
    fej({.fajta = 7, .szam = QStringLiteral("L-2"), .mozgasnem = 2, .forras = 1, .cel = 0});
    l->valasztas().MozgasnemValasztas(0);
    l->valasztas().PartnerValasztas(601);
    l->Frissit();
    int szam = 0;
    QString szuro;
    // The runner is global; it is kept here and put back by the guard below, also when a check
    // fails.
    const auto regi = master::listReportRunner();
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        szam = r.reportNumber;
        ASSERT_TRUE(r.report && r.detailBand && r.headerBand && r.summaryBand);
        // The filter's description is found by the name of its label in the title band, so a
        // renamed label would leave `szuro` empty and fail the checks at the end.
        if (const auto* b = r.report->band(QStringLiteral("TitleBand")))
            for (const auto& c : b->controls())
                if (c->name == QLatin1String("QRLabel_szuro")) szuro = c->caption;
    });
    const auto vissza = qScopeGuard([regi] { master::setListReportRunner(regi); });
    const auto riport = documents::registers::RaktarListazasKeszites(*l);
    // One receipt and one issue. Both pass the partner filter 601, so the filter text can be
    // checked on a listing that is not empty.
    EXPECT_EQ(riport.sorok, 2);
    documents::registers::RaktarListazas(*l);
    EXPECT_EQ(szam, 19);
    EXPECT_TRUE(szuro.contains(QStringLiteral("Készlet könyvelés dátuma: 2026.03.01. - 2026.03.31."))) << szuro.toStdString();
    EXPECT_TRUE(szuro.contains(QStringLiteral("Partner: Szállító Kft"))) << szuro.toStdString();
}

TEST_F(RaktarBongeszoTest, SecondWindowKeepsItsOwnName)
{
    // This second window has the same title as the browser but its own object name, so settings or
    // searches that go by name can tell the two apart.
    documents::registers::TNAV_szallitoiszamlak_Form w(dm());
    EXPECT_EQ(w.objectName(), QStringLiteral("NAV_szallitoiszamlak_Form"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Raktármozgás bizonylatok"));
}

} // namespace
