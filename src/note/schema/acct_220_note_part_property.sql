-- The columns of the lists built from a note's template, per note, list (use region) and user.
CREATE TABLE CN_NotePartProperty (
    ID {IDENTITY},
    UserID INTEGER,
    NoteID VARCHAR(38),
    UseRegion INTEGER,
    PartName VARCHAR(100),
    DataType INTEGER DEFAULT 0,
    ColWidth INTEGER DEFAULT 100,
    ColOrder INTEGER DEFAULT 0,
    IsSum INTEGER DEFAULT 0,
    IsVisible INTEGER DEFAULT 1,
    FilterPosition INTEGER DEFAULT 0,
    IsBuiltIn INTEGER DEFAULT 0,
    SortType INTEGER DEFAULT 0,
    Sort INTEGER DEFAULT 0,
    sFilPar1 VARCHAR(255),
    sFilPar2 VARCHAR(255),
    FldName VARCHAR(50),
    SubTableColName VARCHAR(50) DEFAULT NULL,
    SubTableRowNum INTEGER DEFAULT 0,
    SubTableName VARCHAR(100) DEFAULT NULL
);
CREATE INDEX IX_NotePartProperty_Note ON CN_NotePartProperty (NoteID, UseRegion, UserID);
