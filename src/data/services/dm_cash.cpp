// Cash postings (CashService) and the data module's methods that forward to
// it.

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/cash_service.h"
#include "data/dm_connection.h"
#include "data/module/dm_topic_helpers.h"
#include "data/module/dm_local_tx.h"
#include "data/dm_service_access.h"
#include "data/services.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"
#include "data/document_kinds.h"

#include <stdexcept>

using platform::Decimal;
using platform::db::Connection;

namespace {

// Posting dates before this day, like invalid ones, are replaced by the server's date; the day
// itself is accepted as it is. So 1999-12-31 becomes today, while 2000-01-01 is kept.
const QDate kEarliestPostingDate(2000, 1, 1);

// The date comes from the database so that it does not depend on the workstation's clock.
// PostgreSQL fixes current_date at the start of the transaction, so repeated calls inside one
// transaction agree.
QDate serverDate(Connection& conn)
{
    return conn.exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
}

// Money is written at the column's scale (four decimals), halves to even.
QVariant money4(const Decimal& d)
{
    // A tie goes to the even last digit: 2.00005 becomes 2.0000 and 2.00015 becomes 2.0002.
    return QVariant::fromValue(d.rounded(4, platform::RoundingMode::HalfEven));
}

} // namespace

CashService::CashService(Connection& conn, NumberingService& numbers)
    : m_conn(conn)
    , m_numbers(numbers)
{
}

// For a service that outlives the function creating it: the shared pointer keeps the numbering
// alive as long as the service. Members are initialised in the order of their declaration, so
// m_ownNumbers has to be declared before m_numbers, which is set from it. The pointer must not be
// null.
CashService::CashService(Connection& conn, std::shared_ptr<NumberingService> numbers)
    : m_conn(conn)
    , m_ownNumbers(std::move(numbers))
    , m_numbers(*m_ownNumbers)
{
}

QString CashService::voucherNumber(int irany, const QDate& datum)
{
    // Every writer of vouchers takes the direction's lock before it allocates
    // (and the posting window before it reads the latest voucher date), so
    // a later number never carries an earlier date. Taking it twice in one
    // transaction is harmless.
    m_conn.exec(QStringLiteral("SELECT penztar_zarolas($1::integer)"), {qlonglong(irany)});
    const QString voucher = m_numbers.AddNewBizszam2(PenztarBizszamKey(irany), true, datum, true, false, 0);
    // An empty number means the allocation failed. Throwing here stops the caller before it
    // inserts a row without a voucher number.
    if (voucher.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::penztarbizonylat());
    return voucher;
}

// Books one cash movement and returns its voucher number. A number passed in penztarBizonylat is
// used as it is, without the lock or a new allocation; with an empty one, a direction other than 0
// draws a new number and direction 0 books the row with an empty voucher. The date is not compared
// with the direction's latest voucher, as AddNew_PenztarBizonylat can do.
QString CashService::AddNew_PenzeszkozValt(int partnerKod, const QString& bizonylatszam, const QDate& datum, int forras,
                                   int cel, const Decimal& osszeg, const QString& megjegyzes,
                                   const QString& fokonyviszam, int raktarMozgasFejKod, int szallitoiSzamlakKod,
                                   int irany, const QString& penztarBizonylat, bool ownTransaction,
                                   QString* voucherOut)
{
    // The whole booking is one lambda so that both transaction branches below run the same steps:
    // settle the date, draw the number for that date, then insert.
    const auto post = [&]() -> QString {
        const QDate date = datum.isValid() && datum >= kEarliestPostingDate ? datum : serverDate(m_conn);
        QString voucher = penztarBizonylat;
        if (voucher.isEmpty() && irany != 0) voucher = voucherNumber(irany, date);
        // Both cancellation keys start at 0. PenzeszkozSztorno finds the rows it may still cancel
        // by sztornozo_bizonylat_kod = 0, so another starting value would hide the row from it.
        m_conn.exec(
            QStringLiteral("INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, forras_penzeszkoz, "
                           "cel_penzeszkoz, osszeg, megjegyzes, raktar_mozgas_fej_kod, szallitoi_szamlak_kod, "
                           "penztar_bizonylat_irany, fokonyviszam, penztar_bizonylat, sztornozott_bizonylat_kod, "
                           "sztornozo_bizonylat_kod, c_userid, c_date, c_time) "
                           "VALUES ($1::integer, $2::date, $3, $4::integer, $5::integer, $6::numeric, $7, "
                           "$8::integer, $9::integer, $10::smallint, $11, $12, 0, 0, $13, current_date, localtime)"),
            {qlonglong(partnerKod), date, bizonylatszam, qlonglong(forras), qlonglong(cel), money4(osszeg),
             megjegyzes, qlonglong(raktarMozgasFejKod), qlonglong(szallitoiSzamlakKod), qlonglong(irany),
             fokonyviszam, voucher, dmtopic::StampUserId()});
        return voucher;
    };

    QString voucher;
    // A transaction is opened here only when the caller asks for one and has none open on this
    // connection. Otherwise no commit is issued here, and the row becomes final with the caller's
    // own work.
    if (ownTransaction && !dmtx::CallerOwnsTransaction(m_conn)) {
        platform::db::Transaction tr(m_conn);
        voucher = post();
        tr.commit();
    } else {
        voucher = dmtx::InCallerTransaction(m_conn, post);
    }
    // Written only after the booking has succeeded; an exception above leaves the caller's
    // variable untouched.
    if (voucherOut) *voucherOut = voucher;
    return voucher;
}

