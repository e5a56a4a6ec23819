-- System tables: the owner firm, users and their settings, language texts,
-- the audit log, per-user layouts, document numbering, the printed-text
-- snapshot of documents, workstation presence and messages, the calendar
-- and the local copies of the reference data downloaded from the maker.
--
-- Loading this file twice changes nothing: every object is created only when
-- missing, every constraint is declared inline and named.
--
-- Audit stamps: c_userid / m_userid hold the login name of the user who
-- inserted / last edited the row (text; '' until stamped), the dates and
-- times the server's.

SET client_min_messages = warning;

-- The owner firm: exactly one row, key 1.
CREATE TABLE IF NOT EXISTS tulajdonos (
    kod integer NOT NULL DEFAULT 1,
    nev1 varchar(80) DEFAULT '',
    nev2 varchar(80) DEFAULT '',
    iszam varchar(10) DEFAULT '',
    telepules varchar(60) DEFAULT '',
    utca varchar(80) DEFAULT '',
    telefon varchar(60) DEFAULT '',
    fax varchar(60) DEFAULT '',
    adoszam varchar(50) DEFAULT '',
    adoszam_eu varchar(50) DEFAULT '',
    adoszam_csoportos text DEFAULT '',
    egyeb_adat_a_szamlan varchar(5000) DEFAULT '',
    kisadozo smallint DEFAULT 0,
    egyeni_vallalkozo smallint DEFAULT 0,
    ev_nyilv_tart_szam text DEFAULT '',
    ev_neve varchar(100) DEFAULT '',
    szvt_tv_szerinti_telj smallint DEFAULT 0,
    alanyi_adomentes smallint DEFAULT 0,
    nav_loginname varchar(30) DEFAULT '',
    nav_password varchar(30) DEFAULT '',
    nav_xmlkey1 varchar(200) DEFAULT '',
    nav_xmlkey2 varchar(200) DEFAULT '',
    nav_repeat_timer integer DEFAULT 0,
    nav_kezdo_datum date,
    nav_afa_hatar integer DEFAULT 0,
    nav_invoice_environment smallint DEFAULT 0,
    kiallito_sorok text DEFAULT '',
    vevo_sorok text DEFAULT '',
    segitseg_a_munka_megkezdesehez smallint DEFAULT 1,
    partner_kod integer DEFAULT 0,
    bankszamla varchar(40) DEFAULT '',
    ertesitesi_email varchar(500) DEFAULT '',
    aktivalt_verzio text DEFAULT '',
    tensoft_kod text DEFAULT '',
    CONSTRAINT tulajdonos_pkey PRIMARY KEY (kod),
    CONSTRAINT tulajdonos_ch1 CHECK (kod = 1)
);

-- Users and staff. pass holds a password hash (libsodium's crypto_pwhash_str
-- format), never the password itself.
CREATE TABLE IF NOT EXISTS munkatars (
    kod serial,
    nev varchar(60) DEFAULT '',
    userid varchar(30) DEFAULT '',
    pass text DEFAULT '',
    superuser smallint DEFAULT 0,
    hasznalatban smallint DEFAULT 1,
    telefon varchar(30) DEFAULT '',
    lakas_iszam varchar(10) DEFAULT '',
    lakas_telepules varchar(60) DEFAULT '',
    lakas_cim varchar(60) DEFAULT '',
    megjegyzes varchar(200) DEFAULT '',
    szuletes_helye varchar(60) DEFAULT '',
    szuletes_ideje date,
    adoazonosito text DEFAULT '',
    szem_ig_szam text DEFAULT '',
    taj text DEFAULT '',
    messages_from_server text DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT munkatars_pkey PRIMARY KEY (kod)
);
-- A login name identifies one user: settings, layouts and stamps are keyed by it.
CREATE UNIQUE INDEX IF NOT EXISTS munkatars_userid_uq ON munkatars (userid) WHERE userid <> '';

