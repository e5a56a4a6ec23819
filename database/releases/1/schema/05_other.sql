-- Tables of the cash, project, supplier-invoice, printing, customer-relations,
-- hotel and webshop modules that the data services, the item and partner
-- masters and the document entry read or write, and the per-user permission
-- rows for warehouses and movement types.
--
-- Money columns keep four decimals, exchange rates four, quantities six.
-- Loading this file twice changes nothing.

SET client_min_messages = warning;

-- Cash desks (tipus 1) and bank accounts (tipus 2). Row 0 stands for none.
CREATE TABLE IF NOT EXISTS penzeszkoz_nevek (
    kod serial,
    lang_0000040e varchar(40) NOT NULL DEFAULT '',
    lang_00000409 varchar(40) DEFAULT '',
    lang_00000407 varchar(40) DEFAULT '',
    lang_0000040c varchar(40) DEFAULT '',
    lang_00000419 varchar(40) DEFAULT '',
    megjegyzes varchar(80) DEFAULT '',
    tipus smallint DEFAULT 1,
    azonosito varchar(40) DEFAULT '',
    alapertelmezett smallint DEFAULT 0,
    kapcsolt_telephely integer DEFAULT 0,
    bank_neve varchar(50) DEFAULT '',
    bank_szamlaszam varchar(50) DEFAULT '',
    bank_szamlaszam_iban varchar(50) DEFAULT '',
    bank_swift varchar(20) DEFAULT '',
    deviza_nev varchar(4) DEFAULT 'HUF',
    penztarbiz_kezeles_azonnaliszamla_eseten smallint DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT penzeszkoz_nevek_pkey PRIMARY KEY (kod)
);

-- Cash and bank movements; 0 in a link column means none.
CREATE TABLE IF NOT EXISTS penzeszkoz_iktato (
    kod serial,
    datum date DEFAULT current_date,
    partner_kod integer DEFAULT 0,
    bizonylatszam varchar(30) DEFAULT '',
    forras_penzeszkoz integer DEFAULT 0,
    cel_penzeszkoz integer DEFAULT 0,
    osszeg numeric(18,4) DEFAULT 0,
    megjegyzes text DEFAULT '',
    raktar_mozgas_fej_kod integer DEFAULT 0,
    szallitoi_szamlak_kod integer DEFAULT 0,
    penztar_bizonylat_irany smallint DEFAULT 0,
    penztar_bizonylat varchar(20) DEFAULT '',
    sztornozott_bizonylat_kod integer DEFAULT 0,
    sztornozo_bizonylat_kod integer DEFAULT 0,
    fokonyviszam varchar(15) DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT penzeszkoz_iktato_pkey PRIMARY KEY (kod),
    CONSTRAINT penzeszkoz_iktato_ch1 CHECK (penztar_bizonylat_irany IN (-1, 0, 1))
);
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_datum_idx ON penzeszkoz_iktato (datum);
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_partner_idx ON penzeszkoz_iktato (partner_kod);
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_fej_idx ON penzeszkoz_iktato (raktar_mozgas_fej_kod);
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_szallitoi_idx ON penzeszkoz_iktato (szallitoi_szamlak_kod);
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_voucher_idx ON penzeszkoz_iktato (penztar_bizonylat);

