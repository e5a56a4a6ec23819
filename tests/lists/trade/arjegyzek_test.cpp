// The price list: a kind's prices (none: 0), converted into another
// currency as the data module converts, nothing without a rate, the type
// captions, and a partner's prices equal to the data module's one by one,
// with the settings, the partner and its discounts read once per list.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "../../../bench/statement_trace.h"
#include "data/arak_elore.h"
#include "data/dm_info_records.h"
#include "data/price_lookups.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"
#include "data/price_service.h"
#include "lists/trade/arjegyzek_lista.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// Runs the price list over a few seeded items and compares its rows with prices obtained straight
// from the data module, so most expected values are computed rather than written down. A test
// fills an ArjegyzekSzuro, calls run(), and reads the rows through sorok() or the query itself.
// Kind prices, currency conversion and partner prices are covered in turn, and one test counts the
// SQL statements to keep the cost of a partner list independent of its length. dec() is meant for
// literals that parse, as it dereferences the result directly.
Decimal dec(const char* t) { return *Decimal::parse(QString::fromLatin1(t)); }

// Items 1 to 3 are on the price list and item 4 is not, so a plain run gives three rows. Item 2 is
// promotional and of type 11, item 3 has no price at all, and partner 10 has both a group price
// and a discount.
class ArjegyzekTest : public testsupport::FirmTest {
protected:
    ArjegyzekTest() : FirmTest("lists_trade_arjegyzek") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró'), ('USD', 'Dollár')");
        // The second euro rate lies five days ahead and must not be used yet. The dollar gets no
        // rate, which the refusal test relies on.
        exec("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', current_date - 2, 390.456), "
             "('EUR', current_date + 5, 999)");
        // Kind 3 is kept in euro, so a list in euro can show it without a conversion from forint.
        exec("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev) VALUES (3, 'EUR lista', 'EUR')");
        exec("INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, tetel_tipus, arlistaban, akcios, engedely_koteles) VALUES "
             "(1, 'Alma', 1, 1, 1, 0, 0), (2, 'Bor', 1, 11, 1, 1, 1), (3, 'Cékla', 1, 0, 1, 0, 0), (4, 'Dió', 1, 1, 0, 0, 0)");
        // An UPDATE, so the price rows of items 1 and 2 must already exist for both kinds at this
        // point. Gross is net with 27 % added: 2.5 gives 3.175, and 1.3333 gives 1.6933 after
        // rounding to four decimals.
        exec("UPDATE tetel_egysegar SET egysegar = v.n, egysegar_brutto = v.b FROM (VALUES "
             "(1, 1, 1000, 1270), (2, 1, 500, 635), (1, 3, 2.5, 3.175), (2, 3, 1.3333, 1.6933)) AS v(t, k, n, b) "
             "WHERE tetel_kod = v.t AND egysegar_kod = v.k");
        // Leaves item 3 without a price row of any kind; the list must still show it, at 0.
        exec("DELETE FROM tetel_egysegar WHERE tetel_kod = 3");
        // A group rule for item 1 and a discount for partner 10.
        exec("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'G1')");
        // 700 differs from the kind's 1000, so the price shown for item 1 tells which of the two
        // was taken.
        exec("INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, mennyiseg1, mennyiseg2) "
             "VALUES (1, 1, 700, 1, 100)");
        exec("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES (1, 10, '10 %', 0, 0)");
        exec("INSERT INTO partner (kod, nev, partner_csoport_kod) VALUES (10, 'Vevő Kft', 1)");
        exec("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (10, 1)");
    }
    // Sets the kind and the currency and leaves the mode at its default, so the tests using it
    // rely on that default being the price of a kind.
    ArjegyzekSzuro szuro(int egysegar = 1, const char* deviza = "HUF")
    {
        ArjegyzekSzuro sz;
        sz.egysegarKod = egysegar;
        sz.deviza = QString::fromLatin1(deviza);
        return sz;
    }
    struct Ar {
        QString nev, tipus;
        Decimal netto, brutto;
    };
    // Rewinds the query first, so it can be called again on the same list, and leaves the cursor
    // past the last row.
    static QList<Ar> sorok(ArjegyzekLista& l)
    {
        QList<Ar> out;
        TZReadOnlyQuery& q = l.query();
        for (q.first(); !q.eof(); q.next())
            out << Ar{q.fieldByName(QStringLiteral("lang_0000040e")).asString(),
                      q.fieldByName(QStringLiteral("tetel_tipus_szoveg")).asString(),
                      q.fieldByName(QStringLiteral("Netto_Egysegar")).asDecimal(),
                      q.fieldByName(QStringLiteral("Brutto_Egysegar")).asDecimal()};
        return out;
    }
};

