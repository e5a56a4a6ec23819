// The header list of the main documents window: what each filter selects,
// that typed text matches itself, the calculated columns and the row look.

#include <memory>

#include <gtest/gtest.h>

#include "data/dm_fwd.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "documents/registers/rules/fo_bizonylatok_lista.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"
#include "support/document_headers.h"
#include "support/test_dm.h"

using namespace documents::registers;
using platform::Decimal;

namespace {

// One database serves the whole suite, while the list object and the document rows are made anew
// for each test. A test adds headers and lines, sets fields of the list's filter and compares the
// keys that come back.
class DocumentList : public ::testing::Test {
protected:
    // ON CONFLICT lets the insert pass when key 9 is already there.
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<testsupport::TestDm>("document_list");
        // A second reverse-charge key besides the seeded one.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) "
                                                        "VALUES (9, 0, 'FAD2', 1) ON CONFLICT DO NOTHING"));
    }
    static void TearDownTestSuite() { s_db.reset(); }

    // Empties the tables so that a test can use small fixed keys. Rows that refer to a header go
    // first and the headers last, which works with foreign keys as well.
    void SetUp() override
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_iktato"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        m_lista = std::make_unique<FoBizonylatokLista>(dm(), mainConnectionOf(dm()));
        FoBizonylatSzuro& s = m_lista->Szuro;
        // The range covers the 2024-03-01 that doc() gives by default. Direction 2 is ascending
        // and 1 descending, so unless a test changes the sorting, keys are expected from the
        // lowest up.
        s.datum1 = QDate(2024, 1, 1);
        s.datum2 = QDate(2024, 12, 31);
        s.ev = 2024;
        s.rendezoMezo = QStringLiteral("kod");
        s.rendezesIrany = 2;
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, since it goes through s_db.
    static TDM& dm() { return s_db->dm(); }

    // A header of kind `fajta` issued on 2024-03-01, due on the 9th.
    static void doc(int kod, int fajta, const QString& extra = {}, const QString& nev = QStringLiteral("Vevő"))
    {
        // The date and `extra` are SQL text, so strings in them need their own quotes and an
        // apostrophe is doubled, as in 'O''B'. `extra` can also override the date, as a test below
        // does with kelte.
        testsupport::insertDocumentHeader(dm(), kod, fajta, QStringLiteral("'2024-03-01'"), extra, nev);
    }
    // Quantities travel as text and are cast to numeric by the server, so no binary rounding gets
    // in. `szamlazva` is how much of `menny` is already invoiced.
    static void line(int fejKod, const QString& menny, const QString& szamlazva, int afa = 1)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                                        "mee_kod, afakulcs) VALUES ($1, 0, $2::numeric, $3::numeric, 1, $4)"),
                       {qlonglong(fejKod), menny, szamlazva, qlonglong(afa)});
    }

    // The listed keys with the state as it is.
    QList<int> listed()
    {
        // Opens the list anew each time, so a test changes one filter field and calls this again.
        m_lista->Megnyit();
        return m_lista->kodok();
    }
    // Reads the current row of the header query, so the list must be open and placed on the wanted
    // row with locate() first.
    QString calc(const char* field) { return m_lista->raktar_mozgas_fej_ZQuery.fieldByName(QLatin1String(field)).asString(); }

    std::unique_ptr<FoBizonylatokLista> m_lista;
    static inline std::unique_ptr<testsupport::TestDm> s_db;
};

TEST_F(DocumentList, KindSelectsOwnOrSourceKind)
{
    doc(1, 101);
    doc(2, 106);
    doc(3, 107);
    doc(4, 105);
    doc(5, 4, QStringLiteral("forras_bizonylat_fajta = 106"));
    doc(6, 5);
    struct Case { int fajta; QList<int> expected; };
    // Kind 101 also gathers 106 and 107, and document 5 through its source kind 106. Document 5 is
    // listed under its own kind 4 too, so one row can appear under two selections. Kind 105 stays
    // apart.
    for (const Case& c : {Case{101, {1, 2, 3, 5}}, Case{105, {4}}, Case{5, {6}}, Case{4, {5}}}) {
        m_lista->Szuro.Fajta = c.fajta;
        EXPECT_EQ(listed(), c.expected) << c.fajta;
    }
}

