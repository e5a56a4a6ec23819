// Shelving picking documents: the number completion, finding the document,
// the lines and their completeness, replacing a line's shelf rows, and the
// turning into the final document.

#include <QtCore/QDate>

#include "../../stocktaking/stocktaking/count_fixture.h"
#include "planning/shelves/komissio_polcozas.h"
#include "data/numbering_service.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"

namespace counttest {
namespace {

using planning::shelves::KomissioAktivalas;
using planning::shelves::KomissioPolcozas;
using planning::shelves::KomissioPolcSor;
using planning::shelves::KomissioTetel;

// Test documents, lines and shelf rows are inserted with plain SQL instead of the document
// builder, so a test can set up states such as a half-shelved line or a cancelled document
// directly. The base SetUp deletes documents and stock before each test, so the same numbers can
// be used again.
class PickingShelves : public CountTest {
protected:
    static int id(const QString& sql, const QVariantList& params) { return one(sql, params).toInt(); }
    // A live document of `kind` bearing `szam`, with its lines.
    static int document(int kind, const QString& szam, int forras = 1, int cel = 0)
    {
        // The one number fills both raktar_mozgas_bizonylat and bizonylatszam. With the defaults
        // goods leave warehouse 1; a receipt passes 0 and 1 instead. Partner 504 is the firm's own
        // partner row from the count fixture.
        return id(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, "
                                 "forras_raktar_kod, cel_raktar_kod, partner_kod, kelte, telj_datum, fiz_hatarido, rendben) "
                                 "VALUES ($1, $2, $2, $3, $4, 504, current_date, current_date, current_date, 1) RETURNING kod"),
                  {kind, szam, forras, cel});
    }
    static int line(int fej, int tetel, const QString& q, int forras = 1, int cel = 0)
    {
        // The quantity travels as text and is cast in SQL, so a value such as 4.6 reaches the
        // numeric column without passing through a binary double.
        return id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod) "
                                 "VALUES ($1, $2, $3::numeric, $4, $5) RETURNING kod"),
                  {fej, tetel, q, forras, cel});
    }
    static void shelfRow(int rm, const QString& polc, const QString& q)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES ($1, $2, $3::numeric)"),
                              {rm, polc, q});
    }
    static QString rows(int rm)
    {
        // Rows are joined in key order, which is the order they were written, so a test can check
        // order as well as content: 3 on A1 and then 2 on B'1 reads "A1=3.0 B'1=2.0". A line
        // without rows gives an empty string.
        return one(QStringLiteral("SELECT coalesce(string_agg(polc_cim || '=' || mennyiseg::numeric(18,1), ' ' ORDER BY kod), '') "
                                  "FROM raktar_mozgas_polc WHERE rm_kod = $1"),
                   {rm});
    }
    static QString full(int n)
    {
        // The letter and year are taken live because the search completes a typed number with the
        // current ones. With letter R in 2026, full(123) is R2026/0000123.
        return numberingOf(dm()).GetBetujel(1) + QString::number(QDate::currentDate().year()) + QStringLiteral("/%1").arg(n, 7, 10, QLatin1Char('0'));
    }
};

TEST_F(PickingShelves, ATypedNumberIsCompletedOnlyWhenItIsANumber)
{
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"123", "R2026/0000123"},   {"0000123", "R2026/0000123"}, {"1234567", "R2026/1234567"},
        {"12a", "12a"},             {"A-12", "A-12"},             {"0", "0"},
        {"R2026/0000123", "R2026/0000123"},
    };
    // Letter and year are passed in here, so the expected texts do not depend on the day of the
    // run. Digits are padded to seven places; "0" stays as typed although it is a digit, and a
    // number already complete is not completed again.
    for (const auto& c : cases)
        EXPECT_EQ(KomissioPolcozas::bizonylatszam(QLatin1String(c.typed), QStringLiteral("R"), 2026), QLatin1String(c.expected))
            << c.typed;
}

