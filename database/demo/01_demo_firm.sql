-- A small demo firm for trying the program: the owner, the user "admin"
-- (its password is set by scripts/run), warehouses, currencies with rates,
-- categories, about twenty items with prices, barcodes and classifications,
-- partners with addresses, contacts and bank accounts, the goods' opening
-- stock, and what the other subsystems need before their first use: the
-- firm's own mail sender, the hotel's guest categories, rooms and meals, a
-- process template, and each user's invoice movement type. The countries and settlements it knows come with it from
-- database/info/reference (scripts/lib/common.sh loads them first).
--
-- Rows are found by their names, so loading the file again adds nothing.

-- Owner and user ----------------------------------------------------------------------

UPDATE tulajdonos
   SET nev1 = 'Lumaro Demo Kereskedelmi Kft.', iszam = '1134', telepules = 'Budapest',
       utca = 'Váci út 23.', telefon = '+36 1 555 0100', adoszam = '12345676-2-41',
       adoszam_eu = 'HU12345676'
 WHERE coalesce(nev1, '') = '';
INSERT INTO tulajdonos (kod, nev1, iszam, telepules, utca, telefon, adoszam, adoszam_eu)
SELECT 1, 'Lumaro Demo Kereskedelmi Kft.', '1134', 'Budapest', 'Váci út 23.', '+36 1 555 0100',
       '12345676-2-41', 'HU12345676'
 WHERE NOT EXISTS (SELECT 1 FROM tulajdonos);

-- The issuer and customer blocks of the printed documents: the firm's name,
-- address, tax number and bank account; the customer's name, address and tax number.
UPDATE tulajdonos
   SET kiallito_sorok = E'kiallito_nev1\r\nkiallito_cim\r\nkiallito_adoszam\r\nkiallito_bank'
 WHERE coalesce(kiallito_sorok, '') = '';
UPDATE tulajdonos
   SET vevo_sorok = E'nev\r\niszam telepules\r\ncim\r\nadoszam'
 WHERE coalesce(vevo_sorok, '') = '';

INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban)
SELECT 'Rendszergazda', 'admin', '', 1, 1
 WHERE NOT EXISTS (SELECT 1 FROM munkatars WHERE userid = 'admin');

-- Currencies and rates ------------------------------------------------------------------

INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites)
VALUES ('EUR', 'Euró', 2), ('USD', 'Amerikai dollár', 2)
ON CONFLICT DO NOTHING;

INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek)
SELECT v.deviza_nev, v.datum, v.huf_ertek
  FROM (VALUES ('EUR', DATE '2025-01-02', 411.35), ('USD', DATE '2025-01-02', 398.21),
               ('EUR', DATE '2026-01-02', 392.60), ('USD', DATE '2026-01-02', 361.75)) AS v(deviza_nev, datum, huf_ertek)
 WHERE NOT EXISTS (SELECT 1 FROM deviza_arfolyam a WHERE a.deviza_nev = v.deviza_nev AND a.datum = v.datum);

INSERT INTO egysegarak (lang_0000040e, lang_00000409, lang_00000407, deviza_nev, alapertelmezett)
SELECT 'Euró ár', 'Euro price', 'Europreis', 'EUR', 1
 WHERE NOT EXISTS (SELECT 1 FROM egysegarak WHERE deviza_nev = 'EUR');

-- Small reference rows -------------------------------------------------------------------

INSERT INTO uzletkoto (nev, iranyitoszam, telepules, cim, telefon, email)
SELECT 'Kovács Béla', '6720', 'Szeged', 'Kárász utca 4.', '+36 30 555 0123', 'kovacs.bela@example.hu'
 WHERE NOT EXISTS (SELECT 1 FROM uzletkoto WHERE nev = 'Kovács Béla');

INSERT INTO kedvezmeny (kedvezmeny, lang_0000040e, lang_00000409, fizetesmod, kotott_fizetesmod, netto_limit)
SELECT 3, 'Törzsvásárlói kedvezmény', 'Loyalty discount', 0, 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM kedvezmeny WHERE lang_0000040e = 'Törzsvásárlói kedvezmény');

INSERT INTO szallitasmod (lang_0000040e, lang_00000409, atadasi_pont_valaszto, hasznalatban, alapertelmezett)
SELECT v.nev, v.angol, v.valaszto, 1, v.alap
  FROM (VALUES ('Személyes átvétel', 'Personal pick-up', 0, 1), ('GLS futár', 'GLS courier', 11, 0))
       AS v(nev, angol, valaszto, alap)
 WHERE NOT EXISTS (SELECT 1 FROM szallitasmod s WHERE s.lang_0000040e = v.nev);

INSERT INTO munkalap_statuszok (statusz, szin, hasznalatban, alapertelmezett)
SELECT v.statusz, v.szin, 1, v.alap
  FROM (VALUES ('Felvéve', 16777215, 1), ('Folyamatban', 65535, 0), ('Elkészült', 65280, 0)) AS v(statusz, szin, alap)
 WHERE NOT EXISTS (SELECT 1 FROM munkalap_statuszok m WHERE m.statusz = v.statusz);

INSERT INTO iso_statusz (lang_0000040e, engedely)
SELECT 'Minősített beszállító', 1
 WHERE NOT EXISTS (SELECT 1 FROM iso_statusz WHERE lang_0000040e = 'Minősített beszállító');

