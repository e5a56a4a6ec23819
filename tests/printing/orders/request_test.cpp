// The request for quote: quantities only, every line in entry order, no
// clause, the copies of its setting, the owner who names no deadlines, and
// the second-language twins.

#include "order_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using printing::TQuickRep_arajalatkero;

namespace {

// Adds a request builder to the shared order fixture. Each test stores a document, lays it out
// with Elrendez and looks the printed items up by control name. The tests that change the copy
// setting or the owner's tax number write a fixed value back in their last line. The checks before
// that are EXPECTs, which do not leave the function, so a failed check does not skip the
// write-back.
class RequestTest : public OrderPrintTest {
protected:
    // Fixes the third argument of rendeles at 15, so that callers vary just the lines and the
    // partner; 504 is the partner unless a test names another.
    static int keres(const QList<Sor>& sorok, int partner = 504) { return rendeles(sorok, partner, 15); }
};

TEST_F(RequestTest, QuantitiesOnlyEveryLineInEntryOrder)
{
    // The items are entered as 102, 100, 101 on purpose: sorted by item the quantities would read
    // 2,5,3, in entry order they read 3,2,5.
    const int kod = keres({{102, Decimal(3), std::nullopt}, {100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}});
    // A line kept off main documents prints here all the same.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1 AND tetel_kod = 101")
                                         .arg(kod));
    const auto d = layout<TQuickRep_arajalatkero>(kod)->Elrendez(1);
    // The expected text comes from the stored rows sorted by kod. The query does not filter on the
    // flag set above, so the hidden line counts too.
    const QString sorrend = one(QStringLiteral("SELECT string_agg(to_char(mennyiseg, 'FM990'), ',' ORDER BY kod) "
                                               "FROM raktar_mozgas WHERE fej_kod = $1::int"),
                                {kod});
    // Joined, the printed texts are "3,00,2,00,5,00"; taking out ",00" leaves "3,2,5", the form
    // the query gives.
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg").join(u',').remove(QStringLiteral(",00")), sorrend);
    // Two empty results would also be equal, so the number of lines is checked on its own.
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg").size(), 3);
    // An empty list means the control printed no item at all; an item with blank text would still
    // be listed and fail here.
    for (const char* c : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_brutto_arbevetel",
                          "QRDBText_afa_szazalek", "QRLabel_10105", "QRLabel_10115", "QRLabel_10125", "QRLabel_10130",
                          "QRLabel_kerekites", "QRExpr_Nettoosszeg", "QRDBText_zaradek"})
        EXPECT_TRUE(controlTexts(d, c).isEmpty()) << c;
    const QString t = text(d);
    for (const QString& s : {QStringLiteral("ÁRAJÁNLATKÉRŐ"), QStringLiteral("Kiállító:"), QStringLiteral("Szállító:"),
                             QStringLiteral("Ajánlatkérő száma"), QStringLiteral("Mennyiség"), QStringLiteral("Mee"),
                             szamOf(kod)})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
}

