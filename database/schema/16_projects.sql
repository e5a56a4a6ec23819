-- Projects: the single default status and the project texts that are
-- never NULL (the reserved "none" rows are in database/seed).

-- At most one default status, whichever workstation saves it.
CREATE UNIQUE INDEX IF NOT EXISTS projekt_statusz_alapertelmezett_uidx ON projekt_statusz (alapertelmezett)
    WHERE alapertelmezett = 1;

-- The project's place, description and remark are texts, never NULL.
UPDATE projektek SET helyszin = '' WHERE helyszin IS NULL;
UPDATE projektek SET leiras = '' WHERE leiras IS NULL;
UPDATE projektek SET megjegyzes = '' WHERE megjegyzes IS NULL;
ALTER TABLE projektek ALTER COLUMN helyszin SET NOT NULL, ALTER COLUMN leiras SET NOT NULL,
    ALTER COLUMN megjegyzes SET NOT NULL;
