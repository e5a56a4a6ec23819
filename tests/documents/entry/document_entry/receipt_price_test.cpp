// A goods receipt's price on screen: entering the amount of a line that has
// none proposes the last purchase price × quantity; a line at 0 Ft asks
// before it goes in (it would drag the average cost down); the next receipt
// starts with the movement type of the user's setting again.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "documents/entry/window/raktarmozgas_form.h"
#include "entry_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

// Given to m_boxes.expect as the question awaited, so it has to follow the wording of the form,
// including the carriage return between the two sentences.
const QString kNullasKerdes = QStringLiteral("A tétel beszerzési értéke 0 Ft. Valóban érték nélkül veszi készletre?\r"
                                             "(A 0 Ft-os bevét a tétel átlagárát is lehúzza.)");

// Drives the real form through a goods receipt. SetUp adds the rows a receipt needs, open brings
// up the form with kind 1, and startLine goes as far as a typed quantity, so each test begins just
// before the amount.
class ReceiptPriceTest : public entrytest::EntryTest {
protected:
    void SetUp() override
    {
        // The common reset comes first; the rows below are added on top of it.
        EntryTest::SetUp();
        // Unlike the other inserts, this one overwrites the price on conflict. The database lasts
        // for the whole suite and one test sets the price to 0, so 2150 has to be restored here
        // each time.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                                        "mennyisegi_egyseg, tizedesjegy, utolsobeszerzesiar) "
                                                        "VALUES (710, 'Mosópor', 1, 1, 1, 1, 2, 2150) ON CONFLICT (kod) DO UPDATE "
                                                        "SET utolsobeszerzesiar = 2150"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) "
                                                        "VALUES (20, 'Bankszámla', 2, 'HUF') ON CONFLICT DO NOTHING"));
        // A supplier whose quality status lets it deliver.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1) "
                                                        "ON CONFLICT DO NOTHING"));
        // The last value, iso_engedely 1, points to the quality status added just above.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, "
                                                        "partner_tipus, iso_engedely) VALUES (506, 'Beszállító Kft', 1, 1, '6666', 'Szeged', "
                                                        "'Fő u. 6', 2, 1) ON CONFLICT DO NOTHING"));
    }

    void open(TRaktarmozgasForm& form)
    {
        form.pressTypeButton(1);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Here Timer5 is left to fire by itself, with up to two seconds allowed. The kind is
        // checked only after that.
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
        ASSERT_EQ(form.session().profileKind(), 1);
        // The tests depend on keyboard focus entering and leaving edits, and Qt gives focus only
        // within the active window.
        QApplication::setActiveWindow(&form);
    }
    // Partner and target warehouse, then a line of the item with the
    // quantity typed; the amount edit not entered yet.
    void startLine(TRaktarmozgasForm& form, const QString& qty)
    {
        DocumentSession& s = form.session();
        auto& h = s.model().FejMemoryTable;
        // The header may already be in edit state after opening; a new edit is started only from
        // Browse.
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QStringLiteral("cel_raktar_kod")).setAsInteger(1);
        h.fieldByName(QStringLiteral("partner_kod")).setAsInteger(506);
        h.post();
        // Paid by transfer to the firm's bank account.
        h.edit();
        // Set in a second edit, after the partner has been posted, so that 2 and 20 are the last
        // values written. The partner's own payment method is 1.
        h.fieldByName(QStringLiteral("fizetesmod_kod")).setAsInteger(2);
        h.fieldByName(QStringLiteral("penzeszkoz_kod")).setAsInteger(20);
        h.post();
        // Leaves the new line in Insert state; it is posted later through BitBtnPost.
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(710);
        QString progress;
        s.lines().GetTetelData(710, progress);
        ASSERT_TRUE(progress.isEmpty()) << progress.toStdString();
        auto* mennyiseg = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_mennyiseg")));
        ASSERT_NE(mennyiseg, nullptr);
        QTest::mouseClick(mennyiseg, Qt::LeftButton);
        // Selecting the content first makes the typed quantity replace whatever the edit shows.
        mennyiseg->selectAll();
        QTest::keyClicks(mennyiseg, qty);
    }
};