-- Received supplier invoices and their VAT breakdown.
CREATE TABLE IF NOT EXISTS szallitoi_szamlak (
    kod serial,
    bizonylatszam text DEFAULT '',
    bizonylat_fajta smallint DEFAULT 0,
    partner_kod integer NOT NULL,
    partner_nev text DEFAULT '',
    partner_orszag text DEFAULT '',
    partner_iszam text DEFAULT '',
    partner_telepules text DEFAULT '',
    partner_cim text DEFAULT '',
    kelte date,
    telj_datum date,
    fiz_hatarido date,
    fizetesmod_kod integer DEFAULT 0,
    atvevo_kod integer DEFAULT 0,
    afakulcs_kod integer DEFAULT 0,
    netto_vegosszeg numeric(18,4) DEFAULT 0,
    afa_vegosszeg numeric(18,4) DEFAULT 0,
    brutto_vegosszeg numeric(18,4) DEFAULT 0,
    kerekites numeric(18,4) DEFAULT 0,
    fizetendo numeric(18,4) DEFAULT 0,
    netto_vegosszeg_huf numeric(18,4) DEFAULT 0,
    afa_vegosszeg_huf numeric(18,4) DEFAULT 0,
    brutto_vegosszeg_huf numeric(18,4) DEFAULT 0,
    kerekites_huf numeric(18,4) DEFAULT 0,
    fizetendo_huf numeric(18,4) DEFAULT 0,
    deviza_nev varchar(4) DEFAULT 'HUF',
    deviza_arfolyam numeric(18,4) DEFAULT 1,
    megjegyzes text DEFAULT '',
    projekt integer DEFAULT 0,
    penzeszkoz_kod integer DEFAULT 0,
    partner_bank integer DEFAULT 0,
    kapcsolt_fokonyviszam text DEFAULT '',
    fokonyviszam text DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT szallitoi_szamlak_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS szallitoi_szamlak_partner_idx ON szallitoi_szamlak (partner_kod);
CREATE INDEX IF NOT EXISTS szallitoi_szamlak_bizonylatszam_idx ON szallitoi_szamlak (bizonylatszam);
CREATE INDEX IF NOT EXISTS szallitoi_szamlak_kelte_idx ON szallitoi_szamlak (kelte);
CREATE INDEX IF NOT EXISTS szallitoi_szamlak_projekt_idx ON szallitoi_szamlak (projekt);

-- VAT lines belong to their invoice and go with it.
CREATE TABLE IF NOT EXISTS szallitoi_szamlak_tetel (
    kod serial,
    fej_kod integer NOT NULL,
    afakulcs_kod integer DEFAULT 0,
    netto_vegosszeg numeric(18,4) DEFAULT 0,
    afa_vegosszeg numeric(18,4) DEFAULT 0,
    brutto_vegosszeg numeric(18,4) DEFAULT 0,
    netto_vegosszeg_huf numeric(18,4) DEFAULT 0,
    afa_vegosszeg_huf numeric(18,4) DEFAULT 0,
    brutto_vegosszeg_huf numeric(18,4) DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT szallitoi_szamlak_tetel_pkey PRIMARY KEY (kod),
    CONSTRAINT szallitoi_szamlak_tetel_fk_fej_kod FOREIGN KEY (fej_kod)
        REFERENCES szallitoi_szamlak (kod) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS szallitoi_szamlak_tetel_fej_idx ON szallitoi_szamlak_tetel (fej_kod);

-- Projects and their code tables. Code 0 stands for none everywhere.
CREATE TABLE IF NOT EXISTS projekt_utemezes (
    kod serial,
    lang_0000040e varchar(30) NOT NULL DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT projekt_utemezes_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS projekt_statusz (
    kod serial,
    lang_0000040e varchar(30) NOT NULL DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    projekt_zarva smallint DEFAULT 0,
    instabil_statusz smallint DEFAULT 0,
    alapertelmezett smallint DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT projekt_statusz_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS projekt_besorolas (
    kod serial,
    lang_0000040e varchar(30) NOT NULL DEFAULT '',
    lang_00000409 varchar(30) DEFAULT '',
    lang_00000407 varchar(30) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    automata_tervezes smallint DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT projekt_besorolas_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS projektek (
    kod serial,
    partner_kod integer DEFAULT 0,
    helyszin varchar(1000) DEFAULT '',
    leiras varchar(1000) DEFAULT '',
    megjegyzes varchar(2000) DEFAULT '',
    rogzites date DEFAULT current_date,
    datum1 date,
    datum2 date,
    besorolas integer DEFAULT 0,
    statusz integer DEFAULT 0,
    utemezes integer DEFAULT 0,
    kiadta integer DEFAULT 0,
    ellenorzi integer DEFAULT 0,
    vegzi integer DEFAULT 0,
    bejelento varchar(40) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    forditott_adozas smallint DEFAULT 0,
    forditott_adozas_afakulcs integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT projektek_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS projektek_partner_idx ON projektek (partner_kod);

-- Planning entries (tipus 1) and balance corrections (4 payable, 5 receivable).
CREATE TABLE IF NOT EXISTS projektek_konyveles (
    kod serial,
    projekt integer NOT NULL DEFAULT 0,
    tipus smallint DEFAULT 1,
    datum date,
    datum_pugyi date,
    novekedes numeric(18,4) DEFAULT 0,
    afa numeric(18,4) DEFAULT 0,
    partner_kod integer DEFAULT 0,
    leiras varchar(80) DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT projektek_konyveles_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS projektek_konyveles_projekt_idx ON projektek_konyveles (projekt, tipus);

-- Process template headers.
CREATE TABLE IF NOT EXISTS folyamat_def_fej (
    kod serial,
    nev varchar(100) NOT NULL DEFAULT '',
    felelos_kod integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT folyamat_def_fej_pkey PRIMARY KEY (kod)
);

-- E-mail templates and mailing lists.
CREATE TABLE IF NOT EXISTS email_sablon (
    kod serial,
    sablonnev varchar(200) NOT NULL DEFAULT '',
    level_targya varchar(150) DEFAULT '',
    html text DEFAULT '',
    felado_nev varchar(150) DEFAULT '',
    felado_email varchar(150) DEFAULT '',
    masolat_email varchar(150) DEFAULT '',
    automata_levelkapcsolat smallint DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT email_sablon_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS partner_email_lista (
    kod serial,
    nev varchar(60) NOT NULL DEFAULT '',
    linuxname varchar(30) DEFAULT '',
    webaruhaz_lista smallint DEFAULT 0,
    CONSTRAINT partner_email_lista_pkey PRIMARY KEY (kod)
);

-- The internal file store: folders and files in one tree (mappa_kod = parent).
CREATE TABLE IF NOT EXISTS fajl_tar (
    kod serial,
    nev varchar(100) DEFAULT '',
    kiterjesztes varchar(20) DEFAULT '',
    mappa smallint DEFAULT 0,
    mappa_kod integer DEFAULT 0,
    fajl bytea,
    betoltve timestamp DEFAULT localtimestamp,
    modositva timestamp,
    tulajdonos integer DEFAULT 0,
    file_size_byte integer DEFAULT 0,
    tulajdonos_userid varchar(20),
    leiras varchar(500) DEFAULT '',
    jogosultsag_olvasas smallint DEFAULT 0,
    jogosultsag_modositas smallint DEFAULT 0,
    jogosultsag_torles smallint DEFAULT 0,
    jogosultsag_tulaj_olvasas smallint DEFAULT 1,
    jogosultsag_tulaj_modositas smallint DEFAULT 1,
    jogosultsag_tulaj_torles smallint DEFAULT 1,
    partner_kod integer DEFAULT 0,
    fesem_kod integer DEFAULT 0,
    projekt_kod integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT fajl_tar_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS fajl_tar_mappa_idx ON fajl_tar (mappa_kod);
CREATE INDEX IF NOT EXISTS fajl_tar_links_idx ON fajl_tar (partner_kod, fesem_kod, projekt_kod);

-- Label layouts: one header per sheet layout, its objects go with it.
CREATE TABLE IF NOT EXISTS _cimke_fej (
    kod serial,
    name varchar(200) DEFAULT '',
    pageheight numeric(10,2) DEFAULT 297,
    pagewidth numeric(10,2) DEFAULT 210,
    labelheight numeric(10,2) DEFAULT 30,
    labelwidth numeric(10,2) DEFAULT 60,
    topmargin numeric(10,2) DEFAULT 10,
    bottommargin numeric(10,2) DEFAULT 10,
    leftmargin numeric(10,2) DEFAULT 10,
    rightmargin numeric(10,2) DEFAULT 10,
    labelverticalspace numeric(10,2) DEFAULT 5,
    labelhorizontalspace numeric(10,2) DEFAULT 5,
    columns integer DEFAULT 1,
    CONSTRAINT _cimke_fej_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS _cimke (
    kod serial,
    fej_kod integer NOT NULL,
    visible integer DEFAULT 1,
    objecttype text DEFAULT '',
    fieldname varchar(100) DEFAULT '',
    fontname varchar(100) DEFAULT '',
    fontsize integer DEFAULT 0,
    fontbold integer DEFAULT 0,
    fontitalic integer DEFAULT 0,
    fontunderline integer DEFAULT 0,
    fontstrikeout integer DEFAULT 0,
    leftposition numeric(10,2) DEFAULT 0,
    topposition numeric(10,2) DEFAULT 0,
    width numeric(10,2) DEFAULT 0,
    height numeric(10,2) DEFAULT 0,
    barcodetype varchar(100) DEFAULT '',
    statictext varchar(250) DEFAULT '',
    alignment text DEFAULT 'Left',
    autosize integer DEFAULT 0,
    picture bytea,
    CONSTRAINT _cimke_pkey PRIMARY KEY (kod),
    CONSTRAINT _cimke_fk_fej_kod FOREIGN KEY (fej_kod) REFERENCES _cimke_fej (kod) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS _cimke_fej_idx ON _cimke (fej_kod);

-- User-defined printed forms and their pages (several rows per page are
-- variants); the pages go with their form.
CREATE TABLE IF NOT EXISTS doc_fej (
    kod serial,
    azonosito varchar(3) DEFAULT '',
    nev varchar(120) NOT NULL DEFAULT '',
    leiras varchar(200) DEFAULT '',
    hasznalatban smallint DEFAULT 1,
    alapertelmezett smallint DEFAULT 0,
    fejlec smallint DEFAULT 0,
    fejlec_kapcsolodik smallint DEFAULT 0,
    a5_meretu smallint DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT doc_fej_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS doc (
    kod serial,
    fej_kod integer NOT NULL,
    lap smallint DEFAULT 1,
    rtf bytea,
    megjegyzes varchar(40) DEFAULT '',
    CONSTRAINT doc_pkey PRIMARY KEY (kod),
    CONSTRAINT doc_fk_fej_kod FOREIGN KEY (fej_kod) REFERENCES doc_fej (kod) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS doc_fej_lap_idx ON doc (fej_kod, lap);

-- Log of the online-invoice sender (written by that program).
CREATE TABLE IF NOT EXISTS nav_invoices (
    log_id serial,
    fej_kod integer NOT NULL,
    transaction_id varchar(30) NOT NULL,
    send_timestamp timestamp NOT NULL,
    invoice_status varchar(15) NOT NULL,
    query_timestamp timestamp,
    inv_request bytea,
    inv_response bytea,
    inv_stat_response bytea,
    warn_error_codes varchar(1000) DEFAULT '',
    abort_error_codes varchar(1000) DEFAULT '',
    deleted_trans smallint DEFAULT 0,
    velkoran_log integer,
    CONSTRAINT nav_invoices_pkey PRIMARY KEY (log_id)
);
CREATE INDEX IF NOT EXISTS nav_invoices_fej_idx ON nav_invoices (fej_kod);
CREATE INDEX IF NOT EXISTS nav_invoices_send_idx ON nav_invoices (send_timestamp);

-- Bills of materials: one row per component of a product.
CREATE TABLE IF NOT EXISTS gyartas (
    kod serial,
    kesztermek integer NOT NULL,
    beepulo integer NOT NULL,
    mennyiseg numeric(19,6) DEFAULT 0,
    osszeg numeric(18,4) DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT gyartas_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS gyartas_kesztermek_idx ON gyartas (kesztermek);
CREATE INDEX IF NOT EXISTS gyartas_beepulo_idx ON gyartas (beepulo);

-- Partner event kinds (0 reserved, negative codes are the program's own) and
-- the per-partner event log.
CREATE TABLE IF NOT EXISTS esemeny (
    kod serial,
    lang_0000040e varchar(60) NOT NULL DEFAULT '',
    lang_00000409 varchar(60) DEFAULT '',
    lang_00000407 varchar(60) DEFAULT '',
    lang_0000040c varchar(60) DEFAULT '',
    lang_00000419 varchar(60) DEFAULT '',
    targy varchar(60) DEFAULT '',
    kapcsolt_naptar_bejegyzes integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT esemeny_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS esemeny_naplo (
    kod serial,
    partner_kod integer NOT NULL,
    naploszam integer DEFAULT 0,
    esemeny_kod integer,
    datum date DEFAULT current_date,
    megjegyzes varchar(100) DEFAULT '',
    leiras text DEFAULT '',
    kapcsolt_dokumentum1 bytea,
    kapcsolt_dokumentum1_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum2 bytea,
    kapcsolt_dokumentum2_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum3 bytea,
    kapcsolt_dokumentum3_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum4 bytea,
    kapcsolt_dokumentum4_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum5 bytea,
    kapcsolt_dokumentum5_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum6 bytea,
    kapcsolt_dokumentum6_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum7 bytea,
    kapcsolt_dokumentum7_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum8 bytea,
    kapcsolt_dokumentum8_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum9 bytea,
    kapcsolt_dokumentum9_tipusa varchar(3) DEFAULT '',
    kapcsolt_dokumentum10 bytea,
    kapcsolt_dokumentum10_tipusa varchar(3) DEFAULT '',
    doccode varchar(10) DEFAULT '',
    email_kuldemeny_szam integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT esemeny_naplo_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS esemeny_naplo_partner_idx ON esemeny_naplo (partner_kod, naploszam);

-- Months already billed from a contract.
CREATE TABLE IF NOT EXISTS szerzodes_szaml_idoszak (
    kod serial,
    szerzodes_kod integer NOT NULL,
    ev integer NOT NULL,
    honap integer NOT NULL,
    bizonylat_fajta integer DEFAULT 0,
    bizonylat_fej_kod integer DEFAULT 0,
    CONSTRAINT szerzodes_szaml_idoszak_pkey PRIMARY KEY (kod),
    CONSTRAINT szerzodes_szaml_idoszak_ch1 CHECK (honap BETWEEN 1 AND 12)
);
CREATE INDEX IF NOT EXISTS szerzodes_szaml_idoszak_szerzodes_idx ON szerzodes_szaml_idoszak (szerzodes_kod, ev, honap);

-- Hotel booking headers (document kind 57).
CREATE TABLE IF NOT EXISTS _57_foglalas_fej (
    kod serial,
    fej_kod integer NOT NULL,
    partner_kod integer DEFAULT 0,
    erkezes_datum date,
    ejszakak integer DEFAULT 0,
    statusz_kod smallint DEFAULT 0,
    csoportos smallint DEFAULT 0,
    ossz_letszam integer DEFAULT 0,
    ebbol_diak integer DEFAULT 0,
    ebbol_4_alatt integer DEFAULT 0,
    ebbol_4_10_kozott integer DEFAULT 0,
    ebbol_egyeb integer DEFAULT 0,
    ebbol_felnott_ferfi integer DEFAULT 0,
    ebbol_felnott_no integer DEFAULT 0,
    ebbol_gyermek_fiu integer DEFAULT 0,
    ebbol_gyermek_lany integer DEFAULT 0,
    ossz_letszambol_adomentes integer DEFAULT 0,
    eloleg_fizetesmod integer DEFAULT 0,
    fizetesmod integer DEFAULT 0,
    megjegyzes text DEFAULT '',
    CONSTRAINT _57_foglalas_fej_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _57_foglalas_fej_fej_idx ON _57_foglalas_fej (fej_kod);

-- Webshop settings (one row); only the thumbnail size is read outside the shop.
CREATE TABLE IF NOT EXISTS _59_webaruhaz_beallitas (
    kod serial,
    cegnev varchar(120) NOT NULL DEFAULT '',
    iszam varchar(10) NOT NULL DEFAULT '',
    telepules varchar(60) NOT NULL DEFAULT '',
    utca varchar(80) NOT NULL DEFAULT '',
    telefon varchar(60) DEFAULT '',
    mobil varchar(60) DEFAULT '',
    fax varchar(60) DEFAULT '',
    adoszam varchar(40) NOT NULL DEFAULT '',
    email varchar(60) DEFAULT '',
    google_maps varchar(1000) DEFAULT '',
    cegjegyzekszam varchar(40) DEFAULT '',
    cegbirosag varchar(80) DEFAULT '',
    vallalkozoi_ig varchar(40) DEFAULT '',
    okmanyiroda varchar(80) DEFAULT '',
    penzintezet varchar(80) DEFAULT '',
    bankszamla varchar(40) DEFAULT '',
    rendeles_ertesitesi_email_cim varchar(200) DEFAULT '',
    tetel_megjelenesi_limit integer DEFAULT 9,
    webbolt_domain varchar(200) DEFAULT '',
    be_nem_lepett_partner_kodja integer DEFAULT 0,
    csoportositasban_alk_fajta_sorszama smallint DEFAULT 1,
    uj_partner_alapertemezett_partner_csoport_kod integer DEFAULT 0,
    uj_partner_alapertelmezett_fizetesmod integer DEFAULT 0,
    uj_partner_alapertelmezett_fizetesi_hat_ido integer DEFAULT 0,
    webbolt_keszlet_forras_raktar integer DEFAULT 0,
    webbolt_kiszallitas_raktar integer DEFAULT 0,
    webbolt_jell_teljesites_napban integer DEFAULT 0,
    webbolt_jell_szallitas_napban integer DEFAULT 0,
    belyegkep_meret_vizszintes integer DEFAULT 150,
    belyegkep_meret_fuggoleges integer DEFAULT 150,
    termek_leiras text DEFAULT '',
    vszf bytea,
    aksz bytea,
    egj bytea,
    html_lap1 bytea,
    html_lap_neve1 varchar(250) DEFAULT '',
    html_lap2 bytea,
    html_lap_neve2 varchar(250) DEFAULT '',
    html_lap3 bytea,
    html_lap_neve3 varchar(250) DEFAULT '',
    html_lap4 bytea,
    html_lap_neve4 varchar(250) DEFAULT '',
    html_lap5 bytea,
    html_lap_neve5 varchar(250) DEFAULT '',
    html_lap6 bytea,
    html_lap_neve6 varchar(250) DEFAULT '',
    html_lap7 bytea,
    html_lap_neve7 varchar(250) DEFAULT '',
    html_lap8 bytea,
    html_lap_neve8 varchar(250) DEFAULT '',
    html_lap9 bytea,
    html_lap_neve9 varchar(250) DEFAULT '',
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT _59_webaruhaz_beallitas_pkey PRIMARY KEY (kod)
);

-- Which warehouses and movement types a user may use when the global
-- restriction switches are on. There is one row per user and warehouse (per
-- user and movement type): the triggers below create them for every new
-- user, warehouse and movement type, allowed by default, so that switching a
-- restriction on changes nothing until an administrator withdraws rights.
-- They go with the user, warehouse or movement type they belong to. The
-- placeholder rows with code 0 get none.
CREATE TABLE IF NOT EXISTS _raktar_engedely (
    kod serial,
    munkatars_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    engedelyezett smallint NOT NULL DEFAULT 1,
    CONSTRAINT _raktar_engedely_pkey PRIMARY KEY (kod),
    CONSTRAINT _raktar_engedely_uq UNIQUE (munkatars_kod, raktar_kod),
    CONSTRAINT _raktar_engedely_fk_munkatars_kod FOREIGN KEY (munkatars_kod)
        REFERENCES munkatars (kod) ON DELETE CASCADE,
    CONSTRAINT _raktar_engedely_fk_raktar_kod FOREIGN KEY (raktar_kod)
        REFERENCES raktar_nevek (kod) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS _mozgasnem_engedely (
    kod serial,
    munkatars_kod integer NOT NULL,
    mozgasnem_kod integer NOT NULL,
    engedelyezett smallint NOT NULL DEFAULT 1,
    CONSTRAINT _mozgasnem_engedely_pkey PRIMARY KEY (kod),
    CONSTRAINT _mozgasnem_engedely_uq UNIQUE (munkatars_kod, mozgasnem_kod),
    CONSTRAINT _mozgasnem_engedely_fk_munkatars_kod FOREIGN KEY (munkatars_kod)
        REFERENCES munkatars (kod) ON DELETE CASCADE,
    CONSTRAINT _mozgasnem_engedely_fk_mozgasnem_kod FOREIGN KEY (mozgasnem_kod)
        REFERENCES mozgasnem (kod) ON DELETE CASCADE
);

CREATE OR REPLACE FUNCTION engedely_uj_munkatars() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO _raktar_engedely (munkatars_kod, raktar_kod)
        SELECT NEW.kod, r.kod FROM raktar_nevek r WHERE r.kod <> 0
        ON CONFLICT DO NOTHING;
    INSERT INTO _mozgasnem_engedely (munkatars_kod, mozgasnem_kod)
        SELECT NEW.kod, m.kod FROM mozgasnem m WHERE m.kod <> 0
        ON CONFLICT DO NOTHING;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION engedely_uj_raktar() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.kod <> 0 THEN
        INSERT INTO _raktar_engedely (munkatars_kod, raktar_kod)
            SELECT u.kod, NEW.kod FROM munkatars u
            ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION engedely_uj_mozgasnem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.kod <> 0 THEN
        INSERT INTO _mozgasnem_engedely (munkatars_kod, mozgasnem_kod)
            SELECT u.kod, NEW.kod FROM munkatars u
            ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER munkatars_engedely_trg AFTER INSERT ON munkatars
    FOR EACH ROW EXECUTE FUNCTION engedely_uj_munkatars();
CREATE OR REPLACE TRIGGER raktar_nevek_engedely_trg AFTER INSERT ON raktar_nevek
    FOR EACH ROW EXECUTE FUNCTION engedely_uj_raktar();
CREATE OR REPLACE TRIGGER mozgasnem_engedely_trg AFTER INSERT ON mozgasnem
    FOR EACH ROW EXECUTE FUNCTION engedely_uj_mozgasnem();

-- Rows for users, warehouses and movement types that existed before the
-- triggers did.
INSERT INTO _raktar_engedely (munkatars_kod, raktar_kod)
    SELECT u.kod, r.kod FROM munkatars u CROSS JOIN raktar_nevek r WHERE r.kod <> 0
    ON CONFLICT DO NOTHING;
INSERT INTO _mozgasnem_engedely (munkatars_kod, mozgasnem_kod)
    SELECT u.kod, m.kod FROM munkatars u CROSS JOIN mozgasnem m WHERE m.kod <> 0
    ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------------------
-- Variables of the user-defined printed forms: typed in before each print
-- and filled into the pages' placeholders. They go with their form. The
-- position is unique within a form; the check waits for the end of the
-- transaction so that two variables can swap places by two updates.
CREATE TABLE IF NOT EXISTS doc_var (
    kod serial,
    fej_kod integer NOT NULL,
    var_id smallint NOT NULL DEFAULT 1,
    var_nev varchar(120) DEFAULT '',
    var_type varchar(10) DEFAULT '',
    var_len integer DEFAULT 0,
    var_variablename varchar(120) DEFAULT '',
    var_default varchar(200) DEFAULT '',
    var_combo text DEFAULT '',
    CONSTRAINT doc_var_pkey PRIMARY KEY (kod),
    CONSTRAINT doc_var_fk_fej_kod FOREIGN KEY (fej_kod) REFERENCES doc_fej (kod) ON DELETE CASCADE,
    CONSTRAINT doc_var_fej_var_id_key UNIQUE (fej_kod, var_id) DEFERRABLE INITIALLY IMMEDIATE
);

-- At most one default form among the letterheads and one among the others.
CREATE UNIQUE INDEX IF NOT EXISTS doc_fej_alapertelmezett_idx ON doc_fej (fejlec) WHERE alapertelmezett = 1;

-- Label requests: other programs ask for item labels here; a workstation that
-- prints labels automatically prints the pending ones and marks them.
CREATE TABLE IF NOT EXISTS _mbc_cimke_nyomtatasi_igeny (
    kod serial,
    tetel_kod integer NOT NULL,
    mennyiseg integer DEFAULT 1,
    nyomtatott boolean DEFAULT false,
    nyomtatva timestamp,
    CONSTRAINT _mbc_cimke_nyomtatasi_igeny_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS _mbc_cimke_nyomtatasi_igeny_fuggo_idx
    ON _mbc_cimke_nyomtatasi_igeny (kod) WHERE nyomtatott IS NOT TRUE;
