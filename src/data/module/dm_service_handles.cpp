// The handles by which callers reach the data module's services without the
// data module's header.

#include "data/audit_service.h"
#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/lang_service.h"
#include "data/price_service.h"
#include "data/user_layouts.h"

platform::db::Connection& mainConnectionOf(TDM& dm) { return dm.ZConnection; }
platform::db::Connection& behindConnectionOf(TDM& dm) { return dm.ZConnection_behind; }
platform::db::Connection& infoConnectionOf(TDM& dm) { return dm.ZConnection_info; }
platform::db::Connection& clockConnectionOf(TDM& dm) { return dm.ZConnection_nonAutoCommit; }
TZQuery* ownerRowOf(TDM& dm) { return dm.TulajdonosZQuery(); }

InfoLookupService lookupsOf(TDM& dm) { return InfoLookupService(dm); }

void InfoLookupService::GetMozgasnemInfo(int kod, TMozgasnemInfo& info)
{
    m_dm.GetMozgasnemInfo(kod, info);
}

void InfoLookupService::GetRaktarInfo(int kod, TRaktarInfo& info)
{
    m_dm.GetRaktarInfo(kod, info);
}

void InfoLookupService::GetMunkatarsInfo(int kod, TMunkatarsInfo& info)
{
    m_dm.GetMunkatarsInfo(kod, info);
}

void InfoLookupService::GetAFAInfo(int kod, const QString& nyelv, TAFAInfo& info)
{
    m_dm.GetAFAInfo(kod, nyelv, info);
}

void InfoLookupService::GetMennyisegiEgysegInfo(int kod, const QString& nyelv, TMennyisegiEgysegInfo& info)
{
    m_dm.GetMennyisegiEgysegInfo(kod, nyelv, info);
}

void InfoLookupService::GetFizmodInfo(int kod, const QString& nyelv, TFizmodInfo& info)
{
    m_dm.GetFizmodInfo(kod, nyelv, info);
}

void InfoLookupService::GetSzallitasmodInfo(int kod, const QString& nyelv, TSzallitasmodInfo& info)
{
    m_dm.GetSzallitasmodInfo(kod, nyelv, info);
}

void InfoLookupService::GetEgysegarInfo(int kod, TEgysegarInfo& info)
{
    m_dm.GetEgysegarInfo(kod, info);
}

void InfoLookupService::GetDevizaInfo(const QString& nev, TDevizaInfo& info)
{
    m_dm.GetDevizaInfo(nev, info);
}

void InfoLookupService::GetUzletkotoInfo(int kod, TUzletkotoInfo& info)
{
    m_dm.GetUzletkotoInfo(kod, info);
}

void InfoLookupService::GetPartnerCsoportInfo(int kod, TPartnerCsoportInfo& info)
{
    m_dm.GetPartnerCsoportInfo(kod, info);
}

void InfoLookupService::GetIso_StatuszInfo(int kod, TIso_StatuszInfo& info)
{
    m_dm.GetIso_StatuszInfo(kod, info);
}

void InfoLookupService::GetPenzeszkozInfo(int kod, TPenzeszkozInfo& info)
{
    m_dm.GetPenzeszkozInfo(kod, info);
}

void InfoLookupService::GetKedvezmenyInfo(int kod, TKedvezmenyInfo& info)
{
    m_dm.GetKedvezmenyInfo(kod, info);
}

void InfoLookupService::GetUserInfo(const QString& userId, TUserInfo& info)
{
    m_dm.GetUserInfo(userId, info);
}

void InfoLookupService::GetDefaultMennyisegiEgyseg(TMennyisegiEgysegInfo& info)
{
    m_dm.GetDefaultMennyisegiEgyseg(info);
}

QString InfoLookupService::GetFajtaNev(int kod)
{
    return m_dm.GetFajtaNev(kod);
}

int InfoLookupService::GetFajtakod(const QString& nev)
{
    return m_dm.GetFajtakod(nev);
}

void InfoLookupService::GetEsemenyNev(int kod, QString& nev)
{
    m_dm.GetEsemenyNev(kod, nev);
}

void InfoLookupService::GetProjekt_utemezesNev(int kod, QString& nev)
{
    m_dm.GetProjekt_utemezesNev(kod, nev);
}

void InfoLookupService::GetProjekt_besorolasNev(int kod, QString& nev)
{
    m_dm.GetProjekt_besorolasNev(kod, nev);
}

