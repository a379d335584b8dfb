-- Union-query and statistics schemes of the reports; the register's reset of a template clears them.
CREATE TABLE CN_NoteUnionScheme (
    ID {IDENTITY},
    SchemeName VARCHAR(100),
    UserID INTEGER DEFAULT 0
);

-- One row per note and union column: the note's part that fills the column (captioned ColName), its data
-- type and the column's position.
CREATE TABLE CN_NoteUnionSchemeList (
    ID {IDENTITY},
    SchemeID INTEGER NOT NULL,
    NoteID VARCHAR(38),
    PartName VARCHAR(255),
    ColName VARCHAR(255),
    DataType INTEGER DEFAULT 0,
    ColOrder INTEGER DEFAULT 0
);
CREATE INDEX IX_NoteUnionSchemeList_Note ON CN_NoteUnionSchemeList (NoteID);

CREATE TABLE CN_NoteStatisticsScheme (
    ID {IDENTITY},
    SchemeName VARCHAR(100),
    NoteID VARCHAR(38),
    UserID INTEGER DEFAULT 0
);
CREATE INDEX IX_NoteStatisticsScheme_Note ON CN_NoteStatisticsScheme (NoteID);

CREATE TABLE CN_NoteStatisticsSchemeList (
    ID {IDENTITY},
    SchemeID INTEGER NOT NULL,
    PartName VARCHAR(100)
);