TEST_F(ReceiptPriceTest, EnteringTheAmountProposesTheLastPurchasePriceTimesTheQuantity)
{
    TRaktarmozgasForm form(dm());
    open(form);
    startLine(form, QStringLiteral("2"));
    EXPECT_TRUE(form.DBEdit_Osszeg->isVisible());
    EXPECT_TRUE(form.DBEdit_Osszeg->isEnabled());
    // The click moves the focus into the amount, and that is what triggers the proposal: 2 × 2150
    // = 4300.
    QTest::mouseClick(form.DBEdit_Osszeg, Qt::LeftButton);
    auto& t = form.session().model().MemoryTable;
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_osszeg")).asDecimal(), Decimal(4300));
    // The edit must show the proposal too, not just the field. Text that cannot be parsed counts
    // as 0 and so fails the comparison.
    EXPECT_EQ(Decimal::parseHungarian(form.DBEdit_Osszeg->text()).value_or(Decimal()), Decimal(4300))
        << form.DBEdit_Osszeg->text().toStdString();
    // Typed over, the user's amount goes in without a question.
    form.DBEdit_Osszeg->selectAll();
    QTest::keyClicks(form.DBEdit_Osszeg, QStringLiteral("4400"));
    // No question is scripted for this click, since an amount of 4400 has to go in silently.
    QTest::mouseClick(form.control(QStringLiteral("BitBtnPost")), Qt::LeftButton);
    EXPECT_EQ(t.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_osszeg")).asDecimal(), Decimal(4400));
    // The line is posted but the document is not recorded, so closing asks. The answer must be
    // registered before close is called.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(ReceiptPriceTest, ALineAtZeroAsksFirstAndStaysAsTypedOnNo)
{
    // Without a last purchase price there is nothing to propose, and the test posts without
    // entering the amount, so the line stays at 0.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET utolsobeszerzesiar = 0 WHERE kod = 710"));
    TRaktarmozgasForm form(dm());
    open(form);
    startLine(form, QStringLiteral("3"));
    auto& t = form.session().model().MemoryTable;
    m_boxes.expect(kNullasKerdes, DialogButton::No);
    QTest::mouseClick(form.control(QStringLiteral("BitBtnPost")), Qt::LeftButton);
    // The list must not be empty before back() is used on the next line.
    ASSERT_FALSE(m_boxes.shown().empty());
    EXPECT_EQ(m_boxes.shown().back().defaultButton, DialogButton::No);
    // After No the line is still being inserted, with the quantity 3 intact, so the user can go on
    // with it.
    EXPECT_EQ(t.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(3));
    // Focus may reach the amount only once events are processed, so this polls up to 100 times 20
    // ms, about two seconds, and stops as soon as it is there.
    for (int i = 0; i < 100 && !form.DBEdit_Osszeg->hasFocus(); ++i) QTest::qWait(20);
    EXPECT_TRUE(form.DBEdit_Osszeg->hasFocus());

    // Yes: the line goes in at 0, as the user said.
    m_boxes.expect(kNullasKerdes, DialogButton::Yes);
    // The same line is posted again without retyping, so the question has to come a second time.
    QTest::mouseClick(form.control(QStringLiteral("BitBtnPost")), Qt::LeftButton);
    EXPECT_EQ(t.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(t.recordCount(), 1);
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(ReceiptPriceTest, TheNextReceiptStartsWithTheMovementTypeOfTheSetting)
{
    TRaktarmozgasForm form(dm());
    open(form);
    DocumentSession& s = form.session();
    EXPECT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger(), 1);
    startLine(form, QStringLiteral("2"));
    QTest::mouseClick(form.DBEdit_Osszeg, Qt::LeftButton);
    QTest::mouseClick(form.control(QStringLiteral("BitBtnPost")), Qt::LeftButton);
    ASSERT_EQ(s.model().MemoryTable.state(), platform::db::DatasetState::Browse);
    // Records the document in the database, and the form then moves on to an empty receipt.
    form.action(QStringLiteral("Rogzites"))->trigger();
    // SetUp emptied the header table, so the join finds only the line recorded here, with the
    // proposed 2 × 2150.
    EXPECT_EQ(one(QStringLiteral("SELECT netto_osszeg::numeric(18,2) FROM raktar_mozgas m JOIN raktar_mozgas_fej f "
                                 "ON f.kod = m.fej_kod WHERE f.bizonylat_fajta = 1 AND m.tetel_kod = 710")),
              QStringLiteral("4300"));
    // The new empty receipt: the setting's movement type again.
    EXPECT_EQ(s.model().MemoryTable.recordCount(), 0);
    EXPECT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger(), 1);
    // The combo box must show the setting's movement type as well, not just the header field.
    EXPECT_EQ(form.DBLookupComboBox_mn->currentData().toInt(), 1);
    // No closing question is expected this time: the receipt was recorded and the new one has no
    // lines.
    form.close();
}

} // namespace
