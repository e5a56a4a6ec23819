-- Cash desks, bank accounts and their movements: what the cash windows and
-- every writer of cash vouchers rely on beyond the tables themselves.
-- Loading this file twice changes nothing.

SET client_min_messages = warning;

-- One default cash means per kind and currency. Rows that broke the rule
-- before the index existed keep only their lowest code as the default.
UPDATE penzeszkoz_nevek p SET alapertelmezett = 0
 WHERE p.alapertelmezett = 1
   AND EXISTS (SELECT 1 FROM penzeszkoz_nevek o
                WHERE o.alapertelmezett = 1 AND o.tipus = p.tipus AND o.deviza_nev = p.deviza_nev
                  AND o.kod < p.kod);
CREATE UNIQUE INDEX IF NOT EXISTS penzeszkoz_nevek_alapertelmezett_uidx
    ON penzeszkoz_nevek (tipus, deviza_nev) WHERE alapertelmezett = 1;

-- The latest voucher date of a direction, and the vouchers of a direction
-- in a date range.
CREATE INDEX IF NOT EXISTS penzeszkoz_iktato_irany_datum_idx
    ON penzeszkoz_iktato (penztar_bizonylat_irany, datum);

-- Serialises the vouchers of one direction: every writer takes it before it
-- reads the latest voucher date or allocates a voucher number, so numbers
-- and dates rise together. Held until the transaction ends. Lock order:
-- settled documents, then the direction, then the number series.
CREATE OR REPLACE FUNCTION penztar_zarolas(p_irany integer) RETURNS void
LANGUAGE sql VOLATILE AS $$
    SELECT pg_advisory_xact_lock(hashtext('penztar_bizonylat_irany'), p_irany);
$$;

-- The remarks and the document numbers of one voucher's rows, in row order,
-- joined by "; " (empty parts left out).
CREATE OR REPLACE FUNCTION concat_penzeszkoz_megj(p_irany integer, p_bizonylat text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(string_agg(NULLIF(megjegyzes, ''), '; ' ORDER BY kod), '')
      FROM penzeszkoz_iktato
     WHERE penztar_bizonylat_irany = p_irany AND penztar_bizonylat = p_bizonylat;
$$;

CREATE OR REPLACE FUNCTION concat_penzeszkoz_biz(p_irany integer, p_bizonylat text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(string_agg(NULLIF(bizonylatszam, ''), '; ' ORDER BY kod), '')
      FROM penzeszkoz_iktato
     WHERE penztar_bizonylat_irany = p_irany AND penztar_bizonylat = p_bizonylat;
$$;
