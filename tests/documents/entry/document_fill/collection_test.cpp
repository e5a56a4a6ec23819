// Collecting the partner's open delivery notes and advance invoices onto
// an invoice.

#include "collection_fixture.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"

namespace pricetest {
namespace {

// Checks how open delivery notes and advance invoices travel from the database through the
// collector onto the lines and header of an invoice. Rows are inserted with note() before
// collector() opens the dialog object, then Kivalaszt or Kivalasztas_minden_tetel marks documents
// in it. The filled collector goes to szallitokBetoltese of a session, which turns the marked
// documents into linked lines. Tests of filters, warehouses and partners stop at the collector and
// need no session. Since filter fields are plain members, Frissit has to run after a change before
// the list is read.
TEST_F(CollectionTest, OpenPartOfADeliveryNoteBecomesALinkedLine)
{
    // Of 10 pieces 4 are already invoiced, so 10 - 4 = 6 stay open. The blanks around the remark
    // are deliberate: the expected GyujtottSzallitok entry below has none.
    const int sor = note(4, QStringLiteral("SZ-1"), Aru, "10", "4", QStringLiteral(" Első szállítás "));
    note(4, QStringLiteral("SZ-2"), Olcso, "2", "2"); // fully invoiced
    auto s = session(5);
    s->Szallitovane();
    EXPECT_TRUE(s->SzallitoVillog);
    auto g = collector();
    // SZ-2 has 2 of 2 invoiced, nothing open, and so must not be offered.
    EXPECT_EQ(listed(*g), QStringList{QStringLiteral("SZ-1")});
    g->Kivalaszt();
    ASSERT_EQ(g->valasztottak.size(), 1);
    s->szallitokBetoltese(*g);
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("6"));
    EXPECT_EQ(lineDec(*s, "szabad"), D("6"));
    EXPECT_EQ(lineDec(*s, "mennyiseg_szallitorol"), D("6"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    EXPECT_EQ(line(*s, "szallitos_tetel_kod").asInteger(), sor);
    EXPECT_EQ(line(*s, "szallito_szama").asString(), QStringLiteral("SZ-1"));
    EXPECT_EQ(line(*s, "szallitos_bizonylat_tipus").asInteger(), 4);
    // note() stored 0 here for goods, so the 1 comes from loading. Such a line moves no stock,
    // which keeps the delivered goods from being taken out twice.
    EXPECT_EQ(line(*s, "csak_fobizonylat_tetel").asInteger(), 1);
    EXPECT_EQ(line(*s, "eredeti_szallito_telj_datum").asDate(), QDate::currentDate().addDays(-3));
    EXPECT_EQ(s->GyujtottSzallitok, QStringList{QStringLiteral("SZ-1=Első szállítás")});
    const QString telj = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy.MM.dd."));
    EXPECT_EQ(s->SzallitoTeljesitesek, QStringList{QStringLiteral("SZ-1=") + telj});
    // With a single note the period begins and ends on its fulfilment day, three days back as
    // note() sets it.
    EXPECT_EQ(s->IdoszakKezdete, telj);
    EXPECT_EQ(s->IdoszakVege, telj);
    // 6 open pieces at 100 net give 600.
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("600"));

    // Loading the same note again adds nothing.
    s->szallitokBetoltese(*g);
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
}

TEST_F(CollectionTest, SavedInvoiceInvoicesTheNoteAndNamesItWithThePeriod)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitobol_szamlazaskor_idoszak_feltuntetese = 1"));
    const int sor = note(4, QStringLiteral("SZ-1"), Aru, "10", "4");
    auto s = session(5);
    // The invoice's own fulfilment date is today, the note's is three days earlier, so the period
    // expected in the remark can't come from the invoice's date.
    head(*s, "telj_datum", QDate::currentDate());
    head(*s, "fiz_hatarido", QDate::currentDate());
    s->model().FejMemoryTable.post();
    auto g = collector();
    g->Kivalaszt();
    s->szallitokBetoltese(*g);
    // Loading may leave the header open; it is posted before the writer runs, and skipped when
    // already in Browse.
    if (s->model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s->model().FejMemoryTable.post();
    TBizonylat b;
    s->writer().AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    // The 4 invoiced before plus the 6 of this invoice make 10 on the note's own line.
    EXPECT_EQ(D(one(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer"), {sor})
                    .toLatin1()
                    .constData()),
              D("10"));
    const QString telj = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy.MM.dd."));
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
              QStringLiteral("Kapcsolódó szállítólevél/előlegszámla számok: SZ-1; Számlázási időszak: ") + telj
                  + QStringLiteral(" - ") + telj);
    // The script in CollectionTest::SetUp doesn't reset _setup_main, so the test puts the setting
    // back itself.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitobol_szamlazaskor_idoszak_feltuntetese = 0"));
}

TEST_F(CollectionTest, AdvanceInvoiceComesNegative)
{
    note(16, QStringLiteral("E-1"), Eloleg, "1", "0");
    auto s = session(5);
    auto g = collector();
    // The advance stays hidden until setLista switches the collector to the list of advances.
    EXPECT_TRUE(listed(*g).isEmpty());
    g->setLista(Lista::Eloleg);
    EXPECT_EQ(listed(*g), QStringList{QStringLiteral("E-1")});
    g->Kivalaszt();
    s->szallitokBetoltese(*g);
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 1);
    // The quantity turns negative so that the advance is deducted, while szabad keeps the open
    // amount as positive 1.
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("-1"));
    EXPECT_EQ(lineDec(*s, "szabad"), D("1"));
    EXPECT_EQ(line(*s, "szallitos_bizonylat_tipus").asInteger(), 16);
}

