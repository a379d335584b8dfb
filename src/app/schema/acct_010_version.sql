-- Schema version of an account-set database.
CREATE TABLE CN_Version (
    ID {IDENTITY},
    Version VARCHAR(20)
);
INSERT INTO CN_Version (Version) VALUES ('6.2.1');
