// Immediate payment of a saved document and the steps after its commit: the
// paid-on-the-spot decision and the supplier-invoice dialog before the
// writer's transaction, the cash posting, the link to the source document
// and the supplier invoice of a goods receipt inside it, and after the commit the project-consumption
// follow-up and the total window.

#include <stdexcept>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/supplier_invoice_steps.h"
#include "data/cash_service.h"
#include "data/project_lookups.h"
#include "data/document_lookups.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/raktar_mozgas_fej_info.h"
#include "documents/entry/save/document_save.h"
#include "documents/entry/save/document_writer.h"
#include "documents/entry/session/bizonylat_fajta.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/header_access.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

namespace {

const QString kNyugtaSzamla = QStringLiteral("NYUGTA/SZÁMLA");
const QString kSzallitoiSzamla = QStringLiteral("SZÁLLÍTÓI SZÁMA");
const QString kAzonnalFizetve = QStringLiteral("Azonnali fizetésmódú bizonylat / azonnal fizetve: ");
const QString kHalasztott = QStringLiteral("Azonnali fizetésmódú bizonylat / halasztott fizetésű kp számla: ");

// Kinds a sale on the spot can be paid on.
bool azonnaliFajta(int kind) { return has(kind, KindTrait::ImmediatePayment); }

// The cash means' setting books something (1, 2, 4, 5) and the payment is not deferred.
bool konyvelheto(const SaveRun& run)
{
    return oneOf(run.penzeszkoz.penztarbiz_kezeles_azonnaliszamla_eseten, {1, 2, 4, 5})
        && run.fizmod.halasztott_fizetesu != 1;
}

// Settings 2 and 5 make a cash voucher.
bool bizonylattal(const SaveRun& run) { return oneOf(run.penzeszkoz.penztarbiz_kezeles_azonnaliszamla_eseten, {2, 5}); }

int setupMainInt(TDM& dm, const char* column)
{
    // The column name comes from this file only.
    const auto r = mainConnectionOf(dm).exec(QStringLiteral("SELECT COALESCE(") + QString::fromLatin1(column) +
                                             QStringLiteral(", 0) FROM _setup_main ORDER BY kod LIMIT 1"));
    return r.rowCount() == 0 ? 0 : int(r.asInteger(0, 0));
}

// A goods receipt that stands for a supplier's document taken over on receipt.
int atvettKapcsolat(TDM& dm, const platform::db::MemTable& fej)
{
    if (!isOrPicks(headerInt(fej, "bizonylat_fajta"), Fajta::RaktariBevet)) return 0;
    TMozgasnemInfo mozgasnem;
    lookupsOf(dm).GetMozgasnemInfo(headerInt(fej, "mozgasnem_kod"), mozgasnem);
    if (!oneOf(mozgasnem.bizonylat_kapcsolat, {Fajta::Szamla, Fajta::FelvasarlasiJegy, Fajta::ExportSzamla})) return 0;
    if (setupMainInt(dm, "szallitoi_szamla_bevetkor_aut_atvetele") != 1) return 0;
    return mozgasnem.bizonylat_kapcsolat;
}

// The header row the writer has just written, read inside its transaction.
struct FejSor {
    int partner_kod = 0;
    QString bizonylatszam;
    QString raktar_mozgas_bizonylat;
    QDate kelte, telj_datum, fiz_hatarido;
    int fizetesmod_kod = 0, atvevo_kod = 0, projekt = 0, penzeszkoz_kod = 0;
    QString deviza_nev;
    Decimal deviza_arfolyam;
    Decimal netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, brutto_vegosszeg_huf, brutto_arbevetel_vegosszeg;
    QString megjegyzes;
};

FejSor readFejSor(TDM& dm, int fejKod)
{
    const auto r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT COALESCE(partner_kod, 0) AS partner_kod, COALESCE(bizonylatszam, '') AS bizonylatszam, "
                       "COALESCE(raktar_mozgas_bizonylat, '') AS raktar_mozgas_bizonylat, kelte, telj_datum, fiz_hatarido, "
                       "COALESCE(fizetesmod_kod, 0) AS fizetesmod_kod, COALESCE(atvevo_kod, 0) AS atvevo_kod, "
                       "COALESCE(projekt, 0) AS projekt, COALESCE(penzeszkoz_kod, 0) AS penzeszkoz_kod, "
                       "COALESCE(deviza_nev, '') AS deviza_nev, COALESCE(deviza_arfolyam, 0) AS deviza_arfolyam, "
                       "COALESCE(netto_vegosszeg, 0) AS netto_vegosszeg, COALESCE(brutto_vegosszeg, 0) AS brutto_vegosszeg, "
                       "COALESCE(netto_vegosszeg_huf, 0) AS netto_vegosszeg_huf, "
                       "COALESCE(brutto_vegosszeg_huf, 0) AS brutto_vegosszeg_huf, "
                       "COALESCE(brutto_arbevetel_vegosszeg, 0) AS brutto_arbevetel_vegosszeg, "
                       "COALESCE(megjegyzes, '') AS megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"),
        {qlonglong(fejKod)});
    // The row was written in this transaction: its absence is the writer's fault.
    if (r.rowCount() != 1)
        throw std::runtime_error("raktar_mozgas_fej " + std::to_string(fejKod) + " not found");
    // By name: a column added to the list cannot shift the others.
    FejSor s;
    platform::db::readRow(
        r, 0, s, {{"partner_kod", &FejSor::partner_kod}, {"bizonylatszam", &FejSor::bizonylatszam},
                  {"raktar_mozgas_bizonylat", &FejSor::raktar_mozgas_bizonylat}, {"kelte", &FejSor::kelte},
                  {"telj_datum", &FejSor::telj_datum}, {"fiz_hatarido", &FejSor::fiz_hatarido},
                  {"fizetesmod_kod", &FejSor::fizetesmod_kod}, {"atvevo_kod", &FejSor::atvevo_kod},
                  {"projekt", &FejSor::projekt}, {"penzeszkoz_kod", &FejSor::penzeszkoz_kod},
                  {"deviza_nev", &FejSor::deviza_nev}, {"deviza_arfolyam", &FejSor::deviza_arfolyam},
                  {"netto_vegosszeg", &FejSor::netto_vegosszeg}, {"brutto_vegosszeg", &FejSor::brutto_vegosszeg},
                  {"netto_vegosszeg_huf", &FejSor::netto_vegosszeg_huf},
                  {"brutto_vegosszeg_huf", &FejSor::brutto_vegosszeg_huf},
                  {"brutto_arbevetel_vegosszeg", &FejSor::brutto_arbevetel_vegosszeg},
                  {"megjegyzes", &FejSor::megjegyzes}});
    return s;
}

} // namespace

