// Contracts: the list and its filters, a new contract's defaults, the
// partner and document-kind rules, the lines' pricing on exact decimals, a
// line saved with its contract and totals in one transaction, the rights
// checked in the service, deletes, and the import of the last invoice.

#include <memory>

#include <gtest/gtest.h>

#include "crm/contracts/contract_line.h"
#include "crm/contracts/contracts.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "support/firm_fixture.h"

using platform::Decimal;

namespace {

// Checks contracts through the list editor, the line calculations and the services that save,
// delete and import, all on one seeded database. Tests get an editor from szerzodesek(), put it on
// a row or start a new one, and pass it to the services, which work on its open row. The filters
// live in m_allapot, which the test and the editor's hooks share; a change there shows in the list
// after Frissit(). Results are then read back from the query, the tables and the audit log.
class Contracts : public testsupport::FirmTest {
protected:
    Contracts() : FirmTest("contracts") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // The payment method 2 and the 15 days of partner 601 are what a new contract is expected
        // to copy; 602 is the supplier that must be refused.
        exec(QStringLiteral(
            "INSERT INTO partner (kod, nev, partner_tipus, hasznalatban, fizetesmod, fizetesi_hat_ido) VALUES "
            "(601, 'Vevő Kft.', 1, 1, 2, 15), (602, 'Beszállító Zrt.', 2, 1, 2, 30), (603, 'Vegyes Bt.', 3, 1, 1, 0)"));
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
                            "tizedesjegy) VALUES (300, 'Karbantartás', 0, 1, 1, 1, 2), (301, 'Bérlet', 11, 1, 1, 1, 2)"));
        // Price rows for these items may exist already, so a clash overwrites them. The net prices
        // 1200 and 500 are the base of every discount and amount expected below; the gross ones
        // are 27% higher (1200 × 1.27 = 1524).
        exec(QStringLiteral("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) "
                            "VALUES (300, 1, 1200, 1524, 1), (301, 1, 500, 635, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
                            "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto"));
        // Document kind 5 takes its movement type from this setting, hence the 6 expected in the
        // defaults test.
        exec(QStringLiteral("UPDATE _setup SET szamla_mozgasnem = 6"));
        // A fresh object for each test, so filters set in one do not reach the next.
        m_allapot = std::make_shared<crm::SzerzodesAllapot>();
    }
    // Partner 0 opens the list of all partners. The state is shared, so a second call changes
    // PartnerKod for an editor opened earlier in the same test too.
    std::unique_ptr<master::MasterEditor> szerzodesek(int partner = 0)
    {
        m_allapot->PartnerKod = partner;
        auto ed = std::make_unique<master::MasterEditor>(dm(), crm::szerzodesekProfile(),
                                                         crm::szerzodesekHooks(dm(), m_allapot));
        ed->setInteractive(false);
        ed->show();
        return ed;
    }
    // Inserts the header directly, past the editor and its audit log. The end date is pasted into
    // the SQL as text so that it can be an expression such as current_date - 1; it must therefore
    // be valid SQL, while the other values are bound.
    int contract(int partner, const QString& leiras, const QString& vege = QStringLiteral("NULL"), int honapok = 1)
    {
        return scalar(QStringLiteral("INSERT INTO szerzodes_fej (partner_kod, leiras, vege, vonatkozo_idoszak, "
                                     "bizonylat_fajta, mozgasnem_kod) VALUES ($1::integer, $2, %1, $3::integer, 5, 6) "
                                     "RETURNING kod")
                          .arg(vege),
                      {partner, leiras, honapok})
            .toInt();
    }
    // Walks the query to its end and leaves it there, so a test that needs a certain row has to
    // locate it afterwards.
    QStringList listed(master::MasterEditor& ed)
    {
        QStringList out;
        for (ed.query().first(); !ed.query().eof(); ed.query().next())
            out << ed.query().fieldByName(QStringLiteral("leiras")).asString();
        return out;
    }
    // Text that is no number leaves its field empty, and then the net amount stays empty as well;
    // the tests use this to make a line without a price.
    crm::SzerzodesSor line(int tetel, const char* mennyiseg, const char* netto, int afa = 1)
    {
        crm::SzerzodesSor s;
        s.tetel_kod = tetel;
        s.mennyiseg = Decimal::parse(QString::fromLatin1(mennyiseg));
        s.netto_egysegar = Decimal::parse(QString::fromLatin1(netto));
        if (s.mennyiseg && s.netto_egysegar) s.netto_arbevetel = *s.mennyiseg * *s.netto_egysegar;
        s.afakulcs = afa;
        return s;
    }
    std::shared_ptr<crm::SzerzodesAllapot> m_allapot;
};

} // namespace

