-- Event log numbers unique per partner; contracts' period and kind checked;
-- a billed month keeps its contract.

-- Numbers given twice by earlier writers: the later entries move past the
-- partner's largest number, in key order.
WITH dup AS (
    SELECT kod, partner_kod,
           row_number() OVER (PARTITION BY partner_kod, naploszam ORDER BY kod) AS n
      FROM esemeny_naplo WHERE naploszam > 0
), moved AS (
    SELECT d.kod,
           (SELECT max(naploszam) FROM esemeny_naplo e WHERE e.partner_kod = d.partner_kod)
             + row_number() OVER (PARTITION BY d.partner_kod ORDER BY d.kod) AS uj
      FROM dup d WHERE d.n > 1
)
UPDATE esemeny_naplo e SET naploszam = m.uj FROM moved m WHERE e.kod = m.kod;
CREATE UNIQUE INDEX IF NOT EXISTS esemeny_naplo_naploszam_uidx ON esemeny_naplo (partner_kod, naploszam)
    WHERE naploszam > 0;

UPDATE szerzodes_fej SET bizonylat_fajta = NULL WHERE bizonylat_fajta NOT IN (5, 9);
-- A period outside the list is billed monthly, the column's default.
UPDATE szerzodes_fej SET vonatkozo_idoszak = 1 WHERE vonatkozo_idoszak NOT IN (1, 2, 3, 6, 12);
ALTER TABLE szerzodes_fej
    ADD CONSTRAINT szerzodes_fej_ch1 CHECK (vonatkozo_idoszak IN (1, 2, 3, 6, 12)),
    ADD CONSTRAINT szerzodes_fej_ch2 CHECK (bizonylat_fajta IN (5, 9));

-- Billed months of contracts deleted earlier point nowhere.
DELETE FROM szerzodes_szaml_idoszak i WHERE NOT EXISTS (SELECT 1 FROM szerzodes_fej f WHERE f.kod = i.szerzodes_kod);
ALTER TABLE szerzodes_szaml_idoszak ADD CONSTRAINT szerzodes_szaml_idoszak_fk_szerzodes
    FOREIGN KEY (szerzodes_kod) REFERENCES szerzodes_fej (kod) ON DELETE RESTRICT;

