-- Per note template: whether its notes get a payment password from the device ("1" yes, "0" no; no row:
-- not yet decided, the printing window asks once).
CREATE TABLE CN_SetNotePwdMachine (
    NoteID VARCHAR(60) NOT NULL PRIMARY KEY,
    UseStatus CHAR(2)
);
