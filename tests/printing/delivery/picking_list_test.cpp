// The picking list: its title by the picking kind, the stock column of the
// warehouse the goods leave or enter, the delivery-date groups, lines of
// advance-like items, the barcode of its number.

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_names.h"
#include "delivery_fixture.h"
#include "printing/delivery/komissio.h"
#include "printing/window/report_init2_form.h"
#include "data/sql_helpers.h"
#include "data/document_lookups.h"
#include "data/dm_connection.h"
#include "data/print_support.h"

using namespace deliverytest;
using printing::TQuickRep_komissio;

namespace {

// Checks the picking list and its customer variants, from title and line order to barcode and
// print dialog. Most tests create a document with komissio, change rows by SQL and lay it out with
// Elrendez, then look at control texts or at the positions of printed items. Two go further: one
// reads the barcode back from a rendered PDF, the other drives the modal dialog while Print_all is
// running. Items, stock, categories and settings are shared database rows, so several tests put
// back what they changed at their end.
class PickingListTest : public DeliveryPrintTest {
protected:
    // This hides the base class's static function of the same name, so the base must be called by
    // hand, and first, because the insert needs its connection. The conflict clause lets warehouse
    // 2 exist already.
    static void SetUpTestSuite()
    {
        DeliveryPrintTest::SetUpTestSuite();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) "
                                                        "VALUES (2, 'Bolt', 1, 1) ON CONFLICT DO NOTHING"));
    }
    // A picking document of `fajta` with a table (2) and two books (3), the
    // table's stock in the source warehouse 12.5.
    static int komissio(int fajta = 104)
    {
        const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(3), std::nullopt}});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = %1 WHERE kod = %2").arg(fajta).arg(kod));
        // Stock is set for the table alone. The books' stock in warehouse 1 is left as it is, so
        // tests should not count on its value.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 12.5 WHERE tetel_kod = 100 AND raktar_kod = 1"));
        return kod;
    }
    // Reads one header column as text. A column name cannot be a bound parameter, so it is written
    // into the statement, while kod is bound.
    static QString fej(int kod, const char* oszlop)
    {
        return one(QStringLiteral("SELECT %1::text FROM raktar_mozgas_fej WHERE kod = $1::int").arg(QString::fromLatin1(oszlop)),
                   {kod});
    }
    // value(0) gives an empty string when no title printed, so the comparison fails normally
    // instead of reading past the end of the list.
    static QString cim(const platform::report::Document& d)
    {
        return controlTexts(d, "QRLabel_10000").value(0);
    }
};

// KomissioCim needs neither a document nor the database, so this is a plain TEST. Its second
// argument puts STORNÓ in front of an otherwise unchanged title.
TEST(PickingTitle, ByTheTargetKind)
{
    struct Eset {
        int fajta;
        const char* cim;
    };
    const Eset esetek[] = {
        {105, "KOMISSIÓ - SZÁMLA CÉLLAL"},
        {104, "KOMISSIÓ - SZÁLLÍTÓ CÉLLAL"},
        {101, "KOMISSIÓ - BEVÉT BIZONYLAT"},
        {102, "KOMISSIÓ - BIZOMÁNYOSI ÁTADÁS CÉLLAL"},
        {106, "KOMISSIÓ - RAKTÁRKÖZI MOZGÁS CÉLLAL"},
        {107, "KOMISSIÓ - KIADÁS CÉLLAL"},
        {118, "KOMISSIÓ - EXPORT SZÁMLA CÉLLAL"},
    };
    for (const Eset& e : esetek) {
        EXPECT_EQ(TQuickRep_komissio::KomissioCim(e.fajta, false), QString::fromUtf8(e.cim)) << e.fajta;
        EXPECT_EQ(TQuickRep_komissio::KomissioCim(e.fajta, true), QStringLiteral("STORNÓ ") + QString::fromUtf8(e.cim))
            << e.fajta;
    }
}

