// The acceptance ticket and the consignment hand-over: what each prints of
// the lines, the title, the envelope address and the issuer's line.

#include "delivery_fixture.h"
#include "printing/delivery/atadas_atvetel.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/print_support.h"

using namespace deliverytest;
using printing::TQuickRep_atveteli_jegy;
using printing::TQuickRep_bizomanybaadasbizonylat;
using printing::TQuickRep_bizomanybaadasbizonylat_PRAD;

namespace {

// Lays out delivery papers from rows in the test database and compares the text of named controls
// with what each paper should print. A typical test has papir create a document, adjusts settings
// or document rows by SQL, then builds a layout and calls Elrendez. The checks read the result
// through controlTexts, which picks items by control name, or through text for the whole paper.
// The rows must be written before Elrendez runs. _setup_main is updated without a WHERE clause and
// outlives a single test, so TearDown puts four of its columns back.
class HandoverPapersTest : public DeliveryPrintTest {
protected:
    // The reset goes through dm(), so it runs before the base class does its own teardown.
    void TearDown() override
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET atveteli_jegy_cime = NULL, level_postacimzes = 0, "
                                                        "szamla_postacimzes = 0, szamla_mozgasnemleiras = 0"));
        DeliveryPrintTest::TearDown();
    }
    // A document of `fajta` with a table and two books, the books' line
    // hidden from the main document.
    static int papir(int fajta)
    {
        const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(3), std::nullopt}});
        // ment is given just the lines here, so the document kind is written into the header
        // afterwards.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = %1 WHERE kod = %2").arg(fajta).arg(kod));
        // The flag goes on item 101 alone. A paper that honours it prints the quantity 2,00, while
        // one that ignores it prints 2,00 and 3,00; the tests tell the two papers apart by this.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 "
                                                        "WHERE fej_kod = %1 AND tetel_kod = 101")
                                             .arg(kod));
        return kod;
    }
    // Stores a postal name with a fixed Pécs address on the document's text header. The address is
    // filled in even when nev is empty, so the tests can show that the name decides. nev is placed
    // inside a quoted SQL literal and must not contain an apostrophe.
    static void postacim(int kod, const QString& nev)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_postacim_nev = '%1', "
                                                        "partner_postacim_telepules = 'Pécs', partner_postacim_cim = 'Postafiók 12', "
                                                        "partner_postacim_iszam = '7601' WHERE fej_kod = %2")
                                             .arg(nev)
                                             .arg(kod));
    }
};

TEST_F(HandoverPapersTest, TicketListsQuantitiesOfEveryLineUnderTheSettingsTitle)
{
    const int kod = papir(17);
    struct Eset {
        const char* cim; // NULL in the settings: nullptr
        QString lathato;
    };
    // A filled title prints as it stands; an empty one and a NULL one both leave the title blank,
    // with no fallback to the form's own caption.
    const Eset esetek[] = {{"ÁRUÁTVÉTEL", QStringLiteral("ÁRUÁTVÉTEL")}, {"", QString()}, {nullptr, QString()}};
    for (const Eset& e : esetek) {
        // The value is bound as a parameter, so a default QVariant can carry the NULL case
        // separately from the empty string.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET atveteli_jegy_cime = $1"),
                              {e.cim ? QVariant(QString::fromUtf8(e.cim)) : QVariant()});
        const auto d = layout<TQuickRep_atveteli_jegy>(kod)->Elrendez(1);
        const QString t = text(d);
        // The form's own title never shows.
        EXPECT_FALSE(t.contains(QStringLiteral("ÁTVÉTELI JEGY"))) << e.cim;
        QStringList cim = controlTexts(d, "QRLabelT");
        // Empty texts are dropped, so a label that is absent and a label that prints blank both
        // count as no title.
        cim.removeAll(QString());
        EXPECT_EQ(cim, e.lathato.isEmpty() ? QStringList{} : QStringList{e.lathato}) << e.cim;
        // Both lines, the hidden one too, with quantities and no prices.
        QStringList mennyisegek = controlTexts(d, "QRDBText_mennyiseg");
        // Sorting keeps the order of the lines out of this check.
        mennyisegek.sort();
        EXPECT_EQ(mennyisegek, (QStringList{"2,00", "3,00"})) << e.cim;
        for (const char* ar : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_brutto_arbevetel",
                               "QRDBText_brutto_arbevetel_vegosszeg"})
            EXPECT_TRUE(controlTexts(d, ar).isEmpty()) << ar;
        for (const char* felirat : {"Átvevő", "Átadó:", "Átvételi jegy száma", "Tervezett szállítás", "Hivatkozási szám"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(felirat))) << felirat;
        EXPECT_FALSE(t.contains(QStringLiteral("Kiállította")));
    }
}

