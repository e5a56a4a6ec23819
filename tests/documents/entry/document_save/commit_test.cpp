// The commit as the line between the stages of a save: what asks comes
// before it, what prints comes after it, and once it has succeeded the
// document's key stands whatever happens next. The session is ended from a
// second connection at chosen steps of the save: the document is then either
// whole with its key or absent with key 0.

#include <functional>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/dm_connection.h"
#include "data/ini_funct_print.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "save_fixture.h"
#include "support/db_params.h"

namespace savetest {
namespace {

class CommitTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        m_masik = std::make_unique<platform::db::Connection>(
            QStringLiteral("Masik"), testsupport::connectionParams(s_db->database().name()));
        m_masik->connect();
        m_prints.clear();
    }
    void TearDown() override
    {
        // A later test starts on a live session again.
        platform::db::Connection& c = mainConnectionOf(dm());
        if (!c.ping()) {
            c.closeSession();
            c.connect();
        }
        if (c.inTransaction()) c.rollback();
        SaveTest::TearDown();
    }

    // What a second workstation sees of a document.
    QString lathato(const QString& sql, const QVariantList& params = {})
    {
        const auto r = m_masik->exec(sql, params);
        return r.rowCount() == 0 || r.isNull(0, 0) ? QString() : r.asString(0, 0);
    }

    // Ends the session of the main connection and waits until it is gone.
    void kapcsolatBontas(int pid)
    {
        m_masik->exec(QStringLiteral("SELECT pg_terminate_backend($1::integer, 10000)"), {pid});
    }

    // A saved invoice, the predecessor of the documents below.
    int elozmeny()
    {
        auto s = session(5);
        addLine(*s, Aru, "1");
        const int kod = save(*s).kod;
        EXPECT_NE(kod, 0);
        m_prints.clear();
        return kod;
    }

    std::unique_ptr<platform::db::Connection> m_masik;
};

