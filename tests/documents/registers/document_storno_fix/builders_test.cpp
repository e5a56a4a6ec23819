// Credit invoice, correcting invoice and copy: the document each leaves in
// the entry window (the header with its new dates and links, the lines, their
// serial and shelf rows), what each refuses, and that none writes anything.

#include "documents/registers/rules/bizonylat_masolas.h"
#include "documents/registers/rules/sztorno_javitas.h"
#include "data/message_box.h"
#include "platform/db/db_error.h"
#include "storno_fix_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace stornofix;
using namespace documents::registers;
using platform::db::MemTable;

namespace {

// What the entry window holds when it is shown.
struct Kep {
    // 0 until the hook has run. Every capture starts from a fresh Kep and sets 1, so this is a
    // flag and does not count windows.
    int megjelent = 0;
    // Four joined strings in fixed order: type, partner and payment mode; the four dates; the link
    // to the source document; the link to the target document.
    QStringList fej;
    // One string per line: item, quantity, invoiced quantity, delivery-note line, serial flag,
    // serial quantity.
    QStringList sorok;
    QStringList egyedi;
    QStringList polc;
    // -1 means that no capture took place. A plain copy leaves 0 here, so the two cases stay
    // apart.
    int javitando = -1;
};

// Null is tested first, so a null field reads "null" and cannot be mistaken for 0 or an empty
// string in the expected lists.
QString ertek(MemTable& t, const QString& mezo)
{
    const platform::db::Field& f = t.fieldByName(mezo);
    if (f.isNull()) return QStringLiteral("null");
    if (f.type() == platform::db::FieldType::Decimal) return f.asDecimal().toString();
    if (f.type() == platform::db::FieldType::Date) return f.asDate().toString(Qt::ISODate);
    return f.asString();
}

// Reads the row the table stands on and does not move it, so the caller has to position the table
// first. The order of the names is the order in the expected strings.
QString mezok(MemTable& t, const QStringList& nevek)
{
    QStringList r;
    for (const QString& m : nevek) r << ertek(t, m);
    return r.join(u':');
}

class Builders : public StornoFixTest {
protected:
    // The base fixture is set up first. The clock value put in LastSign afterwards is the day that
    // the expected issue dates (2024-03-20) come from, so the results do not depend on the day of
    // the run.
    void SetUp() override
    {
        StornoFixTest::SetUp();
        IniFunct::MainTable.LastSign = QDateTime(QDate(2024, 3, 20), QTime(12, 0));
        // Takes the place of showing the window: the finished builder is read into m_kep and the
        // operation returns at once. Each call overwrites the previous capture.
        app::services().finishCopy = [this](docbuild::DocumentBuilder& b) { m_kep = kep(b); };
    }

