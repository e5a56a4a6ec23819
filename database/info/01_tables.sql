-- The local stand-in of the maker's information database: published program
-- versions, reference tables that installations copy once, and the e-mail
-- queue that the maker's mailer sends.

CREATE TABLE IF NOT EXISTS lm_2007_info (
    last_version text DEFAULT '',
    required_version integer DEFAULT 0
);

CREATE TABLE IF NOT EXISTS lm_2007_verzio (
    last_version text DEFAULT '',
    datum date
);
-- The version list's order and each version's description.
ALTER TABLE lm_2007_verzio ADD COLUMN IF NOT EXISTS kod serial;
ALTER TABLE lm_2007_verzio ADD COLUMN IF NOT EXISTS last_version_text text DEFAULT '';

-- Reference tables: the same names and column order as the firm's copies
-- (rows are copied by position).
CREATE TABLE IF NOT EXISTS wsh_co_city (
    cit_id serial PRIMARY KEY,
    cit_zip text,
    cit_name text,
    cit_cty_code text,
    cit_lat numeric,
    cit_long numeric,
    cit_cso_code numeric,
    cit_rig_id integer,
    cit_range numeric,
    cit_population integer,
    cit_homes integer
);

CREATE TABLE IF NOT EXISTS wsh_co_country (
    ctr_id serial PRIMARY KEY,
    ctr_name text,
    ctr_longname text,
    ctr_country_code text,
    ctr_capital text,
    ctr_adjective text,
    ctr_currency text,
    ctr_curr_iso text,
    ctr_sub_currency text,
    ctr_name_en text
);

CREATE TABLE IF NOT EXISTS wsh_co_county (
    cty_id serial PRIMARY KEY,
    cty_code text,
    cty_name text
);

CREATE TABLE IF NOT EXISTS wsh_co_right (
    rig_id serial PRIMARY KEY,
    rig_name text,
    rig_weight numeric
);

CREATE TABLE IF NOT EXISTS wsh_co_township (
    tsh_id serial PRIMARY KEY,
    tsh_zip text,
    tsh_city_name text,
    tsh_name text
);

CREATE TABLE IF NOT EXISTS _mpl_postai_szolgaltatohelyek (
    kod serial PRIMARY KEY,
    telepules text DEFAULT '',
    postanev text DEFAULT '',
    iranyitoszam text DEFAULT '',
    cim text DEFAULT ''
);

CREATE TABLE IF NOT EXISTS _mpl_mol_postapontok (
    kod serial PRIMARY KEY,
    telepules text DEFAULT '',
    iranyitoszam text DEFAULT '',
    cim text DEFAULT '',
    pontnev text DEFAULT ''
);

CREATE TABLE IF NOT EXISTS _kozterulet (
    kod serial PRIMARY KEY,
    kozterulet text DEFAULT ''
);

-- The e-mail queue: installations only insert.
CREATE TABLE IF NOT EXISTS sending_mail (
    kod serial PRIMARY KEY,
    subject varchar(200),
    body varchar(5000),
    sender_addr varchar(300),
    to_addr varchar(300),
    cc_addr varchar(300),
    bcc_addr varchar(300),
    attached_bin bytea,
    attached_ext varchar(3),
    attached_filename varchar(100),
    last_send_log_id integer
);

-- ---------------------------------------------------------------------------
-- The queue's sender: each row's state (0 waiting, 1 sent, 2 failed for
-- good), its tries, the server's last reply, when it went and when a passing
-- failure is tried again. The body has no length limit and the attachment's
-- extension is kept whole ("xlsx").
ALTER TABLE sending_mail ALTER COLUMN body TYPE text;
ALTER TABLE sending_mail ALTER COLUMN attached_ext TYPE varchar(20);
ALTER TABLE sending_mail ADD COLUMN IF NOT EXISTS send_state smallint NOT NULL DEFAULT 0;
ALTER TABLE sending_mail ADD COLUMN IF NOT EXISTS send_tries integer NOT NULL DEFAULT 0;
ALTER TABLE sending_mail ADD COLUMN IF NOT EXISTS send_reply text;
ALTER TABLE sending_mail ADD COLUMN IF NOT EXISTS sent_at timestamptz;
ALTER TABLE sending_mail ADD COLUMN IF NOT EXISTS next_try timestamptz NOT NULL DEFAULT now();
CREATE INDEX IF NOT EXISTS sending_mail_waiting ON sending_mail (kod) WHERE send_state = 0;

-- One row per sending attempt of a queued mail: "sended" when it went out,
-- else the server's reply; when it was tried; the server's answer.
CREATE TABLE IF NOT EXISTS sending_mail_log (
    kod serial PRIMARY KEY,
    mail_id integer NOT NULL,
    send_status text NOT NULL DEFAULT '',
    sended timestamptz NOT NULL DEFAULT now(),
    reply text
);
CREATE INDEX IF NOT EXISTS sending_mail_log_mail_idx ON sending_mail_log (mail_id, kod);