TEST_F(Contracts, TheListShowsActiveContractsAndFiltersByPeriod)
{
    contract(601, QStringLiteral("Nyitott"));
    contract(601, QStringLiteral("Ma véget ér"), QStringLiteral("current_date"));
    contract(601, QStringLiteral("Tegnap véget ért"), QStringLiteral("current_date - 1"));
    contract(603, QStringLiteral("Féléves"), QStringLiteral("NULL"), 6);
    // This contract has no partner and is not listed even with the active filter off, which is why
    // 4 of the 5 are expected below.
    contract(0, QStringLiteral("Partner nélkül"));
    auto ed = szerzodesek();
    // The expected order is by name, not by insertion. A contract ending today still counts as
    // active; one that ended yesterday does not.
    EXPECT_EQ(listed(*ed), (QStringList{QStringLiteral("Féléves"), QStringLiteral("Ma véget ér"), QStringLiteral("Nyitott")}));
    m_allapot->csakAktiv = false;
    ed->Frissit();
    EXPECT_EQ(listed(*ed).size(), 4);
    m_allapot->idoszak = 6;
    ed->Frissit();
    EXPECT_EQ(listed(*ed), QStringList{QStringLiteral("Féléves")});
    // One partner's window lists only its own.
    m_allapot->idoszak = 0;
    auto own = szerzodesek(603);
    m_allapot->csakAktiv = false;
    own->Frissit();
    EXPECT_EQ(listed(*own), QStringList{QStringLiteral("Féléves")});
}

TEST_F(Contracts, TwoInvoiceRecipientsGiveOneRowWithTheLowestCodesAddress)
{
    contract(601, QStringLiteral("Karbantartás"));
    // The partner window keeps one recipient per partner; data from before
    // that rule may hold two.
    exec(QStringLiteral("DROP INDEX partner_emailtar_uq_szamla_cimzett"));
    // The rows go in with the higher code first, so taking the first one inserted would give the
    // wrong address. Code 69 is lower still but is not marked as invoice recipient, so the mark
    // must be applied before the lowest code is chosen.
    exec(QStringLiteral("INSERT INTO partner_emailtar (kod, partner_kod, email, szamla_cimzett) VALUES "
                        "(71, 601, 'masodik@vevo.hu', 1), (70, 601, 'elso@vevo.hu', 1), (69, 601, 'nem@vevo.hu', 0)"));
    auto ed = szerzodesek();
    // A plain join to the addresses would list the contract twice.
    ASSERT_EQ(ed->query().recordCount(), 1);
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("bizonylat_email")).asString(), QStringLiteral("elso@vevo.hu"));
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Vevő Kft."));
}

