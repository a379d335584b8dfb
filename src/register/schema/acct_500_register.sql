-- Note register: register accounts, the templates that draw on them, and one entry per purchased number.
CREATE TABLE CN_NoteManageAcct (
    ID {IDENTITY},
    ManageAcctName VARCHAR(100),
    NoteTypeID INTEGER DEFAULT 0,
    AcctID INTEGER DEFAULT 0
);

CREATE TABLE CN_NoteManageAcctSub (
    ID {IDENTITY},
    ManageAcctID INTEGER NOT NULL,
    NoteID VARCHAR(38)
);
CREATE INDEX IX_NoteManageAcctSub_Acct ON CN_NoteManageAcctSub (ManageAcctID);
CREATE INDEX IX_NoteManageAcctSub_Note ON CN_NoteManageAcctSub (NoteID);

-- PayPW holds the preset payment password sealed under the workstation key, never the password itself.
CREATE TABLE CN_NoteManageList (
    ID {IDENTITY},
    ManageAcctID INTEGER NOT NULL,
    NoteID VARCHAR(38),
    NoteNumber VARCHAR(100) NOT NULL,
    PayPW VARCHAR(255),
    Payee VARCHAR(200),
    PayeeAcct VARCHAR(200),
    PayeeID INTEGER DEFAULT 0,
    Payer VARCHAR(200),
    PayerAcct VARCHAR(200),
    PayerID INTEGER DEFAULT 0,
    Purpose VARCHAR(200),
    UseUser VARCHAR(50),
    WriteOffUser VARCHAR(50),
    VerifyUser VARCHAR(50),
    Remark VARCHAR(100) NULL,
    Money {DOUBLE} DEFAULT 0,
    StateID INTEGER DEFAULT 0,
    Limitation {DOUBLE} DEFAULT 0,
    CreateDate {DATETIME},
    RemitDate {DATETIME},
    UseDate {DATETIME},
    WriteOffDate {DATETIME},
    VerifyDate {DATETIME},
    IsCancel INTEGER DEFAULT 0,
    IsPrint INTEGER DEFAULT 0,
    RemindDate {DATETIME},
    IsPreInvoice INTEGER DEFAULT 0
);
-- One number once per register account, also when two workstations buy at the same time.
CREATE UNIQUE INDEX UX_NoteManageList_Number ON CN_NoteManageList (ManageAcctID, NoteNumber);
CREATE INDEX IX_NoteManageList_State ON CN_NoteManageList (ManageAcctID, StateID, IsCancel);

-- State names and list colours (0x00BBGGRR).
CREATE TABLE CN_NoteManageState (
    ID INTEGER NOT NULL PRIMARY KEY,
    Description VARCHAR(50),
    Color INTEGER DEFAULT 16777215
);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (0, '空白票', 16777215);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (1, '已出票', 15132390);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (2, '已领用', 12648447);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (3, '已报销', 12648384);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (4, '已核销', 14737632);
INSERT INTO CN_NoteManageState (ID, Description, Color) VALUES (5, '预开支票', 16776960);

CREATE TABLE CN_NoteManageParam (
    ID {IDENTITY},
    ParaName VARCHAR(50) NULL,
    ParaValue VARCHAR(50) NULL,
    UserID INTEGER NULL,
    NoteAcctID INTEGER NULL
);
CREATE INDEX IX_NoteManageParam_Key ON CN_NoteManageParam (ParaName, NoteAcctID, UserID);

-- Schemes: which part of a template carries which register field (type 0) or journal field (type 1).
CREATE TABLE CN_NoteRelateExt (
    ID {IDENTITY},
    RelateType INTEGER DEFAULT 0,
    NoteID VARCHAR(38),
    PartName VARCHAR(100),
    KeyValue VARCHAR(50)
);
CREATE INDEX IX_NoteRelateExt_Note ON CN_NoteRelateExt (NoteID, RelateType);

CREATE TABLE CN_NoteAcctRule (
    ID {IDENTITY},
    RuleName VARCHAR(100),
    Cash INTEGER DEFAULT 0,
    Deposit INTEGER DEFAULT 0
);

-- What one note produced: register entry, print record, journal entry, print job (0: none of that kind).
CREATE TABLE CN_NoteLinkage (
    ID {IDENTITY},
    ManageID INTEGER DEFAULT 0,
    PrintInfoID INTEGER DEFAULT 0,
    AcctBookID INTEGER DEFAULT 0,
    PrintJobInfoID INTEGER DEFAULT 0
);
CREATE INDEX IX_NoteLinkage_Manage ON CN_NoteLinkage (ManageID);
CREATE INDEX IX_NoteLinkage_PrintInfo ON CN_NoteLinkage (PrintInfoID);
CREATE INDEX IX_NoteLinkage_AcctBook ON CN_NoteLinkage (AcctBookID);
CREATE INDEX IX_NoteLinkage_PrintJob ON CN_NoteLinkage (PrintJobInfoID);

-- Approvals of print jobs: '1' approved, '-1' rejected with the reason in PF.
CREATE TABLE CN_NoteQuotaAuditInfo (
    ID {IDENTITY},
    InfoID INTEGER,
    UserID INTEGER,
    CheckFlag VARCHAR(50),
    PF VARCHAR(200)
);
CREATE INDEX IX_NoteQuotaAuditInfo_Info ON CN_NoteQuotaAuditInfo (InfoID, UserID);
