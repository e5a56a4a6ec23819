-- Customer modules: the function that applies the category price
-- multipliers, empty until the customer's database replaces it. A
-- database that has its own already keeps it. The body is the schema's,
-- byte for byte.
DO $$
BEGIN
    IF to_regprocedure('dunel_szorzo_refresh()') IS NULL THEN
        EXECUTE 'CREATE FUNCTION dunel_szorzo_refresh() RETURNS void LANGUAGE plpgsql AS $f$'
                || E'\nBEGIN\nEND;\n' || '$f$';
    END IF;
END;
$$;