// ---- 1. paid on the spot? ------------------------------------------------------

void DocumentWriter::AzonnaliFizetesDontes(SaveRun& run)
{
    WriterHost& host = m_host;
    platform::db::MemTable& fejTabla = m_document.FejMemoryTable;
    run.azonnalFizetve = false;
    // Only a document saved on screen is paid on the spot: automatic builds
    // post no cash.
    if (run.prev != 0 || !host.interactive() || !konyvelheto(run)) return;
    const int kind = headerInt(fejTabla, "bizonylat_fajta");
    // A sale, or a goods receipt standing for an invoice or a purchase
    // ticket (one standing for an export invoice gets no supplier invoice,
    // so nothing is asked for it).
    if (!azonnaliFajta(kind) && !oneOf(atvettKapcsolat(m_writerDm, fejTabla), {Fajta::Szamla, Fajta::FelvasarlasiJegy})) return;
    if (oneOf(run.penzeszkoz.penztarbiz_kezeles_azonnaliszamla_eseten, {4, 5})) {
        run.azonnalFizetve = true;
        return;
    }
    run.azonnalFizetve = platform::ui::askQuestion(QStringLiteral("Készpénzel/bankkártyával azonnal fizetve?"),
                                                   QStringLiteral("Kiegyenlítés"))
        == platform::ui::DialogButton::Yes;
}

