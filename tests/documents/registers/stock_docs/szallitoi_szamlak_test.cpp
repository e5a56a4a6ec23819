/*
 * Checks the rules for supplier invoices at two levels. The first three tests call the amount,
 * country and save-check functions directly on plain values, with no database. The others use a
 * fixture that clears the invoice tables, builds a ready invoice with szamla() and passes it to
 * SzallitoiSzamlak, whose Rogzites, TetelRogzites and Torles write to the database; results are
 * then read back by SQL through ertek. Message boxes are scripted, so an expected box has to be
 * registered in m_boxes before the call that shows it. Settings changed by SQL are followed by
 * CloseLookup before the next save.
 */
#include <QtCore/QScopeGuard>

#include "data/services.h"
#include "data/z_query.h"
#include "documents/registers/rules/szallitoi_szamlak.h"
#include "platform/core/user_error.h"
#include "platform/decimal/decimal.h"
#include "stock_docs_fixture.h"
#include "support/recorded_prints.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace stockdocs;
using namespace documents::registers;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

// Meant for amounts with a fraction, such as 100.40. The parse result is dereferenced without a
// check, so the argument must be a valid decimal literal.
Decimal dd(const char* s)
{
    return *Decimal::parse(std::string_view(s));
}

// An unset amount prints as "-", which keeps it apart from a computed zero, printed as "0".
// Trailing zeros are dropped: 100.40 is expected as "100.4".
QString txt(const OptDecimal& d)
{
    return d ? d->toString() : QStringLiteral("-");
}