    // Line numbers in the unit and shelf rows are positions among the lines.
    static Kep kep(docbuild::DocumentBuilder& b)
    {
        Kep k;
        k.megjelent = 1;
        // Has to be read while the hook runs, because the key is 0 again once a fix has returned.
        k.javitando = JavitandoBizonylatKod();
        MemTable& fej = b.FejMemoryTable();
        fej.first();
        k.fej << mezok(fej, {QStringLiteral("bizonylat_fajta"), QStringLiteral("partner_kod"), QStringLiteral("fizetesmod_kod")})
              << mezok(fej, {QStringLiteral("Datum"), QStringLiteral("kelte"), QStringLiteral("telj_datum"),
                           QStringLiteral("fiz_hatarido")})
              << mezok(fej, {QStringLiteral("forras_bizonylat"), QStringLiteral("forras_bizonylat_kod"),
                           QStringLiteral("forras_bizonylat_fajta")})
              << mezok(fej, {QStringLiteral("cel_bizonylat"), QStringLiteral("cel_bizonylat_kod"),
                           QStringLiteral("cel_bizonylat_fajta")});
        // Maps a line's key to its place, counted from 1. Keys differ from run to run, places do
        // not, so the expected strings can be constants.
        QHash<qlonglong, int> hanyadik;
        MemTable& t = b.MemoryTable();
        for (t.first(); !t.eof(); t.next()) {
            // The size is taken before the insert, so the first line gets 0 + 1 = 1. This counts
            // correctly only while the keys of the lines differ.
            hanyadik.insert(t.fieldByName(QStringLiteral("kod")).asInteger(), int(hanyadik.size()) + 1);
            k.sorok << mezok(t, {QStringLiteral("tetel_kod"), QStringLiteral("mennyiseg"), QStringLiteral("mennyiseg_szamlazva"),
                               QStringLiteral("szallitos_tetel_kod"), QStringLiteral("egyedi"),
                               QStringLiteral("egyed_mennyiseg")});
        }
        MemTable& e = b.EgyediMemoryTable();
        // A serial row whose rm_kod belongs to no line gets the hash's default 0 and shows up as
        // "0:...", so rows left behind by a dropped line would fail the comparison.
        for (e.first(); !e.eof(); e.next())
            k.egyedi << QString::number(hanyadik.value(e.fieldByName(QStringLiteral("rm_kod")).asInteger())) + u':'
                    + mezok(e, {QStringLiteral("Mennyiseg"), QStringLiteral("egyedi_azonosito")});
        // Shelf rows are tied to their lines in the same way. The expiry is formatted here with
        // its time of day, which the date branch of ertek would cut off.
        MemTable& p = b.PolcMemoryTable();
        for (p.first(); !p.eof(); p.next())
            k.polc << QString::number(hanyadik.value(p.fieldByName(QStringLiteral("rm_kod")).asInteger())) + u':'
                    + mezok(p, {QStringLiteral("mennyiseg"), QStringLiteral("polc_cim")})
                    + u':' + p.fieldByName(QStringLiteral("lejarat")).asDateTime().toString(Qt::ISODate);
        return k;
    }

    // Registers the confirmation that the credit and correcting operations ask, with the answer to
    // give. Call it before the operation, since the box comes up inside that call.
    void helyesbitesKerdes(DialogButton valasz = DialogButton::Yes)
    {
        m_boxes.expect({QStringLiteral("Bizonylat helyebítés során egy új bizonylat jön létre, az eredetire hivatkozva."),
                        valasz, Match::Exact, QStringLiteral("Javítási folyamat jóváhagyása")});
    }

    Kep m_kep;
};

// The credited quantity is the negated open part, quantity minus invoiced quantity. A line with no
// open part stays in the document with 0, unlike in a copy, where empty lines are dropped.
TEST_F(Builders, CreditInvoiceNegatesWhatIsStillOpenAndKeepsTheInvoicedLines)
{
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000010"), .rmb = QStringLiteral("2024/0000010"),
                         .datum = QDate(2024, 3, 1)});
    sor(inv, {.mennyiseg = QStringLiteral("10"), .szamlazva = QStringLiteral("4")});
    sor(inv, {.tetel = kCsavar, .mennyiseg = QStringLiteral("5"), .szamlazva = QStringLiteral("5"),
              .netto = QStringLiteral("10")});
    // The serial line: both serials have quantity 1, but 901 also gets a second "1", and the
    // credit then shows 0 for it and -1 for 902.
    const int egyedes = sor(inv, {.mennyiseg = QStringLiteral("2")});
    egyed(egyedes, 901, "1", "1");
    egyed(egyedes, 902, "1");
    // Taken after all the test data is stored and before the operation, so that an equal snapshot
    // at the end means the operation changed nothing that it covers.
    const QString elotte = pillanatkep();

    auto env = kornyezet(5, inv);
    helyesbitesKerdes();
    Jovairoszamla(env);

    ASSERT_EQ(m_kep.megjelent, 1);
    // The delivery date stays at the invoice's 2024-03-01 while the issue date moves to the 20th;
    // the due date is the 20th plus 8 days, the 28th. The source link carries the invoice's
    // number, key and type.
    EXPECT_EQ(m_kep.fej, (QStringList{QStringLiteral("5:504:2"),
                                      // issued and recorded at the last heartbeat, the term of 8 days kept
                                      QStringLiteral("2024-03-20:2024-03-20:2024-03-01:2024-03-28"),
                                      QStringLiteral("SZ2024/0000010:%1:5").arg(inv), QStringLiteral(":0:0")}));
    // -(10 - 4) = -6, -(5 - 5) = 0 and -(2 - 0) = -2. The invoiced quantity starts again from 0,
    // and the serial quantity -1 is the sum of the two serial rows, 0 and -1.
    EXPECT_EQ(m_kep.sorok, (QStringList{QStringLiteral("100:-6:0:0:0:null"), QStringLiteral("101:0:0:0:0:null"),
                                        QStringLiteral("100:-2:0:0:1:-1")}));
    EXPECT_EQ(m_kep.egyedi, (QStringList{QStringLiteral("3:0:SN-1"), QStringLiteral("3:-1:SN-2")}));
    EXPECT_EQ(m_frissitesek, 1);
    EXPECT_EQ(pillanatkep(), elotte);
}