INSERT INTO partner_csoport (lang_0000040e, lang_00000409, megjegyzes)
SELECT 'Viszonteladók', 'Resellers', 'Nagykereskedelmi áron vásárolnak.'
 WHERE NOT EXISTS (SELECT 1 FROM partner_csoport WHERE lang_0000040e = 'Viszonteladók');

-- Partners ------------------------------------------------------------------------------
-- The Hungarian tax numbers carry their check digit; the Austrian customer has
-- an EU tax number (adoszam_fajta 2) and its country is a member state of the
-- country register (database/info/reference), so it is invoiced as foreign.

INSERT INTO partner (nev, partner_tipus, iszam, telepules, cim, telefon, adoszam, adoszam_fajta, adoszam_eu,
                     fizetesmod, fizetesi_hat_ido, partner_csoport_kod, uzletkoto_kod, orszag, email)
SELECT v.nev, v.tipus, v.iszam, v.telepules, v.cim, v.telefon, v.adoszam, v.fajta, v.eu,
       v.fizetesmod, v.hatarido,
       CASE WHEN v.viszontelado THEN (SELECT kod FROM partner_csoport WHERE lang_0000040e = 'Viszonteladók') ELSE 0 END,
       CASE WHEN v.ugynok THEN (SELECT kod FROM uzletkoto WHERE nev = 'Kovács Béla') ELSE 0 END,
       v.orszag, v.email
  FROM (VALUES
        ('Minta Kereskedelmi Bt.', 1, '1117', 'Budapest', 'Október huszonharmadika utca 8.', '+36 1 555 0200',
         '23456787-2-43', 1, '', 2, 8, true, true, 'Magyarország', 'info@mintabt.example.hu'),
        ('Alföldi Élelmiszer Zrt.', 2, '6000', 'Kecskemét', 'Kossuth tér 1.', '+36 76 555 0300',
         '34567898-2-03', 1, '', 2, 15, false, false, 'Magyarország', 'rendeles@alfoldi.example.hu'),
        ('Dunai Vegyiáru Kft.', 3, '2400', 'Dunaújváros', 'Vasmű út 12.', '+36 25 555 0400',
         '45678909-2-07', 1, '', 2, 30, false, false, 'Magyarország', 'iroda@dunai.example.hu'),
        ('Kis Bolt Kft.', 1, '9021', 'Győr', 'Baross Gábor út 5.', '+36 96 555 0500',
         '56789010-2-08', 1, '', 1, 0, true, true, 'Magyarország', 'kisbolt@example.hu'),
        ('Nagy Éva', 1, '4025', 'Debrecen', 'Piac utca 20.', '+36 20 555 0600',
         '', 1, '', 1, 0, false, false, 'Magyarország', 'nagy.eva@example.hu'),
        ('Wiener Handels GmbH', 1, '1010', 'Wien', 'Kärntner Straße 10.', '+43 1 555 0700',
         'ATU12345678', 2, 'ATU12345678', 2, 30, false, false, 'Ausztria', 'office@wienerhandels.example.at'),
        ('Balaton Bizományos Bt.', 5, '8230', 'Balatonfüred', 'Tagore sétány 3.', '+36 87 555 0800',
         '67890121-2-19', 1, '', 2, 8, false, false, 'Magyarország', 'bizomany@balaton.example.hu'),
        ('Gyűjtő vevő (készpénzes)', 1, '1134', 'Budapest', 'Váci út 23.', '',
         '', 1, '', 1, 0, false, false, 'Magyarország', '')
       ) AS v(nev, tipus, iszam, telepules, cim, telefon, adoszam, fajta, eu, fizetesmod, hatarido,
              viszontelado, ugynok, orszag, email)
 WHERE NOT EXISTS (SELECT 1 FROM partner p WHERE p.nev = v.nev);

UPDATE partner SET gyujto = 1 WHERE nev = 'Gyűjtő vevő (készpénzes)' AND gyujto = 0;
-- The two suppliers may deliver into stock.
UPDATE partner SET iso_engedely = (SELECT kod FROM iso_statusz WHERE lang_0000040e = 'Minősített beszállító'),
                   iso_minosites = 'ISO 9001:2015'
 WHERE nev IN ('Alföldi Élelmiszer Zrt.', 'Dunai Vegyiáru Kft.') AND iso_engedely IS NULL;
-- Goods to a business in another member state go VAT-free under the
-- destination-country rule.
UPDATE partner SET afa_mentes_forgalom_eu = 1
 WHERE nev = 'Wiener Handels GmbH' AND afa_mentes_forgalom = 0 AND afa_mentes_forgalom_eu = 0;

INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim, orszag, alapertelmezett)
SELECT p.kod, v.tipus, v.nev, v.iszam, v.telepules, v.cim, 'Magyarország', 1
  FROM (VALUES ('Minta Kereskedelmi Bt.', 3, 'Minta Bt. raktár', '1097', 'Budapest', 'Gubacsi út 30.'),
               ('Minta Kereskedelmi Bt.', 1, 'Minta Kereskedelmi Bt.', '1519', 'Budapest', 'Pf. 210'),
               ('Kis Bolt Kft.', 3, 'Kis Bolt – belvárosi üzlet', '9022', 'Győr', 'Széchenyi tér 2.'),
               ('Alföldi Élelmiszer Zrt.', 2, 'Alföldi Zrt. telephely', '6000', 'Kecskemét', 'Izsáki út 40.'))
       AS v(partner, tipus, nev, iszam, telepules, cim)
  JOIN partner p ON p.nev = v.partner
 WHERE NOT EXISTS (SELECT 1 FROM partner_cimtar c WHERE c.partner_kod = p.kod AND c.nev = v.nev);

