-- Contracts: what a partner is billed for regularly, and their lines.

CREATE TABLE IF NOT EXISTS szerzodes_fej (
    kod serial CONSTRAINT szerzodes_fej_pkey PRIMARY KEY,
    partner_kod integer NOT NULL DEFAULT 0,
    leiras varchar(80) DEFAULT '-',
    szam varchar(30) DEFAULT '',
    kezdete date DEFAULT current_date,
    vege date,
    lejarta date,
    -- months per billing period: 1, 2, 3, 6 or 12
    vonatkozo_idoszak integer DEFAULT 1
        CONSTRAINT szerzodes_fej_ch1 CHECK (vonatkozo_idoszak IN (1, 2, 3, 6, 12)),
    -- 1 billed in advance, 0 in arrears
    elore_szamlazas integer DEFAULT 0,
    -- 5 invoice, 9 proforma invoice; empty until chosen
    bizonylat_fajta integer CONSTRAINT szerzodes_fej_ch2 CHECK (bizonylat_fajta IN (5, 9)),
    mozgasnem_kod integer NOT NULL DEFAULT 0,
    fizetesmod_kod integer DEFAULT 0,
    fizetesi_hatarido_napban integer DEFAULT 0,
    deviza_nev varchar(4) DEFAULT 'HUF',
    partner_szamlazasi_cim integer DEFAULT 0,
    partner_posta_cim integer DEFAULT 0,
    reszletei text DEFAULT '',
    megjegyzes text DEFAULT '',
    zaradek text DEFAULT '',
    netto_arbevetel_vegosszeg numeric(18, 4) DEFAULT 0,
    brutto_arbevetel_vegosszeg numeric(18, 4) DEFAULT 0,
    netto_kedvezmeny numeric(18, 4) DEFAULT 0,
    reszletek_szama integer DEFAULT 0,
    reszletek_szama_teljesult integer DEFAULT 0,
    targyieszkoz_kod integer DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS szerzodes_fej_partner_idx ON szerzodes_fej (partner_kod);

CREATE TABLE IF NOT EXISTS szerzodes (
    kod serial CONSTRAINT szerzodes_pkey PRIMARY KEY,
    fej_kod integer NOT NULL
        CONSTRAINT szerzodes_fk_fej_kod REFERENCES szerzodes_fej (kod) ON DELETE CASCADE,
    tetel_kod integer NOT NULL CONSTRAINT szerzodes_ch1 CHECK (tetel_kod <> 0),
    tetel_tipus smallint,
    mennyiseg numeric(18, 4) NOT NULL CONSTRAINT szerzodes_ch2 CHECK (mennyiseg <> 0),
    netto_egysegar numeric(18, 4) DEFAULT 0,
    brutto_egysegar numeric(18, 4) DEFAULT 0,
    afakulcs integer DEFAULT 0,
    netto_arbevetel numeric(18, 4) DEFAULT 0,
    brutto_arbevetel numeric(18, 4) DEFAULT 0,
    netto_kedvezmeny numeric(18, 4) DEFAULT 0,
    megjegyzes text DEFAULT ''
);
CREATE INDEX IF NOT EXISTS szerzodes_fej_kod_idx ON szerzodes (fej_kod);

-- A month of a contract is billed once, whichever workstation bills it.
CREATE UNIQUE INDEX IF NOT EXISTS szerzodes_szaml_idoszak_uk ON szerzodes_szaml_idoszak (szerzodes_kod, ev, honap);

-- A billed month belongs to a contract that stays: a billed contract cannot
-- be deleted (it is ended by its end date instead).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'szerzodes_szaml_idoszak_fk_szerzodes') THEN
        ALTER TABLE szerzodes_szaml_idoszak ADD CONSTRAINT szerzodes_szaml_idoszak_fk_szerzodes
            FOREIGN KEY (szerzodes_kod) REFERENCES szerzodes_fej (kod) ON DELETE RESTRICT;
    END IF;
END $$;
