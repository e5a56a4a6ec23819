#pragma once

// The journal of one cash desk or bank account over a date range: the
// opening balance, the movements in date order (one line per row or one
// per voucher) with the running balance computed in the statement, so that
// the preview, the print and the copied rows agree; the closing balance
// broken into forint denominations. And the summary of the changes by
// ledger account, optionally by partner.

#include <cstdint>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;

namespace cash {

struct NaploSor {
    int kod = 0;
    QDate datum;
    int penztar_bizonylat_irany = 0;
    QString penztar_bizonylat;
    int partner_kod = 0;
    QString nev;
    int forras_penzeszkoz = 0;
    int cel_penzeszkoz = 0;
    QString megjegyzes;
    QString bizonylatszam;
    platform::Decimal csokkenes;
    platform::Decimal novekedes;
    QString fokonyviszam;
    platform::Decimal egyenleg; // the running balance after this line
    QString penztar_bizonylat_teljes;
};

struct Naplo {
    platform::Decimal nyito;
    std::vector<NaploSor> sorok;
    platform::Decimal novekedes;
    platform::Decimal csokkenes;
    platform::Decimal zaro;
    QString cimletezes; // "Egyenleg címletezve:" text (forint only)
};

class TPenzeszkoz_naplo {
public:
    explicit TPenzeszkoz_naplo(TDM& dm);
    // `bizonylatSzint`: one line per voucher ("Bizonylat szintű (összevont)").
    Naplo lista(int peszk, const QDate& datum1, const QDate& datum2, bool bizonylatSzint) const;
    platform::Decimal nyito(int peszk, const QDate& datum1) const;

private:
    TDM& m_dm;
};

// "Egyenleg címletezve:" of a balance: forint only; the balance rounded to
// a whole number, then to 5; empty for a negative balance.
QString CimletezesSzoveg(const platform::Decimal& egyenleg, const QString& deviza);

struct OsszesitoSor {
    QString fokonyviszam;
    QString fokonyviszam_nev;
    QString partner_nev;      // by partner only
    QString partner_telepules;
    platform::Decimal csokkenes;
    platform::Decimal novekedes;
    platform::Decimal elojelhelyes; // novekedes - csokkenes
};

class TCashFlow_fokonyviszamos {
public:
    explicit TCashFlow_fokonyviszamos(TDM& dm);
    // The account box's text matches the account and its sub-accounts;
    // `partnerek` empty: every partner.
    std::vector<OsszesitoSor> lista(int peszk, const QDate& datum1, const QDate& datum2, const QString& fokonyviszam,
                                    const QList<int>& partnerek, bool partnerenkent) const;

private:
    TDM& m_dm;
};

} // namespace cash
