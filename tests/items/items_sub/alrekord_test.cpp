// The item's sub-records: properties, links, partners' codes and product
// fee rows, with their rights, picks, questions and audit rows.

#include "../../../bench/statement_trace.h"
#include "data/pick_contract.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_alrekordok.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "items/items_tetel/tetel_fixture.h"

using items::AlrekordFajta;
using items::TetelAlrekord;
using platform::ui::DialogButton;

namespace {

const QString kNincsJog = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
const QString kTorolheto = QStringLiteral("Törölhető a kijelölt tétel?");

// Drives one sub-record list at a time, without its window. A test gives the picker an answer in
// advance, announces the message it expects, then runs the action and reads the table to see what
// was written.
class AlrekordTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        // All three rights are granted at the start, so a test takes away just the one it looks
        // at.
        for (const char* op : {"i", "e", "d"}) setRight(QString::fromLatin1(op), 1);
        alma = item(QStringLiteral("Alma"));
        korte = item(QStringLiteral("Körte"));
        // piros holds the kod of the property "Szín" (colour), not of a value; the value "piros"
        // is typed into the row by the test.
        piros = scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag, ertek_maszk) VALUES ('Szín', 'LLL') RETURNING kod")
                    .toInt();
    }
    void TearDown() override
    {
        // The pickers and the item window hook are held outside the fixture, and the functions put
        // there capture locals of a test or the fixture itself. Left in place, they could be
        // called after those are gone.
        app::services().pickers.clear();
        items::tetelAblakok().tetel = nullptr;
        TetelFixture::TearDown();
    }
    // The item is set before Nyitas(), so that the first listing is already that item's.
    std::unique_ptr<TetelAlrekord> open(AlrekordFajta f, int tetel)
    {
        auto a = std::make_unique<TetelAlrekord>(f, dm(), conn());
        a->setTetelKod(tetel);
        a->Nyitas();
        return a;
    }
    // Runs an action as the window's buttons do: a refusal ends it.
    static void run(const std::function<void()>& f) { platform::ui::runAction(f); }
    // Answers a pick with a fixed code and extra values, whatever the request asks for. Both are
    // captured by value, because the picker is called after this function has returned.
    template <typename Slot>
    static void fakePick(QString kod, QVariantMap extras = {})
    {
        app::services().picker<Slot>() = std::make_shared<pick::FunctionPicker>(
            [kod, extras](const pick::PickRequest&) { return pick::PickResult{kod, extras}; });
    }
    // The table name goes into the text because it cannot be a bound parameter; the item can be
    // and is.
    int rows(const char* table, int tetel)
    {
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE tetel_kod = $1").arg(QLatin1String(table)), {tetel});
    }

    int alma = 0, korte = 0, piros = 0;
};

TEST_F(AlrekordTest, PropertyPickKeepsItsMaskAndEveryWriteNeedsTheEditRight)
{
    // The mask does not come from the property's row by itself: the picker hands it over in its
    // extras under this key.
    fakePick<pick::TulajdonsagPicker>(QString::number(piros), {{QStringLiteral("KivalasztottMaszk"), QStringLiteral("LLL")}});
    auto a = open(AlrekordFajta::Tulajdonsag, alma);
    // UjSor() calls the picker and fills the code and the mask, the test types the value, and
    // Rogzites() posts the row.
    run([&] { a->UjSor(); });
    a->query().fieldByName(QStringLiteral("tulajdonsag")).setValue(QStringLiteral("piros"));
    run([&] { a->Rogzites(); });
    // Code, mask, value and user are joined into one string, so a single comparison covers them.
    // In SQL a NULL among them would make the whole string NULL and fail it.
    EXPECT_EQ(scalar("SELECT tulajdonsag_kod || ':' || tulajdonsag_maszk || ':' || tulajdonsag || ':' || c_userid "
                     "FROM tetel_tulajdonsag WHERE tetel_kod = $1",
                     {alma}),
              QStringLiteral("%1:LLL:piros:teszt").arg(piros));
    EXPECT_EQ(a->query().fieldByName(QStringLiteral("tulajdonsag_nev")).asString(), QStringLiteral("Szín"));

    // Without the edit right nothing is inserted, changed or deleted.
    setRight(QStringLiteral("e"), 0);
    expect(kNincsJog);
    run([&] { a->UjSor(); });
    expect(kNincsJog);
    run([&] { a->NevDuplaKlikk(); });
    expect(kNincsJog);
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_tulajdonsag", alma), 1);

    setRight(QStringLiteral("e"), 1);
    // The same delete is tried with both answers: "No" keeps the row and "Yes" removes it.
    expect(kTorolheto, DialogButton::No);
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_tulajdonsag", alma), 1);
    expect(kTorolheto, DialogButton::Yes);
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_tulajdonsag", alma), 0);
}