// Runs both kinds with the currency set to HUF, then the filters, then the type captions. Prices
// must come out exactly as stored, so kind 3 shows 2.5 for the first item.
TEST_F(ArjegyzekTest, KindPricesUnconvertedInForintAndTypeCaptions)
{
    ArjegyzekLista l(dm());
    // A forint kind, and a euro kind left in euro while the field says HUF.
    for (int kind : {1, 3}) {
        ASSERT_TRUE(l.run(szuro(kind)));
        const QList<Ar> s = sorok(l);
        ASSERT_EQ(s.size(), 3) << kind;
        EXPECT_EQ(s[0].nev, QStringLiteral("Alma"));
        EXPECT_EQ(s[0].netto, kind == 1 ? Decimal(1000) : dec("2.5"));
        EXPECT_EQ(s[0].tipus, QStringLiteral("Áru"));
        EXPECT_EQ(s[1].tipus, QString()); // type 11 has no caption in the list
        EXPECT_EQ(s[2].tipus, QStringLiteral("Szolgáltatási tétel"));
        EXPECT_EQ(s[2].netto, Decimal(0)); // no price of the kind
        EXPECT_EQ(s[2].brutto, Decimal(0));
    }
    // Only item 2 is both promotional and subject to a permit, so the two filters together leave
    // one row.
    ArjegyzekSzuro sz = szuro(1);
    sz.akcios = 1;
    sz.engkot = 1;
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(l.query().recordCount(), 1);
    sz = szuro(1);
    // This is a position in the caption list, not a type code: position 0 means all items, so
    // position 1 selects code 0, which only item 3 has.
    sz.teteltipus = 1; // "Szolgáltatási tétel": code 0
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(l.query().recordCount(), 1);
    EXPECT_EQ(ArjegyzekLista::reportNumber(), 14);
    // The type choice: all, then the item types up to the delivery item.
    const QStringList& tipusok = arjegyzekTipusFeliratok();
    // The entry for all items plus ten types, codes 0 to 9.
    ASSERT_EQ(tipusok.size(), 11);
    EXPECT_EQ(tipusok.first(), QStringLiteral("Minden tétel"));
    EXPECT_EQ(tipusok[1], QStringLiteral("Szolgáltatási tétel"));
    EXPECT_EQ(tipusok.last(), QStringLiteral("Szállítás / Futár tétel"));
    // The type filter's captions: all items, then the types up to the
    // courier items; the later types have none.
    EXPECT_EQ(arjegyzekTipusFeliratok().value(0), QStringLiteral("Minden tétel"));
    const std::pair<int, QString> nevek[] = {{-1, QString()},
                                             {0, QStringLiteral("Szolgáltatási tétel")},
                                             {9, QStringLiteral("Szállítás / Futár tétel")},
                                             {10, QString()}};
    // Takes a type code, one less than the position in the caption list: code 9 is the last entry,
    // at position 10. Codes outside 0 to 9 give an empty text.
    for (const auto& [tipus, nev] : nevek) EXPECT_EQ(arjegyzekTipusNev(tipus), nev) << tipus;
}

