-- Production: the operations of a product, the look-up of a run's documents
-- by their production number, and items named in a bill of materials kept.
--
-- Loading the file again changes nothing.

-- Operations of a product, in their order.
CREATE TABLE IF NOT EXISTS gyartas_muvelet (
    kod serial CONSTRAINT gyartas_muvelet_pk PRIMARY KEY,
    kesztermek integer NOT NULL,
    nev varchar(50) NOT NULL DEFAULT '',
    sorrend_id integer NOT NULL DEFAULT 0,
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
CREATE INDEX IF NOT EXISTS gyartas_muvelet_ix_kesztermek ON gyartas_muvelet (kesztermek, sorrend_id);

-- A run's documents are found (listed, revoked, refused as a repeated
-- number) by their production number.
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_ix_gyartasiszam ON raktar_mozgas_fej (gyartasiszam)
    WHERE gyartasiszam <> '';

-- An item a bill of materials names (as product or component) stays, so that
-- no bill is left with a line of nothing. The bill's rows carry the item code
-- without a foreign key, as the other item users do.
CREATE OR REPLACE FUNCTION tetel_torles_gyartas_ellenorzes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM gyartas WHERE kesztermek = OLD.kod OR beepulo = OLD.kod) THEN
        RAISE EXCEPTION 'item % is named in a bill of materials', OLD.kod
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END $$;
CREATE OR REPLACE TRIGGER tetel_tr_torles_gyartas BEFORE DELETE ON tetel
    FOR EACH ROW EXECUTE FUNCTION tetel_torles_gyartas_ellenorzes();