TEST_F(PickingListTest, EachPrintTakesItsOwnTitle)
{
    const int kod = komissio(102);
    const int masik = komissio(104);
    // One layout object is kept for the whole test on purpose. Each Elrendez has to read the
    // header again, and a title or remark kept from the previous call would show up in the next
    // check.
    auto l = layout<TQuickRep_komissio>(kod);
    EXPECT_EQ(cim(l->Elrendez(1)), QStringLiteral("KOMISSIÓ - BIZOMÁNYOSI ÁTADÁS CÉLLAL"));
    // Activated: the kind went down by 100, the picking kind is the source kind.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 7, forras_bizonylat_fajta = 107 "
                                                    "WHERE kod = %1")
                                         .arg(kod));
    // The header now holds 7, which is not a picking kind, so the title has to come from the
    // source kind 107.
    EXPECT_EQ(cim(l->Elrendez(1)), QStringLiteral("KOMISSIÓ - KIADÁS CÉLLAL"));
    // Cancelling another picking document.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 104, sztornozott_bizonylat_kod = %1 "
                                                    "WHERE kod = %2")
                                         .arg(masik)
                                         .arg(kod));
    auto d = l->Elrendez(1);
    // The source kind is still 107 from the step before, but the header holds 104 again and that
    // one decides the title.
    EXPECT_EQ(cim(d), QStringLiteral("STORNÓ KOMISSIÓ - SZÁLLÍTÓ CÉLLAL"));
    // The number is looked up rather than written out, because the document gets it when it is
    // created.
    const QString szam = dmdoc::GetFobizonylat(mainConnectionOf(dm()), masik);
    EXPECT_EQ(controlTexts(d, "QRDBText_sztorno_megjegyzes"),
              QStringList{QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!")});
    // Without lines it changes the cancelled one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(kod));
    d = l->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_sztorno_megjegyzes"),
              QStringList{QStringLiteral("Ez az okirat módosítja a ") + szam + QStringLiteral(" számú számlát!")});
    EXPECT_TRUE(controlTexts(d, "QRDBText_mennyiseg").isEmpty());
    // And back to the list the next print asks for.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = 0, bizonylat_fajta = 105 "
                                                    "WHERE kod = %1")
                                         .arg(kod));
    // With the reference at 0 and the kind at 105, neither the STORNÓ prefix nor an earlier title
    // may remain.
    EXPECT_EQ(cim(l->Elrendez(1)), QStringLiteral("KOMISSIÓ - SZÁMLA CÉLLAL"));
}

TEST_F(PickingListTest, StockOfTheSourceElseOfTheTargetWarehouse)
{
    const int kod = komissio();
    auto d = layout<TQuickRep_komissio>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_keszlet"), QStringList{"Készlet* (forrás)"});
    QStringList keszlet = controlTexts(d, "QRDBText_keszlet");
    // The check is for containing 12,50 and not for equality, since the books print a stock of
    // their own that this test does not set.
    EXPECT_TRUE(keszlet.contains(QStringLiteral("12,50"))) << keszlet.join(u'|').toStdString();
    // Only a target warehouse: its stock; an item without a stock row there
    // prints an empty cell.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET forras_raktar_kod = 0, cel_raktar_kod = 2 WHERE kod = %1").arg(kod));
    // Clearing warehouse 2 first leaves the books without a stock row there and makes room for the
    // table's row with 7.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM tetel_raktar WHERE raktar_kod = 2"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (100, 2, 7, 0, 7)"));
    d = layout<TQuickRep_komissio>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_keszlet"), QStringList{"Készlet* (cél)"});
    keszlet = controlTexts(d, "QRDBText_keszlet");
    // The books' empty cell may be among the texts. It is removed here, and the count of two
    // quantities below shows that the books' line still prints.
    keszlet.removeAll(QString());
    EXPECT_EQ(keszlet, QStringList{"7,00"});
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg").size(), 2);
    // Removes the stock rows again; warehouse 2 itself stays for the other tests.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM tetel_raktar WHERE raktar_kod = 2"));
}

