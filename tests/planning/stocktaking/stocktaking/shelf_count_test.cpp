// The count taken per shelf and expiry against the shelf packages: the
// comparison at shelf and at item level, its filters, the count rows'
// search, and the posting with one line and one shelf row per difference.

#include <QtCore/QDateTime>

#include "count_fixture.h"
#include "data/dm_connection.h"

namespace counttest {
namespace {

// Puts stock on shelves and count rows into a database, then checks how the shelf count compares
// the two and posts the differences. shelfReceipt saves a receipt document so that shelf packages
// exist, while scanned writes leltar rows directly. The comparison tests read the result through
// analysis and flatten it with rows, so one string shows row order, shelves, quantities and
// differences together. The posting tests hand shelfPosting settings to LeltarKonyveles and look
// at documents, stock, number counters and remaining count rows. The helpers work on warehouse 1
// unless told otherwise, the same one that analysis falls back to.
class ShelfCount : public CountTest {
protected:
    // Stock on shelves: a receipt of `q` into warehouse `raktar` with the
    // whole line on `polc` (expiry `lejarat` when given).
    static int shelfReceipt(int tetel, const Decimal& q, const QString& polc, const QDate& lejarat = {}, int raktar = 1)
    {
        auto b = docbuild::create();
        b->openAutomatic(1);
        auto& h = b->FejMemoryTable();
        h.edit();
        h.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(1);
        // A receipt has no source warehouse, so the source is 0 and the target is the real one.
        // The issue built by hand in the warehouse stock test has it the other way round.
        h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(0);
        h.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(raktar);
        h.fieldByName(QStringLiteral("partner_kod")).setValue(504);
        h.fieldByName(QStringLiteral("fizetesmod_kod")).setValue(1);
        h.post();
        // The line value is 100 times the quantity, which makes the unit price 100 whatever q is.
        // The shortage value checked later, 3 × 100 = 300, rests on this.
        b->addLine(tetel, q, Decimal(100) * q);
        auto& t = b->MemoryTable();
        // The cursor has to stand on the line just added, because its kod is copied into rm_kod
        // below to tie the shelf row to that line.
        t.last();
        auto& p = b->PolcMemoryTable();
        p.append();
        p.fieldByName(QStringLiteral("kod")).setAsInteger(1);
        p.fieldByName(QStringLiteral("rm_kod")).setAsInteger(t.fieldByName(QStringLiteral("kod")).asInteger());
        p.fieldByName(QStringLiteral("polc_cim")).setAsString(polc);
        p.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(q);
        // Without a valid date the field is left untouched, so the package has no expiry instead
        // of a wrong one.
        if (lejarat.isValid()) p.fieldByName(QStringLiteral("lejarat")).setAsDateTime(lejarat.startOfDay());
        p.post();
        const TBizonylat saved = b->Rogzites();
        // The function returns a value, so a fatal ASSERT cannot be used here. A refused document
        // is recorded as a failure with its reason and the caller goes on with kod 0.
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }
    // A count row as an outside scanner writes it.
    static void scanned(int tetel, const Decimal& q, const QString& polc, const QDate& lejarat = {}, int raktar = 1)
    {
        // The insert names no user and no times; the search test relies on that when it checks
        // that the rows read back have them. A missing expiry is bound as a null QVariant.
        mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO leltar (raktar_kod, tetel_kod, mennyiseg, polc_cim, lejarat) VALUES ($1, $2, $3::numeric, $4, $5)"),
            {raktar, tetel, QVariant::fromValue(q), polc, lejarat.isValid() ? QVariant(lejarat.startOfDay()) : QVariant()});
    }
    static QList<PolcosElemzesSor> analysis(PolcosElemzesBeallitas b = {})
    {
        // A raktarKod of 0 counts as not set and becomes warehouse 1. The settings come in by
        // value, so the caller's copy keeps its 0 and can be changed and reused.
        if (b.raktarKod == 0) b.raktarKod = 1;
        return PolcosLeltar::olvas(mainConnectionOf(dm()), b);
    }
    // "item:book shelf=book:counted shelf=counted" per row, with the
    // shortage or surplus.
    static QString rows(const QList<PolcosElemzesSor>& l)
    {
        // A missing quantity prints as "-" and a stored zero as "0", so the two stay
        // distinguishable. The sign comes from hiany: book 3 and counted 0 give "-3", while a zero
        // shortage prints the surplus, so an equal pair ends in "+0".
        QStringList out;
        for (const PolcosElemzesSor& s : l)
            out << QStringLiteral("%1:%2=%3:%4=%5:%6")
                       .arg(s.kod)
                       .arg(s.trpcsPolcCim, s.trpcsMennyiseg ? s.trpcsMennyiseg->toString(0) : QStringLiteral("-"), s.lPolcCim,
                            s.lMennyiseg ? s.lMennyiseg->toString(0) : QStringLiteral("-"),
                            s.hiany.isZero() ? QStringLiteral("+") + s.tobblet.toString(0) : QStringLiteral("-") + s.hiany.toString(0));
        return out.join(u' ');
    }
    static QString counters()
    {
        // string_agg over no rows is null, and coalesce turns that into an empty string. Comparing
        // two such snapshots shows whether a document number was used up in between.
        return one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta), '') "
                                  "FROM szszb_max"));
    }
    static LeltarKonyvelesBeallitas shelfPosting()
    {
        LeltarKonyvelesBeallitas b = normal();
        b.ablak = LeltarAblak::Polcos;
        b.polcos.raktarKod = 1;
        return b;
    }
};

