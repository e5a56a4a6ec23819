// The turnover closing list: periods, the kinds of the ticked items, linked
// movement kinds, cash and card parts, currencies, receipts in the totals
// only, and the owner who lists payment methods.

#include <gtest/gtest.h>

#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "settings/maintenance/turnover_closing.h"
#include "support/document_headers.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

using platform::Decimal;
using settings::TurnoverOptions;

// Takes the parsed value without a check, so it is meant for literals that are valid decimals.
Decimal turnDec(const char* t) { return *Decimal::parse(std::string_view(t)); }

// The database is opened once for the whole suite and shared by the tests. A test that changes a
// row has to put it back, since the others count on the same documents.
class TurnoverClosingList : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Movement kind 901 names 902 as its linked kind, while 903 stands apart. Payment method
        // 101 is the extra one that the owner switch looks for.
        openDatabase("turnover_closing",
                     QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
                                    "(1, 'Központ', 1, 1), (2, 'Bolt', 1, 1);\n"
                                    "INSERT INTO mozgasnem (kod, lang_0000040e, tipus, hasznalatban, kapcsolt_mozgas) VALUES "
                                    "(902, 'Kapcsolt', 2, 1, 0), (901, 'Eladás', 2, 1, 902), (903, 'Más', 2, 1, 0);\n"
                                    "INSERT INTO fizetesmod (kod, lang_0000040e, halasztott_fizetesu, hatarido) VALUES "
                                    "(101, 'Bolti kp', 0, 0);\n"));
        // key, kind, date, warehouse, payment, movement kind, currency, net
        struct Doc {
            // The date text carries its own SQL quotes because it is put into the statement as it
            // stands.
            int kod, fajta;
            const char* kelte;
            int raktar, fizmod, mozgasnem;
            const char* deviza;
            int netto;
        };
        // Each document differs from document 1 in what one filter or total needs: payment method
        // (2, 3, 10), kind (4, 7), linked movement kind and currency (5), warehouse (6), month (8)
        // or unlinked movement kind (9, 10).
        const Doc docs[] = {
            {1, 5, "'2024-03-05'", 1, 1, 901, "HUF", 100},  {2, 5, "'2024-03-06'", 1, 3, 901, "HUF", 200},
            {3, 5, "'2024-03-07'", 1, 2, 901, "HUF", 300},  {4, 3, "'2024-03-07'", 1, 1, 901, "HUF", 10},
            {5, 5, "'2024-03-08'", 1, 1, 902, "EUR", 400},  {6, 5, "'2024-03-08'", 2, 1, 901, "HUF", 1000},
            {7, 4, "'2024-03-08'", 1, 1, 901, "HUF", 50},   {8, 5, "'2024-04-01'", 1, 1, 901, "HUF", 70},
            {9, 5, "'2024-03-09'", 1, 1, 903, "HUF", 90},   {10, 5, "'2024-03-09'", 1, 101, 903, "HUF", 33},
        };
        for (const Doc& d : docs) {
            // Net is the one amount given; gross and tax are worked out in SQL at 27 percent. %5
            // occurs several times, and a single arg() call fills all of them.
            testsupport::insertDocumentHeader(
                dm(), d.kod, d.fajta, QString::fromLatin1(d.kelte),
                QStringLiteral("forras_raktar_kod = %1, fizetesmod_kod = %2, mozgasnem_kod = %3, deviza_nev = '%4', "
                               "datum = kelte, netto_arbevetel_vegosszeg_huf = %5, brutto_arbevetel_vegosszeg_huf = %5 * 1.27, "
                               "afa_arbevetel_vegosszeg_huf = %5 * 0.27, netto_arbevetel_vegosszeg = %5")
                    .arg(d.raktar)
                    .arg(d.fizmod)
                    .arg(d.mozgasnem)
                    .arg(QString::fromLatin1(d.deviza))
                    .arg(d.netto));
        }
        // Every document gets the same movement name, also those of kinds 902 and 903, so the
        // captions below read "Eladás" throughout.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET mozgasnem_nev = 'Eladás'"));
    }

    // Options for March 2024 in warehouse 1; the tests vary the ticked items and, where needed,
    // the movement kinds.
    static TurnoverOptions march(QList<int> items, QList<int> moves = {901})
    {
        TurnoverOptions o;
        o.period = settings::TurnoverPeriod::Havi;
        o.honapEv = 2024;
        o.honap = 3;
        o.fajtaTetelek = items;
        o.raktarak = {1};
        o.mozgasnemek = moves;
        return o;
    }

    // Walks the listing from the start and returns the keys sorted, so the tests compare which
    // documents are listed and not their order. The query's cursor is left at the end.
    static QList<int> keys(TZReadOnlyQuery& q)
    {
        QList<int> out;
        for (q.first(); !q.eof(); q.next()) out << int(q.fieldByName(QStringLiteral("kod")).asInteger());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TurnoverClosingList, PeriodsOfEachChoice)
{
    TurnoverOptions o;
    o.period = settings::TurnoverPeriod::Havi;
    o.honapEv = 2024;
    o.honap = 2;
    // 2024 is a leap year, so the month's end must come from the calendar.
    EXPECT_EQ(settings::TurnoverPeriodOf(o).ig, QDate(2024, 2, 29));
    o.period = settings::TurnoverPeriod::Eves;
    // honapEv and honap still hold February 2024; the yearly choice has to ignore them and use ev.
    o.ev = 2023;
    EXPECT_EQ(settings::TurnoverPeriodOf(o).tol, QDate(2023, 1, 1));
    EXPECT_EQ(settings::TurnoverPeriodOf(o).ig, QDate(2023, 12, 31));
    o.period = settings::TurnoverPeriod::Napi;
    o.nap = QDate(2024, 5, 17);
    EXPECT_EQ(settings::TurnoverPeriodOf(o).tol, QDate(2024, 5, 17));
}