TEST_F(Contracts, ANewContractTakesItsDefaultsAndTheKindItsMovementType)
{
    // From the main menu: no partner, so no payment method or days either.
    auto ed = szerzodesek();
    ed->Ujtetel();
    // A reference to the editor's own query, so it shows what the later calls write into the same
    // unsaved row.
    auto& q = ed->query();
    EXPECT_EQ(q.fieldByName(QStringLiteral("partner_kod")).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("fizetesi_hatarido_napban")).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("-"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("deviza_nev")).asString(), QStringLiteral("HUF"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger(), 5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger(), 6);
    EXPECT_EQ(q.fieldByName(QStringLiteral("kezdete")).asDate(), QDate::currentDate());
    // Számla → Proforma → Számla.
    crm::setBizonylatFajta(dm(), *ed, 9);
    // Kind 9 clears the movement type to 0; going back to 5 reads the 6 from the settings again.
    EXPECT_EQ(q.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger(), 0);
    crm::setBizonylatFajta(dm(), *ed, 5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger(), 6);
    // A supplier is refused and the partner is left empty.
    try {
        // The call is made in a try block because both the text and the caption of the error are
        // checked. ADD_FAILURE records a failure if no error comes.
        crm::setPartner(dm(), *ed, 602);
        ADD_FAILURE() << "a supplier was accepted";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("A kiválasztott partner nem vevő vagy beszállító/vevő besorolású!"));
        EXPECT_EQ(e.caption(), QStringLiteral("Kiválasztás hiba."));
    }
    EXPECT_EQ(q.fieldByName(QStringLiteral("partner_kod")).asInteger(), 0);
    crm::setPartner(dm(), *ed, 601);
    EXPECT_EQ(q.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("fizetesi_hatarido_napban")).asInteger(), 15);
    EXPECT_TRUE(crm::Mozgasnem_kod_ellenorzes(conn(), 6));
    EXPECT_FALSE(crm::Mozgasnem_kod_ellenorzes(conn(), 5));
    // The partner's own address is offered as its seat.
    const auto cimek = crm::cimLista(conn(), 601);
    // No other address was seeded for this partner, so the list holds just the seat, under code 0.
    // The assert guards the indexing below.
    ASSERT_EQ(cimek.size(), 1);
    EXPECT_EQ(cimek[0].kod, 0);
    EXPECT_TRUE(cimek[0].szoveg.endsWith(QStringLiteral("(Székhely)"))) << cimek[0].szoveg.toStdString();
}

TEST_F(Contracts, ALineTakesItsQuantityFromThePeriod)
{
    struct Eset {
        int honapok;
        int mennyiseg;
    };
    // The quantity equals the number of months for 1, 2, 3 and 6, but twelve months count as 1. A
    // period of 0 gives no quantity at all.
    for (const Eset e : {Eset{1, 1}, Eset{2, 2}, Eset{3, 3}, Eset{6, 6}, Eset{12, 1}})
        EXPECT_EQ(crm::ContractLine::kezdoMennyiseg(e.honapok), Decimal(e.mennyiseg)) << e.honapok;
    EXPECT_FALSE(crm::ContractLine::kezdoMennyiseg(0).has_value());
    crm::SzerzodesSor s;
    // The period of 3 months sets the quantity, and the price comes from the seeded list: 3 × 500
    // = 1500.
    crm::ContractLine(dm()).tetelValasztas(s, 301, 11, 601, 2, QStringLiteral("HUF"), 3);
    EXPECT_EQ(s.mennyiseg, Decimal(3));
    EXPECT_EQ(s.afakulcs, 1);
    EXPECT_EQ(s.netto_egysegar, Decimal(500));
    EXPECT_EQ(s.netto_arbevetel, Decimal(1500));
}

