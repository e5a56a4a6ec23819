-- Documents saved at several workstations book their stock side by side: a save locks the
-- items it books in key order first and then shares the stock lock, instead of holding it
-- alone from its first line to its commit.
CREATE OR REPLACE FUNCTION keszlet_zarolas()
RETURNS void LANGUAGE sql AS $$
    SELECT CASE WHEN current_setting('lumaro.keszlet_tetelek', true) = 'on'
                THEN pg_advisory_xact_lock_shared(4705916300000001)
                ELSE pg_advisory_xact_lock(4705916300000001) END
$$;

-- Locks the stock of the given items until the transaction ends, one lock per item taken in
-- item key order, so that two transactions booking the same items never wait on each other
-- in a circle; the transaction's later bookings then share keszlet_zarolas.
CREATE OR REPLACE FUNCTION keszlet_tetelek_zarolasa(p_tetelek integer[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    t integer;
BEGIN
    PERFORM pg_advisory_xact_lock_shared(4705916300000001);
    FOR t IN SELECT DISTINCT x FROM unnest(p_tetelek) x WHERE x IS NOT NULL ORDER BY x LOOP
        PERFORM pg_advisory_xact_lock(470591630, t);
    END LOOP;
    PERFORM set_config('lumaro.keszlet_tetelek', 'on', true);
END
$$;