-- Global settings: exactly one row, key 1. The defaults are the values the
-- program fills into an empty settings row (and one copy per printed
-- document); every other switch starts at 0, every other text empty.
CREATE TABLE IF NOT EXISTS _setup_main (
    kod integer NOT NULL DEFAULT 1,
    a5felezo smallint DEFAULT 0,
    abev_import_konyvtar varchar(200) DEFAULT '',
    abev_inditofajl varchar(200) DEFAULT '',
    adoszam_hiany_kijelzesenek_modja smallint DEFAULT 0,
    ajanlat_level_labresz smallint DEFAULT 0,
    arajanlat_allandoszoveg bytea,
    arajanlat_bizonylat_formatum integer DEFAULT 3,
    arajanlat_peldanyszam smallint DEFAULT 1,
    arajanlatkero_allandoszoveg bytea,
    arajanlatkero_peldanyszam smallint DEFAULT 1,
    arazasimod integer DEFAULT 1,
    arazasimod_alap_listaar smallint DEFAULT 0,
    arfolyam_automatikus_frissites_mnbtol smallint DEFAULT 0,
    arfolyam_automatikus_frissites_mnbtol_idopont time,
    arfolyam_automatikus_frissites_mnbtol_utolsodatum timestamp,
    arnyilvantartas_modja integer DEFAULT 0,
    atveteli_jegy_allandoszoveg bytea,
    atveteli_jegy_cime varchar(40) DEFAULT '',
    atveteli_jegy_peldanyszam smallint DEFAULT 1,
    belso_mozgas_fizetesmodja integer DEFAULT 0,
    belso_mozgas_partnerkodja integer DEFAULT 0,
    bizatadas_allandoszoveg bytea,
    bizatadas_bizraktarbol_kiadas_tetelazonositassal smallint DEFAULT 0,
    bizatadas_peldanyszam smallint DEFAULT 1,
    bizonylat_tetel_drasztikus_kerekites_huf smallint DEFAULT 0,
    bizonylat_vizjel bytea,
    bizonylaton_tetel_ismetlodes smallint DEFAULT 0,
    default_haszonkulcs numeric(12,4) DEFAULT 0,
    default_mennyisegi_egyseg integer DEFAULT 0,
    default_minimum_haszonkulcs numeric(12,4) DEFAULT 0,
    deviza_nev varchar(4) DEFAULT 'HUF',
    deviza_nev_masodlagos varchar(4) DEFAULT '',
    egyedazonosito_megjegyzes smallint DEFAULT 0,
    egyedi_54_szallitasi_bizonylatok_mozgasneme integer DEFAULT 0,
    egyedi_54_szallito_bizonylatok_mozgasneme integer DEFAULT 0,
    egyedi_57_foglalas_allandoszoveg bytea,
    egyedi_57_foglalas_peldanyszam smallint DEFAULT 1,
    egyedi_67_raklapsuly_kg numeric(12,3) DEFAULT 0,
    egyedi_egysorors_bizonylat smallint DEFAULT 0,
    egyedilevel_default bytea,
    egysegar_tizedes_jegyeinek_szama smallint DEFAULT 2,
    email_sablon_egyenlegkozlolevel integer DEFAULT 0,
    email_sablon_proformaszamla integer DEFAULT 0,
    email_sablon_szallito integer DEFAULT 0,
    email_sablon_szamla integer DEFAULT 0,
    exportszamla_allandoszoveg bytea,
    exportszamla_bizonylat_hivatkozas_elolegszamla smallint DEFAULT 0,
    exportszamla_bizonylat_hivatkozas_munkalap smallint DEFAULT 0,
    exportszamla_bizonylat_hivatkozas_projektszallito smallint DEFAULT 0,
    exportszamla_bizonylat_hivatkozas_szallito smallint DEFAULT 0,
    exportszamla_deviza_arfolyam_megjelenites smallint DEFAULT 0,
    exportszamla_gyujtoszamla_formatum_projektszallito smallint DEFAULT 0,
    exportszamla_gyujtoszamla_formatum_szallito smallint DEFAULT 0,
    exportszamla_mozgasnemleiras smallint DEFAULT 0,
    exportszamla_peldanyszam smallint DEFAULT 1,
    exportszamla_peldanyszam_emaileseten smallint DEFAULT 1,
    exportszamla_peldanyszam_halasztott smallint DEFAULT 1,
    exportszamla_raktarmozgas_bizonylat_megjelenites smallint DEFAULT 0,
    exportszamla_sorszam_telephelyenkent_elkulonitve smallint DEFAULT 0,
    fajta1_nev varchar(40) DEFAULT 'Fajta 1.',
    fajta2_nev varchar(40) DEFAULT 'Fajta 2.',
    fajta3_nev varchar(40) DEFAULT 'Fajta 3.',
    fajta4_nev varchar(40) DEFAULT 'Fajta 4.',
    fajta5_nev varchar(40) DEFAULT 'Fajta 5.',
    fajta6_nev varchar(40) DEFAULT 'Fajta 6.',
    fajta_ablak_szelessege integer DEFAULT 0,
    felvasarlasijegy_allandoszoveg bytea,
    felvasarlasijegy_mozgasnemleiras smallint DEFAULT 0,
    felvasarlasijegy_peldanyszam smallint DEFAULT 1,
    fizetesi_hatarido_automatikus_szamitas smallint DEFAULT 2,
    fizetve_felirat_azonnali_felvasarlasijegyen smallint DEFAULT 0,
    fizetve_felirat_azonnali_szamlan smallint DEFAULT 0,
    kedvezmeny_reszletezes_a_fobizonylaton smallint DEFAULT 0,
    kezbesitesi_rendszer smallint DEFAULT 0,
    kiallitaskori_egyenleg_a_szamlan integer DEFAULT 0,
    kiallito_feltuntetese_a_bizonylatokon_es_leveleken smallint DEFAULT 0,
    kiemelt_mozgasnem_korlatozas smallint DEFAULT 0,
    kiemelt_raktar_korlatozas smallint DEFAULT 0,
    kimenomegrendeles_allandoszoveg bytea,
    kimenomegrendeles_arak_elrejtese smallint DEFAULT 0,
    kimenomegrendeles_peldanyszam smallint DEFAULT 1,
    komissio_allandoszoveg bytea,
    komissio_peldanyszam smallint DEFAULT 1,
    kvota_engedely_jelentes smallint DEFAULT 0,
    kvota_engedely_rendszer smallint DEFAULT 0,
    kvota_engedely_statusz_00 smallint DEFAULT 0,
    kvota_engedely_statusz_01 smallint DEFAULT 0,
    kvota_engedely_statusz_10 smallint DEFAULT 0,
    kvota_engedely_statusz_11 smallint DEFAULT 0,
    kvota_engedely_szallitok_is_tartozas smallint DEFAULT 0,
    lang_00000407 varchar(250) DEFAULT '',
    lang_00000409 varchar(250) DEFAULT '',
    lang_0000040c varchar(250) DEFAULT '',
    lang_0000040e varchar(250) DEFAULT '',
    lang_00000419 varchar(250) DEFAULT '',
    letrehozas_idopontja_a_bizonylaton smallint DEFAULT 0,
    level_egyenlegkozlo_szoveg bytea,
    level_fejresz_grafika bytea,
    level_fejresz_grafika_magassag numeric(10,2) DEFAULT 0,
    level_fejresz_grafika_nyujtas smallint DEFAULT 0,
    level_fejresz_tipus integer DEFAULT 1,
    level_fizetesifelszolitas_szoveg bytea,
    level_kotelezettseg_szoveg bytea,
    level_labresz_grafika bytea,
    level_labresz_grafika_magassag numeric(10,2) DEFAULT 0,
    level_labresz_grafika_nyujtas smallint DEFAULT 0,
    level_labresz_tipus smallint DEFAULT 0,
    level_postacimzes integer DEFAULT 0,
    level_postacimzes_x numeric(10,2) DEFAULT 0,
    level_postacimzes_y numeric(10,2) DEFAULT 0,
    levelkuldo_email_felado varchar(150) DEFAULT '',
    levelkuldo_email_pass varchar(150) DEFAULT '',
    levelkuldo_email_smtp varchar(150) DEFAULT '',
    levelkuldo_email_userid varchar(150) DEFAULT '',
    levelkuldo_fax_email varchar(150) DEFAULT '',
    levelkuldo_fax_pass varchar(150) DEFAULT '',
    levelkuldo_fax_userid varchar(150) DEFAULT '',
    levelkuldo_sms_email varchar(150) DEFAULT '',
    levelkuldo_sms_pass varchar(150) DEFAULT '',
    levelkuldo_sms_userid varchar(150) DEFAULT '',
    matrix_nyomtatvany_hasznalata smallint DEFAULT 0,
    minusz_keszlet smallint DEFAULT 0,
    mnb_qrkod smallint DEFAULT 0,
    mnb_qrkod_height numeric(10,2) DEFAULT 0,
    mnb_qrkod_width numeric(10,2) DEFAULT 0,
    mnb_qrkod_x numeric(10,2) DEFAULT 0,
    mnb_qrkod_y numeric(10,2) DEFAULT 0,
    munkalap_allandoszoveg bytea,
    munkalap_allandoszoveg2 bytea,
    munkalap_atvetelielismerveny bytea,
    munkalap_peldanyszam integer DEFAULT 1,
    nyomtatas_idopontja_a_bizonylaton smallint DEFAULT 0,
    nyugta_alapegysegar_feltuntetes smallint DEFAULT 0,
    nyugta_allandoszoveg bytea,
    nyugta_bizonylat_formatum integer DEFAULT 1,
    nyugta_cime varchar(40) DEFAULT 'Nyugta kísérő',
    nyugta_peldanyszam smallint DEFAULT 1,
    partner_megkulonboztetes_tiltasa smallint DEFAULT 0,
    penztarbiz_be_nyomtatas_letrejottekor smallint DEFAULT 1,
    penztarbiz_kezeles_azonnaliszamla_eseten smallint DEFAULT 0,
    penztarbiz_ki_nyomtatas_letrejottekor smallint DEFAULT 1,
    penztarbiz_ki_peldanyszam smallint DEFAULT 1,
    penztarbiz_peldanyszam smallint DEFAULT 1,
    proformaszamla_allandoszoveg bytea,
    profromaszamla_peldanyszam smallint DEFAULT 1,
    profromaszamla_peldanyszam_emaileseten smallint DEFAULT 1,
    projektfelhasznalas_allandoszoveg bytea,
    projektfelhasznalas_autprint smallint DEFAULT 0,
    projektfelhasznalas_ertek_a_bizonylaton smallint DEFAULT 0,
    projektfelhasznalas_peldanyszam smallint DEFAULT 1,
    projektkezeles integer DEFAULT 0,
    raktarbiz_allandoszoveg bytea,
    raktarbiz_ertek_a_bizonylaton smallint DEFAULT 0,
    raktarbiz_peldanyszam smallint DEFAULT 1,
    rendszeres_szalazaskor_a_teljesites_datum smallint DEFAULT 0,
    szallitasi_cim_sorok_a_szalliton smallint DEFAULT 0,
    szallitasi_cim_sorok_a_szamlan smallint DEFAULT 0,
    szallitasi_cim_sorok_az_exportszamlan smallint DEFAULT 0,
    szallito_allandoszoveg bytea,
    szallito_bizonylat_formatum integer DEFAULT 3,
    szallito_ertek_a_bizonylaton smallint DEFAULT 0,
    szallito_mozgasnemleiras smallint DEFAULT 0,
    szallito_peldanyszam smallint DEFAULT 1,
    szallito_peldanyszam_emaileseten smallint DEFAULT 1,
    szallito_sorszam_telephelyenkent_elkulonitve smallint DEFAULT 0,
    szallitobol_szamlazaskor_idoszak_feltuntetese smallint DEFAULT 0,
    szallitobol_szamlazaskor_teljesites_datum smallint DEFAULT 1,
    szallitoi_szamla_bevetkor_aut_atvetele smallint DEFAULT 0,
    szamla_allandoszoveg bytea,
    szamla_bizonylat_formatum integer DEFAULT 3,
    szamla_bizonylat_hivatkozas_elolegszamla smallint DEFAULT 0,
    szamla_bizonylat_hivatkozas_munkalap smallint DEFAULT 0,
    szamla_bizonylat_hivatkozas_projektszallito smallint DEFAULT 1,
    szamla_bizonylat_hivatkozas_szallito smallint DEFAULT 1,
    szamla_deviza_arfolyam_megjelenites smallint DEFAULT 0,
    szamla_egysegek_osszesitese_a_vegosszegsorban smallint DEFAULT 0,
    szamla_gyujtoszamla_formatum_projektszallito smallint DEFAULT 0,
    szamla_gyujtoszamla_formatum_szallito smallint DEFAULT 0,
    szamla_level_fejresz integer DEFAULT 0,
    szamla_level_labresz smallint DEFAULT 0,
    szamla_mozgasnemleiras smallint DEFAULT 0,
    szamla_osszes_suly_megjelenitese_a_tetelsorban smallint DEFAULT 0,
    szamla_peldanyszam smallint DEFAULT 1,
    szamla_peldanyszam_emaileseten smallint DEFAULT 0,
    szamla_peldanyszam_halasztott smallint DEFAULT 1,
    szamla_postacimzes integer DEFAULT 0,
    szamla_postacimzes_x numeric(10,2) DEFAULT 0,
    szamla_postacimzes_y numeric(10,2) DEFAULT 0,
    szamla_raktarmozgas_bizonylat_megjelenites smallint DEFAULT 0,
    szamla_sorszam_telephelyenkent_elkulonitve smallint DEFAULT 0,
    termek_visszahozas_a_legutobbi_eladasiaron smallint DEFAULT 0,
    termek_visszahozas_engedelyezett_idoszaka_napban integer DEFAULT 0,
    termek_visszahozast_kezelo_rendszer smallint DEFAULT 0,
    tetel_kep_atmeretezes integer DEFAULT 0,
    tetel_kep_max_meret integer DEFAULT 50,
    tetel_nevsor2 varchar(40) DEFAULT '2. sor',
    tetel_nevsor3 varchar(40) DEFAULT '3. sor',
    tetel_nevsor4 varchar(40) DEFAULT '4. sor',
    tetel_tukrozes_hatterben smallint DEFAULT 0,
    uj_tetel_felvitelkor_kiindulo_adatok smallint DEFAULT 0,
    vevoi_foglalasban_levo_tetel_mozgatas_raktarakkozott smallint DEFAULT 0,
    visszaigazolas_allandoszoveg bytea,
    visszaigazolas_peldanyszam smallint DEFAULT 1,
    webbolt_keszlet_forras_raktar integer DEFAULT 0,
    -- document-number letter prefixes per numbering key
    bizonylat_betujel_1 varchar(2) DEFAULT '',
    bizonylat_betujel_2 varchar(2) DEFAULT '',
    bizonylat_betujel_3 varchar(2) DEFAULT '',
    bizonylat_betujel_4 varchar(2) DEFAULT '',
    bizonylat_betujel_5 varchar(2) DEFAULT '',
    bizonylat_betujel_6 varchar(2) DEFAULT '',
    bizonylat_betujel_7 varchar(2) DEFAULT '',
    bizonylat_betujel_8 varchar(2) DEFAULT '',
    bizonylat_betujel_9 varchar(2) DEFAULT '',
    bizonylat_betujel_10 varchar(2) DEFAULT '',
    bizonylat_betujel_11 varchar(2) DEFAULT '',
    bizonylat_betujel_12 varchar(2) DEFAULT '',
    bizonylat_betujel_13 varchar(2) DEFAULT '',
    bizonylat_betujel_14 varchar(2) DEFAULT '',
    bizonylat_betujel_15 varchar(2) DEFAULT '',
    bizonylat_betujel_16 varchar(2) DEFAULT '',
    bizonylat_betujel_17 varchar(2) DEFAULT '',
    bizonylat_betujel_18 varchar(2) DEFAULT '',
    bizonylat_betujel_19 varchar(2) DEFAULT '',
    bizonylat_betujel_20 varchar(2) DEFAULT '',
    bizonylat_betujel_25 varchar(2) DEFAULT '',
    bizonylat_betujel_57 varchar(2) DEFAULT '',
    bizonylat_betujel_105 varchar(2) DEFAULT '',
    -- how item names are composed on printed documents, overall and per document kind
    tetel_megnevezes varchar(10) DEFAULT '000001234',
    tetel_megnevezes_delimiter varchar(10) DEFAULT '',
    tetel_megnevezes1 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter1 varchar(30) DEFAULT '',
    tetel_megnevezes2 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter2 varchar(30) DEFAULT '',
    tetel_megnevezes3 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter3 varchar(30) DEFAULT '',
    tetel_megnevezes4 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter4 varchar(30) DEFAULT '',
    tetel_megnevezes5 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter5 varchar(30) DEFAULT '',
    tetel_megnevezes6 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter6 varchar(30) DEFAULT '',
    tetel_megnevezes7 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter7 varchar(30) DEFAULT '',
    tetel_megnevezes8 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter8 varchar(30) DEFAULT '',
    tetel_megnevezes9 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter9 varchar(30) DEFAULT '',
    tetel_megnevezes10 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter10 varchar(30) DEFAULT '',
    tetel_megnevezes11 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter11 varchar(30) DEFAULT '',
    tetel_megnevezes12 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter12 varchar(30) DEFAULT '',
    tetel_megnevezes13 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter13 varchar(30) DEFAULT '',
    tetel_megnevezes14 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter14 varchar(30) DEFAULT '',
    tetel_megnevezes15 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter15 varchar(30) DEFAULT '',
    tetel_megnevezes16 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter16 varchar(30) DEFAULT '',
    tetel_megnevezes17 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter17 varchar(30) DEFAULT '',
    tetel_megnevezes18 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter18 varchar(30) DEFAULT '',
    tetel_megnevezes25 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter25 varchar(30) DEFAULT '',
    tetel_megnevezes57 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter57 varchar(30) DEFAULT '',
    tetel_megnevezes105 varchar(30) DEFAULT '',
    tetel_megnevezes_delimiter105 varchar(30) DEFAULT '',
    CONSTRAINT _setup_main_pkey PRIMARY KEY (kod),
    CONSTRAINT _setup_main_ch1 CHECK (kod = 1)
);

