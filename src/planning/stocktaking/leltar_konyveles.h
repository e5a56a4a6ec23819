#pragma once

// Posting a count: the surpluses and shortages of the count list become
// stock documents, built and saved through the document builder. All of it is
// one transaction: the stock lock first (so the book stock cannot move between
// the list and the documents), then every document; a refusal, an error or an
// interruption rolls everything back. Nothing here shows a window: the
// questions come before (ellenoriz, the price asker) and the message after.

#include <functional>
#include <optional>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/bizonylat.h"
#include "planning/stocktaking/leltar_lista.h"
#include "planning/stocktaking/polcos_leltar.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace planning::stocktaking {

// The windows that post a count; each differs in a few points (data below).
enum class LeltarAblak { Vak, Idokozi, Polcos };

struct LeltarAblakJellemzok {
    LeltarAblak ablak;
    QString menuPont;              // the right the posting needs
    int leltarFajta;               // idokozi of its rows
    bool szabadKeszletEllenorzes;  // a shortage above the free stock stops it
    bool teljesKeszletEllenorzes;  // a shortage above the total stock stops it
    bool felajanlottArral;         // the price box preset to 0.6 × the default price
    bool torlesAVegen;             // offers to delete the count at the end
};
const LeltarAblakJellemzok& leltarAblakJellemzok(LeltarAblak a);

// One row to post: an item with its counted and book quantity.
struct KonyvelendoSor {
    int tetelKod = 0;
    QString nev;
    platform::Decimal leltarozott, keszlet, hiany, tobblet;
    platform::Decimal utolsobeszerzesiar;
    bool szamolatlan = false;            // nothing counted: posted as counted 0
    // Shelf rows (the count by shelf package): the line's remark and shelf.
    QString tobbletMegjegyzes, hianyMegjegyzes;
    QString tobbletPolc, hianyPolc;
    QDateTime tobbletLejarat, hianyLejarat;
};

struct LeltarKonyvelesBeallitas {
    LeltarAblak ablak = LeltarAblak::Vak;
    int raktarKod = 0;
    bool bizomanyos = false;
    LeltarListaBeallitas lista;          // the blind count's list settings
    PolcosElemzesBeallitas polcos;       // the count by shelf package's analysis settings
    int hianyMozgasnem = 0;
    int tobbletMozgasnem = 0;            // normal mode
    bool szamlazas = true;               // consignment: invoice (else delivery note)
    bool visszavet = false;              // consignment: take the rest back
    int visszavetMozgasnem = 0;
    int celRaktar = 0;
    bool nyomtatas = true;               // print the saved documents on their layouts after the commit
};

// A price the posting asks for a surplus item without a last purchase price:
// the item's name and the proposed value of the price box; nullopt stops the
// posting ("Mégsem").
struct TobbletArKerdes {
    int tetelKod = 0;
    QString nev;
    platform::Decimal felajanlott;
    bool brutto = false;                 // the box holds a gross price
};
using TobbletArKerdezo = std::function<std::optional<platform::Decimal>(const TobbletArKerdes&)>;

// The purchase price of a surplus line: the last purchase price N when it
// has one, else the price box's value (gross when prices are handled gross),
// the other of the pair from the VAT rate r (percent), rounded to fillér half
// to even.
struct TobbletAr {
    platform::Decimal netto;
    platform::Decimal brutto;
};
TobbletAr tobbletAr(const platform::Decimal& utolsoBeszerzesiAr, const platform::Decimal& afaKulcs, bool brutto,
                    const platform::Decimal& doboz);

struct LeltarKonyvelesEredmeny {
    enum class Allapot { Kesz, Megszakitva, Hiba, Ures };
    Allapot allapot = Allapot::Ures;
    QString uzenet;                      // the final message's text
    QString cim;                         // and its title
    QList<TBizonylat> bizonylatok;       // saved and committed
    int utolsoLeltarKod = 0;             // the highest count row present at the start
};

// What a posting is about to write off, told before the user confirms it:
// the rows with stock that nobody counted (posted as counted 0) and the value
// of all shortages at the last purchase price.
struct LeltarKonyvelesOsszegzes {
    int szamolatlan = 0;                 // uncounted rows with stock
    platform::Decimal szamolatlanHiany;  // their shortage value
    platform::Decimal hianyErtek;        // the value of every shortage
    int hianySorok = 0;                  // rows with a shortage
};
LeltarKonyvelesOsszegzes leltarKonyvelesOsszegzes(const QList<KonyvelendoSor>& sorok);
// The posting's confirmation: the summary's lines (the values only when the
// user may see purchase prices), then the question `kerdes`.
QString leltarKonyvelesKerdes(const LeltarKonyvelesOsszegzes& o, bool ertekLathato, const QString& kerdes);

class LeltarKonyveles {
public:
    explicit LeltarKonyveles(TDM& dm);

    // The checks of the choices before anything is built: the message of the
    // first missing choice (empty: all set).
    static QString ellenoriz(const LeltarKonyvelesBeallitas& b);

    // The rows the posting would take, read now (outside any transaction):
    // for the price questions that must come before the transaction.
    QList<KonyvelendoSor> sorok(const LeltarKonyvelesBeallitas& b);

    // The surplus items that need a price asked, in list order.
    QList<TobbletArKerdes> arKerdesek(const LeltarKonyvelesBeallitas& b, const QList<KonyvelendoSor>& sorok);

    // Posts. `arak` holds the answered prices per item; an item that needs a
    // price and has none takes the proposed one. `megszakitva` is asked
    // between rows; `halad` gets the phase heading, the row number and the
    // row count. Throws nothing: every failure comes back as the result.
    LeltarKonyvelesEredmeny konyvel(const LeltarKonyvelesBeallitas& b, const QHash<int, platform::Decimal>& arak,
                                    const std::function<bool()>& megszakitva = {},
                                    const std::function<void(const QString&, int, int)>& halad = {});

private:
    // The price box's proposal: 0.6 × the item's net price of the default
    // forint price kind.
    QHash<int, platform::Decimal> felajanlottArak(const QList<int>& tetelKodok);

    TDM& m_dm;
};

} // namespace planning::stocktaking
