#pragma once

// A production sheet and its run. The sheet names the products, the three
// warehouses and the three movement types; the run posts, in one
// transaction on the main connection, up to four documents under one
// production number: the materials to the plant (A), their consumption (B),
// the products into the plant's stock (C) and the products on to the
// finished-goods warehouse (D). Nothing here shows a window: the checks and
// the requirement come before, the message and the prints after.

#include <functional>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "data/bizonylat.h"
#include "planning/production/gyartas_szukseglet.h"
#include "platform/decimal/decimal.h"

class TDM;
struct TRaktarInfo;

namespace planning::production {

// The three warehouses and the three movement types of a run.
struct LapRaktarak {
    int anyagRaktar = 0;               // forras_raktar_kod "Alapanyag:"
    int keszaruRaktar = 0;             // cel_Raktar_kod "Készáru:"
    int uzemRaktar = 0;                // gyarto_raktar_kod "Gyártó üzem:"
    int felhasznalasMozgasnem = 0;
    int keszletrevetelMozgasnem = 0;
    int raktarakkozottMozgasnem = 0;
};

struct GyartasLap : LapRaktarak {
    QDate kelte;
    QString bizonylatszam = QStringLiteral("-");
    QString megjegyzes;
    QString gyartasiszam;              // empty: the run forms it
    int atvevoKod = 0;
    QList<TermekSor> sorok;
};

// The user's defaults and which of the six fields the user may change.
struct LapBeallitas : LapRaktarak {
    bool anyagRaktarModosithato = false, keszaruRaktarModosithato = false, uzemRaktarModosithato = false;
    bool felhasznalasModosithato = false, keszletrevetelModosithato = false, raktarakkozottModosithato = false;
    bool automatikusNyomtatas = false; // gyartas_bizonylatai_automatikusan_nyomtatodnak
    bool kizarolagosRaktar = false;    // a user bound to one warehouse may not produce
};

// A choice of a list: code and name.
struct Valasztek {
    int kod = 0;
    QString nev;
};

// The progress headings of the run's four documents, in posting order.
inline const QString kFejlecAnyagMozgatas = QStringLiteral("Alapanyag készlet mozgatása folyamatban.");
inline const QString kFejlecFelhasznalas = QStringLiteral("Anyagfelhasználás könyvelése folyamatban.");
inline const QString kFejlecKeszletrevetel = QStringLiteral("Gyártott tételek készletrevétele folyamatban.");
inline const QString kFejlecKeszaruMozgatas = QStringLiteral("Készáru mozgatása folyamatban.");

struct GyartasEredmeny {
    bool sikeres = false;
    QString uzenet;                    // the failure's text and title
    QString cim;
    QString gyartasiszam;
    QList<TBizonylat> bizonylatok;     // saved and committed, in posting order
};

class GyartasInditas {
public:
    explicit GyartasInditas(TDM& dm);

    // The logged user's `_setup` row.
    LapBeallitas beallitas();
    // An empty sheet with the user's defaults, dated now.
    GyartasLap ujLap();

    // Choice lists: the material and finished-goods warehouses, the plants,
    // and the movement types of one kind (2 consumption, 1 receipt, 3
    // transfer) limited to production.
    QList<Valasztek> raktarak();
    QList<Valasztek> uzemek();
    QList<Valasztek> mozgasnemek(int tipus);

    // A product line: only an item of type 2 or 3.
    static std::optional<Elutasitas> termekEllenoriz(int tetelTipus);
    // A line's quantity rounds to a whole number other than 0.
    static std::optional<Elutasitas> mennyisegEllenoriz(const platform::Decimal& mennyiseg);

    // The checks before the requirement (first failing one).
    std::optional<Elutasitas> ellenoriz(const GyartasLap& lap);
    // The requirement of the sheet, exploded, for the requirement window.
    void szukseglet(const GyartasLap& lap, GyartasSzukseglet& sz);

    // The heading of the run's first document (the materials' transfer, or
    // their consumption when they are taken in the plant).
    static QString elsoFejlec(const GyartasLap& lap);
    // Posts the run. `halad` gets the phase heading, the row and the row
    // count; it runs inside the run's transaction, so it only shows. Prints the saved documents after the commit when the user's
    // setting asks. Throws nothing: a failure rolls everything back and
    // comes back as the result.
    GyartasEredmeny futtat(const GyartasLap& lap, const GyartasSzukseglet& sz,
                           const std::function<void(const QString&, int, int)>& halad = {});

private:
    // The checks with the settings and the plant warehouse as read once.
    std::optional<Elutasitas> ellenoriz(const GyartasLap& lap, const LapBeallitas& b, const TRaktarInfo& uzem);
    TDM& m_dm;
};

} // namespace planning::production
