#pragma once

// The rules of the compose window ("Email küldés"), without the window:
// the address list, what choosing a recipient does to the partner, and the
// send through the data module's queue with the owner firm as sender.

#include <QtCore/QList>
#include <QtCore/QString>

class TDM;

namespace crm {

// One row of the address list: a contact address of a partner.
struct CimzettSor {
    int kod = 0;
    int partnerKod = 0;
    QString nev;
    QString email;
    QString emailEgyben;  // name, " <", address, ">"
    QString partnerNev;
    bool szamlaCimzett = false;  // the partner's address for invoices
    bool alapertelmezett = false; // the partner's default address
};

// Whether `text` names exactly one mailbox: an address, or a display name
// followed by one address in angle brackets; no line break, no second
// address.
bool egyCimzett(const QString& text);

class EmailKuldes {
public:
    explicit EmailKuldes(TDM& dm) : m_dm(dm) {}

    // -- window state --------------------------------------------------------
    int partnerKod = 0;
    QString partnerNev;
    int sablonKod = 0;
    QString sablonNev;
    QString targy;
    QString szoveg;
    QString csatolmany;
    // The recipient: the chosen row (index into cimek(); -1: none, the text
    // typed) and the text.
    int valasztott = -1;
    QString cimzett;

    // Rereads the address list (every non-empty contact address, or only the
    // partner's when one is set, by contact name) and chooses its first row,
    // or none when it is empty.
    void cimekFrissitese();
    const QList<CimzettSor>& cimek() const { return m_cimek; }
    // A row chosen (-1: none): no row clears the partner; a row of another
    // partner (not 0) makes that one the partner.
    void valaszt(int sor);
    // The recipient typed by hand: no row is chosen.
    void begepel(const QString& text);
    // Forgets the partner (Del in its box).
    void partnerTorles();
    // A document's mail (from its preview): the document's partner (0:
    // none). The list then offers only that partner's addresses and chooses
    // its invoice address, else its default one, else its first; with no
    // address, or no partner, no recipient is chosen: never another
    // partner's.
    void dokumentumPartnere(int kod);
    // A partner picked in the partner master.
    void partnerValaszt(int kod, const QString& nev);

    // "Küldés (F10)": a typed recipient files no event; a recipient that is
    // not one address is refused ("A címzett e-mail címe hibás!"). The
    // queue's key, or 0/-1 as the data module reports.
    int kuld();

private:
    TDM& m_dm;
    QList<CimzettSor> m_cimek;
    bool m_dokumentum = false; // the partner is the mailed document's
};

} // namespace crm
