-- Items loaded from a supplier's sheet in three stored stages: the file's
-- header (found again by its path), the mapping of its columns onto item
-- fields, and the sheet's rows as loaded so far; then the price lists loaded
-- for repricing, one run number per window.

CREATE TABLE IF NOT EXISTS import_fej (
    kod serial CONSTRAINT import_fej_pk PRIMARY KEY,
    file_name varchar(300) NOT NULL CONSTRAINT import_fej_uq_file_name UNIQUE,
    comment varchar(300),
    betoltve smallint NOT NULL DEFAULT 0,
    betoltott_sorok integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

CREATE TABLE IF NOT EXISTS import (
    kod serial CONSTRAINT import_pk PRIMARY KEY,
    fej_kod integer NOT NULL CONSTRAINT import_fk_fej_kod REFERENCES import_fej (kod) ON DELETE CASCADE,
    fajl_oszlop_neve varchar(150) NOT NULL DEFAULT '',
    tetel_mezo varchar(150) NOT NULL DEFAULT '',
    azonosito smallint NOT NULL DEFAULT 0,
    oszlop_szama smallint NOT NULL DEFAULT 0,
    torolve smallint NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS import_ix_fej_kod ON import (fej_kod);

-- The item fields a sheet column can be mapped onto are this table's
-- columns, in order (a column added here becomes mappable).
CREATE TABLE IF NOT EXISTS import_tetel (
    kod serial CONSTRAINT import_tetel_pk PRIMARY KEY,
    fej_kod integer NOT NULL CONSTRAINT import_tetel_fk_fej_kod REFERENCES import_fej (kod) ON DELETE CASCADE,
    lang_0000040e varchar(500),
    lang_00000409 varchar(500),
    lang_00000407 varchar(500),
    lang_0000040c varchar(500),
    lang_00000419 varchar(500),
    sor2 varchar(100),
    sor3 varchar(100),
    sor4 varchar(100),
    nyitas date,
    kapcsolt_fokonyviszam varchar(20),
    vonalkod varchar(30),
    tetel_tipus integer,
    afa_kulcs integer,
    mennyisegi_egyseg integer,
    engedely_koteles integer,
    tetel_csoport_kod integer,
    tetel_azonosito_kod varchar(20),
    besorolas varchar(10),
    kompenzacio_mezogazd integer,
    pontertek integer,
    jellemzo_beszallito integer,
    garancia integer,
    tizedesjegy integer,
    arlistaban integer,
    akcios integer,
    hasznalatban integer,
    fajta1 integer,
    fajta2 integer,
    fajta3 integer,
    fajta4 integer,
    fajta5 integer,
    fajta6 integer,
    egyedi integer,
    webboltban integer,
    webboltban_latogatas_szama integer,
    webboltban_kosarbarakas_szama integer,
    webboltban_megrendeles_szama integer,
    minimum_keszlet numeric,
    maximum_keszlet numeric,
    haszonkulcs numeric,
    minimum_haszonkulcs numeric,
    egy_egyseg_sulya numeric,
    utolsobeszerzesiar numeric,
    webboltban_akcio_szazalek numeric,
    megjegyzes varchar(5000),
    leiras varchar(5000),
    forditottan_adozhat smallint,
    fobizonylaton_nem_latszik smallint,
    webboltban_akcios smallint,
    webboltban_kiemelt smallint,
    szigoruszamadasu_nyomtatvany smallint,
    kozvetitett_szolglatatas smallint,
    szoveges_kod varchar(40),
    utolsobeszerzesiardatuma date,
    tetel_raktar_fifo_lock_date date,
    zaradek_lang_0000040e varchar(500),
    zaradek_lang_00000409 varchar(500),
    zaradek_lang_00000407 varchar(500),
    zaradek_lang_0000040c varchar(500),
    zaradek_lang_00000419 varchar(500),
    webbolt_nev varchar(500),
    csomagolasi_egyseg varchar(15),
    tetel_egysegar_netto_alapertelmezett_egysegar numeric,
    tetel_egysegar_brutto_alapertelmezett_egysegar numeric,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS import_tetel_ix_fej_kod ON import_tetel (fej_kod);

-- A loaded price list: one row per price, all rows of one window's run
-- under one run number (from the sequence, so two windows never share one).
CREATE SEQUENCE IF NOT EXISTS _temp_betoltendo_arjegyzek_alkalom_seq;
CREATE TABLE IF NOT EXISTS _temp_betoltendo_arjegyzek (
    kod serial CONSTRAINT _temp_betoltendo_arjegyzek_pk PRIMARY KEY,
    alkalom integer NOT NULL,
    azonosito varchar(200),
    ar_statusz smallint NOT NULL DEFAULT 0,
    tetel_kod integer,
    egysegar numeric NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS _temp_betoltendo_arjegyzek_ix_alkalom ON _temp_betoltendo_arjegyzek (alkalom, tetel_kod);
