// What the writer puts on the line rows beyond the copy of the line: values
// at their columns' scale rounded halves to even, and the contact person of
// a strict-accountability form line.

#include "platform/db/scoped_detach.h"
#include "save_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

// These tests save documents through a session and then check the rows read back with SQL, the
// writer's own tables, or the calls the save made on the way. Edited line and header fields are
// posted before the save. A key other than 0 means the document was written, so it is asserted
// before anything is looked up by it.
class LineRowsTest : public SaveTest {};

TEST_F(LineRowsTest, DerivedPricesAreRoundedHalfToEvenAtTheColumnsScale)
{
    // The setting has to be in the table before reloadLineSettings() runs, and both come before
    // the line is added.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = 4"));
    auto s = session(5);
    s->lines().reloadLineSettings();
    addLine(*s, Aru, "1");
    s->model().MemoryTable.edit();
    // 0.0150 net at 27 % is 0.01905 gross: the server would make it 0.0191.
    line(*s, "netto_egysegar").setValue(QVariant::fromValue(D("0.015")));
    s->model().MemoryTable.post();
    // The line in memory still holds all five decimals, 0.015 * 1.27 = 0.01905, so the rounding
    // seen in the row below happens after this point.
    ASSERT_EQ(line(*s, "brutto_egysegar").asDecimal(), D("0.01905"));
    s->lines().RefreshOsszeg();
    s->model().FejMemoryTable.post();
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    const auto r = mainConnectionOf(dm()).exec(
        QStringLiteral("SELECT brutto_egysegar, brutto_egysegar_huf, netto_egysegar FROM raktar_mozgas "
                       "WHERE fej_kod = $1::integer"),
        {b.kod});
    ASSERT_EQ(r.rowCount(), 1);
    // 0.01905 lies exactly halfway between 0.0190 and 0.0191; the even last digit wins, giving
    // 0.0190. The net price fits the scale and comes back unchanged.
    EXPECT_EQ(r.asDecimal(0, 0), D("0.019"));
    EXPECT_EQ(r.asDecimal(0, 1), D("0.019"));
    EXPECT_EQ(r.asDecimal(0, 2), D("0.015"));
}

// The writer's tables hold what this session wrote, never a row of another
// document read along when they were opened.
TEST_F(LineRowsTest, TheWriterReadsNoRowOfTheTablesItWritesTo)
{
    // By the second round the first document is in the database, so a table opened with existing
    // rows would hold more than the one just written.
    for (int round = 0; round < 2; ++round) {
        auto s = session(5);
        addLine(*s, Aru, "1");
        const TBizonylat b = save(*s);
        ASSERT_NE(b.kod, 0) << round;
        ASSERT_EQ(s->writer().Raktar_mozgas_fejZQuery.recordCount(), 1) << round;
        ASSERT_EQ(s->writer().Raktar_mozgasZQuery.recordCount(), 1) << round;
        // A count of one could still be a foreign row, so the key is compared too.
        EXPECT_EQ(s->writer().Raktar_mozgas_fejZQuery.fieldByName(QStringLiteral("kod")).asInteger(), b.kod) << round;
    }
}

TEST_F(LineRowsTest, StrictAccountabilityLineKeepsThePartnersContactButNotInAPreview)
{
    // Starting without contacts lets the checks below compare the partner's whole list, not just
    // look for one name.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    auto s = session(5);
    addLine(*s, Aru, "1");
    {
        // The form's own checks are the line entry's business, not the writer's.
        platform::db::ScopedDetach quiet(s->model().MemoryTable.events().beforePost);
        // The handlers are off only until this block ends, so post() has to stay inside it.
        s->model().MemoryTable.edit();
        line(*s, "szigoruszamadasu_nyomtatvany").setValue(1);
        line(*s, "szszb_kod").setValue(QStringLiteral("AB12"));
        line(*s, "szszb_szam1").setValue(QStringLiteral("0000001"));
        line(*s, "szszb_szam2").setValue(QStringLiteral("0000010"));
        // The apostrophe would end a string literal if the name were pasted into SQL text
        // unescaped.
        line(*s, "szszb_kapcsolattarto_neve").setValue(QStringLiteral("O'Brien Péter"));
        line(*s, "szszb_kapcsolattarto_adoazon").setValue(QStringLiteral("8123456789"));
        s->model().MemoryTable.post();
    }
    // All contacts come back as one string, "name;tax number;default flag" joined by '|', so a
    // duplicate would show. The outer coalesce turns "no rows" into an empty string.
    const auto contacts = [] {
        return scalar(QStringLiteral("SELECT coalesce(string_agg(nev || ';' || coalesce(adoazonosito, '') || ';' || "
                                     "alapertelmezett, '|' ORDER BY kod), '') FROM partner_emailtar "
                                     "WHERE partner_kod = 504"));
    };
    // The preview returns a key as well; what sets it apart here is that the contact list stays
    // empty. The same session is then saved for real.
    const TBizonylat elonezet = save(*s, 1);
    ASSERT_NE(elonezet.kod, 0);
    EXPECT_EQ(contacts(), QString());
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(contacts(), QStringLiteral("O'Brien Péter;8123456789;1"));
    // The remark joins the form's code, its number range and the contact, in that order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas WHERE fej_kod = $1::integer"), {b.kod}),
              QStringLiteral("AB12 0000001-0000010;O'Brien Péter;8123456789"));
    EXPECT_EQ(s->partner().PartnerAdat.kapcsolattarto_nev, QString());
}

} // namespace
} // namespace savetest

