-- Counties, settlement ranks, settlements with their postal codes and
-- districts: a small set, with every postal code of the demo firm's partner
-- addresses, so that a demo partner's postal code is known. The statements
-- suit the stand-in and a firm database alike and add nothing when run again.

INSERT INTO wsh_co_county (cty_id, cty_code, cty_name) VALUES
    (1, 'BP', 'Budapest'),
    (2, 'PE', 'Pest'),
    (3, 'GY', 'Győr-Moson-Sopron'),
    (4, 'BK', 'Bács-Kiskun'),
    (5, 'FE', 'Fejér'),
    (6, 'HB', 'Hajdú-Bihar'),
    (7, 'VE', 'Veszprém')
ON CONFLICT (cty_id) DO NOTHING;

INSERT INTO wsh_co_right (rig_id, rig_name, rig_weight) VALUES
    (1, 'főváros', 1),
    (2, 'megyei jogú város', 2),
    (3, 'város', 3),
    (4, 'község', 4)
ON CONFLICT (rig_id) DO NOTHING;

INSERT INTO wsh_co_city (cit_id, cit_zip, cit_name, cit_cty_code, cit_lat, cit_long, cit_cso_code, cit_rig_id,
                         cit_range, cit_population, cit_homes) VALUES
    (1, '1011', 'Budapest', 'BP', 47.4979, 19.0402, 1357, 1, 0, 1706851, 908000),
    (2, '9021', 'Győr', 'GY', 47.6875, 17.6504, 2575, 2, 0, 129372, 56000),
    (3, '2000', 'Szentendre', 'PE', 47.6694, 19.0756, 2686, 3, 0, 25963, 10500),
    (4, '2100', 'Gödöllő', 'PE', 47.5969, 19.3556, 1630, 3, 0, 34025, 12700),
    (5, '1097', 'Budapest', 'BP', 47.4730, 19.0800, 1357, 1, 0, NULL, NULL),
    (6, '1117', 'Budapest', 'BP', 47.4740, 19.0470, 1357, 1, 0, NULL, NULL),
    (7, '1134', 'Budapest', 'BP', 47.5290, 19.0700, 1357, 1, 0, NULL, NULL),
    (8, '1519', 'Budapest', 'BP', 47.4750, 19.0480, 1357, 1, 0, NULL, NULL),
    (9, '2400', 'Dunaújváros', 'FE', 46.9619, 18.9355, NULL, 2, 0, NULL, NULL),
    (10, '4025', 'Debrecen', 'HB', 47.5316, 21.6273, NULL, 2, 0, NULL, NULL),
    (11, '6000', 'Kecskemét', 'BK', 46.9062, 19.6913, NULL, 2, 0, NULL, NULL),
    (12, '8230', 'Balatonfüred', 'VE', 46.9619, 17.8719, NULL, 3, 0, NULL, NULL),
    (13, '9022', 'Győr', 'GY', 47.6875, 17.6504, 2575, 2, 0, NULL, NULL)
ON CONFLICT (cit_id) DO NOTHING;

INSERT INTO wsh_co_township (tsh_id, tsh_zip, tsh_city_name, tsh_name) VALUES
    (1, '2000', 'Szentendre', 'Szentendrei járás'),
    (2, '2100', 'Gödöllő', 'Gödöllői járás')
ON CONFLICT (tsh_id) DO NOTHING;

SELECT setval('wsh_co_county_cty_id_seq', max(cty_id)) FROM wsh_co_county;
SELECT setval('wsh_co_right_rig_id_seq', max(rig_id)) FROM wsh_co_right;
SELECT setval('wsh_co_city_cit_id_seq', max(cit_id)) FROM wsh_co_city;
SELECT setval('wsh_co_township_tsh_id_seq', max(tsh_id)) FROM wsh_co_township;