void InfoLookupService::GetProjekt_statuszNev(int kod, QString& nev)
{
    m_dm.GetProjekt_statuszNev(kod, nev);
}

void InfoLookupService::GetPartnerInfo(int partnerKod, int szamlazasiCimKod, int postaCimKod, TPartnerInfo& info)
{
    m_dm.GetPartnerInfo(partnerKod, szamlazasiCimKod, postaCimKod, info);
}

int InfoLookupService::GetPartnerNevDb(const QString& nev, int partnerKod)
{
    return m_dm.GetPartnerNevDb(nev, partnerKod);
}

void InfoLookupService::GetPartner_Tartozas(int partnerKod, bool datumig, const QDate& datum, TPartnerTartozas& info)
{
    m_dm.GetPartner_Tartozas(partnerKod, datumig, datum, info);
}

void InfoLookupService::GetTetelInfo(int tetelKod, const QString& nyelv, const QString& masodikNyelv, const QString& bizonylatFajta, TTetelInfo& info)
{
    m_dm.GetTetelInfo(tetelKod, nyelv, masodikNyelv, bizonylatFajta, info);
}

void InfoLookupService::GetTetelInfo_via_vonalkod(const QString& vonalkod, const QString& bizonylatFajta, TTetelInfo& info)
{
    m_dm.GetTetelInfo_via_vonalkod(vonalkod, bizonylatFajta, info);
}

AuditService auditOf(TDM& dm) { return AuditService(dm); }

void AuditService::StoreUserData(platform::db::Dataset& ds)
{
    m_dm.StoreUserData(ds);
}

void AuditService::AddLogItem(const QString& muvelet, const QString& leiras)
{
    m_dm.AddLogItem(muvelet, leiras);
}

void AuditService::DeleteError(platform::db::Dataset& ds, const std::exception& error, TDataAction& action)
{
    m_dm.DeleteError(ds, error, action);
}

void AuditService::GetDateTime(TDateTimeRec& rec)
{
    m_dm.GetDateTime(rec);
}

QDate AuditService::GetDate()
{
    return m_dm.GetDate();
}

LangService langOf(TDM& dm) { return LangService(dm); }

void LangService::GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText)
{
    m_dm.GetLangText(formName, key, text, defaultText);
}

void LangService::GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type)
{
    m_dm.GetLangAll(formName, object, text, type);
}

void LangService::GetLangObject(const QString& formName, QObject* component, QString& text)
{
    m_dm.GetLangObject(formName, component, text);
}

void LangService::GetLangSubObject(const QString& formName, QObject* component, QString& text, int index)
{
    m_dm.GetLangSubObject(formName, component, text, index);
}

void LangService::GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info)
{
    m_dm.GetLangKeyInfo(keyCode, info);
}

void LangService::GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text)
{
    m_dm.GetBizonylat_nyelvInfo(orderField, column, text);
}

UserLayoutService layoutsOf(TDM& dm) { return UserLayoutService(dm); }

int UserLayoutService::GetMenuVisible(const QString& user, const QString& menuItem)
{
    return m_dm.GetMenuVisible(user, menuItem);
}

void UserLayoutService::GetGrid(const QString& user, const QString& formName, int& position, int& width, int& visible, const QString& columnName)
{
    m_dm.GetGrid(user, formName, position, width, visible, columnName);
}

void UserLayoutService::SetGrid(const QString& user, const QString& formName, int visible, int width, int position, const QString& columnName)
{
    m_dm.SetGrid(user, formName, visible, width, position, columnName);
}

int UserLayoutService::GetButtonCount(const QString& user)
{
    return m_dm.GetButtonCount(user);
}

void UserLayoutService::SetSetup(const QString& user)
{
    m_dm.SetSetup(user);
}

TZQuery* UserLayoutService::_setupSQL()
{
    return m_dm._setupSQL();
}

TZQuery* UserLayoutService::_setup_mainSQL()
{
    return m_dm._setup_mainSQL();
}

void UserLayoutService::SetDataRecLimit(platform::db::Query& query, int page, bool off)
{
    m_dm.SetDataRecLimit(query, page, off);
}

void UserLayoutService::SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off)
{
    m_dm.SetDataRecLimit(query, label, page, off);
}

PriceService pricesOf(TDM& dm) { return PriceService(dm); }

