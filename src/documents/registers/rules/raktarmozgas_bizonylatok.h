#pragma once

// The stock side of every saved document, without the window: the header
// list selected from the filters (the statement's numbered lines rewritten
// before every open, every value bound), the stock lines, serial and shelf
// rows of the selected document and their calculated fields, which actions
// the selected row allows, and the operations on it: the storno of a pure
// stock document, a new stock document copied from it (also as its
// correction after the storno), and its items queued for labels.

#include <functional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include "data/z_query.h"

class TDM;

namespace docbuild {
class DocumentBuilder;
}

namespace documents::registers {

// Which date of the header the date range filters on.
enum class RaktarDatumFajta { Datum, Kelte, TeljDatum };

// The filters and the sort of the list. Codes are 0 and texts empty when the
// filter is not set.
struct RaktarSzuro {
    int SzuroMozgasnem = 0;
    int SzuroForrasRaktar = 0;
    int SzuroCelRaktar = 0;
    int SzuroPartner = 0;
    // The user's exclusive warehouse: source or target must be it.
    bool kizarolagos = false;
    // "Rk. Biz.szám:": letter prefix, year, number.
    QString betujel;
    int ev = 0;
    QString raktarSzam;
    // "Bizonylatszám:" as typed (its LIKE wildcards work).
    QString bizonylatszam;
    QDate datum1, datum2;
    RaktarDatumFajta datumFajta = RaktarDatumFajta::Datum;
    QString RendezesMezo = QStringLiteral("raktar_mozgas_bizonylat");
    int RendezesIrany = 2; // 1 descending, 2 ascending
};

// Line numbers of the header statement (from 0).
namespace raktar_sor {
constexpr int Datum1 = 33;
constexpr int Datum2 = 34;
constexpr int Mozgasnem = 45;
constexpr int Forras = 46;
constexpr int Cel = 47;
constexpr int RaktarSzam = 48;
constexpr int Partner = 49;
constexpr int Bizonylatszam = 50;
constexpr int Nem101 = 51;
constexpr int Rendezes = 60;
constexpr int Sorok = 62;
} // namespace raktar_sor

// The 62 lines before the filters fill theirs.
QStringList RaktarmozgasFejSablon();
// Whether the list can be ordered by the column.
bool RaktarmozgasRendezheto(const QString& field);
// The stock-number pattern: prefix (any when empty), year, any, the last
// seven digits of the zero-padded number, any.
QString RaktarSzamMinta(const QString& betujel, int ev, const QString& szam);
// Rewrites the lines and binds the values of `s` into `q`. A stock number
// also moves the date range to the whole of its year on the stock-posting
// date (written back into `s`).
void EpitRaktarmozgasFej(RaktarSzuro& s, platform::db::Query& q);

// What the stock-document and the work-sheet lists build alike on their
// header statements (same line numbers): the filter lines with their bound
// values, and the sort.
struct RaktarFejSorok {
    QStringList sorok;
    QVariantMap ertekek;
};
// Movement type, the warehouses (an exclusive one: documents through it)
// and the partner: lines 45, 46-47 and 49.
void RaktarFejSzurok(const RaktarSzuro& s, RaktarFejSorok& f);
// Line 48: the stock number compared by `muvelet` ("=" or "LIKE") with
// `ertek`; the date range becomes its year's (written back into `s`).
// Nothing when no number is typed; returns whether one was.
bool RaktarFejRaktarSzam(RaktarSzuro& s, RaktarFejSorok& f, const QString& muvelet, const QString& ertek);
// Line 60: the sort by the column when `rendezheto`, the key after it.
void RaktarFejRendezes(const RaktarSzuro& s, RaktarFejSorok& f, bool rendezheto);
// The lines into `q`, its parameters replaced by the values.
void RaktarFejBeallit(const RaktarFejSorok& f, platform::db::Query& q);
// The key and a field of the header list's current row (0 and null on an
// empty or closed list).
int RaktarFejKod(const platform::db::Dataset& fej);
QVariant RaktarFejMezo(const platform::db::Dataset& fej, const char* mezo);
// A click on a column's title: the sort by that column when `rendezheto`,
// the other way round when it sorts by it already. Whether it sorts.
bool RaktarRendezesValtas(RaktarSzuro& s, const QString& mezo, bool rendezheto);
// What the firm calls the item name's lines 2 to 4.
QStringList RaktarTetelNevsorCimek(platform::db::Connection& db);

// The names the filter fields show: partner, movement type, source and
// target warehouse (empty for a filter not set).
struct RaktarSzuroNevek {
    QString partner;
    QString mozgasnem;
    QString forras;
    QString cel;
};
RaktarSzuroNevek RaktarSzuroNevei(TDM& dm, const RaktarSzuro& s);
// A warehouse's name (empty for 0).
QString RaktarNev(TDM& dm, int kod);

// The header list's columns the stock-document and work-sheet windows both
// show first, in order: field and title (UTF-8).
struct RaktarFejOszlop {
    const char* mezo;
    const char* cim;
};
const std::vector<RaktarFejOszlop>& RaktarFejOszlopok();

// What the selected row allows.
struct RaktarSorAllapot {
    bool bizonylatNezet = false;
    bool fobizonylatNezet = false;
    bool egysegarEllenorzo = false;
    bool sztorno = false;
    bool javitas = false;
};

// The filter pickers the stock-document lists share, over the filter they
// are given: the movement type brings the warehouses its type allows; a
// user bound to one warehouse keeps it on the side the type gives and
// cannot pick warehouses. Every choice marks the list stale.
class RaktarSzuroValasztas {
public:
    RaktarSzuroValasztas(TDM& dm, RaktarSzuro& szuro, bool& frissitesJel)
        : m_dm(dm)
        , m_szuro(szuro)
        , m_jel(frissitesJel)
    {
    }

