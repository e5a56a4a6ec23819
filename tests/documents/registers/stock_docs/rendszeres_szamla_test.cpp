/*
 * Checks recurring contract invoicing in two layers. The first tests call the rule functions
 * directly with tables of cases: a subject day gives a billing period, the period is cut to the
 * contract and to the months already billed, and a fulfilment date is chosen. The later ones run
 * on a database: a fixture inserts contracts, a run object bills them through the installed
 * document builder, and SQL reads back the invoices and the recorded months. Those recorded months
 * link one run to the next, since they decide what is still open for billing.
 */
#include <QtCore/QScopeGuard>

#include "data/document_builder.h"
#include "documents/entry/session/document_builder.h"
#include "documents/registers/rules/rendszeres_szamla.h"
#include "platform/decimal/decimal.h"
#include "stock_docs_fixture.h"
#include "support/recorded_prints.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace stockdocs;
using documents::registers::IdoszakSzoveg;
using documents::registers::IdoszakVagasa;
using documents::registers::RendszeresIdoszak;
using documents::registers::RendszeresSzamla;
using documents::registers::SzamlazasiIdoszak;
using documents::registers::TeljesitesDatum;
using platform::Decimal;

namespace {

QDate d(int y, int m, int n)
{
    return QDate(y, m, n);
}

TEST(RendszeresIdoszakok, SubjectDayGivesWholeMonthsWithTheirText)
{
    // A null szoveg marks a case where no period exists for that day and length; its two dates
    // stay default, thus invalid.
    struct Eset {
        QDate targynap;
        int honapok;
        bool elore;
        QDate kezdet, veg;
        const char* szoveg;
    };
    // Monthly in arrears, 10 March still means February while 20 March means March; in advance,
    // the 15th keeps the current month and the 16th moves to the next. Quarters and half-years in
    // arrears exist only around their end: March or January gives a quarter, May gives none. The
    // year can't be told from the month alone: 15 July bills 2022 when asked in 2023 (day 196 of
    // the year) but 2024 when asked in 2024 (day 197, a leap year). Lengths of 2 and 4 months have
    // no rule.
    const Eset esetek[] = {
        {d(2024, 3, 10), 1, false, d(2024, 2, 1), d(2024, 2, 29), "2024. év február hónapra"},
        {d(2024, 3, 20), 1, false, d(2024, 3, 1), d(2024, 3, 31), "2024. év március hónapra"},
        {d(2024, 3, 15), 1, true, d(2024, 3, 1), d(2024, 3, 31), "2024. év március hónapra"},
        {d(2024, 12, 16), 1, true, d(2025, 1, 1), d(2025, 1, 31), "2025. év január hónapra"},
        {d(2024, 1, 5), 1, false, d(2023, 12, 1), d(2023, 12, 31), "2023. év december hónapra"},
        {d(2024, 3, 1), 3, true, d(2024, 4, 1), d(2024, 6, 30), "2024. év 2 negyedévre"},
        {d(2024, 5, 1), 3, true, d(2024, 4, 1), d(2024, 6, 30), "2024. év 2 negyedévre"},
        {d(2024, 4, 9), 3, true, d(2024, 4, 1), d(2024, 6, 30), "2024. év 2 negyedévre"},
        {d(2024, 12, 9), 3, true, d(2025, 1, 1), d(2025, 3, 31), "2025. év 1 negyedévre"},
        {d(2024, 3, 9), 3, false, d(2024, 1, 1), d(2024, 3, 31), "2024. év 1 negyedévre"},
        {d(2024, 1, 9), 3, false, d(2023, 10, 1), d(2023, 12, 31), "2023. év 4 negyedévre"},
        {d(2024, 5, 9), 3, false, {}, {}, nullptr},
        {d(2024, 12, 1), 6, true, d(2025, 1, 1), d(2025, 6, 30), "2025. év 1. félévre"},
        {d(2024, 7, 1), 6, true, d(2024, 7, 1), d(2024, 12, 31), "2024. év 2. félévre"},
        {d(2024, 5, 1), 6, true, {}, {}, nullptr},
        {d(2024, 6, 1), 6, false, d(2024, 1, 1), d(2024, 6, 30), "2024. év 1. félévre"},
        {d(2024, 1, 1), 6, false, d(2023, 7, 1), d(2023, 12, 31), "2023. év 2. félévre"},
        {d(2024, 3, 1), 6, false, {}, {}, nullptr},
        {d(2023, 7, 15), 12, false, d(2022, 1, 1), d(2022, 12, 31), "2022. évre"},
        {d(2023, 8, 15), 12, false, d(2023, 1, 1), d(2023, 12, 31), "2023. évre"},
        {d(2024, 7, 15), 12, false, d(2024, 1, 1), d(2024, 12, 31), "2024. évre"},
        {d(2024, 12, 15), 12, false, d(2024, 1, 1), d(2024, 12, 31), "2024. évre"},
        {d(2024, 12, 15), 12, true, d(2025, 1, 1), d(2025, 12, 31), "2025. évre"},
        {d(2024, 11, 15), 12, true, d(2024, 1, 1), d(2024, 12, 31), "2024. évre"},
        {d(2024, 3, 1), 2, true, {}, {}, nullptr},
        {d(2024, 3, 1), 2, false, {}, {}, nullptr},
        {d(2024, 3, 1), 4, true, {}, {}, nullptr},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(e.targynap.toString(Qt::ISODate)).arg(e.honapok).arg(e.elore).toStdString());
        const RendszeresIdoszak i = SzamlazasiIdoszak(e.targynap, e.honapok, e.elore);
        // Two invalid QDates compare equal, so these checks also hold for the cases without a
        // period.
        EXPECT_EQ(i.kezdet, e.kezdet);
        EXPECT_EQ(i.veg, e.veg);
        // Without a period there is no text to compare, so van() is checked and the rest is
        // skipped.
        if (!e.szoveg) {
            EXPECT_FALSE(i.van());
            continue;
        }
        EXPECT_EQ(IdoszakSzoveg(i, e.honapok), QStringLiteral("Elszámolási időszak: ") + QString::fromUtf8(e.szoveg)
                                                     + QStringLiteral(" vonatkozó szerződés szerinti, rendszeres bizonylat."));
    }
}

