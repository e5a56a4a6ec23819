#pragma once

// A data module on a database of its own with cash desks of every
// immediate-payment setting, payment methods, a receipt movement type that
// stands for a supplier invoice, a project and an item in stock, and
// document sessions on it. The document writer is imitated as far as the
// payment steps need it: the header row is inserted inside a transaction on
// the main connection and the run record filled as the writer fills it.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/session/document_session.h"
#include "platform/db/transaction.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"
#include "support/recorded_prints.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

namespace paymenttest {

using documents::entry::DocumentSession;
using documents::entry::SaveRun;
using platform::Decimal;

inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Cash desk of setting n is 10 + n.
inline constexpr int penztar(int setting) { return 10 + setting; }
enum Fizmod { Keszpenz = 1, Atutalas = 2, Bankkartya = 3 };
inline constexpr int kVevo = 504;
inline constexpr int kSzallito = 601;
inline constexpr int kProjektPartner = 503;
inline constexpr int kProjekt = 70;
inline constexpr int kSzamlasBevet = 50;   // receipt standing for an invoice
inline constexpr int kExportBevet = 51;    // receipt standing for an export invoice
inline constexpr int kAru = 100;

struct TotalWindow {
    Decimal osszeg;
    QString deviza;
    int mp = 0;
};

class PaymentTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("document_payment", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, orszag)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 'Magyarország'),
         (503, 'Projekt Zrt', 1, 1, '3333', 'Pécs', 'Rákóczi u. 3', 'Magyarország'),
         (601, 'Szállító Kft', 1, 1, '6000', 'Kecskemét', 'Fő tér 1', 'Magyarország');
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, penztarbiz_kezeles_azonnaliszamla_eseten)
  VALUES (11, 'Pénztár 1', 1, 'HUF', 1), (12, 'Pénztár 2', 1, 'HUF', 2), (13, 'Pénztár 3', 1, 'HUF', 3),
         (14, 'Pénztár 4', 1, 'HUF', 4), (15, 'Pénztár 5', 1, 'HUF', 5);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO mozgasnem (kod, lang_0000040e, tipus, bizonylat_kapcsolat)
  VALUES (50, 'Számlás bevét', 1, 5), (51, 'Export számlás bevét', 1, 18);
