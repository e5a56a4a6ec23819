-- Hotel module: the booking requests the apartment house's web site writes;
-- the program reads them, marks them seen and keeps their notes.

CREATE TABLE IF NOT EXISTS _57_bejovo (
    kod serial,
    megkereses varchar(25),
    nev varchar(100),
    cime_iszam varchar(20),
    cime_telepules varchar(60),
    cime_cim varchar(100),
    telefon varchar(60),
    email varchar(100),
    kapcsolattarto varchar(100),
    erk_napja date,
    ejszakak_szama double precision,
    letszam double precision,
    megjegyzes_letszam varchar(500),
    megjegyzes_elhelyezes varchar(500),
    megjegyzes_etkezes varchar(500),
    rogzitve timestamp,
    megjelenitve timestamp,
    feldolgozva timestamp,
    jelezve smallint,
    adoszam varchar(20),
    tfizetesmod varchar(40),
    CONSTRAINT _57_bejovo_pkey PRIMARY KEY (kod)
);