// Each case sets up the amounts, calls the one function that belongs to the changed field, and
// compares all four amounts afterwards, including those the function had to derive.
TEST(SzallitoiSzamlaOsszegek, HeaderAmountsFollowEachOther)
{
    // An amount given as {} is unset, which is not the same as zero: the derivation depends on
    // which amounts are already there.
    struct Eset {
        const char* nev;
        const char* mezo; // netto, brutto, kulcs
        OptDecimal netto, afa, brutto;
        Decimal rate;
        bool kulfoldi;
        QString deviza;
        QString vart; // netto/afa/brutto/fizetendo
    };
    // Forint results are whole: 1000 gross / 1.27 = 787.4, stored as 787, and 213 VAT makes up the
    // 1000. Euro results keep two decimals: 100.40 * 0.27 = 27.108 gives 27.11. A key change does
    // not round even in forint, so 1000.5 yields 270.135. When VAT is already set, a changed gross
    // keeps it and the net is the difference, 1000 - 100 = 900, whatever the rate says.
    const Eset esetek[] = {
        {"gross 1000 at 27 %", "brutto", {}, {}, Decimal(1000), Decimal(27), false, QStringLiteral("HUF"),
         QStringLiteral("787/213/1000/1000")},
        {"net 1000 at 27 %", "netto", Decimal(1000), {}, {}, Decimal(27), false, QStringLiteral("HUF"),
         QStringLiteral("1000/270/1270/1270")},
        {"foreign supplier net", "netto", Decimal(1000), {}, {}, Decimal(27), true, QStringLiteral("HUF"),
         QStringLiteral("1000/0/1000/1000")},
        {"foreign supplier gross", "brutto", {}, {}, Decimal(1000), Decimal(27), true, QStringLiteral("HUF"),
         QStringLiteral("1000/0/1000/1000")},
        {"foreign EUR 100.40", "brutto", {}, {}, dd("100.40"), Decimal(27), true, QStringLiteral("EUR"),
         QStringLiteral("100.4/0/100.4/100.4")},
        {"EUR cents", "netto", dd("100.40"), {}, {}, Decimal(27), false, QStringLiteral("EUR"),
         QStringLiteral("100.4/27.11/127.51/127.51")},
        {"key change unrounded", "kulcs", dd("1000.5"), Decimal(0), {}, Decimal(27), false, QStringLiteral("HUF"),
         QStringLiteral("1000.5/270.135/1270.635/1270.635")},
        {"gross with VAT set keeps both", "brutto", {}, Decimal(100), Decimal(1000), Decimal(27), false,
         QStringLiteral("HUF"), QStringLiteral("900/100/1000/1000")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // The payable amount starts unset in each case, so the fourth expected value shows that
        // the called function fills it from the gross.
        SzsOsszegek o{e.netto, e.afa, e.brutto, {}};
        const QString m = QLatin1String(e.mezo);
        // Any mezo other than "netto" or "brutto" ends in the key-change branch, so a mistyped
        // name in the table would run that function without notice.
        if (m == QLatin1String("netto")) SzsNettoValtozott(o, e.rate, e.kulfoldi, e.deviza);
        else if (m == QLatin1String("brutto")) SzsBruttoValtozott(o, e.rate, e.kulfoldi, e.deviza);
        else SzsAfakulcsValtozott(o, e.rate, e.kulfoldi, e.deviza);
        // Joining the amounts into one string makes a failure show the whole set at once instead
        // of a single field.
        EXPECT_EQ(QStringList({txt(o.netto), txt(o.afa), txt(o.brutto), txt(o.fizetendo)}).join(u'/'), e.vart);
    }
    // lines compute VAT from their key even for a foreign supplier
    SzsOsszegek sor{Decimal(1000), {}, {}, {}};
    // The false in fifth place selects the line rule. The header cases above leave that argument
    // out, and there a foreign net of 1000 gets 0 VAT; here the same input gets 270.
    SzsNettoValtozott(sor, Decimal(27), true, QStringLiteral("HUF"), false);
    EXPECT_EQ(txt(sor.afa), QStringLiteral("270"));
    // payable given alone becomes the gross
    SzsOsszegek f{{}, {}, {}, Decimal(500)};
    SzsFizetendoValtozott(f);
    EXPECT_EQ(txt(f.brutto), QStringLiteral("500"));
}

// An empty or blank country counts as domestic, so an invoice whose country was not filled in
// still carries VAT. Letter case and a trailing space make no difference either.
TEST(SzallitoiSzamlaOsszegek, ForeignIsAnyCountryNotBeginningWithMagyar)
{
    const std::pair<const char*, bool> esetek[] = {
        {"", false}, {"  ", false}, {"Magyarország", false}, {"magyar", false}, {"MAGYARORSZÁG ", false},
        {"Ausztria", true}, {"Magyar", false}, {"Németország", true},
    };
    for (const auto& [orszag, kulfoldi] : esetek) EXPECT_EQ(SzsKulfoldi(QString::fromUtf8(orszag)), kulfoldi) << orszag;
}

// Starts from an untouched invoice and fills one field per step. Each call must report the first
// field still missing, so the list fixes both the wording and the order of the checks.
TEST(SzallitoiSzamlaOsszegek, SaveChecksInOrder)
{
    SzallitoiSzamla sz;
    const QStringList vart{
        QStringLiteral("A bizonylatszám mező nem maradhat üresen!"),
        QStringLiteral("A fizetésmód mező nem maradhat üresen!"),
        QStringLiteral("A kelte mező nem maradhat üresen!"),
        QStringLiteral("A teljesítés dátum mező nem maradhat üresen!"),
        QStringLiteral("A fizetési határidő mező nem maradhat üresen!"),
    };
    QStringList kapott;
    kapott << SzsEllenorzes(sz).szoveg;
    sz.bizonylatszam = QStringLiteral("SZ-1");
    kapott << SzsEllenorzes(sz).szoveg;
    sz.fizetesmod_kod = 1;
    kapott << SzsEllenorzes(sz).szoveg;
    sz.kelte = QDate(2026, 3, 1);
    kapott << SzsEllenorzes(sz).szoveg;
    sz.telj_datum = QDate(2026, 3, 1);
    kapott << SzsEllenorzes(sz).szoveg;
    // Compared as whole lists: swapping two checks would fail here even if both messages were
    // still produced.
    EXPECT_EQ(kapott, vart);
    sz.fiz_hatarido = QDate(2026, 3, 9);
    // With the five fields filled the message is empty, which means the invoice may be saved. No
    // partner or amount was set in this test, so this function does not insist on them.
    EXPECT_TRUE(SzsEllenorzes(sz).szoveg.isEmpty());
}

// Gives each database test empty invoice tables and a cash account that books nothing on its own;
// a test that wants an immediate payment has to change the account's setting itself.
class SzallitoiSzamlakTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        // Movements and lines are deleted before the headers they refer to. Setting 0 on the
        // accounts means a save neither asks about payment nor books a movement, so tests that
        // ignore payments need no scripted box. VAT key 9 is a second reverse-charge key for the
        // list test; ON CONFLICT lets the script run again before each test.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM penzeszkoz_iktato; DELETE FROM szallitoi_szamlak_tetel; DELETE FROM szallitoi_szamlak;
UPDATE penzeszkoz_nevek SET penztarbiz_kezeles_azonnaliszamla_eseten = 0;
INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) VALUES (9, 0, 'FAD2', 1) ON CONFLICT DO NOTHING;
)SQL"));
        // The account setting was changed behind the lookup's back, so the lookup is closed to
        // keep a copy opened earlier from answering with the old value.
        CloseLookup(dm(), QStringLiteral("penzeszkoz_nevek"));
    }
    // Returns an invoice that is complete but not yet saved: net 1000 at 27 %, so VAT 270 and
    // gross 1270. Most expected numbers in the tests below start from these.
    SzallitoiSzamla szamla(const QString& szam = QStringLiteral("SZ-1"))
    {
        SzallitoiSzamlak r(dm());
        SzallitoiSzamla sz;
        // Must come first: it fills the defaults of a new header, among them the currency name
        // that the amount calculation reads further down. Called later, it could overwrite the
        // fields set here.
        r.UjFejlec(sz);
        sz.bizonylatszam = szam;
        sz.partner_kod = 601;
        sz.kelte = sz.telj_datum = QDate(2026, 3, 1);
        sz.fiz_hatarido = QDate(2026, 3, 9);
        sz.fizetesmod_kod = 1;
        sz.afakulcs_kod = 1;
        sz.penzeszkoz_kod = 21;
        sz.osszeg.netto = Decimal(1000);
        // Derives VAT, gross and payable from the net. The rate is passed by hand and has to agree
        // with afakulcs_kod, where key 1 stands for 27 %.
        SzsNettoValtozott(sz.osszeg, Decimal(27), false, sz.deviza_nev);
        return sz;
    }
};

