-- Print records: one header per printed or saved note, one row per part, values as text.
CREATE TABLE CN_NotePrintInfo (
    ID {IDENTITY},
    UserID INTEGER,
    NoteID VARCHAR(200),
    NoteName VARCHAR(255),
    PrintDate {DATETIME},
    PrintTime {DATETIME},
    HostName VARCHAR(255),
    UserName VARCHAR(255),
    DriverName VARCHAR(255),
    PrintDevice VARCHAR(255),
    PrintOrient INTEGER,
    PrintX {DOUBLE},
    PrintY {DOUBLE},
    PaperMode INTEGER,
    PaperSize INTEGER,
    PaperAlign INTEGER,
    PaperName VARCHAR(255),
    PrintType INTEGER,
    IsCancel INTEGER DEFAULT 0,
    TemplateHash VARCHAR(64)
);
CREATE INDEX IX_NotePrintInfo_Note ON CN_NotePrintInfo (NoteID, ID);
CREATE INDEX IX_NotePrintInfo_Host ON CN_NotePrintInfo (HostName, NoteID, PrintType, ID);

CREATE TABLE CN_NotePrintList (
    ID {IDENTITY},
    InfoID INTEGER NOT NULL,
    PartName VARCHAR(255) NOT NULL,
    DataType INTEGER DEFAULT 0,
    DataValue TEXT,
    SubTableColName VARCHAR(255),
    SubTableRowNum INTEGER DEFAULT 0,
    SubTableName VARCHAR(255)
);
CREATE INDEX IX_NotePrintList_Info ON CN_NotePrintList (InfoID, PartName);
-- The repeat check finds earlier notes by a value: the first 200 characters of a text (an index entry
-- has a size limit), or the value read as a number.
CREATE INDEX IX_NotePrintList_Text ON CN_NotePrintList (PartName, substr(DataValue, 1, 200));
CREATE INDEX IX_NotePrintList_Number ON CN_NotePrintList (PartName, ({TEXT_TO_DOUBLE(DataValue)}));

-- Print jobs: notes stored for later printing, the same shape plus where they came from.
CREATE TABLE CN_PrintJobInfo (
    ID {IDENTITY},
    UserID INTEGER,
    NoteID VARCHAR(200),
    NoteName VARCHAR(255),
    PrintDate {DATETIME},
    PrintTime {DATETIME},
    HostName VARCHAR(255),
    UserName VARCHAR(255),
    SourceType INTEGER DEFAULT 0,
    IsCancel INTEGER DEFAULT 0
);
CREATE INDEX IX_PrintJobInfo_Note ON CN_PrintJobInfo (NoteID, ID);
CREATE INDEX IX_PrintJobInfo_Source ON CN_PrintJobInfo (SourceType, NoteID);
CREATE INDEX IX_PrintJobInfo_NoteSource ON CN_PrintJobInfo (NoteID, SourceType);

CREATE TABLE CN_PrintJobList (
    ID {IDENTITY},
    InfoID INTEGER NOT NULL,
    PartName VARCHAR(255) NOT NULL,
    DataType INTEGER DEFAULT 0,
    DataValue TEXT,
    SubTableColName VARCHAR(255),
    SubTableRowNum INTEGER DEFAULT 0,
    SubTableName VARCHAR(255)
);
CREATE INDEX IX_PrintJobList_Info ON CN_PrintJobList (InfoID, PartName);
CREATE INDEX IX_PrintJobList_Text ON CN_PrintJobList (PartName, substr(DataValue, 1, 200));
CREATE INDEX IX_PrintJobList_Number ON CN_PrintJobList (PartName, ({TEXT_TO_DOUBLE(DataValue)}));

-- Per note and user, the order of the sub-tables (lowest SubTableOrder first).
CREATE TABLE CN_NotePrintOrder (
    ID {IDENTITY},
    NoteID VARCHAR(128) NOT NULL,
    UserID INTEGER NOT NULL,
    SubTableOrder INTEGER NOT NULL DEFAULT 0,
    SubTableName VARCHAR(255)
);
CREATE INDEX IX_NotePrintOrder_Note ON CN_NotePrintOrder (NoteID, UserID);

-- A user's saved query filter per note and list, as versioned JSON.
CREATE TABLE CN_NotePrintFilter (
    ID {IDENTITY},
    NoteID VARCHAR(200),
    UserID INTEGER,
    UseRegion INTEGER,
    SubConfig INTEGER DEFAULT -1,
    FilterData TEXT
);
CREATE INDEX IX_NotePrintFilter_Key ON CN_NotePrintFilter (NoteID, UserID, UseRegion);

-- Who voided, restored or deleted which record or job, when and where.
CREATE TABLE CN_NotePrintLog (
    ID {IDENTITY},
    IsJob INTEGER DEFAULT 0,
    InfoID INTEGER,
    NoteID VARCHAR(200),
    NoteName VARCHAR(255),
    Action INTEGER,
    UserID INTEGER,
    UserName VARCHAR(255),
    HostName VARCHAR(255),
    ActTime {DATETIME}
);
CREATE INDEX IX_NotePrintLog_Note ON CN_NotePrintLog (NoteID, ID);

-- Templates as they were printed, once per content hash.
CREATE TABLE CN_NotePrintTemplate (
    ID {IDENTITY},
    TemplateHash VARCHAR(64) NOT NULL,
    NoteID VARCHAR(200),
    Template {BLOB}
);
CREATE UNIQUE INDEX UX_NotePrintTemplate_Hash ON CN_NotePrintTemplate (TemplateHash);
