#pragma once

// Contracts ("Szerződések") without any window: the contract list on the
// master-table editor with its filters, the defaults of a new contract, the
// partner and movement-type checks, the document kind's movement type, the
// partner's address list and the export of the list.

#include <memory>

#include <QtCore/QList>
#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

class TDM;

namespace crm {

// What the window keeps besides its editor: the partner it was opened for
// (0: every partner) and the list's filters.
struct SzerzodesAllapot {
    int PartnerKod = 0;
    bool csakAktiv = true;
    int idoszak = 0;      // months (1, 2, 3, 6, 12); 0: every period
    int irany = -1;       // 0 arrears, 1 advance; -1: both
    int fizetesmod = 0;   // 0: every payment method
};

// A setting of the logged user read from its row (szamla_mozgasnem,
// kiskermod, ...; 0 when unset).
int felhasznaloBeallitas(platform::db::Connection& db, const char* column);

// The billing periods and their captions, in the order offered.
struct IdoszakNev {
    int honap;
    const char* nev;
};
const QList<IdoszakNev>& idoszakok();
// "1 hónap" ... "1 év"; empty for any other value.
QString idoszakSzoveg(int honap);

master::MasterProfile szerzodesekProfile();
master::MasterHooks szerzodesekHooks(TDM& dm, std::shared_ptr<SzerzodesAllapot> allapot);

// Partner_kod_ellenorzes: whether the partner is a customer or a
// customer-supplier.
bool Partner_kod_ellenorzes(platform::db::Connection& db, int partnerKod);
// The refusal when it is not.
QString partnerHibaSzoveg();
// Mozgasnem_kod_ellenorzes: whether the movement type is one an invoice may
// use (an issue of invoices, not a storno type).
bool Mozgasnem_kod_ellenorzes(platform::db::Connection& db, int mozgasnemKod);
QString mozgasnemHibaSzoveg();
// The allowed movement types' statement.
QStringList mozgasnemLista();

// A chosen partner on the contract being edited: its payment method and
// days come with it. Refused (partner 0 and the message) when it is neither
// a customer nor a customer-supplier.
void setPartner(TDM& dm, master::MasterEditor& ed, int partnerKod);
// The document kind: 5 takes the user's invoice movement type, 9 none.
void setBizonylatFajta(TDM& dm, master::MasterEditor& ed, int fajta);

// The partner's addresses for "Vevő címe:" and "Postai cím:": its own
// (code 0, "Székhely") first, then its address book.
struct CimSor {
    int kod = 0;
    QString szoveg;
};
QList<CimSor> cimLista(platform::db::Connection& db, int partnerKod);

} // namespace crm