TEST(RendszeresIdoszakok, ClippingToTheContractAndTheBilledMonths)
{
    using Span = std::optional<std::pair<QDate, QDate>>;
    // The input is a period, the contract's start and end (an invalid date means open-ended) and
    // the span already billed, if there is one. In the results n is the length of the uncut period
    // and napok the days left after cutting; together they give the share to bill.
    struct Eset {
        const char* nev;
        RendszeresIdoszak idoszak;
        QDate kezdete, vege;
        Span szamlazott;
        bool szamlazhato;
        QDate kezdet, veg;
        int n, napok;
        QString megjegyzes;
    };
    const RendszeresIdoszak feb{d(2024, 2, 1), d(2024, 2, 29)};
    const RendszeresIdoszak q1{d(2024, 1, 1), d(2024, 3, 31)};
    // Days count both ends: from 10 to 29 February is 20 of 29. The first quarter of 2024 has 31 +
    // 29 + 31 = 91 days, and with January billed 60 remain. When only the middle month is billed,
    // the result is the part before it, January with 31 days, because the result is one unbroken
    // range and March is not joined to it. Cuts by the contract's dates leave a note, cuts by
    // billed months don't.
    const Eset esetek[] = {
        {"started in the month", feb, d(2024, 2, 10), {}, std::nullopt, true, d(2024, 2, 10), d(2024, 2, 29), 29, 20,
         QStringLiteral("Szerződéses jogviszony kezdete: 2024.02.10.")},
        {"ended in the month", feb, d(2023, 1, 1), d(2024, 2, 14), std::nullopt, true, d(2024, 2, 1), d(2024, 2, 14), 29,
         14, QStringLiteral("Szerződéses jogviszony vége: 2024.02.14.")},
        {"billed to January", q1, d(2023, 1, 1), {}, Span({d(2023, 11, 1), d(2024, 1, 31)}), true, d(2024, 2, 1),
         d(2024, 3, 31), 91, 60, QString()},
        {"billed from March", q1, d(2023, 1, 1), {}, Span({d(2024, 3, 1), d(2024, 5, 31)}), true, d(2024, 1, 1),
         d(2024, 2, 29), 91, 60, QString()},
        {"February billed alone", q1, d(2023, 1, 1), {}, Span({d(2024, 2, 1), d(2024, 2, 29)}), true, d(2024, 1, 1),
         d(2024, 1, 31), 91, 31, QString()},
        {"all billed", q1, d(2023, 1, 1), {}, Span({d(2023, 1, 1), d(2024, 6, 30)}), false, {}, {}, 91, 0, QString()},
        {"ended before", feb, d(2023, 1, 1), d(2024, 1, 20), std::nullopt, false, {}, {}, 29, 0,
         QStringLiteral("Szerződéses jogviszony vége: 2024.01.20.")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        const auto v = IdoszakVagasa(e.idoszak, e.kezdete, e.vege, e.szamlazott);
        EXPECT_EQ(v.szamlazhato, e.szamlazhato);
        // The full length and the note are expected even when nothing can be billed, so they are
        // compared before the early continue.
        EXPECT_EQ(v.teljesNapok, e.n);
        EXPECT_EQ(v.megjegyzes, e.megjegyzes);
        // With nothing to bill, the cut dates and day count are not part of the expectation.
        if (!e.szamlazhato) continue;
        EXPECT_EQ(v.kezdet, e.kezdet);
        EXPECT_EQ(v.veg, e.veg);
        EXPECT_EQ(v.napok, e.napok);
    }
}

TEST(RendszeresIdoszakok, FulfilmentDateByTheFourCases)
{
    // The period's end, which the issue date and due date are measured against.
    const QDate vege = d(2024, 2, 29);
    struct Eset {
        QDate kelte, hatarido;
        QDate vart;
        const char* eset;
    };
    // Issued and due before the end gives the issue date. A due date on the end itself gives that
    // day. A due date after the end is used as it stands at 59 days, but is capped at 60: due 75
    // days after 29 February 2024, the result is 29 April.
    const Eset esetek[] = {
        {d(2024, 2, 20), d(2024, 2, 25), d(2024, 2, 20), "2"},
        {d(2024, 3, 2), d(2024, 3, 10), d(2024, 3, 10), "3/a"},
        {d(2024, 3, 2), vege.addDays(59), vege.addDays(59), "3/a"},
        {d(2024, 3, 2), vege, vege, "1"},
        {d(2024, 2, 20), d(2024, 2, 28), d(2024, 2, 20), "2"},
        {d(2024, 3, 2), vege.addDays(75), vege.addDays(60), "3/b"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.eset);
        QString eset;
        EXPECT_EQ(TeljesitesDatum(e.kelte, e.hatarido, vege, &eset), e.vart);
        EXPECT_EQ(eset, QLatin1String(e.eset));
    }
}

// The run on the database: invoices through the document builder.
class RendszeresFutas : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        IniFunct::MainTable.BizPrint = 0;
        documents::entry::installDocumentBuilder(dm());
        // Item 300 gets a fixed price even if it already exists, so amounts don't depend on
        // earlier data. Rows carrying a contract's code are deleted before the contract headers.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  VALUES (300, 'Karbantartás', 0, 1, 1, 1, 2) ON CONFLICT DO NOTHING;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES (300, 1, 1000, 1270, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE SET egysegar = 1000, egysegar_brutto = 1270;
DELETE FROM szerzodes_szaml_idoszak; DELETE FROM szerzodes; DELETE FROM szerzodes_fej;
UPDATE _setup SET szamla_mozgasnem = 6 WHERE userid = 'admin';
)SQL"));
    }
    void TearDown() override
    {
        // The builder's factory is emptied before the base fixture takes down what it works on.
        docbuild::setFactory({});
        StockDocsTest::TearDown();
    }
    // A monthly contract in arrears with one line of 10 service units.
    static int szerzodes(const QDate& kezdete, int honapok = 1, bool sorral = true)
    {
        // No end date is given, and elore_szamlazas is 0, which means billing in arrears.
        // RETURNING hands back the new key for the line below and for the tests.
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO szerzodes_fej (partner_kod, leiras, szam, kezdete, vonatkozo_idoszak, "
                           "elore_szamlazas, bizonylat_fajta, mozgasnem_kod, fizetesmod_kod, fizetesi_hatarido_napban, "
                           "megjegyzes) VALUES (602, 'Karbantartás', 'SZ-1', $1, $2, 0, 5, 6, 2, 30, 'Köszönjük.') "
                           "RETURNING kod"),
            {kezdete, honapok});
        const int kod = int(r.asInteger(0, 0));
        // Without this line the contract has a header only, which the test of the stopped run
        // needs.
        if (sorral)
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO szerzodes (fej_kod, tetel_kod, mennyiseg, netto_egysegar, "
                                                            "brutto_egysegar, afakulcs, megjegyzes) VALUES ($1, 300, 10, 1000, 1270, 1, 'havi')"),
                           {kod});
        return kod;
    }
    std::unique_ptr<RendszeresSzamla> futas(const QDate& targynap)
    {
        // FormShow comes first so that the warehouse and subject day set here stand whatever it
        // puts there. Contracts have to be inserted before this call, as the filter test counts
        // the listed rows right after it.
        auto r = std::make_unique<RendszeresSzamla>(dm());
        r->FormShow();
        r->RaktarKod = 1;
        r->Targynap = targynap;
        return r;
    }
    static QString honapok(int szerzodesKod)
    {
        // Gives the billed months as unpadded year/month pairs in date order, such as
        // 2024/2,2024/3. The coalesce turns the null of an empty aggregate into an empty string,
        // which compares equal to QString().
        return ertek(QStringLiteral("SELECT coalesce(string_agg(ev || '/' || honap, ',' ORDER BY ev, honap), '') "
                                    "FROM szerzodes_szaml_idoszak WHERE szerzodes_kod = $1"),
                     {szerzodesKod});
    }
    // No box while the contract's transaction is open.
    testsupport::TransactionWatch m_watch{mainConnectionOf(dm())};
};

