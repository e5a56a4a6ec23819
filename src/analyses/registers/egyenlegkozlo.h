#pragma once

// Balance letters: who owes money and where the letter goes. The customer
// invoice register finds the debtors (list kind 1, overdue by the end of the
// document range); each debtor gets one row with its debt and invoices and
// the address chosen from its contacts.

#include <vector>

#include <QtCore/QDate>

#include "analyses/lista_alap.h"

namespace analyses {

struct VevoiSzamlaSzuro;

// The register's filter for finding the debtors of a period: payments of
// `kiegy1`-`kiegy2`, documents of `datum1`-`datum2`, settled by the end of
// the documents' range.
VevoiSzamlaSzuro egyenlegSzuro(const QDate& kiegy1, const QDate& kiegy2, const QDate& datum1, const QDate& datum2,
                               bool teljDatum);
// The same filter set for the letters themselves (list kind 3, order 0).
VevoiSzamlaSzuro egyenlegLevelSzuro(const VevoiSzamlaSzuro& lista, bool megjegyzes);

// The address a partner's letter goes to: the invoice recipient's when the
// partner takes invoices by e-mail and has one, else the default contact's,
// else none. Newest (highest key) of each kind.
QString egyenlegEmailCim(platform::db::Connection& db, int partnerKod);

// "<owner name, spaces to '_', dots removed>_VEVŐISZÁMLA_EGYENLEG_<from>_<to>",
// the dates as yyyy-MM-dd- (the short date with '.' turned into '-').
QString egyenlegCsatolmanyNev(const QString& tulajdonosNev, const QDate& tol, const QDate& ig);

// Defines the partner list's fields (kod, partner_kod, partner_nev,
// tartozas, szamlak, email) and opens it empty.
void egyenlegListaMezok(platform::db::MemTable& t);
// Fills the list from the register's open invoice rows: a row per partner
// in the order met, its whole-number debts (halves to even) added up over
// all currencies, its invoice numbers joined by "; " (at most 200
// characters) and its address.
void egyenlegListaToltes(platform::db::MemTable& t, TZReadOnlyQuery& szamlak, platform::db::Connection& db);

} // namespace analyses
