-- Customer modules B: the settings of the monthly manufacturer statistics mail.
CREATE TABLE IF NOT EXISTS _68_havi_statisztika_level (
    kod integer NOT NULL DEFAULT 1 CONSTRAINT _68_havi_statisztika_level_ch1 CHECK (kod = 1),
    cimzett varchar(200) NOT NULL DEFAULT '',
    megszolitas text NOT NULL DEFAULT '',
    alairas text NOT NULL DEFAULT '',
    CONSTRAINT _68_havi_statisztika_level_pkey PRIMARY KEY (kod)
);
