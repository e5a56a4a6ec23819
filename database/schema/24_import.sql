-- Rounding of set-based price writes: v rounded to s decimals, an exact half
-- going to the even neighbour (round() on numeric takes halves away from
-- zero), so a bulk write stores what the program's own arithmetic would.
CREATE OR REPLACE FUNCTION round_half_even(v numeric, s integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE
               WHEN abs(v * power(10::numeric, s) - trunc(v * power(10::numeric, s))) = 0.5
                    AND mod(trunc(v * power(10::numeric, s)), 2) = 0
               THEN trunc(v, s)
               ELSE round(v, s)
           END
$$;