// The subject day of the runs: the 10th of the server's month, so that a
// monthly contract in arrears bills the month before.
QDate targynap()
{
    // The date comes from the server because the invoice's own date is later compared with
    // current_date there.
    const QDate ma = StockDocsTest::dm().GetDate();
    return QDate(ma.year(), ma.month(), 10);
}

TEST_F(RendszeresFutas, ContractStartedInTheMonthBillsItsDaysAndRecordsTheMonth)
{
    testsupport::RecordedPrints nyomtatas(dm());
    // One month back from the 10th is again a 10th, and nine days less is the 1st.
    const QDate honap = targynap().addMonths(-1).addDays(-9); // the 1st of the month before
    const int sz = szerzodes(honap.addDays(9));
    auto r = futas(targynap());
    const QList<int> kesz = r->Inditas();
    // An assertion, since first() below needs a non-empty list; the message shows any dialog that
    // nobody answered.
    ASSERT_EQ(kesz.size(), 1) << m_boxes.unanswered().join(u'|').toStdString();
    const int kod = kesz.first();
    EXPECT_EQ(honapok(sz), QStringLiteral("%1/%2").arg(honap.year()).arg(honap.month()));
    EXPECT_EQ(ertek(QStringLiteral("SELECT bizonylat_fej_kod FROM szerzodes_szaml_idoszak WHERE szerzodes_kod = $1"), {sz})
                  .toInt(),
              kod);
    // the days from the 10th over the month's days, to two decimals
    const int n = honap.daysInMonth();
    // The share is rounded before it multiplies the 10 units, and the order matters: in a 28-day
    // month 19/28 becomes 0.68 and the quantity 6.80, while rounding only at the end would give
    // 6.79.
    const Decimal arany = (Decimal(n - 9) / Decimal(n)).rounded(2);
    EXPECT_EQ(ertek(QStringLiteral("SELECT mennyiseg::numeric(18,2)::text FROM raktar_mozgas WHERE fej_kod = $1"), {kod}),
              (arany * Decimal(10)).toString(2));
    const QString megj = ertek(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1"), {kod});
    // The note is built in a fixed order, separated by carriage returns: period, contract start,
    // contract number, then the contract's own remark.
    EXPECT_EQ(megj, IdoszakSzoveg({honap, honap.addMonths(1).addDays(-1)}, 1)
                        + QStringLiteral("\rSzerződéses jogviszony kezdete: ") + honap.addDays(9).toString(QStringLiteral("yyyy.MM.dd."))
                        + QStringLiteral("\rA szerződés száma: SZ-1\rKöszönjük."));
    EXPECT_TRUE(megj.startsWith(QStringLiteral("Elszámolási időszak: ")));
    EXPECT_EQ(ertek(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {kod}),
              QStringLiteral("5"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT (kelte = current_date)::text FROM raktar_mozgas_fej WHERE kod = $1"), {kod}),
              QStringLiteral("true"));
    // printed once it stands
    ASSERT_EQ(nyomtatas.requests().size(), 1);
    EXPECT_EQ(nyomtatas.requests().first().kod, kod);
    // a rerun of the same day bills nothing again
    auto masodik = futas(targynap());
    // The month recorded by the first run leaves nothing open in the period, so the second returns
    // no invoice and adds no month.
    EXPECT_TRUE(masodik->Inditas().isEmpty());
    EXPECT_EQ(honapok(sz), QStringLiteral("%1/%2").arg(honap.year()).arg(honap.month()));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
}

TEST_F(RendszeresFutas, QuarterBilledInItsFirstMonthBillsTheOtherTwoScaled)
{
    // The last month that ends a quarter, up to the server's month.
    QDate t = targynap();
    while (t.month() % 3 != 0) t = t.addMonths(-1);
    // The subject day must fall in a quarter's last month to bill that quarter in arrears. From 10
    // May the loop steps back to 10 March, and the quarter starts on 1 January.
    const QDate negyedev(t.year(), t.month() - 2, 1);
    const int sz = szerzodes(d(2000, 1, 1), 3);
    // Records the first month as billed without an invoice behind it, leaving two months open.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO szerzodes_szaml_idoszak (szerzodes_kod, ev, honap, bizonylat_fajta) "
                                                    "VALUES ($1, $2, $3, 5)"),
                   {sz, negyedev.year(), negyedev.month()});
    auto r = futas(t);
    const QList<int> kesz = r->Inditas();
    ASSERT_EQ(kesz.size(), 1) << m_boxes.unanswered().join(u'|').toStdString();
    EXPECT_EQ(honapok(sz), QStringLiteral("%1/%2,%1/%3,%1/%4")
                               .arg(negyedev.year())
                               .arg(negyedev.month())
                               .arg(negyedev.month() + 1)
                               .arg(negyedev.month() + 2));
    // Counting up to the first day after the quarter includes its last day. For the first quarter
    // of 2024 that is 60 of 91 days, a share of 0.66 and a quantity of 6.60.
    const int n = int(negyedev.daysTo(negyedev.addMonths(3)));
    const int dd = int(negyedev.addMonths(1).daysTo(negyedev.addMonths(3)));
    EXPECT_EQ(ertek(QStringLiteral("SELECT mennyiseg::numeric(18,2)::text FROM raktar_mozgas WHERE fej_kod = $1"), {kesz.first()}),
              ((Decimal(dd) / Decimal(n)).rounded(2) * Decimal(10)).toString(2));
}