// Books several lines under one voucher number with a single insert. The order matters: lock the
// direction, read its latest date, settle the dates of the lines, draw the number, insert. The
// settled dates are written back into `tetelek`, so the caller sees what was booked. Direction 0
// books the lines without a voucher number and returns an empty text.
QString CashService::AddNew_PenztarBizonylat(std::vector<TPenzeszkozTetel>& tetelek, int irany, bool datumSzabaly,
                                             TPenztarBizonylatRogzites* rogzites)
{
    // With no lines nothing is checked or locked, and `rogzites` keeps its earlier content, as it
    // is reset only further down.
    if (tetelek.empty()) return {};
    // The direction's lock has to last until the rows are committed, or another workstation could
    // book between the number and the insert. Only the caller knows when its work is complete, so
    // it must bring the transaction.
    if (!m_conn.inTransaction()) throw std::logic_error("AddNew_PenztarBizonylat needs the caller's transaction");
    QString voucher;
    QDate ma;
    // Asks the server at most once per call, however many lines lack a date. When the date rule is
    // on, its query has already filled `ma` and no further statement is needed.
    const auto today = [&] {
        if (!ma.isValid()) ma = serverDate(m_conn);
        return ma;
    };
    if (rogzites) *rogzites = TPenztarBizonylatRogzites{};
    if (irany != 0) {
        // The direction first, then what it guards: the latest date and the
        // number, both read once the lock is ours (a statement of its own,
        // so that its snapshot is taken after the wait). The direction's
        // print setting guards nothing and comes along with the lock.
        const auto lock = m_conn.execPrepared(
            QStringLiteral("SELECT penztar_zarolas($1::integer), (SELECT COALESCE(CASE WHEN $1::integer = 1 "
                           "THEN s.penztarbiz_be_nyomtatas_letrejottekor ELSE s.penztarbiz_ki_nyomtatas_letrejottekor "
                           "END, 0) = 1 FROM _setup_main s ORDER BY s.kod LIMIT 1)"),
            {qlonglong(irany)});
        // The setting is null when _setup_main has no row, which counts as no printing. Directions
        // other than 1 and -1 are not printed either, although the SQL picks the outgoing setting
        // for everything that is not 1.
        if (rogzites) rogzites->nyomtatando = (irany == 1 || irany == -1) && !lock.isNull(0, 1) && lock.asBool(0, 1);
        QDate utolso;
        if (datumSzabaly) {
            const auto r = m_conn.execPrepared(
                QStringLiteral("SELECT max(datum), current_date FROM penzeszkoz_iktato "
                               "WHERE penztar_bizonylat_irany = $1::smallint"),
                {qlonglong(irany)});
            // max() is null when the direction has no voucher yet; `utolso` then stays invalid and
            // no line is moved.
            if (!r.isNull(0, 0)) utolso = r.asDate(0, 0);
            ma = r.asDate(0, 1);
        }
        QDate utana = utolso;
        // With a latest date of 2024-05-10, a line of 2024-05-08 is moved to 2024-05-10 and a line
        // of 2024-05-12 stays, which leaves `utana` at 2024-05-12. A line dated exactly
        // kEarliestPostingDate matches neither branch and keeps its date.
        for (TPenzeszkozTetel& t : tetelek) {
            if (!t.datum.isValid() || t.datum < kEarliestPostingDate) t.datum = today();
            else if (t.datum > kEarliestPostingDate && utolso.isValid() && t.datum < utolso) t.datum = utolso;
            if (!utana.isValid() || t.datum > utana) utana = t.datum;
        }
        // What the rule read plus these rows: the direction's latest date
        // once this voucher commits, as no other voucher writer can book
        // before then.
        if (rogzites && datumSzabaly) rogzites->utolsoDatum = utana;
        // The number is drawn for the first line's date, so the loop above must have settled the
        // dates before. The lock is already held, which is why voucherNumber is not used here.
        voucher = m_numbers.AddNewBizszam2(PenztarBizszamKey(irany), true, tetelek.front().datum, true, false, 0);
        if (voucher.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::penztarbizonylat());
    } else {
        // Without a voucher there is no number sequence to keep in date order: missing and too
        // early dates are filled in, but nothing is locked or moved to a latest date.
        for (TPenzeszkozTetel& t : tetelek)
            if (!t.datum.isValid() || t.datum < kEarliestPostingDate) t.datum = today();
    }

    // One list per column, all of the same length, because unnest pairs them by position and would
    // fill a shorter one with nulls. The order of the parameters differs from the insert's column
    // list: fokonyviszam is $8, before fej ($9) and szallitoi ($10).
    QVariantList partner, datum, bizonylatszam, forras, cel, osszeg, megjegyzes, fokonyviszam, fej, szallitoi;
    for (const TPenzeszkozTetel& t : tetelek) {
        partner << qlonglong(t.partnerKod);
        datum << t.datum;
        bizonylatszam << t.bizonylatszam;
        forras << qlonglong(t.forras);
        cel << qlonglong(t.cel);
        osszeg << money4(t.osszeg);
        megjegyzes << t.megjegyzes;
        fokonyviszam << t.fokonyviszam;
        fej << qlonglong(t.raktarMozgasFejKod);
        szallitoi << qlonglong(t.szallitoiSzamlakKod);
    }
    // In row order, so that the keys follow the lines.
    m_conn.execPrepared(
        QStringLiteral("INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, forras_penzeszkoz, "
                       "cel_penzeszkoz, osszeg, megjegyzes, raktar_mozgas_fej_kod, szallitoi_szamlak_kod, "
                       "penztar_bizonylat_irany, fokonyviszam, penztar_bizonylat, sztornozott_bizonylat_kod, "
                       "sztornozo_bizonylat_kod, c_userid, c_date, c_time) "
                       "SELECT t.partner_kod, t.datum, t.bizonylatszam, t.forras, t.cel, t.osszeg, t.megjegyzes, "
                       "t.fej, t.szallitoi, $11::smallint, t.fokonyviszam, $12, 0, 0, $13, current_date, localtime "
                       "FROM unnest($1::integer[], $2::date[], $3::text[], $4::integer[], $5::integer[], "
                       "$6::numeric[], $7::text[], $8::text[], $9::integer[], $10::integer[]) WITH ORDINALITY "
                       "AS t(partner_kod, datum, bizonylatszam, forras, cel, osszeg, megjegyzes, fokonyviszam, fej, "
                       "szallitoi, n) ORDER BY t.n"),
        {partner, datum, bizonylatszam, forras, cel, osszeg, megjegyzes, fokonyviszam, fej, szallitoi,
         qlonglong(irany), voucher, dmtopic::StampUserId()});
    return voucher;
}

