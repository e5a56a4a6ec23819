// The open consignment lines a new line is tied to: the list, the choice,
// the line fill that takes it, and the picker's window.

#include <array>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

#include "documents/entry/session/bizomanyos_valaszto.h"
#include "documents/entry/window/raktarmozgas_bizomanyos_valaszto_dialogus_form.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "line_tools_fixture.h"
#include "platform/ui/action_boundary.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace linetools {
namespace {

using documents::entry::BizomanyosValaszto;
using documents::entry::DocumentLines;
using documents::entry::Traktarmozgas_bizomanyos_valaszto_dialogusForm;
using platform::db::SilentAbort;

// Expected when a second line of the same document picks a consignment line that is already taken.
const QString kKetszer = QStringLiteral("Egy már a bizonylaton levő tételhez ezt a bizományosi szállító tételt "
                                        "hozzárendelte.");

// Tests write consignment documents straight into the database with consignment(), then let a sale
// find them through the picker. The picker's answer is steered by the members choose and asked,
// without a window.
class ConsignmentTest : public LineToolsTest {
protected:
    // Clears the movements left by the test before, so a list holds just the documents its own
    // test adds. Units go first, then lines, then headers, from the referring rows to those they
    // refer to.
    void SetUp() override
    {
        LineToolsTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_egyedi"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
    }

    // A consignment document (kind 2, unless told) to `partner` of one line
    // of `tetel` into the consignment warehouse, `szamlazva` of it invoiced,
    // with the serial units named; the line's key.
    int consignment(const char* szam, int partner, int tetel, const char* mennyiseg, const char* szamlazva,
                    const QStringList& egyedek = {}, int fajta = 2, int sztornozott = 0)
    {
        // Each insert hands back its key for the next one: the header's key goes into the line,
        // and the line's key into its unit rows.
        const QString fej = returned(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, "
                                               "datum, kelte, sztornozott_bizonylat_kod) "
                                               "VALUES ($1::int, $2, $3::int, DATE '2026-03-02', DATE '2026-03-02', $4::int) "
                                               "RETURNING kod"),
                                {fajta, QString::fromLatin1(szam), partner, sztornozott});
        // The net price of 90 differs on purpose from the seeded list price of 100 for item 100,
        // so a test can tell which of the two a new line took. The gross price fits it at 27
        // percent: 90 × 1.27 = 114.3.
        const QString sor = returned(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                               "forras_raktar_kod, cel_raktar_kod, netto_egysegar, brutto_egysegar) "
                                               "VALUES ($1::int, $2::int, $3::numeric, $4::numeric, 0, $5::int, 90, 114.3) "
                                               "RETURNING kod"),
                                {fej.toInt(), tetel, QString::fromLatin1(mennyiseg), QString::fromLatin1(szamlazva),
                                 kBizomanyiRaktar});
        // The identifiers are not cleared between tests, so SN-1 may already exist. The update on
        // conflict is there for the key: in PostgreSQL a DO NOTHING returns no row for an existing
        // identifier, and the unit row would then be tied to key 0.
        for (const QString& e : egyedek) {
            const QString egyed = returned(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) "
                                                     "ON CONFLICT (egyedi_azonosito) DO UPDATE SET hasznalatban = 1 "
                                                     "RETURNING kod"),
                                      {e});
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                                            "VALUES ($1::int, $2::int, 1)"),
                           {sor.toInt(), egyed.toInt()});
        }
        return sor.toInt();
    }

    // A consignment sale on screen (no window) from the consignment
    // warehouse, its picker taking the first open line.
    std::unique_ptr<DocumentSession> consignmentSale()
    {
        // The consignment mode is set before the session is shown, and the header is filled by
        // prepare() after the timer's handler has run.
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(true);
        s->BizomanyosMod = true;
        s->pressTypeButton(5);
        s->FormShow();
        s->Timer5Timer();
        prepare(*s, 5, kBizomanyiRaktar, 0, kBizomanyos);
        // The callback is kept in the session after this function returns, so the picker is held
        // by a shared pointer that the lambda carries along.
        auto valaszto = std::make_shared<BizomanyosValaszto>(mainConnectionOf(dm()));
        s->lines().tetelDialogusok.bizomanyos = [this, valaszto](int partner, int raktar, int tetel) {
            asked.push_back({partner, raktar, tetel});
            valaszto->PartnerKod = partner;
            valaszto->RaktarKod = raktar;
            valaszto->TetelKod = tetel;
            valaszto->Megjelenites();
            // The flag is read at each call, so a test can change it between two lines of one
            // session. Showing the list drops the previous choice, so without a new one
            // valasztott() is empty.
            if (choose) valaszto->Kivalasztas();
            return valaszto->valasztott();
        };
        return s;
    }

    // The partner, warehouse and item of each call to the picker, in call order.
    std::vector<std::array<int, 3>> asked;
    bool choose = true;
};

