/*
 * Checks the texts printed on documents: the closing clauses, the item names and the second item
 * line. No stored document is needed, since header() and lines() build query rows from literal
 * values and clause() attaches the calculation handler, opens the header and returns one
 * calculated field. What the clauses say depends on that row, on the item lines, and on settings
 * and partner data that each test changes with SQL first. The item name tests call the text
 * service directly on a single open row.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/z_query.h"
#include "dm_fixture.h"
#include "support/test_dm.h"

using platform::db::FieldType;
using testsupport::TestDm;

namespace {

// Adds partners and foreign-language texts to the DmFixture database, and offers helpers that
// create header and item queries. The helpers return owning pointers, and a test must keep both
// queries alive while the header is in use.
class Clauses : public DmFixture {
protected:
    Clauses() : DmFixture("num_clauses") {}
    void SetUp() override
    {
        DmFixture::SetUp();
        // Partner 10 is the plain case, 11 has a second language, and 12 wants no prices on
        // delivery notes.
        sql("INSERT INTO partner (kod, nev, masodik_nyelv, szallitolevel_ar_tiltasa) VALUES "
            "(10, 'Vevő Bt.', '', 0), (11, 'Foreign GmbH', '00000409', 0), (12, 'Árat nem kér Kft.', '', 1)");
        // The foreign wording of the clauses, found by order_field. Entry 10290 translates the
        // unit of weight used in the item names.
        sql("INSERT INTO bizonylat_nyelv (order_field, lang_00000409) VALUES (90010, 'Amounts are in HUF!'), "
            "(90020, 'Amounts are in '), (90030, 'Rate:'), (90040, 'Net total:'), (90050, 'VAT total:'), "
            "(90060, 'Gross total:'), (90070, 'Project '), (10290, 'kg')");
    }

    // A printed header row from literal values, with the clause fields.
    std::unique_ptr<TZQuery> header(const QString& values, bool withLang = false, bool withProject = false)
    {
        auto q = std::make_unique<TZQuery>(&mainConnectionOf(*d));
        q->setPingServerBeforeOpen(false);
        // The inner SELECT fixes the names, types and order of the columns. The values text is
        // appended after it: empty keeps the default row, while "WHERE false UNION ALL SELECT ..."
        // drops that row and puts another in its place, matched by position. Such a row must
        // therefore give every column in this order.
        q->sql().setText(QStringLiteral("SELECT * FROM (SELECT 5 AS bizonylat_fajta, 10 AS partner_kod, "
                                        "1000.00::numeric AS brutto_arbevetel_vegosszeg, 'HUF'::text AS deviza_nev, "
                                        "1::numeric AS deviza_arfolyam, 0::numeric AS netto_arbevetel_vegosszeg_huf, "
                                        "0::numeric AS afa_arbevetel_vegosszeg_huf, 0::numeric AS brutto_arbevetel_vegosszeg_huf, "
                                        "''::text AS egyedi_zaradek, ''::text AS fizetesmod_zaradek, 2 AS fizetesmod_kod, "
                                        "0 AS projekt, 0 AS szallitasmod_kod, ''::text AS hivszam) base ") +
                         values);
        // Calculated fields are not part of the SQL and have to be added before the query is
        // opened. The language and project fields are added only on request, so the tests also
        // cover headers without them.
        q->addCalculatedField(QStringLiteral("zaradek"), FieldType::String);
        if (withLang) q->addCalculatedField(QStringLiteral("zaradek_langtext"), FieldType::String);
        if (withProject) {
            q->addCalculatedField(QStringLiteral("projekt_zaradek"), FieldType::String);
            q->addCalculatedField(QStringLiteral("projekt_zaradek_langtext"), FieldType::String);
        }
        return q;
    }
    // By default one ordinary item line without a clause. It is opened here because the header's
    // calculation reads it.
    std::unique_ptr<TZQuery> lines(const QString& values = QStringLiteral("VALUES (''::text, 1)"))
    {
        auto q = std::make_unique<TZQuery>(&mainConnectionOf(*d));
        q->setPingServerBeforeOpen(false);
        q->sql().setText(QStringLiteral("SELECT * FROM (") + values + QStringLiteral(") v(zaradek, tetel_tipus)"));
        q->open();
        return q;
    }
    QString clause(TZQuery& h, TZQuery& l, const char* field = "zaradek")
    {
        // The handler must be set before open(), which is when the first row is calculated. It
        // holds a reference to l, so the item query must outlive any later use of the header.
        h.events().onCalcFields = [&](platform::db::Dataset& ds) { d->Raktar_mozgas_fejZaradekCalcFields(ds, l); };
        h.open();
        // Clauses are separated by carriage returns; showing them as | keeps the expected texts
        // readable and makes empty lines visible.
        return h.fieldByName(QLatin1String(field)).asString().replace(QLatin1Char('\r'), QLatin1Char('|'));
    }
};

} // namespace

TEST_F(Clauses, ForintInvoiceWithItemClausesOnceAndAnIntermediatedService)
{
    auto h = header(QString());
    // Edits the default row by text replacement. The searched text must match header() exactly,
    // otherwise the replacement silently does nothing.
    h->sql().setText(h->sql().text().replace(QStringLiteral("1000.00::numeric"), QStringLiteral("1250::numeric")));
    h->sql().setText(h->sql().text().replace(QStringLiteral("''::text AS egyedi_zaradek"),
                                             QStringLiteral("'Saját szöveg'::text AS egyedi_zaradek")));
    // The repeated clause must be printed once. The line of type 7 has no clause of its own but
    // brings in the sentence about intermediated services.
    auto l = lines(QStringLiteral("VALUES ('Tűzveszélyes!'::text, 1), ('Tűzveszélyes!', 1), ('', 7), ('Hűtve tárolandó', 1)"));
    EXPECT_EQ(clause(*h, *l),
              "Tűzveszélyes!|Hűtve tárolandó|A számla közvetített szolgáltatást tartalmaz.|Saját szöveg|"
              "A fenti összegek magyar forintban értendők!|Fizetendő végösszeg: egyezer-kettőszázötven  HUF");
}

TEST_F(Clauses, EuroInvoiceWithAndWithoutTheRateSetting)
{
    // Row for partner 11, in column order: gross 1250.50 EUR, rate 392.35, then net, VAT and gross
    // in forints, where 490645.68 + 132474.33 = 623120.01.
    const QString eur = QStringLiteral(
        "WHERE false UNION ALL SELECT 5, 11, 1250.50, 'EUR', 392.35, 490645.68, 132474.33, 623120.01, '', '', 2, 0, 0, ''");
    sql("UPDATE _setup_main SET szamla_deviza_arfolyam_megjelenites = 1");
    auto h = header(eur, true);
    auto l = lines();
    const QString with = clause(*h, *l);
    // With the setting on, the rate and the three forint totals are printed. The cents follow the
    // amount in words as a fraction, 50/100.
    EXPECT_EQ(with, "A fenti összegek EUR-ban értendők!  Árfolyam: 1 EUR = 392,35 HUF|"
                    "Nettó végösszeg: 490 645,68 HUF ÁFA végösszeg: 132 474,33 HUF "
                    "Fizetendő (bruttó) végösszeg: 623 120,01 HUF|"
                    "Fizetendő végösszeg: egyezer-kettőszázötven  50/100 EUR");
    // The labels come from the bizonylat_nyelv rows of SetUp, but the amount in words stays
    // Hungarian and the numbers keep the Hungarian format.
    EXPECT_EQ(h->fieldByName(QStringLiteral("zaradek_langtext")).asString().replace(QLatin1Char('\r'), QLatin1Char('|')),
              "Amounts are in EUR!  Rate: 1 EUR = 392,35 HUF|Net total: 490 645,68 HUF VAT total: 132 474,33 HUF "
              "Gross total: 623 120,01 HUF |Gross total: egyezer-kettőszázötven  50/100 EUR");
    // Closed so that clause() opens the query again and recalculates the fields with the changed
    // setting.
    h->close();
    sql("UPDATE _setup_main SET szamla_deviza_arfolyam_megjelenites = 0");
    // Without the setting the currency and rate lines disappear, but an empty first line stays,
    // hence the leading |.
    EXPECT_EQ(clause(*h, *l), "|Fizetendő végösszeg: egyezer-kettőszázötven  50/100 EUR");
}

TEST_F(Clauses, KindsWithoutAmountsAndDeliveryNotes)
{
    struct Case {
        int kind, partner, setting;
        bool amounts;
    };
    // Kinds 11, 17 and 13 show no amounts even with the setting on. Kind 4 shows them only if the
    // setting is on and the partner has not refused prices; partner 12 has. Kind 3 shows them
    // although the setting is off.
    const Case cases[] = {{11, 10, 1, false}, {17, 10, 1, false}, {13, 10, 1, false}, {4, 10, 0, false},
                          {4, 10, 1, true},   {4, 12, 1, false},  {3, 10, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.partner << "/" << c.setting);
        mainConnectionOf(*d).exec(QStringLiteral("UPDATE _setup_main SET szallito_ertek_a_bizonylaton = $1"), {c.setting});
        auto h = header(QStringLiteral("WHERE false UNION ALL SELECT %1, %2, 100, 'HUF', 1, 0, 0, 0, '', '', 2, 0, 0, ''")
                            .arg(c.kind)
                            .arg(c.partner));
        auto l = lines();
        // The word "forintban" occurs in the currency sentence, so it serves as a sign that the
        // amounts were printed.
        EXPECT_EQ(clause(*h, *l).contains(QStringLiteral("forintban")), c.amounts);
    }
}

TEST_F(Clauses, PaymentShippingReferenceBalanceAndProject)
{
    sql("UPDATE _setup_main SET kezbesitesi_rendszer = 1, kiallitaskori_egyenleg_a_szamlan = 1");
    sql("INSERT INTO szallitasmod (kod, lang_0000040e) VALUES (3, 'Futár')");
    sql("INSERT INTO projektek (kod, partner_kod, leiras) VALUES (42, 10, 'Tetőfelújítás')");
    // The last numbers are payment method 2, project 42 and shipping method 3, followed by the
    // reference. With a gross total of 0, neither the currency sentence nor the amount in words
    // appears in the expected text.
    auto h = header(QStringLiteral(
                        "WHERE false UNION ALL SELECT 5, 10, 0, 'HUF', 1, 0, 0, 0, '', 'Fizetés 8 napon belül', 2, 42, "
                        "3, 'H-77'"),
                    false, true);
    // Adds the balance as an extra last column of the base row; the other tests run without that
    // column.
    h->sql().setText(h->sql().text().replace(QStringLiteral("''::text AS hivszam) base"),
                                             QStringLiteral("''::text AS hivszam, 1234567.4::numeric AS "
                                                            "kiallitaskori_egyenleg) base")));
    // The replacement row needs the same extra value, because both sides of a UNION must have the
    // same number of columns.
    h->sql().setText(h->sql().text().replace(QStringLiteral("3, 'H-77'"), QStringLiteral("3, 'H-77', 1234567.4")));
    auto l = lines();
    // The balance 1234567.4 is printed in whole forints with grouped digits, as 1 234 567,- Ft.
    EXPECT_EQ(clause(*h, *l),
              "|Fizetés 8 napon belül|Könyvelésünk szerint a számla kelte pillanatában az Ön egyenlege: 1 234 567,- Ft "
              "(a jelen számla végösszegével együtt)|Szállítási mód: Futár|Hivatkozási szám: H-77");
    // The project text has a field of its own and does not appear among the clauses above.
    EXPECT_EQ(h->fieldByName(QStringLiteral("projekt_zaradek")).asString(),
              "Ez a bizonylat a(z) 42 számú projekthez kapcsolódik. (Partner: Vevő Bt.; Leírás: Tetőfelújítás)");
}

TEST_F(Clauses, PrintedItemNames)
{
    // Each digit picks a part of the name, in order: 1 is the name, 2 to 4 are the lines sor2 to
    // sor4, and 9 is the weight per unit. So '19' with '/' gives "Csavar / 2,5 kg/zsák". The pair
    // without a number is the fallback; its tenth digit, a second 1, must not print the name
    // again.
    sql("UPDATE _setup_main SET tetel_megnevezes5 = '123', tetel_megnevezes_delimiter5 = '-', "
        "tetel_megnevezes4 = '14', tetel_megnevezes_delimiter4 = '-', tetel_megnevezes105 = '19', "
        "tetel_megnevezes_delimiter105 = '/', tetel_megnevezes = '1234567891', tetel_megnevezes_delimiter = ','");
    // The unit needs both names, because the line with a second language repeats the weight as
    // kg/bag.
    sql("INSERT INTO mennyisegi_egyseg (kod, lang_0000040e, lang_00000409) VALUES (20, 'zsák', 'bag')");
    struct Case {
        const char* kind;
        const char* lang2;
        const char* expected;
    };
    const Case cases[] = {
        {"5", "", "Csavar - M6"},                          // Sor2 empty: no separator after it
        {"4", "", "Csavar - "},                            // an empty part at the end
        {"104", "", "Csavar / 2,5 kg/zsák"},               // 104 uses the pair of 105
        {"104", "00000409", "Csavar / 2,5 kg/zsák (kg/bag)"},
        {"99", "", "Csavar , M6 , 700 , 2,5 kg/zsák"},    // the plain pair; only nine digits count
        {"6", "", "Csavar , M6 , 700 , 2,5 kg/zsák"},     // a kind never set up: the plain pair, not nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TZQuery row(&mainConnectionOf(*d));
        row.setPingServerBeforeOpen(false);
        // The name ends in a space, yet the results have a single space before the separator.
        // Lines sor2 and sor4 are empty so that the cases can show how missing parts are handled.
        row.sql().setText(QStringLiteral("SELECT 'Csavar '::text AS nev, ''::text AS sor2, 'M6'::text AS sor3, "
                                         "''::text AS sor4, 700 AS kod, 2.5::numeric AS egy_egyseg_sulya, "
                                         "20 AS mennyisegi_egyseg"));
        row.open();
        EXPECT_EQ(textsOf(*d).GetBizonylatNev(row, QString::fromLatin1(c.kind), QString(), QString::fromLatin1(c.lang2)),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(Clauses, SecondLineWithEkaerRemarkAndUniqueItems)
{
    // Only the name is chosen for kind 5, so everything after "Csavar" in the result comes from
    // the second-line logic.
    sql("UPDATE _setup_main SET tetel_megnevezes5 = '1'");
    sql("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (1, 'SN-1'), (2, 'LOT-7')");
    // RETURNING gives the key of the new movement line, which the unique items below must refer
    // to.
    const qlonglong rm = mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod) VALUES (0) RETURNING kod"))
                             .asInteger(0, 0);
    mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                       "VALUES ($1::integer, 1, 1), ($1::integer, 2, 2.5)"),
                        {rm});
    // A quantity of 1 is left out, and any other is shown in brackets, as in LOT-7 (2.5).
    EXPECT_EQ(textsOf(*d).GetEgyediMegjegyzes(int(rm), 0), "[SN-1, LOT-7 (2.5)]");
    // A line without unique items gives an empty string, not an empty pair of brackets.
    EXPECT_EQ(textsOf(*d).GetEgyediMegjegyzes(int(rm) + 1000, 0), "");
    TZQuery row(&mainConnectionOf(*d));
    row.setPingServerBeforeOpen(false);
    row.sql().setText(QStringLiteral("SELECT 'Csavar'::text AS nev, $1::integer AS kod, 'EK123'::text AS ekaer_szam, "
                                     "' sérült '::text AS megjegyzes"));
    // The parameter must be set before open(). The row then carries the real movement key, through
    // which the unique items are found.
    row.setParam(1, rm);
    row.open();
    // The EKAER number and the remark follow the name. The remark loses its outer spaces, so the
    // item list comes right after it.
    EXPECT_EQ(textsOf(*d).GetMasodik_sor(row, QStringLiteral("5"), 0), "Csavar EKÁER szám:EK123 sérült[SN-1, LOT-7 (2.5)]");
}
