#pragma once

// Cash postings: the cash journal penzeszkoz_iktato, cash voucher numbers,
// their printing and cancelling, and the monthly cash turnover of a partner.
// Callers reach it through cashOf(TDM&); the document save posts its
// payments through AddNew_PenzeszkozValt.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Connection;
}
class NumberingService;
class TDM;
namespace IniFunct {
struct PrintRequest;
}

// One row of a voucher booked together with its others: the values of
// AddNew_PenzeszkozValt without the direction and the number.
struct TPenzeszkozTetel {
    int partnerKod = 0;
    QString bizonylatszam;
    QDate datum;
    int forras = 0;
    int cel = 0;
    platform::Decimal osszeg;
    QString megjegyzes;
    QString fokonyviszam;
    int raktarMozgasFejKod = 0;
    int szallitoiSzamlakKod = 0;
};

// What a voucher's posting learnt under its direction's lock, for the steps
// that follow its commit.
struct TPenztarBizonylatRogzites {
    // The direction's setting: the voucher is printed once committed.
    bool nyomtatando = false;
    // The direction's latest voucher date with this voucher's rows booked;
    // invalid unless the date rule was read.
    QDate utolsoDatum;
};

class CashService {
public:
    // Postings are written on `conn`; voucher numbers come from `numbers`
    // (the same connection, so that a voucher's counter row belongs to the
    // posting's transaction).
    CashService(platform::db::Connection& conn, NumberingService& numbers);
    // The same keeping `numbers` alive as long as the service.
    CashService(platform::db::Connection& conn, std::shared_ptr<NumberingService> numbers);

    // Books one row of the cash journal and returns its voucher number: the
    // given one, else for direction 1 or -1 a new one of key 100 + direction
    // in the year of the posting date (EBizonylatszamKiosztasError when none
    // can be had), else empty. A date before 2000 (or none) becomes the
    // server's date. With `ownTransaction` and no transaction of the caller
    // the posting commits by itself; otherwise it is written inside the
    // caller's transaction. A failed posting raises: with its own
    // transaction nothing is left behind, inside the caller's the caller's
    // rollback takes it away. `voucherOut`, when given, receives the number.
    QString AddNew_PenzeszkozValt(int partnerKod, const QString& bizonylatszam, const QDate& datum, int forras,
                                  int cel, const platform::Decimal& osszeg, const QString& megjegyzes,
                                  const QString& fokonyviszam, int raktarMozgasFejKod, int szallitoiSzamlakKod,
                                  int irany, const QString& penztarBizonylat, bool ownTransaction,
                                  QString* voucherOut = nullptr);
    QString AddNew_PenztarBizonylat(std::vector<TPenzeszkozTetel>& tetelek, int irany, bool datumSzabaly,
                                    TPenztarBizonylatRogzites* rogzites = nullptr);
    // Prints a voucher at once, without preview, through the voucher
    // printer of app::services() when its direction's "print when created"
    // setting is on; true when it was due (and sent to that printer, when
    // one is set).
    bool Print_Penztarbizonylat(int irany, const QString& penztarBizonylat);
    // Print_Penztarbizonylat with the direction's setting known already.
    static bool Print_Penztarbizonylat(int irany, const QString& penztarBizonylat, bool nyomtatando);
    // Cancels the rows of a voucher that are not cancelled yet by negating
    // rows under one new voucher number, linked both ways; returns that
    // number (empty when nothing was cancelled). The rows are locked first,
    // so two workstations cancelling the same voucher give one storno.
    // Errors reach the caller; inside the caller's transaction.
    QString PenzeszkozSztorno(const QString& penztarBizonylat, int irany, const QDate& datum,
                              QString* newVoucherOut = nullptr);
    // The latest date of the rows of that direction; null when none.
    QDate GetLastPenztBizKelt(int irany);
    // The partner's cash-paid turnover (invoices, receipts and advance
    // invoices without a target warehouse, purchase tickets without a source
    // warehouse) in the calendar month of `datum`: gross forint, rounded to a
    // whole number with halves to the even neighbour.
    platform::Decimal kp_forgalom_honapban_osszesitve(int partnerKod, const QDate& datum);
    // The partner's cash-paid gross turnover of kinds 3, 5, 14 and 16 in a
    // month, in document currency, rounded by the database.
    platform::Decimal GetPartner_kp_forgalom(int partnerKod, int ev, int honap);

private:
    // A new voucher number of direction `irany` in the year of `datum`;
    // EBizonylatszamKiosztasError when the counter gives none.
    QString voucherNumber(int irany, const QDate& datum);

    platform::db::Connection& m_conn;
    std::shared_ptr<NumberingService> m_ownNumbers;
    NumberingService& m_numbers;
};

// The cash service of a data module: postings on its main connection,
// voucher numbers from its numbering.
CashService cashOf(TDM& dm);

// The data module's voucher services besides those of dm.h, on its main
// connection.
namespace dmcash {

// Books the rows of one voucher of direction `irany` inside the caller's
// open transaction, all in one statement. For direction 1 or -1 the
// direction's lock is taken first and one new number is allocated for every
// row (in the year of the first row's date); with `datumSzabaly` a date after
// 2000 that is earlier than the direction's latest row is moved to that date,
// read under the lock. A date before 2000 (or none) becomes the server's
// date. The dates as booked are written back into `tetelek`. Returns the
// number (empty for direction 0). A failure raises; the caller's rollback
// takes it all back. `rogzites` (optional) receives the direction's print
// setting, read along with its lock, and the latest date the rule saw.
QString AddNew_PenztarBizonylat(TDM& dm, std::vector<TPenzeszkozTetel>& tetelek, int irany, bool datumSzabaly,
                                TPenztarBizonylatRogzites* rogzites = nullptr);

// CashService::Print_Penztarbizonylat for a voucher its caller has committed: a
// printer that fails cannot take the booking back, so the user is told the
// voucher stands and where it can be printed again; false then.
bool Print_PenztarbizonylatRogzitve(TDM& dm, int irany, const QString& penztarBizonylat);
// The same with the direction's print setting read under the posting's
// transaction (TPenztarBizonylatRogzites::nyomtatando).
bool Print_PenztarbizonylatRogzitve(TDM& dm, int irany, const QString& penztarBizonylat, bool nyomtatando);

// Installs the program's voucher printer (app::services().voucherPrinter)
// for every writer of vouchers, unless one is in place already (a test's
// recorder); the shell gives it the cash voucher layout, sent straight to
// the workstation's printer or previewed as the request says.
void SetPenztarbizonylatPrinter(std::function<void(const IniFunct::PrintRequest& request)> printer);

} // namespace dmcash