TEST_F(Contracts, SavingDerivesGrossNetAndTheDiscountExactly)
{
    crm::ContractLine cl(dm());
    auto s = line(300, "1", "1000");
    // The last argument chooses the direction: false derives gross from net, 1000 × 1.27 = 1270,
    // and true derives net from gross.
    cl.mentesSzamitas(s, QStringLiteral("HUF"), false);
    EXPECT_EQ(s.brutto_egysegar->toString(), QStringLiteral("1270"));
    EXPECT_EQ(s.brutto_arbevetel, Decimal(1270));
    // Retail mode: the gross price typed, the net one derived.
    crm::SzerzodesSor r;
    // The net fields are left empty on purpose; the calculation has to fill them, or the
    // dereference below has nothing to read.
    r.tetel_kod = 300;
    r.afakulcs = 1;
    r.mennyiseg = Decimal(1);
    r.brutto_egysegar = Decimal(1270);
    r.brutto_arbevetel = Decimal(1270);
    cl.mentesSzamitas(r, QStringLiteral("HUF"), true);
    EXPECT_EQ(*r.netto_egysegar, Decimal(1000));
    EXPECT_EQ(r.netto_arbevetel, Decimal(1000));
    // List 1200, contract price 1000, three: 600; above the list: negative.
    auto k = line(300, "3", "1000");
    cl.mentesSzamitas(k, QStringLiteral("HUF"), false);
    EXPECT_EQ(k.netto_kedvezmeny, Decimal(600));
    // A price above the list gives (1200 - 1300) × 2 = -200; the discount is not cut off at zero.
    auto f = line(300, "2", "1300");
    cl.mentesSzamitas(f, QStringLiteral("HUF"), false);
    EXPECT_EQ(f.netto_kedvezmeny, Decimal(-200));
    // Amounts are kept at four decimals, half to even.
    auto t = line(300, "1", "0.00005", 2);
    // 0.00005 lies halfway between 0.0000 and 0.0001 and goes to the even digit, 0. The gross
    // price is worked out from the unrounded net, 0.00005 × 1.18 = 0.000059, and rounds up to
    // 0.0001; from the rounded net it would have been 0.
    cl.mentesSzamitas(t, QStringLiteral("HUF"), false);
    EXPECT_EQ(t.netto_egysegar->toString(), QStringLiteral("0"));
    EXPECT_EQ(t.brutto_egysegar->toString(), QStringLiteral("0.0001")); // 0.000059
}

TEST_F(Contracts, ChecksRefuseInTheirOrder)
{
    struct Eset {
        crm::SzerzodesSor sor;
        const char* uzenet;
    };
    // A quantity of zero is refused with the same message as an empty one.
    crm::SzerzodesSor nincsMennyiseg = line(300, "0", "10");
    // "x" does not parse, so the price is empty rather than zero.
    crm::SzerzodesSor nincsAr = line(300, "1", "x");
    crm::SzerzodesSor nincsTetel = line(0, "1", "10");
    crm::SzerzodesSor negativ = line(300, "-2", "10");
    EXPECT_EQ(crm::ContractLine::ellenorzes(nincsMennyiseg)->szoveg, QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    EXPECT_EQ(crm::ContractLine::ellenorzes(nincsAr)->szoveg, QStringLiteral("Az összeg mező nem maradhat üresen!"));
    EXPECT_EQ(crm::ContractLine::ellenorzes(nincsTetel)->szoveg,
              QStringLiteral("A tétel megnevezése mező nem maradhat üresen!"));
    // An empty result means the line is accepted: a negative quantity is allowed.
    EXPECT_FALSE(crm::ContractLine::ellenorzes(negativ).has_value());
}

TEST_F(Contracts, ALineIsSavedWithItsNewContractAndTotalsOrNothingIsWritten)
{
    auto ed = szerzodesek(601);
    ed->Ujtetel();
    ed->query().fieldByName(QStringLiteral("leiras")).setValue(QStringLiteral("Új szerződés"));
    // A failing line: nothing is written, the contract and line stay typed.
    auto rossz = line(300, "0", "1000");
    // The contract is still unsaved here, so this refusal must also keep its header from being
    // written. The editor stays in insert mode with the typed name, and the next save uses that
    // same row.
    EXPECT_THROW(crm::saveContractLine(dm(), *ed, rossz), platform::UserError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes_fej")), 0);
    EXPECT_TRUE(ed->isInserting());
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("Új szerződés"));
    EXPECT_FALSE(rossz.mennyiseg->isZero() == false);
    // The line carries no contract code; the save stores the new header first and ties the line to
    // it.
    auto jo = line(300, "2", "1000");
    const int sor = crm::saveContractLine(dm(), *ed, jo);
    EXPECT_GT(sor, 0);
    EXPECT_FALSE(ed->isEditing());
    // Net is 2 × 1000 = 2000, gross 2000 × 1.27 = 2540, discount (1200 - 1000) × 2 = 400. In SQL
    // one NULL makes the whole joined text NULL, so this also proves that all three totals are
    // set.
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras || ':' || netto_arbevetel_vegosszeg::numeric(18,2) || ':' || "
                                    "brutto_arbevetel_vegosszeg::numeric(18,2) || ':' || netto_kedvezmeny::numeric(18,2) "
                                    "FROM szerzodes_fej")),
              QStringLiteral("Új szerződés:2000.00:2540.00:400.00"));
    // The query returns the contract's code, not a number of rows; it is clear which one because a
    // single contract exists.
    const int fej = count(QStringLiteral("SELECT kod FROM szerzodes_fej"));
    auto masik = line(301, "1", "500");
    masik.fej_kod = fej;
    crm::saveContractLine(dm(), *ed, masik);
    // The totals cover both lines: 2000 + 500.
    EXPECT_EQ(scalar(QStringLiteral("SELECT netto_arbevetel_vegosszeg::text FROM szerzodes_fej")), "2500.0000");
    // Deleting every line sets the totals to 0.
    crm::deleteContractLine(dm(), *ed, sor);
    // The save wrote the new code into the line it was given, so masik.kod can be used although
    // the return value was dropped.
    crm::deleteContractLine(dm(), *ed, masik.kod);
    EXPECT_EQ(scalar(QStringLiteral("SELECT netto_arbevetel_vegosszeg::numeric(18,2) || ':' || "
                                    "brutto_arbevetel_vegosszeg::numeric(18,2) || ':' || netto_kedvezmeny::numeric(18,2) "
                                    "FROM szerzodes_fej")),
              QStringLiteral("0.00:0.00:0.00"));
    // The refused first save must not add to these entries.
    const QStringList a = audit(QStringLiteral("SZERZŐDÉS"));
    EXPECT_EQ(a.size(), 5) << a.join(u'|').toStdString(); // the contract, two lines, two deletes
}