    // Reads the logged user's exclusive warehouse into the filter.
    void kizarolagosOlvasas();
    int kizarolagosRaktar() const { return m_kizarolagosRaktar; }
    // The movement type picked (0: Del in the field): its default warehouses
    // become the warehouse filters as the type allows.
    void MozgasnemValasztas(int kod);
    // Which warehouse pickers the movement type leaves open.
    bool forrasRaktarValaszthato() const;
    bool celRaktarValaszthato() const;
    void ForrasRaktarValasztas(int kod);
    void CelRaktarValasztas(int kod);
    void PartnerValasztas(int kod);
    // The picker calls (pick contracts); each sets its filter when picked.
    void SpeedButton_mozgasnemClick();
    void SpeedButton_forrasraktarClick();
    void SpeedButton_celraktarClick();
    void SpeedButton_PartnerClick(const QString& nev);

private:
    // The warehouse picker standing on `kezdo`; the pick goes to `valaszt`.
    void raktarValaszto(int kezdo, void (RaktarSzuroValasztas::*valaszt)(int));

    TDM& m_dm;
    RaktarSzuro& m_szuro;
    bool& m_jel;
    int m_kizarolagosRaktar = 0;
    int m_mozgasnemTipus = 0;
};

// A document kind's name as the stock lists show it: transfers and issues
// are named as goods receipts are; empty for a kind without a name.
QString RaktarFajtaNev(int fajta);

// What the stock-document and the work-sheet lists keep alike: the header
// list built from the filters and the lines of its selected row, the filter
// and its pickers, the refresh that returns to the same row and the sort by
// a column title. Each list builds its own header statement.
class RaktarFejLista {
public:
    virtual ~RaktarFejLista() = default;

    TDM& dm() const { return m_dm; }

    TZReadOnlyQuery raktar_mozgas_fej_ZReadOnlyQuery;
    TZReadOnlyQuery raktar_mozgas_ZReadOnlyQuery;

    RaktarSzuro Szuro;
    // The filters changed since the list was loaded ("Frissítés" marked).
    bool FrissitesJel = false;
    // Called after the selected header changed (open or scroll).
    std::function<void()> SorValtozott;
    // Off while a report walks the headers: their lines are not reread.
    bool TetelFrissites = true;

