-- Half-even rounding for the bulk price writes.
CREATE OR REPLACE FUNCTION round_half_even(v numeric, s integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE
               WHEN abs(v * power(10::numeric, s) - trunc(v * power(10::numeric, s))) = 0.5
                    AND mod(trunc(v * power(10::numeric, s)), 2) = 0
               THEN trunc(v, s)
               ELSE round(v, s)
           END
$$;
