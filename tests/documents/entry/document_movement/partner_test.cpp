/*
 * Exercises putting a partner on a document session, from the eligibility table through to the
 * header fields that follow. Most tests prepare a session of a given kind, script the message
 * boxes they expect, hand a partner to the session and then read the header and the session's
 * partner state. Settings and extra partners are written to the database before the session that
 * depends on them is prepared. The typed-code and picker tests reach the same header fields
 * through the key handlers and a replaced picker service.
 */
#include "data/pick_contract.h"
#include "movement_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;
using platform::ui::DialogButton;

namespace {

const QString kRefused = QStringLiteral(
    "A kiválasztott partner nem szerepelhet ilyen bizonylaton.\rA partnertörzs ablakban a vevő adatlapján a besorolás "
    "mező beállítása\rtiltja a partner használatát ezen a bizonylaton.");
const QString kNoCountry = QStringLiteral("Az ország adat nincs megadva a partner adatlapján!\rÍgy a program "
                                          "automatikusan magyarországiként fogja kezelni a partnert!");

// The picker is a process-wide service, so a lambda left there would outlive its test. One of them
// holds a reference to a list local to the test body, and a failed ASSERT leaves that body early,
// before the lambda is replaced. Clearing it here covers that exit as well.
class PartnerOnDocument : public movementtest::MovementTest {
protected:
    void TearDown() override
    {
        app::services().partnerPick = nullptr;
        MovementTest::TearDown();
    }
};

// The table goes straight to the static rule, with no session or database rows of its own. Kind
// and type decide first: kind 6 takes type 4 but not type 1. The flags can then turn the answer
// round: type 5 passes on kind 1 until the collective flag is set, and type 1 on kind 5 passes
// with or without it.
TEST_F(PartnerOnDocument, EligibilityPerKindAndType)
{
    struct Case {
        int kind;
        int tipus;
        bool gyujto;
        bool bizomanyos;
        bool accepted;
    };
    const QList<Case> cases = {
        {5, 1, false, false, true},   {4, 3, false, false, true},   {6, 4, false, false, true},
        {6, 1, false, false, false},  {106, 4, false, false, true}, {2, 5, false, false, true},
        {2, 4, false, false, false},  {1, 2, false, false, true},   {1, 3, false, false, true},
        {1, 5, false, false, true},   {1, 1, false, false, false},  {101, 1, false, false, false},
        {8, 1, false, false, false},  {103, 2, false, false, false}, {8, 5, false, true, true},
        {1, 5, true, false, false},   {4, 1, true, false, false},   {5, 1, true, false, true},
        {3, 1, true, false, true},    {118, 1, true, false, true},  {12, 1, true, false, false},
    };
    // The full qualification is needed: inside a TEST_F body the bare name PartnerOnDocument means
    // the fixture class, which has no such function.
    for (const Case& c : cases)
        EXPECT_EQ(documents::entry::PartnerOnDocument::partnerElfogadhato(c.kind, c.tipus, c.gyujto, c.bizomanyos), c.accepted)
            << c.kind << " " << c.tipus << " " << c.gyujto << " " << c.bizomanyos;
}

// Partner 603 is the same record both times; only the document kind differs, as in the table rows
// for kinds 4 and 5 with the collective flag. On the refused note the partner code stays 0,
// because there was no earlier partner to keep.
TEST_F(PartnerOnDocument, CollectiveRefusedOnADeliveryNoteAcceptedOnAnInvoice)
{
    auto note = prepared(4);
    m_boxes.expect(kRefused);
    note->Partner_rogzitese_a_bizonylatra(partner(603));
    EXPECT_EQ(headerInt(*note, "partner_kod"), 0);

    auto invoice = prepared(5);
    invoice->Partner_rogzitese_a_bizonylatra(partner(603));
    EXPECT_EQ(headerInt(*invoice, "partner_kod"), 603);
    EXPECT_EQ(headerInt(*invoice, "partner_gyujto"), 1);
    // The name is left empty so that the actual buyer's name can be typed, which is also why the
    // fields become editable. The code and the collective flag are still stored.
    EXPECT_EQ(header(*invoice, "partner_nev").toString(), QString());
    EXPECT_EQ(invoice->partner().PartnerCimke, QStringLiteral("Készpénzes vevők:"));
    EXPECT_TRUE(invoice->partner().PartnerMezokSzerkeszthetok);

    // The next partner brings the plain look back.
    invoice->Partner_rogzitese_a_bizonylatra(partner(601));
    EXPECT_EQ(header(*invoice, "partner_nev").toString(), QStringLiteral("Vevő Kft"));
    EXPECT_EQ(invoice->partner().PartnerCimke, QStringLiteral("Partner:"));
    EXPECT_FALSE(invoice->partner().PartnerMezokSzerkeszthetok);
}

// A refusal has to undo everything the pick touched: code, both addresses, name, payment method,
// deadline and the partner record held in memory. The first pick therefore uses a separate billing
// address (700), so that a fallback to the partner's main data would show.
TEST_F(PartnerOnDocument, ARefusedPartnerLeavesThePreviousOneWithItsAddressAndWhatFollows)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitobol_szamlazaskor_teljesites_datum = 2"));
    auto s = prepared(1);
    s->Partner_rogzitese_a_bizonylatra(partner(602, 700));
    ASSERT_EQ(headerInt(*s, "partner_kod"), 602);
    EXPECT_EQ(headerInt(*s, "partner_szamlazasi_cim"), 700);
    EXPECT_EQ(header(*s, "partner_nev").toString(), QStringLiteral("Szállító Bt számlázás"));
    EXPECT_EQ(header(*s, "partner_iszam").toString(), QStringLiteral("9022"));
    EXPECT_EQ(headerInt(*s, "fizetesmod_kod"), 2);
    // The deadline is remembered as computed rather than spelled out, since only its staying the
    // same matters here.
    const QVariant hatarido = header(*s, "fiz_hatarido");
    EXPECT_TRUE(s->partner().FolyamatosTeljesites);

