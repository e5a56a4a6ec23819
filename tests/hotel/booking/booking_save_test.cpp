// Saving a booking: its document of kind 57 and its hotel rows in one
// transaction, the resave in place, the checks before.

#include "booking_fixture.h"

#include "data/dm_connection.h"
#include "data/document_kinds.h"
#include "hotel/booking/foglalasi_lap.h"
#include "platform/ui/dialog_service.h"

namespace hoteltest {
namespace {

// Two rooms for three nights give six night rows, and each has its own guest row with two adults.
// The single item becomes one document line.
TEST_F(HotelTest, NewBookingTakesTheNextNumberAndWritesItsRows)
{
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    ketSzoba(lap);
    lap.tartozkodas.etkezesBeiras(QDate(2024, 3, 11), 0, 4);
    lap.ujTetel(300, Decimal(6), Decimal(10000));
    const TBizonylat b = lap.Ellenorzes_es_Rogzites();
    // A refused save returns kod 0. The boxes nobody answered are printed then, as they usually
    // tell why.
    ASSERT_NE(b.kod, 0) << m_boxes.unanswered().join(u'|').toStdString();
    EXPECT_EQ(b.bizonylat_fajta, kinds::Fajta::HotelFoglalas);
    EXPECT_FALSE(b.bizonylatszam.isEmpty());
    EXPECT_NE(b.bizonylatszam, QStringLiteral("-"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak_szemelyek WHERE fo = 2")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_etkezes WHERE letszam = 4 AND datum = '2024-03-11'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = $1"), {b.kod}), 1);
    // The booking is in forint, so the forint totals must equal the document's own totals and not
    // stay at zero.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1 AND brutto_arbevetel_vegosszeg > 0"
                                   " AND brutto_arbevetel_vegosszeg_huf = brutto_arbevetel_vegosszeg"
                                   " AND netto_arbevetel_vegosszeg_huf = netto_arbevetel_vegosszeg"),
                    {b.kod}),
              1);
    // After the save the form holds the key of the stored booking. The table has a single row, so
    // the query needs no condition.
    EXPECT_EQ(lap.FoglalasKod, count(QStringLiteral("SELECT kod FROM _57_foglalas_fej")));
}

// A resave keeps the document's key and number but writes the hotel rows afresh. The partner has a
// 10 % discount, so the test can also tell whether a stored price is discounted again.
TEST_F(HotelTest, ResaveKeepsNumberAndDocumentAndReplacesTheRest)
{
    // Set before the form is created, along with the discount. SetUp puts the setting back to 1
    // for the next test.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET arazasimod = 3"));
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod) VALUES (90, 10, 'Törzsvendég', 0) ON CONFLICT DO NOTHING;"
        "INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (601, 90);"));
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    ketSzoba(lap);
    lap.ujTetel(301, Decimal(1), Decimal(1000));
    const TBizonylat elso = lap.Ellenorzes_es_Rogzites();
    ASSERT_NE(elso.kod, 0);
    const int elsoKod = lap.FoglalasKod;
    // 1000 less 10 % is 900.
    EXPECT_EQ(one(QStringLiteral("SELECT trim_scale(netto_egysegar)::text FROM raktar_mozgas WHERE fej_kod = $1"), {elso.kod}),
              QStringLiteral("900"));
    // Remembers a night row of room 6 before the resave, so that its guest rows can be looked for
    // afterwards.
    const int regiEjszaka = count(QStringLiteral("SELECT min(kod) FROM _57_foglalas_szobak WHERE szobak_kod = 6"));

    hotel::FoglalasiLap ujra(dm());
    ujra.FoglalasKod = elsoKod;
    ujra.FormShow();
    EXPECT_EQ(ujra.FejKod(), elso.kod);
    ASSERT_EQ(ujra.tartozkodas.foglalasi_idoszakok.size(), 2u);
    // Periods are removed by their key, not by their position. This drops the second room and
    // leaves three nights of the first.
    ujra.tartozkodas.idoszakTorles(ujra.tartozkodas.foglalasi_idoszakok[1].kod);
    const TBizonylat masodik = ujra.Ellenorzes_es_Rogzites();
    ASSERT_EQ(masodik.kod, elso.kod);
    EXPECT_EQ(masodik.bizonylatszam, elso.bizonylatszam);
    // The booking row is replaced, not updated, so its key changes. Code that kept the old key has
    // to take the new one from the form.
    EXPECT_NE(ujra.FoglalasKod, elsoKod);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1"),
                    {kinds::Fajta::HotelFoglalas}),
              1);
    // A second discount on the stored price would give 810.
    EXPECT_EQ(one(QStringLiteral("SELECT trim_scale(netto_egysegar)::text FROM raktar_mozgas WHERE fej_kod = $1"), {elso.kod}),
              QStringLiteral("900"))
        << "a line is discounted once";
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 3);
    // The guests of the removed nights must go too; a leftover row would point to a night that no
    // longer exists.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak_szemelyek WHERE foglalas_szobak_kod = $1"),
                    {regiEjszaka}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak_szemelyek")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bizonylatszoveg")), 1);
}

