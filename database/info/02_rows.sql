-- What the stand-in publishes: the current version and a small set of
-- reference rows.

INSERT INTO lm_2007_info (last_version, required_version) VALUES ('0.10', 0);
INSERT INTO lm_2007_verzio (last_version, datum) VALUES ('0.10', DATE '2026-01-01');

INSERT INTO wsh_co_county (cty_id, cty_code, cty_name) VALUES
    (1, 'BP', 'Budapest'),
    (2, 'PE', 'Pest'),
    (3, 'GY', 'Győr-Moson-Sopron');

INSERT INTO wsh_co_right (rig_id, rig_name, rig_weight) VALUES
    (1, 'főváros', 1),
    (2, 'megyei jogú város', 2),
    (3, 'város', 3),
    (4, 'község', 4);

INSERT INTO wsh_co_city (cit_id, cit_zip, cit_name, cit_cty_code, cit_lat, cit_long, cit_cso_code, cit_rig_id,
                         cit_range, cit_population, cit_homes) VALUES
    (1, '1011', 'Budapest', 'BP', 47.4979, 19.0402, 1357, 1, 0, 1706851, 908000),
    (2, '9021', 'Győr', 'GY', 47.6875, 17.6504, 2575, 2, 0, 129372, 56000),
    (3, '2000', 'Szentendre', 'PE', 47.6694, 19.0756, 2686, 3, 0, 25963, 10500),
    (4, '2100', 'Gödöllő', 'PE', 47.5969, 19.3556, 1630, 3, 0, 34025, 12700);

INSERT INTO wsh_co_country (ctr_id, ctr_name, ctr_longname, ctr_country_code, ctr_capital, ctr_adjective,
                            ctr_currency, ctr_curr_iso, ctr_sub_currency, ctr_name_en) VALUES
    (1, 'Magyarország', 'Magyarország', 'HU', 'Budapest', 'magyar', 'forint', 'HUF', 'fillér', 'Hungary'),
    (2, 'Ausztria', 'Osztrák Köztársaság', 'AT', 'Bécs', 'osztrák', 'euró', 'EUR', 'cent', 'Austria'),
    (3, 'Németország', 'Német Szövetségi Köztársaság', 'DE', 'Berlin', 'német', 'euró', 'EUR', 'cent', 'Germany'),
    (4, 'Elefántcsontpart', 'Côte d''Ivoire-i Köztársaság', 'CI', 'Yamoussoukro', 'elefántcsontparti',
        'CFA frank', 'XOF', 'centime', 'Côte d''Ivoire');

INSERT INTO wsh_co_township (tsh_id, tsh_zip, tsh_city_name, tsh_name) VALUES
    (1, '2000', 'Szentendre', 'Szentendrei járás'),
    (2, '2100', 'Gödöllő', 'Gödöllői járás');

INSERT INTO _kozterulet (kod, kozterulet) VALUES
    (1, 'utca'), (2, 'út'), (3, 'tér'), (4, 'körút'), (5, 'köz'), (6, 'sor'), (7, 'sétány'), (8, 'fasor'),
    (9, 'lépcső'), (10, 'rakpart'), (11, 'park'), (12, 'dűlő');

INSERT INTO _mpl_postai_szolgaltatohelyek (kod, telepules, postanev, iranyitoszam, cim) VALUES
    (1, 'Budapest', 'Budapest 5', '1052', 'Városház utca 18.'),
    (2, 'Győr', 'Győr 1', '9021', 'Bajcsy-Zsilinszky út 46.');

INSERT INTO _mpl_mol_postapontok (kod, telepules, iranyitoszam, cim, pontnev) VALUES
    (1, 'Budapest', '1117', 'Budafoki út 60.', 'MOL Budafoki út'),
    (2, 'Gödöllő', '2100', 'Dózsa György út 2.', 'MOL Gödöllő');

SELECT setval('wsh_co_city_cit_id_seq', max(cit_id)) FROM wsh_co_city;
SELECT setval('wsh_co_country_ctr_id_seq', max(ctr_id)) FROM wsh_co_country;
SELECT setval('wsh_co_county_cty_id_seq', max(cty_id)) FROM wsh_co_county;
SELECT setval('wsh_co_right_rig_id_seq', max(rig_id)) FROM wsh_co_right;
SELECT setval('wsh_co_township_tsh_id_seq', max(tsh_id)) FROM wsh_co_township;
SELECT setval('_kozterulet_kod_seq', max(kod)) FROM _kozterulet;
SELECT setval('_mpl_postai_szolgaltatohelyek_kod_seq', max(kod)) FROM _mpl_postai_szolgaltatohelyek;
SELECT setval('_mpl_mol_postapontok_kod_seq', max(kod)) FROM _mpl_mol_postapontok;
