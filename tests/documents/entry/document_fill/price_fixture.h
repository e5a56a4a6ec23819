/*
 * Builds a firm's database once per suite, resets its settings before each test, and gives the
 * tests helpers that open a hidden DocumentSession and enter lines into it. The rows in
 * SetUpTestSuite are shared by a suite's tests, while SetUp rewrites only settings, so a class
 * that adds business rows has to clear them itself. A test usually takes a document with a posted
 * header from session(), adds lines with addLine(), and reads the outcome with column(), lineDec()
 * or headDec(). Answers to message boxes are queued in m_boxes before the action that raises them.
 */
#pragma once

// A firm with a customer, a supplier, two warehouses, an item with price
// kinds, group campaign prices and last purchase prices, and hidden
// document sessions on it whose lines are entered as a user does.

#include <memory>

#include <gtest/gtest.h>

#include "data/bizonylat.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/price_dialogs.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "support/firm_fixture.h"

// GoogleTest finds PrintTo through the namespace of the argument's type, so the overload for
// QString has to be global and the one for Decimal has to sit in platform. The quotes make an
// empty string visible in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A failed comparison of amounts shows the amounts, not their bytes.
namespace platform {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toStdString(); }
} // namespace platform

namespace pricetest {

using documents::entry::DocumentSession;
using platform::Decimal;

// The parse result is dereferenced unchecked, so the text must be a valid decimal with a point,
// such as "114.3".
inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Items: goods priced 100 net on the default kind; goods without a price.
enum Tetel { Aru = 100, Arnelkuli = 101, Olcso = 102, Eloleg = 103, Szolgaltatas = 104 };
// The SQL here and in the derived tests writes partner 504 as a literal, so a change of this key
// has to be made there too.
inline constexpr int kVevo = 504;
inline constexpr int kFuvarozo = 506;

class PriceTest : public testsupport::FirmSuiteTest {
protected:
    // GoogleTest calls it once per suite. A derived class's own static version hides it, so that
    // class has to call this one before adding rows that build on these.
    static void SetUpTestSuite()
    {
        // Gross prices are net plus 27 %: 90 gives 114.3. Item 101 has stock but no price row of
        // its own here, which the no-price cases rely on. Prices and stock are written with ON
        // CONFLICT DO UPDATE, so the values hold even if a row with the same key already exists.
        openDatabase("document_fill", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 1),
         (505, 'Saját cég', 1, 1, '1111', 'Budapest', 'Fő u. 1', 1),
         (506, 'Fuvar Kft', 1, 1, '6000', 'Kecskemét', 'Út u. 6', 2);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0), (101, 'Ár nélküli áru', 1, 1, 1, 1, 2, 0),
         (102, 'Olcsó áru', 1, 1, 1, 1, 2, 0), (103, 'Előleg', 10, 1, 1, 1, 0, 0),
         (104, 'Szerelés', 0, 1, 1, 5, 2, 0);
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett, beszerzesiar)
  VALUES (3, 'Beszerzési ár', 'HUF', 0, 1);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (100, 2, 90, 114.3, 1), (100, 3, 60, 76.2, 1), (102, 1, 60, 76.2, 1),
         (103, 1, 1, 1.27, 1), (104, 1, 50, 63.5, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
UPDATE tetel SET utolsobeszerzesiar = 55, utolsobeszerzesiar_eur = 0.15 WHERE kod = 100;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (100, 1, 1000, 0, 1000), (101, 1, 1000, 0, 1000), (102, 1, 1000, 0, 1000)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE
  SET keszlet = EXCLUDED.keszlet, foglalt = 0, szabad = EXCLUDED.szabad;
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2)
  ON CONFLICT DO NOTHING;
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2000-01-01', 400);
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // Tests change some of these values, such as beszerzesiar_lathato in the picker test and
        // adoszam in OrderDocumentTest. Writing them again before each test keeps one test's
        // settings out of the next.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, raktari_bevet_mozgasnem = 1,
                  beszerzesiar_lathato = 0, bizonylat_visszadatumozas = 0 WHERE userid = 'admin';
UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, projektkezeles = 0,
       bizonylaton_tetel_ismetlodes = 0,
       bizonylat_tetel_drasztikus_kerekites_huf = 0, termek_visszahozast_kezelo_rendszer = 0, minusz_keszlet = 0;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 505;
UPDATE deviza SET bizonylat_vegosszeg_kerekites = 0 WHERE nev = 'HUF';
)SQL"));
        // The SQL of the suite and of this method goes past the data module's lookups, so they are
        // closed here lest rows read earlier be used.
        for (const char* t : {"deviza", "raktar_nevek", "fizetesmod", "mozgasnem", "afa_kulcs"})
            CloseLookup(dm(), QString::fromLatin1(t));
    }

    void TearDown() override
    {
        // An expected box that never came up fails the test here, so a test need not check for it
        // itself. A derived TearDown has to call this one to keep the check.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared hidden document of `kind` for the customer: an invoice
    // issues from warehouse 1, a goods receipt takes into it. `on`: the data
    // module of another workstation.
    std::unique_ptr<DocumentSession> session(int kind, bool interactive = false, TDM* on = nullptr)
    {
        auto s = std::make_unique<DocumentSession>(on ? *on : dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        // The window reaches this step through its timer after it is shown. Calling the handler
        // directly finishes the opening without an event loop, before the header is filled.
        s->Timer5Timer();
        const bool bevet = kind == 1;
        head(*s, "partner_kod", kVevo);
        // Kinds 4 and 5 take 5 and 6, the same codes SetUp writes to szallito_mozgasnem and
        // szamla_mozgasnem. So kind 5 gets movement 6, source warehouse 1 and target 0, while kind
        // 1 gets movement 1, source 0 and target 1.
        head(*s, "mozgasnem_kod", bevet ? 1 : kind == 4 ? 5 : kind == 5 ? 6 : 0);
        head(*s, "forras_raktar_kod", bevet ? 0 : 1);
        head(*s, "cel_raktar_kod", bevet ? 1 : 0);
        head(*s, "fizetesmod_kod", 1);
        s->model().FejMemoryTable.post();
        return s;
    }

    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        // Edit is entered only from Browse, so several fields can be set in one edit. Posting is
        // left to the caller.
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static Decimal headDec(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).asDecimal();
    }
    static platform::db::Field& line(DocumentSession& s, const char* field)
    {
        return s.model().MemoryTable.fieldByName(QString::fromLatin1(field));
    }
    static Decimal lineDec(DocumentSession& s, const char* field) { return line(s, field).asDecimal(); }

    // A line of `tetel` filled from its item with `qty`, its price edit's
    // field set to `amount` when given, posted.
    static void addLine(DocumentSession& s, int tetel, const char* qty, const char* amount = nullptr)
    {
        s.model().MemoryTable.append();
        line(s, "tetel_kod").setValue(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        // Quantity and amount are set after GetTetelData, so the given values replace whatever the
        // item filled in.
        line(s, "mennyiseg").setValue(QVariant::fromValue(D(qty)));
        if (amount) line(s, s.profile().amountField.toLatin1().constData()).setValue(QVariant::fromValue(D(amount)));
        s.model().MemoryTable.post();
        s.lines().RefreshOsszeg();
        // Refreshing the totals may leave the header in edit, so it is posted to store them before
        // the next step.
        if (s.model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s.model().FejMemoryTable.post();
    }

    // A field of every line, in line order.
    static std::vector<Decimal> column(DocumentSession& s, const char* field)
    {
        std::vector<Decimal> v;
        for (s.model().MemoryTable.first(); !s.model().MemoryTable.eof(); s.model().MemoryTable.next()) v.push_back(lineDec(s, field));
        // The walk loses the caller's position, so the cursor is put on the first line rather than
        // left past the end.
        s.model().MemoryTable.first();
        return v;
    }
};

} // namespace pricetest