// Both forms load the booking before either saves. The first save replaces the booking row, as the
// resave test shows, so the key held by the second form is out of date and its save must be
// refused.
TEST_F(HotelTest, SecondWorkstationResavingIsRefused)
{
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    ketSzoba(lap);
    lap.ujTetel(300, Decimal(1), Decimal(10000));
    ASSERT_NE(lap.Ellenorzes_es_Rogzites().kod, 0);
    const int kod = lap.FoglalasKod;

    hotel::FoglalasiLap a(dm()), b(dm());
    a.FoglalasKod = kod;
    a.FormShow();
    b.FoglalasKod = kod;
    b.FormShow();
    ASSERT_NE(a.Ellenorzes_es_Rogzites().kod, 0);
    // The refusal is both shown and logged, so each has to be expected separately.
    m_boxes.expect(hotel::masikMunkaallomasSzoveg());
    m_boxes.expectLog(hotel::masikMunkaallomasSzoveg());
    EXPECT_EQ(b.Ellenorzes_es_Rogzites().kod, 0);
    // One booking with six nights is what the first form stored; the refused save neither added to
    // it nor removed anything.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 6);
}

// Item 302 is hidden on the main document, so a booking with nothing else has no line to show. It
// must be refused before a document or a hotel row is written.
TEST_F(HotelTest, OnlyHiddenLinesWriteNothing)
{
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    ketSzoba(lap);
    lap.ujTetel(302, Decimal(1), Decimal(5000));
    const QString uzenet = QStringLiteral("A főbizonylaton egyetlen megjelenés engedélyezett tétel sem található,\r így a bizonylat nem zárható le!");
    m_boxes.expect(uzenet);
    m_boxes.expectLog(QStringLiteral("egyetlen megjelenés engedélyezett tétel sem"));
    EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 0);
}

// Each block supplies what the one before lacked and leaves out the next thing, so the save gets
// one check further each time. Every attempt must return kod 0.
TEST_F(HotelTest, ChecksInOrder)
{
    // No partner.
    {
        hotel::FoglalasiLap lap(dm());
        lap.FormShow();
        m_boxes.expect(QStringLiteral("Nincs megadva partner a foglalási lapon!"));
        EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0);
    }
    // No room: the question, answered No.
    {
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap);
        // Missing rooms are only a question, unlike the other checks; it is the No that stops the
        // save.
        m_boxes.expect(QStringLiteral("Foglalási lapon nincs szálláshely/vendégéj részletezés! Folytatódjon a foglalási lap lezárása?"),
                       platform::ui::DialogButton::No);
        EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0);
    }
    // A collective partner.
    {
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap, 602);
        ketSzoba(lap);
        m_boxes.expect(QStringLiteral("Gyűjtő típusú partner nem alkalmazható foglaláson!"));
        EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0);
    }
    // No line.
    {
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap);
        ketSzoba(lap);
        m_boxes.expect(QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"));
        EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0);
    }
    // Dates, payment method and cash desk, in this order.
    const struct {
        const char* mezo;
        const char* uzenet;
    } esetek[] = {
        {"kelte", "A bizonylat kelte mezőt kötelező kitölteni!"},
        {"fiz_hatarido", "A Fizetési határidő mezőt kötelező kitölteni!"},
        {"fizetesmod_kod", "A Fizetésimód mezőt kötelező kitölteni!"},
        {"penzeszkoz_kod", "A Pénzeszköz mezőt kötelező kitölteni!"},
    };
    // Each pass starts from a booking that is otherwise complete and empties a single field, so
    // the message can only come from that field's check.
    for (const auto& e : esetek) {
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap);
        ketSzoba(lap);
        lap.ujTetel(300, Decimal(1), Decimal(10000));
        auto& h = lap.FejMemoryTable();
        // Held until the end of the pass, so that emptying a date does not set off the handlers
        // that react to date changes.
        auto csend = lap.dokumentum().detachDateHandlers(true);
        h.edit();
        auto& f = h.fieldByName(QLatin1String(e.mezo));
        // In the code fields 0 means not chosen, while a missing date is null.
        if (QByteArray(e.mezo).endsWith("_kod")) f.setValue(0);
        else f.setNull();
        h.post();
        m_boxes.expect(QString::fromUtf8(e.uzenet));
        EXPECT_EQ(lap.Ellenorzes_es_Rogzites().kod, 0) << e.mezo;
    }
    // Counted once at the end, for all the refused attempts together.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 0);
}

} // namespace
} // namespace hoteltest
