// A supplier's price list: matching a sheet's identifier cells exactly
// (trimmed), a dBase table's by prefix, the statuses, the filters and the
// repricing run.

#include <shapefil.h>

#include <QtCore/QFile>

#include "importexport/arjegyzek_betoltes.h"
#include "platform/cells/cell_reader.h"
#include "support/firm_fixture.h"

namespace {

using importexport::ArjegyzekBetoltes;
using platform::cells::Cell;
using platform::cells::Sheet;

class PriceListTest : public testsupport::FirmTest {
protected:
    PriceListTest() : FirmTest("price_list") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // Price kind 1, VAT key 1 (27 %).
        exec(QStringLiteral(
            "INSERT INTO tetel (kod, lang_0000040e, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs, akcios) VALUES"
            " (1, 'Csavar', '12', 1, 1, 1, 0), (2, 'Anya', '123', 1, 1, 1, 0), (3, 'Alátét', '7', 1, 1, 1, 0),"
            " (4, 'Szög', '8', 1, 1, 1, 0), (5, 'Ék', '9', 1, 1, 1, 1), (6, 'O''Brien 50%', '10', 1, 1, 1, 0),"
            " (7, 'OxBrien 50x', '11', 1, 1, 1, 0)"));
        // No price row is inserted here, so this relies on the items' rows in tetel_egysegar being
        // there once the items are. With each price at 1 net and 1.27 gross, an item a run leaves
        // alone shows up in prices() as 1.0000/1.2700.
        exec(QStringLiteral("UPDATE tetel_egysegar SET egysegar = 1, egysegar_brutto = 1.27, afa_kulcs = 1"));
    }
    // The header takes sheet row 0, so entry r of the vector lands in row r + 1. The write is
    // checked with EXPECT, because a googletest ASSERT can only be used in a function returning
    // void.
    QString ods(const std::vector<std::pair<QString, Cell>>& rows)
    {
        Sheet s;
        s.set(0, 0, Cell::text(QStringLiteral("Cikk")));
        s.set(0, 1, Cell::text(QStringLiteral("Ár")));
        for (int r = 0; r < int(rows.size()); ++r) {
            s.set(r + 1, 0, Cell::text(rows[size_t(r)].first));
            s.set(r + 1, 1, rows[size_t(r)].second);
        }
        const QString path = m_root.filePath(QStringLiteral("arak.ods"));
        EXPECT_TRUE(platform::cells::writeOds(path, s));
        return path;
    }
    static Cell n(const char* v) { return Cell::numberCell(QString::fromLatin1(v), QString::fromLatin1(v)); }
    // Maps the file as the tests here lay it out: identifier in column 0, price in column 1, price
    // kind 1. With mezo 4 the tests match szoveges_kod, with 0 the item's name. A failed ASSERT
    // returns from prepare only; the calling test goes on.
    void prepare(ArjegyzekBetoltes& a, const QString& path, int mezo = 4)
    {
        QString hiba;
        ASSERT_TRUE(a.fajl(path, &hiba).has_value()) << hiba.toStdString();
        a.egysegarKod = 1;
        a.azonositoMezo = mezo;
        a.azonositoOszlop = 0;
        a.arOszlop = 1;
    }
    // Gives the price list of kind 1 as one string ordered by item key, so a single comparison
    // shows both the changed price and that the others stayed.
    QString prices()
    {
        return scalar(QStringLiteral("SELECT string_agg(tetel_kod || ':' || egysegar || '/' || egysegar_brutto, ','"
                                     " ORDER BY tetel_kod) FROM tetel_egysegar WHERE egysegar_kod = 1"));
    }
};