TEST_F(AlrekordTest, LinkStartsWithMultiplierOneAndIsPostedOnlyWithItsItem)
{
    auto a = open(AlrekordFajta::Kapcsolt, alma);
    // The picker closed without a choice: the row waits, unpostable.
    items::tetelAblakok().tetel = [](const QString&) { return QString(); };
    run([&] { a->UjSor(); });
    // The new row is there even though nothing was picked, and it has its multiplier already.
    EXPECT_EQ(a->query().fieldByName(QStringLiteral("mennyiseg_szorzo")).asString(), QStringLiteral("1"));
    // Recording without a linked item is refused with this message, and the row stays unsaved so
    // that the pick can be repeated.
    expect(QStringLiteral("A kapcsolt tétel mező nem maradhat üresen!"));
    run([&] { a->Rogzites(); });
    EXPECT_EQ(rows("tetel_kapcsolat", alma), 0);
    // Picked again by a double-click on the unsaved row.
    QString kapott;
    items::tetelAblakok().tetel = [&](const QString& kod) {
        kapott = kod;
        return QString::number(korte);
    };
    // On an unsaved row the double-click opens the item window again, and this time the answer is
    // Körte.
    run([&] { a->NevDuplaKlikk(); });
    run([&] { a->Rogzites(); });
    // An ASSERT, because the next query reads the kod of exactly this row.
    ASSERT_EQ(rows("tetel_kapcsolat", alma), 1);
    const QString kod = scalar("SELECT kod FROM tetel_kapcsolat WHERE tetel_kod = $1", {alma});
    // The audit row follows the write and names the linked item.
    EXPECT_EQ(scalar("SELECT muvelet || '|' || leiras FROM _masterlog"),
              QStringLiteral("TÉTEL-KAPCSOLAT|Módosítás rögzítve: tetel_kod:%1, %2; kod:%3").arg(alma).arg(korte).arg(kod));
    EXPECT_EQ(a->query().fieldByName(QStringLiteral("tetel_nev")).asString().trimmed(), QStringLiteral("Körte"));
    // A saved link is not picked again; its delete asks nothing.
    run([&] { a->NevDuplaKlikk(); });
    // The item window would still answer Körte, so a row that is not in Edit shows that the
    // double-click did not start a change.
    EXPECT_FALSE(a->query().state() == platform::db::DatasetState::Edit);
    // No question is announced here, unlike for properties and product fee rows.
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_kapcsolat", alma), 0);
}

// Links split the rights differently from properties: a new link needs "i", while changing and
// deleting need "e".
TEST_F(AlrekordTest, LinkRightsInsertByInsertRightEditByEditRight)
{
    items::tetelAblakok().tetel = [this](const QString&) { return QString::number(korte); };
    auto a = open(AlrekordFajta::Kapcsolt, alma);
    setRight(QStringLiteral("i"), 0);
    expect(kNincsJog);
    run([&] { a->UjSor(); });
    // The refusal comes before a row is added, so the list is still empty and there is nothing to
    // cancel.
    EXPECT_EQ(a->query().recordCount(), 0);
    setRight(QStringLiteral("i"), 1);
    setRight(QStringLiteral("e"), 0);
    // With "i" granted and "e" taken away, a new link can still be picked and posted.
    run([&] {
        a->UjSor();
        a->Rogzites();
    });
    EXPECT_EQ(rows("tetel_kapcsolat", alma), 1);
    expect(kNincsJog);
    // The edit is started on the query itself, past the action methods, so the right has to be
    // enforced at the dataset as well.
    run([&] { a->query().edit(); });
    expect(kNincsJog);
    // "d" is still granted, so this refusal comes from the missing edit right.
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_kapcsolat", alma), 1);
}

