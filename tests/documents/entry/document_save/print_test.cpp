// Save and print, the print after a save and the preview: which document is
// printed in which role, the cash voucher, and that a preview leaves nothing.

#include "save_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

// Runs the print, preview and save actions of a session and checks the requests that reach the
// recording print and voucher services. Calls to them are compared as one short text, so order,
// role and draft flag are checked together. The set-up turns vouchers on for incoming payments and
// off for outgoing ones, and the voucher test depends on exactly that pair.
class PrintTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        m_prints.clear();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = 1, "
                                                        "penztarbiz_ki_nyomtatas_letrejottekor = 0"));
    }

    // Writes each request as kind, role and draft flag in the order made: a draft preview in role
    // 1 reads preview:1:1, and no request gives an empty text.
    QString calls() const
    {
        QStringList out;
        for (const IniFunct::PrintRequest& h : m_prints.requests())
            out << QStringLiteral("%1:%2:%3")
                       .arg(h.kind == IniFunct::PrintKind::Paper ? "print" : "preview")
                       .arg(int(h.role))
                       .arg(h.draft ? 1 : 0);
        return out.join(u',');
    }
};

TEST_F(PrintTest, RoleOfEachKind)
{
    // Each pair is a document kind and its expected role, so kind 105 must give 2.
    const QList<QPair<int, int>> table = {{4, 1}, {5, 1}, {1, 0}, {6, 0}, {7, 0}, {13, 1}, {105, 2}, {101, 2}};
    for (const auto& [kind, mod] : table) EXPECT_EQ(DocumentSession::nyomtatasiMod(kind), mod) << kind;
}

TEST_F(PrintTest, SaveAndPrintPrintsTheSavedDocumentAsItsKindsRole)
{
    auto s = session(4);
    addLine(*s, Aru, "2");
    EXPECT_TRUE(s->NyomtatasExecute());
    ASSERT_EQ(m_prints.requests().size(), 1);
    EXPECT_EQ(m_prints.requests()[0].kod, s->UtolsoFejKod);
    EXPECT_EQ(calls(), QStringLiteral("print:1:0"));
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Rogzites")));
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Nyomtatas")));
}

TEST_F(PrintTest, RefusedSavePrintsNothing)
{
    auto s = session(4);
    // The session has no lines, so the save is refused with this box, which is scripted before the
    // action that raises it.
    m_boxes.expect({QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"), DialogButton::Ok,
                    ScriptedDialogService::Match::Contains, {}});
    EXPECT_FALSE(s->NyomtatasExecute());
    EXPECT_TRUE(m_prints.requests().isEmpty());
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Nyomtatas")));
}

TEST_F(PrintTest, VoucherOnlyForASavedDocumentWithTheSwitchOn)
{
    auto s = session(5);
    const std::size_t before = m_vouchers.list().size();
    // The writer's voucher fields are filled by hand, so no payment has to be saved. With a
    // voucher waiting, only the missing document key can hold the first print back.
    s->writer().UtolsoPenztarIrany = 1;
    s->writer().UtolsoPenztarBizonylatszam = QStringLiteral("PB-1");
    TBizonylat refused;
    s->Utolso_bizonylat_es_penztarbiz_nyomtatas(refused);
    EXPECT_EQ(m_vouchers.list().size(), before);

    TBizonylat saved;
    // No document is stored under this key; a key and a kind are enough for the print step.
    saved.kod = 77;
    saved.bizonylat_fajta = 5;
    s->Utolso_bizonylat_es_penztarbiz_nyomtatas(saved);
    ASSERT_EQ(m_vouchers.list().size(), before + 1);
    EXPECT_EQ(m_vouchers.list().back().second, QStringLiteral("PB-1"));

    s->writer().UtolsoPenztarIrany = -1; // outgoing vouchers are not printed on this firm's setting
    s->Utolso_bizonylat_es_penztarbiz_nyomtatas(saved);
    EXPECT_EQ(m_vouchers.list().size(), before + 1);
    // One print for each call with a key: the outgoing direction held back the voucher, not the
    // document.
    EXPECT_EQ(calls(), QStringLiteral("print:1:0,print:1:0"));
}

TEST_F(PrintTest, ProjectConsumptionOffersASecondCopy)
{
    auto s = session(5);
    TBizonylat b;
    b.kod = 78;
    // The kind is taken from the result passed in, as the session itself was opened for kind 5.
    b.bizonylat_fajta = 13;
    m_boxes.expect(QStringLiteral("Nyomtat még egy példányt az Átadási jegyzékből?"), DialogButton::Yes);
    s->Utolso_bizonylat_es_penztarbiz_nyomtatas(b);
    m_boxes.expect(QStringLiteral("Nyomtat még egy példányt az Átadási jegyzékből?"), DialogButton::No);
    s->Utolso_bizonylat_es_penztarbiz_nyomtatas(b);
    // Yes gives two prints and No gives one, three in all.
    EXPECT_EQ(calls(), QStringLiteral("print:1:0,print:1:0,print:1:0"));
}

TEST_F(PrintTest, PreviewLeavesNothingAndASaveAfterItEqualsASaveAlone)
{
    partnerDiscount10();
    auto s = session(4);
    addLine(*s, Aru, "2");
    const QString before = counters();
    s->PrevExecute();
    EXPECT_EQ(calls(), QStringLiteral("preview:1:1"));
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(count("raktar_mozgas_fej"), 0);
    // The preview action also removes its own rows, whereas a bare preview save leaves them to be
    // read.
    EXPECT_EQ(count("_prev_raktar_mozgas_fej"), 0);
    EXPECT_EQ(count("_prev_raktar_mozgas"), 0);
    EXPECT_EQ(stock(Aru, 1), D("10"));
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1); // the document stays on screen
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Prev")));

    EXPECT_TRUE(s->RogzitesExecute());
    // 100 less 10 % once: the preview did not discount the lines in memory.
    EXPECT_EQ(decimal(QStringLiteral("SELECT netto_egysegar FROM raktar_mozgas WHERE fej_kod = $1"), {s->UtolsoFejKod}),
              D("90"));
    // Only the real save takes stock: 10 less 2.
    EXPECT_EQ(stock(Aru, 1), D("8"));
}

} // namespace
} // namespace savetest
