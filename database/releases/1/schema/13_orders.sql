-- Orders: goods arriving against supplier orders.
--
-- A goods-receipt line (kinds 1 and 101) made from a supplier-order line names that line in
-- szallitos_tetel_kod. Its quantity counts as arrived on the order line (mennyiseg_szamlazva)
-- and is kept on the receipt line itself (mennyiseg_rendelesre_erkezett), in the receipt's own
-- transaction, whichever way the line was written (converter, loading into the entry window,
-- storno): the rebuild of the goods on order and the closing of an order read both. What a
-- line booked is what it holds in mennyiseg_rendelesre_erkezett, so that a changed or deleted
-- line takes back exactly that, even when its document header is already gone.

-- The supplier-order line a receipt line of a document arrives on, 0 when none: the line must
-- belong to a receipt and name a line of a supplier order.
CREATE OR REPLACE FUNCTION rendelesre_erkezo_sor(p_fej_kod integer, p_szallitos_tetel_kod integer)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT COALESCE((
        SELECT rm.kod
          FROM raktar_mozgas_fej f, raktar_mozgas rm JOIN raktar_mozgas_fej rf ON rf.kod = rm.fej_kod
         WHERE f.kod = p_fej_kod AND f.bizonylat_fajta IN (1, 101)
           AND rm.kod = p_szallitos_tetel_kod AND rf.bizonylat_fajta = 11), 0)
$$;

-- The order line's key when a line that booked an arrival on it still points at it, else 0.
CREATE OR REPLACE FUNCTION rendelesre_erkezett_sor(p_szallitos_tetel_kod integer, p_erkezett numeric)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN COALESCE(p_erkezett, 0) = 0 OR COALESCE(p_szallitos_tetel_kod, 0) = 0 THEN 0
                ELSE COALESCE((SELECT rm.kod FROM raktar_mozgas rm JOIN raktar_mozgas_fej rf ON rf.kod = rm.fej_kod
                                WHERE rm.kod = p_szallitos_tetel_kod AND rf.bizonylat_fajta = 11), 0) END
$$;

CREATE OR REPLACE FUNCTION rendelesre_erkezes_konyvel(p_sor integer, p_mennyiseg numeric)
RETURNS void LANGUAGE sql AS $$
    UPDATE raktar_mozgas SET mennyiseg_szamlazva = mennyiseg_szamlazva + p_mennyiseg
     WHERE kod = p_sor AND p_mennyiseg <> 0
$$;

CREATE OR REPLACE FUNCTION raktar_mozgas_rendelesre_erkezes_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_regi integer := 0;
    v_uj integer := 0;
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        v_regi := rendelesre_erkezett_sor(OLD.szallitos_tetel_kod, OLD.mennyiseg_rendelesre_erkezett);
        IF v_regi <> 0 THEN
            PERFORM rendelesre_erkezes_konyvel(v_regi, -OLD.mennyiseg_rendelesre_erkezett);
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND v_regi <> 0 THEN
        NEW.mennyiseg_rendelesre_erkezett := COALESCE(NEW.mennyiseg_rendelesre_erkezett, 0) - OLD.mennyiseg_rendelesre_erkezett;
    END IF;
    IF COALESCE(NEW.szallitos_tetel_kod, 0) <> 0 THEN
        v_uj := rendelesre_erkezo_sor(NEW.fej_kod, NEW.szallitos_tetel_kod);
    END IF;
    IF v_uj <> 0 THEN
        -- a copied line (a storno) brings the cancelled line's arrival along: it books its own
        PERFORM rendelesre_erkezes_konyvel(v_uj, COALESCE(NEW.mennyiseg, 0));
        NEW.mennyiseg_rendelesre_erkezett := CASE WHEN TG_OP = 'INSERT' THEN 0
                                                  ELSE COALESCE(NEW.mennyiseg_rendelesre_erkezett, 0) END
                                             + COALESCE(NEW.mennyiseg, 0);
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_rendelesre_erkezes
    BEFORE INSERT OR UPDATE OF fej_kod, mennyiseg, szallitos_tetel_kod
    ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_rendelesre_erkezes_trg();

CREATE OR REPLACE TRIGGER raktar_mozgas_rendelesre_erkezes_torles
    AFTER DELETE ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_rendelesre_erkezes_trg();

-- Sales of an item from a warehouse for the stock-level optimiser: the lines of live documents
-- (neither cancelling nor cancelled) that take the item out of the warehouse to outside,
-- dated between the two days; each line is one sale.
CREATE OR REPLACE FUNCTION _ertekesitett_sorok(p_raktar integer, p_tetel integer, p_datum1 date, p_datum2 date)
RETURNS TABLE (mennyiseg numeric) LANGUAGE sql STABLE AS $$
    SELECT rm.mennyiseg
      FROM raktar_mozgas rm
      JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod
      LEFT JOIN mozgasnem m ON m.kod = f.mozgasnem_kod
     WHERE rm.tetel_kod = p_tetel AND rm.forras_raktar_kod = p_raktar AND COALESCE(rm.cel_raktar_kod, 0) = 0
       AND rm.csak_fobizonylat_tetel = 0
       AND f.datum BETWEEN p_datum1 AND p_datum2
       AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0
       AND bizonylat_keszlet_irany(f.bizonylat_fajta, m.tipus) = 2
$$;

-- The item's total quantity sold in the period; null when nothing was sold.
CREATE OR REPLACE FUNCTION _get_osszes_ert_menny(p_raktar integer, p_tetel integer, p_datum1 date, p_datum2 date)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT sum(mennyiseg) FROM _ertekesitett_sorok(p_raktar, p_tetel, p_datum1, p_datum2)
$$;

-- The largest quantity sold at one time (one line) that was sold at least p_alkalom times in
-- the period; null when no quantity was sold that often.
CREATE OR REPLACE FUNCTION _get_legnagyobb_ert_menny_min_alkalommal(p_raktar integer, p_tetel integer, p_datum1 date,
                                                                    p_datum2 date, p_alkalom integer)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT max(mennyiseg)
      FROM (SELECT mennyiseg FROM _ertekesitett_sorok(p_raktar, p_tetel, p_datum1, p_datum2)
             GROUP BY mennyiseg HAVING count(*) >= GREATEST(p_alkalom, 1)) x
$$;