void PriceService::GetPartnerEgysegar(int tetelKod, int partnerKod, int fizmodKod, int projektKod, bool csendes, const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg, TEgysegar& eredmeny)
{
    m_dm.GetPartnerEgysegar(tetelKod, partnerKod, fizmodKod, projektKod, csendes, datum, deviza, mennyiseg, eredmeny);
}

void PriceService::GetPartnerEgysegar(TPartnerArKornyezet& kornyezet, int tetelKod, int projektKod, bool csendes, const QDateTime& datum, const QString& deviza, const platform::Decimal& mennyiseg, TEgysegar& eredmeny)
{
    m_dm.GetPartnerEgysegar(kornyezet, tetelKod, projektKod, csendes, datum, deviza, mennyiseg, eredmeny);
}

TPartnerArKornyezet PriceService::PartnerArKornyezet(int partnerKod, int fizmodKod)
{
    return m_dm.PartnerArKornyezet(partnerKod, fizmodKod);
}

void PriceService::GetPartnerArajanlatAr(int partnerKod, int tetelKod, const QDate& datum, const platform::Decimal& mennyiseg, TEgysegar& eredmeny)
{
    m_dm.GetPartnerArajanlatAr(partnerKod, tetelKod, datum, mennyiseg, eredmeny);
}

platform::Decimal PriceService::GetArfolyam(const QString& deviza, bool csendes, const QDateTime& datum)
{
    return m_dm.GetArfolyam(deviza, csendes, datum);
}

void PriceService::ConvertEgysegar(const QString& cel, const TEgysegar& forras, const QDateTime& datum, TEgysegar& eredmeny)
{
    m_dm.ConvertEgysegar(cel, forras, datum, eredmeny);
}

int PriceService::RefreshEgysegAr(int tetelKod, int mod)
{
    return m_dm.RefreshEgysegAr(tetelKod, mod);
}

DocumentTextService textsOf(TDM& dm) { return DocumentTextService(dm); }

QString DocumentTextService::GetMasodik_sor(platform::db::Dataset& row, const QString& bizonylatFajta, int prev)
{
    return m_dm.GetMasodik_sor(row, bizonylatFajta, prev);
}

QString DocumentTextService::GetBizonylatNev(platform::db::Dataset& row, const QString& bizonylatFajta, const QString& nyelv, const QString& nyelv2)
{
    return m_dm.GetBizonylatNev(row, bizonylatFajta, nyelv, nyelv2);
}

QString DocumentTextService::GetEgyediMegjegyzes(int rmKod, int prev)
{
    return m_dm.GetEgyediMegjegyzes(rmKod, prev);
}

void DocumentTextService::AddBizonylatszoveg(int sorKod, int tetelKod, int meeKod, int afaKod, const QString& nevTeljes, int prev)
{
    m_dm.AddBizonylatszoveg(sorKod, tetelKod, meeKod, afaKod, nevTeljes, prev);
}

void DocumentTextService::AddBizonylatszoveg_fej(int fejKod, const QString& nev, const QString& iszam, const QString& telepules, const QString& cim, const QString& adoszam, int szamlazasiCimKod, int postaCimKod, const QString& egyediZaradek, const QString& nyelv, int prev)
{
    m_dm.AddBizonylatszoveg_fej(fejKod, nev, iszam, telepules, cim, adoszam, szamlazasiCimKod, postaCimKod, egyediZaradek, nyelv, prev);
}

void DocumentTextService::AddBizonylatszoveg_str(int sorKod, const QString& nev, const QString& sor2, const QString& sor3, const QString& sor4, const QString& tetelAzonositoKod, const QString& mee, const QString& afaLeiras, const QString& szovegesKod, const QString& nevTeljes, const QString& zaradek, const QString& csomagolasiEgyseg, int prev)
{
    m_dm.AddBizonylatszoveg_str(sorKod, nev, sor2, sor3, sor4, tetelAzonositoKod, mee, afaLeiras, szovegesKod, nevTeljes, zaradek, csomagolasiEgyseg, prev);
}
void UserLayoutService::get_engedelyezet_raktar_filter_sql(const QString& column, QString& condition,
                                                          QList<QPair<QString, QVariant>>& params)
{
    m_dm.get_engedelyezet_raktar_filter_sql(column, condition, params);
}

QString UserLayoutService::get_engedelyezet_raktar_filter_sql(platform::db::Query& query, const QString& column)
{
    return m_dm.get_engedelyezet_raktar_filter_sql(query, column);
}