-- Per-user settings, one row per login name. The defaults are those a new
-- user gets: theme 1, Hungarian, 50 rows per page, every master-table right.
CREATE TABLE IF NOT EXISTS _setup (
    kod serial,
    userid varchar(30) NOT NULL,
    alapertelmezett_szuro_projekt_besorolas_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_ellenorzi_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_partner_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_statusz_kod integer DEFAULT 0,
    alapertelmezett_szuro_projekt_utemezes_kod integer DEFAULT 0,
    alapertelmezett_tablazatsorrend_projekt varchar(100) DEFAULT '',
    alapertelmezett_tablazatsorrend_projekt_irany smallint DEFAULT 0,
    alapertelmezett_tablazatsorrend_tetel varchar(100) DEFAULT '',
    alapertelmezett_tablazatsorrend_tetel_irany smallint DEFAULT 0,
    allwindowsmaximalized smallint DEFAULT 0,
    arajanlat_default_partner integer DEFAULT 0,
    arajanlat_partnermezo_modosithato integer DEFAULT 0,
    beszerzesiar_lathato smallint DEFAULT 1,
    betumeret_mindenmas integer DEFAULT 0,
    betumeret_tablazatok integer DEFAULT 0,
    betustilus_mindenmas varchar(50) DEFAULT '',
    betustilus_tablazatok varchar(50) DEFAULT '',
    betutipus_mindenmas varchar(50) DEFAULT '',
    betutipus_tablazatok varchar(50) DEFAULT '',
    bizatadas_kiallitomezo_modosithato smallint DEFAULT 0,
    bizatadas_mozgasnem integer DEFAULT 0,
    bizatadas_mozgasnemmezo_modosithato smallint DEFAULT 1,
    bizonylat_eloredatumozas smallint DEFAULT 0,
    bizonylat_visszadatumozas smallint DEFAULT 0,
    color_main integer DEFAULT 1,
    color_sajat_bolt_keszlet integer DEFAULT 0,
    datareclimit integer DEFAULT 50,
    exportszamla_mozgasnem integer DEFAULT 0,
    exportszamla_mozgasnemmezo_modosithato integer DEFAULT 0,
    felvasarlasijegy_mozgasnem integer DEFAULT 0,
    felvasarlasijegy_mozgasnemmezo_modosithato integer DEFAULT 1,
    gyartas_anyag_raktar integer DEFAULT 0,
    gyartas_anyag_raktar_mezo_modosithato smallint DEFAULT 0,
    gyartas_bizonylatai_automatikusan_nyomtatodnak smallint DEFAULT 0,
    gyartas_felhasznalas_mozgasnem integer DEFAULT 0,
    gyartas_felhasznalas_mozgasnem_mezo_modosithato smallint DEFAULT 0,
    gyartas_keszaru_raktar integer DEFAULT 0,
    gyartas_keszaru_raktar_mezo_modosithato smallint DEFAULT 0,
    gyartas_keszletrevetel_mozgasnem integer DEFAULT 0,
    gyartas_keszletrevetel_mozgasnem_mezo_modosithato smallint DEFAULT 0,
    gyartas_raktarakkozott_mozgasnem integer DEFAULT 0,
    gyartas_raktarakkozott_mozgasnem_mezo_modosithato smallint DEFAULT 0,
    gyartas_uzem_raktar integer DEFAULT 0,
    gyartas_uzem_raktar_mezo_modosithato smallint DEFAULT 0,
    keszletvaltozas_datum_mezo_tiltasa smallint DEFAULT 0,
    kiskermod integer DEFAULT 0,
    kizarolagos_penztar smallint DEFAULT 0,
    kizarolagos_raktar smallint DEFAULT 0,
    kizarolagos_raktar_kod integer DEFAULT 0,
    lang varchar(8) DEFAULT '0000040E',
    legtobbet_hasznalt_tetel_szuro_mezo smallint DEFAULT 0,
    minimum_haszonkulcs_alatti_ertekesitesre_engedely smallint DEFAULT 0,
    multilang_fields_keyboard_auto_switch smallint DEFAULT 0,
    multilangmode smallint DEFAULT 0,
    nyugta_default_partner integer DEFAULT 0,
    nyugta_kiallitomezo_modosithato integer DEFAULT 1,
    nyugta_mozgasnem integer DEFAULT 0,
    nyugta_mozgasnemmezo_modosithato integer DEFAULT 1,
    nyugta_partnermezo_modosithato integer DEFAULT 1,
    partnerkereses_szuressel smallint DEFAULT 1,
    partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei smallint DEFAULT 0,
    partnertorzsben_automatikus_szuro_bekapcsolas smallint DEFAULT 0,
    partnertorzsben_szurotorles_indulaskor smallint DEFAULT 0,
    projektfelhasznalas_kiallitomezo_modosithato smallint DEFAULT 0,
    projektfelhasznalas_mozgasnem integer DEFAULT 0,
    projektfelhasznalas_mozgasnemmezo_modosithato integer DEFAULT 1,
    projektszallito_default_partner integer DEFAULT 0,
    projektszallito_partnermezo_modosithato smallint DEFAULT 0,
    raktarak_kozotti_mozgasnem integer DEFAULT 0,
    raktarbiz_kiallitomezo_modosithato smallint DEFAULT 0,
    raktari_bevet_mozgasnem integer DEFAULT 0,
    raktari_kiadas_mozgasnem integer DEFAULT 0,
    showwindowtitles smallint DEFAULT 1,
    stornozas_joga smallint DEFAULT 0,
    szallito_kiallitomezo_modosithato smallint DEFAULT 0,
    szallito_mozgasnem integer DEFAULT 0,
    szallito_mozgasnemmezo_modosithato integer DEFAULT 1,
    szamla_elolegszamlabol_masneven smallint DEFAULT 0,
    szamla_fizmod_csak smallint DEFAULT 0,
    szamla_kiallitomezo_modosithato integer DEFAULT 0,
    szamla_mozgasnem integer DEFAULT 0,
    szamla_mozgasnemmezo_modosithato integer DEFAULT 1,
    szamla_szallitobol_armodositas integer DEFAULT 0,
    szamla_szallitobol_masneven integer DEFAULT 0,
    szuro_mezok_villogtatasa smallint DEFAULT 0,
    termekkereses_szuressel smallint DEFAULT 1,
    tetel_torzs_ar_es_keszlet_kiterjesztes smallint DEFAULT 0,
    teteltorzsben_automatikus_szuro_bekapcsolas smallint DEFAULT 0,
    teteltorzsben_szurotorles_indulaskor smallint DEFAULT 0,
    teteltorzsben_teljes_kereses smallint DEFAULT 0,
    utolsobeszerzesiar_modosithato smallint DEFAULT 0,
    vegosszeg_megjelenites_mp integer DEFAULT 0,
    vonalkodos_talalt_a_teteltorzsben_aut_kivalasztassal smallint DEFAULT 0,
    vonalkodos_tkereses_szuressel smallint DEFAULT 0,
    -- master-table rights: 1 = may insert (_i), edit (_e), delete (_d); a new user gets every right
    torzs_jog_iszam_i smallint DEFAULT 1, torzs_jog_iszam_e smallint DEFAULT 1, torzs_jog_iszam_d smallint DEFAULT 1,
    torzs_jog_fizmod_i smallint DEFAULT 1, torzs_jog_fizmod_e smallint DEFAULT 1, torzs_jog_fizmod_d smallint DEFAULT 1,
    torzs_jog_afa_i smallint DEFAULT 1, torzs_jog_afa_e smallint DEFAULT 1, torzs_jog_afa_d smallint DEFAULT 1,
    torzs_jog_kedv_i smallint DEFAULT 1, torzs_jog_kedv_e smallint DEFAULT 1, torzs_jog_kedv_d smallint DEFAULT 1,
    torzs_jog_mee_i smallint DEFAULT 1, torzs_jog_mee_e smallint DEFAULT 1, torzs_jog_mee_d smallint DEFAULT 1,
    torzs_jog_uzletkoto_i smallint DEFAULT 1, torzs_jog_uzletkoto_e smallint DEFAULT 1, torzs_jog_uzletkoto_d smallint DEFAULT 1,
    torzs_jog_munkatars_i smallint DEFAULT 1, torzs_jog_munkatars_e smallint DEFAULT 1, torzs_jog_munkatars_d smallint DEFAULT 1,
    torzs_jog_mozgasnem_i smallint DEFAULT 1, torzs_jog_mozgasnem_e smallint DEFAULT 1, torzs_jog_mozgasnem_d smallint DEFAULT 1,
    torzs_jog_partner_i smallint DEFAULT 1, torzs_jog_partner_e smallint DEFAULT 1, torzs_jog_partner_d smallint DEFAULT 1,
    torzs_jog_partnercsop_i smallint DEFAULT 1, torzs_jog_partnercsop_e smallint DEFAULT 1, torzs_jog_partnercsop_d smallint DEFAULT 1,
    torzs_jog_iso_i smallint DEFAULT 1, torzs_jog_iso_e smallint DEFAULT 1, torzs_jog_iso_d smallint DEFAULT 1,
    torzs_jog_tetel_i smallint DEFAULT 1, torzs_jog_tetel_e smallint DEFAULT 1, torzs_jog_tetel_d smallint DEFAULT 1,
    torzs_jog_tetelbes_i smallint DEFAULT 1, torzs_jog_tetelbes_e smallint DEFAULT 1, torzs_jog_tetelbes_d smallint DEFAULT 1,
    torzs_jog_egysar_i smallint DEFAULT 1, torzs_jog_egysar_e smallint DEFAULT 1, torzs_jog_egysar_d smallint DEFAULT 1,
    torzs_jog_raktar_i smallint DEFAULT 1, torzs_jog_raktar_e smallint DEFAULT 1, torzs_jog_raktar_d smallint DEFAULT 1,
    torzs_jog_fajta_i smallint DEFAULT 1, torzs_jog_fajta_e smallint DEFAULT 1, torzs_jog_fajta_d smallint DEFAULT 1,
    torzs_jog_szuksg_i smallint DEFAULT 1, torzs_jog_szuksg_e smallint DEFAULT 1, torzs_jog_szuksg_d smallint DEFAULT 1,
    torzs_jog_szerzodes_i smallint DEFAULT 1, torzs_jog_szerzodes_e smallint DEFAULT 1, torzs_jog_szerzodes_d smallint DEFAULT 1,
    torzs_jog_emaillista_i smallint DEFAULT 1, torzs_jog_emaillista_e smallint DEFAULT 1, torzs_jog_emaillista_d smallint DEFAULT 1,
    torzs_jog_penzeszkozok_i smallint DEFAULT 1, torzs_jog_penzeszkozok_e smallint DEFAULT 1, torzs_jog_penzeszkozok_d smallint DEFAULT 1,
    torzs_jog_esemenyek_i smallint DEFAULT 1, torzs_jog_esemenyek_e smallint DEFAULT 1, torzs_jog_esemenyek_d smallint DEFAULT 1,
    torzs_jog_arajanlatadatlap_i smallint DEFAULT 1, torzs_jog_arajanlatadatlap_e smallint DEFAULT 1, torzs_jog_arajanlatadatlap_d smallint DEFAULT 1,
    torzs_jog_esemenynaplo_i smallint DEFAULT 1, torzs_jog_esemenynaplo_e smallint DEFAULT 1, torzs_jog_esemenynaplo_d smallint DEFAULT 1,
    torzs_jog_boritek_i smallint DEFAULT 1, torzs_jog_boritek_e smallint DEFAULT 1, torzs_jog_boritek_d smallint DEFAULT 1,
    torzs_jog_korlevel_i smallint DEFAULT 1, torzs_jog_korlevel_e smallint DEFAULT 1, torzs_jog_korlevel_d smallint DEFAULT 1,
    torzs_jog_projektek_i smallint DEFAULT 1, torzs_jog_projektek_e smallint DEFAULT 1, torzs_jog_projektek_d smallint DEFAULT 1,
    torzs_jog_projektbesorolas_i smallint DEFAULT 1, torzs_jog_projektbesorolas_e smallint DEFAULT 1, torzs_jog_projektbesorolas_d smallint DEFAULT 1,
    torzs_jog_projektstatusz_i smallint DEFAULT 1, torzs_jog_projektstatusz_e smallint DEFAULT 1, torzs_jog_projektstatusz_d smallint DEFAULT 1,
    torzs_jog_projektutemezes_i smallint DEFAULT 1, torzs_jog_projektutemezes_e smallint DEFAULT 1, torzs_jog_projektutemezes_d smallint DEFAULT 1,
    torzs_jog_bizonylatnyelv_i smallint DEFAULT 1, torzs_jog_bizonylatnyelv_e smallint DEFAULT 1, torzs_jog_bizonylatnyelv_d smallint DEFAULT 1,
    torzs_jog_szallitoi_szamlak_i smallint DEFAULT 1, torzs_jog_szallitoi_szamlak_e smallint DEFAULT 1, torzs_jog_szallitoi_szamlak_d smallint DEFAULT 1,
    torzs_jog_partner_kapcsolat_i smallint DEFAULT 1, torzs_jog_partner_kapcsolat_e smallint DEFAULT 1, torzs_jog_partner_kapcsolat_d smallint DEFAULT 1,
    torzs_jog_megjegyzes_szovegreszek_i smallint DEFAULT 1, torzs_jog_megjegyzes_szovegreszek_e smallint DEFAULT 1, torzs_jog_megjegyzes_szovegreszek_d smallint DEFAULT 1,
    torzs_jog_nyomtatvanyedit_i smallint DEFAULT 1, torzs_jog_nyomtatvanyedit_e smallint DEFAULT 1, torzs_jog_nyomtatvanyedit_d smallint DEFAULT 1,
    torzs_jog_folyamat_def_blokk_i smallint DEFAULT 1, torzs_jog_folyamat_def_blokk_e smallint DEFAULT 1, torzs_jog_folyamat_def_blokk_d smallint DEFAULT 1,
    torzs_jog_folyamat_def_i smallint DEFAULT 1, torzs_jog_folyamat_def_e smallint DEFAULT 1, torzs_jog_folyamat_def_d smallint DEFAULT 1,
    torzs_jog_naptar_i smallint DEFAULT 1, torzs_jog_naptar_e smallint DEFAULT 1, torzs_jog_naptar_d smallint DEFAULT 1,
    torzs_jog_projektek_statusz smallint DEFAULT 1,
    CONSTRAINT _setup_pkey PRIMARY KEY (kod),
    CONSTRAINT _setup_userid_uq UNIQUE (userid)
);