TEST_F(PickingListTest, AdvanceLikeAndHiddenLines)
{
    const int kod = komissio();
    // Type 10 is what makes a line advance-like here. The books keep their quantity of 3 in the
    // database, so its absence on paper comes from the type.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = 10 WHERE fej_kod = %1 AND tetel_kod = 101").arg(kod));
    auto d = layout<TQuickRep_komissio>(kod)->Elrendez(1);
    // Both names print; the advance-like line has no quantity or unit.
    EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 2);
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{"2,00"});
    EXPECT_EQ(controlTexts(d, "QRDBText_mee").size(), 1);
    // Hiding the table leaves the advance-like line alone, so one name and no quantity at all
    // should remain.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1 AND tetel_kod = 100")
                                         .arg(kod));
    d = layout<TQuickRep_komissio>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 1);
    EXPECT_TRUE(controlTexts(d, "QRDBText_mennyiseg").isEmpty());
    // No prices or values anywhere; both signatures and time stamps.
    const QString t = text(d);
    for (const char* f : {"Összekészítette", "Kiállította", "Létrejött:", "*Nyomtatva:", "Komissió azonosító"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(f))) << f;
    for (const char* f : {"Egységár", "Nettó", "Bruttó", "Végösszesen"}) EXPECT_FALSE(t.contains(QString::fromUtf8(f))) << f;
}

// With format 0 neither group heading may print; with format 1 both must, the dated group first.
// The table gets a delivery date and the books none, so the document has one line for each group.
TEST_F(PickingListTest, DeliveryDateGroupsWithTheUndatedLast)
{
    const int kod = komissio(105);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET eredeti_szallito_telj_datum = '2026-02-20' "
                                                    "WHERE fej_kod = %1 AND tetel_kod = 100")
                                         .arg(kod));
    const QString datumos = QStringLiteral("napon szállítóval igazoltan teljesített tételek");
    const QString datum_nelkul = QStringLiteral("ezen a számlán átadott tételek");
    for (int formatum : {0, 1}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET gyujtoszamla_formatum_szallito = %1 WHERE fej_kod = %2")
                                             .arg(formatum)
                                             .arg(kod));
        const QStringList sorok = lines(layout<TQuickRep_komissio>(kod)->Elrendez(1));
        // -1 stands for a heading that was not found. Otherwise d and n hold the index of the last
        // printed line with that text, and comparing them gives the order on paper.
        int d = -1, n = -1;
        for (int i = 0; i < sorok.size(); ++i) {
            if (sorok[i].contains(datumos)) d = i;
            if (sorok[i].contains(datum_nelkul)) n = i;
        }
        if (formatum == 0) {
            EXPECT_EQ(d, -1);
            EXPECT_EQ(n, -1);
        } else {
            ASSERT_GE(d, 0);
            ASSERT_GE(n, 0);
            // The dated table's VAT key (27 %) comes before the undated books' key.
            EXPECT_LT(d, n);
            // Just the year is looked for, so the test does not depend on how the date is written.
            EXPECT_TRUE(sorok[d].contains(QStringLiteral("2026"))) << sorok[d].toStdString();
        }
    }
}

