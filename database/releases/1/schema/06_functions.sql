-- SQL functions the program and its lists call.

-- null_to_zero(x): 0 for an empty value.
CREATE OR REPLACE FUNCTION null_to_zero(numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;
CREATE OR REPLACE FUNCTION null_to_zero(bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;
CREATE OR REPLACE FUNCTION null_to_zero(integer) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;
CREATE OR REPLACE FUNCTION null_to_zero(double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;

-- iif(condition, value when true, value when false); an unknown condition counts as false.
CREATE OR REPLACE FUNCTION iif(boolean, anycompatible, anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $$;

-- The serial/lot remark of a document line: "[" + identifiers joined by ", " + "]", each
-- followed by " (quantity)" when the quantity is not 1; empty when the line has no units.
-- p_prev 1 reads the preview copy.
CREATE OR REPLACE FUNCTION get_egyedi_megjegyzes(p_rm_kod integer, p_prev integer)
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
    v text;
BEGIN
    EXECUTE format(
        'SELECT string_agg(te.egyedi_azonosito'
        '        || CASE WHEN e.mennyiseg = 1 THEN '''''
        '                ELSE '' ('' || trim_scale(e.mennyiseg)::text || '')'' END, '', '' ORDER BY e.kod)'
        '   FROM %I e JOIN tetel_egyedi te ON te.kod = e.egyedi_azonosito_kod'
        '  WHERE e.rm_kod = $1',
        CASE WHEN p_prev = 1 THEN '_prev_raktar_mozgas_egyedi' ELSE 'raktar_mozgas_egyedi' END)
    INTO v USING p_rm_kod;
    RETURN CASE WHEN v IS NULL THEN '' ELSE '[' || v || ']' END;
END
$$;

-- Retail price of an item on a day: the price of the default forint price kind
-- (egysegarak.alapertelmezett = 1, deviza_nev 'HUF', lowest key) as the latest entry of the
-- price-change log up to the end of that day sets it; without such an entry the item's current
-- price of that kind. NULL when the item has no price of that kind.
CREATE OR REPLACE FUNCTION kiskerar_ervenyes(p_datum date, p_tetel integer, p_brutto boolean)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_egysegar integer;
    v_netto numeric;
    v_brutto numeric;
BEGIN
    IF p_datum IS NULL OR p_tetel IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT kod INTO v_egysegar FROM egysegarak
     WHERE alapertelmezett = 1 AND deviza_nev = 'HUF' ORDER BY kod LIMIT 1;
    IF v_egysegar IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT egysegar, egysegar_brutto INTO v_netto, v_brutto FROM tetel_egysegar_naplo
     WHERE tetel_kod = p_tetel AND egysegar_kod = v_egysegar AND datum < p_datum + 1
     ORDER BY datum DESC, kod DESC LIMIT 1;
    IF NOT FOUND THEN
        SELECT egysegar, egysegar_brutto INTO v_netto, v_brutto FROM tetel_egysegar
         WHERE tetel_kod = p_tetel AND egysegar_kod = v_egysegar;
    END IF;
    RETURN CASE WHEN p_brutto THEN v_brutto ELSE v_netto END;
END
$$;

-- A date as the program writes it: "yyyy.MM.dd." (blanks removed) or yyyy-mm-dd; NULL when it
-- is not a date.
CREATE OR REPLACE FUNCTION szoveg_datum(p text)
RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    d text := trim(BOTH '-' FROM regexp_replace(COALESCE(p, ''), '[^0-9]+', '-', 'g'));
BEGIN
    IF d !~ '^\d{4}-\d{1,2}-\d{1,2}$' THEN
        RETURN NULL;
    END IF;
    RETURN to_date(d, 'YYYY-MM-DD');
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
END
$$;

-- get_kiskerar / get_kiskerar_netto (date, item): gross / net retail price valid on the date.
CREATE OR REPLACE FUNCTION get_kiskerar(p_datum date, p_tetel integer) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT kiskerar_ervenyes(p_datum, p_tetel, true) $$;
CREATE OR REPLACE FUNCTION get_kiskerar(p_datum text, p_tetel integer) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT kiskerar_ervenyes(szoveg_datum(p_datum), p_tetel, true) $$;
CREATE OR REPLACE FUNCTION get_kiskerar(p_datum text, p_tetel text) RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT kiskerar_ervenyes(szoveg_datum(p_datum),
                             CASE WHEN trim(p_tetel) ~ '^-?\d{1,9}$' THEN trim(p_tetel)::integer END, true) $$;
CREATE OR REPLACE FUNCTION get_kiskerar_netto(p_datum date, p_tetel integer) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT kiskerar_ervenyes(p_datum, p_tetel, false) $$;
CREATE OR REPLACE FUNCTION get_kiskerar_netto(p_datum text, p_tetel integer) RETURNS numeric
    LANGUAGE sql STABLE AS $$ SELECT kiskerar_ervenyes(szoveg_datum(p_datum), p_tetel, false) $$;
CREATE OR REPLACE FUNCTION get_kiskerar_netto(p_datum text, p_tetel text) RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT kiskerar_ervenyes(szoveg_datum(p_datum),
                             CASE WHEN trim(p_tetel) ~ '^-?\d{1,9}$' THEN trim(p_tetel)::integer END, false) $$;

-- Debt summary of a partner, as the partner record reads it:
-- (kod, datum, osszes_tartozas, lejart_tartozas, nem_szamlazott_szallitolevelek, kvota_statusz).
DO $$
BEGIN
    IF to_regtype('partner_tartozas') IS NULL THEN
        CREATE TYPE partner_tartozas AS (
            kod integer,
            datum date,
            osszes_tartozas numeric,
            lejart_tartozas numeric,
            nem_szamlazott_szallitolevelek numeric,
            kvota_statusz integer
        );
    END IF;
END
$$;

-- Debt: the forint gross totals of the partner's invoices, advance and export invoices (storno
-- and correcting documents included, so that they net out) less what was paid on them
-- (cash-journal rows of the document, converted to forint in the document's proportion);
-- overdue: the part whose payment deadline is before the date; uninvoiced delivery notes: open
-- quantity times forint gross unit price of the kind-4 lines. p_datumig true counts only the
-- documents issued and the payments made up to the date; false counts all of them.
-- Quota status: the partner's own status; when the automatic quota system is on
-- (_setup_main.kvota_engedely_rendszer = 1) and the partner's status is automatic (below 10),
-- the status that _setup_main.kvota_engedely_statusz_<overdue><total> sets, each digit 1 when
-- that debt is above the partner's limit (partner.lejart_tartozas, partner.osszes_tartozas),
-- the uninvoiced delivery notes counting as debt when kvota_engedely_szallitok_is_tartozas is 1.
-- (Compiling the statement just in time would cost a save many times what running it does.)
CREATE OR REPLACE FUNCTION getpartner_tartozas(p_partner integer, p_datum date, p_datumig boolean)
RETURNS partner_tartozas LANGUAGE plpgsql STABLE SET jit = off AS $$
DECLARE
    e partner_tartozas;
    v_van_penzeszkoz boolean := to_regclass('penzeszkoz_iktato') IS NOT NULL;
    v_statusz integer;
    v_lejart_limit numeric;
    v_osszes_limit numeric;
    v_beallitas record;
    v_osszes numeric;
BEGIN
    e.kod := p_partner;
    e.datum := p_datum;
    e.osszes_tartozas := 0;
    e.lejart_tartozas := 0;
    e.nem_szamlazott_szallitolevelek := 0;
    e.kvota_statusz := 0;
    IF COALESCE(p_partner, 0) = 0 THEN
        RETURN e;
    END IF;
    -- One statement over the partner's invoices, each less what was paid on it: a save
    -- reads this while it holds its series' number, so it must not cost a statement per
    -- invoice of a partner with thousands of them.
    EXECUTE format(
        'SELECT COALESCE(sum(n.nyitott), 0), COALESCE(sum(n.nyitott) FILTER (WHERE n.fiz_hatarido < $2), 0)'
        '  FROM (SELECT f.fiz_hatarido,'
        '               COALESCE(f.brutto_arbevetel_vegosszeg_huf, 0)'
        '               - CASE WHEN COALESCE(f.brutto_arbevetel_vegosszeg, 0) <> 0'
        '                      THEN p.fizetve / f.brutto_arbevetel_vegosszeg * COALESCE(f.brutto_arbevetel_vegosszeg_huf, 0)'
        '                      ELSE p.fizetve END AS nyitott'
        '          FROM raktar_mozgas_fej f'
        '          CROSS JOIN LATERAL (%s) p'
        '         WHERE f.partner_kod = $1 AND f.bizonylat_fajta IN (5, 16, 18)'
        '           AND (NOT $3 OR f.kelte <= $2)) n',
        CASE WHEN v_van_penzeszkoz
             THEN 'SELECT COALESCE(sum(i.osszeg), 0) AS fizetve FROM penzeszkoz_iktato i'
                  ' WHERE i.raktar_mozgas_fej_kod = f.kod AND (NOT $3 OR i.datum <= $2)'
             ELSE 'SELECT 0::numeric AS fizetve' END)
      INTO e.osszes_tartozas, e.lejart_tartozas
      USING p_partner, p_datum, p_datumig;
    SELECT COALESCE(sum((rm.mennyiseg - rm.mennyiseg_szamlazva) * COALESCE(rm.brutto_egysegar_huf, 0)), 0)
      INTO e.nem_szamlazott_szallitolevelek
      FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod
     WHERE f.partner_kod = p_partner AND f.bizonylat_fajta = 4 AND (NOT p_datumig OR f.kelte <= p_datum);
    e.osszes_tartozas := round(e.osszes_tartozas, 2);
    e.lejart_tartozas := round(e.lejart_tartozas, 2);
    e.nem_szamlazott_szallitolevelek := round(e.nem_szamlazott_szallitolevelek, 2);

    SELECT kvota_engedely, lejart_tartozas, osszes_tartozas INTO v_statusz, v_lejart_limit, v_osszes_limit
      FROM partner WHERE kod = p_partner;
    e.kvota_statusz := COALESCE(v_statusz, 0);
    IF e.kvota_statusz < 10 THEN
        SELECT kvota_engedely_rendszer, kvota_engedely_szallitok_is_tartozas,
               kvota_engedely_statusz_00, kvota_engedely_statusz_01,
               kvota_engedely_statusz_10, kvota_engedely_statusz_11
          INTO v_beallitas FROM _setup_main LIMIT 1;
        IF FOUND AND v_beallitas.kvota_engedely_rendszer = 1 THEN
            v_osszes := e.osszes_tartozas;
            IF v_beallitas.kvota_engedely_szallitok_is_tartozas = 1 THEN
                v_osszes := v_osszes + e.nem_szamlazott_szallitolevelek;
            END IF;
            e.kvota_statusz := COALESCE(CASE
                WHEN e.lejart_tartozas > COALESCE(v_lejart_limit, 0) AND v_osszes > COALESCE(v_osszes_limit, 0)
                    THEN v_beallitas.kvota_engedely_statusz_11
                WHEN e.lejart_tartozas > COALESCE(v_lejart_limit, 0) THEN v_beallitas.kvota_engedely_statusz_10
                WHEN v_osszes > COALESCE(v_osszes_limit, 0) THEN v_beallitas.kvota_engedely_statusz_01
                ELSE v_beallitas.kvota_engedely_statusz_00 END, 0);
        END IF;
    END IF;
    RETURN e;
END
$$;

-- Recomputes an item's moving average (and FIFO layers) from its movements: every warehouse
-- starts from nothing and the item's stock-moving lines are replayed by header date, time and
-- line key with the booking rule of the stock triggers (raktar_mozgas_konyvel with fifo_kivet
-- and fifo_be), rewriting the lines' stock, average and FIFO columns.
-- Stock on hand and free stock keep their values (they may carry corrections made by hand).
-- Returns the number of lines replayed.
--
-- A busy item has tens of thousands of lines. Booked one by one into the stock rows, the
-- replay rewrote the same few rows once per line inside one transaction, every rewrite
-- walking the row versions the earlier ones had left: it grew with the square of the lines
-- while it held the stock lock. So the running quantities, averages and layers are kept in
-- memory in one pass, with the booking's arithmetic and its rounding wherever the booking
-- stores a value, and only what changed is written at the end, by a few set-based statements.
--
-- The layers of a warehouse add up to its stock and are all positive or all negative (those
-- left by issues beyond the stock): a take walks the positive layers from the oldest, a put
-- fills the negative ones from the oldest and leaves the rest as a new layer, which for a
-- warehouse without negative layers is the new layer of a receipt.
CREATE OR REPLACE FUNCTION atlagar_tetel(p_tetel integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    -- per warehouse: the running quantity (stock on hand and the averaged quantity start
    -- from nothing and move together), the average, whether the replay makes the stock row,
    -- and the oldest of its layers (layers are chained oldest to newest)
    w_raktar integer[] := '{}';
    w_menny numeric[] := '{}';
    w_atlag numeric[] := '{}';
    w_uj boolean[] := '{}';
    w_elso integer[] := '{}';
    w_utolso integer[] := '{}';
    -- FIFO layers in the order they are made; a layer used up gets a NULL quantity
    l_w integer[] := '{}';
    l_rm integer[] := '{}';
    l_menny numeric[] := '{}';
    l_ar numeric[] := '{}';
    l_kov integer[] := '{}';
    nl integer := 0;
    -- the lines whose stock columns change
    o_kod integer[] := '{}';
    o_f_uk numeric[] := '{}';
    o_f_atl numeric[] := '{}';
    o_f_far numeric[] := '{}';
    o_f_fert numeric[] := '{}';
    o_c_uk numeric[] := '{}';
    o_c_atl numeric[] := '{}';
    o_c_far numeric[] := '{}';
    o_c_fert numeric[] := '{}';
    nv integer := 0;
    -- the stored layers, and what becomes of them: rewritten in place, deleted, or new
    e_raktar integer[];
    e_kod integer[];
    e_rm integer[];
    e_menny numeric[];
    e_ar numeric[];
    u_kod integer[] := '{}';
    u_rm integer[] := '{}';
    u_menny numeric[] := '{}';
    u_ar numeric[] := '{}';
    d_kod integer[] := '{}';
    b_raktar integer[] := '{}';
    b_rm integer[] := '{}';
    b_menny numeric[] := '{}';
    b_ar numeric[] := '{}';
    i1 integer;
    j1 integer;
    sor record;
    n integer := 0;
    lab integer;
    s integer;
    t integer;
    i integer;
    j integer;
    q numeric;
    v numeric;
    g numeric;
    h numeric;
    fv numeric;
    vt numeric;
    -- one FIFO step: take p out (valued, what the layers lack at the last cost or at
    -- `tartalek`) or put p in at `ar` from line `rm`
    kivet boolean;
    p numeric;
    ar numeric;
    rm integer;
    tartalek numeric;
    ertek numeric;
    elotte numeric;
    vesz numeric;
    utolso_ar numeric;
    forditott boolean;
    f_uk numeric;
    f_atl numeric;
    f_far numeric;
    f_fert numeric;
    c_uk numeric;
    c_atl numeric;
    c_far numeric;
    c_fert numeric;
BEGIN
    PERFORM keszlet_zarolas();
    SELECT COALESCE(array_agg(raktar_kod ORDER BY kod), '{}') INTO w_raktar FROM tetel_raktar WHERE tetel_kod = p_tetel;
    w_menny := array_fill(0::numeric(18, 4), ARRAY[cardinality(w_raktar)]);
    w_atlag := w_menny;
    w_uj := array_fill(false, ARRAY[cardinality(w_raktar)]);
    w_elso := array_fill(NULL::integer, ARRAY[cardinality(w_raktar)]);
    w_utolso := w_elso;

    FOR sor IN
        SELECT rm.kod, rm.mennyiseg, rm.netto_osszeg_huf, rm.forras_raktar_kod, rm.cel_raktar_kod,
               rm.forras_raktar_ujkeszlet, rm.forras_raktar_atlagar, rm.forras_raktar_fifo_ar,
               rm.forras_raktar_fifo_ertek, rm.cel_raktar_ujkeszlet, rm.cel_raktar_atlagar,
               rm.cel_raktar_fifo_ar, rm.cel_raktar_fifo_ertek,
               bizonylat_keszlet_irany(f.bizonylat_fajta, m.tipus) AS ir
          FROM raktar_mozgas rm
          JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod
          LEFT JOIN mozgasnem m ON m.kod = f.mozgasnem_kod
         WHERE rm.tetel_kod = p_tetel AND rm.csak_fobizonylat_tetel = 0
         ORDER BY f.datum NULLS FIRST, f.ido NULLS FIRST, rm.kod LOOP
        CONTINUE WHEN sor.ir = 0;
        n := n + 1;
        s := CASE WHEN sor.ir IN (2, 3) THEN COALESCE(sor.forras_raktar_kod, 0) ELSE 0 END;
        t := CASE WHEN sor.ir IN (1, 3) THEN COALESCE(sor.cel_raktar_kod, 0) ELSE 0 END;
        q := COALESCE(sor.mennyiseg, 0) * 1;
        v := COALESCE(sor.netto_osszeg_huf, 0) * 1;
        -- no warehouse of its own, or no quantity: the line moves nothing
        CONTINUE WHEN s = t OR q = 0;
        f_uk := sor.forras_raktar_ujkeszlet;
        f_atl := sor.forras_raktar_atlagar;
        f_far := sor.forras_raktar_fifo_ar;
        f_fert := sor.forras_raktar_fifo_ertek;
        c_uk := sor.cel_raktar_ujkeszlet;
        c_atl := sor.cel_raktar_atlagar;
        c_far := sor.cel_raktar_fifo_ar;
        c_fert := sor.cel_raktar_fifo_ertek;
        h := NULL;
        fv := NULL;
        forditott := false;
        IF s = 0 AND q < 0 THEN
            -- a negative receipt is an issue from the target warehouse
            s := t;
            t := 0;
            q := -q;
            v := -v;
            forditott := true;
        END IF;

        -- the warehouse the goods leave, then the one they enter
        FOR lab IN 1 .. 2 LOOP
            CONTINUE WHEN (CASE WHEN lab = 1 THEN s ELSE t END) = 0;
            i := array_position(w_raktar, CASE WHEN lab = 1 THEN s ELSE t END);
            IF lab = 1 THEN
                IF i IS NULL THEN
                    -- a stock row made by the issue: below zero, at no average
                    w_raktar := w_raktar || s;
                    i := cardinality(w_raktar);
                    w_menny[i] := (-q)::numeric(18, 4);
                    w_atlag[i] := 0::numeric(18, 4);
                    w_uj[i] := true;
                ELSE
                    w_menny[i] := (w_menny[i] - q)::numeric(18, 4);
                END IF;
                g := w_menny[i];
                h := w_atlag[i];
                IF q > 0 THEN
                    kivet := true;
                    p := q;
                    tartalek := h;
                ELSE
                    -- goods coming back: a storno or return line that carries the cost the
                    -- goods left with comes back at that cost, any other at the average
                    IF NOT forditott AND sor.forras_raktar_atlagar IS NOT NULL THEN
                        h := sor.forras_raktar_atlagar;
                    END IF;
                    fv := COALESCE(CASE WHEN NOT forditott THEN sor.forras_raktar_fifo_ar END, h) * q;
                    kivet := false;
                    p := -q;
                    ar := round(fv / q, 4);
                END IF;
            ELSE
                -- value of a transfer without its own value: what left the source, at
                -- average cost and at FIFO cost
                vt := v;
                IF v = 0 AND s <> 0 THEN
                    v := h * q;
                    vt := fv;
                END IF;
                IF i IS NULL THEN
                    w_raktar := w_raktar || t;
                    i := cardinality(w_raktar);
                    w_menny[i] := q::numeric(18, 4);
                    w_atlag[i] := (CASE WHEN q <> 0 THEN round(v / q, 4) ELSE 0 END)::numeric(18, 4);
                    w_uj[i] := true;
                ELSE
                    g := w_menny[i];
                    IF g + q <> 0 THEN
                        w_atlag[i] := round((g * w_atlag[i] + v) / (g + q), 4)::numeric(18, 4);
                    END IF;
                    w_menny[i] := (g + q)::numeric(18, 4);
                END IF;
                g := w_menny[i];
                h := w_atlag[i];
                kivet := q < 0;
                p := abs(q);
                tartalek := h;
                ar := CASE WHEN q > 0 THEN round(vt / q, 4) END;
            END IF;
            rm := sor.kod;

            -- the FIFO step, from the oldest layer left
            j := w_elso[i];
            WHILE j IS NOT NULL AND l_menny[j] IS NULL LOOP
                j := l_kov[j];
            END LOOP;
            w_elso[i] := j;
            IF j IS NULL THEN
                w_utolso[i] := NULL;
            END IF;
            IF kivet THEN
                ertek := 0;
                elotte := 0;
                utolso_ar := NULL;
                WHILE j IS NOT NULL AND elotte < p AND l_menny[j] > 0 LOOP
                    vesz := LEAST(l_menny[j], p - elotte);
                    elotte := elotte + l_menny[j];
                    ertek := ertek + vesz * l_ar[j];
                    utolso_ar := l_ar[j];
                    IF vesz >= l_menny[j] THEN
                        l_menny[j] := NULL;
                    ELSE
                        l_menny[j] := (l_menny[j] - vesz)::numeric(18, 4);
                    END IF;
                    j := l_kov[j];
                END LOOP;
                vesz := LEAST(elotte, p);
                IF vesz < p THEN
                    -- beyond the layers: valued at the last cost taken, left as a negative layer
                    utolso_ar := COALESCE(utolso_ar, tartalek, 0);
                    ertek := ertek + (p - vesz) * utolso_ar;
                    p := vesz - p;
                    ar := utolso_ar;
                    rm := NULL;
                ELSE
                    p := 0;
                END IF;
            ELSE
                ertek := NULL;
                WHILE j IS NOT NULL AND p > 0 AND l_menny[j] < 0 LOOP
                    IF -l_menny[j] <= p THEN
                        p := p + l_menny[j];
                        l_menny[j] := NULL;
                    ELSE
                        l_menny[j] := (l_menny[j] + p)::numeric(18, 4);
                        p := 0;
                    END IF;
                    j := l_kov[j];
                END LOOP;
            END IF;
            IF p <> 0 THEN
                -- a new layer
                nl := nl + 1;
                l_w[nl] := i;
                l_rm[nl] := rm;
                l_menny[nl] := p::numeric(18, 4);
                l_ar[nl] := ar::numeric(18, 4);
                l_kov[nl] := NULL;
                IF w_utolso[i] IS NULL THEN
                    w_elso[i] := nl;
                ELSE
                    l_kov[w_utolso[i]] := nl;
                END IF;
                w_utolso[i] := nl;
            END IF;

            IF lab = 1 THEN
                IF kivet THEN
                    fv := ertek;
                END IF;
                f_uk := g;
                f_atl := h;
                f_fert := round(fv, 2);
                f_far := CASE WHEN q <> 0 THEN round(fv / q, 4) ELSE h END;
            ELSE
                IF kivet THEN
                    vt := -ertek;
                END IF;
                c_uk := g;
                c_atl := h;
                c_fert := round(vt, 2);
                c_far := CASE WHEN q <> 0 THEN round(vt / q, 4) ELSE h END;
            END IF;
        END LOOP;

        IF (f_uk, f_atl, f_far, f_fert, c_uk, c_atl, c_far, c_fert)
           IS DISTINCT FROM (sor.forras_raktar_ujkeszlet, sor.forras_raktar_atlagar, sor.forras_raktar_fifo_ar,
                             sor.forras_raktar_fifo_ertek, sor.cel_raktar_ujkeszlet, sor.cel_raktar_atlagar,
                             sor.cel_raktar_fifo_ar, sor.cel_raktar_fifo_ertek) THEN
            nv := nv + 1;
            o_kod[nv] := sor.kod;
            o_f_uk[nv] := f_uk;
            o_f_atl[nv] := f_atl;
            o_f_far[nv] := f_far;
            o_f_fert[nv] := f_fert;
            o_c_uk[nv] := c_uk;
            o_c_atl[nv] := c_atl;
            o_c_far[nv] := c_far;
            o_c_fert[nv] := c_fert;
        END IF;
    END LOOP;

    UPDATE raktar_mozgas rm
       SET forras_raktar_ujkeszlet = u.f_uk, forras_raktar_atlagar = u.f_atl,
           forras_raktar_fifo_ar = u.f_far, forras_raktar_fifo_ertek = u.f_fert,
           cel_raktar_ujkeszlet = u.c_uk, cel_raktar_atlagar = u.c_atl,
           cel_raktar_fifo_ar = u.c_far, cel_raktar_fifo_ertek = u.c_fert
      FROM unnest(o_kod, o_f_uk, o_f_atl, o_f_far, o_f_fert, o_c_uk, o_c_atl, o_c_far, o_c_fert)
           AS u(kod, f_uk, f_atl, f_far, f_fert, c_uk, c_atl, c_far, c_fert)
     WHERE rm.kod = u.kod;

    -- stock rows: the replayed average; a row the replay made holds no stock of its own
    UPDATE tetel_raktar tr
       SET atl_mennyiseg = u.menny, atl_atlagar = u.atlag
      FROM unnest(w_raktar, w_menny, w_atlag, w_uj) AS u(raktar, menny, atlag, uj)
     WHERE NOT u.uj AND tr.tetel_kod = p_tetel AND tr.raktar_kod = u.raktar
       AND (tr.atl_mennyiseg, tr.atl_atlagar) IS DISTINCT FROM (u.menny, u.atlag);
    INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, atl_mennyiseg, atl_atlagar)
    SELECT p_tetel, u.raktar, 0, 0, u.menny, u.atlag
      FROM unnest(w_raktar, w_menny, w_atlag, w_uj) WITH ORDINALITY AS u(raktar, menny, atlag, uj, sorszam)
     WHERE u.uj
     ORDER BY u.sorszam;

    -- The layers left, against the stored ones, warehouse by warehouse. Only their order
    -- within a warehouse counts (by key), so the rows both lists begin and end with stay,
    -- the stored rows between take the new layers in place, and what is left over is
    -- deleted, or inserted after all of the warehouse's rows.
    SELECT COALESCE(array_agg(w_raktar[u.w] ORDER BY w_raktar[u.w], u.sorszam), '{}'),
           array_agg(u.rm ORDER BY w_raktar[u.w], u.sorszam), array_agg(u.menny ORDER BY w_raktar[u.w], u.sorszam),
           array_agg(u.ar ORDER BY w_raktar[u.w], u.sorszam)
      INTO l_w, l_rm, l_menny, l_ar
      FROM unnest(l_w, l_rm, l_menny, l_ar) WITH ORDINALITY AS u(w, rm, menny, ar, sorszam)
     WHERE u.menny IS NOT NULL;
    SELECT COALESCE(array_agg(raktar_kod ORDER BY raktar_kod, kod), '{}'), array_agg(kod ORDER BY raktar_kod, kod),
           array_agg(rm_kod ORDER BY raktar_kod, kod), array_agg(mennyiseg ORDER BY raktar_kod, kod),
           array_agg(egysegar ORDER BY raktar_kod, kod)
      INTO e_raktar, e_kod, e_rm, e_menny, e_ar
      FROM tetel_raktar_fifo WHERE tetel_kod = p_tetel;
    nv := 0;
    nl := 0;
    i := 1;
    j := 1;
    WHILE i <= cardinality(e_raktar) OR j <= cardinality(l_w) LOOP
        -- the next warehouse: stored rows i .. i1 - 1, new layers j .. j1 - 1
        s := LEAST(e_raktar[i], l_w[j]);
        i1 := i;
        WHILE i1 <= cardinality(e_raktar) AND e_raktar[i1] = s LOOP
            i1 := i1 + 1;
        END LOOP;
        j1 := j;
        WHILE j1 <= cardinality(l_w) AND l_w[j1] = s LOOP
            j1 := j1 + 1;
        END LOOP;
        WHILE i < i1 AND j < j1 AND (e_rm[i], e_menny[i], e_ar[i]) IS NOT DISTINCT FROM (l_rm[j], l_menny[j], l_ar[j]) LOOP
            i := i + 1;
            j := j + 1;
        END LOOP;
        -- the rows both end with stay when the new layers before them fit into the stored
        -- rows before them (new rows could only come after them)
        WHILE i < i1 AND j < j1 AND j1 - j <= i1 - i
              AND (e_rm[i1 - 1], e_menny[i1 - 1], e_ar[i1 - 1]) IS NOT DISTINCT FROM (l_rm[j1 - 1], l_menny[j1 - 1], l_ar[j1 - 1]) LOOP
            i1 := i1 - 1;
            j1 := j1 - 1;
        END LOOP;
        WHILE i < i1 OR j < j1 LOOP
            IF i < i1 AND j < j1 THEN
                IF (e_rm[i], e_menny[i], e_ar[i]) IS DISTINCT FROM (l_rm[j], l_menny[j], l_ar[j]) THEN
                    nv := nv + 1;
                    u_kod[nv] := e_kod[i];
                    u_rm[nv] := l_rm[j];
                    u_menny[nv] := l_menny[j];
                    u_ar[nv] := l_ar[j];
                END IF;
            ELSIF i < i1 THEN
                d_kod := d_kod || e_kod[i];
            ELSE
                nl := nl + 1;
                b_raktar[nl] := s;
                b_rm[nl] := l_rm[j];
                b_menny[nl] := l_menny[j];
                b_ar[nl] := l_ar[j];
            END IF;
            i := LEAST(i + 1, i1);
            j := LEAST(j + 1, j1);
        END LOOP;
        -- past the warehouse's rows that stay
        WHILE i <= cardinality(e_raktar) AND e_raktar[i] = s LOOP
            i := i + 1;
        END LOOP;
        WHILE j <= cardinality(l_w) AND l_w[j] = s LOOP
            j := j + 1;
        END LOOP;
    END LOOP;
    UPDATE tetel_raktar_fifo f
       SET rm_kod = u.rm, mennyiseg = u.menny, egysegar = u.ar
      FROM unnest(u_kod, u_rm, u_menny, u_ar) AS u(kod, rm, menny, ar)
     WHERE f.kod = u.kod;
    DELETE FROM tetel_raktar_fifo WHERE kod = ANY (d_kod);
    INSERT INTO tetel_raktar_fifo (tetel_kod, raktar_kod, rm_kod, mennyiseg, egysegar)
    SELECT p_tetel, u.raktar, u.rm, u.menny, u.ar
      FROM unnest(b_raktar, b_rm, b_menny, b_ar) WITH ORDINALITY AS u(raktar, rm, menny, ar, sorszam)
     ORDER BY u.sorszam;
    RETURN n;
END
$$;

-- Rebuilds the reservations (p_foglalas: live customer orders, kind 12, into tetel_foglalas) or
-- the goods on order (live supplier orders, kind 11, into tetel_rendeles) of an item (0: of every
-- item) per partner, warehouse (the order's source warehouse) and item, and puts their sums into
-- tetel_raktar.foglalt (free stock being stock on hand less reserved) or
-- tetel_raktar.rendelt. A line counts with its open part, never below 0: a line fulfilled
-- beyond its quantity takes nothing from the other lines. Only positive sums are kept.
-- Returns the number of rows written.
CREATE OR REPLACE FUNCTION rendelesek_ujraepitese(p_tetel integer, p_foglalas boolean)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_tabla text := CASE WHEN p_foglalas THEN 'tetel_foglalas' ELSE 'tetel_rendeles' END;
    v_oszlop text := CASE WHEN p_foglalas THEN 'foglalt' ELSE 'rendelt' END;
    v_szabad text := CASE WHEN p_foglalas THEN ', szabad = tr.keszlet - x.ossz' ELSE '' END;
    v_szabad_elter text := CASE WHEN p_foglalas THEN ' OR tr.szabad <> tr.keszlet - x.ossz' ELSE '' END;
    n integer;
BEGIN
    -- stock rows are written below: in turn with the stock triggers
    PERFORM keszlet_zarolas();
    EXECUTE format('DELETE FROM %I WHERE $1 = 0 OR tetel_kod = $1', v_tabla) USING p_tetel;
    EXECUTE format(
        'INSERT INTO %I (partner_kod, raktar_kod, tetel_kod, %I)'
        ' SELECT COALESCE(f.partner_kod, 0), COALESCE(f.forras_raktar_kod, 0), rm.tetel_kod,'
        '        sum(GREATEST(rm.mennyiseg - rm.mennyiseg_szamlazva, 0))'
        '   FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod'
        '  WHERE f.bizonylat_fajta = $2 AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0'
        '    AND rm.csak_fobizonylat_tetel IN (0, $3) AND rm.tetel_kod IS NOT NULL'
        '    AND ($1 = 0 OR rm.tetel_kod = $1)'
        '  GROUP BY 1, 2, 3'
        ' HAVING sum(GREATEST(rm.mennyiseg - rm.mennyiseg_szamlazva, 0)) > 0', v_tabla, v_oszlop)
    USING p_tetel, CASE WHEN p_foglalas THEN 12 ELSE 11 END, CASE WHEN p_foglalas THEN 2 ELSE 3 END;
    GET DIAGNOSTICS n = ROW_COUNT;
    EXECUTE format(
        'INSERT INTO tetel_raktar (tetel_kod, raktar_kod)'
        ' SELECT DISTINCT tetel_kod, raktar_kod FROM %I WHERE $1 = 0 OR tetel_kod = $1'
        ' ON CONFLICT (tetel_kod, raktar_kod) DO NOTHING', v_tabla)
    USING p_tetel;
    EXECUTE format(
        'UPDATE tetel_raktar tr SET %1$I = x.ossz%2$s'
        '  FROM (SELECT t.kod, COALESCE((SELECT sum(r.%1$I) FROM %3$I r'
        '                                 WHERE r.tetel_kod = t.tetel_kod AND r.raktar_kod = t.raktar_kod), 0) AS ossz'
        '          FROM tetel_raktar t WHERE $1 = 0 OR t.tetel_kod = $1) x'
        ' WHERE tr.kod = x.kod AND (tr.%1$I <> x.ossz%4$s)', v_oszlop, v_szabad, v_tabla, v_szabad_elter)
    USING p_tetel;
    RETURN n;
END
$$;

-- foglalas_rendezes(item, 0 for all): rebuilds the reservations (see above).
CREATE OR REPLACE FUNCTION foglalas_rendezes(p_tetel integer) RETURNS integer
    LANGUAGE sql AS $$ SELECT rendelesek_ujraepitese(p_tetel, true) $$;

-- rendeles_rendezes(item, 0 for all): rebuilds the goods on order (see above).
CREATE OR REPLACE FUNCTION rendeles_rendezes(p_tetel integer) RETURNS integer
    LANGUAGE sql AS $$ SELECT rendelesek_ujraepitese(p_tetel, false) $$;

-- Fills _temp_tetel_rendeles with the pending lines of the live supplier orders of an item into
-- a warehouse (supplier, the order's fulfilment date as expected delivery, open quantity), under
-- a new run number, which it returns.
CREATE OR REPLACE FUNCTION fill_temp_tetel_rendeles(p_tetel integer, p_raktar integer)
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_futas integer := nextval('_temp_tetel_rendeles_lekerdezes_seq');
BEGIN
    INSERT INTO _temp_tetel_rendeles (lekerdezes, partner_kod, datum, mennyiseg)
    SELECT v_futas, f.partner_kod, f.telj_datum, rm.mennyiseg - rm.mennyiseg_szamlazva
      FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod
     WHERE f.bizonylat_fajta = 11 AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0
       AND rm.tetel_kod = p_tetel AND f.forras_raktar_kod = p_raktar
       AND rm.mennyiseg - rm.mennyiseg_szamlazva > 0
     ORDER BY f.telj_datum, rm.kod;
    RETURN v_futas;
END
$$;

-- Sets every sequence of the schema that feeds a key column to the largest value of the
-- columns it feeds (over every table using it, e.g. a document table and its preview copy), so
-- that the next key follows it; a sequence whose columns hold nothing above 0 starts at 1.
-- Returns the number of sequences set.
CREATE OR REPLACE FUNCTION sys_refresh_sequences()
RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    s record;
    o record;
    v_max bigint;
    v_egy bigint;
    v_hasznalt boolean;
    n integer := 0;
BEGIN
    FOR s IN SELECT c.oid, c.oid::regclass::text AS nev
               FROM pg_class c
              WHERE c.relkind = 'S' AND c.relnamespace = current_schema()::regnamespace LOOP
        v_max := NULL;
        v_hasznalt := false;
        FOR o IN
            -- columns whose default draws from the sequence (serial columns and their copies)
            SELECT ad.adrelid::regclass::text AS tabla, a.attname AS oszlop
              FROM pg_depend d
              JOIN pg_attrdef ad ON d.classid = 'pg_attrdef'::regclass AND d.objid = ad.oid
              JOIN pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
             WHERE d.refclassid = 'pg_class'::regclass AND d.refobjid = s.oid
            UNION
            -- identity columns
            SELECT d.refobjid::regclass::text, a.attname
              FROM pg_depend d
              JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
             WHERE d.classid = 'pg_class'::regclass AND d.objid = s.oid AND d.deptype = 'i'
        LOOP
            v_hasznalt := true;
            EXECUTE format('SELECT max(%I)::bigint FROM %s', o.oszlop, o.tabla) INTO v_egy;
            IF v_egy IS NOT NULL AND (v_max IS NULL OR v_egy > v_max) THEN
                v_max := v_egy;
            END IF;
        END LOOP;
        IF v_hasznalt THEN
            IF COALESCE(v_max, 0) >= 1 THEN
                PERFORM setval(s.oid::regclass, v_max, true);
            ELSE
                PERFORM setval(s.oid::regclass, 1, false);
            END IF;
            n := n + 1;
        END IF;
    END LOOP;
    RETURN n;
END
$$;

-- Hands out the next number of a counter (key, warehouse, year) inside the
-- calling transaction: the counter row of szszb_max is created when missing
-- (seeded from the register szszb; an empty szszb_max is first filled from
-- the whole register), locked by the update until the caller's transaction
-- ends, and the number is journalled in szszb. Concurrent callers wait on
-- the counter row, so committed numbers run without gap or repeat; two
-- first allocations of a year both seed through ON CONFLICT DO NOTHING and
-- the second then waits on the first's row.
-- A warehouse linked to another (raktar_nevek.kapcsolt_raktar) counts in the
-- linked warehouse's sequence, whose code comes back in o_raktar_kod.
-- Any failure (a counter beyond seven digits, a journal clash, a deadlock)
-- undoes this call's own changes only and answers o_szam 0, so the caller's
-- transaction stays usable for its own error handling.
CREATE OR REPLACE FUNCTION szszb_kiosztas(p_fajta integer, p_raktar integer, p_ev integer,
                                          OUT o_szam integer, OUT o_raktar_kod integer)
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_kapcsolt integer;
    v_naplo integer;
    v_kor integer;
BEGIN
    o_szam := 0;
    o_raktar_kod := COALESCE(p_raktar, 0);
    BEGIN
        IF o_raktar_kod <> 0 THEN
            SELECT r.kapcsolt_raktar INTO v_kapcsolt FROM raktar_nevek r WHERE r.kod = o_raktar_kod;
            IF COALESCE(v_kapcsolt, 0) <> 0 THEN
                o_raktar_kod := v_kapcsolt;
            END IF;
        END IF;

        -- The counter row is updated (and so locked); a missing one is
        -- created first and the update runs once more.
        FOR v_kor IN 1..2 LOOP
            UPDATE szszb_max m
               SET szam = CASE WHEN m.szam = 0
                               THEN (SELECT COALESCE(max(s.szam), 0) FROM szszb s
                                      WHERE s.bizonylat_fajta = p_fajta AND s.raktar_kod = o_raktar_kod
                                        AND s.ev = p_ev)
                               ELSE m.szam END + 1
             WHERE m.bizonylat_fajta = p_fajta AND m.raktar_kod = o_raktar_kod AND m.ev = p_ev
            RETURNING m.szam INTO o_szam;
            EXIT WHEN FOUND;
            IF v_kor = 2 THEN
                RAISE EXCEPTION 'szszb_max: no counter row';
            END IF;
            IF NOT EXISTS (SELECT 1 FROM szszb_max) THEN
                INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam)
                SELECT s.bizonylat_fajta, s.raktar_kod, s.ev, max(s.szam)
                  FROM szszb s GROUP BY 1, 2, 3 ORDER BY 1, 2, 3
                ON CONFLICT DO NOTHING;
            END IF;
            INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam)
            VALUES (p_fajta, o_raktar_kod, p_ev,
                    (SELECT COALESCE(max(s.szam), 0) FROM szszb s
                      WHERE s.bizonylat_fajta = p_fajta AND s.raktar_kod = o_raktar_kod AND s.ev = p_ev))
            ON CONFLICT DO NOTHING;
        END LOOP;

        INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido)
        VALUES (p_fajta, p_ev, o_szam, o_raktar_kod, current_date, localtime)
        RETURNING szszb.szam INTO v_naplo;
        IF v_naplo IS DISTINCT FROM o_szam THEN
            RAISE EXCEPTION 'szszb: journalled % instead of %', v_naplo, o_szam;
        END IF;
    EXCEPTION WHEN OTHERS THEN
        o_szam := 0;
    END;
END
$$;
