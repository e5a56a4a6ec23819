-- Event kinds the program itself uses: 0 is the reserved "none" row the
-- editors never list, -10 the kind of the entries filed for letters and
-- e-mails.
INSERT INTO esemeny (kod, lang_0000040e) VALUES (0, '') ON CONFLICT (kod) DO NOTHING;
INSERT INTO esemeny (kod, lang_0000040e, lang_00000409, lang_00000407)
    VALUES (-10, 'Levél / e-mail', 'Letter / e-mail', 'Brief / E-Mail') ON CONFLICT (kod) DO NOTHING;
