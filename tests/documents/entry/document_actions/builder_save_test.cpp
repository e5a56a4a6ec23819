// Documents built and saved through the builder: saved with their serial
// units, refused with nothing written, inside a caller's transaction, and
// saved from the window by its key.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "data/dm_storno_tx.h"
#include "actions_fixture.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/db/transaction.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace actionstest;

namespace {

class BuilderSaveTest : public ActionsTest {
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        documents::entry::installDocumentBuilder(dm());
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev)
  VALUES (20, 'Bankszámla', 2, 'HUF'), (21, 'Házipénztár', 1, 'HUF')
  ON CONFLICT DO NOTHING;
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) ON CONFLICT DO NOTHING;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely)
  VALUES (601, 'Szállító', 2, 1, '6000', 'Kecskemét', 'Fő tér 1', 2, 1) ON CONFLICT DO NOTHING;
DELETE FROM szszb; DELETE FROM szszb_max;
)SQL"));
    }
    void TearDown() override
    {
        docbuild::setFactory({});
        // The documents go without their stock triggers (the other tests
        // delete headers, which would undo serial units below zero); the
        // stock rows are set as the fixture had them.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
BEGIN;
SET LOCAL session_replication_role = replica;
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM tetel_raktar_egyedi; DELETE FROM tetel_egyedi; DELETE FROM szszb; DELETE FROM szszb_max;
UPDATE tetel_raktar SET keszlet = 50, foglalt = 0, szabad = 50 WHERE tetel_kod = 100 AND raktar_kod = 1;
COMMIT;
)SQL"));
        ActionsTest::TearDown();
    }

    static void setHead(docbuild::DocumentBuilder& b, const char* field, const QVariant& v)
    {
        auto& h = b.FejMemoryTable();
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    // Movement type first: its change empties the warehouses.
    static void header(docbuild::DocumentBuilder& b, int mozgasnem, int forras, int cel, int partner = 504)
    {
        setHead(b, "mozgasnem_kod", mozgasnem);
        setHead(b, "forras_raktar_kod", forras);
        setHead(b, "cel_raktar_kod", cel);
        if (partner) setHead(b, "partner_kod", partner);
        setHead(b, "fizetesmod_kod", 2);
        setHead(b, "penzeszkoz_kod", 20);
        b.FejMemoryTable().post();
    }
    static QString one(const QString& sql)
    {
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, v);
        return v;
    }
    static QString counters()
    {
        return one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY "
                                  "bizonylat_fajta), '') FROM szszb_max"));
    }
};

TEST_F(BuilderSaveTest, AutomaticInvoiceWithATwoUnitSerialLineIsSavedAndTheDocumentEmptied)
{
    const QList<docbuild::EgyediSor> units = {{QStringLiteral("A-1"), Decimal(1)}, {QStringLiteral("A-2"), Decimal(1)}};
    auto b = docbuild::create();
    b->openAutomatic(1);
    header(*b, 1, 0, 1, 601);
    b->addLine(100, Decimal(2), Decimal(80), units);
    const TBizonylat bevet = b->Rogzites();
    ASSERT_NE(bevet.kod, 0) << b->refusalText().toStdString();

    b->openAutomatic(5);
    header(*b, 6, 1, 0);
    b->addLine(100, Decimal(2), std::nullopt, units);
    const TBizonylat szamla = b->Rogzites();
    ASSERT_NE(szamla.kod, 0) << b->refusalText().toStdString();
    EXPECT_EQ(b->UtolsoFejKod(), szamla.kod);
    EXPECT_EQ(szamla.bizonylat_fajta, 5);
    EXPECT_FALSE(szamla.bizonylatszam.isEmpty());
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_egyedi e JOIN raktar_mozgas m ON m.kod = e.rm_kod "
                                 "WHERE m.fej_kod = %1")
                      .arg(szamla.kod)),
              QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("SELECT keszlet::numeric(18,2)::text FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1")),
              QStringLiteral("50.00"));
}

