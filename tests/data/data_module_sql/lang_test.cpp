/*
 * Checks how program texts are looked up in the lang_text table, and how a text not yet there is
 * added during the lookup. A test usually picks the user's language, asks for a text through the
 * language service or the data module, then checks both the text handed back and the rows left in
 * the table. The later tests cover texts taken from widgets, the in-memory copy that can stand in
 * for the table, and the languages and phrases of documents.
 */
#include <thread>

#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/lang_service.h"
#include "data/z_query.h"
#include "dm_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "platform/widgets/dataset_model.h"
#include "support/test_dm.h"

namespace {

class LangTexts : public DmFixture {
protected:
    LangTexts() : DmFixture("dm_lang") {}

    // The upsert lets a test switch the same user's language several times, since a second plain
    // insert would meet the existing userid. The reload must come after it, so that the data
    // module works with the new row.
    void setUserLanguage(const QString& lang, int multilang)
    {
        main().exec(QStringLiteral("INSERT INTO _setup (userid, lang, multilangmode) VALUES ($1, $2, $3) "
                                   "ON CONFLICT (userid) DO UPDATE SET lang = $2, multilangmode = $3"),
                    {IniFunct::MainTable.UserId, lang, multilang});
        ReloadLangSettings(dm());
    }
    // The type is part of the search, so a label's row (LABL) is not counted when a test asks for
    // TEXT.
    int rows(const QString& form, const QString& object, const QString& type = QStringLiteral("TEXT"))
    {
        return count(QStringLiteral("SELECT count(*) FROM lang_text WHERE lang_formname = $1 AND lang_object = $2 "
                                    "AND lang_object_type = $3"),
                     {form, object, type});
    }
    QString column(const QString& col, const QString& form, const QString& object,
                   const QString& type = QStringLiteral("TEXT"))
    {
        // A column name can't be a bound parameter, so `col` is joined into the statement. This
        // also lets a test pass an expression, such as length(lang_0000040e).
        return scalar(QStringLiteral("SELECT ") + col
                          + QStringLiteral(" FROM lang_text WHERE lang_formname = $1 AND lang_object = $2 "
                                           "AND lang_object_type = $3"),
                      {form, object, type});
    }
    void addText(const QString& form, const QString& key, const QString& hu, const QVariant& en)
    {
        // The backslashes keep two question marks and the closing quote from being read as a
        // trigraph; the stored value is three plain question marks.
        main().exec(QStringLiteral("INSERT INTO lang_text (lang_0000040e, lang_00000409, lang_00000407, lang_formname, "
                                   "lang_object_type, lang_object) VALUES ($1, $2, '?\?\?', $3, 'TEXT', $4)"),
                    {hu, en, form, key});
    }
};

TEST_F(LangTexts, HungarianUserGetsTheDefaultAndTheMissingKeyIsAddedOnce)
{
    QString text;
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("betoltesi_hiba"), text, QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(text, QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("betoltesi_hiba")), 1);
    EXPECT_EQ(column(QStringLiteral("lang_0000040e"), QStringLiteral("All"), QStringLiteral("betoltesi_hiba")),
              QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(column(QStringLiteral("lang_00000409"), QStringLiteral("All"), QStringLiteral("betoltesi_hiba")),
              QStringLiteral("???"));
    EXPECT_EQ(column(QStringLiteral("lang_00000407"), QStringLiteral("All"), QStringLiteral("betoltesi_hiba")),
              QStringLiteral("???"));

    // Someone edits the Hungarian column: Hungarian users still see the
    // program's own text, and no further row is added.
    main().exec(QStringLiteral("UPDATE lang_text SET lang_0000040e = 'Átírva' WHERE lang_object = 'betoltesi_hiba'"));
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("betoltesi_hiba"), text, QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(text, QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("betoltesi_hiba")), 1);
}