// The supplier invoice's dialog, once the totals are final (the discount
// applied): the receipt's own number and totals as the writer will store
// them. Only the totals and the ledger account may change in it; the number
// written is the one the header gets.
void DocumentWriter::AskSupplierInvoice(SaveRun& run)
{
    WriterHost& host = m_host;
    platform::db::MemTable& fejTabla = m_document.FejMemoryTable;
    run.szallitoiSzamla = false;
    run.szallitoiSzamlaRogzit = false;
    run.szallitoiSzamlaErtekek = TAddNew_szallitoi_szamla_dlgValues{};
    if (run.prev != 0) return;
    run.szallitoiSzamla = oneOf(atvettKapcsolat(m_writerDm, fejTabla), {Fajta::Szamla, Fajta::FelvasarlasiJegy});
    if (!run.szallitoiSzamla) return;
    const auto osszeg = [&fejTabla](const char* field) {
        return fejTabla.fieldByName(QString::fromLatin1(field)).asDecimal();
    };
    // Only a user on screen is asked: a save without the window records the
    // invoice with the receipt's own totals.
    if (!host.interactive()) {
        run.szallitoiSzamlaErtekek = SzallitoiSzamlaJavaslat(
            headerText(fejTabla, "bizonylatszam"), osszeg("netto_vegosszeg"), osszeg("brutto_vegosszeg"),
            osszeg("netto_vegosszeg_huf"), osszeg("brutto_vegosszeg_huf"), headerText(fejTabla, "deviza_nev"), QString());
        run.szallitoiSzamlaRogzit = true;
        return;
    }
    run.szallitoiSzamlaRogzit = SzallitoiSzamlaKerdes(
        m_writerDm, run.szallitoiSzamlaErtekek, headerText(fejTabla, "bizonylatszam"), osszeg("netto_vegosszeg"),
        osszeg("brutto_vegosszeg"), osszeg("netto_vegosszeg_huf"), osszeg("brutto_vegosszeg_huf"),
        headerText(fejTabla, "deviza_nev"), QString());
}

// ---- 2.-4. inside the writer's transaction -------------------------------------------