TEST_F(AlrekordTest, PartnerButtonsListCustomersAndSuppliersByType)
{
    QList<int> partnerek;
    // One partner of each type, 1 to 3, with the remark K1 to K3, so a listing can be read as the
    // set of types it let through.
    for (int tipus = 1; tipus <= 3; ++tipus) {
        const int p = scalar("INSERT INTO partner (nev, partner_tipus) VALUES ($1, $2) RETURNING kod",
                             {QStringLiteral("P%1").arg(tipus), tipus})
                          .toInt();
        exec("INSERT INTO tetel_partner (tetel_kod, partner_kod, megjegyzes) VALUES ($1, $2, $3)",
             {alma, p, QStringLiteral("K%1").arg(tipus)});
        partnerek << p;
    }
    auto a = open(AlrekordFajta::EgyediKod, alma);
    auto listed = [&] {
        QStringList out;
        for (int r = 0; r < a->query().recordCount(); ++r)
            out << a->query().valueAt(r, a->query().fieldByName(QStringLiteral("megjegyzes")).index()).toString();
        return out.join(u',');
    };
    struct Case {
        bool vevok, szallitok;
        const char* expected;
    };
    // Type 1 counts as a customer, type 2 as a supplier and type 3 as both, which is why K3 is in
    // every result. With both buttons off the list falls back to the customers, K1 and K3.
    for (const Case& c : {Case{true, true, "K1,K2,K3"}, Case{true, false, "K1,K3"}, Case{false, true, "K2,K3"},
                          Case{false, false, "K1,K3"}}) {
        a->setPartnerSzuro(c.vevok, c.szallitok);
        EXPECT_EQ(listed(), QString::fromLatin1(c.expected)) << c.vevok << c.szallitok;
    }
    // After the last case, where both were switched off, the customer filter reports itself as on
    // again.
    EXPECT_TRUE(a->vevok());

    // A new code: the partner window asked for active customers.
    pick::PickRequest kert;
    // Keeps a copy of the request, so the test can look at what the partner window was asked for,
    // and answers with the second partner.
    app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        kert = r;
        return pick::PickResult{QString::number(partnerek[1]), {}};
    });
    a->setPartnerSzuro(true, true);
    run([&] { a->UjSor(); });
    a->query().fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("SAJAT-1"));
    run([&] { a->Rogzites(); });
    EXPECT_EQ(kert.presets.value(QStringLiteral("partner_tipus")).toInt(), 0);
    // The remark is part of the condition because this partner already has the row K2 for the same
    // item.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_partner WHERE partner_kod = $1 AND megjegyzes = 'SAJAT-1'", {partnerek[1]}),
              1);
}

TEST_F(AlrekordTest, ProductFeeRowsNeedTheEditRightAndAskBeforeDelete)
{
    auto a = open(AlrekordFajta::Termekdij, alma);
    setRight(QStringLiteral("e"), 0);
    expect(kNincsJog);
    run([&] { a->UjSor(); });
    setRight(QStringLiteral("e"), 1);
    // The steps share one run(), so a refused UjSor() would skip the rest instead of filling
    // fields of a row that was not added.
    run([&] {
        a->UjSor();
        a->query().fieldByName(QStringLiteral("termek_kod_kategoria")).setValue(QStringLiteral("Csk"));
        a->query().fieldByName(QStringLiteral("termekdij_kod")).setValue(QStringLiteral("B1234"));
        a->query().fieldByName(QStringLiteral("dijtetel_egysege")).setValue(QStringLiteral("kg"));
        a->query().fieldByName(QStringLiteral("termekdij_dijtetele")).setValue(57.5);
        a->Rogzites();
    });
    // The cast to float8 prints the rate as 57.5, without the trailing zeros that a numeric column
    // with a fixed scale would add.
    EXPECT_EQ(scalar("SELECT termek_kod_kategoria || termekdij_kod || dijtetel_egysege || termekdij_dijtetele::float8 "
                     "FROM tetel_termekdij WHERE tetel_kod = $1",
                     {alma}),
              QStringLiteral("CskB1234kg57.5"));
    // Another item's list does not show it.
    a->setTetelKod(korte);
    EXPECT_EQ(a->query().recordCount(), 0);
    a->setTetelKod(alma);
    expect(kTorolheto, DialogButton::Yes);
    run([&] { a->Torles(); });
    EXPECT_EQ(rows("tetel_termekdij", alma), 0);
}