TEST_F(LangTexts, LanguageInForceDecidesWhatIsShown)
{
    // One row of the table below: the user's language and mode, the English text stored
    // beforehand, the text expected back, and the number of rows for the key after two lookups.
    struct Case {
        const char* lang;
        int multilang;
        QVariant english; // of an existing row; invalid: no row yet
        const char* shown;
        int rowsAfter;
    };
    // For example, the second case stores "Load error" and reads it back because English is in
    // force with mode 1. The third has mode 0 and no row, so the lookup gives the Hungarian
    // default and leaves one new row.
    const Case cases[] = {
        {"00000409", 1, QStringLiteral("???"), "???", 1},          // untranslated yet
        {"00000409", 1, QStringLiteral("Load error"), "Load error", 1},
        {"00000409", 0, QVariant(), "Betöltés hiba", 1},          // mode 0: default, still added
        {"00000409", 1, QStringLiteral(""), "Betöltés hiba", 1},  // blanked: default, no new row
        {"00000409", 1, QVariant(), "Betöltés hiba", 1},          // missing: default, added
        {"0000040E", 1, QStringLiteral("Load error"), "Betöltés hiba", 1},
        {"00000419", 1, QStringLiteral("Load error"), "Betöltés hiba", 1}, // no column for it
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case has a key of its own, k0, k1 and so on, so a row left by one case can't change
        // the count of the next. The number matches the one in the trace.
        const QString key = QStringLiteral("k") + QString::number(n++);
        setUserLanguage(QString::fromLatin1(c.lang), c.multilang);
        // An empty string is still a valid QVariant, so the blanked case gets a row, while
        // QVariant() leaves the key missing.
        if (c.english.isValid()) addText(QStringLiteral("Form1"), key, QStringLiteral("Betöltés hiba"), c.english);
        // The starting value differs from every expected text, so a lookup that left the output
        // alone would be noticed.
        QString text = QStringLiteral("előző");
        langOf(dm()).GetLangText(QStringLiteral("Form1"), key, text, QStringLiteral("Betöltés hiba"));
        EXPECT_EQ(text, QString::fromUtf8(c.shown));
        // The second lookup meets the row that the first one found or added; a repeated insert
        // would show in the count.
        langOf(dm()).GetLangText(QStringLiteral("Form1"), key, text, QStringLiteral("Betöltés hiba"));
        EXPECT_EQ(rows(QStringLiteral("Form1"), key), c.rowsAfter);
    }
}

TEST_F(LangTexts, EmptyDefaultLeavesTheOutputAndAddsNothing)
{
    // With no default there is nothing to store or show, so the caller's earlier value has to
    // survive.
    QString text = QStringLiteral("marad");
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("ures"), text, QString());
    EXPECT_EQ(text, QStringLiteral("marad"));
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("ures")), 0);
}

TEST_F(LangTexts, LongDefaultIsStoredCutAndShownWhole)
{
    // The stored text is cut to 500 characters, not bytes: 600 of these letters take 1200 bytes in
    // UTF-8. The caller still gets all 600.
    const QString longText = QString(600, u'é');
    QString text;
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("hosszu"), text, longText);
    EXPECT_EQ(text, longText);
    EXPECT_EQ(column(QStringLiteral("length(lang_0000040e)"), QStringLiteral("All"), QStringLiteral("hosszu")),
              QStringLiteral("500"));
    // The stored text now differs from the default, which must neither shorten the result nor add
    // a second row.
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("hosszu"), text, longText);
    EXPECT_EQ(text, longText);
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("hosszu")), 1);
}

// The longest window class names are well over 40 characters.
TEST_F(LangTexts, LongWindowNameGetsItsText)
{
    // This name has 58 characters.
    const QString form = QStringLiteral("TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm");
    QString text;
    langOf(dm()).GetLangText(form, QStringLiteral("cim"), text, QStringLiteral("Összevont lista"));
    EXPECT_EQ(text, QStringLiteral("Összevont lista"));
    EXPECT_EQ(rows(form, QStringLiteral("cim")), 1);
}

