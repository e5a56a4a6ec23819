#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "data/windows/master_editor.h"
#include "documents/registers/szallitoi_szamlak_form.h"
#include "platform/decimal/decimal.h"
#include "platform/report/report.h"
#include "stock_docs_fixture.h"

using namespace stockdocs;
using namespace documents::registers;
using platform::Decimal;

namespace {

class SzallitoiSzamlakAblakTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        dm().ZConnection.execScript(QStringLiteral(
            "DELETE FROM penzeszkoz_iktato; DELETE FROM szallitoi_szamlak_tetel; DELETE FROM szallitoi_szamlak;"));
    }
};

TEST_F(SzallitoiSzamlakAblakTest, NewInvoiceTypedGrossStaysAndComesWithItsLineListedAlone)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla regi;
    r.UjFejlec(regi);
    regi.bizonylatszam = QStringLiteral("R-0");
    regi.partner_kod = 602;
    regi.kelte = regi.telj_datum = regi.fiz_hatarido = QDate::currentDate();
    regi.fizetesmod_kod = 2;
    ASSERT_TRUE(r.Rogzites(regi, true));

    TSzallitoi_szamlakForm w;
    bool kesz = false;
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        auto& q = w.editor().query();
        w.Ujtetel->trigger();
        ASSERT_EQ(q.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(q.fieldByName(QStringLiteral("deviza_nev")).asString(), QStringLiteral("HUF"));
        q.fieldByName(QStringLiteral("bizonylatszam")).setAsString(QStringLiteral("SZ-77"));
        q.fieldByName(QStringLiteral("partner_kod")).setAsInteger(601);
        EXPECT_EQ(q.fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Szállító Kft"));
        q.fieldByName(QStringLiteral("kelte")).setAsDate(QDate::currentDate());
        // the other two dates follow
        EXPECT_EQ(q.fieldByName(QStringLiteral("fiz_hatarido")).asDate(), QDate::currentDate());
        q.fieldByName(QStringLiteral("afakulcs_kod")).setAsInteger(1);
        q.fieldByName(QStringLiteral("brutto_vegosszeg")).setAsDecimal(Decimal(1000));
        EXPECT_EQ(q.fieldByName(QStringLiteral("afa_vegosszeg")).asDecimal(), Decimal(213));
        EXPECT_EQ(q.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal(), Decimal(787));
        EXPECT_EQ(q.fieldByName(QStringLiteral("brutto_vegosszeg")).asDecimal(), Decimal(1000));
        EXPECT_EQ(q.fieldByName(QStringLiteral("fizetendo")).asDecimal(), Decimal(1000));
        w.Rogzites->trigger();
        EXPECT_EQ(q.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName(QStringLiteral("bizonylatszam")).asString(), QStringLiteral("SZ-77"));
        kesz = true;
        w.Kilepes->trigger();
    });
    w.exec();
    EXPECT_TRUE(kesz);
    const QString kod = ertek(QStringLiteral("SELECT kod FROM szallitoi_szamlak WHERE bizonylatszam = 'SZ-77'"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) || '|' || sum(netto_vegosszeg)::numeric(18,0) || '|' || "
                                   "sum(brutto_vegosszeg)::numeric(18,0) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                    {kod.toInt()}),
              QStringLiteral("1|787|1000"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT fizetendo_huf::numeric(18,0) FROM szallitoi_szamlak WHERE kod = $1"),
                    {kod.toInt()}),
              QStringLiteral("1000"));
}

TEST_F(SzallitoiSzamlakAblakTest, PrintGroupsByCurrencyOnlyWhenCurrenciesMix)
{
    SzallitoiSzamlak r(dm());
    const auto szamla = [&](const char* szam, const char* deviza) {
        SzallitoiSzamla sz;
        r.UjFejlec(sz);
        sz.bizonylatszam = QLatin1String(szam);
        sz.partner_kod = 601;
        sz.kelte = sz.telj_datum = sz.fiz_hatarido = QDate::currentDate();
        sz.fizetesmod_kod = 2;
        sz.deviza_nev = QLatin1String(deviza);
        sz.osszeg.netto = Decimal(100);
        SzsNettoValtozott(sz.osszeg, Decimal(27), false, sz.deviza_nev);
        ASSERT_TRUE(r.Rogzites(sz, true));
    };
    szamla("H-1", "HUF");
    TSzallitoi_szamlakForm w;
    QList<bool> csoportok;
    QStringList sorrendek;
    const auto regi = master::listReportRunner();
    master::setListReportRunner([&](const master::ListReportRequest& req) {
        const platform::report::Band* f = req.report->band(QStringLiteral("QRBand_DevizaFooter"));
        csoportok << (f && f->enabled);
        sorrendek << w.editor().query().sql().lines().value(20);
    });
    const auto vissza = qScopeGuard([regi] { master::setListReportRunner(regi); });
    GiveUp giveUp(w);
    QTimer::singleShot(0, [&] {
        w.Nyomtatas->trigger();
        szamla("E-1", "EUR");
        w.Frissit->trigger();
        w.Nyomtatas->trigger();
        w.Kilepes->trigger();
    });
    w.exec();
    EXPECT_EQ(csoportok, (QList<bool>{false, true}));
    ASSERT_EQ(sorrendek.size(), 2);
    EXPECT_TRUE(sorrendek.at(1).contains(QStringLiteral("deviza_nev, "))) << sorrendek.at(1).toStdString();
    // the list's own order is back after the print
    EXPECT_FALSE(w.editor().query().sql().lines().value(20).contains(QStringLiteral("deviza_nev, ")));
}

} // namespace
