-- A firm at scale for the benchmarks, version 1 (the benchmarks keep it as the
-- template database lumaro_scale_v1; a change here must raise the version in
-- bench/scale_firm.h). Loaded into a copy of the schema-and-seed template:
--
--   200,000 items with prices, barcodes and categories, 20,000 partners,
--   3 warehouses, a cash desk, 180,000 documents over the three years up to
--   today (goods receipts, delivery notes, invoices, every 50th invoice
--   cancelled by a storno invoice), every third invoice paid in cash,
--   1,000,000 movement lines written in date order with the stock triggers on,
--   text snapshots of every header and line, accented names and remarks.
--
-- Every value comes from a hash of the row's number and the fixed seed below,
-- so each load gives the same firm. Takes a few minutes.

SET client_min_messages = warning;
SET synchronous_commit = off;

-- The fixed seed of every "random" choice.
CREATE FUNCTION pg_temp.h(g bigint, salt integer) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT abs(hashint8(g * 1000003 + salt + 424242)) $$;

-- Documents: 180,000 in date order over the last three years. Of every ten
-- 2 are goods receipts (12 lines), 1 a delivery note, 7 invoices (1–7 lines);
-- number 9 of every fifty cancels number 8 (its storno invoice).
CREATE FUNCTION pg_temp.doc_fajta(g bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN g % 10 IN (0, 1) THEN 1 WHEN g % 10 = 2 THEN 4 ELSE 5 END $$;
CREATE FUNCTION pg_temp.doc_storno(g bigint) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$ SELECT g % 50 = 9 $$;
CREATE FUNCTION pg_temp.doc_lines(g bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN g % 10 IN (0, 1) THEN 12
               WHEN g % 50 = 9 THEN (1 + pg_temp.h(g - 1, 1) % 7)::integer
               ELSE (1 + pg_temp.h(g, 1) % 7)::integer END $$;
-- The item of line l of document g (a storno takes its invoice's lines);
-- every twentieth line of every document is the one busy item, 100000.
CREATE FUNCTION pg_temp.line_item(g bigint, l integer) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN (g * 13 + l) % 20 = 0 THEN 100000
               ELSE (1 + pg_temp.h(CASE WHEN g % 50 = 9 THEN g - 1 ELSE g END * 16 + l, 2) % 200000)::integer END $$;
CREATE FUNCTION pg_temp.line_qty(g bigint, l integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN g % 10 IN (0, 1) THEN (50 + pg_temp.h(g * 16 + l, 3) % 450)::numeric
               WHEN g % 50 = 9 THEN -(1 + pg_temp.h((g - 1) * 16 + l, 3) % 5)::numeric
               ELSE (1 + pg_temp.h(g * 16 + l, 3) % 5)::numeric END $$;
CREATE FUNCTION pg_temp.doc_date(g bigint) RETURNS date LANGUAGE sql STABLE AS
$$ SELECT (current_date - 1095) + (g * 1095 / 180000)::integer $$;
CREATE FUNCTION pg_temp.doc_partner(g bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT (1 + pg_temp.h(CASE WHEN g % 50 = 9 THEN g - 1 ELSE g END, 4) % 20000)::integer $$;
CREATE FUNCTION pg_temp.doc_raktar(g bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT (1 + pg_temp.h(CASE WHEN g % 50 = 9 THEN g - 1 ELSE g END, 5) % 3)::integer $$;
-- VAT key and net price of an item (as the item rows below have them).
CREATE FUNCTION pg_temp.item_afa(t integer) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN t % 3 = 0 THEN 1 WHEN t % 3 = 1 THEN 3 ELSE 1 END $$;
CREATE FUNCTION pg_temp.afa_rate(k integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE k WHEN 1 THEN 27 WHEN 2 THEN 18 WHEN 3 THEN 5 ELSE 0 END::numeric $$;
CREATE FUNCTION pg_temp.item_price(t integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT (100 + t % 900)::numeric $$;

-- Settings, warehouses, the cash desk, categories -------------------------------------

INSERT INTO _setup (userid, datareclimit, szamla_mozgasnem) VALUES ('admin', 50, 6);
-- Loading in date order still lets a line issue stock received later the
-- same day; negative stock is allowed while loading, then refused again.
UPDATE _setup_main SET minusz_keszlet = 1, egysegar_tizedes_jegyeinek_szama = 2;
UPDATE tulajdonos SET nev1 = 'Nagyüzem Kereskedelmi Zrt.', iszam = '1138', telepules = 'Budapest',
       utca = 'Árpád fejedelem útja 12.', adoszam = '12345676-2-41';
INSERT INTO tulajdonos (kod, nev1, iszam, telepules, utca, adoszam)
SELECT 1, 'Nagyüzem Kereskedelmi Zrt.', '1138', 'Budapest', 'Árpád fejedelem útja 12.', '12345676-2-41'
 WHERE NOT EXISTS (SELECT 1 FROM tulajdonos);
INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban)
SELECT 'Rendszergazda', 'admin', '', 1, 1 WHERE NOT EXISTS (SELECT 1 FROM munkatars WHERE userid = 'admin');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
VALUES (1, 'Központi raktár', 1, 1), (2, 'Győri üzlet', 1, 1), (3, 'Szegedi bizományos', 1, 1)
ON CONFLICT (kod) DO NOTHING;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, alapertelmezett, deviza_nev) VALUES (1, 'Házipénztár', 1, 1, 'HUF')
ON CONFLICT (kod) DO NOTHING;
SELECT setval(pg_get_serial_sequence('penzeszkoz_nevek', 'kod'), 10);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e)
SELECT 1000 + g, 1 + g % 3,
       (ARRAY['Kéziszerszám', 'Kötőelem', 'Festék', 'Csempe', 'Öntözés', 'Világítás', 'Fürdőszoba', 'Kert',
              'Élelmiszer', 'Irodaszer'])[1 + g % 10] || ' ' || g
  FROM generate_series(1, 30) g;

-- Items --------------------------------------------------------------------------------

-- The default barcode and the price rows are written in one go after the
-- items, not row by row by the item triggers.
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_egysegar_sorok;
-- (the foreign-key checks of the rows below plan their look-up once: with
-- statistics, by index)
INSERT INTO tetel (kod, lang_0000040e, sor2, vonalkod, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs,
                   mennyisegi_egyseg, tetel_azonosito_kod, fajta1, utolsobeszerzesiar)
SELECT g,
       (ARRAY['Kalapács', 'Csavarhúzó', 'Szög', 'Fogó', 'Kalap nagy', 'Zsinór', 'Ábécé füzet', 'Öntözőkanna',
              'Csempe fehér', 'Olaj étkezési', 'Égő LED', 'Ülőke', 'Ütvefúró', 'Őrlő', 'Űrtartalom mérő'])[1 + g % 15]
       || ' ' || g,
       'Sor ' || (g % 1000), '599' || lpad(g::text, 10, '0'), 'SZK' || g,
       CASE WHEN g % 25 = 0 THEN 0 ELSE 1 END, 1, pg_temp.item_afa(g), 1, '1234', 1001 + 3 * (g % 10),
       pg_temp.item_price(g) * 0.7
  FROM generate_series(1, 200000) g;
SELECT setval(pg_get_serial_sequence('tetel', 'kod'), 200000);
ANALYZE tetel;
INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett) SELECT kod, vonalkod, 1 FROM tetel WHERE kod <> 0;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
SELECT t.kod, e.kod,
       CASE WHEN e.kod = 1 THEN pg_temp.item_price(t.kod) ELSE 0 END,
       CASE WHEN e.kod = 1 THEN round(pg_temp.item_price(t.kod) * (100 + pg_temp.afa_rate(t.afa_kulcs)) / 100, 4) ELSE 0 END,
       t.afa_kulcs
  FROM tetel t, egysegarak e WHERE t.kod <> 0
ON CONFLICT (tetel_kod, egysegar_kod) DO NOTHING;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_egysegar_sorok;
ANALYZE tetel; ANALYZE tetel_vonalkod; ANALYZE tetel_egysegar;

-- Partners -----------------------------------------------------------------------------

INSERT INTO partner (kod, nev, iszam, telepules, cim, telefon, adoszam, fizetesmod, hasznalatban, partner_tipus)
SELECT g,
       (ARRAY['Kovács', 'Szabó', 'Tóth', 'Nagy', 'Horváth', 'Varga', 'Kiss', 'Molnár', 'Németh', 'Farkas',
              'Balogh', 'Papp', 'Takács', 'Juhász', 'Lakatos', 'Mészáros', 'Oláh', 'Simon', 'Rácz', 'Fekete',
              'Ábrahám', 'Ördög', 'Üveges', 'Érsek', 'Csüllög'])[1 + g % 25]
       || (ARRAY[' és Társa Kft.', ' Bt.', ' Zrt.', ' Építő Kft.', ' Kereskedőház', ' Család'])[1 + (g / 25) % 6]
       || ' ' || g,
       lpad((1000 + g % 8999)::text, 4, '0'),
       (ARRAY['Budapest', 'Győr', 'Szeged', 'Pécs', 'Debrecen', 'Miskolc', 'Székesfehérvár', 'Nyíregyháza', 'Érd',
              'Kecskemét', 'Sopron', 'Eger'])[1 + g % 12],
       (ARRAY['Fő utca', 'Kossuth Lajos utca', 'Petőfi Sándor utca', 'Ady Endre út', 'Árpád tér', 'Széchenyi tér'])
           [1 + g % 6] || ' ' || (1 + g % 120) || '.',
       '+36 1 555 ' || lpad((g % 10000)::text, 4, '0'),
       lpad((10000000 + g)::text, 8, '0') || '-2-' || lpad((2 + g % 40)::text, 2, '0'),
       CASE WHEN g % 3 = 0 THEN 1 ELSE 2 END, 1, 1
  FROM generate_series(1, 20000) g;
SELECT setval(pg_get_serial_sequence('partner', 'kod'), 20000);
ANALYZE partner;

-- Document headers ---------------------------------------------------------------------

INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod, mozgasnem_kod,
                               datum, ido, kelte, telj_datum, fiz_hatarido, fizetesmod_kod, penzeszkoz_kod,
                               forras_raktar_kod, cel_raktar_kod, deviza_nev, deviza_arfolyam, megjegyzes,
                               nav_kuldendo, c_userid, c_date, c_time)
SELECT d.g, d.fajta, '', '', pg_temp.doc_partner(d.g),
       CASE d.fajta WHEN 1 THEN 1 WHEN 4 THEN 5 ELSE 6 END,
       d.datum, time '08:00' + (d.g % 600) * interval '1 minute', d.datum, d.datum,
       d.datum + CASE WHEN pg_temp.doc_partner(d.g) % 3 = 0 THEN 0 ELSE 8 END,
       CASE WHEN pg_temp.doc_partner(d.g) % 3 = 0 THEN 1 ELSE 2 END,
       CASE WHEN pg_temp.doc_partner(d.g) % 3 = 0 AND d.fajta = 5 THEN 1 ELSE 0 END,
       CASE WHEN d.fajta = 1 THEN 0 ELSE pg_temp.doc_raktar(d.g) END,
       CASE WHEN d.fajta = 1 THEN pg_temp.doc_raktar(d.g) ELSE 0 END,
       'HUF', 1,
       CASE WHEN d.g % 7 = 0 THEN 'Szállítás előtt telefonáljon! Kapukód: ' || (d.g % 997)
            WHEN d.g % 7 = 1 THEN 'Átvétel a hátsó bejáratnál, rámpa ' || (d.g % 5)
            WHEN d.g % 7 = 2 THEN 'Rendelésszám: RND-' || d.g
            ELSE '' END,
       CASE WHEN d.fajta = 5 THEN 1 ELSE 0 END, 'admin', d.datum, time '08:00'
  FROM (SELECT g, pg_temp.doc_fajta(g) AS fajta, pg_temp.doc_date(g) AS datum FROM generate_series(1, 180000) g) d
 ORDER BY d.g;
SELECT setval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'), 180000);
ANALYZE raktar_mozgas_fej;

-- Numbers: per kind and year in date order ("2025/0000123"); the stock number
-- of every document from one series per year.
UPDATE raktar_mozgas_fej f
   SET bizonylatszam = n.ev || '/' || lpad(n.szam::text, 7, '0'),
       raktar_mozgas_bizonylat = 'R' || n.ev || '/' || lpad(n.rszam::text, 7, '0')
  FROM (SELECT kod, extract(year FROM kelte)::integer AS ev,
               row_number() OVER (PARTITION BY bizonylat_fajta, extract(year FROM kelte) ORDER BY kod) AS szam,
               row_number() OVER (PARTITION BY extract(year FROM kelte) ORDER BY kod) AS rszam
          FROM raktar_mozgas_fej WHERE kod BETWEEN 1 AND 180000) n
 WHERE f.kod = n.kod;
INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum)
SELECT bizonylat_fajta, extract(year FROM kelte)::integer, substr(bizonylatszam, 6)::integer, 0, kelte
  FROM raktar_mozgas_fej WHERE kod BETWEEN 1 AND 180000 ORDER BY kod;
INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam)
SELECT bizonylat_fajta, raktar_kod, ev, max(szam) FROM szszb GROUP BY 1, 2, 3
ON CONFLICT (bizonylat_fajta, raktar_kod, ev) DO UPDATE SET szam = EXCLUDED.szam;

-- Stornos: both headers point at each other.
UPDATE raktar_mozgas_fej s
   SET sztornozott_bizonylat_kod = o.kod, sztornozott_bizonylat = o.bizonylatszam,
       megjegyzes = 'Sztornó oka: hibás számlázás'
  FROM raktar_mozgas_fej o
 WHERE s.kod % 50 = 9 AND s.kod <= 180000 AND o.kod = s.kod - 1;
UPDATE raktar_mozgas_fej o
   SET sztornozo_bizonylat_kod = s.kod, sztornozo_bizonylat = s.bizonylatszam
  FROM raktar_mozgas_fej s
 WHERE s.kod % 50 = 9 AND s.kod <= 180000 AND o.kod = s.kod - 1;

-- Lines, in date order, each booked by the stock triggers ----------------------------

-- Lines of documents p_from..p_to, in date order. Loaded in slices with the
-- statistics renewed in between: the stock triggers plan their look-ups
-- against what the tables hold, and a plan made while they were empty would
-- scan every row that came before.
CREATE FUNCTION pg_temp.lines(p_from integer, p_to integer) RETURNS void LANGUAGE sql AS $lines$
INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, forras_raktar_kod, cel_raktar_kod,
                           raktar_mozgas_bizonylat, afakulcs, netto_egysegar, brutto_egysegar, netto_egysegar_huf,
                           brutto_egysegar_huf, netto_osszeg, brutto_osszeg, netto_arbevetel, brutto_arbevetel,
                           netto_osszeg_huf, brutto_osszeg_huf, netto_arbevetel_huf, brutto_arbevetel_huf, tetel_tipus,
                           megjegyzes)