TEST_F(LangTexts, MissingTextInsideTheCallersTransactionKeepsItUsable)
{
    // In PostgreSQL a failed statement normally blocks the rest of its transaction until a
    // rollback. The lookup therefore has to undo its own failed insert alone, or the next lookup
    // would fail and the caller's update would be lost. The update before the failure and the
    // lookup after it check both sides.
    platform::db::Transaction tr(main());
    main().exec(QStringLiteral("UPDATE tulajdonos SET nev1 = 'Cég'"));
    QString text;
    // A text too long for its key column fails alone.
    EXPECT_THROW(langOf(dm()).GetLangText(QStringLiteral("All"), QString(150, u'k'), text, QStringLiteral("x")),
                 platform::db::DbError);
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("tranz"), text, QStringLiteral("Tranzakcióban"));
    tr.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev1 FROM tulajdonos")), QStringLiteral("Cég"));
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("tranz")), 1);
}

TEST_F(LangTexts, TwoSessionsMeetingOneNewKeyAddOneRow)
{
    // The first session adds the key inside a transaction it has not ended;
    // the second one meets the same key meanwhile and waits for it.
    platform::db::Transaction tr(main());
    QString text;
    langOf(dm()).GetLangText(QStringLiteral("All"), QStringLiteral("kozos"), text, QStringLiteral("Közös"));
    // Copied before the thread starts, so the second data module opens its own session without
    // touching the main connection.
    const auto params = main().params();
    QString otherText;
    std::thread other([&] {
        testsupport::OwnedDm secondDm(params);
        TDM& second = secondDm.dm();
        langOf(second).GetLangText(QStringLiteral("All"), QStringLiteral("kozos"), otherText, QStringLiteral("Közös"));
    });
    // Gives the second session time to reach the uncommitted key. If it comes later, it simply
    // finds the committed row and the checks hold just the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tr.commit();
    // The thread writes `otherText`, so it may be read only after the join.
    other.join();
    EXPECT_EQ(otherText, QStringLiteral("Közös"));
    EXPECT_EQ(rows(QStringLiteral("All"), QStringLiteral("kozos")), 1);
}

TEST_F(LangTexts, ComponentTypesCaptionsAndSeparator)
{
    QWidget form;
    form.setObjectName(QStringLiteral("TTestForm"));
    auto* label = new QLabel(QStringLiteral("Név:"), &form);
    label->setObjectName(QStringLiteral("NevLabel"));
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("NevEdit"));
    QMenu menu;
    // This is an ordinary menu action whose text is a dash, not one made with addSeparator.
    QAction* sep = menu.addAction(QStringLiteral("-"));
    sep->setObjectName(QStringLiteral("N1"));
    QAction* open = menu.addAction(QStringLiteral("Megnyitás"));
    open->setObjectName(QStringLiteral("MegnyitasMenu"));
    QAction act(QStringLiteral("Mentés"));
    act.setObjectName(QStringLiteral("MentesAction"));

    // One Qt class can give two types: the QAction added to a menu is MITM, the one standing alone
    // is ACTN.
    EXPECT_EQ(LangObjectType(label), QStringLiteral("LABL"));
    EXPECT_EQ(LangObjectType(open), QStringLiteral("MITM"));
    EXPECT_EQ(LangObjectType(&act), QStringLiteral("ACTN"));

    setUserLanguage(QStringLiteral("00000409"), 1);
    QString text;
    dm().GetLangObject(QStringLiteral("TTestForm"), label, text);
    EXPECT_EQ(text, QStringLiteral("???"));
    EXPECT_EQ(column(QStringLiteral("lang_0000040e"), QStringLiteral("TTestForm"), QStringLiteral("NevLabel"),
                     QStringLiteral("LABL")),
              QStringLiteral("Név:"));

    // A dash comes back as it is, and no row is added for translation.
    dm().GetLangObject(QStringLiteral("TTestForm"), sep, text);
    EXPECT_EQ(text, QStringLiteral("-"));
    EXPECT_EQ(rows(QStringLiteral("TTestForm"), QStringLiteral("N1"), QStringLiteral("MITM")), 0);

    // A line edit has no text type, so the output is overwritten with the fixed message for
    // unknown types.
    text = QStringLiteral("x");
    dm().GetLangObject(QStringLiteral("TTestForm"), edit, text);
    EXPECT_EQ(text, QStringLiteral("!! ismeretlen típus !!"));

    // Mode 0 shows the action's own text but still records it, as GetLangText does.
    setUserLanguage(QStringLiteral("0000040E"), 0);
    dm().GetLangObject(QStringLiteral("TTestForm"), &act, text);
    EXPECT_EQ(text, QStringLiteral("Mentés"));
    EXPECT_EQ(rows(QStringLiteral("TTestForm"), QStringLiteral("MentesAction"), QStringLiteral("ACTN")), 1);
}