// Pairs book and counted rows by item, shelf and expiry together, then narrows the same data by
// row set, by kind of difference and by shelf prefix.
TEST_F(ShelfCount, ShelfLevelRowSetsMatchOnShelfItemAndExpiry)
{
    const QDate nyar(2025, 6, 30), osz(2025, 9, 30);
    shelfReceipt(100, Decimal(5), QStringLiteral("A1"));         // counted 5 there: matches
    shelfReceipt(100, Decimal(3), QStringLiteral("A2"));         // nobody counted it: shortage
    shelfReceipt(104, Decimal(4), QStringLiteral("B1"), nyar);   // counted with another expiry
    scanned(100, Decimal(5), QStringLiteral("A1"));
    scanned(100, Decimal(2), QStringLiteral("C9"));              // a shelf with no package of it: surplus
    scanned(104, Decimal(4), QStringLiteral("B1"), osz);
    // Another warehouse's count and shelves stay out.
    shelfReceipt(100, Decimal(7), QStringLiteral("A2"), {}, 2);
    scanned(101, Decimal(1), QStringLiteral("A1"), {}, 2);

    // The three flags choose which row sets are read: packages without a count, counts without a
    // package, and matched pairs. sorok and polc then filter what those sets give.
    struct Case {
        const char* name;
        bool gepi, leltar, illeszkedo;
        LeltarSorok sorok;
        QString polc;
        QString expected;
    };
    // In the first case item 104 appears twice although shelf and quantity agree: the package
    // expires in June and the count says September, so 4 are short and 4 are surplus. Row order is
    // part of the expectation, by item, with the row that has no book shelf last within each.
    const Case cases[] = {
        {"all three sets", true, true, true, LeltarSorok::Minden, {},
         "100:A1=5:A1=5:+0 100:A2=3:=0:-3 100:=0:C9=2:+2 104:B1=4:=0:-4 104:=0:B1=4:+4"},
        {"packages nobody counted", true, false, false, LeltarSorok::Minden, {}, "100:A2=3:=0:-3 104:B1=4:=0:-4"},
        {"batches on no package", false, true, false, LeltarSorok::Minden, {}, "100:=0:C9=2:+2 104:=0:B1=4:+4"},
        {"matched pairs", false, false, true, LeltarSorok::Minden, {}, "100:A1=5:A1=5:+0"},
        {"shortages only", true, true, true, LeltarSorok::CsakHiany, {}, "100:A2=3:=0:-3 104:B1=4:=0:-4"},
        {"equal only", true, true, true, LeltarSorok::Egyezo, {}, "100:A1=5:A1=5:+0"},
        {"book or counted shelf begins with A", true, true, true, LeltarSorok::Minden, QStringLiteral("A"),
         "100:A1=5:A1=5:+0 100:A2=3:=0:-3"},
        {"a wildcard is a character", true, true, true, LeltarSorok::Minden, QStringLiteral("%"), ""},
    };
    for (const Case& c : cases) {
        PolcosElemzesBeallitas b;
        b.gepiLeltarNelkul = c.gepi;
        b.leltarGepiNelkul = c.leltar;
        b.illeszkedo = c.illeszkedo;
        b.sorok = c.sorok;
        b.polcSzuro = c.polc;
        EXPECT_EQ(rows(analysis(b)), c.expected) << c.name;
    }
    // The expiry dates are read back as they were counted.
    const QList<PolcosElemzesSor> l = analysis();
    // The indexes follow the order of the first case above: 1 is the uncounted A2, 2 the surplus
    // on C9, 3 the June package of item 104 and 4 its September count.
    EXPECT_EQ(l[3].trpcsLejarat.date(), nyar);
    EXPECT_EQ(l[4].lLejarat.date(), osz);
    // The note is the shelf, followed by " / " and the expiry when there is one. The posting test
    // expects this same form in megjegyzes.
    EXPECT_EQ(PolcosLeltar::hianyMegjegyzes(l[3]), QStringLiteral("B1 / 2025.06.30."));
    EXPECT_EQ(PolcosLeltar::tobbletMegjegyzes(l[4]), QStringLiteral("B1 / 2025.09.30."));
    EXPECT_EQ(PolcosLeltar::tobbletMegjegyzes(l[2]), QStringLiteral("C9"));
    EXPECT_EQ(PolcosLeltar::tobbletMegjegyzes(l[1]), QString()); // no counted shelf
    // Values at the last purchase price (100 since the receipts).
    EXPECT_EQ(*l[1].hianyErtek, Decimal(300));
}

