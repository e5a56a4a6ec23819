-- Mail and letters: fax and SMS lists, list subscriptions, form letters,
-- envelope layouts, and the reserved row 0 of the form letters.
CREATE TABLE IF NOT EXISTS partner_fax_lista (
    kod serial,
    nev varchar(60) NOT NULL DEFAULT '',
    linuxname varchar(30) DEFAULT '',
    CONSTRAINT partner_fax_lista_pkey PRIMARY KEY (kod)
);

CREATE TABLE IF NOT EXISTS partner_sms_lista (
    kod serial,
    nev varchar(60) NOT NULL DEFAULT '',
    linuxname varchar(30) DEFAULT '',
    CONSTRAINT partner_sms_lista_pkey PRIMARY KEY (kod)
);

-- A contact address joins a list once; the subscription goes with its
-- address, and a list that still has subscribers cannot be deleted.
CREATE TABLE IF NOT EXISTS partner_emailtar_bejegyzes (
    kod serial,
    partner_emailtar_kod integer NOT NULL
        CONSTRAINT partner_emailtar_bejegyzes_fk_emailtar REFERENCES partner_emailtar (kod) ON DELETE CASCADE,
    partner_email_lista_kod integer NOT NULL
        CONSTRAINT partner_emailtar_bejegyzes_fk_lista REFERENCES partner_email_lista (kod) ON DELETE RESTRICT,
    partner_kod integer NOT NULL DEFAULT 0,
    CONSTRAINT partner_emailtar_bejegyzes_pkey PRIMARY KEY (kod),
    CONSTRAINT partner_emailtar_bejegyzes_uq UNIQUE (partner_emailtar_kod, partner_email_lista_kod)
);
CREATE INDEX IF NOT EXISTS partner_emailtar_bejegyzes_ix_lista ON partner_emailtar_bejegyzes (partner_email_lista_kod);

CREATE TABLE IF NOT EXISTS korlevel (
    kod serial,
    nev varchar(40) NOT NULL DEFAULT '',
    leiras varchar(200) DEFAULT '',
    level bytea,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT korlevel_pkey PRIMARY KEY (kod)
);

-- Envelope layouts: positions and sizes in whole millimetres from the
-- envelope's top left corner.
CREATE TABLE IF NOT EXISTS _boritek (
    kod serial,
    nev varchar(30) NOT NULL DEFAULT '',
    height integer DEFAULT 110,
    width integer DEFAULT 220,
    felado_left integer DEFAULT 0,
    felado_top integer DEFAULT 0,
    felado_height integer DEFAULT 0,
    felado_width integer DEFAULT 0,
    felado_font_name varchar(30) DEFAULT 'Liberation Sans',
    felado_font_size integer DEFAULT 10,
    cimzett_left integer DEFAULT 0,
    cimzett_top integer DEFAULT 0,
    cimzett_height integer DEFAULT 0,
    cimzett_width integer DEFAULT 0,
    cimzett_font_name varchar(30) DEFAULT 'Liberation Sans',
    cimzett_font_size integer DEFAULT 10,
    logo_visible integer DEFAULT 0,
    logo bytea,
    logo_left integer DEFAULT 0,
    logo_top integer DEFAULT 0,
    logo_height integer DEFAULT 0,
    logo_width integer DEFAULT 0,
    logo_stretch integer DEFAULT 0,
    c_userid text DEFAULT '',
    c_date date,
    c_time time,
    m_userid text DEFAULT '',
    m_date date,
    m_time time,
    CONSTRAINT _boritek_pkey PRIMARY KEY (kod)
);

INSERT INTO korlevel (kod, nev, leiras) VALUES (0, '', '') ON CONFLICT (kod) DO NOTHING;
