/*
 * Covers the life of an item record: new and copied items, the checks before a post, user rights,
 * the inactive status and deletion. Ujtetel or Modositas opens the edit, set fills fields,
 * Rogzites or the query's own post writes them, and Visszavonas drops them. A refusal is tested by
 * queuing the expected box first, then running the action that must throw, and then looking at the
 * tables, the edit state or the audit lines. The queue has to be filled before the action, because
 * the box comes up inside it.
 */
#include "platform/db/dataset.h"
#include "tetel_fixture.h"

using items::TetelTorzs;
using platform::Decimal;
using platform::db::SilentAbort;
using platform::ui::DialogButton;

namespace {

class TetelEditTest : public TetelFixture {
protected:
    // The window's list standing on `kod`.
    std::unique_ptr<TetelTorzs> openOn(int kod)
    {
        auto t = std::make_unique<TetelTorzs>(dm());
        // Interactive, so that questions and refusals come up as boxes for the script to answer.
        t->setInteractive(true);
        t->FormShow();
        EXPECT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), kod));
        return t;
    }
    static void set(TetelTorzs& t, const char* field, const QVariant& v)
    {
        // Assigning a value runs the window's field rules at once, so this call can itself throw,
        // as the test of the inactive status expects.
        t.TetelZQuery().fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static QString get(TetelTorzs& t, const char* field)
    {
        // Reads the row as the window holds it, unsaved changes included. Use a query on the table
        // to see what was written.
        return t.TetelZQuery().fieldByName(QString::fromLatin1(field)).asString();
    }
};

TEST(TetelMasolas, EachInsertModeCopiesItsPrefixes)
{
    struct Row {
        const char* field;
        bool modes[5]; // modes 1 to 5
    };
    // Mode 5 drops webboltban_kiemelt but keeps webbolt_nev, so a shared beginning is not enough:
    // the whole prefix has to match. The last purchase fields are copied in no mode, whether
    // spelled in lower or mixed case.
    const Row table[] = {
        {"szoveges_kod", {true, true, true, true, false}},
        {"tetel_kapcsolat_szulo", {true, true, true, true, false}},
        {"webboltban_kiemelt", {true, true, true, true, false}},
        {"lang_0000040e", {false, true, true, false, true}},
        {"lang_00000409", {false, true, true, false, true}},
        {"vonalkod", {true, true, false, false, false}},
        {"utolsobeszerzesiar_eur", {false, false, false, false, false}},
        {"UtolsoBeszerzesiArDatuma", {false, false, false, false, false}},
        {"afa_kulcs", {true, true, true, true, true}},
        {"webbolt_nev", {true, true, true, true, true}},
    };
    for (const Row& r : table)
        for (int m = 1; m <= 5; ++m)
            EXPECT_EQ(items::tetelMasolando(QString::fromLatin1(r.field), m), r.modes[m - 1]) << r.field << " mode " << m;
    // Modes outside 1 to 5 copy nothing, not even a field that modes 1 to 5 all copy.
    EXPECT_FALSE(items::tetelMasolando(QStringLiteral("afa_kulcs"), 0));
    EXPECT_FALSE(items::tetelMasolando(QStringLiteral("afa_kulcs"), 6));
}

