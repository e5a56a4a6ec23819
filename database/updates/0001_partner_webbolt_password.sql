-- The partner's web-shop password is stored as a password hash (about 100
-- characters), which the old width of 50 cannot hold. Values already stored stay
-- as they are until they are typed again.
ALTER TABLE partner ALTER COLUMN webbolt_password TYPE varchar(128);
