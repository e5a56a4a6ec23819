-- Categories and price kinds: what keeps concurrent workstations from
-- spoiling each other's category prints and price-kind defaults.
--
-- Loading the file again changes nothing.

-- Category tree print ------------------------------------------------------------------
-- Every print run takes its number from this sequence, so two workstations
-- printing at the same moment never share a run number (a run deletes the
-- rows of its own number before and after its preview).
CREATE SEQUENCE IF NOT EXISTS _temp_tetel_fajtak_alkalom_seq AS integer START WITH 1;

-- Start past any run number a row already carries.
SELECT setval('_temp_tetel_fajtak_alkalom_seq', m)
  FROM (SELECT max(alkalom) AS m FROM _temp_tetel_fajtak_sorok) x
 WHERE m IS NOT NULL AND m > 0
   AND m >= (SELECT last_value FROM _temp_tetel_fajtak_alkalom_seq);

-- Price kinds ------------------------------------------------------------------------------
-- At most one default selling price kind per currency, whoever writes the
-- table: the window clears the other default of the currency in the same
-- transaction before it marks a new one.
CREATE UNIQUE INDEX IF NOT EXISTS egysegarak_ux_alapertelmezett ON egysegarak (deviza_nev)
    WHERE alapertelmezett = 1;
