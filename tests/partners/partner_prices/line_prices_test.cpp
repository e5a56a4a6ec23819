// The price a typed line gets is the partner price, whichever road sets it
// (a quote, the group's item price, the group's category rules, the item on
// sale, the default price kind), although the line reads what the price
// needs together with its item and stock in one exchange; a quote that
// cannot be read leaves the line priced as without it.

#include <QtCore/QScopeGuard>

#include "data/document_kinds.h"
#include "documents/entry/session/document_session.h"
#include "prices_fixture.h"

using platform::db::DatasetState;

namespace prices_test {
namespace {

class LinePricesTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        conn().execScript(QStringLiteral(
            "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);"
            "UPDATE tetel SET tetel_tipus = 1, hasznalatban = 1, mennyisegi_egyseg = 1, tizedesjegy = 2;"
            "UPDATE partner SET fizetesmod = 1, hasznalatban = 1 WHERE kod = 10;"
            "UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6 WHERE userid = 'teszt';"
            "UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0;"
            // Apples by the wholesale price less 10 %; the group's own price of nails.
            "INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar) VALUES (1, 3, 95);"));
        addRule("partner_csoport_egysegarak", 1, 2, "0.9", 101);
        // A valid quote of pears to the partner.
        exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, partner_kod, rendben, datum1, datum2, deviza_nev)"
             " VALUES (900, $1, 10, 2, current_date - 10, current_date + 10, 'HUF')",
             {kinds::Fajta::Arajanlat});
        exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, netto_egysegar, brutto_egysegar, afakulcs)"
             " VALUES (900, 2, 1, 333, 422.91, 1)");
        s = std::make_unique<documents::entry::DocumentSession>(dm());
        s->pressTypeButton(5);
        s->FormShow();
        s->Timer5Timer();
        head("partner_kod", 10);
        head("mozgasnem_kod", 6);
        head("forras_raktar_kod", 1);
        head("fizetesmod_kod", 1);
        s->model().FejMemoryTable.post();
    }
    void TearDown() override
    {
        s.reset();
        PricesTest::TearDown();
    }
    void head(const char* field, const QVariant& v)
    {
        if (s->model().FejMemoryTable.state() == DatasetState::Browse) s->model().FejMemoryTable.edit();
        s->model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    // A line of the item as typed: net, gross, VAT code and list price.
    QStringList line(int tetel)
    {
        auto& t = s->model().MemoryTable;
        t.append();
        t.fieldByName(QStringLiteral("tetel_kod")).setValue(tetel);
        QString progress;
        s->lines().GetTetelData(tetel, progress);
        EXPECT_TRUE(progress.isEmpty()) << progress.toStdString();
        QStringList out;
        for (const char* f : {"netto_egysegar", "brutto_egysegar", "afakulcs", "lista_egysegar_netto"})
            out << t.fieldByName(QString::fromLatin1(f)).asString();
        t.cancel();
        return out;
    }
    // The partner price read on its own, as the line asks it, rounded as the line keeps it.
    QStringList alone(int tetel)
    {
        TEgysegar r;
        pricesOf(dm()).GetPartnerEgysegar(tetel, 10, 1, 0, true, QDateTime(QDate::currentDate(), QTime(0, 0)),
                                          QStringLiteral("HUF"), platform::Decimal(1), r);
        return {r.netto.rounded(2, platform::RoundingMode::HalfEven).toString(),
                r.brutto.rounded(2, platform::RoundingMode::HalfEven).toString(), QString::number(r.afa_kulcs)};
    }

    std::unique_ptr<documents::entry::DocumentSession> s;
};

TEST_F(LinePricesTest, EachRoadOfThePartnerPrice)
{
    const struct {
        int tetel;
        const char* road;
        QStringList expected;
    } cases[] = {
        {1, "the group's category rule", {"720", "914.4", "1", "1200"}},
        {2, "the partner's quote", {"333", "422.91", "1", "500"}},
        {3, "the group's item price", {"95", "120.65", "1", "100"}},
        {4, "the item on sale: the default price kind", {"300", "381", "1", "300"}},
    };
    for (const auto& c : cases) {
        const QStringList got = line(c.tetel);
        EXPECT_EQ(got, c.expected) << c.road;
        EXPECT_EQ(got.mid(0, 3), alone(c.tetel)) << c.road;
    }
    // The next line of the same item again, as the first.
    EXPECT_EQ(line(1), cases[0].expected);
}

TEST_F(LinePricesTest, AQuoteThatCannotBeReadLeavesTheLinePricedWithoutIt)
{
    exec("ALTER TABLE raktar_mozgas_fej RENAME COLUMN datum1 TO datum1_regi");
    const auto back = qScopeGuard([this] { exec("ALTER TABLE raktar_mozgas_fej RENAME COLUMN datum1_regi TO datum1"); });
    // Pears by the category rule, as if there were no quote.
    EXPECT_EQ(line(2), QStringList({"360", "457.2", "1", "500"}));
    EXPECT_EQ(line(2).mid(0, 3), alone(2));
    EXPECT_EQ(line(3), QStringList({"95", "120.65", "1", "100"}));
}

} // namespace
} // namespace prices_test
