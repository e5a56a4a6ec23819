// The count list: which items it keeps, their book stock at a date from the
// document lines, the scopes, and the computed shortage, surplus and values.

#include "count_fixture.h"
#include "data/dm_connection.h"

namespace counttest {
namespace {

class CountList : public CountTest {
protected:
    static QList<LeltarListaSor> list(LeltarSorok sorok = LeltarSorok::Minden, QDate datum = QDate::currentDate(),
                                      int raktar = 1)
    {
        LeltarListaBeallitas b;
        b.raktarKod = raktar;
        b.datum = datum;
        b.sorok = sorok;
        return LeltarLista::olvas(mainConnectionOf(dm()), b);
    }
    // "kod:counted/book" per row; an empty quantity shows as "-".
    static QString shape(const QList<LeltarListaSor>& rows)
    {
        QStringList out;
        for (const LeltarListaSor& r : rows)
            out << QStringLiteral("%1:%2/%3")
                       .arg(r.kod)
                       .arg(r.leltarozott ? r.leltarozott->toString() : QStringLiteral("-"),
                            r.keszlet ? r.keszlet->toString() : QStringLiteral("-"));
        return out.join(u' ');
    }
};

TEST_F(CountList, ScopesKeepTheirRowsWithEmptyQuantitiesCounted)
{
    receipt(100, Decimal(5)); // counted 3: shortage 2
    receipt(104, Decimal(4)); // counted 4: equal
    enter(100, Decimal(3));
    enter(104, Decimal(4));
    enter(101, Decimal(2)); // no movement: surplus 2, book empty
    receipt(100, Decimal(1), 2); // another warehouse
    struct Case {
        LeltarSorok sorok;
        const char* rows;
    };
    const Case cases[] = {
        {LeltarSorok::Minden, "100:3/5 101:2/- 104:4/4"},
        {LeltarSorok::CsakHiany, "100:3/5"},
        {LeltarSorok::CsakTobblet, "101:2/-"},
        {LeltarSorok::HianyVagyTobblet, "100:3/5 101:2/-"},
        {LeltarSorok::Egyezo, "104:4/4"},
        {LeltarSorok::CsakLeltarsorok, "100:3/5 101:2/- 104:4/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(leltarSorokFeliratok().at(int(c.sorok)).toStdString());
        EXPECT_EQ(shape(list(c.sorok)), QString::fromUtf8(c.rows));
    }
    // An item with book stock and no count row is a shortage of its stock.
    enter(104, Decimal(-4));
    const QList<LeltarListaSor> rows = list(LeltarSorok::CsakHiany);
    EXPECT_EQ(shape(rows), QStringLiteral("100:3/5 104:0/4"));
}

TEST_F(CountList, ShortageSurplusAndValuesAtTheLastPurchasePrice)
{
    receipt(100, Decimal(5));
    enter(100, Decimal(3), 1, QStringLiteral("a"), Decimal(127));
    enter(100, Decimal(1), 1, QStringLiteral("b"), Decimal(100));
    const QList<LeltarListaSor> rows = list();
    ASSERT_EQ(rows.size(), 1);
    const LeltarListaSor& r = rows.first();
    EXPECT_EQ(r.hiany, Decimal(1));
    EXPECT_EQ(r.tobblet, Decimal(0));
    EXPECT_EQ(*r.ertek, Decimal(481));
    // The receipt at 100 is the last purchase price now.
    EXPECT_EQ(r.utolsobeszerzesiar, Decimal(100));
    EXPECT_EQ(*r.hianyErtek, Decimal(100));
    EXPECT_EQ(*r.leltarozottErtek, Decimal(400));
    EXPECT_EQ(*r.keszletErtek, Decimal(500));
    EXPECT_EQ(r.vonal, QString(20, u'_'));
    EXPECT_EQ(r.nev, QStringLiteral("Áru"));
    // The groups of remark and price under the item.
    const QList<LeltarAlsor> sub = LeltarLista::alsorok(mainConnectionOf(dm()), 1, 100);
    ASSERT_EQ(sub.size(), 2);
    EXPECT_EQ(sub[0].megjegyzes, QStringLiteral("a"));
    EXPECT_EQ(sub[0].mennyiseg, Decimal(3));
    // Without the right to see purchase prices the values stay empty.
    LeltarListaSor hidden = r;
    LeltarLista::szamol(hidden, false);
    EXPECT_FALSE(hidden.hianyErtek.has_value());
    EXPECT_FALSE(hidden.keszletErtek.has_value());
}

TEST_F(CountList, BookStockAtAPastDateAndFromEveryKindOfLine)
{
    const QDate ma = QDate::currentDate();
    receipt(100, Decimal(5), 1, ma.addDays(-10));
    receipt(100, Decimal(2), 1, ma.addDays(-1));
    // Two identical lines of one document are two movements.
    {
        auto b = docbuild::create();
        b->openAutomatic(1);
        auto& h = b->FejMemoryTable();
        h.edit();
        h.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(1);
        h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(0);
        h.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(1);
        h.fieldByName(QStringLiteral("partner_kod")).setValue(504);
        h.post();
        b->addLine(100, Decimal(1), Decimal(100));
        b->addLine(100, Decimal(1), Decimal(100));
        ASSERT_NE(b->Rogzites().kod, 0) << b->refusalText().toStdString();
    }
    // A line without stock effect counts for nothing.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, csak_fobizonylat_tetel) "
        "SELECT max(kod), 100, 50, 0, 1, 1 FROM raktar_mozgas_fej"));
    // Transfer out of warehouse 1: 3 to warehouse 2.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod) "
        "SELECT max(kod), 100, 3, 1, 2 FROM raktar_mozgas_fej"));
    struct Case {
        QDate datum;
        int raktar;
        const char* rows;
    };
    const Case cases[] = {
        {ma, 1, "100:-/6"},
        {ma.addDays(-1), 1, "100:-/7"},
        {ma.addDays(-5), 1, "100:-/5"},
        {ma.addDays(-20), 1, ""},
        {ma, 2, "100:-/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datum.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(shape(list(LeltarSorok::Minden, c.datum, c.raktar)), QString::fromUtf8(c.rows));
    }
}

TEST_F(CountList, ServicesItemsOutOfUseAndInterimOnlyItems)
{
    enter(102, Decimal(1)); // type 0: never
    enter(103, Decimal(1)); // not in use: never
    enter(104, Decimal(1)); // in use 2: listed
    receipt(101, Decimal(4));
    enter(101, Decimal(9), 1, {}, Decimal(), LeltarFajta::Idokozi);
    // The interim rows are no part of the full count: its book stock is short.
    EXPECT_EQ(shape(list()), QStringLiteral("101:-/4 104:1/-"));

    LeltarListaBeallitas b;
    b.raktarKod = 1;
    b.datum = QDate::currentDate();
    b.idokozi = true;
    EXPECT_EQ(shape(LeltarLista::olvas(mainConnectionOf(dm()), b)), QStringLiteral("101:9/4"));
}

} // namespace
} // namespace counttest
