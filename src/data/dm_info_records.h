#pragma once

// The Info records the data module fills: one plain record per reference
// table row, the partner and item records, the unit price and the unique-item
// records. Getters leave a record as the caller initialised it where they say
// so, so callers initialise their records before a call.
//
// Money, prices, rates and quantities are exact decimals.

#include <optional>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/dm_formula.h"
#include "platform/decimal/decimal.h"

// The unit price of the whole program: net, gross, VAT code, currency name,
// special-price mark.
using TEgysegar = TDMFormula::TEgysegar;

struct TMozgasnemInfo {
    QString nev;
    int cel_raktar = 0;
    int forras_raktar = 0;
    int sajat = 0;
    int tipus = 0;
    int sztorno = 0;
    int kapcsolt_mozgas = 0;
    int hasznalatban = 0;
    int bizonylat_kapcsolat = 0;
    int raktar_csere_tiltasa = 0;
};

struct TRaktarInfo {
    QString nev;
    int idegen = 0;        // 1 when the warehouse has an owning partner
    int Partner_kod = 0;
    int partner_tipus = 0; // the owning partner's type, 0 without one
    int Raktar_tipus = 0;
    int kapcsolt_raktar = 0;
};

// A login user. The password is deliberately not part of it: stored
// passwords are hashes that only the login check reads.
struct TUserInfo {
    int kod = 0;
    QString Nev;
    QString UserId;
    int superuser = 0;
    int hasznalatban = 0;
};

// An employee (no password here either, see TUserInfo).
struct TMunkatarsInfo {
    int kod = 0;
    QString UserId;
    QString Nev;
    QString Adoazonosito;
    int Superuser = 0;
    QDate Szuletes_ideje;
    QString megjegyzes;
};

struct TProjektStatuszInfo {
    int kod = 0;
    QString nev;
    int hasznalatban = 0;
    int projekt_zarva = 0;
};

struct TAFAInfo {
    int kod = 0;
    QString nev;
    platform::Decimal afakulcs;           // percent
    platform::Decimal netto_arany;        // net share of a gross amount, percent
    QString reszosszeg_felirat;           // subtotal caption of invoices
    int forditott_adozas = 0;
};

struct TMennyisegiEgysegInfo {
    int Kod = 0;
    QString nev;
};

struct TFizmodInfo {
    int kod = 0;
    QString nev;
    int halasztott_fizetesu = 0;
    int hatarido = 0;
    int postakoltseg = 0;
    QString zaradek;
    int keszpenzes = 0;
    int bankkartya = 0;
};

struct TSzallitasmodInfo {
    int kod = 0;
    QString nev;
    int kapcsolt_tetel = 0;
    int fizetesmod = 0;
    platform::Decimal suly_tol;
    platform::Decimal suly_ig;
    platform::Decimal vegosszeg_tol;
    platform::Decimal vegosszeg_ig;
    QString iranyitoszam_korlatozas;
    int atadasi_pont_valaszto = 0;
    QString atadasi_pont_lista;
    int hasznalatban = 0;
    int alapertelmezett = 0;
};

// What a partner's prices read once for any number of items: the pricing
// settings, the partner's row and, when an item first needs them, the
// partner's discount for the payment method and the default price kind of a
// currency. TDM::PartnerArKornyezet reads it; it holds for one run of prices
// (a list): a setting, partner or discount changed meanwhile is not seen.
struct TPartnerArKornyezet {
    int partnerKod = 0;
    int fizmodKod = 0;
    int arazasimod = 0;
    int alapListaar = 0;
    int projektkezeles = 0;
    int csoport = 0;
    int mentes = 0;
    int mentesEu = 0;
    int forditottNyilatkozat = 0;
    QString adoszam;
    std::optional<platform::Decimal> kedvezmeny;
    QHash<QString, int> alapArfajta;
};

struct TEgysegarInfo {
    int kod = 0;
    QString nev;
    QString automatikus_ertek;
    int alapertelmezett = 0;
    QString deviza_nev;
    int csak_olvashato = 0;
};

struct TDevizaInfo {
    QString nev;
    QString megjegyzes;
    int bizonylat_vegosszeg_kerekites = 0;
};

struct TUzletkotoInfo {
    int kod = 0;
    QString nev;
    QString iranyitoszam;
    QString Telepules;
    QString Cim;
    QString Telefon;
    QString Megjegyzes;
};

struct TPartnerCsoportInfo {
    QString nev;
};

struct TIso_StatuszInfo {
    QString nev;
    int Engedely = 0;
};

struct TPenzeszkozInfo {
    int kod = 0;
    QString nev;
    QString Megjegyzes;
    int Tipus = 0;
    QString Azonosito;
    int Alapertelmezett = 0;
    int Kapcsolt_telephely = 0;
    QString bank_neve;
    QString bank_szamlaszam;
    QString bank_szamlaszam_iban;
    QString bank_swift;
    QString deviza_nev;
    int penztarbiz_kezeles_azonnaliszamla_eseten = 0;
};

struct TKedvezmenyInfo {
    int kod = 0;
    platform::Decimal Kedvezmeny; // percent
    QString nev;
    int kotott_fizetesmod = 0;
    int fizetesmod = 0;
    int netto_limit = 0;
};

struct TEmailListaInfo {
    int Kod = 0;
    QString nev;
    QString LinuxName;
};

// ---- Partner and item records ------------------------------------------------