TEST_F(DocumentList, NumberFilterBuildsOnePatternAndMovesThePickers)
{
    doc(1, 5, QStringLiteral("bizonylatszam = 'SZ2024/0000012'"));
    doc(2, 5, QStringLiteral("bizonylatszam = 'SZ2024/0000013'"));
    doc(3, 5, QStringLiteral("bizonylatszam = 'SZ2023/0000012', kelte = '2023-05-05'"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    s.bizonylatszam = QStringLiteral("12");
    s.ev = 2024;
    // Set to a useless day on purpose. Filtering by number searches the whole of the chosen year,
    // so opening the list writes 2024-01-01 and 2024-12-31 back into the filter, which the two
    // checks below read through `s`.
    s.datum1 = s.datum2 = QDate(2020, 6, 6);
    EXPECT_EQ(listed(), QList<int>{1});
    EXPECT_EQ(s.datum1, QDate(2024, 1, 1));
    EXPECT_EQ(s.datum2, QDate(2024, 12, 31));
    QVariantList values;
    // The typed 12 is padded to seven digits and joined with the year into "%2024%0000012%". It is
    // found among the bound values, so it is not pasted into the statement.
    m_lista->raktar_mozgas_fej_ZQuery.boundSql(&values);
    EXPECT_TRUE(values.contains(QStringLiteral("%2024%0000012%")));
    // A prefix takes the place of the leading percent sign.
    s.betujel = QStringLiteral("SZ");
    EXPECT_EQ(listed(), QList<int>{1});
    // With a prefix the pattern is tied to the start of the number, and none of the numbers begins
    // with X.
    s.betujel = QStringLiteral("X");
    EXPECT_TRUE(listed().isEmpty());
    // Picking kinds search the stock-movement number too.
    doc(4, 105, QStringLiteral("bizonylatszam = 'K1', raktar_mozgas_bizonylat = '2024/0000012'"));
    // Document 4 has K1 as its own number, so only 2024/0000012 can match. The prefix X has to go
    // first, or it would still narrow the search.
    s.Fajta = 105;
    s.betujel.clear();
    EXPECT_EQ(listed(), QList<int>{4});
}

TEST_F(DocumentList, TypedTextMatchesItself)
{
    // The rows come in pairs that differ where a LIKE wildcard would match: 'A_x' beside 'ABx',
    // and '50%' beside '500'. If _ or % kept its special meaning, the second of the pair would be
    // listed as well.
    doc(1, 5, QStringLiteral("megjegyzes = 'A_x', hivszam = 'H-50%-1'"));
    doc(2, 5, QStringLiteral("megjegyzes = 'ABx', hivszam = 'H-500-1'"));
    doc(3, 5, QStringLiteral("megjegyzes = '50% előleg', hivszam = 'O''B'"));
    doc(4, 5, QStringLiteral("megjegyzes = '500 db', hivszam = 'OB'"));
    doc(5, 5, QStringLiteral("megjegyzes = 'O''Brien'"));
    // The delivery identifier is kept in the header's text table, so it is set by a separate
    // update once the header exists.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kezbesitesi_azonosito = 'R_1' WHERE fej_kod = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kezbesitesi_azonosito = 'RX1' WHERE fej_kod = 2"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    // The pointer to member lets each row of the table name the filter field it types into.
    struct Case { QString FoBizonylatSzuro::*field; const char* text; QList<int> expected; };
    // "a_" finds 'A_x', so case is ignored, and "50%" finds 'H-50%-1', so the text may stand
    // inside the value. The last case only has to return nothing without breaking the statement on
    // the apostrophe.
    const Case cases[] = {
        {&FoBizonylatSzuro::megjegyzes, "A_", {1}},
        {&FoBizonylatSzuro::megjegyzes, "a_", {1}},
        {&FoBizonylatSzuro::megjegyzes, "50%", {3}},
        {&FoBizonylatSzuro::megjegyzes, "O'B", {5}},
        {&FoBizonylatSzuro::hivszam, "50%", {1}},
        {&FoBizonylatSzuro::hivszam, "O'B", {3}},
        {&FoBizonylatSzuro::kezbesitesiAzonosito, "R_", {1}},
        {&FoBizonylatSzuro::bizonylatszam, "1'", {}},
    };
    for (const Case& c : cases) {
        // Filters add up, so the text of the previous case has to be cleared first.
        s.megjegyzes.clear();
        s.hivszam.clear();
        s.kezbesitesiAzonosito.clear();
        s.bizonylatszam.clear();
        s.*c.field = QString::fromUtf8(c.text);
        EXPECT_EQ(listed(), c.expected) << c.text;
    }
}

TEST_F(DocumentList, ProformaFiltersUnbilledAndDeleted)
{
    doc(1, 9);
    doc(2, 9);
    doc(3, 9, QStringLiteral("torolve = 1"));
    // An invoice whose source is proforma 1, which makes that proforma count as billed.
    doc(4, 5, QStringLiteral("forras_bizonylat_kod = 1, forras_bizonylat_fajta = 9"));
    doc(5, 5, QStringLiteral("torolve = 1"));
    doc(6, 9, QStringLiteral("c_userid = 'other'"));
    // Invoiced twice (the first invoice cancelled): still one row.
    doc(7, 5, QStringLiteral("forras_bizonylat_kod = 1, forras_bizonylat_fajta = 9, torolve = 1"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 9;
    // Without further filters the deleted proforma 3 is left out, and the invoices 4, 5 and 7 are
    // of another kind.
    EXPECT_EQ(listed(), (QList<int>{1, 2, 6}));
    s.megNemSzamlazottak = true;
    // Proforma 1 drops out because of its invoice; 2 and 6 have none.
    EXPECT_EQ(listed(), (QList<int>{2, 6}));
    s.toroltekMegjelenitese = true;
    EXPECT_EQ(listed(), (QList<int>{2, 3, 6}));
    // The creator filter of the command line applies at the same time.
    s.cUserid = KeszitoSzuroParancssorbol({QStringLiteral("lumaro"), QStringLiteral("/c_userid=admin")});
    EXPECT_EQ(s.cUserid, QStringLiteral("ADMIN"));
    EXPECT_EQ(listed(), (QList<int>{2, 3}));
    // Other kinds never list deleted rows.
    s = FoBizonylatSzuro{};
    // The fresh filter has lost the dates and the kind from SetUp, so they are set again. Invoices
    // 5 and 7 are deleted and stay hidden even though showing deleted rows is on.
    s.Fajta = 5;
    s.datum1 = QDate(2024, 1, 1);
    s.datum2 = QDate(2024, 12, 31);
    s.toroltekMegjelenitese = true;
    EXPECT_EQ(listed(), QList<int>{4});
}

TEST_F(DocumentList, PickingAndWorkSheetOpenOrClosed)
{
    doc(1, 104);
    // Document 2 is of kind 4 but came from kind 104, and that is what makes it the closed one.
    // Document 1 itself is the open one.
    doc(2, 4, QStringLiteral("forras_bizonylat_fajta = 104"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 104;
    struct Case { NyitottSzures mode; QList<int> expected; };
    for (const Case& c : {Case{NyitottSzures::Minden, {1, 2}}, Case{NyitottSzures::Nyitott, {1}},
                          Case{NyitottSzures::Lezart, {2}}}) {
        s.komissio = c.mode;
        EXPECT_EQ(listed(), c.expected);
    }
    // Three states of a work sheet: 10 has 2 of 5 pieces invoiced, 11 has no lines at all, and 12
    // is fully invoiced. A sheet without lines counts as open.
    doc(10, 25);
    line(10, QStringLiteral("5"), QStringLiteral("2"));
    doc(11, 25);
    doc(12, 25);
    line(12, QStringLiteral("5"), QStringLiteral("5"));
    // `komissio` still holds Lezart from the loop above. It must have no effect on kind 25, or the
    // first case below would not list all three.
    s.Fajta = 25;
    for (const Case& c : {Case{NyitottSzures::Minden, {10, 11, 12}}, Case{NyitottSzures::Nyitott, {10, 11}},
                          Case{NyitottSzures::Lezart, {12}}}) {
        s.munkalap = c.mode;
        EXPECT_EQ(listed(), c.expected);
    }
    // The line count and invoiced line count of a work sheet.
    s.munkalap = NyitottSzures::Minden;
    m_lista->Megnyit();
    ASSERT_TRUE(m_lista->raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), 12));
    // Document 12 has one line and that line is invoiced, hence 1 / 1.
    EXPECT_EQ(calc("munkalap_statusz_atadva_tetel"), QStringLiteral("1 / 1"));
}

TEST_F(DocumentList, ReverseChargeWithTwoKeys)
{
    // Documents 1 and 2 carry the two different reverse-charge keys, 8 and 9, and 3 an ordinary
    // one. Document 4 has no lines and is marked on its header only.
    doc(1, 5);
    line(1, QStringLiteral("1"), QStringLiteral("0"), 8);
    doc(2, 5);
    line(2, QStringLiteral("1"), QStringLiteral("0"), 9);
    doc(3, 5);
    line(3, QStringLiteral("1"), QStringLiteral("0"), 1);
    doc(4, 5, QStringLiteral("afa_mentes_forgalom_eu = 1"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    s.korLathato = true;
    struct Case { int kor; QList<int> expected; };
    // 5 selects by the key of the lines and must accept both keys, not just one. 1 selects by the
    // header mark, and 2 lists what lacks that mark, reverse-charge documents included.
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{5, {1, 2}}, Case{1, {4}}, Case{2, {1, 2, 3}}}) {
        s.bizonylatokKore = c.kor;
        EXPECT_EQ(listed(), c.expected) << c.kor;
    }
    // Hidden panel: no condition.
    s.korLathato = false;
    s.bizonylatokKore = 5;
    EXPECT_EQ(listed().size(), 4);
}

TEST_F(DocumentList, NameSortsInHungarianOrderAndCalculatedColumnsDoNot)
{
    doc(1, 5, {}, QStringLiteral("Csaba"));
    doc(2, 5, {}, QStringLiteral("Ábel"));
    doc(3, 5, {}, QStringLiteral("Cukor"));
    doc(4, 5, {}, QStringLiteral("abel"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    s.rendezoMezo = QStringLiteral("nev");
    s.rendezesIrany = 2;
    // In Hungarian "Cs" is a letter of its own after "C", so Cukor comes before Csaba, and Ábel
    // stands beside abel instead of after the plain letters. Sorting by character codes would give
    // another order.
    EXPECT_EQ(listed(), (QList<int>{4, 2, 3, 1}));
    // Again, now through the order builder of the opened list, descending.
    s.rendezesIrany = 1;
    EXPECT_EQ(listed(), (QList<int>{1, 3, 2, 4}));
    // A calculated column or an unknown name leaves the order line out.
    for (const char* f : {"sztorno_info", "tartozas", "nev; DROP TABLE partner"}) {
        // The sort field ends up in the statement as a name and cannot be bound, so only known
        // columns are let through. For anything else the order line stays empty and the list still
        // opens.
        s.rendezoMezo = QLatin1String(f);
        EXPECT_FALSE(FoBizonylatRendezheto(s.rendezoMezo));
        EXPECT_NO_THROW(listed());
        EXPECT_TRUE(m_lista->raktar_mozgas_fej_ZQuery.sql().line(fej_sor::Rendezes).isEmpty());
    }
    // The list print groups by currency first.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET deviza_nev = CASE WHEN kod IN (1, 2) THEN 'EUR' ELSE 'HUF' END"));
    // Documents 1 and 2 become EUR, 3 and 4 HUF.
    s.rendezoMezo = QStringLiteral("nev");
    s.rendezesIrany = 2;
    s.devizaElol = true;
    // EUR comes first with Ábel and Csaba, then HUF with abel and Cukor; the name order holds
    // inside each currency.
    EXPECT_EQ(listed(), (QList<int>{2, 1, 4, 3}));
}

TEST_F(DocumentList, StornoInfoNumbersComeWithTheRows)
{
    // Documents 1 and 2 point at each other, so each row has to show the number of the other one:
    // S1 on the cancelled document and E1 on the cancelling one.
    doc(1, 5, QStringLiteral("bizonylatszam = 'E1', sztornozo_bizonylat_kod = 2"));
    doc(2, 5, QStringLiteral("bizonylatszam = 'S1', sztornozott_bizonylat_kod = 1"));
    // The target kind is set while the target key is 0, so the "[számlázott]" mark expected below
    // follows from the kind.
    doc(3, 9, QStringLiteral("cel_bizonylat_fajta = 5, cel_bizonylat_kod = 0"));
    doc(4, 5, QStringLiteral("forras_bizonylat_fajta = 9"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    m_lista->Megnyit();
    // The reference stays good across the second Megnyit, which reopens the same query for kind 9.
    auto& q = m_lista->raktar_mozgas_fej_ZQuery;
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 1));
    EXPECT_EQ(calc("sztorno_info"), QStringLiteral("Sztornózott (S1)"));
    EXPECT_EQ(calc("bizonylat_fajta_nev"), QStringLiteral("Számlás eladás"));
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 2));
    EXPECT_EQ(calc("sztorno_info"), QStringLiteral("Sztornózó (E1)"));
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 4));
    EXPECT_EQ(calc("sztorno_info"), QString());
    EXPECT_EQ(calc("bizonylat_fajta_nev"), QStringLiteral("Számlás eladás [proforma számlából]"));
    s.Fajta = 9;
    m_lista->Megnyit();
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 3));
    EXPECT_EQ(calc("bizonylat_fajta_nev"), QStringLiteral("Proforma számla [számlázott]"));
    // The storno filter hides both.
    s.Fajta = 5;
    s.sztornoRejtes = true;
    EXPECT_EQ(listed(), QList<int>{4});
}