TEST_F(RequestTest, CopiesOfItsSetting)
{
    const int kod = keres({{100, Decimal(1), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arajanlatkero_peldanyszam = 2"));
    auto l = layout<TQuickRep_arajalatkero>(kod);
    l->Print_all(false);
    // With the setting at 2, one Print_all run leaves one file per copy.
    EXPECT_EQ(m_out->files.size(), 2);
    // After the run the layout no longer holds the code of the printed document.
    EXPECT_EQ(l->BizonylatKod, 0);
    for (const QString& f : m_out->files) EXPECT_TRUE(pdfText(f).contains(QStringLiteral("ÁRAJÁNLATKÉRŐ")));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arajanlatkero_peldanyszam = 1"));
}

TEST_F(RequestTest, OwnerWithoutDeadlinesAndTheStornoSentence)
{
    // The request to be cancelled is stored first, because the head of the second one refers to it
    // by code.
    const int regi = keres({{101, Decimal(1), std::nullopt}});
    const int kod = keres({{100, Decimal(1), std::nullopt}});
    // Both dates and the payment method are filled in, so when they are missing from the print it
    // is due to the owner and not to empty data.
    fej(kod, QStringLiteral("telj_datum = '2026-03-02', fiz_hatarido = '2026-03-30', fizetesmod_kod = 2, "
                            "sztornozott_bizonylat_kod = %1")
                 .arg(regi));
    // One owner: the tax number that is written to the database, and whether the deadline and
    // payment controls are expected with it.
    struct Eset {
        const char* adoszam;
        bool hataridok;
    };
    // The same document is laid out for both owners, each time by a new layout made after the
    // update; nothing but the tax number differs.
    for (const Eset& e : {Eset{"12345676-2-13", true}, Eset{"90417326-2-13", false}}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '%1'").arg(QString::fromLatin1(e.adoszam)));
        const auto d = layout<TQuickRep_arajalatkero>(kod)->Elrendez(1);
        for (const char* c : {"QRLabel_60050", "QRDBText_telj_datum", "QRLabel_60060", "QRDBText_fiz_hatarido",
                              "QRLabel_60065", "QRDBText_fizetesmod_szla"})
            EXPECT_EQ(controlTexts(d, c).size(), e.hataridok ? 1 : 0) << e.adoszam << " " << c;
        // The number, the date and the currency must stay for both owners, so leaving out the
        // deadlines may not take their neighbours along.
        for (const char* c : {"QRDBText_bizonylatszam2", "QRDBText_kelte", "QRDBText_deviza_nev"})
            EXPECT_EQ(controlTexts(d, c).size(), 1) << c;
        // The sentence quotes the number of the cancelled request (regi), not that of the request
        // being printed.
        EXPECT_EQ(controlTexts(d, "QRDBText_sztorno_megjegyzes"),
                  QStringList{QStringLiteral("Ez a dokumentum sztornózza a ") + szamOf(regi)
                              + QStringLiteral(" számú dokumentumot!")});
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
}

TEST_F(RequestTest, SecondLanguageTwinsAndDraftNumber)
{
    // Rows with these four keys are removed first, so that the texts inserted next are the ones
    // found.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylat_nyelv WHERE order_field IN (60045, 10095, 10100, 10160)"));
    // The two language columns end in Windows language identifiers: 040e is Hungarian, 0409 is
    // English. The _lang controls checked below take the English text.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409) VALUES "
                                                    "(60045, 'Ajánlatkérő száma', 'Request number'), (10095, 'Mennyiség', 'Quantity'), "
                                                    "(10100, 'Mee', 'Unit'), (10160, 'Szállító:', 'Supplier:')"));
    // Partner 505 replaces the default 504 here; the twin captions and the translated item name
    // are expected on this partner's document.
    const int kod = keres({{100, Decimal(1), std::nullopt}}, 505);
    const auto d = layout<TQuickRep_arajalatkero>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_60045_lang"), QStringList{"Request number"});
    for (const char* c : {"QRLabel_10095_lang", "QRLabel_10100_lang", "QRLabel_10160_lang", "QRDBText_masodik_sor_langtext"})
        EXPECT_EQ(controlTexts(d, c).size(), 1) << c;
    EXPECT_EQ(controlTexts(d, "QRDBText_masodik_sor_langtext"), QStringList{"Table"});
    // The final document was laid out above; from here the draft of the same code is laid out,
    // chosen by the second argument of layout. Both number controls then show eight question marks
    // in place of a number.
    piszkozat(kod);
    const auto p = layout<TQuickRep_arajalatkero>(kod, 1)->Elrendez(1);
    EXPECT_EQ(controlTexts(p, "QRDBText_bizonylatszam"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(p, "QRDBText_bizonylatszam2"), QStringList{"????????"});
    // The draft rows are removed by the document's code, the lines and texts before the head they
    // point to through fej_kod.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_bizonylatszoveg_fej WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _prev_raktar_mozgas_fej WHERE kod = %1").arg(kod));
}

} // namespace
