/*
 * Carries each warehouse's stock at a closing date into a receipt document dated the next day. The
 * path goes from the movement lines, summed per item by ClosingStock, through the header totals of
 * OpeningTotalsOf to the inserts in OpeningDocuments::run. The rights, the date and an earlier run
 * are checked before the user is asked, and the rights and the earlier run again once the header
 * table is locked. All documents share one transaction on the main connection, and the audit entry
 * follows its commit.
 */
#include "settings/maintenance/opening_documents.h"

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"
#include "data/document_keys.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/numbering_service.h"
#include "data/info_queries.h"
#include "data/document_kinds.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

namespace settings {

using platform::Decimal;
using platform::db::Result;

namespace {

// The mark of an opening line.
constexpr int kNyitoSor = 99;

QString caption() { return QStringLiteral("Zárás - Nyitás"); }

} // namespace

// Adds what came into the warehouse and subtracts what went out, up to and including `datum`. With
// receipts of 10 pieces worth 1000 and an issue of 4 at a source average of 100, the row holds
// quantity 6 and value 600. The quantity may be negative but not zero: the HAVING clause drops
// zero sums, and run() divides by the quantity relying on that. Lines marked 99 fail the `= 0`
// filter, so earlier opening documents are not counted a second time.
std::vector<ClosingStockRow> ClosingStock(platform::db::Connection& conn, int raktar, const QDate& datum)
{
    // Receipts without source (at their value, or at the average for a
    // negative non-storno line), receipts with a source and issues, each at
    // the source's average and FIFO price, summed per item.
    static const QString sql = QStringLiteral(
        "SELECT m.tetel_kod, sum(m.mennyiseg) AS mennyiseg, sum(m.ertek) AS ertek, sum(m.fifo) AS fifo,"
        "       max(t.afa_kulcs) AS afakulcs, max(coalesce(a.afakulcs, 0)) AS afa_szazalek,"
        "       max(t.tetel_tipus) AS tetel_tipus, max(coalesce(t.mennyisegi_egyseg, 0)) AS mee_kod"
        "  FROM ("
        "   SELECT rm.tetel_kod, rm.mennyiseg,"
        "          CASE WHEN rm.forras_raktar_kod = 0 AND (coalesce(rm.netto_osszeg_huf, 0) >= 0"
        "                    OR coalesce(f.sztornozott_bizonylat_kod, 0) <> 0)"
        "               THEN coalesce(rm.netto_osszeg_huf, 0)"
        "               ELSE coalesce(rm.forras_raktar_atlagar, 0) * rm.mennyiseg END AS ertek,"
        "          CASE WHEN rm.forras_raktar_kod = 0 AND (coalesce(rm.netto_osszeg_huf, 0) >= 0"
        "                    OR coalesce(f.sztornozott_bizonylat_kod, 0) <> 0)"
        "               THEN coalesce(rm.netto_osszeg_huf, 0)"
        "               ELSE coalesce(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg END AS fifo"
        "     FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
        "    WHERE rm.cel_raktar_kod = $1 AND rm.csak_fobizonylat_tetel = 0 AND f.datum <= $2"
        "   UNION ALL"
        "   SELECT rm.tetel_kod, -rm.mennyiseg, -coalesce(rm.forras_raktar_atlagar, 0) * rm.mennyiseg,"
        "          -coalesce(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg"
        "     FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod"
        "    WHERE rm.forras_raktar_kod = $1 AND rm.csak_fobizonylat_tetel = 0 AND f.datum <= $2"
        "  ) m"
        "  JOIN tetel t ON t.kod = m.tetel_kod"
        "  LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs"
        " WHERE t.tetel_tipus <> 0"
        " GROUP BY m.tetel_kod"
        " HAVING coalesce(sum(m.mennyiseg), 0) <> 0"
        " ORDER BY m.tetel_kod");
    // `raktar` serves both halves of the union: as the target in the receipts and as the source in
    // the issues. A transfer between two warehouses therefore raises one and lowers the other by
    // the same source prices.
    const Result r = conn.exec(sql, {raktar, datum});
    std::vector<ClosingStockRow> out;
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        ClosingStockRow row;
        row.tetel_kod = int(r.asInteger(i, QStringLiteral("tetel_kod")));
        row.mennyiseg = r.asDecimal(i, QStringLiteral("mennyiseg"));
        row.afakulcs = int(r.asInteger(i, QStringLiteral("afakulcs")));
        // Rounded only after the sum over the item's movements, so the rounding of single
        // movements does not add up.
        row.netto_osszeg = r.asDecimal(i, QStringLiteral("ertek")).rounded(2);
        // Gross comes from the unrounded value, not from `netto_osszeg`. A value of 10.004 with
        // 27% VAT gives net 10.00 and gross 12.71 (12.70508 rounded), where the rounded net would
        // have given 12.70.
        row.brutto_osszeg
            = (r.asDecimal(i, QStringLiteral("ertek")) * (Decimal(1) + r.asDecimal(i, QStringLiteral("afa_szazalek")) / Decimal(100)))
                  .rounded(2);
        row.tetel_tipus = int(r.asInteger(i, QStringLiteral("tetel_tipus")));
        row.mee_kod = int(r.asInteger(i, QStringLiteral("mee_kod")));
        row.fifo_osszeg = r.asDecimal(i, QStringLiteral("fifo")).rounded(2);
        out.push_back(row);
    }
    return out;
}

