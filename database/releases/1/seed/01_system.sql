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

-- The postal cheque's layout: the yellow money-order form, 210 × 95 mm.
INSERT INTO _csekk (kod, height, width, megjegyzes, osszeg1_top, osszeg1_left, osszeg1_height, osszeg1_width, osszeg2_top, osszeg2_left, osszeg2_height, osszeg2_width, osszeg_txt1_top, osszeg_txt1_left, osszeg_txt1_height, osszeg_txt1_width, osszeg_txt2_top, osszeg_txt2_left, osszeg_txt2_height, osszeg_txt2_width, kozlemeny_top, kozlemeny_left, kozlemeny_height, kozlemeny_width, befazon_top, befazon_left, befazon_height, befazon_width, befizeto1_top, befizeto1_left, befizeto1_height, befizeto1_width, befizeto2_top, befizeto2_left, befizeto2_height, befizeto2_width)
    VALUES (1, 95, 210, 'Sárga postai csekk', 14, 22, 6, 40, 14, 132, 6, 40, 24, 10, 6, 95, 24, 112, 6, 95, 58, 112, 14, 90, 48, 10, 6, 60, 66, 10, 22, 95, 38, 112, 18, 90)
    ON CONFLICT DO NOTHING;

-- Phrases of the printed invoices: Hungarian as the layouts print it, with
-- the English and German translation of each caption.
INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409, lang_00000407) VALUES
    (10000, 'SZÁMLA', 'INVOICE', 'RECHNUNG'),
    (10001, 'Lap:', 'Page:', 'Seite:'),
    (10005, 'Kiállító:', 'Seller:', 'Verkäufer:'),
    (10010, 'Vevő:', 'Buyer:', 'Käufer:'),
    (10020, '', 'Issuer of the invoice', 'Rechnungsaussteller'),
    (10025, '', 'Customer', 'Kunde'),
    (10045, 'Számlaszám', 'Invoice number', 'Rechnungsnummer'),
    (10050, 'Teljesítés dátum:', 'Date of supply', 'Leistungsdatum'),
    (10055, 'Számla kelte', 'Invoice date', 'Rechnungsdatum'),
    (10060, 'Fiz. határidő', 'Payment due', 'Zahlungsfrist'),
    (10065, 'Fizetésmód', 'Payment method', 'Zahlungsart'),
    (10070, 'Pénznem', 'Currency', 'Währung'),
    (10075, 'Rakt. bizonylat', 'Stock document', 'Lagerbeleg'),
    (10080, 'No.', 'No.', 'Nr.'),
    (10085, 'Tétel megnevezése', 'Description', 'Bezeichnung'),
    (10090, 'Tétel besorolás', 'Classification', 'Einreihung'),
    (10095, 'Mennyiség', 'Quantity', 'Menge'),
    (10100, 'Mee', 'Unit', 'Einheit'),
    (10105, 'Egységár', 'Unit price', 'Einzelpreis'),
    (10110, 'Nettó összeg', 'Net amount', 'Nettobetrag'),
    (10115, 'ÁFA', 'VAT', 'MwSt.'),
    (10120, 'ÁFA összeg', 'VAT amount', 'MwSt.-Betrag'),
    (10125, 'Bruttó össz', 'Gross amount', 'Bruttobetrag'),
    (10130, 'Végösszesen:', 'Grand total:', 'Gesamtsumme:'),
    (10140, 'Kedvezmény összege:', 'Discount:', 'Rabatt:'),
    (10145, 'Kiállította', 'Issued by', 'Ausgestellt von'),
    (10150, 'Ellenőrizte és átvette', 'Checked and received by', 'Geprüft und übernommen von'),
    (10170, 'Visszavezetések összesen:', 'Returns total:', 'Rücknahmen gesamt:'),
    (10180, 'Teljesített tételek összesen:', 'Delivered items total:', 'Gelieferte Posten gesamt:')
ON CONFLICT (order_field) DO NOTHING;
