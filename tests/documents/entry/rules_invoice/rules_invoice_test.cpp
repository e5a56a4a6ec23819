// An invoice saved, numbered and cancelled by the rules alone: the builder
// without a window, the storno's question answered by a script through the
// data module's window seam, every box answered by a scripted dialog service.

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include "data/dm_windows.h"
#include "data/document_builder.h"
#include "data/message_box.h"
#include "data/storno_service.h"
#include "documents/entry/session/entry_windows.h"
#include "platform/db/mem_table.h"
#include "support/builder_document_test.h"

namespace {

using platform::Decimal;
using platform::ui::DialogButton;

// The firm the document suites share, with 50 of the goods in stock.
const QString kFirm = testsupport::warehouseWithGoodsSql(50) + QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (20, 'Bankszámla', 2, 'HUF')
  ON CONFLICT DO NOTHING;
UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, kizarolagos_raktar = 0;
DELETE FROM szszb; DELETE FROM szszb_max;
)SQL");

// The storno question as a script: what it was asked and what it answers.
struct StornoScript {
    bool accept = true;
    SztornoValasz answer;
    QStringList asked; // the documents' shown numbers
};

class RulesInvoice : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("rules_invoice", kFirm); }

    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        dmwindows::windows().sztorno = [this](TDM&, const QString& szam, const QString&, SztornoValasz& valasz) {
            m_storno.asked << szam;
            if (m_storno.accept) valasz = m_storno.answer;
            return m_storno.accept;
        };
    }
    void TearDown() override
    {
        dmwindows::windows().sztorno = {};
        BuilderDocumentTest::TearDown();
    }

    static void setHead(docbuild::DocumentBuilder& b, const char* field, const QVariant& v)
    {
        auto& h = b.FejMemoryTable();
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(field)).setValue(v);
    }

    // An invoice of `mennyiseg` pieces of the item from warehouse 1 to the customer.
    TBizonylat invoice(int mennyiseg)
    {
        auto b = docbuild::create();
        b->openAutomatic(5);
        setHead(*b, "mozgasnem_kod", 6);
        setHead(*b, "forras_raktar_kod", 1);
        setHead(*b, "cel_raktar_kod", 0);
        setHead(*b, "partner_kod", 504);
        setHead(*b, "fizetesmod_kod", 2);
        setHead(*b, "penzeszkoz_kod", 20);
        b->FejMemoryTable().post();
        b->addLine(100, Decimal(mennyiseg), std::nullopt);
        const TBizonylat saved = b->Rogzites();
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved;
    }

    static QString stock() { return one(QStringLiteral("SELECT keszlet::numeric(18,0)::text FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1")); }
    static QString counter() { return one(QStringLiteral("SELECT coalesce(max(szam)::text, '') FROM szszb_max WHERE bizonylat_fajta = 5")); }

    StornoScript m_storno;
};

TEST_F(RulesInvoice, NoWindowIsInstalledInARulesOnlyProgram)
{
    // Nothing but this test fills the seams; a box nobody scripted takes its
    // escape answer instead of waiting for a screen.
    EXPECT_FALSE(documents::entry::entryWindows().builderWindow);
    EXPECT_FALSE(dmwindows::windows().connectSettings);
    EXPECT_FALSE(dmwindows::windows().szEgytekOkirat);
    platform::ui::DialogServiceScope none(nullptr);
    EXPECT_EQ(platform::ui::askQuestion(QStringLiteral("Folytatja?")), DialogButton::No);
    auto b = docbuild::create();
    EXPECT_THROW(b->openInteractive(5), std::logic_error);
}

TEST_F(RulesInvoice, InvoicesAreSavedAndNumberedInTurn)
{
    const QString before = stock();
    const TBizonylat first = invoice(2);
    const TBizonylat second = invoice(3);
    ASSERT_NE(first.kod, 0);
    ASSERT_NE(second.kod, 0);
    EXPECT_EQ(first.bizonylat_fajta, 5);
    EXPECT_FALSE(first.bizonylatszam.isEmpty());
    EXPECT_NE(first.bizonylatszam, second.bizonylatszam);
    // The counter moved on by one for each invoice, the stock by the lines.
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(stock().toInt(), before.toInt() - 5);
    EXPECT_EQ(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {second.kod}),
              second.bizonylatszam);
}

TEST_F(RulesInvoice, StornoAskedThroughTheSeamCancelsTheInvoiceWithANewNumber)
{
    const QString before = stock();
    const TBizonylat inv = invoice(4);
    ASSERT_NE(inv.kod, 0);
    const QString numberBefore = counter();
    m_storno.answer.ok = QStringLiteral("Téves ár");
    const int uj = stornoOf(dm()).BizonylatSztorno(inv.kod, true, true);
    ASSERT_GT(uj, 0);
    ASSERT_EQ(m_storno.asked.size(), 1);
    EXPECT_TRUE(m_storno.asked.front().contains(inv.bizonylatszam)) << m_storno.asked.front().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT sztornozo_bizonylat_kod::text FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                  {inv.kod}),
              QString::number(uj));
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"), {uj}),
              QStringLiteral("Téves ár"));
    // The storno is numbered as the next invoice and gives the stock back.
    EXPECT_EQ(counter().toInt(), numberBefore.toInt() + 1);
    EXPECT_EQ(stock(), before);
}

TEST_F(RulesInvoice, StornoRefusedAtTheQuestionWritesNothing)
{
    const TBizonylat inv = invoice(1);
    ASSERT_NE(inv.kod, 0);
    const QString numberBefore = counter();
    const QString stockBefore = stock();
    m_storno.accept = false;
    m_boxes.expect(QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."));
    EXPECT_EQ(stornoOf(dm()).BizonylatSztorno(inv.kod, true, true), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT coalesce(sztornozo_bizonylat_kod, 0)::text FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                  {inv.kod}),
              QStringLiteral("0"));
    EXPECT_EQ(counter(), numberBefore);
    EXPECT_EQ(stock(), stockBefore);
}

} // namespace