TEST_F(PickingShelves, FindingThePickingDocumentByItsNumber)
{
    receipt(100, Decimal(20));
    const int picking = document(104, full(123));
    document(5, QStringLiteral("SZ-1"));
    // A cancelled picking document is not live.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = 1 WHERE kod = $1"),
                          {document(101, full(124), 0, 1)});
    // Document 124 is of a picking kind and its number completes just like 123, so only the
    // cancellation keeps it from being found.
    KomissioPolcozas k(dm());
    const struct {
        QString typed;
        bool vanElo;
        int kod;
        int fajta;
    } cases[] = {
        {QStringLiteral("123"), true, picking, 104},
        {QStringLiteral("0000123"), true, picking, 104},
        {QStringLiteral("SZ-1"), true, 0, 0},      // another kind: yellow
        {QStringLiteral("124"), false, 0, 0},      // cancelled: red
        {QStringLiteral("x' OR '1'='1"), false, 0, 0},
    };
    for (const auto& c : cases) {
        // vanElo alone does not mean there is something to load: SZ-1 exists as kind 5, so vanElo
        // is true while kod and fajta stay 0. A caller has to look at kod before opening the
        // document.
        const planning::shelves::KomissioKereses r = k.keres(c.typed);
        EXPECT_EQ(r.vanElo, c.vanElo) << c.typed.toStdString();
        EXPECT_EQ(r.kod, c.kod) << c.typed.toStdString();
        EXPECT_EQ(r.fajta, c.fajta) << c.typed.toStdString();
    }
}

TEST_F(PickingShelves, LinesCompletenessAndTheFirstLineToShelve)
{
    receipt(100, Decimal(20));
    receipt(104, Decimal(20));
    const int fej = document(104, full(7));
    const int a = line(fej, 100, QStringLiteral("5"));
    const int b = line(fej, 104, QStringLiteral("2"));
    const int c = line(fej, 100, QStringLiteral("3"));
    // The three lines cover the ways to be shelved: a has 4.6 of 5, b has nothing of 2, and c
    // reaches 3 as 1 + 2 on the same shelf, so rows have to be summed per line and not per shelf.
    shelfRow(a, QStringLiteral("A1"), QStringLiteral("4.6"));
    shelfRow(c, QStringLiteral("A1"), QStringLiteral("1"));
    shelfRow(c, QStringLiteral("A1"), QStringLiteral("2")); // two rows may name one shelf
    KomissioPolcozas k(dm());
    // The checks below index the list as a, b, c, so tetelek has to return the lines in the order
    // they were entered.
    const QList<KomissioTetel> t = k.tetelek(fej);
    ASSERT_EQ(t.size(), 3);
    EXPECT_FALSE(t[0].teljes()); // 4.6 of 5
    EXPECT_FALSE(t[1].teljes()); // no row at all
    EXPECT_TRUE(t[2].teljes());
    EXPECT_EQ(t[0].vonalkod, QStringLiteral("5'9%"));
    // 4.6 is 5 as a whole number: the search passes over it.
    EXPECT_EQ(KomissioPolcozas::elsoHianyos(t), 1);
    // The count compares exact quantities, so it includes a (4.6 of 5) as well as b. It can
    // therefore report a line that elsoHianyos has just passed over.
    EXPECT_EQ(k.hianyos(fej), 2);
    EXPECT_EQ(KomissioPolcozas::vonalkodSor(t, QStringLiteral("5'9%")), 0);
    EXPECT_EQ(KomissioPolcozas::vonalkodSor(t, QStringLiteral("5'9")), -1);
    (void)b;
}

