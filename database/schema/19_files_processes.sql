-- File store: sizes beyond 2 GB, and a single root folder.

-- The size of a stored file in bytes; written back content updates it.
ALTER TABLE fajl_tar ALTER COLUMN file_size_byte TYPE bigint;

-- The root is the one row without a parent: two workstations opening an
-- empty store at once make one root between them.
CREATE UNIQUE INDEX IF NOT EXISTS fajl_tar_root_uidx ON fajl_tar (mappa_kod) WHERE mappa_kod = 0;

-- Processes: building blocks, templates' steps, processes and their steps.
-- A template's or a process's steps go with it; a block still used by a step
-- cannot be deleted. A step without a block keeps NULL in blokk_kod.
CREATE TABLE IF NOT EXISTS folyamat_def_blokk (
    kod serial,
    nev varchar(100) NOT NULL DEFAULT '',
    felelos_kod integer DEFAULT 0,
    hossz_interval interval,
    hossz integer DEFAULT 0,
    CONSTRAINT folyamat_def_blokk_pkey PRIMARY KEY (kod)
);
CREATE TABLE IF NOT EXISTS folyamat_def (
    kod serial,
    fej_kod integer NOT NULL REFERENCES folyamat_def_fej (kod) ON DELETE CASCADE,
    blokk_no integer DEFAULT 0,
    blokk_kod integer REFERENCES folyamat_def_blokk (kod) ON DELETE RESTRICT,
    felelos_kod integer DEFAULT 0,
    hossz integer DEFAULT 0,
    hossz_interval interval,
    CONSTRAINT folyamat_def_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS folyamat_def_fej_idx ON folyamat_def (fej_kod, blokk_no);
CREATE TABLE IF NOT EXISTS folyamat_fej (
    kod serial,
    folyamat_def_kod integer DEFAULT 0,
    datum date,
    ido time,
    nev varchar(100) NOT NULL DEFAULT '',
    felelos_kod integer DEFAULT 0,
    leiras varchar(400) DEFAULT '',
    partner_kod integer DEFAULT 0,
    tetel_kod integer DEFAULT 0,
    szerzodes_kod integer DEFAULT 0,
    ajanlat_kod integer DEFAULT 0,
    rendeles_kod integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT folyamat_fej_pkey PRIMARY KEY (kod)
);
CREATE TABLE IF NOT EXISTS folyamat (
    kod serial,
    fej_kod integer NOT NULL REFERENCES folyamat_fej (kod) ON DELETE CASCADE,
    blokk_no integer DEFAULT 0,
    blokk_kod integer REFERENCES folyamat_def_blokk (kod) ON DELETE RESTRICT,
    felelos_kod integer DEFAULT 0,
    leiras varchar(400) DEFAULT '',
    hossz_interval interval,
    CONSTRAINT folyamat_pkey PRIMARY KEY (kod)
);
CREATE INDEX IF NOT EXISTS folyamat_fej_idx ON folyamat (fej_kod, blokk_no);

-- Every new message is announced on the channel _messages with its key, so
-- that open conversations show it at once.
CREATE OR REPLACE FUNCTION _messages_notify() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_notify('_messages', NEW.kod::text);
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS _messages_notify_trg ON _messages;
CREATE TRIGGER _messages_notify_trg AFTER INSERT ON _messages
    FOR EACH ROW EXECUTE FUNCTION _messages_notify();
