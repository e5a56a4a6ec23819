/*
 * Checks how an invoice session picks its fulfilment date from the delivery period, the issue date
 * and the due date, and how that choice reaches the header. The work runs in three steps:
 * afa_teljesites_datum_betoltes loads, afa_teljesites_datum_frissites works out the rule into
 * afaTeljesitesDatum, and afa_teljesites_datum_rogzites writes the result to the header. The first
 * tests call these on the session directly, the later ones drive the same state through the window
 * and its buttons. The fixture gives them a delivery period of 1 to 31 March 2026, so an expected
 * date can be counted from 31 March.
 */
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "dates_fixture.h"
#include "documents/entry/window/raktarmozgas_teljesites_datum_adatlap_form.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace datestest;

namespace {

// The label expected for both 3/a and 3/b: the two rules differ in szabaly and in the stored
// number, not in this text.
const QString kB = QStringLiteral("2007. évi CXXVII. törvény 58§ (1a) b)");

// The session holds its period as text, so dates go in with the closing dot, as in 2026.03.01.
QString szoveg(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

class VatFulfilment : public DatesTest {
protected:
    // An invoice whose delivery notes were fulfilled from 1 to 31 March,
    // issued and due on the days given, paid by transfer (so that a new
    // fulfilment date would count a due date of its own).
    std::unique_ptr<DocumentSession> invoice(const QDate& kelte, const QDate& hatarido, bool folyamatos = true,
                                             bool idoszak = true)
    {
        auto s = session(5);
        head(*s, "partner_kod", kVevo);
        head(*s, "fizetesmod_kod", 2);
        {
            // The block ends this object's life before the post below, so it covers just the four
            // date writes. The issue date also goes into telj_datum, which lets a test see whether
            // a later save moved it.
            DocumentSession::DatumKezelokLeveve off(*s, true, true);
            head(*s, "kelte", kelte);
            head(*s, "Datum", kelte);
            head(*s, "telj_datum", kelte);
            head(*s, "fiz_hatarido", hatarido);
        }
        s->model().FejMemoryTable.post();
        const QDate ma = QDate::currentDate();
        // With no delivery notes the period is turned inside out: it starts 90000 days after today
        // and ends 90000 days before it. The refresh must take such a range as "no period", not as
        // dates to compare with.
        s->IdoszakKezdete = idoszak ? QStringLiteral("2026.03.01.") : szoveg(ma.addDays(90000));
        s->IdoszakVege = idoszak ? QStringLiteral("2026.03.31.") : szoveg(ma.addDays(-90000));
        s->partner().FolyamatosTeljesites = folyamatos;
        return s;
    }
};

TEST_F(VatFulfilment, RuleTable)
{
    struct Case {
        const char* what;
        QDate kelte, hatarido;
        bool folyamatos = true;
        bool idoszak = true;
        // Goes into the setup table before the session is built. It shows when no rule applies:
        // for an invoice of 5 April that is not continuous, 2 leaves the fulfilment on 5 April,
        // while 4 moves it to 31 March, the last day of the period.
        int utolsoNapBeallitas = 2;
        QString szabaly;
        QString cimke;
        QDate telj;
        // The number saved in the header's folyamatos field: 1 and 2 for the rules of those names,
        // 31 for 3/a, 32 for 3/b, and 0 when no rule applies.
        int folyamatosErtek;
    };
    // Five days after the period ends, so rules 1 and 2 are out and the due date decides. Counted
    // from 31 March, 29 May is day 59 and still 3/a, while 30 May is day 60 and the first day of
    // 3/b.
    const QDate a5(2026, 4, 5);
    const QList<Case> cases = {
        {"due 20 days after the period", a5, {2026, 4, 20}, true, true, 2, "3/a", kB, {2026, 4, 20}, 31},
        {"due 60 days after", a5, {2026, 5, 30}, true, true, 2, "3/b", kB, {2026, 5, 30}, 32},
        {"due 59 days after", a5, {2026, 5, 29}, true, true, 2, "3/a", kB, {2026, 5, 29}, 31},
        {"issued and due within the period", {2026, 3, 25}, {2026, 3, 28}, true, true, 2, "2",
         QStringLiteral("2007. évi CXXVII. törvény 58§ (1a) a)"), {2026, 3, 25}, 2},
        {"issued and due on the last day", {2026, 3, 31}, {2026, 3, 31}, true, true, 2, "1",
         QStringLiteral("2007. évi CXXVII. törvény 58§ (1)"), {2026, 3, 31}, 1},
        {"no delivery notes", a5, {2026, 4, 20}, true, false, 2, "", QStringLiteral("nincs szállítóról érkező tétel"),
         a5, 0},
        {"not continuous", a5, {2026, 4, 20}, false, true, 2, "", QStringLiteral("nem folyamatos"), a5, 0},
        {"not continuous, last-day mode", a5, {2026, 4, 20}, false, true, 4, "", QStringLiteral("nem folyamatos"),
         {2026, 3, 31}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitobol_szamlazaskor_teljesites_datum = $1::smallint"),
                       {c.utolsoNapBeallitas});
        // A new session for each case, made after the setting is stored, so nothing worked out for
        // one row can carry over to the next.
        auto s = invoice(c.kelte, c.hatarido, c.folyamatos, c.idoszak);
        // Run without the window, as after collecting delivery notes.
        s->afa_teljesites_datum_betoltes();
        s->afa_teljesites_datum_frissites();
        const auto& a = s->afaTeljesitesDatum;
        EXPECT_EQ(a.szabaly, c.szabaly);
        EXPECT_EQ(a.szabalyCimke, c.cimke);
        EXPECT_EQ(a.teljDatum, c.telj);
        EXPECT_EQ(a.folyamatosErtek, c.folyamatosErtek);
        // A rule brings two memo entries; without a rule the memo stays empty, and only the label
        // tells why.
        EXPECT_EQ(a.szabalyMemo.size(), c.szabaly.isEmpty() ? 0 : 2);
        // Saving is valid without a rule too: the header then gets 0 in folyamatos and the
        // fulfilment date chosen by the setting.
        s->afa_teljesites_datum_rogzites();
        EXPECT_EQ(date(*s, "telj_datum"), c.telj);
        EXPECT_EQ(value(*s, "folyamatos").toInt(), c.folyamatosErtek);
        EXPECT_EQ(date(*s, "kelte"), c.kelte);
        // Written last: the due date the fulfilment date's handler worked out does not stay.
        EXPECT_EQ(date(*s, "fiz_hatarido"), c.hatarido);
        // The inside-out period must not get into the header: without delivery notes both fields
        // stay empty.
        EXPECT_EQ(date(*s, "folyamatos_idoszak1"), c.idoszak ? QDate(2026, 3, 1) : QDate());
        EXPECT_EQ(date(*s, "folyamatos_idoszak2"), c.idoszak ? QDate(2026, 3, 31) : QDate());
    }
}

TEST_F(VatFulfilment, TextsOfTheRules)
{
    // Issued and due on 31 March itself, which is rule 1. The line breaks are part of the expected
    // labels.
    auto s = invoice({2026, 3, 31}, {2026, 3, 31});
    s->afa_teljesites_datum_betoltes();
    s->afa_teljesites_datum_frissites();
    const auto& a = s->afaTeljesitesDatum;
    // value(0) gives an empty string for an empty list, so a missing memo fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(a.szabalyMemo.value(0),
              QStringLiteral("58§ (1) \"Amennyiben a felek a termékértékesítés, szolgáltatásnyújtás során időszakonkénti "
                             "elszámolásban vagy"));
    EXPECT_EQ(a.kelteCimke, QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\nköveti\nvagy\n"
                                           "arra a napra esik"));
    EXPECT_EQ(a.teljDatumCimke, QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napja"));

    // This assignment destroys the first session, and the reference a dies with it. The checks
    // below therefore go through s again.
    s = invoice({2026, 4, 5}, {2026, 5, 30});
    s->afa_teljesites_datum_betoltes();
    s->afa_teljesites_datum_frissites();
    EXPECT_EQ(s->afaTeljesitesDatum.fizHataridoCimke,
              QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\nköveti,\nés eléri vagy "
                             "meghaladja az\nidőszak\nutolsó napját követő 60.\nnapot"));
    EXPECT_EQ(s->afaTeljesitesDatum.teljDatumCimke,
              QStringLiteral("elszámolással vagy fizetéssel\nérintett időszak utolsó napját\nkövető 60. nap"));
}