INSERT INTO projektek (kod, partner_kod, leiras) VALUES (70, 503, 'Tetőcsere');
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE SET egysegar = 100, egysegar_brutto = 127, afa_kulcs = 1;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (100, 1, 50, 0, 50)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 50, foglalt = 0, szabad = 50;
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, nyugta_mozgasnem = 4, "
                                                        "raktari_bevet_mozgasnem = 1, felvasarlasijegy_mozgasnem = 10, "
                                                        "projektfelhasznalas_mozgasnem = 9, projektszallito_default_partner = 503, "
                                                        "nyugta_default_partner = 504, vegosszeg_megjelenites_mp = 5, "
                                                        "bizonylat_visszadatumozas = 1 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 1, szallitoi_szamla_bevetkor_aut_atvetele = 1, "
                                                        "projektfelhasznalas_autprint = 1, minusz_keszlet = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_iktato"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM szallitoi_szamlak"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM szszb_max"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM szszb"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _masterlog"));
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
        dm().RunSzallitoiSzamlaDialog = [this](TAddNew_szallitoi_szamla_dlgValues&) {
            ++m_szallitoiDialogok;
            return m_szallitoiRogzit;
        };
        m_prints.clear();
    }

    void TearDown() override
    {
        dm().RunSzallitoiSzamlaDialog = {};
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared document of `kind`, paid by `fizmod` from `penzeszkoz`,
    // whose gross sales total is 1270.
    std::unique_ptr<DocumentSession> session(int kind, bool interactive, int fizmod, int penzeszkoz,
                                             int mozgasnem = 0)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        const bool bevet = kind == 1 || kind == 101 || kind == 14;
        head(*s, "partner_kod", bevet ? kSzallito : kVevo);
        if (mozgasnem) head(*s, "mozgasnem_kod", mozgasnem);
        head(*s, bevet ? "cel_raktar_kod" : "forras_raktar_kod", 1);
        head(*s, "fizetesmod_kod", fizmod);
        head(*s, "penzeszkoz_kod", penzeszkoz);
        head(*s, "deviza_nev", QStringLiteral("HUF"));
        for (const char* f : {"netto_vegosszeg", "netto_vegosszeg_huf", "netto_arbevetel_vegosszeg"})
            head(*s, f, QVariant::fromValue(D("1000")));
        for (const char* f : {"brutto_vegosszeg", "brutto_vegosszeg_huf", "brutto_arbevetel_vegosszeg"})
            head(*s, f, QVariant::fromValue(D("1270")));
        s->model().FejMemoryTable.post();
        s->writer().mentesDialogusok.vegosszeg = [this](const Decimal& o, const QString& d, int mp) {
            m_totals.push_back({o, d, mp});
        };
        return s;
    }

    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static QVariant headValue(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }

    // Steps before the writer's transaction: the cash means and payment
    // method read, the immediate-payment decision taken, the supplier
    // invoice's dialog answered.
    static SaveRun decided(DocumentSession& s, int prev = 0)
    {
        SaveRun run;
        run.prev = prev;
        run.tranz = true;
        run.prefix = prev ? QStringLiteral("_prev_") : QString();
        lookupsOf(dm()).GetPenzeszkozInfo(headValue(s, "penzeszkoz_kod").toInt(), run.penzeszkoz);
        lookupsOf(dm()).GetFizmodInfo(headValue(s, "fizetesmod_kod").toInt(), QString(), run.fizmod);
        s.writer().AzonnaliFizetesDontes(run);
        s.writer().AskSupplierInvoice(run);
        return run;
    }

    // The header row written as the writer writes it, inside the open
    // transaction; the run learns its key and numbers.
    static void writeHeader(DocumentSession& s, SaveRun& run, const QString& szam, const QString& rmSzam = {})
    {
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral(
                "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, partner_kod, "
                "mozgasnem_kod, fizetesmod_kod, penzeszkoz_kod, kelte, telj_datum, fiz_hatarido, datum, deviza_nev, "
                "deviza_arfolyam, netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, brutto_vegosszeg_huf, "
                "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, forras_bizonylat_kod, forras_bizonylat_fajta, "
                "projekt, forras_raktar_kod, cel_raktar_kod, megjegyzes) "
                "VALUES ($1::integer, $2, $3, $4::integer, $5::integer, $6::integer, $7::integer, $8::date, $8::date, "
                "$8::date, $8::date, 'HUF', 1, $9::numeric, $10::numeric, $9::numeric, $10::numeric, $9::numeric, "
                "$10::numeric, $11::integer, $12::integer, $13::integer, $14::integer, $15::integer, 'megj') "
                "RETURNING kod"),
            {headValue(s, "bizonylat_fajta"), szam, rmSzam, headValue(s, "partner_kod"), headValue(s, "mozgasnem_kod"),
             headValue(s, "fizetesmod_kod"), headValue(s, "penzeszkoz_kod"), headValue(s, "kelte"),
             headValue(s, "netto_vegosszeg").value<Decimal>().toString(),
             headValue(s, "brutto_arbevetel_vegosszeg").value<Decimal>().toString(),
             headValue(s, "forras_bizonylat_kod").toInt(), headValue(s, "forras_bizonylat_fajta").toInt(),
             headValue(s, "projekt").toInt(), headValue(s, "forras_raktar_kod").toInt(),
             headValue(s, "cel_raktar_kod").toInt()});
        run.fejKod = int(r.asInteger(0, 0));
        run.bizonylatszam = szam;
        run.raktarMozgasBizonylat = rmSzam;
    }

    // The end of the writer: the payment steps inside the
    // transaction, then the commit (nothing is committed when they throw).
    static void postedAndCommitted(DocumentSession& s, SaveRun& run, const QString& szam, const QString& rmSzam = {})
    {
        platform::db::Transaction tr(mainConnectionOf(dm()));
        writeHeader(s, run, szam, rmSzam);
        s.writer().PenzugyiKapcsolatok(run);
        tr.commit();
    }

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() == 0 || r.isNull(0, 0) ? QString() : r.asString(0, 0);
    }

    // No box while the writer's transaction is open (the fixture's box
    // service fails one); the steps' tests that hold a transaction of their
    // own around the payment steps show none inside it either.
    testsupport::TransactionWatch m_watch{mainConnectionOf(dm())};
    testsupport::RecordedPrints m_prints{dm()};
    std::vector<TotalWindow> m_totals;
    int m_szallitoiDialogok = 0;
    bool m_szallitoiRogzit = true;
};

} // namespace paymenttest
