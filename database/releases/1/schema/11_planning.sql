-- Stock counts. A count has no header: the rows of a warehouse are its count while they exist.
-- Rows come from the count windows and from scanners outside the program; whatever writes
-- them names only the warehouse, the item, the quantity and (from outside) the shelf and the
-- expiry, the rest is filled here.
CREATE TABLE IF NOT EXISTS leltar (
    kod serial CONSTRAINT leltar_pkey PRIMARY KEY,
    raktar_kod integer NOT NULL,
    tetel_kod integer NOT NULL,
    mennyiseg numeric(18, 4) NOT NULL DEFAULT 0,
    megjegyzes varchar(60),
    kisker_ar numeric(18, 4),
    idokozi smallint NOT NULL DEFAULT 0 CONSTRAINT leltar_ch1 CHECK (idokozi IN (0, 1)),
    polc_cim varchar(20),
    lejarat timestamp,
    c_userid text DEFAULT current_user,
    letrejott timestamp DEFAULT now(),
    modosult timestamp DEFAULT now()
);
CREATE INDEX IF NOT EXISTS leltar_raktar_idx ON leltar (raktar_kod, idokozi, tetel_kod);

CREATE OR REPLACE FUNCTION leltar_modosult()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.modosult := now();
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS leltar_modosult ON leltar;
CREATE TRIGGER leltar_modosult BEFORE UPDATE ON leltar FOR EACH ROW EXECUTE FUNCTION leltar_modosult();

-- The full count added up per warehouse, item, shelf and expiry: one row per key (an empty
-- shelf and no shelf are one key).
CREATE OR REPLACE VIEW leltar_osszevont AS
SELECT l.raktar_kod || '|' || l.tetel_kod || '|' || coalesce(l.polc_cim, '') || '|'
           || coalesce(to_char(l.lejarat, 'YYYY-MM-DD HH24:MI:SS'), '') AS id,
       l.raktar_kod, l.tetel_kod, sum(l.mennyiseg) AS mennyiseg,
       coalesce(l.polc_cim, '')::varchar(20) AS polc_cim, l.lejarat
  FROM leltar l
 WHERE l.idokozi = 0
 GROUP BY l.raktar_kod, l.tetel_kod, coalesce(l.polc_cim, ''), l.lejarat;

CREATE OR REPLACE VIEW leltar_osszevont_tetel_kod AS
SELECT l.raktar_kod || '|' || l.tetel_kod AS id, l.raktar_kod, l.tetel_kod, sum(l.mennyiseg) AS mennyiseg
  FROM leltar l
 WHERE l.idokozi = 0
 GROUP BY l.raktar_kod, l.tetel_kod;

-- Shelf packages added up the same way, per shelf and expiry and per item.
CREATE OR REPLACE VIEW tetel_raktar_polc_csomag_osszevont AS
SELECT c.raktar_kod || '|' || c.tetel_kod || '|' || c.polc_cim || '|'
           || coalesce(to_char(c.lejarat, 'YYYY-MM-DD HH24:MI:SS'), '') AS id,
       c.raktar_kod, c.tetel_kod, sum(c.mennyiseg) AS mennyiseg, c.polc_cim, c.lejarat
  FROM tetel_raktar_polc_csomag c
 GROUP BY c.raktar_kod, c.tetel_kod, c.polc_cim, c.lejarat;

CREATE OR REPLACE VIEW tetel_raktar_polc_csomag_osszevont_tetel_kod AS
SELECT c.raktar_kod || '|' || c.tetel_kod AS id, c.raktar_kod, c.tetel_kod, sum(c.mennyiseg) AS mennyiseg
  FROM tetel_raktar_polc_csomag c
 GROUP BY c.raktar_kod, c.tetel_kod;

-- Items whose counted quantity in a warehouse equals their stock on its shelves; the
-- warehouse is part of the key, or one warehouse's count would match another's shelves.
CREATE OR REPLACE VIEW egyezo_leltarsorok_tetel_kod AS
SELECT l.raktar_kod || '|' || l.tetel_kod AS id, l.raktar_kod, l.tetel_kod
  FROM leltar_osszevont_tetel_kod l
  JOIN tetel_raktar_polc_csomag_osszevont_tetel_kod p ON p.raktar_kod = l.raktar_kod AND p.tetel_kod = l.tetel_kod
 WHERE l.mennyiseg = p.mennyiseg;

-- Shelf addresses with their walking order. Other tables name a shelf by its text, never by
-- this key, and may name shelves that are not listed here.
CREATE TABLE IF NOT EXISTS raktar_polc (
    kod serial CONSTRAINT raktar_polc_pkey PRIMARY KEY,
    polc_cim varchar(50) NOT NULL,
    sorrend integer NOT NULL DEFAULT 0,
    megjegyzes varchar(200),
    c_userid text DEFAULT '', c_date date, c_time time, m_userid text DEFAULT '', m_date date, m_time time
);
INSERT INTO raktar_polc (kod, polc_cim) VALUES (0, '') ON CONFLICT DO NOTHING;
