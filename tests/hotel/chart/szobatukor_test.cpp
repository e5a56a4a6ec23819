// The room chart's year: levels and keys of the cells around arrivals,
// departures and changeovers, the year's ends, leap years, inactive rooms
// and years the calendar table lacks; the bars' geometry; the back and
// forward steps; the booking behind a cell and its failure.

#include "chart_fixture.h"

#include "data/dm_connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace hoteltest {
namespace {

using hotel::SzobatukorModel;

// A cell's level adds up from 1 for a night, 2 for an arrival and 4 for a departure. Two nights
// from 10 March write rows for the 10th and 11th, so the 10th reads 1 + 2 = 3 and the 11th reads
// 1. The 12th has no night row of its own and reads 4.
TEST_F(ChartTest, AStayReadsArrivalNightsAndDepartureWithOneKey)
{
    const int k = foglalas(5, QDate(2024, 3, 10), 2);
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    const int r = sor(m, 5);
    const int c = m.oszlop(QDate(2024, 3, 10));
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 9)).szint, 0);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 10)).szint, 3);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 11)).szint, 1);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 12)).szint, 4);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 13)).szint, 0);
    // The departure day carries the booking's key as well, and the model's role must give the same
    // key as the cell itself.
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(m.cella(r, c + d).foglalas, k) << d;
        EXPECT_EQ(m.data(m.index(r, c + d), SzobatukorModel::FoglalasSzerep).toInt(), k);
    }
    // The text under Qt::UserRole is the level, a space and the key. An empty cell gives an empty
    // text, not a level of 0.
    EXPECT_EQ(m.data(m.index(r, c), Qt::UserRole).toString(), QStringLiteral("3 %1").arg(k));
    EXPECT_EQ(m.data(m.index(r, c - 1), Qt::UserRole).toString(), QString());
    // Another room's row stays empty.
    EXPECT_EQ(cella(m, 6, QDate(2024, 3, 10)).szint, 0);
}

// When one booking leaves a room on the day the next one enters it, the cell adds both up: 4 for
// the departure, 2 for the arrival and 1 for the night make 7. A cell holds one key, and here it
// is that of the booking whose night it is.
TEST_F(ChartTest, AChangeoverShowsBothPartsWithTheArrivingKey)
{
    const int elso = foglalas(5, QDate(2024, 3, 10), 2);
    const int masodik = foglalas(5, QDate(2024, 3, 12), 3);
    // Back to back in another room: the first one's departure day is the
    // second one's arrival.
    const int harmadik = foglalas(6, QDate(2024, 3, 10), 3);
    // A single night, so the changeover is also checked with an arriving booking that leaves the
    // next day.
    const int negyedik = foglalas(6, QDate(2024, 3, 13), 1);
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 11)).foglalas, elso);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 12)).szint, 7);
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 12)).foglalas, masodik);
    // Three nights from the 12th end with the 14th, so the departure mark falls on the 15th.
    EXPECT_EQ(cella(m, 5, QDate(2024, 3, 15)).szint, 4);
    EXPECT_EQ(cella(m, 6, QDate(2024, 3, 13)).szint, 7);
    EXPECT_EQ(cella(m, 6, QDate(2024, 3, 13)).foglalas, negyedik);
    EXPECT_EQ(cella(m, 6, QDate(2024, 3, 12)).foglalas, harmadik);
}

// Both bookings have the night of 2 June: a holds the 1st and 2nd, b the 2nd and 3rd. The level
// follows the booking that wins the night, so the 2nd reads as b's arrival, 1 + 2 = 3, and not as
// a's plain second night. On the 3rd a's departure joins b's night: 4 + 1 = 5.
TEST_F(ChartTest, TwoBookingsOfOneNightTakeTheHighestKey)
{
    const int a = foglalas(5, QDate(2024, 6, 1), 2);
    const int b = foglalas(5, QDate(2024, 6, 2), 2);
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    // The checks below name b as the highest key, which holds only if keys grow in the order of
    // insertion.
    ASSERT_LT(a, b);
    // 2 June: a's last night and b's arrival.
    EXPECT_EQ(cella(m, 5, QDate(2024, 6, 2)).szint, 3);
    EXPECT_EQ(cella(m, 5, QDate(2024, 6, 2)).foglalas, b);
    // 3 June: a departs, b stays: the night's booking.
    EXPECT_EQ(cella(m, 5, QDate(2024, 6, 3)).szint, 5);
    EXPECT_EQ(cella(m, 5, QDate(2024, 6, 3)).foglalas, b);
}