TEST_F(DocumentList, DebtColoursByDeadlineAndClock)
{
    doc(1, 5, QStringLiteral("brutto_arbevetel_vegosszeg = 1270"));
    doc(2, 5, QStringLiteral("brutto_arbevetel_vegosszeg = 1270"));
    doc(3, 5, QStringLiteral("brutto_arbevetel_vegosszeg = 1270, c_userid = 'imported'"));
    doc(4, 5, QStringLiteral("brutto_arbevetel_vegosszeg = 1270, sztornozo_bizonylat_kod = 9"));
    // Document 1 gets 1000 + 270 = 1270 and is fully paid. Document 2 gets 270, which leaves 1270
    // - 270 = 1000. Document 3 gets nothing and owes the whole sum.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, osszeg) VALUES (1, 1000), (1, 270), (2, 270)"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    m_lista->Megnyit();
    auto& q = m_lista->raktar_mozgas_fej_ZQuery;
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 2));
    EXPECT_EQ(q.fieldByName(QStringLiteral("tartozas")).asDecimal(), Decimal::fromPg("1000"));
    ASSERT_TRUE(q.locate(QStringLiteral("kod"), 3));
    EXPECT_EQ(q.fieldByName(QStringLiteral("tartozas")).asDecimal(), Decimal::fromPg("1270"));

    // The two moments lie on either side of the due date, 2024-03-09.
    const QDateTime before(QDate(2024, 3, 8), QTime(12, 0));
    const QDateTime after(QDate(2024, 3, 10), QTime(8, 0));
    // `row` counts from 0 in the list's key order, so row 0 is document 1. An invalid QColor()
    // means that the list sets no colour of its own.
    struct Case { int row; QDateTime now; bool selected; QColor text; bool struck; };
    const Case cases[] = {
        {0, after, false, QColor(), false},        // paid in full: the grid's own black
        {1, before, false, QColor(Qt::blue), false},
        {1, after, false, QColor(Qt::red), false},
        {1, after, true, QColor(), false},          // selected rows keep the selection's colours
        {2, after, false, QColor(Qt::gray), false}, // taken over from an older system
        {3, after, false, QColor(), true},          // cancelled
    };
    for (const Case& c : cases) {
        const FoBizonylatSorStilus st = FoBizonylatSorKinezet(m_lista->sorAdat(c.row), 5, c.now, c.selected);
        EXPECT_EQ(st.szoveg, c.text) << c.row;
        EXPECT_EQ(st.athuzott, c.struck) << c.row;
        EXPECT_FALSE(st.hatter.isValid());
    }
}

