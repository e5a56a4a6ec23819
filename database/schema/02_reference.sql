-- Partners and the reference tables documents point at: currencies, VAT
-- rates, payment methods, discounts, shipping methods, agents, statuses,
-- ledger accounts, classification codes, settlements, warehouses and
-- movement types.
--
-- Loading the file again changes nothing: every object is created only when
-- missing, functions and triggers are replaced by the same text.
-- Several tables keep a row with kod 0 that stands for "none"; those rows
-- come with database/seed/02_reference.sql.

-- Currencies -----------------------------------------------------------------

CREATE TABLE IF NOT EXISTS deviza (
    nev varchar(4) NOT NULL CONSTRAINT deviza_pk PRIMARY KEY,
    megjegyzes varchar(50),
    bankszamla varchar(30),
    swift varchar(15),
    -- 0 whole units, 1 / 2 decimals, -50 to 5 units, -500 to 5 units for cash only
    bizonylat_vegosszeg_kerekites smallint NOT NULL DEFAULT 0
        CONSTRAINT deviza_ch1 CHECK (bizonylat_vegosszeg_kerekites IN (0, 1, 2, -50, -500))
);

-- One row per currency and day of change; rows typed by hand may repeat a day,
-- so the pair is not unique.
CREATE TABLE IF NOT EXISTS deviza_arfolyam (
    kod serial CONSTRAINT deviza_arfolyam_pk PRIMARY KEY,
    deviza_nev varchar(4) NOT NULL
        CONSTRAINT deviza_arfolyam_fk_deviza_nev REFERENCES deviza (nev) ON UPDATE CASCADE,
    datum date NOT NULL,
    huf_ertek numeric(18,6) NOT NULL CONSTRAINT deviza_arfolyam_ch1 CHECK (huf_ertek <> 0)
);
CREATE INDEX IF NOT EXISTS deviza_arfolyam_ix_deviza_datum ON deviza_arfolyam (deviza_nev, datum);

-- VAT rates ------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS afa_kulcs (
    kod serial CONSTRAINT afa_kulcs_pk PRIMARY KEY,
    afakulcs numeric(7,2) NOT NULL DEFAULT 0,
    lang_0000040e varchar(300) NOT NULL DEFAULT 'ÁFA',
    lang_00000409 varchar(300),
    lang_00000407 varchar(300),
    lang_0000040c varchar(300),
    lang_00000419 varchar(300),
    mentes integer NOT NULL DEFAULT 0,
    eus_tagorszagbeli_ertekesiteshez integer NOT NULL DEFAULT 0,
    forditott_adozas integer NOT NULL DEFAULT 0,
    harmadik_orszagbeli_ertekesiteshez_am integer NOT NULL DEFAULT 0,
    targyi_adomentes smallint NOT NULL DEFAULT 0,
    fad_pont smallint CONSTRAINT afa_kulcs_ch2 CHECK (fad_pont IS NULL OR fad_pont BETWEEN 0 AND 9),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    -- at most one VAT kind per row, and only on a 0 % rate
    CONSTRAINT afa_kulcs_ch1 CHECK (
        mentes + eus_tagorszagbeli_ertekesiteshez + forditott_adozas
        + harmadik_orszagbeli_ertekesiteshez_am + targyi_adomentes <= 1
        AND (afakulcs = 0 OR mentes + eus_tagorszagbeli_ertekesiteshez + forditott_adozas
             + harmadik_orszagbeli_ertekesiteshez_am + targyi_adomentes = 0))
);

-- Payment methods and discounts ---------------------------------------------