// A billing or postal address: a partner_cimtar row, or (kod 0) the partner's
// own address.
struct TPartnerCim {
    int kod = 0;
    int Cim_tipus = 0;
    QString nev;
    QString Iszam;
    QString Telepules;
    QString Cim;
    QString orszag;
};
using TSzamlazasi_cim = TPartnerCim;
using TPosta_cim = TPartnerCim;

struct TPartnerInfo {
    int Kod = 0; // 0 when no partner was asked, -1 when it does not exist
    QString nev;
    int Fizetesmod = 0;
    int Fizetesi_hat_ido = 0;
    QString Iszam;
    QString Telepules;
    QString Cim;
    QString Orszag;
    QString adoszam;
    int adoszam_fajta = 0;
    QString adoszam_eu;
    QString adoszam_csoportos;
    QString eng_szam;
    QString ostermeloi_szam;
    int Partner_tipus = 0;
    int gyujto = 0;
    int Partner_csoport_kod = 0;
    TSzamlazasi_cim szamlazasi_cim;
    TPosta_cim posta_cim;
    // Postal name, settlement, street address, postcode, country.
    QStringList posta_cim_sorok;
    int afa_mentes_forgalom = 0;
    int afa_mentes_forgalom_eu = 0;
    QString masodik_nyelv;
    QString adoazonosito;
    QString osterm_regszam;
    QDate ostermeloi_szam_lejarat;
    QString csalgazd_nyilv_szam;
    QString taj_szam;
    QString szuletesi_hely;
    QString szuletesi_nev;
    QString anyja_neve;
    QDate szuletesi_datum;
    QString szoveges_kod;
    QString telefon;
    QString fax;
    QString bankszamla;
    QString email;
    int kedvezmeny_megj_tiltasa = 0;
    int Kvota_engedely = 0;
    int magannyugdijp_tag = 0;
    QString magannyugdijp;
    QString figyelmezteto_uzenet;
    QString agrar_kamarai_reg_szam;
    QString ggn_szam;
    QString cegjegyzekszam;
    QString jellemzo_deviza_nev;
    int jellemzo_penzeszkoz_kod = 0;
    QString megjegyzes_biz;
    QString megjegyzes_figyelmeztetes;
    QString csoport_megjegyzes_biz;
    QString csoport_megjegyzes_figyelmeztetes;
    QString kapcsolattarto_adoazonosito;
    QString kapcsolattarto_nev;
    int forditott_ados_nyiltkozat = 0;
    int szallitobol_szamlazaskor_teljesites_datum = 0;
    int szamla_gyujtoszamla_formatum_megallapodas = 0;
    QString adoszam_ellenorizve;
    QString adoszam_ellenorzes_eredmenye;
    QString adoszam_nemzetkozi_azonositas;
    int szallitolevel_tiltasa = 0;
    int szallitolevel_ar_tiltasa = 0;
    int szamla_kuldese_emailban = 0;
    QString szamla_email;
    QString felir;
    QString nebih_ostermeloi_tevekenyseg_azonosito;
};

struct TPartnerTartozas {
    int kod = 0;
    QDate datum;
    platform::Decimal osszes_tartozas;
    platform::Decimal lejart_tartozas;
    platform::Decimal nem_szamlazott_szallitolevelek;
    int kvota_statusz = 0; // a sale is refused when its last digit is 2
};

struct TTetelInfo {
    int Kod = 0; // 0 when the item does not exist
    QString nev;
    QString sor2, sor3, sor4;
    QString bizonylat_nev;
    int Akcios = 0;
    int fajta1 = 0, fajta2 = 0, fajta3 = 0, fajta4 = 0, fajta5 = 0, fajta6 = 0;
    QString fajta1_nev, fajta2_nev, fajta3_nev, fajta4_nev, fajta5_nev, fajta6_nev;
    int tetel_tipus = 0;
    int mennyisegi_egyseg = 0;
    QString mee_nev;
    int afa_kulcs = 0;
    platform::Decimal afa_kulcs_szaz;
    QString afa_leiras;
    platform::Decimal UtolsoBeszerzesiAr;
    QString Vonalkod;
    int Tizedesjegy = 0;
    int forditottan_adozhat = 0;
    platform::Decimal Haszonkulcs;
    platform::Decimal Minimum_Haszonkulcs;
    int egyedi = 0;
    int Kompenzacio_mezogazd = 0;
    int Pontertek = 0;
    platform::Decimal kompenzacio_mezogazd_szaz;
    QString kompenzacio_mezogazd_leiras;
    int fobizonylaton_nem_latszik = 0;
    QString tetel_azonosito_kod;
    QString szoveges_kod;
    QString kapcsolt_fokonyviszam;
    QString zaradek;
    QString csomagolasi_egyseg;
    int szigoruszamadasu_nyomtatvany = 0;
    platform::Decimal egy_egyseg_sulya;
    QString Megjegyzes;
    QString megjegyzes_bizonylatra;
    QString figyelmeztetes_bizonylatra_keruleskor;
    int termekdij_sor = 0;
    platform::Decimal min_ert_egyseg;
};

// ---- Unique items ------------------------------------------------------------------

struct TTetelEgyediInfo {
    int kod = -1; // -1 when not found
    QString egyedi_azonosito;
    QDate gyartas_datum;
    QString muszak;
    int munkatars = 0;
    QString minosites;
    int minosito = 0;
    QString megjegyzes;
};

// Stock of one unique unit (or of all units of an item).
struct TTetelEgyediKeszlet {
    platform::Decimal mennyiseg; // -2 unknown identifier, -1 not exactly one stock row
    platform::Decimal foglalt;
    platform::Decimal szabad;
};
