// Stock at a date on a generated firm whose documents are saved through the
// document builder: after the last document the stock of every item in every
// warehouse (and in all three together) is the stock the triggers keep, and
// the count list's book stock agrees; at a date in between it is what the
// documents up to that day left.

#include <array>
#include <map>

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "lists/stock/keszlet_lista.h"
#include "planning/stocktaking/leltar_lista.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "support/builder_document_test.h"

namespace {

using namespace lists;
using platform::Decimal;

constexpr int kTetelek = 8;      // goods items 100 .. 107
constexpr int kBizonylatok = 30; // documents, one every second day
constexpr int kElso = 100;

const QString kCeg = QStringLiteral(R"SQL(
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely)
  VALUES (504, 'Saját Kft', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 3, 1),
         (505, 'Saját telephely', 1, 1, '4444', 'Szeged', 'Tisza u. 6', 4, 1);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Bolt', 1, 1), (3, 'Telephely', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 100 + g, 'Cikk ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 7) g;
UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0, beszerzesiar_lathato = 1;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF') ON CONFLICT DO NOTHING;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504;
)SQL");

class GeneraltCegTest : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("lists_stock_generalt", kCeg); }

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        BuilderDocumentTest::SetUp();
    }

    // The same "random" firm every run.
    unsigned veletlen()
    {
        m_mag = m_mag * 1103515245u + 12345u;
        return (m_mag >> 16) & 0x7fff;
    }

    // A document of `fajta` (1 receipt into `cel`, 6 transfer from `forras`
    // to `cel`, 7 issue from `forras`) dated `datum`, saved by the builder.
    void bizonylat(int fajta, const QDate& datum, int forras, int cel, const QList<QPair<int, Decimal>>& sorok)
    {
        auto b = docbuild::create();
        b->openAutomatic(fajta);
        platform::db::MemTable& h = b->FejMemoryTable();
        {
            auto kezelokNelkul = b->detachDateHandlers(true);
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QStringLiteral("mozgasnem_kod")).setValue(fajta == 1 ? 1 : fajta == 6 ? 3 : 2);
            h.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(forras);
            h.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(cel);
            // transfers go to the firm's own site
            h.fieldByName(QStringLiteral("partner_kod")).setValue(fajta == 6 ? 505 : 504);
            h.fieldByName(QStringLiteral("fizetesmod_kod")).setValue(1);
            for (const char* n : {"Datum", "kelte", "telj_datum", "fiz_hatarido"})
                h.fieldByName(QLatin1String(n)).setValue(datum);
            h.post();
        }
        {
            auto csendben = b->detachLinePostHandler();
            for (const auto& s : sorok)
                b->addLine(s.first, s.second, fajta == 1 ? std::optional<Decimal>(s.second * Decimal(10 + s.first % 7))
                                                         : std::nullopt);
        }
        const TBizonylat mentett = b->Rogzites();
        ASSERT_NE(mentett.kod, 0) << b->refusalText().toStdString();
        // the saved document takes the server's day as the date of its stock change
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET datum = $1 WHERE kod = $2"), {datum, mentett.kod});
    }

    // Receipts, transfers and issues over the three warehouses, never taking
    // out more than there is; returns the stock per (warehouse, item) the
    // documents up to `kozben` left.
    std::map<std::pair<int, int>, Decimal> generalas(const QDate& kezdet, const QDate& kozben)
    {
        std::map<std::pair<int, int>, Decimal> keszlet, kozbenKeszlet;
        for (int n = 0; n < kBizonylatok; ++n) {
            const QDate datum = kezdet.addDays(2 * n);
            const int fajta = n < 4 ? 1 : std::array{1, 6, 7, 1, 7}[veletlen() % 5];
            const int forras = fajta == 1 ? 0 : 1 + int(veletlen() % 3);
            const int cel = fajta == 7 ? 0 : fajta == 6 ? 1 + (forras + int(veletlen() % 2)) % 3 : 1 + int(veletlen() % 3);
            QList<QPair<int, Decimal>> sorok;
            const int db = 1 + int(veletlen() % 3);
            for (int i = 0; i < db; ++i) {
                const int tetel = kElso + int(veletlen() % kTetelek);
                bool mar = false;
                for (const auto& s : sorok) mar = mar || s.first == tetel;
                if (mar) continue;
                // quantities with two decimals
                Decimal q = Decimal(int(1 + veletlen() % 2000)) / Decimal(100);
                if (fajta != 1) {
                    const Decimal van = keszlet[{forras, tetel}];
                    if (van < q) q = van;
                    if (!(q > Decimal())) continue;
                }
                sorok << qMakePair(tetel, q);
                if (forras != 0) keszlet[{forras, tetel}] = keszlet[{forras, tetel}] - q;
                if (cel != 0) keszlet[{cel, tetel}] = keszlet[{cel, tetel}] + q;
            }
            if (sorok.isEmpty()) continue;
            bizonylat(fajta, datum, forras, cel, sorok);
            if (HasFatalFailure()) return {};
            if (datum <= kozben) kozbenKeszlet = keszlet;
        }
        return kozbenKeszlet;
    }

    KeszletKeres keres(const QList<int>& raktarak, const QDate& datum)
    {
        KeszletKeres k;
        k.datum = datum;
        for (int kod : {1, 2, 3}) k.raktarak << JeloltSor{kod, QString::number(kod), raktarak.contains(kod), 0};
        k.fajtaNev.fill(analyses::uresFajtaNev());
        k.teljesseg = 2;
        k.statusz = 5;
        return k;
    }
    // Item → stock at the date over the warehouses.
    std::map<int, Decimal> lista(const QList<int>& raktarak, const QDate& datum)
    {
        KeszletLista l(&mainConnectionOf(dm()));
        EXPECT_TRUE(l.run(keres(raktarak, datum)).isEmpty());
        std::map<int, Decimal> out;
        TZReadOnlyQuery& q = l.query();
        for (q.first(); !q.eof(); q.next())
            out[int(q.fieldByName(QStringLiteral("kod")).asInteger())] = q.fieldByName(QStringLiteral("keszlet")).asDecimal();
        return out;
    }

    static void egyezik(const Decimal& a, const Decimal& b, int tetel)
    {
        EXPECT_TRUE(a == b) << tetel << ": " << a.toString().toStdString() << " <> " << b.toString().toStdString();
    }

    unsigned m_mag = 20240301u;
    QTemporaryDir m_tmp;
};

} // namespace