    // Switched off by hand after the first pick had set it. Left on, the last check could not tell
    // a flag set by the refused partner from one that was already there.
    s->partner().FolyamatosTeljesites = false;
    set(*s, "projekt", 5);
    m_boxes.expect(kRefused);
    s->Partner_rogzitese_a_bizonylatra(partner(601)); // a customer on a goods receipt
    EXPECT_EQ(headerInt(*s, "partner_kod"), 602);
    EXPECT_EQ(headerInt(*s, "partner_szamlazasi_cim"), 700);
    EXPECT_EQ(headerInt(*s, "partner_posta_cim"), 0);
    EXPECT_EQ(header(*s, "partner_nev").toString(), QStringLiteral("Szállító Bt számlázás"));
    EXPECT_EQ(headerInt(*s, "fizetesmod_kod"), 2);
    EXPECT_EQ(header(*s, "fiz_hatarido"), hatarido);
    // The header and the in-memory record must name the same partner; restoring only the header
    // would leave later steps working with 601's data.
    EXPECT_EQ(s->partner().PartnerAdat.Kod, 602);
    // The project goes with a different partner, even a refused one; the
    // refused partner sets no continuous-supply flag.
    EXPECT_EQ(headerInt(*s, "projekt"), 0);
    EXPECT_FALSE(s->partner().FolyamatosTeljesites);
}

