/*
 * Tests barcodes in four places: the search that turns a typed code into items, the prompt window
 * built on it, the list of one item's barcodes, and the excluded intervals with their check list.
 * SetUp hands out codes that overlap on purpose, some shared by two items and others differing by
 * one character. Message boxes are announced through dialogs->expect() before the action that
 * raises them, and a refused change surfaces as SilentAbort.
 */
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "items/tetel_vonalkod_form.h"
#include "items/vonalkod_bekeres.h"
#include "items/vonalkod_form.h"
#include "items_list_fixture.h"
#include "platform/db/db_error.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using items::VonalkodTalalat;
using platform::db::SilentAbort;

namespace {

class VonalkodTest : public ItemsListFixture {
protected:
    void SetUp() override
    {
        ItemsListFixture::SetUp();
        egy = item(QStringLiteral("Egyes"), 1, 1, QStringLiteral("5901"));
        kettoA = item(QStringLiteral("Kettő A"), 1, 1, QStringLiteral("777"));
        kettoB = item(QStringLiteral("Kettő B"));
        aktiv = item(QStringLiteral("Aktív"), 1, 1, QStringLiteral("888"));
        // Status 2 marks a slow-moving item. It has no barcode of its own and gets 888 below,
        // which the active item carries too.
        inaktiv = item(QStringLiteral("Elfekvő"), 1, 2);
        // If "_" worked as a wildcard, typing "5_0" would also find the item with 590.
        alahuzas = item(QStringLiteral("Aláhúzás"), 1, 1, QStringLiteral("5_0"));
        otkilenc = item(QStringLiteral("Ötkilenc"), 1, 1, QStringLiteral("590"));
        // 777 is the own barcode of one item and a further row of the other, so the search has to
        // find both kinds.
        further(kettoB, "777");
        further(inaktiv, "888");
    }
    // Adds a barcode row that is not the default one, with a multiplier of 12.
    void further(int tetel, const char* vonalkod)
    {
        exec("INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett, egyseg_szorzo) VALUES ($1, $2, 0, 12)",
             {tetel, QString::fromLatin1(vonalkod)});
    }
    // Reads the rows of the last search from its query, sorted so that their order does not
    // matter.
    QList<int> kodok(items::VonalkodKereso& k)
    {
        QList<int> out;
        auto& q = k.ZQuery_vk();
        for (q.first(); !q.eof(); q.next()) out << int(q.fieldByName(QStringLiteral("kod")).asInteger());
        std::sort(out.begin(), out.end());
        return out;
    }
    int egy = 0, kettoA = 0, kettoB = 0, aktiv = 0, inaktiv = 0, alahuzas = 0, otkilenc = 0;
};

TEST_F(VonalkodTest, PromptMatchesByEqualityUnlessTheTextEndsInPercent)
{
    struct Eset {
        const char* typed;
        VonalkodTalalat talalat;
        QList<int> kodok;
    };
    // "%" lists six of the seven items: the slow-moving one is passed over in every search that
    // would reach it.
    const Eset cases[] = {
        {"5901", VonalkodTalalat::Egy, {egy}},
        {"777", VonalkodTalalat::Tobb, {kettoA, kettoB}},
        {"888", VonalkodTalalat::Egy, {aktiv}},  // the other carrier is slow-moving
        {"999", VonalkodTalalat::Nincs, {}},
        {"590", VonalkodTalalat::Egy, {otkilenc}}, // not 5901: no wildcard is added
        {"590%", VonalkodTalalat::Tobb, {egy, otkilenc}},
        {"5_0", VonalkodTalalat::Egy, {alahuzas}}, // "_" is no wildcard
        {"5_0%", VonalkodTalalat::Egy, {alahuzas}},
        {"%", VonalkodTalalat::Tobb, {egy, kettoA, kettoB, aktiv, alahuzas, otkilenc}},
        {"", VonalkodTalalat::Nincs, {}},
    };
    // One search object serves all the cases, so each search has to replace the rows of the one
    // before.
    items::VonalkodKereso k(&conn());
    for (const Eset& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(k.keres(QString::fromLatin1(c.typed)), c.talalat);
        QList<int> expected = c.kodok;
        std::sort(expected.begin(), expected.end());
        // Without a match just the return value counts, and the query is not read.
        if (c.talalat != VonalkodTalalat::Nincs) {
            EXPECT_EQ(kodok(k), expected);
        }
    }
}

TEST_F(VonalkodTest, DialogClosesOnOneWaitsOnTwoAndResetsOnUnknown)
{
    items::TVonalkodForm form(dm(), nullptr, &conn());
    // A preset barcode of one item: chosen at once, with the preset quantity.
    items::VonalkodValasz v = form.bekeres({QStringLiteral("5901"), 3});
    EXPECT_TRUE(v.valasztott);
    EXPECT_EQ(v.tetelKod, egy);
    // The request takes the quantity as a number, but the answer carries it as text.
    EXPECT_EQ(v.mennyiseg, QStringLiteral("3"));

    form.show();
    QApplication::setActiveWindow(&form);
    // A new show starts at 1; the 3 of the preset prompt is not kept.
    EXPECT_EQ(form.MENNYISEG->text(), QStringLiteral("1"));
    // A value other than 1 makes the reset after the unknown code visible.
    form.MENNYISEG->setText(QStringLiteral("5"));
    // Has to come before the Return key, because the message appears while that key is handled.
    dialogs->expect(QStringLiteral("Ismeretlen vonalkód!"));
    QTest::keyClicks(form.KOD, QStringLiteral("999"));
    QTest::keyClick(form.KOD, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.KOD->text().isEmpty());
    EXPECT_EQ(form.MENNYISEG->text(), QStringLiteral("1"));
    EXPECT_FALSE(form.Kivalaszt->isEnabled());

    // Two items carry 777, so the window stays open and waits for a choice in the grid.
    QTest::keyClicks(form.KOD, QStringLiteral("777"));
    QTest::keyClick(form.KOD, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ZQuery_vk().recordCount(), 2);
    EXPECT_TRUE(form.Kivalaszt->isEnabled());
    QTest::keyClick(form.DBGrid1, Qt::Key_Down);
    // Read before Return, so that the last check can tell whether closing kept the row the user
    // stood on. Which of the two items comes second is left open.
    const int second = form.kereso().valasztottKod();
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(second == kettoA || second == kettoB);
    EXPECT_EQ(form.kereso().valasztottKod(), second);
}

TEST_F(VonalkodTest, UnwiredPromptShowsTheNoticeAndChoosesNothing)
{
    // An empty hook stands for a prompt that is not wired up: the caller gets the notice and an
    // answer with nothing chosen.
    items::vonalkodBekeresAblak() = {};
    dialogs->expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    EXPECT_FALSE(items::vonalkodBekeres().valasztott);
    // Choosing depends on the barcode received, which proves that the request reaches the hook.
    // The function captures this test object, so the hook is emptied again at the end.
    items::vonalkodBekeresAblak() = [this](const items::VonalkodKeres& k) {
        items::VonalkodValasz v;
        v.valasztott = k.KezdoVonalkod == QStringLiteral("5901");
        v.tetelKod = egy;
        return v;
    };
    EXPECT_TRUE(items::vonalkodBekeres({QStringLiteral("5901"), 0}).valasztott);
    items::vonalkodBekeresAblak() = {};
}

TEST_F(VonalkodTest, DefaultBarcodeRowIsNeitherEditedNorDeletedHere)
{
    items::Ttetel_vonalkodForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    auto& q = form.editor().query();
    // Set before show(), so that the list opens on the rows of this item.
    form.TetelKod = egy;
    form.editor().show();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("statusz")).asString(), QStringLiteral("Alapértelmezett"));
    // Refused before the rights are asked.
    exec("UPDATE _setup SET torzs_jog_tetel_e = 0, torzs_jog_tetel_d = 0 WHERE userid = 'teszt'");
    dialogs->expect(QStringLiteral("Alapértelmezett vonalkód tétel csak a tétel adatlapján módosítható!"));
    EXPECT_THROW(q.edit(), SilentAbort);
    dialogs->expect(QStringLiteral("Alapértelmezett vonalkód tétel nem törölhető, és a tétel adatlapján módosítható!"));
    EXPECT_THROW(q.deleteRecord(), SilentAbort);
    // The refused deletion must have left the row in the table.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_vonalkod WHERE tetel_kod = $1", {egy}), 1);
    // A new row belongs to the item and is not a default one.
    exec("UPDATE _setup SET torzs_jog_tetel_i = 1, torzs_jog_tetel_e = 1 WHERE userid = 'teszt'");
    form.editor().Ujtetel();
    q.fieldByName(QStringLiteral("vonalkod")).setValue(QStringLiteral("5902"));
    q.post();
    // Joining the two columns checks both at once: the form itself fills in 0 for the default mark
    // and 1 for the multiplier, as the test enters just the barcode.
    EXPECT_EQ(scalar("SELECT alapertelmezett || '|' || egyseg_szorzo FROM tetel_vonalkod WHERE tetel_kod = $1 AND "
                     "vonalkod = '5902'",
                     {egy}),
              QStringLiteral("0|1"));
    form.editor().close();
}

