-- The hotel of the scale benchmarks, version 1 (the benchmarks keep it as the
-- template database lumaro_scale_hotel_v1, made from the generated firm of
-- bench/scale_firm.sql; a change here must raise the version in
-- bench/scale_firm.h):
--
--   4 room kinds, 200 rooms, 60,000 bookings over the ten years up to the end
--   of this year (300 stays per room, one after the other, 2-11 nights each
--   with 0-11 free days between them), ≈ 390,000 booked room-nights, each
--   booking with its booking document (kind 57) of a partner of the firm.
--
-- Every value comes from a hash of the row's number and a fixed seed, so each
-- load gives the same hotel (the dates follow today's year).

SET client_min_messages = warning;
SET synchronous_commit = off;

CREATE FUNCTION pg_temp.hh(g bigint, salt integer) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT abs(hashint8(g * 1000003 + salt + 575757)) $$;

INSERT INTO _57_szoba_faja (kod, nev) VALUES (1, 'Egyágyas'), (2, 'Kétágyas'), (3, 'Apartman'), (4, 'Lakosztály');
SELECT setval(pg_get_serial_sequence('_57_szoba_faja', 'kod'), 4);
INSERT INTO _57_szobak (kod, nev, leiras, szoba_fajta, agy_szam, hasznalatban)
SELECT g, 'Szoba ' || lpad(g::text, 3, '0'), CASE WHEN g % 4 = 0 THEN 'emelet ' || (g / 50 + 1) ELSE NULL END,
       1 + g % 4, 1 + g % 4, 1
  FROM generate_series(1, 200) g;
SELECT setval(pg_get_serial_sequence('_57_szobak', 'kod'), 200);

-- The stays: booking g = j * 200 + r is room r's stay j.
CREATE TEMP TABLE tartozkodas AS
SELECT r, j, j * 200 + r AS g, ejek,
       make_date(extract(year FROM current_date)::integer - 9, 1, 1)
         + (sum(ejek + szunet) OVER (PARTITION BY r ORDER BY j) - ejek)::integer AS erkezes
  FROM (SELECT r, j, (2 + pg_temp.hh(j * 200 + r, 1) % 10)::integer AS ejek,
               (pg_temp.hh(j * 200 + r, 2) % 12)::integer AS szunet
          FROM generate_series(1, 200) r, generate_series(0, 299) j) s;

INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod, datum, ido, kelte,
                               telj_datum, fiz_hatarido, deviza_nev, deviza_arfolyam, megjegyzes, c_userid, c_date, c_time)
SELECT 1000000 + t.g, 57, '', extract(year FROM t.erkezes - 20)::text || '/' || lpad(t.g::text, 7, '0'),
       (1 + pg_temp.hh(t.g, 3) % 20000)::integer, t.erkezes - 20, time '09:00', t.erkezes - 20, t.erkezes,
       t.erkezes - 12, 'HUF', 1, '', 'admin', t.erkezes - 20, time '09:00'
  FROM tartozkodas t
 ORDER BY t.g;
INSERT INTO _57_foglalas_fej (kod, fej_kod, partner_kod, erkezes_datum, ejszakak, statusz_kod)
SELECT t.g, 1000000 + t.g, (1 + pg_temp.hh(t.g, 3) % 20000)::integer, t.erkezes, t.ejek, (t.g % 3)::smallint
  FROM tartozkodas t
 ORDER BY t.g;
SELECT setval(pg_get_serial_sequence('_57_foglalas_fej', 'kod'), 60000);
INSERT INTO _57_foglalas_szobak (fej_kod, szobak_kod, datum)
SELECT t.g, t.r, t.erkezes + n
  FROM tartozkodas t, generate_series(0, 10) n
 WHERE n < t.ejek
 ORDER BY t.erkezes + n, t.r;

ANALYZE _57_szobak; ANALYZE _57_foglalas_fej; ANALYZE _57_foglalas_szobak; ANALYZE raktar_mozgas_fej;