TEST_F(LangTexts, RadioGroupItemsAndGridColumns)
{
    QGroupBox group(QStringLiteral("Fizetés"));
    group.setObjectName(QStringLiteral("FizmodGroup"));
    // The buttons are children of the group, and their order of creation gives the item index used
    // below.
    for (const char* t : {"Készpénz", "Átutalás", "Kártya"}) new QRadioButton(QString::fromUtf8(t), &group);
    EXPECT_EQ(LangObjectType(&group), QStringLiteral("RGRP"));
    QString text;
    // Every call overwrites `text`, so after the loop it holds the item of index 2, "Kártya".
    for (int i = 0; i < 3; ++i) dm().GetLangSubObject(QStringLiteral("TTestForm"), &group, text, i);
    EXPECT_EQ(text, QStringLiteral("Kártya"));
    // Each item is stored under the group's name, a percent sign and its index, so sorting by
    // lang_object gives the items back in their order.
    const auto objects = main().exec(QStringLiteral(
        "SELECT lang_object, lang_0000040e FROM lang_text WHERE lang_object_type = 'RGIT' ORDER BY lang_object"));
    ASSERT_EQ(objects.rowCount(), 3);
    EXPECT_EQ(objects.asString(0, 0), QStringLiteral("FizmodGroup%0"));
    EXPECT_EQ(objects.asString(1, 0), QStringLiteral("FizmodGroup%1"));
    EXPECT_EQ(objects.asString(2, 0), QStringLiteral("FizmodGroup%2"));
    EXPECT_EQ(objects.asString(1, 1), QStringLiteral("Átutalás"));

    TZQuery q(&main());
    q.sql().setText(QStringLiteral("SELECT kod, nev1 FROM tulajdonos"));
    q.open();
    // The display label supplies the text, while the key is built from the field name. Column 1 is
    // nev1, as kod is column 0, which gives TulajGrid%nev1.
    q.fieldByName(QStringLiteral("nev1")).setDisplayLabel(QStringLiteral("Név"));
    platform::ui::DatasetModel model(&q);
    QTableView grid;
    grid.setObjectName(QStringLiteral("TulajGrid"));
    grid.setModel(&model);
    dm().GetLangSubObject(QStringLiteral("TTestForm"), &grid, text, 1);
    EXPECT_EQ(text, QStringLiteral("Név"));
    EXPECT_EQ(rows(QStringLiteral("TTestForm"), QStringLiteral("TulajGrid%nev1"), QStringLiteral("GCOL")), 1);

    // A plain label has no items or columns, so asking for one gives the unknown type message.
    QLabel label(QStringLiteral("x"));
    dm().GetLangSubObject(QStringLiteral("TTestForm"), &label, text, 0);
    EXPECT_EQ(text, QStringLiteral("!! ismeretlen típus !!"));
}