-- Translations of the program's texts.
CREATE TABLE IF NOT EXISTS lang_text (
    kod serial,
    lang_0000040e varchar(500) NOT NULL,
    lang_00000409 varchar(500),
    lang_00000407 varchar(500),
    -- the window's class name; the longest are over 50 characters
    lang_formname varchar(80) NOT NULL,
    lang_object_type varchar(4) NOT NULL,
    lang_object varchar(100) NOT NULL,
    CONSTRAINT lang_text_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS lang_text_lookup_idx ON lang_text (lang_formname, lang_object, lang_object_type);
-- One row per text: a text met for the first time is added once, also when
-- two workstations meet it together. An older database keeps the first row
-- of each text and gets the index unique.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid
                   WHERE c.relname = 'lang_text_lookup_idx' AND i.indisunique) THEN
        DELETE FROM lang_text t USING lang_text f
         WHERE f.lang_formname = t.lang_formname AND f.lang_object = t.lang_object
           AND f.lang_object_type = t.lang_object_type AND f.kod < t.kod;
        DROP INDEX IF EXISTS lang_text_lookup_idx;
        CREATE UNIQUE INDEX lang_text_lookup_idx ON lang_text (lang_formname, lang_object, lang_object_type);
    END IF;
END $$;

-- Languages documents can be printed in.
CREATE TABLE IF NOT EXISTS lang_key (
    key_code varchar(8) NOT NULL,
    key_order integer NOT NULL DEFAULT 0,
    key_name varchar(26) NOT NULL DEFAULT '',
    font varchar(40) DEFAULT '',
    carset varchar(40) DEFAULT '',
    key_code_withname varchar(40) DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT lang_key_pkey PRIMARY KEY (key_code)
);

