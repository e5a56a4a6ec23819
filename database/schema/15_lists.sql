-- The stock, movement and slow-moving lists.
--
-- Loading the file again changes nothing.

-- Earlier turnover of items carried over from before the program kept its own
-- documents: each row counts as an issue of the item on its date in the
-- slow-moving list. Filled from outside the program; nothing here writes it.
CREATE TABLE IF NOT EXISTS _temp_forgalom_2016ig (
    tetel_kod integer,
    mennyiseg numeric(18, 4),
    datum date
);

-- The movement lists filter on the issue and on the fulfilment date of the header.
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_kelte_idx ON raktar_mozgas_fej (kelte);
CREATE INDEX IF NOT EXISTS raktar_mozgas_fej_telj_datum_idx ON raktar_mozgas_fej (telj_datum);