// Lays out the same document as a final paper and then as a draft. On the draft the readable
// number turns into question marks, but the barcode must still decode to the stored number.
TEST_F(PickingListTest, BarcodeCarriesTheNumberADraftsToo)
{
    const int kod = komissio();
    for (int prev : {0, 1}) {
        if (prev) piszkozat(kod);
        const auto d = layout<TQuickRep_komissio>(kod, prev)->Elrendez(1);
        // Read from the header in both passes, so it is the stored number even when the paper
        // shows question marks.
        const QString szam = fej(kod, "raktar_mozgas_bizonylat");
        ASSERT_FALSE(szam.isEmpty());
        EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{prev ? QStringLiteral("????????") : szam});
        EXPECT_EQ(controlTexts(d, "QRDBText_raktar_mozgas_bizonylat"),
                  QStringList{prev ? QStringLiteral("????????") : szam});
        const QString pdf = m_tmp.path() + QStringLiteral("/komissio_%1.pdf").arg(prev);
        ASSERT_TRUE(platform::report::writePdf(d, pdf));
        // With -singlefile the tool adds no page number and writes the given root plus .png.
        // Cutting four characters turns komissio_0.pdf into the root komissio_0, and the picture
        // is komissio_0.png. 300 is the resolution in dots per inch.
        testsupport::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                           QStringLiteral("-singlefile"), pdf, pdf.chopped(4)});
        // --raw leaves out the barcode type in front of the data, and trimmed removes the line
        // end, so what is left can be compared with the number directly.
        EXPECT_EQ(testsupport::runTool(QStringLiteral("zbarimg"),
                                       {QStringLiteral("-q"), QStringLiteral("--raw"), pdf.chopped(4) + QStringLiteral(".png")})
                      .trimmed(),
                  szam)
            << prev;
        if (prev) printSupportOf(dm()).ErasePrev(kod);
    }
}

} // namespace

namespace {

using printing::TQuickRep_komissio_PRAD;
using printing::TQuickRep_komissio_ZUBO;

// The first printed item of `control` on page `lap`.
const platform::report::PageItem* elem(const platform::report::Document& d, const char* control, int lap = 0)
{
    // lap counts from 0 and must be an existing page, so check the page count before asking for a
    // later one. The result is null when the control did not print, and otherwise points into d,
    // which must outlive it.
    return d.pages.at(lap).findControl(QString::fromLatin1(control));
}

TEST_F(PickingListTest, ThirdCustomerHasNoStockAndOneRowPerLine)
{
    const int kod = komissio();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = 10 WHERE fej_kod = %1 AND tetel_kod = 101").arg(kod));
    const auto d = layout<TQuickRep_komissio_ZUBO>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRDBText_keszlet").isEmpty());
    EXPECT_FALSE(text(d).contains(QStringLiteral("Készlet")));
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{"2,00"});
    // Both items are needed for the geometry below, so they are asserted before use. The tops must
    // agree, and the name must end where the quantity starts or earlier, which shows one row
    // without overlap.
    const auto* nev = elem(d, "QRDBText_Masodik_sor");
    const auto* menny = elem(d, "QRDBText_mennyiseg");
    ASSERT_TRUE(nev && menny);
    EXPECT_NEAR(nev->rect.top(), menny->rect.top(), 0.5);
    EXPECT_LE(nev->rect.right(), menny->rect.left() + 0.01);
    EXPECT_EQ(cim(d), QStringLiteral("KOMISSIÓ - SZÁLLÍTÓ CÉLLAL"));
}