TEST_F(CollectionTest, EveryNoteAndTheAdvancesOnAYes)
{
    note(4, QStringLiteral("SZ-1"), Aru, "2", "0");
    note(4, QStringLiteral("SZ-3"), Olcso, "1", "0");
    note(16, QStringLiteral("E-1"), Eloleg, "1", "0");
    auto g = collector();
    m_boxes.expect(QStringLiteral("Ennek a partnernak van(nak) előleg számlái is. Az előleg számla(k) is beszámításra "
                                  "kerüljenek?"),
                   platform::ui::DialogButton::Yes);
    g->Kivalasztas_minden_tetel();
    EXPECT_EQ(g->bizonylatszamok(), (QStringList{QStringLiteral("SZ-1"), QStringLiteral("SZ-3"), QStringLiteral("E-1")}));
    // The types run parallel to the document numbers: the third entry, 16, belongs to E-1.
    EXPECT_EQ(g->fajtak(), (QStringList{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("16")}));
    auto s = session(5);
    s->szallitokBetoltese(*g);
    // The advance chosen with every note carries the pressed list's type.
    EXPECT_EQ(column(*s, "mennyiseg"), (std::vector<Decimal>{D("2"), D("1"), D("-1")}));
}

TEST_F(CollectionTest, RemarkFilterIsTakenLiterallyAndTheProjectMatters)
{
    // The first six characters of the remark serve as document number, so a listed number tells
    // which remark matched: "A_1 sürgős" is listed as "A_1 sü".
    for (const char* m : {"A_1 sürgős", "AB raklap", "50% kész", "500 db", "O'Brien rendelés"})
        note(4, QString::fromUtf8(m).left(6), Aru, "1", "0", QString::fromUtf8(m));
    // This remark begins with A_ too, so its absence from the A_ case shows that the project
    // decides, not the text.
    note(4, QStringLiteral("PRJ-7"), Aru, "1", "0", QStringLiteral("A_projekt"), 7);
    struct Case {
        const char* szuro;
        QStringList vart;
    };
    // Read as SQL patterns, A_ would also match "AB raklap" and 50% would match "500 db". The
    // apostrophe must not break the query, case is ignored, and an empty filter restricts nothing.
    const Case cases[] = {
        {"A_", {QStringLiteral("A_1 sü")}},
        {"a_", {QStringLiteral("A_1 sü")}},
        {"50%", {QStringLiteral("50% ké")}},
        {"O'B", {QStringLiteral("O'Brie")}},
        {"", {QStringLiteral("A_1 sü"), QStringLiteral("AB rak"), QStringLiteral("50% ké"), QStringLiteral("500 db"),
              QStringLiteral("O'Brie")}},
    };
    auto g = collector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szuro);
        g->megjegyzesSzuro = QString::fromUtf8(c.szuro);
        g->Frissit();
        EXPECT_EQ(listed(*g), c.vart);
    }
    // A document of the project lists only the project's notes.
    g->projektKod = 7;
    g->megjegyzesSzuro.clear();
    g->Frissit();
    EXPECT_EQ(listed(*g), QStringList{QStringLiteral("PRJ-7")});
}

TEST_F(CollectionTest, WarehousesTickedOrNone)
{
    note(4, QStringLiteral("SZ-1"), Aru, "1", "0");
    auto g = collector();
    // note() puts everything in warehouse 1, so ticking 2 alone leaves the list empty.
    g->bejeloltRaktarak = {2};
    g->Frissit();
    EXPECT_TRUE(listed(*g).isEmpty());
    // No tick at all means no restriction, not an empty result.
    g->bejeloltRaktarak.clear();
    g->Frissit();
    EXPECT_EQ(listed(*g), QStringList{QStringLiteral("SZ-1")});
}

TEST_F(CollectionTest, PartnerOfAnotherTypeIsRefused)
{
    auto g = collector();
    m_boxes.expect(QStringLiteral("A kiválasztott partner nem vevő vagy vevő/beszállító besorolású!"));
    // A refused partner must not enter the list, which stays at one entry.
    EXPECT_FALSE(g->partnerHozzaadas(kFuvarozo));
    EXPECT_EQ(g->partnerek.size(), 1);
}

} // namespace
} // namespace pricetest