TEST_F(PickingShelves, ALinesShelfRowsAreReplacedOnlyWhenTheyAddUp)
{
    receipt(100, Decimal(20));
    const int fej = document(104, full(8));
    const int a = line(fej, 100, QStringLiteral("5"));
    shelfRow(a, QStringLiteral("OLD"), QStringLiteral("5"));
    KomissioPolcozas k(dm());
    // The cases run in order on one line, and each starts from the rows the previous one left.
    // That is why OLD is still there after both refusals and is gone only once 3 + 2 matches the
    // line's 5.
    const struct {
        const char* what;
        QList<KomissioPolcSor> sorok;
        const char* message;
        const char* after;
    } cases[] = {
        {"short of the line", {{QStringLiteral("A1"), Decimal(3)}}, "Nem egyezik a mennyiség", "OLD=5.0"},
        {"over the line", {{QStringLiteral("A1"), Decimal(3)}, {QStringLiteral("B1"), Decimal(3)}}, "Nem egyezik a mennyiség",
         "OLD=5.0"},
        {"adds up", {{QStringLiteral("A1"), Decimal(3)}, {QStringLiteral("B'1"), Decimal(2)}}, "", "A1=3.0 B'1=2.0"},
        {"empty removes every row", {}, "", ""},
        {"rows summing to 0 remove too", {{QStringLiteral("A1"), Decimal(2)}, {QStringLiteral("A1"), Decimal(-2)}}, "",
         "A1=2.0 A1=-2.0"},
    };
    for (const auto& c : cases) {
        // An empty text means the rows were saved. A sum of 0 is accepted as well as the full
        // quantity: the empty list clears the line, while 2 and -2 on A1 are both stored as given.
        EXPECT_EQ(k.mentes(a, c.sorok), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(rows(a), QLatin1String(c.after)) << c.what;
    }
}

TEST_F(PickingShelves, TurningIntoTheFinalDocumentAndNoShelvingAfterIt)
{
    receipt(100, Decimal(20));
    const int kiadas = document(104, full(9));
    const int a = line(kiadas, 100, QStringLiteral("5"));
    // The shelf rows have to be saved before the turning, since mentes refuses the line
    // afterwards.
    ASSERT_EQ(KomissioPolcozas(dm()).mentes(a, {{QStringLiteral("A1"), Decimal(5)}}), QString());
    const int bevet = document(101, full(10), 0, 1);
    // This line gets no shelf rows, yet its document is expected to turn below, so aktivalas
    // itself does not insist on complete shelving for a picking receipt.
    line(bevet, 100, QStringLiteral("2"), 0, 1);

    KomissioPolcozas k(dm());
    const KomissioAktivalas ki = k.aktivalas(kiadas);
    EXPECT_TRUE(ki.siker) << ki.uzenet.toStdString();
    EXPECT_TRUE(ki.nyomtatas);
    // The same header row changes kind, 104 to 4, and keeps its key, so the lines and their shelf
    // rows stay attached.
    EXPECT_EQ(count(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {kiadas}), 4);
    // Once turned, its shelf rows stay as they were.
    EXPECT_EQ(k.mentes(a, {}), QStringLiteral("A komissió már bizonylattá lett fordítva, a polcadatai nem módosíthatók!"));
    EXPECT_EQ(rows(a), QStringLiteral("A1=5.0"));
    // A second turning fails.
    EXPECT_FALSE(k.aktivalas(kiadas).siker);

    const KomissioAktivalas be = k.aktivalas(bevet);
    EXPECT_TRUE(be.siker) << be.uzenet.toStdString();
    EXPECT_FALSE(be.nyomtatas); // a picking receipt is not printed

    // Without the window's menu item nothing is turned.
    const int masik = document(105, full(11));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                                                    "VALUES ('Cili', 'cili', 'x', 0, 1) ON CONFLICT DO NOTHING"));
    // The user id is shared state that outlives this test, so admin is put back right after the
    // one call made as cili, who is no superuser.
    IniFunct::MainTable.UserId = QStringLiteral("cili");
    CloseMenuQuery(dm());
    const KomissioAktivalas tiltott = k.aktivalas(masik);
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    CloseMenuQuery(dm());
    EXPECT_FALSE(tiltott.siker);
    EXPECT_EQ(tiltott.uzenet, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // A refusal must leave the header untouched, so the kind is still 105.
    EXPECT_EQ(count(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {masik}), 105);
}

} // namespace
} // namespace counttest