INSERT INTO partner_emailtar (partner_kod, nev, beosztas, email, telefon, alapertelmezett, szamla_cimzett)
SELECT p.kod, v.nev, v.beosztas, v.email, v.telefon, 1, 1
  FROM (VALUES ('Minta Kereskedelmi Bt.', 'Szabó Katalin', 'beszerző', 'szabo.katalin@mintabt.example.hu', '+36 30 555 0201'),
               ('Alföldi Élelmiszer Zrt.', 'Tóth Gábor', 'értékesítési vezető', 'toth.gabor@alfoldi.example.hu', '+36 30 555 0301'),
               ('Dunai Vegyiáru Kft.', 'Horváth Zsófia', 'ügyvezető', 'horvath.zsofia@dunai.example.hu', '+36 30 555 0401'),
               ('Wiener Handels GmbH', 'Anna Huber', 'Einkauf', 'a.huber@wienerhandels.example.at', '+43 660 555 0701'))
       AS v(partner, nev, beosztas, email, telefon)
  JOIN partner p ON p.nev = v.partner
 WHERE NOT EXISTS (SELECT 1 FROM partner_emailtar e WHERE e.partner_kod = p.kod AND e.nev = v.nev);

INSERT INTO partner_bank (partner_kod, bank_neve, bankszamla, iban, swift, alapertelmezetett)
SELECT p.kod, v.bank, v.szamla, v.iban, v.swift, 1
  FROM (VALUES ('Minta Kereskedelmi Bt.', 'Demo Bank Zrt.', '11700000-12345678-00000000', 'HU42117000001234567800000000', 'DEMOHUHB'),
               ('Alföldi Élelmiszer Zrt.', 'Demo Bank Zrt.', '11700000-23456789-00000000', 'HU78117000002345678900000000', 'DEMOHUHB'),
               ('Dunai Vegyiáru Kft.', 'Példa Takarék', '10400000-34567890-00000000', 'HU90104000003456789000000000', 'PELDHUHB'))
       AS v(partner, bank, szamla, iban, swift)
  JOIN partner p ON p.nev = v.partner
 WHERE NOT EXISTS (SELECT 1 FROM partner_bank b WHERE b.partner_kod = p.kod AND b.bankszamla = v.szamla);

INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod)
SELECT p.kod, k.kod
  FROM partner p, kedvezmeny k
 WHERE p.nev = 'Nagy Éva' AND k.lang_0000040e = 'Törzsvásárlói kedvezmény'
ON CONFLICT DO NOTHING;

-- Warehouses -------------------------------------------------------------------------------

INSERT INTO raktar_nevek (lang_0000040e, lang_00000409, raktar_tipus, hasznalatban, alapertelmezett)
SELECT 'Központi raktár', 'Central warehouse', 1, 1, 1
 WHERE NOT EXISTS (SELECT 1 FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár');
INSERT INTO raktar_nevek (lang_0000040e, lang_00000409, raktar_tipus, hasznalatban, kapcsolt_raktar)
SELECT 'Bolt', 'Shop', 1, 1, (SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár')
 WHERE NOT EXISTS (SELECT 1 FROM raktar_nevek WHERE lang_0000040e = 'Bolt');
INSERT INTO raktar_nevek (lang_0000040e, lang_00000409, raktar_tipus, hasznalatban, partner_kod)
SELECT 'Balatoni bizományos raktár', 'Consignment store Balaton', 3, 1,
       (SELECT kod FROM partner WHERE nev = 'Balaton Bizományos Bt.')
 WHERE NOT EXISTS (SELECT 1 FROM raktar_nevek WHERE lang_0000040e = 'Balatoni bizományos raktár');

-- Categories -------------------------------------------------------------------------------

INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lang_00000409, webboltban_nev)
SELECT 1, v.nev, v.angol, v.nev
  FROM (VALUES ('Élelmiszer', 'Food'), ('Háztartás', 'Household'), ('Szolgáltatás', 'Services')) AS v(nev, angol)
 WHERE NOT EXISTS (SELECT 1 FROM tetel_fajtak f WHERE f.fajta_kod = 1 AND f.lang_0000040e = v.nev);

INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lang_00000409, webboltban_nev, lanc_kapcsolt_kod)
SELECT 2, v.nev, v.angol, v.nev, f.kod
  FROM (VALUES ('Ital', 'Drinks', 'Élelmiszer'), ('Pékáru', 'Bakery', 'Élelmiszer'),
               ('Tartós élelmiszer', 'Groceries', 'Élelmiszer'), ('Tisztítószer', 'Cleaning', 'Háztartás'))
       AS v(nev, angol, felette)
  JOIN tetel_fajtak f ON f.fajta_kod = 1 AND f.lang_0000040e = v.felette
 WHERE NOT EXISTS (SELECT 1 FROM tetel_fajtak g WHERE g.fajta_kod = 2 AND g.lang_0000040e = v.nev);