TEST_F(BuilderSaveTest, RefusedInvoiceWritesNothingAndGivesItsMessage)
{
    auto b = docbuild::create();
    b->openAutomatic(5);
    header(*b, 6, 1, 0);
    const QString before = counters();
    const QString refusal = QStringLiteral("Legalább egy tétel szükséges a bizonylaton!");
    m_boxes.expect(refusal);
    const TBizonylat saved = b->Rogzites();
    EXPECT_EQ(saved.kod, 0);
    EXPECT_EQ(b->refusalText(), refusal);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("0"));
    EXPECT_EQ(counters(), before);
}

// A save stopped by a question that a build without a window cannot take
// further (here the monthly cash limit, declined) is refused with that
// question as its reason, saved or rolled back inside a caller's transaction;
// the same question answered Yes is no refusal.
TEST_F(BuilderSaveTest, SaveStoppedByAQuestionGivesTheQuestionAsItsRefusal)
{
    const QString limit = QStringLiteral(
        "Ezzel a bizonylattal meghaladja a tárgyhóban az 1,5M forintos készpénz forgalmi határt az érintett partnerral!"
        "\rEnnek ellenére folytatja a bizonylat létrehozását?");
    struct Case {
        const char* what;
        platform::ui::DialogButton answer;
        bool callerTransaction;
    };
    const Case cases[] = {
        {"declined", platform::ui::DialogButton::No, false},
        {"declined in the caller's transaction", platform::ui::DialogButton::No, true},
        {"accepted", platform::ui::DialogButton::Yes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = docbuild::create();
        b->openAutomatic(5);
        header(*b, 6, 1, 0);
        setHead(*b, "fizetesmod_kod", 1); // cash, into the cash desk
        setHead(*b, "penzeszkoz_kod", 21);
        b->FejMemoryTable().post();
        b->addLine(100, Decimal(1), Decimal(1300000)); // 1 651 000 Ft gross
        b->RefreshOsszeg();
        const QString before = counters();
        // Inside a caller's transaction the question is not asked: no box
        // may hold the transaction's locks while it waits for an answer.
        if (!c.callerTransaction) m_boxes.expect(limit, c.answer);
        TBizonylat saved;
        if (c.callerTransaction) {
            platform::db::Transaction tr(mainConnectionOf(dm()));
            saved = b->saveInCallerTransaction();
            tr.rollback();
            dmop::callerFollowUpOf(dm()).run(false);
        } else {
            saved = b->Rogzites();
        }
        const bool kept = c.answer == platform::ui::DialogButton::Yes;
        EXPECT_EQ(saved.kod != 0, kept);
        EXPECT_EQ(b->refusalText(), kept ? QString() : limit);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), kept ? QStringLiteral("1") : QStringLiteral("0"));
        if (!kept) {
            EXPECT_EQ(counters(), before);
        }
    }
}

// A refusal inside a caller's transaction waits for that transaction's end:
// no box is on screen while its locks are held, and the caller still reads
// the refusal at once.
TEST_F(BuilderSaveTest, RefusalInACallersTransactionIsShownAfterItsEnd)
{
    const QString refusal = QStringLiteral("Legalább egy tétel szükséges a bizonylaton!");
    auto b = docbuild::create();
    b->openAutomatic(5);
    header(*b, 6, 1, 0);
    {
        platform::db::Transaction tr(mainConnectionOf(dm()));
        const TBizonylat saved = b->saveInCallerTransaction();
        EXPECT_EQ(saved.kod, 0);
        EXPECT_EQ(b->refusalText(), refusal);
        EXPECT_TRUE(m_boxes.shown().empty());
        tr.rollback();
    }
    EXPECT_TRUE(m_boxes.shown().empty());
    m_boxes.expect(refusal);
    dmop::callerFollowUpOf(dm()).run(false);
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown().front().caption, QStringLiteral("Rögzítési hiba"));
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    // Shown once: the next caller's transaction starts with nothing waiting.
    dmop::callerFollowUpOf(dm()).run(true);
    EXPECT_EQ(m_boxes.shown().size(), 1u);
}