TEST_F(GeneraltCegTest, StockAfterTheLastDocumentIsTheTriggersStockAndTheCountListsBookStock)
{
    const QDate ma = szerverDatum(mainConnectionOf(dm()));
    const QDate kezdet = ma.addDays(-2 * kBizonylatok);
    const QDate kozben = kezdet.addDays(kBizonylatok);
    const std::map<std::pair<int, int>, Decimal> kozbenKeszlet = generalas(kezdet, kozben);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 6")).toInt(), 0);
    ASSERT_GT(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 7")).toInt(), 0);

    for (const QList<int>& w : {QList<int>{1}, QList<int>{2}, QList<int>{3}, QList<int>{1, 2, 3}}) {
        SCOPED_TRACE(w.size() == 1 ? w.first() : 0);
        QVariantList kodok;
        for (int kod : w) kodok << kod;
        const platform::db::Result r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT tetel_kod, sum(keszlet) FROM tetel_raktar WHERE raktar_kod = ANY($1) "
                           "GROUP BY tetel_kod ORDER BY tetel_kod"),
            {QVariant(kodok)});
        ASSERT_GT(r.rowCount(), 0);
        const std::map<int, Decimal> sorok = lista(w, ma);
        EXPECT_EQ(int(sorok.size()), r.rowCount());
        for (int i = 0; i < r.rowCount(); ++i) {
            const int tetel = r.asString(i, 0).toInt();
            ASSERT_TRUE(sorok.count(tetel)) << tetel;
            egyezik(sorok.at(tetel), Decimal::fromPg(r.asString(i, 1).toStdString()), tetel);
        }
        if (w.size() > 1) continue;

        // the count list's book stock: every item with stock, the same stock
        planning::stocktaking::LeltarListaBeallitas b;
        b.raktarKod = w.first();
        b.datum = ma;
        std::map<int, Decimal> leltar;
        for (const auto& s : planning::stocktaking::LeltarLista::olvas(mainConnectionOf(dm()), b))
            leltar[s.kod] = s.keszlet.value_or(Decimal());
        for (const auto& [tetel, keszlet] : sorok) {
            if (keszlet.isZero()) EXPECT_FALSE(leltar.count(tetel)) << tetel;
            else egyezik(leltar[tetel], keszlet, tetel);
        }

        // halfway: what the documents up to that day left
        for (const auto& [tetel, keszlet] : lista(w, kozben)) {
            const auto it = kozbenKeszlet.find({w.first(), tetel});
            egyezik(keszlet, it == kozbenKeszlet.end() ? Decimal() : it->second, tetel);
        }
    }
}