TEST_F(VatFulfilment, EmptiedWithTheDocument)
{
    auto s = invoice({2026, 4, 5}, {2026, 4, 20});
    s->afa_teljesites_datum_betoltes();
    s->afa_teljesites_datum_frissites();
    // Saving must be allowed at this point, or the check after the clearing would pass without
    // proving anything.
    ASSERT_TRUE(s->afaTeljesitesDatum.mentesEngedelyezett);
    // The period is emptied by hand before ClearTempTable. Afterwards the texts are gone and the
    // three dates are those of the new blank header, not of the invoice.
    s->IdoszakKezdete.clear();
    s->IdoszakVege.clear();
    s->ClearTempTable();
    const auto& a = s->afaTeljesitesDatum;
    EXPECT_TRUE(a.szabalyCimke.isEmpty());
    EXPECT_TRUE(a.szabalyMemo.isEmpty());
    EXPECT_TRUE(a.kelteCimke.isEmpty());
    EXPECT_FALSE(a.mentesEngedelyezett);
    EXPECT_EQ(a.kelte, today());
    EXPECT_EQ(a.teljDatum, date(*s, "telj_datum"));
    EXPECT_EQ(a.fizHatarido, date(*s, "fiz_hatarido"));
}

// Adds nothing to the fixture; it gives the window tests a suite name of their own.
class VatFulfilmentWindow : public VatFulfilment {};