TEST_F(RendszeresFutas, ContractWithoutLinesStopsTheRunAndKeepsTheEarlierOnes)
{
    const int elso = szerzodes(d(2023, 1, 1));
    // Placed between two billable contracts, to show both what is kept before the stop and what is
    // not reached after it.
    const int ures = szerzodes(d(2023, 1, 1), 1, false);
    const int harmadik = szerzodes(d(2023, 1, 1));
    m_boxes.expect({QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains, {}});
    auto r = futas(targynap());
    const QList<int> kesz = r->Inditas();
    EXPECT_EQ(kesz.size(), 1);
    const QDate honap = targynap().addMonths(-1);
    EXPECT_EQ(honapok(elso), QStringLiteral("%1/%2").arg(honap.year()).arg(honap.month()));
    EXPECT_EQ(honapok(ures), QString());
    // The third contract has a line and could be billed, yet it gets nothing because the run ends
    // at the second.
    EXPECT_EQ(honapok(harmadik), QString());
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
}

TEST_F(RendszeresFutas, MissingWarehouseStopsBeforeAnything)
{
    szerzodes(d(2023, 1, 1));
    auto r = futas(targynap());
    // Zero stands for no warehouse chosen; it overrides the value set by futas.
    r->RaktarKod = 0;
    m_boxes.expect(QStringLiteral("A bizonylat létrehozást a fent megadott telephely adataival és raktár készlete "
                                  "terhére végzi a program.\rA bizonylat készítése előtt meg kell adni egy "
                                  "telephelyet / raktárat!"));
    EXPECT_TRUE(r->Inditas().isEmpty());
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("0"));
}