// The base date depends on the setting: 1 counts from the issue date, 2 from fulfilment. With
// 601's 15 days that gives 2 March + 15 = 17 March, or 10 March + 15 = 25 March. Cash falls due on
// the issue date even under setting 2. A proforma source overrides both, and the fulfilment date
// itself is the deadline with no days added.
TEST_F(PartnerOnDocument, PaymentDeadline)
{
    const QDate kelte(2026, 3, 2);
    const QDate telj(2026, 3, 10);
    struct Case {
        const char* what;
        int partnerKod;
        int automatikus;
        bool proforma;
        QDate expected;
    };
    const QList<Case> cases = {
        {"partner's days", 601, 1, false, kelte.addDays(15)},
        {"method's days", 602, 1, false, kelte.addDays(8)},
        {"counted from fulfilment", 601, 2, false, telj.addDays(15)},
        {"cash: the base date", 612, 2, false, kelte},
        {"made from a proforma", 601, 1, true, telj},
        {"proforma, cash", 612, 1, true, telj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetesi_hatarido_automatikus_szamitas = $1::smallint"),
                       {c.automatikus});
        // A new document for each case, so that no partner, date or source reference is carried
        // over from the one before. The dates and the source must be set before the partner,
        // because the deadline is worked out when the partner goes on.
        auto s = prepared(5);
        set(*s, "kelte", kelte);
        set(*s, "telj_datum", telj);
        // The source kind 9 together with a source code is what makes the document count as made
        // from a proforma.
        if (c.proforma) {
            set(*s, "forras_bizonylat_kod", 77);
            set(*s, "forras_bizonylat_fajta", 9);
        }
        s->Partner_rogzitese_a_bizonylatra(partner(c.partnerKod));
        EXPECT_EQ(header(*s, "fiz_hatarido").toDate(), c.expected);
    }
}

