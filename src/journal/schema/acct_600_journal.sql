-- Cashier journals: accounts, parameters, periods, entries and statement lines, their links and cash counts.
CREATE TABLE CN_AcctInfo (
    ID {IDENTITY},
    AcctName VARCHAR(100) NOT NULL,
    AcctType INTEGER NOT NULL DEFAULT 0,
    Period INTEGER NOT NULL DEFAULT 0,
    PreBalance {DOUBLE} DEFAULT 0,
    PreDebit {DOUBLE} DEFAULT 0,
    PreCredit {DOUBLE} DEFAULT 0,
    PreBankBalance {DOUBLE} DEFAULT 0,
    FPreBalance {DOUBLE} DEFAULT 0,
    FPreDebit {DOUBLE} DEFAULT 0,
    FPreCredit {DOUBLE} DEFAULT 0,
    FPreBankBalance {DOUBLE} DEFAULT 0,
    CreateDate {DATETIME},
    Creator VARCHAR(50),
    CurrencyID INTEGER DEFAULT 0,
    BankName VARCHAR(200),
    BankAcct VARCHAR(100),
    FullBankName VARCHAR(200),
    UnitName VARCHAR(200),
    Province VARCHAR(50),
    City VARCHAR(100),
    IsUsed INTEGER NOT NULL DEFAULT 0,
    IsFreeze INTEGER NOT NULL DEFAULT 0,
    SubjectCode VARCHAR(50),
    Subject2ndClass VARCHAR(50),
    Subject2ndFld VARCHAR(50),
    UnitType INTEGER DEFAULT 2,
    ProjectClass VARCHAR(50)
);
-- Names are unique; bank account numbers are unique when present (checked in code: several accounts may
-- have none).
CREATE UNIQUE INDEX UX_AcctInfo_Name ON CN_AcctInfo (AcctName);
CREATE INDEX IX_AcctInfo_BankAcct ON CN_AcctInfo (BankAcct);

CREATE TABLE CN_AcctBookCustomRule (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    CustomColID INTEGER NOT NULL,
    ClassID INTEGER DEFAULT 0,
    FieldID INTEGER DEFAULT 0
);
CREATE INDEX IX_AcctBookCustomRule_Acct ON CN_AcctBookCustomRule (AcctID);

