-- To become an update script once the update-script runner is in place.
-- The partner's web-shop password is stored as a password hash (about 100
-- characters), which the old width of 50 cannot hold. Existing values stay as
-- they are: the web-shop addresses of the owner whose pair holds addresses,
-- and any old password until it is typed again.
ALTER TABLE partner ALTER COLUMN webbolt_password TYPE varchar(128);
