-- The reserved rows a new firm gets from database/seed, for the firms made
-- before their tables or rows came: code 0 ("none", never listed by the
-- editors) of the projects' code tables, the projects, the event kinds, the
-- form letters and the e-mail templates, and event kind -10, the kind of
-- the entries filed for letters and e-mails. A row the firm already has is
-- left as it is.
INSERT INTO projekt_utemezes (kod, lang_0000040e, hasznalatban) VALUES (0, '', 1) ON CONFLICT (kod) DO NOTHING;
INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva, instabil_statusz, alapertelmezett)
    VALUES (0, '', 1, 0, 0, 0) ON CONFLICT (kod) DO NOTHING;
INSERT INTO projekt_besorolas (kod, lang_0000040e, hasznalatban, automata_tervezes) VALUES (0, '', 1, 0)
    ON CONFLICT (kod) DO NOTHING;
INSERT INTO projektek (kod, partner_kod, besorolas, statusz, utemezes) VALUES (0, 0, 0, 0, 0) ON CONFLICT (kod) DO NOTHING;
INSERT INTO esemeny (kod, lang_0000040e) VALUES (0, '') ON CONFLICT (kod) DO NOTHING;
INSERT INTO esemeny (kod, lang_0000040e, lang_00000409, lang_00000407)
    VALUES (-10, 'Levél / e-mail', 'Letter / e-mail', 'Brief / E-Mail') ON CONFLICT (kod) DO NOTHING;
INSERT INTO korlevel (kod, nev, leiras) VALUES (0, '', '') ON CONFLICT (kod) DO NOTHING;
INSERT INTO email_sablon (kod, sablonnev) VALUES (0, '') ON CONFLICT (kod) DO NOTHING;