TEST_F(ConsignmentTest, TheListHoldsTheLiveOpenLinesOfThePartnersItemWithTheirWholeUnitText)
{
    // Two lines should remain in the list. BIZ-1 has 3 − 0 = 3 open and BIZ-2 has 5 − 2 = 3, so
    // the list's quantity is the part not yet invoiced. Each document after them misses exactly
    // one condition.
    const int nyitott = consignment("BIZ-1", kBizomanyos, 100, "3", "0", {"SN-1", "SN-2", "SN-3"});
    const int reszben = consignment("BIZ-2", kBizomanyos, 100, "5", "2");
    consignment("BIZ-3", kBizomanyos, 100, "4", "4");                   // invoiced in full
    consignment("BIZ-4", kVevo, 100, "2", "0");                         // another partner's
    consignment("BIZ-5", kBizomanyos, 102, "2", "0");                   // another item
    consignment("BIZ-6", kBizomanyos, 100, "2", "0", {}, 4);            // not a consignment
    consignment("BIZ-7", kBizomanyos, 100, "2", "0", {}, 2, 99);        // cancelled by a storno

    BizomanyosValaszto v(mainConnectionOf(dm()));
    v.PartnerKod = kBizomanyos;
    v.RaktarKod = kBizomanyiRaktar;
    v.TetelKod = 100;
    // A leftover result is planted so the check can show that listing clears it.
    v.Eredmeny = QStringLiteral("régi");
    v.Megjelenites();
    EXPECT_TRUE(v.Eredmeny.isEmpty());
    EXPECT_FALSE(v.valasztott());
    QStringList szamok, mennyisegek, egyedek;
    for (v.query().first(); !v.query().eof(); v.query().next()) {
        szamok << v.query().fieldByName(QStringLiteral("bizonylatszam")).asString();
        mennyisegek << v.query().fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString();
        egyedek << v.query().fieldByName(QStringLiteral("egyed_info")).asString();
    }
    EXPECT_EQ(szamok, (QStringList{"BIZ-1", "BIZ-2"}));
    EXPECT_EQ(mennyisegek, (QStringList{"3", "3"}));
    // The units are joined into one bracketed text per line, and a line without units gives an
    // empty text, not empty brackets.
    EXPECT_EQ(egyedek, (QStringList{"[SN-1, SN-2, SN-3]", ""}));

    // The choice is the current row's key; leaving forgets it.
    v.query().first();
    ASSERT_TRUE(v.Kivalasztas());
    EXPECT_EQ(v.Eredmeny, QString::number(nyitott));
    const auto sor = v.valasztott();
    // A fatal check, because the optional is dereferenced right after it.
    ASSERT_TRUE(sor);
    EXPECT_EQ(sor->kod, nyitott);
    EXPECT_EQ(sor->bizonylatszam, "BIZ-1");
    EXPECT_EQ(sor->mennyiseg, D("3"));
    EXPECT_EQ(sor->netto_egysegar, D("90"));
    EXPECT_EQ(sor->brutto_egysegar, D("114.3"));
    v.query().next();
    ASSERT_TRUE(v.Kivalasztas());
    EXPECT_EQ(v.Eredmeny, QString::number(reszben));
    v.Kilepes();
    EXPECT_FALSE(v.valasztott());

    // Nothing open: nothing to choose.
    v.TetelKod = 110;
    // No consignment line of item 110 exists, so the list is empty and choosing reports false
    // without leaving a result.
    v.Megjelenites();
    EXPECT_FALSE(v.Kivalasztas());
    EXPECT_TRUE(v.Eredmeny.isEmpty());
}