// Three nights from 30 December reach 1 January, with the departure on the 2nd. The same model is
// built for both years in turn, so the second build must replace the columns and cells of the
// first.
TEST_F(ChartTest, TheYearHasAColumnPerDayAndStaysCrossTheNewYear)
{
    const int k = foglalas(5, QDate(2024, 12, 30), 3);
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    EXPECT_EQ(m.napok(), 366);
    EXPECT_EQ(m.columnCount(), 366);
    // Date to column and back on the leap day, which shifts each later column of the year by one.
    EXPECT_EQ(m.datum(m.oszlop(QDate(2024, 2, 29))), QDate(2024, 2, 29));
    // A date outside the built year has no column and gives -1, even when the booking itself goes
    // on into that year.
    EXPECT_EQ(m.oszlop(QDate(2025, 1, 1)), -1);
    EXPECT_EQ(cella(m, 5, QDate(2024, 12, 30)).szint, 3);
    EXPECT_EQ(cella(m, 5, QDate(2024, 12, 31)).szint, 1);
    m.epites(2025);
    EXPECT_EQ(m.napok(), 365);
    EXPECT_EQ(m.oszlop(QDate(2025, 1, 1)), 0);
    // No arrival mark in the new year.
    EXPECT_EQ(cella(m, 5, QDate(2025, 1, 1)).szint, 1);
    EXPECT_EQ(cella(m, 5, QDate(2025, 1, 1)).foglalas, k);
    EXPECT_EQ(cella(m, 5, QDate(2025, 1, 2)).szint, 4);
    EXPECT_EQ(cella(m, 5, QDate(2025, 1, 2)).foglalas, k);
    // Columns count from 0, so the last of 365 days is column 364.
    EXPECT_EQ(m.datum(364), QDate(2025, 12, 31));
}

TEST_F(ChartTest, InactiveRoomsHaveNoRowAndTheirNightsAreSkipped)
{
    foglalas(7, QDate(2024, 4, 1), 2);
    const int k = foglalas(5, QDate(2024, 4, 1), 1);
    // The room is taken out of use before the build, because epites is where the model takes its
    // list of rooms.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_szobak SET hasznalatban = 0 WHERE kod = 7"));
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    // Putting the room back in use after the build does not bring its row back: the model keeps
    // the rooms it has read. Doing it before the checks leaves the table as it was, whatever they
    // find.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_szobak SET hasznalatban = 1 WHERE kod = 7"));
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(sor(m, 7), -1);
    EXPECT_EQ(cella(m, 5, QDate(2024, 4, 1)).foglalas, k);
    // Rooms by name, the description in brackets.
    QStringList feliratok;
    for (const auto& sz : m.szobak()) feliratok << sz.felirat;
    EXPECT_EQ(feliratok, (QStringList{QStringLiteral("Bükk"), QStringLiteral("Tölgy (emeleti)")}));
}

TEST_F(ChartTest, AYearTheCalendarLacksIsDrawn)
{
    // Calendar rows from 2035 on are removed first, so that the year is certain to be missing when
    // the model is built. The columns and cells must then come from the year itself and the night
    // rows.
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM _57_naptar WHERE datum >= '2035-01-01'"));
    const int k = foglalas(6, QDate(2035, 8, 20), 1);
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2035);
    EXPECT_EQ(cella(m, 6, QDate(2035, 8, 20)).szint, 3);
    EXPECT_EQ(cella(m, 6, QDate(2035, 8, 21)).szint, 4);
    EXPECT_EQ(cella(m, 6, QDate(2035, 8, 21)).foglalas, k);
    // A year below 1 is taken as 1.
    m.epites(0);
    EXPECT_EQ(m.ev(), 1);
}