TEST_F(PriceListTest, SheetIdentifiersMatchWholeAndTrimmedAndTheRunRepricesOnlyTheIdentified)
{
    const QString path = ods({{QStringLiteral(" 12 "), n("1000")},   // item 1, trimmed
                              {QStringLiteral("7"), n("500")},        // item 3 twice: status 2
                              {QStringLiteral("7"), n("600")},
                              {QStringLiteral("8"), n("0")},          // 0: status 3
                              {QStringLiteral("9"), n("900")}});      // item 5, filtered out below
    ArjegyzekBetoltes a(dm());
    prepare(a, path);
    // Item 5 is the one with akcios set to 1, so it gets no row and its status is asked back as
    // -1, although the sheet has a price for it.
    a.szurok.akcios = 2; // only items not on sale
    const auto b = a.betolt();
    EXPECT_TRUE(b.elonezheto);
    EXPECT_EQ(a.statusz(1), ArjegyzekBetoltes::Azonositott);
    // No sheet row names item 2, yet it has the same status as item 4, whose price is 0: the load
    // keeps a row for items the sheet does not name.
    EXPECT_EQ(a.statusz(2), ArjegyzekBetoltes::NullaAr); // 123 is not 12
    EXPECT_EQ(a.statusz(3), ArjegyzekBetoltes::NemAzonosithato);
    EXPECT_EQ(a.statusz(4), ArjegyzekBetoltes::NullaAr);
    EXPECT_EQ(a.statusz(5), -1);
    EXPECT_EQ(a.azonositottDb(), 1);

    // The check list: the new prices beside the current ones.
    for (const auto& s : a.lista())
        if (s.kod == 1) {
            EXPECT_EQ(s.ujNetto.toString(4), QStringLiteral("1000.0000"));
            EXPECT_EQ(s.ujBrutto.toString(4), QStringLiteral("1270.0000"));
        }

    // Another window's run: its own number, its rows apart.
    ArjegyzekBetoltes masik(dm());
    prepare(masik, path);
    masik.betolt();
    EXPECT_NE(masik.alkalom(), a.alkalom());
    EXPECT_EQ(a.sorokSzama(), 6);

    // A failing write (a trigger refusing the item) leaves every price.
    exec(QStringLiteral("CREATE FUNCTION proba_hiba() RETURNS trigger LANGUAGE plpgsql AS"
                        " $$BEGIN RAISE EXCEPTION 'proba'; END$$"));
    exec(QStringLiteral("CREATE TRIGGER proba_hiba BEFORE UPDATE ON tetel_egysegar FOR EACH ROW"
                        " WHEN (NEW.tetel_kod = 1) EXECUTE FUNCTION proba_hiba()"));
    const QString elotte = prices();
    dialogs->expectLog(QStringLiteral("proba"));
    EXPECT_EQ(a.atarazas().eredmeny, bulk::Eredmeny::Hiba);
    EXPECT_EQ(prices(), elotte);
    // Dropping the trigger lets the same object run again. The failed run has left its loaded rows
    // in place, so no second betolt is needed.
    exec(QStringLiteral("DROP TRIGGER proba_hiba ON tetel_egysegar"));

    const auto f = a.atarazas();
    EXPECT_EQ(f.eredmeny, bulk::Eredmeny::Kesz);
    EXPECT_EQ(f.db, 1);
    EXPECT_EQ(prices(), QStringLiteral("1:1000.0000/1270.0000,2:1.0000/1.2700,3:1.0000/1.2700,4:1.0000/1.2700,"
                                       "5:1.0000/1.2700,6:1.0000/1.2700,7:1.0000/1.2700"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT m_userid FROM tetel_egysegar WHERE tetel_kod = 1 AND egysegar_kod = 1")),
              QStringLiteral("teszt"));

    a.lezar();
    // masik set no filter and so holds a row for each of the seven items. Whatever lezar removes
    // for a, the rows under masik's alkalom must still be there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"),
                    {masik.alkalom()}),
              7);
}

