-- File store: sizes beyond 2 GB, and a single root folder.

-- The size of a stored file in bytes; written back content updates it.
ALTER TABLE fajl_tar ALTER COLUMN file_size_byte TYPE bigint;

-- The root is the one row without a parent: two workstations opening an
-- empty store at once make one root between them.
CREATE UNIQUE INDEX IF NOT EXISTS fajl_tar_root_uidx ON fajl_tar (mappa_kod) WHERE mappa_kod = 0;
