#pragma once

// What the three small price dialogs of the document-entry window decide,
// without their widgets: the price picker of a line (the item's price
// kinds, campaign prices and last purchase prices, a discount on a chosen
// base), the total modifier (every line re-priced towards a new total or
// from its list price) and the shipping-cost split (the cost on the header,
// shares on the lines). The dialogs bind their edits to these and call
// their actions; tests drive them hidden.

#include <functional>

#include <QtCore/QString>

#include "data/z_query.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace documents::entry {

class DocumentSession;

// The text a split shows when its divisor adds up to nothing.
QString nullasAlapUzenet();

// The price picker ("Egységár szerkesztő").
class EgysegarSzerkeszto {
public:
    // The bases the discount applies to.
    enum class Alap { Alapertelmezett, Jelenlegi, Rejtett, Valasztott };

    explicit EgysegarSzerkeszto(TDM& dm);

    // Set by the caller before FormShow().
    int tetelKod = 0;
    platform::Decimal alapertelmezettAr; // the default price as the line enters it
    platform::Decimal jelenlegiAr;       // the price edit's value
    platform::Decimal rejtettOsszeg;     // total of the lines not shown on the main document

    // Reads the reference price and opens the offers; `listaarrolIndul`
    // starts from the default price (an owner's switch).
    void FormShow(bool listaarrolIndul);

    platform::Decimal referenciaAr;        // net price of the default forint price kind
    platform::Decimal jelenlegiKedvezmeny; // discount of the current value, whole percent
    bool rejtettValaszthato = false;
    Alap alap = Alap::Jelenlegi;
    platform::Decimal kedvezmeny;          // "Alkalmazott kedvezmény:"
    platform::Decimal eredmeny;            // "Végeredmény:"

    // The result from the base and the discount.
    void Szamitas();
    // The base chosen; a choice of the hidden total while it is 0 stays on
    // the current value.
    void setAlap(Alap a);
    void setKedvezmeny(const platform::Decimal& d);

    // The offers, one row per price: kod, szoveg1, szoveg2, egysegar,
    // egysegar_brutto, alapertelmezett and the calculated ar, kedvezmeny.
    TZQuery ZQuery_egysegarak;
    // Whole-percent discount of `ar` against the reference price (0 when
    // there is no reference price).
    platform::Decimal kedvezmenyOf(const platform::Decimal& ar) const;
    // The offer's description: the name, and the quantity band unless empty or "0-0".
    static QString arLeiras(const QString& szoveg1, const QString& szoveg2);

private:
    TDM& m_dm;
};

// The total modifier ("Végösszeg módosító ablak").
class VegosszegModosito {
public:
    enum class Oldal { Vegosszeg, Listaar };

    // `mezo`: the header's total field that was clicked (netto_vegosszeg,
    // brutto_vegosszeg).
    VegosszegModosito(DocumentSession& s, const QString& mezo);

    void FormShow();
    QString mezo;
    QString cimke;                 // "Nettó végösszeg:" / "Bruttó (fizetendő) végösszeg:"
    platform::Decimal kiindulo;    // the starting total
    platform::Decimal ujOsszeg;    // CurrencyEdit1
    platform::Decimal kedvezmeny;  // RxCalcEdit_kedv
    platform::Decimal listaarKedvezmeny; // RxCalcEdit_kedv_listaar
    Oldal oldal = Oldal::Vegosszeg;

    // A discount changed: the new total follows it.
    void kedvezmenyValtozott();
    // "Módosítás (F10)": re-prices every line. False when refused (shown);
    // the document is then as it was before the run. `lepes` reports each
    // line done (line number, count).
    bool Modositas(const std::function<void(int, int)>& lepes = {});

private:
    DocumentSession& m_s;
};

// The shipping-cost split ("Szállítási költség felosztás a tételekre").
class SzallitasFelosztas {
public:
    explicit SzallitasFelosztas(DocumentSession& s);

    // Reads the header's shipping partner, document number and forint cost.
    void FormShow();
    int partnerKod = 0;
    QString partnerNev;
    QString bizonylatszam;
    platform::Decimal koltseg;   // forints
    bool mennyisegAlapjan = false;
    QString koltsegCimke;        // "Szállítási költség bruttó:" / "... nettó:"

    // The partner edit's Delete.
    void partnerTorles();
    void setPartner(int kod);
    // F2 or the partner button: the partner master in pick mode on the
    // suppliers, standing on the current shipping partner.
    void partnerValasztas();

    // "Felosztás": the cost onto the header and its shares onto the lines.
    // False when refused (shown); the document is then as it was.
    bool Felosztas();
    // Whether the document records a shipping cost (the action's image).
    static bool vanKoltseg(DocumentSession& s);

private:
    DocumentSession& m_s;
};

} // namespace documents::entry