TEST_F(ShelfCount, ItemLevelAndTheMatchingItemsFlag)
{
    shelfReceipt(100, Decimal(5), QStringLiteral("A1"));
    shelfReceipt(104, Decimal(4), QStringLiteral("B1"));
    scanned(100, Decimal(2), QStringLiteral("A1"));
    scanned(100, Decimal(3), QStringLiteral("Z9"));   // same item total as its shelves
    scanned(101, Decimal(6), QStringLiteral("C1"));
    // Item 101 has shelf stock only in warehouse 2: counted in 1 it must
    // still be listed, as a surplus.
    shelfReceipt(101, Decimal(9), QStringLiteral("C1"), {}, 2);
    PolcosElemzesBeallitas b;
    b.tetelSzint = true;
    // Item 100 has 2 on A1 and 3 on Z9, together the 5 its shelf holds, so it shows no difference.
    // At this level a side without rows is "-", where the shelf level prints 0.
    EXPECT_EQ(rows(analysis(b)), QStringLiteral("100:=5:=5:+0 101:=-:=6:+6 104:=4:=-:-4"));
    // Keeps the items that have count rows, so the uncounted 104 drops out while 101, counted
    // without shelf stock here, stays.
    b.sorok = LeltarSorok::CsakLeltarsorok;
    EXPECT_EQ(rows(analysis(b)), QStringLiteral("100:=5:=5:+0 101:=-:=6:+6"));

    // At shelf level the item whose count equals its shelf stock is flagged.
    PolcosElemzesBeallitas p;
    p.csakEgyezo = true;
    // The flag is decided on item totals, yet the rows stay per shelf. Item 100 passes with 5
    // against 2 + 3, although its two rows differ by -3 and +3.
    EXPECT_EQ(rows(analysis(p)), QStringLiteral("100:A1=5:A1=2:-3 100:=0:Z9=3:+3"));
    p.csakEgyezo = false;
    p.csakNemEgyezo = true;
    EXPECT_EQ(rows(analysis(p)), QStringLiteral("101:=0:C1=6:+6 104:B1=4:=0:-4"));
}

