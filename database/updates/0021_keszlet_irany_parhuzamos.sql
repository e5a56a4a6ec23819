-- The stock direction of a document and the legs of a line are parallel safe: a read over the
-- movement lines that calls them (the stock at a date) may be split among workers.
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