// Reads the direction's print setting and passes it to the overload below. The answer tells
// whether a print was due.
bool CashService::Print_Penztarbizonylat(int irany, const QString& penztarBizonylat)
{
    if ((irany != 1 && irany != -1) || penztarBizonylat.isEmpty()) return false;
    const auto r = m_conn.exec(QStringLiteral(
        "SELECT penztarbiz_be_nyomtatas_letrejottekor, penztarbiz_ki_nyomtatas_letrejottekor "
        "FROM _setup_main ORDER BY kod LIMIT 1"));
    if (r.rowCount() == 0) return false;
    // Column 0 holds the setting of direction 1, column 1 that of direction -1. Null counts as 0,
    // and only the value 1 asks for a print.
    const int setting = int(r.isNull(0, irany == 1 ? 0 : 1) ? 0 : r.asInteger(0, irany == 1 ? 0 : 1));
    return Print_Penztarbizonylat(irany, penztarBizonylat, setting == 1);
}

// Does not touch the database, so a caller that received `nyomtatando` with the booking can print
// without another query. The answer is true for a due print even when no voucher printer is
// installed; an exception from the printer reaches the caller.
bool CashService::Print_Penztarbizonylat(int irany, const QString& penztarBizonylat, bool nyomtatando)
{
    if ((irany != 1 && irany != -1) || penztarBizonylat.isEmpty() || !nyomtatando) return false;
    if (const auto& printer = app::services().voucherPrinter)
        printer(IniFunct::PrintRequest{.kind = IniFunct::PrintKind::Paper, .voucher = {irany, penztarBizonylat}});
    return true;
}

