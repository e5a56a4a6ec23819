// Items from a supplier's sheet: the mapping kept by column name and
// position, the resumable preliminary load, the check list's colours and the
// creation of new items with their default price.

#include "importexport/tetel_import.h"
#include "platform/cells/cell_reader.h"
#include "platform/db/transaction.h"
#include "support/firm_fixture.h"
#include "support/pg_proxy.h"

namespace {

using importexport::TetelImport;
using platform::cells::Cell;
using platform::cells::Sheet;
using Szin = TetelImport::Szin;
using testsupport::PgProxy;

class ItemImportTest : public testsupport::FirmTest {
protected:
    ItemImportTest() : FirmTest("item_import") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs,"
                            " sor2, tetel_azonosito_kod) VALUES (500, 'Meglévő', 'A1', 1, 1, 1, '', '1111')"));
    }
    QString file(const Sheet& s, const QString& name = QStringLiteral("tetelek.ods"))
    {
        const QString path = m_root.filePath(name);
        EXPECT_TRUE(platform::cells::writeOds(path, s));
        return path;
    }
    static Sheet sheet(const QStringList& header, const std::vector<QStringList>& rows)
    {
        Sheet s;
        for (int c = 0; c < header.size(); ++c) s.set(0, c, Cell::text(header[c]));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c)
                if (!rows[size_t(r)][c].isEmpty()) s.set(r + 1, c, Cell::text(rows[size_t(r)][c]));
        return s;
    }
    static QStringList hdr()
    {
        return {QStringLiteral("szoveges_kod"), QStringLiteral("lang_0000040e"), QStringLiteral("sor2"),
                QStringLiteral("tetel_azonosito_kod"), QStringLiteral("afa_kulcs"), QStringLiteral("tetel_tipus"),
                QStringLiteral("mennyisegi_egyseg"), QStringLiteral("tetel_egysegar_netto_alapertelmezett_egysegar"),
                QStringLiteral("tetel_egysegar_brutto_alapertelmezett_egysegar")};
    }
    QString mapping(TetelImport& t)
    {
        QStringList out;
        for (const auto& h : t.hozzarendelesek())
            out << QStringLiteral("%1:%2=%3").arg(h.oszlopSzama).arg(h.oszlopNev, h.tetelMezo);
        return out.join(u',');
    }
};

TEST_F(ItemImportTest, MappingIsKeptByNameAndPositionAndMissingFieldsAreListed)
{
    const QString path = file(sheet({QStringLiteral("Cikkszám"), QStringLiteral("LANG_0000040E"), QStringLiteral("afa")},
                                    {{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("1")}}));
    TetelImport t(dm());
    EXPECT_EQ(t.fajlValasztas(path), QString());
    EXPECT_EQ(mapping(t), QStringLiteral("0:Cikkszám=,1:LANG_0000040E=lang_0000040e,2:afa="));
    EXPECT_EQ(t.mezokEllenorzese(),
              QStringLiteral("Hibák jegyzéke:\r- mennyiségi egység mező nincs definiálva (mennyisegi_egyseg)\r"
                             "- áfakulcs mező nincs definiálva (afa_kulcs)\r"
                             "- VTSZ/ITJ mező nincs definiálva (tetel_azonosito_kod)\r"
                             "- tétel típus mező nincs definiálva (tetel_tipus)\r"));
    t.setMezo(t.hozzarendelesek()[0].kod, QStringLiteral("szoveges_kod"));
    t.setMezo(t.hozzarendelesek()[2].kod, QStringLiteral("afa_kulcs; DROP TABLE tetel")); // not a field: unmapped
    const int fej = t.fejKod();

    // The same file again, "afa" now in column D: the unchanged columns keep
    // their fields, the moved one gets a new row and the old one is deleted.
    file(sheet({QStringLiteral("Cikkszám"), QStringLiteral("LANG_0000040E"), QStringLiteral("x"), QStringLiteral("afa")},
               {}));
    TetelImport t2(dm());
    EXPECT_EQ(t2.fajlValasztas(path), QString());
    EXPECT_EQ(t2.fejKod(), fej);
    EXPECT_EQ(mapping(t2), QStringLiteral("0:Cikkszám=szoveges_kod,1:LANG_0000040E=lang_0000040e,2:x=,3:afa="));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM import WHERE torolve = 1 AND fajl_oszlop_neve = 'afa'"
                                   " AND oszlop_szama = 2")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM import_fej")), 1);

    // An empty A1 is said.
    TetelImport t3(dm());
    Sheet ures;
    ures.set(0, 1, Cell::text(QStringLiteral("b")));
    EXPECT_EQ(t3.fajlValasztas(file(ures, QStringLiteral("ures.ods"))),
              QStringLiteral("Az elsődleges munkalapban az A1-es mezőben nem található meg az első oszlop neve!"));
}

