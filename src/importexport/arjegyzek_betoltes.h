#pragma once

// A supplier's price list (a spreadsheet or a dBase table) sets one price
// kind of the matching items. Loading matches the file against the filtered
// items into the work table under this window's own run number (from a
// sequence, so two windows never share one); the check list shows the
// current and the new prices; repricing writes every row matched to exactly
// one item, all in one run (one transaction, items locked, stamped, one
// audit row). Rules only.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/tetel_csoportos_modositas.h"
#include "platform/cells/cell_reader.h"
#include "platform/decimal/decimal.h"
#include "settings/bulk/tomeges_futas.h"

class TDM;

namespace importexport {

class ArjegyzekBetoltes {
public:
    explicit ArjegyzekBetoltes(TDM& dm);

    // The match status of a loaded row.
    enum ArStatusz { NincsKapcsolat = 0, Azonositott = 1, NemAzonosithato = 2, NullaAr = 3 };

    // The filters ("Érintettek köre"): the shared item filters plus three
    // prefix filters of their own.
    CsoportosSzurok szurok;
    QString vtsz, besorolas, fokonyviszam;
    // The check list's order: 0 name, 1..3 the name lines, 4 classification,
    // 5 ledger account.
    int sorrend = 0;

    int egysegarKod = 0;   // the price kind repriced
    int azonositoMezo = 0; // index into azonositoMezok()
    bool brutto = false;   // the loaded prices are gross
    int azonositoOszlop = -1;
    int arOszlop = -1;

    // The item fields an identifier is compared with, in the choice's order.
    static QStringList azonositoMezok();

    // The run number; taken from the sequence at first use.
    int alkalom();

    // Reads the file and returns its column names (the header line of a
    // sheet, the field names of a dBase table); nothing, with the reason in
    // `hiba`, when it cannot be read.
    std::optional<QStringList> fajl(const QString& utvonal, QString* hiba = nullptr);
    bool dbase() const { return m_dbase; }

    static QString betoltesKerdes();
    static QString atarazasKerdes();
    static QString keszUzenet();

    struct Betoltes {
        int db = 0;                // rows loaded
        bool megszakitva = false;
        QString duplikalt;         // the message on identifiers loaded twice for an item
        bool elonezheto = false;   // preview and repricing may follow
    };
    // Loads and matches the file (the run's earlier rows go first). `halad`
    // gets the position and the count; false stops (the rows so far stay).
    Betoltes betolt(const std::function<bool(int pos, int db)>& halad = {});

    struct Sor {
        int kod = 0;
        QString nev, sor2, sor3, sor4, mee, tetelAzonosito, besorolas, szovegesKod;
        std::array<QString, 6> fajtak;
        platform::Decimal afa, netto, brutto;
        bool vanBe = false; // a loaded price of this run
        platform::Decimal be, ujNetto, ujBrutto;
    };
    // The filtered items with their current and (where loaded) new prices.
    std::vector<Sor> lista() const;
    // The check list as one statement for the report (the new prices
    // computed here, passed in as values): kod, lang_0000040e, sor2..sor4,
    // szoveges_kod, egysegar, egysegar_brutto, uj_egysegar,
    // uj_egysegar_brutto (null where no price was loaded).
    QString listaSql(QVariantList& params) const;
    int sorokSzama();
    int azonositottDb();
    int statusz(int tetelKod); // the run's status of an item; -1 when not loaded

    // Reprices the rows matched to exactly one item with a price other than
    // 0. Needs the right to change items.
    bulk::Futas atarazas(const std::function<bool(int pos, int db)>& halad = {});

    // Removes the run's work rows (the window's closing).
    void lezar();

private:
    QString szuro(QVariantList& params) const;
    QString rend() const;
    QString mezoKifejezes() const;
    TDM& m_dm;
    int m_alkalom = 0;
    bool m_dbase = false;
    std::optional<platform::cells::Sheet> m_sheet;
};

} // namespace importexport