// A missing country does not block the pick: the partner goes on and the country code becomes HU.
// That fallback must hold with the warnings hidden too, so the second half repeats the pick on a
// document prepared without them.
TEST_F(PartnerOnDocument, NoCountryWarnsOnceAndCountsAsHungarian)
{
    auto s = prepared(5, true);
    // No export-invoice hint: only the private-person note of an invoice follows.
    m_boxes.expect(kNoCountry);
    m_boxes.expect(QStringLiteral("MAGÁNSZEMÉLY"), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    s->Partner_rogzitese_a_bizonylatra(partner(612));
    EXPECT_EQ(headerInt(*s, "partner_kod"), 612);
    EXPECT_EQ(s->partner().PartnerOrszagKod, QStringLiteral("HU"));

    // Hidden, the warnings pass silently.
    auto hidden = prepared(5);
    hidden->Partner_rogzitese_a_bizonylatra(partner(612));
    EXPECT_EQ(hidden->partner().PartnerOrszagKod, QStringLiteral("HU"));
}

// Pasted into the SQL text, the quote in the name would end the literal early. The export hint is
// advice only, so the partner is on the header afterwards although the box was shown.
TEST_F(PartnerOnDocument, TheCountryNameGoesInAsAValue)
{
    // "Côte d'Ivoire" holds a quote: found as it is, a foreign partner.
    auto s = prepared(5, true);
    m_boxes.expect(QStringLiteral("Idegen országbeli partnernek az Export számla felületen készítsen számlát!"));
    s->Partner_rogzitese_a_bizonylatra(partner(613));
    EXPECT_EQ(s->partner().PartnerOrszagKod, QStringLiteral("CI"));
    EXPECT_EQ(headerInt(*s, "partner_kod"), 613);
}

// The key handler returns true when it has taken the character as part of a code and false when it
// has not, as for the letter x. Digits add up from the left, so 1, 2, 3 give 123, and a successful
// Enter sets the collected code back to 0. Both Key_Return and Key_Enter, the main and the keypad
// key, are tried.
TEST_F(PartnerOnDocument, TypedCodeShowsInTheLabelAndEnterPutsThePartnerOn)
{
    auto s = prepared(5);
    for (QChar c : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3')}) EXPECT_TRUE(s->DBEdit_partner_nevKeyPress(c));
    EXPECT_FALSE(s->DBEdit_partner_nevKeyPress(QLatin1Char('x')));
    EXPECT_EQ(s->partner().partnerKodCimke(), QStringLiteral("123 ->"));
    EXPECT_TRUE(s->DBEdit_partner_nevKeyDown(Qt::Key_Return));
    EXPECT_EQ(headerInt(*s, "partner_kod"), 123);
    EXPECT_EQ(s->partner().BeirtPartnerKod, 0);

    // Backspace clears; an unknown code does nothing.
    s->DBEdit_partner_nevKeyPress(QLatin1Char('9'));
    s->DBEdit_partner_nevKeyDown(Qt::Key_Backspace);
    EXPECT_EQ(s->partner().partnerKodCimke(), QString());
    for (QChar c : {QLatin1Char('9'), QLatin1Char('9'), QLatin1Char('9')}) s->DBEdit_partner_nevKeyPress(c);
    s->DBEdit_partner_nevKeyDown(Qt::Key_Enter);
    EXPECT_EQ(headerInt(*s, "partner_kod"), 123);
    // A long run of digits never overflows the code.
    for (int i = 0; i < 30; ++i) s->DBEdit_partner_nevKeyPress(QLatin1Char('9'));
    // Thirty nines are far beyond what a 32-bit int holds (2147483647), and a wrapped value could
    // come out negative. The check asks only for a positive code and leaves open how many digits
    // are kept.
    EXPECT_GT(s->partner().BeirtPartnerKod, 0);
}

TEST_F(PartnerOnDocument, ThePickerGetsTheKindsTypeFilterAndTheChosenAddress)
{
    QList<pick::PartnerPickRequest> asked;
    app::services().partnerPick = [&asked](const pick::PartnerPickRequest& r) {
        asked << r;
        pick::PartnerPickResult res;
        res.KivalasztottKod = QStringLiteral("602");
        res.KivalasztottPartner = partner(602, 700);
        return res;
    };
    auto s = prepared(1);
    s->SpeedButton_PartnerClick();
    ASSERT_EQ(asked.size(), 1);
    // With no partner on the document there is nothing to start from, hence code 0 and an empty
    // name filter.
    EXPECT_EQ(asked[0].KezdoKod, 0);
    EXPECT_EQ(asked[0].partnerTipusIndex, 1);
    EXPECT_EQ(asked[0].hasznalatbanIndex, 0);
    EXPECT_EQ(asked[0].KezdoNevSzuro, QString());
    EXPECT_EQ(headerInt(*s, "partner_kod"), 602);
    EXPECT_EQ(headerInt(*s, "partner_szamlazasi_cim"), 700);
    EXPECT_EQ(header(*s, "partner_nev").toString(), QStringLiteral("Szállító Bt számlázás"));
    s->SpeedButton_PartnerClick();
    // The second click starts from the partner now on the document: its code, and the first five
    // letters of its name, "Száll" from "Szállító".
    EXPECT_EQ(asked[1].KezdoKod, 602);
    EXPECT_EQ(asked[1].KezdoNevSzuro, QStringLiteral("Száll"));

    // Leaving the picker without a choice changes nothing.
    app::services().partnerPick = [](const pick::PartnerPickRequest&) { return pick::PartnerPickResult{}; };
    s->SpeedButton_PartnerClick();
    EXPECT_EQ(headerInt(*s, "partner_kod"), 602);

    struct Case {
        int kind;
        bool bizomanyos;
        int index;
    };
    // The index is a position in the picker's filter, not a partner type: kind 6 asks for index 2,
    // while the type the eligibility table accepts there is 4. Kind 5 is filtered only in
    // consignment mode; otherwise it gets 0, like kind 4.
    for (const Case& c : QList<Case>{{1, false, 1}, {11, false, 1}, {14, false, 1}, {101, false, 1}, {6, false, 2},
                                     {106, false, 2}, {2, false, 3}, {102, false, 3}, {5, true, 3}, {5, false, 0},
                                     {4, false, 0}})
        EXPECT_EQ(documents::entry::PartnerOnDocument::partnerTipusSzuroIndex(c.kind, c.bizomanyos), c.index) << c.kind;
}

// The postal code and the settlement fill each other in as soon as one is set, but only into an
// empty field. That is why the postal code is emptied before Pécs is entered: with 6720 still
// there, 7621 would not be written.
TEST_F(PartnerOnDocument, OneOffBuyersPostalCodeAndTaxNumber)
{
    auto s = prepared(5, true);
    s->Partner_rogzitese_a_bizonylatra(partner(603));
    set(*s, "partner_iszam", QStringLiteral("6720"));
    EXPECT_EQ(header(*s, "partner_telepules").toString(), QStringLiteral("Szeged"));
    set(*s, "partner_iszam", QString());
    set(*s, "partner_telepules", QStringLiteral("Pécs"));
    EXPECT_EQ(header(*s, "partner_iszam").toString(), QStringLiteral("7621"));
    // A settlement already there stays.
    set(*s, "partner_iszam", QStringLiteral("1011"));
    EXPECT_EQ(header(*s, "partner_telepules").toString(), QStringLiteral("Pécs"));

    struct Case {
        const char* typed;
        const char* message; // nullptr: none
    };
    // The eighth digit is a check digit over the first seven with weights 9, 7, 3, 1, 9, 7, 3. For
    // 1234567 the sum is 144, and 10 - 4 gives 6, so 12345676 passes and 12345678 does not. The
    // last number has a correct check digit, but its middle 5 marks a group's common number, which
    // belongs in another field.
    const QList<Case> cases = {
        {"12345676-2-13", nullptr},
        {"1234567621", "A megadott adószám hossza hibás"},
        {"12345678-2-13", "A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\rA mező "
                          "értéke ettől függetlenül rögzítésre kerülthet\regy ismételt rögzítgomb megnyomásával."},
        {"12345676-5-13", "A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" mezőbe kell írni!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.message) m_boxes.expect(QString::fromUtf8(c.message));
        set(*s, "partner_adoszam", QString::fromUtf8(c.typed));
        // The typed value stays in the field in every case, with or without a message; the checks
        // warn and do not reject.
        EXPECT_EQ(header(*s, "partner_adoszam").toString(), QString::fromUtf8(c.typed));
    }
}

// Each partner carries its own defect: 620 has no tax number, 621 has a group member's number
// (-4-), and 622 has a three-digit postal code as well as a common number (-5-) in the ordinary
// field. 622 therefore raises two boxes for a single pick.
TEST_F(PartnerOnDocument, TaxNumberChecksOnInvoices)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, orszag, fizetesmod, hasznalatban, iszam, "
                                                    "telepules, cim, adoszam, adoszam_csoportos) VALUES "
                                                    "(620, 'Adószám Nélküli Kft', 1, 'Magyarország', 1, 1, '1011', 'Budapest', 'Fő u. 7', '', ''), "
                                                    "(621, 'Csoporttag Zrt', 1, 'Magyarország', 1, 1, '1011', 'Budapest', 'Fő u. 8', "
                                                    "'12345676-4-13', ''), "
                                                    "(622, 'Közös Kft', 1, 'Magyarország', 1, 1, '123', 'Budapest', 'Fő u. 9', '12345676-5-13', '') "
                                                    "ON CONFLICT DO NOTHING"));
    auto s = prepared(5, true);
    m_boxes.expect(QStringLiteral("A kiválasztott\r\rCÉGNEK\r\rnincs a törzsben megadva az adószáma!"));
    s->Partner_rogzitese_a_bizonylatra(partner(620));
    m_boxes.expect(QStringLiteral("A csoportos adószám (-4- közepű) esetén"), DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    s->Partner_rogzitese_a_bizonylatra(partner(621));
    m_boxes.expect(QStringLiteral("A vevő irányítószáma nem 4 jegyű."));
    m_boxes.expect(QStringLiteral("Az adószám mezőben megadott adószám csoportos közös adószám, ezt a \"Csoportos közös "
                                  "adószám:\" mezőbe kell írni!"));
    s->Partner_rogzitese_a_bizonylatra(partner(622));
    // Not on a delivery note.
    auto note = prepared(4, true);
    // The same partner with both defects, and warnings switched on, yet no box is scripted: these
    // checks belong to the invoice.
    note->Partner_rogzitese_a_bizonylatra(partner(622));
}

