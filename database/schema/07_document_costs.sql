-- Costs of lines that do not move stock themselves.
--
-- An invoice line made from a delivery-note line (szallitos_tetel_kod) moves no stock: the
-- delivery note moved it. Its cost is still the cost the goods left the warehouse with, so
-- the line carries that line's unit costs (forras_raktar_atlagar, forras_raktar_fifo_ar);
-- the profit of the customer invoice register is computed from them. They are taken here,
-- when the line is written, whatever the writer sent. A source line that does not move stock
-- itself (an order line, an advance line) carries no cost and lends none.

CREATE OR REPLACE FUNCTION raktar_mozgas_szallitos_koltseg_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    forras record;
BEGIN
    IF COALESCE(NEW.szallitos_tetel_kod, 0) = 0 OR COALESCE(NEW.csak_fobizonylat_tetel, 0) = 0 THEN
        RETURN NEW;
    END IF;
    SELECT forras_raktar_atlagar, forras_raktar_fifo_ar INTO forras
      FROM raktar_mozgas
     WHERE kod = NEW.szallitos_tetel_kod AND csak_fobizonylat_tetel = 0 AND kod <> NEW.kod;
    IF FOUND THEN
        NEW.forras_raktar_atlagar := COALESCE(forras.forras_raktar_atlagar, NEW.forras_raktar_atlagar);
        NEW.forras_raktar_fifo_ar := COALESCE(forras.forras_raktar_fifo_ar, NEW.forras_raktar_fifo_ar);
    END IF;
    RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_szallitos_koltseg
    BEFORE INSERT OR UPDATE OF szallitos_tetel_kod, csak_fobizonylat_tetel
    ON raktar_mozgas FOR EACH ROW EXECUTE FUNCTION raktar_mozgas_szallitos_koltseg_trg();

-- When a delivery-note line's costs are written again (the average-cost replay atlagar_tetel),
-- the invoice lines made from it follow.
CREATE OR REPLACE FUNCTION raktar_mozgas_szallitos_koltseg_kovet_trg()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE raktar_mozgas
       SET forras_raktar_atlagar = COALESCE(NEW.forras_raktar_atlagar, forras_raktar_atlagar),
           forras_raktar_fifo_ar = COALESCE(NEW.forras_raktar_fifo_ar, forras_raktar_fifo_ar)
     WHERE szallitos_tetel_kod = NEW.kod AND csak_fobizonylat_tetel <> 0 AND kod <> NEW.kod
       AND (forras_raktar_atlagar IS DISTINCT FROM COALESCE(NEW.forras_raktar_atlagar, forras_raktar_atlagar)
            OR forras_raktar_fifo_ar IS DISTINCT FROM COALESCE(NEW.forras_raktar_fifo_ar, forras_raktar_fifo_ar));
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER raktar_mozgas_szallitos_koltseg_kovet
    AFTER UPDATE OF forras_raktar_atlagar, forras_raktar_fifo_ar ON raktar_mozgas
    FOR EACH ROW
    WHEN (NEW.csak_fobizonylat_tetel = 0
          AND (NEW.forras_raktar_atlagar IS DISTINCT FROM OLD.forras_raktar_atlagar
               OR NEW.forras_raktar_fifo_ar IS DISTINCT FROM OLD.forras_raktar_fifo_ar))
    EXECUTE FUNCTION raktar_mozgas_szallitos_koltseg_kovet_trg();
