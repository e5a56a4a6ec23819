-- Stock-movement documents and the stock they keep.
--
-- Tables: document headers, lines, serial/lot rows, shelf rows and product-fee rows, their
-- "_prev_" copies (documents printed before they are saved; no stock effect), the stock per
-- item and warehouse, per serial/lot unit and per shelf, reservations and supplier orders.
--
-- Stock is kept here, by triggers on the lines, serial rows and shelf rows: the program never
-- writes stock figures. The rules, in one place:
--
-- * A line moves stock when its csak_fobizonylat_tetel is 0 and its document kind moves stock:
--   1, 14 (in); 2, 6, 102, 106 (between warehouses); 3, 4, 5, 7, 13, 16, 18, 25, 104, 105,
--   107, 118 (out). Proformas, quotes, orders, requests for quotes, acceptance tickets,
--   production sheets, hotel bookings and the picking receipt 101 (its lines are main-document
--   only until it is activated, when they are written again) move nothing. The other picking
--   kinds move stock like their final kind, since their activation only relabels the header.
-- * Direction comes from the header's movement type (mozgasnem.tipus 1 in, 2 out, 3 between
--   warehouses); a header without a known movement type takes the direction of its kind. An
--   "in" line touches only its target warehouse, an "out" line only its source warehouse, a
--   transfer both (out of the source first). Warehouse 0 means none. A transfer whose source
--   and target are the same warehouse nets to nothing.
-- * A receipt with a negative quantity (storno of a receipt, return to the supplier) is an
--   issue of the positive quantity from the target warehouse.
-- * Moving average (tetel_raktar.atl_atlagar over atl_mennyiseg): an issue leaves the average
--   alone; a receipt of q with value v into a warehouse holding g at average h gives
--   (g*h + v) / (g + q), the average staying when g + q is 0. The value of a receipt is the
--   line's netto_osszeg_huf; when that is 0, the source warehouse's average times q (0 for a
--   receipt from outside, which then lowers the average). atlagar_tetel(item) replays an item
--   with the same rule.
-- * FIFO cost: every receipt leaves a layer (tetel_raktar_fifo) of its quantity at its unit value
--   (a transfer's layer at the FIFO cost it left the source with); an issue takes the oldest
--   layers first and records their value (forras_raktar_fifo_ertek) and unit cost
--   (forras_raktar_fifo_ar); a quantity beyond the layers (negative stock) is valued at the last
--   layer's cost, or at the average. Goods coming back on a negative issue (a storno or a
--   customer's return) enter at the cost the line carries (a storno keeps the cancelled line's
--   forras_raktar_atlagar and forras_raktar_fifo_ar), else at the average, which they leave
--   unchanged; a negative receipt takes the oldest layers like an issue.
-- * Each booked line records the stock after the movement and the average cost:
--   forras_raktar_ujkeszlet / forras_raktar_atlagar for the warehouse the goods leave,
--   cel_raktar_ujkeszlet / cel_raktar_atlagar for the warehouse they enter.
-- * A movement may not take the stock on hand of an item in a warehouse below zero, unless
--   _setup_main.minusz_keszlet is 1 (negative stock allowed). Reservations are not counted:
--   they are rebuilt only on demand (foglalas_rendezes), so counting them would block the very
--   delivery that fulfils a reservation, and reservations may leave free stock negative.
--   The refusal is a check violation naming the constraint:
--     tetel_raktar_ch3   a new line would empty its source warehouse below zero,
--     tetel_raktar_ch1   a new line would take its target warehouse below zero (a negative
--                        receipt or a negative transfer),
--     raktar_mozgas_ch1  changing or deleting saved lines (or their header) would do so.
--   Serial/lot units never go below zero (tetel_raktar_egyedi_ch3 source, _ch1 target).
--   tetel_raktar_ch2 and tetel_raktar_egyedi_ch2 keep reserved quantities non-negative.
-- * Changing a saved line books the difference; deleting it takes its effect back (stock only:
--   the average keeps its value until atlagar_tetel replays the item).
-- * Serial/lot rows and shelf rows follow their line: they move stock exactly while their line
--   exists and moves stock, so rows written before or after the line, and lines deleted and
--   written again (picking activation), keep the unit and shelf stock right.
-- * Shelf rows place the quantity on the shelf of the target warehouse (receipts, transfers)
--   or take it from the shelf of the source warehouse (issues); packages are kept per shelf
--   and expiry.

-- ---------------------------------------------------------------------------------------------
-- Document header

CREATE TABLE IF NOT EXISTS raktar_mozgas_fej (
    kod serial CONSTRAINT raktar_mozgas_fej_pkey PRIMARY KEY,
    bizonylat_fajta integer,
    raktar_mozgas_bizonylat varchar(20),
    bizonylatszam varchar(30),
    hivszam varchar(30),
    partner_kod integer DEFAULT 0,
    partner_szamlazasi_cim integer DEFAULT 0,
    partner_posta_cim integer DEFAULT 0,
    mozgasnem_kod integer DEFAULT 0,
    datum date,
    ido time,
    kelte date,
    telj_datum date,
    fiz_hatarido date,
    fizetesmod_kod integer DEFAULT 0,
    penzeszkoz_kod integer DEFAULT 0,
    szallitasmod_kod integer DEFAULT 0,
    atvevo_kod integer DEFAULT 0,
    projekt integer DEFAULT 0,
    forras_raktar_kod integer DEFAULT 0,
    cel_raktar_kod integer DEFAULT 0,
    deviza_nev varchar(4),
    deviza_arfolyam numeric(14, 4),
    netto_vegosszeg numeric(18, 2),
    brutto_vegosszeg numeric(18, 2),
    afa_vegosszeg numeric(18, 2),
    netto_arbevetel_vegosszeg numeric(18, 2),
    brutto_arbevetel_vegosszeg numeric(18, 2),
    afa_arbevetel_vegosszeg numeric(18, 2),
    netto_kedvezmeny numeric(18, 2),
    kerekites numeric(18, 2),
    netto_vegosszeg_huf numeric(18, 2),
    brutto_vegosszeg_huf numeric(18, 2),
    afa_vegosszeg_huf numeric(18, 2),
    netto_arbevetel_vegosszeg_huf numeric(18, 2),
    brutto_arbevetel_vegosszeg_huf numeric(18, 2),
    afa_arbevetel_vegosszeg_huf numeric(18, 2),
    netto_kedvezmeny_huf numeric(18, 2),
    kerekites_huf numeric(18, 2),
    megjegyzes text,
    megjegyzes_csak_komissio text,
    forras_bizonylat varchar(30),
    forras_bizonylat_kod integer DEFAULT 0,
    forras_bizonylat_fajta integer DEFAULT 0,
    cel_bizonylat varchar(30),
    cel_bizonylat_kod integer DEFAULT 0,
    cel_bizonylat_fajta integer DEFAULT 0,
    sztornozott_bizonylat varchar(30),
    sztornozott_bizonylat_kod integer NOT NULL DEFAULT 0,
    sztornozo_bizonylat varchar(30),
    sztornozo_bizonylat_kod integer NOT NULL DEFAULT 0,
    gyartasiszam varchar(40),
    afa_mentes_forgalom smallint DEFAULT 0,
    afa_mentes_forgalom_eu smallint DEFAULT 0,
    egyedi_67_netto_suly numeric(18, 4),
    egyedi_67_brutto_suly numeric(18, 4),
    egyedi_67_raklapok_szama integer,
    egyedi_67_raklapok_sulya numeric(18, 4),
    folyamatos smallint DEFAULT 0,
    folyamatos_idoszak1 date,
    folyamatos_idoszak2 date,
    pontertek_vegosszeg integer,
    munkalap_helyszin varchar(500),
    munkalap_munkavegzo varchar(500),
    munkalap_hibaleirasa varchar(500),
    munkalap_statusz varchar(100),
    munkalap_helyszin_kod smallint,
    statusz smallint DEFAULT 0,
    szallitas_bizonylat varchar(30),
    szallitas_partner_kod integer DEFAULT 0,
    szallitas_netto_osszeg numeric(18, 2),
    szallitas_netto_osszeg_huf numeric(18, 2),
    kiallitaskori_egyenleg numeric(18, 2),
    nav_kuldendo smallint,
    nav_uzenet_kod integer,
    rendben smallint DEFAULT 0,
    datum1 date,
    datum2 date,
    torolve smallint DEFAULT 0,
    torolve_datum timestamp,
    -- the login name, as the audit stamps of documents carry it ("imported1" on migrated ones)
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time
);