TEST_F(CommitTest, ReplacementPrintsThePredecessorsStornoOnlyOnceCommitted)
{
    const int regi = elozmeny();
    struct Nyomtatas {
        int kod = 0;
        bool tranzakcioban = false;
        QString lathatoSztorno; // the storno's key as a second workstation sees it
        QString lathatoUj;      // the new document's count as it sees it
    };
    std::vector<Nyomtatas> nyomtatasok;
    struct Figyelo : IniFunct::DocumentPrinter {
        std::function<void(const IniFunct::PrintRequest&)> fn;
        void print(const IniFunct::PrintRequest& r) override { fn(r); }
    };
    auto figyelo = std::make_shared<Figyelo>();
    figyelo->fn = [&](const IniFunct::PrintRequest& h) {
        nyomtatasok.push_back({h.kod, mainConnectionOf(dm()).inTransaction(),
                               lathato(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej "
                                                      "WHERE kod = $1::integer"),
                                       {regi}),
                               lathato(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5 "
                                                      "AND COALESCE(sztornozott_bizonylat_kod, 0) = 0 AND kod <> $1::integer"),
                                       {regi})});
    };
    const auto elozo = app::services().printer;
    app::services().printer = figyelo;
    auto vissza = qScopeGuard([&] { app::services().printer = elozo; });

    // A failure after the storno: nothing is on paper, nothing stays.
    {
        auto s = session(5);
        addLine(*s, Aru, "50");
        s->ElozmenyKod = regi;
        expectFailure(QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség"));
        EXPECT_EQ(save(*s).kod, 0);
        EXPECT_TRUE(nyomtatasok.empty());
        EXPECT_EQ(lathato(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                          {regi}),
                  QStringLiteral("0"));
        EXPECT_EQ(s->ElozmenyKod, regi);
    }

    // A success: the storno is printed once, after the commit, with the new
    // document already visible to everyone.
    auto s = session(5);
    addLine(*s, Aru, "2");
    s->ElozmenyKod = regi;
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(s->ElozmenyKod, 0);
    const QString sztorno =
        scalar(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"), {regi});
    ASSERT_NE(sztorno, QStringLiteral("0"));
    ASSERT_EQ(nyomtatasok.size(), 1u);
    EXPECT_EQ(nyomtatasok[0].kod, sztorno.toInt());
    EXPECT_FALSE(nyomtatasok[0].tranzakcioban);
    EXPECT_EQ(nyomtatasok[0].lathatoSztorno, sztorno);
    EXPECT_EQ(nyomtatasok[0].lathatoUj, QStringLiteral("1"));
}

TEST_F(CommitTest, ShippingReSpreadIsAskedAndDoneBeforeTheTransaction)
{
    auto s = session(4);
    addLine(*s, Aru, "2");
    head(*s, "szallitas_netto_osszeg_huf", QVariant::fromValue(D("500")));
    s->model().FejMemoryTable.post();
    s->setInteractive(true);
    bool felosztva = false;
    bool tranzakcioban = true;
    s->lines().tetelDialogusok.felosztas = [&](int, const QString&, const Decimal& osszeg) {
        felosztva = true;
        tranzakcioban = mainConnectionOf(dm()).inTransaction();
        EXPECT_EQ(osszeg, D("500"));
    };
    // The guarded dialog service fails the question if it came inside.
    m_boxes.expect({QStringLiteral("Az újrafelosztást elindítsam"), DialogButton::Yes,
                    ScriptedDialogService::Match::Contains, {}});
    const TBizonylat b = save(*s);
    EXPECT_NE(b.kod, 0);
    EXPECT_TRUE(felosztva);
    EXPECT_FALSE(tranzakcioban);
}

// The session ends at one step of a save of three lines: by its trace point,
// the n-th time a step of that name begins, or right after the commit.
struct Bontas {
    const char* lepes; // empty: right after the commit
    int hanyadik;
    bool megmarad;     // the document outlives it
};

TEST_F(CommitTest, SessionEndedAtAnyStepLeavesAWholeDocumentWithItsKeyOrNoneWithout)
{
    const Bontas esetek[] = {
        {"Bizonylat fej másolása II - raktármozgás bizonylatszám kiosztás", 1, false},
        {"Bizonylat fej másolása II - főbizonylatszám kiosztás", 1, false},
        {"Bizonylat fej szöveg", 1, false},
        {"Bizonylat tétel másolása", 3, false},
        {"Commit", 1, false},
        {"", 1, true},
    };
    // Failures are told in boxes whose text depends on where the server
    // noticed; what the user is told is checked below, not scripted.
    m_boxes.setFailureHandler([](const QString&) {});
    for (const Bontas& e : esetek) {
        SCOPED_TRACE(e.lepes);
        platform::db::Connection& c = mainConnectionOf(dm());
        if (!c.ping()) {
            c.closeSession();
            c.connect();
        }
        const int pid = int(c.exec(QStringLiteral("SELECT pg_backend_pid()")).asInteger(0, 0));
        const int fejek = count("raktar_mozgas_fej");
        const QString szamlalok = counters();
        const std::size_t dobozok = m_boxes.shown().size();
        const int hibak = int(m_boxes.failures().size());

        auto s = session(4);
        addLine(*s, Aru, "1");
        addLine(*s, Aru, "1");
        addLine(*s, Szolgaltatas, "1");
        int hanyszor = 0;
        bool bontva = false;
        if (*e.lepes) {
            s->writer().saveTrace.step = [&](const QString& lepes) {
                if (lepes == QString::fromUtf8(e.lepes) && ++hanyszor == e.hanyadik) {
                    kapcsolatBontas(pid);
                    bontva = true;
                }
            };
        } else {
            s->writer().saveTrace.committed = [&] {
                kapcsolatBontas(pid);
                bontva = true;
            };
        }
        // As the builder's save runs it: through the action and its boundary.
        platform::ui::runAction([&] { s->RogzitesExecute(); });
        ASSERT_TRUE(bontva);
        if (!c.ping()) {
            c.closeSession();
            c.connect();
        }

        const int kulcs = s->UtolsoBizonylat.kod;
        const int sorok = lathato(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = $1::integer"),
                                  {kulcs}).toInt();
        const QString uj = lathato(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej"));
        if (e.megmarad) {
            EXPECT_NE(kulcs, 0);
            EXPECT_EQ(uj.toInt(), fejek + 1);
            EXPECT_EQ(sorok, 3);
            EXPECT_EQ(lathato(QStringLiteral("SELECT count(*) FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer"),
                              {kulcs}),
                      QStringLiteral("1"));
        } else {
            EXPECT_EQ(kulcs, 0);
            EXPECT_EQ(uj.toInt(), fejek);
            EXPECT_EQ(counters(), szamlalok);
            // One box, naming the step that failed, shown after the rollback.
            ASSERT_EQ(m_boxes.shown().size(), dobozok + 1);
            EXPECT_TRUE(m_boxes.shown().back().text.contains(QString::fromUtf8(e.lepes)))
                << m_boxes.shown().back().text.toStdString();
        }
        for (int i = hibak; i < int(m_boxes.failures().size()); ++i)
            EXPECT_FALSE(m_boxes.failures()[size_t(i)].contains(QStringLiteral("inside a transaction")))
                << m_boxes.failures()[size_t(i)].toStdString();
    }
}

TEST_F(CommitTest, LostConnectionAtTheNumberIsNamedByTheStep)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    const int pid = int(c.exec(QStringLiteral("SELECT pg_backend_pid()")).asInteger(0, 0));
    auto s = session(4);
    addLine(*s, Aru, "1");
    s->writer().saveTrace.step = [&](const QString& lepes) {
        if (lepes == QStringLiteral("Bizonylat fej másolása II - főbizonylatszám kiosztás")) kapcsolatBontas(pid);
    };
    m_boxes.setFailureHandler([](const QString&) {});
    EXPECT_EQ(save(*s).kod, 0);
    ASSERT_FALSE(m_boxes.shown().empty());
    const QString szoveg = m_boxes.shown().back().text;
    EXPECT_TRUE(szoveg.startsWith(QStringLiteral("ISMERETLEN bizonylat rögzítési hiba!\r\rGlobal message: Bizonylat fej "
                                                 "másolása II - főbizonylatszám kiosztás\rE.message: Hiba a "
                                                 "szerverkapcsolatban kommunikációs folyamat közben. (")))
        << szoveg.toStdString();
    EXPECT_FALSE(szoveg.contains(EBizonylatszamKiosztasError::bizonylatszam()));
}

TEST_F(CommitTest, FailingFollowUpAfterTheCommitKeepsTheKey)
{
    auto s = session(4);
    addLine(*s, Aru, "1");
    // Right after the commit the table the window's emptying reads goes away.
    s->writer().saveTrace.committed = [&] {
        m_masik->exec(QStringLiteral("ALTER TABLE munkalap_statuszok RENAME TO munkalap_statuszok_el"));
    };
    auto vissza = qScopeGuard([&] {
        m_masik->exec(QStringLiteral("ALTER TABLE munkalap_statuszok_el RENAME TO munkalap_statuszok"));
    });
    m_boxes.expect({QStringLiteral("Global message: Ideiglenes táblák ürítése"), DialogButton::Ok,
                    ScriptedDialogService::Match::Contains, {}});
    m_boxes.expectLog(QStringLiteral("Ideiglenes táblák ürítése"));
    bool lefutott = false;
    EXPECT_TRUE(platform::ui::runAction([&] { lefutott = s->RogzitesExecute(); }));
    EXPECT_TRUE(lefutott);
    ASSERT_NE(s->UtolsoBizonylat.kod, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = $1::integer"),
                     {s->UtolsoBizonylat.kod}),
              QStringLiteral("1"));
}

} // namespace
} // namespace savetest