// Runs eight layouts: two kinds, with and without a postal name, with the switch off and on. Kind
// 17 obeys level_postacimzes and kind 2 obeys szamla_postacimzes, so the switch to set is chosen
// from the kind.
TEST_F(HandoverPapersTest, EnvelopeAddressIsThePostalOneWhenNamed)
{
    for (int fajta : {17, 2}) {
        const int kod = papir(fajta);
        const char* kulcs = fajta == 17 ? "level_postacimzes" : "szamla_postacimzes";
        for (const char* postaNev : {"", "Vevő Bt Postázó"}) {
            postacim(kod, QString::fromUtf8(postaNev));
            for (int be : {0, 1}) {
                dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET %1 = %2").arg(QString::fromLatin1(kulcs)).arg(be));
                const auto d = fajta == 17 ? layout<TQuickRep_atveteli_jegy>(kod)->Elrendez(1)
                                           : layout<TQuickRep_bizomanybaadasbizonylat>(kod)->Elrendez(1);
                // The memo's texts are joined with a bar, so startsWith looks at the first one,
                // where the name is expected.
                const QString cim = controlTexts(d, "QRMemo_postacim").join(u'|');
                const std::string nev = std::to_string(fajta) + " " + postaNev + " " + std::to_string(be);
                // The switch outranks the data: at 0 the memo stays empty even if a postal name is
                // stored.
                if (be == 0) {
                    EXPECT_TRUE(cim.isEmpty()) << nev;
                } else if (*postaNev) {
                    EXPECT_TRUE(cim.startsWith(QString::fromUtf8(postaNev))) << nev << " " << cim.toStdString();
                    EXPECT_TRUE(cim.contains(QStringLiteral("Pécs"))) << nev;
                } else {
                    // Without a postal name the buyer's own name and town are used, although
                    // postacim has stored Pécs in the postal fields.
                    EXPECT_TRUE(cim.startsWith(QStringLiteral("Vevő Bt"))) << nev << " " << cim.toStdString();
                    EXPECT_TRUE(cim.contains(QStringLiteral("Szeged"))) << nev;
                }
            }
        }
    }
}

TEST_F(HandoverPapersTest, TicketMovementSentenceNeedsAStockDocumentNumber)
{
    const int kod = papir(17);
    // The setting is turned on so that it cannot be the reason for the empty label; the blank
    // document number has to be.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_mozgasnemleiras = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET raktar_mozgas_bizonylat = '' WHERE kod = %1").arg(kod));
    const auto d = layout<TQuickRep_atveteli_jegy>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRLabel_mozgasnemleiras").isEmpty());
}

TEST(ConsignmentIssuerLine, UnderscoresAroundTheName)
{
    struct Eset {
        int hossz;
        int vonal; // underscores on each side
    };
    // Each side gets half of what the name leaves of 29 characters, rounded up, and never less
    // than zero. For 10 characters 19 remain, giving 10 a side; for 28 one remains, giving 1 a
    // side; from 29 on there are none.
    for (const Eset& e : {Eset{10, 10}, Eset{1, 14}, Eset{28, 1}, Eset{29, 0}, Eset{40, 0}}) {
        const QString nev(e.hossz, QLatin1Char('N'));
        const QString v(e.vonal, QLatin1Char('_'));
        EXPECT_EQ(TQuickRep_bizomanybaadasbizonylat::KiallitoVonal(nev, true), v + nev + v) << e.hossz;
    }
    // With the flag off the name is ignored and the line is 29 plain underscores to sign on.
    EXPECT_EQ(TQuickRep_bizomanybaadasbizonylat::KiallitoVonal(QStringLiteral("Kiss Anna"), false), QString(29, u'_'));
}