TEST_F(TurnoverClosingList, CashCardDeferredLinkedKindAndCurrencyGroup)
{
    settings::TurnoverClosing t(dm());
    // Item 4 stands for the invoices, kind 5.
    const TurnoverOptions o = march({4});
    t.openDocuments(o);
    // Document 5's movement kind is the linked kind of the ticked one.
    EXPECT_EQ(keys(t.documents()), (QList<int>{1, 2, 3, 5}));
    const settings::TurnoverTotals s = t.documentTotals(o);
    // 100 + 200 + 300 + 400 from documents 1, 2, 3 and 5.
    EXPECT_EQ(s.osszes.netto, Decimal(1000));
    // Cash is documents 1 and 5, 100 + 400, and 635 gross; card is document 2 with 200 and 54 tax.
    // Document 3, paid by transfer, counts in the total but in neither part.
    EXPECT_EQ(s.keszpenz.netto, Decimal(500));
    EXPECT_EQ(s.keszpenz.brutto, turnDec("635"));
    EXPECT_EQ(s.bankkartya.netto, Decimal(200));
    EXPECT_EQ(s.bankkartya.afa, Decimal(54));
    // Document 5 is in EUR, and one foreign document is enough for the currency group.
    EXPECT_TRUE(s.devizaCsoport);
    TZReadOnlyQuery& d = t.documents();
    QStringList captions;
    for (d.first(); !d.eof(); d.next()) {
        EXPECT_EQ(d.fieldByName(QStringLiteral("raktar_nev")).asString(), "Központ");
        captions << d.fieldByName(QStringLiteral("Bizonylat_fajta_nev")).asString();
    }
    // The transfer caption belongs to document 3, so the listing does not follow the keys.
    EXPECT_EQ(captions.first(), "Számlás eladás - mn.:Eladás (Átutalás)");
    EXPECT_TRUE(captions.contains("Számlás eladás - mn.:Eladás (Készpénz)"));

    // Forint documents alone have no currency group.
    t.openDocuments(march({4}, {903}));
    // o still names movement kind 901, which includes the EUR invoice; the false result shows that
    // the totals come from the documents last opened.
    EXPECT_FALSE(t.documentTotals(o).devizaCsoport);
}

