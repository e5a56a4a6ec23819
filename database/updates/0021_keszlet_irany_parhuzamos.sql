-- The stock direction of a document and the legs of a line are parallel safe: a read over the
-- movement lines that calls them (the stock at a date) may be split among workers. Their bodies
-- stay as the schema has them.
ALTER FUNCTION bizonylat_keszlet_irany(integer, integer) PARALLEL SAFE;
ALTER FUNCTION raktar_mozgas_labak(raktar_mozgas, integer) PARALLEL SAFE;
