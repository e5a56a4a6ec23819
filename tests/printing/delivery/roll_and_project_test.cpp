// The delivery note on a paper roll and the project consumption note.

#include <algorithm>
#include <functional>

#include "delivery_fixture.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "printing/delivery/szallitobizonylat_valtozatok.h"
#include "printing/szamla_tekercs.h"
#include "platform/report/text_metrics.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace deliverytest;
using printing::TQuickRep_projektfelhasznalas;
using printing::TQuickRep_szallitobizonylat;
using printing::TQuickRep_szallitobizonylat2;

namespace {

// Empty fixtures: the setup all comes from DeliveryPrintTest, and the separate names only group
// the tests.
class RollTest : public DeliveryPrintTest {};
class ProjectTest : public DeliveryPrintTest {};

// The lowest thing printed on the page, in mm from its top.
double lowest(const platform::report::Page& p)
{
    // Starting from 0 means that a page holding nothing but QuickRep_lap items measures 0. Those
    // items are left out because the measure is meant for the printed content, not for what
    // belongs to the sheet itself.
    double y = 0;
    for (const auto& i : p.items)
        if (i.band != QLatin1String("QuickRep_lap")) y = std::max({y, i.rect.top(), i.rect.bottom()});
    return y;
}

TEST_F(RollTest, PaperIsAsLongAsThePrint)
{
    // The order of the cases matters, because each roll must come out longer than the one before:
    // three lines, then three lines with one long name, then ten lines. A new case has to be put
    // where its length belongs.
    struct Eset {
        int sorok;
        bool hosszuNev;
    };
    // Zero lets the first case pass the comparison with any positive length.
    double elozo = 0;
    for (const Eset& e : {Eset{3, false}, Eset{3, true}, Eset{10, false}}) {
        QList<Sor> sorok;
        for (int i = 0; i < e.sorok; ++i) sorok << Sor{1000 + i, Decimal(1), std::nullopt};
        const int kod = ment(sorok);
        // Only the document's first line gets the long name: 18 characters repeated 8 times make
        // 144, far more than fits across a 74.9 mm roll.
        if (e.hosszuNev)
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = repeat('Hosszú megnevezés ', 8) "
                                                            "WHERE sor_kod = (SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = %1)")
                                                 .arg(kod));
        const auto d = layout<TQuickRep_szallitobizonylat2>(kod)->Elrendez(1);
        ASSERT_EQ(d.pageCount(), 1) << e.sorok;
        const auto& p = d.pages[0];
        EXPECT_NEAR(p.size.width(), 74.9, 0.01);
        // Margin 5 mm and 10 pixels of blank tail under the last band.
        EXPECT_NEAR(p.size.height(), lowest(p) + 5 + platform::report::pxToMm(10), 0.3) << e.sorok;
        // The count stays at 3 in the long-name case too, so a wrapped name is still one item and
        // the extra length comes from a taller line, not from added items.
        EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), e.sorok);
        EXPECT_GT(p.size.height(), elozo) << "a wrapped name or more lines make a longer roll";
        elozo = p.size.height();
    }
}