// Checks a kind that has to be converted from forint and one already in euro against the data
// module's own two steps, then a currency without a rate.
TEST_F(ArjegyzekTest, ForeignCurrencyAsTheDataModuleConvertsOrNothing)
{
    ArjegyzekLista l(dm());
    for (int kind : {1, 3}) {
        ASSERT_TRUE(l.run(szuro(kind, "EUR")));
        const QList<Ar> s = sorok(l);
        ASSERT_EQ(s.size(), 3);
        // Stops at two because item 3 has no price to look up. Rows 0 and 1 are items 1 and 2,
        // hence i + 1 as the code.
        for (int i = 0; i < 2; ++i) {
            TEgysegar forras, vart;
            dmprices::GetTetelEgysegar(mainConnectionOf(dm()), i + 1, kind, forras);
            pricesOf(dm()).ConvertEgysegar(QStringLiteral("EUR"), forras, QDateTime::currentDateTime(), vart);
            EXPECT_EQ(s[i].netto, vart.netto) << kind << i;
            EXPECT_EQ(s[i].brutto, vart.brutto) << kind << i;
        }
        // The stored rate of 390.456 appears rounded to two decimals, which also shows that the
        // future rate of 999 was passed over.
        EXPECT_TRUE(l.szuroSor().contains(QStringLiteral("Alkalmazott deviza: EUR  *  Alkalmazott árfolyam: 390.46")))
            << l.szuroSor().toStdString();
    }
    // No dollar rate: silently no list, before any row.
    l.query().close();
    // The query was closed just before, so its being inactive afterwards shows that this run never
    // opened it.
    EXPECT_FALSE(l.run(szuro(1, "USD")));
    EXPECT_FALSE(l.query().isActive());
}

// Prices the list for partner 10 and asks the data module for the same three items, including the
// one without a price row.
TEST_F(ArjegyzekTest, PartnerPricesAreTheDataModulesPerItem)
{
    ArjegyzekLista l(dm());
    ArjegyzekSzuro sz;
    sz.mod = ArMod::Partner;
    sz.partnerKod = 10;
    sz.partnerNev = QStringLiteral("Vevő Kft");
    ASSERT_TRUE(l.run(sz));
    const QList<Ar> s = sorok(l);
    ASSERT_EQ(s.size(), 3);
    // The list prices for immediate payment, as its filter line says, so the expected prices must
    // use the cash payment method too.
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(dm()));
    const int kodok[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        TEgysegar vart;
        pricesOf(dm()).GetPartnerEgysegar(kodok[i], 10, kp, 0, true, QDateTime::currentDateTime(), QStringLiteral("HUF"), Decimal(1), vart);
        EXPECT_EQ(s[i].netto, vart.netto) << i;
        EXPECT_EQ(s[i].brutto, vart.brutto) << i;
    }
    // The group's price, not the kind's.
    EXPECT_EQ(s[0].netto, Decimal(700));
    EXPECT_TRUE(l.szuroSor().contains(QStringLiteral("Vevő Kft partner részére, azonnali fizetésmód alkalmazása esetén")));
}

// Guards against prices tied to the order of reading instead of to the item: a second list visits
// its rows out of order and must show what the first gave from top to bottom.
TEST_F(ArjegyzekTest, PartnerPricesFollowTheirItemsWhateverOrderTheRowsAreShownIn)
{
    ArjegyzekSzuro sz;
    sz.mod = ArMod::Partner;
    sz.partnerKod = 10;
    sz.partnerNev = QStringLiteral("Vevő Kft");
    ArjegyzekLista elore(dm());
    ASSERT_TRUE(elore.run(sz));
    const QList<Ar> sorrendben = sorok(elore);
    ASSERT_EQ(sorrendben.size(), 3);
    // The rows shown from the last, then the middle one again after the first.
    ArjegyzekLista hatra(dm());
    ASSERT_TRUE(hatra.run(sz));
    TZReadOnlyQuery& q = hatra.query();
    // Reads the prices of whichever row is current, so setRecNo() must come first.
    const auto ar = [&q] {
        return std::pair(q.fieldByName(QStringLiteral("Netto_Egysegar")).asDecimal(),
                         q.fieldByName(QStringLiteral("Brutto_Egysegar")).asDecimal());
    };
    // Counted from 0 while setRecNo() counts from 1, so the records visited are 3, 2, 1 and 2
    // again.
    const int sorszamok[] = {2, 1, 0, 1};
    for (int i : sorszamok) {
        q.setRecNo(i + 1);
        const auto [netto, brutto] = ar();
        EXPECT_EQ(netto, sorrendben[i].netto) << i;
        EXPECT_EQ(brutto, sorrendben[i].brutto) << i;
    }
}

