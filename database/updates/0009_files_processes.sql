-- File store: sizes beyond 2 GB, and a single root folder.
ALTER TABLE fajl_tar ALTER COLUMN file_size_byte TYPE bigint;
CREATE UNIQUE INDEX IF NOT EXISTS fajl_tar_root_uidx ON fajl_tar (mappa_kod) WHERE mappa_kod = 0;
