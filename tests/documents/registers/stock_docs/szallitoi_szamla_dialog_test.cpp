/*
 * Checks the dialog in which a supplier invoice is confirmed, and how such an invoice gets into
 * the database. Some tests drive the form itself with keys and clicks and look at values() or the
 * result of exec(). The others put a function in the place of the dialog through the
 * RunSzallitoiSzamlaDialog hook, record an invoice directly or by saving a receipt, and read the
 * stored rows with SQL. The picker, the hook and the builder factory outlive a test, so they are
 * cleared again in TearDown or by a scope guard.
 */
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/document_builder.h"
#include "platform/db/mem_table.h"
#include "data/pick_contract.h"
#include "documents/entry/session/document_builder.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/add_new_szallitoi_szamla_dlg_form.h"
#include "platform/decimal/decimal.h"
#include "stock_docs_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm.h"

using namespace stockdocs;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

// Compared with Match::Exact, so a change in the dialog's wording has to be made here too. The
// question is whether the user really does not want to post the invoice, so Yes discards it and No
// goes back to the dialog.
const QString kEldobas =
    QStringLiteral("A jelen szállítói számlát valóban nem akarja lekönyvelni a szállítói nyilvántartásba?");

class SzallitoiSzamlaDialogTest : public StockDocsTest {
protected:
    // The picker sits in the application's services and its function refers to local variables of
    // the test that set it. It is dropped here so that no later test can call into a finished one.
    void TearDown() override
    {
        app::services().picker<pick::FokonyviszamPicker>() = nullptr;
        StockDocsTest::TearDown();
    }
    // Nothing is converted here: the caller passes the forint amounts itself and must keep them in
    // line with the rate it has in mind. Fields not set keep their defaults.
    static TAddNew_szallitoi_szamla_dlgValues ertekek(const QString& deviza, const Decimal& netto, const Decimal& brutto,
                                                      const Decimal& nettoHuf, const Decimal& bruttoHuf)
    {
        TAddNew_szallitoi_szamla_dlgValues v;
        v.bizonylatszam = QStringLiteral("BV-1");
        v.deviza_nev = deviza;
        v.netto_vegosszeg = netto;
        v.brutto_vegosszeg = brutto;
        v.netto_vegosszeg_huf = nettoHuf;
        v.brutto_vegosszeg_huf = bruttoHuf;
        return v;
    }
    // Sends real key presses, since setText() would not emit textEdited as a user's typing does.
    // Selecting everything first makes the new text replace the old instead of being added to it.
    static void gepel(QLineEdit* e, const QString& szoveg)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, szoveg);
    }
};

TEST_F(SzallitoiSzamlaDialogTest, ForintTotalsFollowAForintInvoiceOnly)
{
    {
        TAddNew_szallitoi_szamla_dlgForm d(dm());
        d.setValues(ertekek(QStringLiteral("HUF"), Decimal(1000), Decimal(1270), Decimal(1000), Decimal(1270)));
        d.show();
        EXPECT_FALSE(d.Edit_netto_vegosszeg_huf->isEnabled());
        EXPECT_FALSE(d.Edit_brutto_vegosszeg_huf->isEnabled());
        EXPECT_EQ(d.Edit_deviza2->text(), QStringLiteral("HUF"));
        EXPECT_EQ(d.Edit_netto_vegosszeg->text(), QStringLiteral("1 000,00"));
        // The forint edits are disabled, so their new values can only follow from what is typed
        // into these two. The second edit is still focused when values() is read, so the result
        // may not depend on leaving the field.
        gepel(d.Edit_netto_vegosszeg, QStringLiteral("1100"));
        gepel(d.Edit_brutto_vegosszeg, QStringLiteral("1397"));
        const auto v = d.values();
        EXPECT_EQ(v.netto_vegosszeg_huf, Decimal(1100));
        EXPECT_EQ(v.brutto_vegosszeg_huf, Decimal(1397));
    }
    TAddNew_szallitoi_szamla_dlgForm d(dm());
    // The amounts imply a rate of 400: 100.40 × 400 = 40160 and 127.51 × 400 = 51004. They go
    // through Decimal::parse because they have fractions.
    d.setValues(ertekek(QStringLiteral("EUR"), *Decimal::parse(QStringLiteral("100.40")), *Decimal::parse(QStringLiteral("127.51")), Decimal(40160),
                        Decimal(51004)));
    d.show();
    EXPECT_TRUE(d.Edit_netto_vegosszeg_huf->isEnabled());
    EXPECT_EQ(d.Edit_netto_vegosszeg->text(), QStringLiteral("100,40"));
    EXPECT_EQ(d.Edit_netto_vegosszeg_huf->text(), QStringLiteral("40 160,00"));
    gepel(d.Edit_netto_vegosszeg, QStringLiteral("110"));
    const auto v = d.values();
    EXPECT_EQ(v.netto_vegosszeg, Decimal(110));
    // At a rate of 400 the typed 110 would make 44000; the forint total has to stay at 40160,
    // because in a foreign currency it is an entry of its own.
    EXPECT_EQ(v.netto_vegosszeg_huf, Decimal(40160));
}