SELECT x.g, x.t, x.q, 1,
       CASE WHEN x.fajta = 1 THEN 0 ELSE x.r END, CASE WHEN x.fajta = 1 THEN x.r ELSE 0 END,
       x.rmb, x.afa, x.p, x.bp, x.p, x.bp,
       round(x.q * x.p, 2), round(x.q * x.bp, 2), round(x.q * x.p, 2), round(x.q * x.bp, 2),
       round(x.q * x.p, 2), round(x.q * x.bp, 2), round(x.q * x.p, 2), round(x.q * x.bp, 2), 1,
       CASE WHEN (x.g + x.l) % 11 = 0 THEN 'Sérült csomagolás, árengedménnyel' ELSE NULL END
  FROM (SELECT d.g, l, f.raktar_mozgas_bizonylat AS rmb, pg_temp.doc_fajta(d.g) AS fajta, pg_temp.doc_raktar(d.g) AS r, pg_temp.line_item(d.g, l) AS t,
               pg_temp.line_qty(d.g, l) AS q, pg_temp.item_afa(pg_temp.line_item(d.g, l)) AS afa,
               CASE WHEN pg_temp.doc_fajta(d.g) = 1 THEN round(pg_temp.item_price(pg_temp.line_item(d.g, l)) * 0.7, 2)
                    ELSE pg_temp.item_price(pg_temp.line_item(d.g, l)) END AS p,
               round(CASE WHEN pg_temp.doc_fajta(d.g) = 1 THEN round(pg_temp.item_price(pg_temp.line_item(d.g, l)) * 0.7, 2)
                          ELSE pg_temp.item_price(pg_temp.line_item(d.g, l)) END
                     * (100 + pg_temp.afa_rate(pg_temp.item_afa(pg_temp.line_item(d.g, l)))) / 100, 4) AS bp
          FROM generate_series(p_from, p_to) d(g)
          JOIN raktar_mozgas_fej f ON f.kod = d.g
          CROSS JOIN LATERAL generate_series(1, pg_temp.doc_lines(d.g)) l) x
 ORDER BY x.g, x.l;