// Follows one invoice through both modes. While it has a single VAT line, saving the header
// rewrites that line; from the second line on, the lines determine the header's totals.
TEST_F(SzallitoiSzamlakTest, NewInvoiceComesWithOneVatLineAndTwoLinesMakeTheHeader)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla();
    // The second argument is true for a new invoice and false for a changed one. A successful save
    // puts the new key into sz.kod, which the queries and later saves depend on.
    ASSERT_TRUE(r.Rogzites(sz, true));
    ASSERT_NE(sz.kod, 0);
    // The test gives only the partner's code; the name and town must have been copied into the
    // invoice row by the save.
    EXPECT_EQ(ertek(QStringLiteral("SELECT partner_nev || '|' || partner_telepules FROM szallitoi_szamlak WHERE kod = $1"),
                    {sz.kod}),
              QStringLiteral("Szállító Kft|Győr"));
    // The cast to numeric(18,0) drops the stored decimals so that the value can be compared as
    // plain text, here and in the queries below.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) || '|' || sum(brutto_vegosszeg)::numeric(18,0) FROM "
                                   "szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                    {sz.kod}),
              QStringLiteral("1|1270"));
    // one line: an edited header rewrites it
    sz.osszeg.netto = Decimal(2000);
    SzsNettoValtozott(sz.osszeg, Decimal(27), false, sz.deviza_nev);
    ASSERT_TRUE(r.Rogzites(sz, false));
    EXPECT_EQ(ertek(QStringLiteral("SELECT netto_vegosszeg::numeric(18,0) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                    {sz.kod}),
              QStringLiteral("2000"));
    // a second line: the header follows the lines
    r.TetelRogzites(sz.kod, 0, 3, SzsOsszegek{Decimal(100), Decimal(5), Decimal(105), {}});
    EXPECT_EQ(ertek(QStringLiteral("SELECT netto_vegosszeg::numeric(18,0) || '|' || brutto_vegosszeg::numeric(18,0) || "
                                   "'|' || fizetendo_huf::numeric(18,0) FROM szallitoi_szamlak WHERE kod = $1"),
                    {sz.kod}),
              QStringLiteral("2100|2645|2645"));
    // with two lines a header save leaves them alone; its totals are theirs
    sz.osszeg = SzsOsszegek{Decimal(2100), Decimal(545), Decimal(2645), Decimal(2645)};
    // sz still held the one-line amounts, so it was given the sums of both lines first, VAT being
    // 540 + 5 = 545. With other totals the save would be refused.
    ASSERT_TRUE(r.Rogzites(sz, false));
    EXPECT_EQ(ertek(QStringLiteral("SELECT string_agg(netto_vegosszeg::numeric(18,0)::text, ',' ORDER BY kod) FROM "
                                   "szallitoi_szamlak_tetel WHERE fej_kod = $1"),
                    {sz.kod}),
              QStringLiteral("2000,100"));
    // Exactly one "new" entry is expected although the invoice was saved three times: the two
    // later saves passed false and must not be logged as new.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'SZÁLLÍTÓI SZÁMLÁK' AND leiras = $1"),
                    {QStringLiteral("Új tétel rögzítve: SZ-1; ") + QString::number(sz.kod)}),
              QStringLiteral("1"));
}