TEST_F(ItemImportTest, PreliminaryLoadReadsEveryMappedColumnAndResumesWithoutDuplicates)
{
    std::vector<QStringList> rows;
    for (int i = 1; i <= 9; ++i)
        rows.push_back({QStringLiteral("K%1").arg(i), QStringLiteral("Tétel %1").arg(i), QString(),
                        QStringLiteral("8471"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                        QStringLiteral("100"), QString()});
    rows[5][8] = QStringLiteral("nem szám"); // sheet row 7: the gross price is no number
    const QString path = file(sheet(hdr(), rows));
    TetelImport t(dm());
    ASSERT_EQ(t.fajlValasztas(path), QString());
    ASSERT_EQ(t.mezokEllenorzese(), QString());
    t.kotegMeret = 2;

    // Stopped before sheet row 4: rows 1-3 stay with the counter.
    auto b = t.elozetesBetoltes([](int sor) { return sor < 4; });
    EXPECT_EQ(b.allapot, TetelImport::Allapot::Megszakitva);
    EXPECT_EQ(t.betoltottSorok(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM import_tetel")), 3);

    // Resumed: the bad row fails its batch; the counter names the first row
    // not stored.
    b = t.elozetesBetoltes();
    EXPECT_EQ(b.allapot, TetelImport::Allapot::Hiba);
    EXPECT_EQ(b.hiba, QStringLiteral("A táblázat 7. sorában a(z) tetel_egysegar_brutto_alapertelmezett_egysegar mező "
                                     "értéke („nem szám”) nem szám!"));
    EXPECT_EQ(t.betoltottSorok(), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM import_tetel")), 5);
    EXPECT_FALSE(t.betoltve());

    // The sheet mended and loaded again: every row once, C empty kept D on.
    rows[5][8] = QString();
    file(sheet(hdr(), rows));
    b = t.elozetesBetoltes();
    EXPECT_EQ(b.allapot, TetelImport::Allapot::Kesz);
    EXPECT_TRUE(t.betoltve());
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(szoveges_kod || ':' || tetel_azonosito_kod, ',' ORDER BY kod)"
                                    " FROM import_tetel")),
              QStringLiteral("K1:8471,K2:8471,K3:8471,K4:8471,K5:8471,K6:8471,K7:8471,K8:8471,K9:8471"));

    t.torles();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM import_tetel")), 0);
    EXPECT_EQ(t.betoltottSorok(), 0);
}

TEST_F(ItemImportTest, CheckListColoursAndNewItemsWithTheirDefaultPrice)
{
    EXPECT_EQ(TetelImport::szin(true, true, true, true), Szin::Uj);
    EXPECT_EQ(TetelImport::szin(false, true, false, true), Szin::Egyezo);
    EXPECT_EQ(TetelImport::szin(false, false, true, true), Szin::Kitolto);
    EXPECT_EQ(TetelImport::szin(false, false, false, true), Szin::Eltero);
    EXPECT_EQ(TetelImport::szin(false, false, true, false), Szin::Alap);

    const QString path = file(sheet(
        hdr(), {{QStringLiteral("A1"), QStringLiteral("meglévő"), QStringLiteral("második"), QStringLiteral("2222"),
                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString(), QString()},
                {QStringLiteral("N1"), QStringLiteral("Nettós"), QString(), QStringLiteral("8471"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1000"), QString()},
                {QStringLiteral("B1"), QStringLiteral("Bruttós"), QString(), QStringLiteral("8471"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("1"), QString(), QStringLiteral("1270")}}));
    TetelImport t(dm());
    ASSERT_EQ(t.fajlValasztas(path), QString());
    ASSERT_EQ(t.elozetesBetoltes().allapot, TetelImport::Allapot::Kesz);
    EXPECT_TRUE(t.kulcsMezok().contains(QStringLiteral("szoveges_kod")));
    EXPECT_FALSE(t.kulcsMezok().contains(QStringLiteral("tetel_egysegar_netto_alapertelmezett_egysegar")));
    EXPECT_FALSE(t.ellenorzoLista(QStringLiteral("kod); DROP TABLE tetel; --")).nyitva);

    // Not before the check list is open.
    EXPECT_EQ(t.betoltesInditas({}).hiba, QStringLiteral("Előbb nyissa meg az ellenőrző listát!"));

    const auto l = t.ellenorzoLista(QStringLiteral("szoveges_kod"));
    ASSERT_EQ(l.sorok.size(), 3u);
    const auto szine = [&](int sor, const char* oszlop) {
        return l.sorok[size_t(sor)].szinek[size_t(l.oszlopok.indexOf(QLatin1String(oszlop)))];
    };
    EXPECT_FALSE(l.sorok[0].uj);
    EXPECT_EQ(szine(0, "lang_0000040e"), Szin::Egyezo); // case aside, the same
    EXPECT_EQ(szine(0, "sor2"), Szin::Kitolto);        // the item has none
    EXPECT_EQ(szine(0, "tetel_azonosito_kod"), Szin::Eltero);
    EXPECT_TRUE(l.sorok[1].uj);
    EXPECT_EQ(szine(1, "lang_0000040e"), Szin::Uj);

    // A category filter the matching item is not in: the row counts as new.
    exec(QStringLiteral("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod)"
                        " VALUES (900, 1, 'Szerszám', 0, 0)"));
    TetelImport::FajtaSzuro sz;
    sz.aktiv = true;
    sz.kod[0] = 900;
    EXPECT_TRUE(t.ellenorzoLista(QStringLiteral("szoveges_kod"), sz).sorok[0].uj);

    // Without the right to add items nothing is made.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_i = 0"));
    EXPECT_TRUE(t.betoltesInditas(l).nincsJog);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel WHERE kod <> 0")), 1);
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_i = 1"));

    const auto e = t.betoltesInditas(l);
    EXPECT_EQ(e.hiba, QString());
    ASSERT_EQ(e.db, 2);
    const QString ujak = QString::number(e.tetelKodok[0]) + u',' + QString::number(e.tetelKodok[1]);
    // 1000 net at 27 % gives 1270 gross, 1270 gross alone 1000 net; the
    // sheet's fields over the defaults.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(t.lang_0000040e || ':' || t.mennyisegi_egyseg || ':' ||"
                                    " t.hasznalatban || ':' || t.arlistaban || ':' || t.tizedesjegy || ':' ||"
                                    " e.egysegar || ':' || e.egysegar_brutto, ',' ORDER BY t.kod)"
                                    " FROM tetel t JOIN tetel_egysegar e ON e.tetel_kod = t.kod AND e.egysegar_kod = 1"
                                    " WHERE t.kod = ANY(string_to_array($1, ',')::int[])"),
                     {ujak}),
              QStringLiteral("Nettós:2:1:1:2:1000.0000:1270.0000,Bruttós:1:1:1:2:1000.0000:1270.0000"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_userid FROM tetel WHERE kod = $1"), {e.tetelKodok[0]}),
              QStringLiteral("teszt"));

    // Reopened, the created items match; a second run makes none.
    const auto ujra = t.ellenorzoLista(QStringLiteral("szoveges_kod"));
    for (const auto& s : ujra.sorok) EXPECT_FALSE(s.uj);
    EXPECT_EQ(t.betoltesInditas(ujra).db, 0);
}

// The session breaks under an item's COMMIT after the server's answer and
// the server cannot be asked again: the run stops there with the text that
// says the outcome is unknown, names that item apart without counting it,
// and makes no further item.
TEST_F(ItemImportTest, ALostCommitAnswerStopsTheRunAndNamesTheItem)
{
    const QString path = file(sheet(
        hdr(), {{QStringLiteral("U1"), QStringLiteral("Első"), QString(), QStringLiteral("8471"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), QString()},
                {QStringLiteral("U2"), QStringLiteral("Második"), QString(), QStringLiteral("8471"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("200"), QString()}}));
    TetelImport t(dm());
    ASSERT_EQ(t.fajlValasztas(path), QString());
    ASSERT_EQ(t.elozetesBetoltes().allapot, TetelImport::Allapot::Kesz);
    const auto l = t.ellenorzoLista(QStringLiteral("szoveges_kod"));
    ASSERT_EQ(l.sorok.size(), 2u);

    const platform::db::ConnectionParams direct = conn().params();
    PgProxy proxy;
    const auto route = [&](const platform::db::ConnectionParams& p) {
        conn().closeSession();
        conn().setParams(p);
        conn().connect();
    };
    route(proxy.params(direct.database.toStdString()));
    proxy.refuseNew(true);
    proxy.arm(PgProxy::Drop::AfterCommitAnswer);
    const auto e = t.betoltesInditas(l);
    EXPECT_TRUE(proxy.fired());
    proxy.refuseNew(false);
    route(direct);

    EXPECT_EQ(e.hiba, platform::db::CommitUncertain::text());
    EXPECT_EQ(e.db, 0);
    EXPECT_TRUE(e.tetelKodok.empty());
    EXPECT_FALSE(e.megszakitva);
    // The commit did happen: the item named is the one stored, the second
    // was not made.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(kod || ':' || szoveges_kod, ',') FROM tetel"
                                    " WHERE szoveges_kod IN ('U1', 'U2')")),
              QString::number(e.bizonytalanKod) + QStringLiteral(":U1"));
}

} // namespace