TEST_F(DocumentList, WorkSheetRowsInTheirStatusColour)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkalap_statuszok (kod, statusz, szin, hasznalatban) "
                                                    "VALUES (7, 'Javításban', 255, 1) ON CONFLICT DO NOTHING")); // BGR: red
    // The header keeps the status key as text, while the key in the status table is a number.
    doc(1, 25, QStringLiteral("munkalap_statusz = '7'"));
    doc(2, 25, QStringLiteral("torolve = 0"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 25;
    m_lista->Megnyit();
    const QDateTime now(QDate(2024, 3, 1), QTime(8, 0));
    EXPECT_EQ(FoBizonylatSorKinezet(m_lista->sorAdat(0), 25, now, false).hatter, QColor(255, 0, 0));
    // A selected row is darkened instead of losing its colour: a channel of 255 becomes 166 and 0
    // stays 0. Red turns into (166, 0, 0), and the white of a sheet without a status into (166,
    // 166, 166).
    EXPECT_EQ(FoBizonylatSorKinezet(m_lista->sorAdat(0), 25, now, true).hatter, QColor(166, 0, 0));
    EXPECT_EQ(FoBizonylatSorKinezet(m_lista->sorAdat(1), 25, now, false).hatter, QColor(Qt::white));
    EXPECT_EQ(FoBizonylatSorKinezet(m_lista->sorAdat(1), 25, now, true).hatter, QColor(166, 166, 166));
    ASSERT_TRUE(m_lista->raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), 1));
    EXPECT_EQ(calc("munkalap_statusz_szoveg"), QStringLiteral("Javításban"));
    // The status filter.
    s.munkalapStatusz = QStringLiteral("7");
    EXPECT_EQ(listed(), QList<int>{1});
    m_lista->StatuszokMegnyit();
    EXPECT_TRUE(m_lista->munkalap_statuszokZQuery.locate(QStringLiteral("statusz"), QStringLiteral("Javításban")));
}