// Same question and same header rules as the credit invoice, but the lines are left for the user
// to enter.
TEST_F(Builders, CorrectingInvoiceOpensWithTheInvoicesHeaderAndNoLines)
{
    // Type 18 instead of 5 shows that the new header and its source link both take the type of the
    // invoice being corrected.
    const int inv = fej({.fajta = 18, .szam = QStringLiteral("EX2024/0000001"), .rmb = QStringLiteral("2024/0000011"),
                         .datum = QDate(2024, 3, 1)});
    // With a line on the invoice, the empty list expected below means that lines are left out, not
    // that there were none to take.
    sor(inv, {.mennyiseg = QStringLiteral("3")});
    const QString elotte = pillanatkep();
    auto env = kornyezet(18, inv);
    helyesbitesKerdes();
    Helyesbitoszamla(env);
    ASSERT_EQ(m_kep.megjelent, 1);
    EXPECT_EQ(m_kep.fej, (QStringList{QStringLiteral("18:504:2"), QStringLiteral("2024-03-20:2024-03-20:2024-03-01:2024-03-28"),
                                      QStringLiteral("EX2024/0000001:%1:18").arg(inv), QStringLiteral(":0:0")}));
    EXPECT_TRUE(m_kep.sorok.isEmpty());
    EXPECT_EQ(m_frissitesek, 1);
    EXPECT_EQ(pillanatkep(), elotte);
}

