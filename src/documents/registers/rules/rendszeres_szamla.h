#pragma once

// Recurring documents from contracts, without the window: the list of
// running contracts (every filter value bound), the billing period a
// subject day gives, its clipping to the contract and to the months already
// billed, the fulfilment date, and the run that makes one invoice or proforma
// invoice per due contract and records its billed months with it.

#include <functional>
#include <optional>

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>

#include "data/z_query.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace documents::registers {

struct RendszeresIdoszak {
    QDate kezdet, veg;
    bool van() const { return kezdet.isValid() && veg.isValid(); }
};

// The whole calendar months a contract of `honapok` months per period,
// billed in advance (`elore`) or in arrears, is billed for on subject day
// `targynap`; none when no rule covers the combination.
RendszeresIdoszak SzamlazasiIdoszak(const QDate& targynap, int honapok, bool elore);

// The first line of the document's remark, from the period before clipping.
QString IdoszakSzoveg(const RendszeresIdoszak& idoszak, int honapok);

// The period clipped to the contract and to its billed span.
struct IdoszakVagas {
    QDate kezdet, veg;
    int teljesNapok = 0;   // N: the full period's days
    int napok = 0;         // D: the clipped period's days
    QString megjegyzes;    // the contract note (its start or end)
    bool szamlazhato = false;
};
// `kezdete`, `vege`: the contract's dates (`vege` invalid: open-ended);
// `szamlazott`: the billed span (nullopt: nothing billed yet).
IdoszakVagas IdoszakVagasa(const RendszeresIdoszak& idoszak, const QDate& kezdete, const QDate& vege,
                           const std::optional<std::pair<QDate, QDate>>& szamlazott);

// The fulfilment date of a document issued on `kelte`, due on `hatarido`,
// for a period ending `vege`; `eset` names the case ("1", "2", "3/a", "3/b").
QDate TeljesitesDatum(const QDate& kelte, const QDate& hatarido, const QDate& vege, QString* eset = nullptr);

// The list's filters; 0 / -1 / empty: not set.
struct RendszeresSzuro {
    int vonatkozoIdoszak = 0;  // 1, 2, 3, 6, 12
    int eloreSzamlazas = -1;   // 0 arrears, 1 advance
    int fizetesmod = 0;
    int partnerCsoport = 0;
    QString szam;
    QString szovegesKod;
    QString partnerKod;        // typed text; not a number lists nothing
    QString rendezoMezo = QStringLiteral("partner_kod");
    int rendezesIrany = 2;     // 1 descending, 2 ascending
};

// Builds the list statement (26 lines) and binds the values.
void EpitSzerzodesLista(const RendszeresSzuro& s, const QDateTime& most, platform::db::Query& q);

class RendszeresSzamla : public QObject {
    Q_OBJECT
public:
    explicit RendszeresSzamla(TDM& dm, QObject* parent = nullptr);
    TDM& dm() const { return m_dm; }

    TZReadOnlyQuery Szerzodes_fejZQuery;
    TZReadOnlyQuery szerzodesZQuery;

    RendszeresSzuro Szuro;
    int RaktarKod = 0;
    QDate Targynap;
    bool LeallitasKerve = false;
    bool Fut = false;

    // At show: caches dropped, the exclusive warehouse preset, filters
    // cleared, subject day = the server's date at the last presence sign.
    void FormShow();
    void Megnyit();
    int kod() const;
    // The logged user works in an exclusive warehouse (the warehouse filter
    // is not offered).
    bool kizarolagosRaktar() const;
    // The name of the warehouse filter (empty without one).
    QString raktarNev() const;

    // "Számlázás indítása": the saved documents' keys, in list order.
    QList<int> Inditas();
    void Leallitas() { LeallitasKerve = true; }

    // Progress (the window shows it); unset: nothing.
    std::function<void(const QString& szoveg, int maximum)> folyamatMutat;
    std::function<void(int pozicio, const QString& szoveg)> folyamatLepes;
    std::function<void()> folyamatRejt;
    // Called before each contract (the window processes its events).
    std::function<void()> esemenyek;

    // One contract: true when the run goes on (saved or skipped), false when
    // its document was refused (the run stops). `ujKod` the saved key.
    bool SzerzodesSzamlazasa(int szerzodesKod, int& ujKod);

private:
    TDM& m_dm;
};

} // namespace documents::registers