TEST_F(AlrekordTest, NamesOfAListedTabComeInItsOwnStatement)
{
    // Korte gets one row in each tab, Alma four: listing both and reading
    // every row's name costs the same number of statements.
    const int egyik = scalar("INSERT INTO partner (nev, partner_tipus) VALUES ('Vevő Kft', 1) RETURNING kod").toInt();
    // Each list starts with one ready element and the loop adds three, so indexes 0 to 3 are valid
    // for sorok().
    QList<int> tulajdonsagok{piros}, tetelek{korte}, partnerek{egyik};
    for (int i = 1; i < 4; ++i) {
        tulajdonsagok << scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag, ertek_maszk) VALUES ($1, '') RETURNING kod",
                                {QStringLiteral("T%1").arg(i)})
                             .toInt();
        tetelek << item(QStringLiteral("Kapcsolt %1").arg(i));
        partnerek << scalar("INSERT INTO partner (nev, partner_tipus) VALUES ($1, 3) RETURNING kod",
                            {QStringLiteral("Partner %1").arg(i)})
                         .toInt();
    }
    // Row i uses element i of the three lists, so an item with one row gets the same first names
    // as Alma.
    auto sorok = [&](int tetel, int db) {
        for (int i = 0; i < db; ++i) {
            exec("INSERT INTO tetel_tulajdonsag (tetel_kod, tulajdonsag_kod, tulajdonsag) VALUES ($1, $2, 'x')",
                 {tetel, tulajdonsagok[i]});
            exec("INSERT INTO tetel_kapcsolat (tetel_kod, tetel_kod_kapcsolt, mennyiseg_szorzo) VALUES ($1, $2, 1)",
                 {tetel, tetelek[i]});
            exec("INSERT INTO tetel_partner (tetel_kod, partner_kod) VALUES ($1, $2)", {tetel, partnerek[i]});
        }
    };
    sorok(alma, 4);
    // Szilva is the item with a single row in each tab; Körte serves here as the first item linked
    // to Alma.
    const int szilva = item(QStringLiteral("Szilva"));
    sorok(szilva, 1);

    struct Case {
        AlrekordFajta fajta;
        const char* nevMezo;
        const char* nevek; // of Alma's rows
    };
    for (const Case& c :
         {Case{AlrekordFajta::Tulajdonsag, "tulajdonsag_nev", "Szín|T1|T2|T3"},
          Case{AlrekordFajta::Kapcsolt, "tetel_nev", "Körte|Kapcsolt 1|Kapcsolt 2|Kapcsolt 3"},
          Case{AlrekordFajta::EgyediKod, "partner_nev", "Vevő Kft|Partner 1|Partner 2|Partner 3"}}) {
        // Opening the list and reading the names both happen inside the counted block. If the
        // names were looked up row by row, Alma's four rows would cost more statements than
        // Szilva's one.
        auto lista = [&](int tetel, QStringList& nevek) {
            return benchsupport::countStatements({conn().handle()}, [&] {
                auto a = open(c.fajta, tetel);
                TZQuery& q = a->query();
                for (q.first(); !q.eof(); q.next())
                    nevek << q.fieldByName(QString::fromLatin1(c.nevMezo)).asString().trimmed();
            });
        };
        QStringList egy, negy;
        const int egySor = lista(szilva, egy);
        const int negySor = lista(alma, negy);
        EXPECT_EQ(negySor, egySor) << c.nevMezo;
        // The part before the first "|" is the name that belongs to Szilva's single row.
        EXPECT_EQ(egy.join(u'|'), QString::fromUtf8(c.nevek).section(u'|', 0, 0)) << c.nevMezo;
        EXPECT_EQ(negy.join(u'|'), QString::fromUtf8(c.nevek)) << c.nevMezo;
    }

    // A code changed in the row shows its own name at once.
    fakePick<pick::PartnerPicker>(QString::number(partnerek[2]));
    auto a = open(AlrekordFajta::EgyediKod, szilva);
    run([&] { a->UjSor(); });
    // The row is not posted yet, so no listing statement can have brought this name; after
    // Rogzites() it must still be the same.
    EXPECT_EQ(a->query().fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Partner 2"));
    run([&] { a->Rogzites(); });
    EXPECT_EQ(a->query().fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Partner 2"));
}

// The parts are sorted as numbers: "24|6|12" gives "6|12|24", where sorting as text would put 12
// and 24 before 6. A part that is no number becomes 0 and so moves to the front, duplicates are
// kept, and an empty string stays empty instead of turning into "0".
TEST(CsomagolasiEgyseg, PartsBecomeSortedIntegers)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"24|6|12", "6|12|24"}, Case{"6|x|12", "0|6|12"}, Case{"", ""}, Case{"5", "5"},
                          Case{"12|12|3", "3|12|12"}})
        EXPECT_EQ(items::csomagolasiEgysegRendezve(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

} // namespace
