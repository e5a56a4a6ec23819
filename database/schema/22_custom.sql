-- Customer modules ----------------------------------------------------------------------

-- Applies the category price multipliers (tetel_fajtak.dunel_szorzo) to the
-- items' prices. Empty here: the one customer using the multipliers puts
-- its own function in its place; the program only calls it.
CREATE OR REPLACE FUNCTION dunel_szorzo_refresh() RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
END;
$$;