TEST_F(PriceListTest, GrossPricesAndLiteralNameFilters)
{
    // Both items are in the sheet with the same price, so only the name filter can keep item 7
    // out. Its name differs from that of item 6 just where the quote and the per cent sign stand.
    const QString path = ods({{QStringLiteral("10"), n("1270")}, {QStringLiteral("11"), n("1270")}});
    ArjegyzekBetoltes a(dm());
    prepare(a, path);
    // The sheet price is now the gross one and the net is derived from it: 1270 / 1.27 = 1000.
    a.brutto = true;
    // The quote and the per cent sign are taken as they are.
    a.szurok.nev = QStringLiteral("O'Brien 50%");
    ASSERT_TRUE(a.betolt().elonezheto);
    EXPECT_EQ(a.sorokSzama(), 1);
    EXPECT_EQ(a.atarazas().db, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar || '/' || egysegar_brutto FROM tetel_egysegar"
                                    " WHERE tetel_kod = 6 AND egysegar_kod = 1")),
              QStringLiteral("1000.0000/1270.0000"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar::text FROM tetel_egysegar WHERE tetel_kod = 7 AND egysegar_kod = 1")),
              QStringLiteral("1.0000"));

    // Without the right to change items nothing is written.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_e = 0"));
    // The run before this one succeeded with the same object and the same loaded rows, so the
    // right has to be looked up at each run and not once at load.
    EXPECT_EQ(a.atarazas().eredmeny, bulk::Eredmeny::NincsJog);
}

TEST_F(PriceListTest, DbaseRowsMatchByPrefixAndDuplicatesBlockTheRun)
{
    const QString path = m_root.filePath(QStringLiteral("arak.dbf"));
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/100");
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "NEV", FTString, 40, 0);
    DBFAddField(h, "AR", FTDouble, 12, 2);
    // The rows reach four statuses in file order. Csavar is equal to item 1 although it also
    // begins item 8, giving 1; Sz begins items 4 and 9 and equals neither, giving 2 without an
    // item; Nincs begins no name, giving 0; Anya is item 2, but its price 0 gives 3.
    const std::pair<const char*, double> rows[] = {{"Csavar", 100}, {"Sz", 50}, {"Nincs", 10}, {"Anya", 0}};
    for (int r = 0; r < 4; ++r) {
        DBFWriteStringAttribute(h, r, 0, rows[r].first);
        DBFWriteDoubleAttribute(h, r, 1, rows[r].second);
    }
    // shapelib writes the last record and the final header when the handle is closed, so the load
    // must come after this.
    DBFClose(h);
    exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) VALUES"
                        " (8, 'Csavarhúzó', 1, 1, 1), (9, 'Szeg', 1, 1, 1)"));
    ArjegyzekBetoltes a(dm());
    prepare(a, path, 0);
    EXPECT_TRUE(a.dbase());
    const auto b = a.betolt();
    EXPECT_TRUE(b.elonezheto);
    // "Csavar" begins two names of which one is equal; "Sz" two, none equal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(azonosito || ':' || ar_statusz || ':' ||"
                                    " coalesce(tetel_kod::text, '-'), ',' ORDER BY kod)"
                                    " FROM _temp_betoltendo_arjegyzek WHERE alkalom = $1"),
                     {a.alkalom()}),
              QStringLiteral("Csavar:1:1,Sz:2:-,Nincs:0:-,Anya:3:-"));

    // The same item twice: the preview and the run are blocked, named.
    h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/100");
    DBFAddField(h, "NEV", FTString, 40, 0);
    DBFAddField(h, "AR", FTDouble, 12, 2);
    for (int r = 0; r < 2; ++r) {
        DBFWriteStringAttribute(h, r, 0, "Szeg");
        DBFWriteDoubleAttribute(h, r, 1, 5);
    }
    DBFClose(h);
    prepare(a, path, 0);
    const auto d = a.betolt();
    EXPECT_FALSE(d.elonezheto);
    // Szeg matches item 9 alone, but from two rows, so here the rows clash with each other and not
    // the names. The text gives the identifier and its count.
    EXPECT_EQ(d.duplikalt, QStringLiteral("A betöltött adattáblában a következő azonosítóval többször is van tétel!\r"
                                          "(így a betöltés nem lehetséges) : Szeg (2 db)"));
}

} // namespace