TEST_F(SzallitoiSzamlaDialogTest, DiscardAsksAndNoKeepsTheDialogWithItsValues)
{
    TAddNew_szallitoi_szamla_dlgForm d(dm());
    d.setValues(ertekek(QStringLiteral("HUF"), Decimal(1000), Decimal(1270), Decimal(1000), Decimal(1270)));
    // Neither Rejected (0) nor Accepted (1), so the final check cannot pass on the starting value.
    int eredmeny = -1;
    bool nyitva = false;
    QString netto;
    GiveUp giveUp(d);
    // Queued before exec() and run by its event loop, when the dialog is already modal. Each
    // answer must be registered before the click, because the box is opened and answered within
    // the click itself.
    QTimer::singleShot(0, [&] {
        gepel(d.Edit_netto_vegosszeg, QStringLiteral("900"));
        m_boxes.expect({kEldobas, DialogButton::No, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Szállítói számla eldobása")});
        QTest::mouseClick(d.eldobasButton(), Qt::LeftButton);
        // Noted between the two clicks, since after the Yes the dialog is closed and could no
        // longer show that the No had kept it open.
        nyitva = d.isVisible();
        netto = d.Edit_netto_vegosszeg->text();
        m_boxes.expect({kEldobas, DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Szállítói számla eldobása")});
        QTest::mouseClick(d.eldobasButton(), Qt::LeftButton);
    });
    eredmeny = d.exec();
    EXPECT_TRUE(nyitva);
    EXPECT_EQ(netto, QStringLiteral("900"));
    EXPECT_EQ(eredmeny, QDialog::Rejected);
}

TEST_F(SzallitoiSzamlaDialogTest, LedgerAccountIsPickedByButtonOrF2AndClearedByDelete)
{
    QStringList kert;
    app::services().picker<pick::FokonyviszamPicker>() =
        std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
            // Notes the account number the form asks the picker to start from, one entry per
            // opening, so the list also shows how often the picker was opened.
            kert << r.presets.value(QStringLiteral("KeresettSzam")).toString();
            pick::PickResult e;
            e.KivalasztottKod = QStringLiteral("454");
            return e;
        });
    TAddNew_szallitoi_szamla_dlgForm d(dm());
    auto v = ertekek(QStringLiteral("HUF"), Decimal(1), Decimal(1), Decimal(1), Decimal(1));
    v.fokonyviszam = QStringLiteral("38");
    d.setValues(v);
    d.show();
    QTest::mouseClick(d.SpeedButton_Fokonyviszam, Qt::LeftButton);
    EXPECT_EQ(d.Edit_Fokonyviszam->text(), QStringLiteral("454"));
    QTest::keyClick(d.Edit_Fokonyviszam, Qt::Key_Delete);
    EXPECT_EQ(d.Edit_Fokonyviszam->text(), QString());
    QTest::keyClick(d.Edit_Fokonyviszam, Qt::Key_F2);
    // The first opening started from the stored 38. The second came after Delete, so it had to
    // start from an empty number and not from the 454 picked before.
    EXPECT_EQ(kert, (QStringList{"38", ""}));
    EXPECT_EQ(d.values().fokonyviszam, QStringLiteral("454"));
    // typing does not change it
    QTest::keyClicks(d.Edit_Fokonyviszam, QStringLiteral("99"));
    EXPECT_EQ(d.values().fokonyviszam, QStringLiteral("454"));
}

TEST_F(SzallitoiSzamlaDialogTest, RecordedInvoiceTakesThePartnerFromItsRecordAndHasNoVatLine)
{
    // The seed gives the partner no country. In SQL a null in a || chain makes the whole result
    // null, so the comparison below needs one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET orszag = 'Magyarország' WHERE kod = 601"));
    // Plays a user who changes the net to 1100 and confirms; true means confirmed. The gross is
    // left as offered, so the stored VAT shows which figures were used: 1270 − 1100 = 170.
    dm().RunSzallitoiSzamlaDialog = [](TAddNew_szallitoi_szamla_dlgValues& v) {
        v.netto_vegosszeg = Decimal(1100);
        return true;
    };
    // A failed ASSERT returns from the test at once, so the hook is cleared by a guard and not by
    // a last statement.
    const auto vissza = qScopeGuard([] { dm().RunSzallitoiSzamlaDialog = {}; });
    const int kod = dm().AddNew_szallitoi_szamla(
        QStringLiteral("BV-9"), 601, QDate(2026, 3, 2), QDate(2026, 3, 10), 1, 0, QDate(2026, 3, 2),
        *Decimal::parse(QStringLiteral("1000.4")), *Decimal::parse(QStringLiteral("1270.5")), *Decimal::parse(QStringLiteral("1000.4")), *Decimal::parse(QStringLiteral("1270.5")),
        QString(), 0, 20, Decimal(0), Decimal(0), QStringLiteral("HUF"), Decimal(1), QString());
    ASSERT_NE(kod, 0);
    EXPECT_EQ(ertek(QStringLiteral("SELECT partner_nev || '|' || partner_orszag || '|' || partner_iszam || '|' || "
                                   "partner_telepules || '|' || partner_cim FROM szallitoi_szamlak WHERE kod = $1"),
                    {kod}),
              QStringLiteral("Szállító Kft|Magyarország|1111|Győr|Fő u. 1"));
    // 1270.5 offered as 1270; VAT is gross − net as confirmed
    EXPECT_EQ(ertek(QStringLiteral("SELECT brutto_vegosszeg::numeric(18,2) || '|' || afa_vegosszeg::numeric(18,2) || "
                                   "'|' || afakulcs_kod FROM szallitoi_szamlak WHERE kod = $1"),
                    {kod}),
              QStringLiteral("1270.00|170.00|0"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak_tetel WHERE fej_kod = $1"), {kod}),
              QStringLiteral("0"));
}

TEST_F(SzallitoiSzamlaDialogTest, HiddenReceiptSaveRecordsTheSupplierInvoiceUnasked)
{
    documents::entry::installDocumentBuilder(dm());
    // Undoes the factory, the hook and the switch in _setup_main, which the fixture's SetUp does
    // not reset; left on, the switch would carry over into later tests.
    const auto vissza = qScopeGuard([] {
        docbuild::setFactory({});
        dm().RunSzallitoiSzamlaDialog = {};
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitoi_szamla_bevetkor_aut_atvetele = 0"));
    });
    // The checks at the end count and read szallitoi_szamlak without a filter, so the table has to
    // start empty. Movement kind 50 may remain from an earlier run, hence the ON CONFLICT.
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM penzeszkoz_iktato; DELETE FROM szallitoi_szamlak;
INSERT INTO mozgasnem (kod, lang_0000040e, tipus, bizonylat_kapcsolat, hasznalatban)
  VALUES (50, 'Számlás bevét', 1, 5, 1) ON CONFLICT DO NOTHING;
UPDATE _setup_main SET szallitoi_szamla_bevetkor_aut_atvetele = 1;
)SQL"));
    CloseLookup(dm(), QStringLiteral("mozgasnem"));
    int kerdezve = 0;
    // Would refuse the invoice if it were called. A count of zero together with a stored invoice
    // therefore shows that the receipt was saved without asking.
    dm().RunSzallitoiSzamlaDialog = [&](TAddNew_szallitoi_szamla_dlgValues&) {
        ++kerdezve;
        return false;
    };
    auto b = docbuild::create();
    b->openAutomatic(1);
    auto& h = b->FejMemoryTable();
    // Fields can be set only while the row is being edited or inserted, so edit() is called just
    // when the dataset is still browsing.
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(50);
    h.fieldByName(QStringLiteral("cel_raktar_kod")).setAsInteger(1);
    h.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(0);
    h.fieldByName(QStringLiteral("partner_kod")).setAsInteger(601);
    h.fieldByName(QStringLiteral("fizetesmod_kod")).setAsInteger(2);
    h.fieldByName(QStringLiteral("penzeszkoz_kod")).setAsInteger(20);
    h.fieldByName(QStringLiteral("bizonylatszam")).setAsString(QStringLiteral("SZLA-5"));
    h.post();
    b->addLine(200, Decimal(2), Decimal(80));
    const TBizonylat mentett = b->Rogzites();
    // A key of 0 means the save was refused; refusalText() then puts the reason into the failure
    // message.
    ASSERT_NE(mentett.kod, 0) << b->refusalText().toStdString();
    EXPECT_EQ(kerdezve, 0);
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak")), QStringLiteral("1"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT partner_kod FROM szallitoi_szamlak")), QStringLiteral("601"));
}

} // namespace