// Adds the amounts already rounded per line, so the header totals equal the sum of the lines
// written under them. Summing first and rounding later could differ by some hundredths.
OpeningTotals OpeningTotalsOf(const std::vector<ClosingStockRow>& rows)
{
    OpeningTotals t;
    for (const ClosingStockRow& r : rows) {
        t.netto += r.netto_osszeg;
        t.brutto += r.brutto_osszeg;
    }
    return t;
}

OpeningDocuments::OpeningDocuments(TDM& dm)
    : m_dm(dm)
{
}

// Names both days: a closing of 2023.12.31. announces opening documents for 2024.01.01.
QString OpeningDocuments::question(const QDate& closing)
{
    return QStringLiteral("A(z) %1 napi záró készlet alapján elkészülnek a(z) %2 napi nyitó bizonylatok.\r"
                          "Folytatja?")
        .arg(closing.toString(QStringLiteral("yyyy.MM.dd.")), closing.addDays(1).toString(QStringLiteral("yyyy.MM.dd.")));
}

// Takes the closing date like the other methods but names the opening day, one day later, in the
// text.
QString OpeningDocuments::rerunMessage(const QDate& closing)
{
    return QStringLiteral("A(z) %1 napi nyitó bizonylatok már elkészültek, újra nem készíthetők.")
        .arg(closing.addDays(1).toString(QStringLiteral("yyyy.MM.dd.")));
}

QString OpeningDocuments::rightMessage()
{
    return QStringLiteral("A zárás - nyitás rendszergazdai jogosultságot igényel!");
}

QString OpeningDocuments::stockCorrectionMessage()
{
    return QStringLiteral("A nyitó bizonylatok tételei nem módosítják a készletet, így nincs mit "
                          "visszavezetni.\rA készlet nem változott.");
}

// Looks for a receipt header whose `kelte` is the day after the closing and which has at least one
// line marked 99. An ordinary receipt of that day does not count, as its lines lack the mark. One
// such document in one warehouse is enough to refuse the whole run. It reads on the main
// connection, so the second call in run() happens under the lock taken there.
bool OpeningDocuments::alreadyOpened(const QDate& closing)
{
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej f WHERE f.bizonylat_fajta = $1 AND f.kelte = $2 "
                       "AND EXISTS (SELECT 1 FROM raktar_mozgas rm WHERE rm.fej_kod = f.kod "
                       "AND rm.csak_fobizonylat_tetel = $3)"),
        {kinds::Fajta::RaktariBevet, closing.addDays(1), kNyitoSor});
    return r.asInteger(0, 0) > 0;
}

