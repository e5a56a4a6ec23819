-- Hotel module: the master tables of rooms, room kinds, guest categories and
-- meal kinds, the booked room-nights with their guests, the meals and the
-- calendar. The booking header (_57_foglalas_fej) is in 05_other.sql; here it
-- gets its link to the booking document.

CREATE TABLE IF NOT EXISTS _57_szemely_fajta (
    kod serial,
    nev varchar(20) NOT NULL,
    leiras varchar(500),
    ifa_koteles smallint DEFAULT 0,
    alapertelmezett smallint DEFAULT 0,
    hasznalatban smallint DEFAULT 1,
    CONSTRAINT _57_szemely_fajta_pkey PRIMARY KEY (kod)
);
-- At most one default guest category.
CREATE UNIQUE INDEX IF NOT EXISTS _57_szemely_fajta_alapertelmezett_uidx ON _57_szemely_fajta (alapertelmezett)
    WHERE alapertelmezett = 1;

CREATE TABLE IF NOT EXISTS _57_szoba_faja (
    kod serial,
    nev varchar(100) NOT NULL,
    hasznalatban smallint DEFAULT 1,
    CONSTRAINT _57_szoba_faja_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS _57_szobak (
    kod serial,
    nev varchar(100) NOT NULL,
    leiras varchar(200),
    szoba_fajta integer DEFAULT 0,
    agy_szam integer DEFAULT 0,
    hasznalatban smallint DEFAULT 1,
    CONSTRAINT _57_szobak_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS _57_etkezes_fajta (
    kod serial,
    nev varchar(100) NOT NULL,
    hasznalatban smallint DEFAULT 1,
    CONSTRAINT _57_etkezes_fajta_pkey PRIMARY KEY (kod)
);

-- A room kind that rooms still name stays (0 on a room means no kind, so it
-- cannot be a foreign key).
CREATE OR REPLACE FUNCTION _57_szoba_faja_torles_tiltas() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM _57_szobak WHERE szoba_fajta = OLD.kod) THEN
        RAISE EXCEPTION 'update or delete on table "_57_szoba_faja" violates foreign key constraint "_57_szobak_szoba_fajta_fkey" on table "_57_szobak"'
            USING ERRCODE = 'foreign_key_violation', CONSTRAINT = '_57_szobak_szoba_fajta_fkey',
                  TABLE = '_57_szobak';
    END IF;
    RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS _57_szoba_faja_torles ON _57_szoba_faja;
CREATE TRIGGER _57_szoba_faja_torles BEFORE DELETE ON _57_szoba_faja
    FOR EACH ROW EXECUTE FUNCTION _57_szoba_faja_torles_tiltas();

-- One booking per booking document; the booking goes with its document.
DROP INDEX IF EXISTS _57_foglalas_fej_fej_idx;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = '_57_foglalas_fej_fej_kod_key') THEN
        ALTER TABLE _57_foglalas_fej ADD CONSTRAINT _57_foglalas_fej_fej_kod_key UNIQUE (fej_kod);
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = '_57_foglalas_fej_fej_kod_fkey') THEN
        ALTER TABLE _57_foglalas_fej ADD CONSTRAINT _57_foglalas_fej_fej_kod_fkey FOREIGN KEY (fej_kod)
            REFERENCES raktar_mozgas_fej (kod) ON DELETE CASCADE;
    END IF;
END $$;

CREATE TABLE IF NOT EXISTS _57_foglalas_szobak (
    kod serial,
    fej_kod integer NOT NULL,
    szobak_kod integer NOT NULL,
    datum date NOT NULL,
    CONSTRAINT _57_foglalas_szobak_pkey PRIMARY KEY (kod),
    CONSTRAINT _57_foglalas_szobak_fej_kod_fkey FOREIGN KEY (fej_kod) REFERENCES _57_foglalas_fej (kod) ON DELETE CASCADE,
    CONSTRAINT _57_foglalas_szobak_szobak_kod_fkey FOREIGN KEY (szobak_kod) REFERENCES _57_szobak (kod)
);
CREATE INDEX IF NOT EXISTS _57_foglalas_szobak_datum_idx ON _57_foglalas_szobak (datum, szobak_kod);
CREATE INDEX IF NOT EXISTS _57_foglalas_szobak_fej_idx ON _57_foglalas_szobak (fej_kod);

CREATE TABLE IF NOT EXISTS _57_foglalas_szobak_szemelyek (
    kod serial,
    foglalas_szobak_kod integer NOT NULL,
    szemely_fajta_kod integer NOT NULL,
    fo integer DEFAULT 0,
    vej integer DEFAULT 0,
    CONSTRAINT _57_foglalas_szobak_szemelyek_pkey PRIMARY KEY (kod),
    CONSTRAINT _57_foglalas_szobak_szemelyek_szoba_fkey FOREIGN KEY (foglalas_szobak_kod)
        REFERENCES _57_foglalas_szobak (kod) ON DELETE CASCADE,
    CONSTRAINT _57_foglalas_szobak_szemelyek_fajta_fkey FOREIGN KEY (szemely_fajta_kod)
        REFERENCES _57_szemely_fajta (kod)
);
CREATE INDEX IF NOT EXISTS _57_foglalas_szobak_szemelyek_szoba_idx ON _57_foglalas_szobak_szemelyek (foglalas_szobak_kod);
CREATE INDEX IF NOT EXISTS _57_foglalas_szobak_szemelyek_fajta_idx ON _57_foglalas_szobak_szemelyek (szemely_fajta_kod);

CREATE TABLE IF NOT EXISTS _57_foglalas_etkezes (
    kod serial,
    fej_kod integer NOT NULL,
    datum date NOT NULL,
    etkezes_kod integer NOT NULL,
    letszam integer DEFAULT 0,
    CONSTRAINT _57_foglalas_etkezes_pkey PRIMARY KEY (kod),
    CONSTRAINT _57_foglalas_etkezes_fej_kod_fkey FOREIGN KEY (fej_kod) REFERENCES _57_foglalas_fej (kod) ON DELETE CASCADE,
    CONSTRAINT _57_foglalas_etkezes_etkezes_kod_fkey FOREIGN KEY (etkezes_kod) REFERENCES _57_etkezes_fajta (kod)
);
CREATE INDEX IF NOT EXISTS _57_foglalas_etkezes_fej_idx ON _57_foglalas_etkezes (fej_kod);
CREATE INDEX IF NOT EXISTS _57_foglalas_etkezes_fajta_idx ON _57_foglalas_etkezes (etkezes_kod);

CREATE TABLE IF NOT EXISTS _57_foglalas_szallashely (
    kod serial,
    fej_kod integer NOT NULL,
    CONSTRAINT _57_foglalas_szallashely_pkey PRIMARY KEY (kod),
    CONSTRAINT _57_foglalas_szallashely_fej_kod_fkey FOREIGN KEY (fej_kod) REFERENCES _57_foglalas_fej (kod)
        ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS _57_foglalas_szallashely_fej_idx ON _57_foglalas_szallashely (fej_kod);

CREATE TABLE IF NOT EXISTS _57_naptar (
    kod serial,
    datum date NOT NULL,
    nap smallint,
    info text,
    CONSTRAINT _57_naptar_pkey PRIMARY KEY (kod),
    CONSTRAINT _57_naptar_datum_key UNIQUE (datum)
);
