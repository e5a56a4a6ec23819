-- The partner event log: one journal number per partner entry. Every writer
-- numbers under the partner's lock; the index guards the numbers should one
-- slip past it (0: an entry not numbered).
CREATE UNIQUE INDEX IF NOT EXISTS esemeny_naplo_naploszam_uidx ON esemeny_naplo (partner_kod, naploszam)
    WHERE naploszam > 0;