TEST_F(ConsignmentTest, ALineTakesTheChosenConsignmentLineAndTheSameLineIsNotTiedTwice)
{
    const int nyitott = consignment("BIZ-1", kBizomanyos, 100, "3", "0", {"SN-1", "SN-2", "SN-3"});
    auto s = consignmentSale();
    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(100);
    QString progress;
    // The fill of the item's data is what calls the picker, so the partner and warehouse must
    // already be in the header and the item on the line.
    s->lines().GetTetelData(100, progress);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::array<int, 3>{kBizomanyos, kBizomanyiRaktar, 100}));
    // The line's available quantity is the open part of the consignment line, 3 − 0, and not a
    // warehouse stock. The price is likewise the consignment's 90.
    EXPECT_EQ(lineDec(*s, "szabad"), D("3"));
    EXPECT_EQ(line(*s, "szallito_szama").asString(), "BIZ-1");
    EXPECT_EQ(line(*s, "szallitos_tetel_kod").asInteger(), nyitott);
    EXPECT_EQ(line(*s, "szallitos_bizonylat_tipus").asInteger(), 2);
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("90"));
    // The session remembers the keys it has tied, and the second line below is refused while this
    // key is in the list.
    EXPECT_EQ(s->BizomanyosTetelLista, QStringList{QString::number(nyitott)});
    s->model().MemoryTable.post();

    // The same consignment line for a second line of the document: refused.
    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(100);
    m_boxes.expect(kKetszer);
    // The refusal shows its box, throws, and takes the half-filled line away: the table is back in
    // Browse with only the first line.
    EXPECT_THROW(s->lines().GetTetelData(100, progress), SilentAbort);
    EXPECT_EQ(s->model().MemoryTable.state(), DatasetState::Browse);
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);

    // Left without a choice: the line goes without a word.
    choose = false;
    // No box is announced here, so a message on leaving the picker would be noticed in TearDown.
    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(100);
    EXPECT_THROW(s->lines().GetTetelData(100, progress), SilentAbort);
    EXPECT_EQ(s->model().MemoryTable.state(), DatasetState::Browse);
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
}

TEST_F(ConsignmentTest, TwoInvoicesOfTheSameOpenLineSaveOnceTheOtherOverrunsIt)
{
    const int nyitott = consignment("BIZ-1", kBizomanyos, 100, "3", "0");
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
UPDATE _setup SET bizonylat_visszadatumozas = 0 WHERE userid = 'admin';
UPDATE _setup_main SET szamla_sorszam_telephelyenkent_elkulonitve = 0, szamla_bizonylat_hivatkozas_szallito = 0,
       szallitobol_szamlazaskor_idoszak_feltuntetese = 0;
)SQL"));
    // The warehouse has 10 free, enough for both invoices of 3, so only the consignment line's
    // open quantity can stop the second one.
    stock(100, kBizomanyiRaktar, "10", "0", "10");
    // Both windows tie a line of 3 to the same open line before either saves.
    std::unique_ptr<DocumentSession> szamlak[2];
    // Both sessions are filled completely before either is saved. Each therefore sees 3 open when
    // it ties its line, and the conflict can only come to light at the second save.
    for (auto& s : szamlak) {
        s = consignmentSale();
        head(*s, "telj_datum", s->SzerverIdo.Date);
        head(*s, "fiz_hatarido", s->SzerverIdo.Date);
        head(*s, "fizetesmod_kod", 2);
        head(*s, "penzeszkoz_kod", 1); // paid by transfer to the bank account
        s->model().FejMemoryTable.post();
        s->model().MemoryTable.append();
        line(*s, "tetel_kod").setValue(100);
        QString progress;
        s->lines().GetTetelData(100, progress);
        line(*s, "mennyiseg").setValue(QVariant::fromValue(D("3")));
        s->model().MemoryTable.post();
        s->lines().RefreshOsszeg();
        // The header is posted only if it was left in edit after the totals were refreshed.
        if (s->model().FejMemoryTable.state() != DatasetState::Browse) s->model().FejMemoryTable.post();
        ASSERT_EQ(line(*s, "szallitos_tetel_kod").asInteger(), nyitott);
    }
    m_boxes.setFailureHandler([](const QString&) {});
    // Each flag starts with the opposite of the value expected. If a save is broken off by an
    // exception the assignment is skipped, and the check then fails instead of passing by chance.
    bool elso = false;
    platform::ui::runAction([&] { elso = szamlak[0]->RogzitesExecute(); });
    EXPECT_TRUE(elso);
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::int"), {nyitott}), "3");
    // Marks where the second save's boxes begin, so texts shown earlier are not searched.
    const std::size_t elotte = m_boxes.shown().size();
    bool masodik = true;
    platform::ui::runAction([&] { masodik = szamlak[1]->RogzitesExecute(); });
    EXPECT_FALSE(masodik);
    QStringList texts;
    for (std::size_t i = elotte; i < m_boxes.shown().size(); ++i) texts << m_boxes.shown()[i].text;
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Forrás bizonylaton még nem bizonylatolt készlet túllépése.")))
        << texts.join(u'|').toStdString();
    // The refused invoice leaves no header behind, and the invoiced quantity stays 3; with the
    // second one it would have been 3 + 3 = 6 of a line of 3.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")), "1");
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::int"), {nyitott}), "3");
}