void DocumentWriter::PenzugyiKapcsolatok(SaveRun& run)
{
    WriterHost& host = m_host;
    platform::db::MemTable& fejTabla = m_document.FejMemoryTable;
    // The voucher of an earlier save is never printed for this one; this
    // save's voucher is kept only once every posting here has been made.
    UtolsoPenztarIrany = 0;
    UtolsoPenztarBizonylatszam.clear();
    if (run.prev != 0 || run.fejKod == 0) return;

    const int kind = headerInt(fejTabla, "bizonylat_fajta");
    const int forrasKod = headerInt(fejTabla, "forras_bizonylat_kod");
    const int forrasFajta = headerInt(fejTabla, "forras_bizonylat_fajta");
    const bool eladas = host.interactive() && azonnaliFajta(kind) && konyvelheto(run);
    const bool szallitoi = run.szallitoiSzamla;
    if (!eladas && forrasKod == 0 && !szallitoi) return;

    // The written row is read only for the postings that use its values.
    const FejSor fej = eladas || szallitoi ? readFejSor(m_writerDm, run.fejKod) : FejSor{};
    int irany = 0;
    QString voucher;

    // The sale paid on the spot.
    if (eladas) {
        MentesiLepes = QStringLiteral("Pénzügyi kapcsolat");
        if (!run.azonnalFizetve) {
            auditOf(m_writerDm).AddLogItem(kNyugtaSzamla, kHalasztott + run.bizonylatszam);
        } else {
            auditOf(m_writerDm).AddLogItem(kNyugtaSzamla, kAzonnalFizetve + run.bizonylatszam);
            irany = bizonylattal(run) && run.fizmod.bankkartya != 1 ? 1 : 0;
            QString leiras = QStringLiteral("számlás értékesítés");
            int forras = 0;
            int cel = run.penzeszkoz.kod;
            if (kind == Fajta::Nyugta) {
                irany = 0;
                leiras = QStringLiteral("nyugtás értékesítés");
            } else if (kind == Fajta::FelvasarlasiJegy) {
                // The purchase ticket pays out of the cash means.
                irany = -irany;
                leiras = QStringLiteral("felvásárlási jegy alapján");
                forras = run.penzeszkoz.kod;
                cel = 0;
            }
            voucher = cashOf(m_writerDm).AddNew_PenzeszkozValt(fej.partner_kod, run.bizonylatszam, fej.kelte, forras, cel,
                                                 fej.brutto_arbevetel_vegosszeg, leiras, QString(), run.fejKod, 0,
                                                 irany, QString(), !run.tranz);
        }
    }

    // The source document learns its follow-up.
    if (forrasKod != 0) {
        MentesiLepes = QStringLiteral("DM.SetCelbizonylat");
        const QString szam = forrasFajta == Fajta::RaktariBevet ? run.raktarMozgasBizonylat : run.bizonylatszam;
        if (!dmdoc::SetCelbizonylat(mainConnectionOf(m_writerDm), forrasKod, run.fejKod, szam, kind))
            throw std::runtime_error("SetCelbizonylat failed for document " + std::to_string(forrasKod));
    }

    // The supplier invoice of a goods receipt, as confirmed before the
    // transaction, and its payment.
    if (szallitoi) {
        MentesiLepes = QStringLiteral("Szállítói számla rögzítése");
        int szamlaKod = 0;
        if (run.szallitoiSzamlaRogzit) {
            TAddNew_szallitoi_szamla_dlgValues ertekek = run.szallitoiSzamlaErtekek;
            ertekek.bizonylatszam = run.bizonylatszam;
            ertekek.deviza_nev = fej.deviza_nev;
            szamlaKod = SzallitoiSzamlaIras(m_writerDm, ertekek, fej.partner_kod, fej.telj_datum, fej.fiz_hatarido,
                                                 fej.fizetesmod_kod, fej.atvevo_kod, fej.kelte, fej.megjegyzes,
                                                 fej.projekt, fej.penzeszkoz_kod, Decimal(0), Decimal(0),
                                                 fej.deviza_arfolyam);
        }
        if (szamlaKod != 0 && konyvelheto(run) && run.fizmod.bankkartya != 1) {
            if (run.azonnalFizetve) {
                auditOf(m_writerDm).AddLogItem(kSzallitoiSzamla, kAzonnalFizetve + run.bizonylatszam);
                TSzallitoi_szamlakInfo szamla;
                dmdoc::GetSzallitoi_szamlakInfo(mainConnectionOf(m_writerDm), szamlaKod, szamla);
                irany = bizonylattal(run) ? -1 : 0;
                voucher = cashOf(m_writerDm).AddNew_PenzeszkozValt(fej.partner_kod, run.bizonylatszam, fej.kelte,
                                                     run.penzeszkoz.kod, 0, szamla.brutto_vegosszeg,
                                                     QStringLiteral("Szállítói számla azonnali fizetéssel"),
                                                     QString(), 0, szamlaKod, irany, QString(), !run.tranz);
            } else {
                auditOf(m_writerDm).AddLogItem(kSzallitoiSzamla, kHalasztott + run.bizonylatszam);
            }
        }
    }

    UtolsoPenztarIrany = irany;
    UtolsoPenztarBizonylatszam = voucher;
}

// ---- 5.-6. after the commit ---------------------------------------------------------