// The name has 81 characters and the cut at 50 falls right after "Szolgáltató". The limit counts
// characters, not bytes; accented letters take two bytes in UTF-8, so a cut by bytes would come
// out shorter.
TEST_F(PartnerOnDocument, ALongNameIsCutToTheDocumentsWidth)
{
    const QString nev = QStringLiteral("Hosszú Nevű Nemzetközi Kereskedelmi és Szolgáltató Korlátolt Felelősségű Társaság");
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, orszag, fizetesmod, hasznalatban) "
                                                    "VALUES (630, $1, 1, 'Magyarország', 1, 1) ON CONFLICT DO NOTHING"),
                   {nev});
    auto s = prepared(4);
    s->Partner_rogzitese_a_bizonylatra(partner(630));
    EXPECT_EQ(headerInt(*s, "partner_kod"), 630);
    EXPECT_EQ(header(*s, "partner_nev").toString(), nev.left(50));
}

// Only the social security number (taj_szam) and the NÉBIH identifier are left empty in the row,
// so the list must name exactly these two and none of the filled fields. The expiry date is passed
// in as today's date to test the boundary.
TEST_F(PartnerOnDocument, PurchaseTicketListsTheMissingDataAndAnExpiredProducerNumber)
{
    const QDate ma = QDate::currentDate();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, orszag, fizetesmod, hasznalatban, iszam, "
                                                    "telepules, cim, adoszam, adoazonosito, taj_szam, szuletesi_datum, szuletesi_nev, "
                                                    "anyja_neve, felir, nebih_ostermeloi_tevekenyseg_azonosito, csalgazd_nyilv_szam, "
                                                    "ostermeloi_szam, ostermeloi_szam_lejarat) VALUES "
                                                    "(640, 'Termelő Tamás', 3, 'Magyarország', 1, 1, '1011', 'Budapest', 'Fő u. 10', "
                                                    "'12345676-1-13', '8123456789', '', '1970-01-01', 'Termelő Tamás', 'Kiss Anna', 'F1', "
                                                    "'', 'CS1', 'OT-1', $1::date) ON CONFLICT DO NOTHING"),
                   {ma});
    auto s = prepared(14, true);
    m_boxes.expect({QStringLiteral("Hiányzó partner adatokkal felvásárlási jegy nem készíthető!\r\rHiányzó adatmezők: "
                                   "\r- TAJ\r- NÉBIH azonosító\r"),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Adat hiányzik.")});
    // Expiring today counts as expired.
    m_boxes.expect(QStringLiteral("A partner őstermelői száma lejárt!"));
    s->Partner_rogzitese_a_bizonylatra(partner(640));
    EXPECT_EQ(headerInt(*s, "partner_kod"), 640); // the save decides, not the pick
}

// The partner's own warning comes before the eligibility decision, so the receipt shows it first
// and the refusal second. The delivery note accepts the same partner, and there the shipping
// method flagged as default is filled in, both code and name.
TEST_F(PartnerOnDocument, ARefusedPartnerStillShowsItsWarningAndTheShippingDefaultIsSet)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET megjegyzes_figyelmeztetes = 'Csak előre utalással!' WHERE kod = 601"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kezbesitesi_rendszer = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO szallitasmod (kod, lang_0000040e, alapertelmezett) VALUES (5, 'Futár', 1) "
                                                    "ON CONFLICT DO NOTHING"));
    auto receipt = prepared(1, true);
    m_boxes.expect(QStringLiteral("Csak előre utalással!"));
    m_boxes.expect(kRefused);
    receipt->Partner_rogzitese_a_bizonylatra(partner(601));
    EXPECT_EQ(headerInt(*receipt, "partner_kod"), 0);

    auto note = prepared(4, true);
    m_boxes.expect(QStringLiteral("Csak előre utalással!"));
    note->Partner_rogzitese_a_bizonylatra(partner(601));
    EXPECT_EQ(headerInt(*note, "szallitasmod_kod"), 5);
    EXPECT_EQ(header(*note, "szallitasmod_str").toString(), QStringLiteral("Futár"));
    // Partner 601 serves other tests as well; a warning left on it could bring up a box they do
    // not script.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET megjegyzes_figyelmeztetes = '' WHERE kod = 601"));
}

} // namespace