$lines$;
SELECT pg_temp.lines(1, 2000);
ANALYZE raktar_mozgas; ANALYZE tetel_raktar; ANALYZE tetel_raktar_fifo;
SELECT pg_temp.lines(2001, 20000);
ANALYZE raktar_mozgas; ANALYZE tetel_raktar; ANALYZE tetel_raktar_fifo;
SELECT pg_temp.lines(20001, 60000);
ANALYZE raktar_mozgas; ANALYZE tetel_raktar; ANALYZE tetel_raktar_fifo;
SELECT pg_temp.lines(60001, 120000);
ANALYZE raktar_mozgas; ANALYZE tetel_raktar; ANALYZE tetel_raktar_fifo;
SELECT pg_temp.lines(120001, 180000);
UPDATE _setup_main SET minusz_keszlet = 0;

-- Header totals.
UPDATE raktar_mozgas_fej f
   SET netto_vegosszeg = s.n, brutto_vegosszeg = s.b, afa_vegosszeg = s.b - s.n,
       netto_arbevetel_vegosszeg = s.n, brutto_arbevetel_vegosszeg = s.b, afa_arbevetel_vegosszeg = s.b - s.n,
       netto_vegosszeg_huf = s.n, brutto_vegosszeg_huf = s.b, afa_vegosszeg_huf = s.b - s.n,
       netto_arbevetel_vegosszeg_huf = s.n, brutto_arbevetel_vegosszeg_huf = s.b, afa_arbevetel_vegosszeg_huf = s.b - s.n,
       kerekites = 0, kerekites_huf = 0, netto_kedvezmeny = 0, netto_kedvezmeny_huf = 0
  FROM (SELECT fej_kod, sum(netto_osszeg) AS n, sum(brutto_osszeg) AS b FROM raktar_mozgas GROUP BY fej_kod) s
 WHERE f.kod = s.fej_kod;

