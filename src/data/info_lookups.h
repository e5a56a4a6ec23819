#pragma once

// The look-ups of the code tables (movement kinds, warehouses, staff, VAT
// keys, units, payment and delivery modes, currencies, ...) and of
// partners and items, with the data module's in-memory copies of the code
// tables. Callers reach them through lookupsOf(TDM&); a record the table
// lacks is left as the caller set it unless a look-up says otherwise.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/dm_fwd.h"
#include "data/dm_info_records.h"

class InfoLookupService {
public:
    void GetMozgasnemInfo(int kod, TMozgasnemInfo& info);
    void GetRaktarInfo(int kod, TRaktarInfo& info);
    void GetMunkatarsInfo(int kod, TMunkatarsInfo& info); // missing: kod 0
    void GetAFAInfo(int kod, const QString& nyelv, TAFAInfo& info);
    void GetMennyisegiEgysegInfo(int kod, const QString& nyelv, TMennyisegiEgysegInfo& info);
    void GetFizmodInfo(int kod, const QString& nyelv, TFizmodInfo& info);             // missing: kod 0
    void GetSzallitasmodInfo(int kod, const QString& nyelv, TSzallitasmodInfo& info); // missing: kod 0
    void GetEgysegarInfo(int kod, TEgysegarInfo& info);
    void GetDevizaInfo(const QString& nev, TDevizaInfo& info);
    void GetUzletkotoInfo(int kod, TUzletkotoInfo& info);
    void GetPartnerCsoportInfo(int kod, TPartnerCsoportInfo& info);
    void GetIso_StatuszInfo(int kod, TIso_StatuszInfo& info);
    void GetPenzeszkozInfo(int kod, TPenzeszkozInfo& info);
    void GetKedvezmenyInfo(int kod, TKedvezmenyInfo& info);
    void GetUserInfo(const QString& userId, TUserInfo& info);
    void GetDefaultMennyisegiEgyseg(TMennyisegiEgysegInfo& info);
    QString GetFajtaNev(int kod);              // "" when missing
    int GetFajtakod(const QString& nev);       // 0 when missing
    void GetEsemenyNev(int kod, QString& nev); // left as it was when missing
    void GetProjekt_utemezesNev(int kod, QString& nev);
    void GetProjekt_besorolasNev(int kod, QString& nev);
    void GetProjekt_statuszNev(int kod, QString& nev);

    void GetPartnerInfo(int partnerKod, int szamlazasiCimKod, int postaCimKod, TPartnerInfo& info);
    // The statement GetPartnerInfo reads the partner's row with ($1: its
    // code, an int), through the document's look-up cache: a caller that
    // sends it along with other statements puts its answer there.
    static const QString& partnerRowSql();
    int GetPartnerNevDb(const QString& nev, int partnerKod);
    void GetPartner_Tartozas(int partnerKod, bool datumig, const QDate& datum, TPartnerTartozas& info);
    void GetTetelInfo(int tetelKod, const QString& nyelv, const QString& masodikNyelv,
                      const QString& bizonylatFajta, TTetelInfo& info);
    void GetTetelInfo_via_vonalkod(const QString& vonalkod, const QString& bizonylatFajta, TTetelInfo& info);
    // Joins the caller's transaction. 1 when the item exists and was set.
    int SetTetelJellemzo_beszallito(int tetelKod, int partnerKod);
    // The item type most items have (when more than 5 do), else -1; read at
    // start-up (TDM::LegtobbTetelTipus).
    int LegtobbTetelTipus();

private:
    explicit InfoLookupService(TDM& dm) : m_dm(dm) {}
    friend InfoLookupService lookupsOf(TDM& dm);
    TDM& m_dm;
};

InfoLookupService lookupsOf(TDM& dm);