TEST_F(VonalkodTest, IntervalsCompareInByteOrderAndTheCheckListFindsEqualEnds)
{
    // Both ends belong to the interval, so one with equal ends holds exactly that code.
    EXPECT_TRUE(items::vonalkodIntervallumban(QStringLiteral("590"), QStringLiteral("590"), QStringLiteral("590")));
    // A longer text sorts after its own beginning, so "5901" is already past the end "590".
    EXPECT_FALSE(items::vonalkodIntervallumban(QStringLiteral("5901"), QStringLiteral("590"), QStringLiteral("590")));
    // In byte order lower case comes after every capital.
    EXPECT_FALSE(items::vonalkodIntervallumban(QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("Z")));

    items::Ttetel_kizart_vonalkodokForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    form.editor().show();
    auto& q = form.editor().query();
    form.editor().Ujtetel();
    // 600 to 500 runs backwards and is refused. The row stays open for editing, so the same one is
    // corrected and posted below.
    q.fieldByName(QStringLiteral("vonalkod1")).setValue(QStringLiteral("600"));
    q.fieldByName(QStringLiteral("vonalkod2")).setValue(QStringLiteral("500"));
    dialogs->expect(QStringLiteral("Az intervallum eleje nem lehet nagyobb a végénél!"));
    EXPECT_THROW(q.post(), SilentAbort);
    q.fieldByName(QStringLiteral("vonalkod1")).setValue(QStringLiteral("590"));
    q.fieldByName(QStringLiteral("vonalkod2")).setValue(QStringLiteral("590"));
    q.post();
    // Exactly one entry is expected, so the refused attempt must not have been logged.
    EXPECT_EQ(audit(QStringLiteral("KIZÁRT-VONALKÓDOK")),
              QStringList{QStringLiteral("Új tétel rögzítve: 590 - 590;  ") + q.fieldByName(QStringLiteral("kod")).asString()});
    // An item without a typical supplier row is listed too.
    exec("UPDATE tetel SET jellemzo_beszallito = 0 WHERE kod = $1", {otkilenc});
    form.editor().close();
    form.show();
    QStringList found;
    auto& e = form.ellenorzoQuery();
    for (e.first(); !e.eof(); e.next()) found << e.fieldByName(QStringLiteral("vonalkod")).asString();
    // Of the stored codes just 590 lies in the interval 590 to 590. "5901" is longer and "5_0" has
    // "_" where the end has "9", which is lower in byte order, so both come after it.
    EXPECT_EQ(found, QStringList{QStringLiteral("590")});

    int szam = 0;
    int sorok = 0;
    // The runner refers to szam and sorok, so it is cleared right after the print action.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        szam = r.reportNumber;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++sorok;
    });
    form.EllenorzoLista->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(szam, 114);
    EXPECT_EQ(sorok, 1);
    form.close();
}

} // namespace