TEST_F(VatFulfilmentWindow, RefreshThenSaveWritesTheHeader)
{
    auto s = invoice({2026, 4, 5}, {2026, 4, 20});
    Traktarmozgas_teljesites_datum_adatlapForm form(*s);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.DateEdit_idoszak2->date(), QDate(2026, 3, 31));
    EXPECT_TRUE(form.CheckBox_folyamatos->isChecked());
    // Opening the window loads the period and the partner's flag but works out no rule, so there
    // is nothing to save until a refresh has run.
    EXPECT_FALSE(form.Button_mentes->isEnabled());
    QTest::mouseClick(form.Button_frissites, Qt::LeftButton);
    EXPECT_EQ(form.Label_szabaly->text(), kB);
    EXPECT_EQ(form.DateEdit_teljdatum->date(), QDate(2026, 4, 20));
    EXPECT_TRUE(form.Memo_szabaly->toPlainText().startsWith(QStringLiteral("58§ (1a) b)")));
    EXPECT_EQ(date(*s, "telj_datum"), QDate(2026, 4, 5)); // nothing written yet
    ASSERT_TRUE(form.Button_mentes->isEnabled());
    // Only this click writes to the header. The due date lies 20 days after 31 March, so rule 3/a
    // moves the fulfilment from 5 to 20 April.
    QTest::mouseClick(form.Button_mentes, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(date(*s, "telj_datum"), QDate(2026, 4, 20));
    EXPECT_EQ(value(*s, "folyamatos").toInt(), 31);
    EXPECT_EQ(date(*s, "fiz_hatarido"), QDate(2026, 4, 20));
}

TEST_F(VatFulfilmentWindow, TheUsersPeriodAndFlagCount)
{
    auto s = invoice({2026, 4, 5}, {2026, 4, 20});
    Traktarmozgas_teljesites_datum_adatlapForm form(*s);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The partner is set as continuous, yet the check box decides: the refresh reads the window,
    // not the partner.
    form.CheckBox_folyamatos->setChecked(false);
    QTest::mouseClick(form.Button_frissites, Qt::LeftButton);
    EXPECT_EQ(form.Label_szabaly->text(), QStringLiteral("nem folyamatos"));
    form.CheckBox_folyamatos->setChecked(true);
    // With the period now ending on 10 April, the issue on 5 April falls before its last day and
    // the due date of 20 April after it.
    form.DateEdit_idoszak2->setDate(QDate(2026, 4, 10));
    QTest::mouseClick(form.Button_frissites, Qt::LeftButton);
    // Issued before, due after the new last day: rule 3/a.
    EXPECT_EQ(s->afaTeljesitesDatum.szabaly, QStringLiteral("3/a"));
}

TEST_F(VatFulfilmentWindow, LeavingWithoutSaveChangesNothing)
{
    auto s = invoice({2026, 4, 5}, {2026, 5, 30});
    // These dates give rule 3/b, so a save would change telj_datum and folyamatos. That is what
    // makes the comparison with this snapshot meaningful.
    const QVariantList before = {value(*s, "telj_datum"), value(*s, "kelte"), value(*s, "fiz_hatarido"),
                                 value(*s, "folyamatos"), value(*s, "folyamatos_idoszak1"),
                                 value(*s, "folyamatos_idoszak2")};
    for (bool kilepes : {false, true}) {
        SCOPED_TRACE(kilepes ? "Kilépés" : "Esc");
        Traktarmozgas_teljesites_datum_adatlapForm form(*s);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Button_frissites, Qt::LeftButton);
        if (kilepes) QTest::mouseClick(form.Button_kilepes, Qt::LeftButton);
        else QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        // Leaving with the button also ends as Accepted, as a save does, so the result alone does
        // not tell a caller whether anything was written.
        EXPECT_EQ(form.result(), kilepes ? QDialog::Accepted : QDialog::Rejected);
        const QVariantList after = {value(*s, "telj_datum"), value(*s, "kelte"), value(*s, "fiz_hatarido"),
                                    value(*s, "folyamatos"), value(*s, "folyamatos_idoszak1"),
                                    value(*s, "folyamatos_idoszak2")};
        EXPECT_EQ(after, before);
    }
}

TEST_F(VatFulfilmentWindow, RunsHidden)
{
    auto s = invoice({2026, 3, 25}, {2026, 3, 28});
    Traktarmozgas_teljesites_datum_adatlapForm form(*s);
    // The window's own three steps work without it ever being shown, in the same order as on the
    // session. Issue and due date both lie within March, so rule 2 keeps the issue date, 25 March.
    form.betoltes();
    form.frissites();
    form.rogzites();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(date(*s, "telj_datum"), QDate(2026, 3, 25));
    EXPECT_EQ(value(*s, "folyamatos").toInt(), 2);
}

} // namespace