// The header and its first line must be written together or not at all. A trigger makes the line
// insert fail, and the header table, emptied in SetUp, must still be empty afterwards.
TEST_F(SzallitoiSzamlakTest, FailedSaveLeavesNeitherHeaderNorLine)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla();
    sz.afakulcs_kod = 1;
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION stockdocs_tilt() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'tiltva'; END $$;
CREATE TRIGGER stockdocs_tilt BEFORE INSERT ON szallitoi_szamlak_tetel FOR EACH ROW EXECUTE FUNCTION stockdocs_tilt();
)SQL"));
    // The trigger would block line inserts in later tests, so it is dropped on every way out of
    // this test. The function behind it stays, which does no harm because it is created with OR
    // REPLACE.
    const auto vissza = qScopeGuard(
        [] { mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER stockdocs_tilt ON szallitoi_szamlak_tetel;")); });
    EXPECT_ANY_THROW(r.Rogzites(sz, true));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak")), QStringLiteral("0"));
}

// The account's setting decides what a save does. With 1 and 2 the user is asked first, with 4 and
// 5 the payment is booked without a question, and 0 books nothing. Settings 1 and 4 store
// direction 0, settings 2 and 5 store -1.
TEST_F(SzallitoiSzamlakTest, ImmediatePaymentByTheAccountsSetting)
{
    // valasz is used only when kerdes is true, and irany is compared only when one movement is
    // expected; in the other cases their values are fillers.
    struct Eset {
        int beallitas;
        int fizetesmod;
        bool kerdes;
        DialogButton valasz;
        int mozgas;   // movements booked
        int irany;
    };
    const Eset esetek[] = {
        {1, 1, true, DialogButton::Yes, 1, 0},  {2, 1, true, DialogButton::Yes, 1, -1},
        {2, 1, true, DialogButton::No, 0, 0},   {4, 1, false, DialogButton::NoButton, 1, 0},
        {5, 1, false, DialogButton::NoButton, 1, -1}, {0, 1, false, DialogButton::NoButton, 0, 0},
        {1, 2, false, DialogButton::NoButton, 0, 0},
    };
    testsupport::RecordedVouchers bizonylatok;
    int n = 0;
    for (const Eset& e : esetek) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(e.beallitas).arg(e.fizetesmod).toStdString());
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE penzeszkoz_nevek SET penztarbiz_kezeles_azonnaliszamla_eseten = $1 WHERE kod = 21"),
                       {e.beallitas});
        // Payment method 2 is marked as deferred. That is why the last case books nothing and asks
        // nothing even though its account setting is 1.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE fizetesmod SET halasztott_fizetesu = 1 WHERE kod = 2"));
        // Both lookups are closed after the updates so that this pass works with its own setting,
        // not with the one of the pass before.
        CloseLookup(dm(), QStringLiteral("penzeszkoz_nevek"));
        CloseLookup(dm(), QStringLiteral("fizetesmod"));
        SzallitoiSzamlak r(dm());
        // Passes share the database, so each gets its own invoice number: P-1, P-2 and so on.
        SzallitoiSzamla sz = szamla(QStringLiteral("P-%1").arg(++n));
        sz.fizetesmod_kod = e.fizetesmod;
        // The box is registered only for the cases that should ask; in the others nothing is
        // scripted to answer a question.
        if (e.kerdes)
            m_boxes.expect({QStringLiteral("Készpénzel azonnal fizetve?"), e.valasz,
                            platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Kiegyenlítés")});
        ASSERT_TRUE(r.Rogzites(sz, true));
        // Filtered by the invoice's key, since movements booked by earlier passes are still in the
        // table.
        EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"), {sz.kod})
                      .toInt(),
                  e.mozgas);
        // The movement must cover the full gross of 1270 and come from account 21, the one set on
        // the invoice.
        if (e.mozgas == 1) {
            EXPECT_EQ(ertek(QStringLiteral("SELECT penztar_bizonylat_irany || '|' || osszeg::numeric(18,0) || '|' || "
                                           "forras_penzeszkoz FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1"),
                            {sz.kod}),
                      QStringLiteral("%1|1270|21").arg(e.irany));
        }
    }
}

