#pragma once

// The datasets of the main documents window, without the window: the header
// list selected from the window's kind and filters (the statement's numbered
// lines rewritten before every open, every value bound), the lines, serial
// and shelf rows of the selected document, the calculated fields of every
// listed header and the way a grid row is drawn.

#include <functional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>

#include "data/z_query.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace documents::registers {

// Which date the two date pickers filter on.
enum class DatumSzures { Kelte, TeljDatum, FizHatarido };
// The "minden" / "nyitott" / "lezárt" radio buttons of the picking and of the
// work-sheet lists.
enum class NyitottSzures { Minden, Nyitott, Lezart };

// Everything the header list is selected and ordered by: the window's state
// and controls. Codes are 0 and texts empty when the filter is not set.
struct FoBizonylatSzuro {
    int Fajta = 0;
    DatumSzures datumSzures = DatumSzures::Kelte;
    QDate datum1;
    QDate datum2;

    int partnerKod = 0;
    int mozgasnemKod = 0;
    int fizetesmodKod = 0;
    int uzletkotoKod = 0;
    int forrasRaktarKod = 0;
    int celRaktarKod = 0;

    // "Projekt kód:" applies while its panel is shown and the text is an
    // integer.
    bool projektLathato = false;
    QString projekt;
    QString hivszam;

    // "Bizonylatszám:": letter prefix, number, year.
    QString betujel;
    QString bizonylatszam;
    int ev = 0;

    // Quote/acceptance status: applies while its panel is shown and the box
    // is ticked; the radio buttons 0..3 filter on `rendben` 0, 1, -1, 2.
    bool statuszLathato = false;
    bool statuszSzures = false;
    int statuszIndex = 0;

    QString megjegyzes;

    // "Bizonylatok köre:" (item 0..5), while its panel is shown.
    bool korLathato = false;
    int bizonylatokKore = 0;

    bool megNemSzamlazottak = false;    // kind 9
    bool toroltekMegjelenitese = false; // kind 9
    bool forditottakTiltva = true;      // kinds 9..12
    bool sztornoRejtes = false;
    NyitottSzures komissio = NyitottSzures::Minden; // picking kinds
    NyitottSzures munkalap = NyitottSzures::Minden; // kind 25
    QString munkalapStatusz;                        // work-sheet status code
    QString kezbesitesiAzonosito;

    // The creator filter of the command line ("/c_userid=NAME"), upper case.
    QString cUserid;

    // Sort field (empty: no ORDER BY) and direction (1 descending, 2
    // ascending).
    QString rendezoMezo;
    int rendezesIrany = 1;

    // For the list print: the currency first in the order, and the documents
    // taken over from older systems ("IMPORTED") left out.
    bool devizaElol = false;
    bool importaltNelkul = false;
};

// Line numbers of the header statement (counting from 0).
namespace fej_sor {
constexpr int Oszlopok = 0;
constexpr int SzamlaJoin = 20;       // kept empty: the unbilled filter needs no join
constexpr int Datum = 21;
constexpr int Fajta = 22;
constexpr int Statusz = 31;
constexpr int Torolt = 42;          // the deleted condition, a line of its own
constexpr int ImportaltNelkul = 43; // the list print's extra condition
constexpr int Rendezes = 44;        // ORDER BY
constexpr int Sorok = 49;
} // namespace fej_sor

// The 49 lines of the header statement before any is replaced.
QStringList FoBizonylatFejSablon();

// The statement of the selected document's lines, its key bound as ":kod".
QString FoBizonylatTetelSql();

// The kinds the list selects by own or source kind (kind 101 also lists 106
// and 107).
QList<int> FoBizonylatFajtak(int fajta);

// The value of the creator filter in the command-line parameters (compared
// upper-cased, "/C_USERID=NAME" → "NAME"); empty when not given.
QString KeszitoSzuroParancssorbol(const QStringList& arguments);

// Whether the header list can be ordered by the field: a column of the
// statement's own (calculated fields cannot).
bool FoBizonylatRendezheto(const QString& field);