TEST_F(TetelEditTest, CopyingInsertsWriteWhatTheirModeCopies)
{
    const int szulo = item(QStringLiteral("Szülő"), 0, -1);
    const int forras = item(QStringLiteral("Forrás"));
    // The source gets a telling value in the columns that are read back, so an empty text or a
    // zero in the copy means the column was left out.
    exec("UPDATE tetel SET szoveges_kod = 'SZK', tetel_kapcsolat_szulo = $1, webboltban = 1, vonalkod = '599001', "
         "lang_00000409 = 'Source', utolsobeszerzesiar = 500, utolsobeszerzesiardatuma = '2026-01-02', sor2 = 'S2', "
         "tetel_tipus = 4 WHERE kod = $2",
         {szulo, forras});
    struct Expect {
        int mode;
        // textCode also stands for the parent link and the web shop flag, which the modes copy or
        // drop together with the text code.
        bool names, barcode, textCode;
    };
    for (const Expect& e : {Expect{1, false, true, true}, Expect{2, true, true, true}, Expect{3, true, false, true},
                            Expect{4, false, false, true}, Expect{5, true, false, false}}) {
        SCOPED_TRACE(e.mode);
        auto t = openOn(forras);
        t->Ujtetel(e.mode);
        // Modes 1 and 4 leave the name empty, and a post without a name is refused, so one is
        // typed in.
        if (!e.names) set(*t, "lang_0000040e", QStringLiteral("Másolat"));
        t->Rogzites();
        // After the save the window stands on the new row. The assertion below stops the round if
        // it still stands on the source, whose values would make the copy look right.
        const int uj = int(t->TetelZQuery().fieldByName(QStringLiteral("kod")).asInteger());
        ASSERT_NE(uj, forras);
        // The cast and the coalesce turn numbers, dates and nulls into text, so one comparison
        // serves every column.
        auto col = [&](const char* c) {
            return scalar(QStringLiteral("SELECT coalesce(%1::text, '') FROM tetel WHERE kod = $1").arg(QLatin1String(c)), {uj});
        };
        EXPECT_EQ(col("lang_0000040e"), e.names ? QStringLiteral("Forrás") : QStringLiteral("Másolat"));
        EXPECT_EQ(col("lang_00000409"), e.names ? QStringLiteral("Source") : QString());
        EXPECT_EQ(col("vonalkod"), e.barcode ? QStringLiteral("599001") : QString());
        EXPECT_EQ(col("szoveges_kod"), e.textCode ? QStringLiteral("SZK") : QString());
        EXPECT_EQ(col("tetel_kapcsolat_szulo"), e.textCode ? QString::number(szulo) : QStringLiteral("0"));
        EXPECT_EQ(col("webboltban"), e.textCode ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(col("utolsobeszerzesiar"), QStringLiteral("0.0000"));
        EXPECT_EQ(col("utolsobeszerzesiardatuma"), QString());
        // Carried in every mode.
        EXPECT_EQ(col("sor2"), QStringLiteral("S2"));
        EXPECT_EQ(col("tetel_tipus"), QStringLiteral("4"));
        EXPECT_EQ(col("hasznalatban"), QStringLiteral("1"));
    }
    // After a copying insert the next plain one uses the setting again (0):
    // the defaults, not a copy.
    auto t = openOn(forras);
    t->Ujtetel(2);
    // The copy is cancelled, not saved, and its mode must still not carry over to the next insert.
    t->Visszavonas();
    t->Ujtetel();
    EXPECT_EQ(get(*t, "lang_0000040e"), QString());
    EXPECT_EQ(get(*t, "tizedesjegy"), QStringLiteral("2"));
    EXPECT_EQ(get(*t, "afa_kulcs"), QStringLiteral("1"));
    EXPECT_EQ(get(*t, "mennyisegi_egyseg"), QStringLiteral("1"));
    EXPECT_EQ(get(*t, "webboltban"), QStringLiteral("1"));
    // The default category is the level 3 row marked ures. Its code is looked up because the test
    // does not fix that number.
    EXPECT_EQ(get(*t, "fajta3"), scalar("SELECT kod FROM tetel_fajtak WHERE fajta_kod = 3 AND ures = 1"));
    t->Visszavonas();
}

TEST_F(TetelEditTest, ChecksRunInOrderAndRefuseThePost)
{
    const int n = count("SELECT count(*) FROM tetel");
    TetelTorzs t(dm());
    t.setInteractive(true);
    t.FormShow();
    // Several fields are spoiled at once, so the order of the checks alone decides which message
    // appears. Each round of the loop then mends one field and uncovers the next message.
    t.Ujtetel(0);
    set(t, "lang_0000040e", QString());
    set(t, "tetel_tipus", QVariant());
    set(t, "afa_kulcs", 0);
    set(t, "tetel_azonosito_kod", QString());
    set(t, "mennyisegi_egyseg", 0);
    set(t, "sor2", QString(61, u'S'));
    // What a refused post must show and where the focus must go, followed by the field and value
    // that let the next round get one check further.
    struct Step {
        const char* message;
        items::TetelFokusz focus;
        const char* field;
        QVariant fix;
    };
    // The first fix is itself too long, 101 characters, and so sets up the second message. The
    // name then becomes three blanks, which passes the check for an empty name. The second line
    // ends as 60 letters and two blanks, which passes the limit of 60, so trailing blanks do not
    // count.
    const Step steps[] = {
        {"A név mező nem maradhat üresen!", items::TetelFokusz::Nev, "lang_0000040e", QString(101, u'N')},
        // No longer than a document line carries: the item can be invoiced.
        {"A tétel neve legfeljebb 100 karakter hosszú lehet (minden nyelven), mert a bizonylatok tételsora ennél "
         "hosszabb nevet nem tud hordozni!",
         items::TetelFokusz::Nev, "lang_0000040e", QStringLiteral("   ")},
        {"A név 2. sora legfeljebb 60 karakter hosszú lehet, mert a bizonylatok tételsora ennél hosszabbat nem tud "
         "hordozni!",
         items::TetelFokusz::Nev, "sor2", QString(60, u'S') + QStringLiteral("  ")},
        {"A tétel típus mező nem maradhat üresen!", items::TetelFokusz::TetelTipus, "tetel_tipus", 1},
        {"Az ÁFA kulcs mező nem maradhat üresen!", items::TetelFokusz::AfaKulcs, "afa_kulcs", 1},
        {"A tétel azonosító mező nem maradhat üresen!", items::TetelFokusz::TetelAzonosito, "tetel_azonosito_kod",
         QStringLiteral("1234")},
        {"A mennyiségi egység mező nem maradhat üresen!", items::TetelFokusz::MennyisegiEgyseg, "mennyisegi_egyseg", 1},
    };
    QList<items::TetelFokusz> focused;
    // Collects the focus requests. Only the last one is compared, so earlier rounds may leave
    // theirs in the list.
    QObject::connect(&t, &TetelTorzs::fokusz, [&](items::TetelFokusz f) { focused << f; });
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        expect(QString::fromUtf8(s.message));
        EXPECT_THROW(t.TetelZQuery().post(), SilentAbort);
        // A refused post keeps the insert open with its values, which is what lets the loop go on
        // with the same record.
        EXPECT_TRUE(t.editor().isInserting());
        ASSERT_FALSE(focused.isEmpty());
        EXPECT_EQ(focused.last(), s.focus);
        set(t, s.field, s.fix);
    }
    t.TetelZQuery().post();
    EXPECT_EQ(count("SELECT count(*) FROM tetel"), n + 1);
    const QString kod = get(t, "kod");
    // The blanks before the semicolon are the three-blank name left by the steps above.
    EXPECT_EQ(audit(QStringLiteral("TÉTEL")), QStringList{QStringLiteral("Új tétel rögzítve:    ; ") + kod});
    // The unit of the new item is the next one's default.
    EXPECT_EQ(scalar("SELECT default_mennyisegi_egyseg FROM _setup_main"), QStringLiteral("1"));
}

