#pragma once

// The e-mail, fax and SMS lists on the master-table editor, and the
// subscriptions of a partner's contact address to e-mail lists.

#include <QtCore/QList>
#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

class TDM;

namespace crm {

enum class ListaFajta { Email, Fax, Sms };

master::MasterProfile listaProfile(ListaFajta fajta);
master::MasterHooks listaHooks(ListaFajta fajta);

// One e-mail list, as the subscription window lists it.
struct ListaSor {
    int kod = 0;        // the subscription's (left) or the list's (right)
    int listaKod = 0;
    QString nev;
};

// The subscriptions of one contact address. Every change needs the right
// to edit partners and leaves an "EMAILLISTA" audit row naming the list and
// the contact.
class EmailtarBejegyzesek {
public:
    EmailtarBejegyzesek(TDM& dm, int partnerKod, int emailtarKod)
        : m_dm(dm), m_partnerKod(partnerKod), m_emailtarKod(emailtarKod)
    {
    }

    // The lists the address belongs to (left), and those it does not (right).
    QList<ListaSor> bejegyzesek() const;
    QList<ListaSor> szabadListak() const;

    // Subscribes the address to the list; a list it already holds (another
    // workstation was quicker) adds nothing. True when a row was added.
    bool hozzaad(int listaKod);
    // Deletes one subscription; every subscription of the address.
    void torol(int bejegyzesKod);
    void torolMind();

private:
    void jog() const;
    void torolNaplozva(int bejegyzesKod);
    QString kapcsolat() const;
    TDM& m_dm;
    int m_partnerKod;
    int m_emailtarKod;
};

} // namespace crm