TEST_F(ShelfCount, NoRowSetIsAMessageNotAnSqlError)
{
    PolcosElemzesBeallitas b;
    // With all three sets off there is nothing to select from, and the reader has to throw its own
    // exception before that turns into a database error.
    b.gepiLeltarNelkul = b.leltarGepiNelkul = b.illeszkedo = false;
    try {
        analysis(b);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "no row set read something";
    } catch (const PolcosBeallitasHiba& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("A polc szintű elemzéshez legalább egy listázandó sorcsoportot ki kell jelölni!"));
    }
    // Item level needs none.
    b.tetelSzint = true;
    EXPECT_NO_THROW(analysis(b));
}

TEST_F(ShelfCount, TheSearchFindsRowsByNameLineTwoOrShelfPrefix)
{
    // Gives item 104 a text beginning with "cs", so that one search hits it by its text and item
    // 100 by its shelf cs-1.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET lang_0000040e = 'csavar' WHERE kod = 104"));
    scanned(100, Decimal(1), QStringLiteral("cs-1"));
    scanned(101, Decimal(1), QStringLiteral("X1"));
    scanned(104, Decimal(1), QStringLiteral("Y1"));
    scanned(100, Decimal(1), QStringLiteral("a_b"));
    struct Case {
        QString text;
        QList<int> items;
    };
    // The lists are compared in order and with repeats: an empty search returns the four rows as
    // they were entered, item 100 first and last. "%" finds nothing, where a wildcard would have
    // matched every row.
    const Case cases[] = {
        {QStringLiteral("cs"), {100, 104}},
        {QStringLiteral("b2"), {101}},
        {QString(), {100, 101, 104, 100}},
        {QStringLiteral("a_"), {100}},      // the underscore is itself
        {QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        QList<int> got;
        for (const PolcosLeltarsor& s : PolcosLeltar::leltarsorok(mainConnectionOf(dm()), 1, c.text)) got << s.tetelKod;
        EXPECT_EQ(got, c.items) << c.text.toStdString();
    }
    // The rows carry what the scanner left out: user and times.
    const QList<PolcosLeltarsor> l = PolcosLeltar::leltarsorok(mainConnectionOf(dm()), 1, {});
    EXPECT_FALSE(l[0].cUserid.isEmpty());
    EXPECT_TRUE(l[0].letrejott.isValid());
}

// The same 5 pieces are booked on A1 and counted on B2, so at shelf level there is a shortage and
// a surplus, and both need a document although the item total is right.
TEST_F(ShelfCount, AMovedItemPostsAnIssueAndAReceiptWithShelfRows)
{
    const QDate lejarat(2026, 3, 1);
    shelfReceipt(100, Decimal(5), QStringLiteral("A1"), lejarat);
    scanned(100, Decimal(5), QStringLiteral("B2"), lejarat);
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(shelfPosting(), {});
    ASSERT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Kesz)) << e.uzenet.toStdString();
    ASSERT_EQ(e.bizonylatok.size(), 2);
    // Joins the document's line to its shelf row and returns both as one string, so item,
    // quantity, note, shelf and expiry are checked in a single comparison.
    auto line = [](int fej) {
        return one(QStringLiteral("SELECT m.tetel_kod || ':' || m.mennyiseg::numeric(18,0) || ':' || m.megjegyzes || ':' "
                                  "|| p.polc_cim || '=' || p.mennyiseg::numeric(18,0) || ':' || to_char(p.lejarat, 'YYYY-MM-DD') "
                                  "FROM raktar_mozgas m JOIN raktar_mozgas_polc p ON p.rm_kod = m.kod WHERE m.fej_kod = $1"),
                   {fej});
    };
    // The receipt for the surplus on B2 comes first in the list and the issue for the shortage on
    // A1 second.
    EXPECT_EQ(line(e.bizonylatok[0].kod), QStringLiteral("100:5:B2 / 2026.03.01.:B2=5:2026-03-01"));
    EXPECT_EQ(line(e.bizonylatok[1].kod), QStringLiteral("100:5:A1 / 2026.03.01.:A1=5:2026-03-01"));
    // The shelves now hold what was counted; the warehouse total is unchanged.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(polc_cim || '=' || mennyiseg::numeric(18,0), ' ' ORDER BY polc_cim) "
                                 "FROM tetel_raktar_polc_csomag WHERE tetel_kod = 100 AND raktar_kod = 1")),
              QStringLiteral("B2=5"));
    EXPECT_EQ(stock(100), Decimal(5));
    EXPECT_EQ(e.utolsoLeltarKod, count(QStringLiteral("SELECT max(kod) FROM leltar")));
}

