/*
 * Checks how a saved document is converted into another kind: which targets are offered, which
 * defaults follow a target, what stops a conversion, and what the built document contains. Most
 * tests save a source, prepare a conversion on it and start it with a hook in place of the entry
 * window; the hook copies the built tables into the test's members for checking. The last tests go
 * through the registered operation and the real modal windows, driven by a timer because the
 * opening call blocks until the window closes. Message box answers have to be scripted before the
 * step that raises the box.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "conversion_fixture.h"
#include "data/ini_funct_names.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/bizonylat_fordito_form.h"
#include "documents/registers/bizonylat_fordito_muveletek.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "platform/db/dataset.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace conversiontest;
using documents::registers::BizonylatForditas;
using platform::ui::DialogButton;

namespace {

// One line of the built document, as the entry window would show it.
struct Sor {
    int tetel = 0;
    Decimal mennyiseg;
    Decimal netto_egysegar;
    Decimal netto_osszeg;
    // The kod of the source line this one was made from, which ties the two documents together
    // line by line.
    int szallitos_tetel_kod = 0;
    QString szallito_szama;
    // Counts what has been invoiced from this line itself, so it starts at zero whatever the
    // source line had.
    Decimal mennyiseg_szamlazva;
};

// Adds the conversion under test and a record of what it handed over. The record belongs to the
// test object, so it outlives each conversion and can be read after the conversion has been
// replaced.
class ForditasTest : public ConversionTest {
protected:
    // A conversion of `fejKod` (kind `fajta`) ready to start: shown, its
    // target pressed; the built document is read instead of shown.
    std::unique_ptr<BizonylatForditas> forditas(int fejKod, int fajta, int cel = 0)
    {
        // The source's number and warehouse are read back from the saved header, so they agree
        // with the database. FormShow must come after these fields are set, because it picks the
        // first target from the source kind. A cel of 0 keeps that pick; any other value overrides
        // it.
        auto f = std::make_unique<BizonylatForditas>(dm());
        f->ForrasBizonylatKod = fejKod;
        f->ForrasBizonylatFajta = fajta;
        f->ForrasBizonylatSzam = ertek(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {fejKod});
        f->ForrasRaktarKod = darab(QStringLiteral("SELECT forras_raktar_kod FROM raktar_mozgas_fej WHERE kod = $1"), {fejKod});
        f->FormShow();
        if (cel != 0) f->SpeedButtonClick(cel);
        // Stands in for the entry window. It captures the test object and reads its members only
        // when the conversion runs, so m_mentes may still be set after this function has returned.
        f->befejezes = [this](docbuild::DocumentBuilder& b) {
            ++m_atadva;
            auto& h = b.FejMemoryTable();
            // The header values are copied out by name, since the builder is only at hand during
            // this call.
            for (const char* n : {"bizonylat_fajta", "forras_bizonylat_kod", "forras_bizonylat_fajta", "forras_bizonylat",
                                  "mozgasnem_kod", "forras_raktar_kod", "cel_raktar_kod", "Bizonylatszam", "hivszam",
                                  "kelte", "fiz_hatarido", "partner_kod"})
                m_fej[QLatin1String(n)] = h.fieldByName(QLatin1String(n)).value();
            // Each handover replaces the previous lines, so a test may convert several times and
            // look at the last result only. The handover counter, by contrast, keeps adding up.
            m_sorok.clear();
            // Serial rows know only the kod of their line. This map leads from there to the item,
            // so that a serial can be written with its item code.
            QHash<qlonglong, int> tetelek;
            auto& t = b.MemoryTable();
            for (t.first(); !t.eof(); t.next()) {
                tetelek[t.fieldByName(QStringLiteral("kod")).asInteger()] =
                    int(t.fieldByName(QStringLiteral("tetel_kod")).asInteger());
                Sor s;
                s.tetel = int(t.fieldByName(QStringLiteral("tetel_kod")).asInteger());
                s.mennyiseg = t.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
                s.netto_egysegar = t.fieldByName(QStringLiteral("netto_egysegar")).asDecimal();
                s.netto_osszeg = t.fieldByName(QStringLiteral("netto_osszeg")).asDecimal();
                s.szallitos_tetel_kod = int(t.fieldByName(QStringLiteral("szallitos_tetel_kod")).asInteger());
                s.szallito_szama = t.fieldByName(QStringLiteral("szallito_szama")).asString();
                s.mennyiseg_szamlazva = t.fieldByName(QStringLiteral("mennyiseg_szamlazva")).asDecimal();
                m_sorok.push_back(s);
            }
            m_egyedek.clear();
            auto& e = b.EgyediMemoryTable();
            // Each serial becomes item:serial=quantity, for example 102:HIV-42=2. A serial whose
            // line is not among those read would show item 0.
            for (e.first(); !e.eof(); e.next())
                m_egyedek << QString::number(tetelek.value(e.fieldByName(QStringLiteral("rm_kod")).asInteger()))
                                 + QStringLiteral(":") + e.fieldByName(QStringLiteral("egyedi_azonosito")).asString()
                                 + QStringLiteral("=")
                                 + e.fieldByName(QStringLiteral("Mennyiseg")).asDecimal().toString();
            // Saving comes after the tables have been copied, so the checks see the document as it
            // was handed over and not as saving may have left it.
            if (m_mentes) m_mentett = b.Rogzites();
            return TBizonylat{};
        };
        return f;
    }
    // Comparing this count before and after a conversion shows whether a document was written.
    static int fejek() { return darab(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")); }

    // Handovers counted by the hook in forditas. The window test installs a hook of its own and
    // stores the number of lines here instead.
    int m_atadva = 0;
    bool m_mentes = false;
    TBizonylat m_mentett;
    QHash<QString, QVariant> m_fej;
    std::vector<Sor> m_sorok;
    QStringList m_egyedek;
};

TEST_F(ForditasTest, TargetsPerSourceKindAndTheirFirstChoice)
{
    // felkinalt lists the enabled targets and elso is the one selected on opening, with 0 for
    // none.
    struct Eset {
        int forras;
        QList<int> felkinalt;
        int elso;
    };
    // The first choice does not follow the order of the list: it is 5 wherever 5 is offered, and 1
    // for kind 11, where 1 stands last. Kind 13 offers three targets but selects none of them.
    const Eset esetek[] = {
        {2, {11, 16, 101, 5, 105, 18, 118}, 5},
        {9, {11, 16, 101, 5, 105, 18, 118}, 5},
        {10, {11, 16, 101, 5, 105, 18, 118, 4, 104, 9, 3, 2, 12}, 5},
        {11, {11, 16, 101, 1}, 1},
        {12, {11, 16, 101, 5, 105, 18, 118, 4, 104, 9, 3, 2}, 5},
        {13, {11, 16, 101}, 0},
    };
    // One quote serves every case, because the source kind is set on the conversion itself rather
    // than taken from this row.
    const int kod = fej({});
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.forras);
        BizonylatForditas f(dm());
        f.ForrasBizonylatKod = kod;
        f.ForrasBizonylatFajta = e.forras;
        f.FormShow();
        // Goes through all target buttons, so a button enabled by mistake fails just as a missing
        // one does.
        for (const auto& g : documents::registers::forditoCelGombok())
            EXPECT_EQ(f.gombEngedelyezett(g.fajta), e.felkinalt.contains(g.fajta)) << g.nev;
        EXPECT_EQ(f.CelBizonylatFajta, e.elso);
    }
}

TEST_F(ForditasTest, MovementTypesAndWarehousesFollowTheTarget)
{
    const int kod = fej({.fajta = 11, .szam = QStringLiteral("KM-1")});
    auto f = forditas(kod, 11);
    // A goods receipt: receipt movement types only, no source warehouse.
    ASSERT_EQ(f->CelBizonylatFajta, 1);
    EXPECT_EQ(f->mozgasnemKod, 1);
    // Guards the loop below, which would pass without checking anything on an empty list.
    EXPECT_FALSE(f->MozgasnemZQuery.isEmpty());
    for (f->MozgasnemZQuery.first(); !f->MozgasnemZQuery.eof(); f->MozgasnemZQuery.next())
        EXPECT_EQ(f->MozgasnemZQuery.fieldByName(QStringLiteral("tipus")).asInteger(), 1);
    EXPECT_FALSE(f->forrasEngedelyezett);
    EXPECT_EQ(f->forrasRaktarKod, 0);
    EXPECT_TRUE(f->celEngedelyezett);
    EXPECT_EQ(f->celRaktarKod, 1); // the user's warehouse for an empty target

    // An invoice: the user's invoice movement type, issue types of its link.
    f->SpeedButtonClick(5);
    // Kind 11 does not offer target 5, yet calling the click directly still switches the state
    // over. That lets one conversion walk through several targets here.
    EXPECT_EQ(f->mozgasnemKod, 6);
    EXPECT_EQ(f->MozgasnemZQuery.recordCount(), 1);
    EXPECT_TRUE(f->forrasEngedelyezett);
    EXPECT_FALSE(f->celEngedelyezett);
    // The receipt had cleared the source warehouse to 0; going over to an issuing document brings
    // 1 back.
    EXPECT_EQ(f->forrasRaktarKod, 1);
    // A proforma: no movement type to choose.
    f->SpeedButtonClick(9);
    EXPECT_FALSE(f->mozgasnemEngedelyezett);

    // An exclusive warehouse blocks the source and flashes its label.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 2 WHERE userid = 'admin'"));
    // The setting was changed while this conversion was already open. The next target click has to
    // pick it up, without a new FormShow.
    QStringList villog;
    f->cimkeVillogtatas = [&villog](const QString& l, const QString& h) { villog << l + QStringLiteral("|") + h; };
    f->SpeedButtonClick(4);
    // The exclusive warehouse replaces the 1 that stood here before, and the field is locked so
    // that the user can't change it back.
    EXPECT_EQ(f->forrasRaktarKod, 2);
    EXPECT_FALSE(f->forrasEngedelyezett);
    // Comparing the whole list also proves that the label flashed exactly once.
    EXPECT_EQ(villog, QStringList{QStringLiteral("Forrás:|Kizárólagos raktár beállítás miatt blokkolt mező!")});
}

TEST_F(ForditasTest, MinimumSalesUnitOffersTheNextWholeBox)
{
    const int kod = fej({});
    // Item 101 sells in sixes, so 10 pieces are one full box and a part of the second. The next
    // whole quantity is 2 * 6 = 12, which is the number the box offers.
    const int sor10 = sor(kod, 101, 10);
    (void)sor10;
    const int elotte = fejek();

    // No: nothing is handed over, nothing written.
    m_boxes.expect({QStringLiteral("A Dobozos tétel \r csak a következő értékesítési csomagban értékesíthető: (6 "),
                    DialogButton::No, platform::ui::ScriptedDialogService::Match::Contains,
                    QStringLiteral("Tétel felviteli hiba")});
    // The answer is scripted above because the question comes up inside ForditasInditasa and needs
    // its reply at once.
    auto f = forditas(kod, 10, 5);
    EXPECT_FALSE(f->ForditasInditasa());
    EXPECT_EQ(m_atadva, 0);
    EXPECT_EQ(fejek(), elotte);
    ASSERT_FALSE(m_boxes.shown().empty());
    EXPECT_TRUE(m_boxes.shown().back().text.endsWith(QStringLiteral(")\rÉrtékesíthető mennyiségre kerekítsük? (12)")));

    // Yes: the line comes with 12.
    m_boxes.expect(QStringLiteral("Értékesíthető mennyiségre kerekítsük? (12)"), DialogButton::Yes,
                   platform::ui::ScriptedDialogService::Match::Contains);
    // A new conversion on the same source. The refusal changed nothing, so the line still holds 10
    // and the question is asked again.
    f = forditas(kod, 10, 5);
    EXPECT_TRUE(f->ForditasInditasa());
    ASSERT_EQ(m_sorok.size(), 1u);
    EXPECT_EQ(m_sorok[0].mennyiseg, Decimal(12));

    // 12 pieces are whole boxes: nothing asked.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 12 WHERE fej_kod = $1"), {kod});
    // 12 divides by 6 without remainder. No answer is scripted, so a question here would be caught
    // in teardown.
    f = forditas(kod, 10, 5);
    EXPECT_TRUE(f->ForditasInditasa());
    ASSERT_EQ(m_sorok.size(), 1u);
    EXPECT_EQ(m_sorok[0].mennyiseg, Decimal(12));
    // Even the accepted conversions add no header, because m_mentes is off and only the save in
    // the hook writes one.
    EXPECT_EQ(fejek(), elotte);
}

TEST_F(ForditasTest, OrderIntoInvoiceDropsTheFullyInvoicedLineAndLinksTheOther)
{
    const int rendeles = fej({.fajta = 12, .szam = QStringLiteral("RV-7"), .kelte = QDate(2026, 3, 1),
                              .hatarido = QDate(2026, 3, 9)});
    // All 5 pieces are invoiced, which leaves 0, so this line must not reach the new document.
    sor(rendeles, 100, 5, 5);
    // 4 ordered and 1 invoiced leave 3, the quantity expected on the invoice line.
    const int nyitott = sor(rendeles, 100, 4, 1);
    auto f = forditas(rendeles, 12, 5);
    // Lets the hook save the built invoice, so that the links written back to the order can be
    // checked below.
    m_mentes = true;
    ASSERT_TRUE(f->ForditasInditasa());
    ASSERT_EQ(m_atadva, 1);
    // An assert rather than an expect, as the lines below index into the vector.
    ASSERT_EQ(m_sorok.size(), 1u);
    EXPECT_EQ(m_sorok[0].mennyiseg, Decimal(3));
    EXPECT_EQ(m_sorok[0].szallitos_tetel_kod, nyitott);
    EXPECT_EQ(m_sorok[0].szallito_szama, QStringLiteral("RV-7"));
    // The 1 already invoiced on the order line is not carried over to the new line.
    EXPECT_TRUE(m_sorok[0].mennyiseg_szamlazva.isZero());
    EXPECT_EQ(m_fej.value(QStringLiteral("bizonylat_fajta")).toInt(), 5);
    EXPECT_EQ(m_fej.value(QStringLiteral("forras_bizonylat_kod")).toInt(), rendeles);
    EXPECT_EQ(m_fej.value(QStringLiteral("forras_bizonylat_fajta")).toInt(), 12);
    EXPECT_EQ(m_fej.value(QStringLiteral("forras_bizonylat")).toString(), QStringLiteral("RV-7"));
    EXPECT_EQ(m_fej.value(QStringLiteral("mozgasnem_kod")).toInt(), 6);
    // The payment term moves with the date: 8 days after the new date.
    EXPECT_EQ(m_fej.value(QStringLiteral("kelte")).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(m_fej.value(QStringLiteral("fiz_hatarido")).toDate(), QDate(2026, 3, 18));

    // Saved in the entry window: the invoice, and the links on the order.
    ASSERT_NE(m_mentett.kod, 0);
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = $1"), {m_mentett.kod}), 1);
    EXPECT_EQ(darab(QStringLiteral("SELECT szallitos_tetel_kod FROM raktar_mozgas WHERE fej_kod = $1"), {m_mentett.kod}),
              nyitott);
    EXPECT_EQ(darab(QStringLiteral("SELECT cel_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {rendeles}),
              m_mentett.kod);
    // Saving adds the 3 new pieces to the 1 invoiced earlier. The order line is now fully invoiced
    // at 4, as the first line was from the start.
    EXPECT_EQ(darab(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1"), {nyitott}), 4);
}

TEST_F(ForditasTest, QuoteIntoSupplierOrderArrivesWithoutPrices)
{
    // Both values of the setting must give the same result. Each pass saves a quote of its own, so
    // the second does not depend on the first.
    for (int kiskermod : {0, 1}) {
        SCOPED_TRACE(kiskermod);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = $1 WHERE userid = 'admin'"), {kiskermod});
        const int kod = fej({});
        sor(kod, 100, 3);
        sor(kod, 102, 1);
        // Counted after this pass has saved its own quote, so that the quote is not taken for a
        // document written by the conversion.
        const int elotte = fejek();
        auto f = forditas(kod, 10, 11);
        ASSERT_TRUE(f->ForditasInditasa());
        ASSERT_EQ(m_sorok.size(), 2u);
        // The quote lines were saved with list prices, 100 and 1000 net, so zeros here show that
        // the prices were dropped on the way and not missing at the source.
        for (const Sor& s : m_sorok) {
            EXPECT_TRUE(s.netto_egysegar.isZero()) << s.tetel;
            EXPECT_TRUE(s.netto_osszeg.isZero()) << s.tetel;
        }
        EXPECT_EQ(m_sorok[0].tetel, 100);
        EXPECT_EQ(m_sorok[1].tetel, 102);
        EXPECT_EQ(fejek(), elotte);
    }
}

TEST_F(ForditasTest, SupplierOrderIntoPickingReceiptTakesTheReferenceAsSerial)
{
    // The order has no source warehouse, hence the 0 here and on its lines. The reference number
    // is what should turn up as the serial.
    const int rendeles = fej({.fajta = 11, .szam = QStringLiteral("KM-3"), .forras = 0, .hivszam = QStringLiteral("HIV-42")});
    sor(rendeles, 102, 3, 1, 0);
    sor(rendeles, 100, 2, 0, 0);
    auto f = forditas(rendeles, 11, 101);
    // Overrides the offered target warehouse with the second one.
    f->setCelRaktar(2);
    ASSERT_TRUE(f->ForditasInditasa());
    ASSERT_EQ(m_sorok.size(), 2u);
    EXPECT_EQ(m_sorok[0].tetel, 102);
    // 3 ordered less 1 already counted leave 2, and the serial entry carries the same 2.
    EXPECT_EQ(m_sorok[0].mennyiseg, Decimal(2));
    // The serial line's one unit carries the order's reference number.
    EXPECT_EQ(m_egyedek.filter(QStringLiteral("102:")), QStringList{QStringLiteral("102:HIV-42=2")});
    // The new document does not inherit the order's number. Its reference stays empty as well,
    // since HIV-42 went to the serial.
    EXPECT_EQ(m_fej.value(QStringLiteral("Bizonylatszam")).toString(), QString());
    EXPECT_EQ(m_fej.value(QStringLiteral("hivszam")).toString(), QString());
    EXPECT_EQ(m_fej.value(QStringLiteral("bizonylat_fajta")).toInt(), 101);
}

TEST_F(ForditasTest, MissingChoicesAndAnotherWarehouseStopBeforeAnything)
{
    const int rendeles = fej({.fajta = 12, .szam = QStringLiteral("RV-8")});
    sor(rendeles, 100, 2);
    auto f = forditas(rendeles, 12, 5);
    // Clears the movement type that target 5 had filled in by default, leaving everything else
    // valid so that only this check can stop the start.
    f->RxLookupEdit_mnChange(0);
    m_boxes.expect({QStringLiteral("A mozgásnem megadása kötelező"), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Kötelező paraméter hiányzik")});
    EXPECT_FALSE(f->ForditasInditasa());
    // The refusal also names the field to return to, so the user lands on the missing choice.
    EXPECT_EQ(f->fokusz, QStringLiteral("RxLookupEdit_mn"));

    // A fresh conversion restores the defaults, so each refusal below has a single cause.
    f = forditas(rendeles, 12, 5);
    f->setForrasRaktar(0);
    m_boxes.expect(QStringLiteral("A forrásraktár megadása kötelező"));
    EXPECT_FALSE(f->ForditasInditasa());
    EXPECT_EQ(f->fokusz, QStringLiteral("RxLookupEdit_forras"));

    f = forditas(rendeles, 12, 5);
    // Warehouse 2 is a valid choice in itself, but the order was issued from 1. Lines are linked
    // to their source lines, and that link requires the same source warehouse.
    f->setForrasRaktar(2);
    m_boxes.expect({QStringLiteral("A bizonylatfordítás egy olyan bizonylatról történik, aminek más a forrás raktára,\r"
                                   "viszont a tételek egymáshoz kapcsolása így nem lehetséges!"),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                    QStringLiteral("Forrás raktár nem egyezik a forrás bizonylatéval")});
    EXPECT_FALSE(f->ForditasInditasa());
    // Covers all three attempts, as the counter is not reset between them.
    EXPECT_EQ(m_atadva, 0);
}

TEST_F(ForditasTest, OpenerRefusesStornoAndConvertedDocuments)
{
    const int storno = fej({.szam = QStringLiteral("AJ-S")});
    // The filled column is enough for the refusal; no header with kod 99 is created here.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = 99 WHERE kod = $1"), {storno});
    const int cel = fej({.fajta = 5, .szam = QStringLiteral("SZ-1")});
    // The saved header has one number in both columns. Changing the warehouse number makes the two
    // distinguishable in the message.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET raktar_mozgas_bizonylat = 'RB-1' WHERE kod = $1"), {cel});
    const int kesz = fej({.szam = QStringLiteral("AJ-K")});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET cel_bizonylat_kod = $2, cel_bizonylat = 'SZ-1', "
                                                    "cel_bizonylat_fajta = 5 WHERE kod = $1"),
                   {kesz, cel});
    // Registers the operations in a registry that outlives this test, which is why both names are
    // given empty handlers at the end.
    documents::registers::InstallForditoProjektCsere();
    int frissitve = 0;
    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.Fajta = 10;
    env.frissit = [&frissitve] { ++frissitve; };

    m_boxes.expect({QStringLiteral("Sztornó(zó) bizonylat nem lehet alapja a bizonylat fordításnak."), DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Bizonylat fordítási hiba.")});
    env.kod = storno;
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("BizFord"), env);
    // RB-1 is stored only on the target's header, so the message proves that the opener looked up
    // the target and did not rely on the source row alone.
    m_boxes.expect(QStringLiteral("Ez már átfordított bizonylat.\r\r Cél bizonylat fajtája: ")
                   + IniFunct::GetBizonylatFajtaNev(5) + QStringLiteral("\r Főbizonylat száma: SZ-1\r")
                   + QStringLiteral("Raktári bizonylat száma: RB-1"));
    env.kod = kesz;
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("BizFord"), env);
    // Neither refusal refreshes the list, as nothing changed. A finished conversion does so once,
    // as the next test shows.
    EXPECT_EQ(frissitve, 0);
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), {});
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), {});
}

TEST_F(ForditasTest, WindowOffersTheKindsAndHandsTheDocumentOver)
{
    const int kod = fej({.szam = QStringLiteral("AJ-9")});
    sor(kod, 100, 2);
    documents::registers::InstallForditoProjektCsere();
    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.Fajta = 10;
    env.kod = kod;
    int frissitve = 0;
    env.frissit = [&frissitve] { ++frissitve; };

    bool bezart = false;
    QString forrasSzam;
    // The flags start with the opposite of what is expected, so the checks at the end fail if the
    // timer never got hold of the window.
    bool szamlaGomb = false, bevetGomb = true;
    // The operation blocks in the modal window's event loop, so the window can only be worked from
    // a timer that is started beforehand.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<documents::registers::Tbizonylat_forditoForm*>(QApplication::activeModalWidget());
        if (!w) return;
        // Stopped before any click, since a click may run events and would let this callback start
        // again on the same window.
        poll.stop();
        forrasSzam = w->Edit_kiindulo_bizonylat_szama->text();
        szamlaGomb = w->gomb(5)->isEnabled() && w->gomb(5)->isChecked();
        // A quote does not offer target 1, so its button must be disabled.
        bevetGomb = w->gomb(1)->isEnabled();
        // A delivery note from the quote.
        QTest::mouseClick(w->gomb(4), Qt::LeftButton);
        // 5 is the user's default movement type for delivery notes, taken over when the target was
        // clicked.
        EXPECT_EQ(w->RxLookupEdit_mn->currentData().toInt(), 5);
        EXPECT_EQ(w->RxLookupEdit_forras->currentData().toInt(), 1);
        EXPECT_FALSE(w->RxLookupEdit_cel->isEnabled());
        // Put in place before the start button is pressed, otherwise the real entry window would
        // open on top of this one.
        w->forditas().befejezes = [&](docbuild::DocumentBuilder& b) {
            m_fej[QStringLiteral("bizonylat_fajta")] = b.FejMemoryTable().fieldByName(QStringLiteral("bizonylat_fajta")).value();
            m_atadva = b.MemoryTable().recordCount();
            return TBizonylat{};
        };
        QTest::mouseClick(w->Button_ForditasInditasa, Qt::LeftButton);
        // The click returns only after the conversion has run, so the window's state can be read
        // right away.
        bezart = !w->isVisible();
    });
    poll.start(20);
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("BizFord"), env);
    EXPECT_EQ(forrasSzam, QStringLiteral("AJ-9"));
    EXPECT_TRUE(szamlaGomb);
    EXPECT_FALSE(bevetGomb);
    EXPECT_EQ(m_fej.value(QStringLiteral("bizonylat_fajta")).toInt(), 4);
    EXPECT_EQ(m_atadva, 1);
    EXPECT_TRUE(bezart);
    EXPECT_EQ(frissitve, 1);
    // Only the quote itself is there, because the hook returns without saving.
    EXPECT_EQ(fejek(), 1);
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), {});
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), {});
}

TEST_F(ForditasTest, ConvertedQuoteIsFinishedAndSavedInTheEntryWindow)
{
    const int ajanlat = fej({.szam = QStringLiteral("AJ-11")});
    sor(ajanlat, 100, 2);
    // 6 pieces are exactly one box, so the minimum sales unit raises no question that would need
    // an answer.
    sor(ajanlat, 101, 6);
    auto f = forditas(ajanlat, 10, 4);
    f->befejezes = nullptr; // the real entry window, modal
    int sorok = -1;
    QString forras;
    QTimer poll;
    // Waits until the entry window is up and its Timer5 has stopped. The wait gives up at the
    // 100th tick, about 2 seconds at 20 ms, and goes on regardless.
    QObject::connect(&poll, &QTimer::timeout, [&, waited = 0]() mutable {
        auto* w = qobject_cast<TRaktarmozgasForm*>(QApplication::activeModalWidget());
        if (!w || (w->Timer5->isActive() && ++waited < 100)) return;
        poll.stop();
        sorok = w->session().model().MemoryTable.recordCount();
        forras = w->session().model().FejMemoryTable.fieldByName(QStringLiteral("forras_bizonylat")).asString();
        w->action(QStringLiteral("Rogzites"))->trigger();
        // Without this the modal loop would never end after a failed save and the test would hang
        // instead of failing.
        if (w->isVisible()) {
            ADD_FAILURE() << "the entry window did not save and close";
            w->done(QDialog::Rejected);
        }
    });
    poll.start(20);
    // The quote has projekt 0, so saving asks whether the document may do without a project. The
    // question comes up while the timer callback is saving, hence the answer is given beforehand.
    m_boxes.expect(QStringLiteral("Ez a bizonylat nem kapcsolódik egy projekthez sem, ennek ellenére rögzíthető?"),
                   DialogButton::Yes);
    ASSERT_TRUE(f->ForditasInditasa());
    EXPECT_EQ(sorok, 2);
    EXPECT_EQ(forras, QStringLiteral("AJ-11"));
    // The delivery note, its lines, and the quote pointing at it.
    const int uj = darab(QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = 4"));
    ASSERT_NE(uj, 0);
    EXPECT_EQ(darab(QStringLiteral("SELECT forras_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {uj}), ajanlat);
    // The cast drops the decimals and the ordering fixes the sequence, so the lines can be
    // compared as one string.
    EXPECT_EQ(ertek(QStringLiteral("SELECT string_agg(tetel_kod || '=' || mennyiseg::numeric(18,0), ',' ORDER BY tetel_kod) "
                                   "FROM raktar_mozgas WHERE fej_kod = $1"),
                    {uj}),
              QStringLiteral("100=2,101=6"));
    EXPECT_EQ(darab(QStringLiteral("SELECT cel_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {ajanlat}), uj);
    // The stock began at 50 and the delivery note issued 2 pieces.
    EXPECT_EQ(darab(QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1")), 48);
}

} // namespace
