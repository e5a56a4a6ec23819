-- Reserved rows of the form letters and the e-mail templates: code 0 is
-- "none", never listed by their editors.
INSERT INTO korlevel (kod, nev, leiras) VALUES (0, '', '') ON CONFLICT (kod) DO NOTHING;
INSERT INTO email_sablon (kod, sablonnev) VALUES (0, '') ON CONFLICT (kod) DO NOTHING;