-- Items -------------------------------------------------------------------------------------
-- tipus: 1 goods, 0 service, 9 shipping; afa: seeded VAT keys (1 = 27 %, 2 = 18 %, 3 = 5 %);
-- me: seeded units (1 db, 2 kg, 3 l, 5 óra).

CREATE TEMPORARY TABLE demo_tetel (nev text, sor2 text, vonalkod text, tipus smallint, afa integer, me integer,
    fajta1 text, fajta2 text, beszerzes numeric, kisker numeric, nagyker numeric, euro numeric, besorolas text,
    nyito numeric) ON COMMIT DROP;
INSERT INTO demo_tetel VALUES
    ('Ásványvíz szénsavas', '1,5 l', '5990000100011', 1, 1, 1, 'Élelmiszer', 'Ital', 62, 119, 99, 0.35, '2201', 240),
    ('Ásványvíz mentes', '1,5 l', '5990000100028', 1, 1, 1, 'Élelmiszer', 'Ital', 60, 115, 95, 0.33, '2201', 240),
    ('Almalé 100%', '1 l', '5990000100035', 1, 1, 1, 'Élelmiszer', 'Ital', 310, 549, 469, 1.49, '2009', 60),
    ('Narancslé 100%', '1 l', '5990000100042', 1, 1, 1, 'Élelmiszer', 'Ital', 340, 599, 519, 1.59, '2009', 60),
    ('Tej 2,8%', '1 l', '5990000100059', 1, 3, 1, 'Élelmiszer', 'Tartós élelmiszer', 260, 379, 339, 0.99, '0401', 80),
    ('Fehér kenyér', '1 kg', '5990000100066', 1, 3, 1, 'Élelmiszer', 'Pékáru', 390, 649, 569, 1.69, '1905', 30),
    ('Kifli', '60 g', '5990000100073', 1, 3, 1, 'Élelmiszer', 'Pékáru', 22, 45, 38, 0.12, '1905', 200),
    ('Finomliszt BL55', '1 kg', '5990000100080', 1, 3, 1, 'Élelmiszer', 'Tartós élelmiszer', 180, 289, 249, 0.79, '1101', 100),
    ('Kristálycukor', '1 kg', '5990000100097', 1, 1, 1, 'Élelmiszer', 'Tartós élelmiszer', 290, 459, 399, 1.19, '1701', 100),
    ('Napraforgó étolaj', '1 l', '5990000100103', 1, 1, 1, 'Élelmiszer', 'Tartós élelmiszer', 520, 849, 739, 2.19, '1512', 60),
    ('Rizs hosszú szemű', '1 kg', '5990000100110', 1, 1, 1, 'Élelmiszer', 'Tartós élelmiszer', 410, 699, 599, 1.79, '1006', 80),
    ('Kávé őrölt', '250 g', '5990000100127', 1, 1, 1, 'Élelmiszer', 'Tartós élelmiszer', 1190, 1990, 1690, 5.19, '0901', 50),
    ('Mosogatószer', '500 ml', '5990000100134', 1, 1, 1, 'Háztartás', 'Tisztítószer', 280, 499, 429, 1.29, '3402', 40),
    ('Mosópor', '3 kg', '5990000100141', 1, 1, 1, 'Háztartás', 'Tisztítószer', 2150, 3490, 2990, 8.99, '3402', 20),
    ('Ablaktisztító', '750 ml', '5990000100158', 1, 1, 1, 'Háztartás', 'Tisztítószer', 390, 699, 599, 1.79, '3402', 30),
    ('Papírtörlő', '2 tekercs', '5990000100165', 1, 1, 1, 'Háztartás', NULL, 350, 599, 519, 1.59, '4818', 50),
    ('Alma (ömlesztett)', NULL, '2000000000015', 1, 3, 2, 'Élelmiszer', NULL, 210, 399, 349, 0.99, '0808', 150),
    ('Házhozszállítás', NULL, NULL, 9, 1, 1, 'Szolgáltatás', NULL, 0, 1990, 1990, 5.00, '49.41', NULL),
    ('Szaktanácsadás', 'óradíj', NULL, 0, 1, 5, 'Szolgáltatás', NULL, 0, 15000, 12000, 40.00, '70.22', NULL),
    ('Szállás', 'fő/éj', NULL, 0, 2, 1, 'Szolgáltatás', NULL, 0, 15000, 15000, 40.00, '55.10', NULL),
    ('Raklap', 'EUR', '5990000100172', 6, 1, 1, NULL, NULL, 3500, 4500, 4500, 12.00, '4415', 20);

INSERT INTO tetel (lang_0000040e, sor2, vonalkod, tetel_tipus, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   fajta1, fajta2, fajta3, fajta4, fajta5, fajta6, utolsobeszerzesiar, utolsobeszerzesiardatuma,
                   haszonkulcs, jellemzo_beszallito, arlistaban, webboltban, nyitas, c_userid, c_date, c_time)
