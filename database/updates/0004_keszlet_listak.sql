-- The stock, movement and slow-moving lists: the table of earlier turnover and
-- the header indexes on the issue and fulfilment dates.
CREATE TABLE IF NOT EXISTS _temp_forgalom_2016ig (
    tetel_kod integer,
    mennyiseg numeric(18, 4),
    datum date
);

CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_kelte_idx ON raktar_mozgas_fej (kelte);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_telj_datum_idx ON raktar_mozgas_fej (telj_datum);