namespace savetest {
namespace {

TEST_F(LineRowsTest, OnScreenAShippingCostNotSpreadOverEveryLineCanBeSpreadAgain)
{
    auto s = session(5);
    s->setInteractive(true);
    addLine(*s, Aru, "1");
    head(*s, "szallitas_partner_kod", 505);
    head(*s, "szallitas_bizonylat", QStringLiteral("FUV-1"));
    head(*s, "szallitas_netto_osszeg_huf", QVariant::fromValue(D("1500")));
    s->model().FejMemoryTable.post();
    QStringList hivasok;
    // Stands in for the spreading dialog: it records its arguments and spreads nothing, and the
    // save must still succeed.
    s->lines().tetelDialogusok.felosztas = [&](int partner, const QString& bizonylat, const Decimal& netto) {
        hivasok << QStringLiteral("%1 %2 %3").arg(partner).arg(bizonylat, netto.toString());
    };
    m_boxes.expect({QStringLiteral("A bizonylaton van legalább egy tétel, amelyre nincs ráosztva a szállítási "
                                   "költség.\r\rAz újrafelosztást elindítsam, hogy rendeződjön a hiba?"),
                    DialogButton::Yes, ScriptedDialogService::Match::Exact, platform::ui::dialogCaption()});
    ASSERT_NE(save(*s).kod, 0);
    // Comparing the whole list also proves that the dialog was opened just once.
    EXPECT_EQ(hivasok, QStringList{QStringLiteral("505 FUV-1 1500")});
}

// Lines that write nothing but their row go to the server together; a line
// with more to write (here its unit row) goes between them in its place, and
// every line's printed texts belong to its own row.
TEST_F(LineRowsTest, PlainLinesAndALineWithAUnitRowKeepTheirOrderAndTheirTexts)
{
    // The line is posted with its flag first; only then is its unit row looked up, by the line's
    // key in rm_kod.
    const auto egyed = [](DocumentSession& s, const char* azonosito) {
        s.model().MemoryTable.edit();
        line(s, "egyedi").setValue(1);
        s.model().MemoryTable.post();
        auto& e = s.model().EgyediMemoryTable;
        ASSERT_TRUE(e.locate(QStringLiteral("rm_kod"), line(s, "kod").asInteger()));
        e.edit();
        e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QString::fromLatin1(azonosito));
        e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D("1")));
        e.post();
    };
    {
        // The unit SN-7 is saved in a document of its own first, because the invoice below names
        // it again.
        auto be = session(1, 0, 1);
        addLine(*be, Sorszamos, "1");
        egyed(*be, "SN-7");
        ASSERT_NE(save(*be).kod, 0);
    }
    auto s = session(5);
    addLine(*s, Aru, "1");
    addLine(*s, Sorszamos, "1");
    // The line with the unit row stands in the middle, so there is a plain line to write both
    // before and after it.
    egyed(*s, "SN-7");
    addLine(*s, Szolgaltatas, "2");
    // The item code can serve as key because the three lines have different items.
    QHash<int, QString> nevek;
    for (int r = 1; r <= s->model().MemoryTable.recordCount(); ++r) {
        s->model().MemoryTable.setRecNo(r);
        nevek.insert(int(line(*s, "tetel_kod").asInteger()), line(*s, "tetel_nev").asString());
    }
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    // The LEFT JOIN keeps a line without a text as a null name, and a second text for a line would
    // push the row count above three.
    const auto r = mainConnectionOf(dm()).exec(
        QStringLiteral("SELECT rm.tetel_kod, b.nev, (SELECT count(*) FROM raktar_mozgas_egyedi e WHERE e.rm_kod = rm.kod) "
                       "FROM raktar_mozgas rm LEFT JOIN bizonylatszoveg b ON b.sor_kod = rm.kod "
                       "WHERE rm.fej_kod = $1::integer ORDER BY rm.kod"),
        {b.kod});
    ASSERT_EQ(r.rowCount(), 3);
    // Written from the last line to the first.
    const int sorrend[] = {Szolgaltatas, Sorszamos, Aru};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.asInteger(i, 0), sorrend[i]);
        EXPECT_FALSE(r.isNull(i, 1));
        EXPECT_EQ(r.asString(i, 1), nevek.value(sorrend[i]));
        EXPECT_EQ(r.asInteger(i, 2), sorrend[i] == Sorszamos ? 1 : 0);
    }
}

} // namespace
} // namespace savetest