// Checks the discounted prices for 6 and then 12 items, and that both runs cost the same number of
// statements. The last part prices the same items directly, with and without a shared partner
// environment, to show what reading the partner once saves.
TEST_F(ArjegyzekTest, PartnerPricesWithDiscountsReadTheirSettingsOncePerList)
{
    // Discounts by percent: one for any payment method, one for cash, one for
    // another method and one above the partner's turnover (neither of the
    // last two applies), under the discounting price setting.
    exec("UPDATE _setup_main SET arazasimod = 1");
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(dm()));
    // Must not be 0, because 0 in a discount stands for any payment method and the cash discount
    // would no longer be a separate case.
    ASSERT_NE(kp, 0);
    // The lowest code that is neither 0 nor cash, for a discount that must be left out.
    const int masik = count(QStringLiteral("SELECT min(kod) FROM fizetesmod WHERE kod NOT IN (0, $1::int)"), {kp});
    ASSERT_NE(masik, 0);
    exec(QStringLiteral("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES "
                        "(2, 5, '5 % kp', %1, 0), (3, 20, 'Más mód', %2, 0), (4, 50, 'Nagy forgalom', 0, 1000000)")
             .arg(kp)
             .arg(masik));
    exec("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (10, 2), (10, 3), (10, 4)");
    // Adds items with the given codes and sets their kind 1 price to 1234.5678 plus the code. The
    // number in the name is padded to two digits so that names sort like codes: unpadded, "Tétel
    // 10" would come before "Tétel 5", and the comparison by position would fail.
    const auto ujTetelek = [this](int tol, int ig) {
        for (int k = tol; k <= ig; ++k) {
            exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, tetel_tipus, arlistaban, akcios, "
                                "engedely_koteles) VALUES (%1, 'Tétel %2', 1, 1, 1, 0, 0)")
                     .arg(k)
                     .arg(k, 2, 10, QLatin1Char('0')));
            exec(QStringLiteral("UPDATE tetel_egysegar SET egysegar = 1234.5678 + %1, egysegar_brutto = 1567.9011 + %1 "
                                "WHERE tetel_kod = %1 AND egysegar_kod = 1").arg(k));
        }
    };
    ujTetelek(5, 7);

    ArjegyzekLista l(dm());
    ArjegyzekSzuro sz;
    sz.mod = ArMod::Partner;
    sz.partnerKod = 10;
    sz.partnerNev = QStringLiteral("Vevő Kft");
    // One fixed moment serves the list and the expected prices, so a run across midnight cannot
    // make them differ.
    const QDateTime most = QDateTime::currentDateTime();
    sz.most = most;
    // Compares by position, so the codes must be given in the order of the rows. The ASSERT leaves
    // only this lambda; the test itself goes on.
    const auto egyezik = [&](const QList<int>& kodok) {
        const QList<Ar> s = sorok(l);
        ASSERT_EQ(s.size(), kodok.size());
        for (int i = 0; i < kodok.size(); ++i) {
            TEgysegar vart;
            pricesOf(dm()).GetPartnerEgysegar(kodok[i], 10, kp, 0, true, most, QStringLiteral("HUF"), Decimal(1), vart);
            EXPECT_EQ(s[i].netto, vart.netto) << kodok[i];
            EXPECT_EQ(s[i].brutto, vart.brutto) << kodok[i];
        }
    };
    // Counts what run() sends on the main connection; the comparison that follows sends statements
    // of its own and stays outside.
    const int kisLista = benchsupport::countStatements({mainConnectionOf(dm()).handle()}, [&] { ASSERT_TRUE(l.run(sz)); });
    // Code 4 is left out because that item is not on the price list.
    egyezik({1, 2, 3, 5, 6, 7});
    // 10 % and 5 % together: 14.5 % off the kind's price, 4 decimals.
    const QList<Ar> s = sorok(l);
    // Position 3 is item 5, as item 4 is missing: 1234.5678 + 5 = 1239.5678. The two discounts are
    // applied one after the other, 0.9 * 0.95 = 0.855.
    EXPECT_EQ(s[3].netto, dec("1059.8305")); // 1239.5678 * 0.855 = 1059.830469
    EXPECT_EQ(s[3].netto, (dec("1239.5678") * dec("0.855")).rounded(4, platform::RoundingMode::HalfEven));
    // The gross price is discounted from the stored gross, not worked out from the net: 1572.9011
    // * 0.855 gives 1344.8304.
    EXPECT_EQ(s[3].brutto, (dec("1572.9011") * dec("0.855")).rounded(4, platform::RoundingMode::HalfEven));
    EXPECT_EQ(s[1].netto, Decimal(500)); // a promotional item: the kind's price, no discount

    // Twice the items: not one statement more for the list.
    ujTetelek(8, 13);
    const int nagyLista = benchsupport::countStatements({mainConnectionOf(dm()).handle()}, [&] { ASSERT_TRUE(l.run(sz)); });
    egyezik({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    EXPECT_EQ(nagyLista, kisLista);

    // Item by item, as the list priced before, each price read the settings,
    // the partner and the discount again.
    const QList<int> kodok = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Stays active for both counts below, so these differ only in how the partner's data is read.
    // The next line keeps a pointer to this object and, being declared later, is destroyed before
    // it.
    const dmprices::ArakElore elore(dm(), kodok, 10, most.date(), QStringLiteral("HUF"), Decimal(1));
    const dmprices::AktivArakElore aktiv(&elore);
    const int egyenkent = benchsupport::countStatements({mainConnectionOf(dm()).handle()}, [&] {
        for (int k : kodok) {
            TEgysegar e;
            pricesOf(dm()).GetPartnerEgysegar(k, 10, kp, 0, true, most, QStringLiteral("HUF"), Decimal(1), e);
        }
    });
    // Read outside the counted block, so its own statements are not part of egyben.
    TPartnerArKornyezet kornyezet = pricesOf(dm()).PartnerArKornyezet(10, kp);
    const int egyben = benchsupport::countStatements({mainConnectionOf(dm()).handle()}, [&] {
        for (int k : kodok) {
            TEgysegar e;
            pricesOf(dm()).GetPartnerEgysegar(kornyezet, k, 0, true, most, QStringLiteral("HUF"), Decimal(1), e);
        }
    });
    std::printf("statements for %lld items: %d item by item, %d with the partner read once;"
                " the list's %d for 6 items, %d for 12\n",
                static_cast<long long>(kodok.size()), egyenkent, egyben, kisLista, nagyLista);
    // At least two statements saved for each item: with 12 items the first count must exceed the
    // second by 24 or more.
    EXPECT_GE(egyenkent, egyben + 2 * int(kodok.size()));
}

// Asks for the refusal text without running a list. A fresh filter has neither partner nor kind,
// so each mode is refused with its own message, and an empty text means that the choice is
// complete.
TEST_F(ArjegyzekTest, PriceChoiceRefusals)
{
    ArjegyzekSzuro sz;
    sz.mod = ArMod::Partner;
    EXPECT_EQ(arValasztasHiba(sz), QStringLiteral("Partnerhez kötött ár választása esetén meg kell adni egy partnert!"));
    sz.mod = ArMod::Egysegar;
    EXPECT_EQ(arValasztasHiba(sz), QStringLiteral("Választott ár esetén meg kell adni egy egységárat!"));
    sz.egysegarKod = 1;
    EXPECT_EQ(arValasztasHiba(sz), QString());
}

} // namespace