// Rewrites the statement's lines and binds every value of the state into
// `q` (previous parameters are dropped). The sort line uses the order builder
// of `q` once it has been opened. Throws nothing for bad input: a project text
// that is not an integer drops the condition, an unknown sort field drops the
// order.
void EpitFoBizonylatFej(const FoBizonylatSzuro& szuro, platform::db::Query& q);

// What a main-grid row needs for its look.
struct FoBizonylatSorAdat {
    int torolve = 0;
    int sztornozottKod = 0; // ≠ 0: a storno document
    int sztornozoKod = 0;   // ≠ 0: a cancelled document
    QString cUserid;
    platform::Decimal tartozas;
    QDate fizHatarido;
    bool vanStatusz = false; // work-sheet row with a status
    qint64 szin = 0;          // the status colour, BGR
};

struct FoBizonylatSorStilus {
    bool athuzott = false;
    QColor szoveg;  // invalid: the grid's own
    QColor hatter;  // invalid: the grid's own
};

// The look of one row of the list of kind `fajta` at time `most`; `kijelolt`
// is true for a selected or focused row.
FoBizonylatSorStilus FoBizonylatSorKinezet(const FoBizonylatSorAdat& sor, int fajta, const QDateTime& most,
                                           bool kijelolt);

// The window's datasets and their rules.
class FoBizonylatokLista : public QObject {
    Q_OBJECT
public:
    // `conn`: the connection the datasets read on.
    FoBizonylatokLista(TDM& dm, platform::db::Connection& conn, QObject* parent = nullptr);

    TDM& dm() const { return m_dm; }

    TZQuery raktar_mozgas_fej_ZQuery;
    TZReadOnlyQuery raktar_mozgas_ZReadOnlyQuery;
    TZReadOnlyQuery raktar_mozgas_egyediZReadOnlyQuery;
    TZReadOnlyQuery raktar_mozgas_polcZReadOnlyQuery;
    TZQuery Raktar_mozgasZQuery;
    TZQuery munkalap_statuszokZQuery;

    // The state the next open uses.
    FoBizonylatSzuro Szuro;

    // Builds the statement from Szuro (a number search first sets the dates
    // to the whole year of Szuro.ev), writes it to the temporary folder
    // ("FoBizonylatok_Form_raktar_mozgas_fej_ZQuery.sql") and opens the
    // header list; the line list follows the selected header. A failing open
    // leaves the list closed and rethrows the database error.
    void Megnyit();
    // Reopens and stands on the row that was selected (when still listed).
    void Frissit();
    // The lines of the selected header (none when the list is empty); the
    // line list follows every change of the selected header by itself.
    void TetelekMegnyit();
    // Called after the selected header changed (open or scroll), once its
    // lines have been read.
    std::function<void()> SorValtozott;
    // Serial/lot and shelf rows of a line; one line by key.
    void EgyediMegnyit(int rmKod);
    void PolcMegnyit(int rmKod);
    void RaktarMozgasMegnyit(int kod);
    void StatuszokMegnyit();

    // The selected header's key (0: none) and every listed key in list order.
    int kod() const;
    QList<int> kodok();

    // The look data of a visible row without scrolling.
    FoBizonylatSorAdat sorAdat(int row);

    // The clock of the row look (tests fix it).
    void setOra(std::function<QDateTime()> ora) { m_ora = std::move(ora); }
    QDateTime most() const { return m_ora ? m_ora() : QDateTime::currentDateTime(); }

private:
    void sorValtozott();
    void fejCalcFields(platform::db::Dataset& ds);

    TDM& m_dm;
    std::function<QDateTime()> m_ora;
    std::vector<int> m_sorMezok; // field positions of the row look
    std::vector<platform::db::Field*> m_calcMezok; // the calculated fields' fields, found when first read
    // While a refresh reopens the list to go back to its row, the first
    // row's lines are not read: the move reads the lines of the row it lands on.
    bool m_sorValtozasVarakozik = false;
};

} // namespace documents::registers