TEST_F(PickingListTest, SecondCustomerSortsByNameAndTitlesByTheKind)
{
    const int kod = komissio(105);
    // The second name lines sort the other way round than the full names.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = 'A asztal', sor2 = 'Z-1' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1 AND tetel_kod = 100)")
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = 'B könyv', sor2 = 'A-1' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1 AND tetel_kod = 101)")
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET megjegyzes_csak_komissio = 'Hűtve tárolandó' WHERE kod = %1")
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = 'Cikkszám'"));
    struct Eset {
        int fajta;
        QStringList sor2;
    };
    // Kind 105 must follow the full names, giving Z-1 and then A-1. Kind 101 must give A-1 first,
    // which is the order of the second names.
    for (const Eset& e : {Eset{105, {"Z-1", "A-1"}}, Eset{101, {"A-1", "Z-1"}}}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = %1 WHERE kod = %2").arg(e.fajta).arg(kod));
        const auto d = layout<TQuickRep_komissio_PRAD>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRDBText_sor2"), e.sor2) << e.fajta;
        // This variant takes its title from the general name of the kind in capitals, not from the
        // KomissioCim wording.
        EXPECT_EQ(cim(d), IniFunct::GetBizonylatFajtaNev(e.fajta).toUpper()) << e.fajta;
        EXPECT_EQ(controlTexts(d, "QRLabel_sor2"), QStringList{"Cikkszám"});
        // Quantity, unit, code, text and stock on the line's one row.
        const auto* szam = elem(d, "QRSysData_sorszam");
        ASSERT_TRUE(szam);
        for (const char* c : {"QRDBText_mennyiseg", "QRDBText_mee", "QRDBText_sor2", "QRDBText_Masodik_sor", "QRDBText_keszlet"}) {
            const auto* i = elem(d, c);
            ASSERT_TRUE(i) << c;
            EXPECT_NEAR(i->rect.top(), szam->rect.top(), 0.5) << c;
        }
        // The picking-only note before the column header.
        const auto* megj = elem(d, "QRDBText_megjegyzes_csak_komissio");
        const auto* fejlec = elem(d, "QRLabel_10095");
        ASSERT_TRUE(megj && fejlec);
        EXPECT_LT(megj->rect.top(), fejlec->rect.top());
    }
    // The caption is a shared setting, so the text 2. sor is written back for later tests.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET tetel_nevsor2 = '2. sor'"));
}

TEST_F(PickingListTest, SecondCustomerPrintsPartiesOnTheFirstPageOnly)
{
    QList<Sor> sok;
    // Seventy lines, with item codes 1000 to 1069, are meant to push the list onto a second page.
    for (int i = 0; i < 70; ++i) sok << Sor{1000 + i, Decimal(1), std::nullopt};
    const int kod = ment(sok);
    // These two columns name the document that cancels this one. That is the opposite direction
    // from sztornozott_bizonylat_kod, which names the document being cancelled.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 104, sztornozo_bizonylat_kod = 1, "
                                                    "sztornozo_bizonylat = 'SZT-1' WHERE kod = %1")
                                         .arg(kod));
    const auto d = layout<TQuickRep_komissio_PRAD>(kod)->Elrendez(1);
    // Has to be an assertion that stops the test, because the checks below open page index 1.
    ASSERT_GE(d.pages.size(), 2u);
    EXPECT_TRUE(elem(d, "QRDBRichText_vevo_sorok", 0));
    EXPECT_FALSE(elem(d, "QRDBRichText_vevo_sorok", 1));
    EXPECT_TRUE(elem(d, "QRLabel_10095", 1)) << "the column captions repeat";
    // A cancelled list says who cancelled it.
    EXPECT_EQ(controlTexts(d, "QRDBText_sztorno_megjegyzes").value(0),
              QStringLiteral("Ezt a bizonylatot sztornózza a SZT-1 számú bizonylat! (Sztornózott bizonylat!)"));
    // The generic list prints no remark for it.
    EXPECT_TRUE(controlTexts(layout<TQuickRep_komissio>(kod)->Elrendez(1), "QRDBText_sztorno_megjegyzes").isEmpty());
}

} // namespace

