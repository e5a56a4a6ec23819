-- Window class names longer than 40 characters could not get their texts.
ALTER TABLE lang_text ALTER COLUMN lang_formname TYPE varchar(80);
