-- Projects: at most one default status, and the project texts that are
-- never NULL.
-- Two or more default statuses left by earlier saves: the lowest code keeps it.
UPDATE projekt_statusz SET alapertelmezett = 0
 WHERE alapertelmezett = 1 AND kod <> (SELECT min(kod) FROM projekt_statusz WHERE alapertelmezett = 1);
CREATE UNIQUE INDEX IF NOT EXISTS projekt_statusz_alapertelmezett_uidx ON projekt_statusz (alapertelmezett)
    WHERE alapertelmezett = 1;

UPDATE projektek SET helyszin = '' WHERE helyszin IS NULL;
UPDATE projektek SET leiras = '' WHERE leiras IS NULL;
UPDATE projektek SET megjegyzes = '' WHERE megjegyzes IS NULL;
ALTER TABLE projektek ALTER COLUMN helyszin SET NOT NULL, ALTER COLUMN leiras SET NOT NULL,
    ALTER COLUMN megjegyzes SET NOT NULL;