SELECT d.nev, d.sor2, d.vonalkod, d.tipus, d.afa, d.me, CASE WHEN d.me = 2 THEN 3 ELSE 2 END,
       coalesce(f1.kod, u1.kod), coalesce(f2.kod, u2.kod), u3.kod, u4.kod, u5.kod, u6.kod,
       d.beszerzes, CASE WHEN d.beszerzes > 0 THEN DATE '2026-01-05' END,
       CASE WHEN d.beszerzes > 0 THEN round((d.kisker / (1 + a.afakulcs / 100) / d.beszerzes - 1) * 100, 2) ELSE 0 END,
       CASE WHEN d.fajta1 = 'Háztartás' THEN (SELECT kod FROM partner WHERE nev = 'Dunai Vegyiáru Kft.')
            WHEN d.fajta1 = 'Élelmiszer' THEN (SELECT kod FROM partner WHERE nev = 'Alföldi Élelmiszer Zrt.')
            ELSE 0 END,
       1, 1, DATE '2026-01-05', 'admin', DATE '2026-01-05', TIME '09:00'
  FROM demo_tetel d
  JOIN afa_kulcs a ON a.kod = d.afa
  LEFT JOIN tetel_fajtak f1 ON f1.fajta_kod = 1 AND f1.lang_0000040e = d.fajta1
  LEFT JOIN tetel_fajtak f2 ON f2.fajta_kod = 2 AND f2.lang_0000040e = d.fajta2
  JOIN tetel_fajtak u1 ON u1.fajta_kod = 1 AND u1.ures = 1
  JOIN tetel_fajtak u2 ON u2.fajta_kod = 2 AND u2.ures = 1
  JOIN tetel_fajtak u3 ON u3.fajta_kod = 3 AND u3.ures = 1
  JOIN tetel_fajtak u4 ON u4.fajta_kod = 4 AND u4.ures = 1
  JOIN tetel_fajtak u5 ON u5.fajta_kod = 5 AND u5.ures = 1
  JOIN tetel_fajtak u6 ON u6.fajta_kod = 6 AND u6.ures = 1
 WHERE NOT EXISTS (SELECT 1 FROM tetel t WHERE t.lang_0000040e = d.nev);

-- The classification the item's own edit asks for: the customs tariff number of
-- goods, the statistical number of services; only where it is still empty.
UPDATE tetel t SET tetel_azonosito_kod = d.besorolas
  FROM demo_tetel d
 WHERE t.lang_0000040e = d.nev AND t.tetel_azonosito_kod = '';

-- Gross prices at four decimals from the item's VAT rate; only prices still at zero are set.
UPDATE tetel_egysegar p
   SET egysegar = round(CASE e.lang_0000040e WHEN 'Kiskereskedelmi ár' THEN d.kisker / (1 + a.afakulcs / 100)
                                             WHEN 'Nagykereskedelmi ár' THEN d.nagyker / (1 + a.afakulcs / 100)
                                             ELSE d.euro END, 4),
       egysegar_brutto = round(CASE e.lang_0000040e WHEN 'Kiskereskedelmi ár' THEN d.kisker
                                                    WHEN 'Nagykereskedelmi ár' THEN d.nagyker
                                                    ELSE d.euro * (1 + a.afakulcs / 100) END, 4),
       afa_kulcs = t.afa_kulcs, c_userid = 'admin'
  FROM demo_tetel d
  JOIN tetel t ON t.lang_0000040e = d.nev
  JOIN afa_kulcs a ON a.kod = t.afa_kulcs,
       egysegarak e
 WHERE p.tetel_kod = t.kod AND p.egysegar_kod = e.kod
   AND e.lang_0000040e IN ('Kiskereskedelmi ár', 'Nagykereskedelmi ár', 'Euró ár')
   AND p.egysegar = 0 AND p.egysegar_brutto = 0;

-- A second barcode: a carton of six.
INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett, egyseg_szorzo)
SELECT t.kod, '5990000200018', 0, 6
  FROM tetel t
 WHERE t.lang_0000040e = 'Ásványvíz szénsavas'
   AND NOT EXISTS (SELECT 1 FROM tetel_vonalkod v WHERE v.vonalkod = '5990000200018');
UPDATE tetel SET csomagolasi_egyseg = '6|12|24' WHERE lang_0000040e LIKE 'Ásványvíz%' AND csomagolasi_egyseg IS NULL;