TEST_F(RendszeresFutas, PeriodWithoutARuleIsLoggedAndSkipped)
{
    const int sz = szerzodes(d(2023, 1, 1), 2);
    // The log may already hold such rows, so the test compares with the count before the run: one
    // skipped contract adds one row.
    const QString elotte = ertek(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'RENDSZERES SZÁMLÁZÁS'"));
    auto r = futas(d(2024, 3, 20));
    EXPECT_TRUE(r->Inditas().isEmpty());
    EXPECT_EQ(honapok(sz), QString());
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'RENDSZERES SZÁMLÁZÁS'")).toInt(),
              elotte.toInt() + 1);
}

TEST_F(RendszeresFutas, ListFiltersAreBoundAndANonNumericPartnerCodeListsNothing)
{
    szerzodes(d(2023, 1, 1));
    const int negyedeves = szerzodes(d(2023, 1, 1), 3);
    auto r = futas(d(2024, 3, 20));
    // Reads the query at each call, so it reflects the latest Megnyit.
    const auto darab = [&r] { return r->Szerzodes_fejZQuery.recordCount(); };
    EXPECT_EQ(darab(), 2);
    r->Szuro.vonatkozoIdoszak = 3;
    r->Megnyit();
    EXPECT_EQ(darab(), 1);
    EXPECT_EQ(r->kod(), negyedeves);
    // Resets the whole filter, otherwise the three-month condition would still narrow the next
    // list.
    r->Szuro = {};
    r->Szuro.partnerKod = QStringLiteral("602");
    r->Megnyit();
    EXPECT_EQ(darab(), 2);
    // A partner code that isn't a number must empty the list, not drop the condition and show both
    // contracts.
    r->Szuro.partnerKod = QStringLiteral("602' OR '1'='1");
    r->Megnyit();
    EXPECT_EQ(darab(), 0);
    r->Szuro = {};
    // The quote and dashes belong to the number searched for, so neither SZ-1 contract matches.
    r->Szuro.szam = QStringLiteral("SZ-1' --");
    r->Megnyit();
    EXPECT_EQ(darab(), 0);
}

} // namespace