    // At showing: the list's own reset of the filter and the sort, opened.
    virtual void FormShow() = 0;
    // Builds the header statement and opens it, then the selected row's lines.
    void Megnyit();
    // Reopens and returns to the row with the same key.
    void Frissit();
    // The lines of the selected header.
    virtual void TetelekMegnyit();

    int kod() const;
    QVariant fej(const char* field) const;
    // The titles the firm gives the item's second to fourth name lines
    // (empty: the column keeps its own).
    QStringList tetelNevsorCimek() const;

    // Whether the header list can be ordered by the column (its field).
    virtual bool rendezheto(const QString& field) const = 0;
    // A click on a column title (its field): a new column keeps the
    // direction, the same one turns it; refreshes. False when the column
    // cannot be sorted.
    bool Rendezes(const QString& field);

    // ---- the filter pickers (over Szuro) ------------------------------------
    RaktarSzuroValasztas& valasztas() { return m_valasztas; }
    const RaktarSzuroValasztas& valasztas() const { return m_valasztas; }
    // "Szűrési feltételek törlése": movement type, warehouses, stock number
    // and prefix, partner; then refresh.
    void SzuroTorles();

protected:
    // Both datasets on the main connection (owned by `parent` when given),
    // the header one on `fejSablon`, the lines one on `tetelSql` with its
    // key parameter :kod; the date filters on today.
    RaktarFejLista(TDM& dm, const QStringList& fejSablon, const QStringList& tetelSql, QObject* parent = nullptr);
    // The header statement's lines and values from Szuro.
    virtual void fejEpit(platform::db::Query& q) = 0;
    // The selected row's lines reread and SorValtozott told.
    void sorValtozas();

    TDM& m_dm;
    RaktarSzuroValasztas m_valasztas;

private:
    // Closes, builds and opens the header list, its row changes held.
    void fejNyitas();

    bool m_sorValtozasVarakozik = false;
};

class RaktarmozgasBizonylatok : public QObject, public RaktarFejLista {
    Q_OBJECT
public:
    explicit RaktarmozgasBizonylatok(TDM& dm, QObject* parent = nullptr);

    TZReadOnlyQuery raktar_mozgas_egyediZReadOnlyQuery;
    TZReadOnlyQuery raktar_mozgas_polcZReadOnlyQuery;

    // The exclusive warehouse of the logged user (0: none), read at show.
    int kizarolagosRaktar() const { return m_valasztas.kizarolagosRaktar(); }

    // At opening: date kind and sort reset, the user's exclusive warehouse
    // applied, the caches dropped, the list loaded.
    void FormShow() override;
    // The lines of the selected header and the serial and shelf rows of the
    // selected line.
    void TetelekMegnyit() override;
    void EgyediPolcMegnyit();

    RaktarSorAllapot sorAllapot() const;
    bool rendezheto(const QString& field) const override { return RaktarmozgasRendezheto(field); }

    // ---- the operations on the selected row -----------------------------------
    // Storno of a pure stock document; the new key or 0.
    int BizonylatSztorno();
    // A new stock document from the selected one in the entry window;
    // `javitas` first cancels it (asked).
    void BizonylatMasolas(bool javitas);
    // The new document is filled into `b` (opened here on the kind the
    // warehouses give) from the saved document `kod`.
    static void RaktarMasolatToltes(TDM& dm, int kod, docbuild::DocumentBuilder& b);
    // Every stock line's item into the label store (or its dialog).
    void CimkeRogzites();
    // The name of the connected database (the label rule); tests set it.
    std::function<QString()> adatbazisNev;

protected:
    // Built, then saved to the temporary folder for support.
    void fejEpit(platform::db::Query& q) override;

private:
    void fejCalcFields(platform::db::Dataset& ds);
    void sorCalcFields(platform::db::Dataset& ds);
    void beallitasOlvasas();
};

} // namespace documents::registers
