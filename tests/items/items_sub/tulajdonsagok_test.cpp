// The property catalogue: the mask a pick returns, and the delete of a
// property that items use.

#include <optional>

#include "data/windows/master_editor.h"
#include "items/tetel_tulajdonsagok_form.h"
#include "platform/ui/action_boundary.h"
#include "items/items_tetel/tetel_fixture.h"

using platform::ui::DialogButton;

namespace {

// The question asked before a property is deleted, whether or not items use it. For a property in
// use it comes second, after the question about the occurrences.
const QString kTorlesKerdes = QStringLiteral("Törölhető a kijelölt tétel?");

// Opens the catalogue with two properties, Szín with a value mask and Méret without one. Neither
// is used by an item until a test calls hasznal().
class TulajdonsagokTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        exec("UPDATE _setup SET torzs_jog_afa_i = 1, torzs_jog_afa_e = 1, torzs_jog_afa_d = 1 WHERE userid = 'teszt'");
        // Row 0 may already be there, hence the ON CONFLICT. It has to exist, or the check that
        // the list hides it would prove nothing.
        exec("INSERT INTO tetel_tulajdonsagok (kod, tulajdonsag) VALUES (0, '< üres >') ON CONFLICT DO NOTHING");
        szin = scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag, ertek_maszk) VALUES ('Szín', 'LLL') RETURNING kod")
                   .toInt();
        meret = scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag) VALUES ('Méret') RETURNING kod").toInt();
        form = std::make_unique<Ttetel_tulajdonsagokForm>(dm(), nullptr, &conn());
        form->editor().setInteractive(true);
        form->editor().show();
    }
    void TearDown() override
    {
        form.reset();
        TetelFixture::TearDown();
    }
    // Gives the property to n items named T0, T1 and so on, one occurrence each, so n is also the
    // number the delete question must name.
    void hasznal(int tulajdonsag, int n)
    {
        for (int i = 0; i < n; ++i)
            exec("INSERT INTO tetel_tulajdonsag (tetel_kod, tulajdonsag_kod) VALUES ($1, $2)",
                 {item(QStringLiteral("T%1").arg(i)), tulajdonsag});
    }
    // The delete runs inside runAction, as an action of the window would. The answers have to be
    // scripted with dialogs->expect() before this call, because the questions come up during it.
    void torol(int kod)
    {
        ASSERT_TRUE(form->editor().query().locate(QStringLiteral("kod"), kod));
        platform::ui::runAction([this] { form->editor().Torles(); });
    }
    // This counts the property in the catalogue, while elofordulas() counts its uses by items. The
    // two table names differ only in their ending.
    int katalogus(int kod) { return count("SELECT count(*) FROM tetel_tulajdonsagok WHERE kod = $1", {kod}); }
    int elofordulas(int kod) { return count("SELECT count(*) FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1", {kod}); }

    int szin = 0, meret = 0;
    std::unique_ptr<Ttetel_tulajdonsagokForm> form;
};

TEST_F(TulajdonsagokTest, ListHidesRowZeroAndPickReturnsTheMask)
{
    EXPECT_FALSE(form->editor().query().locate(QStringLiteral("kod"), 0));
    master::MasterEditor& ed = form->editor();
    // Selection mode is switched on before Kivalaszt() is called. The pick then leaves its code in
    // the editor and its mask in the form.
    ed.KivalasztoMod = true;
    ASSERT_TRUE(ed.query().locate(QStringLiteral("kod"), szin));
    ASSERT_TRUE(ed.Kivalaszt());
    EXPECT_EQ(ed.KivalasztottKod, QString::number(szin));
    EXPECT_EQ(form->KivalasztottMaszk, QStringLiteral("LLL"));
    ASSERT_TRUE(ed.query().locate(QStringLiteral("kod"), meret));
    ASSERT_TRUE(ed.Kivalaszt());
    // The second pick has no mask, so the LLL of the first must not linger.
    EXPECT_EQ(form->KivalasztottMaszk, QString());
}

TEST_F(TulajdonsagokTest, UnusedPropertyAsksOnlyTheStandardQuestion)
{
    dialogs->expect(kTorlesKerdes, DialogButton::Yes);
    torol(meret);
    EXPECT_EQ(katalogus(meret), 0);
    // The newest row of the log, by its code, has to name the deleted property.
    EXPECT_EQ(scalar("SELECT muvelet || '|' || leiras FROM _masterlog ORDER BY kod DESC LIMIT 1"),
              QStringLiteral("TÉTEL TULAJDONSÁG|Törölve: Méret; ; %1").arg(meret));
}

TEST_F(TulajdonsagokTest, UsedPropertyGoesWithItsOccurrencesOnlyAfterBothAnswers)
{
    hasznal(szin, 3);
    const QString kerdes = QStringLiteral("Ez a tulajdonság 3 tételnél használatban van!\nTörölni kívánja ezeket az "
                                          "előfordulásokat is?");
    struct Case {
        DialogButton first;
        std::optional<DialogButton> second;
        int katalogusMarad, elofordulasMarad;
    };
    // The rounds share one property, so their order matters: the two refusals must leave it and
    // its three uses in place for the last round, which deletes both. After a No to the first
    // question the second is not asked, hence the nullopt.
    for (const Case& c : {Case{DialogButton::No, std::nullopt, 1, 3}, Case{DialogButton::Yes, DialogButton::No, 1, 3},
                          Case{DialogButton::Yes, DialogButton::Yes, 0, 0}}) {
        dialogs->expect(kerdes, c.first);
        if (c.second) dialogs->expect(kTorlesKerdes, *c.second);
        torol(szin);
        EXPECT_EQ(katalogus(szin), c.katalogusMarad);
        EXPECT_EQ(elofordulas(szin), c.elofordulasMarad);
    }
}

// Both questions are answered with Yes, but the foreign key of tartja makes the server refuse to
// delete the property. The refusal appears as a third dialog, closed with Ok.
TEST_F(TulajdonsagokTest, RefusedDeleteKeepsTheOccurrences)
{
    hasznal(szin, 1);
    // Another table keeps the property: the whole delete is undone.
    exec("CREATE TABLE tartja (t integer REFERENCES tetel_tulajdonsagok (kod))");
    exec("INSERT INTO tartja VALUES ($1)", {szin});
    dialogs->expect(QStringLiteral("Ez a tulajdonság 1 tételnél használatban van!\nTörölni kívánja ezeket az "
                                   "előfordulásokat is?"),
                    DialogButton::Yes);
    dialogs->expect(kTorlesKerdes, DialogButton::Yes);
    dialogs->expect(QStringLiteral(""), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    torol(szin);
    EXPECT_EQ(katalogus(szin), 1);
    // The occurrence is still there although its removal had been agreed to, so the two deletes
    // stand or fall together.
    EXPECT_EQ(elofordulas(szin), 1);
}

} // namespace
