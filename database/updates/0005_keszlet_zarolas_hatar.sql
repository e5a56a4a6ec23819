-- A document of very many items no longer runs out of the server's lock table while it locks
-- its items' stock one by one: past a bound, the transaction takes the whole stock alone.
CREATE OR REPLACE FUNCTION keszlet_tetelek_zarolasa(p_tetelek integer[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    k_hatar CONSTANT integer := 1000;
    hatar integer := coalesce(nullif(current_setting('lumaro.keszlet_tetelek_hatara', true), '')::integer, k_hatar);
    eddig integer := coalesce(nullif(current_setting('lumaro.keszlet_tetelek_szama', true), '')::integer, 0);
    tetelek integer[];
    t integer;
BEGIN
    IF current_setting('lumaro.keszlet_tetelek', true) = 'egesz' THEN
        RETURN;
    END IF;
    SELECT coalesce(array_agg(DISTINCT x ORDER BY x), '{}') INTO tetelek
      FROM unnest(p_tetelek) x WHERE x IS NOT NULL;
    IF eddig + cardinality(tetelek) > hatar THEN
        PERFORM pg_advisory_xact_lock(4705916300000001);
        PERFORM set_config('lumaro.keszlet_tetelek', 'egesz', true);
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock_shared(4705916300000001);
    FOREACH t IN ARRAY tetelek LOOP
        PERFORM pg_advisory_xact_lock(470591630, t);
    END LOOP;
    PERFORM set_config('lumaro.keszlet_tetelek_szama', (eddig + cardinality(tetelek))::text, true);
    PERFORM set_config('lumaro.keszlet_tetelek', 'on', true);
END
$$;