TEST_F(TetelEditTest, RightsAreCheckedWhereTheItemIsWritten)
{
    const int n = count("SELECT count(*) FROM tetel");
    TetelTorzs t(dm());
    t.setInteractive(true);
    t.FormShow();
    // The right is changed in the database while the window is already open, so the refusal shows
    // that it is read at the moment of the action and not when the window opens.
    setRight(QStringLiteral("i"), 0);
    expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_THROW(t.Ujtetel(0), SilentAbort);
    // The refusal comes before any record is opened, so there is nothing to cancel here.
    EXPECT_FALSE(t.editor().isEditing());
    // The right taken away while the new item is open: the write refuses.
    setRight(QStringLiteral("i"), 1);
    t.Ujtetel(0);
    set(t, "lang_0000040e", QStringLiteral("Tiltott"));
    set(t, "tetel_azonosito_kod", QStringLiteral("1"));
    setRight(QStringLiteral("i"), 0);
    expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_THROW(t.TetelZQuery().post(), SilentAbort);
    EXPECT_EQ(count("SELECT count(*) FROM tetel"), n);
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL")).isEmpty());
    // The refused post left the insert open. It has to be dropped before the list is reloaded for
    // the next part.
    t.Visszavonas();
    // No edit right: no edit.
    const int k = item(QStringLiteral("Meglévő"));
    // The item was inserted after the window had loaded its list, so locate finds it only after a
    // refresh.
    t.RefreshData(true);
    ASSERT_TRUE(t.TetelZQuery().locate(QStringLiteral("kod"), k));
    setRight(QStringLiteral("e"), 0);
    expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_THROW(t.Modositas(), SilentAbort);
}