// Every caption prints whole: a fixed text that does not fit its place is cut
// off on paper (the roll's "Tétel meg…").
TEST_F(RollTest, CaptionsFitTheirPlaces)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(1), std::nullopt}});
    using Elrendezo = std::function<platform::report::Document()>;
    // Each layout is a different class, so a function that returns the finished Document lets one
    // loop handle them all. The layouts are made only when called, inside the loop, where
    // SCOPED_TRACE adds the case name to a failure.
    const std::vector<std::pair<const char*, Elrendezo>> esetek = {
        {"roll", [kod] { return layout<TQuickRep_szallitobizonylat2>(kod)->Elrendez(1); }},
        {"generic", [kod] { return layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1); }},
        {"_DUNEL", [kod] { return layout<printing::TQuickRep_szallitobizonylat_DUNEL>(kod)->Elrendez(1); }},
        {"_PRAD", [kod] { return layout<printing::TQuickRep_szallitobizonylat_PRAD>(kod)->Elrendez(1); }},
        {"67", [kod] { return layout<printing::TQuickRep_szallitobizonylat_egyedi_67>(kod)->Elrendez(1); }},
        {"stock document", [kod] { return layout<printing::TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1); }},
    };
    for (const auto& [nev, elrendez] : esetek) {
        SCOPED_TRACE(nev);
        const auto d = elrendez();
        ASSERT_GE(d.pageCount(), 1);
        int feliratok = 0;
        for (const auto& i : d.pages[0].items) {
            // Only captions on a single line are measured. A text with word wrap may continue on a
            // second line, so its full width says nothing about whether it is cut off, and
            // controls without the QRLabel_ prefix are not checked here.
            if (i.kind != platform::report::PageItem::Kind::Text || i.wordWrap || !i.control.startsWith(u"QRLabel_")
                || i.text.isEmpty())
                continue;
            ++feliratok;
            // The text is measured in the item's own font against the width of its place; 0.05 mm
            // is left for rounding.
            EXPECT_LE(platform::report::textWidthMm(i.text, i.font), i.rect.width() + 0.05)
                << i.control.toStdString() << " \"" << i.text.toStdString() << "\" in " << i.rect.width() << " mm";
        }
        // Guards the loop above against passing on nothing: if the filter stopped matching, no
        // caption would be measured and no width check could fail.
        EXPECT_GE(feliratok, 10);
    }
    const auto d = layout<TQuickRep_szallitobizonylat2>(kod)->Elrendez(1);
    // The width check sees only the text that reached the page, so a caption already shortened
    // there would pass it. This one is therefore compared in full.
    EXPECT_EQ(controlTexts(d, QStringLiteral("QRLabel_10085")), QStringList{QStringLiteral("Tétel megnevezése")});
}

TEST_F(RollTest, GrossOnlyPrintsNoTotalsRow)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}});
    // The discount is written straight into the header and the stored totals are left alone, which
    // is why the gross total expected below is still the full 2 540,00 for two pieces at 1 270
    // each.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET netto_kedvezmeny = 1234, netto_kedvezmeny_HUF = 1234 WHERE kod = %1")
                                         .arg(kod));
    // With the setting at 1 the roll prints the grand total with its caption.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_ertek_a_bizonylaton = 1"));
    auto d = layout<TQuickRep_szallitobizonylat2>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_10130"), QStringList{"Végösszesen:"});
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"2 540,00"});
    EXPECT_EQ(controlTexts(d, "QRLabel_10135_after"), QStringList{"1 234 HUF"});
    // The document stays the same and only the setting changes. At 2 the total and its caption go,
    // while the gross value on the line itself stays, so the same 2 540,00 is now looked for in
    // the line's control.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_ertek_a_bizonylaton = 2"));
    d = layout<TQuickRep_szallitobizonylat2>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRLabel_10130").isEmpty());
    EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg").isEmpty());
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel"), QStringList{"2 540,00"});
    // Hungarian only, whatever the partner's language.
    const int en = ment({{100, Decimal(1), std::nullopt}}, 505);
    d = layout<TQuickRep_szallitobizonylat2>(en)->Elrendez(1);
    EXPECT_TRUE(text(d).contains(QStringLiteral("SZÁLLÍTÓ")));
    // Item 100 prints as "Asztal" elsewhere in these tests, so the English word on the page would
    // mean that the partner's language had been followed.
    EXPECT_FALSE(text(d).contains(QStringLiteral("Table")));
}

