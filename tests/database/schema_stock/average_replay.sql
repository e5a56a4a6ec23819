-- Test fixtures of the average-cost replay (tests/database/schema_stock/average_replay_test.cpp).
--
-- atlagar_tetel_soronkent: the replay as it was first written, booking every line into the
-- stock rows and FIFO layers one at a time with the stock triggers' own booking function.
-- Slow on a busy item, but plainly the booking rule itself: atlagar_tetel must leave exactly
-- what this one leaves.
CREATE OR REPLACE FUNCTION atlagar_tetel_soronkent(p_tetel integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_keszlet jsonb;
    sor raktar_mozgas;
    ir integer;
    n integer := 0;
BEGIN
    PERFORM keszlet_zarolas();
    SELECT COALESCE(jsonb_object_agg(kod, jsonb_build_array(keszlet, szabad)), '{}'::jsonb)
      INTO v_keszlet FROM tetel_raktar WHERE tetel_kod = p_tetel;
    UPDATE tetel_raktar SET keszlet = 0, szabad = 0, atl_mennyiseg = 0, atl_atlagar = 0 WHERE tetel_kod = p_tetel;
    DELETE FROM tetel_raktar_fifo WHERE tetel_kod = p_tetel;
    FOR sor IN
        SELECT rm.*
          FROM raktar_mozgas rm
          JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod
         WHERE rm.tetel_kod = p_tetel AND rm.csak_fobizonylat_tetel = 0
         ORDER BY f.datum NULLS FIRST, f.ido NULLS FIRST, rm.kod LOOP
        ir := raktar_mozgas_irany(sor.fej_kod);
        IF ir = 0 THEN
            CONTINUE;
        END IF;
        sor := raktar_mozgas_konyvel(sor, ir, 1, false, 'U');
        UPDATE raktar_mozgas
           SET forras_raktar_ujkeszlet = sor.forras_raktar_ujkeszlet, forras_raktar_atlagar = sor.forras_raktar_atlagar,
               forras_raktar_fifo_ar = sor.forras_raktar_fifo_ar, forras_raktar_fifo_ertek = sor.forras_raktar_fifo_ertek,
               cel_raktar_ujkeszlet = sor.cel_raktar_ujkeszlet, cel_raktar_atlagar = sor.cel_raktar_atlagar,
               cel_raktar_fifo_ar = sor.cel_raktar_fifo_ar, cel_raktar_fifo_ertek = sor.cel_raktar_fifo_ertek
         WHERE kod = sor.kod;
        n := n + 1;
    END LOOP;
    -- the replay books quantities too: put the stock figures back
    UPDATE tetel_raktar tr
       SET keszlet = COALESCE((v_keszlet -> tr.kod::text ->> 0)::numeric, 0),
           szabad = COALESCE((v_keszlet -> tr.kod::text ->> 1)::numeric, 0) - CASE WHEN v_keszlet ? tr.kod::text THEN 0 ELSE tr.foglalt END
     WHERE tr.tetel_kod = p_tetel;
    RETURN n;
END
$$;

-- Rebuilds reservations (p_foglalas) or goods on order of an item (0: of every item) from the
-- open quantities (mennyiseg - mennyiseg_szamlazva) of the live orders' stock-type lines:
-- customer orders (kind 12) into tetel_foglalas.foglalt per customer, source warehouse and item,
-- supplier orders (kind 11) into tetel_rendeles.rendelt per supplier, warehouse ordered into (the
-- order's forras_raktar_kod) and item; only positive sums are kept. Their sums per item and
-- warehouse go into tetel_raktar.foglalt (free stock becoming stock on hand less reserved) or

-- atlagar_mozgasok: p_n movement lines of item p_tetel over warehouses 1 to 3, from a fixed
-- seed, written in random order of their dates (so most are back-dated against the ones
-- before): receipts (a share p_be of the lines, some of no value, some negative), issues by
-- movement type and by document kind, transfers (some within one warehouse), documents that
-- move nothing, main-document-only lines, zero quantities, stornos and returns that carry
-- the cost they left with or none, invoice lines that follow a delivery-note line's cost,
-- headers without date or time. Negative stock is let through while they are written. Then
-- the stock figures of warehouse 1 are corrected by hand, and warehouse 3 loses its stock row.
CREATE OR REPLACE FUNCTION atlagar_mozgasok(p_tetel integer, p_seed double precision, p_n integer,
                                            p_be double precision)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    k integer;
    fej integer;
    sor integer;
    r double precision;
    fajta integer;
    mn integer;
    src integer;
    dst integer;
    q numeric;
    v numeric;
    nap date;
    ido time;
    csak integer;
BEGIN
    PERFORM setseed(p_seed);
    UPDATE _setup_main SET minusz_keszlet = 1;
    FOR k IN 1 .. p_n LOOP
        r := random();
        src := 1 + floor(random() * 3)::int;
        dst := 1 + floor(random() * 3)::int;
        IF r < p_be THEN
            fajta := 1; mn := 1; src := 0;
        ELSIF r < p_be + 0.35 * (1 - p_be) THEN
            fajta := 5; mn := 2; dst := 0;
        ELSIF r < p_be + 0.7 * (1 - p_be) THEN
            fajta := 2; mn := 3;
        ELSIF r < p_be + 0.8 * (1 - p_be) THEN
            fajta := 9; mn := 0;
        ELSE
            fajta := 7; mn := 0; dst := 0;
        END IF;
        q := CASE WHEN random() < 0.1 THEN -round((random() * 5)::numeric, 4)
                  WHEN random() < 0.05 THEN 0
                  ELSE round((random() * 20)::numeric, CASE WHEN random() < 0.5 THEN 0 ELSE 4 END) END;
        v := CASE WHEN random() < 0.3 THEN 0 ELSE round((q * (50 + random() * 100))::numeric, 2) END;
        nap := DATE '2024-01-01' + floor(random() * 40)::int;
        ido := CASE WHEN random() < 0.1 THEN NULL ELSE TIME '08:00' + floor(random() * 600) * INTERVAL '1 minute' END;
        IF random() < 0.02 THEN
            nap := NULL;
        END IF;
        csak := CASE WHEN random() < 0.05 THEN 1 ELSE 0 END;
        INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, datum, ido)
        VALUES (fajta, mn, src, dst, nap, ido) RETURNING kod INTO fej;
        INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, netto_osszeg_huf,
                                   csak_fobizonylat_tetel)
        VALUES (fej, p_tetel, q, src, dst, v, csak) RETURNING kod INTO sor;
        IF fajta IN (5, 7) AND q < 0 THEN
            UPDATE raktar_mozgas
               SET forras_raktar_atlagar = CASE WHEN random() < 0.5 THEN NULL ELSE round((random() * 200)::numeric, 4) END,
                   forras_raktar_fifo_ar = CASE WHEN random() < 0.5 THEN NULL ELSE round((random() * 200)::numeric, 4) END
             WHERE kod = sor;
        END IF;
        IF fajta = 5 AND random() < 0.1 THEN
            INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod,
                                       csak_fobizonylat_tetel, szallitos_tetel_kod)
            VALUES (fej, p_tetel, q, src, dst, 2, sor);
        END IF;
    END LOOP;
    UPDATE tetel_raktar SET keszlet = keszlet + 7, szabad = szabad + 3, foglalt = 4
     WHERE tetel_kod = p_tetel AND raktar_kod = 1;
    DELETE FROM tetel_raktar WHERE tetel_kod = p_tetel AND raktar_kod = 3;
    UPDATE _setup_main SET minusz_keszlet = 0;