// The payment is booked before the voucher is printed, so a printing error must not undo it. The
// save still succeeds and the user is told that only the printing failed.
TEST_F(SzallitoiSzamlakTest, APrinterFailingAfterThePaymentKeepsThePaymentAndSaysSo)
{
    // Setting 5 books the payment without asking, so the only box in this test is the one about
    // the printer.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE penzeszkoz_nevek SET penztarbiz_kezeles_azonnaliszamla_eseten = 5 WHERE kod = 21"));
    CloseLookup(dm(), QStringLiteral("penzeszkoz_nevek"));
    // The printer hook is shared by the whole program. The old one is kept and put back by the
    // guard below, otherwise later tests would run into the throwing printer.
    const auto before = app::services().voucherPrinter;
    app::services().voucherPrinter = [](const IniFunct::PrintRequest&) { throw std::runtime_error("nincs papír"); };
    auto restore = qScopeGuard([&] { app::services().voucherPrinter = before; });
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla(QStringLiteral("P-NYOMTATO"));
    // The text after the colon is the message of the exception thrown by the hook above.
    m_boxes.expect({QStringLiteral("A pénztárbizonylat rögzítve, de nem sikerült kinyomtatni: nincs papír"),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains, {}});
    ASSERT_TRUE(r.Rogzites(sz, true));
    // Direction -1 and a non-empty voucher number show that the voucher was stored in full, not
    // just the movement.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = $1 "
                                   "AND penztar_bizonylat_irany = -1 AND penztar_bizonylat <> ''"),
                    {sz.kod})
                  .toInt(),
              1);
}

