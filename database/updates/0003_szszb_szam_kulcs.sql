-- The numbering journal is keyed by the number itself (key, warehouse, year, counter):
-- writing a number then costs one index entry instead of two. The running kod stays as
-- a column without an index.
ALTER TABLE szszb DROP CONSTRAINT szszb_pkey, DROP CONSTRAINT szszb_number_uq;
ALTER TABLE szszb ADD CONSTRAINT szszb_pkey PRIMARY KEY (bizonylat_fajta, raktar_kod, ev, szam);