TEST_F(Contracts, LineRightsAreCheckedInTheService)
{
    const int fej = contract(601, QStringLiteral("Jogos"));
    auto ed = szerzodesek(601);
    // Puts the editor on the stored contract, so the line is saved under an existing header
    // instead of a new one.
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), fej));
    auto s = line(300, "1", "100");
    s.fej_kod = fej;
    const int kod = crm::saveContractLine(dm(), *ed, s);
    // The rights are taken away after the editor is open and the line stored, so the refusal has
    // to come from a check made during the call itself.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_szerzodes_e = 0, torzs_jog_szerzodes_d = 0"));
    s.mennyiseg = Decimal(5);
    try {
        // The first save gave the line its code, so this one is an edit and falls under the edit
        // right.
        crm::saveContractLine(dm(), *ed, s);
        ADD_FAILURE() << "edited without the right";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    }
    EXPECT_THROW(crm::deleteContractLine(dm(), *ed, kod), platform::UserError);
    // Still 1 and not 5: the edit was not written, and the row is there, so the delete did not go
    // through either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT mennyiseg::numeric(18,0) FROM szerzodes")), "1");
}

TEST_F(Contracts, ADeleteTakesTheLinesAndABilledContractIsRefused)
{
    const int sima = contract(601, QStringLiteral("Sima"));
    const int szamlazott = contract(601, QStringLiteral("Számlázott"));
    exec(QStringLiteral("INSERT INTO szerzodes (fej_kod, tetel_kod, mennyiseg) VALUES ($1::integer, 300, 1), "
                        "($2::integer, 300, 1)"),
         {sima, szamlazott});
    // This billing row is the one difference between the two contracts, and it is what blocks the
    // delete.
    exec(QStringLiteral("INSERT INTO szerzodes_szaml_idoszak (szerzodes_kod, ev, honap) VALUES ($1::integer, 2026, 1)"),
         {szamlazott});
    auto ed = szerzodesek();
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), sima));
    ed->Torles();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes WHERE fej_kod = $1::integer"), {sima}), 0);
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), szamlazott));
    // The expected message is registered before the action that raises it. Contains is enough,
    // since the dialog may hold more text around it.
    dialogs->expect(QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez."),
                    platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    // runAction turns the failed delete into the dialog expected above, so the test can go on and
    // count what is left.
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes_fej WHERE kod = $1::integer"), {szamlazott}), 1);
    // A delete normally takes the lines too, so a refused one has to leave both the header and its
    // lines in place.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes WHERE fej_kod = $1::integer"), {szamlazott}), 1);
    // Just the delete that went through is logged; the contracts inserted by contract() left no
    // entries.
    EXPECT_EQ(audit(QStringLiteral("SZERZŐDÉS")), QStringList{QStringLiteral("Törölve: Sima; %1").arg(sima)});
}