// Runs both correcting operations through the same four obstacles, then the copy through its own,
// and checks once at the end that none of the nine calls reached the hook, the counter or the
// database.
TEST_F(Builders, RefusalsAndNoBuildNothing)
{
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000020")});
    sor(inv, {});
    // The source link to an invoice is what makes this document a correction itself, and so not
    // correctable again.
    const int jovairo = fej({.szam = QStringLiteral("SZ2024/0000021"), .forrasFajta = 5, .forrasKod = inv});
    sor(jovairo, {.mennyiseg = QStringLiteral("-1")});
    const int kp = fej({.szam = QStringLiteral("SZ2024/0000022"), .napja = -1, .fizmod = kKeszpenz});
    sor(kp, {});
    const int sztornozott = fej({.szam = QStringLiteral("SZ2024/0000023")});
    sor(sztornozott, {});
    // The cancelled side of a storno pair is marked by the key of its cancelling document. It is
    // written straight into the table, before the snapshot, so it does not count as a change.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = $1::integer WHERE kod = $2::integer"),
                   {inv, sztornozott});
    const int sztornoDok = fej({.szam = QStringLiteral("SZ2024/0000024")});
    // The cancelling side is marked by the other column. The correcting operations are tested with
    // the cancelled side, the copy with this one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = $1::integer WHERE kod = $2::integer"),
                   {inv, sztornoDok});
    const QString elotte = pillanatkep();
    const QString cim = QStringLiteral("Helyesbítés nem engedélyezett!");
    const QString ujra = QStringLiteral("Helysbítő számla nem helyesbíthető ismét, az eredeti számlát helyesbítse.");
    const QString sztorno = QStringLiteral("Sztornózó vagy sztonózott bizonylat nem helyesbíthető.");

    // The two operations share a signature, so one loop over function pointers holds both to the
    // same messages and captions.
    for (auto* muvelet : {&Jovairoszamla, &Helyesbitoszamla}) {
        auto env = kornyezet(5, jovairo);
        // No question is registered here: this refusal and the next come before the user is asked
        // for confirmation.
        m_boxes.expect({ujra, DialogButton::Ok, Match::Exact, cim});
        muvelet(env);
        env = kornyezet(5, sztornozott);
        m_boxes.expect({sztorno, DialogButton::Ok, Match::Exact, cim});
        muvelet(env);
        env = kornyezet(5, inv);
        // Answering No ends the operation without a further message.
        helyesbitesKerdes(DialogButton::No);
        muvelet(env);
        // Yesterday's cash invoice, after the question.
        env = kornyezet(5, kp);
        helyesbitesKerdes();
        // The same-day rule for cash invoices is checked only after the question was answered Yes,
        // so both boxes are registered, in that order.
        m_boxes.expect({QStringLiteral("Készpénzes számla nem sztornózható csak a tárgynapon!"), DialogButton::Ok,
                        Match::Exact, QStringLiteral("Sztornózás nem engedélyezett!")});
        muvelet(env);
    }
    // A storno document is no base of a copy.
    auto env = kornyezet(5, sztornoDok);
    m_boxes.expect({QStringLiteral("Sztornózó bizonylat nem szolgálhat másolás alapjául."), DialogButton::Ok, Match::Exact,
                    QStringLiteral("Bizonylat másolás hiba.")});
    BizonylatMasolas(env);

    EXPECT_EQ(m_kep.megjelent, 0);
    EXPECT_EQ(m_frissitesek, 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

// Each linked line takes the open rest of its delivery-note line, capped by the stock, instead of
// the invoice's own quantity. Lines that come to zero or less disappear together with their serial
// and shelf rows.
TEST_F(Builders, CopyTakesTheDeliveryNotesRestAtMostTheStockAndDropsEmptyLines)
{
    const int szallito = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000001"),
                              .rmb = QStringLiteral("2024/0000001"), .datum = QDate(2024, 2, 20)});
    // Open rest 10 - 4 = 6. With 3 in stock, the invoice line linked to it is copied with 3,
    // although the invoice itself says 4.
    const int x = sor(szallito, {.mennyiseg = QStringLiteral("10"), .szamlazva = QStringLiteral("4")});
    const int y = sor(szallito, {.tetel = kCsavar, .mennyiseg = QStringLiteral("10"), .netto = QStringLiteral("10")});
    const int z = sor(szallito, {.tetel = kAnya, .mennyiseg = QStringLiteral("5"), .netto = QStringLiteral("20")});
    const int w = sor(szallito, {.tetel = kCsavar, .mennyiseg = QStringLiteral("4"), .netto = QStringLiteral("10")});

    // The invoice: issued on the 1st, 8 days to pay.
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000030"), .rmb = QStringLiteral("2024/0000030"),
                         .datum = QDate(2024, 3, 1)});
    sor(inv, {.mennyiseg = QStringLiteral("4"), .szallitosTetel = x});
    // Has an open rest of 10 but no stock row, so it is dropped. Its serial and shelf rows are
    // there to show that they go with it.
    const int ySor = sor(inv, {.tetel = kCsavar, .mennyiseg = QStringLiteral("2"), .netto = QStringLiteral("10"),
                               .szallitosTetel = y});
    egyed(ySor, 903, "2");
    polc(ySor, "B-02", "2", "2025-01-31 00:00:00");
    sor(inv, {.tetel = kAnya, .mennyiseg = QStringLiteral("1"), .netto = QStringLiteral("20"), .szallitosTetel = z});
    // A line shown only on the main document is copied as it is.
    sor(inv, {.tetel = kCsavar, .mennyiseg = QStringLiteral("3"), .netto = QStringLiteral("10"), .szallitosTetel = w,
              .csakFo = 1});
    // Has no delivery-note link, so neither a rest nor the stock changes it: 2 stays 2 although
    // only 3 of the item are in stock and another line takes those.
    const int sima = sor(inv, {.mennyiseg = QStringLiteral("2")});
    egyed(sima, 901, "1");
    egyed(sima, 902, "1");
    polc(sima, "A-01", "2", "2024-12-31 00:00:00");
    // A zero line with a shelf row: both have to be missing from the copy.
    const int nulla = sor(inv, {.mennyiseg = QStringLiteral("0")});
    polc(nulla, "A-02", "0", "2024-12-31 00:00:00");
    // Áru: 3 in stock against 6 open; Csavar: no stock row; Anya: below zero.
    keszlet(kAru, "3");
    keszlet(kCsavar, nullptr);
    keszlet(kAnya, "-2");
    const QString elotte = pillanatkep();

    auto env = kornyezet(5, inv);
    BizonylatMasolas(env);

    ASSERT_EQ(m_kep.megjelent, 1);
    // Unlike in the credit invoice, the delivery date moves to the 20th too, and the source link
    // stays empty: a copy is an independent document.
    EXPECT_EQ(m_kep.fej, (QStringList{QStringLiteral("5:504:2"), QStringLiteral("2024-03-20:2024-03-20:2024-03-20:2024-03-28"),
                                      QStringLiteral(":0:0"), QStringLiteral(":0:0")}));
    // Six invoice lines become three: min(6, 3) = 3, the main-document line with its own 3, and
    // the unlinked line with 2. The delivery-note link is 0 in each.
    EXPECT_EQ(m_kep.sorok, (QStringList{QStringLiteral("100:3:0:0:0:null"), QStringLiteral("101:3:0:0:0:null"),
                                        QStringLiteral("100:2:0:0:1:2")}));
    EXPECT_EQ(m_kep.egyedi, (QStringList{QStringLiteral("3:1:SN-1"), QStringLiteral("3:1:SN-2")}));
    // The unlinked line was fifth on the invoice and is third here, hence the leading 3.
    EXPECT_EQ(m_kep.polc, (QStringList{QStringLiteral("3:2:A-01:2024-12-31T00:00:00")}));
    EXPECT_EQ(m_kep.javitando, 0);
    EXPECT_EQ(m_frissitesek, 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

// Both answers to the question lead to a document; they only choose the quantities. Yes takes the
// open part of each line and No the full ordered quantity.
TEST_F(Builders, CustomerOrderCopiedWithItsOpenQuantitiesOnlyOrInFull)
{
    const int rendeles = fej({.fajta = 12, .mozgasnem = 0, .forras = kRaktar, .szam = QStringLiteral("R2024/0000001"),
                              .datum = QDate(2024, 3, 1)});
    sor(rendeles, {.mennyiseg = QStringLiteral("5"), .szamlazva = QStringLiteral("5")});
    sor(rendeles, {.tetel = kCsavar, .mennyiseg = QStringLiteral("8"), .szamlazva = QStringLiteral("3"),
                   .netto = QStringLiteral("10")});
    const QString elotte = pillanatkep();
    const QString kerdes = QStringLiteral("A csak nem teljesült tételek másolása?");

    auto env = kornyezet(12, rendeles);
    m_boxes.expect({kerdes, DialogButton::Yes, Match::Exact, IniFunct::DialogCaption()});
    BizonylatMasolas(env);
    ASSERT_EQ(m_kep.megjelent, 1);
    // 5 - 5 = 0 drops the first line and 8 - 3 = 5 is left of the second.
    EXPECT_EQ(m_kep.sorok, (QStringList{QStringLiteral("101:5:0:0:0:null")}));

    // Without the reset, megjelent would still be 1 from the first copy and the next assertion
    // would pass even if the second copy built nothing.
    m_kep = {};
    m_boxes.expect({kerdes, DialogButton::No, Match::Exact, IniFunct::DialogCaption()});
    BizonylatMasolas(env);
    ASSERT_EQ(m_kep.megjelent, 1);
    EXPECT_EQ(m_kep.sorok, (QStringList{QStringLiteral("100:5:0:0:0:null"), QStringLiteral("101:8:0:0:0:null")}));
    EXPECT_EQ(pillanatkep(), elotte);
}

// The second line is refused while the document is being filled. The first part calls the filling
// directly on a builder to look at what is left in it, the second goes through the window's
// operation.
TEST_F(Builders, ALineThatCannotBeAddedLeavesTheAfterPostHandlerAndTheTotals)
{
    const int eloleg = fej({.fajta = 16, .szam = QStringLiteral("E2024/0000001"), .rmb = QStringLiteral("2024/0000040")});
    // An advance line: its quantity is its net amount at unit price 1.
    sor(eloleg, {.tetel = kEloleg, .mennyiseg = QStringLiteral("1000"), .netto = QStringLiteral("1")});
    // An ordinary item, which the advance invoice does not accept. It comes second so that one
    // good line is already in the table when the filling breaks off.
    sor(eloleg, {.mennyiseg = QStringLiteral("1")});
    const QString elotte = pillanatkep();
    const QString hiba = QStringLiteral("Előleg számlára csak előleg típusú tételeket lehet rögzíteni!");

    auto b = docbuild::create();
    ASSERT_TRUE(b);
    m_boxes.expect(hiba, DialogButton::Ok, Match::Exact);
    // The user has seen the message by now; the exception only carries the abort up to the caller.
    EXPECT_THROW(JovairoszamlaToltes(dm(), eloleg, 16, *b), platform::db::SilentAbort);
    MemTable& t = b->MemoryTable();
    // The handler has to be in place after the exception too, and the table must not be stuck in
    // the middle of an edit: the refused row is gone and one record remains.
    EXPECT_TRUE(bool(t.events().afterPost));
    EXPECT_EQ(t.state(), platform::db::DatasetState::Browse);
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString(), QStringLiteral("-1000"));
    // The total holds just the accepted line: -1000 at unit price 1.
    EXPECT_EQ(b->FejMemoryTable().fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal().toString(),
              QStringLiteral("-1000"))
        << t.fieldByName(QStringLiteral("netto_arbevetel")).asDecimal().toString().toStdString();

    // Through the window's operation: the message, nothing shown or written.
    auto env = kornyezet(16, eloleg);
    helyesbitesKerdes();
    m_boxes.expect(hiba, DialogButton::Ok, Match::Exact);
    // Not wrapped in a throw check: the abort has to end inside the operation, since an exception
    // escaping from here would fail the test.
    Jovairoszamla(env);
    EXPECT_EQ(m_kep.megjelent, 0);
    EXPECT_EQ(m_frissitesek, 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

// Whether a new line keeps its delivery-note link depends on the owner's tax number and, for a
// credit, on the warehouse as well.
TEST_F(Builders, OwnersThatKeepTheDeliveryNoteLinks)
{
    struct Eset {
        const char* nev;
        const char* adoszam;
        int raktar;
        bool jovairo;
        // The line's delivery-note link and its type ("0:0": none kept).
        const char* kapcsolat;
    };
    // Rows to compare differ in one input: the first two in the warehouse, the first and third in
    // the tax number, the last two again in the tax number.
    const Eset esetek[] = {
        {"credit from a consignment warehouse", "91529444-2-13", 2, true, "x:2"},
        {"credit from an own warehouse", "91529444-2-13", 1, true, "0:0"},
        {"credit elsewhere", "12345676-2-13", 2, true, "0:0"},
        {"copy, owner keeping the links", "90528433-2-13", 1, false, "x:0"},
        {"copy elsewhere", "12345676-2-13", 1, false, "0:0"},
    };
    const int szallito = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000009"),
                              .rmb = QStringLiteral("2024/0000009")});
    const int x = sor(szallito, {.mennyiseg = QStringLiteral("10")});
    QString kapcsolat;
    // Replaces the hook from SetUp, so m_kep stays empty in this test. The first line is enough,
    // as each invoice has just one. The hook refers to locals and must not be called after the
    // test body.
    app::services().finishCopy = [&](docbuild::DocumentBuilder& b) {
        MemTable& t = b.MemoryTable();
        t.first();
        kapcsolat = mezok(t, {QStringLiteral("szallitos_tetel_kod"), QStringLiteral("szallitos_bizonylat_tipus")});
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // There is no WHERE, so every owner row gets the number. It must be set before the
        // operation runs.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {QString::fromLatin1(e.adoszam)});
        const int inv = fej({.forras = e.raktar, .szam = QStringLiteral("SZ2024/0000050")});
        sor(inv, {.mennyiseg = QStringLiteral("2"), .szallitosTetel = x});
        // An operation that never reaches the hook then leaves an empty string, which matches no
        // row, instead of the previous row's value.
        kapcsolat.clear();
        auto env = kornyezet(5, inv);
        if (e.jovairo) {
            helyesbitesKerdes();
            Jovairoszamla(env);
        } else {
            BizonylatMasolas(env);
        }
        // The letter x stands for the delivery-note line's key, known only at run time: with key
        // 17, "x:2" becomes "17:2".
        EXPECT_EQ(kapcsolat, QString::fromLatin1(e.kapcsolat).replace(u'x', QString::number(x)));
    }
}

} // namespace
