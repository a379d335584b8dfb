-- Note catalogue: folders and the copies of each note's template.
CREATE TABLE CN_NoteLevel (
    ID {IDENTITY},
    LevelName VARCHAR(100),
    ParentID INTEGER DEFAULT 0
);

CREATE TABLE CN_NoteBase (
    ID {IDENTITY},
    NoteID VARCHAR(38),
    NoteName VARCHAR(100),
    NoteTypeID INTEGER DEFAULT 0,
    LevelID INTEGER DEFAULT 0,
    IsTemplet INTEGER DEFAULT 0,
    IsIndividual INTEGER DEFAULT 0,
    HostName VARCHAR(255) DEFAULT '',
    NoteData {BLOB},
    ImportDate {DATETIME},
    LastUpdateDate {DATETIME},
    LastUpdateHost VARCHAR(255),
    LastUpdateName VARCHAR(50),
    ImgTypeID INTEGER DEFAULT 0,
    ImgLogoID INTEGER DEFAULT 0
);
CREATE INDEX IX_NoteBase_NoteID ON CN_NoteBase (NoteID);

-- Relations between notes (kept by the note-relation feature); deleting a note removes its relations.
CREATE TABLE CN_NNRelate (
    ID {IDENTITY},
    NoteID VARCHAR(38),
    PartName VARCHAR(255),
    DestNoteID VARCHAR(38),
    DestPartName VARCHAR(255),
    Type INTEGER DEFAULT 0
);

-- Data fields bound to well-known parts of an imported note (see docs/note-field-binding.md).
CREATE TABLE CN_NotePartField (
    ID {IDENTITY},
    NoteID VARCHAR(38),
    PartName VARCHAR(100),
    FldName VARCHAR(50)
);