-- Fixed phrases of printed documents, one column per language.
CREATE TABLE IF NOT EXISTS bizonylat_nyelv (
    kod serial,
    order_field integer NOT NULL,
    lang_0000040e varchar(120) DEFAULT '',
    lang_00000409 varchar(120) DEFAULT '',
    lang_00000407 varchar(120) DEFAULT '',
    lang_00000419 varchar(120) DEFAULT '',
    lang_0000040c varchar(120) DEFAULT '',
    CONSTRAINT bizonylat_nyelv_pkey PRIMARY KEY (kod),
    CONSTRAINT bizonylat_nyelv_order_field_uq UNIQUE (order_field)
);

-- Audit log; date and time are the server's at insert.
CREATE TABLE IF NOT EXISTS _masterlog (
    kod serial,
    datum date DEFAULT current_date,
    ido time DEFAULT localtime,
    felhasznalo text DEFAULT '',
    muvelet text DEFAULT '',
    leiras text DEFAULT '',
    CONSTRAINT _masterlog_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _masterlog_datum_idx ON _masterlog (datum);
-- (descriptions can be long, so only the category is indexed)
CREATE INDEX IF NOT EXISTS _masterlog_muvelet_idx ON _masterlog (muvelet);

-- Update scripts run on this database (statusz 1 done, 0 failed).
CREATE TABLE IF NOT EXISTS _scriptlog (
    kod serial,
    script text NOT NULL,
    statusz integer DEFAULT 0,
    CONSTRAINT _scriptlog_pkey PRIMARY KEY (kod),
    CONSTRAINT _scriptlog_script_uq UNIQUE (script)
);

-- Per-user layouts.
CREATE TABLE IF NOT EXISTS _menus (
    kod serial,
    userid varchar(30) NOT NULL,
    menuitem text NOT NULL,
    menuitemvisible integer DEFAULT 0,
    CONSTRAINT _menus_pkey PRIMARY KEY (kod),
    CONSTRAINT _menus_userid_menuitem_uq UNIQUE (userid, menuitem)
);

CREATE TABLE IF NOT EXISTS _buttons (
    kod serial,
    userid varchar(30) NOT NULL,
    button integer DEFAULT 0,
    caption text DEFAULT '',
    iconno integer DEFAULT 0,
    menuobject text DEFAULT '',
    CONSTRAINT _buttons_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _buttons_userid_idx ON _buttons (userid, button);

CREATE TABLE IF NOT EXISTS _grids (
    kod serial,
    userid varchar(30) NOT NULL,
    formname text NOT NULL,
    columnname text NOT NULL,
    index integer DEFAULT 0,
    width integer DEFAULT 0,
    visible integer DEFAULT 1,
    CONSTRAINT _grids_pkey PRIMARY KEY (kod),
    CONSTRAINT _grids_column_uq UNIQUE (userid, formname, columnname)
);

CREATE TABLE IF NOT EXISTS _reports (
    kod serial,
    userid varchar(30) NOT NULL,
    reportname text NOT NULL,
    oriental integer DEFAULT 0,
    page integer DEFAULT 1,
    margin_left numeric(8,2) DEFAULT 10,
    margin_right numeric(8,2) DEFAULT 10,
    margin_top numeric(8,2) DEFAULT 10,
    margin_bottom numeric(8,2) DEFAULT 15,
    emptycol integer DEFAULT 0,
    CONSTRAINT _reports_pkey PRIMARY KEY (kod),
    CONSTRAINT _reports_userid_reportname_uq UNIQUE (userid, reportname)
);

CREATE TABLE IF NOT EXISTS _reports_items (
    kod serial,
    report_kod integer NOT NULL,
    fieldid integer NOT NULL,
    fieldno integer DEFAULT -1,
    fieldcheck integer DEFAULT 0,
    size_min integer DEFAULT 0,
    size_max integer DEFAULT 0,
    CONSTRAINT _reports_items_pkey PRIMARY KEY (kod),
    CONSTRAINT _reports_items_slot_uq UNIQUE (report_kod, fieldid),
    CONSTRAINT _reports_items_ch1 CHECK (fieldid BETWEEN 0 AND 40)
);

-- Layout overrides of printed document columns per document kind.
CREATE TABLE IF NOT EXISTS _reports_bizonylat (
    kod serial,
    bizonylat_fajta integer NOT NULL,
    sequence_no integer DEFAULT 0,
    tag_no integer DEFAULT 0,
    width_px integer DEFAULT 0,
    left_px integer DEFAULT 0,
    caption text DEFAULT '',
    font_name text DEFAULT '',
    CONSTRAINT _reports_bizonylat_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _reports_bizonylat_fajta_idx ON _reports_bizonylat (bizonylat_fajta, sequence_no);

-- The postal cheque's layout: one row (kod 1), every size and position in
-- millimetres from the cheque's top-left corner.
CREATE TABLE IF NOT EXISTS _csekk (
    kod integer NOT NULL,
    height integer DEFAULT 0,
    width integer DEFAULT 0,
    megjegyzes text DEFAULT '',
    osszeg1_top integer DEFAULT 0,
    osszeg1_left integer DEFAULT 0,
    osszeg1_height integer DEFAULT 0,
    osszeg1_width integer DEFAULT 0,
    osszeg1_font_name varchar(60) DEFAULT 'Arial',
    osszeg1_font_size integer DEFAULT 10,
    osszeg2_top integer DEFAULT 0,
    osszeg2_left integer DEFAULT 0,
    osszeg2_height integer DEFAULT 0,
    osszeg2_width integer DEFAULT 0,
    osszeg2_font_name varchar(60) DEFAULT 'Arial',
    osszeg2_font_size integer DEFAULT 10,
    osszeg_txt1_top integer DEFAULT 0,
    osszeg_txt1_left integer DEFAULT 0,
    osszeg_txt1_height integer DEFAULT 0,
    osszeg_txt1_width integer DEFAULT 0,
    osszeg_txt1_font_name varchar(60) DEFAULT 'Arial',
    osszeg_txt1_font_size integer DEFAULT 10,
    osszeg_txt2_top integer DEFAULT 0,
    osszeg_txt2_left integer DEFAULT 0,
    osszeg_txt2_height integer DEFAULT 0,
    osszeg_txt2_width integer DEFAULT 0,
    osszeg_txt2_font_name varchar(60) DEFAULT 'Arial',
    osszeg_txt2_font_size integer DEFAULT 10,
    kozlemeny_top integer DEFAULT 0,
    kozlemeny_left integer DEFAULT 0,
    kozlemeny_height integer DEFAULT 0,
    kozlemeny_width integer DEFAULT 0,
    kozlemeny_font_name varchar(60) DEFAULT 'Arial',
    kozlemeny_font_size integer DEFAULT 10,
    befazon_top integer DEFAULT 0,
    befazon_left integer DEFAULT 0,
    befazon_height integer DEFAULT 0,
    befazon_width integer DEFAULT 0,
    befazon_font_name varchar(60) DEFAULT 'Arial',
    befazon_font_size integer DEFAULT 10,
    befizeto1_top integer DEFAULT 0,
    befizeto1_left integer DEFAULT 0,
    befizeto1_height integer DEFAULT 0,
    befizeto1_width integer DEFAULT 0,
    befizeto1_font_name varchar(60) DEFAULT 'Arial',
    befizeto1_font_size integer DEFAULT 10,
    befizeto2_top integer DEFAULT 0,
    befizeto2_left integer DEFAULT 0,
    befizeto2_height integer DEFAULT 0,
    befizeto2_width integer DEFAULT 0,
    befizeto2_font_name varchar(60) DEFAULT 'Arial',
    befizeto2_font_size integer DEFAULT 10,
    CONSTRAINT _csekk_pkey PRIMARY KEY (kod)
);

-- Document numbering: szszb journals every number handed out, szszb_max keeps
-- the last counter per (key, warehouse, year). A number is never handed out
-- twice, and the seven-digit form never overflows into a repeated number
-- (key 50, production runs, is written without zero filling).
-- A journal row is found by its number, which is its key: kod only counts the
-- rows in the order they were written and carries no index, so that writing a
-- number costs one index entry.
CREATE TABLE IF NOT EXISTS szszb (
    kod serial,
    bizonylat_fajta integer NOT NULL,
    ev integer NOT NULL,
    szam integer NOT NULL,
    raktar_kod integer NOT NULL DEFAULT 0,
    datum date DEFAULT current_date,
    ido time DEFAULT localtime,
    CONSTRAINT szszb_pkey PRIMARY KEY (bizonylat_fajta, raktar_kod, ev, szam),
    CONSTRAINT szszb_ch1 CHECK (szam > 0 AND (bizonylat_fajta = 50 OR szam <= 9999999))
);

CREATE TABLE IF NOT EXISTS szszb_max (
    bizonylat_fajta integer NOT NULL,
    raktar_kod integer NOT NULL DEFAULT 0,
    ev integer NOT NULL,
    szam integer NOT NULL DEFAULT 0,
    CONSTRAINT szszb_max_pkey PRIMARY KEY (bizonylat_fajta, raktar_kod, ev),
    CONSTRAINT szszb_max_ch1 CHECK (szam >= 0 AND (bizonylat_fajta = 50 OR szam <= 9999999))
);

-- Printed-text snapshot of saved documents (header per document, one row per
-- line) and the same for documents printed before they are saved.
CREATE TABLE IF NOT EXISTS bizonylatszoveg_fej (
    fej_kod integer NOT NULL,
    partner_kod integer DEFAULT 0,
    partner_nev text DEFAULT '',
    partner_iszam text DEFAULT '',
    partner_telepules text DEFAULT '',
    partner_cim text DEFAULT '',
    partner_orszag text DEFAULT '',
    partner_adoszam text DEFAULT '',
    partner_adoszam_fajta integer DEFAULT 0,
    partner_adoszam_eu text DEFAULT '',
    partner_adoszam_csoportos text DEFAULT '',
    partner_eng_szam text DEFAULT '',
    partner_ostermeloi_szam text DEFAULT '',
    partner_adoazonosito text DEFAULT '',
    partner_osterm_regszam text DEFAULT '',
    partner_csalgazd_nyilv_szam text DEFAULT '',
    partner_taj_szam text DEFAULT '',
    partner_szuletesi_hely text DEFAULT '',
    partner_szuletesi_nev text DEFAULT '',
    partner_anyja_neve text DEFAULT '',
    partner_szuletesi_datum date,
    partner_telefon text DEFAULT '',
    partner_fax text DEFAULT '',
    partner_bank text DEFAULT '',
    partner_email text DEFAULT '',
    partner_postacim_nev text DEFAULT '',
    partner_postacim_orszag text DEFAULT '',
    partner_postacim_iszam text DEFAULT '',
    partner_postacim_telepules text DEFAULT '',
    partner_postacim_cim text DEFAULT '',
    partner_kedvezmeny_megj_tiltasa integer DEFAULT 0,
    partner_szoveges_kod text DEFAULT '',
    partner_magannyugdijp_tag integer DEFAULT 0,
    partner_magannyugdijp text DEFAULT '',
    partner_agrar_kamarai_reg_szam text DEFAULT '',
    partner_ggn_szam text DEFAULT '',
    partner_felir text DEFAULT '',
    partner_nebih_ostermeloi_tevekenyseg_azonosito text DEFAULT '',
    mozgasnem_nev text DEFAULT '',
    fizetesmod_nev text DEFAULT '',
    fizetesmod_zaradek text DEFAULT '',
    munkatars_nev text DEFAULT '',
    szallitasmod_nev text DEFAULT '',
    kiallito_sorok text DEFAULT '',
    vevo_sorok text DEFAULT '',
    egyedi_zaradek text DEFAULT '',
    gyujtoszamla_formatum_szallito integer DEFAULT 0,
    kezbesitesi_azonosito text DEFAULT '',
    CONSTRAINT bizonylatszoveg_fej_pkey PRIMARY KEY (fej_kod)
);

CREATE TABLE IF NOT EXISTS bizonylatszoveg (
    sor_kod integer NOT NULL,
    nev text DEFAULT '',
    sor2 text DEFAULT '',
    sor3 text DEFAULT '',
    sor4 text DEFAULT '',
    tetel_azonosito_kod text DEFAULT '',
    szoveges_kod text DEFAULT '',
    zaradek text DEFAULT '',
    csomagolasi_egyseg text DEFAULT '',
    mee text DEFAULT '',
    afa_leiras text DEFAULT '',
    nev_teljes text DEFAULT '',
    CONSTRAINT bizonylatszoveg_pkey PRIMARY KEY (sor_kod)
);

-- The preview copies have the same columns, defaults and keys as the tables
-- above; a preview is written there under the document's own key.
CREATE TABLE IF NOT EXISTS _prev_bizonylatszoveg_fej (LIKE bizonylatszoveg_fej INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING INDEXES);
CREATE TABLE IF NOT EXISTS _prev_bizonylatszoveg (LIKE bizonylatszoveg INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING INDEXES);

-- Workstation presence: one row per workstation (public address, host name,
-- local address); message carries a pending command.
CREATE TABLE IF NOT EXISTS _currentip (
    kod serial,
    ip text NOT NULL DEFAULT '',
    host text NOT NULL DEFAULT '',
    local_ip text NOT NULL DEFAULT '',
    logged_userid text DEFAULT '',
    logged_username text DEFAULT '',
    lastsign_date date,
    lastsign_time time,
    connect_date date,
    connect_time time,
    message text DEFAULT '',
    CONSTRAINT _currentip_pkey PRIMARY KEY (kod),
    CONSTRAINT _currentip_workstation_uq UNIQUE (ip, host, local_ip)
);

-- Heartbeat rows of the online-invoice sender program; comm_start is when
-- the sender last started communicating (the main window shows its age).
CREATE TABLE IF NOT EXISTS _currentip_nav (
    kod serial,
    local_ip text DEFAULT '',
    lastsign_date date,
    lastsign_time time,
    comm_start timestamp,
    CONSTRAINT _currentip_nav_pkey PRIMARY KEY (kod)
);

-- Chat between workstations.
CREATE TABLE IF NOT EXISTS _messages (
    kod serial,
    userid varchar(30) DEFAULT '',
    message varchar(250) DEFAULT '',
    datum date DEFAULT current_date,
    ido time DEFAULT localtime,
    CONSTRAINT _messages_pkey PRIMARY KEY (kod)
);

-- Personal calendar entries with an optional alarm.
CREATE TABLE IF NOT EXISTS naptar (
    kod serial,
    userid varchar(30) NOT NULL DEFAULT '',
    datum date NOT NULL DEFAULT current_date,
    ido1 time,
    datum2 date,
    ido2 time,
    cim varchar(200) DEFAULT '',
    leiras text DEFAULT '',
    hangjelzes_elotte smallint DEFAULT 0,
    hangjelzes_elotte_datum date,
    hangjelzes_elotte_ido time,
    hangjelzes_elerve smallint DEFAULT 0,
    hangjelzes_visszaigazolva smallint DEFAULT 0,
    hangjelzes_visszaigazolva_datum date,
    hangjelzes_visszaigazolva_ido time,
    hangjelzes_elotte_perc integer DEFAULT 0,
    ismetlodes integer DEFAULT 0,
    ismetlodes_korlat smallint DEFAULT 0,
    ismetlodes_korlat_datum date,
    ismetlodes_kod integer DEFAULT 0,
    CONSTRAINT naptar_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS naptar_userid_datum_idx ON naptar (userid, datum);

-- Field values of the tax authority's forms.
CREATE TABLE IF NOT EXISTS _abev (
    kod serial,
    nev varchar(100) NOT NULL DEFAULT '',
    mezok text DEFAULT '',
    CONSTRAINT _abev_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _abev_nev_idx ON _abev (nev);

-- Reference data copied from the maker's information database when empty.
-- Rows are inserted by position, so the column order matters.
CREATE TABLE IF NOT EXISTS wsh_co_city (
    cit_id serial,
    cit_zip text,
    cit_name text,
    cit_cty_code text,
    cit_lat numeric,
    cit_long numeric,
    cit_cso_code numeric,
    cit_rig_id integer,
    cit_range numeric,
    cit_population integer,
    cit_homes integer,
    CONSTRAINT wsh_co_city_pkey PRIMARY KEY (cit_id)
);
CREATE INDEX IF NOT EXISTS wsh_co_city_zip_idx ON wsh_co_city (cit_zip);
CREATE INDEX IF NOT EXISTS wsh_co_city_name_idx ON wsh_co_city (cit_name);

CREATE TABLE IF NOT EXISTS wsh_co_country (
    ctr_id serial,
    ctr_name text,
    ctr_longname text,
    ctr_country_code text,
    ctr_capital text,
    ctr_adjective text,
    ctr_currency text,
    ctr_curr_iso text,
    ctr_sub_currency text,
    ctr_name_en text,
    CONSTRAINT wsh_co_country_pkey PRIMARY KEY (ctr_id)
);

CREATE TABLE IF NOT EXISTS wsh_co_county (
    cty_id serial,
    cty_code text,
    cty_name text,
    CONSTRAINT wsh_co_county_pkey PRIMARY KEY (cty_id)
);

CREATE TABLE IF NOT EXISTS wsh_co_right (
    rig_id serial,
    rig_name text,
    rig_weight numeric,
    CONSTRAINT wsh_co_right_pkey PRIMARY KEY (rig_id)
);

CREATE TABLE IF NOT EXISTS wsh_co_township (
    tsh_id serial,
    tsh_zip text,
    tsh_city_name text,
    tsh_name text,
    CONSTRAINT wsh_co_township_pkey PRIMARY KEY (tsh_id)
);

-- Post offices, parcel pick-up points and public-space kinds (street, road, …).
CREATE TABLE IF NOT EXISTS _mpl_postai_szolgaltatohelyek (
    kod serial,
    telepules text DEFAULT '',
    postanev text DEFAULT '',
    iranyitoszam text DEFAULT '',
    cim text DEFAULT '',
    CONSTRAINT _mpl_postai_szolgaltatohelyek_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS _mpl_mol_postapontok (
    kod serial,
    telepules text DEFAULT '',
    iranyitoszam text DEFAULT '',
    cim text DEFAULT '',
    pontnev text DEFAULT '',
    CONSTRAINT _mpl_mol_postapontok_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS _kozterulet (
    kod serial,
    kozterulet text DEFAULT '',
    CONSTRAINT _kozterulet_pkey PRIMARY KEY (kod)
);

-- The discount detail line of printed invoices (Hungarian template); the
-- placeholders are filled from the line.
ALTER TABLE _setup_main ALTER COLUMN lang_0000040e
    SET DEFAULT '( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )';

-- The custom document layouts an installation uses, by number ("67,68");
-- empty: none.
ALTER TABLE _setup_main ADD COLUMN IF NOT EXISTS egyedi_layoutok text DEFAULT '';