-- pubbrxts: change stamp, the table's highest stamp + 1 on every write.
CREATE TABLE CN_AcctParam (
    ID {IDENTITY},
    ParaName VARCHAR(50) NOT NULL,
    ParaValue VARCHAR(200),
    PF VARCHAR(100),
    UserID INTEGER NOT NULL DEFAULT 0,
    pubbrxts INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_AcctParam_Key ON CN_AcctParam (ParaName, UserID);

CREATE TABLE CN_AcctPeriod (
    ID INTEGER NOT NULL PRIMARY KEY,
    DateBegin {DATETIME} NOT NULL,
    DateEnd {DATETIME} NOT NULL
);

CREATE TABLE CN_AcctBook (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    AcctType INTEGER NOT NULL DEFAULT 0,
    AcctDate {DATETIME} NOT NULL,
    Period INTEGER NOT NULL DEFAULT 0,
    VoucherStr VARCHAR(50),
    VoucherNum INTEGER,
    CashStr VARCHAR(50),
    CashNum INTEGER,
    CSNCashSign VARCHAR(8),
    CSNCashID INTEGER,
    Debit {DOUBLE} NOT NULL DEFAULT 0,
    Credit {DOUBLE} NOT NULL DEFAULT 0,
    FDebit {DOUBLE} NOT NULL DEFAULT 0,
    FCredit {DOUBLE} NOT NULL DEFAULT 0,
    ExchangeRate {DOUBLE} DEFAULT 1,
    Summary VARCHAR(500),
    SettleTypeID INTEGER DEFAULT 0,
    SettleID VARCHAR(100),
    DeptID INTEGER DEFAULT 0,
    PersonID INTEGER DEFAULT 0,
    ProjectID INTEGER DEFAULT 0,
    UnitID INTEGER DEFAULT 0,
    UnitType INTEGER DEFAULT 0,
    ProjectClass VARCHAR(50),
    CustomCol1 INTEGER DEFAULT 0,
    CustomCol2 INTEGER DEFAULT 0,
    CustomCol3 INTEGER DEFAULT 0,
    GLSubjectCode VARCHAR(50),
    SourceType INTEGER DEFAULT 0,
    IsAudited INTEGER NOT NULL DEFAULT 0,
    Auditor VARCHAR(50),
    Cashier VARCHAR(50),
    RectifyType INTEGER NOT NULL DEFAULT 0,
    RectifyID INTEGER NOT NULL DEFAULT 0,
    IsDelete INTEGER NOT NULL DEFAULT 0,
    CBCheckFlag INTEGER NOT NULL DEFAULT 0,
    CACheckFlag INTEGER NOT NULL DEFAULT 0,
    IsRegGLVouch INTEGER NOT NULL DEFAULT 0,
    VouchOutSignNum VARCHAR(50),
    IsCashSign INTEGER NOT NULL DEFAULT 0,
    InOutDate {DATETIME}
);
-- The journal list and its sums read one account over a date range; numbering reads one account and period;
-- reconciliation matches by account, kind and flag.
CREATE INDEX IX_AcctBook_List ON CN_AcctBook (AcctID, AcctDate, IsDelete, AcctType);
CREATE INDEX IX_AcctBook_Period ON CN_AcctBook (AcctID, Period, AcctType);
CREATE INDEX IX_AcctBook_Match ON CN_AcctBook (AcctID, AcctType, CBCheckFlag);

-- Every list reads the entries through this view, with the names of the base records joined in.
-- Recreated whenever CN_AcctBook gains a column (PostgreSQL fixes "b.*" at creation).
CREATE VIEW CN_AcctBookView AS
SELECT b.*, d.LevelName AS DeptName, p.PersonName AS PersonName, s.SettleModeName AS SettleModeName,
       u.UnitName AS UnitName, j.ProjectName AS ProjectName
FROM CN_AcctBook b
LEFT JOIN CN_LevelList d ON d.ID = b.DeptID AND d.ClassID = 2
LEFT JOIN CN_Person p ON p.ID = b.PersonID
LEFT JOIN CN_SettleMode s ON s.ID = b.SettleTypeID
LEFT JOIN CN_Unit u ON u.ID = b.UnitID
LEFT JOIN CN_Project j ON j.ID = b.ProjectID;

CREATE TABLE CN_AcctBookInnerRelate (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    AcctBookID INTEGER NOT NULL,
    JobID INTEGER NOT NULL
);
CREATE INDEX IX_AcctBookInnerRelate_Job ON CN_AcctBookInnerRelate (JobID);
CREATE INDEX IX_AcctBookInnerRelate_Book ON CN_AcctBookInnerRelate (AcctBookID);

CREATE TABLE CN_CashSerialNumber (
    ID {IDENTITY},
    SNWord VARCHAR(8) NOT NULL,
    SNText VARCHAR(30) NOT NULL,
    OrbisVouchSign VARCHAR(50)
);
CREATE UNIQUE INDEX UX_CashSerialNumber_Word ON CN_CashSerialNumber (SNWord);

CREATE TABLE CN_CashCheck (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    CheckDate {DATETIME} NOT NULL,
    TicketVal {DOUBLE} DEFAULT 0,
    TicketNum INTEGER DEFAULT 0,
    Total {DOUBLE} DEFAULT 0,
    TicketName VARCHAR(50)
);
CREATE INDEX IX_CashCheck_Acct ON CN_CashCheck (AcctID, CheckDate);

-- Column settings of the journal-style reports per report, account and user.
CREATE TABLE CN_AcctReportDisRule (
    ID {IDENTITY},
    ReportType INTEGER NOT NULL,
    AcctID INTEGER NOT NULL DEFAULT 0,
    UserID INTEGER NOT NULL DEFAULT 0,
    ColName VARCHAR(100),
    ColWidth INTEGER DEFAULT 80,
    ColVisible INTEGER DEFAULT 1,
    KeyName VARCHAR(50),
    ColOrder INTEGER DEFAULT 0
);
CREATE INDEX IX_AcctReportDisRule_Key ON CN_AcctReportDisRule (ReportType, AcctID, UserID);

-- Reconciliation matches: journal entry with statement line.
CREATE TABLE CN_CBRelate (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    CashID INTEGER NOT NULL,
    BankID INTEGER NOT NULL,
    JobID INTEGER NOT NULL
);
CREATE INDEX IX_CBRelate_Cash ON CN_CBRelate (CashID);
CREATE INDEX IX_CBRelate_Bank ON CN_CBRelate (BankID);
CREATE INDEX IX_CBRelate_Job ON CN_CBRelate (JobID);

-- Journal entries matched with ledger voucher lines.
CREATE TABLE CN_CARelate (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    CashID INTEGER NOT NULL,
    SubjectCode VARCHAR(50),
    AccountID INTEGER NOT NULL,
    JobID INTEGER NOT NULL
);
CREATE INDEX IX_CARelate_Cash ON CN_CARelate (CashID);
CREATE INDEX IX_CARelate_Acct ON CN_CARelate (AcctID);
CREATE INDEX IX_CARelate_Job ON CN_CARelate (JobID);

-- Ledger voucher lines as the ledger reconciliation reads them (one row per voucher line).
CREATE TABLE CN_GLVouch (
    ID {IDENTITY},
    IYear INTEGER DEFAULT 0,
    Period INTEGER DEFAULT 0,
    VouchDate {DATETIME},
    VouchSign VARCHAR(20),
    VouchNum INTEGER DEFAULT 0,
    VouchLine INTEGER DEFAULT 0,
    SubjectCode VARCHAR(50),
    Summary VARCHAR(500),
    Debit {DOUBLE} DEFAULT 0,
    Credit {DOUBLE} DEFAULT 0,
    FDebit {DOUBLE} DEFAULT 0,
    FCredit {DOUBLE} DEFAULT 0,
    ExchangeRate {DOUBLE} DEFAULT 1,
    CurrencyID INTEGER DEFAULT 0,
    SettleTypeID INTEGER DEFAULT 0,
    SettleID VARCHAR(100),
    SettleDate {DATETIME},
    DeptID INTEGER DEFAULT 0,
    PersonID INTEGER DEFAULT 0,
    ProjectID INTEGER DEFAULT 0,
    CusID INTEGER DEFAULT 0,
    SupID INTEGER DEFAULT 0,
    Maker VARCHAR(50),
    CheckFlag INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_GLVouch_Subject ON CN_GLVouch (SubjectCode, Period, CheckFlag);

-- Ledger vouchers made from journal entries.
CREATE TABLE CN_VARelate (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    AcctBookID INTEGER NOT NULL,
    VouchID INTEGER NOT NULL,
    JobID INTEGER DEFAULT 0
);
CREATE INDEX IX_VARelate_Acct ON CN_VARelate (AcctID);
CREATE INDEX IX_VARelate_Book ON CN_VARelate (AcctBookID);
