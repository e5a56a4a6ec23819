// The meal list: the portions per day, meal kind and partner of the period,
// a group per day and per meal kind with the kind's total, every booking
// counted.

#include "../chart/chart_fixture.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "hotel/reports/window/etkezesi_igeny_form.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace hoteltest {
namespace {

// Writes the meal row straight to the table, so the test alone decides day, meal kind code and
// head count. Rows that share day, kind and partner are not merged here; adding them up is the
// list's job.
void etkezes(int foglalas, const QDate& d, int fajta, int letszam)
{
    mainConnectionOf(ChartTest::dm()).execPrepared(
        QStringLiteral("INSERT INTO _57_foglalas_etkezes (fej_kod, datum, etkezes_kod, letszam) VALUES ($1, $2, $3, $4)"),
        {foglalas, d, fajta, letszam});
}

TEST_F(ChartTest, MealListGroupsByDayAndMealKindWithTotals)
{
    const QDate d1(2024, 5, 10), d2(2024, 5, 11);
    // Bookings a and b share partner 601 and c has 602, so the list must fold the first two into
    // one partner line and keep the third apart.
    const int a = foglalas(5, d1, 2, 601);
    const int b = foglalas(6, d1, 2, 601);
    const int c = foglalas(7, d1, 1, 602);
    // A cancelled booking counts too.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE _57_foglalas_fej SET statusz_kod = 2 WHERE kod = $1"), {b});
    // First day, kind 1: a and b bring 2 + 2 = 4 portions for partner 601 and c brings 3 for
    // partner 602, which makes the kind's total 7. Without the cancelled booking b the partner
    // line would read 2.
    etkezes(a, d1, 1, 2);
    etkezes(b, d1, 1, 2);
    etkezes(c, d1, 1, 3);
    etkezes(a, d1, 2, 1);
    etkezes(a, d2, 1, 2);
    // This row lies one day past the period's end. If the upper bound let it in, a fifth line with
    // 9 portions would appear.
    etkezes(a, d2.addDays(1), 1, 9);

    const auto sorok = hotel::etkezesiIgeny(mainConnectionOf(dm()), d1, d2);
    // Must stop the test on a mismatch, because the loop below indexes the four expected rows by
    // the size of the result.
    ASSERT_EQ(sorok.size(), 4u);
    // The expected order is day, then meal kind, then partner name, so the smaller 602 line comes
    // before the 601 line.
    const struct {
        QDate d;
        QString fajta, partner;
        int letszam;
    } vart[] = {{d1, QStringLiteral("Reggeli"), QStringLiteral("Gyűjtő vevő"), 3},
                {d1, QStringLiteral("Reggeli"), QStringLiteral("Vendég Vilma"), 4},
                {d1, QStringLiteral("Vacsora"), QStringLiteral("Vendég Vilma"), 1},
                {d2, QStringLiteral("Reggeli"), QStringLiteral("Vendég Vilma"), 2}};
    for (size_t i = 0; i < sorok.size(); ++i) {
        EXPECT_EQ(sorok[i].datum, vart[i].d) << i;
        EXPECT_EQ(sorok[i].fajta, vart[i].fajta) << i;
        EXPECT_EQ(sorok[i].partner, vart[i].partner) << i;
        EXPECT_EQ(sorok[i].letszam, vart[i].letszam) << i;
    }

    TEGYEDI_57_etkezesi_igeny_listaForm form(dm());
    // Compared with the audit service's date and not with the local clock, since that is the date
    // the form must open with.
    EXPECT_EQ(form.DateEdit1->date(), auditOf(dm()).GetDate());
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.size(), QSize(394, 116));
    form.DateEdit1->setDate(d1);
    form.DateEdit2->setDate(d2);
    QStringList sorai;
    // Receives the finished report in place of a preview and lays it out in memory. The ASSERT
    // leaves only this lambda, so a wrong page count keeps the collected lines as they were and
    // the checks after the trigger fail.
    form.elonezetMutat = [&](platform::report::Report& r) {
        EXPECT_EQ(r.orientation(), platform::report::Orientation::Portrait);
        const platform::report::Document doc = r.layout();
        ASSERT_EQ(doc.pageCount(), 1);
        sorai = doc.pages[0].textLines();
    };
    form.Elonezet->trigger();
    // Compares the whole trimmed line, so a total such as 7 cannot match inside a longer text. It
    // reads the collected lines by reference and therefore serves the second preview as well; -1
    // means not found.
    const auto sorIndex = [&](const QString& s) {
        for (int i = 0; i < sorai.size(); ++i)
            if (sorai[i].trimmed() == s) return i;
        return -1;
    };
    EXPECT_GE(sorIndex(QStringLiteral("Étkezési igény lista")), 0) << sorai.join(u'|').toStdString();
    EXPECT_GE(sorIndex(QStringLiteral("/ a lista dátum és partner név sorrendben készült /")), 0);
    EXPECT_GE(sorIndex(QStringLiteral("Időszak: 2024.05.10. - 2024.05.11.")), 0);
    // Day, kind, partners, the kind's total; the next kind starts its total again.
    const int nap1 = sorIndex(QStringLiteral("2024.05.10."));
    ASSERT_GE(nap1, 0) << sorai.join(u'|').toStdString();
    // Eight lines from the day's heading: the 3 and 4 portions add up to 7, then the next kind
    // begins again from zero and ends at 1. If lines are missing, mid returns a shorter list and
    // the comparison fails without reading out of range.
    EXPECT_EQ(sorai.mid(nap1, 8),
              (QStringList{QStringLiteral("2024.05.10."), QStringLiteral("Reggeli"), QStringLiteral("Gyűjtő vevő 3"),
                           QStringLiteral("Vendég Vilma 4"), QStringLiteral("7"), QStringLiteral("Vacsora"),
                           QStringLiteral("Vendég Vilma 1"), QStringLiteral("1")}))
        << sorai.join(u'|').toStdString();
    const int nap2 = sorIndex(QStringLiteral("2024.05.11."));
    ASSERT_GE(nap2, 0);
    EXPECT_EQ(sorai.mid(nap2, 4), (QStringList{QStringLiteral("2024.05.11."), QStringLiteral("Reggeli"),
                                               QStringLiteral("Vendég Vilma 2"), QStringLiteral("2")}));

    // An empty period: the headers without lines.
    form.DateEdit1->setDate(QDate(2023, 1, 1));
    form.DateEdit2->setDate(QDate(2023, 1, 2));
    // Cleared so that lines left from the first preview cannot satisfy the checks; the title must
    // come from a new layout.
    sorai.clear();
    form.Elonezet->trigger();
    EXPECT_GE(sorIndex(QStringLiteral("Étkezési igény lista")), 0);
    EXPECT_EQ(sorIndex(QStringLiteral("Reggeli")), -1);
    form.Kilepes->trigger();
}

} // namespace
} // namespace hoteltest