TEST_F(ShelfCount, AShortageAboveTheWarehouseStockStopsWithNothingSaved)
{
    shelfReceipt(100, Decimal(4), QStringLiteral("A1"));
    // One taken out without a shelf row: the shelf still says 4, the
    // warehouse holds 3.
    {
        auto b = docbuild::create();
        b->openAutomatic(7);
        auto& h = b->FejMemoryTable();
        h.edit();
        h.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(2);
        h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(1);
        h.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(0);
        h.fieldByName(QStringLiteral("partner_kod")).setValue(504);
        h.post();
        // No shelf row is appended for this line, which is what pulls the warehouse total and the
        // shelf stock apart.
        b->addLine(100, Decimal(1));
        ASSERT_NE(b->Rogzites().kod, 0) << b->refusalText().toStdString();
    }
    ASSERT_EQ(stock(100), Decimal(3));
    // Taken after the two preparing documents, so any later difference could only come from the
    // refused posting.
    const QString before = counters();
    const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm()).konyvel(shelfPosting(), {});
    EXPECT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Megszakitva));
    EXPECT_EQ(e.uzenet, QStringLiteral("A Áru termék készlethiányát (4) a készlet (3) miatt nem lehet rendezni!"));
    EXPECT_EQ(e.cim, QStringLiteral("Készlet nem áll rendelkezésre"));
    // The two headers are the receipt and the manual issue. The posting wanted to issue 4 with 3
    // in stock and added none of its own.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 2);
    EXPECT_EQ(counters(), before);
}

TEST_F(ShelfCount, TheSurplusPriceIsAskedOncePerItemAndRowsTypedAfterThePostingSurviveItsDeletion)
{
    scanned(101, Decimal(2), QStringLiteral("A1"));
    scanned(101, Decimal(3), QStringLiteral("A2"));
    LeltarKonyveles k(dm());
    const LeltarKonyvelesBeallitas b = shelfPosting();
    // Two shelves of item 101 are surplus, but the price belongs to the item, so the rows lead to
    // one question.
    const QList<TobbletArKerdes> q = k.arKerdesek(b, k.sorok(b));
    ASSERT_EQ(q.size(), 1);
    EXPECT_TRUE(q[0].felajanlott.isZero()); // no proposal in this window
    const LeltarKonyvelesEredmeny e = k.konyvel(b, {{101, Decimal(40)}});
    ASSERT_EQ(int(e.allapot), int(LeltarKonyvelesEredmeny::Allapot::Kesz)) << e.uzenet.toStdString();
    // The one answer prices both rows: 2 × 40 + 3 × 40 = 200.
    EXPECT_EQ(one(QStringLiteral("SELECT sum(netto_osszeg)::numeric(18,0) FROM raktar_mozgas")), QStringLiteral("200"));
    scanned(100, Decimal(1), QStringLiteral("Z1"));
    // The deletion gets the last count key the posting saw. The row for Z1 was entered afterwards
    // with a higher key, so it has to remain.
    LeltarService(dm()).torles(1, LeltarFajta::Teljes, leltarAblakJellemzok(LeltarAblak::Polcos).menuPont, e.utolsoLeltarKod);
    EXPECT_EQ(countRows(), QStringLiteral("100:1"));
}

} // namespace
} // namespace counttest
