-- Costs of lines that do not move stock themselves.
--
-- An invoice line made from a delivery-note line (szallitos_tetel_kod) moves no stock: the
-- delivery note moved it. Its cost is still the cost the goods left the warehouse with, so
-- the line carries that line's unit costs (forras_raktar_atlagar, forras_raktar_fifo_ar,
-- cel_raktar_fifo_ar) and its FIFO values are those prices times its own quantity; the
-- profit of the customer invoice register and the profit analysis are computed from them.
-- They are taken here, when the line is written, whatever the writer sent, so that no list
-- has to repair them before it reads. A source line that does not move stock itself (an
-- order line, an advance line) carries no cost and lends none.

-- price × quantity at the value columns' two decimals, halves to the even cent (the
-- program's rounding of money at rest).
CREATE OR REPLACE FUNCTION raktar_mozgas_fifo_ertek(ar numeric, menny numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
               WHEN ar IS NULL OR menny IS NULL THEN NULL
               WHEN abs(ar * menny * 100 - trunc(ar * menny * 100)) = 0.5
                   THEN (trunc(ar * menny * 100)
                         + CASE WHEN mod(trunc(ar * menny * 100), 2) = 0 THEN 0 ELSE sign(ar * menny) END) / 100
               ELSE round(ar * menny, 2)
           END
$$;

CREATE OR REPLACE FUNCTION raktar_mozgas_szallitos_koltseg_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    forras record;
BEGIN
    IF COALESCE(NEW.szallitos_tetel_kod, 0) = 0 OR COALESCE(NEW.csak_fobizonylat_tetel, 0) = 0 THEN
        RETURN NEW;
    END IF;
    SELECT forras_raktar_atlagar, forras_raktar_fifo_ar, cel_raktar_fifo_ar INTO forras
      FROM raktar_mozgas
     WHERE kod = NEW.szallitos_tetel_kod AND csak_fobizonylat_tetel = 0 AND kod <> NEW.kod;
    IF FOUND THEN
        NEW.forras_raktar_atlagar := COALESCE(forras.forras_raktar_atlagar, NEW.forras_raktar_atlagar);
        NEW.forras_raktar_fifo_ar := COALESCE(forras.forras_raktar_fifo_ar, NEW.forras_raktar_fifo_ar);
        NEW.cel_raktar_fifo_ar := COALESCE(forras.cel_raktar_fifo_ar, NEW.cel_raktar_fifo_ar);
    END IF;
    NEW.forras_raktar_fifo_ertek := raktar_mozgas_fifo_ertek(NEW.forras_raktar_fifo_ar, NEW.mennyiseg);
    NEW.cel_raktar_fifo_ertek := raktar_mozgas_fifo_ertek(NEW.cel_raktar_fifo_ar, NEW.mennyiseg);
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_szallitos_koltseg
    BEFORE INSERT OR UPDATE OF szallitos_tetel_kod, csak_fobizonylat_tetel, mennyiseg, forras_raktar_fifo_ar,
        cel_raktar_fifo_ar
    ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_szallitos_koltseg_trg();

-- When a delivery-note line's costs are written again (the average-cost replay atlagar_tetel),
-- the invoice lines made from it follow.
CREATE OR REPLACE FUNCTION raktar_mozgas_szallitos_koltseg_kovet_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE raktar_mozgas
       SET forras_raktar_atlagar = COALESCE(NEW.forras_raktar_atlagar, forras_raktar_atlagar),
           forras_raktar_fifo_ar = COALESCE(NEW.forras_raktar_fifo_ar, forras_raktar_fifo_ar),
           cel_raktar_fifo_ar = COALESCE(NEW.cel_raktar_fifo_ar, cel_raktar_fifo_ar)
     WHERE szallitos_tetel_kod = NEW.kod AND csak_fobizonylat_tetel <> 0 AND kod <> NEW.kod
       AND (forras_raktar_atlagar IS DISTINCT FROM COALESCE(NEW.forras_raktar_atlagar, forras_raktar_atlagar)
            OR forras_raktar_fifo_ar IS DISTINCT FROM COALESCE(NEW.forras_raktar_fifo_ar, forras_raktar_fifo_ar)
            OR cel_raktar_fifo_ar IS DISTINCT FROM COALESCE(NEW.cel_raktar_fifo_ar, cel_raktar_fifo_ar));
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_szallitos_koltseg_kovet
    AFTER UPDATE OF forras_raktar_atlagar, forras_raktar_fifo_ar, cel_raktar_fifo_ar ON raktar_mozgas
    FOR EACH ROW
    WHEN (NEW.csak_fobizonylat_tetel = 0
          AND (NEW.forras_raktar_atlagar IS DISTINCT FROM OLD.forras_raktar_atlagar
               OR NEW.forras_raktar_fifo_ar IS DISTINCT FROM OLD.forras_raktar_fifo_ar
               OR NEW.cel_raktar_fifo_ar IS DISTINCT FROM OLD.cel_raktar_fifo_ar))
    EXECUTE FUNCTION raktar_mozgas_szallitos_koltseg_kovet_trg();

-- Lines written before their delivery-note line's costs were carried whole: repaired once;
-- rows already in step are left alone, so running this again changes nothing.
UPDATE raktar_mozgas rm
   SET forras_raktar_fifo_ar = COALESCE(sz.forras_raktar_fifo_ar, rm.forras_raktar_fifo_ar),
       cel_raktar_fifo_ar = COALESCE(sz.cel_raktar_fifo_ar, rm.cel_raktar_fifo_ar)
  FROM raktar_mozgas sz
 WHERE sz.kod = rm.szallitos_tetel_kod AND sz.csak_fobizonylat_tetel = 0 AND sz.kod <> rm.kod
   AND rm.csak_fobizonylat_tetel <> 0 AND COALESCE(rm.szallitos_tetel_kod, 0) <> 0
   AND (rm.forras_raktar_fifo_ar IS DISTINCT FROM COALESCE(sz.forras_raktar_fifo_ar, rm.forras_raktar_fifo_ar)
        OR rm.cel_raktar_fifo_ar IS DISTINCT FROM COALESCE(sz.cel_raktar_fifo_ar, rm.cel_raktar_fifo_ar)
        OR rm.forras_raktar_fifo_ertek IS DISTINCT FROM
               raktar_mozgas_fifo_ertek(COALESCE(sz.forras_raktar_fifo_ar, rm.forras_raktar_fifo_ar), rm.mennyiseg)
        OR rm.cel_raktar_fifo_ertek IS DISTINCT FROM
               raktar_mozgas_fifo_ertek(COALESCE(sz.cel_raktar_fifo_ar, rm.cel_raktar_fifo_ar), rm.mennyiseg));
