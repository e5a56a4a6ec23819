-- Rows every database needs: the "none" rows with kod 0 that documents and
-- items point at, forint, the VAT keys, payment methods, units, price kinds,
-- the category placeholders of the six levels, and one movement type per
-- document kind with its storno twin.
--
-- Loading the file again changes nothing: rows that exist are left alone
-- (a user may have renamed them), and key sequences only move forward.

-- "None" rows ----------------------------------------------------------------------

INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites)
VALUES ('HUF', 'Magyar forint', 0)
ON CONFLICT DO NOTHING;

INSERT INTO fizetesmod (kod, lang_0000040e, halasztott_fizetesu, hatarido)
VALUES (0, '', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e)
VALUES (0, 0, '')
ON CONFLICT DO NOTHING;

INSERT INTO szallitasmod (kod, lang_0000040e, hasznalatban) VALUES (0, '', 0) ON CONFLICT DO NOTHING;
INSERT INTO uzletkoto (kod, nev) VALUES (0, '-') ON CONFLICT DO NOTHING;
INSERT INTO munkalap_statuszok (kod, statusz, hasznalatban) VALUES (0, '', 0) ON CONFLICT DO NOTHING;
INSERT INTO iso_statusz (kod, lang_0000040e) VALUES (0, '') ON CONFLICT DO NOTHING;
INSERT INTO megjegyzes_szovegreszek (kod, szovegresz) VALUES (0, '') ON CONFLICT DO NOTHING;
INSERT INTO partner_csoport_tetel_kampany (kod, nev) VALUES (0, '') ON CONFLICT DO NOTHING;

INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
VALUES (0, '', 0, 0, '', '', '')
ON CONFLICT DO NOTHING;

INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
VALUES (0, '', 1, 0)
ON CONFLICT DO NOTHING;

INSERT INTO mozgasnem (kod, lang_0000040e, tipus, hasznalatban)
VALUES (0, '', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO termekdij_tipus (kod, nev) VALUES (0, '') ON CONFLICT DO NOTHING;
INSERT INTO termekdij (kod, tipus, csomagolas_neve) VALUES (0, 0, '') ON CONFLICT DO NOTHING;
INSERT INTO tetel_tulajdonsagok (kod, tulajdonsag) VALUES (0, '') ON CONFLICT DO NOTHING;
INSERT INTO tetel_egyedi (kod, egyedi_azonosito, hasznalatban) VALUES (0, '', 0) ON CONFLICT DO NOTHING;

INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs)
VALUES (0, '', 0, 0, 0)
ON CONFLICT DO NOTHING;

-- VAT keys ---------------------------------------------------------------------------

INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, lang_00000409, lang_00000407, alapertelmezett,
                       mentes, eus_tagorszagbeli_ertekesiteshez, forditott_adozas,
                       harmadik_orszagbeli_ertekesiteshez_am, targyi_adomentes)
VALUES (1, 27, '27%', 'VAT 27%', 'MwSt. 27%', 1, 0, 0, 0, 0, 0),
       (2, 18, '18%', 'VAT 18%', 'MwSt. 18%', 0, 0, 0, 0, 0, 0),
       (3, 5, '5%', 'VAT 5%', 'MwSt. 5%', 0, 0, 0, 0, 0, 0),
       (4, 0, 'TAM', 'VAT exempt', 'Steuerfrei', 0, 0, 0, 0, 0, 1),
       (5, 0, 'ÁTK', 'Out of scope of VAT', 'Nicht steuerbar', 0, 1, 0, 0, 0, 0),
       (6, 0, 'KBA', 'Intra-Community supply', 'Innergemeinschaftliche Lieferung', 0, 0, 1, 0, 0, 0),
       (7, 0, 'EAM', 'Export outside the EU', 'Ausfuhr', 0, 0, 0, 0, 1, 0),
       (8, 0, 'FAD', 'Reverse charge', 'Umkehrung der Steuerschuld', 0, 0, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- Payment methods -----------------------------------------------------------------------

INSERT INTO fizetesmod (kod, lang_0000040e, lang_00000409, lang_00000407, halasztott_fizetesu, hatarido,
                        keszpenzes, bankkartya, postakoltseg, alapertelmezett)
VALUES (1, 'Készpénz', 'Cash', 'Bar', 0, 0, 1, 0, 0, 1),
       (2, 'Átutalás', 'Bank transfer', 'Überweisung', 1, 8, 0, 0, 0, 0),
       (3, 'Bankkártya', 'Bank card', 'Bankkarte', 0, 0, 0, 1, 0, 0),
       (4, 'Utánvét', 'Cash on delivery', 'Nachnahme', 0, 0, 0, 0, 1, 0)
ON CONFLICT DO NOTHING;

-- Units and price kinds ------------------------------------------------------------------

INSERT INTO mennyisegi_egyseg (kod, lang_0000040e, lang_00000409, lang_00000407, alapertelmezett, nav_code)
VALUES (1, 'db', 'pcs', 'Stk', 1, 'PIECE'),
       (2, 'kg', 'kg', 'kg', 0, 'KILOGRAM'),
       (3, 'l', 'l', 'l', 0, 'LITER'),
       (4, 'm', 'm', 'm', 0, 'METER'),
       (5, 'óra', 'hour', 'Std', 0, 'HOUR'),
       (6, 'csomag', 'pack', 'Pck', 0, 'PACK')
ON CONFLICT DO NOTHING;

INSERT INTO egysegarak (kod, lang_0000040e, lang_00000409, lang_00000407, deviza_nev, alapertelmezett)
VALUES (1, 'Kiskereskedelmi ár', 'Retail price', 'Einzelhandelspreis', 'HUF', 1),
       (2, 'Nagykereskedelmi ár', 'Wholesale price', 'Großhandelspreis', 'HUF', 0)
ON CONFLICT DO NOTHING;

-- Category placeholders, one per level ---------------------------------------------------

INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod)
SELECT szint, '< üres >', 1, 0
  FROM generate_series(1, 6) AS szint
 WHERE NOT EXISTS (SELECT 1 FROM tetel_fajtak f WHERE f.fajta_kod = szint AND f.ures = 1)
 ORDER BY szint;