TEST_F(ProjectTest, TitlesHiddenLinesAndValues)
{
    // Partner 504 and document kind 13, the kind for which the dispatch test at the end expects
    // the project consumption note.
    const int kod = ment({{100, Decimal(1), std::nullopt}, {101, Decimal(2), std::nullopt}}, 504, 13);
    // Item 101 is marked as hidden on the main document. The two layouts treat this mark
    // differently: the consumption note is expected to show two lines, the delivery note one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1 AND tetel_kod = 101")
                                         .arg(kod));
    struct Eset {
        const char* adoszam;
        const char* cim;
    };
    // The title depends on the owner's tax number alone; the document is the same in both rounds.
    for (const Eset& e : {Eset{"12345676-2-13", "SZÁLLÍTÓ (Projekt felhasználás)"},
                          Eset{"90528433-2-13", "Átadási jegyzék (Szállító)"}}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '%1'").arg(QString::fromLatin1(e.adoszam)));
        const auto d = layout<TQuickRep_projektfelhasznalas>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRLabel_30000"), QStringList{QString::fromUtf8(e.cim)});
        // The hidden line prints on the consumption note.
        EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 2);
        // The comparison is case-sensitive, so "Kelte" is not found inside "Szállító kelte". The
        // two checks are independent: the short caption must be there and the long one must not.
        EXPECT_TRUE(text(d).contains(QStringLiteral("Kelte")));
        EXPECT_FALSE(text(d).contains(QStringLiteral("Szállító kelte")));
    }
    // The loop ends with the second owner's tax number, so the first one is set again before the
    // other layouts are made.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
    // ...but not on the delivery note's page of the same document.
    EXPECT_EQ(controlTexts(layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1), "QRDBText_Masodik_sor").size(), 1);

    // Values only with the setting exactly 1.
    for (int v : {0, 2}) {
        // This is a separate column from szallito_ertek_a_bizonylaton, and 2 means something else
        // here: on the roll it still leaves the gross value on the lines, on the consumption note
        // it hides the values just as 0 does.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET projektfelhasznalas_ertek_a_bizonylaton = %1").arg(v));
        const auto d = layout<TQuickRep_projektfelhasznalas>(kod)->Elrendez(1);
        EXPECT_TRUE(controlTexts(d, "QRDBText_netto_egysegar").isEmpty()) << v;
        EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_arbevetel").isEmpty()) << v;
        EXPECT_TRUE(controlTexts(d, "QRLabel_10130").isEmpty()) << v;
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET projektfelhasznalas_ertek_a_bizonylaton = 1"));
    const auto d = layout<TQuickRep_projektfelhasznalas>(kod)->Elrendez(1);
    // Two prices, because the hidden line prints on this note with its value as well.
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_egysegar").size(), 2);
    // No discount memo and no quantity total on the consumption note.
    EXPECT_TRUE(controlTexts(d, "QRExprMemo_kedv").isEmpty());
    EXPECT_TRUE(controlTexts(d, "QRLabel_osszesen").isEmpty());
}

TEST_F(ProjectTest, InternalNoteFollowsTheValuesSettingEverywhere)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}, {101, Decimal(2), std::nullopt}}, 504, 13);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1 AND tetel_kod = 101")
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET megjegyzes = 'Sarokba' WHERE fej_kod = %1 AND tetel_kod = 100").arg(kod));
    // The title, the item name, the line's remark and the issuer must be there in both rounds;
    // only the price controls may change with the setting.
    for (int v : {0, 1}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET projektfelhasznalas_ertek_a_bizonylaton = %1").arg(v));
        const auto d = layout<printing::TQuickRep_projektfelhasznalas_egyedi_68>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRLabel_10000"), QStringList{"BELSŐ Szállító"});
        // The hidden line stays off this layout.
        EXPECT_EQ(controlTexts(d, "QRDBText_nev"), QStringList{"Asztal"});
        EXPECT_EQ(controlTexts(d, "QRDBText_megjegyzes"), QStringList{"Sarokba"});
        EXPECT_EQ(controlTexts(d, "QRDBText_kiallito_neve"), QStringList{"Kiss Anna"});
        // With values on, each control is expected once and not twice, because the hidden item 101
        // is left off this layout. The list also holds the caption of the unit price, so with
        // values off no empty column heading may remain.
        for (const char* n : {"QRDBText_netto_egysegar", "QRDBText_Egysegar", "QRDBText_NettoOsszeg",
                              "QRDBText_netto_arbevetel_vegosszeg", "QRLabel_netto_egysegar"})
            EXPECT_EQ(controlTexts(d, n).size(), v == 1 ? 1 : 0) << n << " V " << v;
        if (v == 1) {
            EXPECT_EQ(controlTexts(d, "QRDBText_netto_egysegar"), QStringList{"1 000,00"});
        }
    }
}

