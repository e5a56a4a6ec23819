#pragma once

// The supplier invoice register without its window: how the header's and a
// VAT line's amounts follow each other, the checks of a save, and the
// writes: a new invoice with its one VAT line, an edited one with its single
// line, a deleted one with (when asked) its cash movements, each in one
// transaction; the immediate payment of a new invoice after it stands; the
// list statement with every filter value bound.

#include <functional>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

class TDM;

namespace platform::db {
class Connection;
class Dataset;
class Query;
}

namespace documents::registers {

using OptDecimal = std::optional<platform::Decimal>;

// Net, VAT, gross and payable of a header or a VAT line; empty: not filled.
struct SzsOsszegek {
    OptDecimal netto, afa, brutto, fizetendo;
};

// A supplier is foreign when its country, trimmed and in upper case, is not
// empty and does not begin with "MAGYAR"; its VAT is 0.
bool SzsKulfoldi(const QString& orszag);

// Amounts round to whole units of a forint invoice and to cents of any other
// currency, halves to even.
platform::Decimal SzsKerekit(const platform::Decimal& d, const QString& deviza);

// The rules, `rate` the VAT key's percent. `kulfoldi` only on the header.
void SzsNettoValtozott(SzsOsszegek& o, const platform::Decimal& rate, bool kulfoldi, const QString& deviza,
                       bool fejlec = true);
// A typed gross stays: VAT from its net share, the net the rest.
void SzsBruttoValtozott(SzsOsszegek& o, const platform::Decimal& rate, bool kulfoldi, const QString& deviza,
                        bool fejlec = true);
// VAT unrounded from the net, gross = net + VAT, then the gross rule.
void SzsAfakulcsValtozott(SzsOsszegek& o, const platform::Decimal& rate, bool kulfoldi, const QString& deviza,
                          bool fejlec = true);
void SzsFizetendoValtozott(SzsOsszegek& o);

// A header as the window posts it.
struct SzallitoiSzamla {
    int kod = 0;
    QString bizonylatszam;
    int bizonylat_fajta = 0;
    int partner_kod = 0;
    QDate kelte, telj_datum, fiz_hatarido;
    int fizetesmod_kod = 0;
    int afakulcs_kod = 0;
    SzsOsszegek osszeg;
    QString deviza_nev = QStringLiteral("HUF");
    platform::Decimal deviza_arfolyam = platform::Decimal(1);
    QString megjegyzes;
    int projekt = 0;
    int penzeszkoz_kod = 0;
    int partner_bank = 0;
    QString kapcsolt_fokonyviszam;
};

// The first refusal of a save (empty: none) and the field it concerns.
struct SzsHiba {
    QString szoveg;
    QString mezo;
};
SzsHiba SzsEllenorzes(const SzallitoiSzamla& sz);

// A VAT line's gross is its net plus its VAT (an empty amount counts as 0):
// the refusal, or empty.
QString SzsTetelHiba(const SzsOsszegek& o);

// The VAT lines of an invoice, summed.
struct SzsSorosszeg {
    int db = 0;
    platform::Decimal netto, afa, brutto;
};
SzsSorosszeg SzsSorokOsszege(platform::db::Connection& conn, int fejKod);
// With two VAT lines or more the header's net, VAT and gross are the sums
// of its lines (one line follows the header, none leaves it free): the
// refusal naming both, or empty.
QString SzsOsszegEgyezes(const SzsOsszegek& fej, const SzsSorosszeg& sorok);
// The same, with the lines as the database holds them now.
QString SzsOsszegEgyezes(platform::db::Connection& conn, int fejKod, const SzsOsszegek& fej);

// The cash desks and bank accounts a supplier invoice may debit: those of
// the payment method's kind (deferred payment: bank), the invoice's currency
// first; columns kod, szoveg ("name (currency)"), deviza_nev, alapertelmezett.
void EpitSzsPenzeszkozLista(platform::db::Query& q, int fizetesmodKod, const QString& deviza);

// The window's statements: the invoices (the order and filter lines left
// empty up to 30), the VAT keys, and the lines of one invoice (:fej_kod).
QStringList SzsListaSql();
QString SzsAfaKulcsokSql();
QStringList SzsTetelekSql();
// The cash movements booked on invoice `kod`.
int SzsPenzmozgasok(TDM& dm, int kod);
// Inside the delete's transaction: the invoice's lines go, and its cash
// movements with them when `mozgasokkal`.
void SzsTorlesElott(platform::db::Connection& conn, int kod, bool mozgasokkal);
// The account taken when an invoice has none: the first default one in the
// invoice's currency, else the first of the list; 0 for an empty list.
int SzsAlapPenzeszkoz(platform::db::Dataset& lista, const QString& deviza);
// The supplier's bank accounts after an empty first row of key 0; columns
// kod and info_sor ("account / bank", empty without an account number).
void EpitSzsPartnerBankLista(platform::db::Query& q, int partnerKod);
// The project as the panel names it: place; description; remark, or "-".
QString SzsProjektSzoveg(TDM& dm, int projekt);

// The list's filters.
enum class SzsDatumMezo { Kelte, TeljDatum, FizHatarido };
struct SzsSzuro {
    QString bizonylatszam;
    QString fokonyviszam;
    QString iktato;          // typed register number; not a number: 0
    int partner = 0;
    int fizetesmod = 0;
    SzsDatumMezo datumMezo = SzsDatumMezo::Kelte;
    QDate datum1, datum2;
    bool forditottAdozas = false; // only invoices with a reverse-charge line
    QString rendezoMezo = QStringLiteral("kod");
    int rendezesIrany = 2;
    bool devizaElol = false;
};
void EpitSzallitoiSzamlakLista(const SzsSzuro& s, platform::db::Query& q);

// The reactions of a header row being edited in `ds` (a query over
// szallitoi_szamlak): the amounts by the rules above, the supplier's
// snapshot, the dates filling each other's empty places, the rate of a new
// currency. Installed again after every opening (the fields are new then).
void SzsMezoSzabalyok(TDM& dm, platform::db::Dataset& ds);
// The same amount rules on a VAT line being edited in `sor` (fields
// afakulcs_kod, netto_vegosszeg, afa_vegosszeg, brutto_vegosszeg), rounded in
// the invoice's currency that `deviza` gives.
void SzsSorSzabalyok(TDM& dm, platform::db::Dataset& sor, std::function<QString()> deviza);
// The header row of `ds` as the writer takes it.
SzallitoiSzamla SzsSorbol(platform::db::Dataset& ds);

class SzallitoiSzamlak {
public:
    explicit SzallitoiSzamlak(TDM& dm);