TEST_F(DocumentList, LinesFollowTheSelectedHeader)
{
    doc(1, 5);
    line(1, QStringLiteral("2"), QStringLiteral("0"));
    line(1, QStringLiteral("3"), QStringLiteral("0"));
    doc(2, 5);
    line(2, QStringLiteral("4"), QStringLiteral("0"));
    FoBizonylatSzuro& s = m_lista->Szuro;
    s.Fajta = 5;
    m_lista->Megnyit();
    // The list opens on its first row, header 1, which has two lines.
    EXPECT_EQ(m_lista->raktar_mozgas_ZReadOnlyQuery.recordCount(), 2);
    // Moving the header is enough; the lines follow without being opened again.
    ASSERT_TRUE(m_lista->raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), 2));
    EXPECT_EQ(m_lista->raktar_mozgas_ZReadOnlyQuery.recordCount(), 1);
    // The key of header 2's only line, the one with quantity 4, used below to open its detail
    // queries.
    const int rm = int(m_lista->raktar_mozgas_ZReadOnlyQuery.fieldByName(QStringLiteral("kod")).asInteger());
    m_lista->RaktarMozgasMegnyit(rm);
    EXPECT_EQ(m_lista->Raktar_mozgasZQuery.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal::fromPg("4"));
    m_lista->EgyediMegnyit(rm);
    m_lista->PolcMegnyit(rm);
    EXPECT_TRUE(m_lista->raktar_mozgas_egyediZReadOnlyQuery.isEmpty());
    EXPECT_TRUE(m_lista->raktar_mozgas_polcZReadOnlyQuery.isEmpty());
    // Refresh stays on the row.
    m_lista->Frissit();
    // Reopening alone would put the list back on its first row, document 1.
    EXPECT_EQ(m_lista->kod(), 2);
    // Project text that is not a number drops the condition.
    s.projektLathato = true;
    // "12a" gives no project number, so both documents stay listed. "12" is a number, and no
    // document here has that project.
    s.projekt = QStringLiteral("12a");
    EXPECT_EQ(listed().size(), 2);
    s.projekt = QStringLiteral("12");
    EXPECT_TRUE(listed().isEmpty());
}

} // namespace