TEST_F(ProjectTest, NeverMailed)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}}, 504, 13);
    // The partner is set up for mailing, and the old addresses are deleted so that exactly one
    // recipient is left. Without an address the empty outbox checked below would prove nothing.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 3 WHERE kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                    "VALUES (504, 'Raktár', 'aru@vevo.hu', 1)"));
    layout<TQuickRep_projektfelhasznalas>(kod)->Print_all(false);
    // The paper copy must still come out; otherwise a Print_all that did nothing at all would also
    // pass the check for no mail.
    EXPECT_EQ(m_out->files.size(), 1);
    EXPECT_TRUE(levelek().empty());
}

} // namespace

namespace {

class VariantTest : public DeliveryPrintTest {};

TEST_F(VariantTest, PradPrintsEveryLineOnOneRow)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(1), std::nullopt}});
    // Only item 100 gets a second name, so the QRDBText_sor2 text checked below can come from that
    // line alone.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET sor2 = 'tölgy' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1 AND tetel_kod = 100)")
                                         .arg(kod));
    // A rounding amount other than zero gives the rounding row something to print, so that its
    // absence at the end means something.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = 0.4 WHERE kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = 'Fafajta'"));
    const auto d = layout<printing::TQuickRep_szallitobizonylat_PRAD>(kod)->Elrendez(1);
    const auto& p = d.pages.at(0);
    const auto* nev = p.findControl(QStringLiteral("QRDBText_Masodik_sor"));
    const auto* menny = p.findControl(QStringLiteral("QRDBText_mennyiseg"));
    const auto* brutto = p.findControl(QStringLiteral("QRDBText_brutto_arbevetel"));
    const auto* sor2 = p.findControl(QStringLiteral("QRDBText_sor2"));
    // The four pointers are dereferenced below, so a missing control has to end the test here.
    ASSERT_TRUE(nev && menny && brutto && sor2);
    // Equal top edges, to within 0.01 mm, are what shows that name, quantity and gross value share
    // one row.
    EXPECT_NEAR(nev->rect.top(), menny->rect.top(), 0.01);
    EXPECT_NEAR(nev->rect.top(), brutto->rect.top(), 0.01);
    EXPECT_EQ(sor2->text, QStringLiteral("tölgy"));
    EXPECT_TRUE(sor2->font.bold());
    EXPECT_EQ(menny->text, QStringLiteral("2"));
    EXPECT_EQ(controlTexts(d, "QRLabel_sor2"), QStringList{"Fafajta"});
    // The rounding row never prints on this layout's owner's notes.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '90417326-2-13'"));
    // For this tax number the dispatch test expects the _PRAD layout to be chosen, so the note is
    // now laid out for its own owner. The rounding of 0.4 set above is still stored in the header.
    EXPECT_TRUE(controlTexts(layout<printing::TQuickRep_szallitobizonylat_PRAD>(kod)->Elrendez(1), "QRLabel_kerekites")
                    .isEmpty());
}