// Works in two stages: checks and the question without a transaction, then lock, repeated checks
// and writing inside one. Refusals come as UserError, a number that cannot be given as
// EBizonylatszamKiosztasError. An exception anywhere before the commit abandons the documents of
// the warehouses already handled too.
OpeningOutcome OpeningDocuments::run(const QDate& closing)
{
    // The superuser flag as the database holds it (and again in the write's
    // transaction): an administrator demoted since the login is refused.
    if (!dmop::BejelentkezettAdmin(mainConnectionOf(m_dm))) throw platform::UserError(rightMessage(), caption());
    // Must come before alreadyOpened() and the question, since both compute the next day from this
    // date and an invalid QDate has none.
    if (!closing.isValid()) throw platform::UserError(QStringLiteral("Adja meg a zárás dátumát!"), caption());
    if (alreadyOpened(closing)) throw platform::UserError(rerunMessage(closing), caption());
    // Asked before the transaction starts, so the table lock is not held while the dialog waits
    // for the user.
    const auto answer = platform::ui::askQuestion(question(closing), caption(),
                                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes)
                                                      | platform::ui::DialogButton::No,
                                                  platform::ui::DialogButton::No);
    if (answer != platform::ui::DialogButton::Yes) return {};

    platform::db::Connection& conn = mainConnectionOf(m_dm);
    TUserInfo user;
    // The user's `kod` becomes the receiver (`atvevo_kod`) of each header, while `c_userid` takes
    // the login's UserId.
    lookupsOf(m_dm).GetUserInfo(IniFunct::MainTable.UserId, user);
    const int kp = dminfo::GetKpFizmodKod(mainConnectionOf(m_dm));
    const QDate nyitas = closing.addDays(1);
    // Code 0 stands for "no source warehouse" in the movement lines, so it is left out here and
    // gets no document.
    const Result raktarak = conn.exec(QStringLiteral("SELECT kod FROM raktar_nevek WHERE kod <> 0 ORDER BY kod"));

    OpeningOutcome out;
    platform::db::Transaction tx(conn);
    // Checked again inside: a second workstation may have run it meanwhile.
    conn.exec(QStringLiteral("LOCK TABLE raktar_mozgas_fej IN SHARE ROW EXCLUSIVE MODE"));
    // The lock conflicts with itself and with the lock an INSERT takes, so other sessions cannot
    // add movement headers until this transaction ends, while plain reads go on. The two checks
    // only mean something after it: a parallel run has either committed and is seen by
    // alreadyOpened(), or waits behind this one.
    if (!dmop::BejelentkezettAdmin(conn)) throw platform::UserError(rightMessage(), caption());
    if (alreadyOpened(closing)) throw platform::UserError(rerunMessage(closing), caption());
    for (int i = 0; i < raktarak.rowCount(); ++i) {
        const int w = int(raktarak.asInteger(i, 0));
        // Read under the lock, so no new movement header can slip in between the sums and the
        // document built from them.
        const std::vector<ClosingStockRow> rows = ClosingStock(conn, w, closing);
        const OpeningTotals total = OpeningTotalsOf(rows);
        const QString szam = numberingOf(m_dm).AddNewBizszam2(dmkeys::kBizszamRaktarMozgas, true, nyitas, true, true, w);
        // An empty number means none could be given. Throwing here leaves before the commit, so no
        // warehouse keeps a document from this run.
        if (szam.isEmpty())
            throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::raktarMozgas());
        // A warehouse without closing stock still gets its header, with zero totals and no lines.
        // The source is 0 and the target the warehouse, which makes it a receipt without source.
        // The currency is HUF, so the same three parameters fill the plain and the `_huf` totals.
        // VAT is the difference of the totals: net 1000 and gross 1270 give 270.
        const Result fej = conn.exec(
            QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, "
                           "partner_kod, partner_szamlazasi_cim, partner_posta_cim, mozgasnem_kod, datum, ido, kelte, "
                           "fizetesmod_kod, penzeszkoz_kod, atvevo_kod, projekt, forras_raktar_kod, cel_raktar_kod, "
                           "deviza_nev, netto_vegosszeg, brutto_vegosszeg, afa_vegosszeg, netto_vegosszeg_huf, "
                           "brutto_vegosszeg_huf, afa_vegosszeg_huf, netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, "
                           "afa_arbevetel_vegosszeg, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                           "afa_arbevetel_vegosszeg_huf, netto_kedvezmeny, netto_kedvezmeny_huf, kerekites, kerekites_huf, "
                           "c_userid, c_date, c_time) "
                           "VALUES ($1, $2, '-', 0, 0, 0, 0, $3, '00:00', $3, $4, 0, $5, 0, 0, $6, 'HUF', $7, $8, $9, $7, "
                           "$8, $9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, $10, current_date, localtime) RETURNING kod"),
            {kinds::Fajta::RaktariBevet, szam, nyitas, kp, user.kod, w, QVariant::fromValue(total.netto),
             QVariant::fromValue(total.brutto), QVariant::fromValue(total.brutto - total.netto),
             IniFunct::MainTable.UserId});
        // The key the database gave the header; the header text and the lines below are attached
        // by it.
        const int fejKod = int(fej.asInteger(0, 0));
        textsOf(m_dm).AddBizonylatszoveg_fej(fejKod, QString(), QString(), QString(), QString(), QString(), 0, 0, QString(),
                                             QString(), 0);
        // From the last line to the first, as the staging table hands them.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const ClosingStockRow& r = *it;
            // The quantity cannot be zero here, as ClosingStock leaves such items out. The unit
            // prices keep 4 decimals: a value of 1000 for 3 pieces gives 333.3333. Multiplying
            // back may miss the value slightly, so the line stores the amounts themselves as well.
            const Decimal atlagar = (r.netto_osszeg / r.mennyiseg).rounded(4);
            const Decimal fifoAr = (r.fifo_osszeg / r.mennyiseg).rounded(4);
            // The quantity parameter also fills `cel_raktar_ujkeszlet`: the stock after an opening
            // line is the line's own quantity. Net and gross are likewise reused for the forint
            // columns, and `kNyitoSor` sets the mark that alreadyOpened() searches for.
            const Result sor = conn.exec(
                QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, forras_raktar_kod, "
                               "cel_raktar_kod, raktar_mozgas_bizonylat, afakulcs, netto_osszeg, brutto_osszeg, "
                               "netto_osszeg_huf, brutto_osszeg_huf, tetel_tipus, megjegyzes, csak_fobizonylat_tetel, "
                               "cel_raktar_ujkeszlet, cel_raktar_atlagar, cel_raktar_fifo_ertek, cel_raktar_fifo_ar) "
                               "VALUES ($1, $2, $3, $4, 0, $5, $6, $7, $8, $9, $8, $9, $10, '', $11, $3, $12, $13, $14) "
                               "RETURNING kod"),
                {fejKod, r.tetel_kod, QVariant::fromValue(r.mennyiseg), r.mee_kod, w, szam, r.afakulcs,
                 QVariant::fromValue(r.netto_osszeg), QVariant::fromValue(r.brutto_osszeg), r.tetel_tipus, kNyitoSor,
                 QVariant::fromValue(atlagar), QVariant::fromValue(r.fifo_osszeg), QVariant::fromValue(fifoAr)});
            textsOf(m_dm).AddBizonylatszoveg(int(sor.asInteger(0, 0)), r.tetel_kod, r.mee_kod, r.afakulcs, QString(), 0);
            ++out.lines;
        }
        ++out.documents;
        out.numbers << szam;
    }
    // Until this point nothing is visible to other sessions; the commit also releases the table
    // lock.
    tx.commit();
    // Logged after the commit, so a run that failed leaves no entry claiming success. The count is
    // of documents, not lines: three warehouses give "3 db".
    auditOf(m_dm).AddLogItem(QStringLiteral("ZÁRÁS - NYITÁS"),
                             QStringLiteral("Nyitó bizonylatok %1 napra: %2 db").arg(nyitas.toString(QStringLiteral("yyyy.MM.dd.")))
                        .arg(out.documents));
    return out;
}

} // namespace settings