TEST_F(LangTexts, InMemoryCopyIsFilledSearchedByPrefixAndSwitchedOff)
{
    setUserLanguage(QStringLiteral("00000409"), 1);
    addText(QStringLiteral("TPartnerForm"), QStringLiteral("torles_kerdes"), QStringLiteral("Törli?"),
            QStringLiteral("Delete?"));
    // The same call works as a switch: here it fills and opens the copy, and the second call
    // further down closes it.
    dm().Get_Lang_Text_To_Local_MemDatabase();
    ASSERT_TRUE(dm().Lang_textMemory()->isActive());
    EXPECT_GE(dm().Lang_textMemory()->recordCount(), 1);
    EXPECT_TRUE(dm().Startup.Status().isEmpty());

    // Reads come from the copy now: a change in the table is not seen.
    main().exec(QStringLiteral("UPDATE lang_text SET lang_00000409 = 'Changed' WHERE lang_object = 'torles_kerdes'"));
    QString text;
    // Form, key and type may each be just the beginning of the stored value: TPartner finds
    // TPartnerForm, torles finds torles_kerdes, and TE finds TEXT.
    langOf(dm()).GetLangAll(QStringLiteral("TPartner"), QStringLiteral("torles"), text, QStringLiteral("TE"));
    EXPECT_EQ(text, QStringLiteral("Delete?"));
    text = QStringLiteral("marad");
    // No form in the copy begins with TTetelForm, and a search without a match leaves the output
    // alone.
    dm().GetLangAll_Local(QStringLiteral("TTetelForm"), QStringLiteral("torles"), text, QStringLiteral("TEXT"));
    EXPECT_EQ(text, QStringLiteral("marad"));

    dm().Get_Lang_Text_To_Local_MemDatabase();
    EXPECT_FALSE(dm().Lang_textMemory()->isActive());
    // With the copy closed the lookup reads the table again, so the change made earlier appears.
    langOf(dm()).GetLangAll(QStringLiteral("TPartnerForm"), QStringLiteral("torles_kerdes"), text, QStringLiteral("TEXT"));
    EXPECT_EQ(text, QStringLiteral("Changed"));
}

TEST_F(LangTexts, FillingTheCopyFailsWithTheMessage)
{
    // A transaction already open on the main connection makes the fill fail.
    platform::db::Transaction tr(main());
    // The reply has to be queued first, because the fixture counts a box without one as a failure.
    answers.push_back(QMessageBox::Ok);
    dm().Get_Lang_Text_To_Local_MemDatabase();
    // Stops the test here if no box came, since the next lines read boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Hiba a lokális nyelvi fájl lértehozásakor!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Lumaro dialog"));
}

TEST_F(LangTexts, DocumentLanguagesAndPhrases)
{
    TLangKeyInfo info;
    // An old name is put in first to show that the lookup replaces it.
    info.key_name = QStringLiteral("régi");
    langOf(dm()).GetLangKeyInfo(QStringLiteral("00000409"), info);
    EXPECT_EQ(info.key_code, QStringLiteral("00000409"));
    EXPECT_EQ(info.key_order, 2);
    EXPECT_EQ(info.key_name, QStringLiteral("Angol"));
    EXPECT_EQ(info.carset, QStringLiteral("0 - ANSI_CHARSET"));
    EXPECT_EQ(info.key_code_withname, QStringLiteral("Angol [00000409]"));
    // The quotes are taken as part of the code, so it matches no language. The fields filled by
    // the call before are then emptied rather than left standing.
    langOf(dm()).GetLangKeyInfo(QStringLiteral("x' OR '1'='1"), info);
    EXPECT_TRUE(info.key_code.isEmpty());
    EXPECT_TRUE(info.key_name.isEmpty());

    main().exec(QStringLiteral("INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409) "
                               "VALUES (7, 'Számla', 'Invoice')"));
    QString text = QStringLiteral("x");
    langOf(dm()).GetBizonylat_nyelvInfo(7, QStringLiteral("lang_00000409"), text);
    EXPECT_EQ(text, QStringLiteral("Invoice"));
    // No phrase has the number 8, and the "Invoice" of the previous call must not remain.
    // GetLangText differs here, as it keeps the caller's value when it has nothing to give.
    langOf(dm()).GetBizonylat_nyelvInfo(8, QStringLiteral("lang_00000409"), text);
    EXPECT_TRUE(text.isEmpty());
    // Only columns of the document languages are read.
    langOf(dm()).GetBizonylat_nyelvInfo(7, QStringLiteral("order_field"), text);
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