TEST_F(VariantTest, CustomNoteShowsPalletsAndWeightsButNeverPrices)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}, {102, Decimal(1), std::nullopt}});
    // Both lines get 3 pallets. The total of 6 in the header is written separately by the next
    // statement, so a change here needs the same change there.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET egyedi_67_raklap_szama = 3 WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET egyedi_67_raklapok_szama = 6, egyedi_67_netto_suly = 120.5, "
                                                    "egyedi_67_brutto_suly = 1234.25, hivszam = 'R-77', kerekites = 0.4 WHERE kod = %1")
                                         .arg(kod));
    // All three values of the setting are tried, since 1 and 2 bring prices onto the roll but must
    // bring none onto this note.
    for (int v : {0, 1, 2}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_ertek_a_bizonylaton = %1").arg(v));
        const auto d = layout<printing::TQuickRep_szallitobizonylat_egyedi_67>(kod)->Elrendez(1);
        for (const char* n : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek",
                              "QRDBText_AFA_arbevetel", "QRDBText_brutto_arbevetel", "QRDBText_afa_leiras",
                              "QRLabel_kerekites", "QRDBText_brutto_arbevetel_vegosszeg", "QRLabel_10105"})
            EXPECT_TRUE(controlTexts(d, n).isEmpty()) << n << " V " << v;
        EXPECT_EQ(controlTexts(d, "QRLabel_20000"), QStringList{"SZÁLLÍTÓLEVÉL"});
        EXPECT_EQ(controlTexts(d, "QRDBText_egyedi_67_raklap_szama"), (QStringList{"3", "3"}));
        EXPECT_EQ(controlTexts(d, "QRDBText_hivszam"), QStringList{"R-77"});
        // Weights print with two decimals, a decimal comma and a space between thousands: 120.5
        // becomes "120,50" and 1234.25 becomes "1 234,25".
        EXPECT_EQ(controlTexts(d, "QRLabel_10210_after"), QStringList{"120,50"});
        EXPECT_EQ(controlTexts(d, "QRLabel_10220_after"), QStringList{"1 234,25"});
        // The pallet total follows the values setting.
        EXPECT_EQ(controlTexts(d, "QRDBText_egyedi_67_raklapok_szama"), v == 0 ? QStringList{} : QStringList{"6"}) << v;
        EXPECT_FALSE(text(d).contains(QStringLiteral("Ellenőrizte és átvette")));
    }
}