-- Resellers buy at the wholesale price.
INSERT INTO partner_csoport_egysegarak (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
SELECT g.kod, e.kod, 1, u1.kod, u2.kod, u3.kod, u4.kod, u5.kod, u6.kod
  FROM partner_csoport g
  JOIN egysegarak e ON e.lang_0000040e = 'Nagykereskedelmi ár'
  JOIN tetel_fajtak u1 ON u1.fajta_kod = 1 AND u1.ures = 1
  JOIN tetel_fajtak u2 ON u2.fajta_kod = 2 AND u2.ures = 1
  JOIN tetel_fajtak u3 ON u3.fajta_kod = 3 AND u3.ures = 1
  JOIN tetel_fajtak u4 ON u4.fajta_kod = 4 AND u4.ures = 1
  JOIN tetel_fajtak u5 ON u5.fajta_kod = 5 AND u5.ures = 1
  JOIN tetel_fajtak u6 ON u6.fajta_kod = 6 AND u6.ures = 1
 WHERE g.lang_0000040e = 'Viszonteladók'
   AND NOT EXISTS (SELECT 1 FROM partner_csoport_egysegarak r WHERE r.partner_csoport_kod = g.kod);

-- Cash desk ----------------------------------------------------------------------------------

-- The firm's one forint cash desk, the default one, so that an invoice paid on
-- the spot gets its incoming voucher.
INSERT INTO penzeszkoz_nevek (lang_0000040e, lang_00000409, tipus, alapertelmezett, deviza_nev)
SELECT 'Házipénztár', 'Petty cash', 1, 1, 'HUF'
 WHERE NOT EXISTS (SELECT 1 FROM penzeszkoz_nevek WHERE lang_0000040e = 'Házipénztár');

-- Bank account -----------------------------------------------------------------------------

-- The firm's forint bank account, the default one: a document of a partner
-- who pays by transfer (every demo supplier does) names it as its cash means.
INSERT INTO penzeszkoz_nevek (lang_0000040e, lang_00000409, tipus, alapertelmezett, deviza_nev, bank_neve,
                              bank_szamlaszam)
SELECT 'Bankszámla', 'Bank account', 2, 1, 'HUF', 'Demo Bank Zrt.', '11700000-98765432-00000000'
 WHERE NOT EXISTS (SELECT 1 FROM penzeszkoz_nevek WHERE lang_0000040e = 'Bankszámla');

-- Opening stock ------------------------------------------------------------------------------
-- Every goods item starts with stock in the central warehouse: one saved goods
-- receipt per typical supplier (the pallets come from the household supplier),
-- written as the entry window saves one (header, lines, its number in the stock
-- series, the printed-text snapshot); the stock triggers book the stock and its
-- average cost. They are dated the last day of the year before loading, so
-- that this year's stock series starts at 1.

DO $$
DECLARE
    nap date := make_date(extract(year FROM current_date)::integer - 1, 12, 31);
    evszam integer := extract(year FROM current_date)::integer - 1;
    raktar integer := (SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár');
    bevet integer := (SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Raktári bevét');
    bank integer := (SELECT kod FROM penzeszkoz_nevek WHERE lang_0000040e = 'Bankszámla');
    hazi integer := (SELECT kod FROM partner WHERE nev = 'Dunai Vegyiáru Kft.');
    p record;
    sorszam integer;
    bizonylat text;
    fej integer;
BEGIN
    IF EXISTS (SELECT 1 FROM raktar_mozgas_fej WHERE bizonylat_fajta = 1 AND megjegyzes = 'Nyitókészlet') THEN
        RETURN;
    END IF;
    FOR p IN
        SELECT DISTINCT pa.kod, pa.nev, pa.iszam, pa.telepules, pa.cim, pa.orszag, pa.adoszam, pa.adoszam_fajta,
                        pa.fizetesmod, pa.fizetesi_hat_ido, f.lang_0000040e AS fizetesmod_nev
          FROM demo_tetel d
          JOIN tetel t ON t.lang_0000040e = d.nev
          JOIN partner pa ON pa.kod = CASE WHEN t.jellemzo_beszallito <> 0 THEN t.jellemzo_beszallito ELSE hazi END
          LEFT JOIN fizetesmod f ON f.kod = pa.fizetesmod
         WHERE d.nyito > 0
         ORDER BY pa.nev
    LOOP
        -- the next number of the stock series of that year
        INSERT INTO szszb_max AS m (bizonylat_fajta, raktar_kod, ev, szam) VALUES (1, 0, evszam, 1)
        ON CONFLICT (bizonylat_fajta, raktar_kod, ev) DO UPDATE SET szam = m.szam + 1
        RETURNING m.szam INTO sorszam;
        INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido) VALUES (1, evszam, sorszam, 0, nap, TIME '08:00');
        bizonylat := evszam || '/' || lpad(sorszam::text, 7, '0');

        INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, partner_kod,
                                       mozgasnem_kod, datum, ido, kelte, telj_datum, fiz_hatarido, fizetesmod_kod,
                                       penzeszkoz_kod, forras_raktar_kod, cel_raktar_kod, deviza_nev, deviza_arfolyam,
                                       megjegyzes, c_userid, c_date, c_time)
        VALUES (1, bizonylat, '-', p.kod, bevet, nap, TIME '08:00', nap, nap, nap + p.fizetesi_hat_ido, p.fizetesmod,
                CASE WHEN p.fizetesmod = 2 THEN bank ELSE 0 END, 0, raktar, 'HUF', 1, 'Nyitókészlet', 'admin', nap,
                TIME '08:00')
        RETURNING kod INTO fej;

        -- the lines at the item's purchase price; the trigger books each into stock
        INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, forras_raktar_kod, cel_raktar_kod,
                                   raktar_mozgas_bizonylat, afakulcs, tetel_tipus, netto_egysegar, brutto_egysegar,
                                   netto_egysegar_huf, brutto_egysegar_huf, netto_osszeg, brutto_osszeg,
                                   netto_osszeg_huf, brutto_osszeg_huf, netto_osszeg_alap, netto_osszeg_huf_alap)
        SELECT fej, t.kod, d.nyito, t.mennyisegi_egyseg, 0, raktar, bizonylat, t.afa_kulcs, t.tetel_tipus,
               d.beszerzes, round(d.beszerzes * (1 + a.afakulcs / 100), 4),
               d.beszerzes, round(d.beszerzes * (1 + a.afakulcs / 100), 4),
               round(d.nyito * d.beszerzes, 2), round(d.nyito * d.beszerzes * (1 + a.afakulcs / 100), 2),
               round(d.nyito * d.beszerzes, 2), round(d.nyito * d.beszerzes * (1 + a.afakulcs / 100), 2),
               round(d.nyito * d.beszerzes, 2), round(d.nyito * d.beszerzes, 2)
          FROM demo_tetel d
          JOIN tetel t ON t.lang_0000040e = d.nev
          JOIN afa_kulcs a ON a.kod = t.afa_kulcs
         WHERE d.nyito > 0
           AND CASE WHEN t.jellemzo_beszallito <> 0 THEN t.jellemzo_beszallito ELSE hazi END = p.kod
         ORDER BY t.kod;

        UPDATE raktar_mozgas_fej h
           SET netto_vegosszeg = s.netto, brutto_vegosszeg = s.brutto, afa_vegosszeg = s.brutto - s.netto,
               netto_vegosszeg_huf = s.netto, brutto_vegosszeg_huf = s.brutto, afa_vegosszeg_huf = s.brutto - s.netto,
               kerekites = 0, kerekites_huf = 0
          FROM (SELECT sum(netto_osszeg) AS netto, sum(brutto_osszeg) AS brutto FROM raktar_mozgas WHERE fej_kod = fej) s
         WHERE h.kod = fej;

        -- the printed-text snapshot: partner and movement type, the lines' names
        INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_iszam, partner_telepules,
                                         partner_cim, partner_orszag, partner_adoszam, partner_adoszam_fajta,
                                         mozgasnem_nev, fizetesmod_nev)
        VALUES (fej, p.kod, p.nev, p.iszam, p.telepules, p.cim, p.orszag, p.adoszam, p.adoszam_fajta, 'Raktári bevét',
                coalesce(p.fizetesmod_nev, ''));
        INSERT INTO bizonylatszoveg (sor_kod, nev, sor2, tetel_azonosito_kod, mee, afa_leiras)
        SELECT r.kod, t.lang_0000040e, coalesce(t.sor2, ''), t.tetel_azonosito_kod, coalesce(m.lang_0000040e, ''),
               a.lang_0000040e
          FROM raktar_mozgas r
          JOIN tetel t ON t.kod = r.tetel_kod
          JOIN afa_kulcs a ON a.kod = r.afakulcs
          LEFT JOIN mennyisegi_egyseg m ON m.kod = r.mee_kod
         WHERE r.fej_kod = fej;
    END LOOP;