TEST_F(Contracts, TheImportTakesTheLatestStandingInvoice)
{
    auto ed = szerzodesek(601);
    // With no invoice to copy, the import returns 0 and creates no empty contract.
    EXPECT_EQ(crm::importUtolsoSzamla(dm(), *ed, 601), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes_fej")), 0);
    // Invoice 803 must win. 804 and 805 are newer, but one is cancelled and the other is the
    // document cancelling it, so both are passed over. 802 has the same date as 803, and the
    // higher code decides.
    exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (kod, partner_kod, bizonylat_fajta, kelte, fiz_hatarido, deviza_nev, mozgasnem_kod, "
        "fizetesmod_kod, megjegyzes, sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES "
        "(801, 601, 5, '2026-02-01', '2026-02-09', 'HUF', 6, 2, 'régi', 0, 0), "
        "(802, 601, 5, '2026-03-01', '2026-03-16', 'HUF', 6, 2, 'azonos nap, korábbi', 0, 0), "
        "(803, 601, 5, '2026-03-01', '2026-03-11', 'HUF', 6, 2, 'azonos nap, későbbi', 0, 0), "
        "(804, 601, 5, '2026-03-05', '2026-03-05', 'HUF', 6, 2, 'sztornózott', 0, 805), "
        "(805, 601, 5, '2026-03-06', '2026-03-06', 'HUF', 6, 2, 'sztornó', 804, 0)"));
    // The middle line has quantity 0, which the line check refuses; the lines on either side are
    // valid and show where the import stops.
    exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, tetel_tipus, afakulcs, mennyiseg, netto_egysegar, "
                        "brutto_egysegar, netto_arbevetel, brutto_arbevetel, megjegyzes) VALUES "
                        "(803, 300, 0, 1, 2.5, 1000, 1270, 2500, 3175, 'első'), "
                        "(803, 301, 11, 1, 0, 500, 635, 0, 0, 'nulla'), "
                        "(803, 300, 0, 1, 1, 1000, 1270, 1000, 1270, 'utána')"));
    // The zero line stops the import; the contract and the line before stay.
    EXPECT_THROW(crm::importUtolsoSzamla(dm(), *ed, 601), platform::UserError);
    // The days are the due date less the issue date, 11 March - 1 March = 10. Both invoice 802 and
    // the partner's own setting would give 15, so the 10 proves the source.
    EXPECT_EQ(scalar(QStringLiteral("SELECT leiras || ':' || megjegyzes || ':' || fizetesi_hatarido_napban FROM szerzodes_fej")),
              QStringLiteral("?:azonos nap, későbbi:10"));
    // The first line survives the error and the third is never reached, so the import saves line
    // by line and not as one transaction. A caller that catches the error is left with a partly
    // filled contract.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(mennyiseg::numeric(18,1)::text || ' ' || megjegyzes, ',') FROM szerzodes")),
              QStringLiteral("2.5 első"));
}