    // The partner snapshot and the defaults of a new header.
    void UjFejlec(SzallitoiSzamla& sz);
    // The whole save: checks (refusal shown, false), then one transaction.
    // A new invoice gets its VAT line with it; an edited one rewrites its
    // single line, and with several lines its totals must be theirs (else
    // refused, nothing written). The immediate payment of a new invoice follows its commit.
    bool Rogzites(SzallitoiSzamla& sz, bool uj);
    // A VAT line added, changed or removed: header totals rebuilt with it.
    // A line whose gross is not its net plus VAT, or a user without the
    // edit right, is refused (platform::UserError) before anything is
    // written.
    int TetelRogzites(int fejKod, int tetelKod, int afakulcs, const SzsOsszegek& o);
    void TetelTorles(int tetelKod);
    // Asks, then deletes (the linked movements too when the second question
    // says so) in one transaction; false when nothing was deleted.
    bool Torles(int kod);

    // The immediate payment of a new invoice, after its commit.
    void AzonnaliFizetes(const SzallitoiSzamla& sz);
    // Inside the caller's transaction, after the header row is written:
    // a new invoice's single VAT line, an edited one's single line rewritten.
    void SorokIrasa(const SzallitoiSzamla& sz, bool uj);

    // The rights of the logged user (torzs_jog_szallitoi_szamlak_i/_e/_d).
    bool jog(char fajta) const;
    // The same, telling the user when the right is missing.
    bool jogUzenettel(char fajta);
    // The same, refusing (platform::UserError) when it is missing.
    void jogKell(char fajta);

private:
    QString nincsJogSzoveg();
    void fejTotalok(int kod);
    TDM& m_dm;
};

} // namespace documents::registers