// Goes through three deletes: one refused by the database, one where the user keeps the movements,
// and one where they are deleted as well. The same two movements serve all three rounds.
TEST_F(SzallitoiSzamlakTest, DeleteAsksForTheMovementsAndARefusalKeepsThem)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla();
    ASSERT_TRUE(r.Rogzites(sz, true));
    // The account setting is 0 here, so the save booked nothing. These two rows are the only
    // movements, which is where the count of 2 in the question comes from.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO penzeszkoz_iktato (szallitoi_szamlak_kod, osszeg) VALUES ($1, 100), ($1, 200)"),
                   {sz.kod});
    const QString kerdes = QStringLiteral("Törölhető a kijelölt tétel?");
    const QString mozgasok = QStringLiteral("Törölhető a 2 db kapcsolódó pénzmozgás is?");
    // the database refuses the delete: the movements stay too
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION stockdocs_tilt() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'tiltva'; END $$;
CREATE TRIGGER stockdocs_tilt BEFORE DELETE ON szallitoi_szamlak FOR EACH ROW EXECUTE FUNCTION stockdocs_tilt();
)SQL"));
    // The boxes are listed in the order they appear: the invoice, then its movements, then the
    // refusal raised by the trigger.
    m_boxes.expect({kerdes, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact, {}});
    m_boxes.expect({mozgasok, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact, {}});
    m_boxes.expect({QStringLiteral("A tétel nem törölhető!"), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains, {}});
    // The refusal comes back as false together with a box, not as an exception. Both movements
    // must survive although the user agreed to delete them, so their deletion has to be undone
    // with the invoice's.
    EXPECT_FALSE(r.Torles(sz.kod));
    // Has to go before the next round, which deletes the same invoice and would be refused again.
    mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER stockdocs_tilt ON szallitoi_szamlak;"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato")), QStringLiteral("2"));
    // No to the movements: the invoice goes, they stay
    m_boxes.expect({kerdes, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact, {}});
    m_boxes.expect({mozgasok, DialogButton::No, platform::ui::ScriptedDialogService::Match::Exact, {}});
    EXPECT_TRUE(r.Torles(sz.kod));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak")), QStringLiteral("0"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato")), QStringLiteral("2"));
    // Yes to both
    SzallitoiSzamla masik = szamla(QStringLiteral("SZ-2"));
    ASSERT_TRUE(r.Rogzites(masik, true));
    // Hands the two leftover movements to the second invoice. No condition is needed, as no other
    // rows are in the table, and the question again speaks of 2.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE penzeszkoz_iktato SET szallitoi_szamlak_kod = $1"), {masik.kod});
    m_boxes.expect({kerdes, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact, {}});
    m_boxes.expect({mozgasok, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact, {}});
    EXPECT_TRUE(r.Torles(masik.kod));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM penzeszkoz_iktato")), QStringLiteral("0"));
}

// Divides an invoice of 1000 net between two VAT keys by changing its first line and adding
// another, then checks the lines and the header sums.
TEST_F(SzallitoiSzamlakTest, SplitAcrossTwoRatesStoresTheLinesAndTheirTotals)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla(QStringLiteral("SPLIT-1"));
    ASSERT_TRUE(r.Rogzites(sz, true));
    // The key of the line created together with the invoice. Passing it to TetelRogzites changes
    // that line in place and returns the same key; passing 0 would add a line.
    const int elso = ertek(QStringLiteral("SELECT kod FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"), {sz.kod}).toInt();
    // 800 at 27 % and 200 at 5 %, each by the line's own rule
    SzsOsszegek a{Decimal(800), {}, {}, {}};
    // 800 * 0.27 = 216 VAT and 1016 gross; the second line is 200 * 0.05 = 10 VAT and 210 gross.
    SzsNettoValtozott(a, Decimal(27), false, sz.deviza_nev, false);
    SzsOsszegek b{Decimal(200), {}, {}, {}};
    SzsNettoValtozott(b, Decimal(5), false, sz.deviza_nev, false);
    EXPECT_EQ(r.TetelRogzites(sz.kod, elso, 1, a), elso);
    r.TetelRogzites(sz.kod, 0, 3, b);
    EXPECT_EQ(ertek(QStringLiteral("SELECT string_agg(concat_ws('/', afakulcs_kod, netto_vegosszeg::numeric(18,0), "
                                   "afa_vegosszeg::numeric(18,0), brutto_vegosszeg::numeric(18,0), "
                                   "brutto_vegosszeg_huf::numeric(18,0)), ' ' ORDER BY kod) FROM szallitoi_szamlak_tetel "
                                   "WHERE fej_kod = $1"),
                    {sz.kod}),
              QStringLiteral("1/800/216/1016/1016 3/200/10/210/210"));
    // The header was never saved again, yet it must hold the sums: 216 + 10 = 226 VAT and 1016 +
    // 210 = 1226 gross, payable included.
    EXPECT_EQ(ertek(QStringLiteral("SELECT concat_ws('|', netto_vegosszeg::numeric(18,0), afa_vegosszeg::numeric(18,0), "
                                   "brutto_vegosszeg::numeric(18,0), fizetendo::numeric(18,0), fizetendo_huf::numeric(18,0)) "
                                   "FROM szallitoi_szamlak WHERE kod = $1"),
                    {sz.kod}),
              QStringLiteral("1000|226|1226|1226|1226"));
}