TEST_F(TetelEditTest, InactiveOnlyWithoutFreeStock)
{
    const int szabad = item(QStringLiteral("Szabad készletes"));
    const int foglalt = item(QStringLiteral("Csak foglalt"));
    stock(szabad, 1, "2");
    // Nothing free but 3 reserved, so the fixture stores a total stock of 3. The item may still
    // become inactive, because the rule looks at free stock only.
    stock(foglalt, 1, "0", "3");
    auto t = openOn(szabad);
    t->Modositas();
    expect(QStringLiteral("Inaktívvá csak készlettel nem rendelkező tétel tehető!"));
    // The refusal comes when the value is set, not at the save, and the field keeps its 1.
    EXPECT_THROW(set(*t, "hasznalatban", 0), SilentAbort);
    EXPECT_EQ(get(*t, "hasznalatban"), QStringLiteral("1"));
    t->Visszavonas();
    ASSERT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), foglalt));
    t->Modositas();
    set(*t, "hasznalatban", 0);
    t->Rogzites();
    EXPECT_EQ(scalar("SELECT hasznalatban FROM tetel WHERE kod = $1", {foglalt}), QStringLiteral("0"));
}

TEST_F(TetelEditTest, AnItemOnADocumentStaysAnUnusedOneGoesWithItsPrices)
{
    const int hasznalt = item(QStringLiteral("Bizonylaton"));
    const int szabad = item(QStringLiteral("Sehol"));
    // A single movement without a header is enough to count as use.
    exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg) VALUES (NULL, $1, 1)", {hasznalt});
    ASSERT_EQ(count("SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = $1", {szabad}), 2);
    auto t = openOn(hasznalt);
    expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    // The second box of the same deletion: first the question is answered with yes, then this
    // refusal follows. Only a part of its text is matched.
    expectContaining(QStringLiteral("A törlés nem lehetséges"));
    EXPECT_ANY_THROW(t->Torles());
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod = $1", {hasznalt}), 1);
    // The prices must survive as well: a refused deletion may not leave the item stripped of them.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = $1", {hasznalt}), 2);
    // A stock row alone keeps it too.
    const int raktaron = item(QStringLiteral("Raktáron"));
    stock(raktaron, 1, "0");
    // Runs the statement without the window, so here the database itself refuses, even for a stock
    // row of zero.
    EXPECT_ANY_THROW(exec("DELETE FROM tetel WHERE kod = $1", {raktaron}));

    ASSERT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), szabad));
    expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    t->Torles();
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod = $1", {szabad}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egysegar WHERE tetel_kod = $1", {szabad}), 0);
    // One line only, so the refused deletion left no trace in the audit.
    EXPECT_EQ(audit(QStringLiteral("TÉTEL")), QStringList{QStringLiteral("Törölve: Sehol; ") + QString::number(szabad)});
}

} // namespace