// The exact halves show the rounding: 63 / 6 = 10.5 goes down to 10, while 69 / 6 = 11.5 goes up
// to 12, and 75 / 6 = 12.5 goes down to 12 again. Plain rounding up would fail on 63 and 75.
TEST(ChartBars, TheUnitIsASixthOfTheWidthHalvesToEven)
{
    const struct {
        int w, q;
    } esetek[] = {{70, 12}, {63, 10}, {69, 12}, {66, 11}, {75, 12}, {81, 14}, {6, 1}, {0, 0}};
    for (const auto& e : esetek) EXPECT_EQ(hotel::szobatukorEgyseg(e.w), e.q) << e.w;
}

// The cell is 70 px wide, so the unit is 12. The departure part is 12 - 2 = 10 px from the left
// edge, and the arrival part starts at 140 + 12 + 2 = 154 and takes the remaining 56 px. That
// leaves a gap of 4 px between two bookings on a changeover day.
TEST(ChartBars, LevelsDrawTheirParts)
{
    const QRect c(140, 20, 70, 20);
    const struct {
        int szint;
        std::vector<QRect> savok;
    } esetek[] = {
        {0, {}},
        {1, {c}},
        {3, {QRect(154, 20, 56, 20)}},
        {4, {QRect(140, 20, 10, 20)}},
        {5, {QRect(140, 20, 10, 20)}},
        {7, {QRect(140, 20, 10, 20), QRect(154, 20, 56, 20)}},
    };
    // Whole vectors are compared, so the order counts too: the departure part comes before the
    // arrival part.
    for (const auto& e : esetek) EXPECT_EQ(hotel::szobatukorSavok(c, e.szint), e.savok) << e.szint;
    // Narrow: 63 px, q 10: the departure part 8 px, the arrival from 12 px.
    EXPECT_EQ(hotel::szobatukorSavok(QRect(0, 0, 63, 20), 7), (std::vector<QRect>{QRect(0, 0, 8, 20), QRect(12, 0, 51, 20)}));
}

TEST_F(ChartTest, BackAndForwardStepFifteenDaysWithinTheYear)
{
    SzobatukorModel m(mainConnectionOf(dm()));
    m.epites(2024);
    // 20 December 2024 is column 354, and 354 + 15 = 369 is held at the last column, 365. 10
    // January is column 9, and 9 - 15 is held at 0. 1 March is column 60, and 15 back gives 45,
    // which is 15 February.
    const struct {
        QDate tol;
        int napok;
        int oszlop;
    } esetek[] = {
        {QDate(2024, 12, 20), 15, 365},
        {QDate(2024, 1, 1), 15, 15},
        {QDate(2024, 1, 10), -15, 0},
        {QDate(2024, 3, 1), -15, m.oszlop(QDate(2024, 2, 15))},
    };
    for (const auto& e : esetek) EXPECT_EQ(m.lepes(m.oszlop(e.tol), e.napok), e.oszlop) << e.tol.toString().toStdString();
    // Nothing selected: from the first column.
    EXPECT_EQ(m.lepes(-1, 15), 15);
}