-- Movement types of the document kinds ----------------------------------------------------
-- tipus: 1 receipt, 2 issue, 3 between warehouses;
-- bizonylat_kapcsolat: the document kind the type is limited to (0 any).

INSERT INTO mozgasnem (kod, lang_0000040e, lang_00000409, lang_00000407, tipus, bizonylat_kapcsolat)
VALUES (1, 'Raktári bevét', 'Goods receipt', 'Wareneingang', 1, 0),
       (2, 'Raktári kiadás', 'Goods issue', 'Warenausgang', 2, 0),
       (3, 'Raktárközi mozgás', 'Transfer between warehouses', 'Umlagerung', 3, 0),
       (4, 'Nyugtás értékesítés', 'Sale with receipt', 'Verkauf mit Quittung', 2, 3),
       (5, 'Szállítólevelés értékesítés', 'Sale with delivery note', 'Verkauf mit Lieferschein', 2, 4),
       (6, 'Számlás értékesítés', 'Sale with invoice', 'Verkauf mit Rechnung', 2, 5),
       (7, 'Bizományba adás', 'Consignment hand-over', 'Kommissionsübergabe', 3, 2),
       (8, 'Gyártási felhasználás', 'Production consumption', 'Produktionsverbrauch', 2, 8),
       (9, 'Projekt felhasználás', 'Project consumption', 'Projektverbrauch', 2, 13),
       (10, 'Felvásárlás', 'Purchase ticket', 'Ankauf', 1, 14),
       (11, 'Export értékesítés', 'Export sale', 'Exportverkauf', 2, 18)
ON CONFLICT DO NOTHING;

-- Key sequences: past the rows above, never backwards.
DO $$
DECLARE
    t record;
    seq text;
    legnagyobb bigint;
BEGIN
    FOR t IN SELECT * FROM (VALUES
            ('raktar_nevek', 'kod'), ('fizetesmod', 'kod'), ('afa_kulcs', 'kod'), ('szallitasmod', 'kod'),
            ('uzletkoto', 'kod'), ('munkalap_statuszok', 'kod'), ('iso_statusz', 'kod'),
            ('megjegyzes_szovegreszek', 'kod'), ('partner_csoport_tetel_kampany', 'kod'),
            ('partner', 'kod'), ('mozgasnem', 'kod'), ('termekdij_tipus', 'kod'), ('termekdij', 'kod'),
            ('tetel_tulajdonsagok', 'kod'), ('tetel_egyedi', 'kod'), ('tetel', 'kod'),
            ('mennyisegi_egyseg', 'kod'), ('egysegarak', 'kod')) AS v(tabla, oszlop)
    LOOP
        seq := pg_get_serial_sequence(t.tabla, t.oszlop);
        EXECUTE format('SELECT coalesce(max(%I), 0) FROM %I', t.oszlop, t.tabla) INTO legnagyobb;
        IF legnagyobb > 0 THEN
            EXECUTE format('SELECT setval(%L, %s, true) FROM %s'
                           ' WHERE (is_called AND last_value < %s) OR (NOT is_called AND last_value <= %s)',
                           seq, legnagyobb, seq, legnagyobb, legnagyobb);
        END IF;
    END LOOP;
END $$;

-- The storno twins of the movement types above.
SELECT sztorno_mozgasnem_frissites();