END
$$;

-- Invoice letters ------------------------------------------------------------------------
-- Domestic, advance and export invoices each have a letter of their own: equal
-- letters would warn at every start (the tax authority refuses such numbers).
UPDATE _setup_main SET bizonylat_betujel_5 = 'SZ', bizonylat_betujel_16 = 'E', bizonylat_betujel_18 = 'EX'
 WHERE coalesce(bizonylat_betujel_5, '') = '' AND coalesce(bizonylat_betujel_16, '') = ''
   AND coalesce(bizonylat_betujel_18, '') = '';
-- A ready firm: the start-up hints for new installations stay off.
UPDATE tulajdonos SET segitseg_a_munka_megkezdesehez = 0 WHERE segitseg_a_munka_megkezdesehez = 1;

-- The firm's own partner and mail sender ------------------------------------------------
-- Mail goes out under the firm's own partner's default contact.
INSERT INTO partner (nev, partner_tipus, iszam, telepules, cim, telefon, adoszam, adoszam_fajta, orszag, email)
SELECT 'Lumaro Demo Kereskedelmi Kft.', 4, '1134', 'Budapest', 'Váci út 23.', '+36 1 555 0100', '12345676-2-41', 1,
       'Magyarország', 'iroda@lumarodemo.example.hu'
 WHERE NOT EXISTS (SELECT 1 FROM partner WHERE nev = 'Lumaro Demo Kereskedelmi Kft.');
UPDATE tulajdonos SET partner_kod = (SELECT kod FROM partner WHERE nev = 'Lumaro Demo Kereskedelmi Kft.')
 WHERE coalesce(partner_kod, 0) = 0;
INSERT INTO partner_emailtar (partner_kod, nev, beosztas, email, telefon, alapertelmezett, szamla_cimzett)
SELECT p.kod, 'Lumaro Demo ügyfélszolgálat', 'ügyfélszolgálat', 'iroda@lumarodemo.example.hu', '+36 1 555 0100', 1, 0
  FROM partner p
 WHERE p.nev = 'Lumaro Demo Kereskedelmi Kft.'
   AND NOT EXISTS (SELECT 1 FROM partner_emailtar e WHERE e.partner_kod = p.kod);

-- Hotel -------------------------------------------------------------------------------------
-- Guest categories (adults pay the tourist tax and are the default), room
-- kinds, rooms, meal kinds, and the calendar the room chart reads.
INSERT INTO _57_szemely_fajta (nev, leiras, ifa_koteles, alapertelmezett)
SELECT v.nev, v.leiras, v.ifa,
       CASE WHEN v.alap = 1 AND NOT EXISTS (SELECT 1 FROM _57_szemely_fajta WHERE alapertelmezett = 1) THEN 1 ELSE 0 END
  FROM (VALUES ('Felnőtt', '18 éves és idősebb vendég', 1, 1),
               ('Gyermek', '18 évesnél fiatalabb vendég', 0, 0)) AS v(nev, leiras, ifa, alap)
 WHERE NOT EXISTS (SELECT 1 FROM _57_szemely_fajta f WHERE f.nev = v.nev);
