-- What the stand-in publishes: the current version, street types and postal
-- points. The reference tables a firm database shares (countries, counties,
-- settlements) are in reference/.

INSERT INTO lm_2007_info (last_version, required_version) VALUES ('0.10', 0);
INSERT INTO lm_2007_verzio (last_version, datum, last_version_text) VALUES
    ('0.10', DATE '2026-01-01', 'Az első kiadott változat.');

INSERT INTO _kozterulet (kod, kozterulet) VALUES
    (1, 'utca'), (2, 'út'), (3, 'tér'), (4, 'körút'), (5, 'köz'), (6, 'sor'), (7, 'sétány'), (8, 'fasor'),
    (9, 'lépcső'), (10, 'rakpart'), (11, 'park'), (12, 'dűlő');

INSERT INTO _mpl_postai_szolgaltatohelyek (kod, telepules, postanev, iranyitoszam, cim) VALUES
    (1, 'Budapest', 'Budapest 5', '1052', 'Városház utca 18.'),
    (2, 'Győr', 'Győr 1', '9021', 'Bajcsy-Zsilinszky út 46.');

INSERT INTO _mpl_mol_postapontok (kod, telepules, iranyitoszam, cim, pontnev) VALUES
    (1, 'Budapest', '1117', 'Budafoki út 60.', 'MOL Budafoki út'),
    (2, 'Gödöllő', '2100', 'Dózsa György út 2.', 'MOL Gödöllő');

SELECT setval('_kozterulet_kod_seq', max(kod)) FROM _kozterulet;
SELECT setval('_mpl_postai_szolgaltatohelyek_kod_seq', max(kod)) FROM _mpl_postai_szolgaltatohelyek;
SELECT setval('_mpl_mol_postapontok_kod_seq', max(kod)) FROM _mpl_mol_postapontok;