TEST_F(BuilderSaveTest, InsideARolledBackCallerTransactionNothingRemains)
{
    const QString before = counters();
    {
        platform::db::Transaction tr(mainConnectionOf(dm()));
        auto b = docbuild::create();
        b->openAutomatic(5);
        header(*b, 6, 1, 0);
        b->addLine(100, Decimal(3));
        const TBizonylat saved = b->saveInCallerTransaction();
        ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
        EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
        tr.rollback();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("0"));
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(one(QStringLiteral("SELECT keszlet::numeric(18,2)::text FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1")),
              QStringLiteral("50.00"));
}

// A build saved in a caller's transaction forgets its document at once; a
// next document built with the same builder starts from a fresh empty header.
TEST_F(BuilderSaveTest, TheNextDocumentOfABuilderStartsEmptyAfterASave)
{
    auto b = docbuild::create();
    b->openAutomatic(1);
    // A receipt of item 100 saved and committed in a caller's transaction.
    const auto mentes = [&](int mennyiseg) {
        header(*b, 1, 0, 1, 601);
        b->addLine(100, Decimal(mennyiseg), Decimal(30 * mennyiseg));
        platform::db::Transaction tr(mainConnectionOf(dm()));
        const TBizonylat saved = b->saveInCallerTransaction();
        tr.commit();
        dmop::callerFollowUpOf(dm()).run(true);
        return saved;
    };
    const TBizonylat elso = mentes(3);
    ASSERT_NE(elso.kod, 0) << b->refusalText().toStdString();
    EXPECT_EQ(b->UtolsoFejKod(), elso.kod);
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    ASSERT_EQ(b->FejMemoryTable().recordCount(), 1);
    // The same empty document a builder opened now starts with (an empty
    // receipt takes the newest receipt's partner).
    auto friss = docbuild::create();
    friss->openAutomatic(1);
    for (const char* f : {"partner_kod", "mozgasnem_kod", "forras_raktar_kod", "cel_raktar_kod", "fizetesmod_kod",
                          "Bizonylatszam", "kelte", "telj_datum", "fiz_hatarido", "deviza_nev"}) {
        SCOPED_TRACE(f);
        const QString nev = QString::fromLatin1(f);
        EXPECT_EQ(b->FejMemoryTable().fieldByName(nev).value(), friss->FejMemoryTable().fieldByName(nev).value());
    }
    EXPECT_EQ(b->FejMemoryTable().fieldByName(QStringLiteral("partner_kod")).asInteger(), 601);
    friss.reset();

    const TBizonylat masodik = mentes(2);
    ASSERT_NE(masodik.kod, 0) << b->refusalText().toStdString();
    EXPECT_NE(masodik.kod, elso.kod);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(f.partner_kod || ':' || m.mennyiseg::numeric(18,2), ',' ORDER BY "
                                 "f.kod) FROM raktar_mozgas_fej f JOIN raktar_mozgas m ON m.fej_kod = f.kod")),
              QStringLiteral("601:3.00,601:2.00"));
}

TEST_F(BuilderSaveTest, InteractiveBuildSavedByF11ClosesTheWindow)
{
    auto b = docbuild::create();
    b->openInteractive(5);
    header(*b, 6, 1, 0);
    b->addLine(100, Decimal(1));
    // On screen the partner without a tax number is confirmed.
    m_boxes.expect({QStringLiteral("nincs a törzsben megadva az adószáma"), platform::ui::DialogButton::Yes,
                    platform::ui::ScriptedDialogService::Match::Contains, {}});
    TRaktarmozgasForm* form = nullptr;
    bool stillOpen = false;
    QTimer poll;
    whenShownModal(poll, [&](TRaktarmozgasForm& f) {
        form = &f;
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F11);
        stillOpen = f.isVisible();
        if (stillOpen) f.action(QStringLiteral("Kilepes"))->trigger();
    });
    const TBizonylat saved = b->showModal();
    ASSERT_TRUE(form);
    EXPECT_FALSE(stillOpen);
    EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), QStringLiteral("1"));
    EXPECT_FALSE(form->session().KulsoFeltoltes);
}

} // namespace
