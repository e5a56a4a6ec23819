-- Projects' reserved rows.

-- Code 0 stands for "no project" and for "none" in every project code table;
-- the editors never list these rows, a filter of 0 filters nothing.
INSERT INTO projekt_utemezes (kod, lang_0000040e, hasznalatban) VALUES (0, '', 1) ON CONFLICT (kod) DO NOTHING;
INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva, instabil_statusz, alapertelmezett)
    VALUES (0, '', 1, 0, 0, 0) ON CONFLICT (kod) DO NOTHING;
INSERT INTO projekt_besorolas (kod, lang_0000040e, hasznalatban, automata_tervezes) VALUES (0, '', 1, 0)
    ON CONFLICT (kod) DO NOTHING;
INSERT INTO projektek (kod, partner_kod, besorolas, statusz, utemezes) VALUES (0, 0, 0, 0, 0) ON CONFLICT (kod) DO NOTHING;