CREATE TABLE IF NOT EXISTS fizetesmod (
    kod serial CONSTRAINT fizetesmod_pk PRIMARY KEY,
    lang_0000040e varchar(50) NOT NULL,
    lang_00000409 varchar(50),
    lang_00000407 varchar(50),
    lang_0000040c varchar(50),
    lang_00000419 varchar(50),
    halasztott_fizetesu smallint NOT NULL DEFAULT 1,
    hatarido integer NOT NULL DEFAULT 0,
    postakoltseg integer NOT NULL DEFAULT 0,
    zaradek varchar(800),
    zaradek_lang_0000040e varchar(800),
    zaradek_lang_00000409 varchar(800),
    zaradek_lang_00000407 varchar(800),
    zaradek_lang_0000040c varchar(800),
    zaradek_lang_00000419 varchar(800),
    keszpenzes integer NOT NULL DEFAULT 0,
    bankkartya smallint NOT NULL DEFAULT 0,
    webboltban smallint NOT NULL DEFAULT 0,
    webboltban_nev varchar(100),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    CONSTRAINT fizetesmod_ch1 CHECK (NOT (keszpenzes = 1 AND bankkartya = 1))
);

CREATE TABLE IF NOT EXISTS kedvezmeny (
    kod serial CONSTRAINT kedvezmeny_pk PRIMARY KEY,
    kedvezmeny numeric(7,2) NOT NULL CONSTRAINT kedvezmeny_ch1 CHECK (kedvezmeny <> 0),
    lang_0000040e varchar(50) NOT NULL,
    lang_00000409 varchar(50),
    lang_00000407 varchar(50),
    lang_0000040c varchar(50),
    lang_00000419 varchar(50),
    fizetesmod integer NOT NULL DEFAULT 0
        CONSTRAINT kedvezmeny_fk_fizetesmod REFERENCES fizetesmod (kod),
    kotott_fizetesmod smallint NOT NULL DEFAULT 0,
    netto_limit integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Shipping methods -----------------------------------------------------------

CREATE TABLE IF NOT EXISTS szallitasmod (
    kod serial CONSTRAINT szallitasmod_pk PRIMARY KEY,
    lang_0000040e varchar(50) NOT NULL,
    lang_00000409 varchar(50),
    lang_00000407 varchar(50),
    lang_0000040c varchar(50),
    lang_00000419 varchar(50),
    kapcsolt_tetel integer NOT NULL DEFAULT 0,   -- fee item (tetel.kod), 0 none
    fizetesmod integer NOT NULL DEFAULT 0
        CONSTRAINT szallitasmod_fk_fizetesmod REFERENCES fizetesmod (kod),
    suly_tol numeric(12,3) NOT NULL DEFAULT 0,
    suly_ig numeric(12,3) NOT NULL DEFAULT 0,
    vegosszeg_tol numeric(18,2) NOT NULL DEFAULT 0,
    vegosszeg_ig numeric(18,2) NOT NULL DEFAULT 0,
    iranyitoszam_korlatozas varchar(20),
    atadasi_pont_valaszto smallint NOT NULL DEFAULT 0,
    atadasi_pont_lista varchar(1000),
    hasznalatban smallint NOT NULL DEFAULT 1,
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Agents, statuses, ledger accounts, classification codes, remark snippets ---

CREATE TABLE IF NOT EXISTS uzletkoto (
    kod serial CONSTRAINT uzletkoto_pk PRIMARY KEY,
    nev varchar(60) NOT NULL,
    iranyitoszam varchar(20),
    telepules varchar(60),
    cim varchar(60),
    telefon varchar(60),
    megjegyzes varchar(200),
    email varchar(250),
    munkatars_kod integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

CREATE TABLE IF NOT EXISTS munkalap_statuszok (
    kod serial CONSTRAINT munkalap_statuszok_pk PRIMARY KEY,
    statusz varchar(100) NOT NULL,
    szin integer NOT NULL DEFAULT 16777215,
    hasznalatban smallint NOT NULL DEFAULT 1,
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

CREATE TABLE IF NOT EXISTS iso_statusz (
    kod serial CONSTRAINT iso_statusz_pk PRIMARY KEY,
    lang_0000040e varchar(40) NOT NULL,
    lang_00000409 varchar(40),
    lang_00000407 varchar(40),
    lang_0000040c varchar(40),
    lang_00000419 varchar(40),
    engedely smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

CREATE TABLE IF NOT EXISTS fokonyviszamok (
    kod serial CONSTRAINT fokonyviszamok_pk PRIMARY KEY,
    fokonyviszam varchar(15) NOT NULL,
    nev varchar(60) NOT NULL,
    leiras varchar(200) DEFAULT '-',
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS fokonyviszamok_ix_fokonyviszam ON fokonyviszamok (fokonyviszam);

CREATE TABLE IF NOT EXISTS besorolasok (
    kod serial CONSTRAINT besorolasok_pk PRIMARY KEY,
    besorolas varchar(15) NOT NULL,
    leiras varchar(60) NOT NULL,
    tipus varchar(1),                          -- 'T' customs tariff number, 'S' service list number
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS besorolasok_ix_besorolas ON besorolasok (besorolas);

CREATE TABLE IF NOT EXISTS megjegyzes_szovegreszek (
    kod serial CONSTRAINT megjegyzes_szovegreszek_pk PRIMARY KEY,
    szovegresz varchar(1000) NOT NULL DEFAULT '',
    hasznalat_db integer NOT NULL DEFAULT 0,
    szamla_fejreszben smallint NOT NULL DEFAULT 0,
    szamla_labreszben smallint NOT NULL DEFAULT 0,
    szamla_tetelben smallint NOT NULL DEFAULT 0,
    szallito_fejreszben smallint NOT NULL DEFAULT 0,
    szallito_labreszben smallint NOT NULL DEFAULT 0,
    szallito_tetelben smallint NOT NULL DEFAULT 0,
    egyeb_helyen smallint NOT NULL DEFAULT 0,
    mindenhol smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- The settlement, county and country tables (wsh_co_*) are copies of the
-- maker's reference data and are created with the system tables.

-- Partner groups, templates and campaigns -------------------------------------

CREATE TABLE IF NOT EXISTS partner_csoport (
    kod serial CONSTRAINT partner_csoport_pk PRIMARY KEY,
    lang_0000040e varchar(100) NOT NULL,
    lang_00000409 varchar(100),
    lang_00000407 varchar(100),
    lang_0000040c varchar(100),
    lang_00000419 varchar(100),
    megjegyzes text,
    megjegyzes_biz text,
    megjegyzes_figyelmeztetes text,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

CREATE TABLE IF NOT EXISTS partner_csoport_tetel_kampany (
    kod serial CONSTRAINT partner_csoport_tetel_kampany_pk PRIMARY KEY,
    nev varchar(100),
    datum1 date,
    datum2 date,
    CONSTRAINT partner_csoport_tetel_kampany_ch1
        CHECK (datum1 IS NULL OR datum2 IS NULL OR datum1 <= datum2)
);

-- Category rules of a group. Price kind and categories live with the items
-- (egysegarak, tetel_fajtak), whose file loads later.
CREATE TABLE IF NOT EXISTS partner_csoport_egysegarak (
    kod serial CONSTRAINT partner_csoport_egysegarak_pk PRIMARY KEY,
    partner_csoport_kod integer NOT NULL
        CONSTRAINT partner_csoport_egysegarak_fk_partner_csoport_kod
        REFERENCES partner_csoport (kod) ON DELETE CASCADE,
    egysegar integer NOT NULL,
    szorzo numeric(12,4) NOT NULL DEFAULT 1,
    fajta1 integer, fajta2 integer, fajta3 integer, fajta4 integer, fajta5 integer, fajta6 integer,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_csoport_egysegarak_ix_csoport
    ON partner_csoport_egysegarak (partner_csoport_kod);

CREATE TABLE IF NOT EXISTS partner_csoport_tetel (
    kod serial CONSTRAINT partner_csoport_tetel_pk PRIMARY KEY,
    partner_csoport_kod integer
        CONSTRAINT partner_csoport_tetel_fk_partner_csoport_kod
        REFERENCES partner_csoport (kod) ON DELETE CASCADE,
    tetel_kod integer,
    egysegar numeric(19,4),
    egysegar_brutto numeric(19,4),
    mennyiseg1 numeric(19,6),
    mennyiseg2 numeric(19,6),
    kampany_kod integer
        CONSTRAINT partner_csoport_tetel_fk_kampany_kod REFERENCES partner_csoport_tetel_kampany (kod)
);
CREATE INDEX IF NOT EXISTS partner_csoport_tetel_ix_csoport_tetel
    ON partner_csoport_tetel (partner_csoport_kod, tetel_kod);
CREATE INDEX IF NOT EXISTS partner_csoport_tetel_ix_kampany ON partner_csoport_tetel (kampany_kod);

CREATE TABLE IF NOT EXISTS partner_csoport_sablon (
    kod serial CONSTRAINT partner_csoport_sablon_pk PRIMARY KEY,
    lang_0000040e varchar(100) NOT NULL,
    lang_00000409 varchar(100),
    lang_00000407 varchar(100),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- partner_csoport_kod holds the template's kod here.
CREATE TABLE IF NOT EXISTS partner_csoport_egysegarak_sablon (
    kod serial CONSTRAINT partner_csoport_egysegarak_sablon_pk PRIMARY KEY,
    partner_csoport_kod integer NOT NULL
        CONSTRAINT partner_csoport_egysegarak_sablon_fk_partner_csoport_kod
        REFERENCES partner_csoport_sablon (kod) ON DELETE CASCADE,
    egysegar integer NOT NULL,
    szorzo numeric(12,4) NOT NULL DEFAULT 1,
    fajta1 integer, fajta2 integer, fajta3 integer, fajta4 integer, fajta5 integer, fajta6 integer,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_csoport_egysegarak_sablon_ix_sablon
    ON partner_csoport_egysegarak_sablon (partner_csoport_kod);

-- Partners -------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS partner (
    kod serial CONSTRAINT partner_pk PRIMARY KEY,
    nev varchar(120) NOT NULL,
    szoveges_kod varchar(40),
    orszag varchar(50) NOT NULL DEFAULT 'Magyarország',
    iszam varchar(20) NOT NULL DEFAULT '',
    telepules varchar(60) NOT NULL DEFAULT '',
    cim varchar(60) NOT NULL DEFAULT '',
    telefon varchar(60),
    fax varchar(60),
    partner_tipus integer NOT NULL DEFAULT 1 CONSTRAINT partner_ch1 CHECK (partner_tipus BETWEEN 1 AND 5),
    partner_csoport_kod integer NOT NULL DEFAULT 0,
    gyujto integer NOT NULL DEFAULT 0,
    masodik_nyelv varchar(8) DEFAULT '',
    cegjegyzekszam varchar(30),
    adoszam varchar(20),
    adoszam_fajta smallint NOT NULL DEFAULT 0 CONSTRAINT partner_ch2 CHECK (adoszam_fajta BETWEEN 0 AND 3),
    adoszam_eu varchar(20),
    adoszam_csoportos varchar(20),
    penzforgalmi_afas_adoalany smallint NOT NULL DEFAULT 0,
    kata_adoalany smallint NOT NULL DEFAULT 0,
    adoszam_ellenorizve timestamp,
    adoszam_ellenorzes_eredmenye varchar(10),
    adoszam_nemzetkozi_azonositas smallint,
    fizetesmod integer NOT NULL DEFAULT 0
        CONSTRAINT partner_fk_fizetesmod REFERENCES fizetesmod (kod),
    fizetesi_hat_ido integer NOT NULL DEFAULT 0,
    kesedelmi_kamat_fix numeric(9,4) DEFAULT 0,
    szallitobol_szamlazaskor_teljesites_datum smallint NOT NULL DEFAULT 1,
    szamla_gyujtoszamla_formatum_megallapodas smallint NOT NULL DEFAULT 0,
    jellemzo_deviza_nev varchar(4) DEFAULT 'HUF',
    jellemzo_penzeszkoz_kod integer NOT NULL DEFAULT 0,
    iso_engedely integer
        CONSTRAINT partner_fk_iso_engedely REFERENCES iso_statusz (kod),
    iso_beszallitott_termekek varchar(250),
    iso_minosites varchar(30),
    iso_minosito varchar(30),
    iso_minosites_datuma date,
    megjegyzes text,
    megjegyzes_figyelmeztetes text,
    megjegyzes_biz text,
    lejart_tartozas integer DEFAULT 0,
    osszes_tartozas integer DEFAULT 0,
    kvota_engedely integer NOT NULL DEFAULT 0
        CONSTRAINT partner_ch3 CHECK (kvota_engedely IN (0, 1, 2, 3, 10, 11, 12, 13)),
    uzletkoto_kod integer NOT NULL DEFAULT 0
        CONSTRAINT partner_fk_uzletkoto_kod REFERENCES uzletkoto (kod),
    uzletkoto_jutalek numeric(9,4) DEFAULT 0,
    eng_szam varchar(30),
    munkatars_id varchar(20),
    rendelesihatar_huf integer DEFAULT 0,
    szamla_kuldese_emailban smallint NOT NULL DEFAULT 0,
    afa_mentes_forgalom_eu integer NOT NULL DEFAULT 0,
    afa_mentes_forgalom integer NOT NULL DEFAULT 0,
    forditott_ados_nyiltkozat smallint NOT NULL DEFAULT 0,
    szallitolevel_tiltasa smallint NOT NULL DEFAULT 0,
    szallitolevel_ar_tiltasa smallint NOT NULL DEFAULT 0,
    kedvezmeny_megj_tiltasa smallint NOT NULL DEFAULT 0,
    webbolt_userid varchar(50),
    webbolt_password varchar(128),
    adoazonosito varchar(20),
    taj_szam varchar(20),
    szuletesi_datum date,
    szuletesi_hely varchar(60),
    szuletesi_nev varchar(60),
    anyja_neve varchar(60),
    ostermeloi_szam varchar(30),
    ostermeloi_szam_lejarat date,
    osterm_regszam varchar(20),
    csalgazd_nyilv_szam varchar(20),
    agrar_kamarai_reg_szam varchar(60),
    ggn_szam varchar(60),
    felir varchar(9),
    nebih_ostermeloi_tevekenyseg_azonosito varchar(15),
    magannyugdijp_tag smallint NOT NULL DEFAULT 0,
    magannyugdijp varchar(50),
    kelmarion_customer_type varchar(2),
    hasznalatban integer NOT NULL DEFAULT 1 CONSTRAINT partner_ch4 CHECK (hasznalatban IN (-1, 0, 1)),
    kapcsolattarto varchar(250),
    figyelmezteto_uzenet varchar(500),
    csoport varchar(40),
    email varchar(60),
    bank_neve1 varchar(30),
    bankszamla1 varchar(30),
    iban1 varchar(40),
    swift1 varchar(15),
    bank_neve2 varchar(30),
    bankszamla2 varchar(30),
    iban2 varchar(40),
    swift2 varchar(15),
    kesedelmi_kamat numeric(9,4),
    kesedelmi_kamat_mod smallint,
    tevekenysegi_kor varchar(50),
    alkalmazotti_letszam integer,
    eves_arbevetel integer,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    -- the destination principle and the abroad supply exclude each other
    CONSTRAINT partner_ch5 CHECK (NOT (afa_mentes_forgalom = 1 AND afa_mentes_forgalom_eu = 1))
);
CREATE INDEX IF NOT EXISTS partner_ix_nev ON partner (upper(nev) text_pattern_ops);
-- The list opens sorted by name: its first page is read from this index
-- instead of sorting every partner (in the database's Hungarian order).
CREATE INDEX IF NOT EXISTS partner_ix_nev_rend ON partner (nev);
CREATE INDEX IF NOT EXISTS partner_ix_adoszam ON partner (upper(adoszam) text_pattern_ops);
CREATE INDEX IF NOT EXISTS partner_ix_szoveges_kod ON partner (szoveges_kod);
CREATE INDEX IF NOT EXISTS partner_ix_partner_csoport_kod ON partner (partner_csoport_kod);

CREATE TABLE IF NOT EXISTS partner_cimtar (
    kod serial CONSTRAINT partner_cimtar_pk PRIMARY KEY,
    partner_kod integer NOT NULL
        CONSTRAINT partner_cimtar_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    cim_tipus integer NOT NULL DEFAULT 1 CONSTRAINT partner_cimtar_ch1 CHECK (cim_tipus BETWEEN 1 AND 3),
    nev varchar(120) NOT NULL,
    iszam varchar(20) NOT NULL,
    telepules varchar(60) NOT NULL,
    cim varchar(60) NOT NULL,
    orszag varchar(50),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_cimtar_ix_partner_kod ON partner_cimtar (partner_kod, cim_tipus);
-- One default address of each type per partner, whichever workstation saves.
CREATE UNIQUE INDEX IF NOT EXISTS partner_cimtar_uq_alapertelmezett ON partner_cimtar (partner_kod, cim_tipus)
    WHERE alapertelmezett = 1;

CREATE TABLE IF NOT EXISTS partner_emailtar (
    kod serial CONSTRAINT partner_emailtar_pk PRIMARY KEY,
    partner_kod integer NOT NULL
        CONSTRAINT partner_emailtar_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    nev varchar(60),
    beosztas varchar(60),
    email varchar(100),
    telefon varchar(50),
    leiras varchar(500),
    adoazonosito varchar(10),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    szamla_cimzett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_emailtar_ix_partner_kod ON partner_emailtar (partner_kod);
-- One default contact and one invoice recipient per partner.
CREATE UNIQUE INDEX IF NOT EXISTS partner_emailtar_uq_alapertelmezett ON partner_emailtar (partner_kod)
    WHERE alapertelmezett = 1;
CREATE UNIQUE INDEX IF NOT EXISTS partner_emailtar_uq_szamla_cimzett ON partner_emailtar (partner_kod)
    WHERE szamla_cimzett = 1;

CREATE TABLE IF NOT EXISTS partner_bank (
    kod serial CONSTRAINT partner_bank_pk PRIMARY KEY,
    partner_kod integer NOT NULL
        CONSTRAINT partner_bank_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    bank_neve varchar(30),
    bankszamla varchar(30),
    iban varchar(40),
    swift varchar(15),
    alapertelmezetett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_bank_ix_partner_kod ON partner_bank (partner_kod);
-- One default bank account per partner.
CREATE UNIQUE INDEX IF NOT EXISTS partner_bank_uq_alapertelmezetett ON partner_bank (partner_kod)
    WHERE alapertelmezetett = 1;

-- A discount is assigned to a partner at most once; an assigned discount
-- cannot be deleted.
CREATE TABLE IF NOT EXISTS partner_kedvezmeny (
    kod serial CONSTRAINT partner_kedvezmeny_pk PRIMARY KEY,
    partner_kod integer NOT NULL
        CONSTRAINT partner_kedvezmeny_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    kedvezmeny_kod integer NOT NULL
        CONSTRAINT partner_kedvezmeny_fk_kedvezmeny_kod REFERENCES kedvezmeny (kod),
    CONSTRAINT partner_kedvezmeny_uq1 UNIQUE (partner_kod, kedvezmeny_kod)
);
CREATE INDEX IF NOT EXISTS partner_kedvezmeny_ix_kedvezmeny_kod ON partner_kedvezmeny (kedvezmeny_kod);

CREATE TABLE IF NOT EXISTS partner_kapcsolat (
    kod serial CONSTRAINT partner_kapcsolat_pk PRIMARY KEY,
    partner_kod integer
        CONSTRAINT partner_kapcsolat_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    kapcs_partner_kod integer
        CONSTRAINT partner_kapcsolat_fk_kapcs_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    kapcsolat_tipus smallint NOT NULL DEFAULT 4,
    megjegyzes text,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS partner_kapcsolat_ix_partner_kod ON partner_kapcsolat (partner_kod);

-- A group that partners belong to cannot be deleted. partner_csoport_kod uses
-- 0 for "no group" and the group table has no row 0, so a trigger stands in
-- for the foreign key.
CREATE OR REPLACE FUNCTION partner_csoport_torles_ellenorzes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM partner WHERE partner_csoport_kod = OLD.kod) THEN
        RAISE EXCEPTION 'partner group % is used by partners', OLD.kod
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END $$;
CREATE OR REPLACE TRIGGER partner_csoport_tr_torles BEFORE DELETE ON partner_csoport
    FOR EACH ROW EXECUTE FUNCTION partner_csoport_torles_ellenorzes();

-- Warehouses and sites ---------------------------------------------------------

CREATE TABLE IF NOT EXISTS raktar_nevek (
    kod serial CONSTRAINT raktar_nevek_pk PRIMARY KEY,
    lang_0000040e varchar(40) NOT NULL,
    lang_00000409 varchar(40),
    lang_00000407 varchar(40),
    lang_0000040c varchar(40),
    lang_00000419 varchar(40),
    raktar_tipus smallint NOT NULL DEFAULT 1 CONSTRAINT raktar_nevek_ch1 CHECK (raktar_tipus BETWEEN 1 AND 5),
    partner_kod integer NOT NULL DEFAULT 0
        CONSTRAINT raktar_nevek_fk_partner_kod REFERENCES partner (kod),
    kapcsolt_raktar integer NOT NULL DEFAULT 0
        CONSTRAINT raktar_nevek_fk_kapcsolt_raktar REFERENCES raktar_nevek (kod),
    kapcsolt_partner integer NOT NULL DEFAULT 0,
    hasznalatban smallint NOT NULL DEFAULT 1,
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    CONSTRAINT raktar_nevek_ch2 CHECK (kod = 0 OR kapcsolt_raktar <> kod)
);

-- Movement types ----------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mozgasnem (
    kod serial CONSTRAINT mozgasnem_pk PRIMARY KEY,
    lang_0000040e varchar(100) NOT NULL,
    lang_00000409 varchar(100),
    lang_00000407 varchar(100),
    lang_0000040c varchar(100),
    lang_00000419 varchar(100),
    tipus integer NOT NULL DEFAULT 1,
    forras_raktar integer NOT NULL DEFAULT 0
        CONSTRAINT mozgasnem_fk_forras_raktar REFERENCES raktar_nevek (kod),
    cel_raktar integer NOT NULL DEFAULT 0
        CONSTRAINT mozgasnem_fk_cel_raktar REFERENCES raktar_nevek (kod),
    bizonylat_kapcsolat smallint NOT NULL DEFAULT 0,
    hasznalatban integer NOT NULL DEFAULT 1,
    raktar_csere_tiltasa smallint NOT NULL DEFAULT 0,
    sajat integer NOT NULL DEFAULT 0,
    sztorno smallint NOT NULL DEFAULT 0 CONSTRAINT mozgasnem_ch1 CHECK (sztorno IN (0, 1)),
    -- main row: its storno twin; twin: its main row; 0 none
    kapcsolt_mozgas integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
-- one twin per main movement type
CREATE UNIQUE INDEX IF NOT EXISTS mozgasnem_uq_sztorno_kapcsolt
    ON mozgasnem (kapcsolt_mozgas) WHERE sztorno = 1;

-- Creates the storno twin of every main movement type that lacks one, keeps
-- the twins' names, type, warehouses and flags in step with their main rows
-- and removes the twins whose main row is gone (a twin still used by
-- documents stays). Returns the number of twins created.
CREATE OR REPLACE FUNCTION sztorno_mozgasnem_frissites() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    fo record;
    arva record;
    uj_kod integer;
    letrehozva integer := 0;
BEGIN
    -- two workstations saving movement types at once must not both make a twin
    PERFORM pg_advisory_xact_lock(hashtext('sztorno_mozgasnem_frissites'));

    FOR arva IN
        SELECT t.kod FROM mozgasnem t
         WHERE t.sztorno = 1
           AND NOT EXISTS (SELECT 1 FROM mozgasnem f
                            WHERE f.kod = t.kapcsolt_mozgas AND f.sztorno = 0 AND f.kod <> 0)
    LOOP
        BEGIN
            DELETE FROM mozgasnem WHERE kod = arva.kod;
        EXCEPTION WHEN foreign_key_violation THEN
            NULL;   -- documents still carry it
        END;
    END LOOP;

    FOR fo IN SELECT * FROM mozgasnem WHERE sztorno = 0 AND kod <> 0 ORDER BY kod LOOP
        SELECT kod INTO uj_kod FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = fo.kod;
        IF uj_kod IS NULL THEN
            INSERT INTO mozgasnem (lang_0000040e, tipus, forras_raktar, cel_raktar, bizonylat_kapcsolat,
                                   hasznalatban, raktar_csere_tiltasa, sajat, sztorno, kapcsolt_mozgas,
                                   c_userid, c_date, c_time)
            VALUES ('-', fo.tipus, fo.forras_raktar, fo.cel_raktar, fo.bizonylat_kapcsolat,
                    fo.hasznalatban, fo.raktar_csere_tiltasa, fo.sajat, 1, fo.kod,
                    fo.c_userid, current_date, localtime(0))
            RETURNING kod INTO uj_kod;
            letrehozva := letrehozva + 1;
        END IF;
        UPDATE mozgasnem t SET
               lang_0000040e = left('Sztornó ' || fo.lang_0000040e, 100),
               lang_00000409 = CASE WHEN coalesce(fo.lang_00000409, '') = '' THEN fo.lang_00000409
                                    ELSE left('Reversal ' || fo.lang_00000409, 100) END,
               lang_00000407 = CASE WHEN coalesce(fo.lang_00000407, '') = '' THEN fo.lang_00000407
                                    ELSE left('Storno ' || fo.lang_00000407, 100) END,
               lang_0000040c = CASE WHEN coalesce(fo.lang_0000040c, '') = '' THEN fo.lang_0000040c
                                    ELSE left('Annulation ' || fo.lang_0000040c, 100) END,
               lang_00000419 = CASE WHEN coalesce(fo.lang_00000419, '') = '' THEN fo.lang_00000419
                                    ELSE left('Сторно ' || fo.lang_00000419, 100) END,
               tipus = fo.tipus,
               forras_raktar = fo.forras_raktar,
               cel_raktar = fo.cel_raktar,
               bizonylat_kapcsolat = fo.bizonylat_kapcsolat,
               hasznalatban = fo.hasznalatban,
               raktar_csere_tiltasa = fo.raktar_csere_tiltasa,
               sajat = fo.sajat
         WHERE t.kod = uj_kod
           AND (t.lang_0000040e, t.lang_00000409, t.lang_00000407, t.lang_0000040c, t.lang_00000419,
                t.tipus, t.forras_raktar, t.cel_raktar, t.bizonylat_kapcsolat, t.hasznalatban,
                t.raktar_csere_tiltasa, t.sajat)
               IS DISTINCT FROM
               (left('Sztornó ' || fo.lang_0000040e, 100),
                CASE WHEN coalesce(fo.lang_00000409, '') = '' THEN fo.lang_00000409
                     ELSE left('Reversal ' || fo.lang_00000409, 100) END,
                CASE WHEN coalesce(fo.lang_00000407, '') = '' THEN fo.lang_00000407
                     ELSE left('Storno ' || fo.lang_00000407, 100) END,
                CASE WHEN coalesce(fo.lang_0000040c, '') = '' THEN fo.lang_0000040c
                     ELSE left('Annulation ' || fo.lang_0000040c, 100) END,
                CASE WHEN coalesce(fo.lang_00000419, '') = '' THEN fo.lang_00000419
                     ELSE left('Сторно ' || fo.lang_00000419, 100) END,
                fo.tipus, fo.forras_raktar, fo.cel_raktar, fo.bizonylat_kapcsolat, fo.hasznalatban,
                fo.raktar_csere_tiltasa, fo.sajat);
        IF fo.kapcsolt_mozgas IS DISTINCT FROM uj_kod THEN
            UPDATE mozgasnem SET kapcsolt_mozgas = uj_kod WHERE kod = fo.kod;
        END IF;
    END LOOP;
    RETURN letrehozva;
END $$;
