-- Items and everything that hangs on them: units, price kinds and item
-- prices, barcodes, product fees, categories in six levels, properties,
-- the serial and batch register, pictures, linked items and partners' own
-- item codes.
--
-- Loading the file again changes nothing. Rows every database needs (unit,
-- price kinds, category placeholders, item 0 …) come with the seed files.

-- Units and price kinds ----------------------------------------------------------

CREATE TABLE IF NOT EXISTS mennyisegi_egyseg (
    kod serial CONSTRAINT mennyisegi_egyseg_pk PRIMARY KEY,
    lang_0000040e varchar(40) NOT NULL,
    lang_00000409 varchar(40),
    lang_00000407 varchar(40),
    lang_0000040c varchar(40),
    lang_00000419 varchar(40),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    nav_code varchar(15),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
-- At most one default unit, whoever writes the table.
CREATE UNIQUE INDEX IF NOT EXISTS mennyisegi_egyseg_ux_alapertelmezett ON mennyisegi_egyseg (alapertelmezett)
    WHERE alapertelmezett = 1;

CREATE TABLE IF NOT EXISTS egysegarak (
    kod serial CONSTRAINT egysegarak_pk PRIMARY KEY,
    lang_0000040e varchar(40) NOT NULL,
    lang_00000409 varchar(40),
    lang_00000407 varchar(40),
    lang_0000040c varchar(40),
    lang_00000419 varchar(40),
    deviza_nev varchar(4) NOT NULL DEFAULT 'HUF'
        CONSTRAINT egysegarak_fk_deviza_nev REFERENCES deviza (nev) ON UPDATE CASCADE,
    -- '' or NULL: prices by hand; '1', '2', '3': computed from the last purchase price
    automatikus_ertek varchar(40),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    forro_ar smallint NOT NULL DEFAULT 0,
    csak_olvashato smallint NOT NULL DEFAULT 0,
    beszerzesiar smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Product fees ----------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS termekdij_tipus (
    kod serial CONSTRAINT termekdij_tipus_pk PRIMARY KEY,
    nev varchar(200)
);

CREATE TABLE IF NOT EXISTS termekdij (
    kod serial CONSTRAINT termekdij_pk PRIMARY KEY,
    tipus integer NOT NULL DEFAULT 0
        CONSTRAINT termekdij_fk_tipus REFERENCES termekdij_tipus (kod),
    csk_1 varchar(1),
    csk_23 varchar(2),
    csk_45 varchar(2),
    csk_67 varchar(2),
    csomagolas_neve varchar(200) NOT NULL,
    zaradekszoveg varchar(500),
    dijtetel_ft_kg numeric(18,4) NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Categories ------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tetel_fajtak (
    kod serial CONSTRAINT tetel_fajtak_pk PRIMARY KEY,
    fajta_kod integer NOT NULL CONSTRAINT tetel_fajtak_ch1 CHECK (fajta_kod BETWEEN 1 AND 6),
    lang_0000040e varchar(100) NOT NULL,
    lang_00000409 varchar(100),
    lang_00000407 varchar(100),
    lang_0000040c varchar(100),
    lang_00000419 varchar(100),
    besorolas varchar(10),
    -- a category of a higher level (lower fajta_kod) this row is offered under; 0 free
    lanc_kapcsolt_kod integer NOT NULL DEFAULT 0,
    ures smallint NOT NULL DEFAULT 0 CONSTRAINT tetel_fajtak_ch2 CHECK (ures IN (0, 1)),
    leiras varchar(1000),
    webboltban_nev varchar(100),
    webboltban_fajta_szurok_szama smallint NOT NULL DEFAULT 0,
    kep bytea,
    kep_kicsi bytea,
    dunel_szorzo numeric(12,4),                -- one customer's price multiplier per category
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    CONSTRAINT tetel_fajtak_ch3 CHECK (ures = 0 OR lanc_kapcsolt_kod = 0)
);
-- one "< üres >" placeholder per level
CREATE UNIQUE INDEX IF NOT EXISTS tetel_fajtak_uq_ures ON tetel_fajtak (fajta_kod) WHERE ures = 1;
CREATE INDEX IF NOT EXISTS tetel_fajtak_ix_fajta_kod ON tetel_fajtak (fajta_kod, lang_0000040e);
CREATE INDEX IF NOT EXISTS tetel_fajtak_ix_lanc ON tetel_fajtak (lanc_kapcsolt_kod);

-- A category that others are chained under cannot be deleted (0 means "free",
-- so the chain column cannot carry a foreign key).
CREATE OR REPLACE FUNCTION tetel_fajtak_torles_ellenorzes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM tetel_fajtak WHERE lanc_kapcsolt_kod = OLD.kod AND kod <> OLD.kod) THEN
        RAISE EXCEPTION 'category % has categories chained under it', OLD.kod
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END $$;
CREATE OR REPLACE TRIGGER tetel_fajtak_tr_torles BEFORE DELETE ON tetel_fajtak
    FOR EACH ROW EXECUTE FUNCTION tetel_fajtak_torles_ellenorzes();

-- Property catalogue ------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tetel_tulajdonsagok (
    kod serial CONSTRAINT tetel_tulajdonsagok_pk PRIMARY KEY,
    tulajdonsag varchar(100),
    ertek_maszk varchar(100),
    megjegyzes varchar(200),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Items -----------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tetel (
    kod serial CONSTRAINT tetel_pk PRIMARY KEY,
    lang_0000040e varchar(500) NOT NULL,
    lang_00000409 varchar(500),
    lang_00000407 varchar(500),
    lang_0000040c varchar(500),
    lang_00000419 varchar(500),
    sor2 varchar(100),
    sor3 varchar(100),
    sor4 varchar(100),
    vonalkod varchar(30),
    szoveges_kod varchar(40),
    tetel_tipus smallint NOT NULL DEFAULT 1 CONSTRAINT tetel_ch1 CHECK (tetel_tipus BETWEEN 0 AND 12),
    -- 1..3 active, 0 inactive, below 0 parent items
    hasznalatban integer NOT NULL DEFAULT 1,
    afa_kulcs integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_afa_kulcs REFERENCES afa_kulcs (kod),
    -- 0: no separate reverse-charge VAT key
    forditottado_kulcs integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_forditottado_kulcs REFERENCES afa_kulcs (kod),
    forditottan_adozhat smallint NOT NULL DEFAULT 0,
    kompenzacio_mezogazd integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_kompenzacio_mezogazd REFERENCES afa_kulcs (kod),
    tetel_azonosito_kod varchar(20) NOT NULL DEFAULT '',
    besorolas varchar(10),
    mennyisegi_egyseg integer
        CONSTRAINT tetel_fk_mennyisegi_egyseg REFERENCES mennyisegi_egyseg (kod),
    tizedesjegy integer NOT NULL DEFAULT 2 CONSTRAINT tetel_ch2 CHECK (tizedesjegy BETWEEN 0 AND 6),
    fajta1 integer CONSTRAINT tetel_fk_fajta1 REFERENCES tetel_fajtak (kod),
    fajta2 integer CONSTRAINT tetel_fk_fajta2 REFERENCES tetel_fajtak (kod),
    fajta3 integer CONSTRAINT tetel_fk_fajta3 REFERENCES tetel_fajtak (kod),
    fajta4 integer CONSTRAINT tetel_fk_fajta4 REFERENCES tetel_fajtak (kod),
    fajta5 integer CONSTRAINT tetel_fk_fajta5 REFERENCES tetel_fajtak (kod),
    fajta6 integer CONSTRAINT tetel_fk_fajta6 REFERENCES tetel_fajtak (kod),
    tetel_kapcsolat_szulo integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_tetel_kapcsolat_szulo REFERENCES tetel (kod),
    nyitas date DEFAULT current_date,
    kapcsolt_fokonyviszam varchar(20),
    jellemzo_beszallito integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_jellemzo_beszallito REFERENCES partner (kod),
    jellemzo_beszallito_csomagolasi_egyseg varchar(15),
    jellemzo_beszallito_csomagolasi_egyseg_db integer,
    csomagolasi_egyseg varchar(100),          -- packaging units, e.g. '6|12|24'
    termekdij_kod integer NOT NULL DEFAULT 0
        CONSTRAINT tetel_fk_termekdij_kod REFERENCES termekdij (kod),
    egy_egyseg_sulya numeric(18,6) NOT NULL DEFAULT 0,
    pontertek integer NOT NULL DEFAULT 0,
    garancia integer NOT NULL DEFAULT 0,
    min_ert_egyseg numeric(19,6) NOT NULL DEFAULT 0,
    si_egyseg smallint,
    si_egyseg_szorzo_egysegarhoz numeric(18,6),
    haszonkulcs numeric(9,2) NOT NULL DEFAULT 0,
    minimum_haszonkulcs numeric(9,2) NOT NULL DEFAULT 0,
    utolsobeszerzesiar numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiardatuma date,
    utolsobeszerzesiar_eur numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiar_usd numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiar_cny numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiardatuma_eur date,
    utolsobeszerzesiardatuma_usd date,
    utolsobeszerzesiardatuma_cny date,
    utolsobeszerzesiar_alap numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiar_eur_alap numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiar_usd_alap numeric(19,4) NOT NULL DEFAULT 0,
    utolsobeszerzesiar_cny_alap numeric(19,4) NOT NULL DEFAULT 0,
    minimum_keszlet numeric(19,6) NOT NULL DEFAULT 0,
    maximum_keszlet numeric(19,6) NOT NULL DEFAULT 0,
    polc_cim varchar(20),
    polc_cim_minimum_keszlet numeric(19,6) NOT NULL DEFAULT 0,
    polc_cim_maximum_keszlet numeric(19,6) NOT NULL DEFAULT 0,
    engedely_koteles smallint NOT NULL DEFAULT 0,
    arlistaban integer NOT NULL DEFAULT 1,
    akcios integer NOT NULL DEFAULT 0,
    egyedi integer NOT NULL DEFAULT 0,
    szigoruszamadasu_nyomtatvany smallint NOT NULL DEFAULT 0,
    kozvetitett_szolglatatas smallint NOT NULL DEFAULT 0,
    fobizonylaton_nem_latszik smallint NOT NULL DEFAULT 0,
    webboltban smallint NOT NULL DEFAULT 0,
    webboltban_akcios smallint NOT NULL DEFAULT 0,
    webboltban_kiemelt smallint NOT NULL DEFAULT 0,
    webboltban_akcio_szazalek numeric(9,2) NOT NULL DEFAULT 0,
    webbolt_nev varchar(500),
    leiras varchar(5000),
    leiras_lang_00000409 varchar(5000),
    leiras_lang_00000407 varchar(5000),
    webboltban_latogatas_szama integer NOT NULL DEFAULT 0,
    webboltban_kosarbarakas_szama integer NOT NULL DEFAULT 0,
    webboltban_megrendeles_szama integer NOT NULL DEFAULT 0,
    webboltban_pradomit_fenvarsz_hu smallint NOT NULL DEFAULT 0,
    pradomit_rendeles_alatt_jelzo smallint NOT NULL DEFAULT 0,
    megjegyzes varchar(5000),
    megjegyzes_lang_00000409 varchar(5000),
    megjegyzes_lang_00000407 varchar(5000),
    megjegyzes_bizonylatra varchar(5000),
    figyelmeztetes_bizonylatra_keruleskor varchar(5000),
    zaradek_lang_0000040e varchar(500),
    zaradek_lang_00000409 varchar(500),
    zaradek_lang_00000407 varchar(500),
    zaradek_lang_0000040c varchar(500),
    zaradek_lang_00000419 varchar(500),
    tetel_csoport_kod integer NOT NULL DEFAULT 0,
    tetel_raktar_fifo_lock_date date,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_ix_nev ON tetel (upper(lang_0000040e) text_pattern_ops);
CREATE INDEX IF NOT EXISTS tetel_ix_vonalkod ON tetel (vonalkod);
CREATE INDEX IF NOT EXISTS tetel_ix_szoveges_kod ON tetel (upper(szoveges_kod) text_pattern_ops);
CREATE INDEX IF NOT EXISTS tetel_ix_jellemzo_beszallito ON tetel (jellemzo_beszallito);
CREATE INDEX IF NOT EXISTS tetel_ix_szulo ON tetel (tetel_kapcsolat_szulo) WHERE tetel_kapcsolat_szulo <> 0;

-- Item prices: one row per item and price kind, made by the database (below).
-- Deleting a price kind takes its item prices with it.
CREATE TABLE IF NOT EXISTS tetel_egysegar (
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_egysegar_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    egysegar_kod integer NOT NULL
        CONSTRAINT tetel_egysegar_fk_egysegar_kod REFERENCES egysegarak (kod) ON DELETE CASCADE,
    egysegar numeric(19,4) NOT NULL DEFAULT 0,
    egysegar_brutto numeric(19,4) NOT NULL DEFAULT 0,
    afa_kulcs integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    CONSTRAINT tetel_egysegar_pk PRIMARY KEY (tetel_kod, egysegar_kod)
);
CREATE INDEX IF NOT EXISTS tetel_egysegar_ix_egysegar_kod ON tetel_egysegar (egysegar_kod);

-- History of item price changes, written by the database whenever a net or
-- gross price of tetel_egysegar changes (the zero rows made for a new item or
-- price kind are not changes).
CREATE TABLE IF NOT EXISTS tetel_egysegar_naplo (
    kod serial CONSTRAINT tetel_egysegar_naplo_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_egysegar_naplo_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    egysegar_kod integer NOT NULL
        CONSTRAINT tetel_egysegar_naplo_fk_egysegar_kod REFERENCES egysegarak (kod) ON DELETE CASCADE,
    afa_kulcs integer,
    datum timestamp NOT NULL DEFAULT localtimestamp(0),
    egysegar numeric(19,4),
    egysegar_brutto numeric(19,4),
    c_userid text DEFAULT ''
);
CREATE INDEX IF NOT EXISTS tetel_egysegar_naplo_ix_tetel
    ON tetel_egysegar_naplo (tetel_kod, egysegar_kod, datum);
CREATE INDEX IF NOT EXISTS tetel_egysegar_naplo_ix_datum ON tetel_egysegar_naplo (datum);

-- Barcodes: the row with alapertelmezett = 1 mirrors tetel.vonalkod (kept by
-- the database, below); the others are entered by hand.
CREATE TABLE IF NOT EXISTS tetel_vonalkod (
    kod serial CONSTRAINT tetel_vonalkod_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_vonalkod_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    vonalkod varchar(30) NOT NULL,
    alapertelmezett smallint NOT NULL DEFAULT 0,
    egyseg_szorzo integer NOT NULL DEFAULT 1,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_vonalkod_ix_vonalkod ON tetel_vonalkod (vonalkod);
CREATE INDEX IF NOT EXISTS tetel_vonalkod_ix_tetel_kod ON tetel_vonalkod (tetel_kod);
CREATE UNIQUE INDEX IF NOT EXISTS tetel_vonalkod_uq_alapertelmezett
    ON tetel_vonalkod (tetel_kod) WHERE alapertelmezett = 1;

CREATE TABLE IF NOT EXISTS tetel_kizart_vonalkodok (
    kod serial CONSTRAINT tetel_kizart_vonalkodok_pk PRIMARY KEY,
    vonalkod1 varchar(30) NOT NULL,
    vonalkod2 varchar(30) NOT NULL,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);

-- Item sub-records ---------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tetel_tulajdonsag (
    kod serial CONSTRAINT tetel_tulajdonsag_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_tulajdonsag_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    tulajdonsag_kod integer NOT NULL
        CONSTRAINT tetel_tulajdonsag_fk_tulajdonsag_kod REFERENCES tetel_tulajdonsagok (kod),
    tulajdonsag varchar(100),
    tulajdonsag_maszk varchar(100),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_tulajdonsag_ix_tetel_kod ON tetel_tulajdonsag (tetel_kod, tulajdonsag_kod);
CREATE INDEX IF NOT EXISTS tetel_tulajdonsag_ix_tulajdonsag_kod ON tetel_tulajdonsag (tulajdonsag_kod);

CREATE TABLE IF NOT EXISTS tetel_fajtak_tulajdonsag (
    kod serial CONSTRAINT tetel_fajtak_tulajdonsag_pk PRIMARY KEY,
    fajta integer NOT NULL
        CONSTRAINT tetel_fajtak_tulajdonsag_fk_fajta REFERENCES tetel_fajtak (kod) ON DELETE CASCADE,
    tulajdonsag_kod integer NOT NULL
        CONSTRAINT tetel_fajtak_tulajdonsag_fk_tulajdonsag_kod
        REFERENCES tetel_tulajdonsagok (kod) ON DELETE CASCADE,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_fajtak_tulajdonsag_ix_fajta ON tetel_fajtak_tulajdonsag (fajta);

CREATE TABLE IF NOT EXISTS tetel_kapcsolat (
    kod serial CONSTRAINT tetel_kapcsolat_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_kapcsolat_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    tetel_kod_kapcsolt integer NOT NULL
        CONSTRAINT tetel_kapcsolat_fk_tetel_kod_kapcsolt REFERENCES tetel (kod) ON DELETE CASCADE,
    kapcsolat_fajtaja smallint NOT NULL DEFAULT 0 CONSTRAINT tetel_kapcsolat_ch1 CHECK (kapcsolat_fajtaja IN (0, 1)),
    mennyiseg_szorzo numeric(19,6) NOT NULL DEFAULT 1,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_kapcsolat_ix_tetel_kod ON tetel_kapcsolat (tetel_kod);

CREATE TABLE IF NOT EXISTS tetel_partner (
    kod serial CONSTRAINT tetel_partner_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_partner_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    partner_kod integer NOT NULL
        CONSTRAINT tetel_partner_fk_partner_kod REFERENCES partner (kod) ON DELETE CASCADE,
    megjegyzes varchar(150),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_partner_ix_tetel_kod ON tetel_partner (tetel_kod);
CREATE INDEX IF NOT EXISTS tetel_partner_ix_partner_megjegyzes
    ON tetel_partner (partner_kod, upper(megjegyzes) text_pattern_ops);

CREATE TABLE IF NOT EXISTS tetel_termekdij (
    kod serial CONSTRAINT tetel_termekdij_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_termekdij_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    termek_kod_kategoria varchar(20),          -- 'Kt' or 'Csk'
    termekdij_kod varchar(20),
    dijtetel_egysege varchar(2),               -- 'kg' or 'db'
    termekdij_dijtetele numeric(18,4) NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_termekdij_ix_tetel_kod ON tetel_termekdij (tetel_kod);

CREATE TABLE IF NOT EXISTS tetel_kepek (
    kod serial CONSTRAINT tetel_kepek_pk PRIMARY KEY,
    tetel_kod integer NOT NULL
        CONSTRAINT tetel_kepek_fk_tetel_kod REFERENCES tetel (kod) ON DELETE CASCADE,
    nev varchar(50),
    leiras varchar(150),
    kep bytea,
    kep_kicsi bytea,
    tipus integer NOT NULL DEFAULT 1 CONSTRAINT tetel_kepek_ch1 CHECK (tipus BETWEEN 1 AND 3),
    alapertelmezett smallint NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS tetel_kepek_ix_tetel_kod ON tetel_kepek (tetel_kod);

-- Serial and batch register: one row per identifier.
CREATE TABLE IF NOT EXISTS tetel_egyedi (
    kod serial CONSTRAINT tetel_egyedi_pk PRIMARY KEY,
    egyedi_azonosito varchar(40) NOT NULL,
    gyartas_datum date,
    muszak varchar(10),
    munkatars integer NOT NULL DEFAULT 0,
    minosites varchar(10),
    minosito integer NOT NULL DEFAULT 0,
    megjegyzes varchar(100) NOT NULL DEFAULT '',
    hasznalatban integer NOT NULL DEFAULT 1,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time,
    CONSTRAINT tetel_egyedi_ch1 CHECK (kod = 0 OR egyedi_azonosito <> ''),
    CONSTRAINT tetel_egyedi_uq1 UNIQUE (egyedi_azonosito)
);
CREATE INDEX IF NOT EXISTS tetel_egyedi_ix_azonosito ON tetel_egyedi (upper(egyedi_azonosito) text_pattern_ops);

-- A register row that stock or a document line still names cannot be deleted:
-- the naming columns carry no foreign key (0 and the copies of document lines
-- use them too), so the check is made here. The tables are looked up when the
-- row is deleted, since the document tables are created after this one.
CREATE OR REPLACE FUNCTION tetel_egyedi_torles_ellenorzes() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    t text;
    hasznalt boolean;
BEGIN
    FOREACH t IN ARRAY ARRAY['tetel_raktar_egyedi', 'raktar_mozgas_egyedi', '_prev_raktar_mozgas_egyedi',
                             'kesziteslista_egyedi'] LOOP
        IF to_regclass(t) IS NOT NULL THEN
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE egyedi_azonosito_kod = $1)', t)
                INTO hasznalt USING OLD.kod;
            IF hasznalt THEN
                RAISE EXCEPTION 'unit identifier % is used in %', OLD.egyedi_azonosito, t
                    USING ERRCODE = 'foreign_key_violation';
            END IF;
        END IF;
    END LOOP;
    RETURN OLD;
END $$;
CREATE OR REPLACE TRIGGER tetel_egyedi_tr_torles BEFORE DELETE ON tetel_egyedi
    FOR EACH ROW EXECUTE FUNCTION tetel_egyedi_torles_ellenorzes();

-- Database rules of the items ------------------------------------------------------------

-- Every item has one price row per price kind: made when an item is inserted
-- and when a price kind is added. Item 0 is a placeholder without prices.
CREATE OR REPLACE FUNCTION tetel_egysegar_sorok_tetelhez() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.kod <> 0 THEN
        INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs,
                                    c_userid, c_date, c_time)
        SELECT NEW.kod, e.kod, 0, 0, NEW.afa_kulcs, NEW.c_userid, current_date, localtime(0)
          FROM egysegarak e
        ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tetel_tr_egysegar_sorok AFTER INSERT ON tetel
    FOR EACH ROW EXECUTE FUNCTION tetel_egysegar_sorok_tetelhez();

CREATE OR REPLACE FUNCTION tetel_egysegar_sorok_egysegarhoz() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs,
                                c_userid, c_date, c_time)
    SELECT t.kod, NEW.kod, 0, 0, t.afa_kulcs, NEW.c_userid, current_date, localtime(0)
      FROM tetel t
     WHERE t.kod <> 0
    ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER egysegarak_tr_egysegar_sorok AFTER INSERT ON egysegarak
    FOR EACH ROW EXECUTE FUNCTION tetel_egysegar_sorok_egysegarhoz();

-- The default barcode row follows tetel.vonalkod: made when the item gets a
-- barcode, changed with it, removed when the barcode is emptied.
CREATE OR REPLACE FUNCTION tetel_vonalkod_alapertelmezett_frissites() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    uj varchar(30) := nullif(btrim(NEW.vonalkod), '');
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.vonalkod IS NOT DISTINCT FROM OLD.vonalkod THEN
        RETURN NULL;
    END IF;
    IF uj IS NULL THEN
        DELETE FROM tetel_vonalkod WHERE tetel_kod = NEW.kod AND alapertelmezett = 1;
    ELSE
        UPDATE tetel_vonalkod
           SET vonalkod = uj, m_userid = coalesce(nullif(NEW.m_userid, ''), NEW.c_userid),
               m_date = current_date, m_time = localtime(0)
         WHERE tetel_kod = NEW.kod AND alapertelmezett = 1 AND vonalkod IS DISTINCT FROM uj;
        INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett, egyseg_szorzo,
                                    c_userid, c_date, c_time)
        SELECT NEW.kod, uj, 1, 1, coalesce(nullif(NEW.m_userid, ''), NEW.c_userid), current_date, localtime(0)
         WHERE NOT EXISTS (SELECT 1 FROM tetel_vonalkod
                            WHERE tetel_kod = NEW.kod AND alapertelmezett = 1);
    END IF;
    RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tetel_tr_vonalkod AFTER INSERT OR UPDATE OF vonalkod ON tetel
    FOR EACH ROW EXECUTE FUNCTION tetel_vonalkod_alapertelmezett_frissites();

-- Category tree print ------------------------------------------------------------------
-- The print reads "_temp_tetel_fajtak" of one run with no ORDER BY of its own, so
-- the rows live in _temp_tetel_fajtak_sorok and the view hands them out in
-- tree order; inserts and deletes through the view reach the table.

CREATE TABLE IF NOT EXISTS _temp_tetel_fajtak_sorok (
    kod serial CONSTRAINT _temp_tetel_fajtak_sorok_pk PRIMARY KEY,
    lista_kod integer NOT NULL DEFAULT 0,        -- position in the tree within the run
    fajta_kod integer,
    szint integer,
    lang_0000040e varchar(100),
    lang_00000409 varchar(100),
    lang_00000407 varchar(100),
    besorolas varchar(10),
    lanc_kapcsolt_kod integer,
    ures smallint,
    leiras varchar(1000),
    webboltban_nev varchar(100),
    webboltban_fajta_szurok_szama smallint,
    tetel_fajta_kod integer,
    alkalom integer NOT NULL DEFAULT 0            -- print run
);
CREATE INDEX IF NOT EXISTS _temp_tetel_fajtak_sorok_ix_alkalom
    ON _temp_tetel_fajtak_sorok (alkalom, lista_kod);

CREATE OR REPLACE VIEW _temp_tetel_fajtak AS
    SELECT kod, lista_kod, fajta_kod, szint, lang_0000040e, lang_00000409, lang_00000407, besorolas,
           lanc_kapcsolt_kod, ures, leiras, webboltban_nev, webboltban_fajta_szurok_szama,
           tetel_fajta_kod, alkalom
      FROM _temp_tetel_fajtak_sorok
     ORDER BY alkalom, lista_kod, kod;

-- Writes the categories under szulo_kod (0: the top of the tree, every category
-- not chained under a higher-level one) as print run alkalom: each category
-- followed by those chained under it, szint counted from kezdo_szint + 1,
-- siblings by level and Hungarian name. The "< üres >" placeholders are left
-- out. Returns the number of rows written.
CREATE OR REPLACE FUNCTION temp_fajta_lista_feltoltes(szulo_kod integer, kezdo_szint integer, alkalom integer)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    elso integer;
    irva integer;
BEGIN
    SELECT coalesce(max(s.lista_kod), 0) INTO elso FROM _temp_tetel_fajtak_sorok s WHERE s.alkalom = $3;

    WITH RECURSIVE
    fajtak AS (
        -- a chain counts only towards an existing category of a higher level
        SELECT f.*,
               CASE WHEN EXISTS (SELECT 1 FROM tetel_fajtak p
                                  WHERE p.kod = f.lanc_kapcsolt_kod AND p.fajta_kod < f.fajta_kod AND p.ures = 0)
                    THEN f.lanc_kapcsolt_kod ELSE 0 END AS szulo,
               row_number() OVER (ORDER BY f.fajta_kod, f.lang_0000040e, f.kod) AS rend
          FROM tetel_fajtak f
         WHERE f.ures = 0
    ),
    fa AS (
        SELECT f.kod, f.szulo, 1 AS melyseg, ARRAY[f.rend] AS ut
          FROM fajtak f
         WHERE f.szulo = $1
        UNION ALL
        SELECT c.kod, c.szulo, fa.melyseg + 1, fa.ut || c.rend
          FROM fajtak c
          JOIN fa ON c.szulo = fa.kod
         WHERE fa.melyseg < 6
    )
    INSERT INTO _temp_tetel_fajtak_sorok (lista_kod, fajta_kod, szint, lang_0000040e, lang_00000409,
                                          lang_00000407, besorolas, lanc_kapcsolt_kod, ures, leiras,
                                          webboltban_nev, webboltban_fajta_szurok_szama, tetel_fajta_kod,
                                          alkalom)
    SELECT elso + row_number() OVER (ORDER BY fa.ut), f.fajta_kod, $2 + fa.melyseg, f.lang_0000040e,
           f.lang_00000409, f.lang_00000407, f.besorolas, f.lanc_kapcsolt_kod, f.ures, f.leiras,
           f.webboltban_nev, f.webboltban_fajta_szurok_szama, f.kod, $3
      FROM fa
      JOIN fajtak f ON f.kod = fa.kod
     ORDER BY fa.ut;
    GET DIAGNOSTICS irva = ROW_COUNT;
    RETURN irva;
END $$;

-- Every change of an item price goes into tetel_egysegar_naplo.
CREATE OR REPLACE FUNCTION tetel_egysegar_naplozas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF NEW.egysegar = 0 AND NEW.egysegar_brutto = 0 THEN
            RETURN NULL;
        END IF;
    ELSIF NEW.egysegar IS NOT DISTINCT FROM OLD.egysegar
          AND NEW.egysegar_brutto IS NOT DISTINCT FROM OLD.egysegar_brutto THEN
        RETURN NULL;
    END IF;
    INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, afa_kulcs, datum, egysegar, egysegar_brutto, c_userid)
    VALUES (NEW.tetel_kod, NEW.egysegar_kod, NEW.afa_kulcs, localtimestamp(0), NEW.egysegar, NEW.egysegar_brutto,
            coalesce(nullif(NEW.m_userid, ''), NEW.c_userid));
    RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER tetel_egysegar_tr_naplo AFTER INSERT OR UPDATE OF egysegar, egysegar_brutto
    ON tetel_egysegar FOR EACH ROW EXECUTE FUNCTION tetel_egysegar_naplozas();

-- An item always stands in one category per level: a level left empty gets
-- that level's "< üres >" placeholder.
CREATE OR REPLACE FUNCTION tetel_ures_fajtak() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.fajta1 IS NULL OR NEW.fajta2 IS NULL OR NEW.fajta3 IS NULL
       OR NEW.fajta4 IS NULL OR NEW.fajta5 IS NULL OR NEW.fajta6 IS NULL THEN
        NEW.fajta1 := coalesce(NEW.fajta1, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 1 AND ures = 1));
        NEW.fajta2 := coalesce(NEW.fajta2, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 2 AND ures = 1));
        NEW.fajta3 := coalesce(NEW.fajta3, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 3 AND ures = 1));
        NEW.fajta4 := coalesce(NEW.fajta4, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 4 AND ures = 1));
        NEW.fajta5 := coalesce(NEW.fajta5, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 5 AND ures = 1));
        NEW.fajta6 := coalesce(NEW.fajta6, (SELECT kod FROM tetel_fajtak WHERE fajta_kod = 6 AND ures = 1));
    END IF;
    RETURN NEW;
END $$;
CREATE OR REPLACE TRIGGER tetel_tr_ures_fajtak
    BEFORE INSERT OR UPDATE OF fajta1, fajta2, fajta3, fajta4, fajta5, fajta6 ON tetel
    FOR EACH ROW EXECUTE FUNCTION tetel_ures_fajtak();