END
$$;

-- atlagar_allapot: everything the replay of item p_tetel may change, as text with every
-- value at its stored scale: the lines' stock, average and FIFO columns, the stock rows,
-- and the FIFO layers in their order.
CREATE OR REPLACE FUNCTION atlagar_allapot(p_tetel integer)
RETURNS text LANGUAGE sql AS $$
SELECT concat_ws(E'\n',
    (SELECT string_agg(concat_ws(' ', 'line', kod,
                                 COALESCE(forras_raktar_ujkeszlet::text, '-'), COALESCE(forras_raktar_atlagar::text, '-'),
                                 COALESCE(forras_raktar_fifo_ar::text, '-'), COALESCE(forras_raktar_fifo_ertek::text, '-'),
                                 COALESCE(cel_raktar_ujkeszlet::text, '-'), COALESCE(cel_raktar_atlagar::text, '-'),
                                 COALESCE(cel_raktar_fifo_ar::text, '-'), COALESCE(cel_raktar_fifo_ertek::text, '-')),
                       E'\n' ORDER BY kod)
       FROM raktar_mozgas WHERE tetel_kod = p_tetel),
    (SELECT string_agg(concat_ws(' ', 'stock', raktar_kod, keszlet, szabad, foglalt, rendelt, atl_mennyiseg, atl_atlagar),
                       E'\n' ORDER BY raktar_kod)
       FROM tetel_raktar WHERE tetel_kod = p_tetel),
    (SELECT string_agg(concat_ws(' ', 'layer', raktar_kod, COALESCE(rm_kod::text, '-'), mennyiseg, egysegar),
                       E'\n' ORDER BY raktar_kod, kod)
       FROM tetel_raktar_fifo WHERE tetel_kod = p_tetel))
$$;
