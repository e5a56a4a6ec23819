#pragma once

// What the delivery-note collecting dialog ("Szállítólevelek gyűjtése")
// decides, without its widgets: the filters (dates, partners, movement type,
// remark, warehouses, project, currency), the four lists (delivery notes,
// project hand-overs, advance invoices, work sheets), the listed documents
// and the choice the document-entry window loads. Every filter value goes
// to the server bound.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/z_query.h"

class TDM;

namespace documents::entry {

class SzallitokGyujtese {
public:
    // The list buttons, by the kind they list.
    enum class Lista { Szallito = 4, ProjektSzallito = 13, Eloleg = 16, Munkalap = 25 };

    explicit SzallitokGyujtese(TDM& dm);

    // Inputs, set by the caller before FormShow().
    int partnerKod = 0;
    int projektKod = 0;
    int raktarKod = 0;
    QString deviza;
    QDate datum1, datum2;

    // Resets the filters to the inputs, presses "Szállítólevelek" and lists.
    void FormShow();
    // A list button: warehouses, movement type and the list follow it.
    void setLista(Lista lista);
    Lista lista() const { return m_lista; }

    // Filters.
    struct Partner {
        int kod = 0;
        QString nev;
    };
    QList<Partner> partnerek;
    // Adds a chosen partner; false (and the refusal shown) when it is not a
    // customer.
    bool partnerHozzaadas(int kod);
    struct Raktar {
        int kod = 0;
        QString nev;
    };
    QList<Raktar> raktarak;  // in use, by type and name
    QSet<int> bejeloltRaktarak;
    bool raktarListaEngedelyezett = true;
    int mozgasnem = 0;            // 0: none chosen
    bool mozgasnemModosithato = true;
    QString megjegyzesSzuro;      // the remark begins with it, taken literally
    QString projektSzoveg;        // site; description; remark
    bool projektHianyzik = false; // a hand-over list without a project: the field is marked
    bool partnerGombEngedelyezett = false;
    // The movement types the list offers (kod, name).
    QList<Partner> mozgasnemek;

    // The listed documents (one row per document with open lines).
    TZQuery raktar_mozgas_fej_ZQuery;
    void Frissit();

    // The choice: rows of the list (0-based), empty: the current row.
    struct Valasztott {
        int fejKod = 0;
        QString bizonylatszam;
        int fajta = 0;      // the document's kind
        int tipus = 0;      // the list it was chosen from (szallitos_bizonylat_tipus)
        QString megjegyzes;
        QDate teljDatum;
    };
    QList<Valasztott> valasztottak;
    void Kivalaszt(const QList<int>& sorok = {});
    // Every listed document, and on a Yes the partner's advance invoices.
    void Kivalasztas_minden_tetel();
    // The four result lists of the window: numbers, kinds, "number=remark",
    // "number=fulfilment date".
    QStringList bizonylatszamok() const;
    QStringList fajtak() const;
    QStringList megjegyzesek() const;
    QStringList teljesitesek() const;

private:
    void raktarLista();
    void mozgasnemLista();
    // The conditions shared by the document list and the advance invoices;
    // values appended to `ertekek`.
    QString feltetelek(QVariantList& ertekek, int fajta, bool mozgasnemSor) const;
    void valaszt(platform::db::Dataset& q, int tipus);
    int setupInt(const char* oszlop) const;

    TDM& m_dm;
    Lista m_lista = Lista::Szallito;
};

} // namespace documents::entry