// An unpaid invoice turns red once its due day has begun here, whatever
// clock the moment is given on.
TEST(DocumentListRowLook, OverdueFromTheStartOfTheDueDay)
{
    // Needs neither a database nor a list: the look of a row depends only on its data, the kind,
    // the moment and whether it is selected.
    FoBizonylatSorAdat sor;
    sor.tartozas = Decimal(1270);
    sor.fizHatarido = QDate(2024, 3, 9);
    struct Case { QDateTime now; QColor text; };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 8), QTime(23, 59, 59, 999)), QColor(Qt::blue)},
        {QDateTime(QDate(2024, 3, 9), QTime(0, 0)), QColor(Qt::blue)}, // the very start is not past it
        {QDateTime(QDate(2024, 3, 9), QTime(0, 0, 0, 1)), QColor(Qt::red)},
        {QDateTime(QDate(2024, 3, 12), QTime(8, 0)), QColor(Qt::red)},
        {QDateTime(QDate(2024, 3, 8), QTime(22, 30), Qt::UTC), QColor(Qt::blue)}, // 23:30 in Budapest
        {QDateTime(QDate(2024, 3, 8), QTime(23, 30), Qt::UTC), QColor(Qt::red)},  // 00:30 in Budapest
    };
    // The moment is printed with milliseconds, because two of the cases lie only 1 ms apart.
    for (const Case& c : cases)
        EXPECT_EQ(FoBizonylatSorKinezet(sor, 5, c.now, false).szoveg, c.text) << c.now.toString(Qt::ISODateWithMs).toStdString();
}
