#pragma once

// "Szobatükör": the occupancy of the active rooms over one calendar year,
// one row per room (by name) and one column per day. Every cell carries a
// level made of three bits and the booking behind it:
//   1  a booked night of the room on that day,
//   2  arrival: the first night of the booking's stay in the room,
//   4  departure: the day after the stay's last night.
// The key is the night's booking (the highest of two on one night), else the
// departing one. The whole year is read in one statement from the booked
// nights; the calendar table plays no part, so every year can be shown.

#include <memory>
#include <vector>

#include <QtCore/QAbstractTableModel>
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QRect>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace hotel {

inline constexpr int kSzintEjszaka = 1;
inline constexpr int kSzintErkezes = 2;
inline constexpr int kSzintTavozas = 4;

struct SzobatukorCella {
    int szint = 0;
    int foglalas = 0; // _57_foglalas_fej.kod; 0: no booking
};

struct SzobatukorSzoba {
    int kod = 0;
    QString felirat; // the name, with the description in brackets when there is one
};

// The statement of a year's cells ($1: the year): datum, szobak_kod, szint,
// foglalas, one row per occupied cell of an active room.
const QString& szobatukorSql();

// The chart of one year as a table model: rows the rooms, columns the days.
// The text of a cell is never shown; its level and key are read through the
// roles below, its "level key" text through Qt::UserRole.
class SzobatukorModel : public QAbstractTableModel {
public:
    enum Szerep { SzintSzerep = Qt::UserRole + 1, FoglalasSzerep };

    explicit SzobatukorModel(platform::db::Connection& conn, QObject* parent = nullptr);

    // Reads the active rooms and the year's cells (a year from 1 upwards).
    void epites(int ev);

    int ev() const { return m_ev; }
    int napok() const { return m_napok; }
    QDate datum(int oszlop) const { return QDate(m_ev, 1, 1).addDays(oszlop); }
    // The column of a day; -1 when it is not in the year shown.
    int oszlop(const QDate& d) const;
    const std::vector<SzobatukorSzoba>& szobak() const { return m_szobak; }
    SzobatukorCella cella(int sor, int oszlop) const;

    // The column `napok` days from column `tol` (the back and forward
    // buttons): the first or the last column when that day is not in the year.
    int lepes(int tol, int napok) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    platform::db::Connection& m_conn;
    int m_ev = 0;
    int m_napok = 0;
    std::vector<SzobatukorSzoba> m_szobak;
    std::vector<SzobatukorCella> m_cellak; // row by row
};

// The unit of a cell's bars: a sixth of the cell's width, halves to the even.
int szobatukorEgyseg(int szelesseg);
// The bars of a cell of level `szint` drawn in `cella`: the departure part
// on the left, the arrival part on the right, a night inside a stay the
// whole cell.
std::vector<QRect> szobatukorSavok(const QRect& cella, int szint);

// What the information panel and the tooltip show of a booking.
struct FoglalasInfo {
    QString nev, cim, kapcsolat, elerhetoseg, szobak, bizonylatszam, hivszam;
    // The tooltip's lines.
    QString tipp() const;
};

// The booking `foglalas` read in one statement; empty for no booking, a
// booking without partner, or a failure (logged).
FoglalasInfo foglalasInfo(platform::db::Connection& conn, int foglalas);
// The booking document of a booking (raktar_mozgas_fej.kod); 0 when none.
int foglalasDokumentum(platform::db::Connection& conn, int foglalas);

} // namespace hotel

namespace platform::report {
class Report;
class MemoryDataSource;
} // namespace platform::report

namespace hotel {

// "Nyomtatás": the picture `png` of the window stretched over an A4
// landscape page, "Szobatükör" and the moment `ido` below it; the report
// over its one-record source.
struct SzobatukorRiport {
    SzobatukorRiport();
    SzobatukorRiport(SzobatukorRiport&&) noexcept;
    ~SzobatukorRiport();
    std::unique_ptr<platform::report::MemoryDataSource> adat;
    std::unique_ptr<platform::report::Report> report;
};
SzobatukorRiport szobatukorKepRiport(const QByteArray& png, const QDateTime& ido);

} // namespace hotel