void DocumentWriter::RogzitesUtaniLepesek(SaveRun& run, const TBizonylat& Bizonylat)
{
    WriterHost& host = m_host;
    platform::db::MemTable& fejTabla = m_document.FejMemoryTable;
    platform::db::MemTable& sorok = m_document.MemoryTable;
    if (run.prev != 0 || Bizonylat.kod == 0 || !host.interactive()) return;
    const int kind = headerInt(fejTabla, "bizonylat_fajta");

    // Whether the totals window shows, decided first: the follow-up below
    // turns the window into another kind.
    const bool vegosszegAblak = run.fizmod.halasztott_fizetesu != 1 && has(kind, KindTrait::ReceiptOrInvoice);
    const Decimal vegosszeg = fejTabla.fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg")).asDecimal();
    const QString deviza = headerText(fejTabla, "deviza_nev");

    // A receipt for a project becomes the project's consumption.
    if (isOrPicks(kind, Fajta::RaktariBevet) && headerInt(fejTabla, "projekt") != 0) {
        MentesiLepes = QStringLiteral("Projektes kapcsolat");
        const int raktar = headerInt(fejTabla, "cel_raktar_kod");
        const int projekt = headerInt(fejTabla, "projekt");
        host.pressKindButton(Fajta::ProjektSzallito);

        TProjektInfo projektInfo;
        dmprojects::GetProjektInfo(mainConnectionOf(m_writerDm), projekt, projektInfo);
        TPartnerInfo partner;
        lookupsOf(m_writerDm).GetPartnerInfo(projektInfo.partner_kod, 0, 0, partner);
        {
            m_document.editHeader();
            // The lines are refilled below: the new rate must not post them
            // now, while they still hold the receipt's stock figures.
            auto arfolyamCsendes = fejTabla.fieldByName(QStringLiteral("deviza_arfolyam")).detachOnChange();
            auto set = [&fejTabla](const char* field, const QVariant& v) {
                fejTabla.fieldByName(QString::fromLatin1(field)).setValue(v);
            };
            set("partner_szamlazasi_cim", partner.szamlazasi_cim.kod);
            set("partner_posta_cim", partner.posta_cim.kod);
            set("partner_kod", projektInfo.partner_kod);
            set("forras_raktar_kod", raktar);
            set("cel_raktar_kod", 0);
            for (const char* f : {"netto_vegosszeg", "brutto_vegosszeg", "netto_vegosszeg_seged",
                                  "brutto_vegosszeg_seged",
                                  "netto_vegosszeg_huf", "brutto_vegosszeg_huf", "netto_arbevetel_vegosszeg",
                                  "netto_arbevetel_vegosszeg_huf", "brutto_arbevetel_vegosszeg",
                                  "brutto_arbevetel_vegosszeg_huf", "netto_kedvezmeny", "netto_kedvezmeny_huf"})
                set(f, QVariant::fromValue(Decimal(0)));
            set("deviza_nev", QStringLiteral("HUF"));
            fejTabla.post();
        }

        for (int i = sorok.recordCount(); i > 0; --i) {
            sorok.setRecNo(i);
            const QVariant mennyiseg = sorok.fieldByName(QStringLiteral("mennyiseg")).value();
            const int tetel = int(sorok.fieldByName(QStringLiteral("tetel_kod")).asInteger());
            sorok.edit();
            sorok.fieldByName(QStringLiteral("forras_raktar_kod")).setValue(raktar);
            sorok.fieldByName(QStringLiteral("cel_raktar_kod")).setValue(0);
            host.fillLineFromItem(tetel);
            sorok.fieldByName(QStringLiteral("mennyiseg")).setValue(mennyiseg);
            sorok.post();
        }

        // A save of its own: it reports and rolls back its own failure, the
        // receipt stays. Inside a caller's transaction it stays there too.
        // It books no payment, so the receipt's voucher is still the one to print.
        const int irany = UtolsoPenztarIrany;
        const QString voucher = UtolsoPenztarBizonylatszam;
        TBizonylat projektBizonylat;
        AdatokRogzitese(0, run.tranz, projektBizonylat);
        UtolsoPenztarIrany = irany;
        UtolsoPenztarBizonylatszam = voucher;
        if (projektBizonylat.kod != 0 && setupMainInt(m_writerDm, "projektfelhasznalas_autprint") == 1)
            afterCallersCommit(QStringLiteral("Commit"),
                               [kod = projektBizonylat.kod] { IniFunct::PrintBizonylat({.kod = kod}); });
    }

    // The payable total in large print, not waited for.
    if (vegosszegAblak) {
        MentesiLepes = QStringLiteral("Végösszeg dialog");
        const auto r = mainConnectionOf(m_writerDm).exec(
            QStringLiteral("SELECT COALESCE(vegosszeg_megjelenites_mp, 0) FROM _setup WHERE userid = $1 LIMIT 1"),
            {IniFunct::MainTable.UserId});
        const int mp = r.rowCount() == 0 ? 0 : int(r.asInteger(0, 0));
        // A window that would never count down is not shown.
        if (mp > 0 && mentesDialogusok.vegosszeg)
            afterCallersCommit(QStringLiteral("Végösszeg dialog"), [this, vegosszeg, deviza, mp] {
                if (mentesDialogusok.vegosszeg) mentesDialogusok.vegosszeg(vegosszeg, deviza, mp);
            });
    }
}

} // namespace documents::entry