// Once an invoice has several lines, a header save with different totals and a line that does not
// add up must both be refused, and the stored state must not change.
TEST_F(SzallitoiSzamlakTest, TotalsThatAreNotTheLinesAreRefusedWithNothingWritten)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla sz = szamla(QStringLiteral("SPLIT-2"));
    ASSERT_TRUE(r.Rogzites(sz, true));
    // Raises the stored header to 1200 net and 1480 gross, while sz in memory keeps 1000 and 1270.
    // That gap provokes the refusal below.
    r.TetelRogzites(sz.kod, 0, 3, SzsOsszegek{Decimal(200), Decimal(10), Decimal(210), {}});
    // Packs the remark, the header totals and the net of each line into one string, so comparing
    // it before and after a call reveals a change in any of them.
    const auto allapot = [&] {
        return ertek(QStringLiteral("SELECT concat_ws('|', s.megjegyzes, s.netto_vegosszeg::numeric(18,0), "
                                    "s.brutto_vegosszeg::numeric(18,0), (SELECT string_agg(netto_vegosszeg::numeric(18,0)::text, "
                                    "',' ORDER BY kod) FROM szallitoi_szamlak_tetel WHERE fej_kod = s.kod)) "
                                    "FROM szallitoi_szamlak s WHERE s.kod = $1"),
                     {sz.kod});
    };
    const QString elotte = allapot();
    // The leading bar comes from an empty remark. concat_ws skips nulls, so a null remark would
    // leave no bar at all.
    EXPECT_EQ(elotte, QStringLiteral("|1200|1480|1000,200"));
    // The header as it was typed before the second line: 1000 net.
    sz.megjegyzes = QStringLiteral("módosítva");
    m_boxes.expect({QStringLiteral("A számla végösszegei nem egyeznek az áfa bontás sorainak összegével!\r"
                                   "A számlán: nettó 1 000, áfa 270, bruttó 1 270.\r"
                                   "Az áfa bontás 2 sora szerint: nettó 1 200, áfa 280, bruttó 1 480."),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains, QStringLiteral("Tétel felviteli hiba")});
    // A header mismatch is reported in a box and by returning false, while a line that does not
    // add up, further down, is reported by throwing UserError.
    EXPECT_FALSE(r.Rogzites(sz, false));
    EXPECT_EQ(allapot(), elotte);
    // The refused change must not leave an entry in the log either.
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras LIKE 'Módosítás rögzítve: SPLIT-2%'")),
              QStringLiteral("0"));

    // A line whose gross is not its net and VAT is refused before anything
    // is written.
    try {
        // 100 + 5 is 105, not 200. Without the ADD_FAILURE after it, a call that did not throw
        // would pass unnoticed.
        r.TetelRogzites(sz.kod, 0, 3, SzsOsszegek{Decimal(100), Decimal(5), Decimal(200), {}});
        ADD_FAILURE() << "the line was not refused";
    } catch (const platform::UserError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("nem egyezik"))) << e.text().toStdString();
    }
    EXPECT_EQ(allapot(), elotte);

    // With the lines' totals the header is saved.
    sz.osszeg = SzsOsszegek{Decimal(1200), Decimal(280), Decimal(1480), Decimal(1480)};
    ASSERT_TRUE(r.Rogzites(sz, false));
    // The remark typed before the refused save was still in sz, so it is stored now together with
    // the matching totals.
    EXPECT_EQ(allapot(), QStringLiteral("módosítva|1200|1480|1000,200"));
}