TEST_F(ChartTest, TheBookingBehindACellIsReadWithValuesBound)
{
    // The quote in the name would break a statement put together from text. The partner may be
    // there from an earlier run, so its insert gives way on conflict, while its contacts are
    // deleted first to leave just these two.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, gyujto)"
        " VALUES (611, 'O''Brien', 2, 1, '1111', 'Budapest', 'Fő u. 9', 1, 0) ON CONFLICT (kod) DO NOTHING;"
        "DELETE FROM partner_emailtar WHERE partner_kod = 611;"
        "INSERT INTO partner_emailtar (partner_kod, nev, email, telefon) VALUES (611, 'Kati', 'kati@pelda.hu', '+36 1 111'),"
        " (611, 'Béla', 'bela@pelda.hu', NULL);"));
    const int k = foglalas(5, QDate(2024, 3, 10), 2, 611, QStringLiteral("2024/0000025"));
    // One night in a second room is added to the same booking.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("INSERT INTO _57_foglalas_szobak (fej_kod, szobak_kod, datum) VALUES ($1, 6, '2024-03-11')"),
                                  {k});
    const hotel::FoglalasInfo i = hotel::foglalasInfo(mainConnectionOf(dm()), k);
    EXPECT_EQ(i.nev, QStringLiteral("O'Brien"));
    EXPECT_EQ(i.cim, QStringLiteral("1111 Budapest Fő u. 9"));
    // Of the two contacts the first one inserted is shown, although Béla comes first by name.
    EXPECT_EQ(i.kapcsolat, QStringLiteral("Kati"));
    EXPECT_EQ(i.elerhetoseg, QStringLiteral("kati@pelda.hu, +36 1 111"));
    // The range ends with the last night, the 11th, and not with the departure day.
    EXPECT_EQ(i.szobak, QStringLiteral("Tölgy (Apartman) 2024.03.10. - 2024.03.11."));
    EXPECT_EQ(i.bizonylatszam, QStringLiteral("2024/0000025"));
    EXPECT_EQ(i.hivszam, QStringLiteral("H-7"));
    const QString vonal(41, QLatin1Char('-'));
    EXPECT_EQ(i.tipp(), QStringLiteral("Foglalási lap: 2024/0000025\nHiv.szám: H-7\n") + vonal
                            + QStringLiteral("\nO'Brien\n1111 Budapest Fő u. 9\nKati (kati@pelda.hu, +36 1 111)\n") + vonal
                            + QStringLiteral("\nSzobák\nTölgy (Apartman) 2024.03.10. - 2024.03.11.\n"));
    EXPECT_NE(hotel::foglalasDokumentum(mainConnectionOf(dm()), k), 0);
    // No booking, a booking without partner: nothing.
    EXPECT_EQ(hotel::foglalasInfo(mainConnectionOf(dm()), 0).nev, QString());
    EXPECT_EQ(hotel::foglalasDokumentum(mainConnectionOf(dm()), 0), 0);
    EXPECT_EQ(hotel::foglalasDokumentum(mainConnectionOf(dm()), k + 1000), 0);
    // Only the booking row loses its partner; the document row keeps 611. The panel is empty all
    // the same, so it goes by the partner of the booking row.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE _57_foglalas_fej SET partner_kod = 0 WHERE kod = $1"), {k});
    EXPECT_EQ(hotel::foglalasInfo(mainConnectionOf(dm()), k).bizonylatszam, QString());
}

TEST_F(ChartTest, AFailingReadEmptiesThePanelAndIsLogged)
{
    const int k = foglalas(5, QDate(2024, 3, 10), 2);
    // The expected log line is registered before the call that causes it. It holds the booking's
    // key and the server's own message.
    m_boxes.expectLog(QStringLiteral("Szobatükör, foglalási információ (%1): ZConnection: relation \"partner_emailtar\" does not exist").arg(k));
    // Renaming a table that the query reads makes it fail on the server without losing any data.
    mainConnectionOf(dm()).exec(QStringLiteral("ALTER TABLE partner_emailtar RENAME TO partner_emailtar_el"));
    const hotel::FoglalasInfo i = hotel::foglalasInfo(mainConnectionOf(dm()), k);
    // The table gets its name back before the checks, since the last of them reads the same
    // booking again and must succeed on the same connection.
    mainConnectionOf(dm()).exec(QStringLiteral("ALTER TABLE partner_emailtar_el RENAME TO partner_emailtar"));
    EXPECT_EQ(i.nev, QString());
    EXPECT_EQ(i.bizonylatszam, QString());
    EXPECT_EQ(hotel::foglalasInfo(mainConnectionOf(dm()), k).nev, QStringLiteral("Vendég Vilma"));
}

TEST(ChartPicture, ThePictureReportIsALandscapePageWithTheTitleAndTheMoment)
{
    // Bytes that are not a picture are enough: the report has to hand them on unchanged through
    // its data source.
    const QByteArray png("not decoded here");
    const hotel::SzobatukorRiport r = hotel::szobatukorKepRiport(png, QDateTime(QDate(2024, 3, 10), QTime(8, 5, 0)));
    EXPECT_EQ(r.report->orientation(), platform::report::Orientation::Landscape);
    EXPECT_EQ(r.report->paper(), platform::report::PaperSize::A4);
    EXPECT_EQ(r.report->control(QStringLiteral("QRLabel1"))->caption, QStringLiteral("Szobatükör"));
    // The source is moved to its first row before the value is read.
    r.report->dataSource->first();
    EXPECT_EQ(r.report->dataSource->value(QStringLiteral("kep")).toByteArray(), png);
    EXPECT_FALSE(r.report->control(QStringLiteral("QRDBImage1"))->keepAspect);
}

} // namespace
} // namespace hoteltest