namespace {

using printing::TQuickRep_komissio_DUNEL;

TEST_F(PickingListTest, FirstCustomerSortsByCategoryAndShowsTheOrderReference)
{
    // A table under a real level-2 category, a chair under a placeholder
    // one, a book without categories.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, lang_00000409, ures) VALUES "
                                                    "(9101, 1, 'Bútor', 'FUR', 0), (9102, 2, 'Asztal', 'TAB', 0) ON CONFLICT DO NOTHING"));
    // The placeholder is an existing level-2 category with ures = 1; the one with the lowest code
    // is taken.
    const QString helyettes = one(QStringLiteral("SELECT min(kod)::text FROM tetel_fajtak WHERE fajta_kod = 2 AND ures = 1"));
    ASSERT_FALSE(helyettes.isEmpty());
    // The name is kept for the restore at the end. A NULL is read as an empty string here and
    // turned back into NULL there by nullif.
    const QString regiNev = one(QStringLiteral("SELECT coalesce(lang_00000409, '') FROM tetel_fajtak WHERE kod = %1").arg(helyettes));
    // A recognisable name is given to the placeholder: if the layout printed it, the chair's code
    // would begin with NONE instead of FUR.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_fajtak SET lang_00000409 = 'NONE' WHERE kod = %1").arg(helyettes));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET fajta1 = 9101, fajta2 = 9102 WHERE kod = 100"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET fajta1 = 9101, fajta2 = %1 WHERE kod = 1000").arg(helyettes));
    const int forras = ment({{101, Decimal(9), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET hivszam = 'RH-7' WHERE kod = %1").arg(forras));
    // The lines are entered as book, table, chair, while the expected print order is chair, table,
    // book, so keeping the order of entry would fail.
    const int kod = ment({{101, Decimal(1), std::nullopt}, {100, Decimal::fromPg("1.5"), std::nullopt}, {1000, Decimal(1), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 105 WHERE kod = %1").arg(kod));
    // Links the book's line to the line of the other document. The reference RH-7 stands in that
    // document's header, so the layout has to follow the link to find it.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET szallitos_tetel_kod = (SELECT min(kod) FROM raktar_mozgas "
                                                    "WHERE fej_kod = %1) WHERE fej_kod = %2 AND tetel_kod = 101")
                                         .arg(forras)
                                         .arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET sor2 = 'S2' WHERE sor_kod IN (SELECT kod FROM raktar_mozgas "
                                                    "WHERE fej_kod = %1)")
                                         .arg(kod));
    auto d = layout<TQuickRep_komissio_DUNEL>(kod)->Elrendez(1);
    // Categorised lines first by their two names, the book without
    // categories last; a placeholder level 2 shows the level-1 name.
    EXPECT_EQ(controlTexts(d, "QRDBText_sor2"), (QStringList{"FUR S2", "TAB S2", " S2"}));
    const QStringList nevek = controlTexts(d, "QRDBText_Masodik_sor");
    ASSERT_EQ(nevek.size(), 3);
    EXPECT_TRUE(nevek[2].endsWith(QStringLiteral(" | Rendelési hiv.: RH-7"))) << nevek[2].toStdString();
    EXPECT_FALSE(nevek[0].contains(QStringLiteral("Rendelési hiv.:")));
    // Quantities with up to four decimals; no stock, no barcode; the net unit price.
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg").value(1), QStringLiteral("1,5"));
    EXPECT_TRUE(controlTexts(d, "QRDBText_keszlet").isEmpty());
    EXPECT_TRUE(d.pages.front().findControl(QStringLiteral("QRBarcode1")) == nullptr);
    EXPECT_EQ(controlTexts(d, "QRDBText_netto_ea").value(1), QStringLiteral("1 000,00"));
    EXPECT_EQ(controlTexts(d, "QRLabel_5015"), QStringList{"Fizetésmód"});
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg").size(), 1);
    // The totals row prints without lines too.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(kod));
    d = layout<TQuickRep_komissio_DUNEL>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRDBText_Masodik_sor").isEmpty());
    EXPECT_EQ(controlTexts(d, "QRLabel_10130"), QStringList{"Végösszesen:"});
    // Items and category names are shared with other tests, so the links are cleared here and the
    // placeholder's old name is put back below.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET fajta1 = NULL, fajta2 = NULL WHERE kod IN (100, 1000)"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_fajtak SET lang_00000409 = nullif($1, '') WHERE kod = $2::int"),
                          {regiNev, helyettes.toInt()});
}

TEST_F(PickingListTest, EkaerNumberOnce)
{
    const int kod = komissio();
    // Both lines carry the number, so each name is expected to show it once, whichever of the two
    // sources its text comes from.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET ekaer_szam = 'E123' WHERE fej_kod = %1").arg(kod));
    // One line's text from the stored name, the other's from the data module.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = CASE WHEN m.tetel_kod = 100 THEN 'Asztal tölgy' "
                                                    "ELSE '' END FROM raktar_mozgas m WHERE m.kod = bizonylatszoveg.sor_kod AND m.fej_kod = %1")
                                         .arg(kod));
    const QStringList nevek = controlTexts(layout<TQuickRep_komissio>(kod)->Elrendez(1), "QRDBText_Masodik_sor");
    ASSERT_EQ(nevek.size(), 2);
    for (const QString& n : nevek) EXPECT_EQ(n.count(QStringLiteral("E123")), 1) << n.toStdString();
}