-- Text snapshots ---------------------------------------------------------------------------

INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_iszam, partner_telepules, partner_cim,
                                 partner_adoszam, mozgasnem_nev, fizetesmod_nev, kiallito_sorok, vevo_sorok)
SELECT f.kod, p.kod, p.nev, p.iszam, p.telepules, p.cim, p.adoszam, m.lang_0000040e, z.lang_0000040e,
       'Nagyüzem Kereskedelmi Zrt.', p.nev
  FROM raktar_mozgas_fej f
  JOIN partner p ON p.kod = f.partner_kod
  JOIN mozgasnem m ON m.kod = f.mozgasnem_kod
  JOIN fizetesmod z ON z.kod = f.fizetesmod_kod;
INSERT INTO bizonylatszoveg (sor_kod, nev, mee, afa_leiras, nev_teljes)
SELECT m.kod, t.lang_0000040e, 'db', a.lang_0000040e, t.lang_0000040e
  FROM raktar_mozgas m JOIN tetel t ON t.kod = m.tetel_kod JOIN afa_kulcs a ON a.kod = m.afakulcs;

-- Cash rows: every invoice paid in cash has its incoming voucher (a storno
-- its outgoing one).
INSERT INTO penzeszkoz_iktato (datum, partner_kod, bizonylatszam, cel_penzeszkoz, forras_penzeszkoz, osszeg, megjegyzes,
                               raktar_mozgas_fej_kod, penztar_bizonylat_irany, penztar_bizonylat, c_userid, c_date)
SELECT f.kelte, f.partner_kod, f.bizonylatszam,
       CASE WHEN f.brutto_vegosszeg >= 0 THEN 1 ELSE 0 END, CASE WHEN f.brutto_vegosszeg < 0 THEN 1 ELSE 0 END,
       abs(f.brutto_vegosszeg), 'Számla kiegyenlítése', f.kod,
       CASE WHEN f.brutto_vegosszeg >= 0 THEN 1 ELSE -1 END,
       'P' || extract(year FROM f.kelte) || '/' || lpad(row_number() OVER (ORDER BY f.kod)::text, 6, '0'), 'admin', f.kelte
  FROM raktar_mozgas_fej f
 WHERE f.bizonylat_fajta = 5 AND f.fizetesmod_kod = 1
 ORDER BY f.kod;

ANALYZE;