// Cancels a voucher by booking a mirror row for each of its rows not yet cancelled, all under one
// new number. If row 5 holds 1000, a new row, say 9, holds -1000 with sztornozott_bizonylat_kod 5,
// and row 5 gets sztornozo_bizonylat_kod 9. The answer is empty for direction 0 or when nothing
// was left to cancel.
QString CashService::PenzeszkozSztorno(const QString& penztarBizonylat, int irany, const QDate& datum,
                              QString* newVoucherOut)
{
    if (irany == 0) return {};
    const QString newVoucher = dmtx::InCallerTransaction(m_conn, [&]() -> QString {
        // Locked before reading: a second workstation cancelling the same
        // voucher waits here and then finds every row cancelled already.
        const auto rows = m_conn.exec(
            QStringLiteral("SELECT kod FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = $1::smallint "
                           "AND penztar_bizonylat = $2 AND sztornozo_bizonylat_kod = 0 ORDER BY kod FOR UPDATE"),
            {qlonglong(irany), penztarBizonylat});
        // Checked before the number is drawn, so that a repeated cancellation does not use up a
        // voucher number.
        if (rows.rowCount() == 0) return {};
        const QString voucher = voucherNumber(irany, datum);
        for (int i = 0; i < rows.rowCount(); ++i) {
            const qlonglong kod = rows.asInteger(i, 0);
            // The source and target accounts stay as they were and only the amount changes sign,
            // so the sums per account cancel out. An invalid `datum` is passed as null and becomes
            // the server's date.
            const auto ins = m_conn.exec(
                QStringLiteral("INSERT INTO penzeszkoz_iktato (partner_kod, datum, bizonylatszam, forras_penzeszkoz, "
                               "cel_penzeszkoz, osszeg, megjegyzes, raktar_mozgas_fej_kod, penztar_bizonylat_irany, "
                               "penztar_bizonylat, sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) "
                               "SELECT partner_kod, COALESCE($2::date, current_date), bizonylatszam, "
                               "forras_penzeszkoz, cel_penzeszkoz, -osszeg, megjegyzes, raktar_mozgas_fej_kod, "
                               "penztar_bizonylat_irany, $3, kod, 0 FROM penzeszkoz_iktato WHERE kod = $1::integer "
                               "RETURNING kod"),
                {kod, datum.isValid() ? QVariant(datum) : QVariant(), voucher});
            // This link takes the row out of the selection above, so a second cancellation does
            // not reverse it again.
            m_conn.exec(
                QStringLiteral("UPDATE penzeszkoz_iktato SET sztornozo_bizonylat_kod = $2::integer WHERE kod = $1::integer"),
                {kod, ins.asInteger(0, 0)});
        }
        return voucher;
    });
    if (newVoucherOut) *newVoucherOut = newVoucher;
    return newVoucher;
}

// Takes no lock, so another workstation may book a later date right after the answer; a booking
// has to rely on the date read under the direction's lock. Cancelled rows and their mirror rows
// count too. Invalid when the direction has no rows.
QDate CashService::GetLastPenztBizKelt(int irany)
{
    const auto r = m_conn.exec(
        QStringLiteral("SELECT max(datum) FROM penzeszkoz_iktato WHERE penztar_bizonylat_irany = $1::smallint"),
        {qlonglong(irany)});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asDate(0, 0) : QDate();
}

// The partner's cash turnover in forints for the calendar month around `datum`, 0 for an invalid
// date. Sales kinds count when they have no target warehouse and purchase tickets when they have
// no source warehouse.
Decimal CashService::kp_forgalom_honapban_osszesitve(int partnerKod, const QDate& datum)
{
    if (!datum.isValid()) return Decimal(0);
    const QDate first(datum.year(), datum.month(), 1);
    // Stepping back from the first of the next month gives the right length for every month: for
    // 2024-02-15 the span is 2024-02-01 to 2024-02-29, and December crosses the year correctly.
    const QDate last = first.addMonths(1).addDays(-1);
    const auto r = m_conn.exec(
        QStringLiteral("SELECT COALESCE(sum(f.brutto_arbevetel_vegosszeg_huf), 0) FROM raktar_mozgas_fej f "
                       "JOIN fizetesmod fm ON fm.kod = f.fizetesmod_kod "
                       "WHERE f.partner_kod = $1::integer AND fm.keszpenzes = 1 "
                       "AND f.kelte BETWEEN $2::date AND $3::date "
                       "AND ((f.bizonylat_fajta = ANY($4::integer[]) AND f.cel_raktar_kod = 0) "
                       "  OR (f.bizonylat_fajta = $5::integer AND f.forras_raktar_kod = 0))"),
        {qlonglong(partnerKod), first, last, kinds::kindsParam(kinds::KindTrait::CashSales),
         kinds::Fajta::FelvasarlasiJegy});
    // The sum is rounded, not the single documents, and ties go to the even number: 1000.5 gives
    // 1000, 1001.5 gives 1002.
    return r.asDecimal(0, 0).rounded(0, platform::RoundingMode::HalfEven);
}

