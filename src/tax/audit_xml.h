#pragma once

// The audit-data XML the firm hands to the tax authority at an audit: one
// file of the invoices it issued. The file is held as plain values, one
// member per element the export fills, in element order, and written in one
// pass. Elements the export never fills have no member and are never
// written.

#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/decimal/decimal.h"

namespace tax {

struct TXMLCim_tipus {
    QString iranyitoszam;
    QString telepules;
    QString kozterulet_neve;
};

struct TXMLFejlec_tipus {
    QString szlasorszam;
    int szlatipus = 1;
    QString szladatum;
    QString teljdatum;
};

struct TXMLSzamlakibocsato_tipus {
    QString adoszam;                      // always, even empty
    std::optional<QString> kozadoszam;
    bool kisadozo = false;
    QString nev;
    TXMLCim_tipus cim;
    bool egyeni_vallalkozo = false;
    std::optional<QString> ev_nyilv_tart_szam;
    std::optional<QString> ev_neve;
};

struct TXMLVevo_tipus {
    std::optional<QString> adoszam;
    std::optional<QString> kozadoszam;
    QString nev;
    TXMLCim_tipus cim;
};

struct TXMLTermek_szolgaltatas_tetelek_tipus {
    QString termeknev;
    QString besorszam;
    QString menny;
    QString mertekegys;
    bool kozv_szolgaltatas = false;
    QString nettoar;
    std::optional<QString> nettoegysar;
    std::optional<QString> adokulcs;      // absent for a line without a VAT key
    QString adoertek;                     // in forint, whatever the invoice's currency
    QString bruttoar;
};

struct TXMLModosito_szla_tipus {
    QString eredeti_sorszam;
};

struct TXMLZaradekok_tipus {
    bool penzforgelsz = false;
};

struct TXMLNem_kotelezo_tipus {
    std::optional<QString> fiz_hatarido; // each absent when its source is empty
    std::optional<QString> fiz_mod;
    std::optional<QString> penznem;
};

struct TXMLAfarovat_tipus {
    QString nettoar;
    QString adokulcs;
    QString adoertek; // in forint
    QString bruttoar;
};

struct TXMLVegosszeg_tipus {
    QString nettoarossz;
    QString afaertekossz; // in forint
    QString bruttoarossz; // net + VAT: a cash payment's rounding is not part of it
};

struct TXMLOsszesites_tipus {
    std::vector<TXMLAfarovat_tipus> afarovat;
    TXMLVegosszeg_tipus vegosszeg;
};

struct TXMLSzamla_tipus {
    TXMLFejlec_tipus fejlec;
    TXMLSzamlakibocsato_tipus szamlakibocsato;
    TXMLVevo_tipus vevo;
    std::vector<TXMLTermek_szolgaltatas_tetelek_tipus> termek_szolgaltatas_tetelek;
    std::vector<TXMLModosito_szla_tipus> modosito_szla;
    TXMLZaradekok_tipus zaradekok;
    TXMLNem_kotelezo_tipus nem_kotelezo;
    TXMLOsszesites_tipus osszesites;
};

struct TXMLSzamlak_tipus {
    QString export_datuma;
    QString export_szla_db;
    QString kezdo_ido;
    QString zaro_ido;
    QString kezdo_szla_szam;
    QString zaro_szla_szam;
    std::vector<TXMLSzamla_tipus> szamla;
};

// The format's namespace, declared as the default on the root.
QString AuditNamespace();

// The whole file: the UTF-8 declaration, the root in the default
// namespace, two blanks of indent per level, LF line ends.
QByteArray WriteSzamlak(const TXMLSzamlak_tipus& doc);

// An amount: rounded to 2 places half to even, in the shortest form with "."
// ("3.14", "12.5", "100"); null and −0 give "0".
QString decimal_tipus(const std::optional<platform::Decimal>& value);
// A database value (numeric, number or text of one; null or anything
// else counts as 0).
QString decimal_tipus(const QVariant& value);

// A VAT rate as the database holds it, unrounded, in the shortest form with
// "." whatever the workstation's number settings ("27", "5.5"); null: empty.
QString RateText(const QVariant& value);

// A date as "yyyy-mm-dd"; an empty date gives an empty text.
QString DateText(const QDate& date);

} // namespace tax