// Each invoice has an ordinary line from its first save; two of them get an extra line with key 8
// or key 9. One such line is enough for an invoice to count as reverse charge, whichever of the
// two keys it uses.
TEST_F(SzallitoiSzamlakTest, ListFiltersBoundAndReverseChargeByEveryKey)
{
    SzallitoiSzamlak r(dm());
    SzallitoiSzamla a = szamla(QStringLiteral("RC-1"));
    SzallitoiSzamla b = szamla(QStringLiteral("RC-2"));
    SzallitoiSzamla c = szamla(QStringLiteral("HU-3"));
    for (SzallitoiSzamla* sz : {&a, &b, &c}) ASSERT_TRUE(r.Rogzites(*sz, true));
    r.TetelRogzites(a.kod, 0, 8, SzsOsszegek{Decimal(10), Decimal(0), Decimal(10), {}});
    r.TetelRogzites(b.kod, 0, 9, SzsOsszegek{Decimal(10), Decimal(0), Decimal(10), {}});
    // Builds the query from the filter, opens it and collects the invoice numbers in the order the
    // rows arrive, so the sorting is checked as well.
    const auto lista = [&](const SzsSzuro& s) {
        TZReadOnlyQuery q(&mainConnectionOf(dm()));
        EpitSzallitoiSzamlakLista(s, q);
        q.open();
        QStringList l;
        for (q.first(); !q.eof(); q.next()) l << q.fieldByName(QStringLiteral("bizonylatszam")).asString();
        return l;
    };
    SzsSzuro s;
    s.datum1 = QDate(2026, 1, 1);
    s.datum2 = QDate(2026, 12, 31);
    s.rendezoMezo = QStringLiteral("bizonylatszam");
    EXPECT_EQ(lista(s), (QStringList{"HU-3", "RC-1", "RC-2"}));
    s.forditottAdozas = true;
    EXPECT_EQ(lista(s), (QStringList{"RC-1", "RC-2"}));
    s.forditottAdozas = false;
    // A part of the number is enough and letter case does not matter: "rc" finds RC-1 and RC-2.
    s.bizonylatszam = QStringLiteral("rc");
    EXPECT_EQ(lista(s), (QStringList{"RC-1", "RC-2"}));
    // The quotes must be treated as part of the searched text. No invoice number contains it, so
    // the list is empty rather than complete.
    s.bizonylatszam = QStringLiteral("x' OR '1'='1");
    EXPECT_TRUE(lista(s).isEmpty());
    s.bizonylatszam.clear();
    // This filter is matched against the invoice's key, not its number. Text that is not a number
    // is ignored, so "abc" below gives back all three.
    s.iktato = QString::number(c.kod);
    EXPECT_EQ(lista(s), QStringList{QStringLiteral("HU-3")});
    s.iktato = QStringLiteral("abc");
    EXPECT_EQ(lista(s).size(), 3);
    s.iktato.clear();
    // A sort field that is not a known column must not end up in the statement; the list still
    // opens with its three rows.
    s.rendezoMezo = QStringLiteral("kod; DROP TABLE partner");
    EXPECT_EQ(lista(s).size(), 3);
}

} // namespace