TEST_F(ConsignmentTest, ThePickerWindowListsTheLinesAndEnterTakesTheRow)
{
    const int nyitott = consignment("BIZ-1", kBizomanyos, 100, "3", "0", {"SN-1", "SN-2", "SN-3"});
    TRaktarmozgasForm form(dm());
    // A fatal failure inside the helper returns only from the helper, so this wrapper is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5, true));
    DocumentSession& s = form.session();
    prepare(s, 5, kBizomanyiRaktar, 0, kBizomanyos);

    QString caption;
    QStringList cells;
    bool onTop = false;
    // Queued before the fill, because the picker is modal and GetTetelData does not return until
    // it closes. The timer fires inside the dialog's own event loop, reads the window and then
    // closes it with Enter.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<Traktarmozgas_bizomanyos_valaszto_dialogusForm*>(QApplication::activeModalWidget());
        if (!dlg) return;
        caption = dlg->windowTitle();
        onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QAbstractItemModel* m = dlg->DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c) cells << m->headerData(c, Qt::Horizontal).toString();
        // The six headers are followed by the six cells of the first row, so the cells start at
        // index 6 and the unit text is at 11.
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(0, c).data().toString();
        QTest::keyClick(dlg->DBGrid1, Qt::Key_Return);
    });
    s.model().MemoryTable.append();
    line(s, "tetel_kod").setValue(100);
    QString progress;
    s.lines().GetTetelData(100, progress);
    EXPECT_EQ(caption, "Bizományba kihelyezett és még nem számlázott tételek listája");
    EXPECT_TRUE(onTop);
    // Fatal, as the lines below index into the list; it stays empty if no picker came up.
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells.mid(0, 6), (QStringList{"Bizonylatszám", "Dátum", "Mennyiség", "Nettó egységár", "Bruttó egységár",
                                            "Egyed információ"}));
    EXPECT_EQ(cells[6], "BIZ-1");
    EXPECT_EQ(cells[11], "[SN-1, SN-2, SN-3]");
    EXPECT_EQ(line(s, "szallitos_tetel_kod").asInteger(), nyitott);
    EXPECT_EQ(lineDec(s, "szabad"), D("3"));

    // "Kilépés" leaves without a choice: the line goes.
    s.model().MemoryTable.cancel();
    // With the first line cancelled, its key is also taken off the list of tied lines, so the next
    // attempt starts without one.
    s.BizomanyosTetelLista.clear();
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<Traktarmozgas_bizomanyos_valaszto_dialogusForm*>(QApplication::activeModalWidget()))
            dlg->Kilepes->trigger();
    });
    s.model().MemoryTable.append();
    line(s, "tetel_kod").setValue(100);
    EXPECT_THROW(s.lines().GetTetelData(100, progress), SilentAbort);
    // The first line was cancelled and the second was dropped on leaving, so no line remains.
    EXPECT_TRUE(s.model().MemoryTable.isEmpty());
    form.close();
}

} // namespace
} // namespace linetools