INSERT INTO _57_szoba_faja (nev)
SELECT v.nev FROM (VALUES ('Kétágyas szoba'), ('Apartman')) AS v(nev)
 WHERE NOT EXISTS (SELECT 1 FROM _57_szoba_faja f WHERE f.nev = v.nev);
INSERT INTO _57_szobak (nev, leiras, szoba_fajta, agy_szam)
SELECT v.nev, v.leiras, f.kod, v.agy
  FROM (VALUES ('101', 'első emelet, erkélyes', 'Kétágyas szoba', 2),
               ('102', 'első emelet', 'Kétágyas szoba', 2),
               ('Apartman 1', 'földszint, kertre néző', 'Apartman', 4)) AS v(nev, leiras, fajta, agy)
  JOIN _57_szoba_faja f ON f.nev = v.fajta
 WHERE NOT EXISTS (SELECT 1 FROM _57_szobak s WHERE s.nev = v.nev);
INSERT INTO _57_etkezes_fajta (nev)
SELECT v.nev FROM (VALUES ('Reggeli'), ('Vacsora')) AS v(nev)
 WHERE NOT EXISTS (SELECT 1 FROM _57_etkezes_fajta e WHERE e.nev = v.nev);
INSERT INTO _57_naptar (datum, nap)
SELECT d::date, CASE extract(isodow FROM d) WHEN 6 THEN 1 WHEN 7 THEN 2 END
  FROM generate_series('2010-01-01'::date, '2030-12-31'::date, interval '1 day') AS g(d)
    ON CONFLICT (datum) DO NOTHING;

-- Processes -----------------------------------------------------------------------------------
-- Four building blocks and the template of an order's road made of them.
INSERT INTO folyamat_def_blokk (nev, felelos_kod, hossz_interval, hossz)
SELECT v.nev, (SELECT kod FROM munkatars WHERE userid = 'admin'), v.hossz::interval, 0
  FROM (VALUES ('Ajánlatkérés fogadása', '1 day'), ('Árajánlat készítése', '2 days'),
               ('Megrendelés visszaigazolása', '1 day'), ('Számlázás', '1 day')) AS v(nev, hossz)
 WHERE NOT EXISTS (SELECT 1 FROM folyamat_def_blokk b WHERE b.nev = v.nev);
INSERT INTO folyamat_def_fej (nev, felelos_kod, c_userid, c_date, c_time)
SELECT 'Megrendelés teljesítése', (SELECT kod FROM munkatars WHERE userid = 'admin'), 'admin', DATE '2026-01-05', TIME '09:00'
 WHERE NOT EXISTS (SELECT 1 FROM folyamat_def_fej WHERE nev = 'Megrendelés teljesítése');
INSERT INTO folyamat_def (fej_kod, blokk_no, blokk_kod, felelos_kod, hossz_interval, hossz)
SELECT f.kod, v.no, b.kod, b.felelos_kod, b.hossz_interval, 0
  FROM (VALUES (1, 'Ajánlatkérés fogadása'), (2, 'Árajánlat készítése'), (3, 'Megrendelés visszaigazolása'),
               (4, 'Számlázás')) AS v(no, blokk)
  JOIN folyamat_def_blokk b ON b.nev = v.blokk
  JOIN folyamat_def_fej f ON f.nev = 'Megrendelés teljesítése'
 WHERE NOT EXISTS (SELECT 1 FROM folyamat_def d WHERE d.fej_kod = f.kod);

-- Each user's settings ---------------------------------------------------------------------
-- The row the program makes at a user's first login (the same start values:
-- every right granted), here already with the invoice movement type, so that
-- invoices made from contracts and bookings have one. A user who has a row
-- gets the movement type where it is still unset.
DO $$
DECLARE
    oszlop text;
    uj text[];
BEGIN
    SELECT array_agg(m.userid) INTO uj
      FROM munkatars m
     WHERE coalesce(m.userid, '') <> '' AND NOT EXISTS (SELECT 1 FROM _setup s WHERE s.userid = m.userid);
    IF uj IS NOT NULL THEN
        INSERT INTO _setup (userid, color_main, lang, allwindowsmaximalized, showwindowtitles, datareclimit,
                            multilangmode, nyugta_mozgasnem, nyugta_kiallitomezo_modosithato,
                            nyugta_mozgasnemmezo_modosithato, nyugta_partnermezo_modosithato, termekkereses_szuressel,
                            partnerkereses_szuressel, beszerzesiar_lathato, szallito_mozgasnemmezo_modosithato,
                            szamla_mozgasnemmezo_modosithato, bizatadas_mozgasnemmezo_modosithato,
                            projektfelhasznalas_mozgasnemmezo_modosithato, felvasarlasijegy_mozgasnemmezo_modosithato)
        SELECT u, 1, '0000040E', 0, 1, 50, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 FROM unnest(uj) AS u;
        FOR oszlop IN SELECT column_name FROM information_schema.columns
                       WHERE table_schema = current_schema() AND table_name = '_setup' AND column_name ILIKE '%\_jog\_%'
        LOOP
            EXECUTE format('UPDATE _setup SET %I = 1 WHERE userid = ANY ($1)', oszlop) USING uj;
        END LOOP;
    END IF;
END $$;
UPDATE _setup SET szamla_mozgasnem = (SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Számlás értékesítés')
 WHERE coalesce(szamla_mozgasnem, 0) = 0;
