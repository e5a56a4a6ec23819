// The guest-category summary's window: the list handed to the list-report
// engine with two tagged columns per category and their sums, the filter
// line naming the partner, and the refusal of too many categories.

#include "../booking/register_fixture.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>

#include "data/dm_connection.h"
#include "data/windows/rules/master_editor.h"
#include "hotel/reports/window/havi_jelentes_form.h"
#include "platform/report/report.h"

namespace hoteltest {
namespace {

// Saves one booking with two guest categories, then opens the window with a runner in the
// list-report engine's place, which copies out the captions, tags and row values for checking.
TEST_F(RegisterTest, GuestSummaryWindowHandsTheCategoryColumnsToTheEngine)
{
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    lap.setErkezes(QDate(2024, 5, 10));
    lap.setEjszakak(2);
    // Both rooms get 2 guests of category 1 and 1 of category 2. Over the 2 nights category 1
    // makes 2 rooms x 2 guests x 2 nights = 8, the value expected in column s1.
    for (int szoba : {5, 6}) {
        const int p = lap.tartozkodas.ujIdoszak(szoba);
        lap.tartozkodas.idoszakVendeg(p, 1, 2);
        lap.tartozkodas.idoszakVendeg(p, 2, 1);
    }
    lap.ujTetel(300, Decimal(4), Decimal(10000));
    // A zero key means that the booking was not saved, and the summary would then have nothing to
    // show.
    ASSERT_NE(lap.Ellenorzes_es_Rogzites().kod, 0);

    TEGYEDI_57_havi_jelentesForm form(dm());
    form.show();
    QTest::qWait(10);
    // The opening date depends on the day of the run, so only its being the first of a month can
    // be checked; fixed dates follow to cover the booking.
    EXPECT_EQ(form.DateEdit1->date().day(), 1);
    form.DateEdit1->setDate(QDate(2024, 5, 1));
    form.DateEdit2->setDate(QDate(2024, 5, 31));
    form.partnerKod = 601;
    QStringList fejlec;
    QList<int> cimkek;
    QString szuro;
    int szam = 0, sorok = 0;
    // The runner is set through a free function and outlives this scope unless it is replaced,
    // while the lambda holds references to locals. It has to be emptied before the test returns.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        szam = r.reportNumber;
        // Captions and tags are collected in one pass, so the same index in both lists belongs to
        // the same header control.
        for (const auto& c : r.headerBand->controls()) {
            fejlec << c->caption;
            cimkek << c->tag;
        }
        szuro = r.report->band(QStringLiteral("QRBand_Title"))->control(QStringLiteral("QRLabel_szuro"))->caption;
        // The value checks sit inside the loop and would be skipped for an empty source; the row
        // count of 1 asserted later proves that they ran.
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) {
            ++sorok;
            EXPECT_EQ(r.report->dataSource->value(QStringLiteral("s1")).toInt(), 8);
            EXPECT_EQ(r.report->dataSource->value(QStringLiteral("ej2")).toInt(), 1);
        }
    });
    form.Elonezet->trigger();
    EXPECT_EQ(szam, 78);
    EXPECT_EQ(sorok, 1);
    // Twelve fixed columns and two for each of the two categories: 12 + 2 x 2 = 16. The slice from
    // index 12 is therefore exactly the category columns.
    ASSERT_EQ(fejlec.size(), 16);
    EXPECT_EQ(fejlec.mid(12), (QStringList{QStringLiteral("Felnőtt (véj)"), QStringLiteral("Felnőtt (fő)"),
                                           QStringLiteral("Gyermek (véj)"), QStringLiteral("Gyermek (fő)")}));
    // The tags are not consecutive: 2, 12 and 15 are absent, and the four category columns carry
    // 16 to 19. Numbering the columns by position would not give this list.
    EXPECT_EQ(cimkek, (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19}));
    EXPECT_TRUE(szuro.endsWith(QStringLiteral("Partner: ")) || szuro.contains(QStringLiteral("Partner: "))) << szuro.toStdString();

    // Too many categories: said, and the engine is not called.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO _57_szemely_fajta (kod, nev) SELECT g, 'K' || g FROM generate_series(10, 28) g ON CONFLICT DO NOTHING;"
        "INSERT INTO _57_foglalas_szobak_szemelyek (foglalas_szobak_kod, szemely_fajta_kod, fo)"
        " SELECT (SELECT min(kod) FROM _57_foglalas_szobak), g, 1 FROM generate_series(10, 28) g;"));
    // The script adds 19 categories, 10 to 28, to the 2 already booked, which makes 21, one over
    // the limit. The number is reset so that a zero after the trigger shows that the runner was
    // not called.
    szam = 0;
    m_boxes.expect(QStringLiteral("Az időszakban 20-nál több vendégfajta szerepel, az összesítő nem készíthető el. Szűkítse az időszakot!"));
    form.Elonezet->trigger();
    EXPECT_EQ(szam, 0);
    // Removes the lambda before the locals it refers to go out of scope.
    master::setListReportRunner({});
    form.reject();
}

TEST_F(RegisterTest, TurnoverSummaryListsBookingsArrivingInThePeriod)
{
    // The first booking begins on the last day of the period and must be listed; the second begins
    // one day later and must not. Together they pin the upper bound as inclusive.
    const TBizonylat benn = foglalas(QDate(2024, 5, 31), 2);
    foglalas(QDate(2024, 6, 1), 1);
    TEGYEDI_57_havi_forgalom_listaForm form(dm());
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Forgalom összesítő - foglalási lapokra alapozva"));
    form.DateEdit1->setDate(QDate(2024, 5, 1));
    form.DateEdit2->setDate(QDate(2024, 5, 31));
    QString cim, szuro, szamok;
    QStringList fejlec;
    // Document numbers are appended without a separator, so the later comparison with a single
    // number also proves that no second row was listed.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        cim = r.report->band(QStringLiteral("QRBand_Title"))->control(QStringLiteral("QRLabelT"))->caption;
        szuro = r.report->band(QStringLiteral("QRBand_Title"))->control(QStringLiteral("QRLabel_szuro"))->caption;
        for (const auto& c : r.headerBand->controls()) fejlec << c->caption;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next())
            szamok += r.report->dataSource->value(QStringLiteral("bizonylatszam")).toString();
    });
    form.Elonezet->trigger();
    // Emptied right after the trigger, ahead of the checks, because a failing ASSERT would return
    // from the test and leave a runner with dangling references.
    master::setListReportRunner({});
    EXPECT_EQ(cim, QStringLiteral("Forgalom összesítő - foglalási lapokra alapozva"));
    EXPECT_EQ(szuro, QStringLiteral("Szűrő:Megkezdett nap időszaka: 2024.05.01. - 2024.05.31."));
    EXPECT_EQ(fejlec.last(), QStringLiteral("Bruttó árbevétel"));
    EXPECT_EQ(szamok, benn.bizonylatszam);
    // Asks for the same period directly, without the window, to compare the amount with the stored
    // one.
    const auto sorok = hotel::forgalomOsszesito(mainConnectionOf(dm()), {QDate(2024, 5, 1), QDate(2024, 5, 31), 0, false});
    ASSERT_EQ(sorok.size(), 1u);
    // trim_scale drops trailing zeros on the database side, so the two amounts can be compared as
    // text.
    EXPECT_EQ(sorok[0].brutto_arbevetel_vegosszeg.toString(),
              one(QStringLiteral("SELECT trim_scale(brutto_arbevetel_vegosszeg::numeric)::text FROM raktar_mozgas_fej WHERE kod = $1"), {benn.kod}));
    form.reject();
}

} // namespace
} // namespace hoteltest