// Not interchangeable with kp_forgalom_honapban_osszesitve: this one sums the amount column
// without the _huf suffix, takes another set of document kinds, has no warehouse condition and
// rounds in the database. No matching document gives 0.
Decimal CashService::GetPartner_kp_forgalom(int partnerKod, int ev, int honap)
{
    const auto r = m_conn.exec(
        QStringLiteral("SELECT COALESCE(round(sum(f.brutto_arbevetel_vegosszeg)), 0) FROM raktar_mozgas_fej f "
                       "JOIN fizetesmod fm ON fm.kod = f.fizetesmod_kod "
                       "WHERE f.partner_kod = $1::integer AND fm.keszpenzes = 1 "
                       "AND f.bizonylat_fajta = ANY($4::integer[]) "
                       "AND extract(year FROM f.kelte) = $2::integer AND extract(month FROM f.kelte) = $3::integer"),
        {qlonglong(partnerKod), qlonglong(ev), qlonglong(honap), kinds::kindsParam(kinds::KindTrait::CashTurnover)});
    return r.asDecimal(0, 0);
}

// ---- the data module's cash postings -------------------------------------------------------

namespace {

// The data module's postings and their voucher numbers are on its main
// connection.
template <typename F>
auto withCash(TDM& dm, F&& f)
{
    // A local numbering is enough because the service is used only during the call to `f`; `f`
    // must not keep a reference to it.
    NumberingService numbers = numberingOf(dm);
    CashService cash(mainConnectionOf(dm), numbers);
    return f(cash);
}

} // namespace

CashService cashOf(TDM& dm)
{
    // The returned service outlives this function, so it shares ownership of its numbering; a
    // reference to a local one would dangle.
    return CashService(mainConnectionOf(dm), std::make_shared<NumberingService>(numberingOf(dm)));
}

// ---- the voucher services besides dm.h's ------------------------------------------------

namespace dmcash {

// The caller's transaction must be open on the data module's main connection, as that is where the
// lines are booked.
QString AddNew_PenztarBizonylat(TDM& dm, std::vector<TPenzeszkozTetel>& tetelek, int irany, bool datumSzabaly,
                                TPenztarBizonylatRogzites* rogzites)
{
    return withCash(dm, [&](CashService& cash) {
        return cash.AddNew_PenztarBizonylat(tetelek, irany, datumSzabaly, rogzites);
    });
}

namespace {

// A printer that fails cannot take the committed booking back: the user is
// told the voucher stands and where it can be printed again.
template <typename Print>
bool printCommitted(Print&& print)
{
    try {
        print();
        // Means that no exception came, not that paper was printed: a voucher whose print was not
        // due also ends here.
        return true;
    } catch (const std::exception& e) {
        platform::ui::showMessage(QStringLiteral("A pénztárbizonylat rögzítve, de nem sikerült kinyomtatni: ")
                                  + QString::fromUtf8(e.what())
                                  + QStringLiteral("\rA bizonylat a pénzeszköz mozgások tételei ablakból újra nyomtatható."));
        return false;
    }
}

} // namespace

// For use after the commit. The print setting is read inside the guarded call, so a standard
// exception from that query is reported with the same message instead of reaching the caller.
bool Print_PenztarbizonylatRogzitve(TDM& dm, int irany, const QString& penztarBizonylat)
{
    return printCommitted([&] { cashOf(dm).Print_Penztarbizonylat(irany, penztarBizonylat); });
}

// For a caller that already has the print flag, as AddNew_PenztarBizonylat returns it in
// `rogzites`; no query is made and the data module is not used.
bool Print_PenztarbizonylatRogzitve(TDM&, int irany, const QString& penztarBizonylat, bool nyomtatando)
{
    return printCommitted([&] { CashService::Print_Penztarbizonylat(irany, penztarBizonylat, nyomtatando); });
}

void SetPenztarbizonylatPrinter(std::function<void(const IniFunct::PrintRequest& request)> printer)
{
    auto& installed = app::services().voucherPrinter;
    // The first printer installed stays, so one set beforehand, by a test for example, is not
    // overwritten. Replacing it takes a direct assignment to the services object.
    if (!installed) installed = std::move(printer);
}

} // namespace dmcash