TEST_F(VariantTest, DunelPrintsEveryLineAndEveryReverseChargeKey)
{
    // A table with English categories, a book without, two reverse-charge wires.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, lang_00000409) "
                                                    "VALUES (9001, 1, 'Bútor', 'FUR'), (9002, 2, 'Asztal', 'TAB') ON CONFLICT DO NOTHING"));
    // Item 100 gets a category on both levels. Their English texts FUR and TAB are expected joined
    // as "FURTAB" further down.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET fajta1 = 9001, fajta2 = 9002 WHERE kod = 100"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_fajtak SET lang_00000409 = NULL WHERE ures = 1"));
    // A second document serves as the source of a line taken over; its order reference RH-5 has to
    // turn up on the note made next.
    const int forras = ment({{101, Decimal(9), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET hivszam = 'RH-5' WHERE kod = %1").arg(forras));
    const int kod = ment({{101, Decimal(1), std::nullopt}, {100, Decimal(1), std::nullopt},
                          {103, Decimal(2), std::nullopt}, {104, Decimal(1), std::nullopt}});
    // Links the line of item 101 to the first line of the source document, the path by which the
    // note can reach that document's RH-5.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET szallitos_tetel_kod = (SELECT min(kod) FROM raktar_mozgas "
                                                    "WHERE fej_kod = %1) WHERE fej_kod = %2 AND tetel_kod = 101")
                                         .arg(forras)
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET egyedi_67_netto_suly = 10, egyedi_67_brutto_suly = 11 "
                                                    "WHERE fej_kod = %1 AND tetel_kod IN (103, 104)")
                                         .arg(kod));
    // Two different codes make two summary groups. The summary shows their first four digits:
    // 72171000 appears as 7217 and 74081100 as 7408.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET tetel_azonosito_kod = CASE WHEN m.tetel_kod = 103 THEN '72171000' "
                                                    "ELSE '74081100' END FROM raktar_mozgas m WHERE m.kod = bizonylatszoveg.sor_kod "
                                                    "AND m.fej_kod = %1 AND m.tetel_kod IN (103, 104)")
                                         .arg(kod));
    // The header weights match the lines by hand: 10 + 10 = 20 net and 11 + 11 = 22 gross.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET egyedi_67_netto_suly = 20, egyedi_67_brutto_suly = 22 "
                                                    "WHERE kod = %1")
                                         .arg(kod));
    const auto d = layout<printing::TQuickRep_szallitobizonylat_DUNEL>(kod)->Elrendez(1);
    // Every line prints, the uncategorised ones after the categorised one.
    const QStringList nevek = controlTexts(d, "QRDBText_nev");
    // Item 101 was entered first, yet the categorised item 100 (Asztal) must lead, so the layout's
    // own order is tested here and not the order of entry.
    ASSERT_EQ(nevek.size(), 4) << nevek.join(u'|').toStdString();
    EXPECT_EQ(nevek[0], QStringLiteral("Asztal"));
    EXPECT_EQ(controlTexts(d, "QRDBText_f1_ccs").value(0), QStringLiteral("FURTAB"));
    // The group sums add up to the stored total.
    platform::Decimal osszes(0);
    // The printed sums are turned back into plain numbers before adding: the spaces between
    // thousands are removed and the decimal comma becomes a point, so "2 540,00" is read as
    // 2540.00.
    for (const QString& s : controlTexts(d, "QRExpr_Bruttoosszeg")) osszes += platform::Decimal::fromPg(QString(s).remove(u' ').replace(u',', u'.').toStdString());
    EXPECT_EQ(osszes.toString(2),
              platform::Decimal::fromPg(one(QStringLiteral("SELECT brutto_arbevetel_vegosszeg FROM raktar_mozgas_fej "
                                                           "WHERE kod = $1::int"),
                                            {kod})
                                            .toStdString())
                  .toString(2));
    // The order reference of the line taken over.
    EXPECT_TRUE(controlTexts(d, "QRDBText_nev_maradek").contains(QStringLiteral("Rendelési hiv.: RH-5")))
        << controlTexts(d, "QRDBText_nev_maradek").join(u'|').toStdString();
    // Both reverse-charge keys in the summary.
    const QString fad = controlTexts(d, "QRDBText_fad_szoveg").join(u'\n');
    EXPECT_TRUE(fad.contains(QStringLiteral("Fordított adós VTSZ számonkénti összesítés:"))) << fad.toStdString();
    EXPECT_TRUE(fad.contains(QStringLiteral("7217 - Nettó súly: 10"))) << fad.toStdString();
    EXPECT_TRUE(fad.contains(QStringLiteral("7408 - Nettó súly: 10"))) << fad.toStdString();
    // The closing row adds up both groups: 10 + 10 = 20.
    EXPECT_TRUE(fad.contains(QStringLiteral("Össz.: Nettó súly: 20"))) << fad.toStdString();
    // Item 100 is used by the other tests here as well, so its categories are taken off again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET fajta1 = NULL, fajta2 = NULL WHERE kod = 100"));
}

TEST(DeliveryDispatch, InstallationNamesItsCustomLayouts)
{
    // The choice of layout needs only this structure, so the test runs without the fixture and its
    // database. The same env is changed step by step, and each expectation depends on the settings
    // left from the steps before.
    printing::NyomtatasKornyezet env;
    EXPECT_EQ(printing::ValasztLayout(4, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_szallitobizonylat"));
    env.szallito_bizonylat_formatum = 1;
    EXPECT_EQ(printing::ValasztLayout(4, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_szallitobizonylat2"));
    // Number 67 applies to document kind 4 and 68 to kind 13. The roll format is still 1 at this
    // point, so the custom layout is shown to take precedence over it.
    env.egyediLayoutok = {67, 68};
    EXPECT_EQ(printing::ValasztLayout(4, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"));
    EXPECT_EQ(printing::ValasztLayout(13, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68"));
    env.egyediLayoutok.clear();
    EXPECT_EQ(printing::ValasztLayout(13, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_projektfelhasznalas"));
    env.tulajdonosAdoszam = QStringLiteral("90417326-2-13");
    // The format is still 1, which alone would give the roll, so the owner's tax number takes
    // precedence over the format.
    EXPECT_EQ(printing::ValasztLayout(4, kinds::PrintRole::Document, env).layout, QStringLiteral("TQuickRep_szallitobizonylat_PRAD"));
}

} // namespace