TEST_F(TurnoverClosingList, ReceiptsCountInTotalsButPrintOnlyWhenAsked)
{
    settings::TurnoverClosing t(dm());
    TurnoverOptions o = march({2, 4});
    t.openDocuments(o);
    EXPECT_EQ(keys(t.documents()), (QList<int>{1, 2, 3, 4, 5}));
    settings::TurnoverTotals s = t.documentTotals(o);
    // The receipt, document 4, adds its 10 to the 1000 of the invoices.
    EXPECT_EQ(s.osszes.netto, Decimal(1010));
    // Four detail lines for five documents: the receipt is summed but not printed until
    // nyugtakTetelesen asks for it.
    EXPECT_EQ(s.reszletSorok, 4);
    o.nyugtakTetelesen = true;
    EXPECT_EQ(t.documentTotals(o).reszletSorok, 5);
    // Totals only wins over the itemised receipts, so no detail line is left.
    o.csakOsszegek = true;
    EXPECT_EQ(t.documentTotals(o).reszletSorok, 0);
}

TEST_F(TurnoverClosingList, NoKindTickedListsInvoicesEachTime)
{
    settings::TurnoverClosing t(dm());
    // Lists another kind first, so that a choice left over from this listing would show up in the
    // next one.
    t.openDocuments(march({3}));
    EXPECT_EQ(keys(t.documents()), (QList<int>{7}));
    // Not the previous listing's delivery notes: the invoices.
    t.openDocuments(march({}));
    EXPECT_EQ(keys(t.documents()), (QList<int>{1, 2, 3, 5}));
    t.openDocuments(march({}));
    EXPECT_EQ(keys(t.documents()), (QList<int>{1, 2, 3, 5}));
    // With true an empty choice also yields kind 3, the kind of document 4, which stays out of the
    // two listings above.
    EXPECT_EQ(settings::TurnoverKinds({}, true), (QList<int>{5, 3}));
    // Two ticked items give three kinds: the items are positions in a list and not the kinds
    // themselves.
    EXPECT_EQ(settings::TurnoverKinds({0, 7}, false), (QList<int>{1, 7, 18}));
}

TEST_F(TurnoverClosingList, WithoutWarehouseNothingRuns)
{
    settings::TurnoverClosing t(dm());
    TurnoverOptions o = march({4});
    // An empty warehouse list must be refused, not taken as a listing of every warehouse.
    o.raktarak.clear();
    try {
        t.openDocuments(o);
        FAIL();
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), "A listához meg kell adni egy raktárat!");
    }
}

TEST_F(TurnoverClosingList, OwnerSwitchListsPaymentMethodsInsteadOfWarehouses)
{
    // The owner's tax number is the switch: it is read from the tulajdonos table, so changing the
    // row is enough to turn it on.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {QStringLiteral("90528433-2-13")});
    settings::TurnoverClosing t(dm());
    t.openDocuments(march({4}, {903}));
    // Documents 9 and 10 share warehouse and movement kind; only 10 has payment method 101, so the
    // payment method is what decides here.
    EXPECT_EQ(keys(t.documents()), (QList<int>{10}));
    const settings::TurnoverStatement s = settings::TurnoverDocumentsStatement(dm(), march({4}));
    // The warehouse condition is gone from the statement itself, so its parameter must not be
    // supplied either.
    EXPECT_FALSE(s.params.contains("raktarak"));
    // Turns the switch off again, because the suite shares one database; the listing then goes by
    // warehouse and has both documents.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = ''"));
    t.openDocuments(march({4}, {903}));
    EXPECT_EQ(keys(t.documents()), (QList<int>{9, 10}));
}

TEST_F(TurnoverClosingList, FilterLineNamesEverythingChosen)
{
    // The items are ticked as 4, 2 on purpose: the line has to name the receipts before the
    // invoices whatever the order of ticking.
    TurnoverOptions o = march({4, 2});
    o.raktarNevek = {"Központ"};
    // Three movement kinds are counted and one is chosen, so the choice is a real restriction and
    // is written out by name.
    o.mozgasnemekSzama = 3;
    o.mozgasnemNevek = {"Eladás"};
    const QString line = settings::TurnoverFilterLine(o);
    // The month appears as its first and last day, both belonging to the period.
    EXPECT_TRUE(line.contains("Dátum: 2024.03.01. - 2024.03.31.")) << line.toStdString();
    EXPECT_TRUE(line.contains("Raktár: Központ"));
    EXPECT_TRUE(line.contains("Mozgásnemek: Eladás"));
    EXPECT_LT(line.indexOf("[Nyugta kísérők]"), line.indexOf("[Számlák]"));
    EXPECT_TRUE(line.endsWith("[Minden bizonylat]"));
}

} // namespace