// The picking list's print dialog is forced: Escape, the window's close
// request and its "Kilépés" button leave it open with nothing printed; only
// "Nyomtatás" ends it, with the list on paper.
TEST_F(PickingListTest, ForcedDialogIsNotLeftWithoutPrinting)
{
    const int kod = komissio();
    // One copy is set, which is why exactly one output file is expected at the end.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET komissio_peldanyszam = 1"));
    IniFunct::MainTable.BizPrint = 1; // the workstation shows the dialog
    // The guard resets the switch even when an assertion leaves the test early; otherwise later
    // prints would stop at the dialog.
    auto vissza = qScopeGuard([] { IniFunct::MainTable.BizPrint = 0; });
    // Finds the button on the form that shows the given action, so the test can click it as a user
    // would. It returns null if there is none.
    auto gomb = [](printing::TReport_init2_Form& f, QAction* a) -> QToolButton* {
        for (auto* b : f.findChildren<QToolButton*>())
            if (b->defaultAction() == a) return b;
        return nullptr;
    };
    // An assertion that fails inside the timer's lambda leaves just the lambda. This flag tells
    // the test body whether all the dialog steps were reached.
    bool bejart = false;
    // Print_all blocks while the dialog is open, so the steps are queued before it is called and
    // run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        printing::TReport_init2_Form* f = nullptr;
        // The dialog may not be up when the timer fires, so it is polled for up to 15 seconds. The
        // inner lambda captures f by reference and so leaves the form found in the outer variable.
        const bool latszik = QTest::qWaitFor(
            [&f] {
                f = qobject_cast<printing::TReport_init2_Form*>(QApplication::activeModalWidget());
                return f && f->isVisible();
            },
            15000);
        ASSERT_TRUE(latszik) << "the print dialog did not show";
        // A failed step below still lets the print (and the test) end.
        auto vege = qScopeGuard([f] {
            if (f->isVisible()) f->Nyomtatas->trigger();
        });
        EXPECT_TRUE(f->forced());
        QTest::keyClick(f, Qt::Key_Escape);
        // Events are processed before looking, so that a close started by the key would already
        // have taken effect.
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->isVisible()) << "Escape";
        f->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->isVisible()) << "close request";
        QToolButton* kilepes = gomb(*f, f->Kilepes);
        ASSERT_NE(kilepes, nullptr);
        EXPECT_FALSE(kilepes->isEnabled());
        // The button is disabled, and the click is sent all the same to show that it does not
        // close the dialog.
        QTest::mouseClick(kilepes, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible()) << "Kilépés";
        // Checked before the print button is pressed: none of the three attempts to leave may have
        // produced output.
        EXPECT_TRUE(m_out->files.isEmpty());
        QToolButton* nyomtat = gomb(*f, f->Nyomtatas);
        ASSERT_NE(nyomtat, nullptr);
        QTest::mouseClick(nyomtat, Qt::LeftButton);
        bejart = true;
    });
    // Returns after the dialog has ended, so the flag and the output files can be checked right
    // below.
    layout<TQuickRep_komissio>(kod)->Print_all(false);
    EXPECT_TRUE(bejart);
    ASSERT_EQ(m_out->files.size(), 1);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("KOMISSIÓ - SZÁLLÍTÓ CÉLLAL")));
}

} // namespace
