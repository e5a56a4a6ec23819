-- Items in use stay: an item that document lines or stock rows name cannot
-- be deleted (those tables carry the item code without a foreign key, while
-- the item's own sub-tables go with it). The indexes the item list's
-- filters and its name order need.
--
-- Loading the file again changes nothing.

CREATE OR REPLACE FUNCTION tetel_torles_ellenorzes() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM raktar_mozgas WHERE tetel_kod = OLD.kod)
       OR EXISTS (SELECT 1 FROM tetel_raktar WHERE tetel_kod = OLD.kod)
       OR EXISTS (SELECT 1 FROM tetel_raktar_egyedi WHERE tetel_kod = OLD.kod) THEN
        RAISE EXCEPTION 'item % is used on documents or has stock rows', OLD.kod
            USING ERRCODE = 'foreign_key_violation';
    END IF;
    RETURN OLD;
END $$;
CREATE OR REPLACE TRIGGER tetel_tr_torles BEFORE DELETE ON tetel
    FOR EACH ROW EXECUTE FUNCTION tetel_torles_ellenorzes();

CREATE INDEX IF NOT EXISTS tetel_raktar_egyedi_ix_tetel_kod ON tetel_raktar_egyedi (tetel_kod);

-- The list: ordered by name (the firm's Hungarian collation), searched by
-- name prefix, by words anywhere in the name, and by barcode prefix.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX IF NOT EXISTS tetel_ix_nev_rend ON tetel (lang_0000040e, kod);
CREATE INDEX IF NOT EXISTS tetel_ix_nev_trgm ON tetel USING gin (upper(lang_0000040e) gin_trgm_ops);
CREATE INDEX IF NOT EXISTS tetel_vonalkod_ix_vonalkod_minta ON tetel_vonalkod (vonalkod text_pattern_ops);