// The expected figures follow from the one visible line: 2 pieces at 1 000 make 2 000 net, and 27
// % VAT adds 540 for 2 540 gross. The three hidden books must stay out of the totals as well as
// out of the rows.
TEST_F(HandoverPapersTest, ConsignmentPrintsPricedLinesTotalsAndTheIssuer)
{
    const int kod = papir(2);
    for (int kiallito : {0, 1}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kiallito_feltuntetese_a_bizonylatokon_es_leveleken = %1")
                                             .arg(kiallito));
        const auto d = layout<TQuickRep_bizomanybaadasbizonylat>(kod)->Elrendez(1);
        // The hidden line is left out; prices, VAT rate and totals print.
        EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{"2,00"});
        EXPECT_EQ(controlTexts(d, "QRDBText_netto_egysegar"), QStringList{"1 000,00"});
        EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel"), QStringList{"2 000,00"});
        EXPECT_EQ(controlTexts(d, "QRDBText_afa_szazalek"), QStringList{"27 %"});
        EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel"), QStringList{"2 540,00"});
        EXPECT_EQ(controlTexts(d, "QRExpr_mennyiseg"), QStringList{"2,00"});
        EXPECT_EQ(controlTexts(d, "QRExpr_netto_arbevetel"), QStringList{"2 000,00"});
        EXPECT_EQ(controlTexts(d, "QRExpr_brutto_arbevetel"), QStringList{"2 540,00"});
        EXPECT_EQ(controlTexts(d, "QRLabel_osszesen_sor"), QStringList{"Összesen:"});
        EXPECT_EQ(controlTexts(d, "QRDBText_fajta_szoveg"), QStringList{"Bizományosi átadás"});
        const QString t = text(d);
        for (const char* f : {"Bizományba adás bizonylat", "Cikk megnevezése", "Nettó össz", "Bruttó össz", "Ellenőrizte",
                              "Javította", "Kiállította / Átvette:", "Kiss Anna"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(f))) << f;
        // "Kiss Anna" has 9 characters: 10 underscores each side.
        const QString vonal(10, u'_');
        // The switch changes just this signature line; the name itself is looked for in the whole
        // text in both passes.
        EXPECT_EQ(controlTexts(d, "QRLabel23"),
                  QStringList{kiallito ? vonal + QStringLiteral("Kiss Anna") + vonal : QString(29, u'_')});
    }
}

TEST_F(HandoverPapersTest, DraftsPrintQuestionMarksForTheNumbers)
{
    for (int fajta : {17, 2}) {
        const int kod = papir(fajta);
        // The draft has to be made before the layout, which is then built with 1 as its second
        // argument.
        piszkozat(kod);
        const auto d = fajta == 17 ? layout<TQuickRep_atveteli_jegy>(kod, 1)->Elrendez(1)
                                   : layout<TQuickRep_bizomanybaadasbizonylat>(kod, 1)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{"????????"}) << fajta;
        EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{"????????"}) << fajta;
        // Pairs with piszkozat, so one document's draft is cleared before the next kind is tried.
        printSupportOf(dm()).ErasePrev(kod);
    }
}

TEST_F(HandoverPapersTest, ConsignmentVariantPrintsTheItemCodeOnTheLinesRow)
{
    const int kod = papir(2);
    // Both lines get the code, yet one AX-100 is expected, since the books' line is hidden.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET sor2 = 'AX-100' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1)")
                                         .arg(kod));
    const auto d = layout<TQuickRep_bizomanybaadasbizonylat_PRAD>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRLabel_10090"), QStringList{"Sor2"});
    EXPECT_EQ(controlTexts(d, "QRDBText_sor2"), QStringList{"AX-100"});
    // These point into d, which therefore has to stay alive and unchanged until the last check. If
    // a control occurs several times on the first page, the loop keeps the last one; here a single
    // line prints.
    const platform::report::PageItem* sorszam = nullptr;
    const platform::report::PageItem* menny = nullptr;
    for (const auto& i : d.pages.front().items) {
        if (i.control == QLatin1String("QRSysData_sorszam")) sorszam = &i;
        if (i.control == QLatin1String("QRDBText_mennyiseg")) menny = &i;
    }
    ASSERT_TRUE(sorszam && menny);
    // Equal tops within half a unit mean that the row number and the quantity share one row.
    EXPECT_NEAR(sorszam->rect.top(), menny->rect.top(), 0.5);
    EXPECT_TRUE(menny->font.bold());
    EXPECT_EQ(controlTexts(d, "QRExpr_brutto_arbevetel"), QStringList{"2 540,00"});
}

} // namespace
