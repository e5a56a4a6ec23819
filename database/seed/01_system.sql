-- Rows every database needs in the system tables. Loading this file again
-- changes nothing.

SET client_min_messages = warning;

-- The owner firm's row and the global settings row; their columns start at
-- the table defaults and are filled in the settings windows.
INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT DO NOTHING;
INSERT INTO _setup_main (kod) VALUES (1) ON CONFLICT DO NOTHING;

-- The administrator. It has no password yet (no valid hash, so nobody can log
-- in as it) until one is set with the set-password tool or the password window.
INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban)
    VALUES ('Adminisztrátor', 'admin', '', 1, 1)
    ON CONFLICT (userid) WHERE userid <> '' DO NOTHING;

-- Languages of the program's texts and of printed documents.
INSERT INTO lang_key (key_code, key_order, key_name, font, carset, key_code_withname) VALUES
    ('0000040E', 1, 'Magyar', 'Arial', '238 - EASTEUROPE_CHARSET', 'Magyar [0000040E]'),
    ('00000409', 2, 'Angol', 'Arial', '0 - ANSI_CHARSET', 'Angol [00000409]'),
    ('00000407', 3, 'Német', 'Arial', '0 - ANSI_CHARSET', 'Német [00000407]')
    ON CONFLICT DO NOTHING;

-- Cash means 0 stands for "none" on documents and cash movements.
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (0, '', 1, 'HUF')
    ON CONFLICT DO NOTHING;