-- The paper copies printed of a saved document so far: the first print is
-- its original copies, every later print continues the numbering as a marked
-- copy. Kept beside the header, not in it, so that the many ways a header is
-- copied into a new document (storno, copy, correction, drafts) never carry
-- another document's count over.
CREATE TABLE IF NOT EXISTS raktar_mozgas_fej_peldany (
    fej_kod integer CONSTRAINT raktar_mozgas_fej_peldany_pkey PRIMARY KEY
        REFERENCES raktar_mozgas_fej (kod) ON DELETE CASCADE,
    nyomtatott_peldany integer NOT NULL DEFAULT 0 CONSTRAINT raktar_mozgas_fej_peldany_ch1 CHECK (nyomtatott_peldany >= 0)
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_fajta_kelte_idx ON raktar_mozgas_fej (bizonylat_fajta, kelte);
-- The profit analysis and the accounting export select a period of a kind by
-- fulfilment date.
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_fajta_telj_idx ON raktar_mozgas_fej (bizonylat_fajta, telj_datum);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_partner_idx ON raktar_mozgas_fej (partner_kod, bizonylat_fajta);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_bizonylatszam_idx ON raktar_mozgas_fej (bizonylatszam);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_rm_bizonylat_idx ON raktar_mozgas_fej (raktar_mozgas_bizonylat);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_datum_idx ON raktar_mozgas_fej (datum);
-- The newest document's stamp (date, then time), which every new document's
-- dates are checked against: read from the top of this index, not by sorting
-- every header.
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_datum_ido_idx
    ON raktar_mozgas_fej (datum DESC NULLS LAST, ido DESC NULLS LAST);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_forras_bizonylat_idx ON raktar_mozgas_fej (forras_bizonylat_kod);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_projekt_idx ON raktar_mozgas_fej (projekt);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_nav_idx ON raktar_mozgas_fej (nav_kuldendo);

-- ---------------------------------------------------------------------------------------------
-- Document lines

CREATE TABLE IF NOT EXISTS raktar_mozgas (
    kod serial CONSTRAINT raktar_mozgas_pkey PRIMARY KEY,
    fej_kod integer,
    tetel_kod integer,
    mennyiseg numeric(18, 4) DEFAULT 0,
    mee_kod integer,
    forras_raktar_kod integer DEFAULT 0,
    cel_raktar_kod integer DEFAULT 0,
    raktar_mozgas_bizonylat varchar(20),
    afakulcs integer,
    netto_egysegar numeric(18, 4),
    brutto_egysegar numeric(18, 4),
    netto_egysegar_huf numeric(18, 4),
    brutto_egysegar_huf numeric(18, 4),
    lista_egysegar_netto numeric(18, 4),
    netto_osszeg numeric(18, 2),
    brutto_osszeg numeric(18, 2),
    netto_arbevetel numeric(18, 2),
    brutto_arbevetel numeric(18, 2),
    netto_kedvezmeny numeric(18, 2),
    netto_osszeg_huf numeric(18, 2),
    brutto_osszeg_huf numeric(18, 2),
    netto_arbevetel_huf numeric(18, 2),
    brutto_arbevetel_huf numeric(18, 2),
    netto_kedvezmeny_huf numeric(18, 2),
    netto_osszeg_alap numeric(18, 2),
    netto_osszeg_huf_alap numeric(18, 2),
    tetel_tipus smallint,
    megjegyzes text,
    mennyiseg_szamlazva numeric(18, 4) NOT NULL DEFAULT 0,
    mennyiseg_szamlazva_bol_rendszeren_kivul numeric(18, 4) DEFAULT 0,
    mennyiseg_rendelesre_erkezett numeric(18, 4) DEFAULT 0,
    mennyiseg_foglalasra_erkezett numeric(18, 4) DEFAULT 0,
    mennyiseg_foglalasbol numeric(18, 4) DEFAULT 0,
    szallito_szama varchar(30),
    szallitos_tetel_kod integer DEFAULT 0,
    szallitos_bizonylat_tipus integer DEFAULT 0,
    eredeti_szallito_telj_datum date,
    -- 0 moves stock; 1 main document only; 2 / 3 stock-type line of a customer / supplier order
    csak_fobizonylat_tetel smallint NOT NULL DEFAULT 0,
    fobizonylaton_nem_jelenik_meg smallint DEFAULT 0,
    forras_raktar_ujkeszlet numeric(18, 4),
    forras_raktar_atlagar numeric(18, 4),
    forras_raktar_fifo_ar numeric(18, 4),
    forras_raktar_fifo_ertek numeric(18, 2),
    cel_raktar_ujkeszlet numeric(18, 4),
    cel_raktar_atlagar numeric(18, 4),
    cel_raktar_fifo_ar numeric(18, 4),
    cel_raktar_fifo_ertek numeric(18, 2),
    akcios integer DEFAULT 0,
    kapcsolt_fokonyviszam varchar(20),
    szigoruszamadasu_nyomtatvany smallint DEFAULT 0,
    egyedi_67_raklap_szama integer,
    egyedi_67_raklap_sulya numeric(18, 4),
    egyedi_67_netto_suly numeric(18, 4),
    egyedi_67_brutto_suly numeric(18, 4),
    egy_egyseg_sulya numeric(18, 4),
    ekaer_szam varchar(15),
    termekdij_kod integer,
    termekdij_ft_kg numeric(18, 4),
    termekdij_aktiv integer DEFAULT 0,
    pontertek integer,
    atvallalas_kod varchar(10),
    atvallalt_osszeg numeric(18, 2),
    statusz smallint DEFAULT 0
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_kod_idx ON raktar_mozgas (fej_kod);
CREATE INDEX IF NOT EXISTS raktar_mozgas_tetel_idx ON raktar_mozgas (tetel_kod);
CREATE INDEX IF NOT EXISTS raktar_mozgas_szallitos_tetel_idx ON raktar_mozgas (szallitos_tetel_kod);

-- Serial and lot rows of a line
CREATE TABLE IF NOT EXISTS raktar_mozgas_egyedi (
    kod serial CONSTRAINT raktar_mozgas_egyedi_pkey PRIMARY KEY,
    rm_kod integer,
    egyedi_azonosito_kod integer,
    mennyiseg numeric(18, 4) DEFAULT 0,
    mennyiseg_szamlazva numeric(18, 4) NOT NULL DEFAULT 0,
    mennyiseg_szamlazva_bol_rendszeren_kivul numeric(18, 4) DEFAULT 0,
    -- 1: the unit split was taken over from a delivery note, whose own rows moved the stock
    csak_fobizonylat_tetel smallint NOT NULL DEFAULT 0,
    szallitos_tetel_kod integer DEFAULT 0,
    letrejott timestamp DEFAULT now(),
    modosult timestamp DEFAULT now()
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_egyedi_rm_idx ON raktar_mozgas_egyedi (rm_kod);
CREATE INDEX IF NOT EXISTS raktar_mozgas_egyedi_egyed_idx ON raktar_mozgas_egyedi (egyedi_azonosito_kod);

-- Shelf rows of a line
CREATE TABLE IF NOT EXISTS raktar_mozgas_polc (
    kod serial CONSTRAINT raktar_mozgas_polc_pkey PRIMARY KEY,
    rm_kod integer,
    polc_cim varchar(50),
    mennyiseg numeric(18, 4) DEFAULT 0,
    lejarat timestamp,
    letrejott timestamp DEFAULT now(),
    modosult timestamp DEFAULT now()
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_polc_rm_idx ON raktar_mozgas_polc (rm_kod);

-- Product-fee rows of a line
CREATE TABLE IF NOT EXISTS raktar_mozgas_termekdij (
    kod serial CONSTRAINT raktar_mozgas_termekdij_pkey PRIMARY KEY,
    rm_kod integer,
    termekdij_ft_kg numeric(18, 4),
    termekdij_aktiv integer,
    termek_kod_kategoria varchar(50),
    termekdij_kod varchar(20),
    mennyiseg numeric(18, 4),
    dijtetel_egysege varchar(2),
    termekdij_dijtetele numeric(18, 4),
    termekdij_osszege numeric(18, 2),
    atvallalas_kod varchar(10),
    atvallalt_osszeg numeric(18, 2)
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_termekdij_rm_idx ON raktar_mozgas_termekdij (rm_kod);

-- Previews: the same columns and keys from the same sequences (a preview never shares a key
-- with a saved document), no stock effect.
CREATE TABLE IF NOT EXISTS _prev_raktar_mozgas_fej (LIKE raktar_mozgas_fej INCLUDING DEFAULTS INCLUDING INDEXES);
CREATE TABLE IF NOT EXISTS _prev_raktar_mozgas (LIKE raktar_mozgas INCLUDING DEFAULTS INCLUDING INDEXES);
CREATE TABLE IF NOT EXISTS _prev_raktar_mozgas_egyedi (LIKE raktar_mozgas_egyedi INCLUDING DEFAULTS INCLUDING INDEXES);
CREATE TABLE IF NOT EXISTS _prev_raktar_mozgas_polc (LIKE raktar_mozgas_polc INCLUDING DEFAULTS INCLUDING INDEXES);
CREATE TABLE IF NOT EXISTS _prev_raktar_mozgas_termekdij (LIKE raktar_mozgas_termekdij INCLUDING DEFAULTS INCLUDING INDEXES);

-- Preparation lists: a document put aside unfinished, with the display fields of the entry
-- window; no number, no stock effect.
CREATE TABLE IF NOT EXISTS kesziteslista_fej (LIKE raktar_mozgas_fej INCLUDING DEFAULTS INCLUDING INDEXES);
ALTER TABLE kesziteslista_fej
    DROP COLUMN IF EXISTS kiallitaskori_egyenleg,
    DROP COLUMN IF EXISTS nav_kuldendo,
    DROP COLUMN IF EXISTS nav_uzenet_kod,
    DROP COLUMN IF EXISTS torolve,
    DROP COLUMN IF EXISTS torolve_datum;
ALTER TABLE kesziteslista_fej
    ALTER COLUMN folyamatos TYPE integer,
    ALTER COLUMN munkalap_helyszin_kod TYPE integer,
    ALTER COLUMN statusz TYPE integer,
    ADD COLUMN IF NOT EXISTS deviza_kerekites integer,
    ADD COLUMN IF NOT EXISTS partner_nev varchar(50),
    ADD COLUMN IF NOT EXISTS partner_gyujto integer,
    ADD COLUMN IF NOT EXISTS partner_iszam text,
    ADD COLUMN IF NOT EXISTS partner_adoszam text,
    ADD COLUMN IF NOT EXISTS partner_telepules varchar(100),
    ADD COLUMN IF NOT EXISTS partner_cim varchar(100),
    ADD COLUMN IF NOT EXISTS fizetesmod_str varchar(50),
    ADD COLUMN IF NOT EXISTS szallitasmod_str varchar(50),
    ADD COLUMN IF NOT EXISTS projekt_str varchar(500),
    ADD COLUMN IF NOT EXISTS egyedi_zaradek varchar(500),
    ADD COLUMN IF NOT EXISTS netto_vegosszeg_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS brutto_vegosszeg_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS partner_kedvezmeny numeric(18, 4),
    ADD COLUMN IF NOT EXISTS forras_raktar_tipus integer,
    ADD COLUMN IF NOT EXISTS cel_raktar_tipus integer,
    ADD COLUMN IF NOT EXISTS betoltve smallint DEFAULT 0;

CREATE TABLE IF NOT EXISTS kesziteslista (LIKE raktar_mozgas INCLUDING DEFAULTS INCLUDING INDEXES);
ALTER TABLE kesziteslista
    ADD COLUMN IF NOT EXISTS nev_teljes varchar(5000),
    ADD COLUMN IF NOT EXISTS tetel_nev varchar(100),
    ADD COLUMN IF NOT EXISTS tetel_mee text,
    ADD COLUMN IF NOT EXISTS sor2 varchar(60),
    ADD COLUMN IF NOT EXISTS sor3 varchar(60),
    ADD COLUMN IF NOT EXISTS sor4 varchar(60),
    ADD COLUMN IF NOT EXISTS csomagolasi_egyseg varchar(15),
    ADD COLUMN IF NOT EXISTS fajta1_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS fajta2_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS fajta3_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS fajta4_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS fajta5_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS fajta6_szoveg varchar(100),
    ADD COLUMN IF NOT EXISTS szallitos_hivszam varchar(150),
    ADD COLUMN IF NOT EXISTS afa_leiras varchar(300),
    ADD COLUMN IF NOT EXISTS szoveges_kod varchar(40),
    ADD COLUMN IF NOT EXISTS zaradek varchar(500),
    ADD COLUMN IF NOT EXISTS tetel_azonosito_kod text,
    ADD COLUMN IF NOT EXISTS szszb_kod varchar(4),
    ADD COLUMN IF NOT EXISTS szszb_szam1 varchar(8),
    ADD COLUMN IF NOT EXISTS szszb_szam2 varchar(8),
    ADD COLUMN IF NOT EXISTS szszb_kapcsolattarto_neve varchar(120),
    ADD COLUMN IF NOT EXISTS szszb_kapcsolattarto_adoazon varchar(10),
    ADD COLUMN IF NOT EXISTS keszlet numeric(18, 4),
    ADD COLUMN IF NOT EXISTS szabad numeric(18, 4),
    ADD COLUMN IF NOT EXISTS afa_kulcs_szazalek numeric(18, 4),
    ADD COLUMN IF NOT EXISTS kedvezmeny_szazalek numeric(18, 4),
    ADD COLUMN IF NOT EXISTS mennyiseg_szallitorol numeric(18, 4),
    ADD COLUMN IF NOT EXISTS utolsobeszerzesiar_netto numeric(18, 4),
    ADD COLUMN IF NOT EXISTS utolsobeszerzesiar_brutto numeric(18, 4),
    ADD COLUMN IF NOT EXISTS minimum_haszonkulcs numeric(18, 4),
    ADD COLUMN IF NOT EXISTS netto_osszeg_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS brutto_osszeg_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS netto_egysegar_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS brutto_egysegar_seged numeric(18, 4),
    ADD COLUMN IF NOT EXISTS min_ert_egyseg numeric(18, 4),
    ADD COLUMN IF NOT EXISTS egyed_mennyiseg numeric(18, 4),
    ADD COLUMN IF NOT EXISTS netto_osszeg_szallitas numeric(18, 4),
    ADD COLUMN IF NOT EXISTS netto_osszeg_huf_szallitas numeric(18, 4),
    ADD COLUMN IF NOT EXISTS tetel_mee_kod integer,
    ADD COLUMN IF NOT EXISTS egyedi integer,
    ADD COLUMN IF NOT EXISTS kod_in_table integer,
    ADD COLUMN IF NOT EXISTS egyedi_szallitorol integer,
    ADD COLUMN IF NOT EXISTS tizedesjegy integer,
    ADD COLUMN IF NOT EXISTS mennyiseg_fuggo_egysegar boolean;

CREATE TABLE IF NOT EXISTS kesziteslista_egyedi (
    kod serial CONSTRAINT kesziteslista_egyedi_pkey PRIMARY KEY,
    rm_kod integer,
    egyedi_azonosito_kod integer,
    mennyiseg numeric(18, 4) DEFAULT 0,
    csak_fobizonylat_tetel smallint DEFAULT 0
);

CREATE INDEX IF NOT EXISTS kesziteslista_egyedi_rm_idx ON kesziteslista_egyedi (rm_kod);

-- ---------------------------------------------------------------------------------------------
-- Stock

CREATE TABLE IF NOT EXISTS tetel_raktar (
    kod serial CONSTRAINT tetel_raktar_pkey PRIMARY KEY,
    tetel_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    keszlet numeric(18, 4) NOT NULL DEFAULT 0,
    szabad numeric(18, 4) NOT NULL DEFAULT 0,
    foglalt numeric(18, 4) NOT NULL DEFAULT 0,
    rendelt numeric(18, 4) NOT NULL DEFAULT 0,
    atl_mennyiseg numeric(18, 4) NOT NULL DEFAULT 0,
    atl_atlagar numeric(18, 4) NOT NULL DEFAULT 0,
    minimum_keszlet numeric(18, 4) DEFAULT 0,
    maximum_keszlet numeric(18, 4) DEFAULT 0,
    hiany date,
    hiany_megjegyzes varchar(100),
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT tetel_raktar_tetel_raktar_key UNIQUE (tetel_kod, raktar_kod),
    CONSTRAINT tetel_raktar_ch2 CHECK (foglalt >= 0)
);

CREATE INDEX IF NOT EXISTS tetel_raktar_raktar_idx ON tetel_raktar (raktar_kod);

CREATE TABLE IF NOT EXISTS tetel_raktar_egyedi (
    kod serial CONSTRAINT tetel_raktar_egyedi_pkey PRIMARY KEY,
    tetel_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    egyedi_azonosito_kod integer NOT NULL,
    mennyiseg numeric(18, 4) NOT NULL DEFAULT 0,
    foglalt numeric(18, 4) NOT NULL DEFAULT 0,
    szabad numeric(18, 4) NOT NULL DEFAULT 0,
    letrejott timestamp DEFAULT now(),
    modosult timestamp DEFAULT now(),
    CONSTRAINT tetel_raktar_egyedi_key UNIQUE (tetel_kod, raktar_kod, egyedi_azonosito_kod),
    CONSTRAINT tetel_raktar_egyedi_ch2 CHECK (foglalt >= 0)
);

CREATE INDEX IF NOT EXISTS tetel_raktar_egyedi_egyed_idx ON tetel_raktar_egyedi (egyedi_azonosito_kod);

-- Quantity of an item on a shelf, and its packages per expiry
CREATE TABLE IF NOT EXISTS tetel_raktar_polc (
    kod serial CONSTRAINT tetel_raktar_polc_pkey PRIMARY KEY,
    tetel_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    polc_cim varchar(50) NOT NULL,
    mennyiseg numeric(18, 4) NOT NULL DEFAULT 0,
    CONSTRAINT tetel_raktar_polc_key UNIQUE (tetel_kod, raktar_kod, polc_cim)
);

CREATE TABLE IF NOT EXISTS tetel_raktar_polc_csomag (
    kod serial CONSTRAINT tetel_raktar_polc_csomag_pkey PRIMARY KEY,
    tetel_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    polc_cim varchar(50) NOT NULL,
    mennyiseg numeric(18, 4) NOT NULL DEFAULT 0,
    letrejott timestamp DEFAULT now(),
    modosult timestamp DEFAULT now(),
    lejarat timestamp
);

CREATE INDEX IF NOT EXISTS tetel_raktar_polc_csomag_idx ON tetel_raktar_polc_csomag (tetel_kod, raktar_kod, polc_cim);

-- FIFO layers: what is left of each receipt of an item in a warehouse, at its unit cost
CREATE TABLE IF NOT EXISTS tetel_raktar_fifo (
    kod serial CONSTRAINT tetel_raktar_fifo_pkey PRIMARY KEY,
    tetel_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    rm_kod integer,
    mennyiseg numeric(18, 4) NOT NULL,
    egysegar numeric(18, 4) NOT NULL
);

CREATE INDEX IF NOT EXISTS tetel_raktar_fifo_idx ON tetel_raktar_fifo (tetel_kod, raktar_kod, kod);

-- Reservations (customer orders) and goods on order (supplier orders), rebuilt by
-- foglalas_rendezes and rendeles_rendezes
CREATE TABLE IF NOT EXISTS tetel_foglalas (
    kod serial CONSTRAINT tetel_foglalas_pkey PRIMARY KEY,
    partner_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    tetel_kod integer NOT NULL,
    foglalt numeric(18, 4) NOT NULL DEFAULT 0,
    CONSTRAINT tetel_foglalas_key UNIQUE (partner_kod, raktar_kod, tetel_kod)
);

CREATE INDEX IF NOT EXISTS tetel_foglalas_tetel_idx ON tetel_foglalas (tetel_kod, raktar_kod);

CREATE TABLE IF NOT EXISTS _temp_tetel_foglalas (
    kod serial CONSTRAINT _temp_tetel_foglalas_pkey PRIMARY KEY,
    lekerdezes integer NOT NULL,
    partner_kod integer,
    datum date,
    mennyiseg numeric(18, 4)
);

CREATE INDEX IF NOT EXISTS _temp_tetel_foglalas_lekerdezes_idx ON _temp_tetel_foglalas (lekerdezes);

CREATE TABLE IF NOT EXISTS tetel_rendeles (
    kod serial CONSTRAINT tetel_rendeles_pkey PRIMARY KEY,
    partner_kod integer NOT NULL,
    raktar_kod integer NOT NULL,
    tetel_kod integer NOT NULL,
    rendelt numeric(18, 4) NOT NULL DEFAULT 0,
    CONSTRAINT tetel_rendeles_key UNIQUE (partner_kod, raktar_kod, tetel_kod)
);

CREATE INDEX IF NOT EXISTS tetel_rendeles_tetel_idx ON tetel_rendeles (tetel_kod, raktar_kod);

CREATE TABLE IF NOT EXISTS _temp_tetel_rendeles (
    kod serial CONSTRAINT _temp_tetel_rendeles_pkey PRIMARY KEY,
    lekerdezes integer NOT NULL,
    partner_kod integer,
    datum date,
    mennyiseg numeric(18, 4)
);

CREATE INDEX IF NOT EXISTS _temp_tetel_rendeles_lekerdezes_idx ON _temp_tetel_rendeles (lekerdezes);

-- Run numbers handed out by fill_temp_tetel_rendeles
CREATE SEQUENCE IF NOT EXISTS _temp_tetel_rendeles_lekerdezes_seq;

-- ---------------------------------------------------------------------------------------------
-- Stock bookkeeping

-- Stock direction of a document: 0 none, 1 in, 2 out, 3 between warehouses. Parallel safe, as
-- the legs below: a read over the movement lines that calls them may be split among workers.
CREATE OR REPLACE FUNCTION bizonylat_keszlet_irany(p_fajta integer, p_mozgasnem_tipus integer)
RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN p_fajta IS NULL
          OR p_fajta NOT IN (1, 2, 3, 4, 5, 6, 7, 13, 14, 16, 18, 25, 102, 104, 105, 106, 107, 118) THEN 0
        WHEN p_mozgasnem_tipus IN (1, 2, 3) THEN p_mozgasnem_tipus
        WHEN p_fajta IN (1, 14) THEN 1
        WHEN p_fajta IN (2, 6, 102, 106) THEN 3
        ELSE 2
    END
$$;

-- Stock direction of the document with key p_fej_kod (0 when there is no such header).
CREATE OR REPLACE FUNCTION raktar_mozgas_irany(p_fej_kod integer)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_fajta integer;
    v_tipus integer;
BEGIN
    SELECT f.bizonylat_fajta, m.tipus INTO v_fajta, v_tipus
      FROM raktar_mozgas_fej f LEFT JOIN mozgasnem m ON m.kod = f.mozgasnem_kod
     WHERE f.kod = p_fej_kod;
    RETURN bizonylat_keszlet_irany(v_fajta, v_tipus);
END
$$;

-- The warehouses a line really touches, by its direction: s loses, t gains (0 = none).
CREATE OR REPLACE FUNCTION raktar_mozgas_labak(r raktar_mozgas, p_irany integer, OUT s integer, OUT t integer)
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
    s := 0;
    t := 0;
    IF p_irany = 0 OR r.tetel_kod IS NULL OR COALESCE(r.csak_fobizonylat_tetel, 0) <> 0 THEN
        RETURN;
    END IF;
    IF p_irany IN (2, 3) THEN
        s := COALESCE(r.forras_raktar_kod, 0);
    END IF;
    IF p_irany IN (1, 3) THEN
        t := COALESCE(r.cel_raktar_kod, 0);
    END IF;
    IF s <> 0 AND s = t THEN
        s := 0;
        t := 0;
    END IF;
END
$$;

-- Whether the firm allows negative stock (_setup_main.minusz_keszlet = 1).
CREATE OR REPLACE FUNCTION minusz_keszlet_engedelyezett()
RETURNS boolean LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN COALESCE((SELECT minusz_keszlet = 1 FROM _setup_main LIMIT 1), false);
EXCEPTION WHEN undefined_table OR undefined_column THEN
    RETURN false;
END
$$;

-- Refuses a movement that would take stock below zero, as a check violation of the named
-- constraint. p_engedheto: the firm's negative-stock setting may let it through.
CREATE OR REPLACE FUNCTION keszlet_hiany(p_megszoritas text, p_tabla text, p_tetel integer,
                                         p_raktar integer, p_keszlet numeric, p_engedheto boolean)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF p_engedheto AND minusz_keszlet_engedelyezett() THEN
        RETURN;
    END IF;
    RAISE EXCEPTION USING
        ERRCODE = 'check_violation',
        MESSAGE = format('new row for relation "%s" violates check constraint "%s"', p_tabla, p_megszoritas),
        DETAIL = format('Item %s in warehouse %s would have a stock of %s.', p_tetel, p_raktar, p_keszlet),
        CONSTRAINT = p_megszoritas,
        TABLE = p_tabla,
        SCHEMA = current_schema();
END
$$;

-- Every booking of stock takes one transaction lock first. Stock rows are otherwise locked
-- line by line in the order a document names its items, and two documents naming the same
-- items in opposite order would wait for each other for good (deadlock). Holding this lock,
-- a transaction is the only one changing stock rows until it ends.
-- A transaction that has locked the items it books beforehand, in key order
-- (keszlet_tetelek_zarolasa), shares the lock instead: such transactions book stock side by
-- side and wait on each other only for an item both of them book. Whoever freezes the whole
-- stock (a stock-count posting) still takes it alone.
CREATE OR REPLACE FUNCTION keszlet_zarolas()
RETURNS void LANGUAGE sql AS $$
    SELECT CASE WHEN current_setting('lumaro.keszlet_tetelek', true) = 'on'
                THEN pg_advisory_xact_lock_shared(4705916300000001)
                ELSE pg_advisory_xact_lock(4705916300000001) END
$$;

-- Locks the stock of the given items until the transaction ends, one lock per item taken in
-- item key order, so that two transactions booking the same items never wait on each other
-- in a circle; the transaction's later bookings then share keszlet_zarolas.
-- The server's lock table holds max_locks_per_transaction × connections locks for every
-- session together: a transaction locking more than k_hatar items (all its calls counted)
-- takes the whole stock alone instead, as keszlet_zarolas does for one that locked none, and
-- needs no item lock after it. A session may set lumaro.keszlet_tetelek_hatara to another
-- bound. A transaction that passes the bound after an earlier call locked items must still
-- take the whole stock while holding them: two such transactions (or one and a booking waiting
-- for one of its items) can then wait on each other; the server ends one of them with a
-- deadlock, and the save runs again.
CREATE OR REPLACE FUNCTION keszlet_tetelek_zarolasa(p_tetelek integer[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    k_hatar CONSTANT integer := 1000;
    hatar integer := coalesce(nullif(current_setting('lumaro.keszlet_tetelek_hatara', true), '')::integer, k_hatar);
    eddig integer := coalesce(nullif(current_setting('lumaro.keszlet_tetelek_szama', true), '')::integer, 0);
    tetelek integer[];
    t integer;
BEGIN
    IF current_setting('lumaro.keszlet_tetelek', true) = 'egesz' THEN
        RETURN;
    END IF;
    SELECT coalesce(array_agg(DISTINCT x ORDER BY x), '{}') INTO tetelek
      FROM unnest(p_tetelek) x WHERE x IS NOT NULL;
    IF eddig + cardinality(tetelek) > hatar THEN
        PERFORM pg_advisory_xact_lock(4705916300000001);
        PERFORM set_config('lumaro.keszlet_tetelek', 'egesz', true);
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock_shared(4705916300000001);
    FOREACH t IN ARRAY tetelek LOOP
        PERFORM pg_advisory_xact_lock(470591630, t);
    END LOOP;
    PERFORM set_config('lumaro.keszlet_tetelek_szama', (eddig + cardinality(tetelek))::text, true);
    PERFORM set_config('lumaro.keszlet_tetelek', 'on', true);
END
$$;

-- FIFO: puts p_mennyiseg into the layers of an item in a warehouse at p_egysegar. Layers left
-- negative by issues beyond the stock (negative stock let through) are filled first, oldest
-- first; only what is left over becomes a new layer.
CREATE OR REPLACE FUNCTION fifo_be(p_tetel integer, p_raktar integer, p_rm_kod integer, p_mennyiseg numeric,
                                   p_egysegar numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    l record;
    v_maradt numeric := p_mennyiseg;
BEGIN
    IF p_mennyiseg <= 0 THEN
        RETURN;
    END IF;
    FOR l IN SELECT kod, mennyiseg FROM tetel_raktar_fifo
              WHERE tetel_kod = p_tetel AND raktar_kod = p_raktar AND mennyiseg < 0 ORDER BY kod LOOP
        IF -l.mennyiseg <= v_maradt THEN
            DELETE FROM tetel_raktar_fifo WHERE kod = l.kod;
            v_maradt := v_maradt + l.mennyiseg;
        ELSE
            UPDATE tetel_raktar_fifo SET mennyiseg = mennyiseg + v_maradt WHERE kod = l.kod;
            v_maradt := 0;
        END IF;
        EXIT WHEN v_maradt = 0;
    END LOOP;
    IF v_maradt > 0 THEN
        INSERT INTO tetel_raktar_fifo (tetel_kod, raktar_kod, rm_kod, mennyiseg, egysegar)
        VALUES (p_tetel, p_raktar, p_rm_kod, v_maradt, p_egysegar);
    END IF;
END
$$;

-- FIFO: takes p_mennyiseg out of the oldest layers of an item in a warehouse and returns
-- its value. A quantity beyond the layers (negative stock) is valued at the cost of the last
-- layer taken, or at p_atlagar when there was none, and stays behind as a negative layer that
-- the next receipt fills, so that the layers always add up to the stock.
CREATE OR REPLACE FUNCTION fifo_kivet(p_tetel integer, p_raktar integer, p_mennyiseg numeric, p_atlagar numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    v_ertek numeric;
    v_vett numeric;
    v_utolso numeric;
BEGIN
    -- the stock row of the item, locked by the caller's update, guards its layers
    IF p_mennyiseg <= 0 THEN
        RETURN 0;
    END IF;
    -- usually the oldest layer covers the whole quantity
    UPDATE tetel_raktar_fifo SET mennyiseg = mennyiseg - p_mennyiseg
     WHERE kod = (SELECT kod FROM tetel_raktar_fifo WHERE tetel_kod = p_tetel AND raktar_kod = p_raktar
                   ORDER BY kod LIMIT 1)
       AND mennyiseg > p_mennyiseg
    RETURNING egysegar * p_mennyiseg INTO v_ertek;
    IF FOUND THEN
        RETURN v_ertek;
    END IF;
    WITH r AS (
        SELECT kod, egysegar, mennyiseg, sum(mennyiseg) OVER (ORDER BY kod) - mennyiseg AS elotte
          FROM tetel_raktar_fifo WHERE tetel_kod = p_tetel AND raktar_kod = p_raktar AND mennyiseg > 0
    ), v AS (
        SELECT kod, egysegar, mennyiseg, LEAST(mennyiseg, p_mennyiseg - elotte) AS vesz FROM r WHERE elotte < p_mennyiseg
    ), d AS (
        DELETE FROM tetel_raktar_fifo f USING v WHERE f.kod = v.kod AND v.vesz >= v.mennyiseg
    ), u AS (
        UPDATE tetel_raktar_fifo f SET mennyiseg = f.mennyiseg - v.vesz FROM v WHERE f.kod = v.kod AND v.vesz < v.mennyiseg
    )
    SELECT COALESCE(sum(vesz * egysegar), 0), COALESCE(sum(vesz), 0), (array_agg(egysegar ORDER BY kod DESC))[1]
      INTO v_ertek, v_vett, v_utolso FROM v;
    IF v_vett < p_mennyiseg THEN
        v_utolso := COALESCE(v_utolso, p_atlagar, 0);
        v_ertek := v_ertek + (p_mennyiseg - v_vett) * v_utolso;
        INSERT INTO tetel_raktar_fifo (tetel_kod, raktar_kod, mennyiseg, egysegar)
        VALUES (p_tetel, p_raktar, v_vett - p_mennyiseg, v_utolso);
    END IF;
    RETURN v_ertek;
END
$$;

-- Books one line (p_elojel 1) or takes it back (-1) in tetel_raktar. With p_ellenoriz a leg
-- that lowers the stock below zero is refused (p_muvelet 'I' names the new-line constraints,
-- anything else raktar_mozgas_ch1). Returns the line with its stock columns filled in.
CREATE OR REPLACE FUNCTION raktar_mozgas_konyvel(r raktar_mozgas, p_irany integer, p_elojel integer,
                                                 p_ellenoriz boolean, p_muvelet text)
RETURNS raktar_mozgas LANGUAGE plpgsql AS $$
DECLARE
    s integer;
    t integer;
    q numeric;
    v numeric;
    g numeric;
    h numeric;
    fv numeric := 0;
    vt numeric;
    forditott boolean := false;
BEGIN
    IF p_irany = 0 OR r.tetel_kod IS NULL OR COALESCE(r.csak_fobizonylat_tetel, 0) <> 0 THEN
        RETURN r;
    END IF;
    s := CASE WHEN p_irany IN (2, 3) THEN COALESCE(r.forras_raktar_kod, 0) ELSE 0 END;
    t := CASE WHEN p_irany IN (1, 3) THEN COALESCE(r.cel_raktar_kod, 0) ELSE 0 END;
    IF s = t THEN
        RETURN r;
    END IF;
    q := COALESCE(r.mennyiseg, 0) * p_elojel;
    v := COALESCE(r.netto_osszeg_huf, 0) * p_elojel;
    -- a line without quantity moves nothing and leaves the average alone; only a changed line's
    -- difference ('K') may carry value alone (a corrected price)
    IF q = 0 AND (p_muvelet <> 'K' OR v = 0) THEN
        RETURN r;
    END IF;
    PERFORM keszlet_zarolas();
    IF s = 0 AND q < 0 THEN
        -- a negative receipt is an issue from the target warehouse
        s := t;
        t := 0;
        q := -q;
        v := -v;
        forditott := true;
    END IF;

    IF s <> 0 THEN
        fv := NULL;
        IF q > 0 THEN
            -- the stock row and, usually, the oldest FIFO layer in one statement
            WITH k AS (
                UPDATE tetel_raktar
                   SET keszlet = keszlet - q, szabad = szabad - q, atl_mennyiseg = atl_mennyiseg - q
                 WHERE tetel_kod = r.tetel_kod AND raktar_kod = s
                RETURNING keszlet, atl_atlagar
            ), f AS (
                UPDATE tetel_raktar_fifo SET mennyiseg = mennyiseg - q
                 WHERE kod = (SELECT kod FROM tetel_raktar_fifo WHERE tetel_kod = r.tetel_kod AND raktar_kod = s
                               ORDER BY kod LIMIT 1)
                   AND mennyiseg > q
                RETURNING egysegar * q AS ertek
            )
            SELECT k.keszlet, k.atl_atlagar, f.ertek INTO g, h, fv FROM k FULL JOIN f ON true;
        ELSE
            UPDATE tetel_raktar
               SET keszlet = keszlet - q, szabad = szabad - q, atl_mennyiseg = atl_mennyiseg - q
             WHERE tetel_kod = r.tetel_kod AND raktar_kod = s
            RETURNING keszlet, atl_atlagar INTO g, h;
        END IF;
        IF g IS NULL THEN
            INSERT INTO tetel_raktar AS tr (tetel_kod, raktar_kod, keszlet, szabad, atl_mennyiseg)
            VALUES (r.tetel_kod, s, -q, -q, -q)
            ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE
               SET keszlet = tr.keszlet - q, szabad = tr.szabad - q, atl_mennyiseg = tr.atl_mennyiseg - q
            RETURNING keszlet, atl_atlagar INTO g, h;
        END IF;
        IF p_ellenoriz AND q > 0 AND g < 0 THEN
            PERFORM keszlet_hiany(CASE WHEN p_muvelet <> 'I' THEN 'raktar_mozgas_ch1'
                                       WHEN forditott THEN 'tetel_raktar_ch1'
                                       ELSE 'tetel_raktar_ch3' END,
                                  CASE WHEN p_muvelet <> 'I' THEN 'raktar_mozgas' ELSE 'tetel_raktar' END,
                                  r.tetel_kod, s, g, true);
        END IF;
        -- FIFO: an issue takes the oldest layers; goods coming back (a negative issue) enter at
        -- the average cost
        IF q > 0 THEN
            IF fv IS NULL THEN
                fv := fifo_kivet(r.tetel_kod, s, q, h);
            END IF;
        ELSIF q < 0 THEN
            -- goods coming back: a storno or return line that carries the cost the goods left
            -- with comes back at that cost, any other at the average
            IF p_elojel > 0 AND NOT forditott AND r.forras_raktar_atlagar IS NOT NULL THEN
                h := r.forras_raktar_atlagar;
            END IF;
            fv := COALESCE(CASE WHEN p_elojel > 0 AND NOT forditott THEN r.forras_raktar_fifo_ar END, h) * q;
            PERFORM fifo_be(r.tetel_kod, s, r.kod, -q, round(fv / q, 4));
        ELSE
            fv := 0;
        END IF;
        IF p_elojel > 0 THEN
            r.forras_raktar_ujkeszlet := g;
            r.forras_raktar_atlagar := h;
            r.forras_raktar_fifo_ertek := round(fv, 2);
            r.forras_raktar_fifo_ar := CASE WHEN q <> 0 THEN round(fv / q, 4) ELSE h END;
        END IF;
    END IF;

    IF t <> 0 THEN
        -- value of a transfer without its own value: what left the source, at average cost and
        -- at FIFO cost
        vt := v;
        IF v = 0 AND s <> 0 THEN
            v := h * q;
            vt := fv;
        END IF;
        -- the stock row and the new FIFO layer in one statement; with stock below zero before,
        -- negative layers wait to be filled first (below)
        WITH k AS (
            UPDATE tetel_raktar
               SET keszlet = keszlet + q, szabad = szabad + q, atl_mennyiseg = atl_mennyiseg + q,
                   atl_atlagar = CASE WHEN atl_mennyiseg + q <> 0
                                      THEN round((atl_mennyiseg * atl_atlagar + v) / (atl_mennyiseg + q), 4)
                                      ELSE atl_atlagar END
             WHERE tetel_kod = r.tetel_kod AND raktar_kod = t
            RETURNING keszlet, atl_atlagar
        ), f AS (
            INSERT INTO tetel_raktar_fifo (tetel_kod, raktar_kod, rm_kod, mennyiseg, egysegar)
            SELECT r.tetel_kod, t, r.kod, q, round(vt / NULLIF(q, 0), 4)
             WHERE q > 0 AND NOT EXISTS (SELECT 1 FROM k WHERE k.keszlet - q < 0)
        )
        SELECT keszlet, atl_atlagar INTO g, h FROM k;
        IF q > 0 AND g - q < 0 THEN
            PERFORM fifo_be(r.tetel_kod, t, r.kod, q, round(vt / q, 4));
        END IF;
        IF g IS NULL THEN
            INSERT INTO tetel_raktar AS tr (tetel_kod, raktar_kod, keszlet, szabad, atl_mennyiseg, atl_atlagar)
            VALUES (r.tetel_kod, t, q, q, q, CASE WHEN q <> 0 THEN round(v / q, 4) ELSE 0 END)
            ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE
               SET keszlet = tr.keszlet + q, szabad = tr.szabad + q, atl_mennyiseg = tr.atl_mennyiseg + q,
                   atl_atlagar = CASE WHEN tr.atl_mennyiseg + q <> 0
                                      THEN round((tr.atl_mennyiseg * tr.atl_atlagar + v) / (tr.atl_mennyiseg + q), 4)
                                      ELSE tr.atl_atlagar END
            RETURNING keszlet, atl_atlagar INTO g, h;
        END IF;
        IF p_ellenoriz AND q < 0 AND g < 0 THEN
            PERFORM keszlet_hiany(CASE WHEN p_muvelet <> 'I' THEN 'raktar_mozgas_ch1' ELSE 'tetel_raktar_ch1' END,
                                  CASE WHEN p_muvelet <> 'I' THEN 'raktar_mozgas' ELSE 'tetel_raktar' END,
                                  r.tetel_kod, t, g, true);
        END IF;
        IF q < 0 THEN
            vt := -fifo_kivet(r.tetel_kod, t, -q, h);
        END IF;
        IF p_elojel > 0 THEN
            r.cel_raktar_ujkeszlet := g;
            r.cel_raktar_atlagar := h;
            r.cel_raktar_fifo_ertek := round(vt, 2);
            r.cel_raktar_fifo_ar := CASE WHEN q <> 0 THEN round(vt / q, 4) ELSE h END;
        END IF;
    END IF;
    RETURN r;
END
$$;

-- Books one serial/lot row of line r (p_elojel 1) or takes it back (-1) in tetel_raktar_egyedi.
CREATE OR REPLACE FUNCTION raktar_mozgas_egyedi_konyvel(p_egyedi_kod integer, p_mennyiseg numeric,
                                                        p_csak integer, r raktar_mozgas, p_irany integer,
                                                        p_elojel integer, p_ellenoriz boolean)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    s integer;
    t integer;
    q numeric;
    g numeric;
    forditott boolean := false;
BEGIN
    IF p_egyedi_kod IS NULL OR COALESCE(p_csak, 0) <> 0 THEN
        RETURN;
    END IF;
    SELECT l.s, l.t INTO s, t FROM raktar_mozgas_labak(r, p_irany) l;
    IF s = 0 AND t = 0 THEN
        RETURN;
    END IF;
    PERFORM keszlet_zarolas();
    q := COALESCE(p_mennyiseg, 0) * p_elojel;
    IF s = 0 AND q < 0 THEN
        s := t;
        t := 0;
        q := -q;
        forditott := true;
    END IF;
    IF s <> 0 THEN
        UPDATE tetel_raktar_egyedi
           SET mennyiseg = mennyiseg - q, szabad = szabad - q, modosult = now()
         WHERE tetel_kod = r.tetel_kod AND raktar_kod = s AND egyedi_azonosito_kod = p_egyedi_kod
        RETURNING mennyiseg INTO g;
        IF NOT FOUND THEN
            INSERT INTO tetel_raktar_egyedi AS te (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, szabad)
            VALUES (r.tetel_kod, s, p_egyedi_kod, -q, -q)
            ON CONFLICT (tetel_kod, raktar_kod, egyedi_azonosito_kod) DO UPDATE
               SET mennyiseg = te.mennyiseg - q, szabad = te.szabad - q, modosult = now()
            RETURNING mennyiseg INTO g;
        END IF;
        IF p_ellenoriz AND q > 0 AND g < 0 THEN
            PERFORM keszlet_hiany(CASE WHEN forditott THEN 'tetel_raktar_egyedi_ch1' ELSE 'tetel_raktar_egyedi_ch3' END,
                                  'tetel_raktar_egyedi', r.tetel_kod, s, g, false);
        END IF;
    END IF;
    IF t <> 0 THEN
        UPDATE tetel_raktar_egyedi
           SET mennyiseg = mennyiseg + q, szabad = szabad + q, modosult = now()
         WHERE tetel_kod = r.tetel_kod AND raktar_kod = t AND egyedi_azonosito_kod = p_egyedi_kod
        RETURNING mennyiseg INTO g;
        IF NOT FOUND THEN
            INSERT INTO tetel_raktar_egyedi AS te (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, szabad)
            VALUES (r.tetel_kod, t, p_egyedi_kod, q, q)
            ON CONFLICT (tetel_kod, raktar_kod, egyedi_azonosito_kod) DO UPDATE
               SET mennyiseg = te.mennyiseg + q, szabad = te.szabad + q, modosult = now()
            RETURNING mennyiseg INTO g;
        END IF;
        IF p_ellenoriz AND q < 0 AND g < 0 THEN
            PERFORM keszlet_hiany('tetel_raktar_egyedi_ch1', 'tetel_raktar_egyedi', r.tetel_kod, t, g, false);
        END IF;
    END IF;
END
$$;

-- Books one shelf row of line r (p_elojel 1) or takes it back (-1) in tetel_raktar_polc and
-- its packages.
CREATE OR REPLACE FUNCTION raktar_mozgas_polc_konyvel(p_polc_cim text, p_lejarat timestamp, p_mennyiseg numeric,
                                                      r raktar_mozgas, p_irany integer, p_elojel integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    s integer;
    t integer;
    w integer;
    d numeric;
BEGIN
    IF p_polc_cim IS NULL THEN
        RETURN;
    END IF;
    SELECT l.s, l.t INTO s, t FROM raktar_mozgas_labak(r, p_irany) l;
    IF t <> 0 THEN
        w := t;
        d := COALESCE(p_mennyiseg, 0) * p_elojel;
    ELSIF s <> 0 THEN
        w := s;
        d := -COALESCE(p_mennyiseg, 0) * p_elojel;
    ELSE
        RETURN;
    END IF;
    IF d = 0 THEN
        RETURN;
    END IF;
    PERFORM keszlet_zarolas();
    INSERT INTO tetel_raktar_polc AS tp (tetel_kod, raktar_kod, polc_cim, mennyiseg)
    VALUES (r.tetel_kod, w, p_polc_cim, d)
    ON CONFLICT (tetel_kod, raktar_kod, polc_cim) DO UPDATE SET mennyiseg = tp.mennyiseg + d;

    UPDATE tetel_raktar_polc_csomag
       SET mennyiseg = mennyiseg + d, modosult = now()
     WHERE tetel_kod = r.tetel_kod AND raktar_kod = w AND polc_cim = p_polc_cim
       AND lejarat IS NOT DISTINCT FROM p_lejarat;
    IF NOT FOUND THEN
        INSERT INTO tetel_raktar_polc_csomag (tetel_kod, raktar_kod, polc_cim, mennyiseg, lejarat)
        VALUES (r.tetel_kod, w, p_polc_cim, d, p_lejarat);
    END IF;
    DELETE FROM tetel_raktar_polc_csomag
     WHERE tetel_kod = r.tetel_kod AND raktar_kod = w AND polc_cim = p_polc_cim
       AND lejarat IS NOT DISTINCT FROM p_lejarat AND mennyiseg = 0;
END
$$;

-- Books (1) or takes back (-1) the serial and shelf rows already stored under line r.
CREATE OR REPLACE FUNCTION raktar_mozgas_alsorok_konyvel(r raktar_mozgas, p_irany integer, p_elojel integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    e record;
BEGIN
    FOR e IN SELECT egyedi_azonosito_kod, mennyiseg, csak_fobizonylat_tetel
               FROM raktar_mozgas_egyedi WHERE rm_kod = r.kod ORDER BY kod LOOP
        PERFORM raktar_mozgas_egyedi_konyvel(e.egyedi_azonosito_kod, e.mennyiseg, e.csak_fobizonylat_tetel,
                                             r, p_irany, p_elojel, true);
    END LOOP;
    FOR e IN SELECT polc_cim, lejarat, mennyiseg FROM raktar_mozgas_polc WHERE rm_kod = r.kod ORDER BY kod LOOP
        PERFORM raktar_mozgas_polc_konyvel(e.polc_cim, e.lejarat, e.mennyiseg, r, p_irany, p_elojel);
    END LOOP;
END
$$;

-- Refuses, as raktar_mozgas_ch1, a change that left an item's stock in a warehouse below zero
-- and lower than before. p_elotte: the items' stock rows before the change.
CREATE OR REPLACE FUNCTION keszlet_valtozas_ellenoriz(p_tetelek integer[], p_elotte jsonb)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    x record;
BEGIN
    FOR x IN SELECT tetel_kod, raktar_kod, keszlet FROM tetel_raktar
              WHERE tetel_kod = ANY (p_tetelek) AND keszlet < 0 LOOP
        IF x.keszlet < COALESCE((p_elotte ->> (x.tetel_kod || '/' || x.raktar_kod))::numeric, 0) THEN
            PERFORM keszlet_hiany('raktar_mozgas_ch1', 'raktar_mozgas', x.tetel_kod, x.raktar_kod, x.keszlet, true);
        END IF;
    END LOOP;
    FOR x IN SELECT tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg FROM tetel_raktar_egyedi
              WHERE tetel_kod = ANY (p_tetelek) AND mennyiseg < 0 LOOP
        IF x.mennyiseg < COALESCE((p_elotte ->> (x.tetel_kod || '/' || x.raktar_kod || '/' || x.egyedi_azonosito_kod))::numeric, 0) THEN
            PERFORM keszlet_hiany('tetel_raktar_egyedi_ch3', 'tetel_raktar_egyedi', x.tetel_kod, x.raktar_kod, x.mennyiseg, false);
        END IF;
    END LOOP;
END
$$;

-- The stock rows of some items, for keszlet_valtozas_ellenoriz.
CREATE OR REPLACE FUNCTION keszlet_pillanatkep(p_tetelek integer[])
RETURNS jsonb LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT jsonb_object_agg(tetel_kod || '/' || raktar_kod, keszlet)
                       FROM tetel_raktar WHERE tetel_kod = ANY (p_tetelek)), '{}'::jsonb)
        || COALESCE((SELECT jsonb_object_agg(tetel_kod || '/' || raktar_kod || '/' || egyedi_azonosito_kod, mennyiseg)
                       FROM tetel_raktar_egyedi WHERE tetel_kod = ANY (p_tetelek)), '{}'::jsonb)
$$;

-- Lines: book new lines, book the difference of changed ones.
CREATE OR REPLACE FUNCTION raktar_mozgas_keszlet_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    ir_regi integer;
    ir_uj integer;
    regi record;
    uj record;
    kulonbseg raktar_mozgas;
    elotte jsonb;
    alsorok boolean;
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF COALESCE(NEW.csak_fobizonylat_tetel, 0) <> 0 OR NEW.tetel_kod IS NULL THEN
            RETURN NEW;
        END IF;
        -- direction, and whether serial or shelf rows were stored before their line (a line
        -- written again), in one look-up
        SELECT bizonylat_keszlet_irany(f.bizonylat_fajta, m.tipus),
               EXISTS (SELECT 1 FROM raktar_mozgas_egyedi WHERE rm_kod = NEW.kod)
               OR EXISTS (SELECT 1 FROM raktar_mozgas_polc WHERE rm_kod = NEW.kod)
          INTO ir_uj, alsorok
          FROM raktar_mozgas_fej f LEFT JOIN mozgasnem m ON m.kod = f.mozgasnem_kod
         WHERE f.kod = NEW.fej_kod;
        IF COALESCE(ir_uj, 0) <> 0 THEN
            NEW := raktar_mozgas_konyvel(NEW, ir_uj, 1, true, 'I');
            IF alsorok THEN
                PERFORM raktar_mozgas_alsorok_konyvel(NEW, ir_uj, 1);
            END IF;
        END IF;
        RETURN NEW;
    END IF;

    ir_regi := raktar_mozgas_irany(OLD.fej_kod);
    ir_uj := CASE WHEN NEW.fej_kod IS NOT DISTINCT FROM OLD.fej_kod THEN ir_regi
                  ELSE raktar_mozgas_irany(NEW.fej_kod) END;
    SELECT * INTO regi FROM raktar_mozgas_labak(OLD, ir_regi);
    SELECT * INTO uj FROM raktar_mozgas_labak(NEW, ir_uj);
    IF regi.s = 0 AND regi.t = 0 AND uj.s = 0 AND uj.t = 0 THEN
        RETURN NEW;
    END IF;
    IF NEW.kod = OLD.kod AND NEW.tetel_kod = OLD.tetel_kod AND regi.s = uj.s AND regi.t = uj.t THEN
        -- same item and warehouses: book the difference only
        -- (the value of a line without quantity was never booked)
        kulonbseg := NEW;
        kulonbseg.mennyiseg := COALESCE(NEW.mennyiseg, 0) - COALESCE(OLD.mennyiseg, 0);
        kulonbseg.netto_osszeg_huf := CASE WHEN COALESCE(NEW.mennyiseg, 0) <> 0 THEN COALESCE(NEW.netto_osszeg_huf, 0) ELSE 0 END
                                    - CASE WHEN COALESCE(OLD.mennyiseg, 0) <> 0 THEN COALESCE(OLD.netto_osszeg_huf, 0) ELSE 0 END;
        kulonbseg := raktar_mozgas_konyvel(kulonbseg, ir_uj, 1, true, 'K');
        NEW.forras_raktar_ujkeszlet := kulonbseg.forras_raktar_ujkeszlet;
        NEW.forras_raktar_atlagar := kulonbseg.forras_raktar_atlagar;
        NEW.cel_raktar_ujkeszlet := kulonbseg.cel_raktar_ujkeszlet;
        NEW.cel_raktar_atlagar := kulonbseg.cel_raktar_atlagar;
        RETURN NEW;
    END IF;
    -- anything else: take the old line back, book the new one, then check the result
    elotte := keszlet_pillanatkep(ARRAY[OLD.tetel_kod, NEW.tetel_kod]);
    PERFORM raktar_mozgas_konyvel(OLD, ir_regi, -1, false, 'U');
    PERFORM raktar_mozgas_alsorok_konyvel(OLD, ir_regi, -1);
    NEW := raktar_mozgas_konyvel(NEW, ir_uj, 1, false, 'U');
    PERFORM raktar_mozgas_alsorok_konyvel(NEW, ir_uj, 1);
    PERFORM keszlet_valtozas_ellenoriz(ARRAY[OLD.tetel_kod, NEW.tetel_kod], elotte);
    RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION raktar_mozgas_torles_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    ir integer;
BEGIN
    ir := raktar_mozgas_irany(OLD.fej_kod);
    IF ir <> 0 AND COALESCE(OLD.csak_fobizonylat_tetel, 0) = 0 THEN
        PERFORM raktar_mozgas_konyvel(OLD, ir, -1, true, 'D');
        PERFORM raktar_mozgas_alsorok_konyvel(OLD, ir, -1);
    END IF;
    RETURN OLD;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_keszlet
    BEFORE INSERT OR UPDATE OF fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod,
                               csak_fobizonylat_tetel, netto_osszeg_huf, kod
    ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_keszlet_trg();

CREATE OR REPLACE TRIGGER raktar_mozgas_torles
    AFTER DELETE ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_torles_trg();

-- Serial/lot rows
CREATE OR REPLACE FUNCTION raktar_mozgas_egyedi_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    sor raktar_mozgas;
    ir integer;
    elotte jsonb;
    tetelek integer[];
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        SELECT * INTO sor FROM raktar_mozgas WHERE kod = OLD.rm_kod;
        IF FOUND THEN
            ir := raktar_mozgas_irany(sor.fej_kod);
            IF TG_OP = 'UPDATE' THEN
                IF NEW.rm_kod IS NOT DISTINCT FROM OLD.rm_kod
                   AND NEW.egyedi_azonosito_kod IS NOT DISTINCT FROM OLD.egyedi_azonosito_kod
                   AND NEW.csak_fobizonylat_tetel IS NOT DISTINCT FROM OLD.csak_fobizonylat_tetel THEN
                    PERFORM raktar_mozgas_egyedi_konyvel(NEW.egyedi_azonosito_kod,
                        COALESCE(NEW.mennyiseg, 0) - COALESCE(OLD.mennyiseg, 0),
                        NEW.csak_fobizonylat_tetel, sor, ir, 1, true);
                    RETURN NEW;
                END IF;
                tetelek := ARRAY[sor.tetel_kod];
                elotte := keszlet_pillanatkep(tetelek);
                PERFORM raktar_mozgas_egyedi_konyvel(OLD.egyedi_azonosito_kod, OLD.mennyiseg,
                                                     OLD.csak_fobizonylat_tetel, sor, ir, -1, false);
            ELSE
                PERFORM raktar_mozgas_egyedi_konyvel(OLD.egyedi_azonosito_kod, OLD.mennyiseg,
                                                     OLD.csak_fobizonylat_tetel, sor, ir, -1, true);
                RETURN OLD;
            END IF;
        ELSIF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
    END IF;
    SELECT * INTO sor FROM raktar_mozgas WHERE kod = NEW.rm_kod;
    IF FOUND THEN
        PERFORM raktar_mozgas_egyedi_konyvel(NEW.egyedi_azonosito_kod, NEW.mennyiseg, NEW.csak_fobizonylat_tetel,
                                             sor, raktar_mozgas_irany(sor.fej_kod), 1, elotte IS NULL);
        tetelek := tetelek || sor.tetel_kod;
    END IF;
    IF elotte IS NOT NULL THEN
        PERFORM keszlet_valtozas_ellenoriz(tetelek, elotte);
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_egyedi_keszlet
    AFTER INSERT OR DELETE OR UPDATE OF rm_kod, egyedi_azonosito_kod, mennyiseg, csak_fobizonylat_tetel
    ON raktar_mozgas_egyedi FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_egyedi_trg();

-- Shelf rows
CREATE OR REPLACE FUNCTION raktar_mozgas_polc_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    sor raktar_mozgas;
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        SELECT * INTO sor FROM raktar_mozgas WHERE kod = OLD.rm_kod;
        IF FOUND THEN
            PERFORM raktar_mozgas_polc_konyvel(OLD.polc_cim, OLD.lejarat, OLD.mennyiseg, sor,
                                               raktar_mozgas_irany(sor.fej_kod), -1);
        END IF;
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
    END IF;
    SELECT * INTO sor FROM raktar_mozgas WHERE kod = NEW.rm_kod;
    IF FOUND THEN
        PERFORM raktar_mozgas_polc_konyvel(NEW.polc_cim, NEW.lejarat, NEW.mennyiseg, sor,
                                           raktar_mozgas_irany(sor.fej_kod), 1);
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_polc_keszlet
    AFTER INSERT OR DELETE OR UPDATE OF rm_kod, polc_cim, mennyiseg, lejarat
    ON raktar_mozgas_polc FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_polc_trg();

-- Headers: a changed kind or movement type that changes the stock direction books the
-- document's lines again; a deleted header takes them back, a new one books lines already
-- stored under its key.
CREATE OR REPLACE FUNCTION raktar_mozgas_fej_keszlet_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    ir_regi integer := 0;
    ir_uj integer := 0;
    tip integer;
    sor raktar_mozgas;
    tetelek integer[];
    elotte jsonb;
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        IF OLD.mozgasnem_kod IS NOT NULL AND OLD.mozgasnem_kod <> 0 THEN
            SELECT tipus INTO tip FROM mozgasnem WHERE kod = OLD.mozgasnem_kod;
        END IF;
        ir_regi := bizonylat_keszlet_irany(OLD.bizonylat_fajta, tip);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        ir_uj := raktar_mozgas_irany(NEW.kod);
    END IF;
    IF ir_regi = ir_uj AND (TG_OP <> 'UPDATE' OR NEW.kod = OLD.kod) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT tetel_kod) INTO tetelek FROM raktar_mozgas
     WHERE fej_kod IN (OLD.kod, NEW.kod) AND tetel_kod IS NOT NULL;
    IF tetelek IS NULL THEN
        RETURN NULL;
    END IF;
    elotte := keszlet_pillanatkep(tetelek);
    IF TG_OP <> 'INSERT' THEN
        FOR sor IN SELECT * FROM raktar_mozgas WHERE fej_kod = OLD.kod LOOP
            PERFORM raktar_mozgas_konyvel(sor, ir_regi, -1, false, 'U');
            PERFORM raktar_mozgas_alsorok_konyvel(sor, ir_regi, -1);
        END LOOP;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        FOR sor IN SELECT * FROM raktar_mozgas WHERE fej_kod = NEW.kod LOOP
            PERFORM raktar_mozgas_konyvel(sor, ir_uj, 1, false, 'U');
            PERFORM raktar_mozgas_alsorok_konyvel(sor, ir_uj, 1);
        END LOOP;
    END IF;
    PERFORM keszlet_valtozas_ellenoriz(tetelek, elotte);
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_fej_keszlet
    AFTER INSERT OR DELETE OR UPDATE OF kod, bizonylat_fajta, mozgasnem_kod
    ON raktar_mozgas_fej FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_fej_keszlet_trg();

-- ---------------------------------------------------------------------------------------------
-- Numbers that are no numbers

-- numeric takes 'NaN' (and, without a scale, infinities). A NaN quantity turns an item's stock
-- into NaN, after which no stock check ever fires again, so every numeric column of the given
-- tables refuses them, each by a check of its own named <table>_<column>_szam (shortened with a
-- hash where that is too long for a name). Adds only the checks that are missing; returns how
-- many it added.
CREATE OR REPLACE FUNCTION szam_ellenorzes_felvesz(p_tablak text[])
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    t record;
    n integer := 0;
BEGIN
    FOR t IN
        SELECT c.oid, c.relname,
               string_agg(format('ADD CONSTRAINT %I CHECK (%s)', x.nev,
                                 CASE WHEN a.atttypmod = -1
                                      THEN format('%I NOT IN (''NaN'', ''Infinity'', ''-Infinity'')', a.attname)
                                      ELSE format('%I <> ''NaN''', a.attname) END),
                          ', ' ORDER BY a.attnum) AS muvelet,
               count(*) AS db
          FROM pg_class c
          JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
                              AND a.atttypid = 'numeric'::regtype
          CROSS JOIN LATERAL (
              SELECT CASE WHEN octet_length(c.relname || '_' || a.attname || '_szam') <= 63
                          THEN c.relname || '_' || a.attname || '_szam'
                          ELSE left(c.relname || '_' || a.attname, 50) || '_'
                               || left(md5(c.relname || '.' || a.attname), 7) || '_szam' END AS nev
          ) x
         WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'p')
           AND c.relname = ANY (p_tablak)
           AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid AND k.conname = x.nev)
         GROUP BY c.oid, c.relname
         ORDER BY c.relname LOOP
        EXECUTE format('ALTER TABLE %I %s', t.relname, t.muvelet);
        n := n + t.db;
    END LOOP;
    RETURN n;
END
$$;

SELECT szam_ellenorzes_felvesz(ARRAY[
    'raktar_mozgas_fej', 'raktar_mozgas', 'raktar_mozgas_egyedi', 'raktar_mozgas_polc', 'raktar_mozgas_termekdij',
    '_prev_raktar_mozgas_fej', '_prev_raktar_mozgas', '_prev_raktar_mozgas_egyedi', '_prev_raktar_mozgas_polc',
    '_prev_raktar_mozgas_termekdij', 'kesziteslista_fej', 'kesziteslista', 'kesziteslista_egyedi',
    'tetel_raktar', 'tetel_raktar_egyedi', 'tetel_raktar_polc', 'tetel_raktar_polc_csomag', 'tetel_raktar_fifo',
    'tetel_foglalas', 'tetel_rendeles', '_temp_tetel_foglalas', '_temp_tetel_rendeles']);

-- Preparation lists keep the forint shipping cost, and a deleted list takes its lines and their
-- units with it.
ALTER TABLE kesziteslista_fej ADD COLUMN IF NOT EXISTS szallitas_netto_osszeg_huf numeric(18, 2);
SELECT szam_ellenorzes_felvesz(ARRAY['kesziteslista_fej']);
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'kesziteslista_fk_fej_kod') THEN
        DELETE FROM kesziteslista k WHERE NOT EXISTS (SELECT 1 FROM kesziteslista_fej f WHERE f.kod = k.fej_kod);
        ALTER TABLE kesziteslista ADD CONSTRAINT kesziteslista_fk_fej_kod
            FOREIGN KEY (fej_kod) REFERENCES kesziteslista_fej (kod) ON DELETE CASCADE;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'kesziteslista_egyedi_fk_rm_kod') THEN
        DELETE FROM kesziteslista_egyedi e WHERE NOT EXISTS (SELECT 1 FROM kesziteslista k WHERE k.kod = e.rm_kod);
        ALTER TABLE kesziteslista_egyedi ADD CONSTRAINT kesziteslista_egyedi_fk_rm_kod
            FOREIGN KEY (rm_kod) REFERENCES kesziteslista (kod) ON DELETE CASCADE;
    END IF;
END
$$;
