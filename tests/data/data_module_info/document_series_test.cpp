// Documents made one after another in one transaction read the settings and
// code tables once for the series; what a save may change is read per
// document, and nothing outlives the series.

#include <optional>

#include "data/document_series.h"
#include "info_fixture.h"
#include "data/info_queries.h"
#include "data/price_lookups.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

namespace {

TEST_F(InfoTest, ASeriesReadsTheCashPaymentMethodOnceAndForgetsItAtItsEnd)
{
    sql(QStringLiteral("INSERT INTO fizetesmod (kod, lang_0000040e, keszpenzes, hatarido, halasztott_fizetesu) VALUES"
                       "  (5, 'Házipénztár', 1, 0, 0)"));
    const auto alapertelmezett = [this](int kod) {
        sql(QStringLiteral("UPDATE fizetesmod SET alapertelmezett = CASE WHEN kod = %1 THEN 1 ELSE 0 END").arg(kod));
    };
    alapertelmezett(1);
    {
        dmcache::DocumentSeries sorozat;
        EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1);
        alapertelmezett(5);
        EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1); // the series' own reading
        dmcache::forgetSeriesReads();        // a setting changed within the series
        EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 5);
        alapertelmezett(1);
        {
            // A series inside another keeps its own readings; the outer one's
            // come back at its end.
            dmcache::DocumentSeries belso;
            EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1);
        }
        EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 5);
    }
    // The series is over: read afresh, every time.
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 1);
    alapertelmezett(5);
    EXPECT_EQ(dminfo::GetKpFizmodKod(mainConnectionOf(dm())), 5);
}

TEST_F(InfoTest, ASeriesKeepsPartnerFlagsByPartnerButNotThePartnerRecord)
{
    sql(QStringLiteral(
        "INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod, netto_limit) VALUES"
        "  (1, 5, 'Öt', 0, 0), (2, 8, 'Nyolc', 0, 0);"
        "INSERT INTO partner (kod, nev, hasznalatban) VALUES (60, 'Első Kft.', 1), (61, 'Második Kft.', 1);"
        "INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (60, 1), (61, 2);"));
    dmcache::DocumentSeries sorozat;
    // Each partner's own discount: the readings are kept by partner, so a
    // header changed to another partner never gets the first one's.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 60, 1), platform::Decimal(5));
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 61, 1), platform::Decimal(8));
    // The partner's record is what a save may write (its contacts): each
    // document reads it again.
    TPartnerInfo p;
    lookupsOf(dm()).GetPartnerInfo(60, 0, 0, p);
    EXPECT_EQ(p.nev, QStringLiteral("Első Kft."));
    sql(QStringLiteral("UPDATE partner SET nev = 'Első Zrt.' WHERE kod = 60"));
    lookupsOf(dm()).GetPartnerInfo(60, 0, 0, p);
    EXPECT_EQ(p.nev, QStringLiteral("Első Zrt."));
}

} // namespace

// The look-up cache tells questions apart by every value they bind: a list
// of keys or an amount is a different question when its values differ.
TEST_F(InfoTest, TheLookupCacheTellsListsAndAmountsApart)
{
    struct Case {
        QVariantList first, second;
        bool same;
    };
    const Case cases[] = {
        {{QVariant(QVariantList{1, 2})}, {QVariant(QVariantList{1, 3})}, false},
        {{QVariant(QVariantList{1, 2})}, {QVariant(QVariantList{1, 2})}, true},
        {{QVariant(QStringList{QStringLiteral("a")})}, {QVariant(QStringList{QStringLiteral("b")})}, false},
        {{QVariant::fromValue(platform::Decimal::fromPg("1.50"))},
         {QVariant::fromValue(platform::Decimal::fromPg("2.50"))}, false},
        {{QVariant::fromValue(platform::Decimal::fromPg("1.50"))},
         {QVariant::fromValue(platform::Decimal::fromPg("1.50"))}, true},
        {{QVariant()}, {QVariant(QString())}, false},
    };
    for (const Case& c : cases) {
        dmcache::DocumentLookups cache;
        int reads = 0;
        const auto read = [&] {
            ++reads;
            return mainConnectionOf(dm()).exec(QStringLiteral("SELECT 1"));
        };
        cache.get(QStringLiteral("SELECT $1"), c.first, read);
        cache.get(QStringLiteral("SELECT $1"), c.second, read);
        EXPECT_EQ(reads, c.same ? 1 : 2) << c.first.value(0).typeName();
    }
}
