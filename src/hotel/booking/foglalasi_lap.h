#pragma once

// The booking sheet ("Foglalási lap") without its window: the stay, rooms,
// guests and meals (FoglalasTartozkodas) beside the booking's document of
// kind 57, which a document-entry session keeps (partner, dates, payment,
// priced lines, totals). Loads a saved booking, checks the sheet and saves it
// in one transaction: the document through the session's writer (a saved
// booking's document written again in place) and the hotel rows after its
// lines. Questions and refusals go through the dialog service.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QString>

#include "data/bizonylat.h"
#include "hotel/booking/foglalas_tartozkodas.h"
#include "platform/decimal/decimal.h"

class TDM;
namespace docbuild {
class DocumentBuilder;
}
namespace platform::db {
class Connection;
class MemTable;
} // namespace platform::db

namespace hotel {

// The text of the refusal when another workstation saved the booking since
// it was opened.
QString masikMunkaallomasSzoveg();

// What one save wrote of the hotel rows (for the benchmark and tests).
struct HotelIrasStatisztika {
    int utasitasok = 0; // statements run
};

// Writes the hotel rows of a booking inside the caller's transaction:
// the booking `regiKod` removed (0: none; gone meanwhile: UserError), the
// header row for document `fejKod`, the meals and the room-nights with
// their guests, all in one statement. The new booking key.
int hotelSorokIrasa(platform::db::Connection& conn, int fejKod, int regiKod, const FoglalasTartozkodas& t,
                    HotelIrasStatisztika* stat = nullptr);

// The rooms (key, name) in name order, as the sheet lists them.
std::vector<std::pair<int, QString>> szobaLista(TDM& dm);
// A guest category's name (empty when there is none).
QString szemelyFajtaNev(TDM& dm, int kod);

class FoglalasiLap {
public:
    explicit FoglalasiLap(TDM& dm);
    ~FoglalasiLap();
    FoglalasiLap(const FoglalasiLap&) = delete;
    FoglalasiLap& operator=(const FoglalasiLap&) = delete;

    // The booking to open (0: a new one); after a save the new key.
    int FoglalasKod = 0;
    // The document of the open booking (0: not saved yet).
    int FejKod() const { return m_fejKod; }
    FoglalasTartozkodas tartozkodas;
    // The meal kinds (key, name) in name order, as the last show read them.
    std::vector<std::pair<int, QString>> etkezesFajtak;
    // The period the cursor is on (its guests are checked before saving).
    int AktualisIdoszak = 0;
    // The nights page is showing: the periods are rebuilt from the nights
    // before a save.
    bool NapiBontasLathato = false;

    // The document-entry session of the booking's document.
    docbuild::DocumentBuilder& dokumentum();
    platform::db::MemTable& FejMemoryTable();
    platform::db::MemTable& MemoryTable();

    // The window's show: an empty booking, the default category, the meal
    // grid, and booking FoglalasKod loaded when it is not 0.
    void FormShow();
    // An empty booking (stay and document).
    void ClearTempTable();

    // The partner on the document (its payment method, deadline, cash desk).
    void setPartner(int partnerKod);
    // Arrival and nights (the meal grid follows).
    void setErkezes(const QDate& datum);
    void setEjszakak(int ejszakak);
    // A priced line of an item; `osszeg`: the unit price typed (gross in
    // retail mode). Refusals as the session gives them.
    void ujTetel(int tetelKod, const platform::Decimal& mennyiseg,
                 const std::optional<platform::Decimal>& osszeg = std::nullopt);

    // "Újtétel felvitele": a new line (a partner first), the line being
    // edited posted before it; the caller picks its item
    // (dokumentum().TetelTorzs()).
    void ujSor();
    // The line editor's post: the line being edited posted, a quantity of 0
    // refused; the totals follow.
    void tetelRogzites();

    // The refusal of guests without a (known) guest category or of a
    // room-night without a known room, as the save would meet them; empty
    // when every guest and night has its master row.
    QString vendegBesorolasHiba();
    // The refusal of a new period's guests when there is no default guest
    // category to give them (empty: there is one).
    QString alapBesorolasHiba() const;

    // Checks, then saves; the saved document (kod 0: refused or failed,
    // the message shown). After a save the sheet is empty.
    TBizonylat Ellenorzes_es_Rogzites();
    // The save alone.
    TBizonylat AdatokRogzitese();
    // What the last save wrote of the hotel rows.
    HotelIrasStatisztika utolsoIras;
    // Trace points of the saves (tests): each step of the document's writer
    // as it begins, "Hotel adatok" before the hotel rows, and the commit.
    std::function<void(const QString& lepes)> mentesiLepes;
    std::function<void()> mentesCommit;

private:
    void betoltes(int k);
    void partnerKell();
    void etkezesFajtakOlvasasa();
    TDM& m_dm;
    std::unique_ptr<docbuild::DocumentBuilder> m_doc;
    int m_fejKod = 0;
    // What the hotel rows' write of the running save gave.
    int m_ujKod = 0;
    HotelIrasStatisztika m_stat;
};

} // namespace hotel
